/*
 * Checks a five-operand mix in which colours x1 and x2 under alphas a1 and a2 blend by t, the mask
 * times the opacity, as (x2·a2·t + x1·a1·(1 - t)) / (a2·t + a1·(1 - t)). Whole images go through
 * mixImages, which pairs that operator with the three-operand one for alpha, and single figures go
 * through mixOne. Other tests call the operator directly, to reach the element rule or the tile
 * decision alone. An operator gets its opacity through setOpacity before it runs or is asked for a
 * decision.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/BlendOperatorsTestSupport.h"
#include "common/MessageCapture.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace BlendTest;

namespace {

// Image 1 mixed towards image 2 by the mask times the opacity the way a masked group composes:
// the five-operand mix for each colour channel and the three-operand interpolation for the
// alpha, each in place in image 1 when the types allow.
struct Mix
{
    std::array<std::vector<double>, 3> colour;
    std::vector<double> alpha;
    std::array<DataChannel, 3> colourChannels;
};

// Makes both operators for one type combination, runs the colour one once per channel and the
// alpha one once, and reads every result back as raw samples. The inputs are const; when r equals
// t1 the work happens in a copy of image 1's channel.
Mix mixImages(ChannelType r, const Image& first, const Image& second, const Plane& mask, float opacity)
{
    Mix out;
    const ChannelType t1 = first.alpha.type;
    const ChannelType t2 = second.alpha.type;
    const SmartPtr<BaseDataProcessing> colour = GetDataProcessing_ipol5(r, t1, t2, mask.type);
    const SmartPtr<BaseDataProcessing> alpha = GetDataProcessing_ipol3(r, t1, t2, mask.type);
    // A function that returns a value cannot use ASSERT, so the failure is recorded here and the
    // return below keeps a null operator from being used.
    EXPECT_TRUE(colour && alpha);
    if (!colour || !alpha)
        return out;
    colour->setOpacity(opacity);
    alpha->setOpacity(opacity);
    for (int c = 0; c < 3; ++c) {
        DataChannel result = r == t1 ? first.colour[c].channel : DataChannel(SizeT<int>(kSide, kSide), r);
        // This must be a reference: in place, operand 1 and the result are then the same channel
        // object, which is the case to be covered. For any other result type the operand stays
        // image 1's own channel and the result is a new one.
        const DataChannel& x1 = r == t1 ? result : first.colour[c].channel;
        DataProcessingResult rec = wholeResult(result);
        // The operand order is x1, a1, x2, a2, mask. The alpha is image 1's original one in each
        // pass, because the colours have to be weighted by the alpha from before the mix.
        DataProcessing(*colour, rec, argumentOf(x1), argumentOf(first.alpha.channel),
                       argumentOf(second.colour[c].channel), argumentOf(second.alpha.channel),
                       argumentOf(mask.channel), nullptr);
        out.colour[c] = readSamples(result);
        out.colourChannels[c] = result;
    }
    // The alpha result has its own channel, so first.alpha still holds the old values afterwards
    // and the tests can compute their reference from it.
    DataChannel result = r == t1 ? first.alpha.channel : DataChannel(SizeT<int>(kSide, kSide), r);
    const DataChannel& a1 = r == t1 ? result : first.alpha.channel;
    DataProcessingResult rec = wholeResult(result);
    DataProcessing(*alpha, rec, argumentOf(a1), argumentOf(second.alpha.channel), argumentOf(mask.channel), nullptr);
    out.alpha = readSamples(result);
    return out;
}

TEST(DataProcessing_ipol5Test, GradientMaskMixOfTwoRgbaImagesFollowsTheFormulaForEveryMember)
{
    forEachMember([](ChannelType r, ChannelType t1, ChannelType t2, ChannelType m) {
        // The type codes run from -1 to -3 here, so the weights 64, 16, 4 and 1 give each
        // combination its own seed. Four 8-bit types give 64 + 16 + 4 + 1 + 9 = 94, and a failure
        // repeats with the same images.
        std::mt19937 rng(unsigned(-r * 64 - t1 * 16 - t2 * 4 - m) + 9u);
        const Image first = makeImage(t1, t1, true, rng);
        const Image second = makeImage(t2, t2, false, rng);
        const Plane mask = gradientMask(m);
        // Two steps of the result for the colour; the alpha interpolates in the wider alpha type.
        const double colourTolerance = r == TypeF32 ? 2e-6 : 2.0 / maxOf(r) + 1e-9;
        // The mask type counts here as well, although the alpha step below is taken from the two
        // alpha types only: a float mask over 8-bit alphas makes this false.
        const bool integerWorkingType = widerOf(widerOf(t1, t2), m) != TypeF32;
        for (float opacity : {1.0f, 0.5f, 0.3f}) {
            SCOPED_TRACE(typesName({r, t1, t2, m}) + " opacity " + std::to_string(opacity));
            const double alphaTolerance = opacityProductBound(stepOf(widerOf(t1, t2), r), integerWorkingType, opacity);
            const Mix got = mixImages(r, first, second, mask, opacity);
            for (std::size_t i = 0; i < got.alpha.size(); ++i) {
                const double t = mask.unitAt(i) * double(opacity);
                const double a1 = first.alpha.unitAt(i);
                const double a2 = second.alpha.unitAt(i);
                // The mixed alpha is also the divisor of the colour formula. It is zero when both
                // weighted alphas vanish, for example with t = 1 over a2 = 0.
                const double d = a2 * t + a1 * (1.0 - t);
                ASSERT_NEAR(unit(r, got.alpha[i]), d, alphaTolerance) << "element " << i << " t " << t;
                // Without coverage the colour is not defined.
                if (d == 0.0)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    const double x1 = first.colour[c].unitAt(i);
                    const double x2 = second.colour[c].unitAt(i);
                    // With x1 = 0, a1 = 1, x2 = 1, a2 = 0.2 and t = 128 / 255, d is 0.1004 +
                    // 0.4980 = 0.5984 and the colour is 0.1004 / 0.5984 = 0.1678, or 43 in 8 bits.
                    const double want = (x2 * a2 * t + x1 * a1 * (1.0 - t)) / d;
                    ASSERT_NEAR(unit(r, got.colour[c][i]), want, colourTolerance)
                        << "element " << i << " channel " << c << " t " << t << " a1 " << a1 << " a2 " << a2;
                }
            }
        }
    });
}

// A sample converted to the result type as the engine's copies convert it.
double converted(ChannelType r, const Plane& p, std::size_t i)
{
    unsigned char in[8];
    unsigned char out[8];
    storeSample(p.type, p.raw[i], in);
    convertMemory(out, in, r, p.type, 1);
    return loadSample(r, out);
}

// At opacity 1 these masks make t exactly 0 or 1, so the colours are compared for equality with a
// plain type conversion of the chosen image, including elements whose alpha is zero.
TEST(DataProcessing_ipol5Test, MaskZeroGivesTheFirstImageAndAFullMaskTheSecond)
{
    forEachMember([](ChannelType r, ChannelType t1, ChannelType t2, ChannelType m) {
        SCOPED_TRACE(typesName({r, t1, t2, m}));
        std::mt19937 rng(unsigned(-r * 64 - t1 * 16 - t2 * 4 - m) + 10u);
        const Image first = makeImage(t1, t1, true, rng);
        const Image second = makeImage(t2, t2, false, rng);
        for (double value : {0.0, maxOf(m)}) {
            // Varying mask tiles as well as uniform ones: the elements decide there.
            std::vector<double> raw(std::size_t(kSide) * kSide, value);
            // Puts the opposite mask value into column 5 of the first 64 rows, which makes the top
            // left tile vary while the others stay uniform. The loop below skips those elements,
            // since they take the other image.
            for (int y = 0; y < 64; ++y)
                raw[std::size_t(y) * kSide + 5] = maxOf(m) - value;
            const Plane mask = makePlane(m, raw);
            const Mix got = mixImages(r, first, second, mask, 1.0f);
            const Image& from = value == 0.0 ? first : second;
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] != value)
                    continue;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(got.colour[c][i], converted(r, from.colour[c], i)) << "element " << i;
                // The alpha computed into another type passes through the pair type (see the
                // interpolation's own test); in place it is exact too.
                ASSERT_LE(std::fabs(got.alpha[i] - converted(r, from.alpha, i)), r == t1 ? 0.0 : maxOf(r) * stepOf(r, r))
                    << "element " << i;
            }
        }
    });
}

TEST(DataProcessing_ipol5Test, OpacityZeroLeavesTheFirstImageUnchanged)
{
    // Colours under alphas of 1 to 3 are where premultiplied arithmetic loses them.
    std::mt19937 rng(12);
    Image first = makeImage(TypeU8, TypeU8, true, rng);
    std::vector<double> lowAlpha(std::size_t(kSide) * kSide);
    for (double& v : lowAlpha)
        v = std::uniform_int_distribution<int>(1, 3)(rng);
    // Only the alpha is replaced, so the colours keep their full range. Stored premultiplied in 8
    // bits, a colour of 200 under alpha 3 would become 2 and come back as 170.
    first.alpha = makePlane(TypeU8, lowAlpha);
    const Image second = makeImage(TypeU8, TypeU8, false, rng);
    const Plane mask = gradientMask(TypeU8);
    std::array<DataChannel, 3> before;
    for (int c = 0; c < 3; ++c)
        before[c] = first.colour[c].channel;
    const Mix got = mixImages(TypeU8, first, second, mask, 0.0f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(got.colour[c], first.colour[c].raw);
        for (int t = 0; t < before[c].tileCount(); ++t)
            ASSERT_EQ(first.colour[c].channel.pointer_by_number(t).get(), before[c].pointer_by_number(t).get());
    }
    EXPECT_EQ(got.alpha, lowAlpha);

    // The element rule itself, as a computation without a decision meets it.
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol5(TypeU8, TypeU8, TypeU8, TypeU8);
    // Calling process5 directly goes past the engine's tile decision, so the arithmetic itself has
    // to return x1 at opacity 0.
    op->setOpacity(0.0f);
    const SizeT<int> row(64, 1);
    unsigned char x1[64], a1[64], x2[64], a2[64], m[64], out[64];
    for (int i = 0; i < 64; ++i) {
        x1[i] = static_cast<unsigned char>(i * 4 + 1);
        a1[i] = static_cast<unsigned char>(1 + i % 3);
        // The second image and the mask are strong on purpose: if the opacity were ignored, t
        // would be 1 and every output 255, while x1 runs from 1 to 253.
        x2[i] = 255;
        a2[i] = 200;
        m[i] = 255;
    }
    op->process5(out, x1, a1, x2, a2, m, &row, 0);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 64), std::vector<unsigned char>(x1, x1 + 64));
}

// The element at (0, 0) of a run over 64 x 64 operands that are not uniform.
struct OneMix
{
    ChannelType r, t1, t2, m;
    // Raw samples in the range of their own type: x1 and a1 in t1, x2 and a2 in t2, the mask in m.
    // Half is thus 0.5 for a float but about 128 for 8 bits.
    double x1, a1, x2, a2, mask;
    float opacity;
};

// Builds the five operands, runs the operator into a separate result channel and returns one raw
// sample in the result type. The operand channels hold a differing element as well, so only the
// first sample stands for the figures given.
double mixOne(const OneMix& e)
{
    const DataChannel x1 = valueChannel(e.t1, e.x1, false);
    const DataChannel a1 = valueChannel(e.t1, e.a1, false);
    const DataChannel x2 = valueChannel(e.t2, e.x2, false);
    const DataChannel a2 = valueChannel(e.t2, e.a2, false);
    const DataChannel m = valueChannel(e.m, e.mask, false);
    DataChannel result(SizeT<int>(64, 64), e.r);
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol5(e.r, e.t1, e.t2, e.m);
    op->setOpacity(e.opacity);
    DataProcessingResult rec = wholeResult(result);
    DataProcessing(*op, rec, argumentOf(x1), argumentOf(a1), argumentOf(x2), argumentOf(a2), argumentOf(m), nullptr);
    return readSamples(result)[0];
}

TEST(DataProcessing_ipol5Test, WorkedFigures)
{
    const ChannelType u8 = TypeU8, u16 = TypeU16, f32 = TypeF32;
    // Expected values are raw samples of the result type. For the 16-bit row, t = 40000 / 65535 ·
    // 0.75 = 0.4578 and a2 has the same value, so the weights are 0.2096 and 0.5422 and the colour
    // is 11019.9 / 0.7518 = 14658.
    struct Case
    {
        const char* name;
        OneMix in;
        double out;
    } cases[] = {
        {"mask 128", {u8, u8, u8, u8, 0, 255, 255, 51, 128, 1.0f}, 43},
        {"mask 0 gives x1 whatever the alphas", {u8, u8, u8, u8, 77, 0, 255, 0, 0, 1.0f}, 77},
        {"full mask gives x2 even where it is transparent", {u8, u8, u8, u8, 77, 200, 99, 0, 255, 1.0f}, 99},
        {"transparent second image keeps x1", {u8, u8, u8, u8, 77, 200, 99, 0, 128, 1.0f}, 77},
        {"transparent first image takes x2", {u8, u8, u8, u8, 77, 0, 99, 10, 1, 1.0f}, 99},
        // Colours keep their accuracy under low alphas: a colour mixed with itself stays.
        {"one colour under alpha 3", {u8, u8, u8, u8, 200, 3, 200, 3, 128, 1.0f}, 200},
        // (40 * 2t + 200 * (1 - t)) / (2t + (1 - t)) with t = 128 / 255.
        {"low alphas", {u8, u8, u8, u8, 200, 1, 40, 2, 128, 1.0f}, 93},
        // Rounding never lifts the result above full.
        {"full colours", {u8, u8, u8, u8, 255, 146, 255, 66, 31, 1.0f}, 255},
        {"mask 128 at 1 and 255 at 0.5", {u8, u8, u8, u8, 0, 255, 255, 255, 128, 1.0f}, 128},
        {"mask 255 at 0.5", {u8, u8, u8, u8, 0, 255, 255, 255, 255, 0.5f}, 128},
        {"16-bit", {u16, u16, u16, u16, 1000, 65535, 50000, 30000, 40000, 0.75f}, 14658},
        {"8-bit into 16 bits", {u16, u8, u8, u8, 0, 255, 255, 128, 255, 0.5f}, 21902},
        {"floats into 16 bits", {u16, f32, f32, f32, 0.25, 0.5, 0.75, 0.5, 0.5, 1.0f}, 32768},
        {"8-bit into float", {f32, u8, u8, u8, 0, 255, 255, 255, 128, 1.0f}, double(128 * (1.0f / 255.0f))},
        {"full 16-bit x2 into float", {f32, u8, u16, u8, 0, 255, 65535, 0, 255, 1.0f}, 1.0},
        {"opacity 1.5 acts as 1", {u8, u8, u8, u8, 0, 255, 200, 255, 255, 1.5f}, 200},
        {"NaN opacity acts as 0", {u8, u8, u8, u8, 10, 1, 200, 255, 255, std::numeric_limits<float>::quiet_NaN()}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact, without a tolerance. The row from 8 bits into float therefore
        // writes its figure as a single-precision product, which the result has to match to the
        // last bit.
        EXPECT_EQ(mixOne(c.in), c.out);
    }
}

// Asks checkMonotone5 for its verdict without running any pixels. The mixed operand types also
// show that uniform values are compared across types and not as raw numbers.
TEST(DataProcessing_ipol5Test, TileDecisions)
{
    const unsigned char zero = 0, full = 255, mid = 100, one = 1;
    // These are the 8-bit values 0, 1 and 100 times 257, so each pair stands for the same unit
    // value.
    const unsigned short wideZero = 0, wideOne = 257, wideMid = 25700;
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol5(TypeU8, TypeU8, TypeU16, TypeU8);
    struct Case
    {
        const char* name;
        float opacity;
        // A pointer gives the value of an operand that is uniform over the tile; null means that
        // the operand varies.
        const void *x1, *a1, *x2, *a2, *m;
        // 1 and 3 are the places of x1 and x2 in the operand list and mean a copy of that operand.
        // TileProcess leaves the work to the elements, and TileUniform is expected when all five
        // values are known but none can simply be copied.
        int code;
    } cases[] = {
        {"mask 0 copies x1", 1.0f, nullptr, nullptr, nullptr, nullptr, &zero, 1},
        {"opacity 0 copies x1", 0.0f, nullptr, nullptr, nullptr, nullptr, &mid, 1},
        {"negative opacity copies x1", -1.0f, nullptr, nullptr, nullptr, nullptr, nullptr, 1},
        {"full mask at opacity 1 copies x2", 1.0f, nullptr, &zero, nullptr, &wideZero, &full, 3},
        {"full mask below opacity 1, transparent second", 0.999f, nullptr, nullptr, nullptr, &wideZero, &full, 1},
        {"transparent first copies x2", 0.5f, nullptr, &zero, nullptr, &wideMid, &mid, 3},
        // Copies only where every element would give the copied operand: a full mask element
        // gives x2 over a transparent second image, a transparent second element x1 under a
        // transparent first image.
        {"transparent second, varying mask at opacity 1", 1.0f, nullptr, nullptr, nullptr, &wideZero, nullptr, TileProcess},
        {"transparent second, varying mask below opacity 1", 0.9f, nullptr, nullptr, nullptr, &wideZero, nullptr, 1},
        {"transparent first, varying second alpha", 0.5f, nullptr, &zero, nullptr, nullptr, &mid, TileProcess},
        // 8-bit 1 and 16-bit 257 are one value in an 8-bit result.
        {"equal colours copy x1", 0.5f, &one, nullptr, &wideOne, nullptr, nullptr, 1},
        {"all uniform", 0.5f, &one, &mid, &wideMid, &wideMid, &mid, TileUniform},
        {"a varying operand", 0.5f, &one, &mid, &wideMid, nullptr, &mid, TileProcess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One operator serves all rows, so the opacity has to be set anew before each question.
        op->setOpacity(c.opacity);
        EXPECT_EQ(op->checkMonotone5(c.x1, c.a1, c.x2, c.a2, c.m), c.code);
    }
    // At opacity 0 the verdict needs no uniform operand, so the operator has to ask for the check
    // even on a tile where everything varies. At 0.5 such a tile offers nothing to decide.
    op->setOpacity(0.0f);
    EXPECT_TRUE(op->forceMonotoneCheck());
    op->setOpacity(0.5f);
    EXPECT_FALSE(op->forceMonotoneCheck());
}

TEST(DataProcessing_ipol5Test, ScalarAndSse2RoadsGiveTheSameBytes)
{
    // At 1 the mask alone sets t and can reach the exact x2 case; at 0.6 t stays at or below 0.6,
    // so both images keep a share.
    expectRoadsAgree(kIpol5, {1.0f, 0.6f});
}

TEST(DataProcessing_ipol5Test, FactoryMakesEveryMemberAndRefusesOtherTypes)
{
    expectEveryMemberMade(kIpol5, [](BaseDataProcessing&) {});
    QStringList lines;
    {
        // The capture starts after the successful members were made and lasts to the end of this
        // block, so it sees the three refusals alone. The lines are copied out while it is still
        // alive.
        const Nurvo::Test::MessageCapture log;
        EXPECT_FALSE(GetDataProcessing_ipol5(0, TypeU8, TypeU8, TypeU8));
        EXPECT_FALSE(GetDataProcessing_ipol5(TypeU8, TypeU8, TypeU8, 0));
        EXPECT_FALSE(GetDataProcessing_ipol5(TypeF32, TypeU16, TypeF64, TypeU8));
        lines = log.Messages();
    }
    // Stops the test before the indexing below if a refusal logged nothing or logged twice.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "( 0, -1, -1 ) unsupported parameters type\n");
    // The message names the result and the two image types but not the mask type, so a refused
    // mask shows three valid codes.
    EXPECT_EQ(lines[1], "( -1, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(lines[2], "( -3, -2, -4 ) unsupported parameters type\n");
}

} // namespace
