#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::GPU {

// Screen areas of overlays grow by one pixel and land on multiples of 8: the near edge goes to
// the multiple at or below v - 1, the far edge to the one at or above v + 1, so an area covers
// the shape's antialiased rim and whole texture-friendly blocks.
inline int AlignDown8(double v)
{
    return int(std::floor((std::floor(v) - 1) / 8)) * 8;
}

inline int AlignUp8(double v)
{
    return int(std::ceil((std::ceil(v) + 1) / 8)) * 8;
}

// The bounding box of the four corners of `r` mapped through `m`; empty `r` gives all zeros.
inline Detail::RectT<double> MappedBounds(const tAffineTransform<double>& m, const Detail::RectT<double>& r)
{
    if (r.isEmpty())
        return {};
    const double xs[4] = {m.mapX(r.x0, r.y0), m.mapX(r.x1, r.y0), m.mapX(r.x1, r.y1), m.mapX(r.x0, r.y1)};
    const double ys[4] = {m.mapY(r.x0, r.y0), m.mapY(r.x1, r.y0), m.mapY(r.x1, r.y1), m.mapY(r.x0, r.y1)};
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
            *std::max_element(ys, ys + 4)};
}

// The full inverse of the 3 by 3 matrix; false (and `inverse` untouched) when it is singular.
inline bool Inverted(const tAffineTransform<double>& m, tAffineTransform<double>& inverse)
{
    const double det = m.m11 * (m.m22 * m.m33 - m.m23 * m.m32) - m.m12 * (m.m21 * m.m33 - m.m23 * m.m31)
                       + m.m13 * (m.m21 * m.m32 - m.m22 * m.m31);
    if (det == 0 || !std::isfinite(det))
        return false;
    tAffineTransform<double> i = m;
    i.m11 = (m.m22 * m.m33 - m.m23 * m.m32) / det;
    i.m12 = (m.m13 * m.m32 - m.m12 * m.m33) / det;
    i.m13 = (m.m12 * m.m23 - m.m13 * m.m22) / det;
    i.m21 = (m.m23 * m.m31 - m.m21 * m.m33) / det;
    i.m22 = (m.m11 * m.m33 - m.m13 * m.m31) / det;
    i.m23 = (m.m13 * m.m21 - m.m11 * m.m23) / det;
    i.m31 = (m.m21 * m.m32 - m.m22 * m.m31) / det;
    i.m32 = (m.m12 * m.m31 - m.m11 * m.m32) / det;
    i.m33 = (m.m11 * m.m22 - m.m12 * m.m21) / det;
    inverse = i;
    return true;
}

} // namespace Nurvo::GPU
