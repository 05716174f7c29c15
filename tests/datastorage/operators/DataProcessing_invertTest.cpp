/*
 * Checks the operator that writes 1 - a, on a unit scale, for the pairs of result and operand
 * types. Random data is held against the formula, while fixed cases fix the rounding, the
 * saturation and the sign of zero on both the scalar and the SSE2 road. Invert has one operand, so
 * the second operand's type is only a filler and its channel is null.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace OpTest;

namespace {

TEST(DataProcessing_invertTest, EveryTypePairFollowsTheComplement)
{
    forEachCombination(1, [](ChannelType r, ChannelType a, ChannelType) {
        SCOPED_TRACE(typesName({r, a}));
        const RandomRun run = runRandom(kInvert, r, a, TypeU8, 1);
        ASSERT_EQ(run.after.size(), run.a.size());
        for (std::size_t i = 0; i < run.a.size(); ++i)
            ASSERT_TRUE(nearFormula(run.after[i], 1.0 - run.a[i] / maxOf(a), r, a, r == a)) << "element " << i;
    });
}

TEST(DataProcessing_invertTest, PublishedValuesOnBothRoads)
{
    struct Case
    {
        ChannelType r, a;
        double in, out;
    } cases[] = {
        {TypeU8, TypeU8, 0, 255},
        {TypeU8, TypeU8, 255, 0},
        // 16 to 8 bits: complements up to 129 give 0, 130 gives 1.
        {TypeU8, TypeU16, 65535 - 129, 0},
        {TypeU8, TypeU16, 65535 - 130, 1},
        {TypeU8, TypeU16, 0, 255},
        {TypeU16, TypeU8, 1, 254 * 257},
        // 127.5 and 32767.5 go to the even neighbour.
        {TypeU8, TypeF32, 0.5, 128},
        {TypeU16, TypeF32, 0.5, 32768},
        // Out-of-range floats saturate into an integer result instead of wrapping (1.5 used
        // to give 128, the low bits of -128).
        {TypeU8, TypeF32, 1.5, 0},
        {TypeU8, TypeF32, -0.5, 255},
        {TypeU16, TypeF32, -0.5, 65535},
        // A float result is not clamped.
        {TypeF32, TypeF32, 1.5, -0.5},
    };
    // An SSE2 register holds 16 bytes: width 16 fills one with 8-bit elements, width 8 one with
    // 16-bit elements, and width 1 fills none. The first element must not depend on the width.
    for (const Case& c : cases)
        for (int width : {64, 16, 8, 1})
            for (bool scalar : {false, true}) {
                SCOPED_TRACE(typesName({c.r, c.a}) + " in " + std::to_string(c.in) + " width " + std::to_string(width)
                             + (scalar ? " scalar" : " sse2"));
                // The object needs a name so that it lives until the run below is over.
                const ForceScalar road(scalar);
                EXPECT_EQ(oneValue(kInvert, {c.r, c.a, TypeU8, c.in, 0, 0.0f, false, false, width}), c.out);
            }
}

TEST(DataProcessing_invertTest, ComplementOfOneIsPositiveZero)
{
    for (bool scalar : {false, true}) {
        const ForceScalar road(scalar);
        const DataChannel a = valueChannel(TypeF32, 1.0, false);
        DataChannel result(SizeT<int>(64, 64), TypeF32);
        SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(TypeF32, TypeF32);
        const std::vector<unsigned char> bytes = runOver(*op, result, a, nullptr);
        float first;
        // Copying the bytes avoids reading a float through an unsigned char pointer, which the
        // aliasing and alignment rules do not cover.
        std::memcpy(&first, bytes.data(), 4);
        EXPECT_EQ(first, 0.0f);
        // The equality above also holds for -0, so the sign needs its own check.
        EXPECT_FALSE(std::signbit(first));
    }
}

TEST(DataProcessing_invertTest, ScalarAndSse2RoadsGiveTheSameBytes)
{
    expectRoadsAgree(kInvert, {0.0f});
}

TEST(DataProcessing_invertTest, UniformTilesGiveTheComputedValues)
{
    // No type pair is exempt: a uniform tile must give what the element loop gives.
    expectShortcutsAgree(kInvert, {0.0f}, [](ChannelType, ChannelType, ChannelType) { return false; });
}

} // namespace
