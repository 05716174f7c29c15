#include "BlendTestSupport.h"

#include "datastorage/simd/BlendKernels.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {


template <class R, class A, class B, class T>
void evalIpol(const KernelSize& size, R* d, const A* a, const B* b, const T* t)
{
    Simd::ipol<Simd::InstructionSetSse2, void, R, A, B, T>::Eval(size, d, a, b, t);
}

template <class K, class R, class A, class B>
void evalIpolMa(const KernelSize& size, K k, R* d, const A* a, const B* b)
{
    Simd::ipol_ma<Simd::InstructionSetSse2, void, K, R, A, B>::Eval(size, k, d, a, b);
}

template <class A, class B>
using Domain = Simd::DomainOf<A, B>;

// The master members: K 8-bit only with 8-bit a and b, 16-bit with integer a and b, float always.
template <class F>
void forEachMasterMember(F f)
{
    forEachType([&](auto k) {
        forEachType([&](auto r) {
            forEachType([&](auto a) {
                forEachType([&](auto b) {
                    using K = typename std::decay_t<decltype(k)>::type;
                    using W = Domain<typename std::decay_t<decltype(a)>::type, typename std::decay_t<decltype(b)>::type>;
                    if constexpr (std::is_same_v<Domain<K, W>, K>)
                        f(k, r, a, b);
                });
            });
        });
    });
}

// Random triples from the pools, and for the all-8-bit sources every triple.
template <class A, class B, class T>
void makeTriples(std::vector<A>& a, std::vector<B>& b, std::vector<T>& t)
{
    if constexpr (std::is_same_v<A, U8> && std::is_same_v<B, U8> && std::is_same_v<T, U8>) {
        appendAllU8Triples(a, b, t);
    } else {
        const auto pa = pairValues<A>();
        const auto pb = pairValues<B>();
        const auto pt = pairValues<T>();
        std::mt19937 random(29);
        for (int i = 0; i < 60000; ++i) {
            a.push_back(pa[random() % pa.size()]);
            b.push_back(pb[random() % pb.size()]);
            t.push_back(pt[random() % pt.size()]);
        }
    }
}

template <class K>
std::vector<K> masterFactors()
{
    if constexpr (std::is_same_v<K, U8>) {
        return allU8();
    } else if constexpr (std::is_same_v<K, U16>) {
        return {0, 1, 127, 128, 129, 130, 256, 16384, 32767, 32768, 65407, 65408, 65534, 65535};
    } else {
        const float inf = std::numeric_limits<float>::infinity();
        return {0.0f, -0.0f, 1.0f, 0.5f, 0.25f, 0.501f, 1.0f / 3.0f, 1.5f, -0.25f, 2.0f, 1e6f, -1e6f, inf, -inf,
                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(), 0.99999994f};
    }
}

template <class R, class A, class B, class T>
R ipolOne(A a, B b, T t)
{
    return broadcastStep<R>(&evalIpol<R, A, B, T>, 13, a, b, t);
}

template <class R, class A, class B, class T>
void checkValuesOfMember()
{
    SCOPED_TRACE((membersOf<R, A, B, T>("ipol")));
    std::vector<A> a;
    std::vector<B> b;
    std::vector<T> t;
    makeTriples(a, b, t);
    checkValues<R>(&evalIpol<R, A, B, T>, [](A va, B vb, T vt) { return Simd::ipol_rule<R>(va, vb, vt); },
                   generatedNaNs<A, B, T>(), a, b, t);
}

template <class R, class A, class B, class T>
void checkShapesOfMember()
{
    SCOPED_TRACE((membersOf<R, A, B, T>("ipol")));
    checkShapes<R>(&evalIpol<R, A, B, T>, [](A va, B vb, T vt) { return Simd::ipol_rule<R>(va, vb, vt); }, 0,
                   finiteValues<A>(), finiteValues<B>(), finiteValues<T>());
}

template <class A, class B, class T>
void checkInPlace()
{
    SCOPED_TRACE((membersOf<A, A, B, T>("ipol")));
    const auto pa = pairValues<A>();
    const auto pb = pairValues<B>();
    const auto pt = pairValues<T>();
    std::mt19937 random(31);
    std::vector<A> a(4096);
    std::vector<B> b(4096);
    std::vector<T> t(4096);
    for (int i = 0; i < 4096; ++i) {
        a[i] = pa[random() % pa.size()];
        b[i] = pb[random() % pb.size()];
        t[i] = pt[random() % pt.size()];
    }
    PieceBuffer<A> d(4096, 3);
    for (int i = 0; i < 4096; ++i)
        d.set(i, a[i]);
    evalIpol(KernelSize(4096, 1), d.first(), d.first(), b.data(), t.data());
    for (int i = 0; i < 4096; ++i) {
        const A expected = Simd::ipol_rule<A>(a[i], b[i], t[i]);
        ASSERT_TRUE(acceptable(d.get(i), expected, countNaN(a[i], b[i], t[i]) + generatedNaNs<A, B, T>())) << i;
    }
}

template <class K, class R, class A, class B>
void checkMasterValues()
{
    std::vector<A> a;
    std::vector<B> b;
    makePairs(pairValues<A>(), pairValues<B>(), a, b);
    if (a.size() > 40000) {
        a.resize(40000);
        b.resize(40000);
    }
    for (K k : masterFactors<K>()) {
        SCOPED_TRACE((membersOf<K, R, A, B>("ipol_ma") + ", k " + describe(k)));
        checkValues<R>([k](const KernelSize& size, R* d, const A* sa, const B* sb) { evalIpolMa(size, k, d, sa, sb); },
                       [k](A va, B vb) { return Simd::ipol_ma_rule<R>(k, va, vb); }, std::max(generatedNaNs<A, B>(), factorMayMakeNaN(k) ? 1 : 0), a, b);
    }
}

template <class K, class R, class A, class B>
void checkMasterAgainstUniformFactor()
{
    const auto pa = pairValues<A>();
    const auto pb = pairValues<B>();
    std::mt19937 random(37);
    std::vector<A> a(4096);
    std::vector<B> b(4096);
    for (int i = 0; i < 4096; ++i) {
        a[i] = pa[random() % pa.size()];
        b[i] = pb[random() % pb.size()];
    }
    std::vector<R> master(4096), perElement(4096);
    for (K k : masterFactors<K>()) {
        SCOPED_TRACE((membersOf<K, R, A, B>("ipol_ma") + ", k " + describe(k)));
        const std::vector<K> t(4096, k);
        evalIpolMa(KernelSize(64, 64), k, master.data(), a.data(), b.data());
        evalIpol(KernelSize(64, 64), perElement.data(), a.data(), b.data(), t.data());
        for (int i = 0; i < 4096; ++i)
            ASSERT_TRUE(acceptable(master[i], perElement[i], countNaN(a[i], b[i], k) + generatedNaNs<A, B>())) << i;
    }
}

template <class K, class R, class A, class B>
void checkMasterShapes()
{
    const K k = masterFactors<K>()[4];
    SCOPED_TRACE((membersOf<K, R, A, B>("ipol_ma")));
    checkShapes<R>([k](const KernelSize& size, R* d, const A* sa, const B* sb) { evalIpolMa(size, k, d, sa, sb); },
                   [k](A va, B vb) { return Simd::ipol_ma_rule<R>(k, va, vb); }, 0, finiteValues<A>(), finiteValues<B>());
}

} // namespace

TEST(InterpolationKernelTest, EveryMemberEqualsTheRule)
{
    forEachTypeQuad([](auto... member) { checkValuesOfMember<typename decltype(member)::type...>(); });
}

TEST(InterpolationKernelTest, ShapesAlignmentAndGuards)
{
    forEachTypeQuad([](auto... member) { checkShapesOfMember<typename decltype(member)::type...>(); });
}

// The operators interpolate in place: the destination is a.
TEST(InterpolationKernelTest, InPlaceOverTheFirstSource)
{
    forEachTypeTriple([](auto... member) { checkInPlace<typename decltype(member)::type...>(); });
}

TEST(InterpolationKernelTest, PublishedValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ((ipolOne<U8, U8, U8, U8>(U8(v), U8(255 - v), U8(0))), v);
        EXPECT_EQ((ipolOne<U8, U8, U8, U8>(U8(v), U8(255 - v), U8(255))), 255 - v);
        EXPECT_EQ((ipolOne<U8, U8, U8, U8>(0, 255, U8(v))), v);
    }
    EXPECT_EQ((ipolOne<U8, U8, U8, U8>(10, 20, 128)), 15);
    EXPECT_EQ((ipolOne<U8, U8, U8, U16>(100, 200, 129)), 100);
    EXPECT_EQ((ipolOne<U8, U8, U8, U16>(0, 255, 130)), 1);
    EXPECT_EQ((ipolOne<U8, U8, U8, U16>(0, 255, 65408)), 255);
    EXPECT_EQ((ipolOne<U8, U8, U8, float>(100, 200, nan)), 100);
    EXPECT_EQ((ipolOne<U8, U8, U8, float>(100, 200, 1.5f)), 200) << "saturated weight (126 before)";
    EXPECT_EQ((ipolOne<U8, U16, U8, U8>(0, 1, 128)), 0) << "the 16-bit domain";
    EXPECT_EQ((ipolOne<U16, U16, U16, U16>(0, 65535, 32768)), 32768);
    EXPECT_EQ((ipolOne<U16, U16, U16, U16>(1000, 50000, 65535)), 50000);
    EXPECT_EQ((ipolOne<U16, U8, U8, U16>(3, 200, 130)), 1028);
    EXPECT_EQ((ipolOne<U16, U16, U16, float>(1000, 50000, nan)), 1000);
    EXPECT_EQ((ipolOne<U16, float, float, float>(0.0f, 1.0f, 0.5f)), 32768);
    EXPECT_EQ((ipolOne<float, U8, U8, U8>(0, 255, 128)), 128 * floatFromBits(0x3B808081u));
    EXPECT_EQ((ipolOne<float, U8, U16, float>(3, 60000, nan)), 771 * floatFromBits(0x37800080u));
    const float tenth = 0.1f;
    EXPECT_EQ((ipolOne<float, float, float, float>(tenth, tenth, tenth)), std::nextafter(tenth, 0.0f));
    EXPECT_TRUE(std::isnan(ipolOne<float, float, float, float>(0.0f, std::numeric_limits<float>::infinity(), 0.0f)));
    EXPECT_TRUE(sameBits((ipolOne<float, float, float, float>(-0.0f, -0.0f, 0.5f)), 0.0f));
}

TEST(MasterInterpolationKernelTest, EveryMemberEqualsTheRuleForEveryFactor)
{
    forEachMasterMember([](auto... member) { checkMasterValues<typename decltype(member)::type...>(); });
}

// Every member stores what the per-element member stores with a factor operand of K's type that
// holds k everywhere.
TEST(MasterInterpolationKernelTest, EqualsTheInterpolationWithAUniformFactor)
{
    forEachMasterMember([](auto... member) { checkMasterAgainstUniformFactor<typename decltype(member)::type...>(); });
}

TEST(MasterInterpolationKernelTest, ShapesAlignmentAndGuards)
{
    forEachMasterMember([](auto... member) { checkMasterShapes<typename decltype(member)::type...>(); });
}
