// LayerCombinerFilter::Apply: the worked values of each colour space and sample type, the order
// of the two ranges, what the filter leaves alone (down to the tiles it shares), and random
// ranges (their order broken too) against the ramps computed in double precision.

#include "document/combiner/LayerCombinerFilter.h"

#include "document/combiner/DP_BlendIf_impl.h"

#include "document/combiner/CompositingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace CompositingTest;
using Nurvo::Document::LayerCombinerFilter;
using Range = LayerCombinerFilter::sParam;

namespace {

// Runs the filter on planes of known brightness and compares the narrowed alpha with expected
// values. Apply changes the alpha in place, first by the range of thisLayer and then by that of
// underlyingLayer, so the tests keep the input samples or a second copy to compare with. The
// worked cases look at a single pixel; the random test walks the whole alpha, taking the
// brightness from brightnessAt, which gives NaN where the plane has no sample, and the expected
// alpha from modelAlpha. Tile decisions are tested on the operators directly, without planes. The
// range defined here passes the full scale and so must leave an alpha as it is.
const Range kIdentity{0, 0, 255, 255};

std::string rangeName(const Range& r)
{
    return "(" + std::to_string(r.lowStart) + "," + std::to_string(r.lowEnd) + "," + std::to_string(r.highStart) + ","
           + std::to_string(r.highEnd) + ")";
}

// A plane of `ids` whose pixel (0, 0) holds `pixel` (one raw sample per channel, in id order);
// the rest of the plane holds the same values (`uniform`) or noise.
PixelPlane pixelPlane(const ChannelSet& ids, ChannelType type, const std::vector<double>& pixel, bool uniform,
                      std::mt19937& rng)
{
    constexpr int kW = 70;
    constexpr int kH = 3;
    PixelPlane plane(ids, type, SizeT<int>(kW, kH), {});
    // Counts along with the loop over ids, so pixel needs one sample per channel in the set's
    // order, such as L, A, B for Lab.
    std::size_t k = 0;
    for (Channel id : ids) {
        // The whole channel is first filled with the tested sample. The noise then starts at index
        // 1, which leaves pixel (0, 0) as given.
        std::vector<double> raw(std::size_t(kW) * kH, pixel[k]);
        if (!uniform)
            for (std::size_t i = 1; i < raw.size(); ++i)
                raw[i] = type == TypeF32 ? double(float(rng() % 256) / 255.0f) : double(rng() % 256);
        *plane.channelReadWrite(id) = makeChannel(kW, kH, type, raw);
        ++k;
    }
    return plane;
}

// Each case runs on uniform and on noisy planes, because uniform tiles can be settled without
// computing their pixels and both ways must give the same first pixel.
TEST(LayerCombinerFilterTest, WorkedValues)
{
    const ChannelSet gray{Gray};
    const ChannelSet rgb{Red, Green, Blue};
    const ChannelSet cmyk{Cyan, Magenta, Yellow, Black};
    const ChannelSet lab{L, A, B};
    struct Case
    {
        const char* name;
        ChannelSet ids;
        ChannelType type;
        // Samples and alphas are raw values of the case's type, while range ends stay on the 0 to
        // 255 scale for every type.
        std::vector<double> layer;
        Range thisRange;
        std::vector<double> under;
        Range underRange;
        double alphaIn;
        double alphaOut;
    };
    // Rises from 50 to 100 and is open at the top. Brightness 75 gives w = floor(25 * 255 / 50) =
    // 127, so an alpha of 255 becomes 127.
    const Range ramp{50, 100, 255, 255};
    // Divided in float, so that the expected sample is exactly a value a float channel can hold.
    const double f75 = double(75.0f / 255.0f);
    // The ramp down at 200 takes 255 - floor(50 * 255 / 100) = 255 - 127 = 128. Where the ramps
    // overlap, 120 is 70 of 150 steps up, floor(70 * 255 / 150) = 119, and the falling ramp is not
    // applied on top. An RGB mean of 2/3 is cut to 0 and so falls below a range starting at 1. For
    // CMYK, 100 - 200 is negative and counts as 0, which the range 0 to 50 accepts.
    const Case cases[] = {
        {"gray, on the ramp", gray, TypeU8, {75}, ramp, {0}, kIdentity, 255, 127},
        {"gray, ramp start", gray, TypeU8, {50}, ramp, {0}, kIdentity, 255, 0},
        {"gray, ramp end", gray, TypeU8, {100}, ramp, {0}, kIdentity, 255, 255},
        {"gray, below", gray, TypeU8, {49}, ramp, {0}, kIdentity, 255, 0},
        {"gray, ramp down", gray, TypeU8, {200}, {0, 0, 150, 250}, {0}, kIdentity, 255, 128},
        {"gray, above", gray, TypeU8, {251}, {0, 0, 150, 250}, {0}, kIdentity, 255, 0},
        {"gray, step range inside", gray, TypeU8, {100}, {100, 100, 100, 100}, {0}, kIdentity, 90, 90},
        {"gray, step range outside", gray, TypeU8, {101}, {100, 100, 100, 100}, {0}, kIdentity, 90, 0},
        {"gray, ramps overlapping: up wins", gray, TypeU8, {120}, {50, 200, 100, 250}, {0}, kIdentity, 255, 119},
        // Thresholds 12850 and 25700: one step past the start, one short of the end.
        {"gray 16-bit, past the start", gray, TypeU16, {12851}, ramp, {0}, kIdentity, 65535, 5},
        {"gray 16-bit, before the end", gray, TypeU16, {25699}, ramp, {0}, kIdentity, 65535, 65529},
        {"gray 16-bit, ramp end", gray, TypeU16, {25700}, ramp, {0}, kIdentity, 65535, 65535},
        {"gray 16-bit, below", gray, TypeU16, {12849}, ramp, {0}, kIdentity, 65535, 0},
        {"gray float, on the ramp", gray, TypeF32, {f75}, ramp, {0}, kIdentity, 1.0, 0.5},
        {"RGB, too bright", rgb, TypeU8, {200, 200, 200}, {0, 0, 127, 127}, {0, 0, 0}, kIdentity, 255, 0},
        {"RGB, mean 110", rgb, TypeU8, {100, 110, 120}, {0, 0, 127, 127}, {0, 0, 0}, kIdentity, 200, 200},
        {"RGB, mean 2/3 is 0", rgb, TypeU8, {1, 1, 0}, {1, 1, 255, 255}, {0, 0, 0}, kIdentity, 200, 0},
        // Mean 40000 between the thresholds 39835 and 40092: w = floor(165 * 65535 / 257) = 42073.
        {"RGB 16-bit, mean on the ramp", rgb, TypeU16, {30000, 40000, 50000}, {155, 156, 255, 255}, {0, 0, 0},
         kIdentity, 1000, 642},
        {"CMYK, negative value clamps to 0", cmyk, TypeU8, {200, 200, 200, 100}, {0, 0, 50, 50}, {0, 0, 0, 0},
         kIdentity, 200, 200},
        {"CMYK, black", cmyk, TypeU8, {0, 0, 0, 255}, {0, 0, 50, 50}, {0, 0, 0, 0}, kIdentity, 200, 0},
        {"CMYK float, negative value clamps to 0", cmyk, TypeF32, {0.8, 0.8, 0.8, 0.4}, {0, 0, 50, 50},
         {0, 0, 0, 0}, kIdentity, 1.0, 1.0},
        {"Lab, L on the ramp", lab, TypeU8, {75, 255, 0}, ramp, {0, 0, 0}, kIdentity, 255, 127},
        {"underlying alone", gray, TypeU8, {0}, kIdentity, {200}, {0, 0, 40, 40}, 255, 0},
        // 255 -> 127 by the layer's range, then the underlying ramp at w = 127: (127 * 127 + 127) / 255.
        {"underlying after this layer", gray, TypeU8, {75}, ramp, {50}, {0, 100, 255, 255}, 255, 63},
    };
    for (const Case& c : cases)
        for (bool uniform : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (uniform ? ", uniform planes" : ""));
            std::mt19937 rng(7);
            const PixelPlane layer = pixelPlane(c.ids, c.type, c.layer, uniform, rng);
            const PixelPlane under = pixelPlane(c.ids, c.type, c.under, uniform, rng);
            // The alpha is the same at every pixel even when the planes hold noise, which also
            // tries a uniform alpha under varying brightness.
            std::vector<double> alphaRaw(std::size_t(layer.width()) * std::size_t(layer.height()), c.alphaIn);
            DataChannel alpha = makeChannel(layer.width(), layer.height(), c.type, alphaRaw);
            LayerCombinerFilter filter;
            filter.thisLayer = c.thisRange;
            filter.underlyingLayer = c.underRange;
            tRegion<int> region;
            region.Include(RectT<int>(0, 0, layer.width(), layer.height()));
            filter.Apply(alpha, region, layer, {0, 0}, under, {0, 0});
            // Integer results must match exactly, since the cases fix the rounding too; float is
            // allowed a small error.
            EXPECT_NEAR(readSamples(alpha)[0], c.alphaOut, c.type == TypeF32 ? 1e-6 : 0.0);
        }
}

// No colour space the filter knows, identity ranges, or a transparent alpha: the alpha keeps its
// values and its tiles.
TEST(LayerCombinerFilterTest, LeavesAlphaAlone)
{
    struct Case
    {
        const char* name;
        ChannelSet ids;
        Range thisRange;
        Range underRange;
        bool transparentAlpha;
    };
    // The indexed and mixed planes get ranges that would cut off nearly the whole scale, so an
    // unchanged alpha shows that the colour space stopped the filter and not a harmless range.
    const Case cases[] = {
        {"identity ranges", {Red, Green, Blue}, kIdentity, kIdentity, false},
        {"indexed plane", {Indexed}, {0, 0, 10, 10}, {0, 0, 10, 10}, false},
        {"mixed colour channels", {Red, Cyan}, {0, 0, 10, 10}, {0, 0, 10, 10}, false},
        {"transparent alpha", {Red, Green, Blue}, {50, 100, 150, 200}, {10, 20, 30, 40}, true},
    };
    for (const Case& c : cases)
        for (ChannelType type : kTypes) {
            SCOPED_TRACE(std::string(c.name) + " " + nameOf(type));
            std::mt19937 rng(3);
            const LayerPlane layer = randomPlane(c.ids, type, 150, 130, rng);
            const LayerPlane under = randomPlane(c.ids, type, 150, 130, rng);
            const DataChannel before = c.transparentAlpha ? DataChannel(SizeT<int>(150, 130), type)
                                                          : randomChannel(type, 150, 130, rng).channel;
            // The copy starts out sharing its tiles with before, which stays as the reference for
            // both values and tile pointers.
            DataChannel alpha = before;
            LayerCombinerFilter filter;
            filter.thisLayer = c.thisRange;
            filter.underlyingLayer = c.underRange;
            tRegion<int> region;
            region.Include(RectT<int>(0, 0, 150, 130));
            filter.Apply(alpha, region, layer.plane, {0, 0}, under.plane, {0, 0});
            EXPECT_EQ(readBytes(alpha), readBytes(before));
            // Equal bytes could also come from tiles that were copied and rewritten with the same
            // values. Equal pointers show that the tiles were not replaced.
            for (int t = 0; t < alpha.tileCount(); ++t)
                EXPECT_EQ(alpha.pointer_by_number(t).get(), before.pointer_by_number(t).get()) << "tile " << t;
        }
}

// The operators' tile decisions, given each operand tile's uniform value or null: a transparent
// alpha tile is copied (it stays transparent) without a look at the brightness, a uniform alpha
// under uniform brightness gives one value, anything else is computed.
template <ChannelType N>
void expectTileDecisions()
{
    using Nurvo::Document::Detail::DP_BlendIf;
    using Nurvo::Document::Detail::DP_BlendIf_CMYK;
    using Nurvo::Document::Detail::DP_BlendIf_RGB;
    using T = Nurvo::Document::Detail::BlendIfSample<N>;
    const Range range{50, 100, 150, 200};
    const DP_BlendIf<N> gray(range);
    const DP_BlendIf_RGB<N> rgb(range);
    const DP_BlendIf_CMYK<N> cmyk(range);
    const T zero = T(0);
    // Stands for a uniform value that is not zero; its exact size does not matter to the decision.
    const T half = T(maxOf(N) / 2);
    // Null tells an operator that the operand's tile is not uniform.
    const T* none = nullptr;
    struct Case
    {
        const char* name;
        const T* alpha;
        const T* brightness; // every brightness operand
        // Decision 1 names the alpha, the first operand, as the tile to take over unchanged.
        int decision;
    };
    const Case cases[] = {
        {"transparent, brightness varies", &zero, none, 1},
        {"transparent, brightness uniform", &zero, &half, 1},
        {"uniform alpha and brightness", &half, &half, TileUniform},
        {"uniform alpha, brightness varies", &half, none, TileProcess},
        {"alpha varies, brightness uniform", none, &half, TileProcess},
        {"both vary", none, none, TileProcess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + nameOf(N));
        // The same pointer goes to every brightness operand, so one table serves operators with
        // one, three and four of them.
        const T* b = c.brightness;
        EXPECT_EQ(gray.checkMonotone2(c.alpha, b), c.decision);
        EXPECT_EQ(rgb.checkMonotone4(c.alpha, b, b, b), c.decision);
        EXPECT_EQ(cmyk.checkMonotone5(c.alpha, b, b, b, b), c.decision);
    }
    // One brightness tile of several varying is not enough for a uniform result.
    EXPECT_EQ(rgb.checkMonotone4(&half, &half, none, &half), TileProcess);
    // The varying tile is the last operand here, so a check that stopped early would wrongly
    // report a uniform result.
    EXPECT_EQ(cmyk.checkMonotone5(&half, &half, &half, &half, none), TileProcess);
    // Every operand is read in the alpha's sample type.
    for (int i = 0; i <= 5; ++i) {
        // Index 0 and the operands have type N and later indexes give 0: gray ends at operand 2
        // and RGB at 4, while CMYK uses all five.
        EXPECT_EQ(gray.argumentType(i), i <= 2 ? N : 0) << i;
        EXPECT_EQ(rgb.argumentType(i), i <= 4 ? N : 0) << i;
        EXPECT_EQ(cmyk.argumentType(i), N) << i;
    }
}

TEST(LayerCombinerFilterTest, TileDecisions)
{
    // The sample type is a template parameter, so the three types need calls of their own instead
    // of a loop over kTypes.
    expectTileDecisions<TypeU8>();
    expectTileDecisions<TypeU16>();
    expectTileDecisions<TypeF32>();
}

// The brightness as the filter defines it for one pixel of the plane, on the 0..1 scale; NaN
// outside the plane.
double brightnessAt(const LayerPlane& p, ColorSpace space, ChannelType type, int x, int y)
{
    // NaN marks a pixel without brightness; the caller tests for it and then expects the alpha to
    // be unchanged.
    if (x < 0 || y < 0 || x >= p.plane.width() || y >= p.plane.height())
        return std::nan("");
    const double max = maxOf(type);
    auto raw = [&](Channel id) { return p.raw.at(id)[std::size_t(y) * std::size_t(p.plane.width()) + std::size_t(x)]; };
    const bool integer = type != TypeF32;
    switch (space) {
    case ColorSpaceGray: return raw(Gray) / max;
    case ColorSpaceRGB: {
        const double sum = raw(Red) + raw(Green) + raw(Blue);
        // Integer means are rounded down before scaling, so 1, 1, 0 gives 0 and not 2/3 of a step.
        return (integer ? std::floor(sum / 3.0) : sum / 3.0) / max;
    }
    default: {
        const double sum = raw(Cyan) + raw(Magenta) + raw(Yellow);
        // Black less the mean of the other three inks. The difference can be negative, as 100 -
        // 200 is, and the clamp below then makes it 0.
        const double v = raw(Black) - (integer ? std::floor(sum / 3.0) : sum / 3.0);
        return std::clamp(v / max, 0.0, 1.0);
    }
    }
}

// The alpha `a` (0..1) narrowed by the range at brightness v (0..1). Integer types take the
// ramp position w on their scale rounded down; the product with the alpha is kept exact here.
double modelAlpha(const Range& r, double v, double a, ChannelType type)
{
    const double max = maxOf(type);
    // Brings a range end to the brightness scale. For 16 bits it is multiplied by 257, so 50
    // becomes 12850 and 255 becomes 65535; for float it is computed in float, to carry the same
    // rounding as a float sample.
    auto threshold = [&](unsigned char t) {
        return type == TypeU8 ? t / 255.0 : type == TypeU16 ? t * 257.0 / 65535.0 : double(float(t) * (1.0f / 255.0f));
    };
    const double lo0 = threshold(r.lowStart), lo1 = threshold(r.lowEnd);
    const double hi0 = threshold(r.highStart), hi1 = threshold(r.highEnd);
    auto ramp = [&](double t) {
        // The 1e-9 keeps a quotient that should be a whole number from landing just below it and
        // losing a step in the floor. A position of 0.5 in 8 bits still gives 127.
        return type == TypeF32 ? a * t : a * std::floor(t * max + 1e-9) / max;
    };
    const double upper = hi0 == hi1 ? hi0 : hi1;
    // Both ends are inclusive: brightness equal to a step's threshold keeps the alpha. This check
    // has to come first, as the ramps below assume a brightness within the range.
    if (v < lo0 || v > upper)
        return 0.0;
    // Tested before the falling ramp, so it wins where the two overlap. If the low ends are in
    // reverse order, v is at least lo0 and so above lo1, and the range acts as a step at lo0.
    if (lo0 != lo1 && v <= lo1)
        return ramp((v - lo0) / (lo1 - lo0));
    // The position is rounded down before it is taken from the maximum: 127.5 gives 255 - 127 =
    // 128, where rounding the remainder would give 127. Reversed high ends never get here, since v
    // is at most hi1 and so below hi0; they act as a step at hi1.
    if (hi0 != hi1 && v >= hi0)
        return type == TypeF32 ? a * (1.0 - (v - hi0) / (hi1 - hi0))
                               : a * (max - std::floor((v - hi0) / (hi1 - hi0) * max + 1e-9)) / max;
    return a;
}

// Float brightness within this distance of a threshold may fall on either side of it.
bool nearThreshold(const Range& r, double v)
{
    // At a step the result jumps between 0 and the full alpha, so no tolerance on the alpha could
    // cover a brightness that rounds to the other side.
    for (unsigned char t : {r.lowStart, r.lowEnd, r.highStart, r.highEnd})
        if (std::abs(v - t / 255.0) < 1e-5)
            return true;
    return false;
}

TEST(LayerCombinerFilterTest, RandomRangesFollowTheRampsInDoublePrecision)
{
    struct Space
    {
        ColorSpace space;
        ChannelSet ids;
    };
    // The RGB planes also carry Alpha, which the brightness does not use, so extra channels must
    // not disturb the filter.
    const Space spaces[] = {{ColorSpaceGray, {Gray}},
                            {ColorSpaceRGB, {Red, Green, Blue, Alpha}},
                            {ColorSpaceCMYK, {Cyan, Magenta, Yellow, Black}}};
    constexpr int kW = 150;
    constexpr int kH = 130;
    // The layer reaches alpha columns 5 to 149 and rows 0 to 126; the underlying plane, 180 wide,
    // reaches columns 0 to 115 and rows 10 to 129. Both therefore leave pixels without brightness
    // inside the region.
    const PointT<int> layerOffset(5, -3);
    const PointT<int> underOffset(-64, 10);
    tRegion<int> region;
    region.Include(RectT<int>(0, 0, kW, 100));
    region.Include(RectT<int>(20, 100, 90, kH));
    // One generator serves all rounds, so the data of a round depends on the draws before it; a
    // failing round has to be reached in the same order.
    std::mt19937 rng(29);
    // Values from a small set, so that equal ends (steps) and every order turn up.
    auto end = [&]() -> unsigned char {
        // A third of the ends come from this list. Ends drawn from the full scale alone would
        // seldom be equal.
        static const unsigned char values[] = {0, 1, 40, 41, 100, 128, 200, 254, 255};
        return rng() % 3 == 0 ? values[rng() % std::size(values)] : static_cast<unsigned char>(rng() % 256);
    };
    for (ChannelType type : kTypes)
        for (const Space& s : spaces)
            for (int round = 0; round < 24; ++round) {
                // The ends are drawn left to right, as braces guarantee, and are not sorted.
                const Range range{end(), end(), end(), end()};
                // Odd rounds set the underlying range and even rounds this layer's. The other
                // range keeps its default, which has to be neutral because the model applies one
                // range only.
                const bool underlying = round % 2 == 1;
                SCOPED_TRACE(std::string(nameOf(type)) + " space " + std::to_string(s.space) + " range "
                             + rangeName(range) + (underlying ? " underlying" : " this layer"));
                const LayerPlane layer = randomPlane(s.ids, type, kW, kH, rng);
                const LayerPlane under = randomPlane(s.ids, type, kW + 30, kH, rng);
                const RawChannel alphaIn = randomChannel(type, kW, kH, rng);
                DataChannel alpha = alphaIn.channel;
                LayerCombinerFilter filter;
                (underlying ? filter.underlyingLayer : filter.thisLayer) = range;
                filter.Apply(alpha, region, layer.plane, layerOffset, under.plane, underOffset);

                const LayerPlane& tested = underlying ? under : layer;
                const PointT<int> offset = underlying ? underOffset : layerOffset;
                const std::vector<double> got = readSamples(alpha);
                // The model keeps the product with the alpha exact while an integer channel holds
                // whole samples, so a difference of up to one step is accepted.
                const double tolerance = type == TypeF32 ? 1e-5 : 1.0 / maxOf(type);
                const bool identity = range == kIdentity;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const std::size_t i = std::size_t(y) * kW + std::size_t(x);
                        const double a = alphaIn.unitAt(i);
                        const double v = brightnessAt(tested, s.space, type, x - offset.x, y - offset.y);
                        // A pixel is narrowed only if the range is not the identity, the pixel
                        // lies in the region and the tested plane has a sample there. Otherwise
                        // the input sample must come back exactly.
                        const bool computed = !identity && region.intersects(RectT<int>(x, y, x + 1, y + 1))
                                              && !std::isnan(v);
                        if (!computed) {
                            ASSERT_EQ(got[i], alphaIn.raw[i]) << x << "," << y;
                            continue;
                        }
                        if (type == TypeF32 && nearThreshold(range, v))
                            continue;
                        ASSERT_NEAR(got[i] / maxOf(type), modelAlpha(range, v, a, type), tolerance)
                            << x << "," << y << " v " << v << " alpha " << a;
                    }
            }
}

} // namespace
