// Marching ants of a selection on the test X server's Mesa, checked by reading the frame back:
// where they lie at each zoom, and that clearing the selection erases them.
#include "AntsOnBorder.h"
#include "gpu/ViewportGLFixture.h"
#include "style/Grabs.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/decorations/VectorSelection.h"
#include "gpu/viewport/FastViewport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::GPU;

namespace {

using P = PointT<double>;
const QRgb kImage = qRgb(40, 80, 120);
// The image fills the view at zoom 1, so that frames redraw only what is dirty.
constexpr int kW = 1000, kH = 700;

// A selection with a hole, a one-pixel line, a diagonal staircase, values on both sides of the
// threshold and a round blob, all seen at zoom 2 too.
std::vector<unsigned char> MaskValues()
{
    std::vector<unsigned char> m(std::size_t(kW) * kH, 0);
    const int ox = 360, oy = 280;
    const auto set = [&](int x0, int y0, int x1, int y1, unsigned char v) {
        for (int y = oy + y0; y < oy + y1; ++y)
            for (int x = ox + x0; x < ox + x1; ++x)
                m[std::size_t(y) * kW + x] = v;
    };
    set(20, 20, 90, 80, 255);
    set(40, 40, 60, 55, 0);    // hole
    set(100, 30, 101, 90, 128); // one-pixel column, just inside
    set(110, 30, 111, 90, 127); // just outside: no ants
    for (int i = 0; i < 30; ++i)
        set(130 + i, 40 + i, 150 + i, 41 + i, 200);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (std::hypot(x - (ox + 240.0), y - (oy + 110.0)) < 25)
                m[std::size_t(y) * kW + x] = 255;
    return m;
}

class SelectionOutlineGLTest : public Nurvo::GPU::Test::ViewportGLFixture
{
public:
    // The helpers below serve the tests' own fixtures too.
    using Nurvo::GPU::Test::ViewportGLFixture::v;

    void SetUp() override
    {
        Show(800, 600);
        image = std::make_unique<DataStorage::DataPyramid>(DataStorage::PixelFormat::qrgbaFormat(),
                                                           SizeT<int>(kW, kH), v->MonitorProfile());
        const std::vector<QRgb> pixels(std::size_t(kW) * kH, kImage);
        DataStorage::setData(*image, RectT<int>(0, 0, kW, kH), reinterpret_cast<const unsigned char*>(pixels.data()),
                             kW * 4, DataStorage::PixelFormat::qrgbaFormat());
        image->NotifyChanges();
        values = MaskValues();
        const DataStorage::PixelFormat maskFormat(DataStorage::ChannelSet{DataStorage::Selection},
                                                  DataStorage::TypeU8);
        mask = std::make_unique<DataStorage::DataPyramid>(maskFormat, SizeT<int>(kW, kH),
                                                          SmartPtr<CMM::cProfile>());
        DataStorage::setData(*mask, RectT<int>(0, 0, kW, kH), values.data(), kW, maskFormat);
        mask->NotifyChanges();
        v->Connect(image.get(), {}, DataView::MainPlane, 1.0f);
        v->Connect(mask.get(), {}, DataView::Ants, 1.0f);
    }
    void TearDown() override
    {
        ViewportGLFixture::TearDown();
        mask.reset();
        image.reset();
    }
    QImage Frame() { return v->grabFramebuffer().convertToFormat(QImage::Format_ARGB32); }
    // The retained frame as it stands, without drawing another.
    QImage Retained()
    {
        v->makeCurrent();
        QImage shown(v->width(), v->height(), QImage::Format_RGBA8888);
        glReadPixels(0, 0, v->width(), v->height(), GL_RGBA, GL_UNSIGNED_BYTE, shown.bits());
        v->doneCurrent();
        return shown.mirrored().convertToFormat(QImage::Format_ARGB32);
    }
    void Scribble()
    {
        v->makeCurrent();
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        v->doneCurrent();
    }
    // Frames until the image stands at its place and every tile has arrived. A frame uploads as
    // many tiles as its time budget allows, a handful on a loaded machine, so the picture changes
    // until the last one is in; the ants only move when the scheduler's timer ticks, which no
    // grab does.
    QImage Settled(const P& probe)
    {
        QImage last, shown = Frame();
        for (int i = 0; i < 500 && (shown.pixel(int(probe.x), int(probe.y)) != kImage || shown != last); ++i) {
            last = shown;
            shown = Frame();
        }
        return shown;
    }
    // The viewport's clock becomes `now`, stepped by hand.
    void InjectClock()
    {
        now = 0;
        v->SetAnimationClock([this] { return now; });
    }
    // Steps the clock to `ms` by the timer's 16 ms period, handing the viewport each timer event;
    // `busy` moves the mouse over the viewport before each (a user at work), otherwise the ants
    // are left alone.
    void RunClockTo(std::int64_t ms, bool busy = true)
    {
        while (now < ms) {
            now += 16;
            if (busy) {
                QMouseEvent move(QEvent::MouseMove, QPointF(5, 5 + (now / 16) % 2), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(v.get(), &move);
            }
            ASSERT_NE(v->Scheduler().TimerId(), 0) << "the ants stopped asking for frames";
            QTimerEvent tick(v->Scheduler().TimerId());
            QCoreApplication::sendEvent(v.get(), &tick);
        }
    }
    // Zoom 1 around the image's centre; returns where the image's origin lies on screen, a
    // whole pixel.
    P AtZoomOne()
    {
        v->SetImagePivotScale({kW / 2.0, kH / 2.0}, {1, 1}, false);
        const P origin = v->Image2Viewport(P(0, 0), image.get());
        EXPECT_EQ(origin, P(std::round(origin.x), std::round(origin.y)));
        return origin;
    }
    // The mask takes `values`.
    void Reselect()
    {
        const DataStorage::PixelFormat maskFormat(DataStorage::ChannelSet{DataStorage::Selection},
                                                  DataStorage::TypeU8);
        DataStorage::setData(*mask, RectT<int>(0, 0, kW, kH), values.data(), kW, maskFormat);
        mask->NotifyChanges();
    }
    bool Inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < kW && y < kH && values[std::size_t(y) * kW + x] > 127;
    }

    std::unique_ptr<DataStorage::DataPyramid> image, mask;
    std::vector<unsigned char> values;
    std::int64_t now = 0;
};

struct Seg
{
    P a, b;
};

double Dist(const P& p, const Seg& s)
{
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

TEST_F(SelectionOutlineGLTest, AntsLieOnTheBorderAtEachZoom)
{
    struct Case
    {
        const char* name;
        double zoom;
    };
    const Case cases[] = {{"zoom 1", 1}, {"zoom 0.5", 0.5}, {"zoom 2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v->SetImagePivotScale({kW / 2.0, kH / 2.0}, {c.zoom, c.zoom}, false);
        const P origin = v->Image2Viewport(P(0, 0), image.get());
        const auto toScreen = [&](double x, double y) { return P(origin.x + x * c.zoom, origin.y + y * c.zoom); };
        // An image pixel that is neither selected nor near the border.
        const P probe = toScreen(350.5, 270.5);
        const QImage shown = Settled(probe);
        ASSERT_EQ(shown.pixel(int(probe.x), int(probe.y)), kImage);
        Nurvo::Test::keepGrab(shown, QStringLiteral("selection-ants-zoom-%1").arg(&c - cases));
        const RectT<double> onScreen(toScreen(0, 0).x, toScreen(0, 0).y, toScreen(kW, kH).x, toScreen(kW, kH).y);
        const RectT<int> view(0, 0, v->width(), v->height());
        const RectT<int> checked = RectT<int>(int(std::floor(onScreen.x0)), int(std::floor(onScreen.y0)),
                                              int(std::ceil(onScreen.x1)), int(std::ceil(onScreen.y1)))
                                   & view;
        if (c.zoom == 1) {
            ASSERT_EQ(origin, P(std::round(origin.x), std::round(origin.y)));
            EXPECT_EQ(Nurvo::GPU::Test::AntsOffBorder(shown, PointT<int>(int(origin.x), int(origin.y)),
                                                      RectT<int>(0, 0, kW, kH),
                                                      [&](int x, int y) { return Inside(x, y); }, kImage),
                      0);
        }
        // The border: pixel edges between a selected and an unselected pixel, on screen.
        std::vector<Seg> border;
        for (int y = -1; y <= kH; ++y)
            for (int x = -1; x <= kW; ++x) {
                if (Inside(x, y) != Inside(x + 1, y))
                    border.push_back({toScreen(x + 1, y), toScreen(x + 1, y + 1)});
                if (Inside(x, y) != Inside(x, y + 1))
                    border.push_back({toScreen(x, y + 1), toScreen(x + 1, y + 1)});
            }
        const auto nearest = [&](const P& p) {
            double d = 1e9;
            for (const Seg& s : border)
                d = std::min(d, Dist(p, s));
            return d;
        };
        // Every lit pixel lies within one screen pixel of the border (its square touches the
        // one-pixel band around it)...
        int far = 0;
        for (int y = checked.y0; y < checked.y1; ++y)
            for (int x = checked.x0; x < checked.x1; ++x) {
                // Outside the image the viewport draws its own frame and background.
                if (shown.pixel(x, y) == kImage || !onScreen.contains(x + 0.5, y + 0.5))
                    continue;
                if (nearest(P(x + 0.5, y + 0.5)) > 1.5 && far++ == 0)
                    ADD_FAILURE() << "ants at screen (" << x << ", " << y << ") far from the border";
            }
        EXPECT_EQ(far, 0);
        // ...and the border is drawn all along: each border edge's middle has a lit pixel within one.
        int gaps = 0;
        for (const Seg& s : border) {
            const P m((s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2);
            bool lit = false;
            for (int dy = -1; dy <= 1 && !lit; ++dy)
                for (int dx = -1; dx <= 1 && !lit; ++dx) {
                    const int x = int(std::floor(m.x)) + dx, y = int(std::floor(m.y)) + dy;
                    lit = checked.contains(x, y) && shown.pixel(x, y) != kImage;
                }
            if (!lit && gaps++ == 0)
                ADD_FAILURE() << "no ants near screen (" << m.x << ", " << m.y << ")";
        }
        EXPECT_EQ(gaps, 0);
    }
}

// The ants pattern of the default scheme: diagonal stripes 4 texels wide, white first, in a
// texture 256 texels square.
QRgb AntsTexel(int s, int t)
{
    return ((t + 255 - s) & 4) == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
}

// A band across the whole image whose top edge is one long horizontal run of ants, with a
// checker of the run against the tick count.
struct AntsBand
{
    explicit AntsBand(SelectionOutlineGLTest& t)
        : test(t)
    {
        std::fill(t.values.begin(), t.values.end(), 0);
        std::fill(t.values.begin() + std::size_t(300) * kW, t.values.begin() + std::size_t(420) * kW, 255);
        t.Reselect();
        t.InjectClock();
        const P origin = t.AtZoomOne();
        row = int(origin.y) + 300;
        t.Settled(P(origin.x + 350, origin.y + 270));
    }
    // The stripes stand still between ticks and move by 256 * ((ticks * 32) mod 10000) / 10000
    // texels: one pattern width every 10 s. A pixel at column x samples the texel under its
    // centre, x + 0.5 - 0.375 (lines are drawn a 0.375 shift away from their texture position).
    QRgb Expected(int x, std::uint64_t ticks, double nudge) const
    {
        const double shift = 256.0 * double((ticks * 32) % 10000) / 10000.0;
        return AntsTexel(int(std::floor(x + 0.125 - shift + nudge)) & 255, row & 255);
    }
    // Columns of a new frame whose ants do not stand where `ticks` puts them.
    int Wrong(std::uint64_t ticks) const
    {
        const QImage shown = test.Frame();
        int wrong = 0;
        for (int x = 0; x < test.v->width(); ++x) {
            const QRgb got = shown.pixel(x, row);
            // GL may round either way where the texel edge falls within a hair of the centre.
            if (got != Expected(x, ticks, 0) && got != Expected(x, ticks, 0.01) && got != Expected(x, ticks, -0.01)
                && wrong++ == 0)
                ADD_FAILURE() << "column " << x << " shows " << std::hex << got;
        }
        return wrong;
    }

    SelectionOutlineGLTest& test;
    int row = 0;
};

TEST_F(SelectionOutlineGLTest, AntsMarchOnePatternWidthInTenSeconds)
{
    const AntsBand band(*this);
    const std::uint64_t start = v->Scheduler().AnimationTicks();
    EXPECT_EQ(band.Wrong(start), 0) << "before any tick";

    // The viewport's timer fires every 16 ms; the clock decides how many 32 ms ticks passed.
    struct Case
    {
        std::int64_t ms; // since the clock was injected
        std::uint64_t ticks;
    };
    const Case cases[] = {
        {16, 0},    {32, 1},    {48, 1},    {64, 2},      {160, 5},     {4992, 156},
        {9984, 312}, {10000, 312}, {10016, 313}, {10048, 314}, {20000, 625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms");
        ASSERT_NO_FATAL_FAILURE(RunClockTo(c.ms));
        EXPECT_EQ(band.Wrong(start + c.ticks), 0);
    }
}

// Left alone, the ants keep marching a tick at a time on the slow idle step; a mouse move brings
// the full cadence back.
TEST_F(SelectionOutlineGLTest, LeftAloneTheAntsStepOneTickPerIdleStep)
{
    const AntsBand band(*this);
    const int idleStep = RepaintScheduler::kIdleStepTicks * RepaintScheduler::kTickMS;
    ASSERT_NO_FATAL_FAILURE(RunClockTo(RepaintScheduler::kIdleAfterMS, false));
    ASSERT_TRUE(v->Scheduler().Idle());
    Frame(); // the end of the first idle frame sets the slow step
    EXPECT_EQ(v->Scheduler().Interval(), idleStep);
    const std::uint64_t ticks = v->Scheduler().AnimationTicks();
    EXPECT_EQ(band.Wrong(ticks), 0);

    ASSERT_NO_FATAL_FAILURE(RunClockTo(now + 5 * idleStep, false));
    EXPECT_EQ(v->Scheduler().AnimationTicks(), ticks + 5);
    EXPECT_EQ(band.Wrong(ticks + 5), 0);

    ASSERT_NO_FATAL_FAILURE(RunClockTo(now + 16, true));
    EXPECT_FALSE(v->Scheduler().Idle());
    EXPECT_LE(v->Scheduler().Interval(), RepaintScheduler::kTickMS);
}

TEST_F(SelectionOutlineGLTest, AnAntsStepRedrawsOnlyAlongTheOutline)
{
    // A large rectangle: one outline whose group's rectangle is most of the view.
    const RectT<int> selected(200, 150, 800, 550);
    std::fill(values.begin(), values.end(), 0);
    for (int y = selected.y0; y < selected.y1; ++y)
        std::fill_n(values.begin() + std::ptrdiff_t(y) * kW + selected.x0, selected.width(), 255);
    Reselect();
    InjectClock();
    const P origin = AtZoomOne();
    const RectT<int> onScreen(int(origin.x) + selected.x0, int(origin.y) + selected.y0, int(origin.x) + selected.x1,
                              int(origin.y) + selected.y1);
    ASSERT_TRUE(RectT<int>(0, 0, v->width(), v->height()).contains(onScreen));
    Settled(P(origin.x + 100, origin.y + 100));
    Settled(P(origin.x + 100, origin.y + 100));

    // Over a scribbled frame, one step of the ants shows what it redraws.
    Scribble();
    ASSERT_NO_FATAL_FAILURE(RunClockTo(RepaintScheduler::kTickMS));
    ASSERT_TRUE(v->Scheduler().TickFlag());
    v->grabFramebuffer();
    const QImage step = Retained();
    Nurvo::Test::keepGrab(step, QStringLiteral("selection-ants-step-redraw"));

    // Chebyshev distance of a screen pixel from the outline's pixels (the selection's border
    // pixels and the ring just outside).
    const auto fromOutline = [&](int x, int y) {
        const int out = std::max({onScreen.x0 - x, x - (onScreen.x1 - 1), onScreen.y0 - y, y - (onScreen.y1 - 1)});
        if (out > 0)
            return out - 1;
        return std::min({x - onScreen.x0, onScreen.x1 - 1 - x, y - onScreen.y0, onScreen.y1 - 1 - y});
    };
    const QRgb scribble = qRgb(255, 0, 255);
    // The ants area is made of whole cells around the lines.
    const int reach = 2 * cVectorSelection::AntsCell;
    int far = 0, kept = 0, near = 0;
    for (int y = 0; y < step.height(); ++y)
        for (int x = 0; x < step.width(); ++x) {
            const int d = fromOutline(x, y);
            const bool redrawn = step.pixel(x, y) != scribble;
            if (d > reach && redrawn && far++ == 0)
                ADD_FAILURE() << "screen (" << x << ", " << y << "), " << d << " pixels from the outline, redrawn";
            if (d <= 1 && !redrawn && kept++ == 0)
                ADD_FAILURE() << "screen (" << x << ", " << y << ") on the outline not redrawn";
            near += d == 0 && redrawn;
        }
    EXPECT_EQ(far, 0) << "an ants step redraws only the cells along the outline";
    EXPECT_EQ(kept, 0);
    EXPECT_GT(near, 0);
}

// A 100 x 100 selection holding `block` (nothing when empty).
std::unique_ptr<DataStorage::DataPyramid> BlockSelection(const RectT<int>& block)
{
    constexpr int n = 100;
    std::vector<unsigned char> m(std::size_t(n) * n, 0);
    for (int y = block.y0; y < block.y1; ++y)
        for (int x = block.x0; x < block.x1; ++x)
            m[std::size_t(y) * n + x] = 255;
    const DataStorage::PixelFormat format(DataStorage::ChannelSet{DataStorage::Selection}, DataStorage::TypeU8);
    auto p = std::make_unique<DataStorage::DataPyramid>(format, SizeT<int>(n, n), SmartPtr<CMM::cProfile>());
    DataStorage::setData(*p, RectT<int>(0, 0, n, n), m.data(), n, format);
    p->NotifyChanges();
    return p;
}

TEST_F(SelectionOutlineGLTest, AntsBoundsUniteTheVisibleOutlinesInImagePixels)
{
    using R = RectT<double>;
    struct Source
    {
        RectT<int> block;
        P offset;
        DataView::DrawEffect effect = DataView::Ants;
        bool hiddenAfterTrace = false;
    };
    struct Case
    {
        const char* name;
        std::vector<Source> sources;
        bool baseHiddenAfterTrace;
        R expected;
    };
    const RectT<int> a(10, 20, 30, 40), b(50, 60, 70, 90);
    const Case cases[] = {
        {"one outline", {{a, {0, 0}}}, false, R(10, 20, 30, 40)},
        {"moved by its base offset", {{a, {100, 50}}}, false, R(110, 70, 130, 90)},
        {"two outlines", {{a, {0, 0}}, {b, {200, 0}}}, false, R(10, 20, 270, 90)},
        {"a hidden outline is left out", {{a, {0, 0}}, {b, {200, 0}, DataView::Ants, true}}, false,
         R(10, 20, 30, 40)},
        {"an empty selection is left out", {{a, {300, 300}}, {{}, {0, 0}}}, false, R(310, 320, 330, 340)},
        {"other effects are left out", {{a, {0, 0}}, {b, {200, 0}, DataView::InvertedMask}}, false,
         R(10, 20, 30, 40)},
        {"cut to the base image", {{a, {-20, 670}}}, false, R(0, 690, 10, 700)},
        {"no base image", {{a, {0, 0}}}, true, R()},
    };
    // The fixture's own selection stays out of the table.
    v->Disconnect(mask.get());
    // Every source in view, so that a frame traces each outline.
    v->SetImagePivotScale({kW / 2.0, kH / 2.0}, {0.5, 0.5}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<DataStorage::DataPyramid>> selections;
        for (const Source& s : c.sources) {
            selections.push_back(BlockSelection(s.block));
            v->Connect(selections.back().get(), s.offset, s.effect, 1.0f);
        }
        EXPECT_TRUE(v->AntsBounds().isEmpty()) << "nothing is traced before a frame";
        Frame();
        for (std::size_t i = 0; i < c.sources.size(); ++i)
            if (c.sources[i].hiddenAfterTrace)
                v->SetVisible(selections[i].get(), false, false);
        if (c.baseHiddenAfterTrace)
            v->SetVisible(image.get(), false, false);
        const R got = v->AntsBounds();
        if (c.expected.isEmpty())
            EXPECT_TRUE(got.isEmpty()) << got.x0 << ", " << got.y0 << ", " << got.x1 << ", " << got.y1;
        else
            EXPECT_EQ(got, c.expected);
        for (const auto& s : selections)
            v->Disconnect(s.get());
        v->SetVisible(image.get(), true, false);
    }
}

TEST_F(SelectionOutlineGLTest, ClearedSelectionIsErased)
{
    v->SetImagePivotScale({kW / 2.0, kH / 2.0}, {1, 1}, false);
    const P origin = v->Image2Viewport(P(0, 0), image.get());
    const QImage before = Settled(P(origin.x + 350, origin.y + 270));
    // Ants at the selection's corner before clearing.
    ASSERT_NE(before.pixel(int(origin.x) + 380, int(origin.y) + 300), kImage);
    std::fill(values.begin(), values.end(), 0);
    Reselect();
    // Over a scribbled frame, only what the next frame redraws shows the image again.
    Scribble();
    v->grabFramebuffer();
    const QImage after = Retained();
    Nurvo::Test::keepGrab(after, QStringLiteral("selection-ants-cleared"));
    Scribble();
    v->grabFramebuffer();
    const QImage next = Retained();
    const QRgb scribble = qRgb(255, 0, 0) | qRgb(0, 0, 255);
    int left = 0, again = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int sx = int(origin.x) + x, sy = int(origin.y) + y;
            if (!before.rect().contains(sx, sy) || before.pixel(sx, sy) == kImage)
                continue;
            if (after.pixel(sx, sy) != kImage && left++ == 0)
                ADD_FAILURE() << "ants left at image pixel (" << x << ", " << y << ")";
            if (next.pixel(sx, sy) != scribble && again++ == 0)
                ADD_FAILURE() << "erased again at image pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(again, 0) << "the outline is erased once, not in every frame";
}

} // namespace
