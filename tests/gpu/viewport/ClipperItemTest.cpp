// The clip shape's bounds, the screen area it dirties and what it draws into the depth mask.
#include "gpu/viewport/ClipperItem.h"

#include <QSignalSpy>
#include <array>
#include <gtest/gtest.h>

using namespace Nurvo::GPU;

namespace {

// Corners as handed to SetArea, with x1 and y1 naming the last pixel covered and not the one after
// it: {100, 5, 100, 5} is one pixel, while {5, 5, 3, 3} is empty.
struct Area
{
    double x0, y0, x1, y1;
};

TEST(ClipperItemTest, DirtyAreaInsideIsAlignedAndOutsideIsTheView)
{
    const RectT<int> view(0, 0, 800, 600);
    struct Case
    {
        const char* what;
        bool keepInside;
        std::vector<Area> areas;
        RectT<int> dirtyBefore;
        RectT<int> dirtyAfter;
    };
    // The inside results fit bounds grown by one pixel and then rounded outwards to multiples of
    // 8. 10..29 becomes 10 to 30, grown 9 to 31, aligned 8 to 32. 8..31 becomes 8 to 32, grown 7
    // to 33, so it spills into the next blocks and gives 0 to 40. Negative edges round down too:
    // -9 grows to -10 and gives -16.
    const Case cases[] = {
        {"inside, nothing dirty yet", true, {{10, 20, 29, 39}}, {}, {8, 16, 32, 48}},
        {"inside, joined with what is dirty", true, {{10, 20, 29, 39}}, {0, 0, 5, 5}, {0, 0, 32, 48}},
        {"inside, already on block edges grows a block", true, {{8, 16, 31, 47}}, {}, {0, 8, 40, 56}},
        {"inside, two areas", true, {{10, 20, 29, 39}, {100, 5, 100, 5}}, {}, {8, 0, 104, 48}},
        {"inside, negative coordinates", true, {{-3, -9, 2, 2}}, {}, {-8, -16, 8, 8}},
        {"outside, nothing dirty yet", false, {{10, 20, 29, 39}}, {}, view},
        {"outside, joined with what is dirty", false, {{10, 20, 29, 39}}, {700, 500, 900, 700}, {0, 0, 900, 700}},
        {"no areas leave dirty alone", true, {}, {5, 5, 6, 6}, {5, 5, 6, 6}},
        {"only an empty area leaves dirty alone", false, {{5, 5, 3, 3}}, {5, 5, 6, 6}, {5, 5, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipperItem clipper;
        clipper.BeginConstruct(c.keepInside);
        for (const Area& a : c.areas)
            clipper.SetArea(a.x0, a.y0, a.x1, a.y1);
        clipper.EndConstruct();
        // GetDirtyBackground joins its area to what the rectangle already holds, so the starting
        // value matters. The join is not cut to the view: 700 to 900 joined with 0 to 800 gives 0
        // to 900.
        RectT<int> dirty = c.dirtyBefore;
        clipper.GetDirtyBackground(dirty, view);
        EXPECT_EQ(dirty, c.dirtyAfter);
    }
}

TEST(ClipperItemTest, ConstructionSetsBoundsAndTellsUsers)
{
    ClipperItem clipper;
    EXPECT_FALSE(clipper.IsKeepInside());
    // Counts notifications: SetArea must stay quiet, and EndConstruct sends one per rebuild, also
    // when the rebuild adds no area.
    QSignalSpy invalidate(&clipper, &ClipperItem::Invalidate);
    clipper.BeginConstruct(true);
    EXPECT_TRUE(clipper.Flags() & ClipperItem::Constructing);
    clipper.SetArea(10, 20, 29, 39);
    clipper.SetArea(7, 7, 6, 6); // empty: adds nothing to the bounds
    EXPECT_EQ(invalidate.count(), 0);
    clipper.EndConstruct();
    EXPECT_EQ(invalidate.count(), 1);
    EXPECT_FALSE(clipper.Flags() & ClipperItem::Constructing);
    EXPECT_EQ(clipper.LocalBounds(), RectT<double>(10, 20, 30, 40));
    EXPECT_EQ(clipper.ScreenBounds(), RectT<double>(10, 20, 30, 40));

    // A rebuild starts from nothing.
    clipper.BeginConstruct(false);
    clipper.EndConstruct();
    EXPECT_EQ(invalidate.count(), 2);
    EXPECT_TRUE(clipper.LocalBounds().isEmpty());
    EXPECT_EQ(clipper.ScreenBounds(), RectT<double>());
    EXPECT_TRUE(clipper.Areas().empty());
}

TEST(ClipperItemTest, AreasRoundTheirCornersToWholePixels)
{
    ClipperItem clipper;
    clipper.BeginConstruct(true);
    clipper.SetArea(10, 20, 29, 39);
    clipper.SetArea(-0.5, 1.5, 2.2, 3.4);
    clipper.EndConstruct();
    RectT<int> dirty;
    clipper.GetDirtyBackground(dirty, {0, 0, 100, 100}); // computes the screen points
    using P = PointT<float>;
    struct Case
    {
        int area;
        std::array<P, 5> points;
    };
    // Corners round half away from zero: -0.5 -> -1, 3.2 -> 3, 4.4 -> 4; the first comes again.
    const Case cases[] = {
        {0, {P(10, 20), P(30, 20), P(30, 40), P(10, 40), P(10, 20)}},
        {1, {P(-1, 2), P(3, 2), P(3, 4), P(-1, 4), P(-1, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        // Areas() keeps the shapes in the order of the SetArea calls, so the case's index picks
        // the matching one. The cast relies on SetArea having made both entries.
        const auto* area = static_cast<const cClipShapeArea*>(clipper.Areas()[size_t(c.area)].get());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(area->ScreenPoints()[i], c.points[size_t(i)]) << i;
    }
}

} // namespace
