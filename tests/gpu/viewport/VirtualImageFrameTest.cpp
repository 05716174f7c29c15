// The per-frame placement of a pyramid level: which level pixels and tiles are in view, where
// they land on screen and how they are filtered, checked against hand-computed frames.
#include "gpu/viewport/VirtualImageFrame.h"

#include <gtest/gtest.h>

using namespace Nurvo::GPU;

namespace {

// Checks LayoutVirtualFrame, which turns a view in image pixels, a pyramid level and a zoom into
// level pixels, tiles, a screen rectangle, a transform and filters. Input fills in what the cases
// share: one scale for both axes, and bounds wide enough that they cut nothing unless a test
// narrows them. The result says whether any level pixels are in view, which is a separate matter
// from whether the screen rectangle is empty.
sVirtualFrameInput Input(RectT<double> view, int level, SizeT<int> levelSize, double scale, PointT<double> origin)
{
    sVirtualFrameInput in;
    in.view = view;
    in.level = level;
    in.levelSize = levelSize;
    in.imageScale = {scale, scale};
    in.origin = origin;
    in.bounds = RectT<int>(-10000, -10000, 10000, 10000);
    return in;
}

TEST(VirtualImageFrame, PlacesTheLevelInView)
{
    struct Case
    {
        const char* name;
        sVirtualFrameInput in;
        RectT<int> levelRect;
        RectT<int> tiles;
        PointT<double> levelScale;
        RectT<int> screen;
    };
    // Level pixels are image pixels divided by 2 to the power of the level, so 1000 at level 2
    // becomes 250, and the level scale is 0.25 * 4 = 1. The expected tiles fit a side of 128 level
    // pixels: columns 0 to 800 need 7 tiles, and pixel 999 lies in column 7. Screen edges are
    // origin plus view times image scale, rounded: 999.2 * 4 = 3996.8 gives 3997. They follow the
    // unclipped view, so the view reaching to 1100 ends at 25 + 1100 * 0.5 = 575.
    const Case cases[] = {
        {"zoom 1, view inside a 1000 x 700 image", Input({0, 0, 800, 600}, 0, {1000, 700}, 1, {0, 0}),
         {0, 0, 800, 600}, {0, 0, 7, 5}, {1, 1}, {0, 0, 800, 600}},
        {"zoom 0.25 at level 2, image centred", Input({0, 0, 1000, 700}, 2, {250, 175}, 0.25, {100, 50}),
         {0, 0, 250, 175}, {0, 0, 2, 2}, {1, 1}, {100, 50, 350, 225}},
        {"fractional view rounds outward to level pixels", Input({10.5, 20.25, 140.75, 300.5}, 0, {1000, 700}, 1, {0, 0}),
         {10, 20, 141, 301}, {0, 0, 2, 3}, {1, 1}, {11, 20, 141, 301}},
        {"one level pixel at the right edge keeps one tile column",
         Input({999.2, 10.5, 999.9, 11.4}, 0, {1000, 700}, 4, {0, 0}), {999, 10, 1000, 12}, {7, 0, 8, 1}, {4, 4},
         {3997, 42, 4000, 46}},
        {"view past the image is clipped to the level", Input({-50, -30, 1100, 800}, 1, {500, 350}, 0.5, {25, 15}),
         {0, 0, 500, 350}, {0, 0, 4, 3}, {1, 1}, {0, 0, 575, 415}},
        {"halves round away from zero", Input({0, 0, 10, 10}, 0, {100, 100}, 1, {-0.5, 2.5}), {0, 0, 10, 10},
         {0, 0, 1, 1}, {1, 1}, {-1, 3, 10, 13}},
        {"a sliver of the screen is widened to one pixel", Input({10.1, 10.1, 10.2, 10.2}, 0, {100, 100}, 1, {0, 0}),
         {10, 10, 11, 11}, {0, 0, 1, 1}, {1, 1}, {10, 10, 11, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sVirtualFrame f;
        ASSERT_TRUE(LayoutVirtualFrame(c.in, f));
        EXPECT_EQ(f.levelRect, c.levelRect);
        EXPECT_EQ(f.tiles, c.tiles);
        EXPECT_EQ(f.levelScale, c.levelScale);
        EXPECT_EQ(f.screen, c.screen);
        // The transform takes the level's origin to the source's screen origin.
        EXPECT_DOUBLE_EQ(f.transform.mapX(0, 0), c.in.origin.x);
        EXPECT_DOUBLE_EQ(f.transform.mapY(0, 0), c.in.origin.y);
        // One level pixel further moves the result by exactly one level scale, so with the origin
        // check this fixes both shift and scale.
        EXPECT_DOUBLE_EQ(f.transform.mapX(1, 1), c.in.origin.x + c.levelScale.x);
        EXPECT_DOUBLE_EQ(f.transform.mapY(1, 1), c.in.origin.y + c.levelScale.y);
    }
}

TEST(VirtualImageFrame, ScreenRectangleIsClippedToTheBounds)
{
    // Unclipped, this would cover -100 to 1900 by -50 to 1350 on screen.
    sVirtualFrameInput in = Input({0, 0, 1000, 700}, 0, {1000, 700}, 2, {-100, -50});
    in.bounds = RectT<int>(0, 0, 800, 600);
    sVirtualFrame f;
    ASSERT_TRUE(LayoutVirtualFrame(in, f));
    EXPECT_EQ(f.screen, RectT<int>(0, 0, 800, 600));

    in.bounds = RectT<int>(0, 0, 800, 600);
    in.origin = {900, 0}; // wholly right of the bounds
    // The layout still succeeds, because level pixels are in view; only the screen rectangle comes
    // out empty. Callers can't take a true result to mean there is something to draw.
    ASSERT_TRUE(LayoutVirtualFrame(in, f));
    EXPECT_TRUE(f.screen.isEmpty());
}

TEST(VirtualImageFrame, NothingInViewTakesNoPart)
{
    const sVirtualFrameInput cases[] = {
        Input({}, 0, {100, 100}, 1, {0, 0}),                  // empty view
        Input({-20, -20, -5, -5}, 0, {100, 100}, 1, {0, 0}),  // above and left of the image
        Input({120, 0, 130, 50}, 0, {100, 100}, 1, {0, 0}),   // right of the image
        Input({0, 0, 50, 50}, 0, {0, 0}, 1, {0, 0}),          // a level of no size
    };
    for (const sVirtualFrameInput& in : cases) {
        sVirtualFrame f;
        // A rectangle left from an earlier frame must be emptied even when the layout fails, or
        // stale screen area would seem to be covered.
        f.screen = RectT<int>(1, 1, 5, 5);
        EXPECT_FALSE(LayoutVirtualFrame(in, f));
        EXPECT_TRUE(f.screen.isEmpty());
    }
}

TEST(VirtualImageFrame, FiltersFollowTheZoomAndDisplayFlags)
{
    struct Case
    {
        double remaining;
        int flags;
        bool paletteSmooth;
        eTexFilter min, mag;
    };
    // Smoothing when shrinking takes three things together: a remaining zoom below 1, a non-zero
    // flag value and a palette that allows it. The filter for enlarging follows the flag of value
    // 2 alone, so 0.6 with flags 2 is linear both ways, while 2.0 with flags 3 is linear only for
    // enlarging.
    const Case cases[] = {
        {1.0, 1, true, FilterNearest, FilterNearest},   // whole level pixels: no smoothing
        {0.6, 1, true, FilterLinear, FilterNearest},    // between levels: smoothed
        {0.6, 0, true, FilterNearest, FilterNearest},   // a pyramid that does not average
        {0.6, 1, false, FilterNearest, FilterNearest},  // a palette that forbids it
        {2.0, 3, true, FilterNearest, FilterLinear},    // filtered magnification allowed
        {0.6, 2, true, FilterLinear, FilterLinear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << " flags " << c.flags << " palette " << c.paletteSmooth);
        sVirtualFrameInput in = Input({0, 0, 100, 100}, 0, {100, 100}, c.remaining, {0, 0});
        in.remainingZoom = c.remaining;
        in.displayFlags = c.flags;
        in.paletteSmooth = c.paletteSmooth;
        sVirtualFrame f;
        ASSERT_TRUE(LayoutVirtualFrame(in, f));
        EXPECT_EQ(f.minFilter, c.min);
        EXPECT_EQ(f.magFilter, c.mag);
    }
}

} // namespace
