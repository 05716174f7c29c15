/*
 * Tests the kernels that composite a top layer over a bottom colour with a master factor, in two
 * families: one multiplies the factor by a top alpha per element, the other takes the factor
 * itself as the top alpha of all elements. Small helpers pick a member by its sample types and run
 * it with the operands in the order bottom colour, bottom alpha, top colour, top alpha. Results
 * are compared with the element rules, between the families, with source-over in double precision
 * and with fixed values. Inputs that must stay unread are pointed at a forbidden page. One blend
 * runs during static initialisation, and a test checks its stored result later.
 */
#include "BlendTestSupport.h"

#include "datastorage/simd/MasterBlendKernels.h"
#include "datastorage/simd/Sse2Constants.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {
namespace MasterBlendKernelTestFile {

const SampleType u8 = SampleType::U8, u16 = SampleType::U16, f32 = SampleType::F32;

// The member of `family` of result r over a bottom colour and alpha of type x1, top colour x2 and
// top alpha a2.
const Member& blendOf(const Members& family, SampleType r, SampleType x1, SampleType x2, SampleType a2)
{
    return memberOf(family, r, {x1, x1, x2, a2});
}

// The pointer types select the member, so the same operands with a U8, U16 or float destination
// run three different kernels.
template <class R, class X1, class X2, class A2>
void evalBlendMa(const KernelSize& size, float k, R* d, const X1* x1, const X1* a1, const X2* x2, const A2* a2)
{
    runKernel(blendOf(blendMaMembers(), sampleTypeOf<R>(), sampleTypeOf<X1>(), sampleTypeOf<X2>(), sampleTypeOf<A2>()),
              factor(k), size, d, {x1, a1, x2, a2});
}

template <class R, class X1, class X2, class A2>
void evalBlend0Ma(const KernelSize& size, float k, R* d, const X1* x1, const X1* a1, const X2* x2, const A2* a2)
{
    runKernel(blendOf(blend0MaMembers(), sampleTypeOf<R>(), sampleTypeOf<X1>(), sampleTypeOf<X2>(), sampleTypeOf<A2>()),
              factor(k), size, d, {x1, a1, x2, a2});
}

// The layer opacities 0, 1/255, 0.5 and 1, values just inside and just outside 0..1, and factors
// that no caller passes but the kernels take as given (beyond 1, negative, NaN, infinite).
std::vector<float> opacities()
{
    const float inf = std::numeric_limits<float>::infinity();
    // 0.99999994f and 1.0000001f are the floats next to 1 on either side, and the two denormals
    // are the floats next to 0.
    return {0.0f,  -0.0f, float(1.0 / 255.0), 0.5f, 1.0f, 0.75f, 0.99999994f, 1.0000001f,
            std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(), -0.001f, 1.001f,
            2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), inf, -inf};
}

// One step of sixteen equal elements; element 5 of the result.
template <class R, class X1, class X2, class A2>
R perPixel(float k, X1 x1, X1 a1, X2 x2, A2 a2)
{
    return stepOf<R>(blendMaMembers(), factor(k), 5, x1, a1, x2, a2);
}

template <class R, class X1, class X2>
R uniformTop(float k, X1 x1, X1 a1, X2 x2)
{
    // The U8(0) only selects a member. A kernel that did read it would lose the top layer: factor
    // 0.5 with white over opaque black would give 0 and not 128.
    return stepOf<R>(blend0MaMembers(), factor(k), 5, x1, a1, x2, U8(0));
}

// The constants are constant-initialised, so a kernel gives its values even when it runs from a
// static initialiser, before any dynamic initialisation of the kernel's own unit.
static_assert(Simd::Sse2::Constants.float_recip_255.lanes[0] == 0x3B808081u);
// 0x437F0000 is the bit pattern of 255.0f.
static_assert(Simd::Sse2::Constants.float_255.lanes[3] == 0x437F0000u);

std::vector<U8> blendBeforeMain()
{
    std::vector<U8> x1(64, 200), a1(64, 255), x2(64, 50), a2(64, 255), d(64, 0);
    // Calls Eval directly, without the member tables. With a top alpha of 0.5 over an opaque
    // bottom, each element is 0.5 * 200 + 0.5 * 50 = 125.
    Simd::blend_ma<Simd::InstructionSetSse2, void, float, U8, U8, U8, U8, U8>::Eval(
        KernelSize(64, 1), 0.5f, d.data(), x1.data(), a1.data(), x2.data(), a2.data());
    return d;
}

// Initialised dynamically at namespace scope; this is what makes the kernel run that early.
const std::vector<U8> kBlendedBeforeMain = blendBeforeMain();

// Operands of the member's sources in blocks of one alpha pattern (makeBlendOperands).
Operands blendOperandsOf(const Member& m, std::size_t n)
{
    // Source 1, the bottom alpha, isn't passed, because it has the type of source 0.
    return makeBlendOperands(n, m.sources[0], m.sources[2], m.sources[3]);
}

TEST(MasterBlendKernelTest, EveryMemberEqualsTheRuleForEveryOpacity)
{
    for (const Member& m : blendMaMembers()) {
        // The uniform member with the same types, so both families can run on one set of operands.
        const Member& uniform = blendOf(blend0MaMembers(), m.result, m.sources[0], m.sources[2], m.sources[3]);
        const Operands ops = blendOperandsOf(m, 8192);
        for (float k : opacities()) {
            SCOPED_TRACE(m.name + ", k " + describe(k));
            // The quotient is capped and the bottom colour copied: no two NaNs ever meet.
            checkValues(m, factor(k), kExactNaNPayloads, ops);
            // The outer trace is still in scope, so a failure below shows the types and factor as
            // well as the family name.
            SCOPED_TRACE("blend_0_ma");
            checkValues(uniform, factor(k), kExactNaNPayloads, ops);
        }
    }
}

TEST(MasterBlendKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : blendMaMembers()) {
        const Member& uniform = blendOf(blend0MaMembers(), m.result, m.sources[0], m.sources[2], m.sources[3]);
        // Alphas drawn with many zeros, so that steps mix transparent and blended elements.
        const Operands pools = {pairValues(m.sources[0]), alphasWithZeros(m.sources[0]), pairValues(m.sources[2]),
                                alphasWithZeros(m.sources[3])};
        for (float k : {0.5f, float(1.0 / 255.0)}) {
            SCOPED_TRACE(m.name + ", k " + describe(k));
            checkShapes(m, factor(k), kExactNaNPayloads, pools);
            SCOPED_TRACE("blend_0_ma");
            checkShapes(uniform, factor(k), kExactNaNPayloads, pools);
        }
    }
}

// A top alpha of full scale normalises to exactly 1, so the per-element family with a full top
// alpha everywhere must store what the uniform family stores for the same factor.
TEST(MasterBlendKernelTest, FullTopAlphaEqualsTheUniformTopAlpha)
{
    for (const Member& m : blendMaMembers()) {
        const Member& uniform = blendOf(blend0MaMembers(), m.result, m.sources[0], m.sources[2], m.sources[3]);
        const Operands ops = blendOperandsOf(m, 4096);
        Samples full(m.sources[3], 4096);
        for (std::size_t i = 0; i < 4096; ++i)
            full.set(i, fullOf(m.sources[3]));
        Samples perElement(m.result, 4096), byUniform(m.result, 4096);
        for (float k : opacities()) {
            SCOPED_TRACE(m.name + ", k " + describe(k));
            runKernel(m, factor(k), KernelSize(64, 64), perElement.data(),
                      {ops[0].data(), ops[1].data(), ops[2].data(), full.data()});
            // The uniform member gets the varying alphas of ops[3], not the full ones. The images
            // can therefore match only if it takes its top alpha from the factor alone.
            runKernel(uniform, factor(k), KernelSize(64, 64), byUniform.data(),
                      {ops[0].data(), ops[1].data(), ops[2].data(), ops[3].data()});
            const std::size_t i =
                firstUnacceptable(m.result, perElement.data(), byUniform.data(), 4096, {}, kExactNaNPayloads);
            if (i < 4096) {
                ADD_FAILURE() << i << ": " << perElement.at(i) << " against " << byUniform.at(i);
                // Leaves the loop over the opacities only; the next member is still tested.
                break;
            }
        }
    }
}

// The 8-bit member against source-over computed in double precision from the same fractions:
// the stored sample is the exact composite rounded to the nearest step, give or take the
// single-precision rounding of the float arithmetic.
TEST(MasterBlendKernelTest, EightBitCompositeIsWithinHalfAStepOfTheExactOne)
{
    std::vector<U8> x1, a1, x2, a2;
    // A fixed seed, so a failure comes back with the same colours on each run.
    std::mt19937 random(43);
    // Each of the 65536 pairs of bottom and top alpha occurs once, with random colours.
    for (int ab = 0; ab < 256; ++ab)
        for (int as = 0; as < 256; ++as) {
            x1.push_back(U8(random()));
            a1.push_back(U8(ab));
            x2.push_back(U8(random()));
            a2.push_back(U8(as));
        }
    std::vector<U8> d(x1.size());
    std::vector<U16> d16(x1.size());
    for (double opacity : {1.0 / 255.0, 0.3, 0.5, 0.75, 1.0}) {
        const float k = float(opacity);
        evalBlendMa(KernelSize(int(d.size()), 1), k, d.data(), x1.data(), a1.data(), x2.data(), a2.data());
        evalBlendMa(KernelSize(int(d.size()), 1), k, d16.data(), x1.data(), a1.data(), x2.data(), a2.data());
        for (std::size_t i = 0; i < d.size(); ++i) {
            // Uses the float k and not opacity: 0.3 has no exact float, and the model must start
            // from the factor the kernel was given.
            const double ab = a1[i] / 255.0, as = a2[i] / 255.0 * double(k);
            const double ar = ab + as - ab * as;
            // Without any alpha the quotient would be 0 / 0, and the bottom colour is expected
            // instead. For Cb 200, Ab 128, Cs 50, As 64 and k 0.75, as is 0.18824 and ar 0.59571,
            // the numerator is 0.35650 and the result 0.59844, which is 152.6 in 8-bit steps.
            const double exact = ar == 0.0 ? x1[i] / 255.0 : ((1.0 - as) * ab * (x1[i] / 255.0) + as * (x2[i] / 255.0)) / ar;
            // Half a step for the rounding to an integer, plus a small allowance for the float
            // arithmetic before it.
            ASSERT_LE(std::fabs(d[i] - exact * 255.0), 0.5 + 1e-3) << "k " << k << ", Cb " << int(x1[i]) << ", Ab "
                                                                 << int(a1[i]) << ", Cs " << int(x2[i]) << ", As " << int(a2[i]);
            if (ar != 0.0) {
                // The allowance is larger here because one 8-bit step is 257 16-bit steps, so the
                // same float error counts for more.
                ASSERT_LE(std::fabs(d16[i] - exact * 65535.0), 0.5 + 0.05) << "k " << k << ", As " << int(a2[i]);
            }
        }
    }
}

// White over white is white wherever some alpha is left. The rounded numerator can pass the
// composite alpha: a plain division then gives 1 + 2^-23 or more for a float result, which the
// element rule and the kernels both cap to exactly 1.0.
TEST(MasterBlendKernelTest, WhiteOverWhiteIsExactlyFull)
{
    std::vector<U8> white(65536, 255), ab(65536), as(65536);
    // The low byte of the index is the bottom alpha and the high byte the top alpha, which covers
    // all pairs. Index 0 is the one pair without any alpha.
    for (int i = 0; i < 65536; ++i) {
        ab[i] = U8(i & 255);
        as[i] = U8(i >> 8);
    }
    std::vector<U8> d8(65536);
    std::vector<U16> d16(65536);
    std::vector<float> dF(65536), uniformF(65536);
    const float c8 = floatFromBits(0x3B808081u);
    for (float k : {0.5f, float(1.0 / 255.0), 0.75f}) {
        SCOPED_TRACE(describe(k));
        evalBlendMa(KernelSize(65536, 1), k, d8.data(), white.data(), ab.data(), white.data(), as.data());
        evalBlendMa(KernelSize(65536, 1), k, d16.data(), white.data(), ab.data(), white.data(), as.data());
        evalBlendMa(KernelSize(65536, 1), k, dF.data(), white.data(), ab.data(), white.data(), as.data());
        int aboveOneUncapped = 0;
        for (int i = 1; i < 65536; ++i) {
            if (ab[i] == 0 && as[i] == 0)
                continue;
            ASSERT_EQ(d8[i], 255) << "Ab " << int(ab[i]) << ", As " << int(as[i]);
            ASSERT_EQ(d16[i], 65535) << "Ab " << int(ab[i]) << ", As " << int(as[i]);
            ASSERT_LE(dF[i], 1.0f) << "Ab " << int(ab[i]) << ", As " << int(as[i]);
            // 2^-21 is eight float steps below 1, the room left for a quotient that rounding makes
            // too small.
            ASSERT_GE(dF[i], 1.0f - 0x1p-21f);
            // Repeats the blend in float without the cap and counts the quotients above 1. If
            // there were none, the upper bound checked above would hold even without a cap, and
            // the test would prove nothing about it.
            const float fab = ab[i] * c8, fas = (as[i] * c8) * k;
            const float ar = (fab + fas) - fab * fas;
            const float n = (1.0f - fas) * (fab * 1.0f) + 1.0f * fas;
            aboveOneUncapped += n / ar > 1.0f;
        }
        EXPECT_GT(aboveOneUncapped, 0) << "the plain quotient passes 1 for some pairs";
    }
    for (float k : {0.5f, 1.0f}) {
        // 256 elements are enough: the first 256 entries of ab run through each bottom alpha once,
        // and the top alpha is the factor.
        evalBlend0Ma(KernelSize(256, 1), k, uniformF.data(), white.data(), ab.data(), white.data(), as.data());
        for (int i = 0; i < 256; ++i)
            ASSERT_LE(uniformF[i], 1.0f) << "Ab " << i << ", k " << k;
    }
}

// Both alphas 0 in all sixteen elements of a step (the per-element top alpha 0, or the uniform
// one 0): the bottom colour is stored converted directly and the top colour is never read.
TEST(MasterBlendKernelTest, TransparentStepDoesNotReadTheTopColour)
{
    ForbiddenPage forbidden;
    ASSERT_TRUE(forbidden.valid());
    // Four rows of 48 elements whose starts lie 64 apart; the last row ends after its 48, which
    // gives 240.
    const std::size_t n = 64 * 3 + 48;
    PieceBuffer x1(u16, n, 0), a1(u16, n, 0);
    PieceBuffer a2(u8, n, 0), d8(u8, n, 0);
    PieceBuffer dF(f32, n, 1);
    for (std::size_t i = 0; i < n; ++i) {
        // Each value is 257 * i + 129, where the direct conversion gives i but scaling through
        // float would round up to i + 1. The expected bytes thus show which conversion was used.
        // The largest, 61552, still fits in 16 bits.
        x1.set(i, valueOf(U16(i * 257 + 129)));
        a1.set(i, zeroOf(u16));
        a2.set(i, zeroOf(u8));
    }
    const Member& to8 = blendOf(blendMaMembers(), u8, u16, u8, u8);
    const Member& toFloat = blendOf(blendMaMembers(), f32, u16, f32, u8);
    for (float k : {0.5f, 1.0f, 0.0f}) {
        runKernel(to8, factor(k), KernelSize(48, 4), d8.first(), {x1.first(), a1.first(), forbidden.at(0), a2.first()});
        runKernel(toFloat, factor(k), KernelSize(48, 4), dF.first(),
                  {x1.first(), a1.first(), forbidden.at(4), a2.first()});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 48; ++x) {
                const std::size_t i = std::size_t(y) * 64 + std::size_t(x);
                const U16 bottom = x1.get(i).as<U16>();
                ASSERT_EQ(d8.get(i), valueOf(Nurvo::DataStorage::u16_to_u8(bottom))) << "direct (v + 127) / 257";
                ASSERT_EQ(dF.get(i), valueOf(Nurvo::DataStorage::u16_to_float(bottom)));
            }
    }
    // With factor 0 the uniform top alpha is 0 as well, so both top pointers may lead to the
    // forbidden page.
    runKernel(blendOf(blend0MaMembers(), u8, u16, u8, u8), factor(0.0f), KernelSize(48, 4), d8.first(),
              {x1.first(), a1.first(), forbidden.at(0), forbidden.at(0)});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 48; ++x) {
            const std::size_t i = std::size_t(y) * 64 + std::size_t(x);
            ASSERT_EQ(d8.get(i), valueOf(Nurvo::DataStorage::u16_to_u8(x1.get(i).as<U16>())));
        }
}

// The uniform family never reads the top alpha, also in the scalar end of a row, and an
// unaligned top alpha pointer changes nothing.
TEST(MasterBlendKernelTest, UniformTopAlphaIsNeverRead)
{
    ForbiddenPage forbidden;
    ASSERT_TRUE(forbidden.valid());
    const Operands ops = makeBlendOperands(4096, u8, u8, u8);
    const std::vector<U8> x1 = ops[0].values<U8>(), a1 = ops[1].values<U8>(), x2 = ops[2].values<U8>();
    const Member& m = blendOf(blend0MaMembers(), u8, u8, u8, f32);
    std::vector<U8> d(4096);
    // Widths below, equal to and above one step of sixteen: 1 and 15 never fill a step, 17 and 33
    // leave one element over.
    for (int width : {1, 15, 16, 17, 33, 64}) {
        for (std::size_t offset : {std::size_t(0), std::size_t(1), std::size_t(8)}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << ", top alpha offset " << offset);
            // The fill value shows writes past the width: columns from width to 63 must still hold
            // 7.
            std::fill(d.begin(), d.end(), U8(7));
            runKernel(m, factor(0.6f), KernelSize(width, 64), d.data(),
                      {x1.data(), a1.data(), x2.data(), forbidden.at(offset)});
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const std::size_t i = std::size_t(y) * 64 + std::size_t(x);
                    const U8 want = x < width ? Simd::blend_0_ma_rule<U8>(0.6f, x1[i], a1[i], x2[i]) : U8(7);
                    ASSERT_EQ(d[i], want) << "x " << x << ", y " << y;
                }
        }
    }
}

// The operators composite in place: the destination is the bottom colour itself.
TEST(MasterBlendKernelTest, InPlaceOverTheBottomColour)
{
    for (SampleType t1 : kSampleTypes)
        for (SampleType t2 : kSampleTypes)
            for (SampleType ta : kSampleTypes) {
                // The result type is the bottom type t1, since source and destination are the same
                // memory and need elements of one size.
                const Member& perElement = blendOf(blendMaMembers(), t1, t1, t2, ta);
                const Member& uniform = blendOf(blend0MaMembers(), t1, t1, t2, ta);
                SCOPED_TRACE(perElement.name);
                const Operands ops = makeBlendOperands(64 * 64, t1, t2, ta);
                for (int misaligned = 0; misaligned < 2; ++misaligned) {
                    checkInPlace(perElement, factor(0.5f), kExactNaNPayloads, KernelSize(64, 64), misaligned, ops);
                    checkInPlace(uniform, factor(0.3f), kExactNaNPayloads, KernelSize(64, 64), misaligned, ops);
                }
            }
}

TEST(MasterBlendKernelTest, BlendsBeforeMain)
{
    for (U8 v : kBlendedBeforeMain)
        ASSERT_EQ(v, 125);
}

TEST(MasterBlendKernelTest, PublishedValuesPerElementTopAlpha)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(0.5f, 200, 255, 50, 255)), 125);
    // The quotient is 0.59844, and times 255 that is 152.6.
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(0.75f, 200, 128, 50, 64)), 153);
    const float expected = perPixel<float, U8, U8, U8>(0.75f, 200, 128, 50, 64);
    EXPECT_NEAR(expected, 0.598440170f, 1e-7f);
    EXPECT_EQ((perPixel<U16, U8, U8, U8>(0.75f, 200, 128, 50, 64)), U16(std::nearbyint(expected * 65535.0f)));
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(0.5f, 0, 255, 255, 255)), 128) << "127.5 to even";
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(0.5f, 200, 0, 50, 255)), 50) << "transparent bottom: the top colour";
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(1.0f, 10, 77, 240, 255)), 240);
    // A zero factor still goes through the division when the bottom has alpha: (ab * cb) / ab
    // gives 10 back. In the next case both alphas are 0 and the bottom colour is copied.
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(0.0f, 10, 77, 240, 255)), 10);
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(0.0f, 10, 0, 240, 255)), 10);
    // The composite alpha is NaN and not 0, so the bottom colour 10 isn't copied although both
    // alphas are 0.
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(nan, 10, 0, 240, 0)), 255) << "a NaN factor: full value everywhere";
    // 32768 = 127 * 257 + 129, so the direct conversion of the copied colour goes down to 127.
    EXPECT_EQ((perPixel<U8, U16, U8, U8>(0.5f, 32768, 0, 7, 0)), 127);
    EXPECT_EQ((perPixel<U8, U16, U8, U8>(0.5f, 129, 0, 7, 0)), 0);
    EXPECT_EQ((perPixel<U16, U8, U8, U8>(0.5f, 255, 0, 7, 0)), 65535);
    EXPECT_EQ((perPixel<U8, float, float, float>(0.5f, 0.3f, nan, 0.2f, 0.4f)), 255);
    EXPECT_EQ((perPixel<U8, float, float, float>(0.5f, 0.3f, 0.5f, nan, 1.0f)), 255);
    EXPECT_EQ((perPixel<float, float, float, float>(0.5f, 0.25f, 1.0f, 0.75f, 1.0f)), 0.5f);
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(1.0f / 255.0f, 0, 255, 255, 255)), 1);
    EXPECT_EQ((perPixel<U8, float, float, float>(0.5f, 0.0f, 1.0f, 3.0f, 1.0f)), 255) << "capped at 1";
    EXPECT_EQ((perPixel<U8, float, float, float>(0.5f, 0.0f, 1.0f, -1.0f, 1.0f)), 0) << "saturated, not wrapped";
    EXPECT_EQ((perPixel<U16, float, float, float>(0.5f, 0.0f, 1.0f, -1.0f, 1.0f)), 0) << "saturated, not wrapped";
    // With k 2 the composite alpha is 1 + 2 - 2 = 1 and the numerator (-100 + 2 * 200) / 255 = 300
    // / 255, which is above 1.
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(2.0f, 100, 255, 200, 255)), 255) << "capped at 1";
    // Here the numerator is (-200 + 2 * 50) / 255 = -100 / 255, and -100 kept in eight bits would
    // be 156.
    EXPECT_EQ((perPixel<U8, U8, U8, U8>(2.0f, 200, 255, 50, 255)), 0) << "negative quotient saturated (low bits: 156)";
}

TEST(MasterBlendKernelTest, PublishedValuesUniformTopAlpha)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ((uniformTop<U8, U8, U8>(0.5f, 0, 255, 255)), 128);
    EXPECT_EQ((uniformTop<U8, U8, U8>(0.25f, 255, 255, 0)), 191);
    EXPECT_EQ((uniformTop<U8, U8, U8>(0.5f, 7, 0, 100)), 100);
    EXPECT_EQ((uniformTop<U8, U8, U8>(0.5f, 255, 255, 255)), 255);
    EXPECT_EQ((uniformTop<U16, U16, U16>(0.5f, 0, 65535, 65535)), 32768);
    // The composite alpha is 0.5 + 0.5 - 0.25 = 0.75 and the numerator 0.5 * 0.5 * 1 = 0.25, so
    // the result is one third.
    EXPECT_EQ((uniformTop<float, float, float>(0.5f, 1.0f, 0.5f, 0.0f)), 0.33333334f);
    EXPECT_EQ((uniformTop<float, float, float>(0.5f, 0.0f, 1.0f, 1.5f)), 0.75f);
    EXPECT_EQ((uniformTop<float, float, float>(0.5f, 0.0f, 1.0f, 3.0f)), 1.0f);
    EXPECT_EQ((uniformTop<float, float, float>(0.5f, 0.0f, 1.0f, -1.0f)), -0.5f) << "no lower clamp";
    EXPECT_EQ((uniformTop<U8, U8, U8>(0.0f, 77, 128, 3)), 77) << "(ab * cb) / ab";
    // Negative zeros count as no alpha too, because -0.0f equals 0.0f.
    EXPECT_TRUE(sameBits((uniformTop<float, float, float>(-0.0f, 0.3f, -0.0f, 0.9f)), 0.3f)) << "zero alpha copies";
    // An infinite factor makes the composite alpha NaN, as inf - 0 * inf and inf - 0.7 * inf both
    // are, so it ends like a NaN factor in the full value.
    for (float k : {nan, inf, -inf}) {
        EXPECT_EQ((uniformTop<U8, U8, U8>(k, 3, 0, 9)), 255) << k;
        EXPECT_EQ((uniformTop<float, float, float>(k, 0.2f, 0.7f, 0.1f)), 1.0f) << k;
    }
    EXPECT_EQ((uniformTop<float, float, float>(0.5f, 0.5f, 0.5f, -inf)), -inf);
    // No operand is NaN here: the composite alpha is +inf and the numerator -inf, and only their
    // division makes the NaN, which is stored and not replaced by 1.
    EXPECT_TRUE(std::isnan(uniformTop<float, float, float>(inf, -0.5f, -0.5f, -0.5f)));
    EXPECT_EQ((uniformTop<float, float, float>(0.5f, nan, 0.5f, 0.5f)), 1.0f);
    EXPECT_TRUE(sameBits((uniformTop<float, float, float>(0.0f, floatFromBits(0x7FC12345u), 0.0f, 0.5f)),
                         floatFromBits(0x7FC12345u)))
        << "a lane without alpha copies a NaN bottom colour with its payload";
    EXPECT_EQ((uniformTop<float, float, float>(1.0f, 0.7f, 0.1f, 0.5f)), 0.5f);
    // 0.3 + 1 is rounded before 0.3 is taken off again, which leaves the composite alpha at 1 -
    // 2^-24. Dividing 0.5 by it gives the next float above 0.5.
    EXPECT_EQ((uniformTop<float, float, float>(1.0f, 0.7f, 0.3f, 0.5f)), 0.50000006f) << "ar one step below 1";
}

}  // namespace MasterBlendKernelTestFile
} // namespace
