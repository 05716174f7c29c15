#include "FujiDemosaicTestSupport.h"
#include "RawPlaneTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "fileformat/raw/FujiDemosaic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Nurvo::DataStorage;
using FujiTest::Triple;
using Nurvo::Document::FileFormat::Turn45;

namespace {
namespace Turn45TestFile {

Triple grey(float v)
{
    return {v, v, v};
}

TEST(Turn45, SizesAndTheNewPlane)
{
    struct Case
    {
        int w, h, wo, ho;
    };
    // Too low (under 6 rows) or too narrow for the column table (under 3 columns): unchanged.
    const std::vector<Case> cases = {{4000, 1000, 2828, 1414}, {100, 50, 71, 71}, {6, 6, 4, 8},
                                     {3, 6, 2, 8},             {9, 5, 9, 5},      {2, 40, 2, 40}};
    for (const Case& c : cases) {
        PixelPlane plane = FujiTest::planeOf(c.w, c.h, [](int, int) { return grey(0.25f); }, true);
        const PixelPlane before = plane;
        Turn45(plane, nullptr);
        EXPECT_EQ(plane.width(), c.wo) << c.w << "x" << c.h;
        EXPECT_EQ(plane.height(), c.ho) << c.w << "x" << c.h;
        EXPECT_EQ(plane.channelSet(FilterAll), ChannelSet::standardChannels(ColorSpaceRGB, true));
        EXPECT_EQ(plane.channelType(ChannelNone), TypeF32);
        if (c.wo == c.w && c.ho == c.h) {
            EXPECT_EQ(FujiTest::pixelsOf(plane), FujiTest::pixelsOf(before));
            continue;
        }
        EXPECT_FALSE(plane.profile()) << c.w << "x" << c.h;
        // A uniform plane stays uniform; alpha is left as the new plane was made.
        for (const Triple& t : FujiTest::pixelsOf(plane))
            for (float v : t)
                ASSERT_NEAR(v, 0.25f, 0.25e-6f) << c.w << "x" << c.h;
        for (float a : FujiTest::channelOf(plane, Alpha))
            ASSERT_EQ(a, 0.0f);
    }
}

// Row 0 of the result is input row 1 averaged in pairs (the in-row half-row) and resampled by the
// column table: cubic Lagrange interpolation reproduces a linear row, so site i of it is the line
// at half-row position e(i) = i (W - 2) / (Wo - 1), i.e. input column e(i) + 1/2. The first and
// last columns are the half-row's entries 0 and W - 2 exactly.
TEST(Turn45, FirstRowIsTheResampledInRowHalfOfRowOne)
{
    for (int w : {9, 20, 57}) {
        const int h = 8;
        // Row 1 a line in x; every other row far off it, so a wrong row shows.
        PixelPlane plane = FujiTest::planeOf(w, h, [](int x, int y) {
            return y == 1 ? Triple{10.0f + 3.0f * float(x), 100.0f - float(x), 7.0f}
                          : Triple{1000.0f + float(y), 900.0f, 800.0f + float(x)};
        });
        Turn45(plane, nullptr);
        const int wo = plane.width();
        const std::vector<Triple> out = FujiTest::pixelsOf(plane);
        for (int i = 0; i < wo; ++i) {
            const double e = double(i) * double(w - 2) / double(wo - 1) + 0.5;
            const Triple& t = out[std::size_t(i)];
            EXPECT_NEAR(t[0], 10.0 + 3.0 * e, 1e-3) << w << " column " << i;
            EXPECT_NEAR(t[1], 100.0 - e, 1e-3) << w << " column " << i;
            EXPECT_NEAR(t[2], 7.0, 1e-4) << w << " column " << i;
        }
        EXPECT_EQ(out[0][0], (10.0f + 13.0f) / 2);
        EXPECT_EQ(out[std::size_t(wo - 1)][0], (10.0f + 3.0f * float(w - 2) + 10.0f + 3.0f * float(w - 1)) / 2);
    }
}

// Cubic interpolation over a step overshoots on both sides: below 0 is cut, above the input's
// range is kept.
TEST(Turn45, NothingNegativeAndOvershootKept)
{
    PixelPlane plane = FujiTest::planeOf(40, 30, [](int x, int y) { return grey((x / 7 + y / 5) % 2 ? 1.0f : 0.0f); });
    Turn45(plane, nullptr);
    float lowest = 1, highest = 0;
    for (const Triple& t : FujiTest::pixelsOf(plane))
        for (float v : t) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_GT(highest, 1.01f);
}

// A cancel, at once or half-way, leaves the plane as it was; the steps are the output rows.
TEST(Turn45, CancelLeavesThePlaneUntouched)
{
    for (int steps : {0, 5, 13}) {
        PixelPlane plane = FujiTest::planeOf(12, 10, [](int x, int y) { return grey(float(x + y)); }, true);
        const std::vector<Triple> before = FujiTest::pixelsOf(plane);
        FujiTest::CancelAfter progress(steps);
        EXPECT_EQ(RawPlaneTest::failureOf([&] { Turn45(plane, &progress); }), "Canceled by user") << steps;
        EXPECT_EQ(plane.width(), 12);
        EXPECT_EQ(plane.height(), 10);
        EXPECT_EQ(FujiTest::pixelsOf(plane), before) << steps;
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
    // Uncancelled, every output row is one step.
    PixelPlane plane = FujiTest::planeOf(12, 10, [](int x, int y) { return grey(float(x + y)); });
    FujiTest::CancelAfter progress(1000);
    Turn45(plane, &progress);
    EXPECT_EQ(plane.height(), 14);
    EXPECT_FALSE(progress.isCanceled());
}

}  // namespace Turn45TestFile
} // namespace
