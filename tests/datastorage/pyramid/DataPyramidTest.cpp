// Construction, level geometry and choice, change notification and fast updates of DataPyramid.
#include "datastorage/pyramid/PyramidTestModel.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;
using Nurvo::CMM::cProfile;
using Nurvo::Detail::tRegion;

namespace {

std::string sizes(const DataPyramid& p)
{
    std::string s;
    for (int i = 0; i < p.levelCount(); ++i)
        s += (i ? ", " : "") + std::to_string(p.level(i).size().width) + "x" + std::to_string(p.level(i).size().height);
    return s;
}

TEST(DataPyramidTest, LevelCountsAndSizes)
{
    // Each level halves the one before, rounding up, until both sides fit into 64: 129x10 gives
    // 65x5 and then 33x3, three levels. The expected text also pins the rounding, as in 375 to
    // 188.
    const struct Case
    {
        SizeT<int> size;
        int levels;
        const char* sizes;
    } cases[] = {
        {{1, 1}, 1, "1x1"},
        {{64, 64}, 1, "64x64"},
        {{65, 1}, 2, "65x1, 33x1"},
        {{128, 128}, 2, "128x128, 64x64"},
        {{129, 10}, 3, "129x10, 65x5, 33x3"},
        {{1000, 750}, 5, "1000x750, 500x375, 250x188, 125x94, 63x47"},
        {{6000, 4000}, 8, "6000x4000, 3000x2000, 1500x1000, 750x500, 375x250, 188x125, 94x63, 47x32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes);
        EXPECT_EQ(CalcPyramidLevels(c.size), c.levels);
        const DataPyramid p(ChannelSet{Gray}, TypeU8, c.size, nullptr);
        EXPECT_EQ(sizes(p), c.sizes);
    }
    // Sizes without area count as zero levels, negative ones too. A side of 4096 takes six
    // halvings to reach 64, which makes seven levels.
    EXPECT_EQ(CalcPyramidLevels(SizeT<int>(0, 0)), 0);
    EXPECT_EQ(CalcPyramidLevels(SizeT<int>(-5, -70)), 0);
    EXPECT_EQ(CalcPyramidLevels(SizeT<int>(64 * 64, 1)), 7);
    // The constructor does not pass the zero count on: a missing side gives a pyramid of one 64 x
    // 64 level.
    const DataPyramid noSide(ChannelSet{Gray}, TypeU8, SizeT<int>(0, 100), nullptr);
    EXPECT_EQ(sizes(noSide), "64x64");
}

// GetLevelForScale returns a level and rewrites its argument to the scale still to be applied to
// it. 0.3 gives level 1 with 0.6 left, because level 2 would have to be enlarged by 1.2. Past the
// last level the choice stops and the rest stays in the scale: 0.01 with four levels gives level 3
// and 0.08.
TEST(DataPyramidTest, LevelForScaleAndSize)
{
    const DataPyramid five(ChannelSet{Gray}, TypeU8, SizeT<int>(1000, 750), nullptr);
    const DataPyramid four(ChannelSet{Gray}, TypeU8, SizeT<int>(512, 100), nullptr);
    const DataPyramid three(ChannelSet{Gray}, TypeU8, SizeT<int>(256, 100), nullptr);
    // Has no levels at all; both lookups must still answer 0, and the scale must come back
    // unchanged.
    const DataPyramid none;
    ASSERT_EQ(four.levelCount(), 4);
    ASSERT_EQ(three.levelCount(), 3);
    // The case 0.25 + 5e-7 checks the tolerance: taken strictly it would need level 1, but an
    // enlargement of 1.000002 is accepted and level 2 is chosen.
    const struct Case
    {
        const DataPyramid* pyramid;
        double scale;
        int level;
        double remaining;
    } cases[] = {
        {&five, 0.3, 1, 0.6},      {&five, 0.25, 2, 1.0},  {&five, 2.0, 0, 2.0},   {&five, 0.25 + 5e-7, 2, 1.000002},
        {&five, 1.0, 0, 1.0},      {&four, 0.01, 3, 0.08}, {&three, 0.75, 0, 0.75}, {&none, 0.1, 0, 0.1},
        {&five, 0.0625, 4, 1.0},   {&five, 0.0001, 4, 0.0016},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // A copy, because the call overwrites its argument and the table is const.
        double scale = c.scale;
        EXPECT_EQ(c.pyramid->GetLevelForScale(scale), c.level);
        EXPECT_NEAR(scale, c.remaining, 1e-12);
    }
    // The levels are 1000x750, 500x375, 250x188, 125x94 and 63x47. For 64 the last one is just too
    // small, so level 3 is taken. A request above the full size falls back to level 0, and a tiny
    // one stops at the last level.
    EXPECT_EQ(five.GetLevelForSize(64), 3);
    EXPECT_EQ(five.GetLevelForSize(2000), 0);
    EXPECT_EQ(five.GetLevelForSize(1), 4);
    EXPECT_EQ(none.GetLevelForSize(1), 0);
}

TEST(DataPyramidTest, ConstructionFromAPlaneSharesItsChannels)
{
    const PixelPlane::ProfilePtr profile = cProfile::Create_sRGB();
    PixelPlane plane(ChannelSet{Red, Green, Blue, Alpha, UserType0}, TypeU16, SizeT<int>(300, 200), profile);
    DataPyramid pyramid(plane);
    EXPECT_EQ(pyramid.profile(), profile);
    // UserType0 is left out: the pyramid takes over the colour and alpha channels only. The loop
    // below compares pointers, so it checks that the channel objects themselves are shared, not
    // merely equal contents.
    EXPECT_EQ(pyramid.level(0).channelSet(FilterAll), (ChannelSet{Red, Green, Blue, Alpha}));
    for (Channel c : {Red, Green, Blue, Alpha})
        EXPECT_EQ(pyramid.channelReadOnly(c), plane.channelReadOnly(c));
    EXPECT_EQ(pyramid.level(1).channelType(ChannelNone), TypeU16);

    // Writing the pyramid leaves the plane alone: the level copies the shared object first.
    const std::uint16_t value = 4000;
    fill(pyramid, RectT<int>(0, 0, 10, 10), &value, single(Red, TypeU16));
    // Starts at 1 so that the zero expected below must come from the plane. The pixel read lies
    // inside the area just filled in the pyramid.
    std::uint16_t read = 1;
    getData(plane, RectT<int>(5, 5, 6, 6), &read, 2, single(Red, TypeU16));
    EXPECT_EQ(read, 0);
    EXPECT_NE(pyramid.channelReadOnly(Red), plane.channelReadOnly(Red));

    // A plane without area gives fresh zero channels of 64 x 64.
    const DataPyramid empty{PixelPlane(ChannelSet{Gray}, TypeU8, SizeT<int>(0, 0), nullptr)};
    EXPECT_EQ(sizes(empty), "64x64");
    ASSERT_NE(empty.channelReadOnly(Gray), nullptr);
    EXPECT_EQ(empty.channelReadOnly(Gray)->size(), SizeT<int>(64, 64));
}

// EXPECT_DEATH runs each statement in a child process and matches its error output, so one test
// can go through all the refusals. The messages tell which check fired, which matters where a
// format breaks more than one rule.
TEST(DataPyramidTest, FormatsAPyramidCannotHoldEndTheProgram)
{
    const PixelPlane::PalettePtr palette(new DataPalette());
    PixelFormat mixed;
    mixed.addChannel(Red, TypeU8);
    mixed.addChannel(Green, TypeU16);
    PixelFormat user;
    user.addChannel(UserType0, TypeU8);
    PixelFormat raw;
    raw.addChannel(Gray, 3);
    PixelFormat indexed16;
    indexed16.addChannel(Indexed, TypeU16);
    const SizeT<int> size(10, 10);
    EXPECT_DEATH(DataPyramid(mixed, size, nullptr), "Expected ChannelType: -1");
    EXPECT_DEATH(DataPyramid(user, size, nullptr), "Unsupported ChannelId: 17");
    EXPECT_DEATH(DataPyramid(raw, size, nullptr), "Unsupported ChannelType: 3");
    // A 16-bit index channel is refused here for its missing palette. Its depth is reported only
    // once a palette is present, as the last case of this test shows.
    EXPECT_DEATH(DataPyramid(indexed16, size, nullptr), "For indexed mode, palette must be defined");
    EXPECT_DEATH(DataPyramid(PixelPlane::PalettePtr(), size, nullptr), "For indexed mode, palette must be defined");
    PixelPlane withPalette(ChannelSet{Red}, TypeU8, size, nullptr);
    withPalette.setPalette(palette);
    EXPECT_DEATH(DataPyramid{withPalette}, "Unsupported ChannelId: 2 with palette");
    PixelPlane index16(ChannelSet{Indexed}, TypeU16, size, nullptr);
    index16.setPalette(palette);
    EXPECT_DEATH(DataPyramid{index16}, "Palette supported only 8bit channel type");
}

// Counts every signal and keeps what changedRegion() held while each was delivered.
struct Watch
{
    // The region has to be copied during delivery, because the pyramid has emptied it by the time
    // NotifyChanges returns. The lambda keeps this, so a Watch must stay where it was built and
    // outlive any signal the pyramid sends.
    explicit Watch(DataPyramid& p)
        : recreated(&p, &DataPyramid::Recreated), updated(&p, &DataPyramid::Updated),
          palette(&p, &DataPyramid::PaletteChanged), profile(&p, &DataPyramid::ProfileChanged)
    {
        QObject::connect(&p, &DataPyramid::Updated, [this, &p](int) { regions.push_back(p.changedRegion()); });
    }
    int total() const { return recreated.count() + updated.count() + palette.count() + profile.count(); }
    // The transaction number carried by the i-th signal a spy recorded, which is the signal's
    // first argument.
    static int number(const QSignalSpy& spy, int i = 0) { return spy.at(i).at(0).toInt(); }

    QSignalSpy recreated;
    QSignalSpy updated;
    QSignalSpy palette;
    QSignalSpy profile;
    // One entry per Updated signal, so regions[i] belongs to the i-th entry of updated.
    std::vector<tRegion<int>> regions;
};

TEST(DataPyramidTest, FirstTransactionOfARunIsOne)
{
    // The threadsafe style starts the test program again for the child instead of just forking, so
    // the child does not inherit a transaction counter that earlier tests have advanced. A wrong
    // number n ends in exit code 10 + n, and a signal that never came in 10.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own, so no notification of another test came first.
    EXPECT_EXIT(
        {
            DataPyramid p(ChannelSet{Gray}, TypeU8, SizeT<int>(10, 10), nullptr);
            int number = 0;
            QObject::connect(&p, &DataPyramid::Updated, [&number](int t) { number = t; });
            p.NotifyChanges();
            std::exit(number == 1 ? 0 : 10 + number);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DataPyramidTest, NotifyAnnouncesTheWrittenAreaAlignedTo64)
{
    DataPyramid p(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(200, 100), nullptr);
    Watch watch(p);
    p.NotifyChanges(); // the whole image counts as changed after construction
    ASSERT_EQ(watch.updated.count(), 1);
    EXPECT_EQ(raster(watch.regions[0], 200, 100), raster(RectT<int>(0, 0, 200, 100), 200, 100));
    EXPECT_TRUE(p.changedRegion().isEmpty());

    // The first call emptied the changed region, so this one has nothing to announce. It uses up
    // no transaction number either, as the check for consecutive numbers below shows.
    p.NotifyChanges();
    EXPECT_EQ(watch.updated.count(), 1);

    std::vector<std::uint8_t> bytes(60 * 65 * 3, 7);
    setData(p, RectT<int>(70, 10, 130, 75), bytes.data(), 60 * 3, PixelFormat(ChannelSet{Red, Green, Blue}, TypeU8));
    EXPECT_EQ(watch.updated.count(), 1); // nothing until the writer notifies
    p.NotifyChanges();
    ASSERT_EQ(watch.updated.count(), 2);
    EXPECT_EQ(Watch::number(watch.updated, 1), Watch::number(watch.updated, 0) + 1);
    // Columns 70 to 130 widen to 64 to 192 and rows 10 to 75 to 0 to 128, which the image height
    // then cuts to 100.
    EXPECT_EQ(raster(watch.regions[1], 200, 100), raster(RectT<int>(64, 0, 192, 100), 200, 100));
    EXPECT_EQ(watch.regions[1].BoundsBox(), RectT<int>(64, 0, 192, 100));
    EXPECT_TRUE(p.changedRegion().isEmpty());
    p.NotifyChanges();
    EXPECT_EQ(watch.total(), 2);
}

TEST(DataPyramidTest, ChangedRegionOfABaseAboveLevelZeroIsInLevelZeroPixels)
{
    DataPyramid p(ChannelSet{Gray}, TypeU8, SizeT<int>(500, 300), nullptr);
    // From here on, writes to the pyramid address level 1, which is 250 x 150 pixels.
    p.SetBaseLevel(1, false);
    Watch watch(p);
    p.NotifyChanges();
    const std::uint8_t v = 1;
    fill(p, RectT<int>(70, 10, 71, 11), &v, single(Gray, TypeU8));
    p.NotifyChanges();
    ASSERT_EQ(watch.updated.count(), 2);
    // Pixel (70, 10) of level 1 lies in the tile from (64, 0) to (128, 64). Doubled into level 0
    // pixels, that becomes (128, 0) to (256, 128).
    EXPECT_EQ(watch.regions[1].BoundsBox(), RectT<int>(128, 0, 256, 128));
}

TEST(DataPyramidTest, ReassignedPyramidWithOneChangedTileAnnouncesThatTile)
{
    const PixelPlane::ProfilePtr profile = cProfile::Create_sRGB();
    const SizeT<int> size(300, 200);
    DataPyramid shown(ChannelSet{Red, Green, Blue}, TypeU8, size, profile);
    std::mt19937 rng(3);
    const PixelFormat rgb(ChannelSet{Red, Green, Blue}, TypeU8);
    std::vector<std::uint8_t> bytes(std::size_t(size.width) * size.height * 3);
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(rng());
    setData(shown, RectT<int>(size), bytes.data(), unsigned(size.width * 3), rgb);

    DataPyramid composed(shown); // new channel objects, same tiles
    std::vector<std::uint8_t> readBack(bytes.size());
    getData(shown, RectT<int>(size), readBack.data(), unsigned(size.width * 3), rgb); // empties the invalid region
    EXPECT_TRUE(shown.level(0).invalidRegion().isEmpty());
    // Uses up the change pending since construction and the first write, so the Watch created next
    // sees only what the assignments cause.
    shown.NotifyChanges();

    Watch watch(shown);
    // Assigning a pyramid of the same size and format compares tiles rather than channel objects,
    // so equal contents raise no signal at all.
    shown = composed;
    EXPECT_EQ(watch.total(), 0);

    std::vector<std::uint8_t> tile(64 * 64 * 3, 200);
    // Covers exactly one tile, so the region announced after the next assignment can be checked
    // without any widening. A total of one signal also rules out Recreated.
    setData(composed, RectT<int>(64, 64, 128, 128), tile.data(), 64 * 3, rgb);
    composed.NotifyChanges();
    shown = composed;
    ASSERT_EQ(watch.total(), 1);
    ASSERT_EQ(watch.updated.count(), 1);
    EXPECT_EQ(raster(watch.regions[0], 300, 200), raster(RectT<int>(64, 64, 128, 128), 300, 200));
    std::uint8_t pixel[3] = {};
    getData(shown, RectT<int>(100, 100, 101, 101), pixel, 3, rgb);
    EXPECT_EQ(pixel[1], 200);

    // Another size: the contents are replaced.
    DataPyramid other(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(64, 64), profile);
    // With a different size there is no tile by tile comparison to make, so Recreated is sent
    // instead of Updated.
    shown = other;
    EXPECT_EQ(watch.recreated.count(), 1);
    EXPECT_EQ(shown.level(0).size(), SizeT<int>(64, 64));
}

TEST(DataPyramidTest, FastUpdateFromAPlaneAnnouncesProfileRatherThanPixels)
{
    const PixelPlane::ProfilePtr first = cProfile::Create_sRGB();
    // Profiles are told apart by object, not by content, so this equal one still counts as a
    // change.
    const PixelPlane::ProfilePtr second = cProfile::Create_sRGB(); // equal, but another object
    const SizeT<int> size(130, 70);
    DataPyramid p(ChannelSet{Red, Green, Blue}, TypeF32, size, first);
    p.NotifyChanges();
    Watch watch(p);
    PixelPlane plane(ChannelSet{Red, Green, Blue}, TypeF32, size, first);
    // The region passed in decides what is announced, not a comparison of pixels. An empty one
    // stays silent although the pyramid has just taken over the plane's channel objects, as the
    // pointer check shows.
    p.FastUpdate(plane, tRegion<int>());
    EXPECT_EQ(watch.total(), 0);
    EXPECT_EQ(p.channelReadOnly(Green), plane.channelReadOnly(Green));

    plane.setProfile(second);
    tRegion<int> region;
    region = RectT<int>(0, 0, 10, 10);
    // Profile and region both change here, but only ProfileChanged is sent, and the region is
    // dropped rather than kept for a later notification.
    p.FastUpdate(plane, region);
    EXPECT_EQ(watch.profile.count(), 1);
    EXPECT_EQ(watch.updated.count(), 0);
    EXPECT_EQ(p.profile(), second);
    EXPECT_TRUE(p.changedRegion().isEmpty());

    plane.setProfile(second);
    // The same region with the profile now already in place: this time Updated is sent, with the
    // 10 x 10 area widened to one tile.
    p.FastUpdate(plane, region);
    EXPECT_EQ(watch.updated.count(), 1);
    EXPECT_EQ(watch.regions.back().BoundsBox(), RectT<int>(0, 0, 64, 64));

    // A plane that does not fit the base level is refused, not half taken.
    PixelPlane wrong(ChannelSet{Red, Green, Blue}, TypeF32, SizeT<int>(10, 10), second);
    const DataChannel* before = p.channelReadOnly(Red);
    p.FastUpdate(wrong, region);
    EXPECT_EQ(p.channelReadOnly(Red), before);
    // One ProfileChanged and one Updated in total, so the refused plane caused no signal.
    EXPECT_EQ(watch.total(), 2);
}

TEST(DataPyramidTest, PaletteChangesAreAnnounced)
{
    std::uint32_t colors[4] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    const PixelPlane::PalettePtr palette(new DataPalette(colors, 4));
    const PixelPlane::PalettePtr equal(new DataPalette(colors, 4));
    colors[3] = 0xFFFFFFFFu;
    const PixelPlane::PalettePtr other(new DataPalette(colors, 4));
    DataPyramid p(palette, SizeT<int>(100, 100), nullptr);
    p.NotifyChanges();
    Watch watch(p);
    PixelPlane plane(ChannelSet{Indexed}, TypeU8, SizeT<int>(100, 100), nullptr);
    plane.setPalette(equal);
    // Unlike profiles, palettes are compared by content: another object with the same colours is
    // not announced.
    p.FastUpdate(plane, tRegion<int>());
    EXPECT_EQ(watch.total(), 0);
    plane.setPalette(other);
    // An empty region does not hold back a palette change, and the pyramid ends up with the
    // plane's own palette object.
    p.FastUpdate(plane, tRegion<int>());
    EXPECT_EQ(watch.palette.count(), 1);
    EXPECT_EQ(p.palette(), other);
}

TEST(DataPyramidTest, SwapResizeAndProfileAnnounceRecreation)
{
    const PixelPlane::ProfilePtr profile = cProfile::Create_sRGB();
    DataPyramid a(ChannelSet{Gray}, TypeU8, SizeT<int>(100, 80), nullptr);
    DataPyramid b(ChannelSet{Red, Green, Blue}, TypeU16, SizeT<int>(500, 400), profile);
    Watch wa(a);
    Watch wb(b);
    a.swap(b);
    ASSERT_EQ(wa.recreated.count(), 1);
    ASSERT_EQ(wb.recreated.count(), 1);
    // A swap is a single transaction seen from two sides, so both pyramids report the same number.
    // Neither keeps a changed region, since Recreated already covers the whole contents.
    EXPECT_EQ(Watch::number(wa.recreated), Watch::number(wb.recreated));
    EXPECT_TRUE(a.changedRegion().isEmpty());
    EXPECT_TRUE(b.changedRegion().isEmpty());
    EXPECT_EQ(a.level(0).size(), SizeT<int>(500, 400));
    EXPECT_EQ(a.profile(), profile);
    // The levels change places with the contents, so their owner has to be set again; otherwise
    // each level would still name the other pyramid.
    EXPECT_EQ(a.level(2).owner(), &a);
    EXPECT_EQ(b.level(0).owner(), &b);

    // Resizing to the same size does nothing; another size rebuilds with zeros.
    const std::uint16_t v[3] = {1000, 2000, 3000};
    const PixelFormat rgb(ChannelSet{Red, Green, Blue}, TypeU16);
    // Fills the image with non-zero values, so that the zeros read after the second resize prove
    // that nothing was carried over. The pixel read, (50, 50), lies inside both the old and the
    // new size.
    fill(a, RectT<int>(0, 0, 500, 400), v, rgb);
    a.resize(SizeT<int>(500, 400));
    EXPECT_EQ(wa.total(), 1);
    a.resize(SizeT<int>(90, 60));
    EXPECT_EQ(wa.recreated.count(), 2);
    EXPECT_EQ(a.level(0).size(), SizeT<int>(90, 60));
    EXPECT_EQ(a.profile(), profile);
    std::uint16_t read[3] = {9, 9, 9};
    getData(a, RectT<int>(50, 50, 51, 51), read, 6, rgb);
    EXPECT_EQ(read[0] + read[1] + read[2], 0);

    // Setting the profile already held is silent. Removing it is a change, and its transaction
    // number is higher than that of the resize before it.
    a.setProfile(profile);
    EXPECT_EQ(wa.profile.count(), 0);
    a.setProfile(nullptr);
    EXPECT_EQ(wa.profile.count(), 1);
    EXPECT_GT(Watch::number(wa.profile), Watch::number(wa.recreated, 1));
}

TEST(DataPyramidTest, CopyConstructionSharesTilesAndSaysNothing)
{
    std::mt19937 rng(2);
    DataPyramid p(ChannelSet{Gray}, TypeU8, SizeT<int>(200, 150), nullptr);
    writeBase(p, Gray, randomImage<std::uint8_t>(200, 150, rng), RectT<int>(0, 0, 200, 150));
    // The base level is raised only after the write, so the random image lands in level 0 while
    // the copy still has to take over a base of 1.
    p.SetBaseLevel(1, true);
    const DataPyramid copy(p);
    EXPECT_EQ(copy.baseLevel(), 1);
    EXPECT_EQ(copy.level(1).owner(), &copy);
    // The copy has channel objects of its own, yet the comparison below finds no differing tile,
    // so a later write to one pyramid has its own channel to change.
    EXPECT_NE(copy.channelReadOnly(Gray), p.channelReadOnly(Gray));
    tRegion<int> differences;
    copy.channelReadOnly(Gray)->fastAddDifferences(*p.channelReadOnly(Gray), differences);
    EXPECT_TRUE(differences.isEmpty());
    // A fresh copy counts as changed all over. The area is given in level 0 pixels, 200 x 150,
    // although the base level is 1 and measures 100 x 75.
    EXPECT_EQ(copy.changedRegion().BoundsBox(), RectT<int>(0, 0, 200, 150));
    EXPECT_TRUE(readLevel<std::uint8_t>(copy.level(0), Gray) == readLevel<std::uint8_t>(p.level(0), Gray));
}

} // namespace
