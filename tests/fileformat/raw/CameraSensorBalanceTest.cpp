/*
 * Tests the colour steps that CameraSensor applies to raw pixels: scaling channels by white
 * balance factors, deriving balance values from histograms, and correcting bright pixels in the
 * green fix. Small float planes are built from literal pixels, changed in place by one step and
 * read back for comparison with hand-set numbers or, for the green fix, with a reference computed
 * here. The remaining tests pin down the error text for unusable matrices and for a cancelled
 * progress object.
 */
#include "RawPlaneTestSupport.h"
#include "kit/RawReference.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Nurvo::Document::FileFormat::FileFormatError;
using Matrix = Nurvo::MatrixDynamic<double>;

namespace {
namespace CameraSensorBalanceTestFile {

PixelPlane planeOf(const ChannelSet& set, const std::vector<std::vector<float>>& pixels)
{
    return RawPlaneTest::rowPlane(set, TypeF32, pixels);
}

std::vector<std::vector<float>> pixelsOf(const PixelPlane& plane)
{
    return RawPlaneTest::rowPixels<float>(plane);
}

using RawPlaneTest::failureOf;

const Matrix kCamera = {{0.62, 0.25, 0.09}, {0.24, 0.78, -0.02}, {0.01, -0.12, 0.94}};

// The green fix of one pixel in double precision, from its formula.
std::array<double, 3> fixedGreen(const Matrix& cameraToPcs, std::array<double, 3> p)
{
    // Camera values go first to the PCS and then through the inverse ProPhoto matrix, so m takes a
    // camera pixel straight to ProPhoto, where the highlights are pulled up.
    const ColourReference::L3 m =
        ColourReference::mul(ColourReference::inverse(RawKit::proPhotoToPcs()), ColourReference::toL3(cameraToPcs));
    const double s = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    // The negated comparison also returns pixels whose sum is NaN, which a test for s at or below
    // 1.5 would let through.
    if (!(s > 1.5))
        return p;
    // For {1, 0.8, 1} the sum s is 2.64, so e is 1.14, k is 1 / 1.6498 or about 0.606, and green
    // grows by 1.76 to about 1.408. Just above 1.5 both factors are near 1, so the correction sets
    // in without a jump.
    const double e = s - 1.5, k = 1 / (e * e * 0.5 + 1);
    p[1] *= e / 1.5 + 1;
    auto w = ColourReference::transform(m, {p[0], p[1], p[2]});
    // Each component moves towards 4 as k falls: with k at 0.606 a value of 1 becomes 4 - 3 *
    // 0.606, about 2.18.
    for (auto& v : w)
        v = 4 - (4 - v) * k;
    const auto out = ColourReference::transform(ColourReference::inverse(m), w);
    return {double(out[0]), double(out[1]), double(out[2])};
}

TEST(CameraSensorBalance, SetAndUnsetWhiteBalance)
{
    // The fourth factor is 9 so that an alpha channel scaled by it would show at once, while the
    // four-colour plane below must use it.
    const float factors[4] = {2.0f, 1.0f, 1.5f, 9.0f};
    PixelPlane plane = planeOf(ChannelSet({Red, Green, Blue, Alpha}), {{0.25f, 0.5f, 0.4f, 0.7f}, {3, 2, 1, 1}});
    CameraSensor::SetWhiteBalance(plane, factors, nullptr);
    const auto set = pixelsOf(plane);
    EXPECT_EQ(set[0], (std::vector<float>{0.5f, 0.5f, 0.6f, 0.7f}));
    EXPECT_EQ(set[1], (std::vector<float>{6, 2, 1.5f, 1})); // no clipping; alpha is not a colour
    CameraSensor::UnsetWhiteBalance(plane, factors, nullptr);
    const auto back = pixelsOf(plane);
    const std::vector<std::vector<float>> original = {{0.25f, 0.5f, 0.4f, 0.7f}, {3, 2, 1, 1}};
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(back[i][k], original[i][k], 1e-6f) << i << " " << k;

    // Four colours use all four factors; five colours are left alone.
    PixelPlane gcmy = planeOf(ChannelSet({Green, Cyan, Magenta, Yellow}), {{1, 1, 1, 1}});
    CameraSensor::SetWhiteBalance(gcmy, factors, nullptr);
    EXPECT_EQ(pixelsOf(gcmy)[0], (std::vector<float>{2, 1, 1.5f, 9}));
    const float five[5] = {3, 3, 3, 3, 3};
    // Both functions share one signature and run through the same loop. For five colours they must
    // return before the cancel check, or the call would throw.
    for (auto step : {&CameraSensor::SetWhiteBalance, &CameraSensor::UnsetWhiteBalance}) {
        PixelPlane plane5 = planeOf(ChannelSet({Red, Green, Blue, Cyan, Magenta}), {{1, 2, 3, 4, 5}});
        ProgressData progress;
        progress.cancel(); // not even looked at
        step(plane5, five, &progress);
        EXPECT_EQ(pixelsOf(plane5)[0], (std::vector<float>{1, 2, 3, 4, 5}));
    }
}

TEST(CameraSensorBalance, AutoWhiteBalance)
{
    // A histogram whose top 256th starts at `level`: 255 samples at 10, one at the level.
    const auto upperAt = [](std::size_t level) {
        std::vector<unsigned> h(4096, 0);
        h[10] = 255;
        h[level] += 1;
        return h;
    };
    struct Case
    {
        const char* name;
        std::vector<std::vector<unsigned>> histograms;
        std::vector<unsigned short> blacks;
        std::vector<double> expected;
    };
    // Each level is reduced by its channel's black and divided by the largest result. In the first
    // case 3000, 3500 and 2000 over black 500 leave 2500, 3000 and 1500, which gives 2500/3000, 1
    // and 0.5. When nothing exceeds its black there is no largest value to divide by, and 1 is
    // expected for each channel.
    const std::vector<Case> cases = {
        {"the documented case", {upperAt(3000), upperAt(3500), upperAt(2000)}, {500, 500, 500}, {2500.0 / 3000, 1, 0.5}},
        {"an empty histogram over black 0", {upperAt(3000), {}, upperAt(1500)}, {0, 0, 0}, {1, 0, 0.5}},
        {"below its black counts as 0", {upperAt(3000), upperAt(400), upperAt(1500)}, {500, 500, 500}, {1, 0, 0.4}},
        {"no response anywhere", {{}, upperAt(400), {}}, {0, 500, 0}, {1, 1, 1}},
        {"missing black levels count 0", {upperAt(1000), upperAt(2000)}, {}, {0.5, 1}},
        {"no histograms", {}, {}, {}},
    };
    const CameraSensor s;
    for (const Case& c : cases) {
        const std::vector<double> got = s.GetAutoWhiteBalance(c.histograms, c.blacks);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-12) << c.name << " " << i;
    }
}

TEST(CameraSensorBalance, FixGreen)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sums of squares are 1.08, 1.5, 2.64, 2.74, 1.85 and NaN. The second is exact in binary,
    // so it tests that the threshold itself is excluded.
    const std::vector<std::vector<float>> pixels = {
        {0.6f, 0.6f, 0.6f}, {1.0f, 0.5f, 0.5f} /* s exactly 1.5 */,
        {1.0f, 0.8f, 1.0f}, {1.2f, 1.1f, 0.3f},
        {0.9f, 0.2f, 1.0f}, {nan, 1, 1},
    };
    CameraSensor s;
    s.cameraToPcs = kCamera;
    PixelPlane plane = planeOf(ChannelSet({Red, Green, Blue}), pixels);
    s.FixGreen(plane, nullptr);
    const auto out = pixelsOf(plane);
    EXPECT_EQ(out[0], pixels[0]);
    EXPECT_EQ(out[1], pixels[1]);
    EXPECT_NE(out[2], pixels[2]);
    for (std::size_t i = 2; i < 5; ++i) {
        const auto ref = fixedGreen(kCamera, {pixels[i][0], pixels[i][1], pixels[i][2]});
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(out[i][k], ref[k], 1e-5) << i << " " << k;
    }
    EXPECT_TRUE(std::isnan(out[5][0]));
    EXPECT_EQ(out[5][1], 1.0f);

    // Four colours: nothing changes, whatever the matrix, as long as the product exists.
    CameraSensor four;
    // The 3 x 3 ProPhoto matrix can be multiplied by a 3 x 4 one. The pixel's sum of squares is
    // 36, far above the threshold, so only the colour count keeps it unchanged.
    four.cameraToPcs = Matrix{{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0}};
    PixelPlane gcmy = planeOf(ChannelSet({Green, Cyan, Magenta, Yellow}), {{3, 3, 3, 3}});
    four.FixGreen(gcmy, nullptr);
    EXPECT_EQ(pixelsOf(gcmy)[0], (std::vector<float>{3, 3, 3, 3}));

    // A grey plane has no red, green and blue to correct: it is left as it is.
    PixelPlane grey = planeOf(ChannelSet({Gray, Alpha}), {{1.5f, 1.0f}, {0.2f, 1.0f}});
    s.FixGreen(grey, nullptr);
    EXPECT_EQ(pixelsOf(grey)[0], (std::vector<float>{1.5f, 1.0f}));
}

TEST(CameraSensorBalance, FixGreenMatrixFailures)
{
    struct Case
    {
        Matrix cameraToPcs;
        const char* error;
    };
    // The first two matrices don't have the three rows that the product with a 3 x 3 matrix needs.
    // The third multiplies, but its product has rank one and can't be inverted.
    const std::vector<Case> cases = {
        {Matrix{}, "Matrix operator* error"},
        {Matrix{{1, 0, 0}, {0, 1, 0}}, "Matrix operator* error"},
        {Matrix{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, "Matrix Invert3by3 error"},
    };
    for (const Case& c : cases) {
        CameraSensor s;
        s.cameraToPcs = c.cameraToPcs;
        // The sum of squares is 12, above the threshold, so an untouched pixel shows that the
        // error came before any write.
        PixelPlane plane = planeOf(ChannelSet({Red, Green, Blue}), {{2, 2, 2}});
        EXPECT_EQ(ColourReference::errorOf([&] { s.FixGreen(plane, nullptr); }), c.error);
        EXPECT_EQ(pixelsOf(plane)[0], (std::vector<float>{2, 2, 2}));
    }
}

TEST(CameraSensorBalance, CancelEndsEveryStep)
{
    CameraSensor s;
    // The green fix needs a matrix that can be multiplied and inverted, or it could report a
    // matrix error instead of the cancellation.
    s.cameraToPcs = kCamera;
    const float factors[4] = {2, 1, 1, 1};
    const std::vector<std::pair<const char*, std::function<void(PixelPlane&, ProgressData*)>>> steps = {
        {"set", [&](PixelPlane& p, ProgressData* pr) { CameraSensor::SetWhiteBalance(p, factors, pr); }},
        {"unset", [&](PixelPlane& p, ProgressData* pr) { CameraSensor::UnsetWhiteBalance(p, factors, pr); }},
        {"fix green", [&](PixelPlane& p, ProgressData* pr) { s.FixGreen(p, pr); }},
    };
    for (const auto& [name, step] : steps) {
        PixelPlane plane(ChannelSet({Red, Green, Blue}), TypeF32, {200, 200}, {});
        ProgressData progress;
        progress.cancel();
        EXPECT_EQ(failureOf([&] { step(plane, &progress); }), "Canceled by user") << name;
    }
}

}  // namespace CameraSensorBalanceTestFile
} // namespace
