#include "document/effects/ColorOverlay.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"

#include "document/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace Nurvo::Test::Effects {
namespace {
namespace EffectThreadTestFile {

using Document::DropShadow;
using Document::InnerShadow;
using Document::OuterGlow;
using Document::Satin;

std::string sameAsFresh(const cSceneGraph& graph, const shared_ptr<Document::DocumentData>& doc)
{
    return samePlane(graph.CompositeCache().levels()[0].plane(), composeFresh(doc));
}

// Meant to be polled: state, pass count and running job must agree before sameAsFresh reads the
// cache.
bool settled(const cSceneGraph& graph)
{
    return graph.State() == 4 && graph.PassCount() == -1 && !graph.JobInProcessing();
}

// A view of the right part only is composed first; the shadow there is cast by content to its left,
// outside the view, which the layer must bring up to date first.
TEST(EffectThreadTest, AShadowInTheViewCastFromOutsideItIsComplete)
{
    const SizeT<int> doc(900, 300);
    auto layer = solidLayer(2, doc, RectT<int>(200, 60, 420, 240), {30, 100, 220});
    auto* shadow = new DropShadow();
    shadow->rwParams().Angle = 180; // falls right
    // The layer covers x 200 to 420, so its shadow lies at about 450 to 670. Grown to start at 60,
    // it also casts on 310 to 450, inside the view of 300 to 640, while the added pixels at 60 to
    // 200 stay outside it.
    shadow->rwParams().Distance = 250;
    shadow->rwParams().Size = 10;
    layer->AddEffect(shared_ptr<LayerEffect>(shadow), -1);
    auto backdrop = solidLayer(1, doc, RectT<int>(doc), {255, 255, 255});

    StandInViewport view;
    view.view = RectT<int>(300, 0, 640, 300);
    cSceneGraph graph;
    graph.SetImageViewport(&view);
    graph.BuildTree(documentWith(doc, {layer, backdrop}), 0, activeOf(0), Document::SGBuildNodes);
    ASSERT_TRUE(waitUntil([&] { return settled(graph); }));
    // The layer grows to the left: its new shadow's left part lands in the view.
    shared_ptr<RasterLayer> grown(new RasterLayer(*layer));
    SharedPtr<PixelPlane> plane(new PixelPlane(grown->RasterPlane()));
    const unsigned char full = 255;
    for (Channel c : rgba())
        plane->channelReadWrite(c)->fillRect(RectT<int>(60, 60, 200, 240), &full);
    grown->SetPlane(plane);
    const auto changed = documentWith(doc, {grown, backdrop});
    graph.BuildTree(changed, 0, activeOf(0), Document::SGBuildNodes);
    ASSERT_TRUE(waitUntil([&] { return settled(graph); }));
    EXPECT_EQ(sameAsFresh(graph, changed), "");
}

// The GUI thread replaces effects (and so stops the worker's passes) while the worker evaluates;
// under ThreadSanitizer this is the check that they share nothing unguarded.
TEST(EffectThreadTest, EffectsReplacedWhileTheWorkerEvaluates)
{
    const SizeT<int> doc(700, 500);
    std::mt19937 rng(5);
    auto layer = solidLayer(2, doc, RectT<int>(150, 100, 500, 380), {30, 100, 220});
    layer->AddEffect(shared_ptr<LayerEffect>(new DropShadow()), -1);
    layer->AddEffect(shared_ptr<LayerEffect>(new OuterGlow()), -1);
    layer->AddEffect(shared_ptr<LayerEffect>(new InnerShadow()), -1);
    layer->AddEffect(shared_ptr<LayerEffect>(new Satin()), -1);
    auto backdrop = solidLayer(1, doc, RectT<int>(doc), {240, 230, 200});

    StandInViewport view;
    view.view = RectT<int>(0, 0, 300, 300);
    cSceneGraph graph;
    graph.SetImageViewport(&view);
    graph.BuildTree(documentWith(doc, {layer, backdrop}), 0, activeOf(0), Document::SGBuildNodes);
    for (int step = 0; step < 20; ++step) {
        shared_ptr<RasterLayer> copy(new RasterLayer(*layer));
        const int i = int(rng() % 4);
        // The effect is made exclusive before it is changed, because the worker may be reading the
        // one in the earlier layer. The casts find its kind, so the index relies on no order.
        LayerEffect* e = copy->rwEffect(i)->ExclusiveData();
        if (auto* s = qobject_cast<DropShadow*>(e))
            s->rwParams().Size = int(rng() % 40);
        else if (auto* g = qobject_cast<OuterGlow*>(e))
            g->rwParams().Size = 1 + int(rng() % 40);
        else if (auto* is = qobject_cast<InnerShadow*>(e))
            is->rwParams().Angle = int(rng() % 360);
        else if (auto* sa = qobject_cast<Satin*>(e))
            sa->rwParams().Distance = int(rng() % 30);
        layer = copy;
        graph.BuildTree(documentWith(doc, {layer, backdrop}), 0, activeOf(0), Document::SGBuildNodes);
        if (rng() % 2) {
            // The corner is at most (399, 199), so the 300 x 300 view ends by (699, 499) and stays
            // inside the 700 x 500 document.
            view.view = RectT<int>(int(rng() % 400), int(rng() % 200), 0, 0);
            view.view.x1 = view.view.x0 + 300;
            view.view.y1 = view.view.y0 + 300;
            graph.ViewportPanned();
        }
        // The condition never holds, so this is a plain wait of random length that lets the next
        // replacement meet the worker at a different point.
        waitUntil([] { return false; }, int(rng() % 15));
    }
    ASSERT_TRUE(waitUntil([&] { return settled(graph); }));
    EXPECT_EQ(sameAsFresh(graph, documentWith(doc, {layer, backdrop})), "");
}

}  // namespace EffectThreadTestFile
} // namespace
} // namespace Nurvo::Test::Effects
