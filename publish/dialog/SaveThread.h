#pragma once

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/BaseScriptablePtr.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

namespace Nurvo {
namespace DataStorage {
class DataPyramid;
class PixelPlane;
}
namespace Document {
class MetaData;
namespace FileFormat {
class FileFormatManager;
class FileSaveOptionsBase;
}
}

namespace Publish {

// Encodes the upload file on its own thread: the pyramid rescaled into the size limit, written
// as JPEG or PNG into `output`, and made smaller until it fits the byte limit. The encoder's
// quality and compression are set on its options for this file alone, so the user's saved
// file options stay as they are.
//
// While the thread runs, the caller reads only `progress` (its own lock) and may cancel through
// it; `output`, the pyramid and the metadata are left alone until it has finished. After the
// end `output` holds the complete file when Succeeded(), and nothing otherwise. Destroying the
// object cancels a running encoding and waits for the thread: it never outlives its owner.
class SaveThread : public QThread
{
public:
    SaveThread(QByteArray& output, const QString& format, const DataStorage::DataPyramid& pyramid,
               const Document::shared_ptr<Document::MetaData>& metaData, const Detail::SizeT<int>& sizeLimit,
               int byteLimit);
    ~SaveThread() override;
    SaveThread(const SaveThread&) = delete;
    SaveThread& operator=(const SaveThread&) = delete;

    // Read after the thread has finished.
    bool Succeeded() const { return ended.load(std::memory_order_acquire) && succeeded; }
    // Why the encoding failed: untranslated for the log and the publishers' error state.
    const QString& ErrorText() const
    {
        ended.load(std::memory_order_acquire);
        return errorText;
    }

    DataStorage::ProgressData progress;

protected:
    void run() override;

private:
    void RunPasses();
    // One pass: the image at `limit`, rescaled from the nearest pyramid level when it is larger.
    DataStorage::PixelPlane TakeImage(const Detail::SizeT<int>& limit) const;
    bool Encode(const DataStorage::PixelPlane& plane);
    bool Fail(const QString& text);

    // JPEG quality and PNG compression level of uploads.
    const unsigned uploadSettingValue;
    QByteArray& output;
    const QString format;
    const DataStorage::DataPyramid& pyramid;
    const Document::shared_ptr<Document::MetaData> metaData;
    Detail::SizeT<int> sizeLimit;
    const int byteLimit;
    std::unique_ptr<Document::FileFormat::FileFormatManager> formatManager;
    SmartPtr<Document::FileFormat::FileSaveOptionsBase> saveOptions;
    bool succeeded = false;
    QString errorText;
    // Set as run() ends: orders everything the worker did before the owner reads its results or
    // frees it in a way ThreadSanitizer sees (Qt's thread finishing is invisible to it).
    std::atomic<bool> ended{false};
};

} // namespace Publish
} // namespace Nurvo
