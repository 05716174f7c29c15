/*
 * Checks the pixels of layer effects against values worked out by the tests themselves: shifted
 * squares, Gaussian edges, differences of shifted alphas. Two routes are used. Whole documents go
 * through composeFresh or composeOverWhite and are read back as colours, while EffectRun calls a
 * single effect on an alpha channel and exposes its output plane and the rectangle it reports.
 * Default parameters matter, since the tests set just the fields they need. Comparisons are exact
 * for hard shapes and use tolerances where a blur is involved.
 */
#include "document/effects/ColorOverlay.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/color/ColorExchange.h"
#include "document/combiner/LayerCombiner.h"

#include "document/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <sstream>

namespace Nurvo::Test::Effects {
namespace {

using Document::ColorOverlay;
using Document::DropShadow;
using Document::InnerGlow;
using Document::InnerShadow;
using Document::OuterGlow;
using Document::Satin;

const SizeT<int> kSquareDoc(100, 100);
// Rectangles are half-open: the square covers pixels 30 to 69 and leaves 30 pixels on each side
// for what falls outside it.
const RectT<int> kSquare(30, 30, 70, 70);

// The pixels of a composed plane that are neither white nor the layer's green, outside `layer`.
std::set<std::pair<int, int>> shadowPixels(const PixelPlane& plane, const RectT<int>& layer)
{
    // White has red 1 and a green layer has red 0, so the red channel alone finds a dark shadow
    // once the layer's rectangle is left out. A set lets two results be compared whatever order
    // they were filled in.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x)
            if (!layer.contains(x, y) && unitAt(plane, Channel::Red, x, y) < 1.0)
                out.insert({x, y});
    return out;
}

// ---------------------------------------------------------------------------------------------
// Colour overlay

TEST(EffectPixelsTest, OverlayTurnsTheOpaqueLayerRedAndKeepsItsTransparency)
{
    for (bool backdrop : {true, false}) {
        SCOPED_TRACE(backdrop ? "over white" : "alone");
        auto layer = solidLayer(2, kSquareDoc, kSquare, {0, 255, 0});
        layer->AddEffect(shared_ptr<LayerEffect>(new ColorOverlay()), -1);
        std::vector<shared_ptr<Layer>> layers{layer};
        if (backdrop)
            layers.push_back(solidLayer(1, kSquareDoc, RectT<int>(kSquareDoc), {255, 255, 255}));
        const PixelPlane result = composeFresh(documentWith(kSquareDoc, layers));
        // Steps of 3 from 0 still hit 30 and 69, the first and last pixels of the square, and 27
        // and 72 just outside it.
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3) {
                const bool in = kSquare.contains(x, y);
                const double grey = backdrop ? 1.0 : 0.0;
                ASSERT_EQ(unitAt(result, Channel::Alpha, x, y), in || backdrop ? 1.0 : 0.0) << x << "," << y;
                if (!in && !backdrop)
                    continue;
                ASSERT_EQ(unitAt(result, Channel::Red, x, y), in ? 1.0 : grey) << x << "," << y;
                ASSERT_EQ(unitAt(result, Channel::Green, x, y), in ? 0.0 : grey) << x << "," << y;
                ASSERT_EQ(unitAt(result, Channel::Blue, x, y), in ? 0.0 : grey) << x << "," << y;
            }
    }
}

TEST(EffectPixelsTest, OverlayConvertsTheColourIntoTheLayersSpaceAndFillsOnlyInsideRect)
{
    const SmartPtr<CMM::cProfile> none;
    struct Case
    {
        const char* what;
        ChannelSet channels;
        ChannelType type;
    };
    const Case cases[] = {
        {"Gray 8-bit", {Channel::Gray, Channel::Alpha}, DataStorage::TypeU8},
        {"CMYK 16-bit",
         {Channel::Cyan, Channel::Magenta, Channel::Yellow, Channel::Black, Channel::Alpha},
         DataStorage::TypeU16},
        {"RGB float", rgba(), DataStorage::TypeF32},
    };
    const RectT<int> rect(10, 12, 30, 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectRun run(SizeT<int>(64, 48), c.type, c.channels);
        auto alpha = squareAlpha(SizeT<int>(64, 48), rect, c.type);
        ColorOverlay overlay;
        run.apply(overlay, *alpha, 1.0f, rect);
        EXPECT_EQ(run.rect, rect);
        // The expected pixel is the overlay's own colour converted into the output's format and
        // profile, and each pixel read back is compared with it byte for byte.
        const DataStorage::PixelFormat format = run.out.pixelFormat(DataStorage::FilterAll);
        std::vector<unsigned char> want(std::size_t(format.pixelSize));
        ASSERT_TRUE(overlay.params().color.ConvertTo(format, run.out.profile(), want.data()));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                std::vector<unsigned char> got(want.size());
                DataStorage::getData(run.out, RectT<int>(x, y, x + 1, y + 1), got.data(), unsigned(got.size()), format);
                if (rect.contains(x, y)) {
                    ASSERT_EQ(got, want) << x << "," << y;
                } else {
                    ASSERT_EQ(got, std::vector<unsigned char>(want.size(), 0)) << x << "," << y;
                }
            }
        // Red is not grey: a by-channel copy would have given the first component.
        if (c.channels.contains(Channel::Gray)) {
            EXPECT_LT(unitAt(run.out, Channel::Gray, 15, 15), 0.9);
        }
    }
}

TEST(EffectPixelsTest, OverlayWritesNothingWithoutDirtyChannelsOrBounds)
{
    auto alpha = squareAlpha(SizeT<int>(64, 48), RectT<int>(0, 0, 64, 48));
    ColorOverlay overlay;
    // An empty dirty set goes into the first run and an empty rectangle into the second. The alpha
    // covers the whole document in both, so a blank output can't be put down to a lack of
    // coverage.
    ChannelsDirty none;
    EffectRun a(SizeT<int>(64, 48), DataStorage::TypeU8);
    a.apply(overlay, *alpha, 1.0f, RectT<int>(0, 0, 64, 48), &none);
    EffectRun b(SizeT<int>(64, 48), DataStorage::TypeU8);
    b.apply(overlay, *alpha, 1.0f, RectT<int>());
    // A channel that holds one value throughout and reads 0 at (5, 5) is 0 everywhere, so one
    // sample is enough.
    for (const EffectRun* run : {&a, &b})
        for (Channel c : rgba())
            EXPECT_TRUE(run->out.channelReadOnly(c)->isMonotone(nullptr) && unitAt(run->out, c, 5, 5) == 0.0);
}

// ---------------------------------------------------------------------------------------------
// Shadows

TEST(EffectPixelsTest, HardDropShadowIsTheSquareShiftedByTheOffsetTable)
{
    struct Case
    {
        int angle;
        PointT<int> d;
    };
    // y grows downwards, so 90 degrees drops the shadow below the layer. Offsets are cut off and
    // not rounded: at 30 degrees 10 * 0.866 = 8.66 gives 8. They are not symmetrical either, as 0
    // degrees gives 10 and 180 gives 9, so the table can't be replaced by rounded cosines and
    // sines.
    const Case cases[] = {{0, {-10, 0}}, {30, {-8, 5}}, {45, {-7, 7}},  {60, {-4, 8}}, {90, {0, 9}},
                          {120, {5, 8}}, {180, {9, 0}}, {270, {0, -9}}, {360, {-9, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        shared_ptr<DropShadow> shadow(new DropShadow());
        shadow->rwParams().Angle = c.angle;
        const PixelPlane result = composeOverWhite(kSquareDoc, kSquare, shadow);
        std::set<std::pair<int, int>> want;
        // The shadow shows where the moved square leaves the layer. At 180 degrees it covers
        // columns 39 to 78, and the 9 columns from 70 to 78 over 40 rows give 360 expected pixels.
        const RectT<int> moved(kSquare.x0 + c.d.x, kSquare.y0 + c.d.y, kSquare.x1 + c.d.x, kSquare.y1 + c.d.y);
        for (int y = moved.y0; y < moved.y1; ++y)
            for (int x = moved.x0; x < moved.x1; ++x)
                if (!kSquare.contains(x, y))
                    want.insert({x, y});
        const auto got = shadowPixels(result, kSquare);
        EXPECT_EQ(got, want);
        // Full coverage of black: the shadow pixels are black.
        if (!got.empty()) {
            EXPECT_EQ(unitAt(result, Channel::Red, got.begin()->first, got.begin()->second), 0.0);
        }
    }
}

// The coverage along the middle row of a half-plane layer (x < 200 opaque) with a soft shadow
// falling right (Angle 180, offset (9, 0)).
struct SoftEdge
{
    std::vector<double> row;
    double edge = 209.0;
};

SoftEdge softShadow(int size, int spread)
{
    // The layer fills the full height, and row 100 lies 100 pixels from the top and bottom. At
    // size 60, the largest used, that is five times the sigma of 20, so the row behaves like a
    // one-dimensional edge. Float samples keep 8-bit rounding out of the tolerances.
    const SizeT<int> doc(480, 200);
    auto alpha = squareAlpha(doc, RectT<int>(0, 0, 200, 200), DataStorage::TypeF32);
    DropShadow shadow;
    shadow.rwParams().Angle = 180;
    shadow.rwParams().Size = size;
    shadow.rwParams().Spread = spread;
    EffectRun run(doc, DataStorage::TypeF32);
    run.apply(shadow, *alpha, 1.0f, RectT<int>(0, 0, 200, 200));
    SoftEdge e;
    for (int x = 0; x < doc.width; ++x)
        e.row.push_back(unitAt(run.out, Channel::Alpha, x, 100));
    return e;
}

TEST(EffectPixelsTest, SoftShadowEdgeFollowsAGaussianOfAThirdOfTheSize)
{
    for (int S : {10, 30, 60}) {
        SCOPED_TRACE("size " + std::to_string(S));
        const SoftEdge e = softShadow(S, 0);
        const double sigma = S / 3.0;
        // The 0.5 crossing and the 10 %-90 % width.
        auto crossing = [&](double level) {
            // Looks for the first falling step, so the rising left end of the shadow is passed
            // over. The result is the centre of the last pixel at or above the level, or -1 if
            // there is none, which the check at 0.5 then rejects.
            for (std::size_t x = 1; x < e.row.size(); ++x)
                if (e.row[x - 1] >= level && e.row[x] < level)
                    return double(x) - 0.5;
            return -1.0;
        };
        EXPECT_NEAR(crossing(0.5), e.edge, 1.0);
        // 1.2816 is the 90 % point of the standard normal distribution, so the width from 10 % to
        // 90 % is 2.5632 sigma: about 25.6 pixels for size 30 with sigma 10.
        EXPECT_NEAR(crossing(0.1) - crossing(0.9), 2 * 1.2816 * sigma, 1.0);
        for (std::size_t x = std::size_t(e.edge) + std::size_t(S); x < e.row.size(); ++x)
            ASSERT_LT(e.row[x], 0.01) << x;
        // Starting at 150 keeps clear of the shadow's left end near x = 9, which the one-edge
        // model does not include. The 0.5 moves from a pixel's index to its centre.
        for (std::size_t x = 150; x < e.row.size(); ++x)
            ASSERT_NEAR(e.row[x], gaussianEdge(double(x) + 0.5 - e.edge, sigma), 0.03) << x;
    }
}

TEST(EffectPixelsTest, SpreadChokesTheSoftEdge)
{
    for (int S : {10, 30})
        for (int spread : {50, 100}) {
            SCOPED_TRACE("size " + std::to_string(S) + ", spread " + std::to_string(spread));
            const SoftEdge e = softShadow(S, spread);
            for (std::size_t x = 150; x < e.row.size(); ++x) {
                // Coverage before choking, at the pixel centre. With size 30 and sigma 10 it falls
                // from 0.015 to 0.005 some 22 to 26 pixels past the edge, so the skip below leaves
                // out the four samples x = 231 to 234.
                const double v = gaussianEdge(double(x) + 0.5 - e.edge, S / 3.0);
                // At full strength the threshold decides all; the model's own error near it would
                // flip a sample.
                if (spread == 100 && std::fabs(v - 0.01) < 0.005)
                    continue;
                ASSERT_NEAR(e.row[x], outerChoke(v, spread / 100.0), 0.03) << x;
            }
        }
}

TEST(EffectPixelsTest, InnerShadowFallsInsideTheEdgeAndFromTheDocumentBorder)
{
    struct Case
    {
        const char* what;
        RectT<int> layer;
        int firstRow;
    };
    const Case cases[] = {{"square", kSquare, kSquare.y0}, {"layer filling the document", RectT<int>(kSquareDoc), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shared_ptr<InnerShadow> shadow(new InnerShadow());
        shadow->rwParams().Angle = 90;
        const PixelPlane result = composeOverWhite(kSquareDoc, c.layer, shadow);
        for (int y = c.layer.y0; y < c.layer.y1; ++y) {
            // Angle 90 moves the shadow 9 rows down, which darkens the layer's top 9 rows: 30 to
            // 38 for the square and 0 to 8 for the filled document. In the second case the layer
            // has no edge inside the plane, so the band shows that the outside of the document
            // counts as transparent.
            const bool band = y < c.firstRow + 9;
            for (int x = c.layer.x0; x < c.layer.x1; x += 7) {
                ASSERT_EQ(unitAt(result, Channel::Green, x, y), band ? 0.0 : 1.0) << x << "," << y;
                ASSERT_EQ(unitAt(result, Channel::Alpha, x, y), 1.0);
            }
        }
        EXPECT_TRUE(shadowPixels(result, c.layer).empty());
    }
}

// Stage-1 effects colour the layer: its own coverage stays as it was, also where it is partial.
TEST(EffectPixelsTest, EffectsOnTheLayerKeepItsPartialCoverage)
{
    std::vector<std::function<LayerEffect*()>> makers
        = {[] { return new ColorOverlay(); }, [] { return new InnerShadow(); }, [] { return new InnerGlow(); },
           [] { return new Satin(); }};
    for (const auto& make : makers) {
        shared_ptr<LayerEffect> effect(make());
        SCOPED_TRACE(effect->metaObject()->className());
        auto layer = solidLayer(2, kSquareDoc, kSquare, {0, 255, 0});
        const unsigned char half = 128;
        layer->rwPlane().exclusiveData()->channelReadWrite(Channel::Alpha)->fillRect(kSquare, &half);
        layer->AddEffect(effect, -1);
        // Without a backdrop the composed alpha is the layer's own, 128 / 255 or about 0.502.
        // Blending an effect over it as separate coverage would raise it to 1 - 0.498 * 0.498,
        // about 0.752, and fail the check.
        const PixelPlane result = composeFresh(documentWith(kSquareDoc, {layer}));
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3)
                ASSERT_EQ(unitAt(result, Channel::Alpha, x, y), kSquare.contains(x, y) ? 128.0 / 255.0 : 0.0)
                    << x << "," << y;
    }
}

// ---------------------------------------------------------------------------------------------
// Glows

TEST(EffectPixelsTest, OuterGlowIsTheChokedGaussianBeyondTheEdge)
{
    const SizeT<int> doc(400, 160);
    auto alpha = squareAlpha(doc, RectT<int>(0, 0, 200, 160), DataStorage::TypeF32);
    for (int S : {10, 30}) {
        SCOPED_TRACE("size " + std::to_string(S));
        OuterGlow glow;
        glow.rwParams().Size = S;
        EffectRun run(doc, DataStorage::TypeF32);
        run.apply(glow, *alpha, 1.0f, RectT<int>(0, 0, 200, 160));
        // The bounds grow by Size and are clipped to the document. The layer touches the left, top
        // and bottom borders, so just the right side moves, to 210 for size 10.
        EXPECT_EQ(run.rect, RectT<int>(0, 0, 200 + S, 160));
        for (int x = 200; x < 400; ++x) {
            const double v = unitAt(run.out, Channel::Alpha, x, 80);
            if (x >= 200 + S) {
                ASSERT_LT(v, 0.01) << x;
            } else {
                ASSERT_NEAR(v, outerChoke(gaussianEdge(x + 0.5 - 200.0, S / 3.0), 0.5), 0.03) << x;
            }
        }
    }
}

TEST(EffectPixelsTest, InnerGlowStaysInsideAndGlowsFromTheDocumentBorder)
{
    shared_ptr<InnerGlow> glow(new InnerGlow());
    const PixelPlane inside = composeOverWhite(kSquareDoc, kSquare, glow);
    EXPECT_TRUE(shadowPixels(inside, kSquare).empty());
    EXPECT_GT(unitAt(inside, Channel::Red, kSquare.x0, 50), 0.5);
    EXPECT_EQ(unitAt(inside, Channel::Red, 50, 50), 0.0);

    // The layer now has no edge within the document, so a glow at the borders can come only from
    // treating the outside as transparent.
    const PixelPlane whole = composeOverWhite(kSquareDoc, RectT<int>(kSquareDoc), glow);
    for (PointT<int> border : {PointT<int>(0, 50), PointT<int>(99, 50), PointT<int>(50, 0), PointT<int>(50, 99)})
        EXPECT_GT(unitAt(whole, Channel::Red, border.x, border.y), 0.5) << border.x << "," << border.y;
    EXPECT_EQ(unitAt(whole, Channel::Red, 50, 50), 0.0);
}

TEST(EffectPixelsTest, GlowRangeChangesNoPixelAndSizeZeroGrowsOnlyAtReducedLevels)
{
    const SizeT<int> doc(128, 96);
    auto alpha = squareAlpha(doc, RectT<int>(40, 30, 80, 60));
    OuterGlow a, b;
    b.rwParams().Range = 70;
    EXPECT_FALSE(a.IsEqualParameters(&b));
    EffectRun ra(doc, DataStorage::TypeU8), rb(doc, DataStorage::TypeU8);
    ra.apply(a, *alpha, 1.0f, RectT<int>(40, 30, 80, 60));
    rb.apply(b, *alpha, 1.0f, RectT<int>(40, 30, 80, 60));
    EXPECT_EQ(samePlane(ra.out, rb.out), "");

    OuterGlow hard;
    hard.rwParams().Size = 0;
    EffectRun full(doc, DataStorage::TypeU8);
    full.apply(hard, *alpha, 1.0f, RectT<int>(40, 30, 80, 60));
    EXPECT_EQ(full.rect, RectT<int>(40, 30, 80, 60));
    EXPECT_EQ(unitAt(full.out, Channel::Alpha, 80, 45), 0.0);
    EXPECT_EQ(unitAt(full.out, Channel::Alpha, 79, 45), 1.0);
    EffectRun half(doc, DataStorage::TypeU8);
    half.apply(hard, *alpha, 0.5f, RectT<int>(40, 30, 80, 60));
    // The rectangle is given in pixels of the reduced level, so it is not halved here; the result
    // is one pixel larger on each side.
    EXPECT_EQ(half.rect, RectT<int>(39, 29, 81, 61));
}

// ---------------------------------------------------------------------------------------------
// Satin

// An alpha of blobs and ramps, so that differences show at every offset.
SharedPtr<DataChannel> blobs(SizeT<int> size, ChannelType type)
{
    return alphaOf(size, type, [](int x, int y) {
        // A disc of radius 25 with a ramp out to 35, so r = 30 gives 0.5. Beyond it, cells of 9 by
        // 7 pixels are filled with 0.4 where their column and row numbers add up to a multiple of
        // 3.
        const double r = std::hypot(x - 50.0, y - 40.0);
        return r < 25 ? 1.0 : (r < 35 ? (35 - r) / 10.0 : ((x / 9 + y / 7) % 3 == 0 ? 0.4 : 0.0));
    });
}

TEST(EffectPixelsTest, SatinWithoutBlurIsTheDifferenceOfTheTwoShiftedAlphas)
{
    const SizeT<int> doc(110, 90);
    for (ChannelType type : {DataStorage::TypeU8, DataStorage::TypeU16})
        for (bool invert : {true, false}) {
            SCOPED_TRACE(std::to_string(int(type)) + (invert ? " inverted" : ""));
            auto alpha = blobs(doc, type);
            Satin satin;
            satin.rwParams().Size = 0;
            satin.rwParams().Angle = 30;
            satin.rwParams().Invert = invert;
            // Distance is left at its default, and the 10 here has to match it. The offset comes
            // from EffectDetail's own function, so what is tested is how the two alphas are
            // combined.
            const PointT<int> d = Document::EffectDetail::ShadowOffset(30, 10);
            EffectRun run(doc, type);
            run.apply(satin, *alpha, 1.0f, RectT<int>(doc));
            const double full = OpTest::maxOf(type);
            auto sample = [&](int x, int y) {
                return RectT<int>(doc).contains(x, y) ? std::nearbyint(unitAt(*alpha, x, y) * full) : 0.0;
            };
            for (int y = 0; y < doc.height; ++y)
                for (int x = 0; x < doc.width; ++x) {
                    const double diff = std::fabs(sample(x + d.x, y + d.y) - sample(x - d.x, y - d.y));
                    // With 8 bits and samples of 255 and 102 the difference is 153. Invert set
                    // gives 153, Invert cleared gives the complement, 102.
                    const double want = invert ? diff : full - diff;
                    ASSERT_EQ(std::nearbyint(unitAt(run.out, Channel::Alpha, x, y) * full), want) << x << "," << y;
                }
        }
}

TEST(EffectPixelsTest, SatinAtDistanceZeroCoversAllOrNothingAndBandsTheDocumentBorder)
{
    const SizeT<int> doc(110, 90);
    auto alpha = blobs(doc, DataStorage::TypeF32);
    for (bool invert : {false, true}) {
        Satin satin;
        // Without a distance both shifted copies are the same, so their difference is 0 at every
        // pixel whatever the alpha, and Invert decides between 0 and 1.
        satin.rwParams().Distance = 0;
        satin.rwParams().Invert = invert;
        EffectRun run(doc, DataStorage::TypeF32);
        run.apply(satin, *alpha, 1.0f, RectT<int>(doc));
        for (int y = 0; y < doc.height; y += 5)
            for (int x = 0; x < doc.width; x += 5)
                ASSERT_EQ(unitAt(run.out, Channel::Alpha, x, y), invert ? 0.0 : 1.0) << x << "," << y;
    }
    // In a filled document the shifted copies differ just near the borders, where one of them
    // reads from outside. The centre therefore keeps the full 1.0, and the four border samples
    // fall below 0.9.
    auto filled = squareAlpha(doc, RectT<int>(doc));
    Satin satin;
    EffectRun run(doc, DataStorage::TypeU8);
    run.apply(satin, *filled, 1.0f, RectT<int>(doc));
    EXPECT_EQ(unitAt(run.out, Channel::Alpha, 55, 45), 1.0);
    for (PointT<int> border : {PointT<int>(0, 45), PointT<int>(109, 45), PointT<int>(55, 0), PointT<int>(55, 89)})
        EXPECT_LT(unitAt(run.out, Channel::Alpha, border.x, border.y), 0.9) << border.x << "," << border.y;
}

// ---------------------------------------------------------------------------------------------
// Outside data, scratch contents

// Every effect with one parameter set, against the same effect with its sane counterpart.
TEST(EffectPixelsTest, OutOfRangeLengthsAndAnglesActAsTheirClampedOrWrappedValues)
{
    struct Case
    {
        const char* what;
        // Called with true for the odd value and with false for the value it has to match. The
        // caller owns the returned effect.
        std::function<LayerEffect*(bool wild)> make;
    };
    // Lengths above 300 act as 300 and negative ones as 0. Angles wrap by full turns: 765 - 720 =
    // 45 and -90 + 360 = 270.
    const Case cases[] = {
        {"drop shadow size",
         [](bool w) {
             auto* e = new DropShadow();
             e->rwParams().Size = w ? 100000 : 300;
             return e;
         }},
        {"drop shadow distance",
         [](bool w) {
             auto* e = new DropShadow();
             e->rwParams().Distance = w ? -40 : 0;
             e->rwParams().Size = 4;
             return e;
         }},
        {"inner shadow angle",
         [](bool w) {
             auto* e = new InnerShadow();
             e->rwParams().Angle = w ? 45 + 720 : 45;
             return e;
         }},
        {"inner shadow negative angle",
         [](bool w) {
             auto* e = new InnerShadow();
             e->rwParams().Angle = w ? -90 : 270;
             return e;
         }},
        {"outer glow size",
         [](bool w) {
             auto* e = new OuterGlow();
             // This still fits a 32-bit int, but doubling it would overflow, so the clamp has to
             // come before arithmetic of that kind.
             e->rwParams().Size = w ? 2000000000 : 300;
             return e;
         }},
        {"inner glow size",
         [](bool w) {
             auto* e = new InnerGlow();
             e->rwParams().Size = w ? -5 : 0;
             return e;
         }},
        {"satin distance",
         [](bool w) {
             auto* e = new Satin();
             e->rwParams().Distance = w ? 5000 : 300;
             return e;
         }},
    };
    const SizeT<int> doc(96, 80);
    auto alpha = squareAlpha(doc, RectT<int>(20, 20, 60, 50));
    for (const Case& c : cases)
        for (float scale : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale));
            std::unique_ptr<LayerEffect> wild(c.make(true)), sane(c.make(false));
            EffectRun a(doc, DataStorage::TypeU8), b(doc, DataStorage::TypeU8);
            a.apply(*wild, *alpha, scale, RectT<int>(20, 20, 60, 50));
            b.apply(*sane, *alpha, scale, RectT<int>(20, 20, 60, 50));
            EXPECT_EQ(a.rect, b.rect);
            EXPECT_EQ(samePlane(a.out, b.out), "");
            EXPECT_EQ(wild->ExpandSourceBounds(RectT<int>(0, 0, 10, 10), scale),
                      sane->ExpandSourceBounds(RectT<int>(0, 0, 10, 10), scale));
        }
}

TEST(EffectPixelsTest, ScratchLeftFullOfNaNChangesNoResult)
{
    const SizeT<int> doc(150, 130);
    std::vector<std::function<LayerEffect*()>> makers
        = {[] {
               auto* e = new DropShadow();
               e->rwParams().Size = 12;
               return e;
           },
           [] { return new InnerShadow(); }, [] { return new OuterGlow(); }, [] { return new InnerGlow(); },
           [] { return new Satin(); }};
    for (ChannelType type : {DataStorage::TypeU8, DataStorage::TypeF32}) {
        auto alpha = blobs(doc, type);
        for (const auto& make : makers) {
            std::unique_ptr<LayerEffect> e(make());
            SCOPED_TRACE(e->metaObject()->className());
            EffectRun clean(doc, type), dirty(doc, type);
            // NaN survives additions and multiplications, so a float sample read before it was
            // written spoils the values computed from it.
            const float nan = std::numeric_limits<float>::quiet_NaN();
            const unsigned char junk[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
            // The junk planes are larger than the 150 by 130 document in both directions, so
            // margins around it are filled as well. One plane is float and the other has the
            // alpha's type; in the float pass both requests are the same.
            PixelPlane* f = dirty.buffers.Get(QStringLiteral("tmp_pp"), DataStorage::TypeF32, SizeT<int>(400, 400),
                                              ChannelSet{Channel::Alpha, Channel::A, Channel::B}, false);
            PixelPlane* i = dirty.buffers.Get(QStringLiteral("tmp_pp"), type, SizeT<int>(400, 400),
                                              ChannelSet{Channel::Alpha, Channel::A, Channel::B}, false);
            for (PixelPlane* p : {f, i})
                for (Channel c : {Channel::Alpha, Channel::A, Channel::B})
                    p->channelReadWrite(c)->fillRect(
                        RectT<int>(0, 0, 400, 400),
                        p->channelType(c) == DataStorage::TypeF32 ? static_cast<const void*>(&nan) : junk);
            clean.apply(*e, *alpha, 1.0f, RectT<int>(doc));
            dirty.apply(*e, *alpha, 1.0f, RectT<int>(doc));
            EXPECT_EQ(samePlane(clean.out, dirty.out), "");
        }
    }
}

} // namespace
} // namespace Nurvo::Test::Effects
