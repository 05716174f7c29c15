// Hue/Saturation against a double-precision model written from the textbook HSI conversion (mean, 1
// - min/mean, the arccosine of the chromaticity angle) and its inverse by 120-degree sectors, with
// the band weights of the seven records computed here from their angles in degrees; the table's
// worked entries, the caching of the table, Alpha, cancels and special float values.
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/ColourKindChecks.h"

#include "document/model/tBufferMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>

namespace Nurvo::Test {
namespace {
namespace AdjustmentHueSaturationTestFile {

using namespace AdjustRef;
using HS = Document::Adjustment_HueSaturation;

constexpr double kPi = 3.14159265358979323846;
const ChannelSet kRGB = ChannelSet::standardChannels(ColorSpaceRGB, false);
const ChannelSet kRGBA = ChannelSet::standardChannels(ColorSpaceRGB, true);

// --------------------------------------------------------------------------------------------- The
// model.

struct HSI
{
    double h, s, i; // hue in degrees 0 .. 360
};

HSI toHSI(double r, double g, double b)
{
    const double i = (r + g + b) / 3;
    const double m = std::min(r, std::min(g, b));
    const double s = i > 0 ? 1 - m / i : 0; // black: no saturation
    const double num = 0.5 * ((r - g) + (r - b));
    // Zero for greys, where the three samples are equal and the angle is undefined; the hue then
    // stays 0.
    const double den = std::sqrt((r - g) * (r - g) + (r - b) * (g - b));
    double h = 0;
    if (den > 0) {
        // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN, hence the
        // limits.
        const double theta = std::acos(std::max(-1.0, std::min(1.0, num / den))) * 180 / kPi;
        // acos covers 0..180 only, so more blue than green selects the mirrored half. Pure blue
        // has num = -0.5 and den = 1, so theta is 120 and the hue 240.
        h = b <= g ? theta : 360 - theta;
    }
    return {h, std::min(1.0, std::max(0.0, s)), std::min(1.0, std::max(0.0, i))};
}

std::array<double, 3> toRGB(const HSI& c)
{
    const auto rad = [](double d) { return d * kPi / 180; };
    const double h = c.h, s = c.s, i = c.i;
    // x is the hue within its sector, 0..120, so 60 - x stays within -60..60 and the divisor is at
    // least 0.5.
    const auto main = [&](double x) { return i * (1 + s * std::cos(rad(x)) / std::cos(rad(60 - x))); };
    double r, g, b;
    // In each sector one channel is the minimum i * (1 - s), one comes from main, and the third is
    // what remains of the sum 3 * i. Hue 270 with s = 0.6 and i = 0.4 gives g = 0.16, b = 0.4 *
    // 1.6 = 0.64 and r = 0.4.
    if (h < 120) {
        b = i * (1 - s);
        r = main(h);
        g = 3 * i - r - b;
    } else if (h < 240) {
        r = i * (1 - s);
        g = main(h - 120);
        b = 3 * i - r - g;
    } else {
        g = i * (1 - s);
        b = main(h - 240);
        r = 3 * i - g - b;
    }
    // Bright saturated colours leave the range: hue 0 with s = 1 and i = 0.5 gives r = 1.5,
    // limited to 1.
    const auto unit = [](double v) { return std::min(1.0, std::max(0.0, v)); };
    return {unit(r), unit(g), unit(b)};
}

// The record's boundaries in degrees of the colour circle.
std::array<double, 4> degreesOf(const HS::sRange& r)
{
    // The record keeps radians in -pi..pi: -pi is 0 degrees, 0 is 180 and pi is 360.
    std::array<double, 4> d{};
    for (int m = 0; m < 4; ++m)
        d[std::size_t(m)] = (double(r.angles[std::size_t(m)]) + kPi) * 180 / kPi;
    return d;
}

// The weight of a range at hue x (degrees): rising a0..a1, 1 to a2, falling to a3, each boundary
// taken after the one before around the circle.
double weightOf(const HS::sRange& r, double x)
{
    std::array<double, 4> a = degreesOf(r);
    // Makes the boundaries strictly rising, so a band across 0 degrees becomes a plain interval:
    // 315, 345, 15, 45 turns into 315, 345, 375, 405. Equal boundaries end a full turn apart,
    // which also keeps the divisions below from dividing by zero.
    for (int m = 1; m < 4; ++m)
        while (a[std::size_t(m)] <= a[std::size_t(m - 1)])
            a[std::size_t(m)] += 360;
    // Brings x into the turn that starts at a0. With the band 315 to 405, hue 10 becomes 370 and
    // lies in the full part.
    while (x < a[0])
        x += 360;
    while (x >= a[0] + 360)
        x -= 360;
    if (x > a[0] && x < a[1])
        return (x - a[0]) / (a[1] - a[0]);
    if (x >= a[1] && x <= a[2])
        return 1;
    if (x > a[2] && x < a[3])
        return (a[3] - x) / (a[3] - a[2]);
    return 0;
}

struct Shift
{
    double h, s, l; // hue in degrees
};

// The record at index 0 applies in full at every hue; the others add to it by their weight, so
// overlapping bands sum up. Half way up its flank a range with lightness 0.4 contributes 0.2.
Shift shiftAt(const HS::sParams& p, double x)
{
    Shift sh{p.ranges[0].hue * 180 / kPi, p.ranges[0].saturation, p.ranges[0].lightness};
    for (int k = 1; k < HS::RangeCount; ++k) {
        const HS::sRange& r = p.ranges[std::size_t(k)];
        if (std::fabs(r.hue) <= 1e-6 && std::fabs(r.saturation) <= 1e-6 && std::fabs(r.lightness) <= 1e-6)
            continue;
        const double w = weightOf(r, x);
        sh.h += w * r.hue * 180 / kPi;
        sh.s += w * r.saturation;
        sh.l += w * r.lightness;
    }
    return sh;
}

// The adjusted pixel when the shift of bin j (hue j * 360 / 1024) applies.
std::array<double, 3> modelAt(const HS::sParams& p, double r, double g, double b, int j)
{
    // The shift is taken at the bin's hue, while the pixel keeps its own hue for the conversion. A
    // bin is about 0.35 degrees wide; bin 128 stands for 45 degrees.
    const HSI c = toHSI(r, g, b);
    const Shift sh = shiftAt(p, j * 360.0 / 1024);
    // Without a shift the pixel is returned as it is and not converted there and back, so values
    // outside 0..1 survive. The hue limit is 1e-6 radians, written in degrees.
    if (std::fabs(sh.h) <= 1e-6 * 180 / kPi && std::fabs(sh.s) <= 1e-6 && std::fabs(sh.l) <= 1e-6)
        return {r, g, b};
    double h = std::fmod(c.h + sh.h, 360);
    if (h < 0)
        h += 360;
    // The shift is scaled by the root of the saturation, so grey remains grey: s = 0.25 with a
    // shift of 0.4 gives 0.25 + 0.4 * 0.5 = 0.45.
    const double s = std::min(1.0, std::max(0.0, c.s + sh.s * std::sqrt(c.s)));
    const double l = std::min(1.0, std::max(0.0, c.i + sh.l));
    return toRGB({h, s, l});
}

// Near a bin's border the single-precision hue may fall on either side: both bins are allowed.
double distanceToModel(const HS::sParams& p, const std::array<double, 3>& in, const std::array<double, 3>& got)
{
    const double bin = toHSI(in[0], in[1], in[2]).h / 360 * 1024;
    double best = 1e9;
    // The three candidates coincide unless the hue is within 1e-4 bins of a border. An index just
    // below 0 is held at 0 and not wrapped to the end of the table. The worst channel gives a
    // candidate's distance, and the nearest candidate counts.
    for (int j : {int(std::floor(bin)), int(std::floor(bin - 1e-4)), int(std::floor(bin + 1e-4))}) {
        const std::array<double, 3> want = modelAt(p, in[0], in[1], in[2], std::max(0, std::min(1024, j)));
        double d = 0;
        for (int k = 0; k < 3; ++k)
            d = std::max(d, std::fabs(got[std::size_t(k)] - want[std::size_t(k)]));
        best = std::min(best, d);
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Running the adjustment on pixels.

struct Pixels
{
    std::vector<std::array<double, 3>> rgb;
};

// Lays the pixels out row by row, so pixel i of the list is sample i in each channel. Places left
// over in the last row become black.
Image imageOfPixels(const Pixels& px, int w)
{
    Image img;
    img.type = TypeF32;
    img.w = w;
    img.h = int((px.rgb.size() + std::size_t(w) - 1) / std::size_t(w));
    for (int k = 0; k < 3; ++k) {
        std::vector<double>& v = img.ch[Channel(int(Red) + k)];
        for (const auto& p : px.rgb)
            v.push_back(double(float(p[std::size_t(k)])));
        v.resize(std::size_t(img.w) * std::size_t(img.h), 0.0);
    }
    return img;
}

// Works with the caller's buffers, so a test can plant a table beforehand or look at the stored
// planes afterwards.
Image run(const HS& a, const Image& in, Buffers& buffers)
{
    PixelPlane plane = planeOf(in, kRGB);
    a.Apply(plane, plane, dirtyOf(kRGB, RectT<int>(0, 0, in.w, in.h)), 0, nullptr, buffers);
    return imageOf(plane);
}

Image run(const HS& a, const Image& in)
{
    Buffers buffers;
    return run(a, in, buffers);
}

std::array<double, 3> at(const Image& img, std::size_t i)
{
    return {img.ch.at(Red)[i], img.ch.at(Green)[i], img.ch.at(Blue)[i]};
}

// Random parameters in the panel's ranges, angles as the defaults or shuffled within each band.
HS::sParams randomParams(std::mt19937& rng, bool moveAngles)
{
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    HS::sParams p;
    for (HS::sRange& r : p.ranges) {
        if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
            continue; // some records stay unchanged
        r.hue = float(any(rng) * kPi);
        r.saturation = float(any(rng));
        r.lightness = float(any(rng) * 0.5);
        // A boundary moves by up to 0.2 radians, about 11.5 degrees, and is held to -pi..pi, which
        // degreesOf maps onto 0..360.
        if (moveAngles)
            for (float& a : r.angles)
                a = float(std::max(-kPi, std::min(kPi, double(a) + any(rng) * 0.2)));
    }
    return p;
}

void expectNearModel(const HS::sParams& p, const Image& in, const Image& got, double tolerance)
{
    int bad = 0;
    for (std::size_t i = 0; i < in.ch.at(Red).size() && bad < 5; ++i) {
        const double d = distanceToModel(p, at(in, i), at(got, i));
        if (d > tolerance) {
            ++bad;
            const auto a = at(in, i), g = at(got, i);
            ADD_FAILURE() << "pixel (" << a[0] << ", " << a[1] << ", " << a[2] << ") hue " << toHSI(a[0], a[1], a[2]).h
                          << " gave (" << g[0] << ", " << g[1] << ", " << g[2] << "), off by " << d;
        }
    }
}

TEST(AdjustmentHueSaturationTest, RandomPlanesAndEveryTenthOfADegreeAsTheModel)
{
    std::mt19937 rng(110);
    // Every hue in 0.1-degree steps at saturations and lightnesses that keep RGB within 0..1.
    Pixels sweep;
    // The largest channel is at most l * (1 + 2 * s), which is 0.9, 1.0, 0.98 and 0.99 for these
    // pairs. Nothing is cut off at 1, so the conversion finds the same hue and saturation again.
    for (const auto& [s, l] : {std::pair<double, double>{1.0, 0.3}, {0.5, 0.5}, {0.2, 0.7}, {0.05, 0.9}})
        for (int d = 0; d < 3600; ++d) {
            const auto c = toRGB({d / 10.0, s, l});
            sweep.rgb.push_back(c);
        }
    const Image sweepImage = imageOfPixels(sweep, 256);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("parameters #" + std::to_string(round));
        HS a;
        a.params = randomParams(rng, round % 2 == 1);
        expectNearModel(a.params, sweepImage, run(a, sweepImage), 1e-5);
        const Image noise = randomImage(kRGB, TypeF32, 150, 70, rng);
        expectNearModel(a.params, noise, run(a, noise), 1e-5);
    }
}

// The worked cases of the table and of single pixels.
TEST(AdjustmentHueSaturationTest, TableEntriesOfTheRecords)
{
    struct Case
    {
        const char* what;
        std::function<void(HS::sParams&)> set;
        std::function<void(const HS::sPrecalcParams&)> check;
    };
    // Builds a table without running any pixels. The parameters go into the record first, because
    // Create gets nothing but the record to work from.
    const auto table = [](const HS::sParams& p) {
        HS::sPrecalcParams t;
        t.params = p;
        Document::Create(t);
        return t;
    };
    const Case cases[] = {
        {"defaults", [](HS::sParams&) {},
         [](const HS::sPrecalcParams& t) {
             for (const auto& e : t.table)
                 EXPECT_TRUE(e.hue == 0 && e.saturation == 0 && e.lightness == 0);
         }},
        {"a range within 1e-6 of zero, whatever its angles",
         [](HS::sParams& p) {
             // These angles are out of order and the amounts tiny but not zero, so the entries are
             // exactly 0 only if such a record is left out.
             p.ranges[HS::Greens] = {1e-6f, -1e-6f, 0.9e-6f, {-3.0f, 2.0f, -1.0f, 0.5f}};
             p.ranges[HS::Blues].angles = {3.0f, -3.0f, 1.0f, 0.0f};
         },
         [](const HS::sPrecalcParams& t) {
             for (const auto& e : t.table)
                 EXPECT_TRUE(e.hue == 0 && e.saturation == 0 && e.lightness == 0);
         }},
        {"only Yellows: full from 45 to 75 degrees, nothing outside 15 to 105",
         [](HS::sParams& p) {
             p.ranges[HS::Yellows] = {0.5f, -0.25f, 0.125f, p.ranges[HS::Yellows].angles};
         },
         [](const HS::sPrecalcParams& t) {
             for (int j = 0; j < HS::TableSize; ++j) {
                 // On the flanks the weight lies strictly between 0 and 1: entry 86, at 30.23
                 // degrees, has about 0.51 and so a hue shift near 0.25.
                 const double deg = j * 360.0 / 1024;
                 const auto& e = t.table[std::size_t(j)];
                 SCOPED_TRACE(j);
                 if (deg >= 45 - 1e-9 && deg <= 75) {
                     EXPECT_NEAR(e.hue, 0.5, 1e-6);
                     EXPECT_NEAR(e.saturation, -0.25, 1e-6);
                     EXPECT_NEAR(e.lightness, 0.125, 1e-6);
                 } else if (deg <= 15 || deg >= 105) {
                     EXPECT_EQ(e.hue, 0.0f);
                 } else {
                     EXPECT_GT(e.hue, 0.0f);
                     EXPECT_LT(e.hue, 0.5f);
                 }
             }
             EXPECT_NEAR(t.table[128].hue, 0.5, 1e-6); // 45 degrees exactly
         }},
        {"master and Reds: the sum, folded where a range adds to it",
         [](HS::sParams& p) {
             // 3 + 1 = 4 is more than pi, so whether an entry is folded depends on the hue it
             // belongs to. Entries 0 and 1024 stand for the same colour, and their shifts differ
             // by 2pi, a full turn.
             p.ranges[0].hue = 3.0f;
             p.ranges[HS::Reds].hue = 1.0f;
         },
         [](const HS::sPrecalcParams& t) {
             // Entry 512 (180 degrees) no range touches: the master shift unfolded.
             EXPECT_EQ(t.table[512].hue, 3.0f);
             // Entry 0 (hue -pi internally): -pi + 4 lies in -pi..pi, so 4 stays.
             EXPECT_NEAR(t.table[0].hue, 4.0, 1e-6);
             // Entry 1024 (pi): pi + 4 exceeds pi, 2pi less.
             EXPECT_NEAR(t.table[1024].hue, 4.0 - 2 * kPi, 1e-6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HS::sParams p;
        c.set(p);
        c.check(table(p));
    }
}

TEST(AdjustmentHueSaturationTest, DefaultsCopyEveryPixelAndNeverRebuildTheTable)
{
    std::mt19937 rng(1);
    Image in = randomImage(kRGB, TypeF32, 130, 70, rng);
    in.ch[Red][3] = std::numeric_limits<double>::quiet_NaN();
    in.ch[Green][4] = -0.0;
    in.ch[Blue][5] = 1.5;
    HS a;
    PixelPlane plane = planeOf(in, kRGB);
    // Two planes: the destination must end equal to the source, bit for bit.
    PixelPlane dst = planeOf(randomImage(kRGB, TypeF32, 130, 70, rng), kRGB);
    {
        Buffers fresh;
        a.Apply(plane, dst, dirtyOf(kRGB, RectT<int>(0, 0, 130, 70)), 0, nullptr, fresh);
    }
    const Image got = imageOf(dst);
    for (Channel c : kRGB)
        for (std::size_t i = 0; i < got.ch.at(c).size(); ++i) {
            // Compares the bits, since == would reject equal NaNs and accept 0 for -0.
            const float g = float(got.ch.at(c)[i]), w = float(in.ch.at(c)[i]);
            ASSERT_EQ(std::memcmp(&g, &w, sizeof(float)), 0) << int(c) << " at " << i;
        }
    // The defaults never rebuild: a planted entry stays.
    Buffers buffers;
    // Apply finds the same record under this name in the buffers, so a value planted here stays
    // visible until a rebuild overwrites it.
    SmartPtr<HS::sPrecalcParams> record = buffers.Get<HS::sPrecalcParams>(QStringLiteral("HueSaturation"));
    record->table[700].lightness = 0.25f;
    a.Apply(plane, dst, dirtyOf(kRGB, RectT<int>(0, 0, 130, 70)), 0, nullptr, buffers);
    EXPECT_EQ(record->table[700].lightness, 0.25f);
    // A changed parameter rebuilds once, an equal one reuses.
    a.params.ranges[HS::Cyans].lightness = 0.5f;
    a.Apply(plane, dst, dirtyOf(kRGB, RectT<int>(0, 0, 130, 70)), 0, nullptr, buffers);
    // Entry 700 stands for 246 degrees, which Cyans doesn't reach, so the rebuild replaces the
    // planted 0.25 by 0.
    EXPECT_EQ(record->table[700].lightness, 0.0f);
    // The record keeps the parameters its table was built from; the next run finds them equal and
    // reuses the table.
    EXPECT_TRUE(record->params == a.params);
    record->table[10].hue = 0.125f;
    a.Apply(plane, dst, dirtyOf(kRGB, RectT<int>(0, 0, 130, 70)), 0, nullptr, buffers);
    EXPECT_EQ(record->table[10].hue, 0.125f);
}

// One pixel through the adjustment and its HSI as stored in "HSL_Data".
struct Traced
{
    std::array<double, 3> out;
    // Hue in radians, saturation and intensity, read from the Red, Green and Blue channels of the
    // stored plane.
    std::array<double, 3> hsi;
};

Traced tracePixel(const HS& a, const std::array<double, 3>& in)
{
    Pixels px;
    px.rgb.push_back(in);
    const Image img = imageOfPixels(px, 1);
    Buffers buffers;
    const Image got = run(a, img, buffers);
    // Asking with the same name, type, size and channels gives the plane that Apply filled. The
    // pointer is not owned here, so it is read while buffers still exists.
    PixelPlane* hsl = buffers.Get(QStringLiteral("HSL_Data"), TypeF32, SizeT<int>(1, 1), kRGB, true);
    const Image h = imageOf(*hsl);
    return {at(got, 0), at(h, 0)};
}

TEST(AdjustmentHueSaturationTest, WorkedPixels)
{
    HS desaturate;
    desaturate.params.ranges[0].saturation = -1.0f;
    HS half;
    half.params.ranges[0].hue = 3.1415927f; // the panel's 180
    HS lighter;
    lighter.params.ranges[0].lightness = 0.5f;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        const HS* a;
        std::array<double, 3> in;
        std::function<void(const Traced&)> check;
    };
    const Case cases[] = {
        {"saturation -1 gives grey of the pixel's own lightness",
         &desaturate,
         {0.9, 0.2, 0.4},
         [](const Traced& t) {
             // The mean of 0.9, 0.2 and 0.4 is 0.5. Saturation is 0.6 and its root 0.77, so a
             // shift of -1 goes below 0 and is held at 0.
             for (double v : t.out)
                 EXPECT_NEAR(v, 0.5, 1e-6);
         }},
        {"grey converts to hue 0 and saturation 0",
         &lighter,
         {0.3, 0.3, 0.3},
         [](const Traced& t) {
             EXPECT_EQ(t.hsi[0], 0.0);
             EXPECT_EQ(t.hsi[1], 0.0);
             EXPECT_NEAR(t.hsi[2], 0.3, 1e-7);
             for (double v : t.out)
                 EXPECT_NEAR(v, 0.8, 1e-6);
         }},
        {"black has saturation 0: a lightness shift makes it grey, not red",
         &lighter,
         {0.0, 0.0, 0.0},
         [](const Traced& t) {
             EXPECT_EQ(t.hsi[1], 0.0);
             for (double v : t.out)
                 EXPECT_NEAR(v, 0.5, 1e-6);
         }},
        {"a hue shift of pi moves 270 degrees to 90", &half, toRGB({270, 0.6, 0.4}),
         [](const Traced& t) {
             // Converts the output back with the model: 270 + 180 = 450, less a full turn is 90,
             // with saturation and intensity kept.
             const HSI c = toHSI(t.out[0], t.out[1], t.out[2]);
             EXPECT_NEAR(c.h, 90, 1e-4);
             EXPECT_NEAR(c.s, 0.6, 1e-5);
             EXPECT_NEAR(c.i, 0.4, 1e-6);
         }},
        {"a NaN sample copies the pixel",
         &lighter,
         {nan, 0.5, 0.25},
         [](const Traced& t) {
             // The NaN in red makes the stored hue NaN; the other two samples must come out
             // exactly, without the lightness shift of 0.5.
             EXPECT_TRUE(std::isnan(t.hsi[0]));
             EXPECT_TRUE(std::isnan(t.out[0]));
             EXPECT_EQ(t.out[1], 0.5);
             EXPECT_EQ(t.out[2], 0.25);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(tracePixel(*c.a, c.in));
    }
}

TEST(AdjustmentHueSaturationTest, HueOfTwoPiUsesTheLastEntry)
{
    // Red with blue a hair above green: a hue a hair below 2pi that rounds to 2pi or above.
    const std::array<double, 3> pixel{1.0, 0.0, 1e-10};
    HS none;
    none.params.ranges[0].lightness = 1e-7f; // a table that changes nothing
    // Checks the premise first. 2pi rounded to a float lies slightly above the double 2 * kPi, so
    // a hue rounded up to it meets this limit.
    ASSERT_GE(tracePixel(none, pixel).hsi[0], 2 * kPi);
    // A table whose last entry alone shifts the lightness: the pixel takes it.
    HS a;
    a.params.ranges[HS::Reds].lightness = 1e-7f; // not the defaults, so the planted table is kept
    Buffers buffers;
    SmartPtr<HS::sPrecalcParams> record = buffers.Get<HS::sPrecalcParams>(QStringLiteral("HueSaturation"));
    // With equal parameters in the record, Apply takes the table as current and doesn't rebuild
    // it, so it reads the planted entries.
    record->params = a.params;
    record->table = {};
    record->table[1024].lightness = -0.5f;
    Pixels px;
    px.rgb.push_back(pixel);
    const Image got = run(a, imageOfPixels(px, 1), buffers);
    // The pixel's intensity is about 1/3; less 0.5 it is held at 0, so red drops from 1 to 0.
    EXPECT_LT(at(got, 0)[0], 0.6);
    record->table[1024].lightness = 0.0f;
    record->table[1023].lightness = -0.5f;
    // The same shift one entry earlier must have no effect: entry 1024 is zero now, so the pixel
    // is copied and red stays exactly 1.
    EXPECT_EQ(at(run(a, imageOfPixels(px, 1), buffers), 0)[0], 1.0);
}

TEST(AdjustmentHueSaturationTest, AlphaAndTheDirtyChannels)
{
    HS a;
    a.params.ranges[0].hue = 1.0f;
    expectAlphaRules(a, TypeF32);
}

TEST(AdjustmentHueSaturationTest, CancelInTheSecondPassAfterTheWholeBoxWasConverted)
{
    HS a;
    a.params.ranges[0].hue = 2.0f;
    Buffers buffers;
    const Image src = expectCancelAfterTheFirstRectangle(a, TypeF32, buffers);
    // Yet the HSI pass covered the whole bounding box, both rectangles and what lies between.
    PixelPlane* hsl = buffers.Get(QStringLiteral("HSL_Data"), TypeF32, SizeT<int>(200, 140), kRGB, true);
    const Image h = imageOf(*hsl);
    // Indexes are y * 200 + x: the points (189, 125) and (3, 3), and (100, 100) between them.
    const std::size_t corners[]
        = {std::size_t(125) * 200 + 189, std::size_t(3) * 200 + 3, std::size_t(100) * 200 + 100};
    for (std::size_t i : corners) {
        const HSI c = toHSI(src.ch.at(Red)[i], src.ch.at(Green)[i], src.ch.at(Blue)[i]);
        EXPECT_NEAR(h.ch.at(Red)[i], c.h * kPi / 180, 1e-5) << i;
        EXPECT_NEAR(h.ch.at(Blue)[i], c.i, 1e-6) << i;
    }
}

// NaN, infinities, subnormals, -0 and values above 1 in every channel, under tables that shift
// every bin: every pixel ends finite and within 0..1 or copied, and nothing reads outside a table
// (the AddressSanitizer build checks the reads).
TEST(AdjustmentHueSaturationTest, SpecialFloatValuesStayInsideTheTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Twelve values in three channels give 12 * 12 * 12 = 1728 pixels, which fill 27 rows of 64
    // exactly.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             inf,
                             -inf,
                             double(std::numeric_limits<float>::denorm_min()),
                             double(std::numeric_limits<float>::min()) / 2,
                             -0.0,
                             0.0,
                             1.0,
                             1.5,
                             1e30,
                             -1e-30,
                             double(std::nextafter(1.0f, 2.0f))};
    Pixels px;
    for (double r : values)
        for (double g : values)
            for (double b : values)
                px.rgb.push_back({r, g, b});
    const Image in = imageOfPixels(px, 64);
    std::mt19937 rng(3);
    for (int round = 0; round < 4; ++round) {
        HS a;
        a.params = randomParams(rng, true);
        // Set after the random choice, which may leave this record unchanged, so each round has a
        // master lightness shift.
        a.params.ranges[0].lightness = 0.25f;
        const Image got = run(a, in);
        for (std::size_t i = 0; i < px.rgb.size(); ++i) {
            const auto g = at(got, i);
            // NaN is unequal to itself, so a copied pixel with a NaN fails the comparison and is
            // recognised by isnan. Other pixels count as copied when they equal the input, also
            // outside 0..1.
            const bool copied = at(in, i) == g || std::isnan(g[0]) || std::isnan(g[1]) || std::isnan(g[2]);
            if (!copied) {
                for (double v : g) {
                    // Infinities of either sign fail this range check too, so it covers the demand
                    // for finite values.
                    EXPECT_TRUE(v >= 0 && v <= 1) << i << ": " << v;
                }
            }
        }
    }
}

}  // namespace AdjustmentHueSaturationTestFile
} // namespace
} // namespace Nurvo::Test
