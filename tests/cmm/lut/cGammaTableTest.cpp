/*
 * Checks one-dimensional 16-bit curves: building them from ICC parametric formulas, evaluating and
 * inverting them, and reshaping, copying and checksumming their tables. Expected values come from
 * formulas computed in double inside the tests, so errors in the curve code do not cancel out.
 * Three fields work together throughout: the sample table, a type that is 0 for sampled curves and
 * negative for inverses, and a checksum that ties the table to its parameters. Building sets all
 * of them, and inversion uses them to choose between the closed formula and a table search.
 */
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLinearIpol1D.h"

#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Nurvo::CMM;

namespace {

struct Parametric
{
    const char* name;
    int type;
    // Entries left out of an initialiser are zero, so every curve supplies seven defined values
    // even when its formula needs only one.
    float params[7];
};

// One realistic curve per ICC function type (type = function type + 1).
const Parametric kCurves[] = {
    {"gamma 2.2", 1, {2.2f}},
    {"CIE 122-1966", 2, {2.4f, 1.1f, -0.1f}},
    {"IEC 61966-3", 3, {2.2f, 0.9f, 0.05f, 0.02f}},
    {"sRGB", 4, {2.4f, 1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f}},
    // Continuous at d: c*d + f = (a*d + b)^g + e.
    {"type 5", 5, {2.2f, 0.9f, 0.05f, 0.13224f, 0.1f, 0.01f, 0.01f}},
};

// The ICC formulas in double, written out here as the independent reference.
double Formula(int type, const float* p, double x)
{
    // All seven values are read before the type is looked at, so p must point to a full array; the
    // address of a single exponent is not enough here.
    const double g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];
    switch (type) {
    case 1: return std::pow(x, g);
    // At the threshold, about 0.1 / 1.1 = 0.0909, rounding can leave a * x + b slightly below
    // zero. Without the max, a negative base with a fractional exponent would give NaN.
    case 2: return x >= -b / a ? std::pow(std::max(a * x + b, 0.0), g) : 0.0;
    case 3: return x >= -b / a ? std::pow(a * x + b, g) + c : c;
    case 4: return x >= d ? std::pow(a * x + b, g) : c * x;
    case 5: return x >= d ? std::pow(a * x + b, g) + e : c * x + f;
    }
    return 0;
}

TEST(cGammaTableTest, BuildSamplesTheFormula)
{
    for (const Parametric& c : kCurves) {
        SCOPED_TRACE(c.name);
        cGammaTable t;
        t.Build(4096, c.type, c.params);
        ASSERT_EQ(t.Count(), 4096);
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.crc, t.CalcCrc32());
        for (int i = 0; i < 4096; ++i) {
            // Entry i stands for input i / 4095, so the last entry is exactly 1. The clamp matters
            // at that end, where float parameters such as those of sRGB can make a + b land
            // slightly off 1.
            const double y = std::clamp(Formula(c.type, c.params, i / 4095.0), 0.0, 1.0) * 65535.0;
            ASSERT_NEAR(t.table[size_t(i)], y, 1.0) << i;
        }
    }
    cGammaTable g22;
    // Build gets the address of one float, so for type 1 it must not read beyond the exponent.
    const float g = 2.2f;
    g22.Build(4096, 1, &g);
    EXPECT_EQ(g22.table.front(), 0);
    EXPECT_EQ(g22.table.back(), 65535);
}

TEST(cGammaTableTest, BuildLimitsTheEntryCount)
{
    cGammaTable t;
    const float one = 1.0f;
    t.Build(70000, 1, &one);
    ASSERT_EQ(t.Count(), 65530);
    // The request for 70000 entries is cut to 65530, and the ramp must be scaled to the reduced
    // count. Entry 32764 shows it: 32764 * 65535 / 65529 is about 32767, not 32764.
    for (int i : {0, 1, 2, 1000, 32764, 65528, 65529})
        EXPECT_EQ(t.table[size_t(i)], uint16_t(std::lround(i * 65535.0 / 65529.0))) << i;
}

// Each parametric curve followed by its closed-form inverse returns the input to the
// precision of the 4096-entry tables, in both directions where the direction is well posed.
TEST(cGammaTableTest, ParametricCurveAndItsInverseCancel)
{
    for (const Parametric& c : kCurves) {
        SCOPED_TRACE(c.name);
        cGammaTable forward;
        forward.Build(4096, c.type, c.params);
        cGammaTable inverse;
        forward.Reverse(inverse);
        // An inverse carries the negated type together with the unchanged forward parameters, so
        // the sign alone tells the direction. Without a count argument it also has as many entries
        // as its source.
        ASSERT_EQ(inverse.type, -c.type);
        ASSERT_EQ(inverse.Count(), 4096);
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(inverse.params[i % 7], c.params[i % 7]);
        for (int x = 0; x <= 0xFFFF; x += 61) {
            const uint16_t y = forward.Eval(uint16_t(x));
            const uint16_t back = inverse.Eval(y);
            // Output side: the curve gives its value back after the inverse, wherever the
            // inverse is not so steep (gamma near black) that a 4096-entry table cannot follow it.
            const double inverseSlope = (inverse.Eval(uint16_t(std::min(y + 16, 0xFFFF))) - double(inverse.Eval(uint16_t(std::max(y - 16, 0))))) / 32.0;
            // The slope is taken over 16 units to either side, about one table step of 65535 /
            // 4095 = 16. Above 8, neighbouring entries of the inverse lie more than 128 units
            // apart, and interpolation between them is too coarse for a tolerance of 3.
            if (inverseSlope <= 8.0) {
                ASSERT_NEAR(forward.Eval(back), y, 3.0) << "x " << x;
            }
            // Input side, where the curve is steep enough to tell inputs apart.
            const double slope = (forward.Eval(uint16_t(std::min(x + 64, 0xFFFF))) - double(forward.Eval(uint16_t(std::max(x - 64, 0))))) / 128.0;
            // Flat stretches are left out because many inputs share one output there. The second
            // curve is 0 for every input below about 0.09, so no inverse can recover x.
            if (slope >= 0.5) {
                // An error of 3 units in y becomes 3 / slope units in x: slope 0.5 allows 8 units
                // and slope 2 allows 3.5.
                ASSERT_NEAR(back, x, 3.0 / slope + 2.0) << "x " << x;
            }
        }
    }
}

// The inverse found by table lookup of a sampled curve matches the closed-form inverse.
TEST(cGammaTableTest, SampledReverseMatchesClosedFormInverse)
{
    for (const Parametric& c : kCurves) {
        SCOPED_TRACE(c.name);
        cGammaTable forward;
        forward.Build(4096, c.type, c.params);
        cGammaTable sampled = forward;
        // Clearing the type makes the copy a plain sampled curve, so Reverse has to search the
        // table although the samples equal those of the parametric original.
        sampled.type = 0;
        sampled.crc = 0;
        cGammaTable byTable, exact;
        sampled.Reverse(byTable, 4096);
        forward.Reverse(exact, 4096);
        ASSERT_EQ(byTable.type, 0);
        ASSERT_EQ(exact.type, -c.type);
        // Both end entries are skipped because the slope below reads the neighbours i - 1 and i +
        // 1.
        for (int i = 1; i < 4095; ++i) {
            // Tolerance from the local slope of the inverse: a steep inverse magnifies the
            // half-unit rounding of the sampled table.
            const double inverseSlope = std::fabs(double(exact.table[size_t(i + 1)]) - exact.table[size_t(i - 1)]) / (2.0 * 65535.0 / 4095.0);
            // The slope divides by two table steps, 2 * 65535 / 4095 or about 32 input units. An
            // inverse slope of 1 allows a difference of 4, a slope of 5 allows 12.
            ASSERT_NEAR(byTable.table[size_t(i)], exact.table[size_t(i)], 2.0 + 2.0 * inverseSlope) << "entry " << i;
        }
    }
}

// These parameters make the curve jump at d: the linear branch ends at 0.5 * 0.1 = 0.05, while the
// power branch starts at 0.19^2.2 + 0.05, about 0.076. The inputs stay clear of the join, since
// outputs inside the gap belong to no input.
TEST(cGammaTableTest, TypeFiveInverseFormulaOnBothBranches)
{
    // g 2.2, a 0.9, b 0.1, c 0.5, d 0.1, e 0.05, f 0: X = 0.05 is on the linear branch
    // (Y = 0.025), X = 0.5 on the power branch; the inverse formula returns each X.
    const float p[7] = {2.2f, 0.9f, 0.1f, 0.5f, 0.1f, 0.05f, 0.0f};
    cGammaTable forward, inverse;
    forward.Build(65530, 5, p);
    // A negative type can be built directly, and it takes the parameters of the forward curve, not
    // inverted ones.
    inverse.Build(65530, -5, p);
    for (double x : {0.05, 0.5, 0.9}) {
        const uint16_t in = uint16_t(std::lround(x * 65535.0));
        const uint16_t y = forward.Eval(in);
        EXPECT_NEAR(y, Formula(5, p, x) * 65535.0, 1.0);
        EXPECT_NEAR(inverse.Eval(y), in, 3.0) << x;
    }
}

TEST(cGammaTableTest, SrgbInverseSwitchesBranchesAtTheJoin)
{
    // The index depends on the order of kCurves; a curve inserted before sRGB would change what is
    // tested here.
    const Parametric& srgb = kCurves[3];
    cGammaTable forward, inverse;
    forward.Build(1024, 4, srgb.params);
    // The closed form does not depend on the source samples, so a 1024-entry curve can give a
    // 65530-entry inverse with nearly one entry per input value.
    forward.Reverse(inverse, 65530);
    // Below (a*d + b)^g the inverse is linear: X / c.
    const double join = std::pow(double(srgb.params[1]) * srgb.params[4] + srgb.params[2], double(srgb.params[0]));
    // The join lies at about 0.00313. Factors 0.9 here and 1.2 below keep the inputs on a known
    // side of it, because interpolation across the join would mix both branches.
    for (double y : {0.001, 0.002, join * 0.9}) {
        const uint16_t in = uint16_t(std::lround(y * 65535.0));
        EXPECT_NEAR(inverse.Eval(in), in * 12.92, 3.0) << y;
    }
    for (double y : {join * 1.2, 0.5, 0.9}) {
        const uint16_t in = uint16_t(std::lround(y * 65535.0));
        const double expected = (std::pow(in / 65535.0, 1 / 2.4) * 1.055 - 0.055) * 65535.0;
        EXPECT_NEAR(inverse.Eval(in), expected, 3.0) << y;
    }
}

TEST(cGammaTableTest, ChangedParametricCurveIsInvertedByTable)
{
    cGammaTable t;
    const float g = 2.2f;
    t.Build(256, 1, &g);
    cGammaTable inverse;
    t.Reverse(inverse);
    EXPECT_EQ(inverse.type, -1);
    EXPECT_EQ(inverse.params[0], 2.2f);

    // This edits the table but leaves type and checksum as Build set them. The stale checksum
    // tells Reverse that the parameters no longer describe the samples, so it inverts by table and
    // returns a sampled curve with type and checksum 0.
    t.SlopeLimiting();
    EXPECT_NE(t.crc, t.CalcCrc32());
    cGammaTable byTable;
    t.Reverse(byTable);
    EXPECT_EQ(byTable.type, 0);
    EXPECT_EQ(byTable.crc, 0u);
    EXPECT_EQ(byTable.Count(), 256);
}

TEST(cGammaTableTest, MonotonicAndEndpoints)
{
    auto curve = [](std::vector<uint16_t> v) {
        cGammaTable t;
        t.table = std::move(v);
        return t;
    };
    EXPECT_TRUE(curve({0, 5, 5, 9}).IsMonotonic());
    EXPECT_FALSE(curve({0, 6, 5, 9}).IsMonotonic());
    // With fewer than two entries there is no pair that could fall, so the curve counts as
    // monotonic. An empty curve still fails the endpoint check below, as it has no ends to
    // compare.
    EXPECT_TRUE(curve({}).IsMonotonic());
    EXPECT_TRUE(curve({7}).IsMonotonic());
    EXPECT_FALSE(curve({}).HasProperEndpoints());
    EXPECT_FALSE(curve({0, 0xFFFE}).HasProperEndpoints());
    EXPECT_FALSE(curve({1, 0xFFFF}).HasProperEndpoints());
    EXPECT_TRUE(curve({0, 3, 0xFFFF}).HasProperEndpoints());
}

TEST(cGammaTableTest, SlopeLimitingRampsTheStart)
{
    cGammaTable t;
    // A table of 49 entries is left wholly unchanged; a ramp would have set its first entry to 0.
    t.table.assign(49, 1000);
    t.SlopeLimiting();
    EXPECT_EQ(t.table, std::vector<uint16_t>(49, 1000));

    t.table.assign(100, 0);
    for (size_t i = 0; i < 100; ++i)
        t.table[i] = uint16_t(5000 + i);
    // Entries below k become v * i / k, so entry 1 is 5002 / 2 = 2501. The distinct values 5000 +
    // i reveal which entry supplied v.
    t.SlopeLimiting(); // k = 2, v = entry 2 = 5002
    EXPECT_EQ(t.table[0], 0);
    EXPECT_EQ(t.table[1], 2501);
    EXPECT_EQ(t.table[2], 5002);
    EXPECT_EQ(t.table[99], 5099);
}

TEST(cGammaTableTest, ResampleKeepsTheShape)
{
    cGammaTable t;
    const float g = 2.2f;
    t.Build(4096, 1, &g);
    t.Resample(256);
    ASSERT_EQ(t.Count(), 256);
    // Resampled values no longer match what the parameters would build, so the result becomes a
    // sampled curve and a later inversion goes by table.
    EXPECT_EQ(t.type, 0);
    EXPECT_EQ(t.crc, 0u);
    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(t.table[size_t(i)], 65535.0 * std::pow(i / 255.0, 2.2), 1.5) << i;
}

TEST(cGammaTableTest, JoinOfACurveWithItselfIsTheIdentity)
{
    cGammaTable a;
    const float g = 1.8f;
    a.Build(1024, 1, &g);
    cGammaTable joined;
    joined.Join(a, a);
    ASSERT_EQ(joined.Count(), 256);
    EXPECT_EQ(joined.type, 0);
    // Entry i of 256 stands for 65535 / 255 = 257 units. The first eight are skipped because the
    // curve is very flat there: at i = 8 its slope is about 0.11, so one unit of rounding already
    // moves the inverse by about 9 units.
    for (int i = 8; i < 256; ++i)
        EXPECT_NEAR(joined.table[size_t(i)], 257.0 * i, 40.0) << i;
}

TEST(cGammaTableTest, LabPrelinearization)
{
    cGammaTable c[3];
    cGammaTable::CreateLabPrelinearization(c);
    ASSERT_EQ(c[0].Count(), 257);
    // The first curve reaches full scale at entry 255 and holds it. An input of 0xFF00 lies at
    // 65280 * 256 / 65535 = 255.004, so it comes out as 0xFFFF, while the other two curves are
    // plain ramps over all 257 entries.
    EXPECT_EQ(c[0].table[254], 254 * 257);
    EXPECT_EQ(c[0].table[255], 65535);
    EXPECT_EQ(c[0].table[256], 65535);
    EXPECT_EQ(c[0].type, 0);
    EXPECT_EQ(c[1].type, 1);
    EXPECT_EQ(c[1].table, c[2].table);
    EXPECT_EQ(c[1].crc, c[1].CalcCrc32());
    for (int i = 0; i < 257; ++i)
        EXPECT_EQ(c[1].table[size_t(i)], uint16_t(std::lround(i * 65535.0 / 256.0)));
}

TEST(cGammaTableTest, LstarToXYZFollowsTheCIEFormula)
{
    cGammaTable lstar;
    lstar.table = {0, 0xFFFF}; // gray maps linearly onto L* 0..100
    cGammaTable xyz[3];
    lstar.FromLstarToXYZ(xyz);
    for (int c = 0; c < 3; ++c)
        ASSERT_EQ(xyz[c].Count(), 4096);
    for (int i = 0; i < 4096; i += 5) {
        const double L = 100.0 * i / 4095.0;
        const double fy = (L + 16.0) / 116.0;
        // The cube applies above fy = 6/29, which is L* = 8; below it a straight line takes over
        // and reaches 0 at L* = 0. For L* = 50, fy is 0.569 and Y is 0.184.
        const double Y = fy > 6.0 / 29.0 ? fy * fy * fy : (fy - 4.0 / 29.0) * 108.0 / 841.0;
        // X and Z are normalised by the D50 white, so all three follow Y for a neutral L*.
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(xyz[c].table[size_t(i)], Y * 65535.0, 2.0) << "entry " << i << " curve " << c;
    }
}

TEST(cGammaTableTest, CopyKeepsOldParametersForSampledSource)
{
    cGammaTable target;
    const float g = 2.2f;
    target.Build(16, 1, &g);
    cGammaTable sampled;
    sampled.table = {0, 100, 0xFFFF};
    // Assignment from a sampled curve takes over table and type but leaves the old exponent in
    // place, so params mean something only while type is not 0.
    target = sampled;
    EXPECT_EQ(target.type, 0);
    EXPECT_EQ(target.params[0], 2.2f);
    EXPECT_EQ(target.table, sampled.table);
}

TEST(cGammaTableTest, ChecksumSeesEveryPart)
{
    cGammaTable a;
    const float g = 2.2f;
    a.Build(256, 1, &g);
    const uint32_t base = a.CalcCrc32();
    cGammaTable b = a;
    EXPECT_EQ(b.CalcCrc32(), base);
    // Each part is changed alone, and b is assigned from a again in between. Even params[3], which
    // the type 1 formula does not use, counts towards the checksum.
    b.table[100] ^= 1;
    EXPECT_NE(b.CalcCrc32(), base);
    b = a;
    b.params[3] = 1e-6f;
    EXPECT_NE(b.CalcCrc32(), base);
    b = a;
    b.type = -1;
    EXPECT_NE(b.CalcCrc32(), base);
    b = a;
    b.table.push_back(0xFFFF);
    EXPECT_NE(b.CalcCrc32(), base);
}

TEST(cGammaTableTest, UnsupportedTypeGivesZeros)
{
    // The capture must exist before Build runs in order to see its message. The message reports
    // the zero-based ICC function type, hence 5 for type 6, and the table still gets its 32
    // entries.
    Nurvo::Test::MessageCapture log;
    cGammaTable t;
    const float p[7] = {2.2f};
    t.Build(32, 6, p);
    EXPECT_TRUE(log.Contains("Unsupported parametric curve type=5"));
    EXPECT_EQ(t.table, std::vector<uint16_t>(32, 0));
}

TEST(cGammaTableTest, SampledCurve)
{
    cGammaTable t;
    t.table = {0, 0x8000, 0xFFFF};
    const cSampledCurve s(t, 5);
    ASSERT_EQ(s.Count(), 5);
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    // Five samples over three entries put sample 1 halfway between entries 0 and 1, at 0x8000 / 2
    // = 0x4000; sample 2 falls exactly on entry 1.
    EXPECT_NEAR(s[1], 0x4000, 1.0f);
    EXPECT_FLOAT_EQ(s[2], float(0x8000));
    EXPECT_FLOAT_EQ(s[4], 65535.0f);
}

} // namespace
