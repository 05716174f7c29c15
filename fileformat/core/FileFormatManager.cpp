/*
 * Finds the image format for a file and runs loads, queries and saves through it. GetCodec first
 * brings the format that an extension suggests to the front of both lists; tryFormats then walks
 * the formats from there, rewinding between attempts, until one accepts the file or fails for
 * another reason than a foreign format. Loads attach a fitted profile and stamp the metadata with
 * times. Saves take a record through conversion and the writer, into a device or a SaveTarget. The
 * outcome stays in shared mutable texts that later operations overwrite.
 */
#include "FileFormatManager.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "FileFormatError.h"
#include "FileSaveOptionsBase.h"
#include "RefusingFormat.h"
#include "SaveTarget.h"
#include "fileformat/bmp/FileFormatBMP.h"
#include "fileformat/jpeg/FileFormatJPEG.h"
#include "fileformat/png/FileFormatPNG.h"
#include "fileformat/nurvo/FileFormatNurvo.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/raw/cr2/FileFormatCr2.h"
#include "fileformat/raw/dng/FileFormatDng.h"
#include "fileformat/raw/orf/FileFormatOrf.h"
#include "fileformat/raw/pef/FileFormatPef.h"
#include "fileformat/raw/raf/FileFormatRaf.h"
#include "fileformat/raw/rw2/FileFormatRw2.h"
#include "fileformat/raw/srw/FileFormatSRW.h"
#include "fileformat/requests/LoadFileDialog.h"
#include "fileformat/requests/SaveFileDialog.h"
#include "fileformat/tiff/FileFormatTiff.h"
#include "services/app/Locations.h"
#include "services/app/NurvoApplication.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

// The constructor hands these five switches to Init. With the values here, the raw and the image
// groups are registered.
bool enabledNurvo() { return false; }
bool enabledPSD() { return false; }
bool enabledRAW() { return true; }
bool enabledImages() { return true; }
bool enabledHDR() { return false; }

namespace {

// tryFormats searches a format's lastError for this text. A format that refuses a foreign file in
// other words ends the search instead of passing the file on.
QString badFormatText()
{
    return FormatText("Bad File Format");
}

// The part of a file name after its last dot; the whole name when it has none.
QString extensionOf(const QString& name)
{
    // From "photo.old.TIF" this takes "TIF". The letter case stays, as the lookups compare without
    // regard to it.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

// The figure that GetCodec holds against a format's MaxSaveSide: a plane of 4000 by 6000 gives
// 6000.
unsigned int longerSide(const PixelPlane& plane)
{
    return unsigned(std::max(plane.width(), plane.height()));
}

// The wait cursor while a file loads; only where there is a GUI to show it.
class WaitCursor
{
public:
    // The cast fails under a plain QCoreApplication, where no cursor may be touched. The answer is
    // kept so that the destructor undoes exactly what was done here.
    WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Qt stacks override cursors, so each one set needs one restore. Doing it in the destructor
    // covers every way out of the scope.
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take away somebody else's override.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

// Notes the name in the metadata's file hints. Without metadata, or without a section to write to,
// nothing happens.
void setOriginalFilename(shared_ptr<MetaData>& meta, const QString& name)
{
    if (!meta)
        return;
    if (MetaDataSection* hints = meta.ExclusiveData()->rwGetSection("/TMP/FileHints").ExclusiveData())
        hints->SetValue("OriginalFilename", name);
}

} // namespace

FileFormatManager::FileFormatManager(QObject* parent) : QObject(parent)
{
    Init(enabledNurvo(), enabledPSD(), enabledRAW(), enabledImages(), enabledHDR());
}

FileFormatManager::~FileFormatManager()
{
    // This list holds each object once, while codecs may point to the same format from several
    // rows, so deletion goes by this list alone.
    for (FileFormatBase* format : formats)
        delete format;
}

// The order of registration is the order in which files are tried until a lookup moves a format.
// It also decides which format an extension leads to when two claim it, as GetCodec takes the last
// matching row.
void FileFormatManager::Init(bool nurvo, bool psd, bool raw, bool images, bool /*hdr*/)
{
    // The Radiance format is not part of this build; the layered document, PSD and PSB are, but
    // enabledNurvo() and enabledPSD() keep them off.
    if (formats.capacity() < 20)
        formats.reserve(20);
    if (nurvo)
        RegisterFormat(new FileFormatNurvo);
    if (psd) {
        RegisterFormat(new FileFormatPSD);
        RegisterFormat(new FileFormatPSB);
    }
    if (raw) {
        for (FileFormatBase* format :
             std::initializer_list<FileFormatBase*>{new FileFormatCRW, new FileFormatCr2, new FileFormatRw2,
                                                    new FileFormatOrf, new FileFormatNef, new FileFormatArw,
                                                    new FileFormatSRW, new FileFormatPef, new FileFormatRaf,
                                                    new FileFormatDng, new FileFormatKdc, new FileFormatMos})
            RegisterFormat(format);
    }
    if (images) {
        RegisterFormat(new FileFormatPNG);
        RegisterFormat(new FileFormatBMP);
        RegisterFormat(new FileFormatJPEG);
        RegisterFormat(new FileFormatTiff);
    }
    // String-based, as the application's slot is reached by name; an application of another
    // class has no such slot, and a failed connection would be fatal under our message handler.
    if (qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        connect(this, SIGNAL(ShowWarning(const QString&, const QString&)), QCoreApplication::instance(),
                SLOT(show_dialog(const QString&, const QString&)));
}

void FileFormatManager::RegisterFormat(FileFormatBase* format)
{
    // Every format starts in the same state. An empty lastError matters because tryFormats copies
    // and inspects that text after a failed attempt.
    format->reservedInt = 2;
    format->options = 0;
    format->lastError.clear();
    formats.push_back(format);

    // "Description (*.a *.b)": one row per "*." word between the parentheses.
    const QString filter = QString::fromLatin1(format->FilterText());
    const int open = filter.indexOf(QLatin1Char('('));
    const int close = open < 0 ? -1 : filter.indexOf(QLatin1Char(')'), open + 1);
    // Without a closed pair of parentheses the format gets no extension row. It is in the formats
    // list already, so files are still tried on it.
    if (close < 0)
        return;
    const QString inside = filter.mid(open + 1, close - open - 1);
    // For "*.a *.bc" the first hit at 0 moves to 2 and ends at the blank at 3, giving "a". The
    // search goes on from 3, hits at 4, moves to 6 and finds no blank, so the end is the size, 8,
    // giving "bc". The next search finds nothing and the loop ends.
    for (int at = inside.indexOf(QLatin1String("*.")); at >= 0; at = inside.indexOf(QLatin1String("*."), at)) {
        at += 2;
        int end = inside.indexOf(QLatin1Char(' '), at);
        if (end < 0)
            end = inside.size();
        codecs.push_back({inside.mid(at, end - at), format});
        at = end;
    }
}

FileFormatBase* FileFormatManager::GetCodec(const QString& ext, eAction action, unsigned int size, bool strict) const
{
    // Indices into codecs, in list order, of the rows that may serve the action. For loading that
    // is every row.
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < codecs.size(); ++i) {
        const FileFormatBase* format = codecs[i].format;
        // The limit is inclusive: with a MaxSaveSide of 1000, a side of 1000 passes and 1001 does
        // not.
        if (action == ActionSave && (!(format->BaseCaps() & CapSave) || format->MaxSaveSide() < size))
            continue;
        candidates.push_back(i);
    }
    if (candidates.empty())
        return nullptr;

    FileFormatBase* result = nullptr;
    // The loop does not stop at a hit, so the last of several rows with the same extension wins.
    for (std::size_t i : candidates)
        if (codecs[i].ext.compare(ext, Qt::CaseInsensitive) == 0)
            result = codecs[i].format;
    // The fallback is the first row fit for the action, and it leaves the order of both lists as
    // it is.
    if (!result)
        return strict ? nullptr : codecs[candidates.front()].format;

    // The last choice is tried first from now on.
    const auto row = std::find_if(codecs.begin(), codecs.end(), [&](const CodecInfo& c) { return c.format == result; });
    // A swap, not a rotation: picking C from A B C D gives C B A D. The row moved is the first one
    // of the chosen format, which need not be the one whose extension matched.
    if (row != codecs.begin())
        std::iter_swap(codecs.begin(), row);
    // The formats list gets the same treatment, because tryFormats walks it and not codecs.
    const auto entry = std::find(formats.begin(), formats.end(), result);
    if (entry != formats.begin())
        std::iter_swap(formats.begin(), entry);
    return result;
}

// Looks at the first matching row and moves nothing. It knows no image size, so GetCodec can still
// find no format for saving a plane that is too large.
bool FileFormatManager::IsSupportedExtension(const QString& ext, eAction action) const
{
    if (ext.isEmpty())
        return false;
    const auto row = std::find_if(codecs.begin(), codecs.end(),
                                  [&](const CodecInfo& c) { return c.ext.compare(ext, Qt::CaseInsensitive) == 0; });
    if (row == codecs.end())
        return false;
    return action == ActionLoad || (row->format->BaseCaps() & CapSave);
}

bool FileFormatManager::tryFormats(QIODevice* device, Fallthrough rule, bool errors,
                                   const std::function<bool(const FileFormatBase&)>& attempt) const
{
    const QString bad = badFormatText();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // The first format reads from where the device stands, so callers hand it over at its
        // start. Later formats need the rewind, as the one before has consumed some of the data.
        if (i > 0)
            device->seek(0);
        const FileFormatBase& format = *formats[i];
        if (attempt(format))
            return true;
        // The text of a refused attempt stays even when a later format succeeds, which is why the
        // loads clear lastError after a success.
        if (errors)
            lastError = format.lastError;
        // A JPEG file named as a TIFF is refused by the TIFF format with the bad-format text and
        // goes on to the next one. A read error in the file's true format stops here, so its
        // message is not replaced by the refusals of the others.
        if (rule == Fallthrough::OnBadFormat && !format.lastError.contains(bad))
            return false;
    }
    return false;
}

bool FileFormatManager::openByName(QFile& file, bool describing) const
{
    // A FIFO or a device: opening a FIFO waits for a writer and a device may read without end.
    // A load reads what the user named on its own thread; a description of a folder's names
    // would hang the dialog, whose close waits for that thread.
    const QFileInfo info(file.fileName());
    // A missing name or a folder is let through on purpose: the open below then fails and supplies
    // the system's own words.
    if (describing && info.exists() && !info.isFile() && !info.isDir()) {
        lastError = badFormatText();
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        lastError = file.errorString();
        return false;
    }
    // Brings the format the name suggests to the front; null only when nothing is registered.
    if (!GetCodec(extensionOf(file.fileName()), ActionLoad, 0, false)) {
        lastError = badFormatText();
        return false;
    }
    return true;
}

bool FileFormatManager::loadPlaneFrom(QIODevice* device, PixelPlane& plane, shared_ptr<MetaData>& meta,
                                      QImage* thumbnail, ProgressData* progress, DecodedRows* rows) const
{
    return tryFormats(device, Fallthrough::OnBadFormat, true, [&](const FileFormatBase& format) {
        // A fresh profile for each attempt, so that nothing a refused format put there reaches the
        // next one.
        FileFormatBase::ProfilePtr profile;
        // Cleared first because the format object outlives the load; otherwise a warning from an
        // earlier file would be copied as this one's.
        format.lastWarning.clear();
        // Lent to the format for this one call and taken back before either exit, so that the
        // format keeps no pointer to the caller's object.
        format.decodedRows = rows;
        const bool loaded = format.LoadPlane(device, plane, profile, meta, thumbnail, progress);
        format.decodedRows = nullptr;
        if (!loaded)
            return false;
        // The plane's colour space is known only after decoding, so the profile is fitted to it
        // here, before it is attached.
        FileFormatBase::FitProfile(profile, plane.channelSet(FilterAll).colorSpace());
        plane.setProfile(profile);
        lastWarning = format.lastWarning;
        return true;
    });
}

bool FileFormatManager::LoadPlane(const QString& name, PixelPlane& plane, shared_ptr<MetaData>& meta,
                                  QImage* thumbnail, ProgressData* progress, DecodedRows* rows) const
{
    lastWarning.clear();
    QFile file(name);
    if (!openByName(file))
        return false;
    const QFileInfo info(file);
    // Can be invalid where the file system records no birth time. SetTimeTags then writes a
    // creation date only if the picture brings its own.
    const QDateTime created = info.birthTime();
    const QDateTime modified = info.lastModified();
    const bool loaded = loadPlaneFrom(&file, plane, meta, thumbnail, progress, rows);
    if (!loaded)
        return false;
    // A format tried earlier may have left its refusal here although a later one loaded the file.
    lastError.clear();
    loadedFileName = name;
    SetTimeTags(meta, created, modified);
    setOriginalFilename(meta, name);
    return true;
}

// Unlike the load by name, this one shows its errors and warnings itself.
bool FileFormatManager::LoadPlane(QIODevice* device, const QString& ext, PixelPlane& plane,
                                  shared_ptr<MetaData>& meta, QImage* thumbnail, ProgressData* progress) const
{
    lastWarning.clear();
    // A device has no file times, so the moment of the load stands in for both.
    const QDateTime now = QDateTime::currentDateTime();
    // The strict lookup turns an unknown extension into a failure before anything is read from the
    // device.
    if (!GetCodec(ext, ActionLoad, 0, true)) {
        lastError = badFormatText();
        ShowLoadError();
        return false;
    }
    const bool loaded = loadPlaneFrom(device, plane, meta, thumbnail, progress);
    if (!loaded) {
        ShowLoadError();
        return false;
    }
    lastError.clear();
    loadedFileName.clear();
    SetTimeTags(meta, now, now);
    showLoadWarning();
    return true;
}

bool FileFormatManager::LoadPlaneWithDialog(QWidget* parent, const QString& folder, PixelPlane& plane,
                                            shared_ptr<MetaData>& meta, QImage* thumbnail,
                                            ProgressData* progress) const
{
    // One dialog serves all rounds of the loop, so a failed load brings the user back to the same
    // window.
    const std::unique_ptr<LoadFileDialog> dialog(new LoadFileDialog(parent, this, folder, true));
    for (;;) {
        // An accepted dialog without a selection is treated as a cancel, which also protects the
        // call to first() below.
        if (!dialog->exec() || dialog->selectedFiles().isEmpty()) {
            lastError = FormatText("Canceled by user");
            return false;
        }
        const QString name = dialog->selectedFiles().first();
        bool loaded;
        {
            // The inner scope ends before any message is shown, so the warning or error box
            // appears under the normal cursor.
            const WaitCursor wait;
            loaded = LoadPlane(name, plane, meta, thumbnail, progress);
        }
        if (loaded) {
            setOriginalFilename(meta, name);
            showLoadWarning();
            return true;
        }
        ShowLoadError();
    }
}

// A cancelled dialog gives an empty list, and lastError is not set.
QStringList FileFormatManager::GetOpenFileNames(QWidget* parent, const QString& folder, bool single) const
{
    LoadFileDialog dialog(parent, this, folder, single);
    return dialog.exec() ? dialog.selectedFiles() : QStringList();
}

bool FileFormatManager::GetImageInfo(const QString& name, ImageInfoStruct& info) const
{
    QFile file(name);
    // The describing flag keeps these queries away from anything that exists but is no regular
    // file or folder.
    if (!openByName(file, true))
        return false;
    // Every format reads from the start, like the loads do, so a misnamed file is described
    // by the format that loads it.
    return tryFormats(&file, Fallthrough::Always, false,
                      [&](const FileFormatBase& format) { return format.GetImageInfo(&file, info); });
}

QList<QSize> FileFormatManager::GetThumbnailSizes(const QString& name) const
{
    QFile file(name);
    if (!openByName(file, true))
        return {};
    QList<QSize> sizes;
    // An empty list counts as a failed attempt. The search goes on only if the format's lastError
    // carries the bad-format text, so a format that knows the file but finds no thumbnail in it
    // normally ends the search.
    tryFormats(&file, Fallthrough::OnBadFormat, true, [&](const FileFormatBase& format) {
        sizes = format.GetThumbnailSizes(&file);
        return !sizes.isEmpty();
    });
    return sizes;
}

bool FileFormatManager::LoadThumbnail(const QString& name, QImage& image, unsigned int size,
                                      ProgressData* progress) const
{
    QFile file(name);
    if (!openByName(file, true))
        return false;
    // The device overload looks the extension up again. The format is already in front, so this
    // second lookup does not change which format is tried first.
    return LoadThumbnail(&file, extensionOf(name), image, size, progress);
}

bool FileFormatManager::LoadThumbnail(QIODevice* device, const QString& ext, QImage& image, unsigned int size,
                                      ProgressData* progress) const
{
    // Not strict, unlike the load from a device: a thumbnail is attempted even for an unknown
    // extension, starting with whatever format is in front.
    if (!GetCodec(ext, ActionLoad, 0, false)) {
        lastError = badFormatText();
        return false;
    }
    const bool loaded = tryFormats(device, Fallthrough::OnBadFormat, true, [&](const FileFormatBase& format) {
        return format.LoadThumbnail(device, image, size, progress);
    });
    if (!loaded)
        return false;
    lastError.clear();
    // Cleared even when the thumbnail came from a named file, so LoadedFileName speaks of full
    // loads alone.
    loadedFileName.clear();
    return true;
}

FileFormatManager::SaveOptionsPtr FileFormatManager::GetNativeSaveOptions(QIODevice* device, const QString& ext,
                                                                          const PixelPlane& plane,
                                                                          const shared_ptr<MetaData>& meta) const
{
    // The plane's longer side takes part in the lookup, so a format known by its extension is
    // still refused when the image is too large for it.
    FileFormatBase* format = GetCodec(ext, ActionSave, longerSide(plane), true);
    if (!format)
        return {};
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    // This overload sees one plane and no document, so layers and snapshots never show up in these
    // flags.
    format->CollectFeatures(plane, plane.profile(), meta, caps, lost);
    SaveOptionsPtr record = format->CreateNativeSaveOptions(plane.channelSet(FilterColor | FilterSpecial).colorSpace(),
                                                            plane.colorChannelType(), plane.size(), caps, lost);
    if (!record)
        return {};
    // With a device set, Save writes straight to it and creates no SaveTarget.
    record->device = device;
    format->FinalizeSaveOptions(record, plane, plane.profile(), meta);
    return record;
}

FileFormatManager::SaveOptionsPtr FileFormatManager::GetSaveOptions(QWidget* parent, const QString& name,
                                                                    const PixelPlane& plane,
                                                                    const shared_ptr<MetaData>& meta) const
{
    const QFileInfo info(name);
    QString folder = name.isEmpty() ? QString() : info.absolutePath();
    // An empty name has no folder to start from, so the dialog opens in the user's documents.
    if (folder.isEmpty())
        folder = Locations::userDocumentsFolder();
    QString suffix = info.suffix();
    // A name without a suffix takes the format noted in the metadata's file hints, if there is
    // one.
    if (suffix.isEmpty() && meta) {
        if (const shared_ptr<MetaDataSection>& hints = meta->GetSection("/TMP/FileHints"))
            suffix = hints->GetValue("FileFormat").toString();
    }
    // Not strict, so a suffix that no writer knows still proposes the first format able to save a
    // plane of this size.
    const FileFormatBase* proposed = GetCodec(suffix, ActionSave, longerSide(plane), false);

    const std::unique_ptr<SaveFileDialog> dialog(
        new SaveFileDialog(parent, this, proposed, folder, info.fileName(), plane, meta));
    if (!dialog->exec())
        return {};
    lastError.clear();
    return dialog->record();
}

bool FileFormatManager::Save(const SaveOptionsPtr& record, ProgressData* progress) const
{
    // Returns false without a message and without touching lastError.
    if (!record || !record->format)
        return false;
    const FileFormatBase& format = *record->format;
    lastSystemError.clear();

    std::unique_ptr<SaveTarget> target;
    // A record without a device gets one from a SaveTarget that lives as long as this call. The
    // target's own words explain a failed open.
    if (!record->device) {
        target = std::make_unique<SaveTarget>(record->fileName);
        if (!target->open()) {
            lastError = target->errorString();
            ShowSaveError();
            return false;
        }
        record->device = target->device();
    }

    bool saved = false;
    // The conversion stands inside the try together with the writer. Whatever either throws
    // becomes an error text, and the code below still gets to cancel the target.
    try {
        format.ConvertDataToCaps(record);
        saved = format.Save(record, progress);
        if (!saved)
            lastError = format.lastError;
    } catch (const FileFormatError& error) {
        lastError = error.Text();
    } catch (...) {
        lastError = FormatText("Unknown exception");
    }

    if (target) {
        // The device belongs to the target, which ends with this call. Resetting the pointer keeps
        // the record from dangling and lets a second save of it open a new target.
        record->device = nullptr;
        if (!saved) {
            // The writer's words stay the error; the disk's reason goes beside them.
            lastSystemError = target->refusal();
            target->cancel();
        } else if (!target->commit()) {
            // Writing everything is not enough: if the commit fails, the save counts as failed and
            // takes the target's words.
            lastError = target->errorString();
            saved = false;
        }
    }
    if (!saved) {
        // A writer can fail without leaving a text, and the user should not get an empty message.
        if (lastError.isEmpty())
            lastError = FormatText("Write error!");
        // When both texts are the same, the system's reason would merely repeat the error, so it
        // is dropped.
        if (lastSystemError == lastError)
            lastSystemError.clear();
        ShowSaveError();
        return false;
    }
    lastError.clear();
    savedFileName = record->fileName;
    return true;
}

void FileFormatManager::showError() const
{
    // A message box belongs to the manager's own thread. A silent manager or a caller on another
    // thread finds the text in lastError instead.
    if (!silentMode && QThread::currentThread() == thread())
        emit ShowWarning(FormatText("Error"), lastError);
}

void FileFormatManager::showLoadWarning() const
{
    if (!lastWarning.isEmpty() && !silentMode && QThread::currentThread() == thread())
        emit ShowWarning(FormatText("Warning"), lastWarning);
}

void FileFormatManager::ShowLoadError() const
{
    showError();
}

void FileFormatManager::ShowSaveError() const
{
    showError();
}

// The times come by value because the picture's own dates may overwrite them. IFD0 can replace
// only the modification time and EXIF only the creation time: with a valid DateTime and no
// DateTimeOriginal, the result is the picture's modification time beside the file's creation time.
void SetTimeTags(shared_ptr<MetaData>& meta, QDateTime creation, QDateTime modification)
{
    if (!meta)
        return;
    // The picture's own times win over the file's; a value that is no date keeps the file's.
    if (const shared_ptr<MetaDataSection>& ifd0 = meta->GetSection("/TMP/IFD0")) {
        const QDateTime taken = ifd0->GetValue("DateTime").toDateTime();
        if (taken.isValid())
            modification = taken;
    }
    if (const shared_ptr<MetaDataSection>& exif = meta->GetSection("/EXIF")) {
        const QDateTime taken = exif->GetValue("DateTimeOriginal").toDateTime();
        if (taken.isValid())
            creation = taken;
    }
    MetaDataSection* standard = meta.ExclusiveData()->rwGetSection("/STD").ExclusiveData();
    if (!standard)
        return;
    // An invalid time is not written, so a value already in the section stays.
    if (modification.isValid())
        standard->SetValue("DateTime", modification);
    if (creation.isValid())
        standard->SetValue("CreationDate", creation);
}

} // namespace Nurvo::Document::FileFormat
