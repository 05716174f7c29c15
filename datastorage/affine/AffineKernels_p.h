#pragma once

#include <algorithm>

// Small per-pixel rules shared by the bilinear and bicubic transforms.
namespace Nurvo::DataStorage::AffineDetail {

// Share of a footprint of `len` source pixels centred at position s that lies outside [0, size]
// on one axis, in the mixed precision the transforms have always used: ends in float, the
// division in double. When both ends stick out, the far end's excess counts.
inline float outsideShare(double s, double half, double len, float size)
{
    float u = 0.0f;
    const float a = float(s - half);
    if (a < 0.0f)
        u = float(double(0.0f - a) / len);
    const float b = float(s + half);
    if (b > size)
        u = float(double(b - size) / len);
    return u;
}

// The share of the footprint (sx by sy source pixels around (x, y)) inside a w x h source.
inline float coverage(double x, double y, double sx, double sy, float w, float h)
{
    const float u = outsideShare(x, sx * 0.5, sx, w);
    const float t = outsideShare(y, sy * 0.5, sy, h);
    return std::clamp(1.0f - u, 0.0f, 1.0f) * std::clamp(1.0f - t, 0.0f, 1.0f);
}

// Keys' cubic convolution kernel (a = -0.75) at the four taps around a fraction f in [0, 1):
// floor - 1, floor, floor + 1, floor + 2.
inline void cubicWeights(float f, float w[4])
{
    const auto inner = [](float d) { return ((1.25f * d + 0.75f - 3.0f) * d) * d + 1.0f; };
    const auto outer = [](float d) { return (((d - 5.0f) * (-0.75f)) * d - 6.0f) * d + 3.0f; };
    w[0] = outer(1.0f + f);
    w[1] = inner(f);
    w[2] = inner(1.0f - f);
    w[3] = outer(2.0f - f);
}

} // namespace Nurvo::DataStorage::AffineDetail
