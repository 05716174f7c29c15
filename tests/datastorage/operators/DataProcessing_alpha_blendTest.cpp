/*
 * Checks the operator that unites two alpha planes as A + B*k - A*B*k on unit values, where the
 * opacity k weighs B alone. Random planes over the type combinations are held against the formula
 * in double precision within a tolerance, while single values and the 16-bit case must match
 * exactly. Other tests look at the shortcuts for uniform tiles and zero opacity, and at the
 * agreement of the scalar and SSE2 roads.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"
#include "datastorage/channel/MonotoneCache.h"

#include <gtest/gtest.h>

using namespace OpTest;

namespace {

TEST(DataProcessing_alpha_blendTest, EveryTypeCombinationFollowsTheUnion)
{
    for (float k : {1.0f, 0.5f, 0.3f, 0.0f})
        forEachCombination(2, [k](ChannelType r, ChannelType a, ChannelType b) {
            SCOPED_TRACE(typesName({r, a, b}) + " opacity " + std::to_string(k));
            const RandomRun run = runRandom(kAlphaBlend, r, a, b, 5, k);
            ASSERT_EQ(run.after.size(), run.a.size());
            for (std::size_t i = 0; i < run.a.size(); ++i) {
                const double x = run.a[i] / maxOf(a);
                // A and B may differ in type, so each is brought to 0..1 by its own maximum.
                // double(k) keeps the float's value, so 0.3 is the same slightly inexact number
                // the operator gets.
                const double y = run.b[i] / maxOf(b) * double(k);
                ASSERT_TRUE(nearFormula(run.after[i], x + y - x * y, r, TypeF32, false)) << "element " << i;
            }
        });
}

TEST(DataProcessing_alpha_blendTest, PublishedValues)
{
    // A row of in holds the types of result, A and B, the two samples, the opacity, whether A and
    // B are uniform, and the width; out is in the result type's own scale. General case: 200 * 0.5
    // = 100, and 100 + 100 - 100 * 100 / 255 = 160.8, stored as 161. Mixed types: 0.5 + 0.25 -
    // 0.125 = 0.625, times 255 is 159.4, stored as 159.
    struct Case
    {
        const char* name;
        OneValue in;
        double out;
    } cases[] = {
        {"general", {TypeU8, TypeU8, TypeU8, 100, 200, 0.5f, false, false, 64}, 161},
        {"opacity 1", {TypeU8, TypeU8, TypeU8, 100, 200, 1.0f, false, false, 64}, 222},
        {"opacity 2 acts as 1", {TypeU8, TypeU8, TypeU8, 100, 200, 2.0f, false, false, 64}, 222},
        {"127.5 to even, general", {TypeU8, TypeU8, TypeU8, 0, 255, 0.5f, false, false, 64}, 128},
        {"127.5 to even, A uniformly zero", {TypeU8, TypeU8, TypeU8, 0, 255, 0.5f, true, false, 64}, 128},
        {"floats", {TypeF32, TypeF32, TypeF32, 0.25, 0.5, 0.5f, false, false, 64}, 0.4375},
        {"mixed types", {TypeU8, TypeU16, TypeF32, 32768, 0.5, 0.5f, false, false, 64}, 159},
        {"mixed types, narrow piece", {TypeU8, TypeU16, TypeF32, 32768, 0.5, 0.5f, false, false, 17}, 159},
        {"opacity 0 copies A", {TypeU16, TypeU8, TypeU8, 3, 200, 0.0f, false, false, 64}, 3 * 257},
        {"negative opacity copies A", {TypeU8, TypeU8, TypeU8, 3, 200, -0.5f, false, false, 64}, 3},
        {"A uniformly full", {TypeU8, TypeU8, TypeF32, 255, 0.3, 0.5f, true, false, 64}, 255},
        {"A zero, B 200", {TypeU8, TypeU8, TypeU8, 0, 200, 0.5f, true, true, 64}, 100},
        {"A zero, B 1 at 0.6 stays 1", {TypeU8, TypeU8, TypeU8, 0, 1, 0.6f, true, true, 64}, 1},
        // B*k is compared with B in the result's type: 0.6 / 255 in 16 bits is 154, not a copy
        // of B (257).
        {"A zero, B 1 at 0.6 into 16 bits", {TypeU16, TypeU8, TypeU8, 0, 1, 0.6f, true, true, 64}, 154},
        {"B uniformly zero copies A", {TypeU8, TypeU8, TypeU8, 77, 0, 0.5f, false, true, 64}, 77},
        {"B uniformly full at opacity 1", {TypeU8, TypeU8, TypeU8, 77, 255, 1.0f, false, true, 64}, 255},
        {"both uniform", {TypeU8, TypeU8, TypeU8, 128, 64, 0.5f, true, true, 64}, 144},
        {"B uniform, A varied", {TypeU8, TypeU8, TypeU8, 128, 64, 0.5f, false, true, 64}, 144},
    };
    for (const Case& c : cases)
        for (bool scalar : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (scalar ? " scalar" : " sse2"));
            const ForceScalar road(scalar);
            EXPECT_EQ(oneValue(kAlphaBlend, c.in), c.out);
        }
}

TEST(DataProcessing_alpha_blendTest, SixteenBitsRoundTheFloatFormula)
{
    // Every opacity: the unit value of the single-precision formula times 65535, to nearest.
    for (float k : {1.0f, 0.7f, 0.25f}) {
        const double x = float(12345 * (1.0f / 65535.0f));
        const double y = float(40000 * (1.0f / 65535.0f));
        // Each step is stored as a float so that it rounds as single-precision arithmetic does;
        // one long double expression could end on another value. For k = 0.25, p stands for 10000,
        // s for 22345 and t for about 1883.7, which gives 20461.
        const float p = float(y) * k;
        const float s = float(x) + p;
        const float t = p * float(x);
        const double want = nearestEven(double(float(s - t) * 65535.0f));
        EXPECT_EQ(oneValue(kAlphaBlend, {TypeU16, TypeU16, TypeU16, 12345, 40000, k, false, false, 64}), want) << k;
    }
}

TEST(DataProcessing_alpha_blendTest, OpacityZeroCopiesAWhateverBHolds)
{
    std::mt19937 rng(6);
    const std::vector<double> ra = randomSamples(130, 70, TypeU16, rng);
    const DataChannel a = makeChannel(130, 70, TypeU16, ra);
    const DataChannel b = makeChannel(130, 70, TypeF32, randomSamples(130, 70, TypeF32, rng));
    DataChannel result(SizeT<int>(130, 70), TypeU16);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_alpha_blend(TypeU16, TypeU16, TypeF32);
    op->setOpacity(0.0f);
    runOver(*op, result, a, &b);
    EXPECT_EQ(readSamples(result), ra);
    // Whole tiles are A's own tiles.
    EXPECT_EQ(result.pointer_by_number(0).get(), a.pointer_by_number(0).get());
}

TEST(DataProcessing_alpha_blendTest, ScalarAndSse2RoadsGiveTheSameBytes)
{
    expectRoadsAgree(kAlphaBlend, {1.0f, 0.6f});
}

TEST(DataProcessing_alpha_blendTest, UniformTilesGiveTheComputedValues)
{
    expectShortcutsAgree(kAlphaBlend, {0.0f, 0.6f, 1.0f, 0.5f},
                         [](ChannelType r, ChannelType a, ChannelType) { return r == TypeU8 && a == TypeU16; });
}

} // namespace
