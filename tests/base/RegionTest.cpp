/*
 * Checks tRegion, a list of non-overlapping rectangles, and its rectangle type RectT in two ways.
 * Tables of small cases pin the exact stored list, including its order, together with return
 * values, bounding box and area. A randomised test then runs the same operations on a region and
 * on a byte-per-pixel Bitmap and compares the two after each step. Random supplies rectangles and
 * second operands, the Bitmap helpers model what an operation should cover, and matches() compares
 * cover, area and box. A last test feeds identical steps to an integer and a double region and
 * expects equal lists. Rectangles are half-open: x1 and y1 lie just outside.
 */
#include "base/tRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace Nurvo::Detail {
// GoogleTest finds this printer by argument-dependent lookup, so it has to live in the namespace
// of RectT. Without it a failed comparison would not show readable coordinates.
template <class T>
void PrintTo(const RectT<T>& r, std::ostream* os)
{
    *os << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
}
} // namespace Nurvo::Detail

namespace {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::tRegion;
using R = RectT<int>;
using RD = RectT<double>;
using Region = tRegion<int>;
using Rects = std::vector<R>;

// One step of a recipe for building a region. Tables hold lists of these, because the stored order
// depends on the order of the steps and not just on the area covered.
struct Op
{
    // True runs Include with r, false runs Exclude.
    bool include;
    R r;
};
Op inc(int x0, int y0, int x1, int y1) { return {true, R(x0, y0, x1, y1)}; }
Op exc(int x0, int y0, int x1, int y1) { return {false, R(x0, y0, x1, y1)}; }

// Replays the steps in order on an empty region. Return values are dropped here, so a test that
// cares about one runs that step itself.
Region build(const std::vector<Op>& ops)
{
    Region region;
    for (const Op& op : ops)
        op.include ? region.Include(op.r) : region.Exclude(op.r);
    return region;
}

// Copies the rectangles out, so the result works as a snapshot that later changes to the region do
// not touch.
Rects listOf(const Region& region) { return Rects(region.begin(), region.end()); }

// Independent expectations for a list whose rectangles are known to be disjoint.
R boxOf(const Rects& rects)
{
    // R() has to equal the box an empty region reports, (0, 0, 0, 0).
    if (rects.empty())
        return R();
    // Starts from a real rectangle and not from zeros; otherwise the box of R(7, 8, 9, 10) alone
    // would wrongly stretch to the origin.
    R box = rects.front();
    for (const R& r : rects) {
        box.x0 = std::min(box.x0, r.x0);
        box.y0 = std::min(box.y0, r.y0);
        box.x1 = std::max(box.x1, r.x1);
        box.y1 = std::max(box.y1, r.y1);
    }
    return box;
}

// A plain sum is right because no pixel is in two rectangles. For the split case below: 100 + 25 +
// 50 = 175, which equals 100 + 100 less the shared 25.
int areaOf(const Rects& rects)
{
    int sum = 0;
    for (const R& r : rects)
        sum += (r.x1 - r.x0) * (r.y1 - r.y0);
    return sum;
}

// Compares the list element by element, so a right shape stored in another order fails. Count,
// emptiness, box and area come from separate calls and are checked against values worked out from
// the expected list alone.
void expectRegion(const Region& region, const Rects& expected)
{
    EXPECT_EQ(listOf(region), expected);
    EXPECT_EQ(region.count(), expected.size());
    EXPECT_EQ(region.isEmpty(), expected.empty());
    EXPECT_EQ(region.BoundsBox(), boxOf(expected));
    EXPECT_EQ(region.area(), areaOf(expected));
}

// ---------------------------------------------------------------------------------------------
// Include and Exclude: stored order, merging and return values.

TEST(RegionTest, IncludeExcludeSequences)
{
    // The last step of ops is the one under test: lastResult is its return value, and the steps
    // before it only set the scene.
    struct Case
    {
        const char* name;
        std::vector<Op> ops;
        bool lastResult;
        Rects expected;
    };
    // Trace of "first piece in place": the walk starts at the last rectangle, (20, 0, 30, 10), and
    // cutting (5, 0, 25, 5) leaves (25, 0, 30, 5) in its slot and appends (20, 5, 30, 10). The
    // first rectangle then keeps (0, 0, 5, 5) in slot 0 and appends (0, 5, 10, 10), which gives
    // the expected order.
    const Case cases[] = {
        {"into empty region", {inc(1, 2, 3, 4)}, true, {R(1, 2, 3, 4)}},
        {"side by side merge", {inc(0, 0, 10, 10), inc(10, 0, 20, 10)}, true, {R(0, 0, 20, 10)}},
        {"above and below merge", {inc(0, 5, 10, 10), inc(0, 0, 10, 5)}, true, {R(0, 0, 10, 10)}},
        {"partial overlap is split (area 175)",
         {inc(0, 0, 10, 10), inc(5, 5, 15, 15)},
         true,
         {R(0, 0, 10, 10), R(10, 5, 15, 10), R(5, 10, 15, 15)}},
        {"already covered", {inc(0, 0, 10, 10), inc(2, 2, 5, 5)}, false, {R(0, 0, 10, 10)}},
        {"equal rectangle", {inc(0, 0, 10, 10), inc(0, 0, 10, 10)}, false, {R(0, 0, 10, 10)}},
        {"empty rectangle", {inc(0, 0, 10, 10), inc(5, 5, 5, 9)}, false, {R(0, 0, 10, 10)}},
        {"swallows a stored rectangle", {inc(1, 1, 2, 2), inc(0, 0, 3, 3)}, true, {R(0, 0, 3, 3)}},
        {"merge restarts the walk",
         {inc(0, 0, 1, 1), inc(2, 0, 3, 1), inc(1, 0, 2, 1)},
         true,
         {R(0, 0, 3, 1)}},
        {"touching with another span stays apart",
         {inc(0, 0, 10, 10), inc(10, 0, 20, 5)},
         true,
         {R(0, 0, 10, 10), R(10, 0, 20, 5)}},
        {"corner contact stays apart",
         {inc(0, 0, 10, 10), inc(10, 10, 20, 20)},
         true,
         {R(0, 0, 10, 10), R(10, 10, 20, 20)}},
        {"filling a hole merges back to one",
         {inc(0, 0, 10, 10), exc(2, 2, 4, 4), inc(2, 2, 4, 4)},
         true,
         {R(0, 0, 10, 10)}},
        // The stored rectangle inside the new one is dropped and its area comes back as a
        // piece: nothing grew, but the list changed and the call says so.
        {"covered area rebuilt reports true",
         {inc(0, 0, 2, 2), inc(2, 0, 4, 4), inc(0, 0, 4, 2)},
         true,
         {R(2, 0, 4, 4), R(0, 0, 2, 2)}},
        {"exclude leaves four pieces in order",
         {inc(0, 0, 10, 10), exc(2, 2, 4, 4)},
         true,
         {R(0, 0, 10, 2), R(0, 2, 2, 4), R(4, 2, 10, 4), R(0, 4, 10, 10)}},
        {"exclude: first piece in place, others appended, last rectangle first",
         {inc(0, 0, 10, 10), inc(20, 0, 30, 10), exc(5, 0, 25, 5)},
         true,
         {R(0, 0, 5, 5), R(25, 0, 30, 5), R(20, 5, 30, 10), R(0, 5, 10, 10)}},
        {"exclude erases a covered rectangle",
         {inc(0, 0, 2, 2), inc(5, 5, 7, 7), inc(10, 0, 12, 2), exc(4, 4, 8, 8)},
         true,
         {R(0, 0, 2, 2), R(10, 0, 12, 2)}},
        {"exclude of touching rectangle", {inc(0, 0, 10, 10), exc(10, 0, 20, 10)}, false, {R(0, 0, 10, 10)}},
        {"exclude of empty rectangle", {inc(0, 0, 10, 10), exc(3, 3, 3, 8)}, false, {R(0, 0, 10, 10)}},
        {"exclude everything", {inc(0, 0, 10, 10), exc(-1, -1, 11, 11)}, true, {}},
        {"exclude from empty region", {exc(0, 0, 1, 1)}, false, {}},
        {"include after emptying", {inc(0, 0, 4, 4), exc(0, 0, 4, 4), inc(7, 8, 9, 10)}, true, {R(7, 8, 9, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything but the last step. This needs at least one step in ops, so a case with an
        // empty list must not be added.
        std::vector<Op> head(c.ops.begin(), c.ops.end() - 1);
        Region region = build(head);
        const Op& last = c.ops.back();
        const bool result = last.include ? region.Include(last.r) : region.Exclude(last.r);
        EXPECT_EQ(result, c.lastResult);
        expectRegion(region, c.expected);
    }
}

// Checks the cutting of one rectangle by another, which yields pieces in the order above, left,
// right, below. Above and below take the full width, while left and right span just the height of
// the overlap.
TEST(RegionTest, RectangleSubtractAndLocalSubstract)
{
    struct Case
    {
        const char* name;
        R a;
        R b;
        Rects expected;
    };
    const Case cases[] = {
        {"empty minuend", R(0, 0, 0, 5), R(0, 0, 1, 1), {}},
        {"empty subtrahend gives nothing", R(0, 0, 4, 4), R(2, 2, 2, 2), {}},
        {"equal", R(0, 0, 4, 4), R(0, 0, 4, 4), {}},
        {"disjoint", R(0, 0, 4, 4), R(10, 10, 12, 12), {R(0, 0, 4, 4)}},
        {"touching edge", R(0, 0, 4, 4), R(4, 0, 8, 4), {R(0, 0, 4, 4)}},
        {"hole in the middle",
         R(0, 0, 10, 10),
         R(2, 2, 4, 4),
         {R(0, 0, 10, 2), R(0, 2, 2, 4), R(4, 2, 10, 4), R(0, 4, 10, 10)}},
        {"corner", R(0, 0, 10, 10), R(5, 5, 15, 15), {R(0, 0, 10, 5), R(0, 5, 5, 10)}},
        {"vertical strip", R(0, 0, 10, 10), R(3, -5, 6, 20), {R(0, 0, 3, 10), R(6, 0, 10, 10)}},
        {"covered by the other", R(2, 2, 4, 4), R(0, 0, 10, 10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four is the largest number of pieces, reached when the hole touches no edge of the
        // minuend.
        R out[4];
        const int n = c.a.subtract(c.b, out);
        EXPECT_EQ(Rects(out, out + n), c.expected);

        // The region's piece function cuts the same pieces once the overlap is known.
        const R overlap = c.a & c.b;
        // localSubstract takes the overlap as given, so pairs without one are left out, as are
        // equal rectangles. The "covered by the other" case does pass: its overlap is the whole of
        // a, and no piece may come back.
        if (!c.a.isEmpty() && !overlap.isEmpty() && c.a != c.b) {
            R pieces[4];
            const int m = Region().localSubstract(overlap, c.a, pieces);
            EXPECT_EQ(Rects(pieces, pieces + m), c.expected);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Operations built on the core: each case starts from a region built by Include/Exclude,
// applies one operation and checks the stored list, the box and the area.

TEST(RegionTest, DerivedOperations)
{
    // A start recipe, one operation and the list it must give. The operation returns its result as
    // a new region, so mutating and const operations fit the same table.
    struct Case
    {
        const char* name;
        std::vector<Op> start;
        // Lambdas that take Region by value change their own copy and return it; those that take a
        // const reference use an operator or method that returns a new region.
        std::function<Region(const Region&)> apply;
        Rects expected;
    };
    // Two-rectangle operands shared by several cases. The lambdas capture them by value, so a case
    // cannot alter them for the next one.
    const Region twoSmall = build({inc(0, 0, 2, 2), inc(5, 5, 20, 20)});
    const Region twoStrips = build({inc(5, 0, 25, 5), inc(0, 8, 30, 9)});
    // Snapping goes down for x0 and y0 and up for x1 and y1: with step 64, (70, 5, 130, 64)
    // becomes (64, 0, 192, 64), and -1 goes to -64, not to 0. Shrinking several rectangles cuts at
    // the box: (0, 0, 9, 8) shrinks to (1, 1, 8, 7), so the inner edges at x = 4 and x = 5 stay
    // where they are.
    const Case cases[] = {
        // AlignTo
        {"align 64", {inc(70, 5, 130, 64)}, [](Region r) { r.AlignTo(64, false); return r; }, {R(64, 0, 192, 64)}},
        {"align 64 clipped to the old box",
         {inc(70, 5, 130, 64), inc(300, 300, 301, 301)},
         [](Region r) { r.AlignTo(64, true); return r; },
         {R(70, 5, 192, 64), R(256, 256, 301, 301)}},
        {"align negative coordinates", {inc(-1, -1, 1, 1)}, [](Region r) { r.AlignTo(64, false); return r; }, {R(-64, -64, 64, 64)}},
        {"align merges neighbours",
         {inc(0, 0, 1, 1), inc(10, 0, 11, 1)},
         [](Region r) { r.AlignTo(8, false); return r; },
         {R(0, 0, 16, 8)}},
        {"align drops what snapping covers twice",
         {inc(0, 0, 1, 1), inc(3, 3, 4, 4)},
         [](Region r) { r.AlignTo(8, false); return r; },
         {R(0, 0, 8, 8)}},
        {"align clipped across zero",
         {inc(-5, -5, -3, -3), inc(2, 2, 3, 3)},
         [](Region r) { r.AlignTo(4, true); return r; },
         {R(-5, -5, 0, 0), R(0, 0, 3, 3)}},
        {"align empty region", {}, [](Region r) { r.AlignTo(64, true); return r; }, {}},
        // ClipTo and operator&
        {"clip to empty rectangle", {inc(0, 0, 10, 10), inc(20, 0, 30, 5)}, [](Region r) { r.ClipTo(R(5, 5, 5, 5)); return r; }, {}},
        {"clip to rectangle walks backwards",
         {inc(0, 0, 10, 10), inc(20, 0, 30, 10)},
         [](const Region& r) { return r & R(5, 0, 25, 10); },
         {R(20, 0, 25, 10), R(5, 0, 10, 10)}},
        {"clip to rectangle merges pieces",
         {inc(0, 0, 10, 10), exc(2, 2, 4, 4)},
         [](Region r) { r.ClipTo(R(4, 0, 10, 10)); return r; },
         {R(4, 0, 10, 10)}},
        {"clip to empty region", {inc(0, 0, 10, 10)}, [](Region r) { r.ClipTo(Region()); return r; }, {}},
        {"clip to one-rectangle region",
         {inc(0, 0, 10, 10), inc(20, 0, 30, 5)},
         [](const Region& r) { return r & build({inc(5, 2, 25, 8)}); },
         {R(20, 2, 25, 5), R(5, 2, 10, 8)}},
        {"one rectangle clipped to two",
         {inc(0, 0, 10, 10)},
         [twoSmall](const Region& r) { return r & twoSmall; },
         {R(5, 5, 10, 10), R(0, 0, 2, 2)}},
        {"two clipped to two, piece by piece",
         {inc(0, 0, 10, 10), inc(20, 0, 30, 10)},
         [twoStrips](const Region& r) { return r & twoStrips; },
         {R(20, 0, 25, 5), R(5, 0, 10, 5), R(20, 8, 30, 9), R(0, 8, 10, 9)}},
        {"empty clipped to two", {}, [twoStrips](const Region& r) { return r & twoStrips; }, {}},
        // Union and difference
        {"union merges", {inc(0, 0, 10, 10)}, [](const Region& r) { return r | build({inc(10, 0, 20, 10)}); }, {R(0, 0, 20, 10)}},
        {"empty united with two", {}, [twoStrips](const Region& r) { return r | twoStrips; }, {R(5, 0, 25, 5), R(0, 8, 30, 9)}},
        {"union with self", {inc(0, 0, 3, 3), inc(5, 0, 6, 1)}, [](Region r) { r |= r; return r; }, {R(0, 0, 3, 3), R(5, 0, 6, 1)}},
        {"difference", {inc(0, 0, 10, 10)}, [](const Region& r) { return r ^ build({inc(5, 0, 10, 10)}); }, {R(0, 0, 5, 10)}},
        {"difference with disjoint region is not symmetric",
         {inc(0, 0, 10, 10)},
         [](const Region& r) { return r ^ build({inc(20, 20, 30, 30)}); },
         {R(0, 0, 10, 10)}},
        {"difference with empty region", {inc(0, 0, 10, 10)}, [](const Region& r) { return r ^ Region(); }, {R(0, 0, 10, 10)}},
        {"difference with rectangle",
         {inc(0, 0, 10, 10)},
         [](const Region& r) { return r ^ R(2, 2, 4, 4); },
         {R(0, 0, 10, 2), R(0, 2, 2, 4), R(4, 2, 10, 4), R(0, 4, 10, 10)}},
        // adjust and adjusted
        {"grow two rectangles, overlap stored once",
         {inc(0, 0, 4, 4), inc(5, 0, 9, 8)},
         [](Region r) { r.adjust(-1, -1, 1, 1); return r; },
         {R(-1, -1, 10, 5), R(4, 5, 10, 9)}},
        {"shrink two rectangles cuts at the shrunken box",
         {inc(0, 0, 4, 4), inc(5, 0, 9, 8)},
         [](Region r) { r.adjust(1, 1, -1, -1); return r; },
         {R(5, 1, 8, 7), R(1, 1, 4, 4)}},
        {"adjusted with negative amounts shrinks like adjust",
         {inc(0, 0, 4, 4), inc(5, 0, 9, 8)},
         [](const Region& r) { return r.adjusted(-1, -1); },
         {R(5, 1, 8, 7), R(1, 1, 4, 4)}},
        {"shrink one rectangle moves its edges", {inc(0, 0, 10, 10)}, [](Region r) { r.adjust(1, 2, -3, -4); return r; }, {R(1, 2, 7, 6)}},
        {"one rectangle shifted by mixed amounts", {inc(0, 0, 2, 2)}, [](Region r) { r.adjust(5, 0, 10, 0); return r; }, {R(5, 0, 12, 2)}},
        // A single rectangle shrunk to nothing must not stay stored as an empty rectangle.
        {"one rectangle shrunk to nothing empties the region", {inc(0, 0, 4, 4)}, [](Region r) { r.adjust(2, 2, -2, -2); return r; }, {}},
        {"one rectangle inverted empties the region", {inc(0, 0, 4, 4)}, [](Region r) { r.adjust(0, 0, -5, 0); return r; }, {}},
        {"adjusted grows on every side", {inc(0, 0, 4, 4)}, [](const Region& r) { return r.adjusted(2, 1); }, {R(-2, -1, 6, 5)}},
        {"adjust of empty region", {}, [](Region r) { r.adjust(-3, -3, 3, 3); return r; }, {}},
        // translated
        {"translate by zero", {inc(0, 0, 4, 4), exc(1, 1, 2, 2)}, [](const Region& r) { return r.translated(PointT<int>(0, 0)); },
         {R(0, 0, 4, 1), R(0, 1, 1, 2), R(2, 1, 4, 2), R(0, 2, 4, 4)}},
        {"translate one rectangle", {inc(0, 0, 4, 4)}, [](const Region& r) { return r.translated(PointT<int>(-3, 7)); }, {R(-3, 7, 1, 11)}},
        // An empty region's box is (0, 0, 0, 0) whatever the move.
        {"translate empty region", {}, [](const Region& r) { return r.translated(PointT<int>(5, -8)); }, {}},
        {"translate with a stale box",
         {inc(0, 0, 4, 4), inc(10, 10, 12, 12)},
         [](const Region& r) { return r.translated(PointT<int>(3, -2)); },
         {R(3, -2, 7, 2), R(13, 8, 15, 10)}},
        // assignment of a rectangle
        {"assign rectangle", {inc(0, 0, 4, 4), inc(10, 10, 12, 12)}, [](Region r) { r = R(1, 1, 3, 3); return r; }, {R(1, 1, 3, 3)}},
        {"assign empty rectangle", {inc(0, 0, 4, 4)}, [](Region r) { r = R(3, 3, 1, 1); return r; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Region start = build(c.start);
        // Taken before the operation, so the last check can tell whether it reached back into its
        // operand.
        const Rects before = listOf(start);
        const Region result = c.apply(start);
        expectRegion(result, c.expected);
        EXPECT_EQ(listOf(start), before) << "operand changed";
    }
}

// Covers the box separately from the stored list, since a copy can have the right rectangles and
// still carry a wrong box.
TEST(RegionTest, TranslatedCopyKeepsAValidBox)
{
    // A one-rectangle region has an exact box; the copy's box must move with it, and a region
    // whose box is stale must still report the right box after the move.
    Region one = build({inc(0, 0, 4, 4)});
    EXPECT_EQ(one.translated(PointT<int>(5, 6)).BoundsBox(), R(5, 6, 9, 10));
    Region two = build({inc(0, 0, 4, 4), inc(10, 10, 12, 12)});
    // The move comes before the test first asks two for its box. Calling two.BoundsBox() earlier
    // would lose the case this is meant to cover.
    const Region moved = two.translated(PointT<int>(-1, -1));
    EXPECT_EQ(moved.BoundsBox(), R(-1, -1, 11, 11));
    // The source must still report its own box, unmoved: (0, 0, 4, 4) and (10, 10, 12, 12)
    // together span (0, 0, 12, 12).
    EXPECT_EQ(two.BoundsBox(), R(0, 0, 12, 12));
}

// Sharing an edge is no intersection, as x1 and y1 are outside, and an empty probe hits nothing
// even in the middle of a rectangle.
TEST(RegionTest, IntersectsAndArea)
{
    struct Case
    {
        const char* name;
        std::vector<Op> region;
        R probe;
        bool expected;
    };
    // The hole cases show that a test against the bounding box is not enough: (3, 3, 5, 5) lies
    // inside the box (0, 0, 10, 10) but meets no stored rectangle.
    const Case cases[] = {
        {"touching edge", {inc(0, 0, 10, 10)}, R(10, 0, 20, 10), false},
        {"overlapping corner", {inc(0, 0, 10, 10)}, R(9, 9, 20, 20), true},
        {"empty probe inside", {inc(0, 0, 10, 10)}, R(5, 5, 5, 5), false},
        {"empty region", {}, R(0, 0, 1, 1), false},
        {"probe in a hole, inside the box", {inc(0, 0, 10, 10), exc(2, 2, 8, 8)}, R(3, 3, 5, 5), false},
        {"probe over the hole's edge", {inc(0, 0, 10, 10), exc(2, 2, 8, 8)}, R(1, 1, 3, 3), true},
        {"second rectangle hit", {inc(0, 0, 2, 2), inc(20, 20, 22, 22)}, R(21, 21, 30, 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(build(c.region).intersects(c.probe), c.expected);
    }

    EXPECT_EQ(Region().area(), 0);
    // 3 x 4 plus 2 x 1 gives 14; the next line has negative corners, 4 wide and 6 high, for 24.
    EXPECT_EQ(build({inc(0, 0, 3, 4), inc(3, 0, 5, 1)}).area(), 14);
    EXPECT_EQ(build({inc(-2, -3, 2, 3)}).area(), 24);
}

// Empties a region in two ways, by clipping and by excluding. In both, the old box (3, 3, 30, 30)
// must give way to zeros and not linger.
TEST(RegionTest, EmptiedRegionHasZeroBox)
{
    Region region = build({inc(3, 3, 10, 10), inc(20, 20, 30, 30)});
    region.ClipTo(R(0, 0, 0, 0));
    EXPECT_TRUE(region.isEmpty());
    EXPECT_EQ(region.BoundsBox(), R(0, 0, 0, 0));

    // Rebuilt from scratch, as the first half left the region empty and the second needs something
    // to remove.
    region = build({inc(3, 3, 10, 10), inc(20, 20, 30, 30)});
    region.Exclude(R(0, 0, 100, 100));
    EXPECT_EQ(region.BoundsBox(), R(0, 0, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Floating-point region and rectangle.

TEST(RegionTest, DoubleRegionPrintFrame)
{
    // A content size w by h with a border of width c around it.
    struct Case
    {
        double w, h, c;
    };
    // The last case has a border wider than its content, 10 around 1 x 1; the pieces must keep the
    // same layout.
    const Case cases[] = {{100, 50, 5}, {3.5, 2.25, 0.5}, {1, 1, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h << " frame " << k.c);
        tRegion<double> frame;
        // For 100 x 50 with border 5 the outer rectangle is (-5, -5, 105, 55). Taking out (0, 0,
        // 100, 50) leaves top (-5, -5, 105, 0), left (-5, 0, 0, 50), right (100, 0, 105, 50) and
        // bottom (-5, 50, 105, 55).
        EXPECT_TRUE(frame.Include(RD(-k.c, -k.c, k.w + k.c, k.h + k.c)));
        EXPECT_TRUE(frame.Exclude(RD(0, 0, k.w, k.h)));
        // Exact comparison of doubles works here because cutting only passes coordinates on, and
        // the expected ones come from the same expressions as the input.
        const std::vector<RD> expected = {
            RD(-k.c, -k.c, k.w + k.c, 0),        // top
            RD(-k.c, 0, 0, k.h),                 // left
            RD(k.w, 0, k.w + k.c, k.h),          // right
            RD(-k.c, k.h, k.w + k.c, k.h + k.c), // bottom
        };
        EXPECT_EQ(std::vector<RD>(frame.begin(), frame.end()), expected);
        EXPECT_EQ(frame.BoundsBox(), RD(-k.c, -k.c, k.w + k.c, k.h + k.c));
    }
}

// Repeats the main Include outcomes with doubles: covered, equal, swallowing, merging, splitting
// and empty.
TEST(RegionTest, DoubleRegionInclude)
{
    struct Case
    {
        const char* name;
        std::vector<RD> start;
        RD added;
        bool result;
        std::vector<RD> expected;
    };
    // In "fractional split" the overlap is (0.5, 0.5, 1.5, 1.5). What is left of the added
    // rectangle is the part to the right, (1.5, 0.5, 2.5, 1.5), and the full-width part below,
    // (0.5, 1.5, 2.5, 2.5).
    const Case cases[] = {
        {"inside", {RD(0, 0, 3, 3)}, RD(0.5, 0.5, 2.5, 1), false, {RD(0, 0, 3, 3)}},
        {"equal", {RD(0, 0, 3, 3)}, RD(0, 0, 3, 3), false, {RD(0, 0, 3, 3)}},
        {"swallows", {RD(1, 1, 2, 2)}, RD(0, 0, 3, 3), true, {RD(0, 0, 3, 3)}},
        {"side by side", {RD(1, 0, 2, 1)}, RD(0, 0, 1, 1), true, {RD(0, 0, 2, 1)}},
        {"fractional split",
         {RD(0, 0, 1.5, 1.5)},
         RD(0.5, 0.5, 2.5, 2.5),
         true,
         {RD(0, 0, 1.5, 1.5), RD(1.5, 0.5, 2.5, 1.5), RD(0.5, 1.5, 2.5, 2.5)}},
        {"empty", {RD(0, 0, 1, 1)}, RD(0.5, 0.5, 0.5, 2), false, {RD(0, 0, 1, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tRegion<double> region;
        for (const RD& r : c.start)
            region.Include(r);
        EXPECT_EQ(region.Include(c.added), c.result);
        EXPECT_EQ(std::vector<RD>(region.begin(), region.end()), c.expected);
    }

    tRegion<double> region;
    // Assigning a rectangle makes it the sole content. The first Exclude merely touches it at x =
    // 2 and reports false; the second covers it and must leave an empty region with a zero box.
    region = RD(0, 0, 2, 2);
    EXPECT_FALSE(region.Exclude(RD(2, 0, 3, 2)));
    EXPECT_TRUE(region.Exclude(RD(-1, -1, 3, 3)));
    EXPECT_TRUE(region.isEmpty());
    EXPECT_EQ(region.BoundsBox(), RD(0, 0, 0, 0));
}

TEST(RegionTest, DoubleRectangleUnionAndContain)
{
    struct UnionCase
    {
        RD a;
        RD b;
        RD expected;
    };
    // An empty side adds nothing: an empty left side is replaced by the right one, without
    // stretching towards its corner, and an empty right side leaves the left as it was. The
    // inverted (7, 7, 2, 2) counts as empty too.
    const UnionCase unions[] = {
        {RD(0, 0, 0, 0), RD(2, 3, 4, 5), RD(2, 3, 4, 5)},
        {RD(0, 0, 1, 1), RD(5, 5, 5, 9), RD(0, 0, 1, 1)},
        {RD(0, 0, 1, 1), RD(2, -1, 3, 0.5), RD(0, -1, 3, 1)},
        {RD(7, 7, 2, 2), RD(-1, -2, -0.5, 0), RD(-1, -2, -0.5, 0)},
    };
    for (const UnionCase& c : unions) {
        RD r = c.a;
        // Compares the value returned by |=, so the operator has to hand back the updated
        // rectangle.
        EXPECT_EQ(r |= c.b, c.expected);
    }
    RD fromInt(0, 0, 0, 0);
    fromInt |= R(1, 2, 3, 4);
    EXPECT_EQ(fromInt, RD(1, 2, 3, 4));
    // An integer rectangle widens a double one: x0 drops from 0.5 to -1 and y1 rises from 1 to 3,
    // while x1 stays 1 because the 0 from the right side is smaller.
    RD widened(0.5, 0.5, 1, 1);
    widened |= R(-1, 0, 0, 3);
    EXPECT_EQ(widened, RD(-1, 0, 1, 3));

    // The first point replaces the empty rectangle instead of joining it to the origin. The far
    // edges lie 0.00001 beyond the point, so a single point still gives a rectangle with some
    // size.
    RD d;
    d.contain(PointT<double>(3, 4));
    EXPECT_DOUBLE_EQ(d.x0, 3);
    EXPECT_DOUBLE_EQ(d.y0, 4);
    EXPECT_DOUBLE_EQ(d.x1, 3.00001);
    EXPECT_DOUBLE_EQ(d.y1, 4.00001);
    // Each edge moves only if the point lies beyond it: -1 lowers x0 and 10 raises y1, while y0
    // and x1 keep their values from the first point.
    d.contain(PointT<double>(-1, 10));
    EXPECT_DOUBLE_EQ(d.x0, -1);
    EXPECT_DOUBLE_EQ(d.y0, 4);
    EXPECT_DOUBLE_EQ(d.x1, 3.00001);
    EXPECT_DOUBLE_EQ(d.y1, 10.00001);

    // Near 3 and 4 neighbouring floats are less than 0.000001 apart, so the added 0.00001 survives
    // and the comparison can tell 3.00001 from 3.
    RectT<float> f;
    f.contain(PointT<float>(3, 4));
    EXPECT_FLOAT_EQ(f.x1, 3.00001f);
    f.contain(PointT<float>(1, 2));
    EXPECT_FLOAT_EQ(f.x0, 1.0f);
    EXPECT_FLOAT_EQ(f.y0, 2.0f);
    EXPECT_FLOAT_EQ(f.y1, 4.00001f);
}

// ---------------------------------------------------------------------------------------------
// Randomised model test: every operation runs on the region and on a dense bitmap; after each
// step the two must cover the same pixels and the region must keep its invariants.

// Operands lie in [-40, 40); results are cut back to kKeep after every step, so that one
// operation's growth (snapping to 16, moving by 8, growing by 4) never leaves the window.
constexpr int kLo = -64;
constexpr int kHi = 64;
// 128 pixels a side, so a bitmap takes 16384 bytes.
constexpr int kSpan = kHi - kLo;
const R kWindow(kLo, kLo, kHi, kHi);
// Leaves 16 pixels free on each side of the window. Its edges are multiples of 16, so snapping a
// region kept inside it does not push it further out.
const R kKeep(-48, -48, 48, 48);

// Dense model: one byte per pixel of the window. Kept to plain loops over the byte array so
// that the sanitizer build (unoptimised) stays quick.
class Bitmap
{
public:
    Bitmap() : m_bits(std::size_t(kSpan) * kSpan, 0) {}

    // Pixels outside the window read as unset. The window check must come first, as index() is
    // only meaningful inside; shifting and dilating rely on this when they look past the border.
    bool get(int x, int y) const { return kWindow.contains(x, y) && m_bits[index(x, y)]; }
    // Sets or clears the part of r inside the window. Callers skip empty rectangles, since the row
    // width goes to memset as an unsigned size and must not be negative.
    void fill(const R& r, bool v)
    {
        const R c = r & kWindow;
        for (int y = c.y0; y < c.y1; ++y)
            std::memset(m_bits.data() + index(c.x0, y), v ? 1 : 0, std::size_t(c.x1 - c.x0));
    }
    // Tells whether r covers at least one set pixel, stopping at the first one found. This is the
    // model's answer to intersects().
    bool any(const R& r) const
    {
        const R c = r & kWindow;
        for (int y = c.y0; y < c.y1; ++y) {
            const std::uint8_t* row = m_bits.data() + index(c.x0, y);
            for (int i = 0; i < c.x1 - c.x0; ++i)
                if (row[i])
                    return true;
        }
        return false;
    }
    // Bytes hold 0 or 1 and nothing else, so their sum is the number of set pixels.
    int count() const
    {
        int n = 0;
        const std::uint8_t* p = m_bits.data();
        const std::uint8_t* end = p + m_bits.size();
        while (p != end)
            n += *p++;
        return n;
    }
    // (0, 0, 0, 0) when nothing is set, like the region's box.
    R box() const
    {
        // Starts inside out, so the first set pixel replaces all four values. A lone pixel at (3,
        // 5) gives (3, 5, 4, 6).
        int x0 = kHi, y0 = kHi, x1 = kLo, y1 = kLo;
        for (int y = kLo; y < kHi; ++y) {
            const std::uint8_t* row = m_bits.data() + index(kLo, y);
            for (int i = 0; i < kSpan; ++i) {
                if (row[i]) {
                    x0 = std::min(x0, kLo + i);
                    x1 = std::max(x1, kLo + i + 1);
                    y0 = std::min(y0, y);
                    // No maximum is needed here, as rows are visited in increasing y.
                    y1 = y + 1;
                }
            }
        }
        // With no pixel found x0 is still kHi and x1 still kLo, which selects the zero box.
        return x0 < x1 ? R(x0, y0, x1, y1) : R();
    }
    const std::vector<std::uint8_t>& bytes() const { return m_bits; }

    // Builds a bitmap by asking f(x, y) for each pixel of the window. The result is a separate
    // object, so f may read the very bitmap that the caller then assigns it to, as the model
    // updates below do.
    template <class F>
    static Bitmap generate(F f)
    {
        Bitmap out;
        // Counting up works in place of index() because the loops run in storage order, x fastest.
        std::size_t i = 0;
        for (int y = kLo; y < kHi; ++y)
            for (int x = kLo; x < kHi; ++x)
                out.m_bits[i++] = f(x, y) ? 1 : 0;
        return out;
    }

private:
    // Row-major position, shifted by kLo so that it starts at zero: pixel (0, 0) is at 64 * 128 +
    // 64 = 8256.
    static std::size_t index(int x, int y) { return std::size_t(y - kLo) * kSpan + std::size_t(x - kLo); }
    std::vector<std::uint8_t> m_bits;
};

Bitmap clipped(const Bitmap& a, const R& r)
{
    return Bitmap::generate([&](int x, int y) { return r.contains(x, y) && a.get(x, y); });
}

// Union of every rectangle grown by g0 (<= 0) at its top-left and g1 (>= 0) at its
// bottom-right: a dilation with the box [g0x, g1x] x [g0y, g1y], done one axis at a time.
Bitmap dilated(const Bitmap& a, int g0x, int g0y, int g1x, int g1y)
{
    // Growing [x0, x1) to [x0 + g0x, x1 + g1x) equals the union of its shifts by g0x to g1x, so a
    // pixel is set if one of its shifted sources is. With -1 and 1, a pixel at 0 sets -1, 0 and 1.
    const Bitmap wide = Bitmap::generate([&](int x, int y) {
        for (int c = g0x; c <= g1x; ++c)
            if (a.get(x - c, y))
                return true;
        return false;
    });
    // Reads the widened rows, not the input, so corners fill as well. For amounts of 4 on all
    // sides this costs at most 9 + 9 look-ups a pixel instead of 81.
    return Bitmap::generate([&](int x, int y) {
        for (int b = g0y; b <= g1y; ++b)
            if (wide.get(x, y - b))
                return true;
        return false;
    });
}

// Every grid cell that holds a pixel becomes full; kLo is a multiple of every step used.
Bitmap aligned(const Bitmap& a, int step, bool clip)
{
    Bitmap out;
    // Walks cells from kLo, so their corners fall on multiples of step. Cells are tested in the
    // input and written to out; writing to the input would let filled cells affect later ones.
    for (int cy = kLo; cy < kHi; cy += step)
        for (int cx = kLo; cx < kHi; cx += step)
            if (a.any(R(cx, cy, cx + step, cy + step)))
                out.fill(R(cx, cy, cx + step, cy + step), true);
    // Clips to the box from before snapping, taken from a and not from out, whose box has already
    // grown.
    return clip ? clipped(out, a.box()) : out;
}

// The documented adjust: one rectangle moves its edges; several are cut at their moved box for
// the shrinking amounts and grown by the growing ones.
Bitmap adjustedModel(const Bitmap& a, std::size_t storedCount, int dx0, int dy0, int dx1, int dy1)
{
    // An empty region has no box worth moving; growing its zero box would make area from nothing.
    if (storedCount == 0)
        return a;
    const R b = a.box();
    const R moved(b.x0 + dx0, b.y0 + dy0, b.x1 + dx1, b.y1 + dy1);
    // The rule depends on how the area is stored, not just on its pixels. A single (0, 0, 2, 2)
    // adjusted by (5, 0, 10, 0) becomes (5, 0, 12, 2), which cutting and growing could not
    // produce: the cut would leave nothing.
    if (storedCount == 1) {
        Bitmap out;
        if (!moved.isEmpty())
            out.fill(moved, true);
        return out;
    }
    // Cuts only when some amount shrinks a side. Sides that grow lie outside the old box, so the
    // cut takes nothing there.
    Bitmap cut = (dx0 > 0 || dy0 > 0 || dx1 < 0 || dy1 < 0) ? clipped(a, moved) : a;
    // Shrinking amounts turn into 0 here, since the cut has already dealt with them.
    return dilated(cut, std::min(dx0, 0), std::min(dy0, 0), std::max(dx1, 0), std::max(dy1, 0));
}

// Checks the region's own rules, no empty and no overlapping rectangles, along with its agreement
// with the model. It returns a result instead of asserting, so the caller can add the operation
// and step to the message.
testing::AssertionResult matches(const Region& region, const Bitmap& model)
{
    std::vector<std::uint8_t> cover(std::size_t(kSpan) * kSpan, 0);
    for (std::size_t i = 0; i < region.count(); ++i) {
        const R& r = region[i];
        if (r.isEmpty())
            return testing::AssertionFailure() << "empty rectangle stored at " << i;
        // Must come before the pixel loop, which computes positions in cover from the corners and
        // would otherwise write outside it.
        if (!kWindow.contains(r))
            return testing::AssertionFailure() << "rectangle " << i << " left the test window";
        for (int y = r.y0; y < r.y1; ++y) {
            std::uint8_t* row = &cover[std::size_t(y - kLo) * kSpan + std::size_t(r.x0 - kLo)];
            for (int x = 0; x < r.x1 - r.x0; ++x) {
                // The increment returns the old value, so a nonzero one means an earlier rectangle
                // already took this pixel. Past this loop cover holds just 0 and 1, like the
                // model's bytes.
                if (row[x]++)
                    return testing::AssertionFailure() << "rectangle " << i << " overlaps another at " << r.x0 + x << "," << y;
            }
        }
    }
    if (cover != model.bytes()) {
        // Turns the first differing position back into a pixel, the reverse of index(): 8256 gives
        // 8256 % 128 = 64 for x and 8256 / 128 = 64 for y, and adding kLo gives (0, 0).
        const auto diff = std::mismatch(cover.begin(), cover.end(), model.bytes().begin()).first - cover.begin();
        return testing::AssertionFailure() << "pixel " << kLo + diff % kSpan << "," << kLo + diff / kSpan
                                           << " differs from the model";
    }
    const int count = model.count();
    // Cover already agrees at this point, so a mismatch in area or box points at those calls and
    // not at the stored list.
    if (region.area() != count)
        return testing::AssertionFailure() << "area " << region.area() << " vs " << count;
    const R box = region.BoundsBox();
    const R modelBox = model.box();
    if (box != modelBox)
        return testing::AssertionFailure() << "box " << testing::PrintToString(box) << " vs "
                                           << testing::PrintToString(modelBox);
    return testing::AssertionSuccess();
}

class Random
{
public:
    explicit Random(unsigned seed) : m_gen(seed) {}
    // Both ends are included and lo must not exceed hi. The remainder is used because the results
    // of std::uniform_int_distribution differ between standard libraries; the slight bias does not
    // matter here.
    int uniform(int lo, int hi) { return lo + int(m_gen() % unsigned(hi - lo + 1)); }
    // The draw is 0 to 99, so chance(70) holds for 70 of its 100 values, 0 to 69.
    bool chance(int percent) { return uniform(0, 99) < percent; }

    // Inside [-40, 40).
    R rect()
    {
        // One rectangle in ten is empty, three lie on the grid and six are free, one of those with
        // sides of up to 60 before the cap at 40.
        const int kind = uniform(0, 9);
        if (kind == 0) { // empty, with any coordinates
            const int x = uniform(-40, 39), y = uniform(-40, 39);
            // x1 is at most x, so this is empty whatever the height turns out to be; inverted
            // rectangles occur as well.
            return R(x, y, x - uniform(0, 5), y + uniform(-3, 6));
        }
        if (kind <= 3) { // on a grid of 4, so that exact neighbours and merges are common
            // Corners go from -40 to 32 and sides from 4 to 24, capped at 40. Even the last corner
            // leaves room for a width of 8, so these are not empty.
            const int x = uniform(-10, 8) * 4, y = uniform(-10, 8) * 4;
            return R(x, y, std::min(40, x + uniform(1, 6) * 4), std::min(40, y + uniform(1, 6) * 4));
        }
        const int x = uniform(-40, 36), y = uniform(-40, 36);
        const int maxSide = kind == 9 ? 60 : 16;
        return R(x, y, std::min(40, x + uniform(1, maxSide)), std::min(40, y + uniform(1, maxSide)));
    }

    // A large rectangle for clipping, so that clipping leaves something to work on.
    R clipRect()
    {
        // One time in ten an ordinary rectangle, possibly an empty one, so that clipping
        // everything away is also tried.
        if (chance(10))
            return rect();
        // Contains (-5, -5, 5, 5) whatever is drawn, so it is not empty.
        return R(uniform(-40, -5), uniform(-40, -5), uniform(5, 40), uniform(5, 40));
    }

    // A region and its bitmap, built from the same steps so that both cover the same pixels.
    struct Operand
    {
        Region region;
        Bitmap model;
    };

    // A second operand with its model: empty, one rectangle or a few includes and excludes.
    Operand operand(bool large = false)
    {
        Operand o;
        Region& region = o.region;
        Bitmap& model = o.model;
        // A large operand gets at least one step; otherwise zero steps may be drawn, which gives
        // an empty operand.
        const int ops = uniform(large ? 1 : 0, 5);
        for (int i = 0; i < ops; ++i) {
            const R r = i == 0 && large ? clipRect() : rect();
            // Starts with an include, as an exclude on an empty region would do nothing.
            const bool include = i == 0 || chance(70);
            include ? region.Include(r) : region.Exclude(r);
            // Include and Exclude ignore empty rectangles, so the model has to skip them as well.
            if (!r.isEmpty())
                model.fill(r, include);
        }
        return o;
    }

private:
    std::mt19937 m_gen;
};

// Runs one seeded sequence. A step applies a random operation to region and model, checks the
// return value or the operands where there is something to check, and then compares the two. The
// ASSERT macros return from this function alone, so the caller has to look for a failure itself.
void runModelSequence(unsigned seed, int steps)
{
    Random rnd(seed);
    Region region;
    Bitmap model;
    for (int step = 0; step < steps; ++step) {
        // Include is drawn more often than the rest so that the region stays busy.
        const int draw = rnd.uniform(0, 22);
        // Draws 20 to 22 fold into Include, which gets 7 of 23 draws against 3 for Exclude and 1
        // for each other operation.
        const int op = draw >= 20 ? 0 : draw;
        const Rects before = listOf(region);
        // The model's area before the step. Comparing it with the area afterwards shows whether
        // Include added or Exclude removed pixels, without asking the region.
        const int areaBefore = model.count();
        // The adjust model needs the number of stored rectangles from before the call, since one
        // rectangle follows a different rule from several.
        const std::size_t countBefore = region.count();
        std::string what;
        Region result;
        // Set by operations that return a new region in result. For these, region itself has to
        // stay as it was.
        bool isConstOp = false;

        switch (op) {
        case 0:
        case 1:
        case 2:
        case 3: {
            const R r = rnd.rect();
            what = "Include " + testing::PrintToString(r);
            const bool grewFlag = region.Include(r);
            if (!r.isEmpty())
                model.fill(r, true);
            // Added pixels require a true result, and a false result requires an untouched list.
            // True without new pixels is accepted if the list changed: adding (0, 0, 4, 2) may
            // drop a stored (0, 0, 2, 2) and store that area again.
            const bool grew = model.count() > areaBefore;
            if (grew) {
                ASSERT_TRUE(grewFlag) << what << " at step " << step;
            }
            if (!grewFlag) {
                ASSERT_EQ(listOf(region), before) << what << " returned false but changed the list";
            } else if (!grew) {
                ASSERT_NE(listOf(region), before) << what << " returned true but changed nothing";
            }
            break;
        }
        case 4:
        case 5:
        case 6: {
            const R r = rnd.rect();
            what = "Exclude " + testing::PrintToString(r);
            const bool touched = region.Exclude(r);
            if (!r.isEmpty())
                model.fill(r, false);
            // Stricter than Include: the result is true exactly when pixels were lost.
            ASSERT_EQ(touched, model.count() < areaBefore) << what << " at step " << step;
            if (!touched) {
                ASSERT_EQ(listOf(region), before) << what;
            }
            break;
        }
        case 7: {
            const R r = rnd.clipRect();
            what = "ClipTo rect " + testing::PrintToString(r);
            region.ClipTo(r);
            model = clipped(model, r);
            break;
        }
        case 8: {
            const Random::Operand operand = rnd.operand(true);
            const Region& other = operand.region;
            const Bitmap& otherModel = operand.model;
            what = "ClipTo region";
            region.ClipTo(other);
            // The lambda reads the old model while a new one is filled; the assignment happens
            // after the last read.
            model = Bitmap::generate([&](int x, int y) { return model.get(x, y) && otherModel.get(x, y); });
            break;
        }
        case 9: {
            // Steps of 1, 2, 4, 8 or 16. All of them divide kLo, which the model's cell walk
            // relies on.
            const int step2 = 1 << rnd.uniform(0, 4);
            const bool clip = rnd.chance(50);
            what = "AlignTo " + std::to_string(step2) + (clip ? " clip" : "");
            // Worked out from the state before the call, because clipping needs the box as it was
            // then.
            if (!region.isEmpty())
                model = aligned(model, step2, clip);
            region.AlignTo(step2, clip);
            break;
        }
        case 10: {
            const PointT<int> d(rnd.uniform(-8, 8), rnd.uniform(-8, 8));
            what = "translated " + std::to_string(d.x) + "," + std::to_string(d.y);
            result = region.translated(d);
            isConstOp = true;
            // Looks backwards: the pixel now at (x, y) was at (x - d.x, y - d.y). Sources outside
            // the window read as unset.
            model = Bitmap::generate([&](int x, int y) { return model.get(x - d.x, y - d.y); });
            break;
        }
        case 11: {
            const int dx = rnd.uniform(-3, 3), dy = rnd.uniform(-3, 3);
            what = "adjusted " + std::to_string(dx) + "," + std::to_string(dy);
            result = region.adjusted(dx, dy);
            isConstOp = true;
            // adjusted(dx, dy) moves the top-left by (-dx, -dy) and the bottom-right by (dx, dy),
            // so negative amounts shrink.
            model = adjustedModel(model, countBefore, -dx, -dy, dx, dy);
            break;
        }
        case 12: {
            // Four independent amounts, so one side may grow while the opposite one shrinks, and a
            // small single rectangle can vanish.
            const int a = rnd.uniform(-4, 4), b = rnd.uniform(-4, 4), c = rnd.uniform(-4, 4), d = rnd.uniform(-4, 4);
            what = "adjust " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d);
            region.adjust(a, b, c, d);
            model = adjustedModel(model, countBefore, a, b, c, d);
            break;
        }
        case 13: {
            const Random::Operand operand = rnd.operand();
            const Region& other = operand.region;
            const Bitmap& otherModel = operand.model;
            what = "operator|";
            // The right operand must not change either; the check after the switch covers only the
            // left one.
            const Rects otherBefore = listOf(other);
            result = region | other;
            isConstOp = true;
            ASSERT_EQ(listOf(other), otherBefore);
            model = Bitmap::generate([&](int x, int y) { return model.get(x, y) || otherModel.get(x, y); });
            break;
        }
        case 14: {
            const Random::Operand operand = rnd.operand();
            const Region& other = operand.region;
            const Bitmap& otherModel = operand.model;
            what = "operator|=";
            if (rnd.chance(10)) {
                // Here the operator reads the list it is adding to. A union with itself covers the
                // same pixels, so the model stays as it is.
                region |= region;
            } else {
                region |= other;
                model = Bitmap::generate([&](int x, int y) { return model.get(x, y) || otherModel.get(x, y); });
            }
            break;
        }
        case 15: {
            const Random::Operand operand = rnd.operand(true);
            const Region& other = operand.region;
            const Bitmap& otherModel = operand.model;
            what = "operator& region";
            result = region & other;
            isConstOp = true;
            model = Bitmap::generate([&](int x, int y) { return model.get(x, y) && otherModel.get(x, y); });
            break;
        }
        case 16: {
            const R r = rnd.clipRect();
            what = "operator& rect";
            result = region & r;
            isConstOp = true;
            model = clipped(model, r);
            break;
        }
        case 17: {
            const Random::Operand operand = rnd.operand();
            const Region& other = operand.region;
            const Bitmap& otherModel = operand.model;
            what = "operator^ region";
            result = region ^ other;
            isConstOp = true;
            // A one-sided difference: pixels found only in other are not added.
            model = Bitmap::generate([&](int x, int y) { return model.get(x, y) && !otherModel.get(x, y); });
            break;
        }
        case 18: {
            const R r = rnd.rect();
            what = "operator^ rect";
            result = region ^ r;
            isConstOp = true;
            if (!r.isEmpty())
                model.fill(r, false);
            break;
        }
        default: {
            const R r = rnd.rect();
            what = "assign " + testing::PrintToString(r);
            // Assignment drops the old content, so the model starts over too, and an empty
            // rectangle leaves both empty.
            region = r;
            model = Bitmap();
            if (!r.isEmpty())
                model.fill(r, true);
            break;
        }
        }

        // Carrying on with the result lets later steps work on regions made by the const
        // operations as well.
        if (isConstOp) {
            ASSERT_EQ(listOf(region), before) << what << " changed its operand";
            region = result;
        }
        ASSERT_TRUE(matches(region, model)) << what << " at step " << step << " (seed " << seed << ")";

        const R probe = rnd.rect();
        // Random probes may be empty, and those must report no hit.
        ASSERT_EQ(region.intersects(probe), !probe.isEmpty() && model.any(probe))
            << "intersects " << testing::PrintToString(probe) << " at step " << step;

        const R modelBox = model.box();
        // Cuts both back to kKeep so the next step has its 16 pixels of room again. A region
        // already inside is left alone, which lets its stored list build up over many steps.
        if (!modelBox.isEmpty() && !kKeep.contains(modelBox)) {
            region.ClipTo(kKeep);
            model = clipped(model, kKeep);
            ASSERT_TRUE(matches(region, model)) << "ClipTo keep at step " << step;
        }
    }
}

TEST(RegionTest, RandomOperationsAgreeWithBitmapModel)
{
    for (unsigned seed : {1u, 2u, 3u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        runModelSequence(seed, 2000);
        // A failed ASSERT in runModelSequence ends that call but not this loop, so without this
        // check the remaining seeds would still run.
        if (HasFatalFailure())
            return;
    }
}

// The floating-point region runs the same include and exclude steps as the integer one, so on
// integral coordinates both must store the same rectangles in the same order and answer alike.
TEST(RegionTest, DoubleRegionFollowsIntegerSteps)
{
    Random rnd(77);
    Region ints;
    tRegion<double> doubles;
    Bitmap model;
    for (int step = 0; step < 3000; ++step) {
        const R r = rnd.rect();
        const RD rd(r.x0, r.y0, r.x1, r.y1);
        const bool include = rnd.chance(60);
        // Both regions get the same step, and the results are compared below. A difference means
        // the two coordinate types took different branches.
        const bool a = include ? ints.Include(r) : ints.Exclude(r);
        const bool b = include ? doubles.Include(rd) : doubles.Exclude(rd);
        if (!r.isEmpty())
            model.fill(r, include);
        ASSERT_EQ(a, b) << "step " << step;
        // Has to come before the loop, which uses the integer region's count to index the double
        // one.
        ASSERT_EQ(ints.count(), doubles.count()) << "step " << step;
        for (std::size_t i = 0; i < ints.count(); ++i) {
            const R& s = ints[i];
            // Coordinates this small convert to double exactly, so plain equality is right.
            ASSERT_EQ(doubles[i], RD(s.x0, s.y0, s.x1, s.y1)) << "step " << step << " rectangle " << i;
        }
        const R box = ints.BoundsBox();
        ASSERT_EQ(doubles.BoundsBox(), RD(box.x0, box.y0, box.x1, box.y1));
        ASSERT_TRUE(matches(ints, model)) << "step " << step;
        // Starts afresh every 500 steps, giving six runs from empty. All three must be reset
        // together, or the next comparison would fail.
        if (step % 500 == 499) {
            ints = Region();
            doubles = tRegion<double>();
            model = Bitmap();
        }
    }
}

} // namespace
