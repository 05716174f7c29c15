/*
 * Checks how CameraSensor turns raw sample numbers into scaled floats, along with its defaults,
 * tone table, histogram limits and resizing. The linearization tests follow one path: set
 * whiteLevel, and where needed blackLevels and linearizationTable, call BuildLinearizationTable to
 * derive linearizationLut, then run Linearize on a small plane and read the samples back. The
 * order matters, because the table reflects the white level and curve as they stood when it was
 * built. Failures are compared by their message text through failureOf.
 */
#include "RawPlaneTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/raw/RawToneFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Nurvo::Document::FileFormat::FileFormatError;

namespace {
namespace CameraSensorLevelsTestFile {

// Takes one vector per channel, stored row by row with w * h samples. The vectors are matched to
// channels in the order in which the set iterates, so callers must list them in that order.
template <typename T>
PixelPlane planeOf(const ChannelSet& set, ChannelType type, int w, int h, const std::vector<std::vector<T>>& values)
{
    PixelPlane plane(set, type, {w, h}, {});
    std::size_t k = 0;
    // Channels without a vector of their own are not written; the bound on k keeps values[k] in
    // range.
    for (Channel id : set)
        if (k < values.size())
            setData(*plane.channelWriteOnly(id), {0, 0, w, h}, values[k++].data(), unsigned(w * sizeof(T)));
    return plane;
}

// Reads the samples as floats, so it is meant for TypeF32 planes; the 16-bit test asserts the type
// before calling it.
std::vector<float> samplesOf(const PixelPlane& plane, Channel id)
{
    std::vector<float> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, out.data(),
            unsigned(plane.width() * sizeof(float)));
    return out;
}

using RawPlaneTest::failureOf;

TEST(CameraSensorRecord, FreshRecordHasTheDefaults)
{
    const CameraSensor s;
    EXPECT_EQ(s.orientation, 1);
    EXPECT_EQ(s.rawWidth, 64u);
    EXPECT_EQ(s.rawHeight, 64u);
    for (float m : s.whiteBalance)
        EXPECT_EQ(m, 1.0f);
    EXPECT_EQ(s.temperature1, 5000.0);
    EXPECT_EQ(s.temperature2, 5000.0);
    EXPECT_EQ(s.asShotWhiteXY, CameraSensor::Chromaticity(0.3324, 0.3474));
    EXPECT_EQ(s.cfaLayout, 1u);
    EXPECT_EQ(s.mosaicType, 0u);
    EXPECT_EQ(s.baselineGain, 1.0);
    EXPECT_EQ(s.defaultScaleH, 1.0f);
    EXPECT_EQ(s.defaultScaleV, 1.0f);
    // These start with no rows or columns instead of as identities, so the size has to be checked
    // before an element is read.
    for (const CameraSensor::Matrix* m :
         {&s.cameraToPcs, &s.colorMatrix1, &s.colorMatrix2, &s.forwardMatrix1, &s.forwardMatrix2, &s.cameraCalibration1,
          &s.cameraCalibration2, &s.reductionMatrix1, &s.reductionMatrix2, &s.analogBalance}) {
        EXPECT_EQ(m->Width(), 0);
        EXPECT_EQ(m->Height(), 0);
    }
    // Compares addresses: the default is the shared object that Get() returns, not an equal copy.
    EXPECT_EQ(s.toneFunction, &raw_tone_curve_acr3_default::Get());
    ASSERT_EQ(s.toneTable.Count(), 4096u);
    // The bound is inclusive because a table of Count() 4096 has 4097 entries, the last one
    // standing for input 1.
    for (uint32_t i = 0; i <= 4096; ++i)
        ASSERT_EQ(s.toneTable.Table()[i], 0.0f) << i;
}

TEST(CameraSensorLevels, BuildToneCurveSamplesTheToneFunction)
{
    CameraSensor s;
    s.BuildToneCurve();
    const raw_1d_function& f = raw_tone_curve_acr3_default::Get();
    // Entry i holds the function at i / 4096, so entry 1000 is the value at about 0.244 and entry
    // 4096 the value at 1.
    for (uint32_t i : {0u, 1u, 1000u, 2048u, 4095u, 4096u})
        EXPECT_NEAR(s.toneTable.Table()[i], f.Evaluate(i / 4096.0), 1e-6) << i;
}

TEST(CameraSensorLevels, LinearizationTable)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> curve;
        uint32_t white;
        std::vector<std::pair<std::size_t, double>> expected; // entry, value
    };
    std::vector<uint32_t> longCurve(70000);
    // Past entry 65535 the curve holds the marker 7. A table that took its last value from the end
    // of the curve would show 7 / 65535 there instead of 2.
    for (std::size_t i = 0; i < longCurve.size(); ++i)
        longCurve[i] = uint32_t(i < 65536 ? 2 * i : 7);
    // Each expected value is a curve entry divided by the white level, with no clip at 1. For {0,
    // 10, 20} and white 100, entry 2 gives 20 / 100 = 0.2 and later entries repeat it. Without a
    // curve the entry number itself is divided, so 65535 / 4095 gives about 16.
    const std::vector<Case> cases = {
        {"identity", {}, 4095, {{0, 0.0}, {4095, 1.0}, {65535, 65535.0 / 4095.0}}},
        {"one entry", {1000}, 4000, {{0, 0.25}, {1, 0.25}, {65535, 0.25}}},
        {"short curve repeats its last", {0, 10, 20}, 100, {{1, 0.1}, {2, 0.2}, {3, 0.2}, {65535, 0.2}}},
        {"long curve is cut", longCurve, 65535, {{65535, 2.0 * 65535.0 / 65535.0}, {32768, 65536.0 / 65535.0}}},
    };
    for (const Case& c : cases) {
        CameraSensor s;
        s.linearizationLut.assign(100000, 9.0f); // a longer vector is cut
        s.linearizationTable = c.curve;
        s.whiteLevel = c.white;
        s.BuildLinearizationTable();
        ASSERT_EQ(s.linearizationLut.size(), 65536u) << c.name;
        for (const auto& [entry, value] : c.expected)
            EXPECT_NEAR(s.linearizationLut[entry], value, 1e-6 * std::max(1.0, value)) << c.name << " " << entry;
    }
}

TEST(CameraSensorLevels, WhiteLevelZeroIsADamagedFile)
{
    // The white level stays at its default here. It divides the table entries, so the build has to
    // throw, and it must leave no table behind.
    CameraSensor s;
    EXPECT_EQ(failureOf([&] { s.BuildLinearizationTable(); }), "Damaged file!");
    EXPECT_TRUE(s.linearizationLut.empty());
}

TEST(CameraSensorLevels, HistogramLevels)
{
    std::vector<unsigned> rising(100, 0);
    rising[1] = 5;
    rising[3] = 10;
    std::vector<unsigned> topHeavy(50, 0);
    topHeavy[49] = 3;
    topHeavy[40] = 7;
    // All counts sit in the two lowest bins, so the search from the top finds nothing and falls
    // back to the last bin, 9.
    std::vector<unsigned> lowOnly(10, 0);
    lowOnly[0] = 1000;
    lowOnly[1] = 1000;
    struct Case
    {
        const char* name;
        std::vector<unsigned> histogram;
        unsigned total;
        unsigned minimum, maximum;
    };
    // The threshold is total / 256, so 2560 gives 10. The minimum is the first bin at which the
    // counts summed from bin 0 reach it; the maximum sums from the top bin down. In topHeavy the
    // downward sum is 3 at bin 49 and 10 at bin 40, which is enough.
    const std::vector<Case> cases = {
        // threshold 10: running counts 0, 5, 5, 15
        {"the documented minimum", rising, 2560, 3, 3},
        {"total 0", rising, 0, 0, 0},
        {"two bins", {100, 100}, 256, 0, 0},
        {"top bins", topHeavy, 2560, 49, 40},
        {"bins 0 and 1 never count for the maximum", lowOnly, 256, 0, 9},
        {"empty", {}, 256, 0, 0},
        {"never reached from below", {1, 1, 1}, 256000, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraSensor::GetMaximum(c.histogram, c.total), c.maximum) << c.name;
        EXPECT_EQ(CameraSensor::GetMinimum(c.histogram, c.total), c.minimum) << c.name;
    }
    // 2^24 times 256 wraps to 0 in 32 bits; in 64 it reaches the threshold at
    // bin 1.
    const std::vector<unsigned> huge = {0, 0x01000000u, 0, 0};
    // The product is 2^32 against a total of 2^32 - 1. A wrapped product would never reach the
    // threshold and would give 0.
    EXPECT_EQ(CameraSensor::GetMinimum(huge, 0xFFFFFFFFu), 1u);
}

TEST(CameraSensorLevels, LinearizeSixteenBit)
{
    CameraSensor s;
    s.whiteLevel = 4000;
    s.blackLevels = {100, 200}; // the third colour has none: black 0
    s.BuildLinearizationTable();
    // The samples straddle the black levels. Red 99 is clipped to 0, 4100 gives (4100 - 100) /
    // 4000 = 1, and 65535 gives about 16.36, since only the low end is clipped.
    const std::vector<uint16_t> red = {0, 100, 99, 4100, 65535, 2050};
    const std::vector<uint16_t> green = {200, 199, 1200, 4200, 0, 65535};
    const std::vector<uint16_t> blue = {0, 1, 4000, 8000, 65535, 2};
    PixelPlane plane =
        planeOf<uint16_t>(ChannelSet({Red, Green, Blue, Alpha}), TypeU16, 3, 2, {red, green, blue, {1, 2, 3, 4, 5, 6}});
    s.Linearize(plane, nullptr);
    ASSERT_EQ(plane.channelType(ChannelNone), TypeF32);
    EXPECT_TRUE(plane.hasChannel(Alpha));
    const std::vector<const std::vector<uint16_t>*> in = {&red, &green, &blue};
    const Channel ids[3] = {Red, Green, Blue};
    const double blacks[3] = {100, 200, 0};
    for (int k = 0; k < 3; ++k) {
        const std::vector<float> out = samplesOf(plane, ids[k]);
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], std::max(((*in[k])[i] - blacks[k]) / 4000.0, 0.0), 2e-6 * std::max(1.0f, out[i]))
                << k << " " << i;
    }
}

TEST(CameraSensorLevels, LinearizeFloatInterpolatesAndTakesNaNAsZero)
{
    CameraSensor s;
    s.whiteLevel = 1;
    // White 1 leaves the curve undivided, so the table reads 0, 100, 300 and then 300 to its end.
    // A float sample is a position in it: 1.5 lies halfway between 100 and 300 and gives 200.
    s.linearizationTable = {0, 100, 300};
    s.blackLevels = {0};
    s.BuildLinearizationTable();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float sample;
        double expected;
    };
    const std::vector<Case> cases = {
        {0.5f, 50}, {0.25f, 25}, {1.5f, 200}, {1.0f, 100}, {2.0f, 300},  {123.9f, 300},
        {-3.0f, 0}, {nan, 0},    {inf, 300},  {-inf, 0},   {1e30f, 300},
    };
    std::vector<float> values;
    for (const Case& c : cases)
        values.push_back(c.sample);
    PixelPlane plane = planeOf<float>(ChannelSet({Gray}), TypeF32, int(values.size()), 1, {values});
    s.Linearize(plane, nullptr);
    const std::vector<float> out = samplesOf(plane, Gray);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(out[i], cases[i].expected, 1e-4) << cases[i].sample;
}

TEST(CameraSensorLevels, LinearizeLeavesOtherSampleTypesAlone)
{
    CameraSensor s;
    s.whiteLevel = 255;
    s.BuildLinearizationTable();
    PixelPlane plane = planeOf<uint8_t>(ChannelSet({Red, Green, Blue}), TypeU8, 2, 1, {{1, 2}, {3, 4}, {5, 6}});
    s.Linearize(plane, nullptr);
    EXPECT_EQ(plane.channelType(ChannelNone), TypeU8);
    std::vector<uint8_t> out(2);
    getData(*plane.channelReadOnly(Blue), {0, 0, 2, 1}, out.data(), 2);
    EXPECT_EQ(out, (std::vector<uint8_t>{5, 6}));
}

TEST(CameraSensorLevels, LinearizeEndsACancelledRun)
{
    CameraSensor s;
    // The level must not be 0, or the build would throw before the cancelled run starts.
    s.whiteLevel = 100;
    s.BuildLinearizationTable();
    PixelPlane plane(ChannelSet({Red, Green, Blue}), TypeU16, {300, 300}, {});
    ProgressData progress;
    progress.cancel();
    EXPECT_EQ(failureOf([&] { s.Linearize(plane, &progress); }), "Canceled by user");
}

TEST(CameraSensorLevels, AdjustToScale)
{
    std::vector<float> grey(101 * 50, 0.375f);
    PixelPlane plane =
        planeOf<float>(ChannelSet({Red, Green, Blue, Alpha}), TypeF32, 101, 50, {grey, grey, grey, grey});
    // 101 * 0.5 = 50.5 becomes 51 columns and 50 * 2 becomes 100 rows. A flat plane must stay
    // flat, which fails if the resampling weights do not add up to 1, at the borders too.
    CameraSensor::AdjustToScale(plane, 0.5f, 2.0f);
    ASSERT_EQ(plane.width(), 51);
    ASSERT_EQ(plane.height(), 100);
    for (Channel id : {Red, Green, Blue, Alpha})
        for (float v : samplesOf(plane, id))
            ASSERT_NEAR(v, 0.375f, 1e-6) << id;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Factors that are NaN, zero, negative or too large are refused: 10 * 1e9 is already beyond a
    // 32-bit int. The width check shows that the plane keeps its size after the failure.
    for (auto [h, v] : {std::pair<float, float>{nan, 1}, {1, 0}, {-1, 1}, {1e9f, 1e9f}, {1, 1e12f}}) {
        PixelPlane p(ChannelSet({Red}), TypeF32, {10, 10}, {});
        EXPECT_EQ(failureOf([&] { CameraSensor::AdjustToScale(p, h, v); }), "Damaged file!") << h << " " << v;
        EXPECT_EQ(p.width(), 10);
    }
}

}  // namespace CameraSensorLevelsTestFile
} // namespace
