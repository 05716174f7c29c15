// Decorations on the test X server's Mesa, checked by reading the frame back: each shape kind at
// its pixels with each line effect, stipples, pies against a model of their sector, clippers and
// the partial redraw after a move.
#include "gpu/ViewportGLFixture.h"
#include "style/Grabs.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/ClipperItem.h"
#include "gpu/viewport/FastViewport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace Nurvo;
using namespace Nurvo::GPU;

namespace {
namespace DecorationGLTestFile {

using P = PointT<double>;
// The colour the view shows where nothing is drawn; the pie test mixes its expected blend from the
// same 136, so the two must change together.
const QRgb kBackground = qRgb(136, 136, 136);

// Frame() draws a new frame and returns it, while Retained() only reads what is already there. The
// redraw test depends on that difference: it paints over the retained frame with Scribble(), draws
// once, and sees which pixels were replaced.
class DecorationGLTest : public Nurvo::GPU::Test::ViewportGLFixture
{
protected:
    // The tests' coordinates count on this size: (400, 300) is the middle of the view, and the
    // largest area read at fixed places, 400 x 400, has to fit into it.
    void SetUp() override { Show(800, 600); }
    QImage Frame() { return v->grabFramebuffer().convertToFormat(QImage::Format_ARGB32); }
    // The retained frame as it stands, without drawing another.
    QImage Retained()
    {
        // glReadPixels needs the widget's context and framebuffer to be bound, which makeCurrent
        // does.
        v->makeCurrent();
        QImage image(v->width(), v->height(), QImage::Format_RGBA8888);
        // Four bytes per pixel keep each row a multiple of four bytes long, so GL's default pack
        // alignment and QImage's row length agree.
        glReadPixels(0, 0, v->width(), v->height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        v->doneCurrent();
        // GL delivers the bottom row first; mirroring puts y = 0 at the top, as in the images from
        // Frame().
        return image.mirrored().convertToFormat(QImage::Format_ARGB32);
    }
    void Scribble()
    {
        v->makeCurrent();
        // Magenta occurs in neither the image nor the decorations, so a pixel that still shows it
        // afterwards was not redrawn.
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        v->doneCurrent();
    }

};

// Pixels of `r` whose colour test disagrees with `on(x, y)`; reports the first.
int Mismatches(const QImage& shown, const RectT<int>& r, const std::function<bool(int, int)>& on,
               const std::function<bool(QRgb)>& isOn)
{
    // Counts disagreements in both directions, lit where it should be dark and dark where it
    // should be lit. `r` excludes its x1 and y1 and has to lie inside the image. The counter is
    // the last operand, so it moves only on a mismatch, and one bad shape gives one message
    // instead of thousands.
    int bad = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (isOn(shown.pixel(x, y)) != on(x, y) && bad++ == 0)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows " << std::hex << shown.pixel(x, y);
    return bad;
}

bool NotBackground(QRgb c)
{
    return c != kBackground;
}

// Each row of the table builds one decoration, names the rectangle to check and gives a model of
// the lit pixels. The rectangle is larger than the shape, so pixels drawn beside it fail as well.
TEST_F(DecorationGLTest, ShapesDrawOnTheirPixels)
{
    // Both corners are included: border(10, 10, 19, 19) is the one pixel wide rim of a 10 x 10
    // square. The inner lambda copies the bounds because it outlives this call.
    const auto border = [](int x0, int y0, int x1, int y1) {
        return [=](int x, int y) {
            const bool inX = x >= x0 && x <= x1, inY = y >= y0 && y <= y1;
            return (inX && (y == y0 || y == y1)) || (inY && (x == x0 || x == x1));
        };
    };
    // The pattern is read from its lowest bit, each bit lasting `factor` pixels. With 0xF0F0 and
    // factor 3, x = 10 to 21 fall on bits 0 to 3 and stay dark, x = 22 to 33 fall on bits 4 to 7
    // and are lit, then it repeats. The end point x = 210 is not drawn.
    const auto stippled = [](unsigned pattern, int factor) {
        return [=](int x, int y) {
            return y == 100 && x >= 10 && x < 210 && ((pattern >> (((x - 10) / factor) % 16)) & 1u) != 0;
        };
    };
    struct Case
    {
        const char* name;
        DataView::DrawEffect effect;
        std::function<void(Decoration&)> build;
        RectT<int> checked;
        std::function<bool(int, int)> on;
        // Decides which colours count as drawn: exact red where the line colour must come through,
        // anything but the background for ants, contrast lines and shapes that must leave no
        // trace.
        std::function<bool(QRgb)> isOn;
    };
    const auto red = [](QRgb c) { return c == qRgb(255, 0, 0); };
    const Case cases[] = {
        {"an outlined area runs on its border pixels and leaves column 20 alone", DataView::Overlay,
         [](Decoration& d) { d.DrawArea(10, 10, 19, 19, false, true, 1); }, {0, 0, 30, 30}, border(10, 10, 19, 19),
         red},
        {"a filled area covers its pixels", DataView::Overlay,
         [](Decoration& d) { d.DrawArea(10, 10, 19, 19, true, true, 1); }, {0, 0, 30, 30},
         [](int x, int y) { return x >= 10 && x < 20 && y >= 10 && y < 20; }, red},
        {"a turned area still runs on its border pixels", DataView::Overlay,
         [](Decoration& d) {
             // The pixels' outer edges are what turns, not their indices: x from 10 to 20 and y
             // from 10 to 30 become x' from 70 to 90 and y' from 10 to 20, hence the pixels 70 to
             // 89 and 10 to 19. Turning the indices would give 71 to 90, one column off.
             d.DrawArea(10, 10, 19, 29, false, true, 1);
             d.SetTransform(tAffineTransform<double>(0, 1, -1, 0, 100, 0)); // x' = 100 - y, y' = x
         },
         {60, 0, 100, 40}, border(70, 10, 89, 19), red},
        {"the ants outline an area", DataView::Ants, [](Decoration& d) { d.DrawArea(10, 10, 19, 19, false, true, 1); },
         {0, 0, 30, 30}, border(10, 10, 19, 19), NotBackground},
        {"the contrast line outlines an area", DataView::Contrast,
         [](Decoration& d) { d.DrawArea(10, 10, 19, 19, false, true, 1); }, {0, 0, 30, 30}, border(10, 10, 19, 19),
         NotBackground},
        {"a stippled line shows its runs scaled by the factor", DataView::Overlay,
         [](Decoration& d) {
             // The low 16 bits hold the pattern and the bits above them the factor, here 3 and
             // 0xF0F0.
             d.SetLineStyle(0x3F0F0);
             d.DrawLine(10, 100, 210, 100, true, 1);
         },
         {0, 95, 230, 105}, stippled(0xF0F0, 3), red},
        {"factor 0 counts as 1", DataView::Overlay,
         [](Decoration& d) {
             d.SetLineStyle(0x0F0F0);
             d.DrawLine(10, 100, 210, 100, true, 1);
         },
         {0, 95, 230, 105}, stippled(0xF0F0, 1), red},
        {"pattern 0 draws nothing", DataView::Overlay,
         [](Decoration& d) {
             d.SetLineStyle(0x30000);
             d.DrawLine(10, 100, 210, 100, true, 1);
         },
         {0, 95, 230, 105}, [](int, int) { return false; }, NotBackground},
        {"segments and a polyline", DataView::Overlay,
         [](Decoration& d) {
             // Points are taken in pairs, so nothing may join (30, 50) to (10, 60); the polyline
             // below does join its points.
             const P segs[] = {{10, 50}, {30, 50}, {10, 60}, {30, 60}};
             d.DrawLines(segs, 4, true, 1);
             const P poly[] = {{50, 50}, {70, 50}, {70, 70}};
             d.DrawPolyline(poly, 3, true, 2);
         },
         {0, 40, 90, 80},
         [](int x, int y) {
             // Lines leave out their last pixel, so x stops at 29 and 69 and y at 69. The
             // polyline's corner (70, 50) is still lit, as the first pixel of its second segment.
             return ((y == 50 || y == 60) && x >= 10 && x < 30) || (y == 50 && x >= 50 && x < 70)
                    || (x == 70 && y >= 50 && y < 70);
         },
         red},
        {"invisible shapes and opacity 0 draw nothing", DataView::Overlay,
         [](Decoration& d) {
             d.DrawArea(10, 10, 19, 19, true, false, 1);
             d.SetOpacity(0);
             d.DrawArea(10, 10, 19, 19, true, true, 2);
         },
         {0, 0, 30, 30}, [](int, int) { return false; }, NotBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration d;
        d.BeginConstruct(c.effect, 1, true, Decoration::ePriority(0));
        d.SetLineColor(Qt::red);
        c.build(d);
        d.EndConstruct();
        v->Connect(&d);
        const QImage shown = Frame();
        // The decoration leaves the view before it goes out of scope, and so that the next case
        // starts on an empty view.
        v->Disconnect(&d);
        EXPECT_EQ(Mismatches(shown, c.checked, c.on, c.isOn), 0);
        if (c.effect == DataView::Ants && c.checked.x0 == 0)
            Nurvo::Test::keepGrab(shown.copy(0, 0, 240, 120), QStringLiteral("decoration-ants-area"));
    }
}

// Distance from p to the segment a-b.
double Dist(double px, double py, double ax, double ay, double bx, double by)
{
    // t is the place of p's projection along the segment, clamped to its ends. For a = (0, 0) and
    // b = (10, 0), the point (5, 3) gives t = 0.5 and distance 3, while (13, 4) is clamped to t =
    // 1 and gives 5. A segment of length zero counts as the point a.
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Compares the pixels with a geometric model. Filled pies are checked for missing, stray and
// wrongly coloured pixels, outlined ones for stray pixels and then for gaps along the arc. Pixels
// within one pixel of the model's edge are not judged, as rasterisation may round them either way.
TEST_F(DecorationGLTest, PiesMatchTheirSectorWithinOnePixel)
{
    const double cx = 400, cy = 300, r = 150;
    struct Case
    {
        const char* name;
        // Radians, counter-clockwise from the right, with start <= end. The start must lie above
        // -pi, because the loop over the pixels only ever raises an angle by full turns.
        double start, end;
        bool filled;
    };
    const Case cases[] = {
        {"filled sector", 0.3, 2.0, true},
        {"filled wide sector", -1.0, 3.5, true},
        {"outlined sector", 0.3, 2.0, false},
        {"outlined circle", 0, 2 * M_PI, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration d;
        d.BeginConstruct(DataView::Overlay, 1, true, Decoration::ePriority(0));
        // Half transparent on purpose: a pixel covered twice by overlapping pieces of the pie
        // would come out darker than one blended once.
        d.SetLineColor(QColor(0, 0, 255, 128));
        d.DrawPie({cx, cy}, r, 1, c.start, c.end, c.filled, true, 1);
        d.EndConstruct();
        v->Connect(&d);
        const QImage shown = Frame();
        v->Disconnect(&d);
        Nurvo::Test::keepGrab(shown, QStringLiteral("decoration-pie-%1").arg(&c - cases));
        // The sine is subtracted because y grows downwards on the screen.
        const auto at = [&](double a) { return P(cx + r * std::cos(a), cy - r * std::sin(a)); };
        const P a = at(c.start), b = at(c.end);
        const double w = 128 / 255.0;
        // With w = 128/255 the grey falls from 136 to 68 and blue becomes 196, so a pixel blended
        // once is (68, 68, 196).
        const int grey = int(std::lround(136 * (1 - w)));
        const QRgb blended = qRgb(grey, grey, int(std::lround(255 * w + 136 * (1 - w))));
        int bad = 0;
        for (int y = int(cy - r) - 3; y < int(cy + r) + 3; ++y)
            for (int x = int(cx - r) - 3; x < int(cx + r) + 3; ++x) {
                // Distances are measured from the pixel's centre.
                const double px = x + 0.5, py = y + 0.5;
                const double h = std::hypot(px - cx, py - cy);
                double ang = std::atan2(cy - py, px - cx);
                // atan2 gives -pi to pi, so the angle is lifted to the first turn at or after the
                // start. For the sector from -1.0 to 3.5, a pixel at -3 becomes 3.28 and is
                // inside, one at -2 becomes 4.28 and is outside.
                while (ang < c.start)
                    ang += 2 * M_PI;
                // Within the angle the nearest point of the arc lies on the same ray from the
                // centre, at |h - r|; outside it the nearest point is one of the arc's two ends.
                const bool inAngle = ang <= c.end;
                // Distance to the model's edge: the arc, and the radii (filled) or the chord.
                double edge = inAngle ? std::abs(h - r)
                                      : std::min(std::hypot(px - a.x, py - a.y), std::hypot(px - b.x, py - b.y));
                bool inside = false;
                if (c.filled) {
                    edge = std::min({edge, Dist(px, py, cx, cy, a.x, a.y), Dist(px, py, cx, cy, b.x, b.y)});
                    inside = inAngle && h <= r;
                } else if (c.end - c.start < 2 * M_PI - 1e-9) {
                    // An outlined sector is closed by the chord between its ends. A full circle
                    // has none, since its ends meet; the small margin absorbs rounding.
                    edge = std::min(edge, Dist(px, py, a.x, a.y, b.x, b.y));
                }
                const QRgb shownPixel = shown.pixel(x, y);
                const bool on = shownPixel != kBackground;
                if (c.filled) {
                    // Half-transparent blue over the grey, blended once.
                    const bool right = on == inside && (!inside || shownPixel == blended);
                    if (edge > 1 && !right && bad++ == 0)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows " << std::hex << shownPixel;
                } else if (on && edge > 1 && bad++ == 0) {
                    ADD_FAILURE() << "stray pixel (" << x << ", " << y << ")";
                }
            }
        EXPECT_EQ(bad, 0);
        if (!c.filled) {
            // The rim is drawn all along: each point of it has a lit pixel next to it.
            int gaps = 0;
            // Both ends are sampled. On the full circle the steps are about 2.6 pixels long, so
            // the 3 x 3 blocks looked at leave no stretch of the rim unseen.
            for (int k = 0; k <= 360; ++k) {
                const P p = at(c.start + (c.end - c.start) * k / 360);
                bool lit = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        lit = lit || shown.pixel(int(std::floor(p.x)) + dx, int(std::floor(p.y)) + dy) != kBackground;
                gaps += lit ? 0 : 1;
            }
            EXPECT_EQ(gaps, 0);
        }
    }
}

// Draws the same green square through a clipper that keeps its inside, then through one that keeps
// its outside. (150, 150) must be green only in the first pass, (60, 60) only in the second, and
// (20, 20) in neither.
TEST_F(DecorationGLTest, ClippersConfineOrExcludeADecoration)
{
    const RectT<int> box(100, 100, 200, 200);
    for (bool keepInside : {true, false}) {
        SCOPED_TRACE(keepInside ? "inside" : "outside");
        ClipperItem clipper;
        clipper.BeginConstruct(keepInside);
        // SetArea takes the last pixel inclusively, while the box excludes x1 and y1, hence the
        // -1.
        clipper.SetArea(box.x0, box.y0, box.x1 - 1, box.y1 - 1);
        clipper.EndConstruct();
        Decoration d;
        d.BeginConstruct(DataView::Overlay, 1, true, Decoration::ePriority(0));
        d.SetLineColor(Qt::green);
        d.DrawArea(50, 50, 299, 299, true, true, 1);
        d.EndConstruct();
        d.SetClipperItem(&clipper);
        v->Connect(&d);
        const QImage shown = Frame();
        v->Disconnect(&d);
        // Detaches the clipper once the view no longer draws the decoration. The clipper is
        // declared first, so it also outlives the decoration.
        d.SetClipperItem(nullptr);
        const auto green = [](QRgb c) { return c == qRgb(0, 255, 0); };
        EXPECT_EQ(Mismatches(shown, {0, 0, 400, 400},
                             [&](int x, int y) {
                                 const bool drawn = x >= 50 && x < 300 && y >= 50 && y < 300;
                                 return drawn && box.contains(x, y) == keepInside;
                             },
                             green),
                  0);
    }
}

TEST_F(DecorationGLTest, MovingRedrawsOnlyTheOldAndNewAreas)
{
    // An image that fills the view, so that frames redraw only what is dirty.
    const QRgb image = qRgb(40, 80, 120);
    DataStorage::DataPyramid pyramid(DataStorage::PixelFormat::qrgbaFormat(), SizeT<int>(1000, 700),
                                     v->MonitorProfile());
    const std::vector<QRgb> pixels(1000 * 700, image);
    DataStorage::setData(pyramid, RectT<int>(0, 0, 1000, 700), reinterpret_cast<const unsigned char*>(pixels.data()),
                         1000 * 4, DataStorage::PixelFormat::qrgbaFormat());
    pyramid.NotifyChanges();
    v->Connect(&pyramid, {}, DataView::MainPlane, 1.0f);
    // The 1000 x 700 image is centred at scale 1, so it reaches beyond all sides of the 800 x 600
    // view and no background shows.
    v->SetImagePivotScale({500, 350}, {1, 1}, false);
    Decoration d;
    d.BeginConstruct(DataView::Overlay, 1, true, Decoration::ePriority(0));
    d.SetLineColor(Qt::red);
    d.DrawArea(100, 100, 119, 119, true, true, 1);
    d.EndConstruct();
    v->Connect(&d);
    // Draws up to 50 frames until the image appears in the middle of the view, which the
    // decoration does not cover.
    for (int i = 0; i < 50 && Frame().pixel(400, 300) != image; ++i) {
    }
    ASSERT_EQ(Frame().pixel(110, 110), qRgb(255, 0, 0));
    Scribble();
    const QImage before = Retained();
    // Moves the square from x = 100 to 119, y = 100 to 119 to x = 130 to 149, y = 103 to 122.
    d.SetTransform(tAffineTransform<double>(1, 0, 0, 1, 30, 3));
    // Called for the frame it draws; the picture is then read with Retained(), because Frame()
    // would draw a second one.
    v->grabFramebuffer();
    const QImage after = Retained();
    v->Disconnect(&d);
    v->Disconnect(&pyramid);
    Nurvo::Test::keepGrab(after, QStringLiteral("decoration-moved"));
    // Old area (96, 96, 128, 128) and new (128, 96, 152, 128): one box, aligned to 8.
    const RectT<int> redrawn(96, 96, 152, 128);
    int differing = 0, wrong = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            // Outside the box each pixel must still be what Scribble() left there.
            if (!redrawn.contains(x, y)) {
                differing += after.pixel(x, y) != before.pixel(x, y);
                continue;
            }
            // Inside the box only the new place is red. The old place has to show the image again:
            // (110, 110) was red before the move and must now be image colour.
            const bool red = x >= 130 && x < 150 && y >= 103 && y < 123;
            wrong += after.pixel(x, y) != (red ? qRgb(255, 0, 0) : image);
        }
    EXPECT_EQ(differing, 0) << "pixels changed outside the redrawn areas";
    EXPECT_EQ(wrong, 0) << "pixels of the redrawn areas";
}

}  // namespace DecorationGLTestFile
} // namespace
