/*
 * Checks the operator that multiplies two operands as unit values, so that full times full stays
 * full. Random channels are compared with the formula, and a table fixes rounding, saturation and
 * the order of multiplying and widening. Further tests cover the sign of zero, the agreement of
 * the scalar and SSE2 roads, and uniform tiles settled without computing each element.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OpTest;

namespace {

TEST(DataProcessing_mulTest, EveryTypeCombinationFollowsTheProduct)
{
    forEachCombination(2, [](ChannelType r, ChannelType a, ChannelType b) {
        SCOPED_TRACE(typesName({r, a, b}));
        const RandomRun run = runRandom(kMul, r, a, b, 3);
        const ChannelType w = widerOf(a, b);
        ASSERT_EQ(run.after.size(), run.a.size());
        for (std::size_t i = 0; i < run.a.size(); ++i) {
            const double ref = run.a[i] / maxOf(a) * (run.b[i] / maxOf(b));
            // Exactness is asked only when the product is formed in the integer result type. Two
            // 8-bit 128s into 16 bits give 16448, not the 16512 of the formula, which is still
            // within one 8-bit step.
            ASSERT_TRUE(nearFormula(run.after[i], ref, r, w, w != TypeF32 && r == w)) << "element " << i;
        }
    });
}

TEST(DataProcessing_mulTest, PublishedValues)
{
    struct Case
    {
        // In 8 bits the product is a · b / 255 rounded to nearest: 128 · 128 gives 64.25 and so
        // 64, 1 · 127 gives 0.498 and so 0, 1 · 128 gives 0.502 and so 1.
        OneValue in;
        double out;
    } cases[] = {
        {{TypeU8, TypeU8, TypeU8, 255, 255, 0, false, false, 64}, 255},
        {{TypeU8, TypeU8, TypeU8, 128, 128, 0, false, false, 64}, 64},
        {{TypeU8, TypeU8, TypeU8, 1, 127, 0, false, false, 8}, 0},
        {{TypeU8, TypeU8, TypeU8, 1, 128, 0, false, false, 8}, 1},
        {{TypeU16, TypeU16, TypeU16, 65535, 65535, 0, false, false, 64}, 65535},
        {{TypeU16, TypeU16, TypeU16, 32768, 32768, 0, false, false, 64}, 16384},
        // Formed in 8 bits, then widened.
        {{TypeU16, TypeU8, TypeU8, 128, 128, 0, false, false, 64}, 64 * 257},
        // Out-of-range float products saturate in an integer result.
        {{TypeU8, TypeF32, TypeF32, 2.0, 1.0, 0, false, false, 64}, 255},
        {{TypeU16, TypeF32, TypeF32, -1.0, 1.0, 0, false, false, 8}, 0},
        // A uniform zero: a copy of that operand.
        {{TypeU16, TypeU8, TypeF32, 200, 0, 0, false, true, 64}, 0},
    };
    for (const Case& c : cases)
        for (bool scalar : {false, true}) {
            SCOPED_TRACE(typesName({c.in.r, c.in.ta, c.in.tb}) + " " + std::to_string(c.in.a) + " x "
                         + std::to_string(c.in.b) + (scalar ? " scalar" : " sse2"));
            const ForceScalar road(scalar);
            EXPECT_EQ(oneValue(kMul, c.in), c.out);
        }
}

TEST(DataProcessing_mulTest, FloatProductsNeverLeaveNegativeZero)
{
    for (bool scalar : {false, true})
        for (int width : {64, 7}) {
            const ForceScalar road(scalar);
            // In plain float arithmetic -0.0 times 0.5 is -0.0, so the operator has to clear the
            // sign itself. Widths 64 and 7 take the test through the kernels and the row loops.
            const double v = oneValue(kMul, {TypeF32, TypeF32, TypeF32, -0.0, 0.5, 0, false, false, width});
            EXPECT_EQ(v, 0.0);
            EXPECT_FALSE(std::signbit(v)) << width << (scalar ? " scalar" : " sse2");
        }
}

TEST(DataProcessing_mulTest, ScalarAndSse2RoadsGiveTheSameBytes)
{
    // The float operands also carry values such as 1e30, whose products overflow single precision;
    // both roads must still give the same bytes.
    expectRoadsAgree(kMul, {0.0f});
}

TEST(DataProcessing_mulTest, UniformTilesGiveTheComputedValues)
{
    // No combination is allowed a step of difference, so integer results have to be identical;
    // float results may differ by 2.4e-7.
    expectShortcutsAgree(kMul, {0.0f}, [](ChannelType, ChannelType, ChannelType) { return false; });
}

} // namespace
