/*
 * Checks the kernels that multiply two elements as fractions of full scale, so that full scale
 * leaves the other operand unchanged. Integer operands are multiplied and rounded in the wider of
 * their two types, and only then converted to the result type. The members of mulMembers() run
 * against the rule and over varying shapes, while the fixed numbers go through mulOne, which also
 * compares two positions of the same row.
 */
#include "KernelTestSupport.h"

using namespace KernelTest;

namespace {

// One pair through the vector loop (a full group of 16) and through the row tail (width 17).
template <class R, class A, class B>
R mulOne(A a, B b)
{
    alignas(16) A as[17];
    alignas(16) B bs[17];
    alignas(16) R out[17];
    for (int i = 0; i < 17; ++i) {
        as[i] = a;
        bs[i] = b;
    }
    const Member& m = memberOf(mulMembers(), sampleTypeOf<R>(), {sampleTypeOf<A>(), sampleTypeOf<B>()});
    runKernel(m, {}, KernelSize(17, 1), out, {as, bs});
    // Two NaNs count as equal here whatever their payload. EXPECT is needed because ASSERT returns
    // without a value, which this function cannot do.
    EXPECT_TRUE(sameBits(out[3], out[16]) || (isNaN(out[3]) && isNaN(out[16]))) << "vector and tail differ";
    return out[3];
}

} // namespace

TEST(MultiplyKernelTest, EveryMemberEqualsTheRuleOverOperandPairs)
{
    for (const Member& m : mulMembers()) {
        SCOPED_TRACE(m.name);
        checkValues(m, {}, 0, pairOperands(m));
    }
}

TEST(MultiplyKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : mulMembers()) {
        SCOPED_TRACE(m.name);
        checkShapes(m, {}, 0, {pairValues(m.sources[0]), pairValues(m.sources[1])});
    }
}

TEST(MultiplyKernelTest, PublishedValues)
{
    for (int x = 0; x < 256; ++x) {
        EXPECT_EQ((mulOne<U8, U8, U8>(255, U8(x))), x);
        EXPECT_EQ((mulOne<U8, U8, U8>(0, U8(x))), 0);
        // The product is rounded to 8 bits first and then multiplied by 257, so no value between
        // those steps can appear.
        EXPECT_EQ((mulOne<U16, U8, U8>(U8(x), 200)) % 257, 0) << "16-bit results of the 8-bit domain are multiples of 257";
    }
    // 127 / 255 = 0.498 rounds to 0, and 128 / 255 = 0.502 rounds to 1.
    EXPECT_EQ((mulOne<U8, U8, U8>(1, 127)), 0);
    EXPECT_EQ((mulOne<U8, U8, U8>(1, 128)), 1);
    EXPECT_EQ((mulOne<U8, U8, U8>(128, 128)), 64);
    EXPECT_EQ((mulOne<U16, U16, U16>(65535, 65535)), 65535);
    // 32768 * 32768 / 65535 is 16384.25.
    EXPECT_EQ((mulOne<U16, U16, U16>(32768, 32768)), 16384);
    for (int x = 0; x < 65536; x += 251)
        EXPECT_EQ((mulOne<U16, U16, U16>(65535, U16(x))), x);
    // The 16-bit product 129 narrows to 0 by (x + 127) / 257.
    EXPECT_EQ((mulOne<U8, U8, U16>(255, 129)), 0);
    // 0.25 * 255 = 63.75 rounds to 64.
    EXPECT_EQ((mulOne<U8, float, float>(0.5f, 0.5f)), 64);
    EXPECT_EQ((mulOne<U16, float, float>(1.0f, 1.0f)), 65535);
    // Out of range saturates (the wrap-around gave 254, 128 and 65534).
    EXPECT_EQ((mulOne<U8, float, float>(2.0f, 1.0f)), 255);
    EXPECT_EQ((mulOne<U8, float, float>(-1.0f, 0.5f)), 0);
    EXPECT_EQ((mulOne<U16, float, float>(2.0f, 1.0f)), 65535);
    EXPECT_EQ((mulOne<U8, float, float>(std::numeric_limits<float>::quiet_NaN(), 1.0f)), 0);
    EXPECT_TRUE(std::isnan(mulOne<float, float, float>(0.5f, std::numeric_limits<float>::quiet_NaN())));
    // A -0 product is stored as +0 on both roads.
    EXPECT_TRUE(sameBits((mulOne<float, float, float>(-0.0f, 1.0f)), 0.0f));
    // The U8 0 becomes 0.0, and -0.5 times 0.0 is -0 before it is stored.
    EXPECT_TRUE(sameBits((mulOne<float, float, U8>(-0.5f, 0)), 0.0f));
    EXPECT_EQ((mulOne<float, U8, U8>(255, 255)), 1.0f);
}
