/*
 * Checks the kernels that move from a towards b by a weight w = k * t, where one factor k serves
 * the whole run and t is given per element. The tests take members from the ipol3MaMembers()
 * table, feed them operands in the order a, b, t, and compare what is stored with the rule, with
 * integer arithmetic written out here, with two simpler kernel families or with fixed numbers. k
 * has the widest of the three operand types, and with integer operands that type is also the scale
 * on which the weight and the value are rounded.
 */
#include "BlendTestSupport.h"

#include "datastorage/simd/BlendMasterRules.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {
namespace MasterInterpolationKernelTestFile {

// The type of k. A single U16 operand among 8-bit ones makes k a U16, so full factor is then 65535
// and no longer 255.
template <class A, class B, class T>
using Widest = Simd::WidestOf3<A, B, T>;

// The factors the operators pass for the opacities 0, 1/255, 0.5 and 1 on K's scale, with their
// neighbours; a float K also gets values just outside 0..1 and factors no caller passes.
Samples masterFactors(SampleType k)
{
    // The order matters: the shape and in-place tests take entry 3 as their middle factor, which
    // is 127 here, 32767 for U16 and 0.5 for float.
    if (k == SampleType::U8)
        return Samples(std::vector<U8>{0, 1, 2, 127, 128, 129, 254, 255});
    // 257 is 1/255 on the 16-bit scale, since 65535 / 255 = 257, and 32768 is 32767.5 rounded.
    if (k == SampleType::U16)
        return Samples(std::vector<U16>{0, 1, 257, 32767, 32768, 32769, 65534, 65535});
    const float inf = std::numeric_limits<float>::infinity();
    return Samples(std::vector<float>{0.0f, -0.0f, float(1.0 / 255.0), 0.5f, 1.0f, 0.3f, 0.99999994f, 1.0000001f,
                                      -0.001f, 1.001f, 2.0f, -1.0f, std::numeric_limits<float>::denorm_min(),
                                      std::numeric_limits<float>::quiet_NaN(), inf, -inf});
}

// `n` random triples a, b, t from the pools, the weight salted with 0 and full scale.
Operands makeTriples(std::size_t n, SampleType ta, SampleType tb, SampleType tt)
{
    const Samples pa = pairValues(ta), pb = pairValues(tb), pt = pairValues(tt);
    Operands ops = {Samples(ta, n), Samples(tb, n), Samples(tt, n)};
    // The fixed seed repeats the same draws in each run, so a reported index leads back to the
    // same triple.
    std::mt19937 random(53);
    for (std::size_t i = 0; i < n; ++i) {
        ops[0].set(i, pa.at(random() % pa.size()));
        ops[1].set(i, pb.at(random() % pb.size()));
        // One draw decides the kind of weight: 0 gives zero, 1 gives full scale, and 2 to 7 draw
        // again from the pool. About a quarter of the weights thus sit at the ends, where w is 0
        // or equals k.
        const unsigned pick = random() % 8;
        ops[2].set(i, pick == 0 ? zeroOf(tt) : pick == 1 ? fullOf(tt) : pt.at(random() % pt.size()));
    }
    return ops;
}

Operands triplesOf(const Member& m, std::size_t n) { return makeTriples(n, m.sources[0], m.sources[1], m.sources[2]); }

const Member& ipol3Of(SampleType r, SampleType a, SampleType b, SampleType t)
{
    return memberOf(ipol3MaMembers(), r, {a, b, t});
}

// The pointers fix R, A, B and T and thereby the member that runs, so passing another d type tests
// another result conversion on the same input. k is converted to the widest operand type before
// valueOf takes it.
template <class R, class A, class B, class T>
void evalIpol3Ma(const KernelSize& size, Widest<A, B, T> k, R* d, const A* a, const B* b, const T* t)
{
    runKernel(ipol3Of(sampleTypeOf<R>(), sampleTypeOf<A>(), sampleTypeOf<B>(), sampleTypeOf<T>()), factor(valueOf(k)),
              size, d, {a, b, t});
}

// The types must be written out at the call: R appears only in the result, and integer literals
// would otherwise be deduced as int.
template <class R, class A, class B, class T>
R ipol3One(Widest<A, B, T> k, A a, B b, T t)
{
    return stepOf<R>(ipol3MaMembers(), factor(valueOf(k)), 9, a, b, t);
}

TEST(MasterInterpolationKernelTest, EveryMemberEqualsTheRuleForEveryFactor)
{
    for (const Member& m : ipol3MaMembers()) {
        // Made once per member and reused for its factors, so two failures under one member differ
        // in k alone.
        const Operands ops = triplesOf(m, 16384);
        const Samples factors = masterFactors(m.factor);
        for (std::size_t f = 0; f < factors.size(); ++f) {
            const Value k = factors.at(f);
            SCOPED_TRACE(m.name + ", k " + describe(k));
            // The NaN argument is the larger of the member's own value and the one for k, so a
            // factor can raise it but not lower it.
            checkValues(m, factor(k), std::max(generatedNaNs(m), factorMayMakeNaN(k) ? 1 : 0), ops);
        }
    }
}

// Every 8-bit triple at the factors of the opacities 1/255 and 0.5: the weight, then the value,
// rounded to nearest in exact integer arithmetic (no ties: 255 is odd).
TEST(MasterInterpolationKernelTest, EightBitTriplesAreTheNearestIntegers)
{
    Samples sa(SampleType::U8), sb(SampleType::U8), st(SampleType::U8);
    appendAllU8Triples(sa, sb, st);
    const std::vector<U8> a = sa.values<U8>(), b = sb.values<U8>(), t = st.values<U8>();
    std::vector<U8> d(a.size());
    std::vector<U16> d16(a.size());
    for (int k : {1, 128, 200}) {
        evalIpol3Ma(KernelSize(int(a.size()), 1), U8(k), d.data(), a.data(), b.data(), t.data());
        evalIpol3Ma(KernelSize(int(a.size()), 1), U8(k), d16.data(), a.data(), b.data(), t.data());
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Two roundings, in this order. With k 1, t 128, a 0 and b 200, w is 0.502 and rounds
            // to 1, then 200 / 255 = 0.78 rounds to 1; a single rounding of k * t * b at the end
            // would turn 0.39 into 0.
            const long w = std::lround(double(k) * t[i] / 255.0);
            const long value = std::lround(double(b[i] * w + a[i] * (255 - w)) / 255.0);
            ASSERT_EQ(d[i], value) << "k " << k << ", a " << int(a[i]) << ", b " << int(b[i]) << ", t " << int(t[i]);
            // The 16-bit result is the rounded 8-bit value times 257, not a finer one, because the
            // operands set the working precision and the result type does not.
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
        // t runs through each 16-bit value once, while a and b are the low 16 bits of random
        // draws.
        t[i] = U16(i);
    }
    std::vector<U16> d(a.size());
    std::vector<U8> d8(a.size());
    for (unsigned k : {257u, 32768u, 65534u}) {
        evalIpol3Ma(KernelSize(int(a.size()), 1), U16(k), d.data(), a.data(), b.data(), t.data());
        evalIpol3Ma(KernelSize(int(a.size()), 1), U16(k), d8.data(), a.data(), b.data(), t.data());
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The products reach 65535 * 65535 = 4294836225, which overflows a 32-bit long but is
            // still exact in a double.
            const long long w = std::llround(double(k) * t[i] / 65535.0);
            const long long value = std::llround(double(b[i] * w + a[i] * (65535 - w)) / 65535.0);
            ASSERT_EQ(d[i], value) << "k " << k << ", a " << a[i] << ", b " << b[i] << ", t " << t[i];
            // The narrowing starts from the value already rounded to 16 bits: 32768 gives 32895 /
            // 257, which truncates to 127, not 128.
            ASSERT_EQ(d8[i], (value + 127) / 257) << i;
        }
    }
}

// At full factor the weight is t itself: with one type for a, b and t the member stores what the
// interpolation by a per-element weight stores. With float operands, a weight of 1 throughout
// turns it into the interpolation by the one factor k.
TEST(MasterInterpolationKernelTest, FullFactorAndFullWeightReduceToTheSimplerKernels)
{
    for (SampleType r : kSampleTypes)
        for (SampleType o : kSampleTypes) {
            // One type o for all three operands puts k on the same scale as t, so that fullOf(o)
            // makes w equal to t.
            const Member& master = ipol3Of(r, o, o, o);
            SCOPED_TRACE(master.name);
            Operands ops = makeTriples(4096, o, o, o);
            Samples byMaster(r, 4096), plain(r, 4096);
            runKernel(master, factor(fullOf(o)), KernelSize(64, 64), byMaster.data(),
                      {ops[0].data(), ops[1].data(), ops[2].data()});
            runKernel(memberOf(ipolMembers(), r, {o, o, o}), {}, KernelSize(64, 64), plain.data(),
                      {ops[0].data(), ops[1].data(), ops[2].data()});
            const std::size_t i = firstUnacceptable(r, byMaster.data(), plain.data(), 4096, ops, generatedNaNs(master));
            // An index of 4096 means that no element differed. The streamed at(i) calls run only
            // on failure, when i lies inside the buffers.
            EXPECT_EQ(i, 4096u) << i << ": " << byMaster.at(i) << ", " << plain.at(i);

            if (o == SampleType::F32) {
                // Finite a and b replace the random ones, because the comparison below asks for
                // exact NaN payloads and is given no operands to judge by.
                const Samples pool = finiteValues(o);
                const Samples ones(std::vector<float>(4096, 1.0f));
                for (std::size_t e = 0; e < 4096; ++e) {
                    ops[0].set(e, pool.at((e * 7) % pool.size()));
                    ops[1].set(e, pool.at((e * 13) % pool.size()));
                }
                const Member& byFactor = memberOf(ipolMaMembers(), r, {o, o});
                // With t at 1, w is exactly k. The 1.5 makes 1 - w negative, so both kernels must
                // agree on extrapolation too.
                for (float k : {0.0f, float(1.0 / 255.0), 0.3f, 0.5f, 1.0f, 1.5f}) {
                    SCOPED_TRACE(describe(k));
                    runKernel(master, factor(k), KernelSize(64, 64), byMaster.data(),
                              {ops[0].data(), ops[1].data(), ones.data()});
                    runKernel(byFactor, factor(k), KernelSize(64, 64), plain.data(), {ops[0].data(), ops[1].data()});
                    const std::size_t e =
                        firstUnacceptable(r, byMaster.data(), plain.data(), 4096, {}, kExactNaNPayloads);
                    EXPECT_EQ(e, 4096u) << e << ": " << byMaster.at(e) << ", " << plain.at(e);
                }
            }
        }
}

TEST(MasterInterpolationKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : ipol3MaMembers()) {
        const Value k = masterFactors(m.factor).at(3);
        SCOPED_TRACE(m.name + ", k " + describe(k));
        checkShapes(m, factor(k), 0,
                    {finiteValues(m.sources[0]), finiteValues(m.sources[1]), finiteValues(m.sources[2])});
    }
}

// The operators interpolate in place: the destination is a.
TEST(MasterInterpolationKernelTest, InPlaceOverTheStartValue)
{
    for (const Member& m : ipol3MaMembers()) {
        // The destination shares a's buffer, so only members whose result has the type of a can
        // run in place.
        if (m.result != m.sources[0])
            continue;
        SCOPED_TRACE(m.name);
        checkInPlace(m, factor(masterFactors(m.factor).at(3)), generatedNaNs(m), KernelSize(4096, 1), 3,
                     triplesOf(m, 4096));
    }
}

TEST(MasterInterpolationKernelTest, PublishedValuesIntegerWorkingTypes)
{
    // Takes a 16-bit result to float: 32768 * c16 must be the same float as 0.50000763, which the
    // two checks on that result confirm together.
    const float c16 = floatFromBits(0x37800080u);
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(1, 40, 255, 127)), 40) << "the weight rounds to 0";
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(1, 0, 255, 128)), 1) << "the weight rounds to 1";
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(128, 0, 255, 255)), 128);
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(0, 77, 3, 255)), 77);
    EXPECT_EQ((ipol3One<U8, U8, U8, U8>(255, 77, 3, 255)), 3);
    // w is 128 and the 8-bit value 128, which is then widened to 32896.
    EXPECT_EQ((ipol3One<U16, U8, U8, U8>(255, 0, 255, 128)), 128 * 257);
    EXPECT_EQ((ipol3One<U16, U16, U16, U16>(32768, 0, 65535, 65535)), 32768);
    EXPECT_EQ((ipol3One<U8, U16, U16, U16>(32768, 0, 65535, 65535)), 127) << "(32768 + 127) / 257";
    EXPECT_EQ((ipol3One<float, U16, U16, U16>(32768, 0, 65535, 65535)), 32768 * c16);
    EXPECT_EQ((ipol3One<float, U16, U16, U16>(32768, 0, 65535, 65535)), 0.50000763f);
    // The U16 weight moves the work to 16 bits: b becomes 65535, the value 32768, and narrowing
    // gives 127, where 8-bit work would give 128.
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
    // 100 widens to 100 * 257 = 25700.
    EXPECT_EQ((ipol3One<U16, U8, U8, float>(0.0f, 100, 7, 0.9f)), 25700) << "k 0: a widened";
    EXPECT_EQ((ipol3One<U16, U16, U16, float>(0.0f, 1234, 7, 0.9f)), 1234);
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(1.0f, 0, 255, 0.5f)), 128) << "127.5 to even";
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(1.0f, 255, 0, 0.5f)), 128);
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(0.5f, 0, 1, 1.0f)), 0) << "0.5 to even";
    // The exact value 2.5 is a tie, so a difference in the last bit of the float sum can tip the
    // stored integer to 3.
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(0.5f, 1, 4, 1.0f)), 2) << "w*b + (1 - w)*a, not a + w*(b - a)";
    // The result is one float step above 0.325, which pins the rounding of the single operations
    // and not just the formula.
    EXPECT_EQ((ipol3One<float, float, float, float>(0.5f, 0.25f, 0.75f, 0.3f)), std::nextafter(0.325f, 1.0f));
    EXPECT_EQ((ipol3One<float, float, float, float>(1.0f, 0.1f, 0.3f, 0.5f)), 0.2f);
    // w is 2, so the sum is 2 * 0.75 - 1 * 0.25. Neither the weight nor a float result is clamped.
    EXPECT_EQ((ipol3One<float, float, float, float>(1.0f, 0.25f, 0.75f, 2.0f)), 1.25f) << "extrapolated, unclamped";
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(1.0f, 0, 255, 2.0f)), 255) << "saturated (the low bits gave 254)";
    EXPECT_EQ((ipol3One<U16, U16, U16, float>(1.0f, 0, 65535, 2.0f)), 65535) << "saturated (the low bits gave 65534)";
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(1.0f, 0, 255, -1.0f)), 0) << "saturated (the low bits gave 1)";
    EXPECT_EQ((ipol3One<U16, U16, U16, float>(1.0f, 0, 65535, -1.0f)), 0) << "saturated (the low bits gave 1)";
    // A NaN in t or in k reaches a float result as NaN, while an integer result stores 0.
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(0.5f, 0.2f, 0.4f, nan)));
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(nan, 0.2f, 0.4f, 0.5f)));
    EXPECT_EQ((ipol3One<U8, U8, U8, float>(nan, 10, 20, 0.5f)), 0);
    EXPECT_EQ((ipol3One<U16, U8, U8, float>(0.5f, 10, 20, nan)), 0);
    // Both products are formed even where one weight is 0, and 0 times NaN is NaN. A shortcut that
    // returns b at w 1 or a at w 0 would break these three checks.
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(1.0f, nan, 0.4f, 1.0f))) << "a counts where w is 1";
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(0.0f, 0.2f, nan, 1.0f))) << "b counts where w is 0";
    EXPECT_TRUE(std::isnan(ipol3One<float, float, float, float>(1.0f, inf, 0.4f, 1.0f))) << "0 times infinity";
    // Both products are -0 and so is their sum; the +0 added last turns it into +0. The bits are
    // compared because == treats the two zeros as equal.
    EXPECT_TRUE(sameBits((ipol3One<float, float, float, float>(0.5f, -0.0f, -0.0f, 0.5f)), 0.0f)) << "+0 last";
}

}  // namespace MasterInterpolationKernelTestFile
} // namespace
