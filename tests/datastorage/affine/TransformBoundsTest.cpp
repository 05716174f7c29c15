// The source rectangle a target rectangle needs, and the transformed bounds of a rectangle with
// the 64-aligned raster that receives it.
#include "datastorage/affine/AffineTestSupport.h"

#include "datastorage/affine/AffineTransform.h"
#include "datastorage/affine/TransformedBounds.h"

#include <gtest/gtest.h>

#include <limits>

using namespace AffineTest;
using Nurvo::Document::TransformedBounds;

namespace {

// The matrix maps target to source, and expected is the source rectangle with exclusive far edges.
struct BoundsCase
{
    const char* name;
    RectT<int> target;
    Matrix m;
    RectT<int> expected;
};

// The extremes of the mapped corners are truncated toward zero and one is added to the far edges.
// With the translation (0.25, -0.75), x runs from 10.25 to 20.25 and gives 10 to 21, while y runs
// from 9.25 to 19.25 and gives 9 to 20.
TEST(TransformBoundsTest, SourceRectangleOfTargetRectangle)
{
    const BoundsCase cases[] = {
        {"identity: the far edges are exclusive, one pixel added", {0, 0, 64, 64}, Matrix(), {0, 0, 65, 65}},
        {"everything onto one point", {0, 0, 64, 64}, Matrix(0, 0, 0, 0, 5.5, 7.25), {5, 7, 6, 8}},
        {"negative positions truncate toward zero", {0, 0, 1, 1}, translation(-1.5, -1.5), {-1, -1, 1, 1}},
        {"a quarter turn", {0, 0, 10, 20}, Matrix(0, 1, -1, 0, 0, 0), {-20, 0, 1, 11}},
        {"scale 2 of a tile part", {64, 0, 128, 30}, scaling(2, 2), {128, 0, 257, 61}},
        {"translation by a fraction", {10, 10, 20, 20}, translation(0.25, -0.75), {10, 9, 21, 20}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The three filters must agree on the rectangle, so the wider neighbourhood that bicubic
        // sampling reads is not part of it.
        EXPECT_EQ(nearestTransformBounds(c.target, c.m), c.expected);
        EXPECT_EQ(bilinearTransformBounds(c.target, c.m), c.expected);
        EXPECT_EQ(bicubicTransformBounds(c.target, c.m), c.expected);
    }
}

TEST(TransformBoundsTest, AbsurdMatricesGiveBoundedRectangles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, infinity and values beyond int have no defined conversion to int in C++, so they have
    // to be limited while still double. The extra 1 on the upper limits is the pixel added to the
    // far edges.
    for (const Matrix& m : {Matrix(nan, 0, 0, 1, 0, 0), Matrix(1, 0, 0, 1, inf, -inf), Matrix(1e300, 0, 0, 1e300, 0, 0)}) {
        const RectT<int> r = bicubicTransformBounds({0, 0, 64, 64}, m);
        EXPECT_GE(r.x0, -(1 << 30));
        EXPECT_LE(r.x1, (1 << 30) + 1);
        EXPECT_GE(r.y0, -(1 << 30));
        EXPECT_LE(r.y1, (1 << 30) + 1);
    }
}

// Here forward maps the source rectangle to its new place, the opposite direction to the matrices
// in BoundsCase. canvasIn is the raster size before the call and canvas the size after it.
struct CanvasCase
{
    const char* name;
    RectT<int> rect;
    Matrix forward;
    bool keepCanvas;
    SizeT<int> canvasIn;
    RectT<int> bounds;
    SizeT<int> canvas;
    PointT<int> origin;
    PointT<int> position;
};

// Moving by -10 puts the bounds at -10 to 90. The origin goes down to the multiple of 64 at -64,
// the position becomes -10 + 64 = 54, and the old right edge at 100 makes the raster 100 + 64 =
// 164 wide. Snapping comes before rounding outwards: without it 100.0000005 would round up to 101
// and 9.9999995 down to 9.
TEST(TransformBoundsTest, TransformedBoundsAndRaster)
{
    const CanvasCase cases[] = {
        {"identity", {0, 0, 100, 50}, Matrix(), false, {100, 50}, {0, 0, 100, 50}, {100, 50}, {0, 0}, {0, 0}},
        {"moved left: the raster grows and its origin aligns to -64", {0, 0, 100, 50}, translation(-10, 0), false,
         {100, 50}, {-10, 0, 90, 50}, {164, 50}, {-64, 0}, {54, 0}},
        {"an extreme of 100.0000005 snaps to 100", {0, 0, 100, 50}, scaling(1.000000005, 1), false, {100, 50},
         {0, 0, 100, 50}, {100, 50}, {0, 0}, {0, 0}},
        {"a minimum of 9.9999995 snaps to 10", {0, 0, 100, 50}, translation(9.9999995, 0), false, {100, 50},
         {10, 0, 110, 50}, {110, 50}, {0, 0}, {10, 0}},
        {"zero width at x = 3 gives one pixel", {0, 0, 100, 50}, Matrix(0, 0, 0, 1, 3, 0), false, {100, 50},
         {3, 0, 4, 50}, {100, 50}, {0, 0}, {3, 0}},
        {"keepCanvas: position may lie outside, canvas and origin stay", {0, 0, 100, 50}, translation(-30, 500), true,
         {100, 50}, {-30, 500, 70, 550}, {100, 50}, {0, 0}, {-30, 500}},
        {"empty canvas: the raster is the bounds, origin aligned down", {0, 0, 20, 20}, translation(100, -10), false,
         {0, 0}, {100, -10, 120, 10}, {56, 74}, {64, -64}, {36, 54}},
        {"scaled and moved right: the canvas grows to the right", {0, 0, 100, 50}, scaling(2, 1, 10, 0), false,
         {100, 50}, {10, 0, 210, 50}, {210, 50}, {0, 0}, {10, 0}},
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectT<int> bounds;
        // The canvas size is both input and output, so each case starts from a copy.
        SizeT<int> canvas = c.canvasIn;
        // The odd starting values reveal an output that is left unset, also with keepCanvas, where
        // the origin must come back as 0.
        PointT<int> origin(7, 7), position(7, 7);
        TransformedBounds(c.rect, c.forward, c.keepCanvas, bounds, canvas, origin, position);
        EXPECT_EQ(bounds, c.bounds);
        EXPECT_EQ(canvas, c.canvas);
        EXPECT_EQ(origin, c.origin);
        EXPECT_EQ(position, c.position);
        // The bounds always land at origin + position of the raster.
        EXPECT_EQ(origin + position, bounds.origin());
    }
}

// Bounds that do not fit an int, such as 100 * 1e9, are refused as a whole: the rectangle, origin
// and position are reset to zero and the canvas keeps its size. The outputs start non-zero so that
// the reset shows.
TEST(TransformBoundsTest, TransformedBoundsRefusesAbsurdMatrices)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Matrix& m : {Matrix(nan, 0, 0, 1, 0, 0), translation(1e12, 0), scaling(1e9, 1)}) {
        RectT<int> bounds(1, 2, 3, 4);
        SizeT<int> canvas(100, 50);
        PointT<int> origin(5, 5), position(6, 6);
        TransformedBounds({0, 0, 100, 50}, m, false, bounds, canvas, origin, position);
        EXPECT_EQ(bounds, RectT<int>(0, 0, 0, 0));
        EXPECT_EQ(canvas, SizeT<int>(100, 50));
        EXPECT_EQ(origin, PointT<int>(0, 0));
        EXPECT_EQ(position, PointT<int>(0, 0));
    }
}

} // namespace
