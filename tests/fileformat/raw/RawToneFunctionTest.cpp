/*
 * Checks the tone functions behind RAW development: sampled tables, chains and inverses, exposure,
 * gamma encodings, splines and the default tone curve. Expected values come from closed formulas,
 * from fixed samples, or from an independent calculation: the spline is held against its own
 * solver here, and the curve's inverse table is rebuilt from the forward one. Small test functions
 * expose what a chain or an inverse search does with values a real curve would seldom give.
 */
#include "fileformat/raw/RawToneFunction.h"
#include "fileformat/raw/RawToneTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {
namespace RawToneFunctionTestFile {

struct Constant : raw_1d_function
{
    double value;
    explicit Constant(double v) : value(v) {}
    double Evaluate(double) const override { return value; }
};

// Records its argument, to see what a chain passes on.
struct Probe : raw_1d_function
{
    // Mutable because Evaluate is const. The start value of -1 differs from the expected 1.0, so a
    // chain that never called the probe would fail the test.
    mutable double seen = -1;
    double Evaluate(double x) const override { return seen = x; }
};

// Returns the message of a runtime_error, or an empty string if the lookup succeeds; the looked-up
// value is dropped.
std::string interpolateError(const raw_1d_table& table, float x)
{
    try {
        table.Interpolate(x);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

// The natural cubic spline from the textbook system in the second derivatives M
// (h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = 6 (d[i] - d[i-1]), M at both ends 0),
// solved by the Thomas algorithm in long double.
struct ReferenceSpline
{
    std::vector<double> x, y;
    std::vector<long double> m;

    // Solves for the second derivatives once, at construction. The x values must rise strictly,
    // since their gaps are divisors. With fewer than three points there is no inner knot, m stays
    // zero and the pieces are straight lines.
    ReferenceSpline(std::vector<double> xs, std::vector<double> ys) : x(std::move(xs)), y(std::move(ys))
    {
        const size_t n = x.size();
        m.assign(n, 0.0L);
        if (n < 3)
            return;
        std::vector<long double> h(n - 1), diag(n), upper(n), rhs(n);
        for (size_t i = 0; i + 1 < n; ++i)
            h[i] = (long double)x[i + 1] - x[i];
        for (size_t i = 1; i + 1 < n; ++i) {
            diag[i] = 2 * (h[i - 1] + h[i]);
            upper[i] = h[i];
            rhs[i] = 6 * ((y[i + 1] - (long double)y[i]) / h[i] - (y[i] - (long double)y[i - 1]) / h[i - 1]);
        }
        // Elimination starts at row 2 because row 1 has no unknown to its left: M[0] is zero.
        for (size_t i = 2; i + 1 < n; ++i) {
            const long double w = h[i - 1] / diag[i - 1];
            diag[i] -= w * upper[i - 1];
            rhs[i] -= w * rhs[i - 1];
        }
        // Runs down to 1 and stops there, so the unsigned index never wraps. For (0, 0), (0.5,
        // 0.7), (1, 1) the one inner row has diag 2 and rhs 6 * (0.6 - 1.4) = -4.8, giving M[1] =
        // -2.4.
        for (size_t i = n - 2; i >= 1; --i)
            m[i] = (rhs[i] - upper[i] * m[i + 1]) / diag[i];
    }

    double operator()(double t) const
    {
        if (t <= x.front())
            return y.front();
        if (t >= x.back())
            return y.back();
        // The end checks above leave t inside the knots, so this scan stops before running off x.
        // A t equal to a knot uses the interval on its left.
        size_t i = 0;
        while (t > x[i + 1])
            ++i;
        const long double h = (long double)x[i + 1] - x[i], a = x[i + 1] - (long double)t, b = t - (long double)x[i];
        // a and b are the distances to the right and left knot. At the left knot b is 0 and a is
        // h, so the two m[i] terms cancel and y[i] remains.
        return double(m[i] * a * a * a / (6 * h) + m[i + 1] * b * b * b / (6 * h) + (y[i] / h - m[i] * h / 6) * a +
                      (y[i + 1] / h - m[i + 1] * h / 6) * b);
    }
};

TEST(RawToneFunctionTest, TableSamplesAndInterpolates)
{
    raw_1d_table table(4);
    EXPECT_EQ(table.Count(), 4u);
    table.Initialize(raw_1d_identity::Get());
    // A table of 4 steps is read as six floats: five samples at 0, 1/4 and so on up to 1, then a
    // repeat of the last.
    const std::vector<float> samples(table.Table(), table.Table() + 6);
    EXPECT_EQ(samples, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 1}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string range = "raw_1d_table::Interpolate parameter out of range";
    struct Case
    {
        float x;
        float value;
        std::string error;
    };
    // With steps of 0.25, 1.2 lies at 4.8, between the two equal last samples, and gives 1; 1.25
    // lies at 5, with no sample after it, and throws. Below zero, -0.1 continues the first
    // interval's line, while -0.25 is a whole step out and throws. The 0 in the throwing rows is
    // not compared.
    const Case cases[] = {
        {1.0f, 1.0f, ""},   {1.2f, 1.0f, ""},     {0.375f, 0.375f, ""}, {-0.1f, -0.1f, ""},
        {1.25f, 0, range},  {-0.25f, 0, range},   {nan, 0, range},      {inf, 0, range},
        {-inf, 0, range},   {3e38f, 0, range},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(interpolateError(table, c.x), c.error);
        if (c.error.empty()) {
            EXPECT_FLOAT_EQ(table.Interpolate(c.x), c.value);
        }
    }

    // A table that was not initialised must read as zero.
    raw_1d_table fresh(4096);
    EXPECT_EQ(fresh.Interpolate(0.7f), 0.0f);
}

TEST(RawToneFunctionTest, ChainsAndNumericInverse)
{
    EXPECT_TRUE(raw_1d_identity::Get().IsIdentity());
    EXPECT_EQ(&raw_1d_identity::Get(), &raw_1d_identity::Get());

    // The first function runs first, and its 1.3 must reach the second one limited to 1.0.
    const Constant high(1.3);
    Probe probe;
    const raw_1d_concatenate chain(high, probe);
    chain.Evaluate(0.2);
    EXPECT_EQ(probe.seen, 1.0);
    EXPECT_FALSE(chain.IsIdentity());
    EXPECT_TRUE(raw_1d_concatenate(raw_1d_identity::Get(), raw_1d_identity::Get()).IsIdentity());

    // A flat function: the first secant test passes at once.
    EXPECT_EQ(Constant(0.4).EvaluateInverse(0.1), 1.0);

    const auto& srgb = raw_function_GammaEncode_sRGB::Get();
    // The inverse wrapper swaps the two directions of the function it is given, so the chain below
    // encodes and then decodes. The inputs 0.001 and 0.02 lie on either side of the encoding's
    // break at 0.0031308.
    const raw_1d_inverse linearise(srgb);
    EXPECT_DOUBLE_EQ(linearise.Evaluate(0.5), srgb.EvaluateInverse(0.5));
    EXPECT_DOUBLE_EQ(linearise.EvaluateInverse(0.2), srgb.Evaluate(0.2));
    const raw_1d_concatenate roundTrip(srgb, linearise);
    for (double x : {0.0, 0.001, 0.02, 0.3, 0.9, 1.0})
        EXPECT_NEAR(roundTrip.Evaluate(x), x, 1e-9) << x;
}

TEST(RawToneFunctionTest, ExposureTone)
{
    // A positive exposure leaves values as they are, yet the function does not report itself as
    // identity.
    const raw_function_exposure_tone brighter(0.5);
    EXPECT_FALSE(brighter.IsIdentity());
    for (double x : {0.0, 0.1, 0.6, 1.0})
        EXPECT_EQ(brighter.Evaluate(x), x);

    // One stop down gives the slope 2^-1 = 0.5 for the dark part; A, B and C are the coefficients
    // of the quadratic above it.
    const raw_function_exposure_tone darker(-1);
    EXPECT_DOUBLE_EQ(darker.Slope(), 0.5);
    EXPECT_DOUBLE_EQ(darker.A(), 8.0 / 9.0);
    EXPECT_DOUBLE_EQ(darker.B(), 1.0 / 18.0);
    EXPECT_NEAR(darker.C(), 1.0 / 18.0, 1e-15);
    EXPECT_DOUBLE_EQ(darker.Evaluate(0.25), 0.125);
    // The quadratic must meet the line at 0.25: (8/9 * 0.25 + 1/18) * 0.25 + 1/18 = 0.125, the
    // same as 0.5 * 0.25. At 1 the coefficients sum to 16/18 + 1/18 + 1/18 = 1, so white stays
    // white.
    EXPECT_NEAR((darker.A() * 0.25 + darker.B()) * 0.25 + darker.C(), 0.125, 1e-15);
    EXPECT_NEAR(darker.Evaluate(1.0), 1.0, 1e-15);
    // The numeric inverse finds the darkened value's source.
    EXPECT_NEAR(darker.EvaluateInverse(darker.Evaluate(0.7)), 0.7, 1e-9);
}

TEST(RawToneFunctionTest, Encodings)
{
    const auto& srgb = raw_function_GammaEncode_sRGB::Get();
    // On the linear part the result is 12.92 * 0.0031308 = 0.040449936. The next check steps 1e-7
    // further, which moves the result by about 1.3e-6, hence its wider tolerance.
    EXPECT_NEAR(srgb.Evaluate(0.0031308), 0.040449936, 1e-12);
    EXPECT_NEAR(srgb.Evaluate(0.0031309), 0.040449936, 1e-5); // the power branch meets the line
    EXPECT_DOUBLE_EQ(srgb.Evaluate(1.0), 1.0);
    EXPECT_DOUBLE_EQ(srgb.EvaluateInverse(1.0), 1.0);
    EXPECT_NEAR(srgb.EvaluateInverse(0.040449936), 0.0031308, 1e-12);

    const auto& g18 = raw_function_GammaEncode_1_8::Get();
    const double joint = 0.00082118790552;
    EXPECT_EQ(g18.Evaluate(0.0), 0.0);
    EXPECT_NEAR(g18.Evaluate(joint), 0.019310851, 1e-9);
    EXPECT_NEAR(g18.Evaluate(std::nextafter(joint, 1.0)), 0.019310851, 1e-9);
    // The toe ends with the power law's slope.
    const double h = 1e-9;
    // A difference taken from below the joint measures the toe's slope; the right side is the
    // derivative of x^(1/1.8) there, about 13.06.
    EXPECT_NEAR((g18.Evaluate(joint) - g18.Evaluate(joint - h)) / h, std::pow(joint, 1 / 1.8 - 1) / 1.8, 1e-3);
    // 0.01 is below the joint's 0.019310851, so the toe has to be inverted; the power law alone
    // would give 0.01^1.8, about 0.000251. The 0.5 further down is above the joint and does follow
    // the power law.
    const double x = g18.EvaluateInverse(0.01);
    EXPECT_NEAR(x, 0.000346, 1e-6);
    EXPECT_NEAR(g18.Evaluate(x), 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(g18.EvaluateInverse(0.5), std::pow(0.5, 1.8));
}

TEST(RawToneFunctionTest, SplineIsTheNaturalCubicSpline)
{
    raw_spline_solver line;
    line.Add(0, 0);
    line.Add(1, 1);
    line.Solve();
    EXPECT_TRUE(line.IsIdentity());
    for (double x : {0.1, 0.5, 0.77})
        EXPECT_NEAR(line.Evaluate(x), x, 1e-15);

    raw_spline_solver three;
    three.Add(0, 0);
    three.Add(0.5, 0.7);
    three.Add(1, 1);
    three.Solve();
    EXPECT_FALSE(three.IsIdentity());
    EXPECT_EQ(three.Evaluate(0.5), 0.7);
    EXPECT_EQ(three.Evaluate(-0.2), 0.0);
    EXPECT_EQ(three.Evaluate(1.3), 1.0);
    const double h = 1e-7;
    // The slopes just left and right of the middle knot must agree, as the two cubic pieces join
    // smoothly.
    EXPECT_NEAR((three.Evaluate(0.5) - three.Evaluate(0.5 - h)) / h, (three.Evaluate(0.5 + h) - three.Evaluate(0.5)) / h,
                1e-5);

    std::mt19937 gen(1103);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> count(2, 12);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        const int n = count(gen);
        std::vector<double> xs, ys;
        double x = unit(gen) * 0.1;
        for (int i = 0; i < n; ++i) {
            xs.push_back(x);
            ys.push_back(unit(gen));
            // Gaps of at least 0.02 keep the knots strictly rising, which the reference solver
            // needs for its divisions.
            x += 0.02 + unit(gen) * 0.2;
        }
        raw_spline_solver spline;
        for (int i = 0; i < n; ++i)
            spline.Add(xs[size_t(i)], ys[size_t(i)]);
        spline.Solve();
        const ReferenceSpline reference(xs, ys);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(spline.Evaluate(xs[size_t(i)]), ys[size_t(i)], 1e-15);
        EXPECT_EQ(spline.Evaluate(xs.front() - 0.5), ys.front());
        EXPECT_EQ(spline.Evaluate(xs.back() + 0.5), ys.back());
        for (int k = 0; k < 1000; ++k) {
            const double t = xs.front() + (xs.back() - xs.front()) * k / 999.0;
            ASSERT_NEAR(spline.Evaluate(t), reference(t), 1e-12) << "at " << t;
        }
    }
}

TEST(RawToneFunctionTest, DefaultToneCurve)
{
    struct Row
    {
        int k;
        float t, u;
    };
    const Row rows[] = {
        {1, 0.00078f, 0.00121f},   {2, 0.0016f, 0.00237f},    {3, 0.00242f, 0.00362f},   {64, 0.10433f, 0.04292f},
        {128, 0.25961f, 0.07152f}, {192, 0.40389f, 0.0971f},  {256, 0.52069f, 0.12122f}, {320, 0.61436f, 0.14652f},
        {384, 0.69035f, 0.17393f}, {448, 0.75289f, 0.20412f}, {512, 0.80486f, 0.23787f}, {576, 0.84825f, 0.27623f},
        {640, 0.88453f, 0.32053f}, {704, 0.91478f, 0.37242f}, {768, 0.93986f, 0.43434f}, {832, 0.96042f, 0.51023f},
        {896, 0.97702f, 0.60748f}, {960, 0.99009f, 0.7436f},  {1023, 0.99987f, 0.99291f},
    };
    const float* T = raw_tone_curve_acr3_default::kForward;
    const float* U = raw_tone_curve_acr3_default::kInverse;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.k);
        EXPECT_EQ(T[r.k], r.t);
        EXPECT_EQ(U[r.k], r.u);
    }
    EXPECT_EQ(T[0], 0.0f);
    EXPECT_EQ(T[1024], 1.0f);
    EXPECT_EQ(U[0], 0.0f);
    EXPECT_EQ(U[1024], 1.0f);
    // Strict growth gives each value a single source and keeps the divisor in the inversion below
    // above zero.
    for (int k = 1; k <= 1024; ++k) {
        ASSERT_GT(T[k], T[k - 1]) << k;
        ASSERT_GT(U[k], U[k - 1]) << k;
        // Five decimals.
        ASSERT_NEAR(T[k] * 1e5, std::round(T[k] * 1e5), 1e-2) << k;
        // A float just below 1 is rounded by up to about 3e-8, or 0.003 after scaling, so the
        // tolerance cannot be much tighter.
        ASSERT_NEAR(U[k] * 1e5, std::round(U[k] * 1e5), 1e-2) << k;
    }
    // U inverts the piecewise-linear forward curve.
    for (int k = 0; k <= 1024; ++k) {
        const double v = k / 1024.0;
        int i = 0;
        // Finds the interval whose upper end first reaches v; the cap at 1023 keeps T[i + 1]
        // inside the table. For k = 1, v is 0.000977, between T[1] = 0.00078 and T[2] = 0.0016, so
        // x = (1 + 0.24) / 1024 = 0.00121, which is U[1].
        while (i < 1023 && double(T[i + 1]) < v)
            ++i;
        const double x = (i + (v - double(T[i])) / (double(T[i + 1]) - double(T[i]))) / 1024.0;
        ASSERT_NEAR(double(U[k]), x, 1e-5) << k;
    }

    const auto& curve = raw_tone_curve_acr3_default::Get();
    EXPECT_EQ(curve.Evaluate(0.0), 0.0);
    EXPECT_EQ(curve.Evaluate(1.0), 1.0);
    EXPECT_NEAR(curve.Evaluate(0.5), 0.80486, 1e-6);
    // Outside [0, 1] the end intervals go on as lines. The first has slope 0.00078 * 1024 =
    // 0.79872, giving -0.39936 at -0.5; the last has slope 0.00013 * 1024 = 0.13312, giving
    // 1.06656 at 1.5.
    EXPECT_NEAR(curve.Evaluate(-0.5), -0.39936, 1e-5);
    EXPECT_NEAR(curve.Evaluate(1.5), 1.06656, 1e-4);
    EXPECT_NEAR(curve.EvaluateInverse(0.80486), 0.5, 1e-4);
    // Far outside and NaN: the end intervals' lines, no undefined conversion.
    EXPECT_TRUE(std::isnan(curve.Evaluate(std::nan(""))));
    EXPECT_LT(curve.Evaluate(-1e30), -1e25);
}

}  // namespace RawToneFunctionTestFile
} // namespace
