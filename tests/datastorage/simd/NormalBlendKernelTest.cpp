/*
 * Checks the kernels that lay a top colour with its own alpha over a bottom colour with its own
 * alpha. The stored colour is the alpha-weighted sum of both colours divided by the composite
 * alpha and capped at 1; with both alphas 0 the bottom colour is converted directly. Operands go
 * in as bottom colour, bottom alpha, top colour, top alpha. Beyond the comparison with the rule,
 * the tests cover the cases where division could disturb a colour that must survive, the skipped
 * read of the top colour, and blending in place.
 */
#include "BlendTestSupport.h"

using namespace KernelTest;

namespace {
namespace NormalBlendKernelTestFile {

const SampleType u8 = SampleType::U8, u16 = SampleType::U16, f32 = SampleType::F32;

// Bottom colour and bottom alpha share the type X1, so a member is named by three operand types
// although it takes four operands.
template <class R, class X1, class X2, class A2>
R blendOne(X1 x1, X1 a1, X2 x2, A2 a2)
{
    return stepOf<R>(blend0Members(), {}, 6, x1, a1, x2, a2);
}

// The member of result r over a bottom colour and alpha of type x1, top colour x2 and top alpha a2.
const Member& blendOf(SampleType r, SampleType x1, SampleType x2, SampleType a2)
{
    return memberOf(blend0Members(), r, {x1, x1, x2, a2});
}

template <class R, class X1, class X2, class A2>
void evalBlend(const KernelSize& size, R* d, const X1* x1, const X1* a1, const X2* x2, const A2* a2)
{
    runKernel(blendOf(sampleTypeOf<R>(), sampleTypeOf<X1>(), sampleTypeOf<X2>(), sampleTypeOf<A2>()), {}, size, d,
              {x1, a1, x2, a2});
}

TEST(NormalBlendKernelTest, EveryMemberEqualsTheRule)
{
    for (const Member& m : blend0Members()) {
        // sources[1] is left out below because the bottom alpha has the type of sources[0].
        SCOPED_TRACE(m.name);
        // The quotient is capped and the bottom colour copied: no two NaNs ever meet.
        checkValues(m, {}, kExactNaNPayloads, makeBlendOperands(16384, m.sources[0], m.sources[2], m.sources[3]));
    }
}

TEST(NormalBlendKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : blend0Members()) {
        SCOPED_TRACE(m.name);
        // The alpha pools contain zeros, so that the route for transparent elements is met in the
        // different shapes as well.
        checkShapes(m, {}, kExactNaNPayloads,
                    {pairValues(m.sources[0]), alphasWithZeros(m.sources[0]), pairValues(m.sources[2]),
                     alphasWithZeros(m.sources[3])});
    }
}

TEST(NormalBlendKernelTest, TransparentTopKeepsTheBottomColour)
{
    constexpr int kRun = 4096;
    std::vector<U8> x1(kRun), a1(kRun), x2(kRun), a2(kRun, 0);
    std::vector<U8> d8(kRun);
    std::vector<U16> d16(kRun);
    std::vector<float> df(kRun);
    // Starts at 1 because a bottom alpha of 0 under a transparent top skips the division, and this
    // test is about x1 * ab / ab giving x1 back.
    for (int ab = 1; ab < 256; ++ab) {
        for (int cs = 0; cs < 256; cs += 15) {
            for (int i = 0; i < kRun; ++i) {
                x1[i] = U8(i);
                a1[i] = U8(ab);
                // The 4096 elements pair each of the 256 bottom colours with 16 top colours, cs to
                // cs + 15. The steps of 15 overlap by one, so all top colours occur; past 255 they
                // wrap.
                x2[i] = U8(cs + i / 256);
            }
            evalBlend(KernelSize(kRun, 1), d8.data(), x1.data(), a1.data(), x2.data(), a2.data());
            evalBlend(KernelSize(kRun, 1), d16.data(), x1.data(), a1.data(), x2.data(), a2.data());
            evalBlend(KernelSize(kRun, 1), df.data(), x1.data(), a1.data(), x2.data(), a2.data());
            for (int i = 0; i < kRun; ++i) {
                ASSERT_EQ(d8[i], x1[i]) << "Ab " << ab << ", Cb " << int(x1[i]);
                ASSERT_EQ(d16[i], 257 * x1[i]) << "Ab " << ab << ", Cb " << int(x1[i]);
                const float cb = Nurvo::DataStorage::u8_to_float(x1[i]);
                // The float result may be off by one float step at cb. For cb 0 that step is the
                // smallest denormal.
                ASSERT_LE(std::fabs(df[i] - cb), std::nextafter(cb, 2.0f) - cb) << "Ab " << ab << ", Cb " << int(x1[i]);
            }
        }
    }
    std::vector<U16> w1(kRun), wa(kRun), w2(kRun), wz(kRun, 0), out(kRun);
    for (int start = 1; start < 65536; start += kRun) {
        for (int cb = 0; cb < 65536; cb += 1021) {
            for (int i = 0; i < kRun; ++i) {
                w1[i] = U16(cb + i % 7);
                // The runs cover each alpha from 1 to 65535. The last starts at 61441 and would
                // end at 65536, which would wrap to 0 without the limit.
                wa[i] = U16(std::min(start + i, 65535));
                w2[i] = U16(i * 13);
            }
            evalBlend(KernelSize(kRun, 1), out.data(), w1.data(), wa.data(), w2.data(), wz.data());
            for (int i = 0; i < kRun; ++i)
                ASSERT_EQ(out[i], w1[i]) << "Ab " << wa[i];
        }
    }
}

// White over white is full white for every pair of alphas that are not both 0, although the
// rounded numerator can exceed the composite alpha: the integer results round the quotient to
// the maximum, and the float result is capped at exactly 1 (the uncapped division gave
// 1 + 2^-23 or 1 + 2^-22 for 12,916 pairs of 8-bit alphas).
TEST(NormalBlendKernelTest, WhiteOverWhiteIsFull)
{
    std::vector<U8> white8(65536, 255), ab8(65536), as8(65536);
    for (int i = 0; i < 65536; ++i) {
        // The low byte of i is the bottom alpha and the high byte the top alpha, so the index runs
        // through all pairs. Only index 0 has both at 0, and the checks start after it.
        ab8[i] = U8(i & 255);
        as8[i] = U8(i >> 8);
    }
    std::vector<U8> d8(65536);
    std::vector<U16> d16(65536);
    std::vector<float> dF(65536);
    evalBlend(KernelSize(65536, 1), d8.data(), white8.data(), ab8.data(), white8.data(), as8.data());
    evalBlend(KernelSize(65536, 1), d16.data(), white8.data(), ab8.data(), white8.data(), as8.data());
    evalBlend(KernelSize(65536, 1), dF.data(), white8.data(), ab8.data(), white8.data(), as8.data());
    int belowOne = 0;
    for (int i = 1; i < 65536; ++i) {
        ASSERT_EQ(d8[i], 255) << "Ab " << (i & 255) << ", As " << (i >> 8);
        ASSERT_EQ(d16[i], 65535) << "Ab " << (i & 255) << ", As " << (i >> 8);
        ASSERT_LE(dF[i], 1.0f) << "Ab " << (i & 255) << ", As " << (i >> 8);
        ASSERT_GE(dF[i], 1.0f - 0x1p-22f);
        belowOne += dF[i] < 1.0f;
    }
    // The exact count, which leaves 11904 pairs just below 1, holds the float rounding in place:
    // reordering the operations can change it even when the bounds above still hold.
    EXPECT_EQ(65535 - belowOne, 53631) << "pairs that give exactly 1.0";
    std::vector<U16> white16(65536, 65535), ab16(65536), as16(65536), out16(65536);
    std::mt19937 random(41);
    for (int i = 0; i < 65536; ++i) {
        // The | 1 keeps the bottom alpha odd and so never 0, which rules out a pair with both
        // alphas 0.
        ab16[i] = U16(random() | 1);
        as16[i] = U16(random());
    }
    evalBlend(KernelSize(65536, 1), out16.data(), white16.data(), ab16.data(), white16.data(), as16.data());
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(out16[i], 65535) << "Ab " << ab16[i] << ", As " << as16[i];
}

// Both alphas 0 in all sixteen elements of a step: the bottom colour is stored converted directly
// and the top colour is not read. The top colour lies in a page that may not be read, so a read
// would stop the test.
TEST(NormalBlendKernelTest, TransparentStepDoesNotReadTheTopColour)
{
    const ForbiddenPage forbidden;
    ASSERT_TRUE(forbidden.valid());
    // Four rows of 48 elements start 64 apart, and the last needs no padding. 48 is three whole
    // steps of sixteen, so no shorter rest of a row is involved.
    PieceBuffer x1(u16, 64 * 3 + 48, 0), a1(u16, 64 * 3 + 48, 0);
    PieceBuffer a2(u8, 64 * 3 + 48, 0);
    PieceBuffer d8(u8, 64 * 3 + 48, 0);
    PieceBuffer dF(f32, 64 * 3 + 48, 1);
    for (std::size_t i = 0; i < x1.elements(); ++i) {
        // Chosen so that the two ways of narrowing differ: (257 * i + 129 + 127) / 257 truncates
        // to i, while rounding the fraction to nearest would give i + 1. The largest value, 61552
        // at i 239, does not wrap.
        x1.set(i, valueOf(U16(i * 257 + 129)));
        a1.set(i, zeroOf(u16));
        a2.set(i, zeroOf(u8));
    }
    runKernel(blendOf(u8, u16, u8, u8), {}, KernelSize(48, 4), d8.first(),
              {x1.first(), a1.first(), forbidden.at(0), a2.first()});
    // The top pointer is now one float into the page, and dF was made with offset 1, so the
    // skipped read is also tried away from the start of both.
    runKernel(blendOf(f32, u16, f32, u8), {}, KernelSize(48, 4), dF.first(),
              {x1.first(), a1.first(), forbidden.at(sizeof(float)), a2.first()});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 48; ++x) {
            const std::size_t i = std::size_t(y) * 64 + std::size_t(x);
            const U16 bottom = x1.get(i).as<U16>();
            EXPECT_EQ(d8.get(i), valueOf(Nurvo::DataStorage::u16_to_u8(bottom))) << "direct (v + 127) / 257";
            EXPECT_EQ(dF.get(i), valueOf(Nurvo::DataStorage::u16_to_float(bottom)));
        }
    }
}

// The operators blend in place: the destination is the bottom colour itself.
TEST(NormalBlendKernelTest, InPlaceOverTheBottomColour)
{
    for (SampleType t1 : kSampleTypes)
        for (SampleType t2 : kSampleTypes)
            for (SampleType ta : kSampleTypes) {
                // The result takes the bottom colour's type, as both occupy the same buffer.
                const Member& m = blendOf(t1, t1, t2, ta);
                SCOPED_TRACE(m.name);
                const Operands ops = makeBlendOperands(64 * 64, t1, t2, ta);
                for (int misaligned = 0; misaligned < 2; ++misaligned)
                    checkInPlace(m, {}, kExactNaNPayloads, KernelSize(64, 64), misaligned, ops);
            }
}

TEST(NormalBlendKernelTest, PublishedValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With the weights 152 * 135 = 20520 and 120 * 255 = 30600, (197 * 20520 + 126 * 30600) /
    // 51120 is exactly 154.5. Values this close to a tie show a change in the order of the float
    // operations.
    EXPECT_EQ((blendOne<U8, U8, U8, U8>(197, 152, 126, 120)), 155);
    EXPECT_EQ((blendOne<U8, U8, U8, U8>(232, 242, 69, 67)), 188);
    // Both alphas are 0, so 129 narrows directly to (129 + 127) / 257 = 0. In the next check the
    // bottom alpha is full, and the quotient 129 / 65535 * 255 = 0.502 rounds to 1.
    EXPECT_EQ((blendOne<U8, U16, U16, U16>(129, 0, 0, 0)), 0);
    EXPECT_EQ((blendOne<U8, U16, U16, U16>(129, 65535, 0, 0)), 1);
    EXPECT_EQ((blendOne<U16, U16, U16, U16>(15952, 32768, 0, 1000)), 15472);
    EXPECT_EQ((blendOne<U16, U8, U8, U8>(255, 0, 7, 0)), 65535);
    EXPECT_EQ((blendOne<U16, float, float, float>(0.5f, 0.0f, 0.1f, 0.0f)), 32768);
    EXPECT_EQ((blendOne<float, U8, U8, U8>(255, 1, 255, 4)), 1.0f) << "capped: n rounds above ar";
    EXPECT_EQ((blendOne<float, U8, U8, U8>(255, 2, 255, 3)), 1.0f - 0x1p-23f);
    // The composite alpha is -1, and the bottom colour comes through as it is, above the cap of 1.
    EXPECT_EQ((blendOne<float, float, float, float>(2.0f, -1.0f, 0.0f, 0.0f)), 2.0f);
    // The NaN alpha makes the quotient NaN, and the cap turns that into 1 instead of passing it
    // on.
    EXPECT_EQ((blendOne<float, float, float, float>(0.5f, nan, 0.5f, 0.5f)), 1.0f);
    EXPECT_EQ((blendOne<U8, float, float, float>(0.0f, 0.0f, 2.0f, 1.0f)), 255);
    EXPECT_EQ((blendOne<U8, float, float, float>(0.0f, 0.0f, -0.01f, 1.0f)), 0) << "saturated (wrapped to 253 before)";
    EXPECT_TRUE(sameBits((blendOne<float, float, float, float>(-0.0f, -0.0f, 0.3f, -0.0f)), -0.0f)) << "the bottom colour as it is";
    // Where the division does take place, -0 colours give +0, unlike the copied -0 just above.
    EXPECT_TRUE(sameBits((blendOne<float, float, float, float>(-0.0f, 0.5f, -0.0f, 0.5f)), 0.0f));
}

}  // namespace NormalBlendKernelTestFile
} // namespace
