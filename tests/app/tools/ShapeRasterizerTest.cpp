// Filling, antialiasing and feathering of selection shapes against dense references.

#include "DenseRaster.h"

#include "app/tools/ShapeRasterizer.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/TileBlur.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nurvo::ToolsTest {
namespace {

using DataStorage::ProgressData;
using Polygon = std::vector<PointT<double>>;

// Takes a copy and repeats the first point at the end. The list must not be empty.
Polygon closed(Polygon points)
{
    points.push_back(points.front());
    return points;
}

// The result of one call, with the mask already copied out. The bounds can be larger than the set
// pixels, and after feathering they can reach outside the mask, even to negative coordinates.
struct Filled
{
    Dense mask;
    RectT<int> bounds;
};

// Builds a new mask and a new rasterizer for each call, so cases cannot influence each other.
// Rectangles and ellipses are described by `rect` and the two polygon shapes by `points`; callers
// usually leave the other one empty.
Filled rasterize(int w, int h, int shape, const RectT<double>& rect, const Polygon& points, bool antialiased, int feather,
                 ProgressData* progress = nullptr)
{
    DataChannel mask(SizeT<int>(w, h), DataStorage::TypeU8);
    ShapeRasterizer rasterizer;
    const RectT<int> bounds = rasterizer.Rasterize(mask, shape, rect, points, antialiased, feather, progress);
    return {read(mask), bounds};
}

TEST(ShapeRasterizerTest, RectangleBoxes)
{
    struct Case
    {
        RectT<double> rect;
        RectT<int> pixels; // columns and rows set, before clipping to the 100 x 80 mask
    };
    // A right edge of 20.4 gives int(20.9) = 20, while 20.6 gives int(21.1) = 21. An edge of 30.2
    // gives 30, equal to its left side, so no column is left. Truncation goes toward zero, so -5.5
    // becomes -5.
    const Case cases[] = {
        {{10.2, 5.7, 20.4, 9.5}, {10, 5, 20, 10}}, // left and top truncated, right and bottom + 0.5
        {{10.2, 5.7, 20.6, 9.4}, {10, 5, 21, 9}},
        {{-5.5, -3.0, 10.0, 10.0}, {-5, -3, 10, 10}}, // clipped at the mask's edge
        {{90.0, 70.0, 300.0, 200.0}, {90, 70, 300, 200}},
        {{0.0, 0.0, 64.0, 128.0}, {0, 0, 64, 128}},
        {{150.0, 10.0, 160.0, 20.0}, {}}, // outside: nothing written, empty bounds
        {{30.0, 30.0, 30.2, 40.0}, {}},   // narrower than the rounding: empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x0 << ", " << c.rect.y0 << ", " << c.rect.x1 << ", " << c.rect.y1);
        const Filled got = rasterize(100, 80, ShapeRasterizer::Rectangle, c.rect, {}, false, 0);
        // An empty expectation is kept as the default rectangle and not intersected, because the
        // bounds are compared for equality below.
        const RectT<int> clipped = c.pixels.isEmpty() ? RectT<int>() : c.pixels & RectT<int>(0, 0, 100, 80);
        Dense want(100, 80);
        for (int y = clipped.y0; y < clipped.y1; ++y)
            for (int x = clipped.x0; x < clipped.x1; ++x)
                want.at(x, y) = 255;
        EXPECT_EQ(firstDifference(got.mask, want), "");
        EXPECT_EQ(got.bounds, clipped);
    }
}

// Without antialiasing a pixel is set exactly when its centre lies in or on the ellipse.
TEST(ShapeRasterizerTest, AliasedEllipseEqualsCentreTest)
{
    struct Case
    {
        int w, h;
        RectT<double> rect;
    };
    const Case cases[] = {
        {130, 90, {0, 0, 100, 50}},
        {300, 220, {3.3, 7.1, 250.6, 190.2}}, // whole tiles inside
        {200, 150, {-40.5, 60.25, 120.75, 230.5}}, // cut by the mask's edges
        {100, 100, {10.0, 20.0, 13.0, 90.0}},  // thin
        {100, 100, {200.0, 20.0, 300.0, 90.0}}, // outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x0 << ", " << c.rect.y0 << ", " << c.rect.x1 << ", " << c.rect.y1);
        const Filled got = rasterize(c.w, c.h, ShapeRasterizer::Ellipse, c.rect, {}, false, 0);
        // The reference works in single precision and the comparison allows no tolerance, so
        // changing the type or the order of these operations can flip pixels on the outline.
        const float cx = float((c.rect.x0 + c.rect.x1) / 2), cy = float((c.rect.y0 + c.rect.y1) / 2);
        const float rx = float((c.rect.x1 - c.rect.x0) / 2), ry = float((c.rect.y1 - c.rect.y0) / 2);
        Dense want(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // For the box (0, 0, 100, 50), pixel (50, 0) has u = 0.01 and v = -0.98, which
                // sums to about 0.96 and is set. Pixel (0, 0) has u = -0.99 and v = -0.98, about
                // 1.94, and stays 0.
                const float u = (float(x) + 0.5f - cx) / rx, v = (float(y) + 0.5f - cy) / ry;
                if (u * u + v * v <= 1.0f)
                    want.at(x, y) = 255;
            }
        EXPECT_EQ(firstDifference(got.mask, want), "");
        // The returned bounds only have to enclose the set pixels here; they may be larger. The
        // named case after the loop checks one exact rectangle.
        const RectT<int> box = nonZeroBounds(want);
        if (box.isEmpty()) {
            EXPECT_TRUE(got.bounds.isEmpty());
        } else {
            EXPECT_TRUE(got.bounds.contains(box));
        }
    }
    const Filled named = rasterize(130, 90, ShapeRasterizer::Ellipse, {0, 0, 100, 50}, {}, false, 0);
    EXPECT_EQ(named.mask.at(50, 0), 255);
    EXPECT_EQ(named.mask.at(0, 25), 255);
    EXPECT_EQ(named.mask.at(0, 0), 0);
    EXPECT_EQ(named.bounds, RectT<int>(0, 0, 100, 50));
}

// Coverage of one pixel by 9 x 9 sub-samples, summed in single precision.
float supersampled(int x, int y, float cx, float cy, float rx, float ry)
{
    float coverage = 0.0f;
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i) {
            // Samples sit at the centres of a 9 x 9 grid, at 1/18, 3/18 and so on up to 17/18 of
            // the pixel. If 40 of the 81 fall inside, the coverage is about 0.494, which the
            // caller turns into 126.
            const float s = (float(x) - cx + 1.0f / 18.0f + float(i) / 9.0f) / rx;
            const float t = (float(y) - cy + 1.0f / 18.0f + float(j) / 9.0f) / ry;
            if (s * s + t * t <= 1.0f)
                coverage += 1.0f / 81.0f;
        }
    return coverage;
}

TEST(ShapeRasterizerTest, AntialiasedEllipseEqualsSupersampledReference)
{
    const RectT<double> rects[] = {{0, 0, 100, 50}, {7.25, 3.5, 180.75, 140.0}, {20.5, 20.5, 23.0, 60.0}, {-30, -10, 90, 70}};
    for (const RectT<double>& rect : rects) {
        SCOPED_TRACE(testing::Message() << rect.x0 << ", " << rect.y0 << ", " << rect.x1 << ", " << rect.y1);
        const int w = 200, h = 160;
        const Filled got = rasterize(w, h, ShapeRasterizer::Ellipse, rect, {}, true, 0);
        const float cx = float((rect.x0 + rect.x1) / 2), cy = float((rect.y0 + rect.y1) / 2);
        const float rx = float((rect.x1 - rect.x0) / 2), ry = float((rect.y1 - rect.y0) / 2);
        // Half the diagonal of a pixel is about 0.707, so a centre more than 0.71 outside or
        // inside the outline settles the whole pixel without sampling. Taking the minimum with the
        // radii keeps rx - e and ry - e from going negative.
        const float e = std::min({rx, ry, 0.71f});
        // The ellipse is confined to its integer box: a pixel outside it is 0 even where sampling
        // would find some coverage.
        const RectT<int> box = ShapeRasterizer::integerBox(rect, DataChannel(SizeT<int>(w, h), DataStorage::TypeU8));
        Dense want(w, h);
        double area = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float u = float(x) + 0.5f - cx, v = float(y) + 0.5f - cy;
                // `go` tests the centre against the ellipse grown by e, and `gi` against the one
                // shrunk by e. Pixels between the two are the ones that get supersampled.
                const float go = (u / (rx + e)) * (u / (rx + e)) + (v / (ry + e)) * (v / (ry + e));
                const float gi = (u / (rx - e)) * (u / (rx - e)) + (v / (ry - e)) * (v / (ry - e));
                int value = 0;
                if (go > 1.0f || !box.contains(x, y))
                    value = 0;
                else if (gi <= 1.0f)
                    value = 255;
                else
                    value = int(std::lround(supersampled(x, y, cx, cy, rx, ry) * 255.0f));
                want.at(x, y) = std::uint8_t(value);
                // Sums the rasterizer's output, not the reference, which gives a check that does
                // not depend on the sampling code above.
                area += got.mask.at(x, y) / 255.0;
            }
        EXPECT_EQ(firstDifference(got.mask, want), "");
        // The area formula holds for a whole ellipse, so one cut off at the left or top is
        // skipped, as is a very thin one. For the 100 x 50 box the area is about 3927 and the
        // tolerance about 39.
        if (rect.x0 >= 0 && rect.y0 >= 0 && rx > 10 && ry > 10) {
            EXPECT_NEAR(area, M_PI * rx * ry, 0.01 * M_PI * rx * ry);
        }
    }
}

// The outline as drawn from each vertex along the longer axis, and a brute-force 4-connected
// fill from outside: what is not reached is inside.
Dense modelPolygon(int w, int h, const Polygon& points)
{
    // The canvas adds 102 pixels on every side of the mask. A vertex farther out would index
    // outside it, since at() does not check.
    const int pad = 2;
    const int W = w + 2 * pad + 200, H = h + 2 * pad + 200, shift = 100 + pad;
    // Three values are in use: 1 is not reached yet, 255 is outline and 0 is reached from outside.
    Dense big(W, H, 1);
    auto set = [&](int x, int y) { big.at(x + shift, y + shift) = 255; };
    std::vector<PointT<int>> v;
    // Vertices are truncated toward zero, so both 0.9 and -0.9 become 0.
    for (const PointT<double>& p : points)
        v.push_back(PointT<int>(int(p.x), int(p.y)));
    // Starting from the last vertex closes the outline. In a list that already repeats its first
    // point, the first edge has no length and draws nothing.
    PointT<int> prev = v.back();
    set(prev.x, prev.y);
    for (const PointT<int>& q : v) {
        // Offsets are rounded from the start of the edge, so its direction matters. From (0, 0) to
        // (4, 2) the y values for x = 1 to 4 are 1, 1, 2, 2; drawn from the other end, x = 3 gets
        // y = 1 instead of 2.
        const int dx = q.x - prev.x, dy = q.y - prev.y, sx = prev.x < q.x ? 1 : -1, sy = prev.y < q.y ? 1 : -1;
        // The longer axis moves one pixel per step, which leaves no gap in the outline. Edges of
        // equal extent take the second branch, and an edge without length takes neither.
        if (std::abs(dx) < std::abs(dy)) {
            for (int i = 1; i <= std::abs(dy); ++i)
                set(prev.x + sx * int(float(i) * (float(std::abs(dx)) / float(std::abs(dy))) + 0.5f), prev.y + sy * i);
        } else if (dx != 0) {
            for (int i = 1; i <= std::abs(dx); ++i)
                set(prev.x + sx * i, prev.y + sy * int(float(i) * (float(std::abs(dy)) / float(std::abs(dx))) + 0.5f));
        }
        prev = q;
    }
    // The fill starts in a corner of the padding and moves in four directions only. With diagonal
    // moves it would slip between outline pixels that touch just at their corners.
    std::vector<PointT<int>> stack{{0, 0}};
    big.at(0, 0) = 0;
    while (!stack.empty()) {
        const PointT<int> p = stack.back();
        stack.pop_back();
        const PointT<int> next[4] = {{p.x, p.y - 1}, {p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y + 1}};
        for (const PointT<int>& n : next)
            if (big.contains(n.x, n.y) && big.at(n.x, n.y) == 1) {
                // Marked before it is pushed, so a pixel enters the stack once.
                big.at(n.x, n.y) = 0;
                stack.push_back(n);
            }
    }
    // Outline pixels and unreached pixels both become 255. An area enclosed by a self-crossing
    // outline is therefore filled however often the outline winds around it.
    Dense out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(x, y) = big.at(x + shift, y + shift) ? 255 : 0;
    return out;
}

TEST(ShapeRasterizerTest, TriangleFillAndAntialiasedEdges)
{
    // The outline pixels belong to the shape, so row 10 runs from x = 10 to x = 20 inclusive and
    // the half-open bounds end at 21.
    const Polygon triangle = closed({{10, 10}, {20, 10}, {10, 20}});
    const Filled hard = rasterize(40, 40, ShapeRasterizer::Polylines, {}, triangle, false, 0);
    Dense want(40, 40);
    for (int y = 10; y <= 20; ++y)
        for (int x = 10; x <= 20; ++x)
            if (x + y <= 30)
                want.at(x, y) = 255;
    EXPECT_EQ(firstDifference(hard.mask, want), "");
    EXPECT_EQ(hard.bounds, RectT<int>(10, 10, 21, 21));

    const Filled soft = rasterize(40, 40, ShapeRasterizer::Polylines, {}, triangle, true, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            const std::uint8_t v = soft.mask.at(x, y);
            // Outline pixels match neither branch here; those away from the corners are checked in
            // the loop below.
            if (!want.at(x, y)) {
                EXPECT_EQ(v, 0); // outside stays outside
            } else if (x > 10 && y > 10 && x + y < 30) {
                EXPECT_EQ(v, 255); // inside, also next to the edges
            }
        }
    // Outline pixels away from the corners take about half their area: the edge lines run
    // through their centres.
    for (int i = 2; i <= 7; ++i) {
        SCOPED_TRACE(testing::Message() << "edge step " << i);
        // One pixel from each edge: top, left and the slanted edge where x + y = 30. Half coverage
        // is about 128, in the middle of the accepted range.
        for (const PointT<int>& p : {PointT<int>(10 + i, 10), PointT<int>(10, 10 + i), PointT<int>(20 - i, 10 + i)}) {
            EXPECT_GT(soft.mask.at(p.x, p.y), 90) << p.x << ", " << p.y;
            EXPECT_LT(soft.mask.at(p.x, p.y), 165) << p.x << ", " << p.y;
        }
    }
}

TEST(ShapeRasterizerTest, RandomPolygonsEqualBruteForceFill)
{
    std::mt19937 rng(16116);
    for (int round = 0; round < 40; ++round) {
        const int w = 60 + int(rng() % 160), h = 60 + int(rng() % 160);
        const int n = 3 + int(rng() % 30);
        Polygon points;
        // Some shapes reach past the mask's edges.
        std::uniform_real_distribution<double> px(-30.0, w + 30.0), py(-30.0, h + 30.0);
        // Vertices reach at most 30 pixels past the mask, well within the 102 pixel frame of
        // modelPolygon. A wider range here needs a wider frame there.
        for (int i = 0; i < n; ++i)
            points.push_back(PointT<double>(px(rng), py(rng)));
        points = closed(points);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " points, " << w << " x " << h);
        // Odd rounds use the lasso and even rounds the polyline; without antialiasing both must
        // give the same fill.
        const int shape = round % 2 ? ShapeRasterizer::Freelines : ShapeRasterizer::Polylines;
        const Filled got = rasterize(w, h, shape, {}, points, false, 0);
        const Dense want = modelPolygon(w, h, points);
        EXPECT_EQ(firstDifference(got.mask, want), "");
        // The bounds must stay inside the mask and enclose every set pixel, but they need not be
        // tight.
        EXPECT_TRUE(got.bounds.isEmpty() || RectT<int>(0, 0, w, h).contains(got.bounds));
        const RectT<int> written = nonZeroBounds(want);
        EXPECT_TRUE(written.isEmpty() || got.bounds.contains(written));
    }
}

TEST(ShapeRasterizerTest, SelfCrossingLassoFillsBothLoops)
{
    // A figure eight: the two loops meet where the lasso crosses itself.
    Polygon eight;
    for (int i = 0; i < 200; ++i) {
        // The curve crosses itself at (60, 40), with one loop reaching left to x = 15 and the
        // other right to x = 105. The probes at x = 35 and x = 85 lie in different loops, and (60,
        // 5) lies above both.
        const double t = 2 * M_PI * i / 200;
        eight.push_back(PointT<double>(60 + 45 * std::sin(t), 40 + 25 * std::sin(2 * t)));
    }
    eight = closed(eight);
    for (bool antialiased : {false, true}) {
        SCOPED_TRACE(antialiased ? "antialiased" : "aliased");
        const Filled got = rasterize(120, 80, ShapeRasterizer::Freelines, {}, eight, antialiased, 0);
        EXPECT_EQ(got.mask.at(35, 40), 255);
        EXPECT_EQ(got.mask.at(85, 40), 255);
        EXPECT_EQ(got.mask.at(60, 5), 0);
        // The model knows no partial coverage, so it can be compared with the hard-edged fill
        // only.
        if (!antialiased) {
            EXPECT_EQ(firstDifference(got.mask, modelPolygon(120, 80, eight)), "");
        }
    }
}

TEST(ShapeRasterizerTest, LassoFarBeyondTheDocumentIsClippedFirst)
{
    // Points millions of pixels away would make the scratch raster absurd: the shape is cut to
    // the document's neighbourhood and fills what it covers there.
    const Polygon huge = closed({{-4.0e6, -3.0e6}, {50.5, -3.0e6}, {50.5, 5.0e6}, {-4.0e6, 5.0e6}});
    const Filled got = rasterize(120, 90, ShapeRasterizer::Freelines, {}, huge, false, 0);
    // Built directly, because these vertices lie far outside the canvas of modelPolygon. The edge
    // at 50.5 truncates to column 50, which is outline and so filled, giving 51 columns.
    Dense want(120, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x <= 50; ++x)
            want.at(x, y) = 255;
    EXPECT_EQ(firstDifference(got.mask, want), "");
    EXPECT_EQ(got.bounds, RectT<int>(0, 0, 120, 90) & RectT<int>(0, 0, 51, 90));
}

TEST(ShapeRasterizerTest, FeatherGrowsBoundsAndSeesZeroBeyondTheDocument)
{
    struct Case
    {
        const char* name;
        RectT<double> rect;
        int feather;
        // Three times the feather, with the feather limited to 250: 6 gives 18, 10 gives 30, and
        // 100000 gives 750.
        int margin; // bounds grow by this on every side
    };
    const Case cases[] = {
        {"inside", {90, 80, 130, 110}, 6, 18},
        {"at the document's edge", {0, 20, 40, 60}, 10, 30},
        {"over the corner", {-10, -10, 30, 30}, 10, 30},
        {"no feather", {0, 20, 40, 60}, 0, 0},
        {"stored value beyond the control's range", {0, 20, 40, 60}, 100000, 750},
    };
    const int w = 220, h = 190;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Filled hard = rasterize(w, h, ShapeRasterizer::Rectangle, c.rect, {}, false, 0);
        const Filled soft = rasterize(w, h, ShapeRasterizer::Rectangle, c.rect, {}, false, c.feather);
        const RectT<int> b = hard.bounds;
        // The growth is not clipped to the document. The case over the corner has hard bounds (0,
        // 0, 30, 30) and must return (-30, -30, 60, 60).
        EXPECT_EQ(soft.bounds, RectT<int>(b.x0 - c.margin, b.y0 - c.margin, b.x1 + c.margin, b.y1 + c.margin));
        if (c.feather == 0) {
            EXPECT_EQ(firstDifference(soft.mask, hard.mask), "");
            continue;
        }
        // Reference: the unfeathered mask inside a frame of zeros wide enough for the blur,
        // blurred whole, cut back to the document and to the grown bounds.
        const int f = std::min(c.feather, 250), pad = 3 * f + 8;
        Dense framed(w + 2 * pad, h + 2 * pad);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                framed.at(x + pad, y + pad) = hard.mask.at(x, y);
        DataChannel big = channelFrom(framed);
        const RectT<int> all(big.size());
        DataStorage::Bluring_CLT<unsigned char>(&big, &big, DataStorage::PointT<float>(float(f), float(f)), all, all,
                                                nullptr, true);
        const Dense blurred = read(big);
        // Pixels outside the grown bounds stay 0 here, so the comparison also catches feathering
        // that spills beyond the reported bounds.
        Dense want(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (soft.bounds.contains(x, y))
                    want.at(x, y) = blurred.at(x + pad, y + pad);
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                worst = std::max(worst, std::abs(int(soft.mask.at(x, y)) - int(want.at(x, y))));
        // The blur inside the grown bounds reads only what lies within them; beyond 3 sigma
        // the reference holds at most rounding residue.
        EXPECT_LE(worst, 1) << firstDifference(soft.mask, want);
        // The edge softens: half way at the hard edge, not a repeated full value outside.
        if (c.rect.x0 <= 0) {
            EXPECT_LT(soft.mask.at(0, int((c.rect.y0 + c.rect.y1) / 2)), 200);
        }
    }
}

// Sets the cancel flag after a number of progress steps.
class CancelAfter : public ProgressData
{
public:
    // The count must be at least 1. With 3, the cancel happens inside the third addDone().
    explicit CancelAfter(int steps) : m_left(steps) {}
    void addDone() override
    {
        // The base class counts the step first, so the step that triggers the cancel is included
        // in the progress.
        ProgressData::addDone();
        if (--m_left == 0)
            cancel();
    }

private:
    int m_left;
};

TEST(ShapeRasterizerTest, CancelStopsBetweenTilesAndPoints)
{
    const int w = 400, h = 300;
    Polygon star;
    // The radius alternates between 60 and 140, which keeps the star inside the 400 x 300 mask.
    // Closing it makes 41 points, a number the last case below uses in its step count.
    for (int i = 0; i < 40; ++i) {
        const double t = 2 * M_PI * i / 40, r = i % 2 ? 140 : 60;
        star.push_back(PointT<double>(200 + r * std::cos(t), 150 + r * std::sin(t)));
    }
    star = closed(star);
    struct Case
    {
        const char* name;
        int shape;
        bool antialiased;
        int steps;
    };
    const Case cases[] = {
        {"aliased ellipse", ShapeRasterizer::Ellipse, false, 3},
        {"antialiased ellipse", ShapeRasterizer::Ellipse, true, 3},
        {"polygon outline", ShapeRasterizer::Polylines, false, 5},
        {"lasso antialiasing", ShapeRasterizer::Freelines, true, 41 + 2 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancelAfter progress(c.steps);
        // A feather is requested although the cancel is due earlier. The ellipse is later compared
        // with an unfeathered one, so a blur that still ran would be noticed.
        const Filled got = rasterize(w, h, c.shape, {10, 10, 390, 290}, star, c.antialiased, 5, &progress);
        // Empty bounds report the cancel even when some tiles of the mask have already been
        // written, so a caller has to go by the bounds and not by the pixels.
        EXPECT_TRUE(got.bounds.isEmpty());
        if (c.shape == ShapeRasterizer::Ellipse) {
            // Three tiles of the first tile row were visited: nothing below or right of them.
            const RectT<int> written = nonZeroBounds(got.mask);
            EXPECT_TRUE(written.isEmpty() || RectT<int>(0, 0, 192, 64).contains(written));
            // The same ellipse without a cancel. Tiles finished before the stop must already hold
            // their final values, and the tiles not visited must hold 0, so the first three tiles
            // have to match exactly.
            const Filled whole = rasterize(w, h, c.shape, {10, 10, 390, 290}, {}, c.antialiased, 0);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 192; ++x)
                    ASSERT_EQ(got.mask.at(x, y), whole.mask.at(x, y)) << x << ", " << y;
        } else {
            // For polygon shapes a cancel at either stage must leave the mask all zero, with no
            // partly filled shape in it.
            EXPECT_EQ(firstDifference(got.mask, Dense(w, h)), "");
        }
    }
}

} // namespace
} // namespace Nurvo::ToolsTest
