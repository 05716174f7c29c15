/*
 * Checks the kernels that multiply each element by one float factor k. The members of
 * mulMaMembers() run against the rule for ordinary, infinite and NaN factors, then over varying
 * shapes, and last against fixed numbers. Integer results are rounded half to even and saturated,
 * NaN is stored there as 0, and float results keep NaN but not the sign of a zero.
 */
#include "KernelTestSupport.h"

using namespace KernelTest;

namespace {

template <class R, class A>
R mulMaOne(float k, A a)
{
    return stepOf<R>(mulMaMembers(), factor(k), 11, a);
}

std::vector<float> masterFactors()
{
    const float inf = std::numeric_limits<float>::infinity();
    // The last two entries are NaNs with different bits, so the rule is also tried on a payload of
    // its own.
    return {0.0f, -0.0f, 1.0f, 0.5f, 2.0f, -0.5f, 1.0f / 3.0f, 0.999f, 1e-3f, 255.0f, 1e30f, inf, -inf,
            std::numeric_limits<float>::quiet_NaN(), floatFromBits(0x7FC00ABCu)};
}

} // namespace

TEST(MasterMultiplyKernelTest, EveryMemberEqualsTheRuleForEveryFactor)
{
    for (const Member& m : mulMaMembers()) {
        const Samples values = unaryValues(m.sources[0]);
        for (float k : masterFactors()) {
            SCOPED_TRACE(m.name + ", k " + describe(k));
            // With a NaN k, a NaN operand makes two NaNs meet in one product, so the NaN argument
            // goes from 0 to 1 for those factors.
            checkValues(m, factor(k), isNaN(k) ? 1 : 0, {values});
        }
    }
}

TEST(MasterMultiplyKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : mulMaMembers()) {
        // 1.7 takes large integer operands past full scale, as in 1.7 * 255 = 433.5, so saturation
        // is tried in the shapes as well.
        for (float k : {0.5f, 1.7f}) {
            SCOPED_TRACE(::testing::Message() << m.name << ", k " << k);
            checkShapes(m, factor(k), 0, {pairValues(m.sources[0])});
        }
    }
}

TEST(MasterMultiplyKernelTest, PublishedValues)
{
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ((mulMaOne<U8, U8>(1.0f, U8(v))), v);
        EXPECT_EQ((mulMaOne<U8, U8>(0.0f, U8(v))), 0);
    }
    // Steps of 7 reach 65534 as the last value.
    for (int v = 0; v < 65536; v += 7) {
        EXPECT_EQ((mulMaOne<U16, U16>(1.0f, U16(v))), v);
        EXPECT_EQ((mulMaOne<U16, U16>(0.0f, U16(v))), 0);
    }
    // 127.5 goes to 128, 0.5 to 0 and 1.5 to 2: ties go to the even neighbour.
    EXPECT_EQ((mulMaOne<U8, U8>(0.5f, 255)), 128);
    EXPECT_EQ((mulMaOne<U8, U8>(0.5f, 1)), 0);
    EXPECT_EQ((mulMaOne<U8, U8>(0.5f, 3)), 2);
    EXPECT_EQ((mulMaOne<U16, U16>(0.5f, 65535)), 32768);
    EXPECT_EQ((mulMaOne<U16, U16>(0.5f, 1)), 0);
    // Saturation (these wrapped to 144 and 128).
    EXPECT_EQ((mulMaOne<U8, U8>(2.0f, 200)), 255);
    EXPECT_EQ((mulMaOne<U8, U8>(-0.5f, 255)), 0);
    EXPECT_EQ((mulMaOne<U8, U8>(std::numeric_limits<float>::quiet_NaN(), 200)), 0);
    EXPECT_EQ((mulMaOne<U16, float>(std::numeric_limits<float>::quiet_NaN(), 0.5f)), 0);
    EXPECT_TRUE(std::isnan(mulMaOne<float, U8>(std::numeric_limits<float>::quiet_NaN(), 7)));
    // -0 products are stored as +0, as the operator's row loop does.
    EXPECT_TRUE(sameBits((mulMaOne<float, float>(0.5f, -0.0f)), 0.0f));
    // -1 times 0 is -0, even though the integer operand itself has no sign.
    EXPECT_TRUE(sameBits((mulMaOne<float, U8>(-1.0f, 0)), 0.0f));
}
