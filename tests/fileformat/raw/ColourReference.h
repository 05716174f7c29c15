#pragma once

// Reference colour maths of the RAW tests, in long double and written from the published
// formulas, independent of the code under test.
#include "base/MatrixDynamic.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace ColourReference {

using L3 = std::array<std::array<long double, 3>, 3>;
using XY = std::pair<double, double>;

inline L3 toL3(const Nurvo::MatrixDynamic<double>& m)
{
    L3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m(i, j);
    return r;
}

inline L3 mul(const L3& a, const L3& b)
{
    L3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

// The adjugate over the determinant; cofactor (j, i) by cyclic indices.
inline L3 inverse(const L3& a)
{
    const long double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                            a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                            a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    L3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int r1 = (j + 1) % 3, r2 = (j + 2) % 3, c1 = (i + 1) % 3, c2 = (i + 2) % 3;
            r[i][j] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
        }
    return r;
}

// XYZ with Y = 1 of a chromaticity.
inline std::array<long double, 3> xyz(const XY& w)
{
    return {w.first / (long double)w.second, 1.0L, (1.0L - w.first - w.second) / w.second};
}

// Bradford chromatic adaptation from colours under w1 to colours under w2:
// B^-1 diag(B w2 / B w1) B.
inline L3 bradford(const XY& w1, const XY& w2)
{
    const L3 b = {{{0.8951L, 0.2664L, -0.1614L}, {-0.7502L, 1.7135L, 0.0367L}, {0.0389L, -0.0685L, 1.0296L}}};
    const auto s = xyz(w1), d = xyz(w2);
    L3 scale{};
    for (int i = 0; i < 3; ++i) {
        long double cs = 0, cd = 0;
        for (int k = 0; k < 3; ++k) {
            cs += b[i][k] * s[size_t(k)];
            cd += b[i][k] * d[size_t(k)];
        }
        scale[i][i] = cd / cs;
    }
    return mul(inverse(b), mul(scale, b));
}

// RGB to XYZ of three primaries and a white (columns: the primaries scaled so that RGB 1, 1, 1
// is the white with Y = 1).
inline L3 primariesToXYZ(const XY& r, const XY& g, const XY& b, const XY& white)
{
    const auto pr = xyz(r), pg = xyz(g), pb = xyz(b), w = xyz(white);
    const L3 p = {{{pr[0], pg[0], pb[0]}, {pr[1], pg[1], pb[1]}, {pr[2], pg[2], pb[2]}}};
    const L3 inv = inverse(p);
    L3 out{};
    for (int j = 0; j < 3; ++j) {
        long double sj = 0;
        for (int k = 0; k < 3; ++k)
            sj += inv[j][k] * w[size_t(k)];
        for (int i = 0; i < 3; ++i)
            out[i][j] = p[i][j] * sj;
    }
    return out;
}

const XY kPcsWhiteXY = {0.3457, 0.3585};

// ROMM RGB (ProPhoto), white D50: linear ProPhoto to PCS.
inline L3 proPhotoToPcs()
{
    return primariesToXYZ({0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}, kPcsWhiteXY);
}

// IEC 61966-2-1 primaries under D65, adapted to the PCS white by Bradford: linear sRGB to PCS.
inline L3 sRgbToPcs()
{
    const XY d65 = {0.3127, 0.3290};
    return mul(bradford(d65, kPcsWhiteXY), primariesToXYZ({0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, d65));
}

inline std::array<long double, 3> transform(const L3& m, const std::array<long double, 3>& v)
{
    std::array<long double, 3> r{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            r[size_t(i)] += m[i][k] * v[size_t(k)];
    return r;
}

inline Nurvo::MatrixDynamic<double> identity(int n)
{
    Nurvo::MatrixDynamic<double> m;
    m.MakeUnit({n, n});
    return m;
}

// The text of the MatrixError the call raises, or "" when it raises none.
inline std::string errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Nurvo::MatrixError& e) {
        return e.what();
    }
    return {};
}

} // namespace ColourReference
