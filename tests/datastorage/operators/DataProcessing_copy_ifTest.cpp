/*
 * Checks the operator that copies A into the result wherever mask B is not zero. A random run
 * compares every element with either the converted A or its own old bytes, and fixed cases then
 * pin down rounding and the odd mask values. The last tests compare the scalar road with the SSE2
 * one and uniform tiles with computed ones. The result channel is an input too, so its content has
 * to be set before the run.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace OpTest;

namespace {

TEST(DataProcessing_copy_ifTest, CopiesWhereTheMaskIsSetAndKeepsEveryOtherBit)
{
    forEachCombination(2, [](ChannelType r, ChannelType ta, ChannelType tb) {
        SCOPED_TRACE(typesName({r, ta, tb}));
        std::mt19937 rng(7);
        // Neither side is a multiple of 64: 150 is 2 * 64 + 22 and 130 is 2 * 64 + 2, so the run
        // also meets partly covered blocks.
        const int w = 150;
        const int h = 130;
        const std::vector<double> ra = randomSamples(w, h, ta, rng);
        const std::vector<double> rb = randomSamples(w, h, tb, rng);
        const DataChannel a = makeChannel(w, h, ta, ra);
        const DataChannel b = makeChannel(w, h, tb, rb);
        // The background in every bit pattern the type has (floats: any 32 bits, NaNs too).
        std::vector<unsigned char> background(std::size_t(w) * std::size_t(h) * std::size_t(elementSize(r)));
        for (unsigned char& byte : background)
            byte = static_cast<unsigned char>(rng());
        DataChannel result(SizeT<int>(w, h), r);
        setData(result, RectT<int>(0, 0, w, h), background.data(), unsigned(w * elementSize(r)));

        SmartPtr<BaseDataProcessing> op = GetDataProcessing_copy_not_zero(r, ta, tb);
        const std::vector<unsigned char> after = runOver(*op, result, a, &b);
        const std::size_t es = std::size_t(elementSize(r));
        for (std::size_t i = 0; i < rb.size(); ++i) {
            // This comparison is true for -0 and false for NaN, the same split that the float mask
            // cases below expect.
            if (rb[i] == 0.0) {
                // Bytes are compared because a NaN in the background is not equal even to itself,
                // and a changed sign of zero would go unnoticed.
                ASSERT_EQ(std::memcmp(&after[i * es], &background[i * es], es), 0) << "element " << i;
            } else {
                ASSERT_TRUE(nearFormula(loadSample(r, &after[i * es]), ra[i] / maxOf(ta), r, ta, r == ta))
                    << "element " << i;
            }
        }
    });
}

TEST(DataProcessing_copy_ifTest, PublishedValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        // 16 bits narrow by (v + 127) / 257: 129 gives 256 / 257 = 0 and 130 gives 257 / 257 = 1.
        // Widening multiplies by 257.
        OneValue in;
        double out; // the result held 0 before
    } cases[] = {
        {"16 to 8 bits: 128", {TypeU8, TypeU16, TypeU8, 128, 1, 0, false, false, 64}, 0},
        {"16 to 8 bits: 129", {TypeU8, TypeU16, TypeU8, 129, 1, 0, false, false, 64}, 0},
        {"16 to 8 bits: 130", {TypeU8, TypeU16, TypeU8, 130, 1, 0, false, false, 64}, 1},
        {"16 to 8 bits: 65535", {TypeU8, TypeU16, TypeU8, 65535, 1, 0, false, false, 64}, 255},
        {"8 to 16 bits: 255", {TypeU16, TypeU8, TypeU8, 255, 1, 0, false, false, 64}, 65535},
        {"8 to 16 bits: 1", {TypeU16, TypeU8, TypeU8, 1, 1, 0, false, false, 64}, 257},
        {"float 0.5 to 8 bits", {TypeU8, TypeF32, TypeU8, 0.5, 1, 0, false, false, 64}, 128},
        {"float mask of -0 keeps", {TypeU8, TypeU8, TypeF32, 9, -0.0, 0, false, false, 64}, 0},
        {"float mask of NaN copies", {TypeU8, TypeU8, TypeF32, 9, nan, 0, false, false, 64}, 9},
        {"uniform float mask of -0 keeps", {TypeU8, TypeU8, TypeF32, 9, -0.0, 0, false, true, 64}, 0},
        {"uniform mask copies", {TypeU8, TypeU8, TypeU8, 9, 1, 0, false, true, 64}, 9},
        {"uniform A, varied mask: the loop", {TypeU8, TypeU8, TypeU8, 9, 1, 0, true, false, 64}, 9},
        {"opacity changes nothing", {TypeU8, TypeU8, TypeU8, 9, 1, 0.25f, false, false, 64}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(oneValue(kCopyNotZero, c.in), c.out);
    }
}

TEST(DataProcessing_copy_ifTest, UniformZeroMaskLeavesTheResultTileAlone)
{
    const DataChannel a = valueChannel(TypeU8, 200, false);
    const DataChannel b = valueChannel(TypeU8, 0, true);
    DataChannel result = valueChannel(TypeU8, 3, false);
    // Holding a reference keeps the old descriptor alive, so a new tile cannot turn up at the same
    // address and pass the check.
    const Nurvo::SmartPtr<TileDescriptor> before = result.pointer_by_number(0);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_copy_not_zero(TypeU8, TypeU8, TypeU8);
    runOver(*op, result, a, &b);
    EXPECT_EQ(result.pointer_by_number(0).get(), before.get());
    // The same pointer does not prove the same content, so the samples are compared as well.
    EXPECT_EQ(readSamples(result), readSamples(valueChannel(TypeU8, 3, false)));
}

TEST(DataProcessing_copy_ifTest, ScalarAndSse2RoadsGiveTheSameBytes)
{
    expectRoadsAgree(kCopyNotZero, {0.0f});
}

TEST(DataProcessing_copy_ifTest, UniformTilesGiveTheComputedValues)
{
    // The predicate names type combinations where a shortcut may differ from the computation; here
    // there are none.
    expectShortcutsAgree(kCopyNotZero, {0.0f}, [](ChannelType, ChannelType, ChannelType) { return false; });
}

} // namespace
