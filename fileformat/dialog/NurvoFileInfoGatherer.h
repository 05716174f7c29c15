#pragma once

#include "fileformat/core/FileFormatManager.h"
#include "fileformat/dialog/FileExtInfo.h"
#include "fileformat/dialog/WorkJobContext.h"

#include <QFileIconProvider>
#include <QFileInfoList>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

#include <map>

namespace Nurvo::Document::FileFormat {

// Serves the file-system model: builds the record of each entry on the GUI thread, lists
// folders and reads image headers on its worker (folders first, then files in queue order)
// and watches every folder it listed. Results come back through the blocking signal, so the
// slot may fill the shared records in place. The queues and the watcher are guarded by the
// worker's mutex; `pendingRecords` is GUI-thread only. The owner stops the job context before
// destroying the gatherer.
class NurvoFileInfoGatherer : public QObject, public WorkJobContext
{
    Q_OBJECT

public:
    explicit NurvoFileInfoGatherer(QObject* parent = nullptr);
    ~NurvoFileInfoGatherer() override;

    PFileExtInfo getInfo(const QFileInfo& info) const;
    void removePath(const QString& path);
    // Moves a queued file to the front of the image-properties queue.
    void MoveToBegin(const QString& path);

    void setIconProvider(QFileIconProvider* provider);
    QFileIconProvider* iconProvider() const { return iconProvider_; }
    bool resolveSymlinks() const { return false; }
    void setResolveSymlinks(bool) {}

    // Setting the cancel flag first makes a running listing stop at its next entry.
    void SetEnableJobContext(bool enable) override;

    // The files waiting for their image properties and the folders waiting to be listed,
    // front first, and the folders watched; for tests.
    QStringList queuedFiles();
    QStringList queuedDirectories();
    QStringList watchedDirectories();

signals:
    void newListOfFiles(const QString& directory, QFileInfoList listOfFiles);
    void UpdateFile(QString path);
    void nameResolved(QString fileName, QString resolvedName);

public slots:
    void list(const QString& directoryPath);
    void OnDirectoryChanged(const QString& path);
    QFile::Permissions translatePermissions(const QFileInfo& fileInfo) const;

private slots:
    void SignalFromWorkThread(int code, const void* userData);

protected:
    void DoFillJobData(const void* data, int kind) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private:
    void listDirectory();

    QFileIconProvider defaultIconProvider;
    QFileIconProvider* iconProvider_;
    QFileSystemWatcher* watcher;
    FileFormatManager formatManager; // worker only
    QStringList directoryQueue;
    QString currentDirectory;
    std::map<QString, PFileExtInfo> pendingRecords;
    QStringList fileQueue;
    QString currentFile;
    uint userId;
    uint groupId;
};

} // namespace Nurvo::Document::FileFormat
