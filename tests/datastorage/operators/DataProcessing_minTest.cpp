/*
 * Checks the operator that gives the smaller of two operands, compared as unit values and not as
 * raw numbers. Random channels are held against the formula for each type combination, and fixed
 * figures pin rounding and copies. The remaining tests compare the ways to one result: scalar
 * against SSE2, and a uniform tile's shortcut against the computed elements.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace OpTest;

namespace {

TEST(DataProcessing_minTest, EveryTypeCombinationFollowsTheMinimum)
{
    forEachCombination(2, [](ChannelType r, ChannelType a, ChannelType b) {
        SCOPED_TRACE(typesName({r, a, b}));
        const RandomRun run = runRandom(kMin, r, a, b, 2);
        const ChannelType w = widerOf(a, b);
        // A missing operator leaves the result samples empty, so this also stops the loop from
        // reading past them.
        ASSERT_EQ(run.after.size(), run.a.size());
        for (std::size_t i = 0; i < run.a.size(); ++i) {
            const double ref = std::min(run.a[i] / maxOf(a), run.b[i] / maxOf(b));
            // The match must be exact where the operands meet in the integer type of the result,
            // as no further conversion follows. Otherwise the tolerance of the types passed
            // through applies.
            ASSERT_TRUE(nearFormula(run.after[i], ref, r, w, w != TypeF32 && r == w)) << "element " << i;
        }
    });
}

TEST(DataProcessing_minTest, PublishedValues)
{
    struct Case
    {
        // A width of 8 reaches the row loops, 64 the wide kernels. In the row with 300 and 1, the
        // 8-bit 1 counts as 257 in 16 bits and is the smaller.
        OneValue in;
        double out;
    } cases[] = {
        {{TypeU8, TypeU8, TypeU8, 200, 90, 0, true, true, 64}, 90},
        {{TypeU8, TypeU8, TypeU8, 200, 90, 0, false, false, 64}, 90},
        // Met in 16 bits: min(25700, 25700) back to 8 bits.
        {{TypeU8, TypeU8, TypeU16, 100, 25700, 0, false, false, 64}, 100},
        // 128 * c8 lies above 0.5; 127.5 goes to the even 128.
        {{TypeU8, TypeU8, TypeF32, 128, 0.5, 0, false, false, 64}, 128},
        {{TypeU16, TypeU16, TypeU8, 300, 1, 0, false, false, 8}, 257},
        // A uniform zero is copied, the other operand unread.
        {{TypeU16, TypeU8, TypeF32, 0, 0.75, 0, true, false, 64}, 0},
        {{TypeU16, TypeF32, TypeU8, 0.75, 0, 0, false, true, 64}, 0},
    };
    for (const Case& c : cases)
        for (bool scalar : {false, true}) {
            SCOPED_TRACE(typesName({c.in.r, c.in.ta, c.in.tb}) + (scalar ? " scalar" : " sse2"));
            const ForceScalar road(scalar);
            EXPECT_EQ(oneValue(kMin, c.in), c.out);
        }
}

TEST(DataProcessing_minTest, OperandOneWinsBetweenZeros)
{
    // -0 and +0 compare equal: both the decision (two uniform zeros) and the body keep A's.
    for (bool uniform : {true, false}) {
        SCOPED_TRACE(uniform);
        const DataChannel a = valueChannel(TypeF32, -0.0, uniform);
        const DataChannel b = valueChannel(TypeF32, 0.0, uniform);
        DataChannel result(SizeT<int>(64, 64), TypeF32);
        SmartPtr<BaseDataProcessing> op = GetDataProcessing_min(TypeF32, TypeF32, TypeF32);
        runOver(*op, result, a, &b);
        // An equality check would accept either zero, so the sign bit has to tell whose value was
        // kept.
        EXPECT_TRUE(std::signbit(readSamples(result)[0]));
    }
}

TEST(DataProcessing_minTest, ScalarAndSse2RoadsGiveTheSameBytes)
{
    // One opacity is enough: the figures above are also run at 0 and still give the plain minimum.
    expectRoadsAgree(kMin, {0.0f});
}

TEST(DataProcessing_minTest, UniformTilesGiveTheComputedValues)
{
    expectShortcutsAgree(kMin, {0.0f}, [](ChannelType, ChannelType, ChannelType) { return false; });
}

} // namespace
