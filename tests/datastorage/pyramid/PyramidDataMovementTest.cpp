// Moving pixels into pyramids and out of pyramids and levels, against dense references.
#include "datastorage/pyramid/PyramidTestModel.h"

#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;
using Nurvo::CMM::cProfile;
using Nurvo::Detail::tRegion;

namespace {

// Moves pixels between planes, single channels, raw memory, pyramids and their levels, and
// compares what arrives with dense arrays computed in the test itself. Random images from fixed
// seeds go in through setData, copy or fill. They come back through getData or readLevel, and
// coarser levels are held against reduce or chain of the expected base image. A second thread
// follows notification: copies to the same position announce themselves through Updated, while
// moved copies stay pending until NotifyChanges or a later announcement carries them along.
// Expected regions are whole 64 x 64 tiles, clipped to the image.
const ChannelSet kRGB{Red, Green, Blue};

// Channels are filled in the iteration order of kRGB, and each image is appended to images when a
// vector is given. Tests rely on that order: images[0] is Red, images[1] Green and images[2] Blue.
// Nothing is cleared first, so pass an empty vector to keep these indices. Rows are packed, which
// is why the stride is the width.
PixelPlane randomPlane(const SizeT<int>& size, const PixelPlane::ProfilePtr& profile, std::mt19937& rng,
                       std::vector<Dense<std::uint8_t>>* images = nullptr)
{
    PixelPlane plane(kRGB, TypeU8, size, profile);
    for (Channel c : kRGB) {
        const Dense<std::uint8_t> image = randomImage<std::uint8_t>(size.width, size.height, rng);
        setData(plane, RectT<int>(size), image.v.data(), unsigned(size.width), single(c, TypeU8));
        if (images)
            images->push_back(image);
    }
    return plane;
}

// The size comes from the base level, not from level 0, so a 256 x 256 pyramid whose base is level
// 1 gives a 128 x 128 result. The rectangle passed to getData is in base-level pixels as well.
Dense<std::uint8_t> readBase(const DataPyramid& p, Channel c)
{
    const SizeT<int> size = p.level(p.baseLevel()).size();
    Dense<std::uint8_t> d(size.width, size.height);
    getData(p, RectT<int>(size), d.v.data(), unsigned(size.width), single(c, TypeU8));
    return d;
}

TEST(PyramidDataMovementTest, WholePlaneCopySharesChannelsAndNotifiesOnce)
{
    std::mt19937 rng(1);
    const PixelPlane::ProfilePtr profile = cProfile::Create_sRGB();
    const SizeT<int> size(256, 128);
    std::vector<Dense<std::uint8_t>> images;
    const PixelPlane plane = randomPlane(size, profile, rng, &images);
    DataPyramid p(kRGB, TypeU8, size, profile);
    // Flushes what is pending from construction before the spy is attached, so the count of 1
    // below belongs to the copy alone.
    p.NotifyChanges();
    QSignalSpy updated(&p, &DataPyramid::Updated);

    copy(p, plane, kRGB, RectT<int>(size), PointT<int>(0, 0));
    EXPECT_EQ(updated.count(), 1);
    // Sharing is tested by pointer: the pyramid must return the very channel object the plane
    // holds, not an equal copy.
    for (Channel c : kRGB)
        EXPECT_EQ(p.channelReadOnly(c), plane.channelReadOnly(c));
    EXPECT_TRUE(readLevel<std::uint8_t>(p.level(1), Blue) == reduce(images[2], Reduce::Average));

    // Elsewhere than (0, 0): pixels are copied and announced only when the writer notifies.
    copy(p, plane, kRGB, RectT<int>(0, 0, 100, 100), PointT<int>(10, 20));
    // Still the one notice from the first copy; the second has only recorded its change.
    EXPECT_EQ(updated.count(), 1);
    Dense<std::uint8_t> want = images[0];
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            want.at(x + 10, y + 20) = images[0].at(x, y);
    EXPECT_TRUE(readBase(p, Red) == want);
    // The region is captured inside the slot, because it is the state during the signal that a
    // listener gets to see.
    tRegion<int> announced;
    QObject::connect(&p, &DataPyramid::Updated, [&](int) { announced = p.changedRegion(); });
    p.NotifyChanges();
    EXPECT_EQ(updated.count(), 2);
    // The copy covered x 10 to 110 and y 20 to 120. Grown outward to 64-pixel tiles, both ranges
    // become 0 to 128.
    EXPECT_EQ(raster(announced, 256, 128), raster(RectT<int>(0, 0, 128, 128), 256, 128));
    // The plane kept its own data.
    Dense<std::uint8_t> kept(256, 128);
    // Red was shared with the pyramid when the moved copy wrote into it, so the write had to
    // detach the pyramid's data first. Without that, the plane would show the shifted pixels too.
    getData(plane, RectT<int>(size), kept.v.data(), 256, single(Red, TypeU8));
    EXPECT_TRUE(kept == images[0]);
}

TEST(PyramidDataMovementTest, PyramidToPyramidCopy)
{
    std::mt19937 rng(2);
    const SizeT<int> size(200, 150);
    std::vector<Dense<std::uint8_t>> images;
    DataPyramid src(kRGB, TypeU8, size, nullptr);
    copy(src, randomPlane(size, nullptr, rng, &images), kRGB, RectT<int>(size), PointT<int>(0, 0));
    DataPyramid dst(kRGB, TypeU8, size, nullptr);
    QSignalSpy updated(&dst, &DataPyramid::Updated);
    copy(dst, src, kRGB, RectT<int>(size), PointT<int>(0, 0));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(dst.channelReadOnly(Green), src.channelReadOnly(Green));

    // Part of it, moved, into a pyramid holding Alpha too (no sharing).
    DataPyramid rgba(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, size, nullptr);
    // The source rectangle runs to x = 260 but the image ends at 200, so only 150 columns arrive.
    // Its 50 rows, 40 to 89, land exactly on rows 100 to 149. Destination (0, 100) therefore holds
    // source (50, 40), which gives the x + 50 and y - 60 below.
    copy(rgba, src, kRGB, RectT<int>(50, 40, 260, 90), PointT<int>(0, 100));
    Dense<std::uint8_t> want(200, 150);
    for (int y = 100; y < 150; ++y)
        for (int x = 0; x < 150; ++x)
            want.at(x, y) = images[1].at(x + 50, y - 60);
    EXPECT_TRUE(readBase(rgba, Green) == want);
    // Element 0 of the chain is the base image itself, so three elements are needed to reach level
    // 2.
    EXPECT_TRUE(readLevel<std::uint8_t>(rgba.level(2), Green) == chain(want, 3, Reduce::Average)[2]);
}

// Two base levels of one size but different indices: sharing would hand over the source's level
// of the destination's base index, of another size; the copy goes pixel by pixel instead.
TEST(PyramidDataMovementTest, PyramidCopyBetweenDifferentBaseLevelsCopiesPixels)
{
    std::mt19937 rng(8);
    DataPyramid src(kRGB, TypeU8, SizeT<int>(200, 200), nullptr);
    // Halves the base to 100 x 100, the size of dst's level 0, while the base indices stay 1 and
    // 0.
    src.SetBaseLevel(1, false);
    const Dense<std::uint8_t> image = randomImage<std::uint8_t>(100, 100, rng);
    for (Channel c : kRGB)
        writeBase(src, c, image, RectT<int>(0, 0, 100, 100));
    DataPyramid dst(kRGB, TypeU8, SizeT<int>(100, 100), nullptr);
    copy(dst, src, kRGB, RectT<int>(0, 0, 100, 100), PointT<int>(0, 0));
    EXPECT_EQ(dst.level(0).size(), SizeT<int>(100, 100));
    // The source's level 0 is 200 x 200; that size here would mean a channel had been taken over
    // by index.
    EXPECT_EQ(dst.channelReadOnly(Red)->size(), SizeT<int>(100, 100));
    EXPECT_TRUE(readBase(dst, Blue) == image);
    EXPECT_TRUE(readLevel<std::uint8_t>(dst.level(1), Blue) == reduce(image, Reduce::Average));
}

// Nothing is ever written to the pyramid, so its colours read as zero. The alpha it lacks must
// still come out as the opaque value of the requested type, whatever the pyramid's own type is.
TEST(PyramidDataMovementTest, ReadingRGBAFromRGBGivesOpaqueAlpha)
{
    DataPyramid p(kRGB, TypeU16, SizeT<int>(70, 70), nullptr);
    const struct Case
    {
        ChannelType type;
        double opaque;
    } cases[] = {{TypeU8, 255.0}, {TypeU16, 65535.0}, {TypeF32, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const PixelFormat format(ChannelSet{Red, Green, Blue, Alpha}, c.type);
        // The buffer has 70 pixels per row although level 1 is only 35 x 35. The surplus keeps the
        // 0x55 pattern and so reveals writes beyond the level.
        std::vector<unsigned char> memory(std::size_t(70) * 70 * format.pixelSize, 0x55);
        getData(p.level(1), RectT<int>(0, 0, 35, 35), memory.data(), unsigned(70 * format.pixelSize), format);
        unsigned char sample[8];
        // Takes the alpha of the level's last pixel, (34, 34). Eight bytes hold the widest sample
        // tested, and the rows that follow in the buffer keep the read inside it for the narrower
        // ones.
        std::memcpy(sample, &memory[std::size_t(34 * 70 + 34) * format.pixelSize + format.offsetAt(3)], 8);
        double alpha = 0;
        if (c.type == TypeU8)
            alpha = sample[0];
        else if (c.type == TypeU16)
            alpha = *reinterpret_cast<std::uint16_t*>(sample);
        else
            alpha = *reinterpret_cast<float*>(sample);
        EXPECT_EQ(alpha, c.opaque);
        EXPECT_EQ(memory[std::size_t(34 * 70 + 34) * format.pixelSize], 0); // Red read as zero
        EXPECT_EQ(memory[std::size_t(34 * 70 + 35) * format.pixelSize], 0x55); // outside the level
    }
}

TEST(PyramidDataMovementTest, RectangleStartingOutsideLeavesItsMemoryUntouched)
{
    std::mt19937 rng(3);
    const Dense<std::uint8_t> image = randomImage<std::uint8_t>(100, 80, rng);
    DataPyramid p(ChannelSet{Gray}, TypeU8, SizeT<int>(100, 80), nullptr);
    writeBase(p, Gray, image, RectT<int>(0, 0, 100, 80));
    Dense<std::uint8_t> memory(60, 50, 0xEE);
    // The memory pointer belongs to the rectangle's corner (-10, -10), not to the first pixel that
    // exists. Image pixel (0, 0) thus lands at memory (10, 10), and the ten rows and columns
    // before it keep 0xEE.
    getData(p, RectT<int>(-10, -10, 50, 40), memory.v.data(), 60, single(Gray, TypeU8));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(memory.at(x, y), x < 10 || y < 10 ? 0xEE : image.at(x - 10, y - 10)) << x << "," << y;
}

TEST(PyramidDataMovementTest, WritesAndReadsGoThroughTheBaseLevel)
{
    DataPyramid p(ChannelSet{Gray}, TypeU8, SizeT<int>(256, 256), nullptr);
    p.SetBaseLevel(1, false);
    std::mt19937 rng(4);
    const Dense<std::uint8_t> part = randomImage<std::uint8_t>(100, 100, rng);
    // Level 1 is 128 x 128: the write is clipped there, in level-1 tiles.
    setData(p, RectT<int>(60, 60, 160, 160), part.v.data(), 100, single(Gray, TypeU8));
    const Dense<std::uint8_t> base = readBase(p, Gray);
    ASSERT_EQ(base.w, 128);
    // Of the 100 x 100 part only the first 68 columns and rows fit, since 60 + 68 = 128. Samples
    // that were never written read as zero.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(base.at(x, y), x >= 60 && y >= 60 ? part.at(x - 60, y - 60) : 0);
    const Dense<std::uint8_t> full = readLevel<std::uint8_t>(p.level(0), Gray);
    // Level 0 is enlarged from the base: pixel 127 comes from base pixel 63, which is part pixel
    // 3, and pixel 255 comes from base pixel 127, part pixel 67.
    EXPECT_EQ(full.at(127, 127), part.at(3, 3));
    EXPECT_EQ(full.at(255, 255), part.at(67, 67));
}

TEST(PyramidDataMovementTest, SingleChannelCopyInPlaceReplacesTheChannelAndAnnouncesTheRectangle)
{
    std::mt19937 rng(5);
    const SizeT<int> size(300, 300);
    DataPyramid p(kRGB, TypeU8, size, nullptr);
    // Clears the pending state so that the first region captured below comes from the copy only.
    p.NotifyChanges();
    tRegion<int> announced;
    int notices = 0;
    QObject::connect(&p, &DataPyramid::Updated, [&](int) {
        announced = p.changedRegion();
        ++notices;
    });
    const Dense<std::uint8_t> image = randomImage<std::uint8_t>(300, 300, rng);
    DataChannel channel(size, TypeU8);
    setData(channel, RectT<int>(size), image.v.data(), 300);

    copy(p, channel, Red, RectT<int>(100, 100, 200, 200), PointT<int>(100, 100));
    EXPECT_EQ(notices, 1);
    // 100 rounds down to the tile edge 64, and 200 rounds up to 256.
    EXPECT_EQ(raster(announced, 300, 300), raster(RectT<int>(64, 64, 256, 256), 300, 300));
    // The pyramid does not adopt the caller's channel object, yet the comparison below finds no
    // difference anywhere. The whole channel was replaced, although only the rectangle was
    // announced.
    EXPECT_NE(p.channelReadOnly(Red), &channel);
    tRegion<int> differences;
    p.channelReadOnly(Red)->fastAddDifferences(channel, differences);
    EXPECT_TRUE(differences.isEmpty());

    // Moved: only the rectangle is copied, nothing is announced yet.
    copy(p, channel, Green, RectT<int>(0, 0, 50, 50), PointT<int>(200, 10));
    EXPECT_EQ(notices, 1);
    Dense<std::uint8_t> want(300, 300);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            want.at(x + 200, y + 10) = image.at(x, y);
    EXPECT_TRUE(readBase(p, Green) == want);

    // Region form in place: a fast update over the region.
    tRegion<int> region;
    region.Include(RectT<int>(0, 0, 10, 10));
    region.Include(RectT<int>(290, 290, 300, 300));
    copy(p, region, channel, Blue, PointT<int>(0, 0));
    EXPECT_EQ(notices, 2);
    // Expected tiles: 0 to 10 grows to 0 to 64, and 290 to 300 grows to 256 to 320, cut at the
    // image edge 300. The pending Green copy at x 200 to 250, y 10 to 60 adds the tile from (192,
    // 0).
    tRegion<int> grown;
    grown.Include(RectT<int>(0, 0, 64, 64));
    grown.Include(RectT<int>(256, 256, 300, 300));
    grown.Include(RectT<int>(192, 0, 256, 64)); // the moved copy above, not announced until now
    EXPECT_EQ(raster(announced, 300, 300), raster(grown, 300, 300));
    // Region form moved: destination pixel p from channel pixel p - offset.
    copy(p, region, channel, Green, PointT<int>(5, 5));
    // With an offset of 5, destination pixel (9, 9) is read from channel pixel (4, 4).
    std::uint8_t corner = 0;
    getData(p, RectT<int>(9, 9, 10, 10), &corner, 1, single(Green, TypeU8));
    EXPECT_EQ(corner, image.at(4, 4));
}

TEST(PyramidDataMovementTest, FillsReachEveryLevel)
{
    DataPyramid p(ChannelSet{Red, Green, Blue, Alpha}, TypeF32, SizeT<int>(150, 100), nullptr);
    const std::uint8_t pixel[4] = {255, 0, 51, 128};
    PixelFormat format;
    format.addChannel(Red, TypeU8);
    // Holds the place of the second byte without naming a channel, so Blue is taken from the third
    // byte, 51, and Alpha from the fourth.
    format.addChannel(ChannelNone, TypeU8);
    format.addChannel(Blue, TypeU8);
    format.addChannel(Alpha, TypeU8);
    // The part left of and above the image is cut off, leaving 70 x 30 pixels from (0, 0). Red 255
    // is converted to 1.0f on the way in.
    fill(p, RectT<int>(-5, -5, 70, 30), pixel, format);
    tRegion<int> region;
    region.Include(RectT<int>(100, 50, 200, 120));
    region.Include(RectT<int>(0, 90, 10, 100));
    // A null pixel fills with zeros. These areas lie outside the first rectangle and were zero
    // already, so the expected image has ones in that rectangle only.
    fill(p, region, nullptr, PixelFormat(ChannelSet{Red, Green, Blue, Alpha}, TypeF32));

    Dense<float> red(150, 100);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 70; ++x)
            red.at(x, y) = 1.0f;
    EXPECT_TRUE(readLevel<float>(p.level(0), Red) == red);
    EXPECT_TRUE(readLevel<float>(p.level(1), Red) == reduce(red, Reduce::Average));
    EXPECT_EQ(readLevel<float>(p.level(0), Blue).at(69, 29), u8_to_float(51));

    // With ones everywhere first, the null fill that follows becomes visible as holes of zeros.
    fill(p, RectT<int>(0, 0, 150, 100), pixel, format);
    fill(p, region, nullptr, format);
    // The region reaches past the image, to (200, 120); asking pixel by pixel clips it without
    // further arithmetic.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            red.at(x, y) = region.intersects(RectT<int>(x, y, x + 1, y + 1)) ? 0.0f : 1.0f;
    EXPECT_TRUE(readLevel<float>(p.level(2), Red) == chain(red, 3, Reduce::Average)[2]);
}

TEST(PyramidDataMovementTest, IndexedLevelsReadThroughThePalette)
{
    std::uint32_t colors[256];
    // Each index gets its own colour, rising in one byte and falling in another, so a wrong index
    // cannot pass unnoticed.
    for (int i = 0; i < 256; ++i)
        colors[i] = 0xFF000000u | std::uint32_t(i) << 16 | std::uint32_t(255 - i);
    const PixelPlane::PalettePtr palette(new DataPalette(colors, 256));
    DataPyramid p(palette, SizeT<int>(130, 70), nullptr);
    const std::uint8_t three = 3;
    fill(p, RectT<int>(0, 0, 130, 70), &three, single(Indexed, TypeU8));
    std::mt19937 rng(6);
    const Dense<std::uint8_t> part = randomImage<std::uint8_t>(40, 30, rng);
    setData(p, RectT<int>(70, 10, 110, 40), part.v.data(), 40, single(Indexed, TypeU8));
    Dense<std::uint8_t> index(130, 70, 3);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            index.at(x + 70, y + 10) = part.at(x, y);
    // Palette indices cannot be averaged, since a mean would name an unrelated colour; coarser
    // levels are expected to pick one sample.
    const std::vector<Dense<std::uint8_t>> levels = chain(index, p.levelCount(), Reduce::Pick);
    for (int i = 0; i < p.levelCount(); ++i) {
        SCOPED_TRACE(i);
        const SizeT<int> size = p.level(i).size();
        // Two extra columns hold a marker value. They make the stride differ from the level's
        // width and show whether a row is written past its end.
        Dense<std::uint32_t> rgba(size.width + 2, size.height, 0x12345678u);
        getData(p.level(i), RectT<int>(size), rgba.v.data(), unsigned(rgba.w * 4), *palette);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(rgba.at(x, y), colors[levels[std::size_t(i)].at(x, y)]) << x << "," << y;
            ASSERT_EQ(rgba.at(size.width, y), 0x12345678u);
        }
    }
}

TEST(PyramidDataMovementTest, LevelIntoPlaneDerivesWhatItCopies)
{
    std::mt19937 rng(7);
    const SizeT<int> size(300, 200);
    DataPyramid p(kRGB, TypeU8, size, nullptr);
    std::vector<Dense<std::uint8_t>> images;
    copy(p, randomPlane(size, nullptr, rng, &images), kRGB, RectT<int>(0, 0, 300, 200), PointT<int>(0, 0));
    const Dense<std::uint8_t> level1 = reduce(images[0], Reduce::Average);

    PixelPlane plane(ChannelSet{Red, Green}, TypeU8, SizeT<int>(80, 80), nullptr);
    // Level 1 is 150 x 100, so the rectangle shrinks to 50 x 70 pixels and fills x 5 to 55 and y 5
    // to 75 of the plane. Plane pixel (5, 5) is level pixel (100, 20), hence x + 95 and y + 15.
    // Blue is requested too, but the plane has no such channel.
    copy(plane, p.level(1), kRGB, RectT<int>(100, 20, 200, 90), PointT<int>(5, 5));
    Dense<std::uint8_t> got(80, 80);
    getData(plane, RectT<int>(0, 0, 80, 80), got.v.data(), 80, single(Red, TypeU8));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(got.at(x, y), x >= 5 && x < 55 && y >= 5 && y < 75 ? level1.at(x + 95, y + 15) : 0) << x << "," << y;
    // Only the tiles the copy read were derived.
    EXPECT_EQ(p.level(1).validityWord(0), 0u);
    // A validity word has one bit per channel. The copy began at x = 100, inside tile 1 (64 to
    // 128), so tile 0 was never needed and its word stays zero.
    EXPECT_NE(p.level(1).validityWord(1) & (1u << Red), 0u);

    // The whole level into a plane of its layout: the plane shares the level's tiles.
    PixelPlane whole(kRGB, TypeU8, p.level(1).size(), nullptr);
    copy(whole, p.level(1), kRGB, RectT<int>(p.level(1).size()), PointT<int>(0, 0));
    tRegion<int> differences;
    whole.channelReadOnly(Blue)->fastAddDifferences(*p.level(1).channelReadOnly(RectT<int>(), Blue), differences);
    EXPECT_TRUE(differences.isEmpty());
    Dense<std::uint8_t> blue(150, 100);
    getData(whole, RectT<int>(0, 0, 150, 100), blue.v.data(), 150, single(Blue, TypeU8));
    EXPECT_TRUE(blue == reduce(images[2], Reduce::Average));
}

TEST(PyramidDataMovementTest, PlaneOfAPyramidWithoutLevelsIsEmpty)
{
    const DataPyramid none;
    const PixelPlane plane = planeOf(none);
    EXPECT_EQ(plane.size(), SizeT<int>(0, 0));
    EXPECT_EQ(plane.channelCount(), 0);
    EXPECT_FALSE(plane.profile());
    EXPECT_FALSE(plane.palette());

    const PixelPlane::ProfilePtr profile = cProfile::Create_sRGB();
    DataPyramid p(kRGB, TypeU16, SizeT<int>(90, 40), profile);
    // Moving the base must not change the result: planeOf still returns the full 90 x 40 size of
    // level 0, not the halved size of the base.
    p.SetBaseLevel(1, false);
    const PixelPlane full = planeOf(p);
    EXPECT_EQ(full.size(), SizeT<int>(90, 40));
    EXPECT_EQ(full.profile(), profile);
    EXPECT_EQ(full.channelType(ChannelNone), TypeU16);
}

} // namespace
