// The decoration overlay without a GL context: hit tests, updates by id, bounds, screen
// geometry, the dirty areas it lists and the repaints it asks for.
#include "gpu/decorations/Decoration.h"
#include "gpu/decorations/DecorationShapes.h"
#include "gpu/viewport/ClipperItem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Nurvo;
using namespace Nurvo::GPU;

namespace {

using P = PointT<double>;
using Build = std::function<void(Decoration&)>;

// One question to HitTest. The ids are compared as a list, so order and repetitions count; an
// empty list means that nothing may be hit.
struct Probe
{
    P point;
    Decoration::eHitTestType type;
    std::vector<int> ids;
};

// Shapes can be added only between the two calls, so tests hand in what to draw. The decoration is
// made visible, and its transform is left for the caller to set.
void Construct(Decoration& d, const Build& build, DataView::DrawEffect effect = DataView::Overlay)
{
    d.BeginConstruct(effect, 1.0f, true, Decoration::ePriority(0));
    build(d);
    d.EndConstruct();
}

// Runs the probes of each case through a decoration of its own, mostly in pairs just inside and
// just outside a limit.
TEST(DecorationTest, HitTestsFollowEachShapesRule)
{
    const auto inside = Decoration::HitInside;
    const auto near = Decoration::HitOutline;
    // Angle 0 points right and angles grow towards smaller y, so a pie from 0 to pi is the upper
    // half on screen. With centre (200, 200) and radius 50, (200, 170) is inside and (200, 230) is
    // not, while the outline test accepts (200, 247.5), 2.5 from the rim of the half that is not
    // drawn.
    const double pi = M_PI;
    struct Case
    {
        const char* what;
        Build build;
        // Probes are in screen coordinates. With scale 2 and offset 100, (139.5, 20) maps back to
        // (19.75, 10), inside an area that ends at 20, and (140.5, 20) maps to (20.25, 10),
        // outside. The rotation maps (85, 105) back to (5, 15).
        tAffineTransform<double> transform;
        std::vector<Probe> probes;
    };
    // The two area tests measure from different edges. DrawArea(10, 10, 29, 29) fills up to 30,
    // but its outline runs through 29, so x = 26.5 is the last hit at a distance of 2.5.
    const Case cases[] = {
        {"an area covers its pixels inclusive, stored with exclusive far edges",
         [](Decoration& d) { d.DrawArea(10, 10, 19, 19, false, true, -1); },
         {},
         {{{19.5, 10}, inside, {-1}}, {{20, 10}, inside, {}}, {{10, 19.9}, inside, {-1}}, {{9.9, 10}, inside, {}}}},
        {"an area's outline test runs on its border pixels within 2.5",
         [](Decoration& d) { d.DrawArea(10, 10, 29, 29, false, true, -1); },
         {},
         {{{20, 12.5}, near, {-1}}, {{20, 12.6}, near, {}}, {{26.5, 20}, near, {-1}}, {{26.4, 20}, near, {}}}},
        {"positive ids are never reported",
         [](Decoration& d) {
             // Both areas cover the point; only the negative id may come back.
             d.DrawArea(10, 10, 19, 19, true, true, 4);
             d.DrawArea(10, 10, 19, 19, true, true, -4);
         },
         {},
         {{{15, 15}, inside, {-4}}}},
        {"each shape at most once, in shape order; invisible shapes answer nothing",
         [](Decoration& d) {
             // The id -3 belongs to two shapes and is expected twice, because the limit of one
             // report applies to the shape and not to its id.
             d.DrawArea(0, 0, 99, 99, true, true, -3);
             d.DrawLine(0, 50, 100, 50, true, -1);
             d.DrawLine(0, 50, 100, 50, false, -2);
             d.DrawArea(40, 40, 59, 59, true, true, -3);
         },
         {},
         {{{50, 50}, inside, {-3, -1, -3}}}},
        {"a line is near up to 2.5 (a shape without id widens the bounds)",
         [](Decoration& d) {
             // The line's own bounds end at y = 101.5, and a point outside the decoration's bounds
             // is not tested at all. The large area moves them out of the way so that the
             // tolerance of 2.5 decides.
             d.DrawLine(0, 100, 100, 100, true, -1);
             d.DrawArea(-100, -100, 300, 300, false, true, 1);
         },
         {},
         {{{50, 102.5}, inside, {-1}}, {{50, 102.6}, inside, {}}, {{102.5, 100}, near, {-1}}, {{102.6, 100}, near, {}}}},
        {"a zero-length segment is never hit; the next one is",
         [](Decoration& d) {
             // DrawLines takes the points in pairs: (5, 5) to itself, then (0, 20) to (40, 20),
             // which passes one unit from the second probe.
             const P pts[] = {{5, 5}, {5, 5}, {0, 20}, {40, 20}};
             d.DrawLines(pts, 4, true, -7);
         },
         {},
         {{{5, 5}, inside, {}}, {{20, 21}, inside, {-7}}}},
        {"a polyline joins its points; an odd segment point is ignored",
         [](Decoration& d) {
             // The same corner shape is given to both calls. Joined, its second leg is hit at (40,
             // 20); as segments the third point has no partner, so (140, 20) hits nothing.
             const P poly[] = {{0, 0}, {40, 0}, {40, 40}};
             d.DrawPolyline(poly, 3, true, -1);
             const P segs[] = {{100, 0}, {140, 0}, {140, 40}};
             d.DrawLines(segs, 3, true, -2);
         },
         {},
         {{{40, 20}, inside, {-1}}, {{120, 1}, inside, {-2}}, {{140, 20}, inside, {}}}},
        {"half pie: the chord bounds the inside test, the ring test ignores the angles",
         [=](Decoration& d) { d.DrawPie({200, 200}, 50, 1, 0, pi, true, true, -1); },
         {},
         {{{200, 170}, inside, {-1}},
          {{200, 200}, inside, {-1}},
          {{200, 230}, inside, {}},
          {{200, 249}, near, {-1}},
          {{200, 247.5}, near, {-1}},
          {{200, 247.4}, near, {}},
          {{200, 200}, near, {}}}},
        {"a squeezed pie measures height in its own scale",
         [=](Decoration& d) { d.DrawPie({0, 0}, 40, 0.5, 0, 2 * pi, true, true, -1); },
         {},
         {{{0, -19}, inside, {-1}}, {{0, -21}, inside, {}}, {{39, 0}, inside, {-1}}}},
        {"a pie with start at or after its end is never hit",
         [=](Decoration& d) { d.DrawPie({0, 0}, 40, 1, 1, 1, true, true, -1); },
         {},
         {{{1, 1}, inside, {}}, {{40, 0}, near, {}}}},
        {"a transformed decoration maps the point back through the inverse",
         [](Decoration& d) { d.DrawArea(10, 10, 19, 19, false, true, -1); },
         tAffineTransform<double>(2, 0, 0, 2, 100, 0),
         {{{139.5, 20}, inside, {-1}}, {{140.5, 20}, inside, {}}, {{120, 20}, inside, {-1}}}},
        {"a rotated decoration",
         [](Decoration& d) { d.DrawArea(0, 0, 9, 19, true, true, -1); },
         tAffineTransform<double>(0, 1, -1, 0, 100, 100), // x' = 100 - y, y' = 100 + x
         {{{85, 105}, inside, {-1}}, {{85, 111}, inside, {}}, {{79.5, 105}, inside, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoration d;
        Construct(d, c.build);
        // Set after construction; the shapes keep their own coordinates and only the decoration's
        // mapping changes.
        d.SetTransform(c.transform);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "at (" << p.point.x << ", " << p.point.y << ") type " << p.type);
            EXPECT_EQ(d.HitTest(p.point, p.type), p.ids);
        }
    }
}

// Covers the conditions that end a hit test before the shapes are asked: visibility, the clipper
// and the bounds.
TEST(DecorationTest, HitTestsStayInsideTheBoundsAndTheClipper)
{
    struct Case
    {
        const char* what;
        bool visible;
        int clip; // 0 none, 1 keep inside, 2 keep outside
        std::vector<int> ids;
    };
    // A wide line whose tolerance reaches past the bounds at (50, 103).
    const Case cases[] = {
        {"hidden decorations hit nothing", false, 0, {}},
        {"a point on the line", true, 0, {-1}},
        {"inside clipper around the point", true, 1, {-1}},
        {"outside clipper that covers the decoration", true, 2, {}},
    };
    // The same line and the same point serve each case, so only the visibility and the clipper can
    // change the answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoration d;
        d.BeginConstruct(DataView::Overlay, 1, c.visible, Decoration::ePriority(0));
        d.DrawLine(0, 100, 100, 100, true, -1);
        d.EndConstruct();
        ClipperItem clipper;
        clipper.BeginConstruct(c.clip == 1);
        // Covers the whole line. The same area therefore lets the point through when it keeps the
        // inside and cuts it off when it keeps the outside.
        clipper.SetArea(-50, -50, 500, 500);
        clipper.EndConstruct();
        if (c.clip)
            d.SetClipperItem(&clipper);
        EXPECT_EQ(d.HitTest({50, 100}, Decoration::HitInside), c.ids);
        // The clipper is declared after the decoration and so is destroyed first. It has to be
        // detached by then, because destroying a clipper that is still set ends the program.
        d.SetClipperItem(nullptr);
    }
    // Within 2.5 of the line but outside its bounds (grown by half the width only).
    Decoration d;
    // The bounds reach from y = 99.5 to 101.5. The point at 101.4 is within them; the one at 102
    // is only 2 away from the line but already outside.
    Construct(d, [](Decoration& x) { x.DrawLine(0, 100, 100, 100, true, -1); });
    EXPECT_EQ(d.HitTest({50, 101.4}, Decoration::HitInside), std::vector<int>{-1});
    EXPECT_TRUE(d.HitTest({50, 102}, Decoration::HitInside).empty());
    // An inside clipper that misses the point cuts the test short.
    ClipperItem clipper;
    clipper.BeginConstruct(true);
    // Starts at x = 60, so of two points on the same line the one at 50 is cut off and the one at
    // 70 is hit.
    clipper.SetArea(60, 0, 200, 200);
    clipper.EndConstruct();
    d.SetClipperItem(&clipper);
    EXPECT_TRUE(d.HitTest({50, 100}, Decoration::HitInside).empty());
    EXPECT_EQ(d.HitTest({70, 100}, Decoration::HitInside), std::vector<int>{-1});
    d.SetClipperItem(nullptr);
}

// Checks the bounds twice for each case, in the decoration's own coordinates and after a transform
// that scales x and y differently.
TEST(DecorationTest, BoundsOfEachShapeKind)
{
    const double pi = M_PI;
    struct Case
    {
        const char* what;
        Build build;
        // Has exclusive far edges; `{}` stands for a shape that contributes nothing.
        RectT<double> local;
    };
    // The line runs from (30, 10) to (10, 20), so its ends must be sorted first; the near side
    // then moves out by 0.5 and the far side by 1.5. The quarter pie gets the box of its full
    // ellipse, 20 wide and 10 high to each side of the centre.
    const Case cases[] = {
        {"a line grows by half its width past its far pixel",
         [](Decoration& d) { d.DrawLine(30, 10, 10, 20, true, 1); }, {9.5, 9.5, 31.5, 21.5}},
        {"an area covers x0..x1 inclusive", [](Decoration& d) { d.DrawArea(10, 10, 19, 19, false, true, 1); },
         {10, 10, 20, 20}},
        {"a pie covers its whole ellipse",
         [=](Decoration& d) { d.DrawPie({100, 100}, 20, 0.5, 0, pi / 2, true, true, 1); }, {80, 90, 120, 110}},
        {"invisible shapes add nothing", [](Decoration& d) { d.DrawArea(10, 10, 19, 19, false, false, 1); }, {}},
        {"a pie without radius adds nothing", [=](Decoration& d) { d.DrawPie({1, 1}, 0, 1, 0, pi, true, true, 1); },
         {}},
        {"the union of the shapes",
         [](Decoration& d) {
             d.DrawArea(10, 10, 19, 19, false, true, 1);
             d.DrawArea(100, 0, 109, 4, false, true, 2);
         },
         {10, 0, 110, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoration d;
        Construct(d, c.build);
        EXPECT_EQ(d.LocalBounds(), c.local);
        // Maps {10, 10, 20, 20} to {25, 25, 45, 55}.
        d.SetTransform(tAffineTransform<double>(2, 0, 0, 3, 5, -5));
        const RectT<double> l = c.local;
        // Empty bounds must stay empty. Mapped like the others they would become a rectangle at
        // the offset (5, -5).
        EXPECT_EQ(d.ScreenBounds(), l.isEmpty() ? RectT<double>() : RectT<double>(l.x0 * 2 + 5, l.y0 * 3 - 5,
                                                                                  l.x1 * 2 + 5, l.y1 * 3 - 5));
    }
}

// Two shapes of different kinds share one id, which shows how an update chooses: the first shape
// with that id, where the geometry calls also require the matching kind.
TEST(DecorationTest, UpdatesByIdTakeTheFirstMatchingShape)
{
    struct Case
    {
        const char* what;
        std::function<void(Decoration&)> update;
        // Expected after the update, for both shapes, so a change to the wrong one is noticed as
        // well.
        RectT<double> lineBounds, areaBounds;
        bool lineVisible, areaVisible;
    };
    // Shape 0: line id -5 from (0, 0) to (9, 0); shape 1: area id -5 over (20, 20)..(29, 29).
    const RectT<double> line(-0.5, -0.5, 10.5, 1.5), area(20, 20, 30, 30);
    // UpdateArea has to skip the line although it comes first with the id. UpdateVisible suits any
    // kind and stops at the line. UpdatePie finds no pie, and so neither shape may change.
    const Case cases[] = {
        {"UpdateArea passes over the line", [](Decoration& d) { d.UpdateArea(-5, 40, 40, 49, 49, true); }, line,
         {40, 40, 50, 50}, true, true},
        {"UpdateLine takes the line", [](Decoration& d) { d.UpdateLine(-5, 0, 0, 0, 9); }, {-0.5, -0.5, 1.5, 10.5},
         area, true, true},
        {"UpdateVisible hides only the first shape of the id", [](Decoration& d) { d.UpdateVisible(-5, false); }, {},
         area, false, true},
        {"an id of another kind changes nothing", [](Decoration& d) { d.UpdatePie(-5, {0, 0}, 5, 1, 0, 1, true); },
         line, area, true, true},
        {"id 0 changes nothing", [](Decoration& d) { d.UpdateVisible(0, false); }, line, area, true, true},
        {"an unknown id changes nothing", [](Decoration& d) { d.UpdateArea(-6, 0, 0, 1, 1, true); }, line, area, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoration d;
        Construct(d, [](Decoration& x) {
            x.DrawLine(0, 0, 9, 0, true, -5);
            x.DrawArea(20, 20, 29, 29, false, true, -5);
        });
        d.BeginUpdate();
        c.update(d);
        d.EndUpdate();
        // An assertion, because the lines below index both shapes.
        ASSERT_EQ(d.Shapes().size(), 2u);
        EXPECT_EQ(d.Shapes()[0]->IsVisible(), c.lineVisible);
        EXPECT_EQ(d.Shapes()[1]->IsVisible(), c.areaVisible);
        EXPECT_EQ(d.Shapes()[0]->LocalBounds(), c.lineBounds);
        EXPECT_EQ(d.Shapes()[1]->LocalBounds(), c.areaBounds);
        // A hidden shape has empty bounds, and joining them adds nothing: in that case the union
        // is the area alone.
        RectT<double> all = c.lineBounds;
        all |= c.areaBounds;
        EXPECT_EQ(d.LocalBounds(), all);
    }

    // Colour, opacity and style go to the first shape of the id only.
    Decoration d;
    Construct(d, [](Decoration& x) {
        x.DrawLine(0, 0, 9, 0, true, -5);
        x.DrawArea(20, 20, 29, 29, false, true, -5);
    });
    // These three calls are made without BeginUpdate and EndUpdate, and their effect is read back
    // at once.
    d.UpdateLineColor(-5, Qt::red);
    d.UpdateOpacity(-5, 0.25f);
    d.UpdateLineStyle(-5, 0x17777);
    EXPECT_EQ(d.Shapes()[0]->Colour(), QColor(Qt::red));
    EXPECT_EQ(d.Shapes()[0]->Opacity(), 0.25f);
    EXPECT_EQ(d.Shapes()[0]->Style(), 0x17777u);
    // The second shape must still have its initial values: black, opaque and a solid line.
    EXPECT_EQ(d.Shapes()[1]->Colour(), QColor(Qt::black));
    EXPECT_EQ(d.Shapes()[1]->Opacity(), 1.0f);
    EXPECT_EQ(d.Shapes()[1]->Style(), DataView::kSolidLine);
}

// Taking away the points must also take away the bounds and hits that came from them, for separate
// segments as well as for joined points.
TEST(DecorationTest, EmptiedPointShapesHaveNoBounds)
{
    const P pts[] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "polyline" : "segments");
        Decoration d;
        Construct(d, [&](Decoration& x) {
            if (joined)
                x.DrawPolyline(pts, 4, true, -1);
            else
                x.DrawLines(pts, 4, true, -1);
        });
        // Makes sure that there is something to lose before the update.
        EXPECT_FALSE(d.LocalBounds().isEmpty());
        d.BeginUpdate();
        // A null pointer is accepted together with a count of 0.
        if (joined)
            d.UpdatePolyline(-1, nullptr, 0);
        else
            d.UpdateLines(-1, nullptr, 0);
        d.EndUpdate();
        EXPECT_TRUE(d.Shapes()[0]->LocalBounds().isEmpty());
        EXPECT_TRUE(d.LocalBounds().isEmpty());
        // The point lies on the first segment, from (0, 0) to (10, 10), and would be hit if the
        // old points were still in use.
        EXPECT_TRUE(d.HitTest({5, 5}, Decoration::HitInside).empty());
    }
}

// Compares the points computed for the screen, which shapes hold after the decoration has been
// asked for its dirty area.
TEST(DecorationTest, ScreenGeometryOfAreasAndPies)
{
    // An outline runs on the border pixels whichever way the transform turns the rectangle.
    struct AreaCase
    {
        const char* what;
        tAffineTransform<double> t;
        bool filled;
        // The ring is closed: the fifth point repeats the first.
        std::vector<PointT<float>> points;
    };
    // A filled area uses its outer corners, 10 and 20; an outline uses the border pixels, 10 and
    // 19. In the quarter turn x' = 100 - y, so the rows 10 to 20 fill the columns 80 to 90 and the
    // border pixels are 80 and 89. The corner from (10, 10) thus lands at 89 and not at 90.
    const AreaCase areas[] = {
        {"identity outline", {}, false, {{10, 10}, {19, 10}, {19, 19}, {10, 19}, {10, 10}}},
        {"identity filled", {}, true, {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}},
        {"turned a quarter", {0, 1, -1, 0, 100, 0}, false, {{89, 10}, {89, 19}, {80, 19}, {80, 10}, {89, 10}}},
        {"turned half", {-1, 0, 0, -1, 100, 100}, false, {{89, 89}, {80, 89}, {80, 80}, {89, 80}, {89, 89}}},
    };
    for (const AreaCase& c : areas) {
        SCOPED_TRACE(c.what);
        Decoration d;
        Construct(d, [&](Decoration& x) { x.DrawArea(10, 10, 19, 19, c.filled, true, 1); });
        d.SetTransform(c.t);
        tRegion<int> dirty;
        int requests = 0;
        // Called for its side effect: it computes the screen points read below, with the transform
        // set just before. The view is large enough to contain the turned areas.
        d.AddDirtyBackgroundGPU(nullptr, dirty, {-1000, -1000, 1000, 1000}, false, requests);
        // The cast is not checked and holds because the only shape was made by DrawArea.
        const auto* s = static_cast<const cShapeArea*>(d.Shapes()[0].get());
        EXPECT_EQ(std::vector<PointT<float>>(s->ScreenPoints(), s->ScreenPoints() + 5), c.points);
    }

    struct StepCase
    {
        float radius;
        int steps;
    };
    // The count grows roughly with the square root of the radius, 102 at 100 and 228 at 500, and
    // stays between 6 and 250. The radii 0.40 and 0.41 sit on either side of the change from 6 to
    // 7.
    for (const StepCase& c : {StepCase{500, 228}, {600, 250}, {5000, 250}, {1, 10}, {0.3f, 6}, {0.40f, 6},
                              {0.41f, 7}, {100, 102}}) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(cShapePie::Steps(c.radius), c.steps);
    }
    // Through a decoration: the scale of the transform counts, and an open rim is closed.
    struct PieCase
    {
        const char* what;
        double radius, scale, end;
        // One more than the steps, and another one if the rim has to be closed: 228 + 1 = 229 for
        // the full circle, 250 + 1 + 1 = 252 for the half circle.
        int points;
    };
    // The scale of 2 turns the radii 250 and 300 into 500 and 600 on screen. The ends of the tiny
    // pie are only 0.6 apart, which counts as equal, so it has 6 + 1 = 7 points.
    const PieCase pies[] = {
        {"full circle of screen radius 500: 228 steps, already closed", 250, 2, 2 * M_PI, 229},
        {"half circle of screen radius 600: 250 steps and the closing point", 300, 2, M_PI, 252},
        {"tiny pie: the minimum of 6 steps, ends equal on screen", 0.3, 1, M_PI, 7},
    };
    for (const PieCase& c : pies) {
        SCOPED_TRACE(c.what);
        Decoration d;
        Construct(d, [&](Decoration& x) { x.DrawPie({100, 100}, c.radius, 1, 0, c.end, true, true, 1); });
        d.SetTransform(tAffineTransform<double>(c.scale, 0, 0, c.scale, 0, 0));
        tRegion<int> dirty;
        int requests = 0;
        // The step count depends on the transform, so the geometry is read only after this call.
        d.AddDirtyBackgroundGPU(nullptr, dirty, {-10000, -10000, 10000, 10000}, false, requests);
        const auto* s = static_cast<const cShapePie*>(d.Shapes()[0].get());
        EXPECT_EQ(s->ScreenCount(), c.points);
        const PointT<float> first = s->ScreenPoints()[0];
        // The rim starts at angle 0, to the right of the centre: (100 + 250) * 2 = 700 in the
        // first case. Screen points are floats, hence the tolerance.
        EXPECT_NEAR(first.x, (100 + c.radius) * c.scale, 1e-3);
        EXPECT_NEAR(first.y, 100 * c.scale, 1e-3);
    }
}

// Follows one decoration through several frames. Each call compares the present place with the
// area remembered from the call before, so the steps depend on their order.
TEST(DecorationTest, DirtyAreasCoverWhereItWasAndWhereItIs)
{
    const RectT<int> view(0, 0, 800, 600);
    Decoration d;
    Construct(d, [](Decoration& x) { x.DrawArea(100, 100, 119, 119, true, true, 1); }, DataView::Overlay);
    int requests = 0;
    tRegion<int> dirty;
    EXPECT_TRUE(d.AddDirtyBackgroundGPU(nullptr, dirty, view, false, requests));
    // The area listed is coarser than the shape: 100 to 120 is reported as 96 to 128.
    EXPECT_EQ(dirty.BoundsBox(), RectT<int>(96, 96, 128, 128));
    EXPECT_EQ(d.LastPaintedArea(), RectT<int>(96, 96, 128, 128));
    EXPECT_TRUE(d.CanPaintGPU(dirty));

    // Moved: the box around the old and the new area, nothing else; then the new area alone.
    d.SetTransform(tAffineTransform<double>(1, 0, 0, 1, 100, 0.5));
    // Areas are added to the region that is passed in, so it has to be emptied before each frame
    // that is checked.
    dirty.clear();
    EXPECT_TRUE(d.AddDirtyBackgroundGPU(nullptr, dirty, view, false, requests));
    tRegion<int> expected;
    expected = RectT<int>(96, 96, 224, 128);
    // The symmetric difference is empty only if both regions are equal. Comparing bounding boxes
    // would not notice a hole in the gap from x = 128 to 192.
    EXPECT_TRUE((dirty ^ expected).isEmpty());
    EXPECT_EQ(d.LastPaintedArea(), RectT<int>(192, 96, 224, 128));
    EXPECT_EQ(requests, 0) << "only ants keep the animation running";

    // Off the view: the old area once, then nothing.
    d.SetTransform(tAffineTransform<double>(1, 0, 0, 1, 2000, 0));
    dirty.clear();
    // Still true although nothing is visible any more, because the place it left has to be painted
    // over.
    EXPECT_TRUE(d.AddDirtyBackgroundGPU(nullptr, dirty, view, false, requests));
    EXPECT_EQ(dirty.BoundsBox(), RectT<int>(192, 96, 224, 128));
    dirty.clear();
    EXPECT_FALSE(d.AddDirtyBackgroundGPU(nullptr, dirty, view, false, requests));
    EXPECT_TRUE(dirty.isEmpty());

    // Hidden: the last area is erased once, then nothing is reported.
    d.SetTransform({});
    // Brings the decoration back into the view, so that there is a remembered area to erase once
    // it is hidden.
    d.AddDirtyBackgroundGPU(nullptr, dirty, view, false, requests);
    d.SetVisible(false);
    tRegion<int> whole;
    whole = view;
    // A hidden decoration must not paint even if the whole view is dirty.
    EXPECT_FALSE(d.CanPaintGPU(whole));
    // The first pass reports the old area and forgets it; the second finds nothing left.
    for (int pass = 0; pass < 2; ++pass) {
        dirty.clear();
        EXPECT_EQ(d.AddDirtyBackgroundGPU(nullptr, dirty, view, false, requests), pass == 0);
        EXPECT_EQ(dirty.isEmpty(), pass == 1);
    }

    // Every ants shape, shown or not, keeps the animation running.
    Decoration ants;
    // The line is invisible and is still expected to count, which gives 2 requests for the two
    // shapes.
    Construct(ants, [](Decoration& x) {
        x.DrawArea(0, 0, 9, 9, false, true, 1);
        x.DrawLine(0, 0, 9, 9, false, 2);
    }, DataView::Ants);
    // The counter is only ever added to, so it starts again from 0 here.
    requests = 0;
    EXPECT_TRUE(ants.AddDirtyBackgroundGPU(nullptr, dirty, view, false, requests));
    EXPECT_EQ(requests, 2);
}

// Records the Repaint signals that a step sends and compares their number, order and argument.
TEST(DecorationTest, RepaintsAskedFor)
{
    struct Case
    {
        const char* what;
        bool connected;
        // Decides between the two kinds of repaint after EndUpdate: without a remembered area the
        // repaint must be full.
        bool painted; // listed by a viewport before the step
        std::function<void(Decoration&, ClipperItem&)> step;
        // One entry for each signal expected: true for a full repaint, false for a partial one. An
        // empty list means no signal.
        std::vector<bool> repaints;
    };
    // Contains three changes, two of which would send a signal on their own. Between BeginUpdate
    // and EndUpdate they are held back and end in a single one.
    const auto update = [](Decoration& d, ClipperItem&) {
        d.BeginUpdate();
        d.UpdateArea(1, 0, 0, 5, 5, true);
        d.SetVisible(false);
        d.SetTransform(tAffineTransform<double>(1, 0, 0, 1, 3, 3));
        d.EndUpdate();
    };
    const Case cases[] = {
        {"EndUpdate of a never-painted decoration asks for a full repaint", true, false, update, {true}},
        {"EndUpdate of a painted decoration asks for a partial one", true, true, update, {false}},
        {"nothing while not connected", false, true, update, {}},
        {"SetVisible repaints fully, only when it changes", true, true,
         [](Decoration& d, ClipperItem&) {
             // Already visible, so this call must send nothing; the one expected signal belongs to
             // the next call.
             d.SetVisible(true);
             d.SetVisible(false);
         },
         {true}},
        {"SetTransform repaints partly", true, true,
         [](Decoration& d, ClipperItem&) { d.SetTransform(tAffineTransform<double>(1, 0, 0, 1, 3, 3)); }, {false}},
        {"setting a clipper repaints fully", true, true, [](Decoration& d, ClipperItem& c) { d.SetClipperItem(&c); },
         {true}},
        {"EndConstruct of the clipper repaints fully", true, true,
         [](Decoration& d, ClipperItem& c) {
             // Sends the first of the two signals; the second comes from the clipper's
             // EndConstruct, which reaches the decoration it is set on.
             d.SetClipperItem(&c);
             c.BeginConstruct(true);
             c.SetArea(0, 0, 9, 9);
             c.EndConstruct();
         },
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipperItem clipper;
        Decoration d;
        Construct(d, [](Decoration& x) { x.DrawArea(10, 10, 19, 19, true, true, 1); });
        d.SetConnected(c.connected);
        // Asking for the dirty area once is what makes the decoration count as painted; no drawing
        // is needed.
        if (c.painted) {
            tRegion<int> dirty;
            int requests = 0;
            d.AddDirtyBackgroundGPU(nullptr, dirty, {0, 0, 100, 100}, false, requests);
        }
        // Created after the preparation, so that only signals of the step are recorded.
        QSignalSpy spy(&d, &Decoration::Repaint);
        c.step(d, clipper);
        std::vector<bool> got;
        for (const QList<QVariant>& args : spy)
            got.push_back(args.at(0).toBool());
        EXPECT_EQ(got, c.repaints);
        // Detached before the clipper is destroyed. A repaint asked for by this call does not
        // matter, as the signals have been compared already.
        d.SetClipperItem(nullptr);
    }
}

// Fixes the rule behind the SetClipperItem(nullptr) calls in the tests above: a clipper must be
// detached before it is destroyed.
TEST(DecorationDeathTest, ClipperDestroyedWhileSetEndsTheProgram)
{
    // The statement runs in a child process, so the test program itself goes on. The child has to
    // end with this message on its error output; merely ending is not enough.
    EXPECT_DEATH(
        {
            Decoration d;
            auto* clipper = new ClipperItem;
            d.SetClipperItem(clipper);
            delete clipper;
        },
        "Clipper Item destroyed before disconnect from decoration");
}

} // namespace
