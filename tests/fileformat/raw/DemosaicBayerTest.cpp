/*
 * Checks CameraSensor::DeMosaic on synthetic Bayer mosaics, in each of the layouts listed in the
 * support header. A test samples a known colour field through the layout's pattern into a plane,
 * runs the interpolation in place and reads the sites back. The checks cover fields that must be
 * reproduced exactly, samples and alpha that must survive, planes below the minimum size and the
 * choice of direction when both are equally good. Mosaic and interpolation have to use the same
 * layout, or the samples would be taken for the wrong colours.
 */
#include "RawDemosaicTestSupport.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using RawDemosaicTest::mosaicPlane;
using RawDemosaicTest::noiseAt;
using RawDemosaicTest::Sites;
using RawDemosaicTest::sitesOf;

namespace {
namespace DemosaicBayerTestFile {

// Works in place: the plane holds the mosaic before the call and the interpolated colours after
// it. A test that needs the earlier state has to copy it first.
void demosaic(PixelPlane& plane, RawKit::Layout layout, ProgressData* progress = nullptr)
{
    CameraSensor::DeMosaic(plane, RawKit::patternOf(layout), progress);
}

std::string phaseName(RawKit::Layout layout)
{
    return "phase " + std::to_string(int(layout));
}

// Fields whose every missing colour the interpolation reproduces exactly: flat colours and step
// edges (each site its own side's value) at every site, borders included, which shows the guard
// columns and the rows standing in below the image; neutral ramps away from the border, where
// those stand-ins no longer continue the ramp.
TEST(DemosaicBayer, FieldsTheInterpolationReproducesComeOutExact)
{
    struct Case
    {
        const char* name;
        // Gives the true value of channel k at a site. It serves both to make the mosaic and as
        // the expected result, so the two cannot drift apart.
        std::function<float(int x, int y, int k)> field;
        int marginX, marginY;
    };
    const float flatA[3] = {0.2f, 0.5f, 0.9f};
    const float flatB[3] = {0.7f, 0.05f, 0.3f};
    // The steps are seven sites wide, so edges fall at 7, 14, 21 and meet both odd and even
    // positions of the two-site pattern. The ramp ignores k, which makes it neutral.
    const std::vector<Case> cases = {
        {"flat colour", [&](int, int, int k) { return flatA[k]; }, 0, 0},
        {"flat colour, weak green", [&](int, int, int k) { return flatB[k]; }, 0, 0},
        {"neutral ramp in x and y", [](int x, int y, int) { return 0.1f + 0.003f * float(x) + 0.002f * float(y); }, 6, 6},
        {"vertical step edges", [](int x, int, int) { return (x / 7) % 2 ? 0.7f : 0.2f; }, 0, 0},
        {"horizontal step edges", [](int, int y, int) { return (y / 7) % 2 ? 0.7f : 0.2f; }, 0, 0},
    };
    // One even and one odd size, so the last column and row end on either half of the pattern.
    for (const auto& size : {std::pair<int, int>{40, 36}, {41, 37}})
        for (RawKit::Layout layout : RawDemosaicTest::kBayerLayouts)
            for (const Case& c : cases) {
                PixelPlane plane = mosaicPlane(layout, size.first, size.second,
                                               [&](int x, int y, int k) { return c.field(x, y, k); });
                demosaic(plane, layout);
                const Sites out = sitesOf(plane);
                for (int y = c.marginY; y < out.height - c.marginY; ++y)
                    for (int x = c.marginX; x < out.width - c.marginX; ++x)
                        for (int k = 0; k < 3; ++k) {
                            const float expected = c.field(x, y, k);
                            // The tolerance is relative, for example 2e-7 at a value of 0.2, which
                            // leaves room for float rounding only.
                            ASSERT_NEAR(out.at(x, y, k), expected, 1e-6 * expected)
                                << c.name << ", " << phaseName(layout) << ", " << size.first << " wide, site " << x
                                << "," << y << " channel " << k;
                        }
            }
}

TEST(DemosaicBayer, RawValuesStayAndNothingIsNegativeAlphaUntouched)
{
    // Includes the smallest accepted height, 8 rows, and the smallest accepted width, 2 columns.
    for (const auto& size : {std::pair<int, int>{9, 8}, {33, 21}, {2, 12}})
        for (RawKit::Layout layout : RawDemosaicTest::kBayerLayouts) {
            PixelPlane plane = mosaicPlane(layout, size.first, size.second, noiseAt, true);
            const std::vector<float> alpha(std::size_t(size.first) * std::size_t(size.second), 0.25f);
            // The last argument is the row stride in bytes: 33 floats make 132. The read back
            // below must use the same stride.
            setData(*plane.channelWriteOnly(Alpha), {0, 0, size.first, size.second}, alpha.data(),
                    unsigned(size.first * int(sizeof(float))));
            demosaic(plane, layout);
            const Sites out = sitesOf(plane);
            const QByteArray pattern = RawKit::patternOf(layout);
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    const int c = RawKit::colourAt(layout, pattern, unsigned(x), unsigned(y));
                    // Exact comparison on purpose: the colour measured at a site has to be passed
                    // through without any arithmetic.
                    ASSERT_EQ(out.at(x, y, c), noiseAt(x, y, c)) << phaseName(layout) << " site " << x << "," << y;
                    for (int k = 0; k < 3; ++k)
                        ASSERT_GE(out.at(x, y, k), 0.0f) << phaseName(layout) << " site " << x << "," << y;
                }
            std::vector<float> after(alpha.size());
            getData(*plane.channelReadOnly(Alpha), {0, 0, size.first, size.second}, after.data(),
                    unsigned(size.first * int(sizeof(float))));
            EXPECT_EQ(after, alpha) << phaseName(layout);
        }
}

// Planes under 8 rows, or without the two columns the guards copy, are left as they are.
TEST(DemosaicBayer, PlanesTooSmallForTheStreamAreLeftUnchanged)
{
    struct Case
    {
        int width, height;
        bool processed;
    };
    // The sizes sit on both sides of each limit: 7 and 8 rows, 1 and 2 columns. The 1 x 1 plane
    // fails both.
    const std::vector<Case> cases = {{16, 7, false}, {16, 8, true}, {1, 20, false}, {2, 20, true},
                                     {1, 1, false},  {3, 8, true}};
    for (const Case& c : cases)
        for (RawKit::Layout layout : RawDemosaicTest::kBayerLayouts) {
            PixelPlane plane = mosaicPlane(layout, c.width, c.height, [](int, int, int) { return 0.5f; });
            // Taken between making the mosaic and running the interpolation, so that a skipped
            // plane can be compared value by value, its unfilled channels included.
            const Sites before = sitesOf(plane);
            demosaic(plane, layout);
            const Sites out = sitesOf(plane);
            if (!c.processed) {
                EXPECT_EQ(out.values, before.values) << c.width << " x " << c.height;
                continue;
            }
            // In an accepted plane all three channels must be filled at each site, even where the
            // plane has the minimum width or height.
            for (float v : out.values)
                ASSERT_NEAR(v, 0.5f, 1e-6) << c.width << " x " << c.height << " " << phaseName(layout);
        }
}

// Greens that differ between the red and the blue rows keep every colour difference constant
// along both directions: all sums are 0, so every site interpolates vertically, and red sites
// take the green of the blue rows (horizontally they would take their own row's).
TEST(DemosaicBayer, EqualSumsChooseVertical)
{
    // At a red site, red less green is 0.3 - 0.2 = 0.1 along the row and 0.3 - 0.45 = -0.15 along
    // the column. Each is constant in its direction, so neither shows any variation and the two
    // directions tie.
    const float red = 0.3f, blue = 0.6f, greenOfRedRows = 0.2f, greenOfBlueRows = 0.45f;
    for (RawKit::Layout layout : RawDemosaicTest::kBayerLayouts) {
        const QByteArray pattern = RawKit::patternOf(layout);
        // Looking at columns 0 and 1 is enough, since a Bayer row repeats every two columns.
        const auto rowHasRed = [&](int y) {
            return RawKit::colourAt(layout, pattern, 0, unsigned(y)) == 0 ||
                   RawKit::colourAt(layout, pattern, 1, unsigned(y)) == 0;
        };
        const auto field = [&](int, int y, int k) {
            if (k == 1)
                return rowHasRed(y) ? greenOfRedRows : greenOfBlueRows;
            return k == 0 ? red : blue;
        };
        PixelPlane plane = mosaicPlane(layout, 24, 20, field);
        demosaic(plane, layout);
        const Sites out = sitesOf(plane);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const int c = RawKit::colourAt(layout, pattern, unsigned(x), unsigned(y));
                // Green sites keep their own sample and say nothing about the direction, so they
                // are skipped.
                if (c == 1)
                    continue;
                // The two greens differ by 0.25, far above the tolerance, so a horizontal choice
                // at a red site would give 0.2 instead of 0.45 and fail.
                ASSERT_NEAR(out.at(x, y, 1), c == 0 ? greenOfBlueRows : greenOfRedRows, 1e-6)
                    << phaseName(layout) << " site " << x << "," << y;
            }
    }
}

}  // namespace DemosaicBayerTestFile
} // namespace
