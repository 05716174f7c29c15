#include "fileformat/dialog/NurvoFileInfoGatherer.h"

#include "DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace FF = Nurvo::Document::FileFormat;
using Nurvo::Test::waitFor;

namespace {

// Every list the gatherer delivers, in order.
struct Listings
{
    explicit Listings(FF::NurvoFileInfoGatherer& gatherer)
    {
        QObject::connect(&gatherer, &FF::NurvoFileInfoGatherer::newListOfFiles,
                         [this](const QString& directory, const QFileInfoList& files) {
                             events.emplace_back(directory, files.size());
                             lastFiles = files;
                             if (onList)
                                 onList(directory, files.size());
                         });
    }
    std::vector<std::pair<QString, int>> events;
    QFileInfoList lastFiles;
    std::function<void(const QString&, int)> onList;

    std::vector<int> sizesOf(const QString& directory) const
    {
        std::vector<int> sizes;
        for (const auto& e : events) {
            if (e.first == directory)
                sizes.push_back(e.second);
        }
        return sizes;
    }
};

TEST(NurvoFileInfoGathererTest, ListingsArriveInGrowingPartialLists)
{
    struct Case
    {
        int entries;
        std::vector<int> lists;
    };
    const Case cases[] = {
        {0, {0}},
        {16, {16}},
        {17, {17}},
        {18, {17, 18}},
        {50, {17, 50}},
        {51, {17, 50, 51}},
        {300, {17, 50, 115, 244, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        QTemporaryDir dir;
        Nurvo::Test::writeFiles(dir.path(), c.entries);
        FF::NurvoFileInfoGatherer gatherer;
        Listings listings(gatherer);
        gatherer.list(dir.path());
        ASSERT_TRUE(waitFor([&] { return !listings.events.empty() && listings.events.back().second == c.entries; }));
        gatherer.WaitEndProcessing();
        EXPECT_EQ(listings.sizesOf(dir.path()), c.lists);
    }
}

TEST(NurvoFileInfoGathererTest, ARequestForAnotherFolderInterruptsTheListing)
{
    QTemporaryDir a;
    QTemporaryDir b;
    Nurvo::Test::writeFiles(a.path(), 2000);
    Nurvo::Test::writeFiles(b.path(), 5);
    struct Case
    {
        const char* name;
        bool askForOther;
    };
    for (const Case& c : {Case{"another folder", true}, Case{"the same folder again", false}}) {
        SCOPED_TRACE(c.name);
        FF::NurvoFileInfoGatherer gatherer;
        Listings listings(gatherer);
        bool asked = false;
        // Asked from the slot of A's first partial list, while the worker waits in it.
        listings.onList = [&](const QString& directory, int) {
            if (directory == a.path() && !asked) {
                asked = true;
                gatherer.list(c.askForOther ? b.path() : a.path());
            }
        };
        gatherer.list(a.path());
        const auto done = [&] {
            if (c.askForOther)
                return listings.sizesOf(a.path()).size() >= 3 && listings.sizesOf(a.path()).back() == 2000;
            const auto sizes = listings.sizesOf(a.path());
            return std::count(sizes.begin(), sizes.end(), 2000) == 2;
        };
        ASSERT_TRUE(waitFor(done));
        gatherer.WaitEndProcessing();
        const auto& events = listings.events;
        if (c.askForOther) {
            // A's partial list, A as far as it got, B, then A from the start.
            ASSERT_GE(events.size(), 4u);
            EXPECT_EQ(events[0], std::make_pair(a.path(), 17));
            EXPECT_EQ(events[1].first, a.path());
            EXPECT_LT(events[1].second, 2000);
            EXPECT_EQ(events[2], std::make_pair(b.path(), 5));
            for (size_t i = 3; i < events.size(); ++i)
                EXPECT_EQ(events[i].first, a.path());
            EXPECT_EQ(events.back().second, 2000);
        } else {
            // Not interrupted: A runs to its end, then once more for the second request.
            const std::vector<int> once = {17, 50, 115, 244, 501, 1014, 2000};
            std::vector<int> twice = once;
            twice.insert(twice.end(), once.begin(), once.end());
            EXPECT_EQ(listings.sizesOf(a.path()), twice);
        }
    }
}

// A watched folder that changes all the time (here: again at each of its own lists) used to
// queue a listing of itself ahead of every other at each change, so the folder the user asked
// for never came. The watcher's listings now wait behind the requested ones, and a folder is
// queued once.
TEST(NurvoFileInfoGathererTest, AFolderThatKeepsChangingHoldsBackNoOther)
{
    QTemporaryDir parent;
    Nurvo::Test::writeFiles(parent.path(), 300);
    const QString child = parent.path() + QStringLiteral("/child");
    ASSERT_TRUE(QDir().mkpath(child));
    Nurvo::Test::writeFiles(child, 3);
    {
        FF::NurvoFileInfoGatherer gatherer;
        Listings listings(gatherer);
        bool storm = true, asked = false;
        listings.onList = [&](const QString& directory, int) {
            if (directory != parent.path() || !storm)
                return;
            if (!asked) {
                asked = true;
                gatherer.list(child);
            }
            gatherer.OnDirectoryChanged(parent.path());
        };
        gatherer.OnDirectoryChanged(parent.path());
        EXPECT_TRUE(waitFor([&] { return listings.sizesOf(child) == std::vector<int>{3}; }));
        storm = false;
        gatherer.WaitEndProcessing();
    }
    // The queue itself, held still: requests first (the latest in front), then the watcher's,
    // each folder once.
    FF::NurvoFileInfoGatherer gatherer;
    gatherer.SetEnableJobContext(false);
    const QString other = parent.path() + QStringLiteral("/other");
    gatherer.list(child);
    for (int i = 0; i < 5; ++i)
        gatherer.OnDirectoryChanged(parent.path());
    gatherer.OnDirectoryChanged(child);
    EXPECT_EQ(gatherer.queuedDirectories(), (QStringList{child, parent.path()}));
    gatherer.list(other);
    gatherer.list(parent.path());
    EXPECT_EQ(gatherer.queuedDirectories(), (QStringList{parent.path(), other, child}));
}

TEST(NurvoFileInfoGathererTest, TheWatchBringsNewFilesWithoutARequest)
{
    QTemporaryDir dir;
    Nurvo::Test::writeFiles(dir.path(), 3);
    FF::NurvoFileInfoGatherer gatherer;
    Listings listings(gatherer);
    gatherer.list(dir.path());
    ASSERT_TRUE(waitFor([&] { return listings.sizesOf(dir.path()) == std::vector<int>{3}; }));
    EXPECT_EQ(gatherer.watchedDirectories(), QStringList{dir.path()});

    Nurvo::Test::writeFile(dir.path() + QStringLiteral("/new.txt"), 1);
    ASSERT_TRUE(waitFor([&] { return !listings.sizesOf(dir.path()).empty() && listings.sizesOf(dir.path()).back() == 4; }));
    bool seen = false;
    for (const QFileInfo& info : listings.lastFiles)
        seen = seen || info.fileName() == QLatin1String("new.txt");
    EXPECT_TRUE(seen);

    gatherer.removePath(dir.path());
    EXPECT_TRUE(gatherer.watchedDirectories().isEmpty());
}

TEST(NurvoFileInfoGathererTest, AnEmptyPathListsTheDrivesAndWatchesNothing)
{
    for (const QString& path : {QString(), QString(QLatin1String(""))}) {
        SCOPED_TRACE(path.isNull() ? "null" : "empty");
        FF::NurvoFileInfoGatherer gatherer;
        Listings listings(gatherer);
        gatherer.list(path);
        ASSERT_TRUE(waitFor([&] { return !listings.events.empty(); }));
        EXPECT_TRUE(listings.events[0].first.isEmpty());
        QStringList drives;
        for (const QFileInfo& info : listings.lastFiles)
            drives << info.absoluteFilePath();
        EXPECT_EQ(drives, QStringList{QStringLiteral("/")});
        EXPECT_TRUE(gatherer.watchedDirectories().isEmpty());
    }
}

// The group case of the design, and its siblings, on files owned by other ids (the tests run
// as root, which may give files away).
TEST(NurvoFileInfoGathererTest, TranslatePermissionsAsksAsTheUser)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to give files to other owners";
    const uid_t me = ::getuid();
    const gid_t myGroup = ::getgid();
    const uid_t other = me + 4321;
    const gid_t otherGroup = myGroup + 4321;
    struct Case
    {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        QFile::Permissions user;
    };
    const Case cases[] = {
        {"another owner, readable by our group", other, myGroup, 0040, QFile::ReadUser},
        {"another owner and group, readable by others", other, otherGroup, 0004, QFile::ReadUser},
        {"another owner and group, group and owner bits only", other, otherGroup, 0770, {}},
        {"ours, owner bits", me, otherGroup, 0700, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser},
        {"ours, group bits of a foreign group", me, otherGroup, 0070, {}},
        {"our group writes and runs", other, myGroup, 0030, QFile::WriteUser | QFile::ExeUser},
    };
    QTemporaryDir dir;
    FF::NurvoFileInfoGatherer gatherer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QStringLiteral("/f");
        QFile::remove(path);
        Nurvo::Test::writeFile(path, 1);
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::chown(native.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        const QFileInfo info(path);
        const QFile::Permissions result = gatherer.translatePermissions(info);
        const QFile::Permissions userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        EXPECT_EQ(result & userBits, c.user);
        EXPECT_EQ(result & ~userBits, info.permissions() & ~userBits); // the rest as the file has it
    }
}

// MoveToBegin walks the queue from the front: a stale entry (its record held by nobody else)
// is dropped and ends the walk, so the path is not moved on that call. The order in which the
// answers arrive shows the queue.
TEST(NurvoFileInfoGathererTest, MoveToBeginDropsAStaleEntryAndMovesNothingOnThatCall)
{
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        files << dir.path() + QLatin1Char('/') + QLatin1String(name);
        ASSERT_TRUE(Nurvo::Test::magick({"-size", "8x8", "xc:blue", "BMP3:" + files.last()}));
    }
    struct Case
    {
        const char* name;
        bool dropFirstRecord;
        QStringList answered; // file names in the order of their answers
    };
    const Case cases[] = {
        {"the first record is stale", true, {"b.bmp", "c.bmp"}},
        {"nothing stale", false, {"c.bmp", "a.bmp", "b.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FF::NurvoFileInfoGatherer gatherer;
        QStringList answered;
        QObject::connect(&gatherer, &FF::NurvoFileInfoGatherer::UpdateFile,
                         [&](const QString& path) { answered << QFileInfo(path).fileName(); });
        gatherer.SetEnableJobContext(false);
        std::vector<FF::PFileExtInfo> records;
        for (const QString& file : files)
            records.push_back(gatherer.getInfo(QFileInfo(file)));
        EXPECT_EQ(gatherer.queuedFiles(), files);
        if (c.dropFirstRecord)
            records.front().reset();
        gatherer.MoveToBegin(files.last()); // also enables the worker again
        ASSERT_TRUE(waitFor([&] { return answered.size() == c.answered.size(); }));
        gatherer.WaitEndProcessing();
        EXPECT_EQ(answered, c.answered);
        for (size_t i = c.dropFirstRecord ? 1 : 0; i < records.size(); ++i)
            EXPECT_EQ(records[i]->imageInfo()->width, 8);
    }
}

} // namespace
