// The edit session under every effect panel: one undo step only for a real change, a fresh copy of
// the effect per change (so the object the scene graph's worker read stays as it was), nothing
// written outside the transaction, and the work space's composite following each change.
#include "document/effects/EffectEditSession.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ShadowEffects.h"
#include "document/workspace/WorkSpace.h"

#include "document/WorkSpaceTestSupport.h"
#include "document/effects/EffectTestSupport.h"

#include <QColor>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Nurvo::Test::Effects {
namespace {

using Document::ColorOverlay;
using Document::DropShadow;
using Document::EffectEditSession;

const SizeT<int> kSize(48, 40);

struct Fixture
{
    Document::WorkSpace ws;
    shared_ptr<RasterLayer> layer = solidLayer(2, kSize, RectT<int>(10, 8, 20, 20), {0, 255, 0});
    shared_ptr<LayerEffect> shadow{new DropShadow()};
    shared_ptr<LayerEffect> overlay{new ColorOverlay()};
    size_t stepsBefore = 0;

    Fixture()
    {
        layer->AddEffect(shadow, -1);
        layer->AddEffect(overlay, -1);
        auto backdrop = solidLayer(1, kSize, RectT<int>(kSize), {255, 255, 255});
        openIn(ws, documentWith(kSize, {layer, backdrop}));
        stepsBefore = ws.History().ActiveGroup()->steps.size();
    }
    const Document::Layer* shown() const { return ws.Document()->GetLayer(2).get(); }
    LayerEffect::DataPointers target() const { return {shown(), 1}; }
};

void setSize(LayerEffect& e, int size)
{
    static_cast<DropShadow&>(e).rwParams().Size = size;
}

TEST(EffectEditSessionTest, AnUndoStepOnlyForARealChange)
{
    struct Case
    {
        const char* name;
        std::vector<int> sizes; // the Size values written in turn
        bool ok;
        bool step;
    };
    const Case cases[] = {
        {"no change, kept", {}, true, false},
        {"changed back by hand, kept", {7, 0}, true, false},
        {"changed, cancelled", {7}, false, false},
        {"changed, kept", {3, 7}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const LayerEffect* before = f.shown()->Effects()[0].get();
        EffectEditSession session({f.shown(), 0});
        session.begin(&f.ws);
        ASSERT_TRUE(session.active());
        for (int size : c.sizes) {
            session.change([size](LayerEffect& e) { setSize(e, size); }, true);
            EXPECT_EQ(static_cast<const DropShadow*>(session.current())->params().Size, size);
            EXPECT_EQ(sameCompositeAsFresh(f.ws), "");
        }
        // The starting effect is never written.
        EXPECT_EQ(static_cast<const DropShadow*>(before)->params().Size, 0);
        session.finish(c.ok);
        EXPECT_FALSE(session.active());
        EXPECT_FALSE(f.ws.InTransaction());
        const auto& steps = f.ws.History().ActiveGroup()->steps;
        ASSERT_EQ(steps.size(), f.stepsBefore + (c.step ? 1 : 0));
        if (c.step) {
            EXPECT_EQ(steps.back().name, QStringLiteral("Layer Effect Options"));
        }
        const auto* now = static_cast<const DropShadow*>(f.shown()->Effects()[0].get());
        EXPECT_EQ(now->params().Size, c.step ? c.sizes.back() : 0);
        EXPECT_EQ(sameCompositeAsFresh(f.ws), "");
    }
}

TEST(EffectEditSessionTest, EachChangeInstallsAFreshCopy)
{
    Fixture f;
    EffectEditSession session(f.target());
    session.begin(&f.ws);
    session.change([](LayerEffect& e) { e.SetDisabled(false); }, false);
    const LayerEffect* first = session.current();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, f.overlay.get());
    // Keep the first copy alive as the worker would, and check a second change leaves it alone.
    shared_ptr<LayerEffect> held = f.ws.Document()->GetLayer(2)->Effects()[1];
    session.change(
        [](LayerEffect& e) {
            static_cast<ColorOverlay&>(e).rwParams().color = DataStorage::ColorExchange(QColor(Qt::blue));
        },
        true);
    EXPECT_NE(session.current(), held.get());
    EXPECT_TRUE(held->IsEqualParameters(f.overlay.get()));
    EXPECT_FALSE(session.current()->IsEqualParameters(f.overlay.get()));
    // The other effect of the layer is the same object still.
    EXPECT_EQ(f.ws.Document()->GetLayer(2)->Effects()[0].get(), f.shadow.get());
    session.finish(true);
    EXPECT_EQ(f.ws.History().ActiveGroup()->steps.size(), f.stepsBefore + 1);
}

TEST(EffectEditSessionTest, NothingIsWrittenOutsideTheTransaction)
{
    Fixture f;
    EffectEditSession session(f.target());
    bool called = false;
    session.change([&](LayerEffect&) { called = true; }, true); // before begin
    session.begin(&f.ws);
    session.finish(true);
    session.change([&](LayerEffect&) { called = true; }, true); // after finish
    EXPECT_FALSE(called);
    EXPECT_FALSE(f.ws.InTransaction());
    EXPECT_EQ(f.ws.History().ActiveGroup()->steps.size(), f.stepsBefore);
    EXPECT_EQ(f.shown()->Effects()[1].get(), f.overlay.get());
}

} // namespace
} // namespace Nurvo::Test::Effects
