/*
 * Checks that a scene graph updated edit by edit composes the same pixels as one built from
 * nothing. The tests hand the graph a document snapshot through BuildTree, let it validate, and
 * compare its cached planes with composeFresh; an empty string from the comparison means equal.
 * Edits go into a copy of the layer that then takes its place, so snapshots handed out before are
 * left alone. A shadow class that counts its evaluations in static counters shows whether cached
 * effect output was reused and at which scale the effect ran.
 */
#include "document/effects/ColorOverlay.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"

#include "document/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>

namespace Nurvo::Test::Effects {
namespace {
namespace EffectIncrementalTestFile {

using Document::ColorOverlay;
using Document::DropShadow;
using Document::InnerGlow;
using Document::InnerShadow;
using Document::OuterGlow;
using Document::Satin;

const SizeT<int> kDoc(260, 180);

// A drop shadow that counts its evaluations and remembers the scales it was given.
std::atomic<int> s_applies{0};
std::atomic<int> s_reducedApplies{0};
std::atomic<int> s_quarterApplies{0};

class CountedShadow : public DropShadow
{
public:
    // Must return the derived type: the clone step replaces the effect with this result, and a
    // plain DropShadow would no longer count.
    Scriptable* Clone() const override { return new CountedShadow(*this); }
    void Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out, RectT<int>& rect,
               volatile int& stop, Buffers& buffers) const override
    {
        ++s_applies;
        if (scale != 1.0f)
            ++s_reducedApplies;
        // 0.25 is a power of two and exact in a float, so testing for equality is reliable. Such a
        // call raises all three counters.
        if (scale == 0.25f)
            ++s_quarterApplies;
        DropShadow::Apply(dirty, alpha, scale, out, rect, stop, buffers);
    }
};

std::string sameAsFresh(const cSceneGraph& graph, const shared_ptr<Document::DocumentData>& doc)
{
    return samePlane(graph.CompositeCache().levels()[0].plane(), composeFresh(doc));
}

// A layer with shadows, glows, satin and an overlay over a backdrop, under random edits; each edit
// makes a new snapshot sharing what did not change.
class EffectDocument
{
public:
    explicit EffectDocument(std::mt19937& rng)
        : m_rng(rng)
    {
        // The layer ends at x = 250 in a document 260 wide. A shift of about 20 to the right
        // carries the shadow past the document's edge, so clipping there is exercised before any
        // edit is made.
        m_layer = solidLayer(2, kDoc, RectT<int>(150, 40, 250, 120), {30, 100, 220});
        auto shadow = new DropShadow();
        shadow->rwParams().Size = 8;
        shadow->rwParams().Angle = 180; // falls right, off the document's edge
        shadow->rwParams().Distance = 20;
        m_layer->AddEffect(shared_ptr<LayerEffect>(shadow), -1);
        m_layer->AddEffect(shared_ptr<LayerEffect>(new InnerShadow()), -1);
        m_layer->AddEffect(shared_ptr<LayerEffect>(new OuterGlow()), -1);
        m_layer->AddEffect(shared_ptr<LayerEffect>(new Satin()), -1);
        m_layer->AddEffect(shared_ptr<LayerEffect>(new InnerGlow()), -1);
        m_layer->AddEffect(shared_ptr<LayerEffect>(new ColorOverlay()), -1);
        // The cast relies on the overlay being the effect added last. At opacity 0.3 it tints the
        // layer and leaves the effects inside it visible.
        static_cast<ColorOverlay&>(*m_layer->Effects().back()).rwParams().combiner->SetOpacityCoeff(0.3f);
        m_backdrop = solidLayer(1, kDoc, RectT<int>(kDoc), {240, 230, 200});
    }

    shared_ptr<Document::DocumentData> doc() const { return documentWith(kDoc, {m_layer, m_backdrop}); }

    // Applies one random change to a copy of the layer and returns its name for the failure
    // message. The copy replaces m_layer at the end, so a document obtained from doc() earlier
    // keeps the layer it was built with.
    std::string edit()
    {
        shared_ptr<RasterLayer> copy(new RasterLayer(*m_layer));
        std::string name;
        switch (m_rng() % 5) {
        case 0: {
            SharedPtr<PixelPlane> plane(new PixelPlane(copy->RasterPlane()));
            // x is at most 229 and y at most 149, so the 30 by 25 patch ends at 259 and 174 at the
            // latest, within 260 by 180.
            const int x = int(m_rng() % 230), y = int(m_rng() % 150);
            const unsigned char value = static_cast<unsigned char>(m_rng() % 2 ? 255 : m_rng() % 256);
            plane->channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(x, y, x + 30, y + 25), &value);
            copy->SetPlane(plane);
            name = "paint";
            break;
        }
        case 1:
            // The draws are unsigned, so they are cast to int before the subtraction; 5 - 30 would
            // wrap otherwise. Each move adds -30 to 30 columns and -20 to 20 rows to the offset
            // reached so far.
            copy->SetOffset(copy->Offset() + PointT<int>(int(m_rng() % 61) - 30, int(m_rng() % 41) - 20));
            name = "move";
            break;
        case 2: {
            const std::size_t i = m_rng() % copy->Effects().size();
            shared_ptr<LayerEffect>* holder = copy->rwEffect(int(i));
            LayerEffect* e = holder->ExclusiveData();
            if (auto* s = qobject_cast<DropShadow*>(e))
                s->rwParams().Angle = int(m_rng() % 360);
            else if (auto* is = qobject_cast<InnerShadow*>(e))
                is->rwParams().Size = int(m_rng() % 12);
            else if (auto* g = qobject_cast<OuterGlow*>(e))
                g->rwParams().Size = int(m_rng() % 20);
            else if (auto* sa = qobject_cast<Satin*>(e))
                sa->rwParams().Invert = !sa->params().Invert;
            else if (auto* ig = qobject_cast<InnerGlow*>(e))
                ig->rwParams().Choke = int(m_rng() % 101);
            else if (auto* o = qobject_cast<ColorOverlay*>(e))
                o->rwParams().combiner->SetMode(o->params().combiner->Mode() == LayerCombiner::Normal
                                                    ? LayerCombiner::Multiply
                                                    : LayerCombiner::Normal);
            name = "parameter of " + std::string(e->metaObject()->className());
            break;
        }
        case 3: {
            const std::size_t i = m_rng() % copy->Effects().size();
            *copy->rwEffect(int(i)) = shared_ptr<LayerEffect>(static_cast<LayerEffect*>(copy->Effects()[i]->Clone()));
            name = "equal clone";
            break;
        }
        default: {
            const std::size_t i = m_rng() % copy->Effects().size();
            LayerEffect* e = copy->rwEffect(int(i))->ExclusiveData();
            e->SetDisabled(!e->IsDisabled());
            name = "toggle disabled";
            break;
        }
        }
        m_layer = copy;
        return name;
    }

private:
    std::mt19937& m_rng;
    shared_ptr<RasterLayer> m_layer;
    shared_ptr<RasterLayer> m_backdrop;
};

TEST(EffectIncrementalTest, RandomEditsEqualAGraphBuiltFromScratch)
{
    // The raw mt19937 output is fixed by the C++ standard, so a seed replays the same draws
    // everywhere. Six seeds with 25 steps give 150 comparisons.
    for (unsigned seed : {7u, 8u, 9u, 10u, 11u, 12u}) {
        std::mt19937 rng(seed);
        EffectDocument edited(rng);
        // One graph serves all steps of a seed, so a stale pixel left by an early edit can still
        // surface in a later comparison.
        cSceneGraph graph;
        graph.BuildTree(edited.doc(), 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        std::string history;
        for (int step = 0; step < 25; ++step) {
            history += edited.edit() + "; ";
            const auto doc = edited.doc();
            graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
            graph.Validate(Document::SGValidateFull);
            ASSERT_EQ(sameAsFresh(graph, doc), "") << "seed " << seed << ": " << history;
        }
    }
}

TEST(EffectIncrementalTest, AnEqualCloneKeepsTheCachedOutputAndAMovedShadowLeavesNothingBehind)
{
    auto layer = solidLayer(2, kDoc, RectT<int>(60, 40, 120, 100), {30, 100, 220});
    auto* shadow = new CountedShadow();
    shadow->rwParams().Size = 6;
    layer->AddEffect(shared_ptr<LayerEffect>(shadow), -1);
    auto backdrop = solidLayer(1, kDoc, RectT<int>(kDoc), {255, 255, 255});
    cSceneGraph graph;
    graph.BuildTree(documentWith(kDoc, {layer, backdrop}), 0, activeOf(0), Document::SGBuildNodes);
    graph.Validate(Document::SGValidateFull);
    ASSERT_GT(s_applies.load(), 0);

    struct Step
    {
        const char* what;
        std::function<void(RasterLayer&)> edit;
        bool recomputes;
    };
    // Each step starts from the layer the step before left. Spread therefore stays 40 during both
    // moves, while the offsets are set outright and the last step returns to (0, 0).
    const Step steps[] = {
        {"an equal clone",
         [](RasterLayer& l) {
             *l.rwEffect(0) = shared_ptr<LayerEffect>(static_cast<LayerEffect*>(l.Effects()[0]->Clone()));
         },
         false},
        {"a changed clone",
         [](RasterLayer& l) { static_cast<DropShadow*>(l.rwEffect(0)->ExclusiveData())->rwParams().Spread = 40; },
         true},
        {"moved right", [](RasterLayer& l) { l.SetOffset(PointT<int>(70, 30)); }, true},
        {"moved back", [](RasterLayer& l) { l.SetOffset(PointT<int>(0, 0)); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        shared_ptr<RasterLayer> copy(new RasterLayer(*layer));
        s.edit(*copy);
        layer = copy;
        const auto doc = documentWith(kDoc, {layer, backdrop});
        const int before = s_applies.load();
        graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
        graph.Validate(Document::SGValidateFull);
        // This check must come before sameAsFresh, which composes the document again with the same
        // counting shadow and so raises s_applies.
        EXPECT_EQ(s_applies.load() > before, s.recomputes);
        EXPECT_EQ(sameAsFresh(graph, doc), "");
    }
}

// The display of a quarter-size view is composed at level 2 with parameters for 0.25.
TEST(EffectIncrementalTest, LevelTwoUsesAQuarterScaleAndAgreesWithTheReducedFullSize)
{
    // Wide enough for a third level.
    const SizeT<int> doc(1200, 480);
    // The layer's edges are multiples of 4, so they fall on pixel edges at level 2: 400 to 800
    // becomes 100 to 200, and 120 to 360 becomes 30 to 90.
    auto layer = solidLayer(2, doc, RectT<int>(400, 120, 800, 360), {30, 100, 220});
    auto* shadow = new CountedShadow();
    shadow->rwParams().Size = 20;
    shadow->rwParams().Distance = 40;
    shadow->rwParams().Angle = 90;
    layer->AddEffect(shared_ptr<LayerEffect>(shadow), -1);
    auto backdrop = solidLayer(1, doc, RectT<int>(doc), {255, 255, 255});

    StandInViewport view;
    view.view = RectT<int>(doc);
    view.zoom = 0.25;
    cSceneGraph graph;
    graph.SetImageViewport(&view);
    auto settled = [&] { return graph.State() == 4 && graph.PassCount() == -1 && !graph.JobInProcessing(); };
    // The first validation composes full size; a change then composes the level shown.
    graph.BuildTree(documentWith(doc, {layer, backdrop}), 0, activeOf(0), Document::SGBuildNodes);
    ASSERT_TRUE(waitUntil(settled));
    shared_ptr<RasterLayer> changed(new RasterLayer(*layer));
    static_cast<DropShadow*>(changed->rwEffect(0)->ExclusiveData())->rwParams().Size = 24;
    const auto document = documentWith(doc, {changed, backdrop});
    // Reset between the two builds, once the graph has settled, so that evaluations from the first
    // composition do not count.
    s_quarterApplies = 0;
    graph.BuildTree(document, 0, activeOf(0), Document::SGBuildNodes);
    ASSERT_TRUE(waitUntil(settled));
    graph.SetImageViewport(nullptr);
    ASSERT_GE(graph.CompositeCache().levels().size(), 3u);
    EXPECT_GT(s_quarterApplies.load(), 0);

    // The red channel shows the shadow on white; the 4:1 mean of the full size against level 2.
    const PixelPlane full = composeFresh(document);
    const PixelPlane& quarter = graph.CompositeCache().levels()[2].plane();
    double worst = 0, sum = 0;
    int n = 0;
    for (int y = 0; y < doc.height / 4; ++y)
        for (int x = 0; x < doc.width / 4; ++x) {
            // Pixel (100, 30) of level 2 is compared with the mean of the 16 full-size pixels at x
            // 400 to 403 and y 120 to 123.
            double mean = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    mean += unitAt(full, Channel::Red, 4 * x + i, 4 * y + j) / 16;
            const double diff = std::fabs(unitAt(quarter, Channel::Red, x, y) - mean);
            worst = std::max(worst, diff);
            sum += diff;
            ++n;
        }
    // Lengths rounded at the level move edges by up to a level pixel: a sample at an edge may
    // differ by a fifth, the mean hardly at all.
    RecordProperty("worst", std::to_string(worst));
    RecordProperty("mean", std::to_string(sum / n));
    EXPECT_LT(worst, 0.2);
    EXPECT_LT(sum / n, 0.01);
}

TEST(EffectIncrementalTest, ACancelAtAnyPollingPointLeavesTheNextEvaluationUnchanged)
{
    std::mt19937 rng(3);
    EffectDocument edited(rng);
    // The document is the one from the constructor, without an edit, so nothing is drawn from the
    // generator and the seed has no effect.
    const auto doc = edited.doc();
    expectEveryCancelPointSettles(doc, 20);
}

}  // namespace EffectIncrementalTestFile
} // namespace
} // namespace Nurvo::Test::Effects
