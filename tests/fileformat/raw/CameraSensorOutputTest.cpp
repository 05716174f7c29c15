/*
 * Checks the colour stages that take linear camera samples to 16-bit sRGB: camera to ProPhoto RGB,
 * tone curve, ProPhoto RGB to sRGB, and gamma. Each stage rewrites the same plane in place, so
 * their order is fixed, and the last one changes the sample type from float to 16 bits. The stages
 * are tested singly, then as a chain against the separate RawKit calculation, and then against
 * developToSrgb16, which does the same work in one pass. The Lab helpers and the reference's own
 * matrices are checked at the end.
 */
#include "RawPlaneTestSupport.h"
#include "common/ForceScalar.h"
#include "kit/RawReference.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/raw/LabStruct.h"
#include "fileformat/raw/OutputStages_p.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawToneFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Nurvo::Document::FileFormat::FileFormatError;
using Nurvo::Document::FileFormat::LabStruct;
using Nurvo::Document::FileFormat::RGBstruct;
using Matrix = Nurvo::MatrixDynamic<double>;

namespace {
namespace CameraSensorOutputTestFile {

// Each inner vector is one pixel with its values in channel order, and the pixels form a single
// row.
template <typename T>
PixelPlane planeOf(const ChannelSet& set, ChannelType type, const std::vector<std::vector<T>>& pixels)
{
    return RawPlaneTest::rowPlane(set, type, pixels);
}

template <typename T>
std::vector<std::vector<T>> pixelsOf(const PixelPlane& plane)
{
    return RawPlaneTest::rowPixels<T>(plane);
}

using RawPlaneTest::failureOf;

// The rows add up to 0.96, 1.00 and 0.83, close to the D50 white point, so equal camera values
// come out nearly neutral.
const Matrix kCamera = {{0.62, 0.25, 0.09}, {0.24, 0.78, -0.02}, {0.01, -0.12, 0.94}};

// The four stages with the table sampled from `tone`.
void develop(PixelPlane& plane, const Matrix& cameraToPcs, const raw_1d_function& tone, ProgressData* progress)
{
    // The table has to be filled before the second stage, which reads it in place of the function.
    // SetGamma must run last, because it leaves 16-bit samples where the other stages work on
    // floats.
    raw_1d_table table(4096);
    table.Initialize(tone);
    CameraSensor::ConvertToProPhotoRGB(plane, cameraToPcs, progress);
    CameraSensor::SetToneCurve(plane, table, progress);
    CameraSensor::ConvertFromProPhotoRGB(plane, progress);
    CameraSensor::SetGamma(plane, ColorSpace_sRGB::Get().GammaFunction(), progress);
}

TEST(CameraSensorOutput, SetGammaEncodesToSixteenBits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The alpha inputs 0.2 and 0 are there to show that the stage ignores them and writes full
    // opacity.
    PixelPlane plane = planeOf<float>(ChannelSet({Red, Green, Blue, Alpha}), TypeF32,
                                      {{0, 1, 0.5f, 0.2f}, {0.25f, nan, -inf, 0}, {inf, -1, 2, 0}});
    CameraSensor::SetGamma(plane, ColorSpace_sRGB::Get().GammaFunction(), nullptr);
    ASSERT_EQ(plane.channelType(ChannelNone), TypeU16);
    const auto out = pixelsOf<uint16_t>(plane);
    // The encoded value is truncated, not rounded: 0.5 encodes to about 0.73536, times 65535 is
    // about 48191.6, and 48191 is expected.
    EXPECT_EQ(out[0], (std::vector<uint16_t>{0, 65535, 48191, 65535}));
    // NaN and negative infinity both become 0. For 0.25 the encoding gives about 35198.8, again
    // cut to 35198.
    EXPECT_EQ(out[1], (std::vector<uint16_t>{35198, 0, 0, 65535}));
    EXPECT_EQ(out[2], (std::vector<uint16_t>{65535, 0, 65535, 65535}));
}

TEST(CameraSensorOutput, MatrixStages)
{
    // White goes to white between the two working spaces; outside [0, 1] is clipped.
    PixelPlane plane = planeOf<float>(ChannelSet({Red, Green, Blue}), TypeF32, {{1, 1, 1}, {1, 0, 0}, {-1, 3, 0.5f}});
    CameraSensor::ConvertFromProPhotoRGB(plane, nullptr);
    const auto out = pixelsOf<float>(plane);
    for (float v : out[0])
        EXPECT_NEAR(v, 1.0f, 1e-5f);
    for (const auto& p : out)
        for (float v : p)
            EXPECT_TRUE(v >= 0 && v <= 1) << v;
    // The comparison is exact because the clip sets the value to 1; an unclipped result would be
    // well above it.
    EXPECT_EQ(out[1][0], 1.0f); // ProPhoto red lies far outside sRGB

    // Four colours become RGB with alpha; the values follow the 3 x 4 product, unclipped.
    const Matrix fourToPcs = {{0.3, 0.2, 0.4, 0.1}, {0.5, 0.1, 0.2, 0.2}, {0.1, 0.6, 0.3, -0.1}};
    // One value is negative and one above 1, so a clip inside the stage would change the result.
    // The product with the matrix is X = 0.27 - 0.04 + 0.68 + 0.04 = 0.95, and likewise Y = 0.85
    // and Z = 0.44.
    const std::vector<double> gcmy = {0.9, -0.2, 1.7, 0.4};
    PixelPlane four = planeOf<float>(ChannelSet({Green, Cyan, Magenta, Yellow}), TypeF32,
                                     {{float(gcmy[0]), float(gcmy[1]), float(gcmy[2]), float(gcmy[3])}});
    CameraSensor::ConvertToProPhotoRGB(four, fourToPcs, nullptr);
    // The plane has four channels before and after, but their meaning changes: three now hold
    // colour and the fourth is alpha.
    EXPECT_EQ(four.channelSet(FilterAll), ChannelSet({Red, Green, Blue, Alpha}));
    EXPECT_EQ(four.channelType(ChannelNone), TypeF32);
    std::array<long double, 3> pcs{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            pcs[std::size_t(r)] += fourToPcs(r, c) * gcmy[std::size_t(c)];
    // The reference goes from the PCS to ProPhoto RGB by inverting the printed matrix in long
    // double, so it does not lean on the code under test.
    const auto ref = ColourReference::transform(ColourReference::inverse(RawKit::proPhotoToPcs()), pcs);
    const auto got = pixelsOf<float>(four)[0];
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], double(ref[k]), 1e-5) << k;

    // Five colours pass unchanged.
    PixelPlane five = planeOf<float>(ChannelSet({Red, Green, Blue, Cyan, Magenta}), TypeF32, {{1, 2, 3, 4, 5}});
    // The empty matrix has no element to read, so this also shows that the stage leaves such a
    // plane alone without needing one.
    CameraSensor::ConvertToProPhotoRGB(five, Matrix{}, nullptr);
    EXPECT_EQ(pixelsOf<float>(five)[0], (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST(CameraSensorOutput, ToneCurveClipsItsInput)
{
    raw_1d_table table(4096);
    table.Initialize(raw_tone_curve_acr3_default::Get());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PixelPlane plane =
        planeOf<float>(ChannelSet({Red, Green, Blue, Alpha}), TypeF32, {{-2, 0.5f, 7, 0}, {nan, 0.25f, 1, 0}});
    // The inputs -2 and NaN must read the curve at 0, and 7 must read it at 1. Without the clip
    // they would index outside the table.
    CameraSensor::SetToneCurve(plane, table, nullptr);
    const auto out = pixelsOf<float>(plane);
    const raw_1d_function& f = raw_tone_curve_acr3_default::Get();
    EXPECT_NEAR(out[0][0], f.Evaluate(0), 1e-6);
    EXPECT_NEAR(out[0][1], f.Evaluate(0.5), 1e-4);
    EXPECT_NEAR(out[0][2], f.Evaluate(1), 1e-6);
    EXPECT_NEAR(out[1][0], f.Evaluate(0), 1e-6);
    EXPECT_NEAR(out[1][1], f.Evaluate(0.25), 1e-4);
    // Alpha went in as 0 and comes out as 1, so this stage sets it instead of running it through
    // the curve.
    EXPECT_EQ(out[0][3], 1.0f);
    EXPECT_EQ(out[1][3], 1.0f);
}

TEST(CameraSensorOutput, FourStagesMatchTheReference)
{
    // The fixed seed repeats the same colours on each run. The range reaches a little below 0 and
    // above 1, so the clips in the chain are used as well.
    std::mt19937 random(94);
    std::uniform_real_distribution<float> colour(-0.05f, 1.2f);
    std::vector<std::vector<float>> pixels(500);
    for (auto& p : pixels)
        p = {colour(random), colour(random), colour(random), 0.0f};
    const raw_function_exposure_tone darker(-1.3);
    const std::vector<std::pair<const char*, const raw_1d_function*>> tones = {{"identity", &raw_1d_identity::Get()},
                                                                               {"exposure", &darker}};
    for (const auto& [name, tone] : tones) {
        PixelPlane plane = planeOf<float>(ChannelSet({Red, Green, Blue, Alpha}), TypeF32, pixels);
        develop(plane, kCamera, *tone, nullptr);
        const auto out = pixelsOf<uint16_t>(plane);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const RawKit::Rgb16 ref = RawKit::develop({pixels[i][0], pixels[i][1], pixels[i][2]}, kCamera,
                                                      [&](double x) { return tone->Evaluate(x); });
            // The reference evaluates the tone function directly in double, while the stages read
            // a sampled table and store floats, so a difference of 2 out of 65535 is allowed.
            for (std::size_t k = 0; k < 3; ++k)
                ASSERT_NEAR(out[i][k], ref[k], 2) << name << " pixel " << i << " channel " << k;
            ASSERT_EQ(out[i][3], 65535);
        }
    }
}

// The four stages fused into one pass, on the scalar and the SSE2 road, against the four run one
// after the other: the same 16-bit samples over colours inside and outside the working spaces
// and hostile floats, with and without alpha, the row's last tile 7 pixels wide (four to the
// vector kernel, three to the scalar loop); a plane of four colours takes the four stages.
TEST(CameraSensorOutput, OnePassGivesTheSamplesOfTheFourStages)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::mt19937 random(95);
    std::uniform_real_distribution<float> colour(-0.2f, 1.5f);
    std::vector<std::vector<float>> pixels(705);
    for (auto& p : pixels)
        p = {colour(random), colour(random), colour(random), colour(random)};
    const std::vector<std::vector<float>> hostile = {
        {nan, 0, 0, 1}, {inf, -inf, 1e30f, 1}, {-1e30f, 1e-40f, 65535, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {-0.0f, 1, 0, 1}};
    // With these 6 the row has 705 + 6 = 711 pixels, which is 11 * 64 + 7 and gives the last tile
    // of 7. Changing either count changes how the tail is split between the vector kernel and the
    // scalar loop. Inserting them at 130 keeps them away from the ends of the row.
    pixels.insert(pixels.begin() + 130, hostile.begin(), hostile.end());
    const raw_function_exposure_tone darker(-1.3);
    const Matrix fourToPcs = {{0.3, 0.2, 0.4, 0.1}, {0.5, 0.1, 0.2, 0.2}, {0.1, 0.6, 0.3, -0.1}};
    struct Case
    {
        const char* name;
        ChannelSet set;
        const raw_1d_function* tone;
        const Matrix* camera;
    };
    const Case cases[] = {{"RGB with alpha, identity", ChannelSet({Red, Green, Blue, Alpha}), &raw_1d_identity::Get(), &kCamera},
                          {"RGB with alpha, darker", ChannelSet({Red, Green, Blue, Alpha}), &darker, &kCamera},
                          {"RGB, darker", ChannelSet({Red, Green, Blue}), &darker, &kCamera},
                          {"four colours", ChannelSet({Green, Cyan, Magenta, Yellow}), &darker, &fourToPcs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raw_1d_table table(4096);
        table.Initialize(*c.tone);
        std::vector<std::vector<float>> input = pixels;
        // The pixels were drawn with four values; for the plane without alpha the fourth is
        // dropped.
        for (auto& p : input)
            p.resize(c.set.count());
        // The stepwise result is computed once, before the loop over the two roads, so both are
        // held to the same samples.
        PixelPlane steps = planeOf<float>(c.set, TypeF32, input);
        CameraSensor::ConvertToProPhotoRGB(steps, *c.camera, nullptr);
        CameraSensor::SetToneCurve(steps, table, nullptr);
        CameraSensor::ConvertFromProPhotoRGB(steps, nullptr);
        CameraSensor::SetGamma(steps, ColorSpace_sRGB::Get().GammaFunction(), nullptr);
        for (bool scalar : {true, false}) {
            SCOPED_TRACE(scalar ? "scalar" : "sse2");
            // It has to be a named object: it lives until the end of the loop body and so covers
            // the call below, whereas a temporary would be gone at the end of this line.
            const Nurvo::Test::ForceScalar road(scalar);
            PixelPlane fused = planeOf<float>(c.set, TypeF32, input);
            Nurvo::Document::FileFormat::developToSrgb16(fused, *c.camera, table, nullptr);
            ASSERT_EQ(fused.channelSet(FilterAll), steps.channelSet(FilterAll));
            ASSERT_EQ(fused.channelType(ChannelNone), TypeU16);
            // No tolerance here, unlike the comparison with the reference: the fused pass has to
            // give identical 16-bit samples on both roads, hostile pixels included.
            EXPECT_EQ(pixelsOf<uint16_t>(fused), pixelsOf<uint16_t>(steps));
        }
    }
}

TEST(CameraSensorOutput, HostileSamplesPassEveryStage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    PixelPlane plane = planeOf<float>(ChannelSet({Red, Green, Blue}), TypeF32,
                                      {{nan, 0, 0}, {inf, -inf, 1e30f}, {-1e30f, 1e-40f, 65535}});
    // No sample values are checked; the point is that the chain runs to its end and still delivers
    // 16-bit samples.
    develop(plane, kCamera, raw_1d_identity::Get(), nullptr);
    EXPECT_EQ(plane.channelType(ChannelNone), TypeU16);
}

TEST(CameraSensorOutput, CancelEndsEveryStage)
{
    // The table is not filled from a tone function, which does not matter because no stage gets to
    // deliver a result.
    raw_1d_table table(4096);
    const std::vector<std::pair<const char*, std::function<void(PixelPlane&, ProgressData*)>>> stages = {
        {"to ProPhoto", [](PixelPlane& p, ProgressData* pr) { CameraSensor::ConvertToProPhotoRGB(p, kCamera, pr); }},
        {"tone", [&](PixelPlane& p, ProgressData* pr) { CameraSensor::SetToneCurve(p, table, pr); }},
        {"from ProPhoto", [](PixelPlane& p, ProgressData* pr) { CameraSensor::ConvertFromProPhotoRGB(p, pr); }},
        {"gamma", [](PixelPlane& p,
                     ProgressData* pr) { CameraSensor::SetGamma(p, ColorSpace_sRGB::Get().GammaFunction(), pr); }},
        {"all four in one pass",
         [&](PixelPlane& p, ProgressData* pr) { Nurvo::Document::FileFormat::developToSrgb16(p, kCamera, table, pr); }},
    };
    for (const auto& [name, stage] : stages) {
        PixelPlane plane(ChannelSet({Red, Green, Blue, Alpha}), TypeF32, {200, 200}, {});
        ProgressData progress;
        // The cancel is set before the stage starts, so each one has to look at the progress
        // object itself and end with the exception.
        progress.cancel();
        EXPECT_EQ(failureOf([&] { stage(plane, &progress); }), "Canceled by user") << name;
    }
}

TEST(CameraSensorOutput, LabHelpers)
{
    struct Case
    {
        RGBstruct<unsigned short> rgb;
        float L, a, b, tolerance;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0, 0, 0, 1e-3f},
        {{65535, 65535, 65535}, 100, 0, 0, 0.02f},
    };
    for (const Case& c : cases) {
        LabStruct<float> lab;
        CameraSensor::RGBtoLAB(lab, c.rgb);
        EXPECT_NEAR(lab.L, c.L, c.tolerance);
        EXPECT_NEAR(lab.a, c.a, c.tolerance);
        EXPECT_NEAR(lab.b, c.b, c.tolerance);
    }
    // A neutral there and back: truncation may lose one.
    for (unsigned short grey : {2000, 300}) {
        LabStruct<float> lab;
        CameraSensor::RGBtoLAB(lab, {grey, grey, grey});
        // Clearing the small leftover in a and b makes the colour exactly neutral, so that only
        // truncation can move the result: 2000 may return as 2000 or 1999.
        lab.a = lab.b = 0;
        RGBstruct<unsigned short> back;
        CameraSensor::LABtoRGB(back, lab);
        for (unsigned short v : {back.r, back.g, back.b})
            EXPECT_TRUE(v == grey || v == grey - 1) << grey << " " << v;
    }
    // Outside 16 bits saturates instead of wrapping: white of L 100 lies just above 1 in red
    // and green, negative lightness and NaN below 0.
    RGBstruct<unsigned short> out;
    CameraSensor::LABtoRGB(out, {100, 0, 0});
    EXPECT_EQ(out.r, 65535);
    EXPECT_EQ(out.g, 65535);
    // Blue has only a lower bound, because for this white it need not reach 1 and so need not
    // saturate.
    EXPECT_GT(out.b, 65000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const LabStruct<float>& lab : {LabStruct<float>{-50, 0, 0}, LabStruct<float>{nan, 0, 0}}) {
        CameraSensor::LABtoRGB(out, lab);
        // The three shorts are added as int, so the sum cannot wrap and is 0 only when all three
        // are 0.
        EXPECT_EQ(out.r + out.g + out.b, 0) << lab.L;
    }
}

// The tests above rely on RawKit, so its printed matrices are compared here with those
// ColourReference supplies.
TEST(RawKitReference, PrintedMatricesAreThePrimariesRounded)
{
    const std::vector<std::pair<ColourReference::L3, ColourReference::L3>> spaces = {
        {RawKit::proPhotoToPcs(), ColourReference::proPhotoToPcs()},
        {RawKit::sRgbToPcs(), ColourReference::sRgbToPcs()}};
    for (const auto& [printed, exact] : spaces)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(double(printed[r][c]), double(exact[r][c]), 1e-4) << r << ", " << c;
    // Mid grey encodes to 48191 and a neutral develops to equal R, G, B.
    EXPECT_EQ(RawKit::to16(RawKit::encodeSrgb(0.5)), 48191);
    const auto w = ColourReference::xyz(ColourReference::kPcsWhiteXY);
    // With an identity camera matrix the input is taken as XYZ directly. Scaling the white point
    // by y gives a grey of that luminance, which has to come out with three equal values.
    const Matrix xyzIsCamera = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (double y : {0.02, 0.18, 0.7}) {
        const RawKit::Rgb16 grey =
            RawKit::develop({double(w[0]) * y, y, double(w[2]) * y}, xyzIsCamera, [](double x) { return x; });
        EXPECT_EQ(grey[0], grey[1]) << y;
        EXPECT_EQ(grey[2], grey[1]) << y;
    }
}

}  // namespace CameraSensorOutputTestFile
} // namespace
