/*
 * Checks the Normal blend of a colour plane under its alpha, alone and together with the alpha
 * union that completes an image. composeOver runs the two operators over random images, and
 * sourceOver gives the expected colour and alpha in double precision, within tolerances that
 * depend on the sample types. blendOne drives single values through a chosen computation case,
 * where the result must be exact. Further tests call checkMonotone4 and process4 directly: the
 * first chooses a case from the uniform samples, the second uses that choice once, so their order
 * matters.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/BlendOperatorsTestSupport.h"
#include "common/MessageCapture.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

using namespace BlendTest;

namespace {

// The colour and alpha of an image composed over another the way the layer combiner does it:
// the Normal blend once per colour channel (result and operand 1 the bottom colour when the
// types allow, else a separate result), then the alpha union of the two alphas.
struct Composite
{
    std::array<std::vector<double>, 3> colour;
    std::vector<double> alpha;
};

// topAt displaces the top's colour and alpha alike, which keeps them aligned. Where a displaced
// top does not reach, only a colour result that started as the bottom has a known value.
Composite composeOver(ChannelType r, const Image& bottom, const Image& top, float opacity, PointT<int> topAt = {0, 0})
{
    Composite out;
    // One type serves for the bottom's colour and its alpha, because the factory ends the program
    // when the two differ.
    const ChannelType x1 = bottom.colour[0].type;
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(r, x1, x1, top.colour[0].type, top.alpha.type);
    EXPECT_TRUE(blend);
    if (!blend)
        return out;
    blend->setOpacity(opacity);
    for (int c = 0; c < 3; ++c) {
        // With equal types the result starts as the bottom's colour, and elements outside the run
        // keep it. operand1 then refers to the result itself, so the operator reads and writes the
        // same channel.
        DataChannel result = r == x1 ? bottom.colour[c].channel : DataChannel(SizeT<int>(kSide, kSide), r);
        const DataChannel& operand1 = r == x1 ? result : bottom.colour[c].channel;
        DataProcessingResult rec = wholeResult(result);
        DataProcessing(*blend, rec, argumentOf(operand1), argumentOf(bottom.alpha.channel),
                       argumentOf(top.colour[c].channel, topAt), argumentOf(top.alpha.channel, topAt), nullptr);
        out.colour[c] = readSamples(result);
    }
    const SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(r, x1, top.alpha.type);
    unite->setOpacity(opacity);
    DataChannel alpha(SizeT<int>(kSide, kSide), r);
    DataProcessingResult rec = wholeResult(alpha);
    DataProcessing(*unite, rec, argumentOf(bottom.alpha.channel), argumentOf(top.alpha.channel, topAt), nullptr);
    out.alpha = readSamples(alpha);
    return out;
}

// Porter-Duff source-over of straight colours in double precision, the top alpha scaled by k.
struct Over
{
    double colour, alpha;
};

// Bottom 100 with alpha 128 under top 200 with alpha 255, in 8 bits, at k = 0.5: as = 0.5, ar =
// 0.502 + 0.5 - 0.251 = 0.751, and the colour is (200 * 0.5 + 100 * 0.502 * 0.5) / 0.751 = 166.6,
// which the worked figures hold as 167. With ar = 0 there is nothing to divide by, and the
// bottom's colour is returned.
Over sourceOver(double cb, double ab, double cs, double as, double k)
{
    as *= k;
    const double ar = ab + as - ab * as;
    return {ar > 0.0 ? (cs * as + cb * ab * (1.0 - as)) / ar : cb, ar};
}

TEST(DataProcessing_blendTest, RgbaOverRgbaFollowsSourceOverForEveryMember)
{
    forEachMember([](ChannelType r, ChannelType x1, ChannelType x2, ChannelType a2) {
        // The seed comes from the four type codes, so each member repeats the same samples on
        // every run; four times TypeU8, which is -1, gives 64 + 16 + 4 + 1 = 85.
        std::mt19937 rng(unsigned(-r * 64 - x1 * 16 - x2 * 4 - a2));
        const Image bottom = makeImage(x1, x1, true, rng);
        const Image top = makeImage(x2, a2, false, rng);
        // The interpolations of an opaque bottom run in the wider colour type, so its step
        // bounds the result's accuracy along with the result's own step.
        const bool integerWorkingType = widerOf(widerOf(x1, x2), a2) != TypeF32;
        const double alphaTolerance = stepOf(TypeF32, r);
        for (float opacity : {0.0f, 0.3f, 0.5f, 1.0f}) {
            SCOPED_TRACE(typesName({r, x1, x2, a2}) + " opacity " + std::to_string(opacity));
            // An integer working type also rounds the product of opacity and top alpha before it
            // serves as a weight, so the bound takes the opacity into account.
            const double colourTolerance = opacityProductBound(stepOf(widerOf(x1, x2), r), integerWorkingType, opacity);
            const Composite got = composeOver(r, bottom, top, opacity);
            for (std::size_t i = 0; i < bottom.alpha.raw.size(); ++i) {
                const double ab = bottom.alpha.unitAt(i);
                const double as = top.alpha.unitAt(i);
                for (int c = 0; c < 3; ++c) {
                    const Over want = sourceOver(bottom.colour[c].unitAt(i), ab, top.colour[c].unitAt(i), as, opacity);
                    // Without coverage the colour is not defined.
                    if (want.alpha == 0.0)
                        continue;
                    ASSERT_NEAR(unit(r, got.colour[c][i]), want.colour, colourTolerance)
                        << "element " << i << " channel " << c << " ab " << ab << " as " << as;
                }
                // The alpha is checked even where the colour was skipped. It does not depend on
                // the colours, so zeros are passed for them.
                const Over want = sourceOver(0.0, ab, 0.0, as, opacity);
                ASSERT_NEAR(unit(r, got.alpha[i]), want.alpha, alphaTolerance) << "element " << i;
            }
        }
    });
}

TEST(DataProcessing_blendTest, DisplacedTopLandsInPlaceAndLeavesTheRestUntouched)
{
    std::mt19937 rng(37);
    const Image bottom = makeImage(TypeU8, TypeU8, true, rng);
    const Image top = makeImage(TypeU8, TypeU8, false, rng);
    // 37 is not a multiple of 64, so the tiles of top and result do not line up. -5 pushes the
    // top's first five rows out of the result and leaves the last five rows of the result
    // uncovered.
    const PointT<int> at(37, -5);
    const float opacity = 0.7f;
    Image before = bottom; // shares every tile with the bottom until the run writes
    const Composite got = composeOver(TypeU8, bottom, top, opacity, at);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::size_t i = std::size_t(y) * kSide + std::size_t(x);
            // Result element (40, 0) lies under element (3, 5) of the top.
            const int sx = x - at.x;
            const int sy = y - at.y;
            if (sx < 0 || sy < 0 || sx >= kSide || sy >= kSide) {
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(got.colour[c][i], before.colour[c].raw[i]) << x << "," << y;
                continue;
            }
            const std::size_t j = std::size_t(sy) * kSide + std::size_t(sx);
            const double ab = bottom.alpha.unitAt(i);
            const double as = top.alpha.unitAt(j);
            for (int c = 0; c < 3; ++c) {
                const Over want = sourceOver(bottom.colour[c].unitAt(i), ab, top.colour[c].unitAt(j), as, opacity);
                if (want.alpha > 0.0) {
                    ASSERT_NEAR(got.colour[c][i] / 255.0, want.colour, 1.5 / 255) << x << "," << y;
                }
            }
            ASSERT_NEAR(got.alpha[i] / 255.0, sourceOver(0, ab, 0, as, opacity).alpha, 1.0 / 255 + 1e-9);
        }
    // The columns left of the top were never visited: their tiles are still the bottom's.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(bottom.colour[c].channel.pointer_by_number(0).get(),
                  before.colour[c].channel.pointer_by_number(0).get());
}

// The bottom colour as it is before and after a run, tile for tile.
void expectBottomKept(const Image& bottom, const Image& top, float opacity)
{
    std::array<DataChannel, 3> before;
    for (int c = 0; c < 3; ++c)
        before[c] = bottom.colour[c].channel;
    composeOver(TypeU8, bottom, top, opacity);
    for (int c = 0; c < 3; ++c) {
        // Bytes first, then the tile pointers: a tile replaced by another of equal content passes
        // the first check and fails the second.
        EXPECT_EQ(readBytes(bottom.colour[c].channel), readBytes(before[c]));
        for (int t = 0; t < before[c].tileCount(); ++t)
            ASSERT_EQ(bottom.colour[c].channel.pointer_by_number(t).get(), before[c].pointer_by_number(t).get())
                << "channel " << c << " tile " << t;
    }
}

TEST(DataProcessing_blendTest, OpacityZeroChangesNothing)
{
    std::mt19937 rng(40);
    const Image bottom = makeImage(TypeU8, TypeU8, true, rng);
    const Image top = makeImage(TypeU8, TypeU8, false, rng);
    // NaN is neither below 0 nor above 1, so comparing it with the bounds alone would let it
    // through; it has to count as 0, or it would spread into the arithmetic.
    for (float opacity : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(opacity);
        expectBottomKept(bottom, top, opacity);
    }
}

TEST(DataProcessing_blendTest, TransparentTopKeepsTheBottomsTilesShared)
{
    // The bottom has transparent tiles too: there the top's colour must not replace it either.
    std::mt19937 rng(41);
    const Image bottom = makeImage(TypeU8, TypeU8, true, rng);
    Image top = makeImage(TypeU8, TypeU8, false, rng);
    top.alpha = makePlane(TypeU8, std::vector<double>(std::size_t(kSide) * kSide, 0.0));
    for (float opacity : {1.0f, 0.5f})
        expectBottomKept(bottom, top, opacity);
}

TEST(DataProcessing_blendTest, OpacityIsClampedOnceSoEveryTileSeesTheSameValue)
{
    // Bottoms of every alpha kind meet tops of every alpha kind, so uniform, copied and computed
    // pieces lie side by side; an opacity outside 0..1 must act as its bound in all of them.
    forEachMember([](ChannelType r, ChannelType x1, ChannelType x2, ChannelType a2) {
        if (r != x1)
            return;
        SCOPED_TRACE(typesName({r, x1, x2, a2}));
        std::mt19937 rng(unsigned(-r * 64 - x1 * 16 - x2 * 4 - a2) + 500u);
        const Image bottom = makeImage(x1, x1, true, rng);
        const Image top = makeImage(x2, a2, false, rng);
        auto colours = [&](float opacity) {
            Image b = bottom;
            composeOver(r, b, top, opacity);
            std::vector<unsigned char> bytes;
            for (const Plane& p : b.colour) {
                const std::vector<unsigned char> one = readBytes(p.channel);
                bytes.insert(bytes.end(), one.begin(), one.end());
            }
            return bytes;
        };
        const std::vector<unsigned char> full = colours(1.0f);
        EXPECT_EQ(colours(1.7f), full);
        EXPECT_EQ(colours(std::numeric_limits<float>::infinity()), full);
        const std::vector<unsigned char> none = colours(0.0f);
        EXPECT_EQ(colours(-0.5f), none);
        EXPECT_EQ(colours(std::numeric_limits<float>::quiet_NaN()), none);
    });
}

// One element through one computation case: a 64 x 64 tile per operand, uniform where asked
// (which is what selects the case), the result read at (0, 0).
struct OneElement
{
    ChannelType r, x1, x2, a2;
    double vx1, va1, vx2, va2;
    float opacity;
    bool uniformA1, uniformA2;
};

double blendOne(const OneElement& e, int width = 64)
{
    // The false flag leaves one odd element in each colour tile, far from (0, 0). The colours are
    // therefore not uniform, the alphas alone choose the case, and the tile is not filled with a
    // single computed value.
    const DataChannel x1 = valueChannel(e.x1, e.vx1, false);
    const DataChannel a1 = valueChannel(e.x1, e.va1, e.uniformA1);
    const DataChannel x2 = valueChannel(e.x2, e.vx2, false);
    const DataChannel a2 = valueChannel(e.a2, e.va2, e.uniformA2);
    DataChannel result(SizeT<int>(64, 64), e.r);
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_blend(e.r, e.x1, e.x1, e.x2, e.a2);
    op->setOpacity(e.opacity);
    DataProcessingResult rec = wholeResult(result);
    // 15 columns are fewer than the 16 samples of 8 bits that an SSE2 register holds, so the
    // narrow run cannot fill one from a single row.
    rec.region = RectT<int>(0, 0, width, 64);
    DataProcessing(*op, rec, argumentOf(x1), argumentOf(a1), argumentOf(x2), argumentOf(a2), nullptr);
    return readSamples(result)[0];
}

struct Figure
{
    const char* name;
    OneElement in;
    double out;
};

// Each figure over the whole width of the tile and over its first 15 columns, on both roads.
template <std::size_t N>
void expectFigures(const Figure (&cases)[N])
{
    for (const Figure& c : cases)
        for (bool scalar : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (scalar ? " scalar" : " sse2"));
            const ForceScalar road(scalar);
            EXPECT_EQ(blendOne(c.in), c.out);
            EXPECT_EQ(blendOne(c.in, 15), c.out);
        }
}

TEST(DataProcessing_blendTest, WorkedFigures)
{
    // Each row gives the types r, x1, x2, a2, the samples of x1, a1, x2, a2, the opacity, and
    // whether a1 and a2 are uniform. Opacity 1 over an opaque bottom: 10 + 240 * 64 / 255 = 70.2,
    // so 70.
    const ChannelType u8 = TypeU8, u16 = TypeU16, f32 = TypeF32;
    // The rounding decides several rows. A 16-bit alpha of 32768 comes to 127 in 8 bits (32768 /
    // 257 is 127.502), and widened again that is 127 * 257 = 32639. At 0.9999 the opacity is 65528
    // in 16 bits, and 32768 * 65528 / 65535 = 32764.4999 gives 32764. The 16-bit opaque bottom at
    // 0.5 has a weight of 32768 * 0.5 = 16384, a quarter, so 10000 + 40000 / 4 = 20000.
    const Figure cases[] = {
        // Opaque bottom, varying top alpha at 0.5: 8-bit opacity 128, weight 128.
        {"opaque bottom, opacity 0.5", {u8, u8, u8, u8, 0, 255, 255, 255, 0.5f, true, false}, 128},
        {"opaque bottom, opacity 1", {u8, u8, u8, u8, 10, 255, 250, 64, 1.0f, true, false}, 70},
        {"general", {u8, u8, u8, u8, 100, 128, 200, 255, 0.5f, false, false}, 167},
        {"both transparent keeps x1", {u8, u8, u8, u8, 77, 0, 200, 0, 0.5f, false, false}, 77},
        {"both transparent keeps x1, 16-bit", {u8, u16, u8, u8, 65535, 0, 3, 0, 1.0f, false, false}, 255},
        {"both transparent keeps x1, 16-bit half", {u8, u16, u8, u8, 32768, 0, 3, 0, 1.0f, false, false}, 127},
        // A 16-bit top alpha narrows to the colours' 8 bits at full opacity; at 0.9999 the
        // opacity product runs in 16 bits.
        {"8-bit colours, 16-bit alpha, opacity 1", {u16, u8, u8, u16, 0, 255, 255, 32768, 1.0f, true, false}, 32639},
        {"8-bit colours, 16-bit alpha, opacity 0.9999", {u16, u8, u8, u16, 0, 255, 255, 32768, 0.9999f, true, false}, 32764},
        {"uniform full top at 0.5", {u16, u8, u8, u16, 0, 255, 255, 65535, 0.5f, true, true}, 32639},
        {"16-bit weight from a float alpha", {u16, u16, u16, f32, 0, 65535, 65535, 0.5, 1.0f, true, false}, 32768},
        {"floats into 16 bits", {u16, f32, f32, f32, 0.25, 1.0, 0.75, 0.5, 1.0f, true, false}, 32768},
        {"16-bit general at opacity 1", {u16, u16, u16, u16, 1000, 30000, 50000, 20000, 1.0f, false, false}, 24993},
        {"16-bit opaque bottom", {u16, u16, u16, u16, 10000, 65535, 50000, 16384, 1.0f, true, false}, 20000},
        {"16-bit opaque bottom at 0.5", {u16, u16, u16, u16, 10000, 65535, 50000, 32768, 0.5f, true, false}, 20000},
        {"16-bit opaque bottom, uniform top at 0.5", {u16, u16, u16, u16, 10000, 65535, 50000, 32768, 0.5f, true, true}, 20000},
        // The all-8-bit member into 16 bits: 8-bit interpolation widened, float rounded directly.
        {"8-bit opaque bottom into 16 bits", {u16, u8, u8, u8, 0, 255, 100, 128, 1.0f, true, false}, 12850},
        {"8-bit bottom at 255, not uniform, into 16 bits", {u16, u8, u8, u8, 0, 255, 100, 128, 1.0f, false, false}, 12900},
        {"8-bit opaque bottom into float", {f32, u8, u8, u8, 0, 255, 255, 255, 0.5f, true, false}, double(128 * (1.0f / 255.0f))},
        {"float opaque bottom into float", {f32, f32, f32, f32, 0.0, 1.0, 1.0, 1.0, 0.5f, true, false}, 0.5},
    };
    expectFigures(cases);
}

// Saturation of float samples outside 0..1 on the way into integers, on both roads.
TEST(DataProcessing_blendTest, FloatsOutsideTheRangeSaturate)
{
    // A weight outside 0..1 would reach beyond the two colours: 1.5 would give 300 from 0 and 200,
    // more than 8 bits hold. The last row shows that the general rule limits a float result as
    // well, 2.0 to 1.0.
    const Figure cases[] = {
        // An opaque bottom at full opacity interpolates in 8 bits: a weight of 1.5 is full.
        {"weight 1.5 is full", {TypeU8, TypeU8, TypeU8, TypeF32, 0, 255, 200, 1.5, 1.0f, true, false}, 200},
        {"negative weight is 0", {TypeU8, TypeU8, TypeU8, TypeF32, 30, 255, 200, -0.5, 1.0f, true, false}, 30},
        {"NaN weight is 0", {TypeU8, TypeU8, TypeU8, TypeF32, 30, 255, 200, std::nan(""), 1.0f, true, false}, 30},
        {"colour above 1 into 16 bits", {TypeU16, TypeF32, TypeF32, TypeF32, 0.0, 1.0, 1.5, 1.0, 1.0f, true, false}, 65535},
        {"colour above 1 through the general rule", {TypeF32, TypeF32, TypeF32, TypeF32, 0.0, 0.5, 2.0, 1.0, 1.0f, false, false}, 1.0},
    };
    expectFigures(cases);
}

TEST(DataProcessing_blendTest, AComputationWithoutADecisionRunsTheGeneralRule)
{
    // A decision for an opaque bottom prepares the 8-bit interpolation for the next computation
    // only; the one after it computes in float and rounds straight into 16 bits.
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_blend(TypeU16, TypeU8, TypeU8, TypeU8, TypeU8);
    const unsigned char x1 = 0, a1 = 255, x2 = 100, a2 = 128;
    const SizeT<int> one(1, 1);
    unsigned short out = 0;
    // Only a1 is passed as uniform and full; a null pointer stands for an operand that varies. The
    // call returns the code and also leaves its choice for the next process4, so it has to come
    // directly before it.
    EXPECT_EQ(op->checkMonotone4(nullptr, &a1, nullptr, nullptr), TileProcess);
    op->process4(&out, &x1, &a1, &x2, &a2, &one, 0);
    // 100 * 128 / 255 = 50.196, rounded to 50 in 8 bits and widened by 257. The opacity was not
    // set, and these are the figures of full opacity.
    EXPECT_EQ(out, 12850);
    op->process4(&out, &x1, &a1, &x2, &a2, &one, 0);
    // The choice is used up, so 50.196 * 257 = 12900.4 is rounded once, in 16 bits. If the choice
    // outlived its computation, this would be 12850 again.
    EXPECT_EQ(out, 12900);
}

TEST(DataProcessing_blendTest, TileDecisions)
{
    const unsigned char zero = 0, full = 255, mid = 128, value = 50;
    struct Case
    {
        const char* name;
        float opacity;
        const void *x1, *a1, *x2, *a2;
        // The number of the operand to copy, 1 for x1 and 3 for x2, or one of the tile constants.
        // Where two decisions apply, the top's comes first: a transparent bottom gives 1 and not 3
        // when the top is transparent too or the opacity is 0.
        int code;
    } cases[] = {
        {"opacity 0 copies the bottom", 0.0f, nullptr, &zero, nullptr, &full, 1},
        {"opacity 0.001 is 0 in 8 bits", 0.001f, nullptr, nullptr, nullptr, nullptr, 1},
        {"transparent bottom copies the top", 0.5f, nullptr, &zero, nullptr, nullptr, 3},
        {"transparent top keeps the bottom", 0.5f, nullptr, nullptr, nullptr, &zero, 1},
        {"transparent over transparent keeps the bottom", 0.5f, nullptr, &zero, nullptr, &zero, 1},
        {"opaque top at full opacity copies the top", 1.0f, nullptr, &mid, nullptr, &full, 3},
        {"opaque top at 0.999 (255 in 8 bits)", 0.999f, nullptr, nullptr, nullptr, &full, 3},
        {"opaque top at 0.99", 0.99f, nullptr, nullptr, nullptr, &full, TileProcess},
        {"all uniform", 0.7f, &value, &mid, &value, &mid, TileUniform},
        {"opaque bottom, uniform colours", 0.5f, &value, &full, &value, &full, TileUniform},
        {"opaque bottom, varying colour", 1.0f, nullptr, &full, &value, &mid, TileProcess},
        {"nothing uniform", 0.5f, nullptr, nullptr, nullptr, nullptr, TileProcess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<BaseDataProcessing> op = GetDataProcessing_blend(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
        // The decision uses the opacity rounded to 8 bits: 0.001 * 255 = 0.26 counts as 0 and
        // 0.999 * 255 = 254.7 as full, but 0.99 * 255 = 252.45 is 252, so an opaque top has to be
        // computed.
        op->setOpacity(c.opacity);
        EXPECT_EQ(op->checkMonotone4(c.x1, c.a1, c.x2, c.a2), c.code);
        const SizeT<int> one(1, 1);
        unsigned char out;
        op->process4(&out, &value, &mid, &value, &mid, &one, 0); // consumes the case
    }
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_blend(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
    // The check is forced where the 8-bit opacity is 0 or 255, with values outside 0..1 taken as
    // their bound: -3 counts as 0 and 7 as 255. In the loop after this one, 0.003 * 255 = 0.77
    // rounds to 1 and is not forced.
    for (float opacity : {0.0f, 1.0f, 0.999f, -3.0f, 7.0f}) {
        op->setOpacity(opacity);
        EXPECT_TRUE(op->forceMonotoneCheck()) << opacity;
    }
    for (float opacity : {0.5f, 0.99f, 0.003f}) {
        op->setOpacity(opacity);
        EXPECT_FALSE(op->forceMonotoneCheck()) << opacity;
    }
}

TEST(DataProcessing_blendTest, ScalarAndSse2RoadsGiveTheSameBytes)
{
    expectRoadsAgree(kBlend, {1.0f, 0.6f, 0.0f});
}

TEST(DataProcessing_blendTest, FactoryMakesEveryMemberAndRefusesOtherTypes)
{
    expectEveryMemberMade(kBlend, [](BaseDataProcessing& op) {
        EXPECT_FALSE(op.inverted);
        // The setter stores the value as given; the limit to 0..1 is applied only where the
        // opacity is used.
        op.setOpacity(1.7f);
        EXPECT_EQ(op.opacity, 1.7f);
    });

    // Declared outside the block so that the messages outlive the capture.
    QStringList lines;
    {
        const Nurvo::Test::MessageCapture log;
        EXPECT_FALSE(GetDataProcessing_blend(0, TypeU8, TypeU8, TypeU8, TypeU8));
        EXPECT_FALSE(GetDataProcessing_blend(TypeU8, TypeF64, TypeF64, TypeU8, TypeU8));
        EXPECT_FALSE(GetDataProcessing_blend(TypeU8, TypeU8, TypeU8, TypeU16, 1));
        lines = log.Messages();
    }
    ASSERT_EQ(lines.size(), 3);
    // The numbers are the result type, the bottom's type and the top's colour type. The alpha type
    // 1 passed in the third call does not appear in its message.
    EXPECT_EQ(lines[0], "( 0, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(lines[1], "( -1, -4, -1 ) unsupported parameters type\n");
    EXPECT_EQ(lines[2], "( -1, -1, -2 ) unsupported parameters type\n");
}

TEST(DataProcessing_blendTest, BottomColourAndAlphaOfTwoTypesEndTheProgram)
{
    // EXPECT_DEATH runs the call in a child process, so the failed assertion ends only that
    // process, and matches its error output against the text.
    EXPECT_DEATH(GetDataProcessing_blend(TypeU8, TypeU8, TypeU16, TypeU8, TypeU8),
                 "Assert x1 channelType same as a1 channelType");
}

} // namespace
