// The viewport on the test X server's Mesa, checked by reading its frame back: the main plane at
// each zoom and sample type, every draw effect against a double-precision model of its combiner
// set-up, clippers, partial repaints of the retained frame, pans, the capability test and the
// monitor profile.
#include "common/MessageCapture.h"
#include "gpu/GPUTestWidget.h"
#include "style/Grabs.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/profile/cProfile.h"
#include "cmm/colour/sCIExyY.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/viewport/ClipperItem.h"
#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/VirtualImage.h"

#include <QBuffer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;
using Nurvo::Test::MessageCapture;

namespace {

using ProfilePtr = CMM::cProfile::ptr_t;

// Gradients with noise on top, opaque unless `alphaRamp` (alpha = x mod 256).
QImage MakeImage(int w, int h, bool alphaRamp = false)
{
    // Red rises with x and green with y, from 0 to 255 across the image; a 256-pixel side gives
    // exactly one step per pixel. std::max keeps a one-pixel side from dividing by zero. The
    // result depends on nothing but the arguments, so tests can rebuild the same image and compare
    // pixels.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned noise = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 24;
            const int r = (x * 255) / std::max(1, w - 1);
            const int g = (y * 255) / std::max(1, h - 1);
            const int b = int(noise);
            image.setPixel(x, y, qRgba(r, g, b, alphaRamp ? (x & 255) : 255));
        }
    return image;
}

enum class Samples { U8, U16, F32 };

std::unique_ptr<DataPyramid> PyramidFrom(const QImage& image, const ProfilePtr& profile, Samples samples = Samples::U8)
{
    const SizeT<int> size(image.width(), image.height());
    const RectT<int> all(0, 0, size.width, size.height);
    // The 8-bit source is handed over as it is in memory; the other types are built channel by
    // channel from the same pixels, so every variant describes the same colours and one expected
    // image serves them.
    if (samples == Samples::U8) {
        auto p = std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), size, profile);
        setData(*p, all, image.constBits(), unsigned(image.bytesPerLine()), PixelFormat::qrgbaFormat());
        p->NotifyChanges();
        return p;
    }
    // The channel order must match the order in which the loop below writes a pixel: red, green,
    // blue, alpha.
    static const Channel rgba[] = {Red, Green, Blue, Alpha, ChannelListEnd};
    const PixelFormat format(rgba, samples == Samples::U16 ? TypeU16 : TypeF32);
    auto p = std::make_unique<DataPyramid>(format, size, profile);
    std::vector<unsigned char> data(size_t(size.width) * size.height * 4 * (samples == Samples::U16 ? 2 : 4));
    auto* u16 = reinterpret_cast<std::uint16_t*>(data.data());
    auto* f32 = reinterpret_cast<float*>(data.data());
    size_t i = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const QRgb c = image.pixel(x, y);
            for (int v : {qRed(c), qGreen(c), qBlue(c), qAlpha(c)}) {
                // 257 maps 8 bits onto the full 16-bit range without a remainder: 255 becomes
                // 65535 and 128 becomes 32896. Floats run from 0 to 1.
                if (samples == Samples::U16)
                    u16[i++] = std::uint16_t(v * 257);
                else
                    f32[i++] = float(v) / 255.0f;
            }
        }
    setData(*p, all, data.data(), unsigned(size.width * format.pixelSize), format);
    p->NotifyChanges();
    return p;
}

// The registry's sRGB written out and loaded again: the same colours in another object.
ProfilePtr SecondSRGB()
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite | QIODevice::Truncate);
    ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"))->Save(buffer);
    const QByteArray bytes = buffer.data();
    ProfilePtr copy(new CMM::cProfile);
    copy->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
    return copy;
}

// A decoration that fills one rectangle, listing `dirty` (empty: its bounds) as its area.
class FillDecoration : public Decoration
{
public:
    FillDecoration(int priority, QColor colour, RectT<float> rect, RectT<int> dirty = {})
        : m_colour(colour), m_rect(rect), m_dirty(dirty)
    {
        m_priority = ePriority(priority);
        m_flags |= Drawable;
    }
    bool AddDirtyBackgroundGPU(FastViewport*, tRegion<int>& dirty, const RectT<int>& bounds, bool, int&) override
    {
        // An empty m_dirty stands for the whole bounds. A smaller one lets a test place the dirty
        // area away from the clipper and check that the item is left out.
        dirty.Include(m_dirty.isEmpty() ? bounds : m_dirty);
        return true;
    }
    bool CanPaintGPU(const tRegion<int>&) const override { return true; }
    void PaintGPU(FastViewport* viewport, const tRegion<int>&) override
    {
        // Lets a test tell an item that was skipped from one that was drawn and then covered.
        ++paints;
        const PointT<float> quad[4] = {{m_rect.x0, m_rect.y0}, {m_rect.x1, m_rect.y0}, {m_rect.x1, m_rect.y1},
                                       {m_rect.x0, m_rect.y1}};
        viewport->Draw_RectOverlay(quad, m_colour);
    }
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override {}

    int paints = 0;

private:
    QColor m_colour;
    RectT<float> m_rect;
    RectT<int> m_dirty;
};

// Sources must leave the viewport before they go, also when a check ends a test early.
struct DisconnectAllAtExit
{
    FastViewport* viewport;
    ~DisconnectAllAtExit() { viewport->DisconnectAll(); }
};

// Holds one shown viewport at a time. Show() replaces it, Settle() draws until uploads are done,
// and Scribble() with Retained() mark and read the kept frame without drawing, which is how a test
// sees which pixels a later frame redrew.
class FastViewportGLTest : public ::testing::Test
{
protected:
    void SetUp() override { Show(800, 600); }
    // A test may already have reset v, as the capability test does, so the pointer is checked.
    void TearDown() override
    {
        if (v)
            v->DisconnectAll();
        v.reset();
    }
    void Show(int w, int h, const QString& name = QString())
    {
        v = std::make_unique<FastViewport>();
        if (!name.isEmpty())
            v->setObjectName(name);
        v->resize(w, h);
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        // Tests sharing the X server may take the activation away; frames are driven by hand
        // and settle on the grids' own pending counts, so that costs only the repaint throttle.
        v->activateWindow();
        if (!QTest::qWaitForWindowActive(v.get(), 2000))
            std::fprintf(stderr, "viewport window not active: repaints run throttled\n");
        ASSERT_TRUE(v->IsValidGPU());
    }
    // Frames until every source's tiles are uploaded; the last frame as drawn.
    QImage Settle()
    {
        // Each round draws a frame and then looks at what is still waiting. At least two frames
        // are drawn, even with no sources, because the break needs i > 0. The cast relies on every
        // source being a VirtualImage. After 300 rounds the last frame is returned even if tiles
        // are pending, and the pixel checks have to tell.
        QImage image;
        for (int i = 0; i < 300; ++i) {
            image = v->grabFramebuffer();
            bool pending = false;
            for (const auto& item : v->Sources())
                pending = pending || static_cast<VirtualImage&>(*item).Grid().Grid().PendingCount() > 0;
            if (i > 0 && !pending)
                break;
        }
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    // The retained frame as it stands, without drawing another.
    QImage Retained()
    {
        // The context must be current for glReadPixels. GL delivers the bottom row first, so the
        // image is flipped before it is returned, and RGBA8888 has the byte order that GL_RGBA
        // with GL_UNSIGNED_BYTE writes.
        v->makeCurrent();
        const int w = v->width(), h = v->height();
        QImage image(w, h, QImage::Format_RGBA8888);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        v->doneCurrent();
        return image.mirrored().convertToFormat(QImage::Format_ARGB32);
    }
    void Scribble(const RectT<int>& r)
    {
        v->makeCurrent();
        glEnable(GL_SCISSOR_TEST);
        // Rectangles here count rows from the top, GL from the bottom: with a height of 600, rows
        // 200 to 240 start at 600 - 240 = 360. The scissor confines glClear, which otherwise would
        // paint the whole frame.
        glScissor(r.x0, v->height() - r.y1, r.width(), r.height());
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        v->doneCurrent();
    }

    std::unique_ptr<FastViewport> v;
};

// Largest difference among red, green and blue; alpha is ignored, so an opaque and a transparent
// pixel of one colour count as equal.
int Diff(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Counts pixels of `r` where `shown` differs from `expected(x, y)` by more than `tolerance`,
// reporting the first.
int Mismatches(const QImage& shown, const RectT<int>& r, const std::function<QRgb(int, int)>& expected, int tolerance)
{
    // bad++ runs only after the tolerance check has failed, so it counts every mismatch and lets
    // the first alone write a message. The rectangle is half open, and an empty one returns 0
    // without looking at a pixel.
    int bad = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const QRgb e = expected(x, y);
            if (Diff(shown.pixel(x, y), e) > tolerance && bad++ == 0)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows " << std::hex << shown.pixel(x, y)
                              << " expected " << e;
        }
    return bad;
}

TEST_F(FastViewportGLTest, MainPlaneShowsTheSourceAtEveryZoomAndSampleType)
{
    const ProfilePtr monitor = v->MonitorProfile();
    ASSERT_TRUE(monitor);
    struct Case
    {
        const char* name;
        Samples samples;
        bool secondProfile;
        double zoom;
        int tolerance;
    };
    // Tolerance 0 is for 8-bit samples that carry the monitor's own profile object. Samples that
    // go through a conversion, of colour or of type, may be one step off.
    const Case cases[] = {
        {"8-bit, the monitor's own profile object, zoom 1", Samples::U8, false, 1, 0},
        {"8-bit, a second sRGB object (converted), zoom 1", Samples::U8, true, 1, 1},
        {"zoom 0.25 shows pyramid level 2", Samples::U8, false, 0.25, 0},
        {"zoom 4 fills 4 x 4 blocks", Samples::U8, false, 4, 0},
        {"16-bit", Samples::U16, false, 1, 1},
        {"float", Samples::F32, false, 1, 1},
    };
    const QImage source = MakeImage(1000, 700);
    const RectT<int> view(0, 0, 800, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pyramid = PyramidFrom(source, c.secondProfile ? SecondSRGB() : monitor, c.samples);
        // Declared after the pyramid, so it is destroyed first: the source leaves the viewport
        // before its data goes, also when an ASSERT returns from the middle of the loop.
        const DisconnectAllAtExit guard{v.get()};
        v->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
        v->SetImagePivotScale({500, 350}, {c.zoom, c.zoom}, false);
        const QImage shown = Settle();

        double zoom = c.zoom;
        const int level = pyramid->GetLevelForScale(zoom);
        const SizeT<int> levelSize = pyramid->level(level).size();
        QImage levelImage(levelSize.width, levelSize.height, QImage::Format_ARGB32);
        getData(pyramid->level(level), RectT<int>(0, 0, levelSize.width, levelSize.height), levelImage.bits(),
                unsigned(levelImage.bytesPerLine()), PixelFormat::qrgbaFormat());
        // The expected pixels come from the pyramid itself. At level 0 they must equal the input,
        // which ties the comparison to the source and not just to what the pyramid stored.
        if (c.samples == Samples::U8 && level == 0) {
            ASSERT_EQ(levelImage, source);
        }

        const RectT<int> placed = v->Image2Viewport(RectT<int>(0, 0, 1000, 700));
        const RectT<int> image = placed & view;
        const PointT<double> offset = v->View().Offset();
        // Screen pixels per level pixel. Zoom 0.25 at level 2 gives 0.25 * 4 = 1, so the level
        // shows one to one; zoom 4 at level 0 gives 4, so x + offset of 0 to 3 all map to pixel 0.
        const double levelScale = c.zoom * double(1 << level);
        auto expected = [&](int x, int y) {
            const int lx = int(std::floor((x + offset.x) / levelScale));
            const int ly = int(std::floor((y + offset.y) / levelScale));
            return levelImage.pixel(lx, ly);
        };
        EXPECT_EQ(Mismatches(shown, image, expected, c.tolerance), 0);

        // Margins in the background colour and a black frame just outside the image.
        if (image.width() < view.width()) {
            // Reached at zoom 0.25, where 1000 x 700 shrinks to 250 x 175; at zoom 1 and 4 the
            // image is wider than the view. The frame loops run from one pixel before the image to
            // x1 or y1 inclusive, which takes in the corners.
            const QRgb bg = qRgb(136, 136, 136);
            EXPECT_EQ(shown.pixel(image.x0 - 3, image.y0 + 5), bg);
            EXPECT_EQ(shown.pixel(image.x1 + 3, image.y1 - 5), bg);
            for (int x = image.x0 - 1; x <= image.x1; ++x) {
                EXPECT_EQ(shown.pixel(x, image.y0 - 1), qRgb(0, 0, 0)) << x;
                EXPECT_EQ(shown.pixel(x, image.y1), qRgb(0, 0, 0)) << x;
            }
            for (int y = image.y0 - 1; y <= image.y1; ++y) {
                EXPECT_EQ(shown.pixel(image.x0 - 1, y), qRgb(0, 0, 0)) << y;
                EXPECT_EQ(shown.pixel(image.x1, y), qRgb(0, 0, 0)) << y;
            }
        }
        if (c.zoom == 0.25 && c.samples == Samples::U8)
            Nurvo::Test::keepGrab(shown, QStringLiteral("fastviewport-main-plane-zoom-0.25"));
        if (c.zoom == 1 && !c.secondProfile && c.samples == Samples::U8)
            Nurvo::Test::keepGrab(shown, QStringLiteral("fastviewport-main-plane-zoom-1"));
        v->Disconnect(pyramid.get());
    }
}

TEST_F(FastViewportGLTest, FilteredMagnificationIsOffUntilThePyramidAllowsIt)
{
    const QImage source = MakeImage(256, 256);
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered);
        auto pyramid = PyramidFrom(source, v->MonitorProfile());
        EXPECT_EQ(pyramid->averaging(), 1) << "averaging on, filtering off by default";
        pyramid->setFilteredMagnification(filtered);
        EXPECT_EQ(pyramid->averaging(), filtered ? 3 : 1);
        const DisconnectAllAtExit guard{v.get()};
        v->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
        v->SetImagePivotScale({128, 128}, {4, 4}, false);
        const QImage shown = Settle();
        // Blocks of 4 x 4 screen pixels over one source pixel each: uniform unless smoothed.
        const RectT<int> image = v->Image2Viewport(RectT<int>(0, 0, 256, 256)) & RectT<int>(0, 0, 800, 600);
        const PointT<double> o = v->View().Offset();
        int mixed = 0, blocks = 0;
        for (int y = image.y0; y + 4 <= image.y1; y += 4)
            for (int x = image.x0; x + 4 <= image.x1; x += 4) {
                // Blocks count only where they start on a source pixel's edge, a multiple of 4
                // from the image's origin. One that straddled two source pixels would look mixed
                // without any smoothing.
                if (int(x + o.x) % 4 != 0 || int(y + o.y) % 4 != 0)
                    continue;
                ++blocks;
                bool uniform = true;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        uniform = uniform && shown.pixel(x + dx, y + dy) == shown.pixel(x, y);
                mixed += uniform ? 0 : 1;
            }
        // Guards against an empty count: with no block examined, the unfiltered check below would
        // pass on 0 mixed. The view has room for 200 x 150 = 30000 blocks.
        ASSERT_GT(blocks, 1000);
        if (filtered)
            EXPECT_GT(mixed, blocks / 2);
        else
            EXPECT_EQ(mixed, 0);
    }
}

// The chessboard behind an image at image pixel (x, y): cells of 8, 255 at the origin.
double Chess(int x, int y)
{
    // Bit 3 of a coordinate flips every 8 pixels, and a cell is dark when exactly one of the two
    // is set: (0, 0) gives 1, (8, 0) gives 214 / 255, (8, 8) gives 1 again.
    return (((x & 8) == 0) != ((y & 8) == 0)) ? 214 / 255.0 : 1.0;
}

double Q8(double v)
{
    // Cuts to 0 to 1 and rounds to the nearest of the 256 values that an 8-bit channel can hold,
    // since the frame stores the result of one blend pass before the next reads it.
    return std::lround(std::clamp(v, 0.0, 1.0) * 255) / 255.0;
}

// The contrast blend passes on one channel of 8-bit destination: d(1 + a), squared eight times
// (with NV_blend_square), then a(1 - d). -1 where rounding near white decides the result.
double ContrastModel(double d, double a, bool square)
{
    // Where alpha is 0 the pixel keeps its value; the last formula alone would give 0.
    if (a <= 0)
        return d;
    if (square) {
        // Pushes the value towards an end before the inversion. For d = 136 / 255 and a = 1 the
        // sum cuts off at 1, squaring leaves it at 1 and the result is 0. Without the square step
        // the same pixel gives 119 / 255.
        const double raised = Q8(d + a * d);
        // This catches 253 and 254. Eight rounded squarings bring them down to 32 and 91, so one
        // step of rounding in the first pass changes the result far beyond the tolerance. The
        // caller skips negative results.
        if (raised > 252 / 255.0 && raised < 1.0)
            return -1;
        d = raised;
        for (int i = 0; i < 8; ++i)
            d = Q8(d * d);
    }
    return Q8(a * (1 - d));
}

TEST_F(FastViewportGLTest, DrawEffectsMatchTheirCombinerModel)
{
    const ProfilePtr monitor = v->MonitorProfile();
    const QImage baseImage = MakeImage(256, 256);
    // Alpha equals x here, so every row runs through all 256 alpha values, from fully transparent
    // in column 0 to opaque in column 255.
    const QImage topImage = MakeImage(256, 256, true);
    const QColor red(255, 0, 0, 128);
    const QColor clear(0, 255, 0, 0);

    using Model = std::function<double(double below, double top, double a, double chess, int channel)>;
    struct Case
    {
        const char* name;
        bool mainTransparent;    // the main plane itself carries the alpha ramp, nothing on top
        DataView::DrawEffect effect;
        float opacity;
        QColor mask;
        bool blendSquare;
        int tolerance;
        Model model;
    };
    auto mix = [](double top, double below, double w) { return top * w + below * (1 - w); };
    // A mask covers where the source's alpha is low, an inverted one where it is high, and the
    // mask colour's own alpha scales that cover. With red at alpha 128 and a source alpha of 0,
    // the plain mask gives 128 / 255 of red and the rest of what lies below. A colour with almost
    // no alpha puts the chessboard there instead. The returned model captures copies, because it
    // outlives this call.
    auto maskModel = [&](const QColor& m, bool inverted) -> Model {
        return [=](double below, double, double a, double chess, int ch) {
            const double ma = m.alphaF();
            const double w = inverted ? a : 1 - a;
            if (ma < 1e-5)
                return mix(chess, below, w);
            const double colour = ch == 0 ? m.redF() : ch == 1 ? m.greenF() : m.blueF();
            return mix(colour, below, w * ma);
        };
    };
    // Three ranges of opacity: below 1e-5, negatives included, nothing is drawn; in the middle it
    // multiplies the texture's alpha; close to 1 the texture's alpha counts alone. The cases at
    // 0.99999 and 0.999995 lie on the two sides of the upper border.
    auto overlay = [&](double opacity, bool multiplies) -> Model {
        return [=](double below, double top, double a, double, int) {
            if (opacity < 1e-5)
                return below;
            return mix(top, below, multiplies ? a * std::min(opacity, 1.0) : a);
        };
    };
    const Case cases[] = {
        {"main plane over the chessboard", true, DataView::MainPlane, 1, red, true, 1,
         [&](double, double top, double a, double chess, int) { return mix(top, chess, a); }},
        {"three-level map", false, DataView::Direct3Map, 1, red, true, 0,
         [](double, double, double a, double, int) { return a == 0 ? 0.0 : a == 1 ? 1.0 : 128 / 255.0; }},
        {"mask", false, DataView::Mask, 1, red, true, 1, maskModel(red, false)},
        {"inverted mask", false, DataView::InvertedMask, 1, red, true, 1, maskModel(red, true)},
        {"mask of a transparent colour shows the chessboard", false, DataView::Mask, 1, clear, true, 1,
         maskModel(clear, false)},
        {"inverted mask of a transparent colour", false, DataView::InvertedMask, 1, clear, true, 1,
         maskModel(clear, true)},
        {"overlay 0.999995 keeps the texture alpha", false, DataView::Overlay, 0.999995f, red, true, 1,
         overlay(0.999995, false)},
        {"overlay 0.99999 multiplies", false, DataView::Overlay, 0.99999f, red, true, 1, overlay(0.99999, true)},
        {"overlay 0.5", false, DataView::Overlay, 0.5f, red, true, 1, overlay(0.5, true)},
        {"top overlay 0.5", false, DataView::TopOverlay, 0.5f, red, true, 1, overlay(0.5, true)},
        {"overlay 0.000005 draws nothing", false, DataView::Overlay, 0.000005f, red, true, 0, overlay(0, true)},
        {"negative overlay draws nothing", false, DataView::Overlay, -0.5f, red, true, 0, overlay(-1, true)},
        {"contrast pushes and inverts", false, DataView::Contrast, 1, red, true, 2,
         [](double below, double, double a, double, int) { return ContrastModel(below, a, true); }},
        {"contrast without NV_blend_square only inverts", false, DataView::Contrast, 1, red, false, 2,
         [](double below, double, double a, double, int) { return ContrastModel(below, a, false); }},
    };

    GPUCaps* caps = v->getGPUCaps();
    const ExtensionFlags found = caps->Extensions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing extension is reported as a failure and the next case goes on, so the contrast
        // result cannot drop out of the run unnoticed.
        if (c.effect == DataView::Contrast && c.blendSquare && !found.testFlag(OGL::NV_blend_square)) {
            ADD_FAILURE() << "the test card lacks NV_blend_square";
            continue;
        }
        // Taking the flag away makes the viewport draw as it would on a card without the
        // extension. It must stay away until the last frame is drawn, and is put back before the
        // ASSERT below, whose early return would leave it missing.
        caps->SetExtensions(c.blendSquare ? found : (found & ~ExtensionFlags(OGL::NV_blend_square)));
        v->SetSchemeMaskColor(c.mask);
        auto base = PyramidFrom(c.mainTransparent ? topImage : baseImage, monitor);
        auto top = PyramidFrom(topImage, monitor);
        const DisconnectAllAtExit guard{v.get()};
        v->Connect(base.get(), {}, DataView::MainPlane, 1.0f);
        if (!c.mainTransparent)
            v->Connect(top.get(), {}, c.effect, c.opacity);
        v->SetImagePivotScale({128, 128}, {1, 1}, false);
        const QImage shown = Settle();
        caps->SetExtensions(found);

        const RectT<int> image = v->Image2Viewport(RectT<int>(0, 0, 256, 256));
        ASSERT_EQ(image.size(), SizeT<int>(256, 256));
        int bad = 0;
        for (int y = 0; y < 256 && bad < 5; ++y)
            for (int x = 0; x < 256 && bad < 5; ++x) {
                const QRgb b = baseImage.pixel(x, y), t = topImage.pixel(x, y);
                const double a = qAlpha(t) / 255.0;
                const double chess = Chess(x, y);
                const double belowCh[3] = {qRed(b) / 255.0, qGreen(b) / 255.0, qBlue(b) / 255.0};
                const double topCh[3] = {qRed(t) / 255.0, qGreen(t) / 255.0, qBlue(t) / 255.0};
                const QRgb got = shown.pixel(image.x0 + x, image.y0 + y);
                const int gotCh[3] = {qRed(got), qGreen(got), qBlue(got)};
                for (int ch = 0; ch < 3; ++ch) {
                    const double e = c.model(belowCh[ch], topCh[ch], a, chess, ch);
                    if (e < 0)
                        continue;
                    const int want = int(std::lround(std::clamp(e, 0.0, 1.0) * 255));
                    if (std::abs(gotCh[ch] - want) > c.tolerance) {
                        ++bad;
                        ADD_FAILURE() << "image pixel (" << x << ", " << y << ") channel " << ch << " shows "
                                      << gotCh[ch] << " expected " << want << " (alpha " << qAlpha(t) << ")";
                        break;
                    }
                }
            }
        if (c.mainTransparent) {
            // Column 0 is fully transparent: the chessboard's light cell sits at the image origin.
            EXPECT_EQ(shown.pixel(image.x0, image.y0), qRgb(255, 255, 255));
            EXPECT_EQ(shown.pixel(image.x0, image.y0 + 8), qRgb(214, 214, 214));
        }
        if (c.effect == DataView::Mask && c.mask == red)
            Nurvo::Test::keepGrab(shown, QStringLiteral("fastviewport-mask"));
        v->DisconnectAll();
    }
    v->SetSchemeMaskColor(red);
}

TEST_F(FastViewportGLTest, ClippersConfineDecorationsAndStopLiftsThem)
{
    // No base image: the view clears to the background and only decorations are drawn.
    const RectT<float> all(0, 0, 800, 600);
    // The clippers are declared before the decorations that point to them, so they outlive them.
    // SetArea takes the last pixel, so 100 to 199 covers 100 up to 200, as the model below has it.
    ClipperItem inside, outside, missed;
    inside.BeginConstruct(true);
    inside.SetArea(100, 100, 199, 199);
    inside.EndConstruct();
    outside.BeginConstruct(false);
    outside.SetArea(150, 150, 349, 349);
    outside.EndConstruct();
    missed.BeginConstruct(true);
    missed.SetArea(500, 500, 549, 549);
    missed.EndConstruct();

    FillDecoration red(0, Qt::red, all), green(1, Qt::green, all), blue(2, Qt::blue, {300, 300, 400, 400});
    // Its dirty area lies wholly outside its inside clipper: not listed, never drawn.
    FillDecoration yellow(3, Qt::yellow, all, {0, 0, 50, 50});
    red.SetClipperItem(&inside);
    green.SetClipperItem(&outside);
    yellow.SetClipperItem(&missed);
    for (Decoration* d : std::initializer_list<Decoration*>{&red, &green, &blue, &yellow})
        v->Connect(d);
    const QImage shown = Settle();
    Nurvo::Test::keepGrab(shown, QStringLiteral("fastviewport-clippers"));

    auto in = [](const RectT<int>& r, int x, int y) { return r.contains(x, y); };
    // Tests the topmost layer first: blue has no clipper, green fills everything outside its hole,
    // red shows through that hole. At (120, 120) red's clip holds too, but green lies over it; at
    // (170, 170) red is seen; at (250, 250) neither paints and the background stays.
    auto expected = [&](int x, int y) -> QRgb {
        if (in({300, 300, 400, 400}, x, y))
            return qRgb(0, 0, 255);
        if (!in({150, 150, 350, 350}, x, y))
            return qRgb(0, 255, 0);
        if (in({100, 100, 200, 200}, x, y))
            return qRgb(255, 0, 0);
        return qRgb(136, 136, 136);
    };
    EXPECT_EQ(Mismatches(shown, {0, 0, 800, 600}, expected, 0), 0);
    EXPECT_EQ(yellow.paints, 0);
    EXPECT_GT(red.paints, 0);

    for (Decoration* d : std::initializer_list<Decoration*>{&red, &green, &blue, &yellow}) {
        // The decorations live on the stack and TearDown() runs after they are gone, so they have
        // to be disconnected here; the clipper is lifted first.
        d->SetClipperItem(nullptr);
        v->Disconnect(d);
    }
}

TEST_F(FastViewportGLTest, PartialRepaintRedrawsOnlyWhatChanged)
{
    struct Case
    {
        const char* name;
        SizeT<int> viewSize;
        SizeT<int> imageSize;
        bool navigator;
        const char* trigger;  // "update", "scheme" or "resize"
        RectT<int> updated;   // image pixels rewritten by the update
        RectT<int> scribble;  // image pixels scribbled over in the retained frame
        bool survives;
    };
    // The scribble lies in the 128 x 128 tile at (128, 128), the rewritten area in another, so the
    // scribble survives a partial repaint and goes in a full one. The last two cases straddle the
    // border for small images: 200 x 200 x 9 is exactly 600 x 600, while 201 x 200 x 9 is 361800
    // against 360000.
    const Case cases[] = {
        {"an update redraws its tile only", {800, 600}, {1000, 700}, false, "update", {256, 192, 320, 256},
         {150, 150, 190, 190}, true},
        {"the navigator always repaints fully", {800, 600}, {1000, 700}, true, "update", {256, 192, 320, 256},
         {150, 150, 190, 190}, false},
        {"a scheme change repaints fully", {800, 600}, {1000, 700}, false, "scheme", {}, {150, 150, 190, 190}, false},
        {"a resize repaints fully", {800, 600}, {1000, 700}, false, "resize", {}, {150, 150, 190, 190}, false},
        {"an image of exactly a ninth repaints fully", {600, 600}, {200, 200}, false, "update", {0, 0, 64, 64},
         {150, 150, 190, 190}, false},
        {"an image over a ninth repaints partly", {600, 600}, {201, 200}, false, "update", {0, 0, 64, 64},
         {150, 150, 190, 190}, true},
    };
    const ProfilePtr monitor = v->MonitorProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new viewport per case, so no retained frame carries over. The navigator is told apart
        // by its object name.
        Show(c.viewSize.width, c.viewSize.height, c.navigator ? QStringLiteral("NavigatorViewport") : QString());
        const QImage source = MakeImage(c.imageSize.width, c.imageSize.height);
        auto pyramid = PyramidFrom(source, monitor);
        const DisconnectAllAtExit guard{v.get()};
        v->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
        v->SetImagePivotScale({c.imageSize.width / 2.0, c.imageSize.height / 2.0}, {1, 1}, false);
        Settle();
        const RectT<int> scribble = v->Image2Viewport(c.scribble);
        Scribble(scribble);
        const QImage before = Retained();
        // Shows that the mark is in the retained frame; without this, finding it gone later would
        // prove nothing.
        ASSERT_EQ(before.pixel(scribble.x0, scribble.y0), qRgb(255, 0, 255));

        // A frame with nothing dirty changes no pixel.
        if (c.survives) {
            v->grabFramebuffer();
            EXPECT_EQ(Retained(), before);
        }

        RectT<int> node;
        QImage changed = source;
        if (std::string(c.trigger) == "update") {
            // Inverts the colour and keeps alpha. 255 - c is never equal to c for a whole number,
            // so every rewritten pixel changes in all three channels and a stale one shows up at
            // tolerance 0.
            for (int y = c.updated.y0; y < c.updated.y1; ++y)
                for (int x = c.updated.x0; x < c.updated.x1; ++x)
                    changed.setPixel(x, y, source.pixel(x, y) ^ 0x00FFFFFFu);
            const QImage part = changed.copy(c.updated.x0, c.updated.y0, c.updated.width(), c.updated.height());
            setData(*pyramid, c.updated, part.constBits(), unsigned(part.bytesPerLine()), PixelFormat::qrgbaFormat());
            pyramid->NotifyChanges();
            // Rounds the corner down to the tile grid: (256, 192) gives (256, 128), so the tile is
            // 256 to 384 by 128 to 256 and holds the whole update.
            const int tx = c.updated.x0 / 128 * 128, ty = c.updated.y0 / 128 * 128;
            node = v->Image2Viewport(RectT<int>(tx, ty, tx + 128, ty + 128));
        } else if (std::string(c.trigger) == "scheme") {
            DataView::SpecialScheme s;
            v->GetSchemeTransparent(s);
            s.size = 16;
            v->SetSchemeTransparent(s);
        } else {
            v->resize(c.viewSize.width - 10, c.viewSize.height - 10);
            QTest::qWait(50);
        }
        // One frame, not Settle(), so the retained result shows what a single repaint touched.
        v->grabFramebuffer();
        const QImage after = Retained();
        const RectT<int> shownScribble = v->Image2Viewport(c.scribble);
        EXPECT_EQ(after.pixel(shownScribble.x0 + 5, shownScribble.y0 + 5) == qRgb(255, 0, 255), c.survives);
        if (!node.isEmpty()) {
            const RectT<int> updated = v->Image2Viewport(c.updated);
            const PointT<double> o = v->View().Offset();
            EXPECT_EQ(Mismatches(after, updated & RectT<int>(0, 0, v->width(), v->height()),
                                 [&](int x, int y) { return changed.pixel(x + int(o.x), y + int(o.y)); }, 0),
                      0);
            if (c.survives) {
                // Everything outside the redrawn tile is bit-identical, the scribble included.
                int differing = 0;
                for (int y = 0; y < after.height(); ++y)
                    for (int x = 0; x < after.width(); ++x)
                        if (!node.contains(x, y) && after.pixel(x, y) != before.pixel(x, y))
                            ++differing;
                EXPECT_EQ(differing, 0);
            }
        }
        v->Disconnect(pyramid.get());
    }
}

// A pan moves every tile, so its frame redraws the whole view: the scribble on the retained
// frame goes, and every pixel is the one a viewport showing that view from scratch draws.
TEST_F(FastViewportGLTest, PanFramesMatchAFreshDisplayOfTheView)
{
    struct Case
    {
        const char* name;
        double zoom;
        PointT<int> step;  // screen pixels per pan
    };
    const Case cases[] = {
        {"zoom 0.5, across", 0.5, {64, 0}},
        {"zoom 1, across", 1, {64, 0}},
        {"zoom 1, diagonally by odd amounts", 1, {-37, 45}},
        {"zoom 2, down", 2, {0, 64}},
    };
    // The alpha ramp lets the chessboard show through, so its alignment after a pan is compared as
    // well.
    const QImage source = MakeImage(2000, 1400, true);
    auto pyramid = PyramidFrom(source, v->MonitorProfile());
    const DisconnectAllAtExit guard{v.get()};
    const RectT<int> view(0, 0, v->width(), v->height());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v->DisconnectAll();
        v->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
        PointT<double> pivot(1000, 700);
        v->SetImagePivotScale(pivot, {c.zoom, c.zoom}, false);
        Settle();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const RectT<int> scribble(300, 200, 340, 240);
            Scribble(scribble);
            // Back and forth, so that the view never reaches the image's edge.
            const int sign = i % 2 == 0 ? 1 : -1;
            // Screen pixels become image pixels: a step of 64 is 128 image pixels at zoom 0.5 and
            // 32 at zoom 2. At zoom 0.5 the image is 1000 pixels wide in a view of 800, which
            // leaves 100 on either side, enough for the step of 64.
            pivot = PointT<double>(pivot.x + sign * c.step.x / c.zoom, pivot.y + sign * c.step.y / c.zoom);
            const PointT<double> from = v->View().Offset();
            v->SetImagePivot(pivot, false);
            Settle();
            const PointT<double> to = v->View().Offset();
            // An exact comparison: the offset must have moved by the whole step, or the pan tested
            // something other than what the case says.
            ASSERT_EQ(PointT<double>(to.x - from.x, to.y - from.y), PointT<double>(sign * c.step.x, sign * c.step.y));
            const QImage panned = Retained();
            ASSERT_NE(panned.pixel(scribble.x0 + 5, scribble.y0 + 5), qRgb(255, 0, 255));

            // Reconnecting in the same viewport builds the reference frame anew. The next round
            // then pans from this fresh state, with the pivot already moved.
            v->DisconnectAll();
            v->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
            v->SetImagePivotScale(pivot, {c.zoom, c.zoom}, false);
            Settle();
            const QImage fresh = Retained();
            ASSERT_EQ(v->Image2Viewport(RectT<int>(0, 0, 2000, 1400)) & view, view);
            EXPECT_EQ(Mismatches(panned, view, [&](int x, int y) { return fresh.pixel(x, y); }, 0), 0);
        }
    }
}

// A decoration that paints whatever its test asks for, over the whole view.
class PaintDecoration : public Decoration
{
public:
    explicit PaintDecoration(std::function<void(FastViewport*)> paint) : m_paint(std::move(paint))
    {
        m_flags |= Drawable;
    }
    bool AddDirtyBackgroundGPU(FastViewport*, tRegion<int>& dirty, const RectT<int>& bounds, bool, int&) override
    {
        dirty.Include(bounds);
        return true;
    }
    bool CanPaintGPU(const tRegion<int>&) const override { return true; }
    void PaintGPU(FastViewport* viewport, const tRegion<int>&) override { m_paint(viewport); }
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override {}

private:
    std::function<void(FastViewport*)> m_paint;
};

TEST_F(FastViewportGLTest, PrimitivesDrawAsTheirStyleSays)
{
    using P = PointT<float>;
    const QRgb bg = qRgb(136, 136, 136);
    // 200 pixels, 10 to 209: the end point's own pixel is not drawn, and pixel 210 is checked as
    // background below.
    const P line[2] = {P(10, 100), P(210, 100)};
    // Pixel k of the line is on when bit (k / factor) mod 16 of the pattern is set.
    auto stippled = [](unsigned pattern, int factor) {
        // For 0xF0F0 and factor 3, bits 0 to 3 are clear and 4 to 7 set, so pixels 0 to 11 are
        // off, 12 to 23 on, and so on along the line.
        return [=](int k) { return ((pattern >> ((k / factor) % 16)) & 1u) != 0; };
    };
    auto contrast = [&](bool square) {
        // The background's 136 becomes 0 with the square step and 255 - 136 = 119 without it.
        const int v = int(std::lround(ContrastModel(136 / 255.0, 1, square) * 255));
        return qRgb(v, v, v);
    };
    struct Case
    {
        const char* name;
        bool blendSquare;
        std::function<void(FastViewport*)> paint;
        std::function<bool(int)> on; // along the line's pixels 10 to 209 of row 100
        QRgb onColour;
    };
    // The line argument packs the stipple pattern in its low 16 bits and the factor above them:
    // 0x3F0F0 is pattern 0xF0F0 with factor 3, and 0xFFFF has factor 0. Where a case expects no
    // pixel to be on, its colour of 0 is not read.
    const Case cases[] = {
        {"pattern 0 draws nothing", true,
         [&](FastViewport* f) { f->Draw_LineOverlay(line, 2, false, Qt::red, 0x30000, 1); },
         [](int) { return false; }, 0},
        {"pattern 0xFFFF with factor 0 is solid", true,
         [&](FastViewport* f) { f->Draw_LineOverlay(line, 2, false, Qt::red, 0xFFFF, 1); },
         [](int) { return true; }, qRgb(255, 0, 0)},
        {"pattern 0xF0F0 with factor 3 is stippled", true,
         [&](FastViewport* f) { f->Draw_LineOverlay(line, 2, true, Qt::red, 0x3F0F0, 1); }, stippled(0xF0F0, 3),
         qRgb(255, 0, 0)},
        {"a colour below 1e-5 alpha draws nothing", true,
         [&](FastViewport* f) { f->Draw_LineOverlay(line, 2, false, QColor(255, 0, 0, 0), 0x1FFFF, 1); },
         [](int) { return false; }, 0},
        {"contrast line pushes and inverts", true,
         [&](FastViewport* f) { f->Draw_LineContrast(line, 2, false, 0x1FFFF, 1); }, [](int) { return true; },
         contrast(true)},
        {"contrast line without NV_blend_square only inverts", false,
         [&](FastViewport* f) { f->Draw_LineContrast(line, 2, false, 0x1FFFF, 1); }, [](int) { return true; },
         contrast(false)},
    };
    GPUCaps* caps = v->getGPUCaps();
    const ExtensionFlags found = caps->Extensions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caps->SetExtensions(c.blendSquare ? found : (found & ~ExtensionFlags(OGL::NV_blend_square)));
        PaintDecoration deco(c.paint);
        v->Connect(&deco);
        const QImage shown = Settle();
        caps->SetExtensions(found);
        v->Disconnect(&deco);
        int bad = 0;
        for (int k = 0; k < 200; ++k) {
            const QRgb want = c.on(k) ? c.onColour : bg;
            if (shown.pixel(10 + k, 100) != want && bad++ == 0)
                ADD_FAILURE() << "line pixel " << k << " shows " << std::hex << shown.pixel(10 + k, 100);
        }
        EXPECT_EQ(bad, 0);
        // Nothing strays off the line.
        EXPECT_EQ(shown.pixel(100, 99), bg);
        EXPECT_EQ(shown.pixel(100, 101), bg);
        EXPECT_EQ(shown.pixel(210, 100), bg);
    }

    // A pie fan blends its colour over what lies below.
    PaintDecoration pie([&](FastViewport* f) {
        // A diamond round (300, 300) reaching 50 pixels along each axis; the first rim point comes
        // again to close the fan.
        const P rim[5] = {P(300, 250), P(350, 300), P(300, 350), P(250, 300), P(300, 250)};
        f->Draw_PieOverlay(P(300, 300), rim, 5, QColor(0, 0, 255, 128));
    });
    v->Connect(&pie);
    const QImage shown = Settle();
    v->Disconnect(&pie);
    const double w = 128 / 255.0;
    // 136 * 127 / 255 rounds to 68 for red and green; blue adds 128 to the unrounded share and
    // comes to 196.
    const int grey = int(std::lround(136 * (1 - w)));
    EXPECT_LE(Diff(shown.pixel(300, 300), qRgb(grey, grey, int(std::lround(255 * w + 136 * (1 - w))))), 1);
    EXPECT_EQ(shown.pixel(340, 260), bg) << "outside the diamond";
}

// Answers the capability probe without a GPU. It falls short in texture size, blend stages, one
// texture format and its extension list, and the report the test expects names these shortfalls
// line by line.
class FakeCard : public cProbeSource
{
public:
    bool IsValid() const override { return true; }
    const char* String(unsigned name) const override
    {
        switch (name) {
        case GL_EXTENSIONS: return "GL_EXT_bgra";
        case GL_VERSION: return "1.1 Fake";
        case GL_VENDOR: return "Fake vendor";
        case GL_RENDERER: return "Tiny";
        default: return nullptr;
        }
    }
    int Integer(unsigned name) const override
    {
        return name == GL_MAX_TEXTURE_SIZE ? 127 : name == GL_MAX_TEXTURE_UNITS_ARB ? 1 : 0;
    }
    bool AcceptsFormat(eTexFormat format) const override { return format != TexBGRA8; }
};

TEST_F(FastViewportGLTest, CapabilityTestNamesEachMissingRequirement)
{
    // The test card itself passes.
    EXPECT_TRUE(v->DoTestDrawCaps());
    EXPECT_GT(v->getGPUCaps()->InitState(), 0);
    v.reset();

    GPUCaps* caps = GPUCaps::Get(0);
    const ExtensionFlags request(OGL::eExtensions(0x2018681u));
    // The probe itself succeeds, since the fake card answers; the verdict on what it answers comes
    // from TestDrawCaps. The same request is used at the end to probe the real card.
    ASSERT_TRUE(caps->InitFrom(FakeCard(), request));
    MessageCapture messages;
    EXPECT_FALSE(FastViewport::TestDrawCaps(*caps, true));
    const QString expected = QStringLiteral("Videocard < Fake vendor ( Tiny : 1.1 Fake ) > not supported required caps:\n"
                                            " Too small texture size: 127x127\n"
                                            " Not enough blend stages: 1\n"
                                            " Not supported texture format: 32BGRA\n"
                                            " ARB_multitexture\n"
                                            " XXX_texture_env_combine\n");
    EXPECT_EQ(messages.Messages(), QStringList{expected});
    // The stored text starts with the message just shown and goes on to name the log file. State
    // -1 marks a refused card, where the real one had a value above 0.
    EXPECT_TRUE(caps->InitsErrorText().startsWith(expected));
    EXPECT_TRUE(caps->InitsErrorText().contains(QStringLiteral("NURVO.log")));
    EXPECT_EQ(caps->InitState(), -1);

    // The viewport then gets no context and shows the text in place of the image.
    {
        FastViewport refused;
        refused.resize(400, 200);
        refused.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&refused));
        EXPECT_FALSE(refused.IsValidGPU());
        const QImage shown = refused.grab().toImage().convertToFormat(QImage::Format_RGB32);
        Nurvo::Test::keepGrab(shown, QStringLiteral("fastviewport-unsupported-card"));
        int text = 0;
        // Counts white pixels in the top left corner, where the text is drawn; 20 is a low floor,
        // so the check does not hang on one font. The far corner shows the plain blue ground.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                text += shown.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        EXPECT_GT(text, 20);
        EXPECT_EQ(shown.pixel(390, 190), qRgb(0, 0, 255));
    }

    // A failed probe reports the accelerator; the real card is probed again for later tests.
    caps->SetInitsErrorText(QString(), 0);
    messages.Clear();
    EXPECT_FALSE(FastViewport::TestDrawCaps(*caps, false));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].startsWith(QStringLiteral("Can't initialize hardware accelerator:\n")));
    caps->SetInitsErrorText(QString(), 0);
    EXPECT_TRUE(caps->Init(request));
}

// sRGB's published decoding curve (IEC 61966-2-1).
double SRGBToLinear(double v)
{
    // The curve is linear near black and a power above it. A value of 128 / 255 gives about 0.216,
    // which is 55 in 8 bits.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

TEST_F(FastViewportGLTest, NewMonitorProfileReconvertsConvertedSourcesOnly)
{
    auto* registry = ManagerCMM_Profile();
    // Kept to be registered again at the end, because the registry outlives this test.
    const ProfilePtr old = registry->Get(QStringLiteral("*SCREEN0"));
    ASSERT_EQ(v->MonitorProfile(), old);
    const ProfilePtr srgb = registry->Get(QStringLiteral("*sRGB"));
    const QImage source = MakeImage(256, 256);
    auto main = PyramidFrom(source, srgb);
    auto mask = std::make_unique<DataPyramid>(TypeU8, SizeT<int>(256, 256));
    // A plain mask covers by 1 - alpha, so 255 throughout covers nothing, and the frame shows the
    // main plane's colours alone.
    const unsigned char opaque = 255;
    fill(*mask, RectT<int>(0, 0, 256, 256), &opaque, PixelFormat(ChannelSet{Alpha}, TypeU8));
    const DisconnectAllAtExit guard{v.get()};
    v->Connect(main.get(), {}, DataView::MainPlane, 1.0f);
    v->Connect(mask.get(), {}, DataView::Mask, 1.0f);
    v->SetImagePivotScale({128, 128}, {1, 1}, false);
    Settle();
    // The index follows the order of the Connect calls: 0 is main, 1 is mask. The ASSERTs below
    // confirm that main is converted and mask is copied directly, the difference on which the rest
    // of the test depends.
    auto grid = [&](int i) -> cTextureGrid& { return static_cast<VirtualImage*>(v->Sources()[size_t(i)].get())->Grid().Grid(); };
    ASSERT_FALSE(v->Sources()[0]->DirectCopy());
    ASSERT_TRUE(v->Sources()[1]->DirectCopy());

    // A linear-light monitor with sRGB's primaries and white.
    CMM::sCIExyY white;
    // 6504 K is the D65 white that sRGB uses. With white and primaries equal to sRGB's, the
    // conversion changes each channel on its own through the curve, so the expected colour needs
    // no matrix.
    white.SetWhitePointFromTemp(6504);
    CMM::sCIExyYTriple primaries;
    primaries.red = {0.64f, 0.33f, 1.0f};
    primaries.green = {0.30f, 0.60f, 1.0f};
    primaries.blue = {0.15f, 0.06f, 1.0f};
    const float one = 1.0f;
    CMM::cGammaTable curves[3];
    curves[0].Build(256, 1, &one);
    curves[1] = curves[0];
    curves[2] = curves[0];
    const ProfilePtr linear = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    ASSERT_TRUE(linear);
    // Replacing the registry entry must reach the viewport at once: the counts below are taken
    // before another frame, as Settle() would fill the tiles again and hide the difference.
    registry->Register("*SCREEN0", linear);
    EXPECT_EQ(v->MonitorProfile(), linear);
    auto filled = [](cTextureGrid& g) {
        int n = 0;
        for (int i = 0; i < g.Nodes().Count(); ++i)
            n += (g.Nodes()[i].flags & cTextureGrid::sNodeInfo::Filled) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(filled(grid(0)), 0) << "the converted source uploads again";
    EXPECT_EQ(filled(grid(1)), grid(1).Nodes().Count()) << "the direct copy keeps its textures";

    const QImage shown = Settle();
    const RectT<int> image = v->Image2Viewport(RectT<int>(0, 0, 256, 256));
    auto expected = [&](int x, int y) {
        const QRgb s = source.pixel(x - image.x0, y - image.y0);
        auto lin = [](int c) { return int(std::lround(SRGBToLinear(c / 255.0) * 255)); };
        return qRgb(lin(qRed(s)), lin(qGreen(s)), lin(qBlue(s)));
    };
    EXPECT_EQ(Mismatches(shown, image, expected, 2), 0);
    registry->Register("*SCREEN0", old);
    EXPECT_EQ(v->MonitorProfile(), old);
}

} // namespace
