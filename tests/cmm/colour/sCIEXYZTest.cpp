#include "cmm/colour/sCIELab.h"
#include "cmm/colour/sCIEXYZ.h"
#include "cmm/colour/sCIExyY.h"

#include <gtest/gtest.h>

using namespace Nurvo::CMM;

namespace {

// ICC version 2 PCS XYZ encoding u1Fixed15: 0x8000 = 1.0, 0xFFFF = 1 + 32767/32768.
TEST(sCIEXYZTest, EncodesTheIccOnePointFifteenWords)
{
    struct Case
    {
        sCIEXYZ xyz;
        uint16_t words[3];
    } cases[] = {
        {{0.9642f, 1.0f, 0.8249f}, {0x7B6B, 0x8000, 0x6996}}, // D50, the PCS white
        {{1.0f, 0.5f, 0.0f}, {0x8000, 0x4000, 0x0000}},
        {{2.0f, 1.99997f, 1.99994f}, {0xFFFF, 0xFFFF, 0xFFFE}},
        {{-0.2f, 0.25f, 3.0f}, {0x0000, 0x2000, 0xFFFF}},
        {{0.5f, -0.001f, 0.5f}, {0, 0, 0}}, // Y below 0 blanks all three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xyz.X << " " << c.xyz.Y << " " << c.xyz.Z);
        uint16_t w[3];
        c.xyz.ToFixed115(w);
        EXPECT_EQ(w[0], c.words[0]);
        EXPECT_EQ(w[1], c.words[1]);
        EXPECT_EQ(w[2], c.words[2]);
    }
    const uint16_t max[3] = {0xFFFF, 0x8000, 0x0001};
    sCIEXYZ back;
    back.SetFromFixed115(max);
    EXPECT_FLOAT_EQ(back.X, 1.0f + 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(back.Y, 1.0f);
    EXPECT_FLOAT_EQ(back.Z, 1.0f / 32768.0f);
}

TEST(sCIEXYZTest, PcsWhiteIsLabOneHundredAndBack)
{
    sCIELab lab;
    lab.Set(kD50XYZ);
    EXPECT_NEAR(lab.L, 100.0f, 1e-4f);
    EXPECT_NEAR(lab.a, 0.0f, 1e-4f);
    EXPECT_NEAR(lab.b, 0.0f, 1e-4f);
    sCIEXYZ xyz;
    xyz.Set(lab);
    EXPECT_NEAR(xyz.X, 0.9642f, 1e-5f);
    EXPECT_NEAR(xyz.Y, 1.0f, 1e-5f);
    EXPECT_NEAR(xyz.Z, 0.8249f, 1e-5f);
}

// Lab under D50 of the Bradford-adapted sRGB colorants and of mid grey, as published
// (B. Lindbloom's calculator, sRGB with Bradford adaptation to D50).
TEST(sCIEXYZTest, LabOfPublishedColours)
{
    struct Case
    {
        sCIEXYZ xyz;
        sCIELab lab;
    } cases[] = {
        {{0.4361f, 0.2225f, 0.0139f}, {54.29f, 80.80f, 69.89f}},   // sRGB red
        {{0.3851f, 0.7169f, 0.0971f}, {87.82f, -79.29f, 80.99f}},  // sRGB green
        {{0.1431f, 0.0606f, 0.7142f}, {29.57f, 68.30f, -112.03f}}, // sRGB blue
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.9642f * 0.18419f, 0.18419f, 0.8249f * 0.18419f}, {50.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xyz.X << " " << c.xyz.Y << " " << c.xyz.Z);
        sCIELab lab;
        lab.Set(c.xyz);
        EXPECT_NEAR(lab.L, c.lab.L, 0.06f);
        EXPECT_NEAR(lab.a, c.lab.a, 0.15f);
        EXPECT_NEAR(lab.b, c.lab.b, 0.15f);
        // And the inverse returns the XYZ.
        sCIEXYZ back;
        back.Set(lab);
        EXPECT_NEAR(back.X, c.xyz.X, 1e-5f);
        EXPECT_NEAR(back.Y, c.xyz.Y, 1e-5f);
        EXPECT_NEAR(back.Z, c.xyz.Z, 1e-5f);
    }
}

TEST(sCIEXYZTest, NegativeLightnessAndTinyXYZAreBlack)
{
    sCIEXYZ xyz{1.0f, 1.0f, 1.0f};
    xyz.Set(sCIELab{-0.1f, 20.0f, 20.0f});
    EXPECT_EQ(xyz.X, 0.0f);
    EXPECT_EQ(xyz.Y, 0.0f);
    EXPECT_EQ(xyz.Z, 0.0f);
    sCIELab lab{5.0f, 5.0f, 5.0f};
    lab.Set(sCIEXYZ{1e-6f, -1e-6f, 0.5e-6f});
    EXPECT_EQ(lab.L, 0.0f);
    EXPECT_EQ(lab.a, 0.0f);
    EXPECT_EQ(lab.b, 0.0f);
    // Lab to XYZ clips the toe of a very negative b at 0 instead of going negative.
    xyz.Set(sCIELab{10.0f, 0.0f, 120.0f});
    EXPECT_EQ(xyz.Z, 0.0f);
}

TEST(sCIEXYZTest, XyYRoundTrip)
{
    sCIExyY d65{0.3127f, 0.3290f, 1.0f};
    sCIEXYZ xyz;
    xyz.Set(d65);
    EXPECT_NEAR(xyz.X, 0.95046f, 1e-4f); // published D65: 0.95047, 1, 1.08883
    EXPECT_NEAR(xyz.Z, 1.08906f, 1e-4f);
    sCIExyY back;
    back.Set(xyz);
    EXPECT_NEAR(back.x, 0.3127f, 1e-6f);
    EXPECT_NEAR(back.y, 0.3290f, 1e-6f);
    EXPECT_FLOAT_EQ(back.Y, 1.0f);
}

} // namespace
