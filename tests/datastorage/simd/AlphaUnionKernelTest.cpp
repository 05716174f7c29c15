/*
 * Tests the SIMD kernels of the alpha union a + b - ab, plain and with a float master factor on b,
 * against their per-element rules. Each suite walks a table of members: one test feeds operand
 * pairs through every entry, another varies the shapes over finite values, and a third pins single
 * results through a helper that takes one operand pair. The master suite also repeats the pairs
 * for a list of awkward factors and checks that factor 1 agrees with the plain union.
 */
#include "BlendTestSupport.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {

// Besides ordinary weights the list holds both zeros, factors outside 0..1, infinities, a NaN with
// payload bits of its own and the smallest subnormal, so that sign, saturation and NaN handling
// are all provoked.
std::vector<float> masterFactors()
{
    const float inf = std::numeric_limits<float>::infinity();
    return {1.0f, 0.0f, -0.0f, 0.5f, 0.7f, 1.0f / 3.0f, 2.0f, -1.0f, 1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
            floatFromBits(0x7FC00ABCu), std::numeric_limits<float>::denorm_min()};
}

template <class R, class A, class B>
R unionOne(A a, B b)
{
    return stepOf<R>(alphaBlendMembers(), {}, 3, a, b);
}

// k scales b only, giving a + kb - akb: 0.5 with 128 and 128 is 128 + 64 - 32.1 = 159.9, stored as
// 160.
template <class R, class A, class B>
R unionMaOne(float k, A a, B b)
{
    return stepOf<R>(alphaBlendMaMembers(), factor(k), 14, a, b);
}

} // namespace

TEST(AlphaUnionKernelTest, EveryMemberEqualsTheRuleOverOperandPairs)
{
    for (const Member& m : alphaBlendMembers()) {
        SCOPED_TRACE(m.name);
        checkValues(m, {}, generatedNaNs(m), pairOperands(m));
    }
}

TEST(AlphaUnionKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : alphaBlendMembers()) {
        SCOPED_TRACE(m.name);
        checkShapes(m, {}, 0, {finiteValues(m.sources[0]), finiteValues(m.sources[1])});
    }
}

TEST(AlphaUnionKernelTest, PublishedValues)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ((unionOne<U8, U8, U8>(U8(a), U8(b))), a + b - (a * b + 127) / 255);
    }
    EXPECT_EQ((unionOne<U16, U16, U16>(32768, 32768)), 49152);
    EXPECT_EQ((unionOne<U16, U16, U16>(52570, 22567)), 52570 + 22567 - Simd::mul_div_65535(52570, 22567) - 1);
    // Not a widened 8-bit union, which would be 192 * 257 = 49344: the fraction survives, the
    // exact value being about 49407.5.
    EXPECT_EQ((unionOne<U16, U8, U8>(1, 192)), 257 * 192 + 64);
    EXPECT_EQ((unionOne<float, U8, U8>(255, 0)), 1.0f);
    EXPECT_EQ((unionOne<float, U8, U8>(255, 96)), 0.99999994f);
    EXPECT_EQ((unionOne<float, float, float>(2.0f, 0.5f)), 1.5f);
    EXPECT_EQ((unionOne<U8, float, float>(2.0f, 0.5f)), 255) << "saturated (wrapped to 126 before)";
    EXPECT_EQ((unionOne<U8, float, U8>(std::numeric_limits<float>::quiet_NaN(), 7)), 0);
    EXPECT_TRUE(sameBits((unionOne<float, float, float>(-0.0f, -0.0f)), 0.0f));
    // inf - 0.5 + inf stays infinite; a positive b would make it inf - inf, a NaN.
    EXPECT_EQ((unionOne<float, float, float>(std::numeric_limits<float>::infinity(), -0.5f)), std::numeric_limits<float>::infinity());
}

TEST(MasterAlphaUnionKernelTest, EveryMemberEqualsTheRuleForEveryFactor)
{
    for (const Member& m : alphaBlendMaMembers()) {
        const Operands pairs = pairOperands(m);
        for (float k : masterFactors()) {
            SCOPED_TRACE(m.name + ", k " + describe(k));
            // A factor that can itself make a NaN, as infinity times 0 does, raises the NaN
            // argument to at least 1; a larger value of the member's own stays.
            checkValues(m, factor(k), std::max(generatedNaNs(m), factorMayMakeNaN(valueOf(k)) ? 1 : 0), pairs);
        }
    }
}

TEST(MasterAlphaUnionKernelTest, FactorOneEqualsTheUnion)
{
    for (const Member& master : alphaBlendMaMembers()) {
        SCOPED_TRACE(master.name);
        const Member& plain = memberOf(alphaBlendMembers(), master.result, {master.sources[0], master.sources[1]});
        const Operands pairs = pairOperands(master);
        // Rounds down to a multiple of 16, so up to 15 trailing pairs are left out of both runs.
        const std::size_t n = pairs[0].size() / 16 * 16;
        Samples byMaster(master.result, n), byPlain(master.result, n);
        runKernel(master, factor(1.0f), KernelSize(int(n), 1), byMaster.data(), {pairs[0].data(), pairs[1].data()});
        runKernel(plain, {}, KernelSize(int(n), 1), byPlain.data(), {pairs[0].data(), pairs[1].data()});
        const std::size_t i =
            firstUnacceptable(master.result, byMaster.data(), byPlain.data(), n, pairs, generatedNaNs(master));
        // n means that no element differed. The message is evaluated only on failure, so at(i) is
        // not reached with i equal to n.
        EXPECT_EQ(i, n) << i << ": " << byMaster.at(i) << " against " << byPlain.at(i);
    }
}

TEST(MasterAlphaUnionKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : alphaBlendMaMembers()) {
        SCOPED_TRACE(m.name);
        checkShapes(m, factor(0.7f), 0, {finiteValues(m.sources[0]), finiteValues(m.sources[1])});
    }
}

TEST(MasterAlphaUnionKernelTest, PublishedValues)
{
    EXPECT_EQ((unionMaOne<U8, U8, U8>(0.5f, 128, 128)), 160);
    EXPECT_EQ((unionMaOne<U8, U8, U8>(0.5f, 100, 200)), 161);
    EXPECT_EQ((unionMaOne<U8, U16, float>(0.5f, 32768, 0.5f)), 159);
    EXPECT_EQ((unionMaOne<float, float, float>(1.0f, 1.0f, 0.3f)), 0.99999994f);
    for (int b = 0; b < 256; ++b) {
        for (float k : {0.0f, 0.3f, 1.0f})
            ASSERT_EQ((unionMaOne<U8, U8, U8>(k, 255, U8(b))), 255);
    }
    for (int a = 0; a < 256; ++a)
        ASSERT_EQ((unionMaOne<U8, U8, U8>(0.0f, U8(a), 77)), a);
    // 129 / 65535 * 255 is 0.502 and rounds to 1, where the integer narrowing gives 256 / 257 = 0.
    EXPECT_EQ((unionMaOne<U8, U16, U8>(0.0f, 129, 0)), 1) << "through float, not (v + 127) / 257";
    EXPECT_EQ((unionMaOne<U8, U8, U8>(2.0f, 0, 255)), 255) << "saturated (254 before)";
    EXPECT_EQ((unionMaOne<U16, U8, U8>(-1.0f, 0, 255)), 0) << "saturated (1 before)";
    EXPECT_EQ((unionMaOne<float, U8, U8>(2.0f, 0, 255)), 2.0f);
    EXPECT_EQ((unionMaOne<U16, U8, U8>(std::numeric_limits<float>::quiet_NaN(), 10, 20)), 0);
    EXPECT_TRUE(sameBits((unionMaOne<float, float, float>(0.5f, -0.0f, -0.0f)), 0.0f));
}
