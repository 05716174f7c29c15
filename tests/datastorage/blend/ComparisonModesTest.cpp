// Difference, Exclusion, Subtract and Divide: worked values bit for bit on both roads (an element
// alone takes the scalar road, sixteen take the SSE2 one), values outside 0..1 among them, the
// exact results of opaque layers, and the factories' refusals.

#include "datastorage/blend/CombinerTestSupport.h"

#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace CombinerTest;

namespace {

// Checks four modes against literal results, then against integer rules over many opaque pairs,
// and finally checks what their factories do with bad types. The worked tables go through
// expectCases, which varies how an element is grouped with others; the later tests build operators
// themselves and fill whole buffers. Those tests leave opacity alone, so their wants rest on a new
// operator starting at opacity 1. In the type constants the result type is listed first, although
// the names put the operands first.
constexpr Types kU8ToU16{TypeU16, TypeU8, TypeU8, TypeU8};
constexpr Types kU8ToF32{TypeF32, TypeU8, TypeU8, TypeU8};
constexpr Types kF32ToU8{TypeU8, TypeF32, TypeF32, TypeF32};

// The blend term is the distance between the colours, which complementing both leaves unchanged.
// For opaque layers inverted therefore gives full scale minus the plain result: 30 and 200 give
// 170, and inverted 255 - 170 = 85.
TEST(ComparisonModesTest, DifferenceWorkedValues)
{
    // Under a partial top alpha the bottom colour and the blend term are mixed: 200 under 50 at
    // alpha 128 is 0.498 * 200 + 0.502 * 150 = 174.9, stored as 175. Negative colours keep their
    // distance, so -0.5 and 0.25 give 0.75. Where one alpha is 0, the other layer's colour comes
    // out unblended.
    const Case cases[] = {
        {&kDifference, kU8, 200, 255, 100, 128, 1.0f, false, 150},
        // The complemented colours 55 and 155 give 77.500008 before the complement.
        {&kDifference, kU8, 200, 255, 100, 128, 1.0f, true, 177},
        {&kDifference, kU8, 200, 255, 100, 128, 0.5f, false, 175},
        {&kDifference, kU8, 30, 255, 200, 255, 1.0f, false, 170},
        {&kDifference, kU8, 30, 255, 200, 255, 1.0f, true, 85},
        {&kDifference, kU8, 100, 51, 200, 204, 0.75f, false, 171},
        {&kDifference, kU8, 100, 51, 200, 204, 0.75f, true, 180},
        {&kDifference, kU8, 200, 255, 50, 128, 1.0f, false, 175},
        {&kDifference, kU8, 200, 255, 50, 128, 1.0f, true, 152},
        {&kDifference, kU8, 200, 128, 50, 255, 1.0f, false, 100},
        {&kDifference, kU8, 200, 128, 50, 255, 1.0f, true, 78},
        {&kDifference, kU8, 200, 0, 100, 128, 1.0f, false, 100},
        {&kDifference, kU8, 200, 128, 100, 0, 1.0f, false, 200},
        {&kDifference, kU8, 255, 255, 0, 255, 1.0f, false, 255},
        {&kDifference, kU8, 255, 255, 0, 255, 1.0f, true, 0},
        {&kDifference, kU8, 90, 255, 90, 255, 1.0f, true, 255},
        {&kDifference, kU8ToU16, 200, 255, 100, 255, 0.5f, false, 150 * 257},
        {&kDifference, kU8ToU16, 200, 255, 100, 255, 0.5f, true, 65535 - 19918},
        {&kDifference, kU16, 300, 65535, 200, 65535, 1.0f, true, 65535 - 100},
        {&kDifference, kU8ToF32, 200, 255, 50, 128, 1.0f, false, 0.6858902},
        {&kDifference, kU8ToF32, 200, 255, 50, 128, 1.0f, true, 0.59730864},
        {&kDifference, kU8ToF32, 200, 128, 50, 255, 1.0f, false, 0.39292589},
        {&kDifference, kF32, 0.8, 1, 0.2, 1, 1.0f, false, 0.60000002},
        {&kDifference, kF32, 0.8, 1, 0.2, 1, 1.0f, true, 0.39999998},
        {&kDifference, kF32, 0.8, 0.5, 0.2, 0.5, 1.0f, false, 0.53333336},
        {&kDifference, kF32, 0.8, 0.5, 0.2, 0.5, 1.0f, true, 0.46666664},
        {&kDifference, kF32, 0.75, 1, 0.25, 1, 1.0f, true, 0.5},
        {&kDifference, kF32, -0.5, 1, 0.25, 1, 1.0f, false, 0.75},
        {&kDifference, kF32, -1, 1, -1, 0.5, 1.0f, false, -0.5},
        {&kDifference, kF32, -1, 1, -1, 0.5, 1.0f, true, 0.0},
        // A negative top alpha: the cross products decide, not the general form (which gives 0.1).
        {&kDifference, kF32, 0.2, 1, 0.6, -0.5, 1.0f, false, 0.5},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// The blend term is cb + cs - 2 * cb * cs in unit values. It too is unchanged when both colours
// are complemented, so opaque inverted results are the complement of the plain ones apart from
// rounding.
TEST(ComparisonModesTest, ExclusionWorkedValues)
{
    // In bytes, 90 with itself gives 180 - 2 * 8100 / 255 = 116.5, stored as 116. Colours above 1
    // can push the term to either side of the range: 0 and 1.5 give 1.5, stored as 255 in a byte,
    // and 1 and 1.5 give -0.5.
    const Case cases[] = {
        {&kExclusion, kU8, 200, 255, 50, 128, 1.0f, false, 186},
        {&kExclusion, kU8, 200, 255, 50, 128, 1.0f, true, 141},
        {&kExclusion, kU8ToU16, 200, 255, 50, 128, 1.0f, false, 47732},
        {&kExclusion, kU8ToU16, 200, 255, 50, 128, 1.0f, true, 36362},
        {&kExclusion, kU8ToF32, 200, 255, 50, 128, 1.0f, false, 0.728347421},
        {&kExclusion, kU8ToF32, 200, 255, 50, 128, 1.0f, true, 0.554851413},
        {&kExclusion, kU8, 90, 255, 90, 255, 1.0f, false, 116},
        {&kExclusion, kU8, 128, 255, 77, 255, 1.0f, false, 128},
        {&kExclusion, kU8, 200, 255, 50, 255, 1.0f, false, 172},
        {&kExclusion, kU8, 200, 255, 50, 255, 1.0f, true, 83},
        {&kExclusion, kU8, 200, 255, 50, 255, 0.5f, false, 186},
        {&kExclusion, kU8, 128, 255, 128, 255, 1.0f, false, 127},
        {&kExclusion, kU8, 128, 255, 128, 255, 1.0f, true, 128},
        {&kExclusion, kU8ToU16, 200, 128, 50, 255, 1.0f, false, 28533},
        // One code off the complement of the plain 14072.
        {&kExclusion, kU8ToU16, 3, 255, 53, 255, 1.0f, false, 14072},
        {&kExclusion, kU8ToU16, 3, 255, 53, 255, 1.0f, true, 65535 - 14071},
        {&kExclusion, kU8ToF32, 64, 255, 255, 255, 1.0f, false, 0.749019563},
        {&kExclusion, kU8ToF32, 200, 0, 50, 128, 1.0f, true, 0.19607836},
        {&kExclusion, kF32, 0.8, 1, 0.2, 1, 1.0f, false, 0.679999948},
        {&kExclusion, kF32, 0.8, 1, 0.2, 1, 1.0f, true, 0.319999993},
        {&kExclusion, kF32, 0.5, 1, 0.3, 1, 1.0f, true, 0.49999994},
        {&kExclusion, kF32, 0.25, 1, 1.25, 1, 1.0f, false, 0.875},
        {&kExclusion, kF32, 0.25, 1, 1.25, 1, 1.0f, true, 0.125},
        {&kExclusion, kF32ToU8, 0.25, 1, 1.25, 1, 1.0f, false, 223},
        {&kExclusion, kF32ToU8, 0, 1, 1.5, 1, 1.0f, false, 255},
        // Below 0 (B = -0.5): kept in a float result, saturated into an integer one, where the
        // composite's arithmetic would wrap -127.5 to the byte 128.
        {&kExclusion, kF32, 1.0, 1, 1.5, 1, 1.0f, false, -0.5},
        {&kExclusion, kF32, 1.0, 1, 1.5, 1, 1.0f, true, 1.5},
        {&kExclusion, kF32ToU8, 1.0, 1, 1.5, 1, 1.0f, false, 0},
        {&kExclusion, kF32ToU8, 1.0, 1, 1.5, 1, 1.0f, true, 255},
        {&kExclusion, {TypeU16, TypeF32, TypeF32, TypeF32}, 1.0, 1, 1.5, 1, 1.0f, false, 0},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Subtract is not symmetric, and complementing swaps the roles of the colours: inverted gives full
// scale minus max(cs - cb, 0). So 200 under 50 gives 150 plain but 255 inverted.
TEST(ComparisonModesTest, SubtractWorkedValues)
{
    // For 50 under 200 with inverted, the complements are 205 and 55, their difference is 150, and
    // 255 - 150 = 105. The term stops at 0, so 0.25 under 0.75 gives 0, and the result stops at 1,
    // so 2.5 under 0.5 gives 1.
    const Case cases[] = {
        {&kSubtract, kU8, 200, 255, 50, 255, 1.0f, false, 150},
        {&kSubtract, kU8, 200, 255, 50, 255, 1.0f, true, 255},
        {&kSubtract, kU8, 200, 255, 50, 128, 1.0f, false, 175},
        {&kSubtract, kU8, 200, 255, 50, 128, 1.0f, true, 228},
        {&kSubtract, kU8ToU16, 200, 255, 50, 128, 1.0f, false, 44950},
        {&kSubtract, kU8ToU16, 200, 255, 50, 128, 1.0f, true, 58495},
        {&kSubtract, kU8, 200, 255, 50, 255, 0.5f, true, 227},
        {&kSubtract, kU8, 100, 51, 30, 204, 0.75f, false, 45},
        {&kSubtract, kU8, 100, 51, 30, 204, 0.75f, true, 78},
        {&kSubtract, kU8ToU16, 100, 51, 30, 204, 0.75f, false, 11641},
        {&kSubtract, kU8ToU16, 100, 51, 30, 204, 0.75f, true, 20031},
        {&kSubtract, kU8, 50, 255, 200, 255, 1.0f, true, 105},
        {&kSubtract, kU8, 200, 128, 50, 255, 1.0f, true, 153},
        {&kSubtract, kU8, 0, 255, 255, 255, 1.0f, true, 0},
        // The grouping of the numerator shows in these: another order is one step off.
        {&kSubtract, kU8, 126, 66, 66, 170, 1.0f, false, 72},
        {&kSubtract, kU8, 168, 120, 228, 136, 1.0f, false, 135},
        {&kSubtract, kU8, 207, 23, 59, 221, 0.9f, false, 70},
        {&kSubtract, kU8, 255, 199, 92, 53, 0.9f, false, 230},
        {&kSubtract, kU8, 235, 204, 160, 124, 1.0f, false, 158},
        // Rounding ties at opacity 0.5 with no blend term: 0.5 to 0, 2.5 to 2.
        {&kSubtract, kU8, 1, 255, 9, 255, 0.5f, false, 0},
        {&kSubtract, kU8, 5, 255, 9, 255, 0.5f, false, 2},
        {&kSubtract, kU16, 51400, 65535, 12850, 32768, 1.0f, false, 44975},
        {&kSubtract, kU16, 51400, 65535, 12850, 32768, 1.0f, true, 58468},
        {&kSubtract, kU16, 40000, 32768, 10000, 65535, 1.0f, true, 37768},
        {&kSubtract, {TypeU8, TypeU16, TypeU16, TypeU16}, 40000, 32768, 10000, 65535, 1.0f, true, 147},
        {&kSubtract, kF32ToU8, 0.8, 0.5, 0.2, 0.5, 1.0f, false, 136},
        {&kSubtract, kF32ToU8, 0.8, 0.5, 0.2, 0.5, 1.0f, true, 170},
        {&kSubtract, kF32, 0.8, 0.5, 0.2, 0.5, 1.0f, false, 0.533333361},
        {&kSubtract, kF32, 0.8, 0.5, 0.2, 0.5, 1.0f, true, 0.666666627},
        {&kSubtract, kF32, 0.25, 1, 0.75, 1, 1.0f, false, 0.0},
        {&kSubtract, kF32, 2.5, 1, 0.5, 1, 1.0f, false, 1.0},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// The blend term is the bottom colour over the top one, limited to 1. The rows therefore
// concentrate on small, zero and negative divisors.
TEST(ComparisonModesTest, DivideWorkedValues)
{
    // Only the top colour is float, so the divisor can be 2.0, -1.0 or -0.0, which no byte can
    // hold.
    const Types u8OverF32Top{TypeU8, TypeU8, TypeF32, TypeU8};
    // At opacity 0.5, 100 under 200 mixes 100 with 127.5 to 113.75, stored as 114. With inverted,
    // 191 and 127 become 64 and 128; their quotient of 0.5 is stored as 128 and complemented to
    // 127. A float top colour of 2.0 halves the bottom 64 to 32, while -1.0 and -0.0 take the
    // full-scale result that 0 does.
    const Case cases[] = {
        // 0.5 * 255 = 127.5: ties to even.
        {&kDivide, kU8, 100, 255, 200, 255, 1.0f, false, 128},
        {&kDivide, kU8, 100, 255, 200, 255, 0.5f, false, 114},
        // Complemented, 155 over 55: B = 1.
        {&kDivide, kU8, 100, 255, 200, 255, 1.0f, true, 0},
        {&kDivide, kU8, 191, 255, 127, 255, 1.0f, true, 127},
        {&kDivide, kU8, 165, 92, 228, 241, 0.9f, false, 210},
        {&kDivide, kU8, 254, 200, 69, 40, 1.0f, false, 247},
        {&kDivide, kU8, 64, 255, 128, 128, 1.0f, false, 96},
        {&kDivide, kU8, 64, 128, 128, 255, 1.0f, false, 128},
        {&kDivide, kU8, 64, 255, 128, 255, 0.5f, false, 96},
        {&kDivide, kU8, 127, 255, 255, 255, 1.0f, false, 127},
        {&kDivide, kU8, 0, 255, 128, 255, 1.0f, false, 0},
        {&kDivide, kU8, 77, 0, 77, 255, 1.0f, false, 77},
        // A top colour of 0, and equal colours: 1 without the quotient.
        {&kDivide, kU8, 77, 255, 0, 255, 1.0f, false, 255},
        {&kDivide, kU8, 0, 255, 0, 255, 1.0f, false, 255},
        {&kDivide, kU8, 100, 255, 100, 255, 1.0f, false, 255},
        // A float top colour is not clamped.
        {&kDivide, u8OverF32Top, 64, 255, 2.0, 255, 1.0f, false, 32},
        {&kDivide, u8OverF32Top, 64, 255, 0.5, 255, 1.0f, false, 128},
        {&kDivide, u8OverF32Top, 64, 255, -1.0, 255, 1.0f, false, 255},
        {&kDivide, u8OverF32Top, 64, 255, -0.0, 255, 1.0f, false, 255},
        {&kDivide, kF32, 0.8, 0.5, 0.2, 0.5, 1.0f, false, 0.666666687},
        {&kDivide, kF32, 0.8, 0.5, 0.2, 0.5, 1.0f, true, 0.583333373},
        {&kDivide, kF32, 0.25, 1, 0.5, 1, 1.0f, false, 0.5},
        {&kDivide, kF32, 0.2, 1, 0.6, 1, 1.0f, false, 0.333333313},
        {&kDivide, kF32, 0.0, 1, 0.0, 1, 1.0f, false, 1.0},
        {&kDivide, kF32, 0.7, 1, 0.3, 1, 1.0f, false, 1.0},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// A step whose sixteen top colours are all 0 divides by 0 in every lane and stores full scale.
TEST(ComparisonModesTest, DivideByAZeroTopColourGivesFullScaleInEveryLane)
{
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        const SmartPtr<BaseDataProcessing> op = GetDataProcessing_divide(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
        ASSERT_TRUE(op);
        // One alpha buffer serves both layers, since process only reads its operands.
        op->inverted = inverted;
        // With `inverted` the complemented top colour is 0 where the stored one is 255.
        Buffer bottom(TypeU8, 64), alpha(TypeU8, 64, 255), top(TypeU8, 64, inverted ? 255 : 0), d(TypeU8, 64);
        // Bottom colours run 0, 4, up to 252, so without inverted the first element is 0 over 0
        // and the others are positive values over 0.
        for (std::size_t i = 0; i < 64; ++i)
            bottom.set(i, double(i * 4));
        process(*op, d, bottom, alpha, top, alpha, SizeT<int>(64, 1));
        // The limited quotient is 1 in both passes; the final complement turns it into 0 for the
        // inverted one.
        for (std::size_t i = 0; i < 64; ++i)
            EXPECT_EQ(d.at(i), inverted ? 0.0 : 255.0) << "element " << i;
    }
}

// Opaque layers at opacity 1: Difference and Subtract store the integer results exactly, over
// every pair of 8-bit colours and a sample of 16-bit pairs; `inverted` reverses Subtract.
TEST(ComparisonModesTest, OpaqueDifferenceAndSubtractAreExact)
{
    // Pairs a mode with an integer rule that computes its result independently of the operators'
    // float arithmetic.
    struct Rule
    {
        const Mode* mode;
        // Works on raw codes and needs no full scale, so one rule serves both 8-bit and 16-bit
        // colours.
        int (*plain)(int cb, int cs);
    };
    const Rule rules[] = {
        {&kDifference, [](int cb, int cs) { return std::abs(cb - cs); }},
        {&kSubtract, [](int cb, int cs) { return std::max(cb - cs, 0); }},
    };
    // Bottom and top colours of one sample type in parallel vectors; element i of both forms a
    // pair, so they must grow together.
    struct Pairs
    {
        ChannelType type;
        std::vector<int> cb, cs;
    };
    Pairs pairs8{TypeU8, {}, {}}, pairs16{TypeU16, {}, {}};
    // 256 * 256 gives 65536 pairs, a multiple of 16 and the same length as the 16-bit list.
    for (int cb = 0; cb < 256; ++cb)
        for (int cs = 0; cs < 256; ++cs) {
            pairs8.cb.push_back(cb);
            pairs8.cs.push_back(cs);
        }
    // The fixed seed makes the sampled pairs the same on each run, so a failure can be reproduced.
    std::mt19937 rng(79);
    std::uniform_int_distribution<int> word(0, 65535);
    for (int i = 0; i < 65536; ++i) {
        // The bottom colour is stored first because the near pairs of even i are built from
        // cb.back(), at most 3 codes away and clamped to the 16-bit range.
        pairs16.cb.push_back(word(rng));
        // Near pairs as often as far ones.
        pairs16.cs.push_back(i % 2 ? word(rng) : std::clamp(pairs16.cb.back() + word(rng) % 7 - 3, 0, 65535));
    }
    for (const Rule& rule : rules)
        for (const Pairs* p : {&pairs8, &pairs16})
            for (bool inverted : {false, true})
                // The SSE2 road and, one short of a whole step, the scalar road.
                for (int width : {int(p->cb.size()), int(p->cb.size()) - 1}) {
                    SCOPED_TRACE(std::string(rule.mode->name) + " " + nameOf(p->type) + " width "
                                 + std::to_string(width) + (inverted ? " inverted" : ""));
                    const ChannelType t = p->type;
                    // 255 or 65535: the opaque alpha as well as the value that complements are
                    // taken from.
                    const int full = int(maxOf(t));
                    const SmartPtr<BaseDataProcessing> op = rule.mode->make(t, t, t, t, t);
                    ASSERT_TRUE(op);
                    op->inverted = inverted;
                    const std::size_t n = p->cb.size();
                    // The buffers hold all n elements even when width is one less; the last
                    // element is then neither processed nor compared.
                    Buffer bottom(t, n), top(t, n), alpha(t, n, full), d(t, n);
                    for (std::size_t i = 0; i < n; ++i) {
                        bottom.set(i, p->cb[i]);
                        top.set(i, p->cs[i]);
                    }
                    // The shorter width is 65535, which is 4095 steps of 16 with 15 elements left
                    // over.
                    process(*op, d, bottom, alpha, top, alpha, SizeT<int>(width, 1));
                    for (std::size_t i = 0; i < std::size_t(width); ++i) {
                        const int cb = p->cb[i], cs = p->cs[i];
                        // With inverted the rule runs on the complements and its result is
                        // complemented back. For Subtract with bytes 200 and 50 that is 255 -
                        // max(55 - 205, 0) = 255.
                        const int want = inverted ? full - rule.plain(full - cb, full - cs) : rule.plain(cb, cs);
                        ASSERT_EQ(d.at(i), want) << cb << " under " << cs;
                    }
                }
}

TEST(ComparisonModesTest, FactoriesRefuseOtherTypes)
{
    // The factories share one refusal: a null result plus one logged message, worded the same for
    // the four modes.
    for (const Mode* mode : {&kDifference, &kExclusion, &kSubtract, &kDivide}) {
        SCOPED_TRACE(mode->name);
        // An element size where a type belongs.
        const Nurvo::Test::MessageCapture log;
        // The bottom colour and alpha types are both 2. They have to agree, or the call would end
        // in the assertion covered by the death test below instead of returning null.
        EXPECT_FALSE(mode->make(-1, 2, 2, -1, -1));
        // ASSERT, because the next line indexes the first message. The capture is created inside
        // the loop, so each mode is counted from zero.
        ASSERT_EQ(log.Messages().size(), 1);
        EXPECT_EQ(log.Messages()[0].toStdString(), "( -1, 2, -1 ) unsupported parameters type\n");
    }
}

// Prints each message between square brackets, so the death test can match its exact start and
// end, including the trailing newline.
void bracketingHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "[%s]", message.toLocal8Bit().constData());
    // Flushes at once, because the process ends soon after the message and buffered text could be
    // lost.
    std::fflush(stderr);
}

// Bottom colour type -1 and alpha type -2 differ, and other arguments are unsupported too. If the
// type check ran first and returned null, the child would survive and the test would fail.
// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST(ComparisonModesDeathTest, ABottomAlphaOfAnotherTypeEndsTheProgramBeforeOtherChecks)
{
    // The threadsafe style starts the test binary anew for the child instead of continuing from a
    // bare fork, which matters if other threads already exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Mode* mode : {&kDifference, &kExclusion, &kSubtract, &kDivide}) {
        SCOPED_TRACE(mode->name);
        // The statement runs in the child process only, so the installed message handler does not
        // affect the tests that follow in the parent.
        EXPECT_DEATH(
            {
                qInstallMessageHandler(&bracketingHandler);
                mode->make(-4, -1, -2, 7, 0);
            },
            "\\[Assert x1 channelType same as a1 channelType\n\\]");
    }
}

} // namespace
