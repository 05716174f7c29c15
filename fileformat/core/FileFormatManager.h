#pragma once

#include "FileFormatBase.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QFile;
class QWidget;

namespace Nurvo::Document::FileFormat {

// This build's format groups.
bool enabledNurvo();
bool enabledPSD();
bool enabledRAW();
bool enabledImages();
bool enabledHDR();

// The registry of the image formats and the only road from files to planes and back. It owns
// one object of every enabled format; their list is also the order in which a file is tried,
// and every extension lookup moves the matching format to the front, where it stays for later
// calls. A format tells a file of another format apart only by a failure text that contains
// "Bad File Format"; the file is then rewound and the next format tries. Failures leave their
// translated text in lastError, and a load that succeeded on a damaged file leaves the format's
// warning in lastWarning; ShowWarning shows either unless the manager is silent or the call
// comes from another thread.
//
// The operations are const but reorder the lists: one manager must not run two at once.
class FileFormatManager : public QObject
{
    Q_OBJECT

public:
    struct CodecInfo
    {
        QString ext; // without dot, as the filter text writes it
        FileFormatBase* format; // not owned
    };

    enum eAction { ActionLoad = 0, ActionSave = 1 };

    using SaveOptionsPtr = FileFormatBase::SaveOptionsPtr;

    explicit FileFormatManager(QObject* parent = nullptr);
    ~FileFormatManager() override;

    // Registers the groups whose switches are on; groups this build does not contain add
    // nothing. Connects ShowWarning to the application's message box when the application is
    // a NurvoApplication.
    void Init(bool nurvo, bool psd, bool raw, bool images, bool hdr);

    void SetSilentMode(bool silent) { silentMode = silent; }
    bool IsSilentMode() const { return silentMode; }

    // The file dialogs build their filter lists from these.
    const std::vector<FileFormatBase*>& Formats() const { return formats; }
    const std::vector<CodecInfo>& Codecs() const { return codecs; }
    const QString& LastError() const { return lastError; }
    // Of the last load that succeeded: what the format found wrong with the file, else empty.
    const QString& LastWarning() const { return lastWarning; }
    const QString& LoadedFileName() const { return loadedFileName; }
    const QString& SavedFileName() const { return savedFileName; }
    // When the last save failed in its writer's own words because the disk refused a write, the
    // system's words for the refusal ("No space left on device"); empty otherwise.
    const QString& LastSystemError() const { return lastSystemError; }

    // For saving, only formats that write and accept a side of `size`. Without a match: null
    // when strict, else the first candidate. A match is moved to the front of both lists.
    FileFormatBase* GetCodec(const QString& ext, eAction action, unsigned int size, bool strict) const;
    bool IsSupportedExtension(const QString& ext, eAction action) const;

    // Silent: the caller reads lastError, and lastWarning after a success. A format that can
    // hands the rows it decodes to `rows` as well (may be null).
    bool LoadPlane(const QString& name, DataStorage::PixelPlane& plane, shared_ptr<MetaData>& meta,
                   QImage* thumbnail, DataStorage::ProgressData* progress,
                   DataStorage::DecodedRows* rows = nullptr) const;
    // From an open device; `ext` must name a registered extension.
    bool LoadPlane(QIODevice* device, const QString& ext, DataStorage::PixelPlane& plane,
                   shared_ptr<MetaData>& meta, QImage* thumbnail, DataStorage::ProgressData* progress) const;
    // Asks again after each failed load until the user loads a file or cancels.
    bool LoadPlaneWithDialog(QWidget* parent, const QString& folder, DataStorage::PixelPlane& plane,
                             shared_ptr<MetaData>& meta, QImage* thumbnail,
                             DataStorage::ProgressData* progress) const;
    QStringList GetOpenFileNames(QWidget* parent, const QString& folder, bool single) const;

    bool GetImageInfo(const QString& name, ImageInfoStruct& info) const;
    QList<QSize> GetThumbnailSizes(const QString& name) const;
    bool LoadThumbnail(const QString& name, QImage& image, unsigned int size,
                       DataStorage::ProgressData* progress) const;
    bool LoadThumbnail(QIODevice* device, const QString& ext, QImage& image, unsigned int size,
                       DataStorage::ProgressData* progress) const;

    // A finished record that writes to `device`; null when no format writes `ext` at the
    // plane's size.
    SaveOptionsPtr GetNativeSaveOptions(QIODevice* device, const QString& ext, const DataStorage::PixelPlane& plane,
                                        const shared_ptr<MetaData>& meta) const;
    // The save dialog's record, or null when the user cancels.
    SaveOptionsPtr GetSaveOptions(QWidget* parent, const QString& name, const DataStorage::PixelPlane& plane,
                                  const shared_ptr<MetaData>& meta) const;
    // Writes the record. A record with its own device is written straight to it; otherwise the
    // data goes to a new temporary file beside `fileName`, which replaces the target in one
    // rename only when the whole file is written and on disk, or, where the folder takes no new
    // file but the target may be written, over the target in place once the whole new file is
    // made and has its room (SaveTarget). On any failure the target is left as it was and no
    // temporary file remains; lastError says why in the system's words, or in the writer's with
    // the system's in lastSystemError.
    bool Save(const SaveOptionsPtr& record, DataStorage::ProgressData* progress) const;

    void ShowLoadError() const;
    void ShowSaveError() const;

    int reservedInt = 2; // read by nothing

signals:
    void ShowWarning(const QString& title, const QString& msg) const;

protected:
    // Appends a format (taking ownership) and its extensions.
    void RegisterFormat(FileFormatBase* format);

private:
    enum class Fallthrough { OnBadFormat, Always };
    // Tries `attempt` on each format in list order from the start of `device`; see the class
    // comment. `errors` false keeps lastError out of it (the information query).
    bool tryFormats(QIODevice* device, Fallthrough rule, bool errors,
                    const std::function<bool(const FileFormatBase&)>& attempt) const;
    // Opens a file for reading and moves the format its name suggests to the front. The queries
    // that describe a file (information, thumbnails) take `describing`: they run on the file
    // dialog's threads over every name of a folder, and open nothing but regular files.
    bool openByName(QFile& file, bool describing = false) const;
    bool loadPlaneFrom(QIODevice* device, DataStorage::PixelPlane& plane, shared_ptr<MetaData>& meta,
                       QImage* thumbnail, DataStorage::ProgressData* progress,
                       DataStorage::DecodedRows* rows = nullptr) const;
    void showError() const;
    // Shows lastWarning, when there is one, as showError shows errors.
    void showLoadWarning() const;

    bool silentMode = false;
    mutable std::vector<FileFormatBase*> formats;
    mutable std::vector<CodecInfo> codecs;
    mutable QString loadedFileName;
    mutable QString savedFileName;
    mutable QString lastError;
    mutable QString lastSystemError;
    mutable QString lastWarning;

    // The save request leaves why it ended without a record here.
    friend class SaveFileDialog;
};

// Stamps "/STD" with the times of a load: the file's times unless the metadata carries the
// picture's own ("/TMP/IFD0" DateTime, "/EXIF" DateTimeOriginal). Nothing without metadata.
void SetTimeTags(shared_ptr<MetaData>& meta, QDateTime creation, QDateTime modification);

} // namespace Nurvo::Document::FileFormat
