#include "BlendTestSupport.h"

#include "datastorage/simd/BlendKernels.h"
#include "datastorage/simd/MasterBlendKernels.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {

template <class A, class B, class T>
using Widest = Simd::WidestOf3<A, B, T>;

template <class R, class A, class B, class T>
void evalIpol3Ma(const KernelSize& size, Widest<A, B, T> k, R* d, const A* a, const B* b, const T* t)
{
    Simd::ipol3_ma<Simd::InstructionSetSse2, void, Widest<A, B, T>, R, A, B, T>::Eval(size, k, d, a, b, t);
}

// The factors the operators pass for the opacities 0, 1/255, 0.5 and 1 on K's scale, with their
// neighbours; a float K also gets values just outside 0..1 and factors no caller passes.
template <class K>
std::vector<K> masterFactors()
{
    if constexpr (std::is_same_v<K, U8>) {
        return {0, 1, 2, 127, 128, 129, 254, 255};
    } else if constexpr (std::is_same_v<K, U16>) {
        return {0, 1, 257, 32767, 32768, 32769, 65534, 65535};
    } else {
        const float inf = std::numeric_limits<float>::infinity();
        return {0.0f, -0.0f, float(1.0 / 255.0), 0.5f, 1.0f, 0.3f, 0.99999994f, 1.0000001f, -0.001f, 1.001f, 2.0f,
                -1.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::quiet_NaN(), inf, -inf};
    }
}

// Random triples from the pools, the weight salted with 0 and full scale.
template <class A, class B, class T>
void makeTriples(std::size_t n, std::vector<A>& a, std::vector<B>& b, std::vector<T>& t)
{
    const auto pa = pairValues<A>();
    const auto pb = pairValues<B>();
    const auto pt = pairValues<T>();
    std::mt19937 random(53);
    for (std::size_t i = 0; i < n; ++i) {
        a.push_back(pa[random() % pa.size()]);
        b.push_back(pb[random() % pb.size()]);
        const unsigned pick = random() % 8;
        t.push_back(pick == 0 ? T(0) : pick == 1 ? fullOf<T>() : pt[random() % pt.size()]);
    }
}

template <class R, class A, class B, class T>
R ipol3One(Widest<A, B, T> k, A a, B b, T t)
{
    return broadcastStep<R>(
        [k](const KernelSize& size, R* d, const A* s1, const B* s2, const T* s3) { evalIpol3Ma(size, k, d, s1, s2, s3); },
        9, a, b, t);
}

template <class K>
int nanFromFactor(K k)
{
    return factorMayMakeNaN(k) ? 1 : 0;
}

template <class R, class A, class B, class T>
void checkEveryFactor()
{
    using K = Widest<A, B, T>;
    std::vector<A> a;
    std::vector<B> b;
    std::vector<T> t;
    makeTriples(16384, a, b, t);
    for (K k : masterFactors<K>()) {
        SCOPED_TRACE((membersOf<K, R, A, B, T>("ipol3_ma") + ", k " + describe(k)));
        checkValues<R>([k](const KernelSize& size, R* d, const A* sa, const B* sb,
                           const T* st) { evalIpol3Ma(size, k, d, sa, sb, st); },
                       [k](A va, B vb, T vt) { return Simd::ipol3_ma_rule<R>(k, va, vb, vt); },
                       std::max(generatedNaNs<A, B, T>(), nanFromFactor(k)), a, b, t);
    }
}

template <class R, class A, class B, class T>
void checkShapesOfMember()
{
    using K = Widest<A, B, T>;
    const K k = masterFactors<K>()[3];
    SCOPED_TRACE((membersOf<K, R, A, B, T>("ipol3_ma") + ", k " + describe(k)));
    checkShapes<R>([k](const KernelSize& size, R* d, const A* sa, const B* sb,
                       const T* st) { evalIpol3Ma(size, k, d, sa, sb, st); },
                   [k](A va, B vb, T vt) { return Simd::ipol3_ma_rule<R>(k, va, vb, vt); }, 0, finiteValues<A>(),
                   finiteValues<B>(), finiteValues<T>());
}

template <class A, class B, class T>
void checkInPlace()
{
    using K = Widest<A, B, T>;
    SCOPED_TRACE((membersOf<A, A, B, T>("ipol3_ma")));
    std::vector<A> a;
    std::vector<B> b;
    std::vector<T> t;
    makeTriples(4096, a, b, t);
    const K k = masterFactors<K>()[3];
    PieceBuffer<A> d(4096, 3);
    for (int i = 0; i < 4096; ++i)
        d.set(i, a[i]);
    evalIpol3Ma(KernelSize(4096, 1), k, d.first(), d.first(), b.data(), t.data());
    for (int i = 0; i < 4096; ++i) {
        const A expected = Simd::ipol3_ma_rule<A>(k, a[i], b[i], t[i]);
        ASSERT_TRUE(acceptable(d.get(i), expected, countNaN(a[i], b[i], t[i]) + generatedNaNs<A, B, T>())) << i;
    }
}

} // namespace

TEST(MasterInterpolationKernelTest, EveryMemberEqualsTheRuleForEveryFactor)
{
    forEachTypeQuad([](auto... member) { checkEveryFactor<typename decltype(member)::type...>(); });
}

// Every 8-bit triple at the factors of the opacities 1/255 and 0.5: the weight, then the value,
// rounded to nearest in exact integer arithmetic (no ties: 255 is odd).
TEST(MasterInterpolationKernelTest, EightBitTriplesAreTheNearestIntegers)
{
    std::vector<U8> a, b, t;
    appendAllU8Triples(a, b, t);
    std::vector<U8> d(a.size());
    std::vector<U16> d16(a.size());
    for (int k : {1, 128, 200}) {
        evalIpol3Ma(KernelSize(int(a.size()), 1), U8(k), d.data(), a.data(), b.data(), t.data());
        evalIpol3Ma(KernelSize(int(a.size()), 1), U8(k), d16.data(), a.data(), b.data(), t.data());
        for (std::size_t i = 0; i < a.size(); ++i) {
            const long w = std::lround(double(k) * t[i] / 255.0);
            const long value = std::lround(double(b[i] * w + a[i] * (255 - w)) / 255.0);
            ASSERT_EQ(d[i], value) << "k " << k << ", a " << int(a[i]) << ", b " << int(b[i]) << ", t " << int(t[i]);
            ASSERT_EQ(d16[i], 257 * value) << i;
        }
    }
}

// The same with 16-bit operands, and the narrowing (r + 127) / 257 into 8 bits.
TEST(MasterInterpolationKernelTest, SixteenBitValuesAreTheNearestIntegers)
{
    std::mt19937 random(59);
    std::vector<U16> a(1 << 16), b(1 << 16), t(1 << 16);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = U16(random());
        b[i] = U16(random());
        t[i] = U16(i);
    }
    std::vector<U16> d(a.size());
    std::vector<U8> d8(a.size());
    for (unsigned k : {257u, 32768u, 65534u}) {
        evalIpol3Ma(KernelSize(int(a.size()), 1), U16(k), d.data(), a.data(), b.data(), t.data());
        evalIpol3Ma(KernelSize(int(a.size()), 1), U16(k), d8.data(), a.data(), b.data(), t.data());
        for (std::size_t i = 0; i < a.size(); ++i) {
            const long long w = std::llround(double(k) * t[i] / 65535.0);
            const long long value = std::llround(double(b[i] * w + a[i] * (65535 - w)) / 65535.0);
            ASSERT_EQ(d[i], value) << "k " << k << ", a " << a[i] << ", b " << b[i] << ", t " << t[i];
            ASSERT_EQ(d8[i], (value + 127) / 257) << i;
        }
    }
}

// At full factor the weight is t itself: with one type for a, b and t the member stores what the
// interpolation by a per-element weight stores. With float operands, a weight of 1 throughout
// turns it into the interpolation by the one factor k.
TEST(MasterInterpolationKernelTest, FullFactorAndFullWeightReduceToTheSimplerKernels)
{
    forEachType([](auto rt) {
        forEachType([&](auto ot) {
            using R = typename decltype(rt)::type;
            using O = typename decltype(ot)::type;
            SCOPED_TRACE((membersOf<R, O>("ipol3_ma")));
            std::vector<O> a, b, t;
            makeTriples(4096, a, b, t);
            std::vector<R> master(4096), plain(4096);
            evalIpol3Ma(KernelSize(64, 64), fullOf<O>(), master.data(), a.data(), b.data(), t.data());
            Simd::ipol<Simd::InstructionSetSse2, void, R, O, O, O>::Eval(KernelSize(64, 64), plain.data(), a.data(), b.data(),
                                                                         t.data());
            for (int i = 0; i < 4096; ++i)
                ASSERT_TRUE(acceptable(master[i], plain[i], countNaN(a[i], b[i], t[i]) + generatedNaNs<O>())) << i;

            if constexpr (std::is_same_v<O, float>) {
                const std::vector<float> pool = finiteValues<float>();
                const std::vector<float> ones(4096, 1.0f);
                for (int i = 0; i < 4096; ++i) {
                    a[i] = pool[std::size_t(i * 7) % pool.size()];
                    b[i] = pool[std::size_t(i * 13) % pool.size()];
                }
                for (float k : {0.0f, float(1.0 / 255.0), 0.3f, 0.5f, 1.0f, 1.5f}) {
                    SCOPED_TRACE(describe(k));
                    Simd::ipol3_ma<Simd::InstructionSetSse2, void, float, R, float, float, float>::Eval(
                        KernelSize(64, 64), k, master.data(), a.data(), b.data(), ones.data());
                    Simd::ipol_ma<Simd::InstructionSetSse2, void, float, R, float, float>::Eval(KernelSize(64, 64), k,
                                                                                                plain.data(), a.data(), b.data());
                    for (int i = 0; i < 4096; ++i)
                        ASSERT_TRUE(sameBits(master[i], plain[i])) << i << ": " << describe(master[i]) << ", " << describe(plain[i]);
                }
            }
        });
    });
}

TEST(MasterInterpolationKernelTest, ShapesAlignmentAndGuards)
{
    forEachTypeQuad([](auto... member) { checkShapesOfMember<typename decltype(member)::type...>(); });
}

// The operators interpolate in place: the destination is a.
TEST(MasterInterpolationKernelTest, InPlaceOverTheStartValue)
{
    forEachTypeTriple([](auto... member) { checkInPlace<typename decltype(member)::type...>(); });
}

TEST(MasterInterpolationKernelTest, PublishedValuesIntegerWorkingTypes)
{
    const float c16 = floatFromBits(0x37800080u);
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(1, 40, 255, 127)), 40) << "the weight rounds to 0";
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(1, 0, 255, 128)), 1) << "the weight rounds to 1";
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(128, 0, 255, 255)), 128);
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(0, 77, 3, 255)), 77);
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(255, 77, 3, 255)), 3);
    EXPECT_EQ((ipol3One<U16, U8, U8, U8>(255, 0, 255, 128)), 128 * 257);
    EXPECT_EQ((ipol3One<U16, U16, U16, U16>(32768, 0, 65535, 65535)), 32768);
    EXPECT_EQ((ipol3One<U8, U16, U16, U16>(32768, 0, 65535, 65535)), 127) << "(32768 + 127) / 257";
    EXPECT_EQ((ipol3One<float, U16, U16, U16>(32768, 0, 65535, 65535)), 32768 * c16);
    EXPECT_EQ((ipol3One<float, U16, U16, U16>(32768, 0, 65535, 65535)), 0.50000763f);
    EXPECT_EQ((ipol3One<U8, U8, U8, U16>(65535, 0, 255, 32768)), 127);
    EXPECT_EQ((ipol3One<U8, U8, U16, U8>(0, 200, 3, 9)), 200) << "k 0 keeps an 8-bit a through 16 bits";
    EXPECT_EQ((ipol3One<U8, U16, U16, U16>(65535, 129, 129, 999)), 0) << "narrowed: 129 gives 0";
    EXPECT_EQ((ipol3One<U8, U16, U16, U16>(65535, 130, 130, 999)), 1);
    EXPECT_EQ((ipol3One<float, U8, U8, U8>(255, 255, 255, 17)), 1.0f);
    EXPECT_EQ((ipol3One<float, U16, U16, U16>(65535, 65535, 65535, 17)), 1.0f);
}

TEST(MasterInterpolationKernelTest, PublishedValuesFloatWorkingType)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ((ipol3One<U16, U8, U8, float>(0.0f, 100, 7, 0.9f)), 25700) << "k 0: a widened";
    EXPECT_EQ((ipol3One<U16, U16, U16, float>(0.0f, 1234, 7, 0.9f)), 1234);
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(1.0f, 0, 255, 0.5f)), 128) << "127.5 to even";
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(1.0f, 255, 0, 0.5f)), 128);
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(0.5f, 0, 1, 1.0f)), 0) << "0.5 to even";
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(0.5f, 1, 4, 1.0f)), 2) << "w*b + (1 - w)*a, not a + w*(b - a)";
    EXPECT_EQ((ipol3One<float, float, float, float>(0.5f, 0.25f, 0.75f, 0.3f)), std::nextafter(0.325f, 1.0f));
    EXPECT_EQ((ipol3One<float, float, float, float>(1.0f, 0.1f, 0.3f, 0.5f)), 0.2f);
    EXPECT_EQ((ipol3One<float, float, float, float>(1.0f, 0.25f, 0.75f, 2.0f)), 1.25f) << "extrapolated, unclamped";
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(1.0f, 0, 255, 2.0f)), 255) << "saturated (the low bits gave 254)";
    EXPECT_EQ((ipol3One<U16, U16, U16, float>(1.0f, 0, 65535, 2.0f)), 65535) << "saturated (the low bits gave 65534)";
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(1.0f, 0, 255, -1.0f)), 0) << "saturated (the low bits gave 1)";
    EXPECT_EQ((ipol3One<U16, U16, U16, float>(1.0f, 0, 65535, -1.0f)), 0) << "saturated (the low bits gave 1)";
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(0.5f, 0.2f, 0.4f, nan)));
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(nan, 0.2f, 0.4f, 0.5f)));
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(nan, 10, 20, 0.5f)), 0);
    EXPECT_EQ((ipol3One<U16, U8, U8, float>(0.5f, 10, 20, nan)), 0);
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(1.0f, nan, 0.4f, 1.0f))) << "a counts where w is 1";
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(0.0f, 0.2f, nan, 1.0f))) << "b counts where w is 0";
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(1.0f, inf, 0.4f, 1.0f))) << "0 times infinity";
    EXPECT_TRUE(sameBits((ipol3One<float, float, float, float>(0.5f, -0.0f, -0.0f, 0.5f)), 0.0f)) << "+0 last";
}
