#include "BlendTestSupport.h"

#include "datastorage/simd/BlendKernels.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {


template <class R, class A, class B>
void evalUnion(const KernelSize& size, R* d, const A* a, const B* b)
{
    Simd::alpha_blend<Simd::InstructionSetSse2, void, R, A, B>::Eval(size, d, a, b);
}

template <class R, class A, class B>
void evalUnionMa(const KernelSize& size, float k, R* d, const A* a, const B* b)
{
    Simd::alpha_blend_ma<Simd::InstructionSetSse2, void, float, R, A, B>::Eval(size, k, d, a, b);
}

std::vector<float> masterFactors()
{
    const float inf = std::numeric_limits<float>::infinity();
    return {1.0f, 0.0f, -0.0f, 0.5f, 0.7f, 1.0f / 3.0f, 2.0f, -1.0f, 1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
            floatFromBits(0x7FC00ABCu), std::numeric_limits<float>::denorm_min()};
}

template <class R, class A, class B>
R unionOne(A a, B b)
{
    return broadcastPair<R>(&evalUnion<R, A, B>, a, b, 3);
}

template <class R, class A, class B>
R unionMaOne(float k, A a, B b)
{
    return broadcastStep<R>([k](const KernelSize& size, R* d, const A* s1, const B* s2) { evalUnionMa(size, k, d, s1, s2); },
                            14, a, b);
}

} // namespace

TEST(AlphaUnionKernelTest, EveryMemberEqualsTheRuleOverOperandPairs)
{
    forEachTypeTriple([](auto r, auto at, auto bt) {
        using R = typename decltype(r)::type;
        using A = typename decltype(at)::type;
        using B = typename decltype(bt)::type;
        SCOPED_TRACE((membersOf<R, A, B>("alpha_blend")));
        std::vector<A> a;
        std::vector<B> b;
        makePairs(pairValues<A>(), pairValues<B>(), a, b);
        checkValues<R>(&evalUnion<R, A, B>, [](A va, B vb) { return Simd::alpha_blend_rule<R>(va, vb); }, generatedNaNs<A, B>(), a, b);
    });
}

TEST(AlphaUnionKernelTest, ShapesAlignmentAndGuards)
{
    forEachTypeTriple([](auto r, auto at, auto bt) {
        using R = typename decltype(r)::type;
        using A = typename decltype(at)::type;
        using B = typename decltype(bt)::type;
        SCOPED_TRACE((membersOf<R, A, B>("alpha_blend")));
        checkShapes<R>(&evalUnion<R, A, B>, [](A va, B vb) { return Simd::alpha_blend_rule<R>(va, vb); }, 0, finiteValues<A>(),
                       finiteValues<B>());
    });
}

TEST(AlphaUnionKernelTest, PublishedValues)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ((unionOne<U8, U8, U8>(U8(a), U8(b))), a + b - (a * b + 127) / 255);
    }
    EXPECT_EQ((unionOne<U16, U16, U16>(32768, 32768)), 49152);
    EXPECT_EQ((unionOne<U16, U16, U16>(52570, 22567)), 52570 + 22567 - Simd::mul_div_65535(52570, 22567) - 1);
    EXPECT_EQ((unionOne<U16, U8, U8>(1, 192)), 257 * 192 + 64);
    EXPECT_EQ((unionOne<float, U8, U8>(255, 0)), 1.0f);
    EXPECT_EQ((unionOne<float, U8, U8>(255, 96)), 0.99999994f);
    EXPECT_EQ((unionOne<float, float, float>(2.0f, 0.5f)), 1.5f);
    EXPECT_EQ((unionOne<U8, float, float>(2.0f, 0.5f)), 255) << "saturated (wrapped to 126 before)";
    EXPECT_EQ((unionOne<U8, float, U8>(std::numeric_limits<float>::quiet_NaN(), 7)), 0);
    EXPECT_TRUE(sameBits((unionOne<float, float, float>(-0.0f, -0.0f)), 0.0f));
    EXPECT_EQ((unionOne<float, float, float>(std::numeric_limits<float>::infinity(), -0.5f)), std::numeric_limits<float>::infinity());
}

TEST(MasterAlphaUnionKernelTest, EveryMemberEqualsTheRuleForEveryFactor)
{
    forEachTypeTriple([](auto r, auto at, auto bt) {
        using R = typename decltype(r)::type;
        using A = typename decltype(at)::type;
        using B = typename decltype(bt)::type;
        std::vector<A> a;
        std::vector<B> b;
        makePairs(pairValues<A>(), pairValues<B>(), a, b);
        for (float k : masterFactors()) {
            SCOPED_TRACE((membersOf<R, A, B>("alpha_blend_ma") + ", k " + describe(k)));
            checkValues<R>([k](const KernelSize& size, R* d, const A* sa, const B* sb) { evalUnionMa(size, k, d, sa, sb); },
                           [k](A va, B vb) { return Simd::alpha_blend_ma_rule<R>(k, va, vb); }, std::max(generatedNaNs<A, B>(), factorMayMakeNaN(k) ? 1 : 0), a, b);
        }
    });
}

TEST(MasterAlphaUnionKernelTest, FactorOneEqualsTheUnion)
{
    forEachTypeTriple([](auto r, auto at, auto bt) {
        using R = typename decltype(r)::type;
        using A = typename decltype(at)::type;
        using B = typename decltype(bt)::type;
        SCOPED_TRACE((membersOf<R, A, B>("alpha_blend_ma")));
        std::vector<A> a;
        std::vector<B> b;
        makePairs(pairValues<A>(), pairValues<B>(), a, b);
        const std::size_t n = a.size() / 16 * 16;
        std::vector<R> master(n), plain(n);
        evalUnionMa(KernelSize(int(n), 1), 1.0f, master.data(), a.data(), b.data());
        evalUnion(KernelSize(int(n), 1), plain.data(), a.data(), b.data());
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(acceptable(master[i], plain[i], countNaN(a[i], b[i]) + generatedNaNs<A, B>())) << i;
    });
}

TEST(MasterAlphaUnionKernelTest, ShapesAlignmentAndGuards)
{
    forEachTypeTriple([](auto r, auto at, auto bt) {
        using R = typename decltype(r)::type;
        using A = typename decltype(at)::type;
        using B = typename decltype(bt)::type;
        SCOPED_TRACE((membersOf<R, A, B>("alpha_blend_ma")));
        checkShapes<R>([](const KernelSize& size, R* d, const A* sa, const B* sb) { evalUnionMa(size, 0.7f, d, sa, sb); },
                       [](A va, B vb) { return Simd::alpha_blend_ma_rule<R>(0.7f, va, vb); }, 0, finiteValues<A>(), finiteValues<B>());
    });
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
    EXPECT_EQ((unionMaOne<U8, U16, U8>(0.0f, 129, 0)), 1) << "through float, not (v + 127) / 257";
    EXPECT_EQ((unionMaOne<U8, U8, U8>(2.0f, 0, 255)), 255) << "saturated (254 before)";
    EXPECT_EQ((unionMaOne<U16, U8, U8>(-1.0f, 0, 255)), 0) << "saturated (1 before)";
    EXPECT_EQ((unionMaOne<float, U8, U8>(2.0f, 0, 255)), 2.0f);
    EXPECT_EQ((unionMaOne<U16, U8, U8>(std::numeric_limits<float>::quiet_NaN(), 10, 20)), 0);
    EXPECT_TRUE(sameBits((unionMaOne<float, float, float>(0.5f, -0.0f, -0.0f)), 0.0f));
}
