/*
 * Checks markAreas, which labels the 4-connected areas of matching pixels in a tiled channel,
 * against a plain flood fill over a flat vector. randomMask builds the picture, makeChannel turns
 * it into a channel, and denseAreas computes the areas expected for the same membership test. The
 * two results are compared pixel by pixel through a map from label to area position, because
 * labels may have gaps while positions do not. Further tests use small fixed pictures for exact
 * labels, rectangles and tile lists, a hole-closing use of the result, and sources that yield no
 * areas.
 */
#include "datastorage/raster/MarkedArea.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {

// A binary picture with whole uniform tiles of either kind, random noise, and blobs.
std::vector<unsigned char> randomMask(int w, int h, unsigned seed, int density)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> out(std::size_t(w) * h);
    const int across = (w + 63) / 64;
    // One kind per 64x64 tile, rounded up at the right and bottom edges: 200x150 gives 4 x 3 = 12
    // entries.
    std::vector<int> kind(std::size_t(across * ((h + 63) / 64)));
    for (int& k : kind)
        k = int(rng() % 4); // 0: all out, 1: all in, 2: noise, 3: stripes
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = kind[std::size_t((y / 64) * across + x / 64)];
            bool in = k == 1;
            if (k == 2)
                in = int(rng() % 100) < density;
            // The 3x5 blocks touch others of their kind only at corners, so alone they would be
            // separate areas. The full-height columns at every eleventh x join them within the
            // tile.
            if (k == 3)
                in = (x / 3 + y / 5) % 2 == 0 || x % 11 == 0;
            // Pixels that are out hold either 0 or 17. A test for "not 255" takes both as one
            // area, while a test for 17 picks about half of them and gives many small ones.
            out[std::size_t(y) * w + x] = in ? 255 : (rng() % 2 ? 0 : 17);
        }
    return out;
}

// Brute-force 4-connected components of the pixels passing `in`, numbered in the order the
// tile-by-tile, row-by-row scan first reaches them (0 outside every area).
struct DenseAreas
{
    // Row-major, index y * w + x. The value is a 1-based area number, so the other three vectors
    // are read at component - 1.
    std::vector<int> component;
    std::vector<int> count;
    std::vector<RectT<int>> box;
    std::vector<std::vector<int>> tiles;
};

// Fills each area with an explicit stack, so large areas cannot exhaust the call stack. The
// predicate must give the same answer for a pixel every time, and it is called only with
// coordinates inside the picture.
template <class In>
DenseAreas denseAreas(int w, int h, In in)
{
    DenseAreas a;
    a.component.assign(std::size_t(w) * h, 0);
    const int across = (w + 63) / 64, down = (h + 63) / 64;
    std::vector<int> stack;
    // Numbering depends on this tile-first order. In a picture 200 wide, pixel (0, 1) is reached
    // before (64, 0), unlike in a plain row scan, and the test compares these numbers with the
    // order of the records.
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx)
            for (int y = ty * 64; y < std::min(h, ty * 64 + 64); ++y)
                for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x) {
                    const std::size_t i = std::size_t(y) * w + x;
                    if (!in(x, y) || a.component[i] != 0)
                        continue;
                    // Taken before count grows, so the first area is 1 and 0 stays free for "no
                    // area".
                    const int id = int(a.count.size()) + 1;
                    a.count.push_back(0);
                    a.box.push_back(RectT<int>());
                    a.tiles.emplace_back();
                    a.component[i] = id;
                    stack.assign(1, int(i));
                    while (!stack.empty()) {
                        const int p = stack.back();
                        stack.pop_back();
                        // Undoes y * w + x: with w = 200, index 205 is pixel (5, 1).
                        const int px = p % w, py = p / w;
                        ++a.count.back();
                        a.box.back() |= RectT<int>(px, py, px + 1, py + 1);
                        // Adds one entry per pixel, so a tile index repeats until the list is
                        // reduced after the fill.
                        a.tiles.back().push_back((py / 64) * across + px / 64);
                        const int nx[4] = {px, px - 1, px + 1, px}, ny[4] = {py - 1, py, py, py + 1};
                        for (int k = 0; k < 4; ++k) {
                            // The bounds tests must come before in(), which indexes the mask
                            // without checking.
                            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h || !in(nx[k], ny[k]))
                                continue;
                            const std::size_t j = std::size_t(ny[k]) * w + nx[k];
                            if (a.component[j] == 0) {
                                // Marked when pushed, not when popped. Otherwise a pixel with two
                                // filled neighbours could be stacked twice and counted twice.
                                a.component[j] = id;
                                stack.push_back(int(j));
                            }
                        }
                    }
                    std::vector<int>& t = a.tiles.back();
                    // unique drops only adjacent repeats, so the sort has to come first. It also
                    // gives the ascending order the tile comparison expects.
                    std::sort(t.begin(), t.end());
                    t.erase(std::unique(t.begin(), t.end()), t.end());
                }
    return a;
}

} // namespace

TEST(MarkAreasTest, EqualsBruteForceFill)
{
    struct Case
    {
        int w, h;
        int value;
        MarkedArea::ValueMode mode;
        int density;
    };
    // Sizes such as 65x1, 190x257 and 321x129 leave a last tile one pixel wide or high. The value
    // 300 cannot equal any byte, so that case expects no areas.
    const Case cases[] = {
        {200, 150, 255, MarkedArea::ValueEqual, 55},  {200, 150, 255, MarkedArea::ValueNotEqual, 45},
        {65, 1, 255, MarkedArea::ValueEqual, 60},     {1, 130, 0, MarkedArea::ValueNotEqual, 50},
        {190, 257, 17, MarkedArea::ValueEqual, 70},   {321, 129, 255, MarkedArea::ValueEqual, 58},
        {64, 64, 255, MarkedArea::ValueEqual, 50},    {130, 70, 300, MarkedArea::ValueEqual, 50},
    };
    unsigned seed = 1;
    for (const Case& c : cases)
        for (int stat : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " mode " + std::to_string(c.mode) +
                         " stat " + std::to_string(stat));
            // The seed advances on every run, so the four stat values of a case see different
            // pictures.
            const std::vector<unsigned char> mask = randomMask(c.w, c.h, seed++, c.density);
            const DataChannel source = makeChannel(c.w, c.h, mask);
            auto in = [&](int x, int y) {
                // The != acts as an exclusive or that flips the comparison for ValueNotEqual:
                // sample 17 against 255 gives false != true, so the pixel is in.
                return (mask[std::size_t(y) * c.w + x] == c.value) != (c.mode == MarkedArea::ValueNotEqual);
            };
            const DenseAreas expected = denseAreas(c.w, c.h, in);

            DataChannel labels;
            // Starts with three leftover records, which the call has to replace rather than append
            // to.
            std::vector<MarkedArea> areas(3);
            ASSERT_TRUE(markAreas(labels, areas, &source, c.value, c.mode, MarkedArea::StatMode(stat)));
            ASSERT_EQ(c.w, labels.width());
            ASSERT_EQ(c.h, labels.height());
            ASSERT_EQ(4, labels.elementSize());
            // Must stop the test on a mismatch, since the loops below use one index for both
            // lists.
            ASSERT_EQ(expected.count.size(), areas.size());
            const std::vector<int> got = readChannel<int>(labels);

            // Records in ascending label order, in the order the scan reached the areas.
            std::map<int, int> byLabel;
            for (std::size_t k = 0; k < areas.size(); ++k) {
                if (k > 0) {
                    ASSERT_LT(areas[k - 1].label, areas[k].label);
                }
                // Maps a label to its 1-based position, the same numbering as component: labels 1,
                // 3, 4 become 1, 2, 3.
                byLabel[areas[k].label] = int(k) + 1;
            }
            for (std::size_t i = 0; i < got.size(); ++i) {
                if (expected.component[i] == 0) {
                    ASSERT_EQ(0, got[i]) << "pixel " << i;
                    continue;
                }
                // Checked before the lookup, because operator[] would insert an unknown label with
                // value 0.
                ASSERT_EQ(1u, byLabel.count(got[i])) << "pixel " << i;
                ASSERT_EQ(expected.component[i], byLabel[got[i]]) << "pixel " << i;
            }
            for (std::size_t k = 0; k < areas.size(); ++k) {
                EXPECT_EQ(expected.count[k], areas[k].pixelCount);
                if (stat & MarkedArea::StatRect) {
                    EXPECT_EQ(expected.box[k], areas[k].rect);
                } else {
                    // Without StatRect the rectangle need not span the area, only lie within its
                    // true bounds.
                    EXPECT_TRUE(expected.box[k].contains(areas[k].rect));
                }
                if (stat & MarkedArea::StatTiles) {
                    EXPECT_EQ(expected.tiles[k], areas[k].tiles);
                } else {
                    EXPECT_TRUE(areas[k].tiles.empty());
                }
            }
        }
}

TEST(MarkAreasTest, WholeUniformSourceIsOneArea)
{
    DataChannel source(SizeT<int>(150, 100), TypeU8);
    const unsigned char v = 9;
    source.fillRect(RectT<int>(0, 0, 150, 100), &v);
    DataChannel labels;
    std::vector<MarkedArea> areas;
    markAreas(labels, areas, &source, 9, MarkedArea::ValueEqual, MarkedArea::StatTiles);
    ASSERT_EQ(1u, areas.size());
    EXPECT_EQ(1, areas[0].label);
    EXPECT_EQ(15000, areas[0].pixelCount);
    // StatRect was not requested, so the rectangle covers just the first tile although the area
    // spans all 3 x 2 tiles.
    EXPECT_EQ(RectT<int>(0, 0, 64, 64), areas[0].rect);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), areas[0].tiles);
    for (int t = 0; t < labels.tileCount(); ++t)
        EXPECT_TRUE(labels.isTileMonotone(t));
    markAreas(labels, areas, &source, 9, MarkedArea::ValueEqual, MarkedArea::StatRect);
    EXPECT_EQ(RectT<int>(0, 0, 150, 100), areas[0].rect);

    // Nothing matches 8, so the record and the labels left by the previous call must both be gone.
    markAreas(labels, areas, &source, 8, MarkedArea::ValueEqual, MarkedArea::StatRect);
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(std::vector<int>(15000, 0), readChannel<int>(labels));
    // A value outside 0..255 never matches: with ValueNotEqual everything is in.
    markAreas(labels, areas, &source, 256, MarkedArea::ValueNotEqual, MarkedArea::StatRect);
    ASSERT_EQ(1u, areas.size());
    EXPECT_EQ(15000, areas[0].pixelCount);
}

// A U whose arms meet below gets two labels first and keeps the smaller; the larger number is
// skipped afterwards. Areas touching only at a corner stay apart.
TEST(MarkAreasTest, MergedLabelsAndCorners)
{
    const int w = 10, h = 6;
    // The U has 3 + 3 arm pixels and a base of 4, which makes 10. The single pixels at (8, 0) and
    // (9, 1) touch only diagonally, and the pair in the last row is the fourth area.
    const char* rows[h] = {"#..#....#.", "#..#.....#", "#..#......", "####......", "..........", "......##.."};
    std::vector<unsigned char> mask(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[std::size_t(y) * w + x] = rows[y][x] == '#' ? 1 : 0;
    const DataChannel source = makeChannel(w, h, mask);
    DataChannel labels;
    std::vector<MarkedArea> areas;
    markAreas(labels, areas, &source, 1, MarkedArea::ValueEqual, MarkedArea::StatRect);
    ASSERT_EQ(4u, areas.size());
    EXPECT_EQ(1, areas[0].label);
    EXPECT_EQ(10, areas[0].pixelCount);
    EXPECT_EQ(RectT<int>(0, 0, 4, 4), areas[0].rect);
    EXPECT_EQ(3, areas[1].label); // label 2 (the U's right arm) merged into 1
    EXPECT_EQ(4, areas[2].label); // diagonal neighbour of 3
    EXPECT_EQ(1, areas[1].pixelCount);
    EXPECT_EQ(1, areas[2].pixelCount);
    const std::vector<int> got = readChannel<int>(labels);
    // Pixel (3, 0) tops the right arm, so its first label 2 must have been rewritten to 1 in the
    // channel as well as in the records.
    EXPECT_EQ(1, got[3]);
    EXPECT_EQ(3, got[8]);
    EXPECT_EQ(4, got[10 + 9]);
}

// Closing small holes the way the quick selection does: label what is not selected, then select
// every pixel of an area below 400 pixels inside the union of their boxes.
TEST(MarkAreasTest, SmallHolesAreClosed)
{
    const int w = 260, h = 200;
    std::mt19937 rng(5);
    std::vector<unsigned char> selection(std::size_t(w) * h, 255);
    for (int k = 0; k < 60; ++k) {
        const int x0 = int(rng() % w), y0 = int(rng() % h);
        // Holes reach 40 x 30 = 1200 pixels before clipping, and overlapping ones merge, so areas
        // fall on both sides of the 400 limit.
        const int bw = 1 + int(rng() % 40), bh = 1 + int(rng() % 30);
        for (int y = y0; y < std::min(h, y0 + bh); ++y)
            for (int x = x0; x < std::min(w, x0 + bw); ++x)
                selection[std::size_t(y) * w + x] = 0;
    }
    const DataChannel source = makeChannel(w, h, selection);
    DataChannel labels;
    std::vector<MarkedArea> areas;
    markAreas(labels, areas, &source, 255, MarkedArea::ValueNotEqual, MarkedArea::StatRect);
    const std::vector<int> got = readChannel<int>(labels);
    std::map<int, int> sizeOf;
    RectT<int> box;
    for (const MarkedArea& a : areas)
        if (a.pixelCount < 400) {
            // Only the presence of a label matters later. The joint box can also cover parts of
            // larger holes, so each pixel's label is still looked up before it is closed.
            sizeOf[a.label] = a.pixelCount;
            box |= a.rect;
        }
    std::vector<unsigned char> closed = selection;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (sizeOf.count(got[std::size_t(y) * w + x]))
                closed[std::size_t(y) * w + x] = 255;

    const DenseAreas holes = denseAreas(w, h, [&](int x, int y) { return selection[std::size_t(y) * w + x] != 255; });
    std::vector<unsigned char> expected = selection;
    int small = 0;
    // The component test comes first because 0 would turn into index -1.
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (holes.component[i] && holes.count[std::size_t(holes.component[i] - 1)] < 400)
            expected[i] = 255;
    for (int c : holes.count)
        small += c < 400;
    // These two checks keep the comparison meaningful: with no small hole, doing nothing would
    // pass, and with only small ones, filling everything would.
    EXPECT_GT(small, 3);
    EXPECT_LT(small, int(holes.count.size()));
    EXPECT_EQ(expected, closed);
}

TEST(MarkAreasTest, OtherSourcesGiveNoAreas)
{
    DataChannel labels(SizeT<int>(3, 3), TypeU8);
    std::vector<MarkedArea> areas(2);
    // A null source still counts as success, and the two old records are cleared.
    EXPECT_TRUE(markAreas(labels, areas, nullptr, 0, MarkedArea::ValueEqual, MarkedArea::StatRect));
    EXPECT_TRUE(areas.empty());
    const DataChannel floats(SizeT<int>(20, 20), TypeF32);
    EXPECT_TRUE(markAreas(labels, areas, &floats, 0, MarkedArea::ValueEqual, MarkedArea::StatRect));
    EXPECT_TRUE(areas.empty());
    // Even without areas, labels takes the source's size in place of its earlier 3x3.
    EXPECT_EQ(SizeT<int>(20, 20), labels.size());
}
