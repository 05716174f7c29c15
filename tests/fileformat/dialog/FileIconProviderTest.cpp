// The dialog's icon and thumbnail provider over scripted thumbnail files (and a real PNG): the
// sizes it makes, the order of its jobs, where loaded thumbnails are stored, cancelling by a
// folder change or a disable, the queue order after a paint, and what the icon engine draws.
#include "DialogTestSupport.h"
#include "FileDialogTestSupport.h"
#include "ThumbnailTestFormat.h"
#include "fileformat/dialog/FileIconEngine.h"
#include "fileformat/dialog/FileIconProvider.h"
#include "fileformat/dialog/HeaderWidget.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/WorkThread.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using Nurvo::Document::FileFormat::FileIconEngine;
using Nurvo::Document::FileFormat::FileIconProvider;
using Nurvo::Document::FileFormat::IconPropertyes;
using Nurvo::Document::FileFormat::NurvoFileDialog;
using Nurvo::Document::FileFormat::PIconPropertyes;
using Nurvo::Document::FileFormat::ThumbnailTestFormat;
using Nurvo::Test::FolderTree;
using Nurvo::Test::waitFor;

namespace {

// A provider with the scripted format in its registry; the dialog only gives the wanted size.
struct Provider
{
    explicit Provider(int wanted = 96)
    {
        dialog.header()->SetValue(wanted);
    }

    // Asks for the file's icon, as the model does, and keeps the properties its engine shows.
    std::shared_ptr<IconPropertyes> request(const QString& path)
    {
        provider.icon(QFileInfo(path));
        return provider.cachedProperties(path);
    }
    // The queue first: reading it waits for a worker that is preparing a job under the lock,
    // and by then a worker that was asleep before has woken.
    bool idle()
    {
        return waitFor([&] { return provider.queuedFiles().isEmpty() && provider.workerThread()->waiting; });
    }
    std::vector<unsigned int> loadedSizes() const
    {
        std::vector<unsigned int> sizes;
        for (const auto& load : format->loads())
            sizes.push_back(load.size);
        return sizes;
    }
    QStringList loadedNames() const
    {
        QStringList names;
        for (const auto& load : format->loads())
            names << load.path + (load.canceled ? QStringLiteral(" canceled") : QString());
        return names;
    }

    NurvoFileDialog dialog{nullptr};
    FileIconProvider provider{&dialog};
    ThumbnailTestFormat* format = ThumbnailTestFormat::registerIn(provider.thumbnailFormats());
    QSignalSpy updates{&provider, SIGNAL(UpdateThumbnail(QString))};
    FolderTree tree;
};

std::vector<int> keysOf(const IconPropertyes& properties)
{
    std::vector<int> keys;
    for (const auto& entry : properties.pixmaps)
        keys.push_back(entry.first);
    return keys;
}

} // namespace

TEST(FileIconProviderTest, AnnouncedSizesBecomeKeysUpToTheLargestThumbnail)
{
    const struct Case
    {
        const char* name;
        QStringList sizes; // scripted; empty: a real 300 x 200 PNG
        std::vector<int> keys;
    } cases[] = {
        {"300 only", {"sizes 300x200"}, {256}},
        {"sizes after 512 unread", {"sizes 64x48 160x120 512x384 1024x768 100x75"}, {64, 160, 256}},
        {"longer side, portrait", {"sizes 48x64 100x255"}, {64, 255}},
        {"empty picture", {"sizes 0x0"}, {}},
        {"a PNG of 300 x 200", {}, {256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Provider p;
        QString path;
        if (c.sizes.isEmpty()) {
            QImage image(300, 200, QImage::Format_RGB32);
            image.fill(Qt::red);
            path = p.tree.path("picture.png");
            ASSERT_TRUE(image.save(path, "PNG"));
        } else {
            path = ThumbnailTestFormat::write(p.tree.root, "file.thumbtest", c.sizes);
        }
        const auto properties = p.request(path);
        ASSERT_TRUE(properties);
        p.provider.OnGetPaths({});
        ASSERT_TRUE(p.idle());
        EXPECT_EQ(keysOf(*properties), c.keys);
        if (!c.sizes.isEmpty()) {
            std::vector<unsigned int> loaded = p.loadedSizes();
            std::sort(loaded.begin(), loaded.end());
            EXPECT_EQ(loaded, std::vector<unsigned int>(c.keys.begin(), c.keys.end()));
        }
        EXPECT_EQ(p.updates.count(), int(c.keys.size()));
    }

    // A folder gets an engine but no job.
    Provider p;
    const QString folder = p.tree.folder("sub");
    EXPECT_FALSE(p.provider.icon(QFileInfo(folder)).isNull());
    EXPECT_TRUE(p.provider.queuedFiles().isEmpty());
    EXPECT_FALSE(p.provider.cachedProperties(folder));
}

TEST(FileIconProviderTest, BestSizeComesFirstThenTheOthersFromTheSmallest)
{
    const struct Case
    {
        int wanted;
        const char* sizes;
        std::vector<unsigned int> order;
    } cases[] = {
        {128, "sizes 64x48 160x120 256x192", {160, 64, 256}},
        {200, "sizes 64x48 128x96", {64, 128}},
        {96, "sizes 160x120 96x72 64x48", {96, 64, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes);
        Provider p(c.wanted);
        const QString path = ThumbnailTestFormat::write(p.tree.root, "file.thumbtest", {c.sizes});
        const auto properties = p.request(path);
        ASSERT_TRUE(properties);
        p.provider.OnGetPaths({path});
        ASSERT_TRUE(p.idle());
        EXPECT_EQ(p.loadedSizes(), c.order);
        ASSERT_EQ(p.updates.count(), int(c.order.size()));
        for (const QVariantList& update : p.updates)
            EXPECT_EQ(update.value(0).toString(), path);
        // Complete: the cache lets the file go, the engine keeps every thumbnail.
        EXPECT_FALSE(p.provider.cachedProperties(path));
        EXPECT_EQ(properties->pixmaps.size(), c.order.size());
    }
}

TEST(FileIconProviderTest, ThumbnailsOnePixelOffAreKeptAndOthersAreNotLoadedAgain)
{
    const struct Case
    {
        const char* sizes;
        int offset;
        std::vector<int> keys; // stored
        std::vector<int> widths; // of the stored thumbnails
        int loads;
    } cases[] = {
        {"sizes 160x120", 1, {160}, {161}, 1},
        {"sizes 160x120", -1, {160}, {159}, 1},
        {"sizes 160x120", 2, {}, {}, 1},
        {"sizes 160x120", -2, {}, {}, 1},
        // A reader that never fits: each size is read once, then the file leaves the queue.
        {"sizes 64x48 160x120", 2, {}, {}, 2},
        {"sizes 64x48 160x120", -1, {64, 160}, {63, 159}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sizes) + " offset " + std::to_string(c.offset));
        Provider p;
        const QString path = ThumbnailTestFormat::write(p.tree.root, "file.thumbtest",
                                                        {c.sizes, QStringLiteral("offset %1").arg(c.offset)});
        const auto properties = p.request(path);
        ASSERT_TRUE(properties);
        p.provider.OnGetPaths({});
        ASSERT_TRUE(p.idle());
        EXPECT_EQ(keysOf(*properties), c.keys);
        std::vector<int> widths;
        for (const auto& entry : properties->pixmaps)
            widths.push_back(entry.second.width());
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(p.format->loadCount(), c.loads);
        EXPECT_FALSE(p.provider.cachedProperties(path));

        // Another paint report finds nothing left to do for the file.
        p.provider.OnGetPaths({path});
        ASSERT_TRUE(p.idle());
        EXPECT_EQ(p.format->loadCount(), c.loads);
    }
}

TEST(FileIconProviderTest, FolderChangeCancelsTheLoadAndPaintedFilesGoFirst)
{
    // A load of folder A is abandoned when B comes on view; the file waits behind B's files.
    {
        Provider p;
        const QString a = p.tree.folder("A"), b = p.tree.folder("B");
        ThumbnailTestFormat::write(a, "a1.thumbtest", {"sizes 64x48", "block"});
        for (const QString& path : {a + "/a1.thumbtest", ThumbnailTestFormat::write(a, "a2.thumbtest", {"sizes 64x48"}),
                                    ThumbnailTestFormat::write(b, "b1.thumbtest", {"sizes 64x48"}),
                                    ThumbnailTestFormat::write(b, "b2.thumbtest", {"sizes 64x48"})})
            ASSERT_TRUE(p.request(path));
        p.provider.OnChangePath(a);
        p.provider.OnGetPaths({});
        ASSERT_TRUE(waitFor([&] { return p.format->waiting() == 1; }));

        p.provider.OnGetPaths({}); // a paint of the new folder, before its change arrives
        p.provider.OnChangePath(b);
        ASSERT_TRUE(waitFor([&] { return p.format->loadCount() == 4 && p.format->waiting() == 1; }));
        EXPECT_EQ(p.loadedNames(),
                  (QStringList{"a1.thumbtest canceled", "b1.thumbtest", "b2.thumbtest", "a2.thumbtest"}));
        p.format->openGate();
        ASSERT_TRUE(p.idle());
        EXPECT_EQ(p.loadedNames().value(4), QStringLiteral("a1.thumbtest"));
        EXPECT_EQ(p.updates.count(), 4);
    }

    // The files of the last paint jump the queue, in row order (the view reports the last first).
    {
        Provider p;
        QStringList files;
        p.request(ThumbnailTestFormat::write(p.tree.root, "g.thumbtest", {"sizes 64x48", "block"}));
        for (const char* name : {"f1", "f2", "f3", "f4", "f5"})
            files << ThumbnailTestFormat::write(p.tree.root, QLatin1String(name) + ".thumbtest", {"sizes 64x48"});
        for (const QString& file : files)
            p.request(file);
        p.provider.OnGetPaths({});
        ASSERT_TRUE(waitFor([&] { return p.format->waiting() == 1; }));
        p.provider.OnGetPaths({files[3], files[1]});
        EXPECT_EQ(p.provider.queuedFiles(), (QStringList{files[1], files[3], files[0], files[2], files[4]}));
        p.format->openGate();
        ASSERT_TRUE(p.idle());
        EXPECT_EQ(p.loadedNames(), (QStringList{"g.thumbtest", "f2.thumbtest", "f4.thumbtest", "f1.thumbtest",
                                                "f3.thumbtest", "f5.thumbtest"}));
    }
}

TEST(FileIconProviderTest, DisablingCancelsTheLoadAndKeepsTheFileQueued)
{
    Provider p;
    const QString path = ThumbnailTestFormat::write(p.tree.root, "g.thumbtest", {"sizes 64x48", "block"});
    const auto properties = p.request(path);
    p.provider.OnGetPaths({});
    ASSERT_TRUE(waitFor([&] { return p.format->waiting() == 1; }));

    p.provider.SetEnableJobContext(false);
    EXPECT_TRUE(p.provider.workerThread()->waiting);
    EXPECT_EQ(p.loadedNames(), QStringList{"g.thumbtest canceled"});
    EXPECT_EQ(p.provider.queuedFiles(), QStringList{path});
    EXPECT_EQ(p.updates.count(), 0);

    p.format->openGate();
    p.provider.OnGetPaths({});
    ASSERT_TRUE(p.idle());
    EXPECT_EQ(p.loadedNames(), (QStringList{"g.thumbtest canceled", "g.thumbtest"}));
    EXPECT_EQ(keysOf(*properties), std::vector<int>{64});
}

TEST(FileIconProviderTest, JobTakenJustBeforeADisableRunsAfterTheNextEnable)
{
    // The worker reads the file's sizes while the GUI disables it: the job it has just taken
    // is not run then, and must not be lost.
    Provider p;
    const QString path = ThumbnailTestFormat::write(p.tree.root, "h.thumbtest", {"sizes 64x48", "blocksizes"});
    const auto properties = p.request(path);
    p.provider.OnGetPaths({});
    ASSERT_TRUE(waitFor([&] { return p.format->waiting() == 1; }));

    std::thread opener([&] {
        while (p.provider.workerThread()->enabled)
            std::this_thread::yield();
        p.format->openGate();
    });
    p.provider.SetEnableJobContext(false);
    opener.join();
    EXPECT_EQ(p.format->loadCount(), 0);

    // The job is nowhere in the queue while it waits: only the load shows it was kept.
    p.provider.OnGetPaths({});
    ASSERT_TRUE(waitFor([&] { return p.format->loadCount() == 1; }));
    ASSERT_TRUE(p.idle());
    EXPECT_EQ(p.loadedNames(), QStringList{"h.thumbtest"});
    EXPECT_EQ(keysOf(*properties), std::vector<int>{64});
}

TEST(FileIconProviderTest, WhileTheWorkerReadsAFileTheGuiStillAsksForIconsAndEnables)
{
    // Reading a file's sizes may take long (a slow disk, a large header). The GUI thread
    // must not wait for it: here the read waits for a gate the GUI would open later, so a
    // GUI call that waited would never return. The gate opens by itself only after a long
    // deadline, so that the fault shows as a failure instead of a hang.
    Provider p;
    const QString first = ThumbnailTestFormat::write(p.tree.root, "i.thumbtest", {"sizes 64x48", "blocksizes"});
    const QString second = ThumbnailTestFormat::write(p.tree.root, "j.thumbtest", {"sizes 64x48"});
    p.request(first);
    p.provider.OnGetPaths({});
    ASSERT_TRUE(waitFor([&] { return p.format->waiting() == 1; }));

    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread deadline([&] {
        std::unique_lock<std::mutex> lock(mutex);
        returned.wait_for(lock, std::chrono::seconds(60), [&] { return done; });
        p.format->openGate();
    });
    const auto properties = p.request(second);
    p.provider.OnGetPaths({first, second});
    const bool readStillWaiting = p.format->waiting() == 1;
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    returned.notify_all();
    deadline.join();
    EXPECT_TRUE(readStillWaiting);

    ASSERT_TRUE(waitFor([&] { return p.format->loadCount() == 2; }));
    ASSERT_TRUE(p.idle());
    QStringList names = p.loadedNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"i.thumbtest", "j.thumbtest"}));
    ASSERT_TRUE(properties);
    EXPECT_EQ(keysOf(*properties), std::vector<int>{64});
}

TEST(FileIconProviderTest, ThumbnailCellDrawsTheBestThumbnailCentredOverACheckerboard)
{
    // A cell of 96 x 120 at (20, 20) on black; thumbnails are blue, the 256 one with a
    // transparent band across its top quarter.
    const QRgb black = qRgb(0, 0, 0), blue = qRgb(0, 0, 255), grey = qRgb(0xC0, 0xC0, 0xC0), white = qRgb(255, 255, 255);
    QImage large(256, 192, QImage::Format_ARGB32);
    large.fill(Qt::blue);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 256; ++x)
            large.setPixel(x, y, qRgba(0, 0, 0, 0));
    QImage small(64, 48, QImage::Format_ARGB32);
    small.fill(Qt::blue);

    struct Probe
    {
        int x, y;
        QRgb colour;
    };
    const struct Case
    {
        const char* name;
        bool withLarge;
        std::vector<Probe> probes;
        QRect band; // where only the checkerboard's two colours show; empty for none
    } cases[] = {
        // 256 scaled to 120 x 90, centred: top 35, bottom 124.
        {"64 and 256",
         true,
         {{60, 33, black}, {60, 80, blue}, {60, 122, blue}, {60, 127, black}, {21, 80, blue}, {114, 80, blue}},
         QRect(24, 37, 80, 18)},
        // 64 x 48 unscaled at (36, 56).
        {"64 only",
         false,
         {{36, 56, blue}, {99, 103, blue}, {35, 80, black}, {100, 80, black}, {60, 55, black}, {60, 104, black}},
         QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PIconPropertyes properties;
        properties->pixmaps[64] = QPixmap::fromImage(small);
        if (c.withLarge)
            properties->pixmaps[256] = QPixmap::fromImage(large);
        QImage canvas(160, 180, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            FileIconEngine(properties).paint(&painter, QRect(20, 20, 96, 120), QIcon::Normal, QIcon::Off);
        }
        for (const Probe& probe : c.probes)
            EXPECT_EQ(canvas.pixel(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
        // The light grey frame on the cell's outline.
        for (const QPoint& edge : {QPoint(20, 30), QPoint(60, 20), QPoint(116, 70), QPoint(60, 140)})
            EXPECT_EQ(canvas.pixel(edge), grey) << edge.x() << "," << edge.y();
        if (!c.band.isEmpty()) {
            std::set<QRgb> seen;
            for (int y = c.band.top(); y <= c.band.bottom(); ++y)
                for (int x = c.band.left(); x <= c.band.right(); ++x)
                    seen.insert(canvas.pixel(x, y));
            EXPECT_EQ(seen, (std::set<QRgb>{grey, white}));
        }
    }
}
