/*
 * Holds the inversion kernels to their rules over value lists and piece shapes, pins single
 * results worked by hand, and checks that the 8-bit and 16-bit inversions undo themselves. The
 * hand-worked part covers rounding between depths, the sign of zero, and floats out of range.
 */
#include "KernelTestSupport.h"

using namespace KernelTest;

namespace {

template <class R, class A>
R invOne(A a)
{
    return stepOf<R>(invMembers(), {}, 7, a);
}

} // namespace

TEST(InvertKernelTest, EveryMemberEqualsTheRuleForEveryValue)
{
    for (const Member& m : invMembers()) {
        SCOPED_TRACE(m.name);
        // One source brings at most one NaN, and acceptable wants two before payloads may differ,
        // so with an extra count of 0 even a NaN must match the rule bit for bit.
        checkValues(m, {}, 0, {unaryValues(m.sources[0])});
    }
}

TEST(InvertKernelTest, ShapesAlignmentAndGuards)
{
    for (const Member& m : invMembers()) {
        SCOPED_TRACE(m.name);
        checkShapes(m, {}, 0, {pairValues(m.sources[0])});
    }
}

TEST(InvertKernelTest, PublishedValues)
{
    EXPECT_EQ((invOne<U8, U8>(0)), 255);
    EXPECT_EQ((invOne<U8, U8>(255)), 0);
    // 8-bit from 16-bit: (65535 - a + 127) / 257.
    EXPECT_EQ((invOne<U8, U16>(0)), 255);
    EXPECT_EQ((invOne<U8, U16>(65535)), 0);
    EXPECT_EQ((invOne<U8, U16>(65535 - 129)), 0);
    EXPECT_EQ((invOne<U8, U16>(65535 - 130)), 1);
    // The complement is 32768, and 32895 / 257 is just under 128, so it drops to 127; the next
    // input, 32768, lands on 127 as well.
    EXPECT_EQ((invOne<U8, U16>(32767)), 127);
    EXPECT_EQ((invOne<U8, U16>(32768)), 127);
    EXPECT_EQ((invOne<U16, U8>(0)), 65535);
    EXPECT_EQ((invOne<U16, U8>(1)), 65535 - 257);
    EXPECT_EQ((invOne<float, U8>(0)), 1.0f);
    // sameBits tells +0 from -0, which compare equal under EXPECT_EQ.
    EXPECT_TRUE(sameBits((invOne<float, U8>(255)), 0.0f));
    EXPECT_EQ((invOne<float, U16>(0)), 1.0f);
    EXPECT_EQ((invOne<float, float>(0.0f)), 1.0f);
    EXPECT_EQ((invOne<float, float>(-0.0f)), 1.0f);
    EXPECT_TRUE(sameBits((invOne<float, float>(1.0f)), 0.0f)) << "never -0";
    EXPECT_EQ((invOne<float, float>(2.0f)), -1.0f);
    EXPECT_TRUE(std::isnan(invOne<float, float>(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ((invOne<U8, float>(0.5f)), 128) << "127.5 goes to the even 128";
    EXPECT_EQ((invOne<U16, float>(0.5f)), 32768);
    // Out-of-range floats saturate (they used to wrap: 1.2 gave 205, 1.5 gave 128).
    EXPECT_EQ((invOne<U8, float>(1.2f)), 0);
    EXPECT_EQ((invOne<U8, float>(1.5f)), 0);
    EXPECT_EQ((invOne<U16, float>(1.2f)), 0);
    EXPECT_EQ((invOne<U8, float>(-1.0f)), 255);
    EXPECT_EQ((invOne<U16, float>(-1.0f)), 65535);
    // NaN stores 0, unlike negative infinity, which saturates to the top value.
    EXPECT_EQ((invOne<U8, float>(std::numeric_limits<float>::quiet_NaN())), 0);
    EXPECT_EQ((invOne<U16, float>(-std::numeric_limits<float>::infinity())), 65535);
}

TEST(InvertKernelTest, InvertingTwiceGivesTheInputBack)
{
    const SampleType u8t = SampleType::U8, u16t = SampleType::U16;
    // The round trip needs a member with the same type on both sides. Integer complements are
    // exact, 255 - (255 - a) = a; a float is left out because 1 - a can round away a small a.
    const Member& inv8 = memberOf(invMembers(), u8t, {u8t});
    const Member& inv16 = memberOf(invMembers(), u16t, {u16t});
    std::vector<U8> u8 = allU8(), u8Once(256), u8Twice(256);
    runKernel(inv8, {}, KernelSize(256, 1), u8Once.data(), {u8.data()});
    runKernel(inv8, {}, KernelSize(256, 1), u8Twice.data(), {u8Once.data()});
    EXPECT_EQ(u8Twice, u8);
    std::vector<U16> u16 = allU16(), u16Once(65536), u16Twice(65536);
    runKernel(inv16, {}, KernelSize(65536, 1), u16Once.data(), {u16.data()});
    runKernel(inv16, {}, KernelSize(65536, 1), u16Twice.data(), {u16Once.data()});
    EXPECT_EQ(u16Twice, u16);
}
