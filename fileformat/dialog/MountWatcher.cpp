/*
 * Reports mounts and unmounts by comparing snapshots of the removable mount points. Each
 * checkMounts reads the table through `source`, replaces the stored snapshot and emits the
 * differences. The first constructor adds a descriptor and a notifier that trigger this; the
 * second leaves the calls to its user.
 */
#include "fileformat/dialog/MountWatcher.h"

#include "fileformat/dialog/MountInfo.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace Nurvo::Document::FileFormat {

struct MountWatcher::MountWatcherImpl
{
    TableSource source;
    QStringList roots;
    QStringList mounted;
    // Stays -1 when nothing was opened; the destructor closes only a valid descriptor.
    int fd = -1;
    QSocketNotifier* notifier = nullptr; // child of the watcher
};

namespace {

QByteArray readProcMountInfo()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

MountWatcher::MountWatcher(QObject* parent)
    : MountWatcher(parent, readProcMountInfo, DefaultRemovableRoots())
{
    // The kernel reports a change of the table as an exceptional condition on an open
    // descriptor of it; the descriptor must be read again for the next report.
    impl->fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (impl->fd >= 0) {
        impl->notifier = new QSocketNotifier(impl->fd, QSocketNotifier::Exception, this);
        connect(impl->notifier, &QSocketNotifier::activated, this, [this] {
            char buffer[4096];
            ::lseek(impl->fd, 0, SEEK_SET);
            // The bytes are thrown away: this read only rearms the notification, and checkMounts
            // fetches the table afresh.
            while (::read(impl->fd, buffer, sizeof buffer) > 0) {
            }
            checkMounts();
        });
    }
}

MountWatcher::MountWatcher(QObject* parent, TableSource source, const QStringList& roots)
    : QObject(parent), impl(std::make_unique<MountWatcherImpl>())
{
    impl->source = std::move(source);
    impl->roots = roots;
    // Volumes already mounted at construction form the first snapshot and are not announced.
    impl->mounted = RemovableMounts(ParseMountInfo(impl->source()), impl->roots);
}

MountWatcher::~MountWatcher()
{
    // Must go before the descriptor is closed; as a mere child it would outlive it.
    delete impl->notifier;
    if (impl->fd >= 0)
        ::close(impl->fd);
}

void MountWatcher::notifyMounted(const QString& path)
{
    emit volumeMounted(path);
}

void MountWatcher::checkMounts()
{
    const QStringList now = RemovableMounts(ParseMountInfo(impl->source()), impl->roots);
    const QStringList before = impl->mounted;
    // Stored before any signal, so a slot that calls checkMounts again does not get the same
    // changes twice. From {A, B} to {B, C}, C is reported as mounted, then one unmount without a
    // path.
    impl->mounted = now;
    for (const QString& path : now) {
        if (!before.contains(path))
            notifyMounted(path);
    }
    for (const QString& path : before) {
        if (!now.contains(path))
            emit volumeUnmounted();
    }
}

} // namespace Nurvo::Document::FileFormat
