#pragma once

// Arithmetic shared by the resampling routines: the sample conversion of their float results,
// the cubic kernels and the per-column / per-row weight records. Private to datastorage/resample.

#include <cmath>
#include <limits>
#include <type_traits>

namespace Nurvo::DataStorage {

// One record per destination column (or row) of the 2 x 2 filter.
namespace ns_Bilinear {
struct RescaleWeights
{
    float fraction; // fractional part of the source position
    int index; // integer part, counted from the source rectangle's origin
    bool nearEdge; // a tap may leave the source rectangle
};
} // namespace ns_Bilinear

// One record per destination column (or row) of the 4 x 4 cubic filters: weights of the taps
// index - 1 .. index + 2.
namespace ns_Bicubic {
struct RescaleWeights
{
    float weights[4];
    int index;
    bool nearEdge;
};
} // namespace ns_Bicubic

// One record per destination column (or row) of the separable B-spline rescale: weights of the
// taps index - 2 .. index + 2 (the first is always 0).
namespace ns_BSpline {
struct RescaleWeights
{
    float weights[5];
    int index;
    bool nearEdge;
};
} // namespace ns_BSpline

namespace ResampleDetail {

// Full-scale value of a sample type as the area sums weigh alpha with it.
template <class T> constexpr float fullScale()
{
    if constexpr (std::is_floating_point_v<T>)
        return 1.0f;
    else
        return float(std::numeric_limits<T>::max());
}

// A float result into an integer sample: v + 0.5 (v - 0.5 below 0) truncated toward zero and
// clamped to the type's range. NaN gives 0. The tests come first so that no out-of-range float
// is ever converted to int.
template <class T> inline T roundClamp(float v)
{
    static_assert(std::is_integral_v<T>);
    constexpr float kMax = float(std::numeric_limits<T>::max());
    if (!(v > 0.0f))
        return T(0);
    if (v >= kMax)
        return std::numeric_limits<T>::max();
    return T(int(v + 0.5f));
}

// Clamp to the nominal range 0 .. 1 of float samples; NaN gives 0.
template <class F> inline F clampUnit(F v)
{
    if (!(v > F(0)))
        return F(0);
    return v > F(1) ? F(1) : v;
}

// The stored form of a single-precision filter result: rounded and clamped for integers,
// clamped to 0 .. 1 for floats (double receives the float widened).
template <class T> inline T storeFiltered(float v)
{
    if constexpr (std::is_integral_v<T>)
        return roundClamp<T>(v);
    else
        return T(clampUnit(v));
}

// Keys cubic convolution kernel, a = -0.75, at distance t >= 0, in single precision with the
// products formed left to right: 1.25 t^3 - 2.25 t^2 + 1 below 1, -0.75 t^3 + 3.75 t^2 - 6 t + 3
// below 2, else 0.
inline float keysKernel(float t)
{
    if (t < 1.0f)
        return (1.25f * t * t * t + -2.25f * t * t) + 1.0f;
    if (t < 2.0f)
        return ((-0.75f * t * t * t + 3.75f * t * t) + -6.0f * t) + 3.0f;
    return 0.0f;
}

// The same kernel in Horner form, as the channel resampler evaluates the four taps of a
// fractional position f: distances 1 + f, f, 1 - f, 2 - f.
inline void keysWeights(float f, float* w)
{
    const float t = 1.0f + f;
    const float u = 1.0f - f;
    const float v = 2.0f - f;
    auto outer = [](float s) { return (((s - 5.0f) * -0.75f) * s - 6.0f) * s + 3.0f; };
    auto inner = [](float s) { return (((s * 1.25f + 0.75f) - 3.0f) * s) * s + 1.0f; };
    w[0] = outer(t);
    w[1] = inner(f);
    w[2] = inner(u);
    w[3] = outer(v);
}

// Source position of destination sample i when `dst` samples cover `src` samples, centres
// aligned: (i + 0.5) * src / dst - 0.5 in single precision, in this order, not below 0.
inline float alignedPosition(int i, int src, int dst)
{
    const float x = (float(i) + 0.5f) * float(src) / float(dst) + -0.5f;
    return x > 0.0f ? x : 0.0f;
}

inline int clampIndex(long long v, int lo, int hi)
{
    return int(v < lo ? lo : (v > hi ? hi : v));
}

} // namespace ResampleDetail
} // namespace Nurvo::DataStorage
