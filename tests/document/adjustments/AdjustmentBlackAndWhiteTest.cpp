// Black and White against a double-precision loop of its formula (sextant hue from the maximum, the
// minimum and the channel differences, the weight interpolated between neighbouring sextants, grey
// m + d * w) for every sample type, the worked values, the tint against the published HSL-to-RGB
// conversion, Alpha, cancels and special float values.
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/ColourKindChecks.h"

#include "document/model/tBufferMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

namespace Nurvo::Test {
namespace {
namespace AdjustmentBlackAndWhiteTestFile {

using namespace AdjustRef;
using BW = Document::Adjustment_BlackAndWhite;

const ChannelSet kRGB = ChannelSet::standardChannels(ColorSpaceRGB, false);
const ChannelSet kRGBA = ChannelSet::standardChannels(ColorSpaceRGB, true);

// The grey before rounding, in double.
double greyOf(const BW::sParams& p, double r, double g, double b)
{
    const double M = std::max(r, std::max(g, b)), m = std::min(r, std::min(g, b)), d = M - m;
    if (!(d > 0))
        return m;
    // Sextant hue 0 .. 6: red 0, yellow 1, green 2, cyan 3, blue 4, magenta 5.
    double h;
    if (r == M)
        h = (g - b) / d;
    else if (g == M)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    if (h < 0)
        h += 6;
    const double w[7] = {p.red, p.yellow, p.green, p.cyan, p.blue, p.magenta, p.red};
    const int i = std::min(5, int(h));
    const double f = h - i;
    return m + d * ((1 - f) * w[i] + f * w[i + 1]);
}

// The stored sample of a grey: integers rounded half away from zero, every type clamped.
double storedOf(ChannelType t, double g)
{
    if (t == TypeF32)
        return std::min(1.0, std::max(0.0, g));
    return std::min(fullOf(t), std::max(0.0, std::floor(g + 0.5)));
}

// A value within 1e-4 of a rounding step may go either way.
bool nearStep(ChannelType t, double g)
{
    return t != TypeF32 && std::fabs(g - std::floor(g) - 0.5) < 1e-4;
}

BW::sParams randomWeights(std::mt19937& rng)
{
    std::uniform_real_distribution<double> w(-2.0, 3.0);
    BW::sParams p;
    for (float* v : {&p.red, &p.green, &p.blue, &p.cyan, &p.magenta, &p.yellow})
        *v = float(w(rng));
    return p;
}

Image run(const BW& a, const Image& in, const ChannelSet& set = kRGB)
{
    PixelPlane plane = planeOf(in, set);
    Buffers buffers;
    a.Apply(plane, plane, dirtyOf(set, RectT<int>(0, 0, in.w, in.h)), 0, nullptr, buffers);
    return imageOf(plane);
}

Image imageOfPixels(ChannelType t, const std::vector<std::array<double, 3>>& px, int w = 64)
{
    Image img;
    img.type = t;
    img.w = w;
    img.h = int((px.size() + std::size_t(w) - 1) / std::size_t(w));
    for (int k = 0; k < 3; ++k) {
        std::vector<double>& v = img.ch[Channel(int(Red) + k)];
        for (const auto& p : px)
            v.push_back(t == TypeF32 ? double(float(p[std::size_t(k)])) : p[std::size_t(k)]);
        v.resize(std::size_t(img.w) * std::size_t(img.h), 0.0);
    }
    return img;
}

std::array<double, 3> at(const Image& img, std::size_t i)
{
    return {img.ch.at(Red)[i], img.ch.at(Green)[i], img.ch.at(Blue)[i]};
}

TEST(AdjustmentBlackAndWhiteTest, EveryTypeAsTheModelForRandomWeights)
{
    std::mt19937 rng(203);
    for (ChannelType t : {TypeU8, TypeU16, TypeF32}) {
        std::vector<std::array<double, 3>> px;
        if (t == TypeU8) {
            // Every triple on a grid of 15, the top value included.
            for (int r = 0; r <= 255; r += 15)
                for (int g = 0; g <= 255; g += 15)
                    for (int b = 0; b <= 255; b += 15)
                        px.push_back({double(r), double(g), double(b)});
        } else {
            std::uniform_int_distribution<int> u16(0, 65535);
            std::uniform_real_distribution<double> f(0.0, 1.0);
            for (int i = 0; i < 6000; ++i)
                px.push_back(t == TypeU16 ? std::array<double, 3>{double(u16(rng)), double(u16(rng)), double(u16(rng))}
                                          : std::array<double, 3>{f(rng), f(rng), f(rng)});
        }
        const Image in = imageOfPixels(t, px);
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(OpTest::nameOf(t)) + " weights #" + std::to_string(round));
            BW a;
            a.params = round == 0 ? BW::sParams() : randomWeights(rng);
            const Image got = run(a, in);
            int bad = 0;
            for (std::size_t i = 0; i < px.size() && bad < 5; ++i) {
                const auto s = at(in, i);
                const double g = greyOf(a.params, s[0], s[1], s[2]);
                const double want = storedOf(t, g);
                for (double v : at(got, i)) {
                    const bool ok = t == TypeF32 ? std::fabs(v - want) <= 1e-6
                                                 : v == want || (nearStep(t, g) && std::fabs(v - want) <= 1);
                    if (!ok && bad++ < 5)
                        ADD_FAILURE() << "(" << s[0] << ", " << s[1] << ", " << s[2] << "): " << v << " want " << want
                                      << " (grey " << g << ")";
                }
            }
        }
    }
}

TEST(AdjustmentBlackAndWhiteTest, WorkedValues)
{
    BW defaults;
    BW redOne;
    redOne.params.red = 1.0f;
    BW redHigh;
    redHigh.params.red = 3.0f;
    BW redLow;
    redLow.params.red = -2.0f;
    struct Case
    {
        const char* what;
        const BW* a;
        std::array<double, 3> in;
        double want;
    };
    const Case cases[] = {
        {"defaults: pure red is 127.5 rounded up", &defaults, {255, 0, 0}, 128},
        {"defaults keep grey", &defaults, {77, 77, 77}, 77},
        {"defaults keep black", &defaults, {0, 0, 0}, 0},
        {"red weight 1: pure red", &redOne, {255, 0, 0}, 255},
        {"red weight 1: orange between the red and yellow weights", &redOne, {255, 128, 0}, 191},
        {"red weight 3 clamps at white", &redHigh, {255, 0, 0}, 255},
        {"red weight -2 clamps at black", &redLow, {255, 0, 0}, 0},
        {"red weight -2 leaves green alone", &redLow, {0, 200, 0}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image got = run(*c.a, imageOfPixels(TypeU8, {c.in}));
        for (double v : at(got, 0))
            EXPECT_EQ(v, c.want);
    }
}

// The published HSL-to-RGB conversion: chroma (1 - |2L - 1|) S, the second component by the hue's
// sixth, and the lightness offset L - C / 2.
std::array<double, 3> hslToRGB(double hDegrees, double s, double l)
{
    const double c = (1 - std::fabs(2 * l - 1)) * s;
    const double hp = std::fmod(hDegrees, 360) / 60;
    const double x = c * (1 - std::fabs(std::fmod(hp, 2) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    const double m = l - c / 2;
    return {r + m, g + m, b + m};
}

TEST(AdjustmentBlackAndWhiteTest, TintAsPublishedHslToRgb)
{
    std::mt19937 rng(5);
    std::vector<std::array<double, 3>> px;
    std::uniform_int_distribution<int> u8(0, 255);
    for (int i = 0; i < 2000; ++i)
        px.push_back({double(u8(rng)), double(u8(rng)), double(u8(rng))});
    struct Case
    {
        float hue, saturation;
    };
    for (const Case& c : {Case{0.0f, 1e-7f}, Case{0.0f, 0.5f}, Case{0.3f, 0.8f}, Case{0.75f, 1.0f}, Case{0.99f, 0.2f}})
        for (ChannelType t : {TypeU8, TypeF32}) {
            SCOPED_TRACE(std::to_string(c.hue) + ", " + std::to_string(c.saturation) + " " + OpTest::nameOf(t));
            std::vector<std::array<double, 3>> typed = px;
            if (t == TypeF32)
                for (auto& p : typed)
                    for (double& v : p)
                        v /= 255;
            const Image in = imageOfPixels(t, typed);
            BW grey;
            BW tinted;
            tinted.params.tintHue = c.hue;
            tinted.params.tintSaturation = c.saturation;
            const Image g = run(grey, in), got = run(tinted, in);
            const double full = fullOf(t);
            int bad = 0;
            for (std::size_t i = 0; i < px.size() && bad < 5; ++i) {
                const double l = g.ch.at(Red)[i] / full;
                const auto want = c.saturation < 1e-6f ? std::array<double, 3>{l, l, l}
                                                       : hslToRGB(double(c.hue) * 360, c.saturation, l);
                const auto have = at(got, i);
                for (int k = 0; k < 3; ++k) {
                    const double tolerance = t == TypeF32 ? 1e-5 : 0.5001;
                    if (std::fabs(have[std::size_t(k)] - want[std::size_t(k)] * full) > tolerance && bad++ < 5)
                        ADD_FAILURE() << "grey " << l << " channel " << k << ": " << have[std::size_t(k)] << " want "
                                      << want[std::size_t(k)] * full;
                }
                if (c.hue == 0.0f && c.saturation == 0.5f) {
                    // Reddish, and its HSL lightness is the grey's.
                    EXPECT_GE(have[0], have[1]);
                    // Green and blue agree but for a half step rounded either way.
                    EXPECT_LE(std::fabs(have[1] - have[2]), t == TypeF32 ? 1e-6 : 1.0);
                    const double hsl = (std::max(have[0], std::max(have[1], have[2]))
                                        + std::min(have[0], std::min(have[1], have[2])))
                                       / 2 / full;
                    EXPECT_NEAR(hsl, l, t == TypeF32 ? 1e-6 : 0.5 / 255 + 1e-9);
                }
            }
        }
}

// Red the maximum and blue a hair above green: in single precision the hue rounds up to 6, one past
// the last sextant. It must read red's weight, not the entry beyond the table (the sanitizer build
// checks the read).
TEST(AdjustmentBlackAndWhiteTest, HueRoundingUpToSixStaysInTheTable)
{
    const float r = 1.0f, g = 0.25f;
    float b = g;
    bool found = false;
    for (int k = 0; k < 64 && !found; ++k) {
        b = std::nextafter(b, 1.0f);
        const float d = r - g;
        const float tG = (r - g) / d + 3, tB = (r - b) / d + 3;
        found = (tB - tG) + 6.0f == 6.0f && tB != tG;
    }
    ASSERT_TRUE(found);
    BW a;
    a.params.red = 0.9f;
    a.params.magenta = -1.0f;
    const Image got = run(a, imageOfPixels(TypeF32, {{double(r), double(g), double(b)}}, 1));
    for (double v : at(got, 0))
        EXPECT_NEAR(v, 0.25 + 0.75 * 0.9, 1e-6);
    // Even in double a hue rounds up to 6 when blue is above green by far less than the spread.
    const Image huge
        = run(a, imageOfPixels(TypeF32, {{1e30, 0.0, double(std::numeric_limits<float>::denorm_min())}}, 1));
    for (double v : at(huge, 0))
        EXPECT_EQ(v, 1.0);
}

TEST(AdjustmentBlackAndWhiteTest, AlphaAndTheDirtyChannels)
{
    expectAlphaRules(BW(), TypeU8);
}

TEST(AdjustmentBlackAndWhiteTest, CancelStopsAfterTheTileInHand)
{
    BW a;
    a.params.green = 2.0f;
    Buffers buffers;
    expectCancelAfterTheFirstRectangle(a, TypeU16, buffers);
}

// NaN, infinities, subnormals, -0 and values above 1: every result is a number in 0..1 or NaN
// (a NaN sample), and no hue reads outside the table.
TEST(AdjustmentBlackAndWhiteTest, SpecialFloatValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             inf,
                             -inf,
                             double(std::numeric_limits<float>::denorm_min()),
                             -0.0,
                             0.0,
                             0.5,
                             1.0,
                             1.5,
                             1e30,
                             double(std::nextafter(1.0f, 2.0f))};
    std::vector<std::array<double, 3>> px;
    for (double r : values)
        for (double g : values)
            for (double b : values)
                px.push_back({r, g, b});
    std::mt19937 rng(4);
    for (int round = 0; round < 4; ++round) {
        BW a;
        a.params = randomWeights(rng);
        a.params.tintSaturation = round % 2 ? 0.6f : 0.0f;
        a.params.tintHue = 0.4f;
        const Image got = run(a, imageOfPixels(TypeF32, px));
        for (std::size_t i = 0; i < px.size(); ++i)
            for (double v : at(got, i))
                EXPECT_TRUE(std::isnan(v) || (v >= 0 && v <= 1)) << i << ": " << v;
    }
}

}  // namespace AdjustmentBlackAndWhiteTestFile
} // namespace
} // namespace Nurvo::Test
