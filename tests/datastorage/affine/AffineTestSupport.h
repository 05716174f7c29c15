#pragma once

// Fixtures and dense reference models for the affine transform tests: channels and planes made
// from plain vectors, matrices, and per-pixel models of nearest, bilinear and bicubic sampling
// written straight from the formulas over one global (box-reduced) image, in double precision.

#include "base/tAffineTransform.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/DenseChannelFixture.h"
#include "datastorage/pixel/SampleTypes.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

namespace AffineTest {

using namespace Nurvo::DataStorage;
using Matrix = Nurvo::tAffineTransform<double>;

// Tolerance of a model value against a stored sample: one step for integers (rounding of the
// float arithmetic), a little float noise for float.
template <class T>
constexpr double toleranceOf()
{
    return std::is_same_v<T, float> ? 2e-4 : 1.0;
}

// A dense image of one channel as doubles in the sample's own scale.
struct Dense
{
    int w = 0, h = 0;
    std::vector<double> v;
    double at(int x, int y) const { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

template <class T>
Dense toDense(int w, int h, const std::vector<T>& values)
{
    Dense d{w, h, {}};
    d.v.assign(values.begin(), values.end());
    return d;
}

template <class T>
DataChannel channelOf(int w, int h, const std::vector<T>& values)
{
    return NurvoTest::denseChannel<T>(w, h, values, channelTypeOf<T>());
}

template <class T>
std::vector<T> samplesOf(const DataChannel& c)
{
    std::vector<T> out(std::size_t(c.width()) * std::size_t(c.height()));
    getData(c, RectT<int>(c.size()), out.data(), unsigned(c.width() * sizeof(T)));
    return out;
}

template <class T>
DataChannel constantChannel(int w, int h, T value)
{
    DataChannel c(SizeT<int>(w, h), channelTypeOf<T>());
    c.fillRect(RectT<int>(c.size()), &value);
    return c;
}

// Noise in the type's range, seeded.
template <class T>
std::vector<T> noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<T> out(std::size_t(w) * std::size_t(h));
    for (T& s : out) {
        if constexpr (std::is_same_v<T, float>)
            s = float(rng() % 10001) / 10000.0f;
        else
            s = T(rng() % (unsigned(sampleFullScale<T>()) + 1));
    }
    return out;
}

// A smooth photo-like pattern in the type's range.
template <class T>
std::vector<T> smooth(int w, int h)
{
    std::vector<T> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v = 0.5 + 0.25 * std::sin(x / 7.0) * std::cos(y / 9.0) + 0.15 * std::sin((x + 2.0 * y) / 13.0);
            if constexpr (std::is_same_v<T, float>)
                out[std::size_t(y) * w + x] = float(v);
            else
                out[std::size_t(y) * w + x] = T(std::lround(v * sampleFullScale<T>()));
        }
    return out;
}

inline Matrix translation(double dx, double dy)
{
    return Matrix(1, 0, 0, 1, dx, dy);
}

inline Matrix scaling(double sx, double sy, double dx = 0, double dy = 0)
{
    return Matrix(sx, 0, 0, sy, dx, dy);
}

// Maps a target point to the source by rotating it by `degrees` about (cx, cy), then scaling by
// `scale` about the same point (scale > 1 shrinks the image).
inline Matrix rotation(double degrees, double cx, double cy, double scale = 1.0)
{
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a) * scale, s = std::sin(a) * scale;
    // Row-vector form: x' = x*m11 + y*m21 + m31.
    Matrix m(c, s, -s, c, 0, 0);
    m.m31 = cx - (cx * m.m11 + cy * m.m21);
    m.m32 = cy - (cx * m.m12 + cy * m.m22);
    return m;
}

inline Matrix inverse(const Matrix& m)
{
    const double det = m.m11 * m.m22 - m.m12 * m.m21;
    Matrix r(m.m22 / det, -m.m12 / det, -m.m21 / det, m.m11 / det, 0, 0);
    r.m31 = -(m.m31 * r.m11 + m.m32 * r.m21);
    r.m32 = -(m.m31 * r.m12 + m.m32 * r.m22);
    return r;
}

// The image the bilinear and bicubic methods sample: box means over kx x ky boxes starting at
// the origin, partial at the far edges; integer means truncate.
inline Dense boxReduced(const Dense& d, int kx, int ky, bool truncate)
{
    Dense r;
    r.w = (d.w + kx - 1) / kx;
    r.h = (d.h + ky - 1) / ky;
    r.v.resize(std::size_t(r.w) * std::size_t(r.h));
    for (int v = 0; v < r.h; ++v)
        for (int u = 0; u < r.w; ++u) {
            double sum = 0;
            int count = 0;
            for (int y = v * ky; y < std::min(d.h, v * ky + ky); ++y)
                for (int x = u * kx; x < std::min(d.w, u * kx + kx); ++x, ++count)
                    sum += d.at(x, y);
            r.v[std::size_t(v) * r.w + u] = truncate ? std::floor(sum / count) : sum / count;
        }
    return r;
}

struct Scales
{
    double sx, sy;
    int kx, ky;
};

inline Scales scalesOf(const Matrix& m)
{
    Scales s;
    s.sx = std::sqrt(m.m11 * m.m11 + m.m12 * m.m12);
    s.sy = std::sqrt(m.m21 * m.m21 + m.m22 * m.m22);
    s.kx = std::max(1, int(s.sx));
    s.ky = std::max(1, int(s.sy));
    return s;
}

// Share of a footprint of len source pixels centred at p inside [0, size].
inline double inside(double p, double len, double size)
{
    double u = 0;
    if (p - len / 2 < 0)
        u = -(p - len / 2) / len;
    if (p + len / 2 > size)
        u = (p + len / 2 - size) / len;
    return std::clamp(1.0 - u, 0.0, 1.0);
}

// A model sample: whether the pixel is written, and its value before storing.
struct ModelValue
{
    bool written = false;
    double value = 0;
};

inline double keys(double d)
{
    d = std::fabs(d);
    if (d < 1)
        return 1.25 * d * d * d - 2.25 * d * d + 1;
    if (d < 2)
        return -0.75 * d * d * d + 3.75 * d * d - 6 * d + 3;
    return 0;
}

// Channel models of one target pixel (x, y). `reduced` is boxReduced(source, kx, ky).
inline ModelValue nearestModel(const Dense& src, const Matrix& m, int x, int y)
{
    const double sx = m.mapX(x + 0.5, y + 0.5), sy = m.mapY(x + 0.5, y + 0.5);
    if (!(sx > -1 && sx < src.w && sy > -1 && sy < src.h))
        return {};
    return {true, src.at(int(sx), int(sy))};
}

inline ModelValue bilinearModel(const Dense& src, const Dense& reduced, const Matrix& m, int x, int y, double fill)
{
    const Scales s = scalesOf(m);
    const double sx = m.m11 * (x + 0.5) + m.m21 * (y + 0.5) + m.m31;
    const double sy = m.m12 * (x + 0.5) + m.m22 * (y + 0.5) + m.m32;
    if (sx < -s.kx || sx > src.w + s.kx || sy < -s.ky || sy > src.h + s.ky)
        return {};
    const double gx = (sx - 0.5) / s.kx, gy = (sy - 0.5) / s.ky;
    const int j = int(std::floor(gx)), k = int(std::floor(gy));
    if (j < -1 || j > reduced.w || k < -1 || k > reduced.h)
        return {};
    const double fx = gx - j, fy = gy - k;
    const auto cell = [&](int u, int v) {
        return reduced.at(std::clamp(u, 0, reduced.w - 1), std::clamp(v, 0, reduced.h - 1));
    };
    const double sum = (1 - fx) * (1 - fy) * cell(j, k) + fx * (1 - fy) * cell(j + 1, k) +
                       (1 - fx) * fy * cell(j, k + 1) + fx * fy * cell(j + 1, k + 1);
    const bool interior = j >= 0 && j < reduced.w - 1 && k >= 0 && k < reduced.h - 1;
    const double c = interior ? 1.0 : inside(sx, s.sx, src.w) * inside(sy, s.sy, src.h);
    if (c <= 0)
        return {};
    return {true, sum * c + fill * (1 - c)};
}

inline ModelValue bicubicModel(const Dense& src, const Dense& reduced, const Matrix& m, int x, int y, double fill)
{
    const Scales s = scalesOf(m);
    const double sx = m.m11 * (x + 0.5) + m.m21 * (y + 0.5) + m.m31;
    const double sy = m.m12 * (x + 0.5) + m.m22 * (y + 0.5) + m.m32;
    if (sx < -s.kx || sx > src.w + s.kx || sy < -s.ky || sy > src.h + s.ky)
        return {};
    const double gx = (sx - 0.5) / s.kx, gy = (sy - 0.5) / s.ky;
    const int n = int(std::floor(gx)), l = int(std::floor(gy));
    if (n < -1 || n > reduced.w || l < -1 || l > reduced.h)
        return {};
    double sum = 0;
    for (int i = -1; i <= 2; ++i)
        for (int j = -1; j <= 2; ++j)
            sum += keys(gx - (n + j)) * keys(gy - (l + i)) *
                   reduced.at(std::clamp(n + j, 0, reduced.w - 1), std::clamp(l + i, 0, reduced.h - 1));
    const bool interior = n >= 1 && n < reduced.w - 2 && l >= 1 && l < reduced.h - 2;
    const double c = interior ? 1.0 : inside(sx, s.sx, src.w) * inside(sy, s.sy, src.h);
    return {true, sum * c + fill * (1 - c)};
}

// Stored form of a model value: integers rounded and clamped, float as is or clamped.
template <class T>
double stored(double v, bool clampFloat)
{
    if constexpr (std::is_same_v<T, float>)
        return clampFloat ? std::clamp(v, 0.0, 1.0) : v;
    else
        return std::clamp(std::floor(v + 0.5), 0.0, sampleFullScale<T>());
}

// A plane of the given colour channels (and Alpha when alpha is not empty) from dense values.
template <class T>
PixelPlane planeOf(int w, int h, const std::vector<Channel>& ids, const std::vector<std::vector<T>>& colour,
                   const std::vector<T>& alpha)
{
    ChannelSet set;
    for (Channel id : ids)
        set.addChannel(id);
    if (!alpha.empty())
        set.addChannel(Alpha);
    PixelPlane plane(set, channelTypeOf<T>(), SizeT<int>(w, h), nullptr);
    const RectT<int> whole(0, 0, w, h);
    for (std::size_t i = 0; i < ids.size(); ++i)
        setData(*plane.channelReadWrite(ids[i]), whole, colour[i].data(), unsigned(w * sizeof(T)));
    if (!alpha.empty())
        setData(*plane.channelReadWrite(Alpha), whole, alpha.data(), unsigned(w * sizeof(T)));
    return plane;
}

template <class T>
std::vector<T> samplesOf(const PixelPlane& plane, Channel id)
{
    return samplesOf<T>(*plane.channelReadOnly(id));
}

} // namespace AffineTest
