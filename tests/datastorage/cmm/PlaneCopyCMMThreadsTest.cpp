// Colour-managed copies on several threads: the same bytes as on one, each pixel converted
// once, uniform source tiles converted once and shared, and a cancel that leaves every
// destination tile whole or untouched. The thread count is process-wide: its own binary.
#include "datastorage/cmm/PlaneDataMovementCMM.h"

#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"

#include "cmm/transform/cProcessing.h"

#include "datastorage/cmm/CMMTestProfiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using CMM::cProfile;

namespace {
namespace PlaneCopyCMMThreadsTestFile {

using Bytes = std::vector<std::uint8_t>;

constexpr int ManyThreads = 4;
const QFlags<CMM::eXForm_Flags> Defaults(QFlag(-1));

cProfile::ptr_t srgb()
{
    static const bool noDisplay = (qunsetenv("DISPLAY"), true);
    Q_UNUSED(noDisplay);
    return Nurvo::Test::registryProfile("*sRGB");
}

ChannelSet channels(bool alpha)
{
    return alpha ? ChannelSet{Red, Green, Blue, Alpha} : ChannelSet{Red, Green, Blue};
}

// A processing that converts through another and counts: pixels, the threads that converted,
// and, from a given call on, cancels a progress record.
class CountingProcessing : public CMM::cProcessing
{
public:
    explicit CountingProcessing(const CMM::cProcessing& inner) : cProcessing(inner.XForm()), inner_(inner) {}

    void Do(const void* source, void* destination, int count) const override
    {
        bool alone = false;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            threads.insert(std::this_thread::get_id());
            alone = threads.size() == 1;
        }
        // On a loaded machine the caller's own share could take every tile before the other
        // threads start; slowing the conversions down while only one thread has been seen
        // leaves the others time to join, so the check below does not depend on timing.
        if (slowWhileAlone && alone)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        inner_.Do(source, destination, count);
        pixels.fetch_add(count);
        if (calls.fetch_add(1) + 1 == cancelAtCall && cancel)
            cancel->cancel();
    }

    mutable std::atomic<long> pixels{0};
    mutable std::atomic<long> calls{0};
    long cancelAtCall = 0;
    BaseProgressData* cancel = nullptr;
    mutable std::set<std::thread::id> threads;
    bool slowWhileAlone = false;

private:
    const CMM::cProcessing& inner_;
    mutable std::mutex lock_;
};

// A plane of random samples, no tile uniform.
PixelPlane noisePlane(const SizeT<int>& size, ChannelType type, bool alpha, const cProfile::ptr_t& profile,
                      std::mt19937& rng)
{
    const PixelFormat format(channels(alpha), type);
    PixelPlane plane(channels(alpha), type, size, profile);
    Bytes pixels(std::size_t(size.width) * std::size_t(size.height) * std::size_t(format.pixelSize));
    for (std::uint8_t& b : pixels)
        b = std::uint8_t(rng());
    setData(plane, RectT<int>(size), pixels.data(), unsigned(size.width * format.pixelSize), format);
    return plane;
}

// A noise plane in sRGB whose tiles (1, 1) .. (3, 2) are one colour and tile (0, 3) another.
PixelPlane randomPlane(const SizeT<int>& size, ChannelType type, bool alpha, std::mt19937& rng)
{
    const PixelFormat format(channels(alpha), type);
    PixelPlane plane = noisePlane(size, type, alpha, srgb(), rng);
    Bytes colour(std::size_t(format.pixelSize));
    for (std::uint8_t& b : colour)
        b = std::uint8_t(rng());
    fill(plane, RectT<int>(64, 64, 256, 192), colour.data(), format);
    for (std::uint8_t& b : colour)
        b = std::uint8_t(rng());
    fill(plane, RectT<int>(0, 192, 64, 256), colour.data(), format);
    return plane;
}

Bytes pixelsOf(const PixelPlane& plane, const PixelFormat& format)
{
    Bytes out(std::size_t(plane.width()) * std::size_t(plane.height()) * std::size_t(format.pixelSize));
    getData(plane, RectT<int>(plane.size()), out.data(), unsigned(plane.width() * format.pixelSize), format);
    return out;
}

SmartPtr<CMM::cProcessing> processingFor(const PixelFormat& format, const cProfile::ptr_t& to)
{
    return GetProcessingCMM(format, srgb(), format, to, -1, -1, Defaults);
}

// The thread count for the next copies, put back at the end of a test.
class Threads
{
public:
    explicit Threads(int threads) { setWorkerThreads(threads); }
    ~Threads() { setWorkerThreads(0); }
};

long destinationTiles(const RectT<int>& d)
{
    return long((d.x1 - 1) / 64 - d.x0 / 64 + 1) * long((d.y1 - 1) / 64 - d.y0 / 64 + 1);
}

TEST(PlaneCopyCMMThreadsTest, ManyThreadsGiveTheBytesOfOne)
{
    struct Case
    {
        const char* what;
        ChannelType type;
        bool alpha;
        // -1: the plane itself; else that level of a pyramid built from it, derived while copying.
        int level;
        bool profileAware;
        RectT<int> rect;
        PointT<int> point;
    };
    // Sources are 1300 x 1000 planes (level 1: 650 x 500); destinations 700 x 540.
    const Case cases[] = {
        {"8-bit RGBA, whole tiles", TypeU8, true, -1, false, {0, 0, 700, 540}, {0, 0}},
        {"8-bit RGB, off the tile borders", TypeU8, false, -1, false, {37, 21, 690, 530}, {5, 70}},
        {"16-bit RGBA, off the borders and clipped", TypeU16, true, -1, false, {10, 3, 760, 600}, {-13, 29}},
        {"16-bit RGB, moved by whole tiles", TypeU16, false, -1, false, {64, 0, 700, 540}, {0, 64}},
        {"8-bit RGBA, level 0", TypeU8, true, 0, false, {30, 40, 720, 560}, {0, 0}},
        {"8-bit RGBA, level 1", TypeU8, true, 1, false, {3, 9, 650, 500}, {17, 2}},
        {"profile-aware, alpha copied plainly", TypeU8, true, -1, true, {11, 0, 690, 520}, {3, 9}},
        {"profile-aware from level 1", TypeU16, true, 1, true, {0, 0, 650, 500}, {40, 30}},
    };
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(21);
        const PixelPlane src = randomPlane(SizeT<int>(1300, 1000), c.type, c.alpha, rng);
        const PixelPlane before = randomPlane(SizeT<int>(700, 540), c.type, c.alpha, rng);
        const PixelFormat format(channels(c.alpha), c.type);
        const SmartPtr<CMM::cProcessing> inner = processingFor(format, wide);
        ASSERT_TRUE(inner);
        Bytes results[2];
        long converted[2] = {};
        for (int run = 0; run < 2; ++run) {
            const Threads threads(run == 0 ? 1 : ManyThreads);
            CountingProcessing counting(*inner);
            counting.slowWhileAlone = run == 1;
            ProgressData progress;
            PixelPlane dst(before);
            dst.setProfile(wide);
            // A fresh pyramid each time, so that each run derives its level.
            const DataPyramid pyramid(src);
            if (c.profileAware && c.level >= 0)
                copy(dst, pyramid.level(c.level), c.rect, c.point, &progress);
            else if (c.profileAware)
                copy(dst, src, c.rect, c.point, &progress);
            else if (c.level >= 0)
                copy(dst, pyramid.level(c.level), &counting, c.rect, c.point, &progress);
            else
                copy(dst, src, &counting, c.rect, c.point, &progress);
            results[run] = pixelsOf(dst, format);
            converted[run] = counting.pixels.load();
            // One step per destination tile, all of them done.
            EXPECT_GT(progress.estimate(), 1);
            EXPECT_EQ(progress.done(), progress.estimate());
            if (!c.profileAware) {
                const bool many = run == 1;
                EXPECT_EQ(counting.threads.size() > 1, many) << counting.threads.size();
            }
        }
        EXPECT_TRUE(results[0] == results[1]);
        EXPECT_NE(results[0], pixelsOf(before, format));
        // No tile converted twice, none left out.
        EXPECT_EQ(converted[1], converted[0]);
    }
}

TEST(PlaneCopyCMMThreadsTest, UniformSourceTilesAreConvertedOnceAndShared)
{
    // 10 x 6 tiles of random pixels; a block of 3 x 2 tiles of colour A at tiles (2, 1) ..
    // (4, 2), single tiles of colour B at (7, 0) and (8, 4) and of colour A at (0, 5).
    const SizeT<int> size(640, 384);
    const PixelFormat rgb(channels(false), TypeU8);
    std::mt19937 rng(22);
    PixelPlane src = noisePlane(size, TypeU8, false, srgb(), rng);
    const std::uint8_t a[3] = {200, 30, 60};
    const std::uint8_t b[3] = {12, 240, 99};
    fill(src, RectT<int>(128, 64, 320, 192), a, rgb);
    fill(src, RectT<int>(448, 0, 512, 64), b, rgb);
    fill(src, RectT<int>(512, 256, 576, 320), b, rgb);
    fill(src, RectT<int>(0, 320, 64, 384), a, rgb);
    constexpr int UniformTiles = 9;
    constexpr long VaryingPixels = long(60 - UniformTiles) * 4096;

    const SmartPtr<CMM::cProcessing> inner = processingFor(rgb, Nurvo::Test::adobeRGB());
    ASSERT_TRUE(inner);
    struct Case
    {
        const char* what;
        PointT<int> point;
        // Destination tiles wholly inside the block of colour A.
        std::vector<PointT<int>> wholeA;
    };
    const Case cases[] = {
        {"aligned", {64, 0}, {{3, 1}, {4, 1}, {5, 1}, {3, 2}, {4, 2}, {5, 2}}},
        {"off the tile borders", {5, 7}, {{3, 2}, {4, 2}}},
    };
    for (const Case& c : cases)
        for (int threads : {1, ManyThreads}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(threads);
            const Threads chosen(threads);
            CountingProcessing counting(*inner);
            PixelPlane dst(channels(false), TypeU8, SizeT<int>(720, 460), Nurvo::Test::adobeRGB());
            copy(dst, src, &counting, RectT<int>(size), c.point);
            // Every varying pixel once, and one pixel per uniform source tile.
            EXPECT_EQ(counting.pixels.load(), VaryingPixels + UniformTiles);
            for (Channel id : {Red, Green, Blue}) {
                SCOPED_TRACE(channelName(id));
                const DataChannel* channel = dst.channelReadOnly(id);
                const void* shared = nullptr;
                for (const PointT<int>& t : c.wholeA) {
                    const SmartPtr<TileDescriptor> tile = channel->pointer_by_number(channel->tileIndex(t.x, t.y));
                    EXPECT_TRUE(tile->isCached()) << t.x << "," << t.y;
                    if (!shared)
                        shared = tile.get();
                    EXPECT_EQ(tile.get(), shared) << t.x << "," << t.y;
                }
            }
        }
}

TEST(PlaneCopyCMMThreadsTest, CancellingKeepsWholeFinishedTilesOnly)
{
    // Off the tile borders, so that every destination tile takes pieces of four source tiles.
    const SizeT<int> size(900, 700);
    const RectT<int> rect(0, 0, 900, 700);
    const PointT<int> point(13, 29);
    const RectT<int> d(13, 29, 900, 700);
    const PixelFormat rgb(channels(false), TypeU8);
    std::mt19937 rng(23);
    const PixelPlane src = noisePlane(size, TypeU8, false, srgb(), rng);
    const PixelPlane before = noisePlane(size, TypeU8, false, Nurvo::Test::wideRGB(), rng);
    const SmartPtr<CMM::cProcessing> inner = processingFor(rgb, Nurvo::Test::wideRGB());
    ASSERT_TRUE(inner);

    PixelPlane whole(before);
    copy(whole, src, inner.get(), rect, point);
    const Bytes finished = pixelsOf(whole, rgb);
    const Bytes untouched = pixelsOf(before, rgb);
    const long tiles = destinationTiles(d);

    for (int threads : {1, ManyThreads}) {
        SCOPED_TRACE(threads);
        const Threads chosen(threads);
        ProgressData progress;
        CountingProcessing counting(*inner);
        counting.cancel = &progress;
        // About a sixth of the tiles' rows converted.
        counting.cancelAtCall = tiles * 64 * 2 / 6;
        PixelPlane dst(before);
        copy(dst, src, &counting, rect, point, &progress);
        ASSERT_TRUE(progress.isCanceled());
        const Bytes got = pixelsOf(dst, rgb);
        long done = 0;
        for (int ty = 0; ty * 64 < size.height; ++ty)
            for (int tx = 0; tx * 64 < size.width; ++tx) {
                const RectT<int> square = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & RectT<int>(size);
                for (int c = 0; c < 3; ++c) {
                    bool asFinished = true;
                    bool asBefore = true;
                    for (int y = square.y0; y < square.y1; ++y)
                        for (int x = square.x0; x < square.x1; ++x) {
                            const std::size_t at = (std::size_t(y) * std::size_t(size.width) + std::size_t(x)) * 3 + std::size_t(c);
                            asFinished = asFinished && got[at] == finished[at];
                            asBefore = asBefore && got[at] == untouched[at];
                        }
                    ASSERT_TRUE(asFinished || asBefore) << "tile " << tx << "," << ty << " channel " << c;
                    // A tile outside the copy is both; count those the copy converted.
                    if (c == 0 && asFinished && !asBefore)
                        ++done;
                }
            }
        EXPECT_GT(done, 0);
        EXPECT_LT(done, tiles);
        EXPECT_EQ(progress.done(), done);
    }
}

}  // namespace PlaneCopyCMMThreadsTestFile
} // namespace
