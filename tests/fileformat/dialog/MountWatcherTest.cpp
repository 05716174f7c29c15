/*
 * Checks the path from mount table text to mount signals. The first tests parse text in the
 * kernel's mountinfo layout and pick out the volumes that sit directly inside given root folders.
 * The later ones drive a MountWatcher, first with a table the test swaps under a mutex, then with
 * the system's own source. The injected steps share one watcher, so its memory of the previous
 * table carries from step to step and their order matters.
 */
#include "fileformat/dialog/MountInfo.h"
#include "fileformat/dialog/MountWatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>

namespace FF = Nurvo::Document::FileFormat;

namespace {

// Neither mount point lies inside a media root, so these lines add nothing to any expected result.
const char* const kBase = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                          "23 22 0:21 / /proc rw,nosuid - proc proc rw\n";

// The mount point goes in as given, so a blank must already be written as \040. The closing
// newline lets results be joined into one table.
QByteArray mountLine(int id, const char* mountPoint, const char* fs = "vfat")
{
    return QByteArray::number(id) + " 22 8:17 / " + mountPoint + " rw,nosuid shared:9 - " + fs + " /dev/sdb1 rw\n";
}

TEST(MountWatcherTest, ParsesMountInfoLines)
{
    struct Case
    {
        const char* line;
        bool valid;
        const char* mountPoint;
        const char* fsType;
    };
    // Octal escapes need three octal digits: \040 becomes a blank, but \09x and a closing \04 stay
    // as written. The optional fields before the lone "-" may number none, one or three.
    const Case cases[] = {
        {"36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue", true, "/mnt/parent",
         "ext3"},
        {"40 22 8:17 / /media/ann/MY\\040DISK rw - vfat /dev/sdb1 rw", true, "/media/ann/MY DISK", "vfat"},
        {"41 22 8:17 / /media/ann/tab\\011and\\134slash rw - exfat /dev/sdb2 rw", true, "/media/ann/tab\tand\\slash",
         "exfat"},
        {"42 22 8:17 / /media/ann/bad\\09x rw - vfat /dev/sdb1 rw", true, "/media/ann/bad\\09x", "vfat"},
        {"43 22 8:17 / /media/ann/end\\04 rw - vfat /dev/sdb1 rw", true, "/media/ann/end\\04", "vfat"},
        {"44 22 8:17 / /x rw a:1 b:2 c:3 - tmpfs none rw", true, "/x", "tmpfs"},
        {"", false, nullptr, nullptr},
        {"36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 ext3 /dev/root rw", false, nullptr, nullptr}, // no "-"
        {"36 35 98:0 /mnt1 /mnt/parent rw - ext3", false, nullptr, nullptr}, // cut short
        {"x 35 98:0 / /mnt rw - ext3 /dev/root rw", false, nullptr, nullptr},
        {"36 35 98:0 / relative rw - ext3 /dev/root rw", false, nullptr, nullptr},
        {"36  35 98:0 / /mnt rw - ext3 /dev/root rw", false, nullptr, nullptr}, // double blank
        {"- - - - - - - - - -", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entry = FF::ParseMountInfoLine(QByteArray(c.line));
        // An assertion, because the checks below dereference the optional.
        ASSERT_EQ(entry.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(entry->mountPoint, QString::fromUtf8(c.mountPoint));
            EXPECT_EQ(entry->fsType, QString::fromUtf8(c.fsType));
        }
    }
}

TEST(MountWatcherTest, RemovableMountsAreThoseDirectlyInsideTheRoots)
{
    // /media/ann is a root itself, CARD/inner lies one level too deep and bob's folder is under no
    // root; that leaves two volumes, in table order. One root ends in a slash and must match all
    // the same.
    const QByteArray table = QByteArray(kBase) + mountLine(40, "/media/ann/CARD") + mountLine(41, "/media/ann")
                             + mountLine(42, "/media/ann/CARD/inner") + mountLine(43, "/run/media/ann/USB\\040STICK")
                             + mountLine(44, "/media/bob/OTHER") + "garbage line\n";
    EXPECT_EQ(FF::RemovableMounts(FF::ParseMountInfo(table), {"/media/ann", "/run/media/ann/"}),
              QStringList({"/media/ann/CARD", "/run/media/ann/USB STICK"}));
}

// Mounts and unmounts injected through the table source, each checked from a thread that is
// not the GUI thread: every event is reported once, on the watcher's (GUI) thread.
TEST(MountWatcherTest, InjectedMountsAndUnmountsAreReportedOnceOnTheGuiThread)
{
    std::mutex tableMutex;
    QByteArray table = kBase;
    // The source captures the mutex and table by reference; both are declared earlier and so
    // outlive the watcher.
    FF::MountWatcher watcher(
        nullptr,
        [&] {
            std::lock_guard<std::mutex> lock(tableMutex);
            return table;
        },
        {"/media/ann"});
    QStringList mounted;
    int unmounted = 0;
    bool allOnGuiThread = true;
    // Connected without a context object, the lambda runs in the thread that emits, which is what
    // makes the thread check meaningful.
    QObject::connect(&watcher, &FF::MountWatcher::volumeMounted, [&](const QString& path) {
        mounted << path;
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == qApp->thread();
    });
    QObject::connect(&watcher, &FF::MountWatcher::volumeUnmounted, [&] {
        ++unmounted;
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == qApp->thread();
    });

    struct Step
    {
        const char* name;
        QByteArray table;
        QStringList mounted;
        int unmounted;
    };
    // Expected events are differences from the step before: two volumes are present before the
    // last step, hence two unmounts.
    const Step steps[] = {
        {"a card", QByteArray(kBase) + mountLine(40, "/media/ann/CARD"), {"/media/ann/CARD"}, 0},
        {"the same table again", QByteArray(kBase) + mountLine(40, "/media/ann/CARD"), {}, 0},
        {"a second volume with a blank in its name",
         QByteArray(kBase) + mountLine(40, "/media/ann/CARD") + mountLine(41, "/media/ann/MY\\040DISK"),
         {"/media/ann/MY DISK"},
         0},
        {"a mount elsewhere", QByteArray(kBase) + mountLine(40, "/media/ann/CARD") + mountLine(41, "/media/ann/MY\\040DISK")
                                  + mountLine(42, "/mnt/backup", "ext4"),
         {},
         0},
        {"both removed", QByteArray(kBase), {}, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        mounted.clear();
        unmounted = 0;
        {
            // The lock ends with this block, as the source takes the same mutex during the check.
            std::lock_guard<std::mutex> lock(tableMutex);
            table = step.table;
        }
        std::thread injector([&] { QMetaObject::invokeMethod(&watcher, "checkMounts", Qt::QueuedConnection); });
        // Joining first guarantees that the queued call is posted before the events are processed.
        injector.join();
        QCoreApplication::processEvents();
        EXPECT_EQ(mounted, step.mounted);
        EXPECT_EQ(unmounted, step.unmounted);
    }
    EXPECT_TRUE(allOnGuiThread);
}

TEST(MountWatcherTest, TheSystemWatcherStartsQuietly)
{
    FF::MountWatcher watcher(nullptr);
    int events = 0;
    QObject::connect(&watcher, &FF::MountWatcher::volumeMounted, [&] { ++events; });
    QObject::connect(&watcher, &FF::MountWatcher::volumeUnmounted, [&] { ++events; });
    // Delivers anything queued during construction.
    QCoreApplication::processEvents();
    EXPECT_EQ(events, 0); // volumes present at start are not news
}

} // namespace
