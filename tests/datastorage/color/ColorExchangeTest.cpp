/*
 * Builds colours from components, QColor, Lab and raw pixels, then checks how they convert,
 * compare and draw. Components lie in values by role, not by pixel position: alpha sits in slot 3,
 * or in slot 4 for CMYK, and a single non-colour value in slot 0. ConvertTo writes into another
 * ColorExchange, which sets the target by its space and profile, or into a pixel described by a
 * format. Equal space and profile take a direct path with exact rounding, other pairs go through a
 * profile transform and are checked with tolerances. A conversion that can't be done has to return
 * false, or an invalid QColor, and log a message.
 */
#include "datastorage/color/ColorExchange.h"

#include "datastorage/cmm/CMMTestProfiles.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/colour/sCIExyY.h"
#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QMetaType>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

// The list order is the memory order of the samples, which lets the tests build layouts such as B,
// G, R or alpha first.
PixelFormat formatOf(std::initializer_list<Channel> channels, ChannelType type)
{
    PixelFormat f;
    for (Channel c : channels)
        f.addChannel(c, type);
    return f;
}

// Combined with a null pixel this makes an empty Lab target: the format gives ConvertTo the space,
// and the values are filled in by the conversion.
PixelFormat labFloat()
{
    return PixelFormat(ChannelSet::standardChannels(ColorSpaceLab, true), TypeF32);
}

// Undoes the slot encoding, where 255.99609375 is 65535 / 256. A neutral slot of 0.50000763 times
// that is 128, which gives a = 0. The space isn't checked, so pass Lab colours only.
CMM::sCIELab labOf(const ColorExchange& c)
{
    return CMM::sCIELab{c.values[0] * 100.0f, c.values[1] * 255.99609375f - 128.0f,
                        c.values[2] * 255.99609375f - 128.0f};
}

// Independent reference: sRGB (IEC 61966-2-1 curve, Bradford-adapted D50 matrix as published
// with the ICC sRGB profile) to CIE Lab relative to the ICC D50 white.
CMM::sCIELab referenceLab(double r, double g, double b)
{
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double R = lin(r), G = lin(g), B = lin(b);
    // The matrix rows sum to about 0.9642, 1.0 and 0.8252, close to the white that is divided out
    // below. White input therefore ends at L* 100 with a* and b* within a few hundredths of 0, far
    // inside the tolerance used with this reference.
    const double X = 0.4360747 * R + 0.3850649 * G + 0.1430804 * B;
    const double Y = 0.2225045 * R + 0.7168786 * G + 0.0606169 * B;
    const double Z = 0.0139322 * R + 0.0971045 * G + 0.7141733 * B;
    // The two branches meet at the threshold: the cube root of 216 / 24389 is 6 / 29, about
    // 0.2069, and the linear part gives (8 + 16) / 116, the same value.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    const double fx = f(X / 0.9642), fy = f(Y / 1.0), fz = f(Z / 0.8249);
    return CMM::sCIELab{float(116.0 * fy - 16.0), float(500.0 * (fx - fy)), float(200.0 * (fy - fz))};
}

// L* of a gray level on a plain gamma 2.0 curve (the default Gray profile, "*Gray22" by name
// only), a* = b* = 0.
double referenceGrayL(double g)
{
    // Level 0.5 gives Y = 0.25, whose cube root is about 0.63, so L* is about 57.1.
    const double Y = std::pow(g, 2.0);
    return Y > 216.0 / 24389.0 ? 116.0 * std::cbrt(Y) - 16.0 : 24389.0 / 27.0 * Y;
}

// For RGB this is also the profile that a colour without one is taken to have, so the tests use it
// to check that an explicit default and an absent profile behave alike.
CMM::cProfile::ptr_t defaultProfile(ColorSpace space)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    return registry->Get(registry->ProfileName(space));
}

// Used to tag an RGB colour with a profile of the wrong kind, which makes its conversion
// impossible.
CMM::cProfile::ptr_t grayProfile()
{
    CMM::sCIExyY white;
    white.Set(CMM::kD50XYZ);
    CMM::cGammaTable curve;
    const float gamma = 1.0f;
    curve.Build(256, 1, &gamma);
    return CMM::cProfile::CreateGray(&white, &curve);
}

// Compares the leading slots, as many as are listed, and leaves the rest unchecked. A tolerance of
// 0 asks for exact equality.
void expectValues(const ColorExchange& c, std::initializer_list<float> expected, float tolerance = 0.0f)
{
    int i = 0;
    for (float e : expected) {
        if (tolerance == 0.0f)
            EXPECT_EQ(c.values[i], e) << "slot " << i;
        else
            EXPECT_NEAR(c.values[i], e, tolerance) << "slot " << i;
        ++i;
    }
}

} // namespace

TEST(ColorExchangeTest, ValueConstructorsFillTheDocumentedSlots)
{
    // The default is an opaque black: slot 3 is the alpha of an RGB colour, and slot 4, which RGB
    // doesn't use, stays 0.
    const ColorExchange black;
    EXPECT_EQ(black.space, ColorSpaceRGB);
    EXPECT_EQ(black.channel, ChannelNone);
    EXPECT_FALSE(black.profile);
    expectValues(black, {0.0f, 0.0f, 0.0f, 1.0f, 0.0f});

    const ColorExchange lab(CMM::sCIELab{50.0f, 0.0f, 0.0f});
    EXPECT_EQ(lab.space, ColorSpaceLab);
    // 128 / (65535 / 256): the 16-bit Lab encoding's neutral a and b.
    expectValues(lab, {0.5f, 0.50000763f, 0.50000763f, 1.0f}, 1e-7f);

    const ColorExchange translucent(QColor(255, 0, 0, 128));
    EXPECT_EQ(translucent.space, ColorSpaceRGB);
    expectValues(translucent, {1.0f, 0.0f, 0.0f, 128.0f / 255.0f}, 1e-6f);

    // Assigning a QColor has to replace the space along with the components. If Lab were kept,
    // pure green would be read as a Lab value.
    ColorExchange assigned(lab);
    assigned = QColor(0, 255, 0);
    EXPECT_EQ(assigned.space, ColorSpaceRGB);
    expectValues(assigned, {0.0f, 1.0f, 0.0f, 1.0f});
}

TEST(ColorExchangeTest, PixelConstructorReadsByChannelNotPosition)
{
    const CMM::cProfile::ptr_t p = Nurvo::Test::wideRGB();
    const uint8_t rgba[] = {10, 20, 30, 255};
    const ColorExchange a(formatOf({Red, Green, Blue, Alpha}, TypeU8), p, rgba);
    EXPECT_EQ(a.space, ColorSpaceRGB);
    EXPECT_EQ(a.profile, p);
    expectValues(a, {10.0f / 255.0f, 20.0f / 255.0f, 30.0f / 255.0f, 1.0f}, 1e-7f);

    // B, G, R without alpha: opaque, components by channel.
    const uint8_t bgr[] = {30, 20, 10};
    const ColorExchange b(formatOf({Blue, Green, Red}, TypeU8), p, bgr);
    expectValues(b, {10.0f / 255.0f, 20.0f / 255.0f, 30.0f / 255.0f, 1.0f}, 1e-7f);

    // 16-bit, alpha first, and a lone Cyan: the space is still CMYK, missing inks 0.
    const uint16_t cyan[] = {32768, 65535};
    // The first sample, 32768, is the alpha and lands in slot 4, because the four inks take slots
    // 0 to 3. The second, 65535, is full cyan in slot 0.
    const ColorExchange c(formatOf({Alpha, Cyan}, TypeU16), CMM::cProfile::ptr_t(), cyan);
    EXPECT_EQ(c.space, ColorSpaceCMYK);
    expectValues(c, {1.0f, 0.0f, 0.0f, 0.0f, 32768.0f / 65535.0f}, 1e-6f);

    // Null pixel: black, opaque.
    const ColorExchange none(formatOf({L, A, B}, TypeU8), p, nullptr);
    EXPECT_EQ(none.space, ColorSpaceLab);
    expectValues(none, {0.0f, 0.0f, 0.0f, 1.0f});
}

TEST(ColorExchangeTest, PixelConstructorOfNonColourChannelsGivesSingleValue)
{
    const uint16_t full = 65535;
    const ColorExchange alpha(formatOf({Alpha}, TypeU16), Nurvo::Test::wideRGB(), &full);
    EXPECT_EQ(alpha.space, ColorSpaceNone);
    EXPECT_EQ(alpha.channel, Alpha);
    EXPECT_FALSE(alpha.profile) << "a single value keeps no profile";
    EXPECT_EQ(alpha.values[0], 1.0f);

    // A null pixel gives a single value of 0, and the slot after it is filled with 1.
    const ColorExchange mask(formatOf({Mask}, TypeU8), CMM::cProfile::ptr_t(), nullptr);
    EXPECT_EQ(mask.channel, Mask);
    expectValues(mask, {0.0f, 1.0f});

    // The lowest of the four non-colour channels wins, wherever it stands.
    const double pair[] = {0.25, 0.75};
    const ColorExchange selection(formatOf({Extra, Selection}, TypeF64), CMM::cProfile::ptr_t(), pair);
    // Extra stands first in memory with 0.25, but Selection is the lower channel, so the value has
    // to come from the second sample, 0.75.
    EXPECT_EQ(selection.channel, Selection);
    EXPECT_EQ(selection.values[0], 0.75f);
}

TEST(ColorExchangeTest, RedConvertsToPublishedLabAndBack)
{
    const ColorExchange red(QColor(255, 0, 0));
    ColorExchange lab(labFloat(), CMM::cProfile::ptr_t(), nullptr);
    ASSERT_TRUE(red.ConvertTo(lab));
    const CMM::sCIELab l = labOf(lab);
    EXPECT_NEAR(l.L, 54.29f, 0.5f);
    EXPECT_NEAR(l.a, 80.81f, 0.5f);
    EXPECT_NEAR(l.b, 69.89f, 0.5f);
    EXPECT_EQ(lab.values[3], 1.0f);

    ColorExchange back;
    // The default target already has green and blue at 0, the expected result. Setting them to 0.5
    // first proves that the conversion wrote them.
    back.values[0] = back.values[1] = back.values[2] = 0.5f;
    ASSERT_TRUE(lab.ConvertTo(back));
    EXPECT_NEAR(back.values[0], 1.0f, 1.0f / 255.0f);
    EXPECT_NEAR(back.values[1], 0.0f, 1.0f / 255.0f);
    EXPECT_NEAR(back.values[2], 0.0f, 1.0f / 255.0f);
    EXPECT_EQ(back.space, ColorSpaceRGB);

    const QColor drawn = ColorExchange(CMM::sCIELab{54.29f, 80.81f, 69.89f}).GetQColor(defaultProfile(ColorSpaceRGB));
    ASSERT_TRUE(drawn.isValid());
    // The tolerance is wider than for the round trip above because this Lab value is typed in with
    // two decimals instead of coming from a conversion.
    EXPECT_NEAR(drawn.redF(), 1.0, 1.5 / 255.0);
    EXPECT_NEAR(drawn.greenF(), 0.0, 1.5 / 255.0);
    EXPECT_NEAR(drawn.blueF(), 0.0, 1.5 / 255.0);
}

TEST(ColorExchangeTest, LabMeetsPixelsInTheirOwnScale)
{
    // Lab pixels of every sample type hold a and b with full scale at a + 128 = 255 (8-bit:
    // a + 128); the value's slots use 65535 / 256. Nothing may shift between the two.
    const ColorExchange lab(CMM::sCIELab{50.0f, 20.0f, -30.0f});

    float f[3] = {};
    ASSERT_TRUE(lab.ConvertTo(formatOf({L, A, B}, TypeF32), CMM::cProfile::ptr_t(), f));
    EXPECT_NEAR(f[0], 0.5f, 1e-6f);
    // In the value's own slot, a = 20 is 148 / 255.996, about 0.5781, while the pixel needs 148 /
    // 255, about 0.5804. Copying slots to pixels unchanged would miss by about 0.0023, far more
    // than the tolerance.
    EXPECT_NEAR(f[1], 148.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(f[2], 98.0f / 255.0f, 1e-6f);

    uint16_t w[3] = {};
    ASSERT_TRUE(lab.ConvertTo(formatOf({L, A, B}, TypeU16), CMM::cProfile::ptr_t(), w));
    EXPECT_EQ(w[0], 32768); // 32767.5, ties to even
    // Full scale grows from 255 to 65535, a factor of exactly 257, so the 8-bit sample 148 becomes
    // 38036 without rounding.
    EXPECT_EQ(w[1], 148 * 257);
    EXPECT_EQ(w[2], 98 * 257);

    uint8_t b8[3] = {};
    ASSERT_TRUE(lab.ConvertTo(formatOf({L, A, B}, TypeU8), CMM::cProfile::ptr_t(), b8));
    EXPECT_EQ(b8[1], 148);
    EXPECT_EQ(b8[2], 98);

    const uint8_t px[] = {128, 148, 98};
    // The way back has to rescale as well: sample 148 must read as a = 20 and sample 98 as b =
    // -30. L has no offset, so 128 is simply 12800 / 255, about 50.2.
    const CMM::sCIELab back = labOf(ColorExchange(formatOf({L, A, B}, TypeU8), CMM::cProfile::ptr_t(), px));
    EXPECT_NEAR(back.L, 12800.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(back.a, 20.0f, 1e-4f);
    EXPECT_NEAR(back.b, -30.0f, 1e-4f);
}

TEST(ColorExchangeTest, RgbToLabMatchesIndependentReference)
{
    struct Case
    {
        float r, g, b, alpha;
    };
    // Alpha varies along with the colour, down to 0, to show that it doesn't scale the components:
    // a fully transparent colour has to convert to the same Lab as an opaque one.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.25f}, {1.0f, 1.0f, 1.0f, 1.0f},
        {0.5f, 0.5f, 0.5f, 0.5f}, {0.8f, 0.3f, 0.1f, 1.0f},  {0.1f, 0.6f, 0.9f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << ' ' << c.g << ' ' << c.b);
        ColorExchange rgb;
        rgb.values[0] = c.r;
        rgb.values[1] = c.g;
        rgb.values[2] = c.b;
        rgb.values[3] = c.alpha;
        ColorExchange lab(labFloat(), CMM::cProfile::ptr_t(), nullptr);
        ASSERT_TRUE(rgb.ConvertTo(lab));
        const CMM::sCIELab got = labOf(lab);
        const CMM::sCIELab want = referenceLab(c.r, c.g, c.b);
        // Compares by colour distance instead of per component, as the transform and the reference
        // formulas round differently.
        EXPECT_LT(got.DeltaE(want), 1.0f) << got.L << ' ' << got.a << ' ' << got.b;
        // The alpha passes beside the transform at 16-bit precision.
        EXPECT_NEAR(lab.values[3], c.alpha, 1.0f / 65535.0f);
    }
}

TEST(ColorExchangeTest, GrayConvertsThroughTheDefaultGrayProfile)
{
    PixelFormat grayFormat = formatOf({Gray, Alpha}, TypeF32);
    const float pixel[] = {0.5f, 0.75f};
    const ColorExchange gray(grayFormat, CMM::cProfile::ptr_t(), pixel);
    ASSERT_EQ(gray.space, ColorSpaceGray);

    ColorExchange lab(labFloat(), CMM::cProfile::ptr_t(), nullptr);
    ASSERT_TRUE(gray.ConvertTo(lab));
    const CMM::sCIELab l = labOf(lab);
    // The expected L* is about 57.1. Reading 0.5 as L* directly would give 50 and fail.
    EXPECT_NEAR(l.L, referenceGrayL(0.5), 0.5);
    EXPECT_NEAR(l.a, 0.0f, 0.5f);
    EXPECT_NEAR(l.b, 0.0f, 0.5f);
    EXPECT_NEAR(lab.values[3], 0.75f, 1.0f / 65535.0f);

    // Into RGB a gray stays neutral.
    ColorExchange rgb;
    ASSERT_TRUE(gray.ConvertTo(rgb));
    EXPECT_NEAR(rgb.values[0], rgb.values[1], 1.0f / 255.0f);
    EXPECT_NEAR(rgb.values[1], rgb.values[2], 1.0f / 255.0f);
    // Level 0.5 on the gamma 2.0 curve is a luminance of 0.25, which sRGB encodes as about 0.54.
    // The wide limits allow for the transform's rounding but reject black and white.
    EXPECT_GT(rgb.values[0], 0.3f);
    EXPECT_LT(rgb.values[0], 0.7f);

    // Without profiles on either side a gray draws as itself.
    const float quarter[] = {0.25f, 0.5f};
    const QColor drawn = ColorExchange(grayFormat, CMM::cProfile::ptr_t(), quarter).GetQColor(CMM::cProfile::ptr_t());
    // QColor keeps 16-bit components, so 0.25 is rounded when stored. Sending the expected value
    // through QColor as well gives both sides the same rounding.
    EXPECT_DOUBLE_EQ(drawn.redF(), qreal(QColor::fromRgbF(0.25, 0.25, 0.25).redF()));
    EXPECT_EQ(drawn.red(), drawn.green());
    EXPECT_EQ(drawn.green(), drawn.blue());
    EXPECT_NEAR(drawn.alphaF(), 0.5, 1.0 / 65535.0);
}

TEST(ColorExchangeTest, CmykConvertsThroughTheBuiltInProfile)
{
    // Stops here if the profile is absent, since the conversions below would then fail for a
    // reason that has nothing to do with them.
    ASSERT_TRUE(defaultProfile(ColorSpaceCMYK)) << "the built-in CMYK profile is missing";
    const PixelFormat cmyk8 = formatOf({Cyan, Magenta, Yellow, Black}, TypeU8);

    // Paper white is (nearly) white, full black ink is dark: neither is the by-channel copy,
    // which would give black for every CMYK colour.
    const uint8_t paper[] = {0, 0, 0, 0};
    ColorExchange white;
    ASSERT_TRUE(ColorExchange(cmyk8, CMM::cProfile::ptr_t(), paper).ConvertTo(white));
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(white.values[i], 0.9f);
    const uint8_t ink[] = {0, 0, 0, 255};
    ColorExchange dark;
    ASSERT_TRUE(ColorExchange(cmyk8, CMM::cProfile::ptr_t(), ink).ConvertTo(dark));
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(dark.values[i], 0.3f);

    // An in-gamut colour survives RGB -> CMYK -> RGB, and red needs magenta and yellow, no cyan.
    ColorExchange muted;
    // These components are moderate on purpose. A strongly saturated RGB colour can lie outside
    // what the inks reach and would come back changed even from a correct conversion.
    muted.values[0] = 0.6f;
    muted.values[1] = 0.45f;
    muted.values[2] = 0.35f;
    muted.values[3] = 0.5f;
    ColorExchange cmyk(PixelFormat(ChannelSet::standardChannels(ColorSpaceCMYK, true), TypeF32),
                       CMM::cProfile::ptr_t(), nullptr);
    ASSERT_TRUE(muted.ConvertTo(cmyk));
    // Alpha moves from slot 3 of the RGB colour to slot 4 of the CMYK one, since slot 3 holds
    // black there.
    EXPECT_NEAR(cmyk.values[4], 0.5f, 1.0f / 65535.0f);
    ColorExchange back;
    ASSERT_TRUE(cmyk.ConvertTo(back));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back.values[i], muted.values[i], 0.03f) << "channel " << i;

    // The target still holds the muted colour from above, so the conversion also has to overwrite
    // old ink values.
    ASSERT_TRUE(ColorExchange(QColor(255, 0, 0)).ConvertTo(cmyk));
    EXPECT_LT(cmyk.values[0], 0.2f);
    EXPECT_GT(cmyk.values[1], 0.7f);
    EXPECT_GT(cmyk.values[2], 0.7f);
}

// The colours and formats here share RGB and the default profile, so no transform takes part and
// the results can be compared exactly. The 16-bit ties behave like the 8-bit ones: 0.5 * 65535 is
// 32767.5 and becomes 32768.
TEST(ColorExchangeTest, DirectPathRoundsTiesToEvenAndSaturates)
{
    struct Case
    {
        float r, g, b, a;
        PixelFormat format;
        std::vector<unsigned> expected; // in format order
    };
    // The expected result for NaN is 0, the lower limit. It has to be caught before the conversion
    // to an integer, which is undefined for NaN in C++.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        // 127.5 rounds to even 128, 63.75 to 64.
        {0.5f, 0.25f, 1.0f, 1.0f, formatOf({Red, Green, Blue, Alpha}, TypeU8), {128, 64, 255, 255}},
        // Channels the colour lacks: non-colour full, by position in the format.
        {0.5f, 0.25f, 1.0f, 0.5f, formatOf({Mask, Blue, Green, Red, Alpha}, TypeU8), {255, 255, 64, 128, 128}},
        // Out of range and NaN saturate instead of wrapping.
        {1.2f, -0.1f, nan, 2.0f, formatOf({Red, Green, Blue, Alpha}, TypeU8), {255, 0, 0, 255}},
        {0.5f, 1.5f, -3.0f, 1.0f, formatOf({Red, Green, Blue}, TypeU16), {32768, 65535, 0}},
        // An RGB colour has no Gray: a colour-channel slot it lacks is 0, Extra full.
        {0.5f, 0.5f, 0.5f, 1.0f, formatOf({Red, Green, Blue, Extra}, TypeU16), {32768, 32768, 32768, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format of " << c.format.count << " type " << c.format.commonType);
        ColorExchange color;
        color.values[0] = c.r;
        color.values[1] = c.g;
        color.values[2] = c.b;
        color.values[3] = c.a;
        unsigned char pixel[32];
        // A channel that was never written would read as 171, or 43947 for 16 bits, and neither
        // number is among the expected results.
        std::memset(pixel, 0xAB, sizeof pixel);
        ASSERT_TRUE(color.ConvertTo(c.format, CMM::cProfile::ptr_t(), pixel));
        for (int i = 0; i < c.format.count; ++i) {
            unsigned got = 0;
            if (c.format.typeAt(i) == TypeU8) {
                // Samples are found through the format's own offsets. Types other than TypeU8 are
                // read as 16-bit, so a case with a wider type needs its own branch here.
                got = pixel[c.format.offsetAt(i)];
            } else {
                uint16_t v;
                // Copied byte by byte because the buffer is an unsigned char array, with no
                // promise that it is aligned for uint16_t.
                std::memcpy(&v, pixel + c.format.offsetAt(i), 2);
                got = v;
            }
            EXPECT_EQ(got, c.expected[i]) << "position " << i;
        }
    }

    // The registry's default RGB profile given explicitly is the same profile: still direct.
    ColorExchange color;
    color.values[0] = 0.5f;
    uint8_t px[4] = {};
    ASSERT_TRUE(color.ConvertTo(formatOf({Red, Green, Blue, Alpha}, TypeU8), defaultProfile(ColorSpaceRGB), px));
    EXPECT_EQ(px[0], 128);
}

// A single value counts as a level, whichever channel it came from. Even the value of an Alpha
// colour doesn't become the alpha of a target that has colour channels; that one is written as
// opaque.
TEST(ColorExchangeTest, SingleValueWritesItsTargetChannels)
{
    const float half = 0.5f;
    const ColorExchange alpha(formatOf({Alpha}, TypeF32), CMM::cProfile::ptr_t(), &half);

    uint8_t a8 = 0;
    ASSERT_TRUE(alpha.ConvertTo(formatOf({Alpha}, TypeU8), CMM::cProfile::ptr_t(), &a8));
    EXPECT_EQ(a8, 128);

    // Into gray the value is the gray level; the pixel's own alpha is opaque.
    uint8_t ga[2] = {};
    ASSERT_TRUE(alpha.ConvertTo(formatOf({Gray, Alpha}, TypeU8), CMM::cProfile::ptr_t(), ga));
    EXPECT_EQ(ga[0], 128);
    EXPECT_EQ(ga[1], 255);

    // Without colour channels every non-colour channel gets the value; user channels are left.
    uint16_t mix[3] = {7, 7, 7};
    ASSERT_TRUE(alpha.ConvertTo(formatOf({Mask, UserType0, Selection}, TypeU16), CMM::cProfile::ptr_t(), mix));
    EXPECT_EQ(mix[0], 32768);
    EXPECT_EQ(mix[1], 7);
    EXPECT_EQ(mix[2], 32768);

    // Into RGB the value goes through the default Gray profile: a neutral gray, opaque.
    uint8_t rgba[4] = {};
    ASSERT_TRUE(alpha.ConvertTo(formatOf({Red, Green, Blue, Alpha}, TypeU8), CMM::cProfile::ptr_t(), rgba));
    EXPECT_NEAR(rgba[0], rgba[1], 1);
    EXPECT_NEAR(rgba[1], rgba[2], 1);
    // Level 0.5 on the default gray curve comes out at about 0.54 in sRGB, near 137 of 255, and
    // the limits leave room on both sides.
    EXPECT_GT(rgba[0], 100);
    EXPECT_LT(rgba[0], 160);
    EXPECT_EQ(rgba[3], 255);

    // Between two single values only the value moves; the target keeps its channel.
    const float third = 0.3f;
    // Starts with a value other than 0.5, so the check below shows that it was replaced.
    ColorExchange mask(formatOf({Mask}, TypeF32), CMM::cProfile::ptr_t(), &third);
    ASSERT_TRUE(alpha.ConvertTo(mask));
    EXPECT_EQ(mask.channel, Mask);
    EXPECT_EQ(mask.values[0], 0.5f);

    const QColor drawn = alpha.GetQColor(CMM::cProfile::ptr_t());
    EXPECT_EQ(drawn.red(), drawn.blue());
    EXPECT_NEAR(drawn.redF(), 0.5, 1.0 / 255.0);
    // The source channel is Alpha, yet 0.5 is drawn as a mid gray and not as a half-transparent
    // colour.
    EXPECT_EQ(drawn.alphaF(), 1.0);
}

// Failure has to be visible in two ways, through the result and through a logged message. The
// blocks have separate captures, so a message from one can't satisfy the check in the next.
TEST(ColorExchangeTest, ImpossibleConversionIsReportedNotPassedOffAsAColour)
{
    // An RGB colour tagged with a gray profile: no transform can be built from it.
    ColorExchange wrong(QColor(200, 100, 50));
    wrong.profile = grayProfile();
    // If the gray profile couldn't be created, the colour would count as default RGB and convert
    // normally, so the test makes sure of it first.
    ASSERT_TRUE(wrong.profile);

    {
        Nurvo::Test::MessageCapture log;
        ColorExchange lab(labFloat(), CMM::cProfile::ptr_t(), nullptr);
        EXPECT_FALSE(wrong.ConvertTo(lab));
        EXPECT_FALSE(log.Messages().empty());
    }
    {
        Nurvo::Test::MessageCapture log;
        EXPECT_FALSE(wrong.GetQColor(defaultProfile(ColorSpaceRGB)).isValid())
            << "an unconvertible colour must not draw as black";
        EXPECT_FALSE(log.Messages().empty());
    }
    {
        // Indexed values are never converted by a transform.
        Nurvo::Test::MessageCapture log;
        const uint8_t index = 3;
        const ColorExchange indexed(formatOf({Indexed}, TypeU8), CMM::cProfile::ptr_t(), &index);
        ASSERT_EQ(indexed.space, ColorSpaceIndexed);
        uint8_t rgb[3] = {};
        EXPECT_FALSE(indexed.ConvertTo(formatOf({Red, Green, Blue}, TypeU8), CMM::cProfile::ptr_t(), rgb));
        EXPECT_FALSE(log.Messages().empty());
    }
    {
        // A single value into an incomplete colour layout has nothing to convert through.
        Nurvo::Test::MessageCapture log;
        const float v = 0.5f;
        const ColorExchange mask(formatOf({Mask}, TypeF32), CMM::cProfile::ptr_t(), &v);
        // Filled with 9 to show that a refused conversion leaves the caller's pixel as it was.
        uint8_t rg[2] = {9, 9};
        EXPECT_FALSE(mask.ConvertTo(formatOf({Red, Green}, TypeU8), CMM::cProfile::ptr_t(), rg));
        EXPECT_EQ(rg[0], 9);
        EXPECT_FALSE(log.Messages().empty());
    }
    {
        // Same space, same (default) profile: nothing to report.
        Nurvo::Test::MessageCapture log;
        uint8_t rgb[3] = {};
        EXPECT_TRUE(ColorExchange(QColor(1, 2, 3)).ConvertTo(formatOf({Red, Green, Blue}, TypeU8),
                                                           CMM::cProfile::ptr_t(), rgb));
        EXPECT_EQ(rgb[2], 3);
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(ColorExchangeTest, ProfileChangesTheConvertedColour)
{
    // The same components meant in a gamma 1.8 wide-gamut profile are another colour in sRGB
    // (kept inside both gamuts, so nothing clips).
    ColorExchange wide(QColor::fromRgbF(0.6, 0.5, 0.45));
    wide.profile = Nurvo::Test::wideRGB();
    ColorExchange srgb;
    ASSERT_TRUE(wide.ConvertTo(srgb));
    // If the profile were ignored, the components would be copied and green would stay at exactly
    // 0.5.
    EXPECT_GT(std::fabs(srgb.values[1] - 0.5f), 0.02f);

    // Lab relative to the profile agrees with converting via sRGB first.
    ColorExchange viaLab(labFloat(), CMM::cProfile::ptr_t(), nullptr);
    ColorExchange direct(labFloat(), CMM::cProfile::ptr_t(), nullptr);
    ASSERT_TRUE(wide.ConvertTo(direct));
    ASSERT_TRUE(srgb.ConvertTo(viaLab));
    // The second route passes through sRGB and is converted twice, so the two Lab results agree
    // closely but not exactly.
    EXPECT_LT(labOf(direct).DeltaE(labOf(viaLab)), 1.5f);
}

// An absent profile equals the default one given explicitly, in either order. Slots that the color
// space or single value doesn't use take no part in the comparison.
TEST(ColorExchangeTest, IsEqualComparesComponentsAlphaAndProfiles)
{
    ColorExchange a(QColor::fromRgbF(0.2, 0.4, 0.6, 0.5));
    ColorExchange alphaOnly = a;
    alphaOnly.values[3] = 1.0f;
    ColorExchange withDefault = a;
    withDefault.profile = defaultProfile(ColorSpaceRGB);
    ColorExchange withOther = a;
    withOther.profile = Nurvo::Test::wideRGB();
    ColorExchange unusedSlot = a;
    unusedSlot.values[4] = 0.9f;
    ColorExchange nan = a;
    nan.values[0] = std::numeric_limits<float>::quiet_NaN();
    const uint8_t idx = 1;
    const ColorExchange indexed(formatOf({Indexed}, TypeU8), CMM::cProfile::ptr_t(), &idx);
    const float v = 0.5f;
    const ColorExchange alpha(formatOf({Alpha}, TypeF32), CMM::cProfile::ptr_t(), &v);
    const ColorExchange mask(formatOf({Mask}, TypeF32), CMM::cProfile::ptr_t(), &v);
    ColorExchange alphaOther = alpha;
    // A single value read from a pixel has 1 in this slot, so 0 makes a real difference that the
    // comparison has to overlook.
    alphaOther.values[1] = 0.0f; // not compared for a single value

    struct Case
    {
        const char* name;
        // These are references, so the colours in the table must be named objects that outlive it,
        // as the locals above do.
        const ColorExchange& x;
        const ColorExchange& y;
        bool ignoreAlpha;
        bool equal;
    };
    // Two rows expect a colour to differ from itself. NaN is unequal to itself under normal float
    // comparison, and indexed colours never count as equal here, so IsEqual can't be shortened by
    // returning true for the same object.
    const Case cases[] = {
        {"self", a, a, false, true},
        {"alpha differs", a, alphaOnly, false, false},
        {"alpha differs, ignored", a, alphaOnly, true, true},
        {"explicit default profile", a, withDefault, false, true},
        {"explicit default profile, reversed", withDefault, a, false, true},
        {"other profile", a, withOther, false, false},
        {"unused slot", a, unusedSlot, false, true},
        {"NaN", nan, nan, false, false},
        {"indexed with itself", indexed, indexed, false, false},
        {"single values, different channel", alpha, mask, false, false},
        {"single value, second slot ignored", alpha, alphaOther, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.x.IsEqual(c.y, c.ignoreAlpha), c.equal);
    }
}

TEST(ColorExchangeTest, DefaultDrawsOpaqueBlack)
{
    // Runs once without a display profile and once with the default one; both have to give the
    // same black, with no deviation from a transform.
    for (const CMM::cProfile::ptr_t& display : {CMM::cProfile::ptr_t(), defaultProfile(ColorSpaceRGB)}) {
        const QColor c = ColorExchange().GetQColor(display);
        ASSERT_TRUE(c.isValid());
        // QColor's comparison covers its colour model and alpha too, so the result has to be an
        // RGB colour with full alpha, not just something that looks black.
        EXPECT_EQ(c, QColor(0, 0, 0, 255));
    }
}

TEST(ColorExchangeTest, TravelsInQVariantAndQueuedSignals)
{
    // Looks the type up by name, as queued connections do, which works only after the type was
    // registered at run time. This has to come before QVariant::fromValue, because that call
    // registers the type itself and would hide a missing registration.
    EXPECT_NE(QMetaType::type("Nurvo::DataStorage::ColorExchange"), int(QMetaType::UnknownType));
    ColorExchange c(QColor(10, 20, 30));
    c.profile = Nurvo::Test::wideRGB();
    const QVariant v = QVariant::fromValue(c);
    const ColorExchange back = v.value<ColorExchange>();
    EXPECT_TRUE(back.IsEqual(c, false));
    // IsEqual could also accept a different profile object, so the pointer is compared separately:
    // the copy in the QVariant has to share the original's profile.
    EXPECT_EQ(back.profile, c.profile);
}
