// A display pyramid read on one thread (the viewport) while another thread hands it new
// images (the compositor): every tile read is derived from one whole image, and at the end
// every level is that of the last image.
#include "datastorage/pyramid/PyramidTestModel.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;
using Nurvo::Detail::tRegion;

namespace {

// The compositor picks the image with round % kImages and the hand-over route with round % 3.
// While both divisors are 3, each image keeps one route: 0 goes through FastUpdate, 1 through
// assignment of a plane, 2 through a staging pyramid.
constexpr int kImages = 3;

// The images in two forms, under the same index: planes to hand to a pyramid, and the levels the
// test model derives from them, which serve as the expected values.
struct Candidates
{
    std::vector<PixelPlane> planes;
    // [image][level]
    std::vector<std::vector<Dense<std::uint8_t>>> levels;
};

// The fixed seed gives the same images on each run. The expected levels come from the model's
// averaging chain, not from a DataPyramid, so the comparison stays independent of the code under
// test.
Candidates makeImages(const SizeT<int>& size, int levelCount)
{
    Candidates c;
    std::mt19937 rng(21);
    for (int i = 0; i < kImages; ++i) {
        const Dense<std::uint8_t> image = randomImage<std::uint8_t>(size.width, size.height, rng);
        PixelPlane plane(ChannelSet{Red}, TypeU8, size, nullptr);
        setData(plane, RectT<int>(size), image.v.data(), unsigned(size.width), single(Red, TypeU8));
        c.planes.push_back(plane);
        c.levels.push_back(chain(image, levelCount, Reduce::Average));
    }
    return c;
}

// Every tile of the level read must be the tile of one of the images.
bool tilesFromOneImage(const Dense<std::uint8_t>& got, const Candidates& c, int level)
{
    // Levels are compared in 64 x 64 tiles, cut off at the right and bottom edge: a 700 x 500
    // level has 11 x 8 tiles, the last column 60 pixels wide and the last row 52 high.
    for (int ty = 0; ty * 64 < got.h; ++ty)
        for (int tx = 0; tx * 64 < got.w; ++tx) {
            // The search starts afresh for each tile, so neighbouring tiles may come from
            // different images when an update lands in the middle of a read. Only a mixture inside
            // one tile fails.
            bool some = false;
            for (int i = 0; i < kImages && !some; ++i) {
                const Dense<std::uint8_t>& want = c.levels[std::size_t(i)][std::size_t(level)];
                bool same = true;
                for (int y = ty * 64; y < std::min(got.h, ty * 64 + 64) && same; ++y)
                    for (int x = tx * 64; x < std::min(got.w, tx * 64 + 64) && same; ++x)
                        same = got.at(x, y) == want.at(x, y);
                some = same;
            }
            if (!some)
                return false;
        }
    return true;
}

TEST(DataPyramidConcurrencyTest, ReadsOnOneThreadWhileAnotherHandsInImages)
{
    const SizeT<int> size(700, 500);
    DataPyramid shown(ChannelSet{Red}, TypeU8, size, nullptr);
    const int levels = shown.levelCount();
    const Candidates images = makeImages(size, levels);
    // The first image is in place before the threads start, since a read of the initial contents
    // would match no candidate.
    shown = images.planes[0];

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> updates{0};
    // A lambda connected without a context object runs in the emitting thread, here the
    // compositor, hence the atomic counter. Connecting after the first assignment keeps that one
    // out of the count.
    QObject::connect(&shown, &DataPyramid::Updated, [&updates](int) { updates.fetch_add(1); });
    // A plain int is enough: the compositor alone writes it, and the main thread reads it only
    // after the join.
    int last = 0;
    std::thread compositor([&] {
        DataPyramid staging(ChannelSet{Red}, TypeU8, size, nullptr);
        tRegion<int> whole;
        whole = RectT<int>(size);
        // Goes on until the reader has read a good number of levels meanwhile.
        for (int round = 1; round < 120 || reads.load() < 40; ++round) {
            const int i = round % kImages;
            switch (round % 3) {
            case 0: shown.FastUpdate(images.planes[std::size_t(i)], whole); break;
            case 1: shown = images.planes[std::size_t(i)]; break;
            default:
                staging = images.planes[std::size_t(i)];
                shown = staging;
                break;
            }
            last = i;
        }
        done = true;
    });
    bool consistent = true;
    std::mt19937 rng(5);
    // A mismatch must not end this loop: the compositor waits for the read count, so leaving early
    // could keep it running forever and block the join. After a failure only the comparison is
    // skipped, while reads are still counted.
    while (!done) {
        const int level = int(rng() % unsigned(levels));
        // Odd levels are read through the model's readLevel, even ones through a plane taken from
        // the level and getData, so both ways of reading meet the updates.
        const Dense<std::uint8_t> got = level % 2 ? readLevel<std::uint8_t>(shown.level(level), Red) : [&] {
            const PixelPlane plane = planeOf(shown.level(level));
            Dense<std::uint8_t> d(plane.width(), plane.height());
            getData(plane, RectT<int>(plane.size()), d.v.data(), unsigned(d.w), single(Red, TypeU8));
            return d;
        }();
        consistent = consistent && tilesFromOneImage(got, images, level);
        ++reads;
    }
    compositor.join();
    EXPECT_TRUE(consistent);
    EXPECT_GT(updates.load(), 0);
    // With the compositor joined nothing changes any more, so mixed tiles no longer pass: each
    // level must equal the last image handed in, which is image 2 if the loop stopped after round
    // 119.
    for (int level = 0; level < levels; ++level)
        EXPECT_TRUE(readLevel<std::uint8_t>(shown.level(level), Red) == images.levels[std::size_t(last)][std::size_t(level)]);
}

// Several readers deriving the same levels at once agree with a single reader.
TEST(DataPyramidConcurrencyTest, ConcurrentReadersDeriveEachTileOnce)
{
    const SizeT<int> size(900, 700);
    DataPyramid p(ChannelSet{Red}, TypeU8, size, nullptr);
    const Candidates images = makeImages(size, p.levelCount());
    p = images.planes[1];
    std::vector<std::thread> readers;
    std::atomic<int> wrong{0};
    // The thread number is captured by value because the loop variable moves on while the threads
    // run. Each reader starts one level further along: with five levels, reader 3 goes 3, 4, 0, 1,
    // 2, so derived levels are requested in different orders at once.
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&, t] {
            for (int k = 0; k < p.levelCount(); ++k) {
                const int level = (k + t) % p.levelCount();
                if (!(readLevel<std::uint8_t>(p.level(level), Red) == images.levels[1][std::size_t(level)]))
                    wrong.fetch_add(1);
            }
        });
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
