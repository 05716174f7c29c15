/*
 * Checks the kernels that store the smaller of two elements. Operands of different types are first
 * brought to the wider one, compared there, and the selected value is then converted to the result
 * type. The fixed numbers fit the selection b < a ? b : a, so a is kept when the two are equal or
 * either is NaN. Changing the order of the operands therefore changes results for NaN and for
 * zeros of opposite sign.
 */
#include "KernelTestSupport.h"

using namespace KernelTest;

namespace {

template <class R, class A, class B>
R minOne(A a, B b)
{
    return stepOf<R>(minMembers(), {}, 9, a, b);
}

} // namespace

TEST(MinimumKernelTest, EveryMemberEqualsTheRuleOverOperandPairs)
{
    for (const Member& m : minMembers()) {
        SCOPED_TRACE(m.name);
        // A selection: NaN payloads must match exactly.
        checkValues(m, {}, kExactNaNPayloads, pairOperands(m));
    }
}

TEST(MinimumKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : minMembers()) {
        SCOPED_TRACE(m.name);
        checkShapes(m, {}, kExactNaNPayloads, {pairValues(m.sources[0]), pairValues(m.sources[1])});
    }
}

TEST(MinimumKernelTest, PublishedValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ((minOne<U8, U8, U8>(3, 200)), 3);
    EXPECT_EQ((minOne<U8, U8, U8>(200, 3)), 3);
    EXPECT_EQ((minOne<U8, U8, U8>(0, 255)), 0);
    EXPECT_EQ((minOne<U8, U8, U8>(255, 255)), 255);
    EXPECT_EQ((minOne<U8, U8, U8>(128, 127)), 127) << "unsigned order across the sign bit";
    EXPECT_EQ((minOne<U16, U16, U16>(65535, 32768)), 32768);
    EXPECT_EQ((minOne<U16, U16, U16>(32767, 32768)), 32767);
    EXPECT_EQ((minOne<U8, U16, U8>(129, 1)), 0) << "129 is selected in the 16-bit domain, then narrowed";
    // 100 widens to 25700 and ties with b; narrowing takes it back to 100.
    EXPECT_EQ((minOne<U8, U8, U16>(100, 25700)), 100);
    // b widens to 257 and is below 300.
    EXPECT_EQ((minOne<U16, U16, U8>(300, 1)), 257);
    EXPECT_EQ((minOne<U16, U8, U8>(10, 200)), 2570);
    EXPECT_EQ((minOne<float, U8, U8>(10, 200)), 10 * floatFromBits(0x3B808081u));
    // a is 128 / 255 = 0.502, so 0.5 is selected, and 127.5 rounds to the even 128.
    EXPECT_EQ((minOne<U8, U8, float>(128, 0.5f)), 128);
    EXPECT_EQ((minOne<U8, U8, float>(10, nan)), 10) << "a NaN b is ignored";
    EXPECT_EQ((minOne<U8, U8, float>(10, -0.5f)), 0) << "saturates (wrapped to 128 before)";
    EXPECT_EQ((minOne<U8, U8, float>(255, 2.0f)), 255);
    EXPECT_EQ((minOne<U8, float, float>(200.0f, 300.0f)), 255) << "saturates (wrapped to 56 in the row loop before)";
    const float a = minOne<float, float, float>(floatFromBits(0x7FC12345u), 0.3f);
    // The bits are compared because a NaN never equals itself under ==.
    EXPECT_EQ(bitsAs<std::uint32_t>(a), 0x7FC12345u) << "a NaN a passes through";
    EXPECT_EQ((minOne<float, float, float>(0.3f, nan)), 0.3f);
    // The zeros compare equal, so a is stored with its own sign in both orders. Only a comparison
    // of the bits can tell them apart.
    EXPECT_TRUE(sameBits((minOne<float, float, float>(0.0f, -0.0f)), 0.0f));
    EXPECT_TRUE(sameBits((minOne<float, float, float>(-0.0f, 0.0f)), -0.0f));
    // A float result keeps values outside 0..1; saturation belongs to the integer results.
    EXPECT_EQ((minOne<float, float, float>(-5.0f, 0.5f)), -5.0f);
    EXPECT_EQ((minOne<float, float, float>(0.5f, -std::numeric_limits<float>::infinity())),
              -std::numeric_limits<float>::infinity());
}
