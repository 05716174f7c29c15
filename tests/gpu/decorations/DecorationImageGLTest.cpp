// Image shapes of a decoration on the test X server's Mesa: the picture read back through the
// image passes, the referencing and copying forms, profiles of copies, replaced pictures and
// empty sources.
#include "AntsOnBorder.h"
#include "gpu/ViewportGLFixture.h"
#include "style/Grabs.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/decorations/DecorationImage.h"
#include "gpu/viewport/FastViewport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;

namespace {
namespace DecorationImageGLTestFile {

// What a pixel must show where no shape has painted. Comparisons with it are exact, without a
// tolerance.
const QRgb kBackground = qRgb(136, 136, 136);

// Green repeats only after 256 columns and blue only after 256 rows, because 7 and 13 are odd, so
// a picture shown one pixel off its place fails the comparison. Pixel (10, 10), for example, has
// green 70 and blue 130. Alpha is 255 throughout, as qRgb sets it.
QImage Noise(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The products bind tighter than the xor and wrap as unsigned numbers. The shift by 24
            // leaves a value of 0 to 255, so red needs no mask.
            const unsigned n = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
            image.setPixel(x, y, qRgb(int(n >> 24), (x * 7) & 255, (y * 13) & 255));
        }
    return image;
}

// Builds a pyramid of the image's size and fills it from the scan lines, with bytesPerLine as the
// stride. The bytes are handed over as qrgbaFormat, so the image has to be 32-bit ARGB as Noise
// makes it. Tests that compare pixels exactly pass the viewport's monitor profile.
std::unique_ptr<DataPyramid> PyramidOf(const QImage& image, const SmartPtr<CMM::cProfile>& profile)
{
    auto p = std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), SizeT<int>(image.width(), image.height()),
                                           profile);
    setData(*p, RectT<int>(0, 0, image.width(), image.height()), image.constBits(), unsigned(image.bytesPerLine()),
            PixelFormat::qrgbaFormat());
    return p;
}

class DecorationImageGLTest : public Nurvo::GPU::Test::ViewportGLFixture
{
protected:
    // The literal 400 and 300 in the tests below repeat this size; change them together.
    void SetUp() override { Show(400, 300); }
    // Frames until the decoration's image shapes have loaded all their textures.
    QImage Settle(const Decoration& d)
    {
        QImage image;
        // The limit of 100 frames lets a texture that never loads end in a failed comparison
        // instead of an endless loop.
        for (int i = 0; i < 100; ++i) {
            // The conversion gives the 32-bit format in which the tests compare pixels with QRgb
            // values.
            image = v->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
            bool pending = false;
            for (const auto& s : d.Shapes())
                if (s->Kind() == cDecoShape::KindImage)
                    pending = pending || static_cast<const cShapeImage&>(*s).Grid().PendingCount() > 0;
            // The counts are read after the grab, so the first frame is never taken: the image
            // returned comes from the second grab or a later one.
            if (i > 0 && !pending)
                break;
        }
        return image;
    }

};

// Picks the DrawImage overload. Referenced passes a pointer, and the pyramid must then outlive its
// use by the shape; the other two pass the source by reference and exercise the copying overloads.
enum Form { Referenced, CopiedPyramid, CopiedPlane };

// One image shape (id -1) of `effect` drawn in `form` from the pyramid or the plane, the
// decoration moved by `shift`.
void DrawShape(Decoration& d, DataView::DrawEffect effect, Form form, const DataPyramid& pyramid,
               const PixelPlane& plane, const RectT<int>& rect, const PointT<double>& position,
               const PointT<int>& shift)
{
    // The shape has to be drawn between BeginConstruct and EndConstruct. Its id is negative
    // because hit tests do not report positive ids.
    d.BeginConstruct(effect, 1, true, Decoration::ePriority(0));
    if (form == Referenced)
        d.DrawImage(&pyramid, rect, position, true, -1);
    else if (form == CopiedPyramid)
        d.DrawImage(pyramid, rect, position, true, -1);
    else
        d.DrawImage(plane, rect, position, true, -1);
    d.EndConstruct();
    // A translation by whole pixels maps source pixels one to one to the screen, which the exact
    // comparisons rely on.
    d.SetTransform(tAffineTransform<double>(1, 0, 0, 1, shift.x, shift.y));
}

// Pixels of `r` (screen) that do not show `expected(x, y)`; reports the first.
int Mismatches(const QImage& shown, const RectT<int>& r, const std::function<QRgb(int, int)>& expected)
{
    // The increment stands behind the && and so runs for wrong pixels only. The first one finds
    // the count at 0 and is reported; later ones are just counted, which keeps the log short.
    int bad = 0;
    // The far edges are exclusive, and `r` must lie within the image because pixel() is called
    // without a range check.
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (shown.pixel(x, y) != expected(x, y) && bad++ == 0)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows " << std::hex << shown.pixel(x, y)
                              << " expected " << expected(x, y);
    // Callers expect 0, so a mismatch fails twice: here with its position and at the call with the
    // total.
    return bad;
}

// Draws the same noise in each form and compares the grabbed frame pixel by pixel, then checks
// that hit testing agrees with the place where the picture appears.
TEST_F(DecorationImageGLTest, PicturesShowTheirPixels)
{
    const QImage picture = Noise(300, 200);
    const auto pyramid = PyramidOf(picture, v->MonitorProfile());
    // Holds the same pixels as the pyramid, so one expected picture serves the three forms.
    PixelPlane plane(PixelFormat::qrgbaFormat(), SizeT<int>(300, 200), v->MonitorProfile());
    setData(plane, RectT<int>(0, 0, 300, 200), picture.constBits(), unsigned(picture.bytesPerLine()),
            PixelFormat::qrgbaFormat());
    struct Case
    {
        const char* name;
        DataView::DrawEffect effect;
        Form form;
        RectT<int> rect;
        // The shape is moved by the negative of this: {-5, -7} puts source pixel (0, 0) at (5, 7).
        PointT<double> position;
        PointT<int> at;     // where source pixel `source` shows, in decoration coordinates
        PointT<int> source; // the first source pixel shown
        // When false, the area must stay background although the shape is still ready, has tiles
        // and answers hit tests.
        bool drawn;
    };
    // The part {10, 10, 20, 20} tells the forms apart: referenced it stays at (10, 10), copied it
    // becomes a picture of its own that starts at (0, 0).
    const Case cases[] = {
        {"referenced whole, overlay", DataView::Overlay, Referenced, {0, 0, 300, 200}, {0, 0}, {0, 0}, {0, 0}, true},
        {"referenced whole, top overlay, shifted by the position", DataView::TopOverlay, Referenced, {0, 0, 300, 200},
         {-5, -7}, {5, 7}, {0, 0}, true},
        {"referenced part keeps its place", DataView::Overlay, Referenced, {10, 10, 20, 20}, {0, 0}, {10, 10},
         {10, 10}, true},
        {"copied part of a pyramid moves to the origin", DataView::Overlay, CopiedPyramid, {10, 10, 20, 20}, {0, 0},
         {0, 0}, {10, 10}, true},
        {"copied part of a plane moves to the origin", DataView::Overlay, CopiedPlane, {10, 10, 20, 20}, {0, 0},
         {0, 0}, {10, 10}, true},
        {"copied whole plane", DataView::Overlay, CopiedPlane, {0, 0, 300, 200}, {0, 0}, {0, 0}, {0, 0}, true},
        {"a main-plane shape lays out but draws nothing", DataView::MainPlane, Referenced, {0, 0, 300, 200}, {0, 0},
         {0, 0}, {0, 0}, false},
    };
    const PointT<int> shift(40, 30); // the decoration's translation
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration d;
        DrawShape(d, c.effect, c.form, *pyramid, plane, c.rect, c.position, shift);
        // Connected only while frames are grabbed. It is disconnected before the checks, so the
        // decoration no longer belongs to the viewport when it is destroyed at the end of the
        // case.
        v->Connect(&d);
        const QImage shown = Settle(d);
        v->Disconnect(&d);
        const auto& shape = static_cast<const cShapeImage&>(*d.Shapes()[0]);
        EXPECT_TRUE(shape.IsReady());
        EXPECT_FALSE(shape.Grid().TileRange().isEmpty());
        const int w = c.rect.width(), h = c.rect.height();
        // For the copied part this is (40, 30) to (50, 40), and screen pixel (40, 30) shows source
        // pixel (10, 10). For the referenced part it is (50, 40) to (60, 50).
        const RectT<int> screen(shift.x + c.at.x, shift.y + c.at.y, shift.x + c.at.x + w, shift.y + c.at.y + h);
        // Probes the centre of the first pixel shown. The main-plane case expects the hit as well.
        EXPECT_EQ(d.HitTest({screen.x0 + 0.5, screen.y0 + 0.5}, Decoration::HitInside), std::vector<int>{-1});
        EXPECT_EQ(Mismatches(shown, screen & RectT<int>(0, 0, 400, 300),
                             [&](int x, int y) {
                                 if (!c.drawn)
                                     return kBackground;
                                 return picture.pixel(x - screen.x0 + c.source.x, y - screen.y0 + c.source.y);
                             }),
                  0);
        // Nothing around it; a referenced part shows through whole tiles of its pyramid.
        if (c.form != Referenced || c.rect == RectT<int>(0, 0, 300, 200)) {
            // Looks at the pixel diagonally outside the top left corner, (39, 29) for a whole
            // picture without a position.
            EXPECT_EQ(shown.pixel(screen.x0 - 1, screen.y0 - 1), kBackground);
        }
        // Compares addresses and is true for the first case only; it works because `c` is a
        // reference into the array.
        if (&c == cases)
            Nurvo::Test::keepGrab(shown, QStringLiteral("decoration-image"));
    }
}

// A mask with a hole, a one-pixel column just inside the threshold and one just outside, and a
// staircase; values above 127 are inside.
std::vector<unsigned char> MaskValues(int w, int h)
{
    std::vector<unsigned char> m(std::size_t(w) * h, 0);
    // Fills a rectangle with exclusive far edges and does not check the range. The shapes below
    // reach x = 54 and y = 63, so the mask must be at least 55 by 64. Later calls overwrite
    // earlier ones, so the hole must come after the square it is cut from.
    const auto set = [&](int x0, int y0, int x1, int y1, unsigned char value) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                m[std::size_t(y) * w + x] = value;
    };
    set(8, 10, 40, 50, 255);
    set(16, 20, 24, 30, 0);
    set(48, 5, 49, 40, 128);
    set(54, 5, 55, 40, 127);
    // Each step lies one row lower and one column further right: columns 30 to 35 in row 52 first,
    // columns 41 to 46 in row 63 last.
    for (int i = 0; i < 12; ++i)
        set(30 + i, 52 + i, 36 + i, 53 + i, 200);
    return m;
}

// Outlines the mask in each form and checks the grabbed ants against the border worked out from
// the mask values themselves.
TEST_F(DecorationImageGLTest, AntsOutlineTheMask)
{
    constexpr int kW = 72, kH = 68;
    const std::vector<unsigned char> values = MaskValues(kW, kH);
    // One byte per pixel without row padding, hence kW as the stride. A selection carries no
    // colour, so the sources get a null profile.
    const PixelFormat maskFormat(ChannelSet{Selection}, TypeU8);
    DataPyramid pyramid(maskFormat, SizeT<int>(kW, kH), SmartPtr<CMM::cProfile>());
    setData(pyramid, RectT<int>(0, 0, kW, kH), values.data(), kW, maskFormat);
    PixelPlane plane(maskFormat, SizeT<int>(kW, kH), SmartPtr<CMM::cProfile>());
    setData(plane, RectT<int>(0, 0, kW, kH), values.data(), kW, maskFormat);
    struct Case
    {
        const char* name;
        Form form;
        RectT<int> rect; // the part outlined; it shows at the position's negative
        PointT<double> position;
    };
    // A part cuts the selection: its edge is then part of the outline.
    const Case cases[] = {
        {"referenced whole", Referenced, {0, 0, kW, kH}, {0, 0}},
        {"referenced part", Referenced, {10, 12, 50, 60}, {0, 0}},
        {"copied pyramid, shifted by the position", CopiedPyramid, {0, 0, kW, kH}, {-6, -4}},
        {"copied part of a pyramid", CopiedPyramid, {20, -5, 60, 40}, {0, 0}},
        {"copied plane", CopiedPlane, {0, 0, kW, kH}, {0, 0}},
        {"copied part of a plane", CopiedPlane, {10, 12, 50, 60}, {3, 0}},
    };
    const PointT<int> shift(100, 80); // the decoration's translation
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration d;
        DrawShape(d, DataView::Ants, c.form, pyramid, plane, c.rect, c.position, shift);
        v->Connect(&d);
        const QImage shown = Settle(d);
        // An outline keeps the viewport animating.
        EXPECT_GT(v->Scheduler().AnimationRequests(), 0);
        v->Disconnect(&d);
        if (&c == cases)
            Nurvo::Test::keepGrab(shown, QStringLiteral("decoration-image-ants"));
        // The part {20, -5, 60, 40} is cut to {20, 0, 60, 40}, and it is this cut part whose
        // corner lands at the origin.
        const RectT<int> part = c.rect & RectT<int>(0, 0, kW, kH);
        // Takes coordinates relative to the part. The range tests come first because they guard
        // the index into `values`.
        const auto inside = [&](int x, int y) {
            const int u = x + part.x0, w = y + part.y0;
            return x >= 0 && y >= 0 && part.contains(u, w) && values[std::size_t(w) * kW + u] > 127;
        };
        // The position {-6, -4} gives (106, 84). The part's own corner does not enter, not even
        // for the referenced form, unlike the overlay pictures above that keep their place.
        const PointT<int> origin(shift.x - int(c.position.x), shift.y - int(c.position.y));
        // The area checked reaches two pixels beyond the part, so that ants running just outside
        // its edge are seen too.
        EXPECT_EQ(Nurvo::GPU::Test::AntsOffBorder(shown, origin, RectT<int>(-2, -2, part.width() + 2, part.height() + 2),
                                                  inside, kBackground),
                  0);
        // Nothing above the outline.
        EXPECT_EQ(Mismatches(shown, {0, 0, 400, origin.y - 1}, [](int, int) { return kBackground; }), 0);
    }
}

TEST_F(DecorationImageGLTest, ReplacedPicturesAreNotReadAgain)
{
    // The mirrored picture differs from the first in each pixel: column x swaps with 63 - x, which
    // never have the same green value. One leftover pixel of the old picture is enough to fail.
    const QImage first = Noise(64, 64), second = Noise(64, 64).mirrored(true, false);
    auto a = PyramidOf(first, v->MonitorProfile());
    auto b = PyramidOf(second, v->MonitorProfile());
    // Declared after both pyramids and so destroyed before them; the shape refers to the second
    // one until the end.
    Decoration d;
    d.BeginConstruct(DataView::Overlay, 1, true, Decoration::ePriority(0));
    d.DrawImage(a.get(), {0, 0, 64, 64}, {0, 0}, true, -1);
    d.EndConstruct();
    v->Connect(&d);
    // Lets the first picture load completely, so that the update really replaces something already
    // in use.
    Settle(d);
    d.BeginUpdate();
    d.UpdateImage(-1, b.get(), {0, 0, 64, 64}, {0, 0});
    d.EndUpdate();
    a.reset(); // the shape must not touch it again
    const QImage shown = Settle(d);
    v->Disconnect(&d);
    EXPECT_EQ(Mismatches(shown, {0, 0, 64, 64}, [&](int x, int y) { return second.pixel(x, y); }), 0);
}

// Needs no viewport: profiles, bounds and hit tests are available without drawing a frame.
TEST(DecorationImageTest, CopiesAndEmptySources)
{
    // A plane without profile takes the registry's default of its colour space.
    PixelPlane plane(PixelFormat::qrgbaFormat(), SizeT<int>(16, 16), SmartPtr<CMM::cProfile>());
    Decoration d;
    d.BeginConstruct(DataView::Overlay, 1, true, Decoration::ePriority(0));
    d.DrawImage(plane, {0, 0, 16, 16}, {0, 0}, true, -1);
    // The part covers 4 by 4 pixels, and its copy starts at the origin, so its bounds are (0, 0)
    // to (4, 4) and not (4, 4) to (8, 8).
    d.DrawImage(plane, {4, 4, 8, 8}, {0, 0}, true, -2);
    d.EndConstruct();
    const auto srgb = ManagerCMM_Profile()->Get(ManagerCMM_Profile()->ProfileName(ColorSpaceRGB));
    // Stops here on a null profile, since two null profiles would compare equal below.
    ASSERT_TRUE(srgb);
    for (const auto& s : d.Shapes())
        EXPECT_EQ(static_cast<const cShapeImage&>(*s).Picture()->profile(), srgb);
    EXPECT_EQ(d.Shapes()[1]->LocalBounds(), RectT<double>(0, 0, 4, 4));

    struct Case
    {
        const char* name;
        std::function<void(Decoration&)> draw;
    };
    DataPyramid levels(PixelFormat::qrgbaFormat(), SizeT<int>(8, 8), srgb);
    // The null needs its cast to select the pointer overload. Each source is drawn with a
    // rectangle of 8 by 8, so the empty result has to come from the source.
    const Case empties[] = {
        {"a null pyramid", [](Decoration& x) { x.DrawImage(static_cast<const DataPyramid*>(nullptr), {0, 0, 8, 8}, {0, 0}, true, -1); }},
        {"a pyramid without levels", [](Decoration& x) { static const DataPyramid none; x.DrawImage(none, {0, 0, 8, 8}, {0, 0}, true, -1); }},
        {"an empty plane", [](Decoration& x) { x.DrawImage(PixelPlane(), {0, 0, 8, 8}, {0, 0}, true, -1); }},
    };
    for (const Case& c : empties) {
        SCOPED_TRACE(c.name);
        Decoration e;
        e.BeginConstruct(DataView::Overlay, 1, true, Decoration::ePriority(0));
        c.draw(e);
        e.EndConstruct();
        EXPECT_TRUE(e.LocalBounds().isEmpty());
        EXPECT_TRUE(e.HitTest({1, 1}, Decoration::HitInside).empty());
    }
    // Replacing by nothing empties a shape.
    Decoration r;
    r.BeginConstruct(DataView::Overlay, 1, true, Decoration::ePriority(0));
    r.DrawImage(&levels, {0, 0, 8, 8}, {0, 0}, true, -1);
    r.EndConstruct();
    // Shows that the shape had bounds before, so the empty ones below are due to the update.
    EXPECT_EQ(r.LocalBounds(), RectT<double>(0, 0, 8, 8));
    r.BeginUpdate();
    r.UpdateImage(-1, nullptr, {0, 0, 8, 8}, {0, 0});
    r.EndUpdate();
    EXPECT_TRUE(r.LocalBounds().isEmpty());
}

// Counts outlines instead of drawing them. The steps run on one decoration, so each starts from
// the state the previous one left.
TEST(DecorationImageTest, AntsTraceTheirNewMaskOnUpdate)
{
    // Squares of 4 by 4 at x = 4, 12, 20 and 28; a mask of `n` of them.
    const PixelFormat maskFormat(ChannelSet{Selection}, TypeU8);
    // Square i covers columns 4 + 8i to 7 + 8i in rows 4 to 7. The squares do not touch, so each
    // gives one outline of its own.
    const auto squares = [&](int n) {
        PixelPlane plane(maskFormat, SizeT<int>(40, 12), SmartPtr<CMM::cProfile>());
        std::vector<unsigned char> values(40 * 12, 0);
        for (int i = 0; i < n; ++i)
            for (int y = 4; y < 8; ++y)
                for (int x = 4 + 8 * i; x < 8 + 8 * i; ++x)
                    values[std::size_t(y) * 40 + x] = 255;
        setData(plane, RectT<int>(0, 0, 40, 12), values.data(), 40, maskFormat);
        return plane;
    };
    const PixelPlane one = squares(1), four = squares(4);
    const DataPyramid fourLevels(four);
    Decoration d;
    d.BeginConstruct(DataView::Ants, 1, true, Decoration::ePriority(0));
    d.DrawImage(one, {0, 0, 40, 12}, {0, 0}, true, -1);
    d.EndConstruct();
    // Held across the updates, which therefore must change the shape in place and not put a new
    // one into the list.
    const auto& shape = static_cast<const cShapeImage&>(*d.Shapes()[0]);
    ASSERT_EQ(shape.Outline().OutlineCount(), 1);
    struct Step
    {
        const char* name;
        std::function<void()> update;
        int outlines;
        RectT<double> bounds;
    };
    // Columns 10 to 25 hold the squares at 12 and 20, hence 2 outlines. The placed part holds
    // those at 4 and 12; it is 18 by 8 and moves by (5, 0), which gives {5, 0, 23, 8}. Bounds
    // follow the part's rectangle, not the squares in it.
    const Step steps[] = {
        {"another plane", [&] { d.UpdateImage(-1, four, {0, 0, 40, 12}, {0, 0}); }, 4, {0, 0, 40, 12}},
        {"a part of it", [&] { d.UpdateImage(-1, four, {10, 0, 26, 12}, {0, 0}); }, 2, {0, 0, 16, 12}},
        {"a part of a pyramid, placed", [&] { d.UpdateImage(-1, &fourLevels, {0, 2, 18, 10}, {-5, 0}); }, 2,
         {5, 0, 23, 8}},
        {"nothing", [&] { d.UpdateImage(-1, static_cast<const DataPyramid*>(nullptr), {0, 0, 40, 12}, {0, 0}); }, 0,
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        d.BeginUpdate();
        step.update();
        d.EndUpdate();
        EXPECT_EQ(shape.Outline().OutlineCount(), step.outlines);
        EXPECT_EQ(d.LocalBounds(), step.bounds);
        // The outline is all an Ants shape keeps of its source.
        EXPECT_EQ(shape.Picture()->levelCount(), 0);
    }
}

}  // namespace DecorationImageGLTestFile
} // namespace
