// The SSE2 combiners of the separable layer modes against the scalar element function of their
// operators, bit for bit: directly through Eval (every member, every shape and placement, in
// place) and through the operators' process4 against the forced-scalar road; the transparent
// step; the worked values and the saturated stores.

#include "CombinerKernelHarness.h"

#include "datastorage/blend/DataProcessing_multiply_impl.h"
#include "datastorage/simd/Sse2Constants.h"

using namespace CombinerKernelHarness;
namespace Simd = Nurvo::DataStorage::Simd;
using Simd::InstructionSetSse2;

namespace {

class CombinerKernelTest : public ::testing::TestWithParam<std::string>
{
protected:
    const ModeHarness& mode() const { return *combinerMode(GetParam()); }
};

TEST_P(CombinerKernelTest, EightBitMemberOverEveryColourPair)
{
    eightBitMemberOverEveryColourPair(mode());
}

TEST_P(CombinerKernelTest, EveryMemberOnSampledOperands)
{
    everyMemberOnSampledOperands(mode());
}

TEST_P(CombinerKernelTest, EveryMemberOverShapesAndPlacements)
{
    everyMemberOverShapesAndPlacements(mode());
}

TEST_P(CombinerKernelTest, InPlaceOverTheBottomColour)
{
    inPlaceOverTheBottomColour(mode());
}

TEST_P(CombinerKernelTest, ProcessMatchesTheForcedScalarRoad)
{
    processMatchesTheForcedScalarRoad(mode());
}

TEST_P(CombinerKernelTest, TransparentStepDoesNotReadTheTopColour)
{
    transparentStepDoesNotReadTheTopColour(mode());
}

INSTANTIATE_TEST_SUITE_P(Modes, CombinerKernelTest, ::testing::ValuesIn(combinerModeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// ---- Worked values ---------------------------------------------------------------------------------

void checkWorked(const Worked& c)
{
    const ModeHarness* m = combinerMode(c.mode);
    ASSERT_TRUE(m) << c.mode;
    EXPECT_TRUE(workedCase(*m, c));
}

constexpr DS::ChannelType U8T = DS::TypeU8, U16T = DS::TypeU16, F32T = DS::TypeF32;

TEST(CombinerKernelValuesTest, WorkedValues)
{
    const Worked cases[] = {
        {"multiply", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, false, 64},
        {"multiply", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, true, 192},
        {"multiply", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 0.5f, false, 96},
        {"multiply", U8T, U8T, U8T, U8T, 200, 255, 100, 128, 1.0f, false, 139},
        {"darken", U8T, U8T, U8T, U8T, 200, 255, 100, 128, 1.0f, false, 150},
        {"multiply", U8T, U8T, U8T, U8T, 200, 128, 100, 255, 1.0f, false, 89},
        {"darken", U8T, U8T, U8T, U8T, 200, 128, 100, 255, 1.0f, false, 100},
        {"screen", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, false, 192},
        {"screen", U8T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, true, 64},
        {"screen", U16T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, false, 49279},
        {"screen", U16T, U8T, U8T, U8T, 128, 255, 128, 255, 1.0f, true, 16512},
        {"lighten", U8T, U8T, U8T, U8T, 100, 255, 200, 128, 1.0f, false, 150},
        {"screen", U8T, U8T, U8T, U8T, 100, 255, 200, 128, 1.0f, false, 161},
        {"lighten", U8T, U8T, U8T, U8T, 100, 255, 200, 128, 1.0f, true, 100},
        {"screen", U8T, U8T, U8T, U8T, 100, 255, 200, 128, 1.0f, true, 89},
        // The grouping of the short Screen numerator shows here.
        {"screen", U8T, U8T, U8T, U8T, 51, 100, 95, 204, 1.0f, false, 103},
        {"multiply", F32T, F32T, F32T, F32T, 0.6, 1.0, 0.3, 1.0, 1.0f, false, double(0.180000007f)},
        {"darken", F32T, F32T, F32T, F32T, 0.6, 1.0, 0.3, 1.0, 1.0f, false, double(0.3f)},
        // Transparent lanes beside covered ones keep the bottom colour converted.
        {"multiply", U16T, U8T, U8T, U8T, 200, 0, 17, 0, 1.0f, false, 51400},
        {"multiply", U16T, U8T, U8T, U8T, 200, 0, 17, 0, 1.0f, true, 51400},
        {"darken", U16T, F32T, U8T, U8T, 0.5, 0, 17, 0, 1.0f, false, 32768},
        {"darken", U16T, F32T, U8T, U8T, 0.5, 0, 17, 0, 1.0f, true, 32767},
        {"lighten", U8T, F32T, U8T, U8T, 0.5, 0, 17, 0, 1.0f, false, 128},
        {"lighten", U8T, F32T, U8T, U8T, 0.5, 0, 17, 0, 1.0f, true, 127},
        {"screen", U8T, U16T, U8T, U8T, 128, 0, 17, 0, 1.0f, false, 0},
        {"screen", U8T, U16T, U8T, U8T, 128, 0, 17, 0, 1.0f, true, 1},
        {"colorburn", U8T, U8T, U8T, U8T, 128, 255, 192, 255, 1.0f, false, 86},
        {"colorburn", U8T, U8T, U8T, U8T, 200, 128, 100, 64, 1.0f, true, 191},
        {"colordodge", U16T, U16T, U16T, U16T, 16384, 65535, 32768, 65535, 1.0f, false, 32768},
        {"colordodge", F32T, F32T, F32T, F32T, 0.5, 0.5, 0.5, 0.5, 1.0f, false, double(0.5f / 0.75f)},
        {"lineardodge", U8T, U8T, U8T, U8T, 60, 128, 90, 200, 1.0f, true, 47},
        // The sum is bounded below on this road too: +0, not -0.4.
        {"lineardodge", F32T, F32T, F32T, F32T, -0.6, 1.0, 0.2, 1.0, 1.0f, false, 0.0},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.cb << "/" << c.ab << " under " << c.cs << "/" << c.as
                                          << ", opacity " << c.opacity << (c.inverted ? ", inverted" : ""));
        checkWorked(c);
    }
}

// Float values outside 0..1 stored into integer results saturate on both roads, as the sample
// conversion does (not the low byte or word of a narrowed integer); a NaN bottom colour passes
// as 0 (full scale with `inverted`), and a computed float zero is +0.
TEST(CombinerKernelValuesTest, OutOfRangeFloatsSaturateIntoIntegerResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Worked cases[] = {
        // A quotient above 1 through a negative union alpha: -0.5 under a transparent top.
        {"multiply", U8T, F32T, U8T, U8T, 1.5, -0.5, 0, 0, 1.0f, false, 255},
        {"darken", U16T, F32T, U8T, U8T, 1.5, -0.5, 0, 0, 1.0f, false, 65535},
        // A quotient below 0: a float top colour of -0.25 over nothing.
        {"multiply", U8T, U8T, F32T, U8T, 0, 0, -0.25, 255, 1.0f, false, 0},
        {"lighten", U16T, U8T, F32T, U8T, 0, 0, -0.25, 255, 1.0f, false, 0},
        // Bottom colours passed where nothing covers.
        {"screen", U8T, F32T, U8T, U8T, 1.5, 0, 9, 0, 1.0f, false, 255},
        {"screen", U8T, F32T, U8T, U8T, -0.25, 0, 9, 0, 1.0f, false, 0},
        {"darken", U16T, F32T, U8T, U8T, 1.5, 0, 9, 0, 1.0f, false, 65535},
        {"darken", U8T, F32T, U8T, U8T, 1.5, 0, 9, 0, 1.0f, true, 255},
        {"multiply", U8T, F32T, U8T, U8T, nan, 0, 9, 0, 1.0f, false, 0},
        {"multiply", U8T, F32T, U8T, U8T, nan, 0, 9, 0, 1.0f, true, 255},
        {"lighten", U16T, F32T, U8T, U8T, nan, 0, 9, 0, 1.0f, false, 0},
        {"lighten", U16T, F32T, U8T, U8T, nan, 0, 9, 0, 1.0f, true, 65535},
        // Computed zeros: -0 colours composite to +0, and 1 - 1 under `inverted` is +0.
        {"darken", F32T, F32T, F32T, F32T, -0.0, 1.0, -0.0, 1.0, 1.0f, false, 0.0},
        {"multiply", F32T, F32T, F32T, F32T, -0.0, 1.0, -0.0, 1.0, 1.0f, false, 0.0},
        {"multiply", F32T, F32T, F32T, F32T, 0.0, 1.0, 0.0, 1.0, 1.0f, true, 0.0},
        {"lighten", F32T, F32T, F32T, F32T, -0.0, 1.0, 0.0, 0.0, 1.0f, false, 0.0},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.cb << "/" << c.ab << " under " << c.cs << "/" << c.as
                                          << (c.inverted ? ", inverted" : ""));
        checkWorked(c);
    }
}

// The constants are constant-initialised, so a combiner gives its values even when it runs from
// a static initialiser.
static_assert(Simd::Sse2::Constants.float_one.lanes[0] == 0x3F800000u);

std::vector<U8> multiplyBeforeMain()
{
    std::vector<U8> x1(32, 128), a1(32, 255), x2(32, 128), a2(32, 255), d(32, 0);
    Simd::Combiner<InstructionSetSse2, Simd::MultiplyFn<InstructionSetSse2>, void, U8, U8, U8, U8, U8>::Eval(
        KernelSize(32, 1), 0.5f, false, d.data(), x1.data(), a1.data(), x2.data(), a2.data());
    return d;
}

const std::vector<U8> kMultipliedBeforeMain = multiplyBeforeMain();

TEST(CombinerKernelValuesTest, RunsFromAStaticInitialiser)
{
    for (U8 v : kMultipliedBeforeMain)
        EXPECT_EQ(v, 96);
}

} // namespace
