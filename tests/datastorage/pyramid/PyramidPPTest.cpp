// The per-pixel pyramid: level geometry, dirty marks at each level's scale, repacking.
#include "datastorage/pyramid/PyramidPP.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidTestModel.h"

#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <string>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;
using Nurvo::CMM::cProfile;
using Nurvo::Detail::tRegion;

namespace {

// Joins the levels as "WxH" from level 0 upward. The separator goes in only once s holds
// something, so a single level gives just "300x200". The whole level chain can then be compared as
// one string.
std::string sizes(const PyramidPP& p)
{
    std::string s;
    for (const PyramidLevelPP& level : p.levels())
        s += (s.empty() ? "" : ", ") + std::to_string(level.plane().width()) + "x" + std::to_string(level.plane().height());
    return s;
}

TEST(PyramidPPTest, LevelCountFollowsTheTopLevelSize)
{
    // Each level halves the one below, rounding up, until both sides fit the top size: 4096x3072
    // with 512 ends at 512x384. An odd side gives 65 to 33, and a side of 1 stays 1. An empty size
    // is built as a single 64x64 level.
    const struct Case
    {
        SizeT<int> size;
        // For 4096x3072 a top size of 0 gives the same chain as 64, down to 64x48. With 512,
        // 300x200 already fits and stays a single level.
        int top;
        const char* sizes;
    } cases[] = {
        {{4096, 3072}, 512, "4096x3072, 2048x1536, 1024x768, 512x384"},
        {{4096, 3072}, 64, "4096x3072, 2048x1536, 1024x768, 512x384, 256x192, 128x96, 64x48"},
        {{4096, 3072}, 0, "4096x3072, 2048x1536, 1024x768, 512x384, 256x192, 128x96, 64x48"},
        {{300, 200}, 512, "300x200"},
        {{0, 0}, 0, "64x64"},
        {{65, 1}, 0, "65x1, 33x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes);
        const PyramidPP p(ChannelSet{Gray}, TypeU8, c.size, nullptr, c.top);
        EXPECT_EQ(sizes(p), c.sizes);
        // The requested value is reported back unchanged, so a pyramid built with 0 answers 0 and
        // not the limit its levels ended up with.
        EXPECT_EQ(p.topLevelSize(), c.top);
    }
}

TEST(PyramidPPTest, FreshLevelsAreDirtyEverywhereUntilCleared)
{
    // UserType0 is included because it must exist in every plane yet stay out of the dirty marks,
    // which cover only colour and alpha.
    PixelFormat format(ChannelSet{Red, Green, Blue, Alpha, UserType0}, TypeU16);
    PyramidPP p(format, SizeT<int>(300, 200), nullptr, 0);
    for (const PyramidLevelPP& level : p.levels()) {
        // Each level is measured against its own plane, for example 150x100 for level 1 of a
        // 300x200 base, not against the base rectangle.
        const RectT<int> whole(level.plane().size());
        EXPECT_EQ(level.dirty().channels, (ChannelSet{Red, Green, Blue, Alpha}));
        EXPECT_EQ(level.dirty().colorRegion.BoundsBox(), whole);
        EXPECT_EQ(level.dirty().alphaRegion.BoundsBox(), whole);
        EXPECT_EQ(level.plane().channelSet(FilterAll), (ChannelSet{Red, Green, Blue, Alpha, UserType0}));
    }
    p.ClearDirty();
    for (const PyramidLevelPP& level : p.levels()) {
        // The channel set and the regions are separate parts of the record, so both have to be
        // empty for a level to count as clean.
        EXPECT_TRUE(level.dirty().channels.isEmpty());
        EXPECT_TRUE(level.dirty().TotalDirty().isEmpty());
    }
}

// The three area forms mark the same: grown to 64 in level 0, clipped, scaled to each level.
TEST(PyramidPPTest, AreaMarksReachEveryLevelAtItsScale)
{
    // This size gives five levels: 1000x700, 500x350, 250x175, 125x88 and 63x44. The table of
    // expected rectangles below needs one entry for each of them.
    const SizeT<int> size(1000, 700);
    PyramidPP byRect(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, size, nullptr, 0);
    // A new pyramid is dirty everywhere, which would hide any new mark. Clearing before the two
    // copies are taken lets all three start without marks.
    byRect.ClearDirty();
    PyramidPP byRegion(byRect);
    PyramidPP byRecord(byRect);

    // The rectangle grows outward to the 64 grid, so 10..20 becomes 0..64 in level 0, and each
    // further level halves that: 32, 16, 8, 4. Red is a colour channel, so only the colour region
    // may change.
    byRect.InvalidateData(RectT<int>(10, 10, 20, 20), ChannelSet{Red});
    const RectT<int> want[] = {{0, 0, 64, 64}, {0, 0, 32, 32}, {0, 0, 16, 16}, {0, 0, 8, 8}, {0, 0, 4, 4}};
    for (std::size_t i = 0; i < byRect.levels().size(); ++i) {
        SCOPED_TRACE(i);
        const ChannelsDirty& d = byRect.levels()[i].dirty();
        EXPECT_EQ(d.channels, ChannelSet{Red});
        // The count has to be settled before element 0 is read, hence an assertion that ends the
        // test.
        ASSERT_EQ(d.colorRegion.count(), 1u);
        EXPECT_EQ(d.colorRegion[0], want[i]);
        EXPECT_TRUE(d.alphaRegion.isEmpty());
    }

    tRegion<int> region;
    region.Include(RectT<int>(-30, 650, 70, 760));
    // A single pixel still marks a whole grid cell: x 448..512 and y 64..128.
    region.Include(RectT<int>(500, 100, 501, 101));
    ChannelsDirty record;
    // One area given for both Green and Alpha goes into the colour region as well as the alpha
    // region, so both are checked below.
    record.Include(ChannelSet{Green, Alpha}, region);
    byRegion.InvalidateData(region, ChannelSet{Green, Alpha});
    byRecord.InvalidateData(record);
    for (const RectT<int>& r : region)
        byRect.InvalidateData(r, ChannelSet{Green, Alpha});
    for (std::size_t i = 0; i < byRect.levels().size(); ++i) {
        SCOPED_TRACE(i);
        const SizeT<int> s = byRect.levels()[i].plane().size();
        // The scale of level i is 2 to the power i. Starts divide exactly, since 640, 448 and 64
        // are multiples of 16, but ends must round up or the last partly covered pixel would be
        // lost: 700 at scale 8 gives 88, the height of level 3.
        const int m = 1 << i;
        tRegion<int> expect;
        expect.Include(RectT<int>(0, 640 / m, (128 + m - 1) / m, (700 + m - 1) / m));
        expect.Include(RectT<int>(448 / m, 64 / m, (512 + m - 1) / m, (128 + m - 1) / m));
        // Regions are compared pixel by pixel, because the same area may be split into different
        // rectangles depending on how it was added.
        EXPECT_EQ(raster(byRegion.levels()[i].dirty().alphaRegion, s.width, s.height), raster(expect, s.width, s.height));
        EXPECT_EQ(raster(byRecord.levels()[i].dirty().alphaRegion, s.width, s.height), raster(expect, s.width, s.height));
        EXPECT_EQ(raster(byRegion.levels()[i].dirty().colorRegion, s.width, s.height), raster(expect, s.width, s.height));
        EXPECT_EQ(raster(byRecord.levels()[i].dirty().colorRegion, s.width, s.height), raster(expect, s.width, s.height));
        EXPECT_EQ(byRecord.levels()[i].dirty().channels, (ChannelSet{Green, Alpha}));
    }

    // Areas that clip to nothing, and empty sets, mark nothing.
    PyramidPP none(byRect);
    none.ClearDirty();
    // The rectangle starts at x 1100, beyond the width of 1000, so nothing is left after clipping.
    none.InvalidateData(RectT<int>(1100, 0, 1200, 50), ChannelSet{Red});
    none.InvalidateData(RectT<int>(0, 0, 100, 100), ChannelSet());
    none.InvalidateData(tRegion<int>(), ChannelSet{Red});
    for (const PyramidLevelPP& level : none.levels())
        EXPECT_TRUE(level.dirty().TotalDirty().isEmpty());
}

// A region that reaches 100 rectangles is repacked onto a doubled grid; the step falls back
// once the region is small again.
TEST(PyramidPPTest, DirtyRegionsAreRepackedAtOneHundredRectangles)
{
    // The side holds exactly ten cells of 128, which makes room for 100 separate tiles in level 0.
    PyramidPP p(ChannelSet{Gray}, TypeU8, SizeT<int>(1280, 1280), nullptr, 0);
    p.ClearDirty();
    const PyramidLevelPP& level0 = p.levels()[0];
    // Tile k fills the top left 64x64 of its 128 cell. The 64 pixel gaps keep neighbours from
    // merging, so each tile stays one rectangle. Tile 57 covers x 896..960 and y 640..704.
    auto tile = [](int k) { return RectT<int>(128 * (k % 10), 128 * (k / 10), 128 * (k % 10) + 64, 128 * (k / 10) + 64); };
    for (int k = 0; k < 99; ++k)
        p.InvalidateData(tile(k), ChannelSet{Gray});
    // One below the limit, the rectangles are kept as they are and the step stays at 64.
    EXPECT_EQ(level0.dirty().colorRegion.count(), 99u);
    EXPECT_EQ(level0.packStep(PyramidLevelPP::PackColor), 64);

    // The hundredth rectangle triggers the repacking. On a 128 grid the tiles grow until they
    // touch, so they can be joined and the count drops.
    p.InvalidateData(tile(99), ChannelSet{Gray});
    EXPECT_EQ(level0.packStep(PyramidLevelPP::PackColor), 128);
    EXPECT_LT(level0.dirty().colorRegion.count(), 100u);
    const std::vector<bool> covered = raster(level0.dirty().colorRegion, 1280, 1280);
    // Repacking may enlarge the marked area but must not lose any of it, so the first pixel of
    // every original tile is looked up in the raster.
    for (int k = 0; k < 100; ++k)
        EXPECT_TRUE(covered[std::size_t(tile(k).y0) * 1280 + std::size_t(tile(k).x0)]);
    for (const RectT<int>& r : level0.dirty().colorRegion) {
        EXPECT_EQ(r.x0 % 128, 0);
        EXPECT_EQ(r.y0 % 128, 0);
        // 1216 is 9 * 128 + 64, where the last column and row of tiles end. An edge may stay there
        // instead of moving out to the next grid line.
        EXPECT_TRUE(r.x1 % 128 == 0 || r.x1 == 1216);
        EXPECT_TRUE(r.y1 % 128 == 0 || r.y1 == 1216);
    }
    // Colour and alpha each have their own step, so crowding in the colour region leaves the alpha
    // step alone.
    EXPECT_EQ(p.levels()[0].packStep(PyramidLevelPP::PackAlpha), 64);

    p.ClearDirty();
    p.InvalidateData(RectT<int>(0, 0, 10, 10), ChannelSet{Gray});
    EXPECT_EQ(level0.packStep(PyramidLevelPP::PackColor), 64);
    // Marking without an area keeps the step at 64 too.
    p.InvalidateData(ChannelSet{Gray});
    EXPECT_EQ(level0.packStep(PyramidLevelPP::PackColor), 64);
}

TEST(PyramidPPTest, DroppingAndAddingChannels)
{
    PyramidPP p(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(300, 300), nullptr, 0);
    p.ClearDirty();
    // Red and Alpha are marked, Green is not. That shows whether dropping a channel affects only
    // its own marks or those of its whole group.
    p.InvalidateData(RectT<int>(0, 0, 100, 100), ChannelSet{Red, Alpha});
    p.dropChannel(Green);
    for (const PyramidLevelPP& level : p.levels()) {
        EXPECT_FALSE(level.plane().hasChannel(Green));
        // Dropping Green discards the colour marks as a group, Red's included, although Red is
        // still in the plane. The alpha marks are untouched.
        EXPECT_EQ(level.dirty().channels, ChannelSet{Alpha});
        EXPECT_TRUE(level.dirty().colorRegion.isEmpty());
        EXPECT_FALSE(level.dirty().alphaRegion.isEmpty());
    }
    p.dropChannel(Alpha);
    for (const PyramidLevelPP& level : p.levels()) {
        EXPECT_TRUE(level.dirty().channels.isEmpty());
        EXPECT_TRUE(level.dirty().alphaRegion.isEmpty());
    }

    p.addChannel(Red, TypeU16); // present: nothing changes, not even the type
    for (const PyramidLevelPP& level : p.levels()) {
        EXPECT_EQ(level.plane().channelType(Red), TypeU8);
        EXPECT_TRUE(level.dirty().channels.isEmpty());
    }
    // A channel that is really added has no valid content yet, so it is marked over the whole of
    // every level, while the clean colour channels stay clean.
    p.addChannel(Alpha, TypeU8);
    for (const PyramidLevelPP& level : p.levels()) {
        EXPECT_TRUE(level.plane().hasChannel(Alpha));
        EXPECT_EQ(level.dirty().channels, ChannelSet{Alpha});
        EXPECT_EQ(level.dirty().alphaRegion.BoundsBox(), RectT<int>(level.plane().size()));
    }
}

TEST(PyramidPPTest, LevelForScaleAsForADataPyramid)
{
    for (const SizeT<int>& size : {SizeT<int>(1000, 750), SizeT<int>(512, 100), SizeT<int>(64, 64)}) {
        const PyramidPP pp(ChannelSet{Gray}, TypeU8, size, nullptr, 0);
        const DataPyramid data(ChannelSet{Gray}, TypeU8, size, nullptr);
        // The list holds scales above 1, exactly on a level, between levels, barely above a
        // level's scale (0.25 + 5e-7) and far below the smallest level.
        for (double scale : {2.0, 1.0, 0.75, 0.5, 0.3, 0.25 + 5e-7, 0.1, 0.01, 1e-5}) {
            SCOPED_TRACE(scale);
            // The scale is passed by reference and may be changed by the call, so each pyramid
            // gets its own copy and the results are compared afterwards.
            double a = scale;
            double b = scale;
            EXPECT_EQ(pp.GetLevelForScale(a), data.GetLevelForScale(b));
            EXPECT_EQ(a, b);
        }
    }
    PyramidPP empty(ChannelSet{Gray}, TypeU8, SizeT<int>(10, 10), nullptr, 0);
    empty.SetEmpty();
    double scale = 0.3;
    // With no levels the lookup still answers 0 and leaves the scale alone. That 0 is not a usable
    // index, so check levels() before using it.
    EXPECT_EQ(empty.GetLevelForScale(scale), 0);
    EXPECT_EQ(scale, 0.3);
    empty.InvalidateData(RectT<int>(0, 0, 10, 10), ChannelSet{Gray});
    EXPECT_TRUE(empty.levels().empty());
}

TEST(PyramidPPTest, CopiesShareThePlanesAndProfilesResetTheMarks)
{
    PyramidPP p(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(400, 300), nullptr, 0);
    p.ClearDirty();
    PyramidPP copy(p);
    for (std::size_t i = 0; i < p.levels().size(); ++i) {
        // Each level points back to its pyramid. A copy, an assignment or a swap must redirect
        // that pointer, or the level would refer to the object it came from.
        EXPECT_EQ(copy.levels()[i].owner(), &copy);
        // Equal read pointers show that the copy shares the channel storage and did not duplicate
        // the pixels.
        EXPECT_EQ(copy.levels()[i].plane().channelReadOnly(Red), p.levels()[i].plane().channelReadOnly(Red));
    }
    PyramidPP other(ChannelSet{Gray}, TypeU8, SizeT<int>(10, 10), nullptr, 0);
    other = p;
    EXPECT_EQ(other.levels().size(), p.levels().size());
    EXPECT_EQ(other.levels()[1].owner(), &other);
    other.swap(copy);
    // The swap exchanges the levels but not their ownership: each level has to name the pyramid
    // that holds it now.
    EXPECT_EQ(copy.levels()[2].owner(), &copy);
    EXPECT_EQ(other.levels()[2].owner(), &other);

    const PixelPlane::ProfilePtr profile = cProfile::Create_sRGB();
    // The marks of p were cleared above, so the full marks found below can only come from setting
    // the profile.
    p.setProfile(profile);
    for (const PyramidLevelPP& level : p.levels()) {
        EXPECT_EQ(level.plane().profile(), profile);
        EXPECT_EQ(level.dirty().channels, (ChannelSet{Red, Green, Blue}));
        EXPECT_EQ(level.dirty().colorRegion.BoundsBox(), RectT<int>(level.plane().size()));
    }
}

} // namespace
