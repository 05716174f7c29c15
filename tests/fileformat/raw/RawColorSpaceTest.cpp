/*
 * Checks the RAW colour spaces, the ICC profiles they hand out and the white-point arithmetic
 * beneath them against fixed numbers, against each other and against a separately built reference.
 * Two helpers compare matrices with the identity and vectors with expected XYZ values, checking
 * sizes before entries. Spaces and curves are reached through Get() and compared by address, so
 * the checks rely on shared objects, not copies. The tests pass nothing to one another.
 */
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawTemperature.h"
#include "fileformat/raw/RawToneFunction.h"

#include "ColourReference.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace Nurvo::DataStorage;
using Matrix = Nurvo::MatrixDynamic<double>;
using XY = std::pair<double, double>;

namespace {

// The size checks come first because the loop indexes a fixed 3 by 3 range. A failed ASSERT
// returns from this helper only, so the calling test carries on with its next check.
void expectIdentity(const Matrix& m, double tolerance)
{
    ASSERT_EQ(m.Width(), 3);
    ASSERT_EQ(m.Height(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m(r, c), r == c ? 1.0 : 0.0, tolerance) << r << ", " << c;
}

void expectVectorNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << i;
}

const XY kD65{0.3127, 0.3290};

} // namespace

TEST(RawColorSpaceTest, SpacesMapTheirWhiteToThePCSWhite)
{
    struct Case
    {
        const char* name;
        const RawColorSpace& space;
        const raw_1d_function& encoding;
    };
    const Case cases[] = {
        {"sRGB", ColorSpace_sRGB::Get(), raw_function_GammaEncode_sRGB::Get()},
        {"ProPhoto", ColorSpace_ProPhoto::Get(), raw_function_GammaEncode_1_8::Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(&c.space.GammaFunction(), &c.encoding);
        // Device white (1, 1, 1) turns the product into the row sums of the matrix, which must
        // equal the XYZ of the PCS white.
        expectVectorNear(c.space.MatrixToPCS() * std::vector<double>{1, 1, 1}, PCStoXYZ(), 1e-12);
        expectIdentity(c.space.MatrixFromPCS() * c.space.MatrixToPCS(), 1e-12);
        expectIdentity(c.space.MatrixToPCS() * c.space.MatrixFromPCS(), 1e-12);
    }
    EXPECT_EQ(&ColorSpace_sRGB::Get(), &ColorSpace_sRGB::Get());
}

TEST(RawColorSpaceTest, ProfilesComeFromTheEngineAndLoadBack)
{
    struct Case
    {
        const char* name;
        const RawColorSpace& space;
        const char* description;
    };
    const Case cases[] = {
        {"sRGB", ColorSpace_sRGB::Get(), "sRGB IEC61966-2.1"},
        {"ProPhoto", ColorSpace_ProPhoto::Get(), "ProPhoto RGB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned size = 0;
        const unsigned char* data = nullptr;
        ASSERT_TRUE(c.space.ICCProfile(size, data));
        ASSERT_NE(data, nullptr);
        // An ICC header alone takes 128 bytes, so a profile with tags is longer. This also covers
        // the reads of bytes 8 and 9 below.
        ASSERT_GT(size, 128u);
        // Same bytes on every call.
        unsigned size2 = 0;
        const unsigned char* data2 = nullptr;
        c.space.ICCProfile(size2, data2);
        EXPECT_EQ(data2, data);
        EXPECT_EQ(size2, size);
        EXPECT_EQ(data[8], 2); // major version
        // The minor and bug-fix digits share this byte, one nibble each: 0x10 after major version
        // 2 reads as 2.1.0.
        EXPECT_EQ(data[9], 0x10);

        Nurvo::CMM::cProfile profile;
        ASSERT_TRUE(profile.Load(data, size));
        EXPECT_EQ(profile.deviceClass, Nurvo::CMM::Sig::Monitor);
        EXPECT_EQ(profile.colorSpace, Nurvo::CMM::Sig::RGB);
        EXPECT_TRUE(profile.IsMatrixShaper());
        const QString* desc = profile.FindTag<QString>(Nurvo::CMM::Sig::desc);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(*desc, QString::fromLatin1(c.description));
        Nurvo::CMM::sCIEXYZTriple colorants;
        ASSERT_TRUE(profile.TakeColorants(colorants));
        const Matrix& m = c.space.MatrixToPCS();
        const Nurvo::CMM::sCIEXYZ cols[3] = {colorants.red, colorants.green, colorants.blue};
        // A colorant is one column of the matrix, the XYZ of that primary at full drive. ICC
        // stores it as fixed point in steps of 1/65536, about 1.5e-5, which the tolerance has room
        // for.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(cols[k].X, m(0, k), 1e-4) << k;
            EXPECT_NEAR(cols[k].Y, m(1, k), 1e-4) << k;
            EXPECT_NEAR(cols[k].Z, m(2, k), 1e-4) << k;
        }
        // The TRC is the encoding's inverse.
        const auto* trc = profile.FindTag<Nurvo::CMM::cGammaTable>(Nurvo::CMM::Sig::gTRC);
        ASSERT_NE(trc, nullptr);
        ASSERT_GE(trc->Count(), 256);
        // With 256 entries mid is 128 and x is 128 / 255, about 0.502. The minimum count above
        // also keeps the divisor from being zero.
        const int mid = trc->Count() / 2;
        const double x = double(mid) / (trc->Count() - 1);
        EXPECT_NEAR(trc->Data()[mid] / 65535.0, c.space.GammaFunction().EvaluateInverse(x), 1e-4);
    }
    // Both outputs start with non-null junk, so the checks at the end pass only if the failing
    // call itself clears them.
    unsigned size = 7;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(&size);
    struct Bare : RawColorSpace
    {
        const raw_1d_function& GammaFunction() const override { return raw_1d_identity::Get(); }
    };
    EXPECT_FALSE(Bare().ICCProfile(size, data));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data, nullptr);
}

TEST(RawColorSpaceTest, ChromaticityConversions)
{
    // X is x / y and Z is (1 - x - y) / y with Y fixed at 1: here 0.2958 / 0.3585 gives Z =
    // 0.8251.
    expectVectorNear(XYtoXYZ({0.3457, 0.3585}), {0.9642956764295677, 1, 0.8251046025104602}, 1e-15);
    expectVectorNear(PCStoXYZ(), {0.9642956764295677, 1, 0.8251046025104602}, 1e-15);
    // Zero coordinates are raised to 1e-6 before the division, so Z is (1 - 2e-6) / 1e-6 = 999998
    // instead of infinity.
    expectVectorNear(XYtoXYZ({0, 0}), {1, 1, 999998}, 1e-6);
    // (0.6, 0.5) is first scaled to sum 0.999999.
    const double s = 0.999999 / 1.1;
    // Scaling leaves the ratio 0.6 / 0.5 = 1.2 alone and keeps Z just above zero, about 2.2e-6,
    // where the unscaled sum of 1.1 would make it negative.
    expectVectorNear(XYtoXYZ({0.6, 0.5}), {1.2, 1, (1 - 0.6 * s - 0.5 * s) / (0.5 * s)}, 1e-9);
    // Limited to [1e-6, 0.999999] first, then scaled.
    const double t = 0.999999 / (0.999999 + 1e-6), x = 0.999999 * t, y = 1e-6 * t;
    expectVectorNear(XYtoXYZ({2, -1}), {x / y, 1, (1 - x - y) / y}, 1e-6);

    struct Case
    {
        std::vector<double> xyz;
        XY xy;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.3457, 0.3585}},
        {{-1, 0, 0.5}, {0.3457, 0.3585}},
        {{1, 2, 1}, {0.25, 0.5}},
        {{0.9642956764295677, 1, 0.8251046025104602}, {0.3457, 0.3585}},
    };
    for (const Case& c : cases) {
        // The coordinates are X and Y over the sum, so (1, 2, 1) gives 1/4 and 2/4. Sums of 0 and
        // -0.5 have no usable chromaticity and come back as the PCS white.
        const XY got = XYZtoXY(c.xyz);
        EXPECT_NEAR(got.first, c.xy.first, 1e-15);
        EXPECT_NEAR(got.second, c.xy.second, 1e-15);
    }
}

TEST(RawColorSpaceTest, BradfordAdaptation)
{
    for (XY w : {kD65, PCStoXY(), XY{0.4476, 0.4074}})
        expectIdentity(MapWhiteMatrix(w, w), 1e-12);

    // The published construction, in long double from the Bradford matrix.
    const ColourReference::L3 want = ColourReference::bradford(kD65, PCStoXY());
    const Matrix got = MapWhiteMatrix(kD65, PCStoXY());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got(r, c), double(want[r][c]), 1e-9) << r << ", " << c;
    // Close to the widely printed D65 -> D50 Bradford matrix (its white points differ in the
    // fourth decimal).
    const double printed[3][3] = {
        {1.0478112, 0.0228866, -0.0501270}, {0.0295424, 0.9904844, -0.0170491}, {-0.0092345, 0.0150436, 0.7521316}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got(r, c), printed[r][c], 2e-3) << r << ", " << c;
    // Fixes the argument order: source white first, destination second.
    expectVectorNear(got * XYtoXYZ(kD65), PCStoXYZ(), 1e-12);

    // A cone response that a white cannot have is zeroed; its factor becomes the limit.
    const Matrix blue = MapWhiteMatrix({0.1, 0.01}, PCStoXY());
    // The white (0.1, 0.01) has XYZ (10, 1, 89), and its first Bradford response is about 8.95 +
    // 0.27 - 14.36 = -5.1. It is the source of the first map and the destination of this one, so
    // both sides of the cone ratio are tried.
    const Matrix red = MapWhiteMatrix({0.7, 0.29}, {0.1, 0.01});
    for (const Matrix* m : {&blue, &red})
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(std::isfinite((*m)[i]));
}

TEST(RawColorSpaceTest, TemperatureAndTint)
{
    struct Case
    {
        XY xy;
        double temperature, tint;
    };
    const Case cases[] = {
        {{0.3457, 0.3585}, 5000.7, 9.56}, {{0.3127, 0.3290}, 6503.7, 9.77}, {{0.3324, 0.3474}, 5502.3, 9.99},
        {{0.4476, 0.4074}, 2854.9, -0.06}, {{0.6, 0.35}, 1666.67, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xy.first << ", " << c.xy.second);
        RawTemperature t;
        t.Set_xy_coord(c.xy);
        EXPECT_NEAR(t.temperature, c.temperature, 0.1);
        // NAN in the table marks a case whose tint is left unchecked.
        if (!std::isnan(c.tint)) {
            EXPECT_NEAR(t.tint, c.tint, 0.01);
        }
    }

    // A chromaticity on the 325 mired line's own point: the temperature is that line's, with no
    // tint; the published u = 0.24792 would put this point about 60 K away.
    const double u = 0.24702, v = 0.34655;
    // Inverts the CIE 1960 (u, v) projection, since Set_xy_coord takes x and y. Here d is 1.72164,
    // which gives about (0.4304, 0.4026).
    const double d = 2 * u - 8 * v + 4;
    RawTemperature on325;
    on325.Set_xy_coord({3 * u / d, 2 * v / d});
    // Mired is a million over kelvin, so 325 mired is about 3076.9 K.
    EXPECT_NEAR(on325.temperature, 1e6 / 325, 1e-6);
    EXPECT_NEAR(on325.tint, 0.0, 1e-9);

    // Very blue whites reach the first line.
    RawTemperature blue;
    blue.Set_xy_coord({0.2, 0.2});
    EXPECT_NEAR(blue.temperature, 100000, 1e-6);
}
