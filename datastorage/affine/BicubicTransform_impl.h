#pragma once

// Bicubic transform: 4 x 4 taps of the part's grid (box means when the matrix shrinks by 2 or
// more along an axis) weighted by Keys' kernel (a = -0.75); taps clamped at the grid's border
// and the result faded toward the fill by the footprint's share outside the source. Planes
// average colour with alpha as weight and composite over the fill colours where the target has
// no alpha. Included by the factory files only.

#include "datastorage/affine/AffineFrame_impl.h"
#include "datastorage/affine/AffineKernels_p.h"
#include "datastorage/affine/AffineTransform.h"
#include "datastorage/affine/BicubicRow_p.h"
#include "base/InstructionTraits.h"

#include <cstdint>
#include <cstring>

namespace Nurvo::DataStorage::AffineDetail {

template <class T>
class BicubicMethod
{
public:
    using Traits = SampleTraits<T>;
    static constexpr bool isolateFirst = true;
    static constexpr bool uniformStepsOnce = true;

    BicubicMethod(const tAffineTransform<double>& m, const RectT<int>& whole)
        : m_(m), whole_(whole), f_(scaleFactors(m)), w_(float(whole.x1)), h_(float(whole.y1)),
          sse2_(Simd::InstructionTraits::Current() >= Simd::InstructionSetSse2)
    {
    }

    RectT<int> bounds(const RectT<int>& r) const { return bicubicTransformBounds(r, m_); }
    // Two grid samples on every side.
    RectT<int> widen(const RectT<int>& s) const { return widenAligned(s, 2 * f_.kx, 2 * f_.ky, f_); }

    // Channel part.
    void computePart(const RectT<int>& P, const RectT<int>& E, T* tile, const DataChannel& source, T fill, bool clamp)
    {
        grid_.load(ColourReader(&source), 1, nullptr, E & whole_, f_, false);
        const int gw = grid_.width();
        const int gh = grid_.height();
        const T* g = grid_.colour();
        Tap tap;
        for (int y = P.y0; y < P.y1; ++y)
            for (int x = P.x0; x < P.x1; ++x) {
                if (!locate(x, y, tap))
                    continue;
                float sum = 0.0f;
                if (tap.n >= 1 && tap.n < gw - 2 && tap.l >= 1 && tap.l < gh - 2) {
                    const T* row = g + std::size_t(tap.l - 1) * std::size_t(gw) + std::size_t(tap.n - 1);
                    for (int i = 0; i < 4; ++i, row += gw)
                        for (int j = 0; j < 4; ++j)
                            sum += float(row[j]) * (tap.wx[j] * tap.wy[i]);
                    tile[inTile(x, y)] = Traits::storeClamped(sum, clamp);
                    continue;
                }
                for (int i = 0; i < 4; ++i) {
                    const std::size_t row = std::size_t(std::clamp(tap.l - 1 + i, 0, gh - 1)) * std::size_t(gw);
                    for (int j = 0; j < 4; ++j)
                        sum += float(g[row + std::size_t(std::clamp(tap.n - 1 + j, 0, gw - 1))]) *
                               (tap.wx[j] * tap.wy[i]);
                }
                const float c = coverage(tap.sx, tap.sy, f_.sx, f_.sy, w_, h_);
                tile[inTile(x, y)] = Traits::storeClamped(sum * c + fill * (1.0f - c), clamp);
            }
    }

    // Plane part.
    void computePart(const RectT<int>& P, const RectT<int>& E, const PlaneJob<T>& job, const PlanePart<T>& part)
    {
        grid_.load(job.reader, job.n, job.sourceAlpha, E & whole_, f_, part.weighted);
        if (part.opaque && P.width() >= 3 && P.height() >= 3)
            stepped(P, job.n, part.colour);
        else
            general(P, job, part);
    }

private:
    // A pixel's grid position: n, l the tap origins (floor), the weights, the source position.
    struct Tap
    {
        double sx, sy;
        int n, l;
        float wx[4], wy[4];
    };

    // False for a pixel out of reach or whose taps miss the grid: it keeps the pre-fill.
    bool locate(int x, int y, Tap& tap) const
    {
        const double cx = x + 0.5, cy = y + 0.5;
        tap.sx = m_.m11 * cx + m_.m21 * cy + m_.m31;
        tap.sy = m_.m12 * cx + m_.m22 * cy + m_.m32;
        if (tap.sx < -f_.kx || tap.sx > whole_.x1 + f_.kx || tap.sy < -f_.ky || tap.sy > whole_.y1 + f_.ky)
            return false;
        const RectT<int>& F = grid_.rect();
        float gx = float((tap.sx - 0.5 - F.x0) / f_.kx);
        float gy = float((tap.sy - 0.5 - F.y0) / f_.ky);
        tap.n = int(gx);
        tap.l = int(gy);
        gx -= float(tap.n);
        gy -= float(tap.l);
        if (gx < 0.0f) {
            gx += 1.0f;
            --tap.n;
        }
        if (gy < 0.0f) {
            gy += 1.0f;
            --tap.l;
        }
        if (tap.n < -1 || tap.n > grid_.width() || tap.l < -1 || tap.l > grid_.height())
            return false;
        cubicWeights(gx, tap.wx);
        cubicWeights(gy, tap.wy);
        return true;
    }

    // Per-pixel path of planes: taps weighted by alpha when the part is, normalised by the
    // weight total v, composited over the fill (or given their own alpha) by c * min(1, v).
    void general(const RectT<int>& P, const PlaneJob<T>& job, const PlanePart<T>& part)
    {
        const int gw = grid_.width();
        const int gh = grid_.height();
        const int n = job.n;
        const T* g = grid_.colour();
        const T* ga = grid_.alpha();
        float sums[kMaxColour];
        Tap tap;
        for (int y = P.y0; y < P.y1; ++y)
            for (int x = P.x0; x < P.x1; ++x) {
                if (!locate(x, y, tap))
                    continue;
                const bool interior = tap.n >= 1 && tap.n < gw - 2 && tap.l >= 1 && tap.l < gh - 2;
                std::fill(sums, sums + n, 0.0f);
                float v = 0.0f;
                for (int i = 0; i < 4; ++i) {
                    const std::size_t row = std::size_t(std::clamp(tap.l - 1 + i, 0, gh - 1)) * std::size_t(gw);
                    for (int j = 0; j < 4; ++j) {
                        const std::size_t at = row + std::size_t(std::clamp(tap.n - 1 + j, 0, gw - 1));
                        float weight = tap.wx[j] * tap.wy[i];
                        if (part.weighted)
                            weight *= Traits::alphaFactor(ga[at]);
                        for (int s = 0; s < n; ++s)
                            sums[s] += float(g[at * std::size_t(n) + std::size_t(s)]) * weight;
                        v += weight;
                    }
                }
                float c = 1.0f;
                if (interior) {
                    if (!part.weighted)
                        v = 1.0f;
                } else {
                    c = coverage(tap.sx, tap.sy, f_.sx, f_.sy, w_, h_);
                    if (c == 0.0f)
                        continue;
                }
                if (!(v >= 0.00001f))
                    continue;
                const float t = c * std::min(1.0f, v);
                const std::size_t at = inTile(x, y);
                if (part.opaque || !part.alpha) {
                    for (int s = 0; s < n; ++s)
                        part.colour[s][at] = Traits::storeClamped((sums[s] / v) * t + job.fill[s] * (1.0f - t), true);
                } else {
                    part.alpha[at] = Traits::storeClamped(t * Traits::full, true);
                    for (int s = 0; s < n; ++s)
                        part.colour[s][at] = Traits::storeClamped(sums[s] / v, true);
                }
            }
    }

    // Opaque parts of at least 3 x 3 pixels: positions stepped from three matrix products; the
    // margins keep all 16 taps inside the grid, so no clamping and no fade. The common channel
    // counts get their own loops (same arithmetic, unrolled).
    void stepped(const RectT<int>& P, int n, T* const* colour)
    {
        if (sse2_ && n <= 4)
            return steppedSse2(P, n, colour);
        withChannelCount(n, [&](auto count) { steppedN<decltype(count)::value>(P, n, colour); });
    }

    template <int N>
    void steppedN(const RectT<int>& P, int count, T* const* colour)
    {
        const int n = N ? N : count;
        const RectT<int>& F = grid_.rect();
        const int gw = grid_.width();
        const int gh = grid_.height();
        const T* g = grid_.colour();
        const double kx = f_.kx, ky = f_.ky;
        const SteppedPositions step(m_, P);
        const std::size_t rowStride = std::size_t(gw) * std::size_t(n);
        float wx[4], wy[4], weights[16], sums[kMaxColour];
        double startX = step.baseX, startY = step.baseY;
        for (int y = P.y0; y < P.y1; ++y, startX += step.rowX, startY += step.rowY) {
            double px = startX, py = startY;
            for (int x = P.x0; x < P.x1; ++x, px += step.colX, py += step.colY) {
                float gx = float((px - F.x0) / kx);
                float gy = float((py - F.y0) / ky);
                // Only guards the buffer against rounding: the margins keep the taps inside.
                const int nn = std::clamp(int(gx), 1, gw - 3);
                const int l = std::clamp(int(gy), 1, gh - 3);
                cubicWeights(gx - float(nn), wx);
                cubicWeights(gy - float(l), wy);
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                        weights[i * 4 + j] = wx[j] * wy[i];
                const T* row = g + std::size_t(l - 1) * rowStride + std::size_t(nn - 1) * std::size_t(n);
                const std::size_t at = inTile(x, y);
                if constexpr (N > 0) {
                    // Unrolled so that the sums stay in registers.
                    float acc[N > 0 ? N : 1] = {};
#pragma GCC unroll 4
                    for (int i = 0; i < 4; ++i, row += rowStride)
#pragma GCC unroll 4
                        for (int j = 0; j < 4; ++j)
#pragma GCC unroll 4
                            for (int s = 0; s < N; ++s)
                                acc[s] += float(row[j * N + s]) * weights[i * 4 + j];
#pragma GCC unroll 4
                    for (int s = 0; s < N; ++s)
                        colour[s][at] = Traits::storeClamped(acc[s], true);
                } else {
                    for (int s = 0; s < n; ++s)
                        sums[s] = 0.0f;
                    for (int i = 0; i < 4; ++i, row += rowStride)
                        for (int j = 0; j < 4; ++j)
                            for (int s = 0; s < n; ++s)
                                sums[s] += float(row[j * n + s]) * weights[i * 4 + j];
                    for (int s = 0; s < n; ++s)
                        colour[s][at] = Traits::storeClamped(sums[s], true);
                }
            }
        }
    }

    // The stepped path with up to four channels in the lanes of one register; the same sums as
    // steppedN, rounded and clamped by the same rule.
    void steppedSse2(const RectT<int>& P, int n, T* const* colour)
    {
        withChannelCount(n, [&](auto count) { steppedSse2N<decltype(count)::value>(P, n, colour); });
    }

    template <int N>
    void steppedSse2N(const RectT<int>& P, int count, T* const* colour)
    {
        const int n = N ? N : count;
        const int gw = grid_.width();
        const int gh = grid_.height();
        const std::size_t cells = std::size_t(gw) * std::size_t(gh);
        lanes_.resize(cells * 4);
        const T* g = grid_.colour();
        float* lanes = lanes_.data();
        for (std::size_t i = 0; i < cells; ++i, g += n, lanes += 4) {
            const float pixel[4] = {float(g[0]), n > 1 ? float(g[1]) : 0.0f, n > 2 ? float(g[2]) : 0.0f,
                                    n > 3 ? float(g[3]) : 0.0f};
            std::memcpy(lanes, pixel, sizeof pixel);
        }
        const int width = P.width();
        results_.resize(std::size_t(width) * 4);
        const RectT<int>& F = grid_.rect();
        const SteppedPositions step(m_, P);
        SteppedRow row{step.baseX, step.baseY, step.colX, step.colY, double(F.x0), double(F.y0),
                       double(f_.kx), double(f_.ky), float(Traits::full), !Traits::isFloat};
        for (int y = P.y0; y < P.y1; ++y, row.x += step.rowX, row.y += step.rowY) {
            bicubicSteppedRowSse2(lanes_.data(), gw, gh, row, width, results_.data());
            const std::size_t at = inTile(P.x0, y);
            // Held in a local: 8-bit stores may alias the vector's own pointer.
            const std::uint32_t* results = results_.data();
            for (int s = 0; s < n; ++s) {
                T* out = colour[s] + at;
                for (int x = 0; x < width; ++x)
                    out[x] = stored(results[std::size_t(x) * 4 + std::size_t(s)]);
            }
        }
    }

    // A result of the kernel: an int32 holding the integer sample, or a float's bits.
    static T stored(std::uint32_t bits)
    {
        if constexpr (Traits::isFloat) {
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        } else {
            return T(bits);
        }
    }

    tAffineTransform<double> m_;
    RectT<int> whole_;
    ScaleFactors f_;
    float w_, h_;
    bool sse2_;
    PartGrid<T> grid_;
    std::vector<float> lanes_;
    std::vector<std::uint32_t> results_;
};

} // namespace Nurvo::DataStorage::AffineDetail

namespace Nurvo::DataStorage {

template <class T>
bool bicubicTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                      const tAffineTransform<double>& targetToSource, ProgressData* progress, T fill, bool clamp)
{
    using namespace AffineDetail;
    return channelTransform<T, BicubicMethod<T>>(
        source, target, targetRect, targetToSource, progress, fill, "bicubicTransform",
        [fill, clamp](auto& method, const RectT<int>& P, const RectT<int>& E, T* tile, const DataChannel& from) {
            method.computePart(P, E, tile, from, fill, clamp);
        });
}

template <class T, class Src, class Dst>
EnableForPlanes<Src, Dst> bicubicTransform(const Src& source, Dst& target, const RectT<int>& targetRect,
                                           const tAffineTransform<double>& targetToSource,
                                           ProgressData* progress, const T* fill)
{
    using namespace AffineDetail;
    BicubicMethod<T> method(targetToSource, RectT<int>(source.size()));
    return planeFrame<T>(source, target, targetRect, targetToSource, progress, fill, "bicubicTransform", method);
}

} // namespace Nurvo::DataStorage
