#include "common/TestDisks.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Nurvo::Test {

namespace {

bool writeText(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// Root, and root inside a user namespace, write past permission bits with these; without them
// the process meets the bits as any user does. CAP_SYS_ADMIN stays for the mounts.
bool dropPermissionOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const __u32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~overrides;
    data[0].permitted &= ~overrides;
    data[0].inheritable &= ~overrides;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Made before main: a user namespace can only be entered while the process has one thread, and
// every thread started later shares the mount namespace and the capabilities of this one.
struct Confinement
{
    Confinement()
    {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWNS | CLONE_NEWUSER;
        if (::unshare(flags) != 0) {
            why = std::string(uid == 0 ? "no mount namespace of its own: " : "no user namespace of its own: ") +
                  std::strerror(errno);
        } else if (uid != 0 && (!writeText("/proc/self/setgroups", "deny") ||
                                !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                                !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))) {
            why = std::string("the user namespace takes no mapping: ") + std::strerror(errno);
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            // Without this a disk mounted here would show in the system's namespace too.
            why = std::string("the mounts stay shared with the system: ") + std::strerror(errno);
        } else {
            mounts = true;
        }
        // A process that did not become root of its own namespace keeps its own permissions.
        bound = ::geteuid() != 0 || dropPermissionOverrides();
    }
    ~Confinement()
    {
        for (const std::string& disk : disks) {
            ::umount2(disk.c_str(), MNT_DETACH);
            ::rmdir(disk.c_str());
        }
        if (!base.empty())
            ::rmdir(base.c_str());
    }

    bool mounts = false;
    bool bound = false;
    std::string why;
    std::string base;
    std::vector<std::string> disks;
};

Confinement& confinement()
{
    static Confinement made;
    return made;
}

// Constructed before main, while the process still has one thread.
[[maybe_unused]] const Confinement& early = confinement();

} // namespace

QString TestDisks::newDisk(int kib)
{
    Confinement& c = confinement();
    if (!c.mounts)
        return QString();
    if (c.base.empty()) {
        // Outside the test's own folder, which its main removes before the disks are unmounted.
        char pattern[] = "/tmp/palvorine-disks-XXXXXX";
        if (!::mkdtemp(pattern))
            return QString();
        c.base = pattern;
    }
    const std::string disk = c.base + "/disk" + std::to_string(c.disks.size());
    if (::mkdir(disk.c_str(), 0755) != 0)
        return QString();
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
    if (::mount("palvorine-test", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        c.why = std::string("no memory disk: ") + std::strerror(errno);
        ::rmdir(disk.c_str());
        return QString();
    }
    c.disks.push_back(disk);
    return QFile::decodeName(QByteArray::fromStdString(disk));
}

bool TestDisks::setReadOnly(const QString& disk, bool readOnly)
{
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return ::mount(nullptr, QFile::encodeName(disk).constData(), nullptr, flags, nullptr) == 0;
}

bool TestDisks::fill(const QString& disk)
{
    const QByteArray path = QFile::encodeName(disk + QStringLiteral("/.filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Large writes until the disk refuses, then single bytes for what a partial page leaves.
    static const char block[4096] = {};
    bool full = false;
    for (std::size_t size = sizeof block; !full;) {
        const ssize_t n = ::write(fd, block, size);
        if (n < 0 && errno == ENOSPC) {
            if (size == 1)
                full = true;
            size = 1;
        } else if (n < 0) {
            break;
        }
    }
    ::close(fd);
    return full;
}

bool TestDisks::permissionsHold() { return confinement().bound; }

QString TestDisks::whyNot() { return QString::fromStdString(confinement().why); }

RefusingFolder::RefusingFolder(Kind kind, const QString& plain) : kind_(kind)
{
    const bool locked = kind == Locked || kind == LockedOnFullDisk;
    if (locked && !TestDisks::permissionsHold()) {
        why_ = QStringLiteral("this process writes past permissions");
        return;
    }
    if (kind == Writable || kind == Locked) {
        path_ = plain;
        return;
    }
    path_ = TestDisks::newDisk(kind == ReadOnlyDisk ? 256 : 128);
    if (path_.isEmpty())
        why_ = TestDisks::whyNot();
}

RefusingFolder::~RefusingFolder()
{
    if (!refusing_)
        return;
    if (kind_ == Locked || kind_ == LockedOnFullDisk)
        ::chmod(QFile::encodeName(path_).constData(), 0755);
    if (kind_ == ReadOnlyDisk)
        TestDisks::setReadOnly(path_, false);
}

bool RefusingFolder::refuse()
{
    if (path_.isEmpty())
        return false;
    refusing_ = true;
    if ((kind_ == FullDisk || kind_ == LockedOnFullDisk) && !TestDisks::fill(path_))
        return false;
    if (kind_ == ReadOnlyDisk && !TestDisks::setReadOnly(path_, true))
        return false;
    if ((kind_ == Locked || kind_ == LockedOnFullDisk) && ::chmod(QFile::encodeName(path_).constData(), 0555) != 0)
        return false;
    return true;
}

} // namespace Nurvo::Test
