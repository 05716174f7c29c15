/*
 * Traces selection masks into outlines and checks the geometry that results: the pixels the lines
 * cover, the split into groups, the scaling and the area to redraw. Most tests paint a Raster,
 * wrap it as a channel, trace it with Init and then map the shapes to viewport points with
 * Transform, whose groups are read afterwards. A group holds either one connected strip or loose
 * segment pairs, so the helpers accept both. Expected values come from the raster or from
 * hand-computed boxes, not from the tracer.
 */
#include "gpu/decorations/VectorSelection.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/plane/PixelPlane.h"

#include "datastorage/channel/DenseChannelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;
using Nurvo::tAffineTransform;
using Rect = Nurvo::Detail::RectT<int>;
using PointF = Nurvo::Detail::PointT<float>;

namespace {

// An 8-bit mask stored row by row. Values from 128 up are inside and values up to 127 are outside,
// the same threshold the tracer is held to.
struct Raster
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> values;

    Raster(int w, int h) : width(w), height(h), values(std::size_t(w) * h, 0) {}
    // No bounds check: x and y must lie in the raster, so callers clip their loops first. In a
    // raster 10 wide, (2, 1) is element 12.
    unsigned char& at(int x, int y) { return values[std::size_t(y) * width + x]; }
    // Coordinates off the raster count as outside, and are rejected before the element is read.
    // That lets borderPixels() probe neighbours at -1 or at width without a special case.
    bool inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && values[std::size_t(y) * width + x] > 127;
    }
    // Inside pixels with an outside pixel (or the raster's edge) among their eight neighbours.
    std::set<std::pair<int, int>> borderPixels() const
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!inside(x, y))
                    continue;
                bool border = false;
                // The pixel itself is probed too, which changes nothing as it is known to be
                // inside. A lone 4 x 3 block yields 10 border pixels: all but the two in the
                // middle of its centre row.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        border = border || !inside(x + dx, y + dy);
                if (border)
                    out.insert({x, y});
            }
        return out;
    }
    DataChannel channel() const { return NurvoTest::denseChannel(width, height, values, TypeU8); }
};

tAffineTransform<double> zoom(double s, double dx = 0, double dy = 0)
{
    // Scales first, then shifts: with s = 2, dx = 3 and dy = 4 the point (5, 5) lands on (13, 14).
    return tAffineTransform<double>(s, 0, 0, s, dx, dy);
}

// Points of every group as drawn: strips as they are, segments by their end points.
std::vector<PointF> drawnPoints(const cVectorSelection& set)
{
    // A corner shared by two segments is listed twice but only once in a strip, so point counts
    // compare only between sets drawn in the same form.
    std::vector<PointF> out;
    for (const auto& g : set) {
        out.insert(out.end(), g.strip.begin(), g.strip.end());
        out.insert(out.end(), g.segments.begin(), g.segments.end());
    }
    return out;
}

// Pixels crossed by the drawn lines at zoom 1 (the lines run along rows, columns or diagonals).
std::set<std::pair<int, int>> linePixels(const std::vector<PointF>& a, const std::vector<PointF>& b, bool strip)
{
    std::set<std::pair<int, int>> out;
    auto walk = [&](PointF p, PointF q) {
        const int x0 = int(p.x), y0 = int(p.y), x1 = int(q.x), y1 = int(q.y);
        // The longer axis sets the number of steps, so no step skips a pixel: from (2, 1) to (5,
        // 1) n is 3 and the columns 2, 3, 4 and 5 are collected. Equal ends give n = 0 and one
        // pixel, and the ternaries below then avoid a division by zero.
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i)
            out.insert({x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0)});
    };
    if (strip) {
        // The last point is walked to itself, so the end is not joined to the start; a closed
        // outline has to repeat its first point to be covered.
        for (std::size_t i = 0; i < a.size(); ++i)
            walk(a[i], a[i + 1 < a.size() ? i + 1 : i]);
    }
    // Each pair is a line of its own, and the gap between one pair and the next is not walked.
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        walk(b[i], b[i + 1]);
    return out;
}

// Shapes with random blobs and holes, thin lines and values on both sides of the threshold.
Raster randomMask(unsigned seed, int w, int h)
{
    // A seed repeats its mask from run to run, but the standard leaves the distributions'
    // algorithm open, so another standard library may draw other shapes. The checks must hold for
    // whatever picture comes out.
    std::mt19937 rng(seed);
    Raster m(w, h);
    std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1), pr(1, 12);
    for (int blob = 0; blob < 12; ++blob) {
        const int cx = px(rng), cy = py(rng), r = pr(rng);
        // The values repeat every six blobs as 255, 128, 0, 128, 255, 0. The zeros come between
        // the others so that they can cut holes into shapes already painted.
        const unsigned char v = (blob % 3 == 2) ? 0 : (blob % 2 ? 128 : 255);
        // Clipped rather than kept away from the edge, so shapes may end at the raster's border,
        // where the outline has no outside pixel to run against.
        for (int y = std::max(0, cy - r); y < std::min(h, cy + r + 1); ++y)
            for (int x = std::max(0, cx - r); x < std::min(w, cx + r + 1); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    m.at(x, y) = v;
    }
    // The full-length lines follow the blobs so that no zero blob cuts them; only the 127 block
    // further down still can.
    const int ly = py(rng);
    for (int x = 0; x < w; ++x)
        m.at(x, ly) = 200; // a one-pixel line
    const int lx = px(rng);
    for (int y = 0; y < h; ++y)
        m.at(lx, y) = 128; // just inside
    const int bx = px(rng), by = py(rng);
    for (int y = by; y < std::min(h, by + 5); ++y)
        for (int x = bx; x < std::min(w, bx + 5); ++x)
            m.at(x, y) = 127; // just outside
    // Pixels that touch only at a corner are joined: there the traced outline passes the
    // corner on one side of it, a pixel off the border.
    for (bool changed = true; changed;) {
        // Filling one corner can create a new contact with pixels already scanned, so passes
        // repeat until one changes nothing. Pixels only turn from outside to inside here, so the
        // loop ends.
        changed = false;
        for (int y = 0; y + 1 < h; ++y)
            for (int x = 0; x + 1 < w; ++x) {
                const bool a = m.inside(x, y), b = m.inside(x + 1, y), c = m.inside(x, y + 1), d = m.inside(x + 1, y + 1);
                // True when one diagonal of the 2 x 2 cell is inside and the other outside. Both
                // outside pixels are raised: with a and d inside these are (x + 1, y) and (x, y +
                // 1), and the whole cell ends up inside.
                if (a == d && b == c && a != b) {
                    m.at(a ? x + 1 : x, y) = 255;
                    m.at(a ? x : x + 1, y + 1) = 255;
                    changed = true;
                }
            }
    }
    return m;
}

TEST(SelectionOutline, AtZoomOneTheOutlinesCoverExactlyTheBorderPixels)
{
    // Sizes beyond one tile put shapes across tile borders.
    const struct
    {
        unsigned seed;
        int w, h;
    } cases[] = {{1, 40, 30}, {2, 300, 270}, {3, 64, 257}, {4, 513, 20}, {5, 129, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const Raster m = randomMask(c.seed, c.w, c.h);
        const DataChannel ch = m.channel();
        cVectorSelection set;
        ASSERT_TRUE(set.Init(&ch));
        set.Transform(Rect(0, 0, c.w, c.h), Rect(0, 0, c.w, c.h), zoom(1));
        std::set<std::pair<int, int>> covered;
        for (const auto& g : set) {
            // Strips can be requested for every group, because an empty strip adds no pixels.
            const auto p = linePixels(g.strip, g.segments, true);
            covered.insert(p.begin(), p.end());
            for (const auto& q : p) {
                EXPECT_TRUE(g.screen.contains(q.first, q.second)) << q.first << "," << q.second;
            }
        }
        // Single-pixel shapes have one point and draw nothing; they are still border pixels.
        std::set<std::pair<int, int>> expected = m.borderPixels();
        for (const auto& s : set.Shapes())
            if (s.count <= 1)
                expected.erase({s.x0, s.y0});
        std::vector<std::pair<int, int>> extra, missing;
        // The difference is taken both ways, so a line off the border and a border pixel without a
        // line are reported apart. The algorithm needs sorted ranges, which std::set provides.
        std::set_difference(covered.begin(), covered.end(), expected.begin(), expected.end(), std::back_inserter(extra));
        std::set_difference(expected.begin(), expected.end(), covered.begin(), covered.end(), std::back_inserter(missing));
        EXPECT_TRUE(extra.empty()) << "off the border: " << (extra.empty() ? 0 : extra[0].first) << ","
                                   << (extra.empty() ? 0 : extra[0].second) << " of " << extra.size();
        EXPECT_TRUE(missing.empty()) << "border not drawn: " << (missing.empty() ? 0 : missing[0].first) << ","
                                     << (missing.empty() ? 0 : missing[0].second) << " of " << missing.size();
    }
}

TEST(SelectionOutline, NothingAboveTheThresholdGivesNoOutline)
{
    // The values 127 and 128 pin the threshold from both sides; Init must return false when no
    // pixel passes it.
    const struct
    {
        unsigned char value;
        bool outline;
    } cases[] = {{0, false}, {127, false}, {128, true}, {255, true}};
    for (const auto& c : cases) {
        Raster m(20, 20);
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 15; ++x)
                m.at(x, y) = c.value;
        const DataChannel ch = m.channel();
        cVectorSelection set;
        EXPECT_EQ(set.Init(&ch), c.outline) << int(c.value);
        EXPECT_EQ(set.GroupsBounds().isEmpty(), !c.outline);
        if (c.outline) {
            // Bounds end one past the last pixel: the block fills 5 to 14 on both axes, which
            // gives 5 to 15.
            EXPECT_EQ(set.GroupsBounds(), Nurvo::Detail::RectT<double>(5, 5, 15, 15));
        }
    }
}

TEST(SelectionOutline, OtherSampleTypesAndPlanesAreTracedToo)
{
    Raster m(16, 16);
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 9; ++x)
            m.at(x, y) = 255;
    const DataChannel u8 = m.channel();
    const DataChannel u16(u8, TypeU16);
    cVectorSelection fromU16;
    ASSERT_TRUE(fromU16.Init(&u16));
    // The wider samples must give the block's own bounds, columns 3 to 8 and rows 2 to 5, so the
    // threshold has to follow the sample type.
    EXPECT_EQ(fromU16.GroupsBounds(), Nurvo::Detail::RectT<double>(3, 2, 9, 6));

    // A plane with alpha and mask: the first special channel is traced.
    PixelPlane plane(u8, Alpha);
    plane.addChannel(Nurvo::DataStorage::Mask, TypeU8);
    cVectorSelection fromPlane;
    ASSERT_TRUE(fromPlane.Init(&plane));
    EXPECT_EQ(fromPlane.GroupsBounds(), Nurvo::Detail::RectT<double>(3, 2, 9, 6));

    cVectorSelection none;
    // A null channel counts as success with no shapes, unlike a channel traced without a hit. The
    // cast selects the channel overload, since a bare nullptr would fit the plane pointer as well.
    EXPECT_TRUE(none.Init(static_cast<const DataChannel*>(nullptr)));
    EXPECT_TRUE(none.Shapes().empty());
}

// n separate squares of 2 x 2 pixels, 4 pixels apart.
Raster squares(int n)
{
    // Sixteen cells of 4 x 4 pixels to a row, with the row count rounded up: 49 squares need (49 +
    // 15) / 16 = 4 rows, so the raster is 64 x 16.
    Raster m(4 * 16, 4 * ((n + 15) / 16));
    // The offset of 1 keeps squares off the raster's edge and two pixels clear of each other, so
    // no two outlines merge. Square 17 is in column 1 of row 1 and fills pixels 5 and 6 on both
    // axes.
    for (int i = 0; i < n; ++i)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                m.at((i % 16) * 4 + 1 + x, (i / 16) * 4 + 1 + y) = 255;
    return m;
}

// Up to 49 outlines each get a strip group of their own. From 50 on there are 50 groups of
// segments that share the outlines out.
TEST(SelectionOutline, GroupsFollowTheOutlineCount)
{
    const struct
    {
        int outlines;
        bool strips;
        std::vector<int> perGroup; // outlines in each group (segments: 3 per 2 x 2 square)
    } cases[] = {
        {49, true, std::vector<int>(49, 1)},
        {50, false, std::vector<int>(50, 1)},
        {101, false,
         [] {
             // 101 outlines over 50 groups round up to 3 each: groups 0 to 32 take 99, group 33
             // takes the last 2, and groups 34 to 49 stay empty.
             std::vector<int> v(50, 0);
             for (int i = 0; i < 33; ++i)
                 v[std::size_t(i)] = 3;
             v[33] = 2;
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outlines);
        const Raster m = squares(c.outlines);
        const DataChannel ch = m.channel();
        cVectorSelection set;
        ASSERT_TRUE(set.Init(&ch));
        ASSERT_EQ(set.OutlineCount(), c.outlines);
        set.Transform(Rect(0, 0, m.width, m.height), Rect(0, 0, m.width, m.height), zoom(1));
        ASSERT_EQ(set.Groups().size(), c.perGroup.size());
        for (std::size_t i = 0; i < c.perGroup.size(); ++i) {
            const auto& g = set.Groups()[i];
            // The squares are alike, so the first shape's point count holds for all of them.
            const int pointsPerOutline = set.Shapes()[0].count;
            if (c.strips) {
                EXPECT_TRUE(g.segments.empty());
                EXPECT_EQ(int(g.strip.size()), pointsPerOutline);
            } else {
                EXPECT_TRUE(g.strip.empty());
                // An outline of n points has n - 1 lines, and each line stores both its ends, so a
                // group of three outlines holds 6 * (n - 1) points.
                EXPECT_EQ(int(g.segments.size()), c.perGroup[i] * 2 * (pointsPerOutline - 1)) << i;
            }
            // Groups without outlines stay in the list, so they must report themselves unused and
            // have an empty box.
            EXPECT_EQ(g.inUse(), c.perGroup[i] > 0) << i;
            EXPECT_EQ(g.screen.isEmpty(), c.perGroup[i] == 0) << i;
        }
    }
}

TEST(SelectionOutline, PointsShiftByHalfTheScaleRemainder)
{
    // A 4 x 3 block at (2, 1): its traced points lie on the inside border pixels.
    Raster m(10, 8);
    for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 6; ++x)
            m.at(x, y) = 255;
    const DataChannel ch = m.channel();
    // Points are pixel indices, so the block's right side is 5, not 6. At scale 2 it moves to 5.5
    // and lands on 11, the last of the two viewport pixels that source pixel 5 covers, while the
    // left side 2 maps straight to 4. At 0.5 the right side goes 5 -> 4.5 -> 2.25 -> 2.
    const struct
    {
        double scale;
        Rect box; // of the drawn points, viewport pixels
    } cases[] = {
        {0.5, {1, 0, 2, 1}}, // every point moves by -0.5 before mapping: 1.5 -> 0.75 -> 1
        {1, {2, 1, 5, 3}},   // no shift: the border pixels themselves
        {2, {4, 2, 11, 7}},  // right and bottom points move by half a source pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        cVectorSelection set;
        ASSERT_TRUE(set.Init(&ch));
        set.Transform(Rect(0, 0, 10, 8), Rect(0, 0, 100, 100), zoom(c.scale));
        Rect box;
        bool first = true;
        for (const PointF& p : drawnPoints(set)) {
            // Mapped points must be whole numbers; the casts below would otherwise hide a
            // fraction.
            EXPECT_EQ(p.x, std::round(p.x));
            const Rect one(int(p.x), int(p.y), int(p.x), int(p.y));
            // The first point starts the box, so the default Rect's corners do not enter the
            // result. Both ends of this box are points themselves, not one past the last.
            if (first)
                box = one;
            box = Rect(std::min(box.x0, one.x0), std::min(box.y0, one.y0), std::max(box.x1, one.x1),
                       std::max(box.y1, one.y1));
            first = false;
        }
        EXPECT_EQ(box, c.box);
    }
}

TEST(SelectionOutline, ZoomingBelowHalfSwitchesToSimplifiedOutlinesWithoutTracing)
{
    // A disc has many corners for the simplification to drop.
    Raster m(200, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) < 90 * 90)
                m.at(x, y) = 255;
    const DataChannel ch = m.channel();
    cVectorSelection set;
    ASSERT_TRUE(set.Init(&ch));
    const Rect all(0, 0, 200, 200);

    // 0.6 and 0.4 lie on either side of the switch at 0.5. The way back to 0.6 must restore the
    // exact point count, which shows that the full outlines are kept beside the simplified ones.
    set.Transform(all, all, zoom(0.6));
    EXPECT_FALSE(set.IsSimplified());
    const std::size_t full = drawnPoints(set).size();

    set.Transform(all, all, zoom(0.4));
    EXPECT_TRUE(set.IsSimplified());
    // The switch must leave the set clean, because a dirty one would be traced again by the next
    // Init.
    EXPECT_FALSE(set.IsDirty());
    const std::size_t simplified = drawnPoints(set).size();
    EXPECT_LT(simplified, full);
    EXPECT_GT(simplified, 0u);

    set.Transform(all, all, zoom(0.6));
    EXPECT_FALSE(set.IsSimplified());
    EXPECT_EQ(drawnPoints(set).size(), full);
    // Init on a clean set traces nothing: an empty channel would otherwise clear the outlines.
    const DataChannel empty(Nurvo::Detail::SizeT<int>(200, 200), TypeU8);
    EXPECT_TRUE(set.Init(&empty));
    EXPECT_EQ(drawnPoints(set).size(), full);
}

TEST(SelectionOutline, ClearedOutlinesAreErasedOnce)
{
    Raster m(100, 100);
    for (int y = 10; y < 20; ++y)
        for (int x = 30; x < 50; ++x)
            m.at(x, y) = 255;
    const DataChannel ch = m.channel();
    const Rect view(0, 0, 100, 100);
    cVectorSelection set;
    ASSERT_TRUE(set.Init(&ch));
    set.Transform(view, view, zoom(1));
    Nurvo::Detail::tRegion<int> dirty;
    EXPECT_TRUE(set.AddDirtyBackground(dirty, view, false));
    const Rect drawn = dirty.BoundsBox();
    // The drawn area may be larger than the block, so the erase below is compared with this
    // recorded box and not with the block.
    EXPECT_TRUE(drawn.contains(Rect(30, 10, 50, 20)));

    // Init traces only a dirty set; without this mark it would keep the old outlines and the
    // cleared mask would go unnoticed.
    set.MarkFullDirty();
    const DataChannel cleared(Nurvo::Detail::SizeT<int>(100, 100), TypeU8);
    EXPECT_FALSE(set.Init(&cleared));
    Nurvo::Detail::tRegion<int> first;
    // The outlines are gone but their last drawn area still has to be repainted. It is handed out
    // by this call and forgotten, so the next one has nothing to add.
    EXPECT_TRUE(set.AddDirtyBackground(first, view, false));
    EXPECT_EQ(first.BoundsBox(), drawn);
    Nurvo::Detail::tRegion<int> second;
    EXPECT_FALSE(set.AddDirtyBackground(second, view, false));
    EXPECT_TRUE(second.isEmpty());
}

TEST(SelectionOutline, OnlyVisibleShapesAreMapped)
{
    // Two blocks; the visible part shows only the left one.
    Raster m(100, 40);
    for (int y = 5; y < 15; ++y) {
        for (int x = 5; x < 15; ++x)
            m.at(x, y) = 255;
        for (int x = 70; x < 90; ++x)
            m.at(x, y) = 255;
    }
    const DataChannel ch = m.channel();
    cVectorSelection set;
    ASSERT_TRUE(set.Init(&ch));
    // The visible source part ends at x = 50, before the right block starts at 70. The scale of 2
    // and shift of (3, 4) put the left block at 13 to 33 across and 14 to 34 down.
    set.Transform(Rect(0, 0, 50, 40), Rect(0, 0, 100, 80), zoom(2, 3, 4));
    int used = 0;
    for (const auto& g : set) {
        if (!g.inUse())
            continue;
        ++used;
        EXPECT_EQ(g.screen, Rect(5 * 2 + 3, 5 * 2 + 4, 15 * 2 + 3, 15 * 2 + 4));
    }
    EXPECT_EQ(used, 1);
}

// What a frame of ants redraws: every pixel the lines are drawn on, in few rectangles, and not
// the inside of a large outline.
TEST(SelectionOutline, AntsAreaHugsTheLinesInFewRectangles)
{
    struct Case
    {
        const char* name;
        int w, h;
        std::function<bool(int, int)> selected;
        double zoom;
        Rect inside; // a part of the view the area must leave out; empty when none
    };
    // The disc's radius of 700 becomes 175 around (200, 200) at zoom 0.25. The corners of its
    // excluded square are about 113 from that centre, well clear of the line.
    const Case cases[] = {
        {"one large rectangle", 800, 600, [](int x, int y) { return x >= 100 && x < 700 && y >= 100 && y < 500; }, 1,
         Rect(150, 150, 650, 450)},
        {"a disc, simplified", 1600, 1600,
         [](int x, int y) { return std::hypot(x + 0.5 - 800, y + 0.5 - 800) < 700; }, 0.25, Rect(120, 120, 280, 280)},
        // 425 blobs apart: the many-groups road, with hundreds of separate cells to redraw.
        {"many small blobs", 1200, 800, [](int x, int y) { return x % 48 < 4 && y % 48 < 4; }, 1, Rect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Raster m(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                m.at(x, y) = c.selected(x, y) ? 255 : 0;
        const DataChannel ch = m.channel();
        cVectorSelection set;
        ASSERT_TRUE(set.Init(&ch));
        const Rect view(0, 0, int(c.w * c.zoom), int(c.h * c.zoom));
        set.Transform(Rect(0, 0, c.w, c.h), view, zoom(c.zoom));
        const Nurvo::Detail::tRegion<int>& area = set.AntsArea();
        // The limit forces merging in the last case: 425 separate blobs must fit into 64
        // rectangles, so some of them also cover gaps.
        EXPECT_LE(area.count(), 64u);
        if (!c.inside.isEmpty()) {
            EXPECT_FALSE(area.intersects(c.inside));
        }
        // Each line walked in steps of at most a pixel: the pixel it is drawn on (0.375 shift).
        int missed = 0;
        const auto walk = [&](const PointF& a, const PointF& b) {
            // Rounding up keeps each step within a pixel: a length of 10.4 takes 11 steps. The
            // minimum of 1 lets a line with equal ends be tested without dividing by zero.
            const int steps = std::max(1, int(std::ceil(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)))));
            for (int i = 0; i <= steps; ++i) {
                const double t = double(i) / steps;
                // The shift moves the rounding point: 7.5 becomes 7.875 and stays on pixel 7,
                // while 7.7 becomes 8.075 and falls on pixel 8.
                const int x = int(std::floor(a.x + (b.x - a.x) * t + 0.375));
                const int y = int(std::floor(a.y + (b.y - a.y) * t + 0.375));
                // The counter rises only for pixels outside the area, and only the first one is
                // printed, so a broken case gives one message and a full count.
                if (!area.intersects(Rect(x, y, x + 1, y + 1)) && missed++ == 0)
                    ADD_FAILURE() << "line pixel (" << x << ", " << y << ") outside the ants area";
            }
        };
        for (const auto& g : set) {
            for (std::size_t i = 1; i < g.segments.size(); i += 2)
                walk(g.segments[i - 1], g.segments[i]);
            for (std::size_t i = 1; i < g.strip.size(); ++i)
                walk(g.strip[i - 1], g.strip[i]);
        }
        EXPECT_EQ(missed, 0);
    }
}

} // namespace
