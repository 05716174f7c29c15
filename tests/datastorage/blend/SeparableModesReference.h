#pragma once

// The separable blend modes of W3C Compositing and Blending Level 1 in double precision, the
// independent reference of the layer-mode operators: the top colour Cs with alpha as (already
// times the opacity) composited over the bottom colour Cb with alpha ab,
//   Co = min(1, ((1 - ab) as Cs + (1 - as) ab Cb + ab as B(Cb, Cs)) / ar),  ar = ab + as - ab as,
// the bottom colour where ar is 0. Complemented data runs on 1 - C in and out. A mode is its
// blend function B.

#include <algorithm>
#include <cmath>

namespace ModesReference {

using BlendFunction = double (*)(double cb, double cs);

inline double darken(double cb, double cs) { return std::min(cb, cs); }
inline double multiply(double cb, double cs) { return cb * cs; }
inline double lighten(double cb, double cs) { return std::max(cb, cs); }
inline double screen(double cb, double cs) { return cb + cs - cb * cs; }
inline double colorBurn(double cb, double cs)
{
    return cb == 1.0 ? 1.0 : cs == 0.0 ? 0.0 : 1.0 - std::min(1.0, (1.0 - cb) / cs);
}
inline double colorDodge(double cb, double cs)
{
    return cb == 0.0 ? 0.0 : cs == 1.0 ? 1.0 : std::min(1.0, cb / (1.0 - cs));
}
// Linear Dodge, which Level 1 lacks: the sum held at full intensity.
inline double linearDodge(double cb, double cs) { return std::min(1.0, cb + cs); }
inline double hardLight(double cb, double cs) { return cs <= 0.5 ? multiply(cb, 2.0 * cs) : screen(cb, 2.0 * cs - 1.0); }
inline double overlay(double cb, double cs) { return hardLight(cs, cb); }
inline double softLight(double cb, double cs)
{
    if (cs <= 0.5)
        return cb - (1.0 - 2.0 * cs) * cb * (1.0 - cb);
    const double d = cb <= 0.25 ? ((16.0 * cb - 12.0) * cb + 4.0) * cb : std::sqrt(cb);
    return cb + (2.0 * cs - 1.0) * (d - cb);
}
inline double difference(double cb, double cs) { return std::fabs(cb - cs); }
inline double exclusion(double cb, double cs) { return cb + cs - 2.0 * cb * cs; }
// Subtract and Divide are not in Level 1; their usual definitions.
inline double subtract(double cb, double cs) { return std::max(0.0, cb - cs); }
inline double divide(double cb, double cs) { return cb >= cs ? 1.0 : cb / cs; }

struct Composite
{
    double colour;
    double alpha;
};

// cbIn and csIn are the colours as the operator reads them: already complemented by the caller
// where the data is subtractive (the integer samples complement as integers), and `inverted`
// then complements the composite on the way out.
inline Composite separable(BlendFunction b, double cbIn, double ab, double csIn, double as, bool inverted)
{
    const double ar = ab + as - ab * as;
    double co = cbIn;
    if (ar != 0.0)
        co = std::min(1.0, ((1.0 - ab) * as * csIn + (1.0 - as) * ab * cbIn + ab * as * b(cbIn, csIn)) / ar);
    return {inverted ? 1.0 - co : co, ar};
}

} // namespace ModesReference
