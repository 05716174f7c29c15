/*
 * Tests the colour stroke from its derived sizes up to the composited document. Single pixels are
 * worked out by hand, discs and blurs are compared with an analytic distance or a Gaussian in
 * doubles, and larger pictures with a second result that has to agree exactly. The direct tests
 * make an effect with strokeOf, apply it to an alpha channel through an EffectRun and read the
 * coverage from the output's alpha, while the combiner is tried on planes of its own. The later
 * tests go through the scene graph, where random edits to a StrokedDocument check that updating a
 * graph step by step gives the same picture as building it anew.
 */
#include "document/effects/ColorStroke.h"
#include "document/effects/EffectKernels.h"
#include "document/effects/ReliefEffects.h"
#include "document/effects/ShadowEffects.h"

#include "document/combiner/LayerCombiner.h"

#include "document/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace Nurvo::Test::Effects {
namespace {

using Document::ColorStroke;
using Document::DropShadow;
using Document::InnerShadow;
using Document::StrokeCombiner;
using Document::EffectDetail::StrokeShape;

// The caller owns the result. Position is 0 for a stroke inside the edge, 1 for one centred on it
// and 2 for one outside; border is the opacity in percent at which the edge lies.
ColorStroke* strokeOf(int size, int smooth, int border, int position)
{
    auto* s = new ColorStroke();
    s->rwParams().Size = size;
    s->rwParams().Smooth = smooth;
    s->rwParams().Border = border;
    s->rwParams().Position = position;
    return s;
}

// The stroke's coverage in samples of its type along row y from x0 to x1
// (either way).
std::vector<int> rowOf(const PixelPlane& out, int y, int x0, int x1)
{
    std::vector<int> v;
    const int step = x1 >= x0 ? 1 : -1;
    // Both ends are included. The loop leaves after storing x1, since a loop condition would need
    // a different comparison for each direction.
    for (int x = x0;; x += step) {
        v.push_back(int(std::lround(unitAt(out, Channel::Alpha, x, y) * 255.0)));
        if (x == x1)
            break;
    }
    return v;
}

std::string str(const std::vector<int>& v)
{
    std::ostringstream s;
    for (int x : v)
        s << x << ' ';
    return s.str();
}

TEST(EffectStrokeTest, DerivedHalfWidthReachAndMargin)
{
    struct Case
    {
        int size, smooth, position;
        float G;
        int H, M;
    };
    // G is Size, or (Size + 1) / 2 when centred; H is G plus Smooth plus 1, cut to a whole number;
    // M is twice H. Size 8 centred gives 4.5, then 5.5 cut to 5, then 10. Size 7 with Smooth 3
    // gives 4, 8 and 16.
    const Case cases[] = {
        {7, 3, 1, 4.0f, 8, 16}, {8, 0, 1, 4.5f, 5, 10}, {8, 0, 0, 8.0f, 9, 18},
        {8, 0, 2, 8.0f, 9, 18}, {1, 0, 1, 1.0f, 2, 4},  {200, 50, 0, 200.0f, 251, 502},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.smooth) + "/" + std::to_string(c.position));
        StrokeShape s;
        s.size = c.size;
        s.smooth = c.smooth;
        s.position = c.position;
        // G is a whole or a half number, which a float holds exactly, so no tolerance is needed.
        EXPECT_EQ(s.halfWidth(), c.G);
        EXPECT_EQ(s.reach(), c.H);
        EXPECT_EQ(s.dirtyMargin(), c.M);
        std::unique_ptr<ColorStroke> e(strokeOf(c.size, c.smooth, 10, c.position));
        // The source bounds grow by the margin M, whereas the rectangle reported by a run grows by
        // the reach H.
        EXPECT_EQ(e->ExpandSourceBounds(RectT<int>(100, 100, 200, 200), 1.0f),
                  RectT<int>(100 - c.M, 100 - c.M, 200 + c.M, 200 + c.M));
    }
}

// An opaque square (10..30) on a transparent 8-bit layer, read along row 20
// from outside the left side inward (or outward from the last opaque pixel).
TEST(EffectStrokeTest, WorkedValuesOnAnOpaqueSquare)
{
    const auto alpha = squareAlpha(SizeT<int>(40, 40), RectT<int>(10, 10, 30, 30));
    struct Case
    {
        const char* what;
        int size, border, position;
        int x0, x1;
        std::vector<int> want;
    };
    // With Border 50 the edge lies midway between pixels 9 and 10, so the distances are 0.5, 1.5,
    // 2.5 and so on. On the stroke's side the coverage is G less the distance, at most 1: for G =
    // 3 the pixel at 2.5 gets 0.5, which is 127.5 and is cut to 127. On the other side a fringe of
    // 1 less the distance remains, so the pixel at 0.5 gets 127 too.
    const Case cases[] = {
        {"inner, from outside inward", 3, 50, 0, 9, 13, {127, 255, 255, 127, 0}},
        {"outer, from the last opaque pixel outward", 3, 50, 2, 10, 6, {127, 255, 255, 127, 0}},
        // G = 2: 255 at 0.5 and 127 at 1.5 on both sides.
        {"centre", 3, 50, 1, 7, 12, {0, 127, 255, 255, 127, 0}},
        // The edge 0.9 px outside the last opaque pixel: the fringe 0.1 away, the
        // band's end at 2.9.
        {"inner, border 10", 3, 10, 0, 9, 13, {229, 255, 255, 25, 0}},
        {"right side, inner", 3, 50, 0, 30, 26, {127, 255, 255, 127, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ColorStroke> e(strokeOf(c.size, 0, c.border, c.position));
        EffectRun run(SizeT<int>(40, 40), DataStorage::TypeU8);
        run.apply(*e, *alpha, 1.0f, RectT<int>(10, 10, 30, 30));
        // In the Border 10 row the outer pixel is 0.1 from the edge and gets 0.9, which is 229.5
        // cut to 229. The inner ones are at 0.9, 1.9 and 2.9, and 3 - 2.9 = 0.1 gives 25.
        EXPECT_EQ(str(rowOf(run.out, 20, c.x0, c.x1)), str(c.want));
        // The rows agree with the columns.
        std::vector<int> column;
        // The square is the same along both axes, so column 20 read at the same coordinates has to
        // repeat row 20.
        for (int i = 0; i < int(c.want.size()); ++i) {
            const int y = c.x0 + (c.x1 >= c.x0 ? i : -i);
            column.push_back(int(std::lround(unitAt(run.out, Channel::Alpha, 20, y) * 255.0)));
        }
        EXPECT_EQ(str(column), str(c.want));
    }
}

// At the corner (10, 10) both offsets are -0.5: the edge point is the foot of
// the perpendicular, (9.75, 9.75), 0.75 * sqrt 2 from the diagonal pixel (9,
// 9); the point (9.5, 9.5) would be 0.71.
TEST(EffectStrokeTest, ACornersEdgePointIsTheFootOfThePerpendicular)
{
    const auto alpha = squareAlpha(SizeT<int>(40, 40), RectT<int>(10, 10, 30, 30));
    struct Case
    {
        int position;
        int want;
    };
    // Centre (G 2): 2 - 1.0607 = 0.939; inner: the fringe reaches 1 only, so
    // nothing.
    for (const Case& c : {Case{1, 239}, Case{0, 0}}) {
        // 0.9393 of 255 is 239.5, cut to 239. For the inner stroke the fringe would be 1 - 1.0607,
        // which is below 0 and ends there.
        std::unique_ptr<ColorStroke> e(strokeOf(3, 0, 50, c.position));
        EffectRun run(SizeT<int>(40, 40), DataStorage::TypeU8);
        run.apply(*e, *alpha, 1.0f, RectT<int>(10, 10, 30, 30));
        EXPECT_EQ(int(std::lround(unitAt(run.out, Channel::Alpha, 9, 9) * 255.0)), c.want) << c.position;
        // (30, 30) is the diagonal neighbour of the opposite corner, whose last opaque pixel is
        // (29, 29).
        EXPECT_EQ(int(std::lround(unitAt(run.out, Channel::Alpha, 30, 30) * 255.0)), c.want) << c.position;
    }
}

// Discs of several radii against the analytic distance to their edge: full
// coverage more than a pixel inside the band's full part, none more than a
// pixel outside the band.
TEST(EffectStrokeTest, BandsOnDiscsFollowTheAnalyticEdge)
{
    const SizeT<int> doc(160, 160);
    // The centre lies between the pixels, so the circle cuts them at many different offsets
    // instead of repeating itself in each quarter.
    const double cx = 80.3, cy = 79.6;
    const int size = 8;
    for (ChannelType type : {DataStorage::TypeU8, DataStorage::TypeU16, DataStorage::TypeF32})
        for (double r : {5.0, 12.5, 30.0, 60.0}) {
            // The alpha ramps over one pixel across the circle, so the 50 % crossing
            // is on it.
            const auto alpha = alphaOf(doc, type, [&](int x, int y) { return r - std::hypot(x - cx, y - cy) + 0.5; });
            // The ramp gives some alpha to pixels up to half a pixel outside the circle, so the
            // box is one pixel wider on each side. The right and bottom ends are exclusive and
            // need one more.
            const RectT<int> bounds(int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2);
            for (int position : {0, 1, 2}) {
                SCOPED_TRACE("type " + std::to_string(type) + " radius " + std::to_string(r) + " position "
                             + std::to_string(position));
                std::unique_ptr<ColorStroke> e(strokeOf(size, 0, 50, position));
                const double G = position == 1 ? (size + 1) * 0.5 : size;
                // The band in distance inside the edge (negative outside): [lo, hi],
                // its full part [fullLo, fullHi].
                double lo = 0, hi = G, fullLo = 0, fullHi = G - 1;
                // For Size 8 the inner band is 0 to 8 and full up to 7, the outer one is its
                // mirror image, and the centred one runs from -4.5 to 4.5 and is full between -3.5
                // and 3.5.
                if (position == 1) {
                    lo = -G;
                    fullLo = -(G - 1);
                } else if (position == 2) {
                    lo = -G;
                    hi = 0;
                    fullLo = -(G - 1);
                    fullHi = 0;
                }
                EffectRun run(doc, type);
                run.apply(*e, *alpha, 1.0f, bounds);
                int full = 0, checked = 0;
                for (int y = 0; y < doc.height; ++y)
                    for (int x = 0; x < doc.width; ++x) {
                        const double t = r - std::hypot(x - cx, y - cy);
                        const double c = unitAt(run.out, Channel::Alpha, x, y);
                        // Pixels within one pixel of a limit are judged by neither branch, as the
                        // result there depends on how the edge is found on the grid. For the inner
                        // stroke this asks for 1 where t is between 1 and 6 and for 0 below -1 or
                        // above 9.
                        if (t > fullLo + 1 && t < fullHi - 1) {
                            ASSERT_EQ(c, 1.0) << x << "," << y << " at " << t;
                            ++full;
                        } else if (t < lo - 1 || t > hi + 1) {
                            ASSERT_EQ(c, 0.0) << x << "," << y << " at " << t;
                            ++checked;
                        }
                    }
                // Both counts make sure that pixels were really judged. The smallest disc is the
                // tight case, since t stays below 5 inside it.
                EXPECT_GT(full, 0);
                EXPECT_GT(checked, 0);
            }
        }
}

// A separable Gaussian of the unit samples of a channel, in double precision.
std::vector<double> gaussianOf(const DataChannel& c, double sigma)
{
    // The kernel ends at four sigma, where the weight has fallen to exp(-8), about 0.0003 of the
    // peak. Sigma 2 gives R = 8 and 17 weights.
    const int w = c.size().width, h = c.size().height, R = int(std::ceil(4 * sigma));
    std::vector<double> k(std::size_t(2 * R + 1));
    double sum = 0;
    for (int i = -R; i <= R; ++i)
        sum += k[std::size_t(i + R)] = std::exp(-i * i / (2 * sigma * sigma));
    // With the weights summing to 1 an even area keeps its value although the tails are cut off.
    for (double& v : k)
        v /= sum;
    std::vector<double> a(std::size_t(w) * std::size_t(h)), b(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[std::size_t(y * w + x)] = unitAt(c, x, y);
    // Reads beyond the channel repeat its border sample.
    auto at = [&](const std::vector<double>& v, int x, int y) {
        return v[std::size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -R; i <= R; ++i)
                s += k[std::size_t(i + R)] * at(a, x + i, y);
            b[std::size_t(y * w + x)] = s;
        }
    // The second pass reads only b, so a is free to take the result.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -R; i <= R; ++i)
                s += k[std::size_t(i + R)] * at(b, x, y + i);
            a[std::size_t(y * w + x)] = s;
        }
    return a;
}

TEST(EffectStrokeTest, SmoothSixReachesSixPixelsFurtherAndBlursTheBandWithSigmaTwo)
{
    const SizeT<int> doc(120, 120);
    const auto alpha = squareAlpha(doc, RectT<int>(40, 40, 80, 80));
    const RectT<int> bounds(40, 40, 80, 80);
    for (int position : {0, 1, 2}) {
        SCOPED_TRACE(position);
        // The two differ in Smooth alone, so the soft stroke has to be the hard one blurred; the
        // hard output is what the reference Gaussian is fed with.
        std::unique_ptr<ColorStroke> hard(strokeOf(5, 0, 50, position)), soft(strokeOf(5, 6, 50, position));
        EffectRun a(doc, DataStorage::TypeF32), b(doc, DataStorage::TypeF32);
        a.apply(*hard, *alpha, 1.0f, bounds);
        b.apply(*soft, *alpha, 1.0f, bounds);
        // H is half the dirty margin.
        const int H = hard->ExpandSourceBounds(RectT<int>(0, 0, 0, 0), 1.0f).x1 / 2;
        // Smooth adds to the reach pixel for pixel. For the inner stroke of Size 5 the hard
        // rectangle starts at 40 - 6 = 34 and the soft one at 28.
        EXPECT_EQ(b.rect.x0, a.rect.x0 - 6);
        EXPECT_EQ(b.rect, RectT<int>(a.rect.x0 - 6, a.rect.y0 - 6, a.rect.x1 + 6, a.rect.y1 + 6));
        EXPECT_EQ(a.rect.x0, 40 - H);
        const std::vector<double> want = gaussianOf(*a.out.channelReadOnly(Channel::Alpha), 2.0);
        double worst = 0;
        for (int y = 0; y < doc.height; ++y)
            for (int x = 0; x < doc.width; ++x)
                worst
                    = std::max(worst, std::fabs(unitAt(b.out, Channel::Alpha, x, y) - want[std::size_t(y * 120 + x)]));
        // Bounds the largest deviation at a single pixel, not the average. The blur has to come
        // near the Gaussian, not equal it.
        EXPECT_LT(worst, 0.03);
    }
}

// 2500 columns are cut into blocks of 834, 834 and 832; every block reads its
// margin, so the result equals that of windows small enough for one block each.
TEST(EffectStrokeTest, AWideBoxCutIntoBlocksEqualsSingleBlocksBitForBit)
{
    const SizeT<int> doc(2500, 70);
    // A fixed seed, and the blobs are made once, so each type and position is tested on the same
    // shapes.
    std::mt19937 rng(5);
    std::vector<std::pair<double, double>> blobs;
    for (int i = 0; i < 40; ++i)
        blobs.push_back({double(rng() % 2500), 15.0 + double(rng() % 40)});
    for (ChannelType type : {DataStorage::TypeU8, DataStorage::TypeF32})
        for (int position : {0, 1, 2}) {
            SCOPED_TRACE("type " + std::to_string(type) + " position " + std::to_string(position));
            // A blob is full up to 6 px from its centre and falls to 0 at 9 px. Border 40
            // therefore puts its edge at 7.8 px, as (9 - 7.8) / 3 = 0.4. Where blobs overlap the
            // larger value counts.
            const auto alpha = alphaOf(doc, type, [&](int x, int y) {
                double v = 0;
                for (const auto& b : blobs)
                    v = std::max(v, 9.0 - std::hypot(x - b.first, y - b.second));
                return v / 3.0;
            });
            std::unique_ptr<ColorStroke> e(strokeOf(6, 0, 40, position));
            EffectRun whole(doc, type);
            whole.apply(*e, *alpha, 1.0f, RectT<int>(doc));
            for (int x = 0; x < 2500; x += 250) {
                const RectT<int> window(x, 0, x + 250, 70);
                ChannelsDirty dirty;
                dirty.Include(rgba(), window);
                // The bounds stay those of the whole document and the dirty area alone limits the
                // run to the window. Pixels outside the window are therefore not compared.
                EffectRun part(doc, type);
                part.apply(*e, *alpha, 1.0f, RectT<int>(doc), &dirty);
                for (int y = 0; y < 70; ++y)
                    for (int i = window.x0; i < window.x1; ++i)
                        ASSERT_EQ(unitAt(part.out, Channel::Alpha, i, y), unitAt(whole.out, Channel::Alpha, i, y))
                            << i << "," << y;
            }
        }
}

TEST(EffectStrokeTest, BeyondTheImageCountsAsTransparent)
{
    const SizeT<int> doc(40, 40);
    const auto alpha = squareAlpha(doc, RectT<int>(0, 0, 20, 40));
    struct Case
    {
        int position;
        int atBorder;
    };
    // The opaque area touches the left, top and bottom of the image. Inner and centred strokes are
    // drawn along those sides as along a normal edge. The outer stroke would lie beyond the image,
    // and even the fringe of 127 that it leaves on an opaque pixel beside an edge within the image
    // is not expected here.
    for (const Case& c : {Case{0, 255}, Case{1, 255}, Case{2, 0}}) {
        std::unique_ptr<ColorStroke> e(strokeOf(3, 0, 50, c.position));
        EffectRun run(doc, DataStorage::TypeU8);
        run.apply(*e, *alpha, 1.0f, RectT<int>(0, 0, 20, 40));
        for (int y = 5; y < 35; y += 5) {
            EXPECT_EQ(int(std::lround(unitAt(run.out, Channel::Alpha, 0, y) * 255)), c.atBorder) << c.position;
            // (10, 0) is on the top side and far from the edge at column 20, so it tests the rows
            // as the check before tests the columns.
            EXPECT_EQ(int(std::lround(unitAt(run.out, Channel::Alpha, 10, 0) * 255)), c.atBorder) << c.position;
            // The side inside the image is stroked in every position.
            EXPECT_GT(unitAt(run.out, Channel::Alpha, c.position == 2 ? 20 : 19, y), 0.0) << c.position;
        }
    }
}

TEST(EffectStrokeTest, TheRenderGrowsTheBoundsClearsTheMarginAndStopsOnCancel)
{
    const SizeT<int> doc(100, 100);
    const auto alpha = squareAlpha(doc, RectT<int>(40, 40, 60, 60));
    std::unique_ptr<ColorStroke> e(strokeOf(4, 2, 50, 1)); // H = 2 + 2 + 1
    struct Case
    {
        const char* what;
        RectT<int> bounds;
        bool emptyDirty;
        int cancel;
        RectT<int> grown;
        bool drawn;
    };
    // The rectangle has to grow even when nothing is drawn, for an empty dirty area as well as for
    // a cancel. In the clipped case the left and top would be -5 and are cut to 0.
    const Case cases[] = {
        {"drawn", RectT<int>(40, 40, 60, 60), false, 0, RectT<int>(35, 35, 65, 65), true},
        {"clipped to the level", RectT<int>(0, 0, 60, 60), false, 0, RectT<int>(0, 0, 65, 65), true},
        {"nothing dirty", RectT<int>(40, 40, 60, 60), true, 0, RectT<int>(35, 35, 65, 65), false},
        {"cancelled", RectT<int>(40, 40, 60, 60), false, 1, RectT<int>(35, 35, 65, 65), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectRun run(doc, DataStorage::TypeU8);
        // Starting from full alpha tells the outcomes apart: a cleared pixel reads 0 and an
        // untouched one 1.
        const unsigned char full = 255;
        run.out.channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(doc), &full);
        run.cancel = c.cancel;
        ChannelsDirty none;
        run.apply(*e, *alpha, 1.0f, c.bounds, c.emptyDirty ? &none : nullptr);
        EXPECT_EQ(run.rect, c.grown);
        // (40, 50) lies half a pixel inside the edge. It is in the band when the stroke is drawn
        // and still holds the fill when it is not, so the check fits every case.
        EXPECT_GT(unitAt(run.out, Channel::Alpha, 40, 50), 0.9);
        // Inside the shape beyond the band and outside it: cleared when drawn, kept
        // otherwise.
        EXPECT_EQ(unitAt(run.out, Channel::Alpha, 50, 50), c.drawn ? 0.0 : 1.0);
        // In the first case (10, 10) is outside the grown rectangle of 35 to 65, so drawing has to
        // clear the alpha there as well.
        EXPECT_EQ(unitAt(run.out, Channel::Alpha, 10, 10), c.drawn ? 0.0 : 1.0);
    }
}

TEST(EffectStrokeTest, OnlyEightSixteenBitAndFloatAlphaGetAStroke)
{
    const SizeT<int> doc(50, 50);
    const DataChannel wide(OpTest::makeChannel(50, 50, DataStorage::TypeF64, std::vector<double>(2500, 1.0)));
    std::unique_ptr<ColorStroke> e(strokeOf(4, 0, 50, 1));
    EffectRun run(doc, DataStorage::TypeU8);
    run.apply(*e, wide, 1.0f, RectT<int>(10, 10, 20, 20));
    // Unlike an empty dirty area or a cancel, a sample type that gets no stroke leaves the
    // rectangle as it was.
    EXPECT_EQ(run.rect, RectT<int>(10, 10, 20, 20));
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 50; x += 7)
            ASSERT_EQ(unitAt(run.out, Channel::Alpha, x, y), 0.0);
}

TEST(EffectStrokeTest, RescalingRoundsHalfAwayAndClampsAndApplyLeavesTheStoredBlock)
{
    struct Case
    {
        float factor;
        int size, smooth;
        int wantSize, wantSmooth;
    };
    // 0.5 * 1 = 0.5 becomes 1 and 0.5 * 3 = 1.5 becomes 2. Doubling 150 and 30 gives 300 and 60,
    // cut to 200 and 50. 0.01 * 10 = 0.1 is held at the minimum Size of 1, while Smooth may become
    // 0.
    const Case cases[] = {
        {0.5f, 1, 1, 1, 1}, {0.5f, 3, 0, 2, 0}, {2.0f, 150, 30, 200, 50}, {0.01f, 10, 5, 1, 0}, {1.0f, 10, 5, 10, 5},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ColorStroke> e(strokeOf(c.size, c.smooth, 10, 1));
        e->RescaleParameters(c.factor);
        EXPECT_EQ(e->params().Size, c.wantSize) << c.factor << " " << c.size;
        EXPECT_EQ(e->params().Smooth, c.wantSmooth) << c.factor << " " << c.smooth;
    }
    const auto alpha = squareAlpha(SizeT<int>(60, 60), RectT<int>(20, 20, 40, 40));
    for (float scale : {1.0f, 0.5f}) {
        std::unique_ptr<ColorStroke> e(strokeOf(7, 3, 10, 1));
        // The run works with sizes scaled for the level. If it wrote them back, each rendering at
        // a reduced scale would shrink the stroke further, which the comparison with this copy
        // would show.
        const std::unique_ptr<ColorStroke> before(static_cast<ColorStroke*>(e->Clone()));
        EffectRun run(SizeT<int>(60, 60), DataStorage::TypeU8);
        // At scale 0.5 the sizes 7 and 3 become 3.5 and 1.5 and round to 4 and 2, so the reach is
        // 2.5 + 2 + 1 = 5.5, cut to 5.
        run.apply(*e, *alpha, scale, RectT<int>(20, 20, 40, 40));
        EXPECT_TRUE(e->IsEqualParameters(before.get())) << scale;
        // At 0.5 the reach is 2 + 2 + 1 (Size 4, Smooth 2), at full size 3 + 4 + 1.
        const int H = scale == 1.0f ? 8 : 5;
        EXPECT_EQ(run.rect, RectT<int>(20 - H, 20 - H, 40 + H, 40 + H)) << scale;
    }
}

// Parameters read from a file may lie outside the panel's ranges: they count as
// clamped, and a position the stroke does not know draws nothing.
TEST(EffectStrokeTest, OutOfRangeParametersCountAsClampedAndAnUnknownPositionDrawsNothing)
{
    const SizeT<int> doc(60, 60);
    const auto alpha = squareAlpha(doc, RectT<int>(20, 20, 40, 40));
    struct Case
    {
        const char* what;
        int size, smooth, border, position;
        int cSize, cSmooth, cBorder;
    };
    // The last three columns are what the given size, smooth and border have to count as.
    const Case cases[] = {
        {"border 0", 4, 0, 0, 0, 4, 0, 1},
        {"border 100", 4, 0, 100, 1, 4, 0, 99},
        {"huge size", 1 << 30, 0, 50, 2, 200, 0, 50},
        {"negative size", -5, 0, 50, 0, 1, 0, 50},
        {"huge smooth", 3, 1 << 28, 50, 1, 3, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ColorStroke> wild(strokeOf(c.size, c.smooth, c.border, c.position));
        std::unique_ptr<ColorStroke> tame(strokeOf(c.cSize, c.cSmooth, c.cBorder, c.position));
        EffectRun a(doc, DataStorage::TypeU8), b(doc, DataStorage::TypeU8);
        a.apply(*wild, *alpha, 1.0f, RectT<int>(20, 20, 40, 40));
        b.apply(*tame, *alpha, 1.0f, RectT<int>(20, 20, 40, 40));
        EXPECT_EQ(a.rect, b.rect);
        EXPECT_EQ(samePlane(a.out, b.out), "");
        // The scale of 0.5 shows that clamping comes before scaling. 1 << 30 has to become 200 and
        // then 100, as for the tame stroke; scaled first, it would still be cut to 200 and the
        // margins would differ.
        EXPECT_EQ(wild->ExpandSourceBounds(RectT<int>(0, 0, 1, 1), 0.5f),
                  tame->ExpandSourceBounds(RectT<int>(0, 0, 1, 1), 0.5f));
    }
    // The relief effects fall back to a position of their own in this case, but the stroke has to
    // leave the alpha at 0.
    for (int position : {-1, 3, 77}) {
        std::unique_ptr<ColorStroke> e(strokeOf(4, 0, 50, position));
        EffectRun run(doc, DataStorage::TypeU8);
        run.apply(*e, *alpha, 1.0f, RectT<int>(20, 20, 40, 40));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(unitAt(run.out, Channel::Alpha, x, y), 0.0) << position;
    }
}

TEST(EffectStrokeTest, DirtyAreaGrowsByTheMarginAndAddsAlpha)
{
    std::unique_ptr<ColorStroke> e(strokeOf(7, 3, 10, 1)); // M = 16
    const RectT<int> bounds(0, 0, 500, 500);
    ChannelsDirty dirty;
    dirty.Include(ChannelSet{Channel::Red}, RectT<int>(100, 100, 110, 110));
    // The dirty area is changed in place. Each side moves by 16, to 84 and 126, for Green too
    // although only Red was marked. Alpha is not among the channels passed in and still has to be
    // added, because a stroke changes the layer's opacity.
    e->EvalLayerDirty(bounds, ChannelSet{Channel::Red, Channel::Green}, dirty);
    EXPECT_TRUE(dirty.channels.contains(Channel::Alpha));
    EXPECT_EQ(dirty[Channel::Alpha].BoundsBox(), RectT<int>(84, 84, 126, 126));
    EXPECT_EQ(dirty[Channel::Green].BoundsBox(), RectT<int>(84, 84, 126, 126));
    // Grown outside the bounds: nothing, and no Alpha.
    ChannelsDirty far;
    // 700 - 16 = 684 is still beyond 500, so clipping leaves nothing.
    far.Include(ChannelSet{Channel::Red}, RectT<int>(700, 700, 710, 710));
    e->EvalLayerDirty(bounds, ChannelSet{Channel::Red}, far);
    EXPECT_FALSE(far.channels.contains(Channel::Alpha));
}

// ---------------------------------------------------------------------------------------------
// The combiner

TEST(EffectStrokeTest, TheCombinerBlendsAtFullStrengthAndSetsTheAlphaToItsOpacity)
{
    // 130 x 70: whole uniform tiles and partial ones.
    const SizeT<int> size(130, 70);
    const RectT<int> stroked(0, 0, 100, 70);
    struct Case
    {
        LayerCombiner::eMode mode;
        bool colourChanges;
    };
    // PassThrough shows that the combiner's two jobs are separate: the colour stays as it was
    // while the alpha is still replaced.
    for (const Case& c : {Case{LayerCombiner::Normal, true}, Case{LayerCombiner::PassThrough, false}}) {
        SCOPED_TRACE(c.mode);
        PixelPlane dst(rgba(), DataStorage::TypeU8, size, {});
        const unsigned char grey = 100, a200 = 200, a255 = 255, full = 255;
        for (Channel ch : {Channel::Red, Channel::Green, Channel::Blue})
            dst.channelReadWrite(ch)->fillRect(RectT<int>(size), &grey);
        // Two different alphas lie below the stroke and both have to end at 127. An ordinary union
        // of 200 with an opacity of 0.5 would give about 227 instead.
        dst.channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(0, 0, 130, 35), &a200);
        dst.channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(0, 35, 130, 70), &a255);
        PixelPlane src(rgba(), DataStorage::TypeU8, size, {});
        src.channelReadWrite(Channel::Red)->fillRect(RectT<int>(size), &full);
        src.channelReadWrite(Channel::Alpha)->fillRect(stroked, &full);
        StrokeCombiner combiner;
        combiner.SetMode(c.mode);
        combiner.SetOpacityCoeff(0.5f);
        // The copy is the one that gets applied, so mode and opacity have to survive Clone, and
        // the copy must still be a StrokeCombiner although it is held through the base class.
        std::unique_ptr<LayerCombiner> clone(static_cast<LayerCombiner*>(combiner.Clone()));
        ASSERT_TRUE(qobject_cast<StrokeCombiner*>(clone.get()));
        ChannelSet colours{Channel::Red, Channel::Green, Channel::Blue};
        Detail::tRegion<int> all;
        all = RectT<int>(size);
        clone->Apply(dst, all, src, PointT<int>(0, 0), colours, src.channelReadOnly(Channel::Alpha), false);
        // Columns 99 and 100 are the last stroked and the first free one. Rows 30 and 40 lie on
        // either side of the change from alpha 200 to 255.
        for (int y : {3, 30, 40, 69})
            for (int x : {0, 63, 64, 99, 100, 129}) {
                const bool under = stroked.contains(x, y);
                const int was = y < 35 ? 200 : 255;
                EXPECT_EQ(int(std::lround(unitAt(dst, Channel::Alpha, x, y) * 255)), under ? 127 : was)
                    << x << "," << y;
                // The opacity of 0.5 does not weaken the colour, so red reaches 255 and green 0.
                // It only goes into the alpha, where 127.5 is cut to 127.
                const int red = under && c.colourChanges ? 255 : 100;
                EXPECT_EQ(int(std::lround(unitAt(dst, Channel::Red, x, y) * 255)), red) << x << "," << y;
                EXPECT_EQ(int(std::lround(unitAt(dst, Channel::Green, x, y) * 255)),
                          under && c.colourChanges ? 0 : 100);
            }
    }
}

TEST(EffectStrokeTest, TheBlockAlwaysHoldsAStrokeCombinerAndCopiesOwnTheirs)
{
    // With a plain LayerCombiner in the block the alpha rule tested above would be lost, so the
    // type is checked after construction and again after Clone.
    ColorStroke a;
    ASSERT_TRUE(qobject_cast<StrokeCombiner*>(a.GetCombiner().get()));
    a.rwParams().combiner->SetOpacityCoeff(0.3f);
    std::unique_ptr<ColorStroke> b(static_cast<ColorStroke*>(a.Clone()));
    ASSERT_TRUE(qobject_cast<StrokeCombiner*>(b->GetCombiner().get()));
    // Two separate objects with equal contents: the comparison has to look at what the combiner
    // holds, or a copy would never equal its original.
    EXPECT_NE(a.GetCombiner().get(), b->GetCombiner().get());
    EXPECT_TRUE(a.params() == b->params());
    EXPECT_TRUE(a.IsEqualParameters(b.get()));
    // This is false for the relief effects and true here, as the stroke changes the opacity that
    // an effect after it may see.
    EXPECT_TRUE(a.IsChangedSourceAlpha());
    b->rwParams().Spare = 7;
    EXPECT_FALSE(a.IsEqualParameters(b.get()));
}

// ---------------------------------------------------------------------------------------------
// Through the scene graph

// A green square (30..70) with a red outer stroke of 6 over white: the stroked
// shape is 24..76.
PixelPlane strokedOverWhite(const std::vector<shared_ptr<LayerEffect>>& effects, ChannelType type = DataStorage::TypeU8)
{
    const SizeT<int> doc(100, 100);
    auto layer = solidLayer(2, doc, RectT<int>(30, 30, 70, 70), {0, 255, 0}, type);
    // Appended in the order given, which decides whether an inner shadow comes before or after the
    // stroke.
    for (const auto& e : effects)
        layer->AddEffect(e, -1);
    auto backdrop = solidLayer(1, doc, RectT<int>(doc), {255, 255, 255}, type);
    return composeFresh(documentWith(doc, {layer, backdrop}, type));
}

shared_ptr<LayerEffect> redOuterStroke()
{
    auto* s = strokeOf(6, 0, 50, 2);
    s->rwParams().color = DataStorage::ColorExchange(QColor(Qt::red));
    return shared_ptr<LayerEffect>(s);
}

// Light from angle 0, the shadows 10 px to the left, hard.
shared_ptr<LayerEffect> innerShadow()
{
    auto* s = new InnerShadow();
    s->rwParams().Angle = 0;
    // Normal mode at full opacity makes shadowed pixels plain black, so one sample tells whether
    // the shadow covers a pixel.
    s->rwParams().combiner->SetMode(LayerCombiner::Normal);
    s->rwParams().combiner->SetOpacityCoeff(1.0f);
    return shared_ptr<LayerEffect>(s);
}

shared_ptr<LayerEffect> dropShadow()
{
    auto* s = new DropShadow();
    s->rwParams().Angle = 0;
    s->rwParams().combiner->SetMode(LayerCombiner::Normal);
    s->rwParams().combiner->SetOpacityCoeff(1.0f);
    return shared_ptr<LayerEffect>(s);
}

// Exact colours are asked for only where the coverage is full: row 74 lies 4.5 px from the edge at
// 70, and 6 - 4.5 is above 1. Row 75 gets half coverage, which in 8 bits is 127 / 255 = 0.498 and
// just within the tolerance of 0.002.
TEST(EffectStrokeTest, ThroughTheSceneGraphTheStrokeWidensTheLayer)
{
    for (ChannelType type : {DataStorage::TypeU8, DataStorage::TypeU16, DataStorage::TypeF32}) {
        SCOPED_TRACE(type);
        const PixelPlane p = strokedOverWhite({redOuterStroke()}, type);
        auto rgb = [&](int x, int y) {
            return std::array<double, 3>{unitAt(p, Channel::Red, x, y), unitAt(p, Channel::Green, x, y),
                                         unitAt(p, Channel::Blue, x, y)};
        };
        using A = std::array<double, 3>;
        EXPECT_EQ(rgb(50, 50), (A{0, 1, 0}));
        EXPECT_EQ(rgb(27, 50), (A{1, 0, 0}));
        EXPECT_EQ(rgb(72, 50), (A{1, 0, 0}));
        EXPECT_EQ(rgb(50, 74), (A{1, 0, 0}));
        // 5.5 from the edge: half the band's end.
        EXPECT_NEAR(unitAt(p, Channel::Green, 50, 75), 0.5, 0.002);
        EXPECT_EQ(rgb(20, 50), (A{1, 1, 1}));
    }
}

// The inner shadow fills the part of a shape that the same shape moved 10 px to the left leaves
// uncovered. The stroked shape ends at 76 and its moved copy at 66; the layer's own shape ends at
// 70 and its copy at 60. Columns 73 and 63 each lie in one of these ranges alone, so they tell
// which opacity was used.
TEST(EffectStrokeTest, AnInnerShadowAfterTheStrokeSeesTheStrokedOpacityADropShadowDoesNot)
{
    using A = std::array<double, 3>;
    auto rgb = [](const PixelPlane& p, int x, int y) {
        return A{unitAt(p, Channel::Red, x, y), unitAt(p, Channel::Green, x, y), unitAt(p, Channel::Blue, x, y)};
    };
    // Inner shadow in [66, 76) on the stroked shape, in [60, 70) on the layer's
    // own.
    const PixelPlane after = strokedOverWhite({redOuterStroke(), innerShadow()});
    EXPECT_EQ(rgb(after, 73, 50), (A{0, 0, 0}));
    EXPECT_EQ(rgb(after, 63, 50), (A{0, 1, 0}));
    // With the shadow first, column 73 is covered by the stroke alone and column 63 lies in the
    // shadow of the layer's own edge.
    const PixelPlane before = strokedOverWhite({innerShadow(), redOuterStroke()});
    EXPECT_EQ(rgb(before, 73, 50), (A{1, 0, 0}));
    EXPECT_EQ(rgb(before, 63, 50), (A{0, 0, 0}));
    // The drop shadow of the layer's own shape lies in [20, 60): seen left of the
    // stroke at 21, not at 15, where the stroked shape's would be.
    const PixelPlane dropped = strokedOverWhite({redOuterStroke(), dropShadow()});
    EXPECT_EQ(rgb(dropped, 21, 50), (A{0, 0, 0}));
    EXPECT_EQ(rgb(dropped, 15, 50), (A{1, 1, 1}));
}

} // namespace
} // namespace Nurvo::Test::Effects

namespace Nurvo::Test::Effects {
namespace {

// ---------------------------------------------------------------------------------------------
// Incremental evaluation

const SizeT<int> kEditDoc(200, 140);

// A layer with a stroke, an inner shadow that reads the stroked opacity, a drop shadow that does
// not and a bevel over the blended layer, over a backdrop, under random edits.
class StrokedDocument
{
public:
    // The generator is kept by reference and has to outlive this object.
    explicit StrokedDocument(std::mt19937& rng)
        : m_rng(rng)
    {
        m_layer = solidLayer(2, kEditDoc, RectT<int>(110, 30, 190, 100), {30, 100, 220});
        // The order of the AddEffect calls matters: edit() takes the stroke as effect 1 and the
        // bevel as effect 3 and casts them without a check.
        m_layer->AddEffect(shared_ptr<LayerEffect>(new DropShadow()), -1);
        auto stroke = redOuterStroke();
        static_cast<ColorStroke&>(*stroke).rwParams().combiner->SetOpacityCoeff(0.6f);
        m_layer->AddEffect(stroke, -1);
        m_layer->AddEffect(shared_ptr<LayerEffect>(new InnerShadow()), -1);
        auto* bevel = new Document::Bevel();
        bevel->rwParams().Size = 8;
        bevel->rwParams().Smooth = 2;
        m_layer->AddEffect(shared_ptr<LayerEffect>(bevel), -1);
        m_backdrop = solidLayer(1, kEditDoc, RectT<int>(kEditDoc), {240, 230, 200});
    }

    // Each call makes a new document around the current layer. edit() puts a copy in the layer's
    // place, so documents handed out before keep the old one.
    shared_ptr<Document::DocumentData> doc() const { return documentWith(kEditDoc, {m_layer, m_backdrop}); }

    // Makes one random change and returns its name for the failure message. The layer may still
    // belong to a document that a graph was built from, so the change goes to a copy, and the copy
    // becomes the current layer at the end.
    std::string edit()
    {
        shared_ptr<RasterLayer> copy(new RasterLayer(*m_layer));
        std::string name;
        switch (m_rng() % 5) {
        case 0: {
            SharedPtr<PixelPlane> plane(new PixelPlane(copy->RasterPlane()));
            // The rectangle ends at 179 + 20 = 199 and 119 + 15 = 134 at most, so it stays within
            // 200 by 140.
            const int x = int(m_rng() % 180), y = int(m_rng() % 120);
            // About half of the patches are fully opaque. The others take a random alpha, which
            // can also erase.
            const unsigned char value = static_cast<unsigned char>(m_rng() % 2 ? 255 : m_rng() % 256);
            plane->channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(x, y, x + 20, y + 15), &value);
            copy->SetPlane(plane);
            name = "paint";
            break;
        }
        case 1:
            // Moves add up over the edits, each by -20 to 20 across and -15 to 15 down, so the
            // layer can come to lie partly outside the document.
            copy->SetOffset(copy->Offset() + PointT<int>(int(m_rng() % 41) - 20, int(m_rng() % 31) - 15));
            name = "move";
            break;
        case 2: {
            // About one parameter edit in three goes to the bevel, the rest to the stroke.
            if (m_rng() % 3 == 0) {
                auto* b = static_cast<Document::Bevel*>(copy->rwEffect(3)->ExclusiveData());
                b->rwParams().Angle = int(m_rng() % 360);
                b->rwParams().Size = 1 + int(m_rng() % 15);
                name = "bevel parameter";
                break;
            }
            auto* s = static_cast<ColorStroke*>(copy->rwEffect(1)->ExclusiveData());
            // The values drawn here lie within the accepted ranges; clamping and unknown positions
            // have a test of their own.
            switch (m_rng() % 4) {
            case 0: s->rwParams().Size = 1 + int(m_rng() % 12); break;
            case 1: s->rwParams().Smooth = int(m_rng() % 5); break;
            case 2: s->rwParams().Position = int(m_rng() % 3); break;
            default: s->rwParams().Border = 1 + int(m_rng() % 99); break;
            }
            name = "stroke parameter";
            break;
        }
        case 3: {
            // Puts an equal copy in an effect's place. The object is new, but the picture must not
            // change.
            const std::size_t i = m_rng() % copy->Effects().size();
            *copy->rwEffect(int(i)) = shared_ptr<LayerEffect>(static_cast<LayerEffect*>(copy->Effects()[i]->Clone()));
            name = "equal clone";
            break;
        }
        default: {
            const std::size_t i = m_rng() % copy->Effects().size();
            LayerEffect* e = copy->rwEffect(int(i))->ExclusiveData();
            // Flips the flag instead of setting it, so a later edit can switch the same effect on
            // again.
            e->SetDisabled(!e->IsDisabled());
            name = "toggle disabled";
            break;
        }
        }
        m_layer = copy;
        return name;
    }

private:
    std::mt19937& m_rng;
    shared_ptr<RasterLayer> m_layer;
    shared_ptr<RasterLayer> m_backdrop;
};

TEST(EffectStrokeTest, RandomEditsEqualAGraphBuiltFromScratch)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        StrokedDocument edited(rng);
        // One graph lives through all 25 edits of a seed, so a stale result from an earlier step
        // would show against composeFresh, which starts without a past.
        cSceneGraph graph;
        graph.BuildTree(edited.doc(), 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        std::string history;
        for (int step = 0; step < 25; ++step) {
            // The message lists each edit since the start, because a wrong pixel may stem from a
            // step well before the one that shows it.
            history += edited.edit() + "; ";
            const auto doc = edited.doc();
            // The graph has to take in the new document and be validated before its composite can
            // be compared.
            graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
            graph.Validate(Document::SGValidateFull);
            ASSERT_EQ(samePlane(graph.CompositeCache().levels()[0].plane(), composeFresh(doc)), "")
                << "seed " << seed << ": " << history;
        }
    }
}

TEST(EffectStrokeTest, ACancelAtAnyPollingPointLeavesTheNextEvaluationUnchanged)
{
    // No edit is made here, so the document stays as constructed and the generator only serves the
    // constructor.
    std::mt19937 rng(3);
    StrokedDocument edited(rng);
    const auto doc = edited.doc();
    expectEveryCancelPointSettles(doc, 10);
}

} // namespace
} // namespace Nurvo::Test::Effects

namespace Nurvo::Test::Effects {
namespace {

// Painting the layer (inside its shape, or away from it so that its bounds
// grow) recomposes only what changed, and the unchanged rest of the layer keeps
// its pixels.
TEST(EffectStrokeTest, APaintedStrokedLayerKeepsItsUntouchedPixels)
{
    // The first rectangle lies inside the layer's 110 to 190 by 30 to 100. The second ends at 79,
    // 31 px left of the layer, so the bounds have to grow from 110 to 59, and its 6 px stroke does
    // not meet the layer's.
    for (const RectT<int>& paint : {RectT<int>(140, 50, 150, 60), RectT<int>(59, 84, 79, 99)}) {
        auto layer = solidLayer(2, kEditDoc, RectT<int>(110, 30, 190, 100), {30, 100, 220});
        layer->AddEffect(redOuterStroke(), -1);
        auto backdrop = solidLayer(1, kEditDoc, RectT<int>(kEditDoc), {240, 230, 200});
        cSceneGraph graph;
        graph.BuildTree(documentWith(kEditDoc, {layer, backdrop}), 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        // Layer and plane are copied before painting, so the document that the graph was built
        // from keeps its pixels.
        shared_ptr<RasterLayer> copy(new RasterLayer(*layer));
        SharedPtr<PixelPlane> plane(new PixelPlane(copy->RasterPlane()));
        const unsigned char value = 255;
        plane->channelReadWrite(Channel::Alpha)->fillRect(paint, &value);
        copy->SetPlane(plane);
        const auto doc = documentWith(kEditDoc, {copy, backdrop});
        graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        EXPECT_EQ(samePlane(graph.CompositeCache().levels()[0].plane(), composeFresh(doc)), "") << paint.x0;
        // An equal picture is not enough: after a full validation no channel may still be marked
        // dirty.
        EXPECT_TRUE(graph.CompositeCache().levels()[0].dirty().channels.isEmpty());
    }
}

} // namespace
} // namespace Nurvo::Test::Effects
