/*
 * Evaluates the one-dimensional curves of RAW development and their inverses. Each curve supplies
 * Evaluate; one without an inverse of its own falls back on the base class's secant search, which
 * calls that Evaluate repeatedly. The spline is the one curve here built in stages: knots are
 * added, Solve derives their slopes, and evaluation then reads both. Curves without parameters are
 * shared as single instances.
 */
#include "fileformat/raw/RawToneFunction.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::DataStorage {

namespace {

// NaN fails both comparisons and comes back unchanged.
double clampUnit(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// The cubic from (x0, y0) with slope s0 to (x1, y1) with slope s1.
double hermite(double x0, double y0, double s0, double x1, double y1, double s1, double x)
{
    const double a = x1 - x0;
    // b runs from 0 to 1 across the segment and c = 1 - b. At x0, c = 1 and b = 0 leave y0 * (2 -
    // 1) = y0. The width must not be zero.
    const double b = (x - x0) / a;
    const double c = (x1 - x) / a;
    return c * c * (y0 * (2.0 - c + b) + s0 * a * b) + b * b * (y1 * (2.0 - b + c) - s1 * a * c);
}

// Joint of the 1.8 encoding's toe and power law.
constexpr double kJoint18 = 0.00082118790552;
constexpr double kJointValue18 = 0.019310851;

float lerpTable(const float* table, double x)
{
    const float a = float(x) * 1024.0f;
    // Truncation then the limit to 0 ... 1023, without converting NaN or huge floats.
    const int i = a >= 1023.0f ? 1023 : (a > 0.0f ? int(a) : 0);
    // At x = 1, a is 1024 and i stays 1023, so f = 1 picks table[1024], the last of the 1025
    // entries.
    const float f = a - float(i);
    return (1.0f - f) * table[i] + f * table[i + 1];
}

} // namespace

double raw_1d_function::EvaluateInverse(double y) const
{
    double x0 = 0.0, y0 = Evaluate(0.0);
    double x1 = 1.0, y1 = Evaluate(1.0);
    double x2 = x1;
    for (int pass = 0; pass < 30; ++pass) {
        // Guards the division below and is also the usual exit. For 0.5 * x and y = 0.25 the
        // estimates go 1, 0.5, 0.5; the last two values agree and 0.5 is returned.
        if (std::fabs(y1 - y0) < 1e-10)
            return x1;
        // The clamp keeps each estimate in the domain, so a y beyond the curve's range can settle
        // at an end.
        x2 = clampUnit(x1 + (x1 - x0) * (y - y1) / (y1 - y0));
        const double y2 = Evaluate(x2);
        x0 = x1;
        y0 = y1;
        x1 = x2;
        y1 = y2;
    }
    return x2;
}

const raw_1d_identity& raw_1d_identity::Get()
{
    // Built on the first call; C++ makes the initialisation of a local static thread-safe.
    static const raw_1d_identity instance;
    return instance;
}

double raw_1d_concatenate::Evaluate(double x) const
{
    return second.Evaluate(clampUnit(first.Evaluate(x)));
}

void raw_spline_solver::Add(double x, double y)
{
    X.push_back(x);
    Y.push_back(y);
}

bool raw_spline_solver::IsIdentity() const
{
    // Exact and limited to two knots: an extra knot at (0.5, 0.5) draws the same line but answers
    // false.
    return X.size() == 2 && X[0] == 0.0 && Y[0] == 0.0 && X[1] == 1.0 && Y[1] == 1.0;
}

void raw_spline_solver::Solve()
{
    const size_t n = X.size();
    S.assign(n, 0.0);
    if (n < 2)
        return; // nothing to solve; Evaluate answers the lone knot's value
    // First estimates: each inner slope weights the neighbouring secants by the other width.
    double a = X[1] - X[0];
    double b = (Y[1] - Y[0]) / a;
    S[0] = b;
    for (size_t j = 2; j < n; ++j) {
        const double c = X[j] - X[j - 1];
        const double d = (Y[j] - Y[j - 1]) / c;
        // b is the secant over width a, d the one over width c. Widths 1 and 3 with secants 2 and
        // 6 give (2 * 3 + 6 * 1) / 4 = 3, nearer the shorter interval's secant.
        S[j - 1] = (b * c + d * a) / (a + c);
        a = c;
        b = d;
    }
    // The end slopes are chosen so that the mean of each end pair equals the secant between them.
    // Two knots thus give equal slopes, a straight line, and need no system.
    S[n - 1] = 2.0 * b - S[n - 2];
    S[0] = 2.0 * S[0] - S[1];
    if (n == 2)
        return;
    // The tridiagonal system of the natural end conditions, each row scaled to a unit diagonal.
    std::vector<double> e(n, 0.0), f(n, 0.0), g(n, 0.0);
    f[0] = 0.5;
    e[n - 1] = 0.5;
    g[0] = 0.75 * (S[0] + S[1]);
    g[n - 1] = 0.75 * (S[n - 2] + S[n - 1]);
    for (size_t j = 1; j + 1 < n; ++j) {
        const double w = 2.0 * (X[j + 1] - X[j - 1]);
        e[j] = (X[j + 1] - X[j]) / w;
        f[j] = (X[j] - X[j - 1]) / w;
        g[j] = 1.5 * S[j];
    }
    // Forward elimination. With increasing knots the pivot p stays at 0.75 or more, so no row
    // exchange is needed.
    for (size_t j = 1; j < n; ++j) {
        const double p = 1.0 - f[j - 1] * e[j];
        if (j != n - 1)
            f[j] /= p;
        g[j] = (g[j] - e[j] * g[j - 1]) / p;
    }
    // Back substitution from row n - 2 down to 0; the last row is already solved.
    for (size_t j = n - 1; j-- > 0;)
        g[j] -= f[j] * g[j + 1];
    S = g;
}

// Solve must have run since the last Add, because the slopes are read without a check.
double raw_spline_solver::Evaluate(double x) const
{
    const size_t n = X.size();
    if (n == 0)
        return x;
    if (x <= X[0])
        return Y[0];
    if (x >= X[n - 1])
        return Y[n - 1];
    // The end tests leave x strictly inside, so the search finds the first knot above it. For
    // knots 0, 0.25, 0.5, 1 and x = 0.3 it ends at j = 2, the segment from 0.25 to 0.5.
    size_t lower = 1, upper = n - 1;
    while (upper > lower) {
        const size_t mid = (lower + upper) / 2;
        if (X[mid] == x)
            return Y[mid];
        if (x > X[mid])
            lower = mid + 1;
        else
            upper = mid;
    }
    const size_t j = lower;
    return hermite(X[j - 1], Y[j - 1], S[j - 1], X[j], Y[j], S[j], x);
}

raw_function_exposure_tone::raw_function_exposure_tone(double exposure) : isNOP(!(exposure < 0.0))
{
    // The coefficients stay 0 here, so Slope() answers 0 and not 1 for a curve that changes
    // nothing. NaN also lands here.
    if (isNOP)
        return;
    slope = std::pow(2.0, exposure);
    // 16/9 makes value and slope meet at 0.25 and the end reach 1. For -1 stop, slope = 0.5 and a
    // = 0.889, b = c = 0.056, which give 0.125 at 0.25, as the line does.
    a = (1.0 - slope) * 1.7777777777777777;
    b = slope - 0.5 * a;
    c = 1.0 - a - b;
}

double raw_function_exposure_tone::Evaluate(double x) const
{
    if (isNOP)
        return x;
    return x > 0.25 ? (a * x + b) * x + c : slope * x;
}

const raw_tone_curve_acr3_default& raw_tone_curve_acr3_default::Get()
{
    static const raw_tone_curve_acr3_default instance;
    return instance;
}

double raw_tone_curve_acr3_default::Evaluate(double x) const
{
    return lerpTable(kForward, x);
}

double raw_tone_curve_acr3_default::EvaluateInverse(double y) const
{
    return lerpTable(kInverse, y);
}

const raw_function_GammaEncode_sRGB& raw_function_GammaEncode_sRGB::Get()
{
    static const raw_function_GammaEncode_sRGB instance;
    return instance;
}

double raw_function_GammaEncode_sRGB::Evaluate(double x) const
{
    return x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 0.4166666666666667) - 0.055;
}

double raw_function_GammaEncode_sRGB::EvaluateInverse(double y) const
{
    // The limit is 12.92 * 0.0031308, the encoded joint, so both directions change branch at the
    // same point.
    return y <= 0.040449936 ? y * 0.07739938080495357 : std::pow((y + 0.055) * 0.9478672985781991, 2.4);
}

const raw_function_GammaEncode_1_8& raw_function_GammaEncode_1_8::Get()
{
    static const raw_function_GammaEncode_1_8 instance;
    return instance;
}

double raw_function_GammaEncode_1_8::Evaluate(double x) const
{
    if (x > kJoint18)
        return std::pow(x, 0.5555555555555556);
    // The toe's Hermite segment with its slope products folded in (32 and 13.064306598 times
    // the joint).
    const double b = x / kJoint18;
    const double c = (kJoint18 - x) / kJoint18;
    // At the joint b = 1 and c = 0 leave kJointValue18, where the power law takes over; at zero
    // the result is 0.
    return c * c * (0.02627801297664 * b) + b * b * (kJointValue18 * (2.0 - b + c) - 0.010728250572282737 * c);
}

double raw_function_GammaEncode_1_8::EvaluateInverse(double y) const
{
    if (y > 0.0 && y < kJointValue18)
        return raw_1d_function::EvaluateInverse(y);
    return std::pow(y, 1.8);
}

} // namespace Nurvo::DataStorage
