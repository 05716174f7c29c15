// The viewport's bookkeeping without a context: sources and decorations as it lists them, the
// main plane's offset rule through Connect, effect changes that replace items, scheme signals,
// and the contract that a connected source outlives its connection.
#include "common/MessageCapture.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/ClipperItem.h"
#include "gpu/viewport/FastViewport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;
using Nurvo::Test::MessageCapture;

namespace {

// The caller owns the pyramid, while the viewport is handed only a raw pointer by `Connect`. Each
// test that connects one must therefore keep the `unique_ptr` alive until it has disconnected.
std::unique_ptr<DataPyramid> Pyramid()
{
    return std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), SizeT<int>(64, 64), SmartPtr<CMM::cProfile>());
}

// A decoration with just what the viewport reads: priority and whether it draws.
class PlainDecoration : public Decoration
{
public:
    // The number is cast to `ePriority` unchecked; the tests here pass 0 to 2. A decoration built
    // with `drawn` false simply lacks the `Drawable` flag.
    explicit PlainDecoration(int priority, bool drawn = true)
    {
        m_priority = ePriority(priority);
        if (drawn)
            m_flags |= Drawable;
    }
    // No test here paints, so the painting hooks do nothing and report nothing dirty, paintable or
    // held on the GPU.
    bool AddDirtyBackgroundGPU(FastViewport*, tRegion<int>&, const RectT<int>&, bool, int&) override { return false; }
    bool CanPaintGPU(const tRegion<int>&) const override { return false; }
    void PaintGPU(FastViewport*, const tRegion<int>&) override {}
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override {}
};

TEST(FastViewportTest, MainPlaneConnectedWithAnOffsetSitsAtTheOrigin)
{
    FastViewport viewport;
    auto main = Pyramid();
    auto overlay = Pyramid();
    // Capturing has to start before the first `Connect`, because that call emits the message
    // checked below.
    MessageCapture messages;
    viewport.Connect(main.get(), {3, 4}, DataView::MainPlane, 1.0f);
    viewport.Connect(overlay.get(), {3, 4}, DataView::Overlay, 0.5f);
    ASSERT_EQ(viewport.Sources().size(), 2u);
    EXPECT_EQ(viewport.Sources()[0]->BaseOffset(), PointT<double>(0, 0));
    EXPECT_EQ(viewport.Sources()[1]->BaseOffset(), PointT<double>(3, 4));
    // The whole list is compared, so this also proves that the overlay's offset raised no message.
    EXPECT_EQ(messages.Messages(), QStringList{"At base image, offset not allowed\n"});
    // The overlay's offset reaches the mappings; the main plane's does not exist.
    EXPECT_EQ(viewport.Image2Viewport(PointT<double>(0, 0), overlay.get()), PointT<double>(3, 4));
    EXPECT_EQ(viewport.Image2Viewport(PointT<double>(0, 0), main.get()), PointT<double>(0, 0));
    // Locals are destroyed in reverse order, so both pyramids go before the viewport. Without this
    // call they would die while still connected, which ends the program.
    viewport.DisconnectAll();
}

TEST(FastViewportTest, ChangingToOrFromAntsReplacesTheItemKeepingItsState)
{
    struct Case
    {
        const char* name;
        DataView::DrawEffect from;
        DataView::DrawEffect to;
        // Whether `SetDrawEffect` is expected to put a different object in the list, judged by its
        // address.
        bool replaced;
        float opacity;
    };
    // The ants draw at full opacity whatever they are given, so an item made from them passes
    // full opacity on.
    const Case cases[] = {
        {"mask to inverted mask stays in place", DataView::Mask, DataView::InvertedMask, false, 0.25f},
        {"overlay to ants", DataView::Overlay, DataView::Ants, true, 1.0f},
        {"ants to mask", DataView::Ants, DataView::Mask, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FastViewport viewport;
        auto source = Pyramid();
        viewport.Connect(source.get(), {5, 6}, c.from, 0.25f);
        // Hidden is set before the change so that the check at the end shows visibility being
        // carried over to a new item.
        viewport.SetVisible(source.get(), false, false);
        // Kept only for comparing addresses. The item may be gone after `SetDrawEffect`, so it
        // must not be dereferenced from then on.
        const DrawItemWO* before = viewport.Sources()[0].get();
        viewport.SetDrawEffect(source.get(), c.to, true);
        ASSERT_EQ(viewport.Sources().size(), 1u);
        const DrawItemWO* after = viewport.Sources()[0].get();
        EXPECT_EQ(after != before, c.replaced);
        EXPECT_EQ(after->DrawEffect(), c.to);
        EXPECT_EQ(after->BaseOffset(), PointT<double>(5, 6));
        // All rows connect with 0.25. The mask row keeps it, while the row starting from ants
        // expects 1.0 after becoming a mask.
        EXPECT_FLOAT_EQ(after->Opacity(), c.opacity);
        EXPECT_FALSE(after->IsVisible());
        viewport.DisconnectAll();
    }
}

TEST(FastViewportTest, DecorationsAreOrderedByPriorityAndMarkedConnected)
{
    FastViewport viewport;
    // Priority sorts first, giving b (0), then d (1), then the three with 2. Among those, a comes
    // first, c goes below it, and e goes directly above c, which makes c, e, a. Not being drawable
    // does not keep d out of the list.
    PlainDecoration a(2), b(0), c(2), d(1, false), e(2);
    viewport.Connect(&a);
    viewport.Connect(&b);
    viewport.Connect(&c, InsertBelow);   // bottom of priority 2: before a
    viewport.Connect(&d);
    viewport.Connect(&e, InsertAbove, &c); // right over its anchor
    viewport.Connect(&a);                  // already listed: nothing
    const std::vector<Decoration*> expected = {&b, &d, &c, &e, &a};
    EXPECT_EQ(viewport.Decorations(), expected);
    for (Decoration* x : expected)
        EXPECT_TRUE(viewport.IsConnected(x));

    viewport.Disconnect(&c);
    EXPECT_FALSE(c.IsConnected());
    EXPECT_FALSE(viewport.IsConnected(&c));
    // Marked connected by another viewport is not connected here.
    c.SetConnected(true);
    // The flag on the decoration is true here, so the viewport's answer has to depend on its own
    // list as well.
    EXPECT_FALSE(viewport.IsConnected(&c));
    // The viewport no longer lists c, so the flag set by hand is cleared by hand; the last loop
    // still visits c and expects false.
    c.SetConnected(false);

    viewport.DisconnectAll();
    EXPECT_TRUE(viewport.Decorations().empty());
    for (Decoration* x : expected)
        EXPECT_FALSE(x->IsConnected());
}

TEST(FastViewportTest, SchemesSignalOnlyRealChanges)
{
    FastViewport viewport;
    QSignalSpy spy(&viewport, &FastViewport::EffectSchemeChanged);
    DataView::SpecialScheme ants, protect, transparent;
    // The current schemes are read back so that the "same" rows can set exactly what the viewport
    // already holds.
    viewport.GetSchemeAnts(ants);
    viewport.GetSchemeProtect(protect);
    viewport.GetSchemeTransparent(transparent);
    DataView::SpecialScheme other = transparent;
    other.size = 16;

    struct Case
    {
        const char* name;
        std::function<void()> set;
        int emitted; // -1: nothing
    };
    // The rows share one viewport and run in order, so the "same" rows must come before the "new"
    // ones. Once "new ants" has run, setting `ants` again would be a real change.
    const Case cases[] = {
        {"same background", [&] { viewport.SetBgrColor(QColor(136, 136, 136)); }, -1},
        {"same ants", [&] { viewport.SetSchemeAnts(ants); }, -1},
        {"same protect", [&] { viewport.SetSchemeProtect(protect); }, -1},
        {"same transparency", [&] { viewport.SetSchemeTransparent(transparent); }, -1},
        {"same mask colour", [&] { viewport.SetSchemeMaskColor(QColor(255, 0, 0, 128)); }, -1},
        {"new background", [&] { viewport.SetBgrColor(Qt::black); }, 0},
        {"new transparency", [&] { viewport.SetSchemeTransparent(other); }, 1},
        {"new protect", [&] { viewport.SetSchemeProtect(other); }, 2},
        {"new mask colour", [&] { viewport.SetSchemeMaskColor(Qt::green); }, 3},
        {"new ants", [&] { viewport.SetSchemeAnts(other); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the signals of earlier rows, so that the count belongs to this row alone.
        spy.clear();
        c.set();
        if (c.emitted < 0) {
            EXPECT_EQ(spy.count(), 0);
        } else {
            // Stops the test before `spy[0][0]` is read from an empty spy. The signal's argument
            // tells which setting changed, from 0 for the background to 4 for the ants.
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy[0][0].toInt(), c.emitted);
        }
    }
}

TEST(FastViewportTest, ClipperOfADecorationAsksForAFullRepaint)
{
    FastViewport viewport;
    PlainDecoration deco(0);
    viewport.Connect(&deco);
    ClipperItem clipper;
    deco.SetClipperItem(&clipper);
    // The spy starts after connecting and attaching the clipper, so only repaints caused by the
    // construction below are counted.
    QSignalSpy repaint(&deco, &Decoration::Repaint);
    clipper.BeginConstruct(true);
    clipper.SetArea(1, 1, 5, 5);
    clipper.EndConstruct();
    // The whole bracket from `BeginConstruct` to `EndConstruct` must give one repaint, whose first
    // argument is true for a full one.
    ASSERT_EQ(repaint.count(), 1);
    EXPECT_TRUE(repaint[0][0].toBool());
    // The clipper is declared after the decoration and so is destroyed first; detaching it keeps
    // the decoration from holding a dangling pointer.
    deco.SetClipperItem(nullptr);
    viewport.Disconnect(&deco);
}

TEST(FastViewportDeathTest, ConnectedSourceDestroyedFirstEndsTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The statement runs in a child process, so the test run itself survives. Everything is
    // created inside it, and `source.reset()` destroys the pyramid while the viewport still lists
    // it. The text is matched as a pattern against the child's standard error.
    EXPECT_DEATH(
        {
            FastViewport viewport;
            auto source = Pyramid();
            viewport.Connect(source.get(), {}, DataView::Overlay, 1.0f);
            source.reset();
        },
        "Data source destroyed before disconnect from viewport");
}

} // namespace
