/*
 * Tests the three steps that turn a mask into outlines: Make finds axis-aligned segments between
 * inside and outside pixels, PolylineSegments joins them into closed polylines, and Simplify drops
 * points that lie close to a chord. The larger masks are checked by rebuilding: segments and
 * polylines are cut into unit edges, compared with edges read straight from the mask, and filled
 * again to give the mask back. Small shapes have their exact output written down. A polyline list
 * is flat: a header with x = -777 and code INT_MIN holds in y the index of the next header, and
 * the points follow it.
 */
#include "datastorage/outline/Vectorizer.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/DenseChannelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <random>
#include <tuple>
#include <vector>

using namespace Nurvo::DataStorage;
using Rect = Nurvo::Detail::RectT<int>;
using Segment = Vectorizer::sSegment;
using Point = Vectorizer::sPolyPoint;

namespace Nurvo::DataStorage {
// The printers and comparisons stand in the namespace that encloses Vectorizer so that
// argument-dependent lookup finds them from inside GoogleTest and std::vector.
void PrintTo(const Vectorizer::sPolyPoint& p, std::ostream* os)
{
    *os << "{" << p.x << ", " << p.y << ", " << p.code << "}";
}
void PrintTo(const Vectorizer::sSegment& s, std::ostream* os)
{
    *os << "{" << s.x0 << ", " << s.y0 << ", " << s.x1 << ", " << s.y1 << ", " << s.code << "}";
}
bool operator==(const Vectorizer::sPolyPoint& a, const Vectorizer::sPolyPoint& b)
{
    return a.x == b.x && a.y == b.y && a.code == b.code;
}
bool operator==(const Vectorizer::sSegment& a, const Vectorizer::sSegment& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.code == b.code;
}
} // namespace Nurvo::DataStorage

namespace {

// Inside means strictly greater, so 128 is the lowest inside value and 127 is still outside.
constexpr unsigned char kThreshold = 127;

// The dense model: an 8-bit mask; pixels outside it count as outside.
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> values;

    // The callback runs only for pixels within w x h, and only during construction. Its result is
    // cast to 8 bits, so it should lie between 0 and 255.
    Mask(int w, int h, const std::function<int(int, int)>& value) : width(w), height(h), values(std::size_t(w) * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                values[std::size_t(y) * w + x] = static_cast<unsigned char>(value(x, y));
    }
    bool inside(int x, int y, unsigned char threshold = kThreshold) const
    {
        // The range checks come first and guard the array access. Callers depend on this:
        // modelEdges and bruteForceEdgeCount ask for pixels one step beyond the border and need
        // the answer "outside", which makes the mask border an edge.
        return x >= 0 && y >= 0 && x < width && y < height && values[std::size_t(y) * width + x] > threshold;
    }
    DataChannel channel() const { return NurvoTest::denseChannel(width, height, values, TypeU8); }
};

// One unit piece of pixel edge with its inside side: codes 2 and 3 are the horizontal piece of
// line y from x to x + 1, codes 0 and 1 the vertical piece of column x from y to y + 1.
struct UnitEdge
{
    int x;
    int y;
    int code;
    // Any total order would do. Sorting both lists the same way lets a plain vector comparison
    // find absent, extra and repeated pieces.
    bool operator<(const UnitEdge& o) const { return std::tie(code, y, x) < std::tie(o.code, o.y, o.x); }
    bool operator==(const UnitEdge& o) const { return x == o.x && y == o.y && code == o.code; }
};

void PrintTo(const UnitEdge& e, std::ostream* os)
{
    *os << "{" << e.x << ", " << e.y << ", code " << e.code << "}";
}

// Every inside/outside pixel edge inside the closed rectangle r (the whole mask: every edge).
std::vector<UnitEdge> modelEdges(const Mask& m, const Rect& r, unsigned char threshold = kThreshold)
{
    std::vector<UnitEdge> edges;
    // Line y lies between pixel rows y - 1 and y, so both r.y0 and r.y1 are visited. Code 2 has
    // its inside pixel below the line, code 3 above it. The pixels come from the mask and not from
    // r, so a side of r is an edge only where the mask changes there.
    for (int line = r.y0; line <= r.y1; ++line)
        for (int x = r.x0; x < r.x1; ++x)
            if (m.inside(x, line - 1, threshold) != m.inside(x, line, threshold))
                edges.push_back({x, line, m.inside(x, line, threshold) ? 2 : 3});
    // The same for columns: code 0 has its inside pixel to the right, code 1 to the left. A single
    // pixel at (2, 2) gives the vertical pieces (2, 2) with code 0 and (3, 2) with code 1.
    for (int column = r.x0; column <= r.x1; ++column)
        for (int y = r.y0; y < r.y1; ++y)
            if (m.inside(column - 1, y, threshold) != m.inside(column, y, threshold))
                edges.push_back({column, y, m.inside(column, y, threshold) ? 0 : 1});
    std::sort(edges.begin(), edges.end());
    return edges;
}

// Independent count: the sides of inside pixels that face an outside pixel or the border.
long bruteForceEdgeCount(const Mask& m, unsigned char threshold = kThreshold)
{
    // Each edge has exactly one inside pixel, so counting from the inside pixels counts it once. A
    // lone pixel gives 4, two side by side give 6.
    long n = 0;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.inside(x, y, threshold))
                n += !m.inside(x - 1, y, threshold) + !m.inside(x + 1, y, threshold)
                    + !m.inside(x, y - 1, threshold) + !m.inside(x, y + 1, threshold);
    return n;
}

// Splits a lattice segment into unit pieces; a piece that is not axis-aligned, runs backwards or
// carries a code of the other orientation fails the test.
void addUnitEdges(int x0, int y0, int x1, int y1, int code, std::vector<UnitEdge>& out)
{
    // The end is exclusive: (2, 2)-(5, 2) gives the pieces at x = 2, 3 and 4. The strict
    // comparisons also refuse segments of zero length.
    if (y0 == y1 && x0 < x1 && (code == 2 || code == 3)) {
        for (int x = x0; x < x1; ++x)
            out.push_back({x, y0, code});
    } else if (x0 == x1 && y0 < y1 && (code == 0 || code == 1)) {
        for (int y = y0; y < y1; ++y)
            out.push_back({x0, y, code});
    } else {
        ADD_FAILURE() << "bad segment (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ") code " << code;
    }
}

long totalLength(const std::vector<Segment>& segments)
{
    long n = 0;
    // Segments are axis-aligned and run towards larger coordinates, so one of the two differences
    // is zero and the other is the length in unit edges.
    for (const Segment& s : segments)
        n += (s.x1 - s.x0) + (s.y1 - s.y0);
    return n;
}

// Scanline even-odd fill of closed lattice outlines: a pixel is filled when an odd number of
// vertical edges lies right of its centre on its row. Horizontal edges never cross a row.
struct VerticalEdge
{
    // y0 and y1 may come in either order, because a closed polyline runs down one side of a shape
    // and up the other.
    int x;
    int y0;
    int y1;
};

std::vector<unsigned char> evenOddFill(int width, int height, const std::vector<VerticalEdge>& edges)
{
    std::vector<unsigned char> filled(std::size_t(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        std::vector<int> xs;
        // The row test is half open: an edge from 2 to 5 crosses rows 2, 3 and 4. Two edges that
        // meet end to end are therefore not both counted on the row where they meet.
        for (const VerticalEdge& e : edges)
            if (std::min(e.y0, e.y1) <= y && y < std::max(e.y0, e.y1))
                xs.push_back(e.x);
        std::sort(xs.begin(), xs.end());
        // A closed outline crosses each row an even number of times. An odd count means an open or
        // broken outline, so the row is reported and left unfilled.
        if (xs.size() % 2 != 0) {
            ADD_FAILURE() << "odd number of crossings on row " << y;
            continue;
        }
        // Sorted crossings are taken in pairs: {2, 5} fills pixels 2 to 4, and {0, 1, 2, 3} fills
        // pixels 0 and 2.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = std::max(xs[i], 0); x < std::min(xs[i + 1], width); ++x)
                filled[std::size_t(y) * width + x] = 1;
    }
    return filled;
}

std::vector<unsigned char> thresholded(const Mask& m, unsigned char threshold = kThreshold)
{
    std::vector<unsigned char> out(m.values.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = m.values[i] > threshold;
    return out;
}

// A polyline of the list with the inward move undone: point j moved by the code of the edge
// leaving it (all but the last point) and by the code of the edge reaching it (all but the first).
struct Outline
{
    // The points only, without the header; the last point repeats the first position once the
    // inward move is undone.
    std::vector<Point> points;
};

std::vector<Outline> readPolylines(const std::vector<Point>& list)
{
    std::vector<Outline> outlines;
    std::size_t s = 0;
    while (s < list.size()) {
        const Point& header = list[s];
        // The next index must leave room for at least one point and stay within the list. This
        // also makes s grow on each pass, so the loop ends. H(6) at index 0 owns points 1 to 5,
        // and the next header stands at index 6.
        if (header.x != -777 || header.code != INT_MIN || header.y <= int(s) + 1 || header.y > int(list.size())) {
            ADD_FAILURE() << "bad header at " << s;
            break;
        }
        Outline o;
        o.points.assign(list.begin() + std::ptrdiff_t(s) + 1, list.begin() + header.y);
        outlines.push_back(o);
        s = std::size_t(header.y);
    }
    return outlines;
}

Outline unshifted(const Outline& shifted)
{
    Outline o = shifted;
    const std::size_t n = o.points.size();
    // Codes 1 and 3 have their inside pixel at the lower coordinate, so the shifted point is one
    // less in x or y than the lattice corner. Codes 0 and 2 need no move.
    auto undo = [&](std::size_t j, int code) {
        if (code == 1)
            ++o.points[j].x;
        else if (code == 3)
            ++o.points[j].y;
    };
    // For the pixel at (2, 2) all five shifted points are (2, 2). Undoing the codes 2, 1, 3, 0
    // gives the corners (2, 2), (3, 2), (3, 3), (2, 3) and (2, 2) again. The first point has no
    // reaching edge here and the last no leaving edge, so a shifted outline may look open although
    // the restored one is closed.
    for (std::size_t j = 0; j < n; ++j) {
        if (j + 1 < n)
            undo(j, shifted.points[j].code);
        if (j > 0)
            undo(j, shifted.points[j - 1].code);
    }
    return o;
}

// Everything Make and PolylineSegments promise for the whole mask.
void checkWholeMask(const Mask& m, unsigned char threshold = kThreshold)
{
    // The steps build on each other: the sorted pieces of the segments later serve as the
    // reference for the joined polylines.
    const DataChannel channel = m.channel();
    const Rect whole(0, 0, m.width, m.height);
    std::vector<Segment> segments;
    Vectorizer::Make(channel, whole, threshold, segments);

    // Every segment is an inside/outside edge with the right inside side, and each edge is
    // covered exactly once.
    std::vector<UnitEdge> pieces;
    for (const Segment& s : segments)
        addUnitEdges(s.x0, s.y0, s.x1, s.y1, s.code, pieces);
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, modelEdges(m, whole, threshold));
    // A second check of the length that does not depend on modelEdges.
    EXPECT_EQ(totalLength(segments), bruteForceEdgeCount(m, threshold));

    std::vector<VerticalEdge> verticals;
    for (const Segment& s : segments)
        if (s.x0 == s.x1)
            verticals.push_back({s.x0, s.y0, s.y1});
    EXPECT_EQ(evenOddFill(m.width, m.height, verticals), thresholded(m, threshold)) << "segments";

    // Joined: closed lattice outlines once the inward move is undone, using every segment once.
    std::vector<Point> polylines{{1, 2, 3}};
    // The list already holds a stray point. It must be replaced, since otherwise readPolylines
    // would report a bad header at index 0.
    const int count = Vectorizer::PolylineSegments(segments, polylines);
    const std::vector<Outline> outlines = readPolylines(polylines);
    ASSERT_EQ(int(outlines.size()), count);
    // A closed polyline of n segments has n + 1 points and one header, so each one adds 2 to the
    // number of segments: a single pixel gives 4 + 2 = 6 entries.
    EXPECT_EQ(polylines.size(), segments.size() + 2 * std::size_t(count));
    std::vector<UnitEdge> joined;
    verticals.clear();
    for (const Outline& shifted : outlines) {
        const Outline o = unshifted(shifted);
        // This must stop the test on failure, because the checks below index the point before the
        // last.
        ASSERT_GE(o.points.size(), 3u);
        EXPECT_EQ(o.points.front().x, o.points.back().x);
        EXPECT_EQ(o.points.front().y, o.points.back().y);
        // No edge leaves the last point, so it repeats the code of the edge that reached it.
        EXPECT_EQ(o.points.back().code, o.points[o.points.size() - 2].code);
        for (std::size_t j = 0; j + 1 < o.points.size(); ++j) {
            const Point& a = o.points[j];
            const Point& b = o.points[j + 1];
            // Polylines also run left and up, while addUnitEdges accepts only rising coordinates,
            // hence min and max. The code comes from a, the point the edge leaves.
            addUnitEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), a.code,
                         joined);
            if (a.x == b.x)
                verticals.push_back({a.x, a.y, b.y});
        }
    }
    std::sort(joined.begin(), joined.end());
    // Equality after sorting shows that joining used each segment exactly once and kept its code.
    EXPECT_EQ(joined, pieces);
    EXPECT_EQ(evenOddFill(m.width, m.height, verticals), thresholded(m, threshold)) << "polylines";

    // Thinned: polylines of one point are dropped, the others keep their end points.
    std::vector<Point> simplified;
    // A count of 0 makes Simplify walk the whole list. It returns the polylines walked, including
    // those it drops, so the result equals count even when fewer are written.
    EXPECT_EQ(Vectorizer::Simplify(simplified, polylines, 0), count);
    const std::vector<Outline> thin = readPolylines(simplified);
    EXPECT_LE(thin.size(), outlines.size());
    for (const Outline& o : thin)
        EXPECT_GE(o.points.size(), 2u);
}

// Returns 0 or 1, not a pixel value; the masks turn it into one. The strict comparison leaves out
// pixels at distance r exactly.
int disk(int x, int y, int cx, int cy, int r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; }

struct MaskCase
{
    const char* name;
    int width;
    int height;
    std::function<int(int, int)> value;
};

// The masks cover uniform tiles, shapes that cross or follow the 64-pixel tile borders, pixels
// touching only at corners, and content on the mask border. In "threshold edge" only the value 128
// is inside, so the shape is x >= 40 and y < 35, while 126 and 127 next to it stay outside. The
// noise uses wrapping unsigned arithmetic and is the same in each run.
const MaskCase kMasks[] = {
    {"empty", 70, 50, [](int, int) { return 0; }},
    {"full", 130, 70, [](int, int) { return 255; }},
    {"single pixel", 5, 4, [](int x, int y) { return x == 2 && y == 2 ? 255 : 0; }},
    {"blob", 150, 140, [](int x, int y) { return disk(x, y, 75, 66, 60) ? 255 : 0; }},
    {"hole", 150, 140, [](int x, int y) { return disk(x, y, 70, 70, 65) && !disk(x, y, 70, 70, 30) ? 200 : 10; }},
    {"diagonal", 90, 80, [](int x, int y) { return x == y || x == y + 40 ? 255 : 0; }},
    {"checkerboard", 70, 67, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }},
    {"coarse checkerboard", 200, 130, [](int x, int y) { return ((x / 8) + (y / 8)) % 2 ? 255 : 0; }},
    {"tile checkerboard", 256, 192, [](int x, int y) { return ((x / 64) + (y / 64)) % 2 ? 255 : 0; }},
    {"border", 100, 66,
     [](int x, int y) { return y == 0 || x == 99 || (x == 0 && y == 65) || (x < 30 && y > 50) ? 255 : 0; }},
    {"threshold edge", 80, 70, [](int x, int y) { return x < 40 ? 127 : (y < 35 ? 128 : 126); }},
    {"noise", 140, 133, [](int x, int y) { return int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 7) & 255; }},
    {"one row", 300, 1, [](int x, int) { return x % 3 ? 255 : 0; }},
    {"one column", 1, 200, [](int, int y) { return y % 5 ? 0 : 255; }},
};

TEST(VectorizerTest, OutlinesReproduceTheMask)
{
    for (const MaskCase& c : kMasks) {
        SCOPED_TRACE(c.name);
        checkWholeMask(Mask(c.width, c.height, c.value));
    }
}

TEST(VectorizerTest, ThresholdIsStrict)
{
    const Mask noise(140, 133, [](int x, int y) { return int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 7) & 255; });
    // The ends of the range matter: at 0 all nonzero pixels are inside, at 254 only 255 is, and at
    // 255 nothing can be greater, so no outline may appear.
    for (int threshold : {0, 1, 127, 128, 254, 255}) {
        SCOPED_TRACE(threshold);
        checkWholeMask(noise, static_cast<unsigned char>(threshold));
    }
}

// A rectangle inside the mask: the inside/outside edges within the closed rectangle, exactly once.
TEST(VectorizerTest, RectangleKeepsTheEdgesInsideIt)
{
    const Mask masks[] = {
        Mask(150, 140, [](int x, int y) { return disk(x, y, 75, 66, 60) ? 255 : 0; }),
        Mask(140, 133, [](int x, int y) { return int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 7) & 255; }),
        Mask(200, 130, [](int x, int y) { return ((x / 8) + (y / 8)) % 2 ? 255 : 0; }),
    };
    // These cut through tiles, match one tile, straddle a tile border, cover one pixel or one row,
    // and stick out of the mask.
    const Rect rects[] = {{37, 20, 120, 110}, {64, 64, 128, 128}, {63, 1, 65, 139}, {0, 0, 1, 1},
                          {10, 70, 150, 71}, {-20, -20, 40, 500}, {100, 5, 400, 60}};
    for (const Mask& m : masks) {
        const DataChannel channel = m.channel();
        for (const Rect& r : rects) {
            SCOPED_TRACE(::testing::Message() << m.width << "x" << m.height << " rect " << r.x0 << "," << r.y0
                                              << "," << r.x1 << "," << r.y1);
            std::vector<Segment> segments;
            Vectorizer::Make(channel, r, kThreshold, segments);
            std::vector<UnitEdge> pieces;
            for (const Segment& s : segments)
                addUnitEdges(s.x0, s.y0, s.x1, s.y1, s.code, pieces);
            std::sort(pieces.begin(), pieces.end());
            // Make receives the rectangle as it is and must clip it; the model gets the clipped
            // one. Its closing lines are included, so edges on the mask border at x = m.width or y
            // = m.height still count.
            const Rect clipped(std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, m.width), std::min(r.y1, m.height));
            EXPECT_EQ(pieces, modelEdges(m, clipped));
        }
    }
}

// Pixels listed twice or outside w x h have no effect, since the callback only asks whether a
// position is in the list.
Mask pixels(int w, int h, std::initializer_list<std::pair<int, int>> on)
{
    std::vector<std::pair<int, int>> list(on);
    return Mask(w, h, [list](int x, int y) {
        return std::find(list.begin(), list.end(), std::make_pair(x, y)) != list.end() ? 255 : 0;
    });
}

// The block is r without the holes, with the right and bottom sides exclusive: Rect(0, 0, 3, 2) is
// 3 pixels wide and 2 high.
Mask block(int w, int h, const Rect& r, std::initializer_list<std::pair<int, int>> holes = {})
{
    std::vector<std::pair<int, int>> list(holes);
    return Mask(w, h, [r, list](int x, int y) {
        return r.contains(x, y) && std::find(list.begin(), list.end(), std::make_pair(x, y)) == list.end() ? 255 : 0;
    });
}

// Builds the header of a polyline; next is the index of the following header, or the list size for
// the last polyline.
constexpr Point H(int next) { return {-777, next, INT_MIN}; }

TEST(VectorizerTest, DocumentedOutlines)
{
    struct Case
    {
        const char* name;
        Mask mask;
        std::vector<Point> polylines;
        std::vector<Point> simplified;
    };
    // Polyline points name inside pixels, so a block of 3 pixels ends at x = 2. Simplify then
    // keeps or drops corners by distance from a chord. In the 2 by 2 block the corner (2, 1) has
    // cross product 1 against the chord (1, 1)-(2, 2) of rounded length 1 and goes. In the outer
    // ring (2, 0) has 4 against a length of 3 and stays.
    const Case cases[] = {
        {"single pixel", pixels(5, 4, {{2, 2}}),
         {H(6), {2, 2, 2}, {2, 2, 1}, {2, 2, 3}, {2, 2, 0}, {2, 2, 0}},
         {H(3), {2, 2, 2}, {2, 2, 0}}},
        {"3 by 2 block", block(5, 4, Rect(0, 0, 3, 2)),
         {H(6), {0, 0, 2}, {2, 0, 1}, {2, 1, 3}, {0, 1, 0}, {0, 0, 0}},
         {H(4), {0, 0, 2}, {2, 1, 3}, {0, 0, 0}}},
        {"3 by 3 ring", block(3, 3, Rect(0, 0, 3, 3), {{1, 1}}),
         {H(6), {0, 0, 2}, {2, 0, 1}, {2, 2, 3}, {0, 2, 0}, {0, 0, 0},
          H(12), {1, 0, 3}, {2, 0, 0}, {2, 2, 2}, {0, 2, 1}, {0, 1, 1}},
         {H(6), {0, 0, 2}, {2, 0, 1}, {2, 2, 3}, {0, 2, 0}, {0, 0, 0}, H(10), {1, 0, 3}, {2, 2, 2}, {0, 1, 1}}},
        {"2 by 2 block", block(4, 4, Rect(1, 1, 3, 3)),
         {H(6), {1, 1, 2}, {2, 1, 1}, {2, 2, 3}, {1, 2, 0}, {1, 1, 0}},
         {H(4), {1, 1, 2}, {2, 2, 3}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Segment> segments;
        Vectorizer::Make(c.mask.channel(), Rect(0, 0, c.mask.width, c.mask.height), kThreshold, segments);
        std::vector<Point> polylines;
        const int count = Vectorizer::PolylineSegments(segments, polylines);
        EXPECT_EQ(polylines, c.polylines);
        // Headers are counted by their x value, which no point of an outline within a mask can
        // have.
        EXPECT_EQ(count, int(std::count_if(c.polylines.begin(), c.polylines.end(), [](const Point& p) { return p.x == -777; })));
        std::vector<Point> simplified;
        EXPECT_EQ(Vectorizer::Simplify(simplified, polylines, count), count);
        EXPECT_EQ(simplified, c.simplified);
    }
}

TEST(VectorizerTest, SinglePixelSegmentsInOrder)
{
    // Three junk segments are put in first, to show that Make replaces the contents instead of
    // appending.
    std::vector<Segment> segments(3, Segment{9, 9, 9, 9, 9});
    Vectorizer::Make(pixels(5, 4, {{2, 2}}).channel(), Rect(0, 0, 5, 4), kThreshold, segments);
    // The order is fixed by line: the top edge, then the left and right edges of the row, then the
    // bottom edge. PolylineSegments chooses by index, so a change of order can change the
    // polylines.
    const std::vector<Segment> expected = {{2, 2, 3, 2, 2}, {2, 2, 2, 3, 0}, {3, 2, 3, 3, 1}, {2, 3, 3, 3, 3}};
    EXPECT_EQ(segments, expected);
}

// At a corner shared by two pixels the outline being followed takes the free segment of the
// lowest index, which keeps the two pixels apart.
TEST(VectorizerTest, PixelsTouchingAtACornerStaySeparate)
{
    const Mask m = pixels(3, 3, {{0, 0}, {1, 1}});
    std::vector<Segment> segments;
    Vectorizer::Make(m.channel(), Rect(0, 0, 3, 3), kThreshold, segments);
    std::vector<Point> polylines;
    ASSERT_EQ(Vectorizer::PolylineSegments(segments, polylines), 2);
    // The pixels meet at the lattice corner (1, 1), where two segments are free to follow. The
    // right choice gives two outlines of four segments each; the other would run both pixels
    // together into one of eight.
    const std::vector<Point> expected = {H(6),      {0, 0, 2}, {0, 0, 1}, {0, 0, 3}, {0, 0, 0}, {0, 0, 0},
                                         H(12),     {1, 1, 2}, {1, 1, 1}, {1, 1, 3}, {1, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(polylines, expected);
}

TEST(VectorizerTest, NothingInNothingOut)
{
    const Mask zero(40, 30, [](int, int) { return 0; });
    const Mask one = pixels(40, 30, {{5, 5}});
    struct Case
    {
        const char* name;
        // A reference, so the masks above must outlive the cases.
        const Mask& mask;
        Rect rect;
    };
    const Case cases[] = {
        {"all zero", zero, Rect(0, 0, 40, 30)},
        {"empty rect", one, Rect(5, 5, 5, 6)},
        {"outside", one, Rect(40, 0, 90, 30)},
        {"reversed", one, Rect(30, 20, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both output lists start with content, so a step that returns early without clearing its
        // list fails here.
        std::vector<Segment> segments(2, Segment{1, 1, 2, 1, 2});
        Vectorizer::Make(c.mask.channel(), c.rect, kThreshold, segments);
        EXPECT_TRUE(segments.empty());
        std::vector<Point> polylines(2, Point{1, 1, 1});
        EXPECT_EQ(Vectorizer::PolylineSegments(segments, polylines), 0);
        EXPECT_TRUE(polylines.empty());
        std::vector<Point> simplified;
        EXPECT_EQ(Vectorizer::Simplify(simplified, polylines, 0), 0);
        EXPECT_TRUE(simplified.empty());
    }
}

// Make reads elements as bytes: a channel of wider elements gives no outline rather than bytes
// of the wrong meaning.
TEST(VectorizerTest, WiderElementsGiveNoSegments)
{
    DataChannel channel(Nurvo::Detail::SizeT<int>(20, 20), TypeU16);
    const unsigned short v = 0xFFFF;
    // Both bytes of 0xFFFF lie above the threshold, so reading the elements as bytes would produce
    // segments.
    channel.fillRect(Rect(5, 5, 10, 10), &v);
    // The element at the origin has offset zero, so a byte-wise read would meet it whatever
    // element size it assumed.
    channel.fillRect(Rect(0, 0, 1, 1), &v);
    std::vector<Segment> segments;
    Vectorizer::Make(channel, Rect(0, 0, 20, 20), kThreshold, segments);
    EXPECT_TRUE(segments.empty());
}

// simplifyRange through Simplify on hand-made polylines of one outline each.
TEST(VectorizerTest, SimplifyChords)
{
    // A run between two kept points becomes one chord if each point between has a cross product no
    // greater than the rounded chord length, which is about one unit of distance. For "one unit
    // off" it is 10 against a length of 10, for "two units off" 20 against 10. When the ends
    // coincide the plain distance counts: (4, 3) lies 1 from (3, 3) and goes, (4, 4) lies 1.41
    // away and stays.
    struct Case
    {
        const char* name;
        std::vector<Point> points;
        std::vector<Point> kept;
    };
    // Code 7 is not an edge code, so the cases also show that codes are carried through unchanged.
    auto p = [](int x, int y) { return Point{x, y, 7}; };
    // For (-1, 1) against the chord to (3, 2) the cross product is 3 * 1 + 2 * 1 = 5, beyond 4.
    // The large chord has length 141421: (50000, 50001) gives 100000 and goes, (50000, 50003)
    // gives 300000 and stays. For (42950, 0) the size is 4295000000, which wraps in 32 bits to
    // 32704 and would wrongly pass as close.
    const Case cases[] = {
        {"two points", {p(0, 0), p(7, 7)}, {p(0, 0), p(7, 7)}},
        {"straight", {p(0, 0), p(1, 0), p(2, 0), p(3, 0), p(4, 0), p(5, 0), p(6, 0)}, {p(0, 0), p(6, 0)}},
        {"one unit off", {p(0, 0), p(5, 1), p(10, 0)}, {p(0, 0), p(10, 0)}},
        {"two units off", {p(0, 0), p(5, 2), p(10, 0)}, {p(0, 0), p(5, 2), p(10, 0)}},
        {"closed within one", {p(3, 3), p(4, 3), p(3, 3)}, {p(3, 3), p(3, 3)}},
        {"closed diagonal neighbour", {p(3, 3), p(4, 4), p(3, 3)}, {p(3, 3), p(4, 4), p(3, 3)}},
        {"closed far", {p(3, 3), p(5, 3), p(3, 3)}, {p(3, 3), p(5, 3), p(3, 3)}},
        // length sqrt(13) = 3.6 rounds to 4: a cross product of 4 is within the tolerance
        {"rounded length", {p(0, 0), p(2, 0), p(3, 2)}, {p(0, 0), p(3, 2)}},
        {"beyond rounded length", {p(0, 0), p(-1, 1), p(3, 2)}, {p(0, 0), p(-1, 1), p(3, 2)}},
        // split at the middle index: the left half is one chord, the right half splits again
        {"late spike", {p(0, 0), p(1, 0), p(2, 0), p(3, 4), p(4, 0)}, {p(0, 0), p(2, 0), p(3, 4), p(4, 0)}},
        // cross products beyond 32 bits
        {"large mask", {p(0, 0), p(50000, 50001), p(100000, 100000)}, {p(0, 0), p(100000, 100000)}},
        {"far point that wraps in 32 bits", {p(0, 0), p(42950, 0), p(100000, 100000)},
         {p(0, 0), p(42950, 0), p(100000, 100000)}},
        {"large mask off", {p(0, 0), p(50000, 50003), p(100000, 100000)},
         {p(0, 0), p(50000, 50003), p(100000, 100000)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point> list{H(int(c.points.size()) + 1)};
        list.insert(list.end(), c.points.begin(), c.points.end());
        std::vector<Point> simplified;
        EXPECT_EQ(Vectorizer::Simplify(simplified, list, 1), 1);
        // The header written by Simplify counts the kept points, not the ones it read.
        std::vector<Point> expected{H(int(c.kept.size()) + 1)};
        expected.insert(expected.end(), c.kept.begin(), c.kept.end());
        EXPECT_EQ(simplified, expected);
    }
}

TEST(VectorizerTest, SimplifyWalksTheListAndAppends)
{
    // Three polylines: a square outline, a single point, a straight run.
    const std::vector<Point> list = {H(6),  {0, 0, 2}, {4, 0, 1}, {4, 4, 3}, {0, 4, 0}, {0, 0, 0},
                                     H(8),  {9, 9, 2},
                                     H(13), {0, 7, 2}, {1, 7, 2}, {2, 7, 2}, {3, 7, 2}};
    const std::vector<Point> square = {H(6), {0, 0, 2}, {4, 0, 1}, {4, 4, 3}, {0, 4, 0}, {0, 0, 0}};
    const std::vector<Point> run = {H(3), {0, 7, 2}, {3, 7, 2}};
    struct Case
    {
        const char* name;
        int count;
        // The return value counts polylines passed over, so it can exceed the number written.
        int walked;
        std::vector<Point> expected;
    };
    std::vector<Point> both = square;
    // The single point is dropped, so the run follows the square directly: its header stands at
    // index 6 and points to 6 + 3 = 9, although it was 13 in the input.
    both.push_back(H(9));
    both.insert(both.end(), run.begin() + 1, run.end());
    // Zero and negative counts mean the whole list, and a count larger than the list stops at its
    // end. With "first two" the result is 2 but only the square is written.
    const Case cases[] = {
        {"count itself", 0, 3, both},
        {"negative count", -4, 3, both},
        {"first only", 1, 1, square},
        {"first two", 2, 2, square},
        {"all", 3, 3, both},
        {"more than present", 9, 3, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point> simplified;
        EXPECT_EQ(Vectorizer::Simplify(simplified, list, c.count), c.walked);
        EXPECT_EQ(simplified, c.expected);
    }
    // A second call appends after what is there.
    std::vector<Point> twice;
    Vectorizer::Simplify(twice, list, 1);
    Vectorizer::Simplify(twice, list, 1);
    ASSERT_EQ(twice.size(), 2 * square.size());
    // Each call writes a header and five points. The comparison starts one entry after the second
    // header, so the index stored in that header is not checked here.
    EXPECT_TRUE(std::equal(square.begin() + 1, square.end(), twice.begin() + std::ptrdiff_t(square.size()) + 1));
}

TEST(VectorizerTest, SimplifyStopsAtABrokenHeader)
{
    struct Case
    {
        const char* name;
        std::vector<Point> list;
    };
    // The list is refused when the next index lies beyond its end, when it does not lie after the
    // header, or when the first entry is no header at all. The walk then ends before anything is
    // counted or written.
    const Case cases[] = {
        {"end beyond the list", {H(40), {0, 0, 2}, {1, 0, 2}}},
        {"end before the header", {H(0), {0, 0, 2}}},
        {"not a header", {{0, 0, 2}, {1, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point> simplified;
        EXPECT_EQ(Vectorizer::Simplify(simplified, c.list, 5), 0);
        EXPECT_TRUE(simplified.empty());
    }
}

TEST(VectorizerTest, PolylineSegmentsLeavesTheSegmentsAlone)
{
    std::vector<Segment> segments;
    // A 4 by 4 block with one pixel taken out of its inside gives two outlines, the outer border
    // and the hole.
    Vectorizer::Make(block(6, 6, Rect(1, 1, 5, 5), {{2, 2}}).channel(), Rect(0, 0, 6, 6), kThreshold, segments);
    const std::vector<Segment> before = segments;
    std::vector<Point> polylines;
    EXPECT_EQ(Vectorizer::PolylineSegments(segments, polylines), 2);
    // The list must come back unchanged, including order, because the second run below relies on
    // the same indices.
    EXPECT_EQ(segments, before);
    // A second run over the same list gives the same polylines.
    std::vector<Point> again;
    EXPECT_EQ(Vectorizer::PolylineSegments(segments, again), 2);
    EXPECT_EQ(again, polylines);
}

} // namespace
