// Black-point detection and black point compensation.
#include "cmm/colour/BlackPoint.h"
#include "cmm/lut/cGammaTable.h"
#include "cmm/transform/cXForm.h"

#include "cmm/transform/XFormTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {

float LStar(const sCIEXYZ& xyz)
{
    sCIELab lab;
    lab.Set(xyz);
    return lab.L;
}

} // namespace

TEST(BlackPointTest, Version4PerceptualBlackIsFixed)
{
    cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    cmyk->version = 0x04200000;
    const cProfile::ptr_t lab = D50Lab();
    sCIEXYZ black;
    ASSERT_TRUE(DetectBlackPoint(black, *cmyk, 0, true, lab.get()));
    EXPECT_EQ(black.X, 0.00336f);
    EXPECT_EQ(black.Y, 0.0034731f);
    EXPECT_EQ(black.Z, 0.00287f);
    // Not relative to D50: adapted to the media white (the paper's yellowish white).
    ASSERT_TRUE(DetectBlackPoint(black, *cmyk, 2, false, lab.get()));
    EXPECT_NE(black.Z, 0.00287f);
    EXPECT_NEAR(black.Y, 0.0034731f, 4e-4f);
}

TEST(BlackPointTest, Version4MatrixShaperUsesTheColorimetricBlack)
{
    // A TRC that stops short of zero gives a black above zero.
    cProfile::ptr_t rgb = cProfile::Create_sRGB();
    cGammaTable curve;
    curve.table.resize(256);
    for (int i = 0; i < 256; ++i)
        curve.table[size_t(i)] = uint16_t(1500 + (65535 - 1500) * std::pow(i / 255.0, 2.2));
    rgb->SetTag(Sig::rTRC, curve);
    rgb->SetTag(Sig::gTRC, curve);
    rgb->SetTag(Sig::bTRC, curve);
    rgb->version = 0x04000000;
    sCIEXYZ perceptual, colorimetric;
    ASSERT_TRUE(DetectBlackPoint(perceptual, *rgb, 0, false, nullptr));
    ASSERT_TRUE(DetectBlackPoint(colorimetric, *rgb, 1, false, nullptr));
    EXPECT_EQ(perceptual.X, colorimetric.X);
    EXPECT_EQ(perceptual.Y, colorimetric.Y);
    EXPECT_EQ(perceptual.Z, colorimetric.Z);
    EXPECT_NEAR(colorimetric.Y, 1500 / 65535.0, 2e-3);
}

TEST(BlackPointTest, PrinterBlackComesFromThePerceptualTable)
{
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t lab = D50Lab();
    sCIEXYZ perceptual, darkest;
    ASSERT_TRUE(DetectBlackPoint(perceptual, *cmyk, 1, true, lab.get()));
    ASSERT_TRUE(DarkestColorantBlackPoint(darkest, *cmyk, 1, true, lab.get()));
    // All four inks at full strength exceed the ink limit the separation keeps to.
    EXPECT_GE(LStar(perceptual), LStar(darkest));
    EXPECT_GT(LStar(perceptual), 5.0f);
    EXPECT_LT(LStar(perceptual), 30.0f);
    // Neutral: a D50 grey.
    EXPECT_NEAR(perceptual.X / perceptual.Y, 0.9642f, 2e-3f);
    EXPECT_NEAR(perceptual.Z / perceptual.Y, 0.8249f, 2e-3f);
}

TEST(BlackPointTest, UnservableProfileHasNoBlack)
{
    cProfile bare; // RGB without colorants or curves
    sCIEXYZ black{1.0f, 1.0f, 1.0f};
    EXPECT_FALSE(DetectBlackPoint(black, bare, 1, false, nullptr));
    EXPECT_EQ(black.X, 0.0f);
    EXPECT_EQ(black.Y, 0.0f);
    EXPECT_EQ(black.Z, 0.0f);
    cProfile xyzOnly;
    xyzOnly.colorSpace = Sig::XYZ; // no end points
    EXPECT_FALSE(DarkestColorantBlackPoint(black, xyzOnly, 1, false, nullptr));
}

// Compensation maps the detected black of the source onto the destination's black and keeps
// the white: Y' = (Y - Yb) / (1 - Yb) into Lab, whose black is 0.
TEST(BlackPointTest, CompensationMapsTheDetectedBlack)
{
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t lab = D50Lab();
    sCIEXYZ black;
    ASSERT_TRUE(DetectBlackPoint(black, *cmyk, 1, true, lab.get()));
    const double yb = black.Y;
    const cXForm plain(cmyk.get(), kCMYK16, lab.get(), kLabFloat, 1, eXF_NoDeviceLink);
    const cXForm bpc(cmyk.get(), kCMYK16, lab.get(), kLabFloat, 1, eXF_NoDeviceLink | eXF_BlackPointComp);
    ASSERT_TRUE(plain.IsValid() && bpc.IsValid());
    ASSERT_FALSE(bpc.FirstConversion().IsIdentity());

    // The separation's own black, from Lab 0 through the perceptual table.
    const cXForm toInk(lab.get(), kLabFloat, cmyk.get(), kCMYK16, 0, eXF_NoDeviceLink);
    std::vector<uint16_t> inks = Convert<uint16_t>(toInk, std::vector<float>{0, 0, 0});
    for (uint16_t v : {0x0000, 0x4000, 0x8000, 0xC000, 0xFFFF})
        for (uint16_t k : {0x0000, 0x8000, 0xC000})
            for (uint16_t c : {uint16_t(v), uint16_t(v / 2), uint16_t(v), k})
                inks.push_back(c);
    const std::vector<float> a = Convert<float>(plain, inks);
    const std::vector<float> b = Convert<float>(bpc, inks);
    EXPECT_NEAR(b[0], 0.0f, 1.0f) << "the detected black goes to L* 0";
    for (size_t i = 0; i < a.size(); i += 3) {
        sCIELab la{a[i], a[i + 1], a[i + 2]};
        sCIELab lb{b[i], b[i + 1], b[i + 2]};
        sCIEXYZ ya, yb2;
        ya.Set(la);
        yb2.Set(lb);
        const double expected = (ya.Y - yb) / (1.0 - yb);
        EXPECT_NEAR(yb2.Y, std::max(expected, 0.0), 2e-3) << "colour " << i / 3;
    }
}

// The printer's black shown on screen: with compensation it is the screen's black, without it
// the dark grey the paper really gives.
TEST(BlackPointTest, CompensatedPrinterBlackIsScreenBlack)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t lab = D50Lab();
    const cXForm toInk(lab.get(), kLabFloat, cmyk.get(), kCMYK16, 0, eXF_NoDeviceLink);
    const std::vector<uint16_t> black = Convert<uint16_t>(toInk, std::vector<float>{0, 0, 0});
    for (XFormFlags flags : {XFormFlags(), XFormFlags(eXF_NoDeviceLink)}) {
        const cXForm bpc(cmyk.get(), kCMYK16, srgb.get(), kRGB8, 1, flags | eXF_BlackPointComp);
        const cXForm plain(cmyk.get(), kCMYK16, srgb.get(), kRGB8, 1, flags);
        const std::vector<uint8_t> compensated = Convert<uint8_t>(bpc, black);
        const std::vector<uint8_t> real = Convert<uint8_t>(plain, black);
        // The black of the separation is not quite neutral; its L* after compensation is ~0,
        // which sRGB's steep toe spreads over a few levels.
        for (int c = 0; c < 3; ++c) {
            EXPECT_LE(compensated[size_t(c)], 20) << c;
            EXPECT_GT(real[size_t(c)], 35) << c;
        }
        const cXForm toLab(srgb.get(), kRGB8, lab.get(), kLabFloat, 1, eXF_NoDeviceLink);
        EXPECT_LT(Convert<float>(toLab, compensated)[0], 3.0f);
    }
}
