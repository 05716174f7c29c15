// Lazy derivation of pyramid levels, checked against a dense chain of 2:1 reductions.
#include "datastorage/pyramid/PyramidTestModel.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {

const SizeT<int> kSizes[] = {{300, 197}, {64, 64}, {65, 1}, {129, 10}, {1000, 750}};

template <class T>
void expectLevels(const DataPyramid& pyramid, Channel c, const std::vector<Dense<T>>& want, bool coarseFirst)
{
    const int n = pyramid.levelCount();
    ASSERT_EQ(int(want.size()), n);
    for (int k = 0; k < n; ++k) {
        const int i = coarseFirst ? n - 1 - k : k;
        SCOPED_TRACE("level " + std::to_string(i) + " channel " + std::to_string(int(c)));
        EXPECT_TRUE(readLevel<T>(pyramid.level(i), c) == want[std::size_t(i)]);
    }
}

// Two channels written independently; each write reaches every level, whatever was read before.
template <class T>
void checkAveraging(const SizeT<int>& size)
{
    std::mt19937 rng(size.width * 7 + size.height);
    DataPyramid pyramid(ChannelSet{Red, Alpha}, channelTypeOf<T>(), size, nullptr);
    const int n = pyramid.levelCount();
    Dense<T> red = randomImage<T>(size.width, size.height, rng);
    Dense<T> alpha = randomImage<T>(size.width, size.height, rng);
    writeBase(pyramid, Red, red, RectT<int>(size));
    writeBase(pyramid, Alpha, alpha, RectT<int>(size));
    expectLevels(pyramid, Red, chain(red, n, Reduce::Average), true);
    expectLevels(pyramid, Alpha, chain(alpha, n, Reduce::Average), false);

    // A second write over part of the image, after everything was derived once.
    const RectT<int> part(size.width / 3, size.height / 4, size.width, std::max(size.height / 4 + 1, size.height * 3 / 4));
    const Dense<T> fresh = randomImage<T>(size.width, size.height, rng);
    for (int y = part.y0; y < part.y1; ++y)
        for (int x = part.x0; x < part.x1; ++x)
            red.at(x, y) = fresh.at(x, y);
    writeBase(pyramid, Red, red, part);
    expectLevels(pyramid, Red, chain(red, n, Reduce::Average), false);
    expectLevels(pyramid, Alpha, chain(alpha, n, Reduce::Average), true);
}

TEST(PyramidLevelTest, EveryLevelEqualsTheChainOfAveragedReductions)
{
    for (const SizeT<int>& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        {
            SCOPED_TRACE("8-bit");
            checkAveraging<std::uint8_t>(size);
        }
        {
            SCOPED_TRACE("16-bit");
            checkAveraging<std::uint16_t>(size);
        }
        {
            SCOPED_TRACE("float");
            checkAveraging<float>(size);
        }
    }
}

TEST(PyramidLevelTest, IndexedLevelsPickOneSampleOfEachBlock)
{
    std::uint32_t colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = 0xFF000000u | std::uint32_t(i * 0x010203);
    const PixelPlane::PalettePtr palette(new DataPalette(colors, 256));
    for (const SizeT<int>& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::mt19937 rng(size.width);
        DataPyramid pyramid(palette, size, nullptr);
        EXPECT_EQ(pyramid.averaging(), 0);
        // Indices that an average would not produce: the pick is visible in every block.
        Dense<std::uint8_t> index = randomImage<std::uint8_t>(size.width, size.height, rng, 7);
        for (std::uint8_t& s : index.v)
            s = std::uint8_t(s * 31);
        writeBase(pyramid, Indexed, index, RectT<int>(size));
        expectLevels(pyramid, Indexed, chain(index, pyramid.levelCount(), Reduce::Pick), true);
    }
}

// Reading one pixel of level 2 derives that tile and the four level-1 tiles under it, for the
// channel read only.
TEST(PyramidLevelTest, ReadingOnePixelDerivesOnlyTheTilesUnderIt)
{
    DataPyramid pyramid(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(1000, 750), nullptr);
    ASSERT_EQ(pyramid.levelCount(), 5);
    std::mt19937 rng(5);
    const Dense<std::uint8_t> red = randomImage<std::uint8_t>(1000, 750, rng);
    writeBase(pyramid, Red, red, RectT<int>(0, 0, 1000, 750));

    auto validTiles = [&](int levelIndex, Channel c) {
        std::vector<int> tiles;
        const PyramidLevel& level = pyramid.level(levelIndex);
        for (int i = 0; i < level.tilesAcross() * level.tilesDown(); ++i)
            if (level.validityWord(i) & (1u << c))
                tiles.push_back(i);
        return tiles;
    };
    auto anyValid = [&](int levelIndex) {
        const PyramidLevel& level = pyramid.level(levelIndex);
        for (int i = 0; i < level.tilesAcross() * level.tilesDown(); ++i)
            if (level.validityWord(i) != 0)
                return true;
        return false;
    };

    std::uint8_t pixel = 0;
    getData(pyramid.level(2), RectT<int>(0, 0, 1, 1), &pixel, 1, single(Red, TypeU8));
    EXPECT_EQ(pixel, chain(red, 3, Reduce::Average)[2].at(0, 0));
    const int across1 = pyramid.level(1).tilesAcross();
    const std::vector<int> under{0, 1, across1, across1 + 1};
    EXPECT_EQ(validTiles(2, Red), std::vector<int>{0});
    EXPECT_EQ(validTiles(1, Red), under);
    EXPECT_TRUE(validTiles(2, Green).empty());
    EXPECT_TRUE(validTiles(1, Green).empty());
    EXPECT_FALSE(anyValid(3));
    EXPECT_FALSE(anyValid(4));

    getData(pyramid.level(2), RectT<int>(0, 0, 1, 1), &pixel, 1, single(Green, TypeU8));
    EXPECT_EQ(validTiles(2, Green), std::vector<int>{0});
    EXPECT_EQ(validTiles(1, Green), under);
    EXPECT_EQ(validTiles(1, Red), under);
    EXPECT_TRUE(validTiles(2, Blue).empty());

    // A write into the base clears exactly the words of the tiles above it.
    std::uint8_t value = 9;
    setData(pyramid, RectT<int>(130, 10, 131, 11), &value, 1, single(Red, TypeU8));
    EXPECT_EQ(validTiles(1, Red), (std::vector<int>{0, across1, across1 + 1}));
    EXPECT_TRUE(validTiles(2, Red).empty());
}

// A base switched to level 2 and filled anew: the finer levels are nearest-neighbour
// enlargements, each level-2 pixel a 2 x 2 block in level 1 and a 4 x 4 block in level 0.
TEST(PyramidLevelTest, FinerLevelsThanTheBaseAreNearestEnlargements)
{
    DataPyramid pyramid(ChannelSet{Gray}, TypeU16, SizeT<int>(256, 256), nullptr);
    std::mt19937 rng(11);
    const Dense<std::uint16_t> coarse = randomImage<std::uint16_t>(64, 64, rng);
    pyramid.SetBaseLevel(2, false);
    ASSERT_EQ(pyramid.baseLevel(), 2);
    writeBase(pyramid, Gray, coarse, RectT<int>(0, 0, 64, 64));
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        const int block = 4 >> level;
        const Dense<std::uint16_t> got = readLevel<std::uint16_t>(pyramid.level(level), Gray);
        ASSERT_EQ(got.w, 64 * block);
        bool same = true;
        for (int y = 0; y < got.h; ++y)
            for (int x = 0; x < got.w; ++x)
                same = same && got.at(x, y) == coarse.at(x / block, y / block);
        EXPECT_TRUE(same);
    }
    ASSERT_EQ(pyramid.levelCount(), 3);
}

// Switching with validation derives the new base from the old one, which stays valid.
TEST(PyramidLevelTest, ValidatedBaseSwitchKeepsTheFormerBase)
{
    std::mt19937 rng(12);
    const Dense<float> image = randomImage<float>(300, 200, rng);
    DataPyramid pyramid(ChannelSet{Gray}, TypeF32, SizeT<int>(300, 200), nullptr);
    writeBase(pyramid, Gray, image, RectT<int>(0, 0, 300, 200));
    pyramid.NotifyChanges();
    pyramid.SetBaseLevel(1, true);
    EXPECT_FALSE(pyramid.changedRegion().isEmpty());
    const std::vector<Dense<float>> want = chain(image, pyramid.levelCount(), Reduce::Average);
    EXPECT_TRUE(readLevel<float>(pyramid.level(0), Gray) == image);
    EXPECT_TRUE(readLevel<float>(pyramid.level(1), Gray) == want[1]);
    EXPECT_TRUE(readLevel<float>(pyramid.level(2), Gray) == want[2]);
}

// The assignment of a pyramid whose base is another level: the levels derived from the
// former base must be derived again from the new one. The old image averages to one value in
// level 2, so its level-2 tiles are the same shared uniform tiles as the new base's and no tile
// comparison can see that level 1 (a checkerboard) is out of date.
TEST(PyramidLevelTest, AssignmentWithAnotherBaseRederivesEveryLevel)
{
    const SizeT<int> size(256, 256);
    Dense<std::uint8_t> checker(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            checker.at(x, y) = (x / 2 + y / 2) % 2 ? 200 : 100;
    DataPyramid shown(ChannelSet{Gray}, TypeU8, size, nullptr);
    writeBase(shown, Gray, checker, RectT<int>(size));
    ASSERT_TRUE(readLevel<std::uint8_t>(shown.level(1), Gray) == reduce(checker, Reduce::Average));
    ASSERT_TRUE(readLevel<std::uint8_t>(shown.level(2), Gray) == Dense<std::uint8_t>(64, 64, 150));

    DataPyramid small(ChannelSet{Gray}, TypeU8, size, nullptr);
    small.SetBaseLevel(2, false);
    const std::uint8_t value = 150;
    fill(small, RectT<int>(0, 0, 64, 64), &value, single(Gray, TypeU8));

    shown = small;
    EXPECT_EQ(shown.baseLevel(), 2);
    EXPECT_TRUE(readLevel<std::uint8_t>(shown.level(1), Gray) == Dense<std::uint8_t>(128, 128, 150));
    EXPECT_TRUE(readLevel<std::uint8_t>(shown.level(0), Gray) == Dense<std::uint8_t>(256, 256, 150));
    EXPECT_TRUE(readLevel<std::uint8_t>(shown.level(2), Gray) == Dense<std::uint8_t>(64, 64, 150));
}

TEST(PyramidLevelTest, PlaneOfALevelKeepsItsDataWhenTheLevelIsDerivedAgain)
{
    std::mt19937 rng(14);
    DataPyramid pyramid(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(200, 130), nullptr);
    const Dense<std::uint8_t> first = randomImage<std::uint8_t>(200, 130, rng);
    writeBase(pyramid, Green, first, RectT<int>(0, 0, 200, 130));
    const PixelPlane plane = planeOf(pyramid.level(1));
    EXPECT_EQ(plane.size(), pyramid.level(1).size());
    EXPECT_EQ(plane.channelSet(FilterAll), (ChannelSet{Red, Green, Blue}));

    const Dense<std::uint8_t> second = randomImage<std::uint8_t>(200, 130, rng);
    writeBase(pyramid, Green, second, RectT<int>(0, 0, 200, 130));
    EXPECT_TRUE(readLevel<std::uint8_t>(pyramid.level(1), Green) == reduce(second, Reduce::Average));

    Dense<std::uint8_t> kept(100, 65);
    getData(plane, RectT<int>(0, 0, 100, 65), kept.v.data(), 100, single(Green, TypeU8));
    EXPECT_TRUE(kept == reduce(first, Reduce::Average));
}

} // namespace
