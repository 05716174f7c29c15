#include "KernelTestSupport.h"

#include "datastorage/simd/BasicKernels.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {

template <class R, class A>
void evalMulMa(const KernelSize& size, float k, R* d, const A* a)
{
    Simd::mul_ma<Simd::InstructionSetSse2, void, float, R, A>::Eval(size, k, d, a);
}

template <class R, class A>
R mulMaOne(float k, A a)
{
    return broadcastStep<R>([k](const KernelSize& size, R* d, const A* s) { evalMulMa(size, k, d, s); }, 11, a);
}

std::vector<float> masterFactors()
{
    const float inf = std::numeric_limits<float>::infinity();
    return {0.0f, -0.0f, 1.0f, 0.5f, 2.0f, -0.5f, 1.0f / 3.0f, 0.999f, 1e-3f, 255.0f, 1e30f, inf, -inf,
            std::numeric_limits<float>::quiet_NaN(), floatFromBits(0x7FC00ABCu)};
}

template <class F>
void forEachMember(F f)
{
    forEachType([&](auto r) { forEachType([&](auto a) { f(r, a); }); });
}

} // namespace

TEST(MasterMultiplyKernelTest, EveryMemberEqualsTheRuleForEveryFactor)
{
    forEachMember([](auto r, auto a) {
        using R = typename decltype(r)::type;
        using A = typename decltype(a)::type;
        const std::vector<A> values = unaryValues<A>();
        for (float k : masterFactors()) {
            SCOPED_TRACE(::testing::Message() << "mul_ma " << typeName<R>() << " <- " << typeName<A>() << ", k " << describe(k));
            checkValues<R>([k](const KernelSize& size, R* d, const A* s) { evalMulMa(size, k, d, s); },
                           [k](A va) { return Simd::mul_ma_rule<R>(k, va); }, isNaN(k) ? 1 : 0, values);
        }
    });
}

TEST(MasterMultiplyKernelTest, ShapesAlignmentAndGuards)
{
    forEachMember([](auto r, auto a) {
        using R = typename decltype(r)::type;
        using A = typename decltype(a)::type;
        for (float k : {0.5f, 1.7f}) {
            SCOPED_TRACE(::testing::Message() << "mul_ma " << typeName<R>() << " <- " << typeName<A>() << ", k " << k);
            checkShapes<R>([k](const KernelSize& size, R* d, const A* s) { evalMulMa(size, k, d, s); },
                           [k](A va) { return Simd::mul_ma_rule<R>(k, va); }, 0, pairValues<A>());
        }
    });
}

TEST(MasterMultiplyKernelTest, PublishedValues)
{
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ((mulMaOne<U8, U8>(1.0f, U8(v))), v);
        EXPECT_EQ((mulMaOne<U8, U8>(0.0f, U8(v))), 0);
    }
    for (int v = 0; v < 65536; v += 7) {
        EXPECT_EQ((mulMaOne<U16, U16>(1.0f, U16(v))), v);
        EXPECT_EQ((mulMaOne<U16, U16>(0.0f, U16(v))), 0);
    }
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
    EXPECT_TRUE(sameBits((mulMaOne<float, U8>(-1.0f, 0)), 0.0f));
}
