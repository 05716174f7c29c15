#pragma once

#include "fileformat/core/FileFormatManager.h"
#include "fileformat/dialog/FileIconEngine.h"
#include "fileformat/dialog/WorkJobContext.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <list>
#include <map>
#include <memory>

namespace Nurvo::Document::FileFormat {

class NurvoFileDialog;

// One queued thumbnail job: a file and its thumbnail sizes (longer side -> made), read by the
// worker on the file's first turn.
struct DataContainer
{
    QFileInfo info;
    std::map<int, bool> sizes;
    bool visible = false;
};

class PDataContainer : public std::shared_ptr<DataContainer>
{
public:
    PDataContainer();
    explicit PDataContainer(const QString& path);
};

// The job data handed to FillJobData.
struct IconRequest
{
    QString path;
    PIconPropertyes properties;
};

// The queue order: files of the folder on view, then those whose thumbnail of the wanted size
// is not made, then the files last painted. True when `a` goes first.
struct Greater
{
    bool operator()(const PDataContainer& a, const PDataContainer& b) const;

    int size;
    QString dir;
};

struct Named
{
    bool operator()(const PDataContainer& container) const;

    QString path;
};

// Gives the file dialog's model its icons and makes image thumbnails on a low-priority worker,
// one size per job, through a silent format manager of its own that only the worker uses.
// An icon comes back at once; its thumbnails arrive later in the properties it shares with its
// engine, each announced by UpdateThumbnail. Files the thumbnail view paints jump the queue and
// files of the folder on view come first; a folder change abandons a load for another folder.
// `queue`, `currentDir`, `currentPath` and the containers' `visible` flags are guarded by the
// worker's mutex; `iconCache` and the pixmaps are GUI-thread only. Starts disabled.
class FileIconProvider : public QObject, public QFileIconProvider, public WorkJobContext
{
    Q_OBJECT

public:
    // `dialog` gives the wanted thumbnail size and the extended log; not owned, may be null.
    explicit FileIconProvider(NurvoFileDialog* dialog);
    ~FileIconProvider() override;

    using QFileIconProvider::icon;
    // Queues the file for thumbnails (folders get no job) and returns without file access.
    QIcon icon(const QFileInfo& info) const override;

    // Setting the cancel flag first makes a running load stop; disabling waits until idle.
    void SetEnableJobContext(bool enable) override;

    // For tests and diagnostics: the queued files, front first, and the properties the cache
    // still holds for a path (null when none).
    QStringList queuedFiles();
    std::shared_ptr<IconPropertyes> cachedProperties(const QString& path) const;
    // The worker's format registry; touch it only while the worker is idle.
    FileFormatManager& thumbnailFormats() { return formatManager; }

signals:
    void UpdateThumbnail(const QString& path);

public slots:
    // The absolute paths the thumbnail view has just painted, last row first.
    void OnGetPaths(const QStringList& pathList);
    void OnChangePath(const QString& dir);

private slots:
    void SignalFromWorkThread(int tag, const void* userData);

protected:
    void DoFillJobData(const void* data, int kind) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private:
    void GetSizes(PDataContainer container);
    // False when the pixmap fits none of the container's sizes within one pixel.
    bool AddPixmap(PDataContainer& container, const QPixmap& pixmap);
    void MoveToBegin(const QString& path);
    void ClearVisible();

    std::map<QString, PIconPropertyes> iconCache;
    std::list<PDataContainer> queue;
    NurvoFileDialog* dialog;
    FileFormatManager formatManager;
    QString currentPath;
    QString currentDir;
    PDataContainer current;
    // The size the running job loads; written by the worker before it hands the image over.
    int currentSize = 0;
    std::atomic<int> resortRequested{0};
    std::atomic<int> wantedSize{0};
    bool inSetEnable = false;
};

} // namespace Nurvo::Document::FileFormat
