#pragma once

#include <vector>

namespace Nurvo::DataStorage {

// A one-dimensional function on [0, 1]: a tone curve or a transfer function of the RAW
// development. Functions are immutable once built and may be evaluated from any thread.
class raw_1d_function
{
public:
    virtual ~raw_1d_function() = default;
    virtual bool IsIdentity() const { return false; }
    virtual double Evaluate(double x) const = 0;
    // The x in [0, 1] with Evaluate(x) = y, by a secant search; never fails (a flat function
    // answers with the current estimate).
    virtual double EvaluateInverse(double y) const;
};

class raw_1d_identity : public raw_1d_function
{
public:
    static const raw_1d_identity& Get();
    bool IsIdentity() const override { return true; }
    double Evaluate(double x) const override { return x; }
    double EvaluateInverse(double y) const override { return y; }
};

// Holds a reference: the caller keeps the function alive while this one is used.
class raw_1d_inverse : public raw_1d_function
{
public:
    explicit raw_1d_inverse(const raw_1d_function& f) : function(f) {}
    bool IsIdentity() const override { return function.IsIdentity(); }
    double Evaluate(double x) const override { return function.EvaluateInverse(x); }
    double EvaluateInverse(double y) const override { return function.Evaluate(y); }

private:
    const raw_1d_function& function;
};

// first, then second; the intermediate value is clamped to [0, 1] forwards only. Holds
// references, as raw_1d_inverse does.
class raw_1d_concatenate : public raw_1d_function
{
public:
    raw_1d_concatenate(const raw_1d_function& f1, const raw_1d_function& f2) : first(f1), second(f2) {}
    bool IsIdentity() const override { return first.IsIdentity() && second.IsIdentity(); }
    double Evaluate(double x) const override;
    double EvaluateInverse(double y) const override { return first.EvaluateInverse(second.EvaluateInverse(y)); }

private:
    const raw_1d_function& first;
    const raw_1d_function& second;
};

// The natural cubic spline through knots added in strictly increasing x (nothing sorts or
// checks them); Solve once after the last Add. Constant Y[0] / Y[n-1] outside the knots.
class raw_spline_solver : public raw_1d_function
{
public:
    raw_spline_solver() = default;
    void Add(double x, double y);
    bool IsIdentity() const override;
    double Evaluate(double x) const override;
    virtual void Solve();

private:
    std::vector<double> X;
    std::vector<double> Y;
    std::vector<double> S;
};

// Darkening by a negative exposure in stops: linear below 0.25, then a quadratic that meets
// the line smoothly and still ends at 1. A non-negative exposure changes nothing.
class raw_function_exposure_tone : public raw_1d_function
{
public:
    explicit raw_function_exposure_tone(double exposure);
    double Evaluate(double x) const override;

    double Slope() const { return slope; }
    double A() const { return a; }
    double B() const { return b; }
    double C() const { return c; }

private:
    bool isNOP = true;
    double slope = 0;
    double a = 0;
    double b = 0;
    double c = 0;
};

// The default camera tone curve: forward and inverse tables of 1025 entries, interpolated
// linearly in single precision; arguments outside [0, 1] extend the end intervals.
class raw_tone_curve_acr3_default : public raw_1d_function
{
public:
    static const raw_tone_curve_acr3_default& Get();
    double Evaluate(double x) const override;
    double EvaluateInverse(double y) const override;

    static constexpr int kEntries = 1025;
    static const float kForward[kEntries];
    static const float kInverse[kEntries];
};

// The sRGB transfer function of IEC 61966-2-1.
class raw_function_GammaEncode_sRGB : public raw_1d_function
{
public:
    static const raw_function_GammaEncode_sRGB& Get();
    double Evaluate(double x) const override;
    double EvaluateInverse(double y) const override;
};

// The power 1 / 1.8 with a cubic toe below 0.00082118790552 (slope 32 at zero).
class raw_function_GammaEncode_1_8 : public raw_1d_function
{
public:
    static const raw_function_GammaEncode_1_8& Get();
    double Evaluate(double x) const override;
    double EvaluateInverse(double y) const override;
};

} // namespace Nurvo::DataStorage
