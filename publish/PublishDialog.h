#pragma once

#include "datastorage/base/Geometry.h"
#include "document/model/BaseScriptablePtr.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;

namespace Nurvo {
namespace DataStorage {
class DataPyramid;
}
namespace Document {
class MetaData;
}

namespace Publish {

class SaveThread;

// Lets the dialog hold its encoding thread without the thread's header.
struct SaveThreadDeleter
{
    void operator()(SaveThread* thread) const;
};

// The dialog that sends one image to a web service. The caller hands it the image and its
// metadata before running it; the pyramid is kept by address and must outlive the dialog's run.
class PublishDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PublishDialog(QWidget* parent);
    ~PublishDialog() override;

    // Also chooses the upload's format and takes its base name from the source file's name.
    void SetDataSource(Document::shared_ptr<Document::MetaData> metaData, const DataStorage::DataPyramid& pyramid);

protected:
    // Shows the preview and starts encoding the upload file within sizeLimit and byteLimit; a
    // running encoding is cancelled first.
    void StartSaving();
    // Keeps the window alive until the encoding has ended. True when imageData then holds the
    // whole file; false without an encoding, or when it failed or was cancelled (imageData is
    // then empty).
    bool WaitSaving();

    Document::shared_ptr<Document::MetaData> metaData;
    const DataStorage::DataPyramid* sourcePyramid = nullptr;
    // "jpeg", or "png" for an image with transparency.
    QString imageFormat;
    // The source file's name without its extension; empty when unknown.
    QString baseName;
    // Largest upload size; a side of 0 or less means no limit.
    Detail::SizeT<int> sizeLimit;
    // Largest file in bytes; 0 means no limit.
    int byteLimit = 0;
    // The encoded file: written by the encoding thread, read once WaitSaving has returned.
    QByteArray imageData;
    // Declared after everything it reads, so that it is cancelled and joined first.
    std::unique_ptr<SaveThread, SaveThreadDeleter> saveThread;
    // The form's widgets the encoding shows itself in.
    QProgressBar* progressBar = nullptr;
    QLabel* pixmapLabel = nullptr;
};

// A new dialog for the named service, or null when no service has that name.
PublishDialog* MakePublishDialog(const QString& service, QWidget* parent);

} // namespace Publish
} // namespace Nurvo
