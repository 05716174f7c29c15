/*
 * Feeds a file-system model from a worker, which lists folders and reads image headers away from
 * the GUI thread. Requests enter the queues through DoFillJobData, PrepareJobData takes one of
 * them and EvalJob carries it out; the answer returns through SignalFromWorkThread, which signals
 * the model. A listing sent early is repeated in full by the next delivery, because the receiver
 * drops names that a list lacks. The worker blocks while an answer is handled, so answers can live
 * on its stack and the slot can read currentDirectory.
 */
#include "fileformat/dialog/NurvoFileInfoGatherer.h"

#include <QDir>
#include <QDirIterator>

#include <unistd.h>

#include <utility>

namespace Nurvo::Document::FileFormat {

namespace {

// A listing the user asked for goes first; one the watcher asks for waits behind them.
enum JobKind { KindDirectory = 0, KindFile = 1, KindChangedDirectory = 2 };
// The code tells the slot how to read the untyped pointer sent with it: a QFileInfoList for
// ResultList, an ImageAnswer for ResultImageInfo, and null for ResultInterrupted.
enum ResultCode { ResultInterrupted = 0, ResultList = 1, ResultImageInfo = 2 };

using ImageAnswer = std::pair<QString, PImageInfoStruct>;

// Strings cross threads only as copies made from their UTF-16 text, never as shared data.
QString deepCopy(const QString& text)
{
    return text.isNull() ? QString() : QString(text.unicode(), text.size());
}

} // namespace

NurvoFileInfoGatherer::NurvoFileInfoGatherer(QObject* parent)
    : QObject(parent), iconProvider_(&defaultIconProvider), watcher(new QFileSystemWatcher(this)),
      userId(::getuid()), groupId(::getgid())
{
    formatManager.SetSilentMode(true);
    connect(watcher, SIGNAL(directoryChanged(QString)), this, SLOT(OnDirectoryChanged(QString)));
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), true);
}

NurvoFileInfoGatherer::~NurvoFileInfoGatherer()
{
    // Normally the owner has stopped the worker already; a gatherer used alone must not leave
    // it running over the queues that go with it.
    StopJobContext();
}

PFileExtInfo NurvoFileInfoGatherer::getInfo(const QFileInfo& info) const
{
    PFileExtInfo record(info, iconProvider_->type(info), iconProvider_->icon(info));
    record->setPermissions(translatePermissions(info));
    // Folders have no image header to read. For other entries the queue's side shares the record
    // returned here, so image data found later appears in the caller's record too; the cast is
    // needed because queuing changes the gatherer.
    if (!info.isDir())
        const_cast<NurvoFileInfoGatherer*>(this)->FillJobData(&record, KindFile);
    return record;
}

QFile::Permissions NurvoFileInfoGatherer::translatePermissions(const QFileInfo& fileInfo) const
{
    const QFile::Permissions permissions = fileInfo.permissions();
    // The User bits are cleared and worked out again from the classes that apply to this process.
    // With mode 0640, a file of another owner but of our group gets ReadUser and not WriteUser.
    QFile::Permissions result = permissions & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    const bool owner = fileInfo.ownerId() == userId;
    const bool group = fileInfo.groupId() == groupId;
    struct Bits
    {
        QFile::Permission user, other, owner, group;
    };
    static const Bits bits[] = {
        {QFile::ReadUser, QFile::ReadOther, QFile::ReadOwner, QFile::ReadGroup},
        {QFile::WriteUser, QFile::WriteOther, QFile::WriteOwner, QFile::WriteGroup},
        {QFile::ExeUser, QFile::ExeOther, QFile::ExeOwner, QFile::ExeGroup},
    };
    for (const Bits& b : bits) {
        if ((permissions & b.other) || (owner && (permissions & b.owner)) || (group && (permissions & b.group)))
            result |= b.user;
    }
    return result;
}

void NurvoFileInfoGatherer::list(const QString& directoryPath)
{
    if (!directoryPath.isEmpty()) {
        bool interrupt = false;
        {
            std::lock_guard<std::mutex> lock(jobMutex());
            watcher->addPath(directoryPath);
            // A running listing of the same folder goes on; one of another folder is cancelled and
            // returns to the queue through ResultInterrupted.
            interrupt = !currentDirectory.isEmpty() && currentDirectory != directoryPath;
        }
        if (interrupt)
            setJobCanceled(true);
    }
    // DoFillJobData builds its own string from the UTF-16 text, so the queue shares no data with
    // the caller's path.
    FillJobData(directoryPath.utf16(), KindDirectory);
}

void NurvoFileInfoGatherer::OnDirectoryChanged(const QString& path)
{
    FillJobData(path.utf16(), KindChangedDirectory);
}

void NurvoFileInfoGatherer::removePath(const QString& path)
{
    std::lock_guard<std::mutex> lock(jobMutex());
    watcher->removePath(path);
}

void NurvoFileInfoGatherer::setIconProvider(QFileIconProvider* provider)
{
    std::lock_guard<std::mutex> lock(jobMutex());
    iconProvider_ = provider;
}

void NurvoFileInfoGatherer::SetEnableJobContext(bool enable)
{
    setJobCanceled(!enable);
    WorkJobContext::SetEnableJobContext(enable);
}

void NurvoFileInfoGatherer::MoveToBegin(const QString& path)
{
    {
        std::lock_guard<std::mutex> lock(jobMutex());
        for (int i = 0; i < fileQueue.size(); ++i) {
            const QString& entry = fileQueue.at(i);
            const auto pending = pendingRecords.find(entry);
            // Nobody else holds the record: its node has left the model.
            if (pending == pendingRecords.end() || pending->second.use_count() == 1) {
                if (pending != pendingRecords.end())
                    pendingRecords.erase(pending);
                fileQueue.removeAt(i);
                break;
            }
            if (entry == path) {
                fileQueue.move(i, 0);
                break;
            }
        }
    }
    SetEnableJobContext(true);
}

QStringList NurvoFileInfoGatherer::queuedFiles()
{
    std::lock_guard<std::mutex> lock(jobMutex());
    QStringList copy;
    for (const QString& file : fileQueue)
        copy.append(deepCopy(file));
    return copy;
}

QStringList NurvoFileInfoGatherer::queuedDirectories()
{
    std::lock_guard<std::mutex> lock(jobMutex());
    QStringList copy;
    for (const QString& directory : directoryQueue)
        copy.append(deepCopy(directory));
    return copy;
}

QStringList NurvoFileInfoGatherer::watchedDirectories()
{
    std::lock_guard<std::mutex> lock(jobMutex());
    return watcher->directories();
}

void NurvoFileInfoGatherer::DoFillJobData(const void* data, int kind)
{
    // The kind decides what the pointer means: a PFileExtInfo for a file, zero-terminated UTF-16
    // text for either folder kind.
    if (kind == KindFile) {
        const PFileExtInfo& record = *static_cast<const PFileExtInfo*>(data);
        const QString key = deepCopy(record->fileInfo().absoluteFilePath());
        pendingRecords[key] = record;
        fileQueue.append(key);
    } else if (kind == KindDirectory) {
        // One listing of a folder at a time in the queue: a folder that changes constantly
        // (a download folder, the parent of one being written) would otherwise queue itself
        // without end ahead of the folder on view.
        const QString path = QString::fromUtf16(static_cast<const char16_t*>(data));
        directoryQueue.removeAll(path);
        // Asked-for folders stack up newest first: with A and B queued, asking for B gives B, A.
        directoryQueue.prepend(path);
    } else if (kind == KindChangedDirectory) {
        const QString path = QString::fromUtf16(static_cast<const char16_t*>(data));
        if (!directoryQueue.contains(path))
            directoryQueue.append(path);
    }
}

// Takes at most one job per call. Files wait until no folder is queued, and a folder's name in
// currentDirectory is what makes EvalJob choose a listing.
bool NurvoFileInfoGatherer::PrepareJobData()
{
    if (!directoryQueue.isEmpty()) {
        currentDirectory = directoryQueue.takeFirst();
        return true;
    }
    if (!fileQueue.isEmpty()) {
        currentFile = fileQueue.takeFirst();
        return true;
    }
    return false;
}

void NurvoFileInfoGatherer::EvalJob()
{
    if (currentDirectory.isNull()) {
        if (currentFile.isEmpty())
            return;
        PImageInfoStruct info(new ImageInfoStruct());
        if (formatManager.GetImageInfo(currentFile, *info)) {
            const ImageAnswer answer(deepCopy(currentFile), info);
            SendSignalToGUI(ResultImageInfo, &answer);
        }
        currentFile = QString();
        return;
    }
    listDirectory();
    // Cleared only after the listing, because the slot reads the name during each delivery, and
    // under the lock, because list() compares it from the GUI thread.
    std::lock_guard<std::mutex> lock(jobMutex());
    currentDirectory = QString();
}

void NurvoFileInfoGatherer::listDirectory()
{
    QFileInfoList files;
    if (currentDirectory.isEmpty()) {
        files = QDir::drives();
    } else {
        QDirIterator it(QDir::fromNativeSeparators(currentDirectory),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The 17th entry finds the counter at 0 and triggers the first delivery if more follow;
        // the next comes at entry 50, after a batch of 32. Each holds the full list so far, not
        // just the new part.
        int batch = 16;
        int counter = 16;
        // Growing partial lists: the first entries show at once, the deliveries stay few.
        while (it.hasNext()) {
            it.next();
            files.append(it.fileInfo());
            if (counter == 0 && it.hasNext()) {
                SendSignalToGUI(ResultList, &files);
                batch *= 2;
                counter = batch;
            } else {
                --counter;
            }
            // Tested after the entry is stored. The interruption is reported first, which puts the
            // folder back in the queue, and the partial list is still delivered below.
            if (jobProgress().isCanceled()) {
                SendSignalToGUI(ResultInterrupted, nullptr);
                break;
            }
        }
    }
    SendSignalToGUI(ResultList, &files);
}

void NurvoFileInfoGatherer::SignalFromWorkThread(int code, const void* userData)
{
    switch (code) {
    case ResultImageInfo: {
        const ImageAnswer& answer = *static_cast<const ImageAnswer*>(userData);
        const auto pending = pendingRecords.find(answer.first);
        // A path can be queued twice while it has one pending record; the first answer takes that
        // record and the second ends here.
        if (pending == pendingRecords.end())
            return;
        *pending->second->imageInfo() = *answer.second;
        // The waiting entry goes before the signal, so a slot that asks for the same file again
        // can register a new record.
        pendingRecords.erase(pending);
        emit UpdateFile(answer.first);
        break;
    }
    case ResultList:
        emit newListOfFiles(deepCopy(currentDirectory), *static_cast<const QFileInfoList*>(userData));
        break;
    case ResultInterrupted:
        // The worker waits in the blocking call and cannot be inside PrepareJobData.
        if (!directoryQueue.contains(currentDirectory))
            directoryQueue.append(deepCopy(currentDirectory));
        break;
    default:
        break;
    }
}

} // namespace Nurvo::Document::FileFormat
