// Closing the small unmarked areas of a stroke map, against a brute-force area count.

#include "DenseRaster.h"

#include "app/tools/DeleteSmallHoles.h"

#include <gtest/gtest.h>

#include <deque>

namespace Nurvo::ToolsTest {
namespace {

// Every 4-connected area of pixels other than 255 with fewer than 400 pixels becomes 255;
// returns the bounding box of those areas.
RectT<int> modelHoles(Dense& map)
{
    // Changes the map in place, so the caller ends up with the expected result as well as the
    // returned bounds. Values other than 255 are not told apart: 0 and 3 side by side form one
    // area.
    Dense seen(map.width, map.height);
    RectT<int> holes;
    for (int y0 = 0; y0 < map.height; ++y0)
        for (int x0 = 0; x0 < map.width; ++x0) {
            if (map.at(x0, y0) == 255 || seen.at(x0, y0))
                continue;
            // The list serves as both the queue of the flood fill and the record of the area, so
            // its final size is the pixel count.
            std::vector<PointT<int>> area{{x0, y0}};
            seen.at(x0, y0) = 1;
            for (std::size_t i = 0; i < area.size(); ++i) {
                // Copied rather than referenced, because push_back below may move the vector's
                // storage.
                const PointT<int> p = area[i];
                const PointT<int> next[4] = {{p.x, p.y - 1}, {p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y + 1}};
                for (const PointT<int>& n : next)
                    if (map.contains(n.x, n.y) && map.at(n.x, n.y) != 255 && !seen.at(n.x, n.y)) {
                        // Marked when queued, not when visited; otherwise a pixel reached from two
                        // neighbours would be counted twice and could push an area past the limit.
                        seen.at(n.x, n.y) = 1;
                        area.push_back(n);
                    }
            }
            if (area.size() < 400)
                for (const PointT<int>& p : area) {
                    map.at(p.x, p.y) = 255;
                    // The rectangles are half-open, so a single pixel spans p.x to p.x + 1.
                    holes |= RectT<int>(p.x, p.y, p.x + 1, p.y + 1);
                }
        }
    return holes;
}

// The sizes sit on both sides of the limit: 21 x 19 = 399 and 133 x 3 = 399 are filled, 20 x 20 =
// 400 stays. The long hole also touches the left border, which does not exempt it.
TEST(DeleteSmallHolesTest, HoleSizesAndBounds)
{
    struct Case
    {
        const char* name;
        RectT<int> hole;
        bool filled;
    };
    const Case cases[] = {
        {"399 pixels", {30, 40, 51, 59}, true},  // 21 x 19
        {"400 pixels", {30, 40, 50, 60}, false}, // 20 x 20
        {"one pixel across a tile corner", {63, 63, 64, 64}, true},
        {"399 pixels in a line over three tiles", {0, 100, 133, 103}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dense map(150, 130, 255);
        for (int y = c.hole.y0; y < c.hole.y1; ++y)
            for (int x = c.hole.x0; x < c.hole.x1; ++x)
                map.at(x, y) = 0;
        DataChannel channel = channelFrom(map);
        // Starts non-empty to show that the call extends the caller's rectangle instead of
        // replacing it. For the first case (1, 1, 2, 2) grows to (1, 1, 51, 59); for the 400
        // pixels it stays as it was.
        RectT<int> changed(1, 1, 2, 2);
        // True is expected for the hole that stays open too, so the result does not tell whether
        // anything was filled.
        EXPECT_TRUE(DeleteSmallHoles(channel, changed, 255));
        const Dense got = read(channel);
        EXPECT_EQ(got.at(c.hole.x0, c.hole.y0), c.filled ? 255 : 0);
        EXPECT_EQ(got.at(c.hole.x1 - 1, c.hole.y1 - 1), c.filled ? 255 : 0);
        RectT<int> want(1, 1, 2, 2);
        if (c.filled)
            want |= c.hole;
        EXPECT_EQ(changed, want);
    }
}

TEST(DeleteSmallHolesTest, FullMapLabelsNothing)
{
    DataChannel channel(SizeT<int>(200, 100), DataStorage::TypeU8);
    const unsigned char full = 255;
    channel.fillRect(RectT<int>(0, 0, 200, 100), &full);
    RectT<int> changed;
    EXPECT_TRUE(DeleteSmallHoles(channel, changed, 255));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(firstDifference(read(channel), Dense(200, 100, 255)), "");
}

TEST(DeleteSmallHolesTest, RandomMapsEqualDenseModel)
{
    // The fixed seed repeats the same maps on every run, so a failing round can be reproduced from
    // its number.
    std::mt19937 rng(399);
    for (int round = 0; round < 16; ++round) {
        // Sizes just past a tile multiple give small uniform edge tiles.
        const int w = (round % 4 == 0) ? 70 : 40 + int(rng() % 200);
        const int h = (round % 4 == 0) ? 70 : 40 + int(rng() % 200);
        SCOPED_TRACE(testing::Message() << "round " << round << " size " << w << " x " << h);
        Dense model = randomMap(w, h, rng, {0, 3, 255, 255, 255, 255});
        // The channel has to be built before modelHoles runs, since that call fills the holes in
        // model itself.
        DataChannel channel = channelFrom(model);
        RectT<int> changed;
        DeleteSmallHoles(channel, changed, 255);
        const RectT<int> holes = modelHoles(model);
        EXPECT_EQ(firstDifference(read(channel), model), "");
        EXPECT_EQ(changed, holes);
    }
}

} // namespace
} // namespace Nurvo::ToolsTest
