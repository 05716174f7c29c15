/*
 * Holds the effect kinds to the behaviour they share: identity, stage, cloning, equality,
 * rescaling, shadow offsets and editing through a work space. One table describes each kind with a
 * factory and a single edit, and the first two tests loop over it, so a new row is covered by
 * both. The rescale and offset tests use their own tables of worked numbers. The last test puts
 * effects on a layer, edits one inside a transaction and checks that the original object keeps its
 * values.
 */
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"

#include "document/combiner/LayerCombiner.h"
#include "document/model/LayerGroup.h"
#include "document/workspace/WorkSpace.h"

#include "document/WorkSpaceTestSupport.h"
#include "document/effects/EffectTestSupport.h"

#include <QMetaClassInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Nurvo::Test::Effects {
namespace {
namespace EffectBaseTestFile {

using Document::ColorOverlay;
using Document::ColorStroke;
using Document::DropShadow;
using Document::InnerGlow;
using Document::InnerShadow;
using Document::OuterGlow;
using Document::Satin;
using EffectBlock = Document::EffectDetail::EffectBlock;

// Gives write access to the settings block the kinds have in common. The cast is not checked at
// run time, so it holds only while Params() of the effect points at an EffectBlock. The write goes
// straight into the effect passed in, with no copy made first.
EffectBlock& blockOf(LayerEffect& e)
{
    return *const_cast<EffectBlock*>(static_cast<const EffectBlock*>(e.Params()));
}

// One row per effect kind. The factory returns a new object that the caller owns, which is why the
// tests wrap it in a unique_ptr at once.
struct Kind
{
    const char* name;
    int type;
    LayerEffect::ePriority stage;
    std::function<LayerEffect*()> make;
    // Changes one parameter the comparison sees.
    std::function<void(LayerEffect&)> change;
};

const std::vector<Kind>& kinds()
{
    // Each edit has to move its setting off the default, because the equality test compares the
    // edited effect with a fresh one. The casts rely on an edit being run only on an effect made
    // by the same row.
    static const std::vector<Kind> list = {
        {"Color Overlay", 1, LayerEffect::OverLayer, [] { return new ColorOverlay(); },
         [](LayerEffect& e) { blockOf(e).color.values[1] = 0.5f; }},
        {"Drop Shadow", 2, LayerEffect::BehindLayer, [] { return new DropShadow(); },
         [](LayerEffect& e) { static_cast<DropShadow&>(e).rwParams().Spread = 20; }},
        {"Inner Shadow", 3, LayerEffect::OverLayer, [] { return new InnerShadow(); },
         [](LayerEffect& e) { static_cast<InnerShadow&>(e).rwParams().Angle = 46; }},
        {"Satin", 4, LayerEffect::OverLayer, [] { return new Satin(); },
         [](LayerEffect& e) { static_cast<Satin&>(e).rwParams().Invert = true; }},
        {"Outer Glow", 5, LayerEffect::BehindLayer, [] { return new OuterGlow(); },
         [](LayerEffect& e) { static_cast<OuterGlow&>(e).rwParams().Range = 10; }},
        {"Inner Glow", 6, LayerEffect::OverLayer, [] { return new InnerGlow(); },
         [](LayerEffect& e) { static_cast<InnerGlow&>(e).rwParams().Range = 10; }},
        {"Color Stroke", 7, LayerEffect::OverLayer, [] { return new ColorStroke(); },
         [](LayerEffect& e) { static_cast<ColorStroke&>(e).rwParams().Spare = 10; }},
    };
    return list;
}

QString effectName(const LayerEffect& e)
{
    const QMetaObject* meta = e.metaObject();
    // The lookup also searches the base classes and gives -1 when the key is absent. That case
    // becomes an empty string, which fails the name check instead of reading an invalid entry.
    const int i = meta->indexOfClassInfo("EffectName");
    return i < 0 ? QString() : QString::fromLatin1(meta->classInfo(i).value());
}

TEST(EffectBaseTest, EveryKindHasItsNameTypeStageAndOwnCombinerInCopies)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<LayerEffect> e(k.make());
        EXPECT_EQ(effectName(*e), QString::fromLatin1(k.name));
        EXPECT_EQ(e->EffectType(), k.type);
        EXPECT_EQ(e->Priority(), k.stage);
        // Only the stroke changes the layer's own alpha.
        EXPECT_EQ(e->IsChangedSourceAlpha(), k.type == 7);
        // The getter and the settings block must lead to the same combiner, or the writes below
        // through blockOf would not show in GetCombiner().
        EXPECT_EQ(e->GetCombiner().get(), blockOf(*e).combiner.get());
        EXPECT_EQ(e->GetCombiner()->Mode(), LayerCombiner::Normal);
        EXPECT_EQ(e->GetCombiner()->Opacity(), 1.0f);

        // Values other than the defaults are set before cloning; a clone that merely built a new
        // combiner would show Normal and 1.0 and fail.
        blockOf(*e).combiner->SetMode(LayerCombiner::Multiply);
        blockOf(*e).combiner->SetOpacityCoeff(0.25f);
        e->SetDisabled(true);
        std::unique_ptr<LayerEffect> copy(static_cast<LayerEffect*>(e->Clone()));
        EXPECT_NE(copy->GetCombiner().get(), e->GetCombiner().get());
        // Comparing class names catches a clone that copies the combiner as its base class and
        // loses the derived type.
        EXPECT_STREQ(copy->GetCombiner()->metaObject()->className(), e->GetCombiner()->metaObject()->className());
        EXPECT_EQ(copy->GetCombiner()->Mode(), LayerCombiner::Multiply);
        EXPECT_EQ(copy->GetCombiner()->Opacity(), 0.25f);
        EXPECT_TRUE(copy->IsDisabled());
        EXPECT_TRUE(copy->IsEqualParameters(e.get()));
    }
}

TEST(EffectBaseTest, EqualityComparesSettingsNeverAcrossKindsAndIgnoresTheDisabledFlag)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<LayerEffect> a(k.make()), b(k.make());
        // The two combiners are different objects, yet the effects must be equal, so the
        // comparison has to look at the combiner's values and not its address.
        EXPECT_NE(a->GetCombiner().get(), b->GetCombiner().get());
        EXPECT_TRUE(a->IsEqualParameters(b.get()));
        b->SetDisabled(true);
        EXPECT_TRUE(a->IsEqualParameters(b.get()));

        struct Edit
        {
            const char* what;
            std::function<void(LayerEffect&)> edit;
        };
        const Edit edits[] = {
            {"mode", [](LayerEffect& e) { blockOf(e).combiner->SetMode(LayerCombiner::Screen); }},
            {"opacity", [](LayerEffect& e) { blockOf(e).combiner->SetOpacityCoeff(0.5f); }},
            {"colour alpha", [](LayerEffect& e) { blockOf(e).color.values[3] = 0.5f; }},
            {"a parameter", k.change},
        };
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.what);
            // A new effect for each edit means that a difference comes from that edit alone and
            // not from an earlier one.
            std::unique_ptr<LayerEffect> c(k.make());
            edit.edit(*c);
            EXPECT_FALSE(a->IsEqualParameters(c.get()));
            // The call runs on the left-hand object, so both directions are checked to keep
            // equality symmetric.
            EXPECT_FALSE(c->IsEqualParameters(a.get()));
        }
        for (const Kind& other : kinds())
            if (other.type != k.type) {
                std::unique_ptr<LayerEffect> o(other.make());
                EXPECT_FALSE(a->IsEqualParameters(o.get())) << other.name;
            }
        EXPECT_FALSE(a->IsEqualParameters(nullptr));
    }
}

TEST(EffectBaseTest, RescaleRoundsHalfAwayFromZeroAndClampsPerKind)
{
    struct Case
    {
        const char* what;
        std::function<LayerEffect*(int)> make; // the effect with the length set
        std::function<int(const LayerEffect&)> read;
        int stored;
        float factor;
        int expected;
    };
    auto shadowSize = [](int v) {
        auto* e = new DropShadow();
        e->rwParams().Size = v;
        return e;
    };
    auto shadowDistance = [](int v) {
        auto* e = new InnerShadow();
        e->rwParams().Distance = v;
        return e;
    };
    auto glowSize = [](int v) {
        auto* e = new OuterGlow();
        e->rwParams().Size = v;
        return e;
    };
    auto innerGlowSize = [](int v) {
        auto* e = new InnerGlow();
        e->rwParams().Size = v;
        return e;
    };
    auto satinDistance = [](int v) {
        auto* e = new Satin();
        e->rwParams().Distance = v;
        return e;
    };
    auto readShadowSize = [](const LayerEffect& e) { return static_cast<const DropShadow&>(e).params().Size; };
    auto readShadowDistance = [](const LayerEffect& e) { return static_cast<const InnerShadow&>(e).params().Distance; };
    auto readGlow = [](const LayerEffect& e) { return static_cast<const OuterGlow&>(e).params().Size; };
    auto readInnerGlow = [](const LayerEffect& e) { return static_cast<const InnerGlow&>(e).params().Size; };
    auto readSatin = [](const LayerEffect& e) { return static_cast<const Satin&>(e).params().Distance; };
    // The product is rounded, then limited to the range of its kind. Shadow size 5 at 0.5 gives
    // 2.5 and rounds to 3, while 1 at 0.25 gives 0.25 and may become 0. A glow size stops at 1
    // instead, so the same 0.25 ends as 1. Distance -7 at 0.5 is negative after scaling and is
    // raised to 0, and 100 at 4 is cut from 400 to 300. Satin distance has the lower ceiling of
    // 150.
    const Case cases[] = {
        {"shadow size 5 at 0.5", shadowSize, readShadowSize, 5, 0.5f, 3},
        {"shadow size 1 at 0.5", shadowSize, readShadowSize, 1, 0.5f, 1},
        {"shadow size 1 at 0.25", shadowSize, readShadowSize, 1, 0.25f, 0},
        {"shadow distance 100 at 4", shadowDistance, readShadowDistance, 100, 4.0f, 300},
        {"shadow distance -7 at 0.5", shadowDistance, readShadowDistance, -7, 0.5f, 0},
        {"glow size 10 at 0.25", glowSize, readGlow, 10, 0.25f, 3},
        {"glow size 1 at 0.25", glowSize, readGlow, 1, 0.25f, 1},
        {"glow size 10 at 0.01", innerGlowSize, readInnerGlow, 10, 0.01f, 1},
        {"glow size 200 at 2", innerGlowSize, readInnerGlow, 200, 2.0f, 300},
        {"satin distance 7 at 0.5", satinDistance, readSatin, 7, 0.5f, 4},
        {"satin distance huge at 0.5", satinDistance, readSatin, 2000000000, 0.5f, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<LayerEffect> e(c.make(c.stored));
        e->RescaleParameters(c.factor);
        EXPECT_EQ(c.read(*e), c.expected);
    }
    ColorOverlay overlay;
    const ColorOverlay before;
    // The factors are applied to the same overlay in turn, so even a small change would remain and
    // show in the comparison with the untouched one.
    for (float f : {0.01f, 0.5f, 4.0f})
        overlay.RescaleParameters(f);
    EXPECT_TRUE(overlay.IsEqualParameters(&before));
}

TEST(EffectBaseTest, OffsetsFollowTheSinglePrecisionAngleAndTruncate)
{
    struct Case
    {
        int angle, distance;
        PointT<int> d;
    };
    // The offset is minus cosine and plus sine times the distance, with the fraction dropped. At
    // 30 degrees that is -8.66 and 5, giving -8 and 5. Single precision can land just under a
    // whole number, so 90 degrees gives 9 and not 10, and 360 gives -9 where 0 gives -10.
    // Rounding, or computing in double, would change these results and shift shadows by a pixel.
    const Case cases[] = {
        {0, 10, {-10, 0}},  {30, 10, {-8, 5}},  {45, 10, {-7, 7}},   {60, 10, {-4, 8}},  {90, 10, {0, 9}},
        {120, 10, {5, 8}},  {135, 10, {7, 7}},  {180, 10, {9, 0}},   {270, 10, {0, -9}}, {360, 10, {-9, 0}},
        {-90, 10, {0, -9}}, {405, 10, {-7, 7}}, {720, 10, {-10, 0}},
    };
    for (const Case& c : cases) {
        const PointT<int> d = Document::EffectDetail::ShadowOffset(c.angle, c.distance);
        EXPECT_EQ(d, c.d) << "angle " << c.angle << ": " << d.x << ", " << d.y;
    }
}

TEST(EffectBaseTest, LayersCountDisabledEffectsAndTheWorkSpaceHandsOutWritableCopies)
{
    auto layer = solidLayer(5, SizeT<int>(64, 48), RectT<int>(10, 10, 30, 30), {0, 0, 0});
    shared_ptr<LayerEffect> shadow(new DropShadow());
    shared_ptr<LayerEffect> overlay(new ColorOverlay());
    overlay->SetDisabled(true);
    layer->AddEffect(shadow, -1);
    layer->AddEffect(overlay, -1);
    // Position -1 appends and 0 inserts at the front, so the order becomes satin, shadow, overlay.
    // The shadow is therefore at index 1 in the calls below.
    layer->AddEffect(shared_ptr<LayerEffect>(new Satin()), 0);
    EXPECT_EQ(layer->EffectsCount(LayerEffect::AllStages), 3);
    // The two are the satin and the disabled overlay; the shadow is the one counted behind the
    // layer.
    EXPECT_EQ(layer->EffectsCount(LayerEffect::OverLayer), 2);
    EXPECT_EQ(layer->EffectsCount(LayerEffect::BehindLayer), 1);

    Document::WorkSpace ws;
    openIn(ws, documentWith(SizeT<int>(64, 48), {layer}));
    ws.BeginTransaction(QStringLiteral("Layer Effect Options"), QString(), 18);
    // With three effects the valid indexes are 0 to 2, so 3 is the first one past the end. A bad
    // index or an unknown layer id gives null, which callers must check before writing.
    EXPECT_EQ(ws.rwLayerEffect(5, 3), nullptr);
    EXPECT_EQ(ws.rwLayerEffect(5, -1), nullptr);
    EXPECT_EQ(ws.rwLayerEffect(99, 0), nullptr);
    LayerEffect* writable = ws.rwLayerEffect(5, 1);
    ASSERT_NE(writable, nullptr);
    EXPECT_NE(writable, shadow.get());
    EXPECT_EQ(writable->EffectType(), 2);
    static_cast<DropShadow*>(writable)->rwParams().Size = 12;
    // The write of 12 went to the work space's copy, so the effect that was put on the layer still
    // has size 0.
    EXPECT_EQ(static_cast<DropShadow*>(shadow.get())->params().Size, 0);
    // A second writer sees the first one's change.
    writable = ws.rwLayerEffect(5, 1);
    // Asking again must not start over from the original, or the size of 12 would be lost.
    ASSERT_NE(writable, nullptr);
    EXPECT_EQ(static_cast<DropShadow*>(writable)->params().Size, 12);
    ws.InvalidateLayerEffects(5, 1);
    ws.Commit();
    // The layer is fetched again by its id because the local one still stands for the state before
    // the edit, as the last check shows: it holds the very same shadow object.
    const auto& now = ws.Document()->GetLayer(5);
    EXPECT_EQ(static_cast<const DropShadow*>(now->Effects()[1].get())->params().Size, 12);
    EXPECT_EQ(layer->Effects()[1].get(), shadow.get());
}

}  // namespace EffectBaseTestFile
} // namespace
} // namespace Nurvo::Test::Effects
