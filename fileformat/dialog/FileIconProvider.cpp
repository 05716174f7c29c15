#include "fileformat/dialog/FileIconProvider.h"

#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/WorkThread.h"

#include <QImage>

#include <algorithm>
#include <mutex>

namespace Nurvo::Document::FileFormat {

namespace {

// Strings cross threads only as copies made from their UTF-16 text, never as shared data.
QString deepCopy(const QString& text)
{
    return text.isNull() ? QString() : QString(text.unicode(), text.size());
}

bool made(const DataContainer& container, int size)
{
    const auto it = container.sizes.find(size);
    return it != container.sizes.end() && it->second;
}

bool complete(const DataContainer& container)
{
    return !container.sizes.empty()
        && std::all_of(container.sizes.begin(), container.sizes.end(), [](const auto& s) { return s.second; });
}

} // namespace

PDataContainer::PDataContainer() : std::shared_ptr<DataContainer>(std::make_shared<DataContainer>()) {}

PDataContainer::PDataContainer(const QString& path) : std::shared_ptr<DataContainer>(std::make_shared<DataContainer>())
{
    get()->info = QFileInfo(deepCopy(path));
}

bool Greater::operator()(const PDataContainer& a, const PDataContainer& b) const
{
    const bool aHere = a->info.absolutePath() == dir;
    const bool bHere = b->info.absolutePath() == dir;
    if (aHere != bHere)
        return aHere;
    const bool aMade = made(*a, size);
    const bool bMade = made(*b, size);
    if (aMade != bMade)
        return !aMade;
    return a->visible && !b->visible;
}

bool Named::operator()(const PDataContainer& container) const
{
    return container->info.absoluteFilePath() == path;
}

FileIconProvider::FileIconProvider(NurvoFileDialog* owner) : QObject(nullptr), dialog(owner), formatManager(nullptr)
{
    formatManager.SetSilentMode(true);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), false);
}

FileIconProvider::~FileIconProvider()
{
    // The job context outlives the queues: no job may run on them once they are gone. Its
    // destructor would stop the worker only then, processing events while the thumbnail view
    // can still report a paint to the queues; so the worker stops here, while they exist.
    SetEnableJobContext(false);
    StopJobContext();
}

QIcon FileIconProvider::icon(const QFileInfo& info) const
{
    const PIconPropertyes properties(QFileIconProvider::icon(info));
    if (!info.isDir()) {
        const IconRequest request{info.absoluteFilePath(), properties};
        // The queues are the provider's working state, not part of what icon() answers.
        const_cast<FileIconProvider*>(this)->FillJobData(&request, 0);
    }
    return QIcon(new FileIconEngine(properties));
}

void FileIconProvider::DoFillJobData(const void* data, int)
{
    const auto* request = static_cast<const IconRequest*>(data);
    iconCache[request->path] = request->properties;
    queue.push_back(PDataContainer(request->path));
}

void FileIconProvider::SetEnableJobContext(bool enable)
{
    if (inSetEnable)
        return;
    inSetEnable = true;
    setJobCanceled(!enable);
    WorkJobContext::SetEnableJobContext(enable);
    inSetEnable = false;
}

void FileIconProvider::OnGetPaths(const QStringList& pathList)
{
    ClearVisible();
    if (dialog)
        wantedSize = dialog->ThumbnailSize();
    for (const QString& path : pathList)
        MoveToBegin(path);
    resortRequested = 1;
    SetEnableJobContext(true);
    workerThread()->wakeAll(false);
}

void FileIconProvider::ClearVisible()
{
    std::lock_guard<std::mutex> lock(jobMutex());
    for (PDataContainer& container : queue)
        container->visible = false;
}

void FileIconProvider::MoveToBegin(const QString& path)
{
    bool finished = false;
    {
        std::lock_guard<std::mutex> lock(jobMutex());
        const auto it = std::find_if(queue.begin(), queue.end(), Named{path});
        if (it == queue.end())
            return;
        PDataContainer container = *it;
        queue.erase(it);
        container->visible = true;
        finished = complete(*container);
        if (!finished)
            queue.push_front(container);
    }
    // Outside the lock: a listener that asks for an icon queues a job, which takes the lock.
    if (finished) {
        iconCache.erase(path);
        emit UpdateThumbnail(path);
    }
}

void FileIconProvider::OnChangePath(const QString& dir)
{
    std::lock_guard<std::mutex> lock(jobMutex());
    currentDir = deepCopy(dir);
    if (!currentPath.isEmpty() && QFileInfo(currentPath).absolutePath() != dir)
        setJobCanceled(true);
}

bool FileIconProvider::PrepareJobData()
{
    // A job prepared just before a disable was dropped without running: it goes first again.
    if (!current->info.filePath().isEmpty()) {
        queue.push_front(current);
        current = PDataContainer();
    }
    if (resortRequested.exchange(0) > 0 && queue.size() >= 2)
        queue.sort(Greater{wantedSize.load(), QString(currentDir)});
    if (!currentPath.isNull())
        currentPath = QString();
    if (queue.empty())
        return false;
    current = queue.front();
    queue.pop_front();
    currentPath = deepCopy(current->info.absoluteFilePath());
    return true;
}

void FileIconProvider::GetSizes(PDataContainer container)
{
    const QList<QSize> available = formatManager.GetThumbnailSizes(container->info.absoluteFilePath());
    for (const QSize& size : available) {
        const int side = std::max(size.width(), size.height());
        // An empty picture (a broken header) has nothing to show.
        if (side < 1)
            continue;
        if (side < FileDialogMaxThumbnailSize) {
            container->sizes[side] = false;
        } else {
            container->sizes[FileDialogMaxThumbnailSize] = false;
            break;
        }
    }
}

void FileIconProvider::EvalJob()
{
    if (dialog)
        dialog->SaveExtendedLog(currentPath);

    // Read here, outside the job mutex: the GUI thread takes that mutex for every icon and
    // every enable, and must never wait for a file to be read.
    if (current->sizes.empty()) {
        GetSizes(current);
        // Disabled meanwhile: the job stays in hand, and the next turn puts it first again.
        if (!workerThread()->enabled)
            return;
    }

    // The smallest size that reaches the wanted one first, then the others from the smallest.
    const std::map<int, bool>& sizes = current->sizes;
    int chosen = 0;
    const auto best = sizes.lower_bound(wantedSize.load());
    if (best != sizes.end() && !best->second) {
        chosen = best->first;
    } else {
        const auto next = std::find_if(sizes.begin(), sizes.end(), [](const auto& s) { return !s.second; });
        if (next != sizes.end())
            chosen = next->first;
    }
    if (chosen > 0) {
        currentSize = chosen;
        QImage image;
        if (formatManager.LoadThumbnail(currentPath, image, unsigned(chosen), &jobProgress()))
            SendSignalToGUI(1, &image);
        else if (jobProgress().isCanceled())
            SendSignalToGUI(0, nullptr);
    }
    current = PDataContainer();
}

void FileIconProvider::SignalFromWorkThread(int tag, const void* userData)
{
    bool again = false;
    if (tag == 1) {
        AddPixmap(current, QPixmap::fromImage(*static_cast<const QImage*>(userData)));
        // The size asked for counts as made even when the image fitted no size: a reader that
        // never delivers the announced sizes must not be asked again and again.
        const auto asked = current->sizes.find(currentSize);
        if (asked != current->sizes.end())
            asked->second = true;
        emit UpdateThumbnail(currentPath);
        again = !complete(*current);
        if (!again)
            iconCache.erase(currentPath);
    } else if (tag == 0) {
        again = true; // cancelled: tried again later
    }
    // The worker waits in SendSignalToGUI without holding its mutex.
    std::lock_guard<std::mutex> lock(jobMutex());
    if (again) {
        queue.push_back(current);
        workerThread()->wakeAll(true);
    }
    currentPath = QString();
}

bool FileIconProvider::AddPixmap(PDataContainer& container, const QPixmap& pixmap)
{
    const int side = std::max(pixmap.width(), pixmap.height());
    for (const int key : {side, side + 1, side - 1}) {
        const auto it = container->sizes.find(key);
        if (it == container->sizes.end())
            continue;
        iconCache[container->info.absoluteFilePath()]->pixmaps[key] = pixmap.copy();
        it->second = true;
        return true;
    }
    return false;
}

QStringList FileIconProvider::queuedFiles()
{
    std::lock_guard<std::mutex> lock(jobMutex());
    QStringList paths;
    for (const PDataContainer& container : queue)
        paths.append(container->info.absoluteFilePath());
    return paths;
}

std::shared_ptr<IconPropertyes> FileIconProvider::cachedProperties(const QString& path) const
{
    const auto it = iconCache.find(path);
    if (it == iconCache.end())
        return nullptr;
    return it->second;
}

} // namespace Nurvo::Document::FileFormat
