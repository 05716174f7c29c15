/*
 * Checks white point arithmetic against published figures: the RGB-to-XYZ matrix built from
 * primaries and a white, its adaptation to D50, the adaptation matrix between two whites, and the
 * temperature and name found for a chromaticity. Matrices are indexed as row, then column, with X,
 * Y and Z in the rows and, for RGB matrices, red, green and blue in the columns.
 */
#include "cmm/colour/ChromaticAdaptation.h"

#include <gtest/gtest.h>

using namespace Nurvo::CMM;

namespace {

// The Y of 1 is not the luminance a colorant ends up with. The build scales the primaries so that
// they add up to the white, which gives green a Y of 0.7152, for example.
const sCIExyYTriple kSRGBPrimaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
const sCIExyY kD65{0.3127f, 0.3290f, 1.0f};

// sRGB colorants adapted to D50 with Bradford, as published by the ICC (sRGB v4 profile) and
// B. Lindbloom: the columns of the RGB-to-XYZ(D50) matrix.
TEST(ChromaticAdaptationTest, BradfordAdaptedSRGBColorants)
{
    mat33real_t m;
    ASSERT_TRUE(BuildRGB2XYZ_TransferMatrix(m, kD65, kSRGBPrimaries));
    // Adapts m in place; the second argument is the white the matrix is relative to before the
    // call.
    ASSERT_TRUE(AdaptMatrixToD50(m, kD65));
    // Listed by colorant, so the comparison swaps the indices: published[0][1], the 0.2225 of
    // red's Y, is checked against m.m[1][0].
    const float published[3][3] = {{0.4361f, 0.2225f, 0.0139f},  // red
                                   {0.3851f, 0.7169f, 0.0971f},  // green
                                   {0.1431f, 0.0606f, 0.7142f}}; // blue
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(m.m[row][col], published[col][row], 1e-3f) << "column " << col << " row " << row;
    // The colorants add up to the D50 white.
    for (int row = 0; row < 3; ++row) {
        // A row sum is one component of the colour R = G = B = 1. For X that is about 0.4361 +
        // 0.3851 + 0.1431 = 0.9643, within the tolerance of 0.9642.
        const float sum = m.m[row][0] + m.m[row][1] + m.m[row][2];
        EXPECT_NEAR(sum, row == 0 ? 0.9642f : row == 1 ? 1.0f : 0.8249f, 2e-4f);
    }
}

TEST(ChromaticAdaptationTest, SRGBMatrixBeforeAdaptation)
{
    // IEC 61966-2-1 RGB-to-XYZ (D65): rows 0.4124 0.3576 0.1805 / 0.2126 0.7152 0.0722 /
    // 0.0193 0.1192 0.9505.
    mat33real_t m;
    ASSERT_TRUE(BuildRGB2XYZ_TransferMatrix(m, kD65, kSRGBPrimaries));
    const float published[3][3] = {{0.4124f, 0.3576f, 0.1805f}, {0.2126f, 0.7152f, 0.0722f},
                                   {0.0193f, 0.1192f, 0.9505f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.m[i][j], published[i][j], 2e-4f);
    // The middle row holds the luminances, which have to add up to the white's Y of 1.
    EXPECT_NEAR(m.m[1][0] + m.m[1][1] + m.m[1][2], 1.0f, 1e-6f);
}

TEST(ChromaticAdaptationTest, BradfordD65ToD50)
{
    // Published Bradford matrix D65 -> D50 (Lindbloom).
    const float published[3][3] = {{1.0478112f, 0.0228866f, -0.0501270f},
                                   {0.0295424f, 0.9904844f, -0.0170491f},
                                   {-0.0092345f, 0.0150436f, 0.7521316f}};
    mat33real_t m;
    // With a null last argument the result has to match the Bradford matrix.
    ASSERT_TRUE(AdaptationMatrix(m, sCIEXYZ{0.95047f, 1.0f, 1.08883f}, sCIEXYZ{0.96422f, 1.0f, 0.82521f}, nullptr));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.m[i][j], published[i][j], 1e-4f);

    mat33real_t back, product;
    // Swapping the two whites has to give the inverse, so the product of both matrices is the
    // identity.
    ASSERT_TRUE(AdaptationMatrix(back, sCIEXYZ{0.96422f, 1.0f, 0.82521f}, sCIEXYZ{0.95047f, 1.0f, 1.08883f}, nullptr));
    product = back * m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);

    mat33real_t same;
    ASSERT_TRUE(AdaptationMatrix(same, kD50XYZ, kD50XYZ, nullptr));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(same.m[i][j], i == j ? 1.0f : 0.0f, 1e-6f);

    sCIEXYZ adapted;
    // The colour is its own source white here, so it has to land on the target white: X goes from
    // 0.95047 to 0.9642.
    ASSERT_TRUE(AdaptToIlluminant(adapted, sCIEXYZ{0.95047f, 1.0f, 1.08883f}, kD50XYZ, sCIEXYZ{0.95047f, 1.0f, 1.08883f}));
    EXPECT_NEAR(adapted.X, 0.9642f, 1e-4f);
    EXPECT_NEAR(adapted.Z, 0.8249f, 1e-4f);

    // The zero on the diagonal makes this matrix impossible to invert, so the call fails even
    // though both whites are equal. The 7 is a marker that shows the output was left alone.
    mat33real_t singular = mat33real_t::Diagonal(1.0f, 0.0f, 1.0f);
    mat33real_t untouched = mat33real_t::Diagonal(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(AdaptationMatrix(untouched, kD50XYZ, kD50XYZ, &singular));
    EXPECT_EQ(untouched.m[0][0], 7.0f);
}

// Correlated colour temperature by Robertson's method (Wyszecki & Stiles): illuminant A is
// 2856 K, D65 6504 K, D50 5003 K.
TEST(ChromaticAdaptationTest, RobertsonCorrelatedColourTemperature)
{
    struct Case
    {
        sCIExyY white;
        double kelvin;
        double tolerance;
    } cases[] = {
        {{0.44757f, 0.40745f, 1.0f}, 2856.0, 2.0},
        {{0.31271f, 0.32902f, 1.0f}, 6504.0, 3.0},
        {{0.34567f, 0.35850f, 1.0f}, 5003.0, 3.0},
        {{0.40f, 0.40f, 1.0f}, 3685.0, 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.white.x << " " << c.white.y);
        EXPECT_NEAR(CorrelatedColourTemperature(c.white), c.kelvin, c.tolerance);
    }
    // Far off the span of the isotemperature lines: no sign change, no temperature.
    EXPECT_EQ(CorrelatedColourTemperature(sCIExyY{0.15f, 0.05f, 1.0f}), 0.0);
}

TEST(ChromaticAdaptationTest, ShortWhitePointNames)
{
    sCIExyY d50;
    // This white is computed from 5000 K, not typed in, and still has to be recognised as D50.
    ASSERT_TRUE(d50.SetWhitePointFromTemp(5000));
    struct Case
    {
        sCIExyY white;
        QString name;
    } cases[] = {
        {{0.3127f, 0.3291f, 1.0f}, QStringLiteral("D65 (daylight)")},
        {{0.4476f, 0.4074f, 1.0f}, QStringLiteral("CIE illuminant A")},
        {{0.3101f, 0.3162f, 1.0f}, QStringLiteral("CIE illuminant C")},
        {d50, QStringLiteral("D50")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortIdentifyWhitePoint(c.white), c.name);
    // A white that matches no named illuminant is described by its temperature followed by K.
    // Chopping that letter leaves a number, expected near the 3685 of the temperature test.
    const QString far = ShortIdentifyWhitePoint(sCIExyY{0.40f, 0.40f, 1.0f});
    EXPECT_TRUE(far.endsWith(QLatin1Char('K'))) << far.toStdString();
    EXPECT_NEAR(far.chopped(1).toDouble(), 3685.0, 15.0);
    // The point that yields temperature 0 above gives a null string, not a name made from 0.
    EXPECT_TRUE(ShortIdentifyWhitePoint(sCIExyY{0.15f, 0.05f, 1.0f}).isNull());
}

} // namespace
