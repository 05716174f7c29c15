#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Nurvo::Document::FileFormat {

// Follows volumes mounted and unmounted under the removable-media folders ("/media/<user>",
// "/run/media/<user>"): the kernel marks /proc/self/mountinfo when the table changes, and the
// watcher compares the removable mounts with those it saw last. Signals come on the thread
// the watcher lives on, the GUI thread.
class MountWatcher : public QObject
{
    Q_OBJECT

public:
    // Reads the mount table; a test passes its own.
    using TableSource = std::function<QByteArray()>;

    explicit MountWatcher(QObject* parent);
    // A watcher over another table source and other roots, checked only when checkMounts runs.
    MountWatcher(QObject* parent, TableSource source, const QStringList& roots);
    ~MountWatcher() override;

    void notifyMounted(const QString& path);

public slots:
    // Reads the table again and reports the differences; may be queued from any thread.
    void checkMounts();

signals:
    void volumeMounted(QString path);
    void volumeUnmounted();

private:
    struct MountWatcherImpl;
    std::unique_ptr<MountWatcherImpl> impl;
};

} // namespace Nurvo::Document::FileFormat
