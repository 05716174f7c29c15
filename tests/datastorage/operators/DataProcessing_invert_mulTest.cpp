#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"
#include "datastorage/channel/MonotoneCache.h"

#include <gtest/gtest.h>

using namespace OpTest;

namespace {

TEST(DataProcessing_invert_mulTest, EveryTypeCombinationFollowsTheMaskedProduct)
{
    forEachCombination(2, [](ChannelType r, ChannelType a, ChannelType b) {
        SCOPED_TRACE(typesName({r, a, b}));
        const RandomRun run = runRandom(kInvertMul, r, a, b, 4);
        const ChannelType w = widerOf(a, b);
        ASSERT_EQ(run.after.size(), run.a.size());
        for (std::size_t i = 0; i < run.a.size(); ++i) {
            const double ref = run.a[i] / maxOf(a) * (1.0 - run.b[i] / maxOf(b));
            ASSERT_TRUE(nearFormula(run.after[i], ref, r, w, w != TypeF32 && r == w)) << "element " << i;
        }
    });
}

TEST(DataProcessing_invert_mulTest, PublishedValues)
{
    struct Case
    {
        OneValue in;
        double out;
    } cases[] = {
        {{TypeU8, TypeU8, TypeU8, 173, 0, 0, false, false, 64}, 173},
        {{TypeU8, TypeU8, TypeU8, 173, 255, 0, false, false, 64}, 0},
        // ((65535 - b) * 257a + 32767) / 65535 back to 8 bits.
        {{TypeU8, TypeU8, TypeU16, 200, 16384, 0, false, false, 64}, 150},
        // The complement is formed in b's own type first: 151 * c8 * 0.5 * 255 is 75.5, which
        // goes to the even 76 on both roads.
        {{TypeU8, TypeF32, TypeU8, 0.5, 104, 0, false, false, 64}, 76},
        {{TypeU8, TypeF32, TypeU8, 0.5, 104, 0, false, false, 5}, 76},
        // A uniform zero B: a copy of A; a uniform full B: zero whatever A holds.
        {{TypeU16, TypeU8, TypeU8, 9, 0, 0, false, true, 64}, 9 * 257},
        {{TypeU8, TypeU16, TypeF32, 40000, 1.0, 0, false, true, 64}, 0},
    };
    for (const Case& c : cases)
        for (bool scalar : {false, true}) {
            SCOPED_TRACE(typesName({c.in.r, c.in.ta, c.in.tb}) + " " + std::to_string(c.in.a) + ", "
                         + std::to_string(c.in.b) + " width " + std::to_string(c.in.width)
                         + (scalar ? " scalar" : " sse2"));
            const ForceScalar road(scalar);
            EXPECT_EQ(oneValue(kInvertMul, c.in), c.out);
        }
}

TEST(DataProcessing_invert_mulTest, FullSecondOperandGivesTheSharedZeroTile)
{
    const DataChannel a = valueChannel(TypeU8, 77, false);
    const DataChannel b = valueChannel(TypeU16, 65535, true);
    DataChannel result = valueChannel(TypeU8, 5, false);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert_mul(TypeU8, TypeU8, TypeU16);
    runOver(*op, result, a, &b);
    Nurvo::SmartPtr<TileDescriptor> zero;
    MonotoneCache::getMonotone(zero, 1, nullptr);
    EXPECT_EQ(result.pointer_by_number(0).get(), zero.get());
}

TEST(DataProcessing_invert_mulTest, ScalarAndSse2RoadsGiveTheSameBytes)
{
    expectRoadsAgree(kInvertMul, {0.0f});
}

TEST(DataProcessing_invert_mulTest, UniformTilesGiveTheComputedValues)
{
    // A zero B copies A; through float a 16-bit A meets an 8-bit result by rounding, the copy
    // by the integer rule (v + 127) / 257.
    expectShortcutsAgree(kInvertMul, {0.0f}, [](ChannelType r, ChannelType a, ChannelType b) {
        return r == TypeU8 && a == TypeU16 && b == TypeF32;
    });
}

} // namespace
