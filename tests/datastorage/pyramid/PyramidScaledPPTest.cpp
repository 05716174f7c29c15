// The lazily rebuilt pyramid against a from-scratch reference; which tiles a validation rebuilds.
#include "datastorage/pyramid/PyramidScaledPP.h"

#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/PyramidTestModel.h"

#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;
using Nurvo::CMM::cProfile;
using Nurvo::Detail::tRegion;

namespace {

// Copies one channel of the whole plane into a dense image with packed rows. The element type T
// also selects the channel type of the read, so the two cannot disagree.
template <class T>
Dense<T> readPlane(const PixelPlane& plane, Channel c)
{
    Dense<T> d(plane.width(), plane.height());
    getData(plane, RectT<int>(plane.size()), d.v.data(), unsigned(d.w * sizeof(T)), single(c, channelTypeOf<T>()));
    return d;
}

// Writes the part of image that lies under rect, taken from the same coordinates, so image must
// cover the plane. The stride is a full image row, not the width of the clipped rectangle. Callers
// invalidate the area themselves unless it is still marked from construction.
template <class T>
void writePlane(PixelPlane& plane, Channel c, const Dense<T>& image, const RectT<int>& rect)
{
    const RectT<int> r = rect & RectT<int>(plane.size());
    setData(plane, r, &image.at(r.x0, r.y0), unsigned(image.w * sizeof(T)), single(c, channelTypeOf<T>()));
}

// Wraps a single rectangle for the calls that take a region.
tRegion<int> regionOf(const RectT<int>& r)
{
    tRegion<int> region;
    region = r;
    return region;
}

std::string sizes(const PyramidScaledPP& p)
{
    std::string s;
    for (const PyramidLevelScaledPP& level : p.levels())
        s += (s.empty() ? "" : ", ") + std::to_string(level.plane().width()) + "x" + std::to_string(level.plane().height());
    return s;
}

TEST(PyramidScaledPPTest, LevelCounts)
{
    const PixelFormat gray(ChannelSet{Gray}, TypeU8);
    // A minimum of 0 still halves down to 64 or less: 100x60 is too wide, so 50x30 follows. Odd
    // sides round up, which is how 125 becomes 63 in the longer chain below.
    EXPECT_EQ(sizes(PyramidScaledPP(gray, SizeT<int>(100, 60), nullptr, 0)), "100x60, 50x30");
    EXPECT_EQ(sizes(PyramidScaledPP(gray, SizeT<int>(0, 0), nullptr, 0)), "64x64");
    EXPECT_EQ(sizes(PyramidScaledPP(gray, SizeT<int>(1000, 1000), nullptr, 512)), "1000x1000, 500x500");
    EXPECT_EQ(sizes(PyramidScaledPP(gray, SizeT<int>(1000, 1000), nullptr, 64)),
              "1000x1000, 500x500, 250x250, 125x125, 63x63");
    EXPECT_EQ(sizes(PyramidScaledPP(gray, SizeT<int>(4096, 4096), nullptr, 512)), "4096x4096, 2048x2048, 1024x1024, 512x512");
    const PyramidScaledPP p(gray, SizeT<int>(300, 100), nullptr, 0);
    for (const PyramidLevelScaledPP& level : p.levels()) {
        EXPECT_EQ(level.owner(), &p);
        // Each new level starts fully marked in its own coordinates, so the first request for any
        // area has to build it.
        EXPECT_EQ(level.dirty().colorRegion.BoundsBox(), RectT<int>(level.plane().size()));
    }
}

TEST(PyramidScaledPPTest, InvalidationMarksEveryLevelFromTheSnappedBaseArea)
{
    PyramidScaledPP p(PixelFormat(ChannelSet{Red, Alpha}, TypeU8), SizeT<int>(1000, 1000), nullptr, 0);
    // Copied before anything is validated, so this one keeps the full marks of a new pyramid while
    // p is about to lose them.
    PyramidScaledPP fresh(p);
    // Validating the top level over everything clears every level's marks on the way down.
    p.levels().back().ValidateData(RectT<int>(p.levels().back().plane().size()), ChannelSet{Red, Alpha});
    for (const PyramidLevelScaledPP& level : p.levels())
        EXPECT_TRUE(level.dirty().TotalDirty().isEmpty());

    // The last argument is clearBase. With false, level 0 is marked along with the levels above
    // it.
    p.InvalidateData(regionOf(RectT<int>(10, 10, 20, 20)), ChannelSet{Red}, false);
    // The area is snapped to the 64 grid in level 0 first and then halved per level. Snapping in
    // each level separately would mark 64x64 everywhere.
    const RectT<int> want[] = {{0, 0, 64, 64}, {0, 0, 32, 32}, {0, 0, 16, 16}, {0, 0, 8, 8}, {0, 0, 4, 4}};
    ASSERT_EQ(p.levels().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const ChannelsDirty& d = p.levels()[i].dirty();
        EXPECT_EQ(d.channels, ChannelSet{Red});
        ASSERT_EQ(d.colorRegion.count(), 1u);
        EXPECT_EQ(d.colorRegion[0], want[i]);
        EXPECT_TRUE(d.alphaRegion.isEmpty());
    }
    const PyramidScaledPP before(p);
    // Repeating an invalidation whose area is already marked must leave the very same rectangles
    // behind, with no duplicates.
    p.InvalidateData(regionOf(RectT<int>(10, 10, 20, 20)), ChannelSet{Red}, false);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(p.levels()[i].dirty().colorRegion.rects(), before.levels()[i].dirty().colorRegion.rects());

    // A new pyramid is dirty everywhere: the call stops at level 0.
    fresh.InvalidateData(regionOf(RectT<int>(10, 10, 20, 20)), ChannelSet{Red}, false);
    // Level 3 is 125x125 and keeps the full mark it had from the start, so stopping early loses
    // nothing.
    EXPECT_EQ(fresh.levels()[3].dirty().colorRegion.BoundsBox(), RectT<int>(0, 0, 125, 125));

    // clearBase empties level 0's record entirely and marks the others.
    ChannelsDirty record;
    // The rectangle runs past the 1000 pixel edge on purpose, to combine snapping at its start
    // with clipping at its end.
    record.Include(Alpha, RectT<int>(900, 900, 1200, 1200));
    fresh.InvalidateData(record, true);
    EXPECT_TRUE(fresh.levels()[0].dirty().channels.isEmpty());
    EXPECT_TRUE(fresh.levels()[0].dirty().TotalDirty().isEmpty());
    p.InvalidateData(record, false);
    // The start 900 snaps down to 896 and the end is clipped to 1000. Divided by the scale of
    // level 2, which is 4, this gives 224..250.
    EXPECT_EQ(p.levels()[2].dirty().alphaRegion.BoundsBox(), RectT<int>(224, 224, 250, 250));
    EXPECT_TRUE(p.levels()[2].dirty().channels.contains(Alpha));
}

// A small request rebuilds the touched tile of its level and the four tiles under it; every
// other tile keeps what it held.
TEST(PyramidScaledPPTest, SmallValidationRebuildsOnlyTheTilesItTouches)
{
    std::mt19937 rng(1);
    PyramidScaledPP p(PixelFormat(ChannelSet{Gray}, TypeU8), SizeT<int>(1000, 1000), nullptr, 0);
    const Dense<std::uint8_t> image = randomImage<std::uint8_t>(1000, 1000, rng);
    // Level 0 is written directly. No invalidation is needed, as the new pyramid is still marked
    // everywhere.
    writePlane(p.levels()[0].plane(), Gray, image, RectT<int>(0, 0, 1000, 1000));
    // The upper levels are filled with one known value, so a pixel that no rebuild has touched can
    // be recognised by it.
    const std::uint8_t marker = 77;
    for (std::size_t i = 1; i < p.levels().size(); ++i) {
        PixelPlane& plane = p.levels()[i].plane();
        plane.channelReadWrite(Gray)->fillRect(RectT<int>(plane.size()), &marker);
    }
    // The request lies in tile 0..64 of level 2. Building that tile takes 0..128 of level 1, which
    // are four tiles, and those take 0..256 of level 0.
    p.levels()[2].ValidateData(RectT<int>(10, 10, 20, 20), ChannelSet{Gray});

    const std::vector<Dense<std::uint8_t>> ref = chain(image, 5, Reduce::Average);
    // An empty rectangle means the level must hold nothing but the marker. Levels 3 and 4 lie
    // above the request and are not needed for it.
    const RectT<int> rebuilt[] = {{}, {0, 0, 128, 128}, {0, 0, 64, 64}, {}, {}};
    for (std::size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Dense<std::uint8_t> got = readPlane<std::uint8_t>(p.levels()[i].plane(), Gray);
        // The expected image starts as all marker and gets reference pixels only inside the
        // rebuilt rectangle, so the comparison finds missing pixels as well as extra ones.
        Dense<std::uint8_t> want(got.w, got.h, marker);
        for (int y = rebuilt[i].y0; y < rebuilt[i].y1; ++y)
            for (int x = rebuilt[i].x0; x < rebuilt[i].x1; ++x)
                want.at(x, y) = ref[i].at(x, y);
        EXPECT_TRUE(got == want);
    }
    // Marks go only over the area asked for (and what it needed below).
    EXPECT_TRUE(p.levels()[2].dirty().colorRegion.intersects(RectT<int>(20, 20, 64, 64)));
    // The whole 64 tile was rebuilt, but only the 10..20 asked for loses its mark. The rest of the
    // tile stays dirty and is due again on a later request.
    EXPECT_FALSE(p.levels()[2].dirty().colorRegion.intersects(RectT<int>(10, 10, 20, 20)));
    // The levels below lose their marks over the full area that was read from them, 128 in level 1
    // and 256 in level 0.
    EXPECT_FALSE(p.levels()[1].dirty().colorRegion.intersects(RectT<int>(0, 0, 128, 128)));
    EXPECT_FALSE(p.levels()[0].dirty().colorRegion.intersects(RectT<int>(0, 0, 256, 256)));
    // The first pixel past the area that was needed must still be marked.
    EXPECT_TRUE(p.levels()[0].dirty().colorRegion.intersects(RectT<int>(256, 0, 257, 1)));
}

// A request reaching outside the level is clipped first: the tiles it touches inside are
// rebuilt before their marks go, so a later request there finds them up to date.
TEST(PyramidScaledPPTest, RequestPartlyOutsideTheLevelLeavesNoStalePixels)
{
    std::mt19937 rng(2);
    PyramidScaledPP p(PixelFormat(ChannelSet{Gray}, TypeU16), SizeT<int>(500, 300), nullptr, 0);
    const Dense<std::uint16_t> image = randomImage<std::uint16_t>(500, 300, rng);
    writePlane(p.levels()[0].plane(), Gray, image, RectT<int>(0, 0, 500, 300));
    const std::uint16_t marker = 4242;
    PixelPlane& plane1 = p.levels()[1].plane();
    // Level 1 gets a known value, so a tile whose mark was cleared without a rebuild would show
    // it.
    plane1.channelReadWrite(Gray)->fillRect(RectT<int>(plane1.size()), &marker);

    // Clipped to 0..70, this touches the tiles at 0 and at 64 in both directions, so pixels 64..69
    // need the second tile.
    p.levels()[1].ValidateData(RectT<int>(-10, -10, 70, 70), ChannelSet{Gray});
    // This area lies inside the one just validated, so it relies on the pixels that the first
    // request left behind.
    p.levels()[1].ValidateData(RectT<int>(0, 0, 60, 60), ChannelSet{Gray});
    // Here the request runs over the right and bottom edges of the 250x150 level, leaving 200..250
    // by 100..150 to be checked.
    p.levels()[1].ValidateData(RectT<int>(200, 100, 400, 400), Gray, true);
    const Dense<std::uint16_t> ref = reduce(image, Reduce::Average);
    const Dense<std::uint16_t> got = readPlane<std::uint16_t>(plane1, Gray);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(got.at(x, y), ref.at(x, y)) << x << "," << y;
    for (int y = 100; y < 150; ++y)
        for (int x = 200; x < 250; ++x)
            ASSERT_EQ(got.at(x, y), ref.at(x, y)) << x << "," << y;
    // Column 150 is in the tile 128..192, which none of the requests reaches, so the marker has to
    // survive there.
    EXPECT_EQ(got.at(150, 10), marker);
}

// Random writes, invalidations and validations; at the end every level equals the chain of
// reductions of level 0, computed from scratch.
template <class T>
void randomRun(unsigned seed)
{
    std::mt19937 rng(seed);
    // Odd sides make every rounding case occur: 517x301 goes to 259x151, 130x76, 65x38 and 33x19.
    // Blocks at the right and bottom edges are then often incomplete.
    const SizeT<int> size(517, 301);
    const ChannelSet all{Red, Green, Blue, Alpha};
    PyramidScaledPP p(PixelFormat(all, channelTypeOf<T>()), size, nullptr, 0);
    const int n = int(p.levels().size());
    // The model keeps its own copy of level 0 for each channel and is updated next to the pyramid.
    // Its index c matches the channel order in ids.
    std::vector<Dense<T>> model;
    for (int c = 0; c < 4; ++c)
        model.push_back(Dense<T>(size.width, size.height));
    const Channel ids[] = {Red, Green, Blue, Alpha};
    // Starts lie from 20 before the level to just under 20 past its end, so some rectangles are
    // partly or wholly outside. Width is 1 to 150 and height 1 to 120, so the rectangle itself is
    // not empty.
    auto randomRect = [&](int w, int h) {
        const int x0 = int(rng() % unsigned(w + 40)) - 20;
        const int y0 = int(rng() % unsigned(h + 40)) - 20;
        return RectT<int>(x0, y0, x0 + 1 + int(rng() % 150), y0 + 1 + int(rng() % 120));
    };
    for (int step = 0; step < 60; ++step) {
        // Values 0 to 2 write, with 2 touching only alpha, and 3 and 4 validate. Validating
        // between writes leaves the levels partly up to date, the state in which a lost mark would
        // show.
        const unsigned what = rng() % 5;
        if (what < 3) {
            const RectT<int> r = randomRect(size.width, size.height);
            const bool alphaOnly = what == 2;
            // Starting at 3 leaves only the alpha channel, which sits at index 3.
            for (int c = alphaOnly ? 3 : 0; c < 4; ++c) {
                // A full-size image is generated although only r is used, so model and plane can
                // read from it at the same coordinates.
                const Dense<T> data = randomImage<T>(size.width, size.height, rng);
                const RectT<int> clipped = r & RectT<int>(size);
                for (int y = clipped.y0; y < clipped.y1; ++y)
                    for (int x = clipped.x0; x < clipped.x1; ++x)
                        model[std::size_t(c)].at(x, y) = data.at(x, y);
                writePlane(p.levels()[0].plane(), ids[c], data, r);
            }
            const ChannelSet set = alphaOnly ? ChannelSet{Alpha} : all;
            // Both forms of invalidation are used at random, and about one call in four also
            // clears the record of level 0. The levels above must come out right either way.
            if (rng() % 2)
                p.InvalidateData(regionOf(r), set, rng() % 4 == 0);
            else
                p.InvalidateData(ChannelsDirty(set, regionOf(r)), rng() % 4 == 0);
        } else {
            // Level 0 is the source of all the others, so requests go only to levels 1 and up.
            const int level = 1 + int(rng() % unsigned(n - 1));
            const PyramidLevelScaledPP& l = p.levels()[std::size_t(level)];
            const RectT<int> r = randomRect(l.plane().width(), l.plane().height());
            // The three forms, rectangle, region and record, each ask for different channels, so
            // colour and alpha become valid at different times.
            switch (rng() % 3) {
            case 0: l.ValidateData(r, all); break;
            case 1: l.ValidateData(regionOf(r), ChannelSet{Red, Green, Blue}); break;
            default: l.ValidateData(ChannelsDirty(ChannelSet{Alpha}, regionOf(r))); break;
            }
        }
    }
    // A validation brings only the requested area up to date, so each level is requested in full
    // before the comparison.
    for (int level = n - 1; level >= 1; --level)
        p.levels()[std::size_t(level)].ValidateData(RectT<int>(p.levels()[std::size_t(level)].plane().size()), all);
    for (int c = 0; c < 4; ++c) {
        // The reference comes from the model and not from the plane, so an error in writing level
        // 0 would be noticed too.
        const std::vector<Dense<T>> ref = chain(model[std::size_t(c)], n, Reduce::Average);
        for (int level = 0; level < n; ++level) {
            SCOPED_TRACE("channel " + std::to_string(c) + " level " + std::to_string(level));
            // Equality is exact, for float as well, so the rounding of the pyramid has to agree
            // with that of the model.
            EXPECT_TRUE(readPlane<T>(p.levels()[std::size_t(level)].plane(), ids[c]) == ref[std::size_t(level)]);
        }
    }
}

TEST(PyramidScaledPPTest, RandomWritesAndInvalidationsMatchAFreshReference)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        randomRun<std::uint8_t>(seed);
        // The float run uses other seeds, so it goes through a different sequence of steps than
        // the 8-bit run.
        randomRun<float>(seed + 10);
    }
}

TEST(PyramidScaledPPTest, IndexedLevelsPickOneSampleOfEachBlock)
{
    std::mt19937 rng(4);
    PyramidScaledPP p(PixelFormat(ChannelSet{Indexed}, TypeU8), SizeT<int>(300, 200), nullptr, 0);
    // Every level gets the same palette, so an index means the same colour at each scale.
    const PixelPlane::PalettePtr palette(new DataPalette());
    for (PyramidLevelScaledPP& level : p.levels())
        level.plane().setPalette(palette);
    const Dense<std::uint8_t> image = randomImage<std::uint8_t>(300, 200, rng);
    writePlane(p.levels()[0].plane(), Indexed, image, RectT<int>(0, 0, 300, 200));
    // Indices are labels, and the average of two of them could name an unrelated colour. The
    // reference therefore picks one sample per block.
    const std::vector<Dense<std::uint8_t>> ref = chain(image, int(p.levels().size()), Reduce::Pick);
    // The first request, at the top, pulls in what it needs from the levels below. Stopping at 1
    // leaves out the source level and keeps the unsigned counter from wrapping.
    for (std::size_t i = p.levels().size() - 1; i >= 1; --i) {
        SCOPED_TRACE(i);
        // The call returns the plane it has brought up to date, so it can be read at once.
        const PixelPlane& plane = p.levels()[i].ValidateData(RectT<int>(p.levels()[i].plane().size()), ChannelSet{Indexed});
        EXPECT_TRUE(readPlane<std::uint8_t>(plane, Indexed) == ref[i]);
    }
}

TEST(PyramidScaledPPTest, CopiesProfilesAndEmptiness)
{
    const PixelPlane::ProfilePtr profile = cProfile::Create_sRGB();
    PyramidScaledPP p(PixelFormat(ChannelSet{Red, Green, Blue}, TypeU8), SizeT<int>(300, 300), profile, 0);
    EXPECT_EQ(p.profile(), profile);
    PyramidScaledPP copy(p);
    // The levels of a copy have to name the copy as owner, even though their pixels are still
    // shared with p, as the equal pointers show.
    EXPECT_EQ(copy.levels()[1].owner(), &copy);
    EXPECT_EQ(copy.levels()[1].plane().channelReadOnly(Red), p.levels()[1].plane().channelReadOnly(Red));
    PyramidScaledPP other(PixelFormat(ChannelSet{Gray}, TypeU8), SizeT<int>(10, 10), nullptr, 512);
    other = p;
    EXPECT_EQ(other.levels().size(), p.levels().size());
    EXPECT_EQ(other.levels()[2].owner(), &other);
    // Assignment also takes over the minimum level size: other was built with 512 and now reports
    // the 0 of p.
    EXPECT_EQ(other.minLevelSize(), 0);
    // The change must reach the plane of every level, so an upper one is looked at.
    p.setProfile(nullptr);
    EXPECT_FALSE(p.levels()[2].plane().profile());
    p.SetEmpty();
    EXPECT_TRUE(p.levels().empty());
    EXPECT_FALSE(p.profile());
    // With no levels left there is nothing to mark, and the call must simply return.
    p.InvalidateData(regionOf(RectT<int>(0, 0, 10, 10)), ChannelSet{Red}, false);
}

} // namespace
