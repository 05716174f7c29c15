/*
 * Checks how effects are laid into the composite against a small model worked out pixel by pixel.
 * compose renders one coloured rectangle with its effects over a backdrop through the scene graph,
 * model repeats the blend in doubles from a list of ModelEffect, and compare reports the first
 * pixel that differs. The first two tests describe their effects twice, as real objects and for
 * the model, and the two descriptions have to stay in step. Stage 0 goes under the layer, stage 1
 * into it and stage 2 over the result.
 */
#include "document/effects/ColorOverlay.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"

#include "document/scenegraph/ReferenceCompositor.h"

#include "document/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Nurvo::Test::Effects {
namespace {
namespace EffectSceneGraphTestFile {

using Document::ColorOverlay;
using Document::DropShadow;
using Document::InnerShadow;
using Document::OuterGlow;
using Reference::ModeEntry;

const SizeT<int> kDoc(160, 120);
// The right and bottom ends are exclusive: columns 40 to 99 and rows 30 to 79 belong to the layer.
const RectT<int> kLayer(40, 30, 100, 80);
const std::array<int, 3> kBackdrop{200, 180, 60};
const std::array<int, 3> kColour{30, 100, 220};

double round8(double u)
{
    // In the default rounding mode nearbyint takes halves to the even neighbour, so 0.5, which is
    // 127.5 of 255, becomes 128 / 255.
    return std::nearbyint(std::min(1.0, std::max(0.0, u)) * 255.0) / 255.0;
}

// The coverage of a blurred opaque rectangle at pixel (x, y): separable Gaussian edges.
double blurredRect(const RectT<int>& r, int x, int y, double sigma)
{
    // A pixel is sampled at its centre, hence the 0.5: column 40 of the range 40 to 100 lies 0.5
    // from one edge and 59.5 from the other.
    auto along = [&](int p, int a, int b) {
        const double c = p + 0.5;
        return gaussianEdge(a - c, sigma) - gaussianEdge(b - c, sigma);
    };
    return along(x, r.x0, r.x1) * along(y, r.y0, r.y1);
}

// What the model knows of one effect: its stage, its output (colour in unit RGB, coverage), and how
// its output is laid.
struct ModelEffect
{
    int stage;
    std::array<double, 3> colour;
    std::function<double(int, int)> coverage;
    LayerCombiner::eMode mode;
    double opacity;
};

// One pixel of the document: the backdrop, the layer with its effects in order, rounded to 8 bits
// after every step as the caches are.
struct Pixel
{
    std::array<double, 3> c;
    double a;
};

// The colours have to be done first, because they blend with the alpha from before; only then does
// the alpha become the union of both, which for 0.5 and 0.5 is 0.75. keepAlpha serves effects
// inside the layer, which recolour it without making it more opaque.
void layOver(Pixel& onto, const std::array<double, 3>& colour, double as, LayerCombiner::eMode mode, bool keepAlpha)
{
    const ModeEntry& entry = Reference::modeEntry(mode);
    for (std::size_t i = 0; i < 3; ++i)
        onto.c[i] = round8(Reference::overColour(onto.c[i], onto.a, colour[i], as, entry));
    if (!keepAlpha)
        onto.a = round8(onto.a + as - onto.a * as);
}

// The list is walked once per stage, so effects of different stages may stand in any order while
// those of one stage keep theirs. The coverage is rounded to 8 bits before the opacity multiplies
// it. The backdrop is opaque, so the resulting alpha is 1.
Pixel model(int x, int y, const std::vector<ModelEffect>& effects)
{
    Pixel target{{kBackdrop[0] / 255.0, kBackdrop[1] / 255.0, kBackdrop[2] / 255.0}, 1.0};
    const bool in = kLayer.contains(x, y);
    Pixel layer{{kColour[0] / 255.0, kColour[1] / 255.0, kColour[2] / 255.0}, in ? 1.0 : 0.0};
    for (const ModelEffect& e : effects)
        if (e.stage == 0)
            layOver(target, e.colour, round8(e.coverage(x, y)) * e.opacity, e.mode, false);
    // Outside the layer there is nothing to recolour, which is why overlayModel can give coverage
    // 1 everywhere.
    for (const ModelEffect& e : effects)
        if (e.stage == 1 && in)
            layOver(layer, e.colour, round8(e.coverage(x, y)) * e.opacity, e.mode, true);
    if (in)
        layOver(target, layer.c, layer.a, LayerCombiner::Normal, false);
    for (const ModelEffect& e : effects)
        if (e.stage == 2)
            layOver(target, e.colour, round8(e.coverage(x, y)) * e.opacity, e.mode, false);
    return target;
}

// Empty when the composite matches the model within the tolerance (premultiplied).
std::string compare(const PixelPlane& got, const std::vector<ModelEffect>& effects, double tolerance)
{
    const Channel colours[] = {Channel::Red, Channel::Green, Channel::Blue};
    for (int y = 0; y < kDoc.height; ++y)
        for (int x = 0; x < kDoc.width; ++x) {
            const Pixel want = model(x, y, effects);
            const double a = unitAt(got, Channel::Alpha, x, y);
            if (std::fabs(a - want.a) > tolerance)
                return "alpha at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a) + " not "
                       + std::to_string(want.a);
            for (std::size_t i = 0; i < 3; ++i) {
                // Colour is weighted with its own alpha, so a difference counts only as far as the
                // pixel shows.
                const double g = unitAt(got, colours[i], x, y) * a;
                if (std::fabs(g - want.c[i] * want.a) > tolerance)
                    return "channel " + std::to_string(i) + " at " + std::to_string(x) + "," + std::to_string(y) + ": "
                           + std::to_string(g) + " not " + std::to_string(want.c[i] * want.a);
            }
        }
    return "";
}

PixelPlane compose(const std::vector<shared_ptr<LayerEffect>>& effects)
{
    auto layer = solidLayer(2, kDoc, kLayer, kColour);
    // -1 appends, so the layer's list has the order of the vector.
    for (const auto& e : effects)
        layer->AddEffect(e, -1);
    auto backdrop = solidLayer(1, kDoc, RectT<int>(kDoc), kBackdrop);
    return composeFresh(documentWith(kDoc, {layer, backdrop}));
}

// Takes ownership of e and returns it under its own type, so that callers can go on to set
// parameters only this effect has.
template <class E>
shared_ptr<E> withCombiner(E* e, LayerCombiner::eMode mode, float opacity)
{
    e->rwParams().combiner->SetMode(mode);
    e->rwParams().combiner->SetOpacityCoeff(opacity);
    return shared_ptr<E>(e);
}

shared_ptr<ColorOverlay> overlay(const QColor& colour, LayerCombiner::eMode mode, float opacity)
{
    auto e = withCombiner(new ColorOverlay(), mode, opacity);
    e->rwParams().color = DataStorage::ColorExchange(colour);
    return e;
}

ModelEffect overlayModel(const QColor& colour, LayerCombiner::eMode mode, double opacity)
{
    return {1, {colour.redF(), colour.greenF(), colour.blueF()}, [](int, int) { return 1.0; }, mode, opacity};
}

TEST(EffectSceneGraphTest, EachStageIsLaidAtItsPlaceAroundTheLayersBlend)
{
    auto shadow = withCombiner(new DropShadow(), LayerCombiner::Multiply, 0.75f);
    shadow->rwParams().Angle = 120;
    shadow->rwParams().Size = 6;
    // The test does not set a distance on the effect, so the 10 here has to match the one the
    // effect starts with.
    const PointT<int> d = Document::EffectDetail::ShadowOffset(120, 10);
    auto fill = shared_ptr<LayerEffect>(new Reference::FillEffect(LayerEffect::AfterBlend, 0.3, 0.5f));
    // The list runs against the order of the stages, with the shadow last although it is laid
    // first. The composite fits the model only if the stage decides and not the place in the list.
    const PixelPlane got = compose({fill, overlay(Qt::red, LayerCombiner::Screen, 0.6f), shadow});
    const RectT<int> cast(kLayer.x0 + d.x, kLayer.y0 + d.y, kLayer.x1 + d.x, kLayer.y1 + d.y);
    const std::vector<ModelEffect> effects = {
        {0, {0, 0, 0}, [&](int x, int y) { return blurredRect(cast, x, y, 2.0); }, LayerCombiner::Multiply, 0.75},
        overlayModel(Qt::red, LayerCombiner::Screen, 0.6),
        {2,
         {round8(0.3), round8(0.3), round8(0.3)},
         [](int x, int y) { return kLayer.contains(x, y) ? 1.0 : 0.0; },
         LayerCombiner::Normal,
         0.5},
    };
    // 0.03 is between 7 and 8 levels of 255. It leaves room between the rendered blur and the
    // exact Gaussian of sigma 2 that stands for Size 6.
    EXPECT_EQ(compare(got, effects, 0.03), "");
    // The overlay alone is exact to the rounding.
    EXPECT_EQ(compare(compose({overlay(Qt::red, LayerCombiner::Screen, 0.6f)}),
                      {overlayModel(Qt::red, LayerCombiner::Screen, 0.6)}, 1.0 / 255 + 1e-9),
              "");
}

TEST(EffectSceneGraphTest, EffectsOfOneStageFollowTheListOrder)
{
    struct Case
    {
        const char* what;
        std::function<std::vector<shared_ptr<LayerEffect>>()> make;
        std::vector<ModelEffect> model;
    };
    // On the layer's colour (30, 100, 220), multiplying by blue leaves (0, 0, 220) and half red
    // then gives about (128, 0, 110). The other way round half red gives about (142, 50, 110), and
    // the multiply leaves (0, 0, 110).
    const Case cases[] = {
        {"multiply blue, then half red",
         [] {
             return std::vector<shared_ptr<LayerEffect>>{overlay(Qt::blue, LayerCombiner::Multiply, 1.0f),
                                                         overlay(Qt::red, LayerCombiner::Normal, 0.5f)};
         },
         {overlayModel(Qt::blue, LayerCombiner::Multiply, 1.0), overlayModel(Qt::red, LayerCombiner::Normal, 0.5)}},
        {"half red, then multiply blue",
         [] {
             return std::vector<shared_ptr<LayerEffect>>{overlay(Qt::red, LayerCombiner::Normal, 0.5f),
                                                         overlay(Qt::blue, LayerCombiner::Multiply, 1.0f)};
         },
         {overlayModel(Qt::red, LayerCombiner::Normal, 0.5), overlayModel(Qt::blue, LayerCombiner::Multiply, 1.0)}},
    };
    std::vector<PixelPlane> results;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.push_back(compose(c.make()));
        EXPECT_EQ(compare(results.back(), c.model, 1.0 / 255 + 1e-9), "");
    }
    // Shows that the two orders can be told apart at all.
    EXPECT_NE(samePlane(results[0], results[1]), "");
}

TEST(EffectSceneGraphTest, ADisabledEffectRendersAsIfAbsentYetCounts)
{
    std::vector<std::function<shared_ptr<LayerEffect>()>> makers
        = {[] { return shared_ptr<LayerEffect>(new DropShadow()); },
           [] { return shared_ptr<LayerEffect>(new InnerShadow()); },
           [] { return shared_ptr<LayerEffect>(new OuterGlow()); },
           [] { return shared_ptr<LayerEffect>(new Document::Satin()); },
           [] { return shared_ptr<LayerEffect>(new ColorOverlay()); }};
    const PixelPlane plain = compose({overlay(Qt::blue, LayerCombiner::Screen, 0.5f)});
    for (const auto& make : makers) {
        auto off = make();
        SCOPED_TRACE(off->metaObject()->className());
        off->SetDisabled(true);
        auto layer = solidLayer(2, kDoc, kLayer, kColour);
        layer->AddEffect(overlay(Qt::blue, LayerCombiner::Screen, 0.5f), -1);
        // Index 0 puts the disabled effect ahead of the overlay. It has to be counted, yet the
        // picture must be identical to the one without it.
        layer->AddEffect(off, 0);
        EXPECT_EQ(layer->EffectsCount(LayerEffect::AllStages), 2);
        auto backdrop = solidLayer(1, kDoc, RectT<int>(kDoc), kBackdrop);
        EXPECT_EQ(samePlane(composeFresh(documentWith(kDoc, {layer, backdrop})), plain), "");
    }
}

}  // namespace EffectSceneGraphTestFile
} // namespace
} // namespace Nurvo::Test::Effects
