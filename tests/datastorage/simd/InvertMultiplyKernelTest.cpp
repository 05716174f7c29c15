#include "KernelTestSupport.h"

#include "datastorage/simd/KernelRules.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {

template <class R, class A, class B>
R invMulOne(A a, B b)
{
    return stepOf<R>(invMulMembers(), {}, 5, a, b);
}

} // namespace

TEST(InvertMultiplyKernelTest, EveryMemberEqualsTheRuleOverOperandPairs)
{
    for (const Member& m : invMulMembers()) {
        SCOPED_TRACE(m.name);
        checkValues(m, {}, 0, pairOperands(m));
    }
}

TEST(InvertMultiplyKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : invMulMembers()) {
        SCOPED_TRACE(m.name);
        checkShapes(m, {}, 0, {pairValues(m.sources[0]), pairValues(m.sources[1])});
    }
}

TEST(InvertMultiplyKernelTest, PublishedValues)
{
    EXPECT_EQ((invMulOne<U8, U8, U8>(255, 0)), 255);
    for (int a = 0; a < 256; ++a) {
        EXPECT_EQ((invMulOne<U8, U8, U8>(U8(a), 255)), 0);
        EXPECT_EQ((invMulOne<U8, U8, U8>(U8(a), 0)), a);
    }
    EXPECT_EQ((invMulOne<U8, U8, U8>(200, 100)), 122);
    EXPECT_EQ((invMulOne<U8, U8, U8>(1, 127)), 1);
    EXPECT_EQ((invMulOne<U8, U8, U8>(1, 128)), 0);
    EXPECT_EQ((invMulOne<U16, U16, U16>(65535, 0)), 65535);
    EXPECT_EQ((invMulOne<U16, U16, U16>(1234, 65535)), 0);
    EXPECT_EQ((invMulOne<U16, U16, U16>(1, 32767)), 1);
    EXPECT_EQ((invMulOne<U16, U16, U16>(1, 32768)), 0);
    EXPECT_EQ((invMulOne<U8, U16, U8>(129, 0)), 0) << "the 16-bit domain then (x + 127) / 257";
    EXPECT_EQ((invMulOne<U8, U8, U16>(255, 128)), 254);
    EXPECT_EQ((invMulOne<U16, U8, U8>(200, 100)), 257 * 122);
    EXPECT_EQ((invMulOne<U8, U8, float>(255, 0.5f)), 128);
    EXPECT_EQ((invMulOne<U16, float, float>(0.5f, 0.0f)), 32768);
    EXPECT_EQ((invMulOne<float, U8, U8>(255, 0)), 1.0f);
    EXPECT_EQ((invMulOne<U8, U8, float>(255, std::numeric_limits<float>::quiet_NaN())), 0);
    // Saturation instead of wrap-around (these gave 1 and 254).
    EXPECT_EQ((invMulOne<U8, U8, float>(255, 2.0f)), 0);
    EXPECT_EQ((invMulOne<U8, U8, float>(255, -1.0f)), 255);
    EXPECT_EQ((invMulOne<float, float, float>(0.5f, 3.0f)), -1.0f);
    // -0 products are stored as +0.
    EXPECT_TRUE(sameBits((invMulOne<float, float, float>(-0.0f, 0.5f)), 0.0f));
    EXPECT_TRUE(sameBits((invMulOne<float, float, float>(0.0f, 2.0f)), 0.0f));
}

// For a float a and an integer b the complement of b is taken in b's own type, as the rule
// does, so a tile computed by the kernel equals one computed element by element (the kernel used
// to form 1 - b/255 in float and differ from the rule in the last bit). The integer complement is
// the more exact one: 0.5 with 104 gives 255 * 0.5 * 151/255 = 75.5 exactly, whose even
// neighbour is 76 (the float complement gave 75.4999924, so 75).
TEST(InvertMultiplyKernelTest, ComplementOfAnIntegerIsTakenBeforeConversion)
{
    EXPECT_EQ((invMulOne<U8, float, U8>(0.5f, 104)), 76);
    EXPECT_EQ(Simd::inv_mul_rule<U8>(0.5f, U8(104)), 76);
    EXPECT_EQ((invMulOne<U8, float, U8>(0.5f, 2)), 127);
    EXPECT_EQ(Simd::inv_mul_rule<U8>(0.5f, U8(2)), 127);
    // For 16-bit b the factor 1 - b is never farther from (65535 - b)/65535 than 1 - b/65535
    // formed in float, and nearer for many b.
    const float c16 = floatFromBits(0x37800080u);
    int nearer = 0;
    for (int b = 0; b < 65536; ++b) {
        const float t = invMulOne<float, float, U16>(1.0f, U16(b));
        const float viaFloat = 1.0f - float(b) * c16;
        const double exact = (65535.0 - b) / 65535.0;
        ASSERT_LE(std::fabs(double(t) - exact), std::fabs(double(viaFloat) - exact)) << b;
        nearer += std::fabs(double(t) - exact) < std::fabs(double(viaFloat) - exact);
    }
    EXPECT_GT(nearer, 10000);
}
