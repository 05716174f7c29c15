#pragma once

// Bilinear transform: 2 x 2 taps of the part's grid (box means when the matrix shrinks by 2 or
// more along an axis), border cells repeated, and pixels whose footprint crosses the source's
// edge mixed with the fill by the share inside. Included by the factory files only.

#include "datastorage/affine/AffineFrame_impl.h"
#include "datastorage/affine/AffineKernels_p.h"
#include "datastorage/affine/AffineTransform.h"

namespace Nurvo::DataStorage::AffineDetail {

template <class T>
class BilinearMethod
{
public:
    using Traits = SampleTraits<T>;
    static constexpr bool isolateFirst = true;
    static constexpr bool uniformStepsOnce = false;

    BilinearMethod(const tAffineTransform<double>& m, const RectT<int>& whole)
        : m_(m), whole_(whole), f_(scaleFactors(m)), w_(float(whole.x1)), h_(float(whole.y1))
    {
    }

    RectT<int> bounds(const RectT<int>& r) const { return bilinearTransformBounds(r, m_); }
    RectT<int> widen(const RectT<int>& s) const { return widenAligned(s, f_.kx, f_.ky, f_); }

    // Channel part: every pixel by its own matrix product, the fill mixed in at the edges.
    void computePart(const RectT<int>& P, const RectT<int>& E, T* tile, const DataChannel& source, T fill)
    {
        grid_.load(ColourReader(&source), 1, nullptr, E & whole_, f_, false);
        T* out[1] = {tile};
        general<1>(P, 1, &fill, out, nullptr, false, false);
    }

    // Plane part.
    void computePart(const RectT<int>& P, const RectT<int>& E, const PlaneJob<T>& job, const PlanePart<T>& part)
    {
        grid_.load(job.reader, job.n, job.sourceAlpha, E & whole_, f_, part.weighted);
        if (part.opaque && P.width() >= 2 && P.height() >= 2)
            stepped(P, job.n, part.colour);
        else
            general<0>(P, job.n, job.fill, part.colour, part.opaque ? nullptr : part.alpha, part.weighted, true);
    }

private:
    // Per-pixel path. With `alpha` (a target alpha on a part that is not opaque) the coverage
    // goes to the alpha; otherwise the colour is mixed with the fill by it. `plane` selects the
    // plane's compositing of interior pixels (sum * 1 + fill * 0) over the channel's plain sum.
    // N > 0 fixes the channel count at compile time (the channel form).
    template <int N>
    void general(const RectT<int>& P, int count, const T* fill, T* const* colour, T* alpha, bool weighted, bool plane)
    {
        const int n = N ? N : count;
        const RectT<int>& F = grid_.rect();
        const int nw = grid_.width();
        const int nh = grid_.height();
        const T* g = grid_.colour();
        const T* ga = grid_.alpha();
        const double bx = f_.kx, by = f_.ky;
        float sums[kMaxColour];
        for (int y = P.y0; y < P.y1; ++y)
            for (int x = P.x0; x < P.x1; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                const double sx = m_.m11 * cx + m_.m21 * cy + m_.m31;
                if (sx < -bx || sx > whole_.x1 + bx)
                    continue;
                const double sy = m_.m12 * cx + m_.m22 * cy + m_.m32;
                if (sy < -by || sy > whole_.y1 + by)
                    continue;
                float fx = float((sx - 0.5 - F.x0) / bx);
                float fy = float((sy - 0.5 - F.y0) / by);
                int j = int(fx);
                int k = int(fy);
                fx -= float(j);
                fy -= float(k);
                if (fx < 0.0f) {
                    fx += 1.0f;
                    --j;
                }
                if (fy < 0.0f) {
                    fy += 1.0f;
                    --k;
                }
                if (j < -1 || j > nw || k < -1 || k > nh)
                    continue;
                float w00 = (1.0f - fx) * (1.0f - fy);
                float w10 = fx * (1.0f - fy);
                float w01 = (1.0f - fx) * fy;
                float w11 = fx * fy;
                const bool interior = j >= 0 && j < nw - 1 && k >= 0 && k < nh - 1;
                const int c0 = std::clamp(j, 0, nw - 1);
                const int c1 = std::min(j + 1, nw - 1);
                const int r0 = std::clamp(k, 0, nh - 1);
                const int r1 = std::min(k + 1, nh - 1);
                const std::size_t i00 = std::size_t(r0) * std::size_t(nw) + std::size_t(c0);
                const std::size_t i10 = std::size_t(r0) * std::size_t(nw) + std::size_t(c1);
                const std::size_t i01 = std::size_t(r1) * std::size_t(nw) + std::size_t(c0);
                const std::size_t i11 = std::size_t(r1) * std::size_t(nw) + std::size_t(c1);
                float total = 1.0f;
                if (weighted) {
                    w00 *= Traits::alphaFactor(ga[i00]);
                    w10 *= Traits::alphaFactor(ga[i10]);
                    w01 *= Traits::alphaFactor(ga[i01]);
                    w11 *= Traits::alphaFactor(ga[i11]);
                    total = (((w00 + 0.0f) + w10) + w01) + w11;
                }
                for (int s = 0; s < n; ++s)
                    sums[s] = (((0.0f + w00 * float(g[i00 * n + s])) + w10 * float(g[i10 * n + s])) +
                               w01 * float(g[i01 * n + s])) +
                              w11 * float(g[i11 * n + s]);
                const float c = interior ? 1.0f : coverage(sx, sy, f_.sx, f_.sy, w_, h_);
                if (!(c > 0.0f) || !(total > 0.00001f))
                    continue;
                const std::size_t at = inTile(x, y);
                if (!plane) {
                    // Channel: interior samples as summed, edges mixed with the fill.
                    for (int s = 0; s < n; ++s)
                        colour[s][at] = Traits::storeRounded(interior ? sums[s] : fill[s] * (1.0f - c) + sums[s] * c);
                    continue;
                }
                const float tc = total * c;
                if (alpha) {
                    alpha[at] = Traits::storeRounded(tc * Traits::full);
                    for (int s = 0; s < n; ++s)
                        colour[s][at] = Traits::storeRounded(sums[s] / total);
                } else {
                    for (int s = 0; s < n; ++s)
                        colour[s][at] = Traits::storeRounded((sums[s] / total) * tc + fill[s] * (1.0f - tc));
                }
            }
    }

    // Opaque parts of at least 2 x 2 pixels: positions stepped from three matrix products, no
    // floor correction, clamping or coverage (the part's grid holds every 2 x 2 neighbourhood).
    // The common channel counts get their own loops (same arithmetic, unrolled).
    void stepped(const RectT<int>& P, int n, T* const* colour)
    {
        withChannelCount(n, [&](auto count) { steppedN<decltype(count)::value>(P, n, colour); });
    }

    template <int N>
    void steppedN(const RectT<int>& P, int count, T* const* colour)
    {
        const int n = N ? N : count;
        const RectT<int>& F = grid_.rect();
        const int nw = grid_.width();
        const int nh = grid_.height();
        const T* g = grid_.colour();
        const double bx = f_.kx, by = f_.ky;
        const SteppedPositions step(m_, P);
        double startX = step.baseX, startY = step.baseY;
        for (int y = P.y0; y < P.y1; ++y, startX += step.rowX, startY += step.rowY) {
            double px = startX, py = startY;
            for (int x = P.x0; x < P.x1; ++x, px += step.colX, py += step.colY) {
                float fx = float((px - F.x0) / bx);
                float fy = float((py - F.y0) / by);
                // Only guards the buffer against rounding: the margins keep j and k inside.
                const int j = std::clamp(int(fx), 0, nw - 2);
                const int k = std::clamp(int(fy), 0, nh - 2);
                fx -= float(j);
                fy -= float(k);
                const float w00 = (1.0f - fx) * (1.0f - fy);
                const float w10 = fx * (1.0f - fy);
                const float w01 = (1.0f - fx) * fy;
                const float w11 = fx * fy;
                const T* c00 = g + (std::size_t(k) * std::size_t(nw) + std::size_t(j)) * std::size_t(n);
                const T* c01 = c00 + std::size_t(nw) * std::size_t(n);
                const std::size_t at = inTile(x, y);
#pragma GCC unroll 4
                for (int s = 0; s < n; ++s)
                    colour[s][at] = Traits::storeRounded(
                        (((0.0f + w00 * float(c00[s])) + w10 * float(c00[n + s])) + w01 * float(c01[s])) +
                        w11 * float(c01[n + s]));
            }
        }
    }

    tAffineTransform<double> m_;
    RectT<int> whole_;
    ScaleFactors f_;
    float w_, h_;
    PartGrid<T> grid_;
};

} // namespace Nurvo::DataStorage::AffineDetail

namespace Nurvo::DataStorage {

template <class T>
bool bilinearTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                       const tAffineTransform<double>& targetToSource, ProgressData* progress, T fill)
{
    using namespace AffineDetail;
    return channelTransform<T, BilinearMethod<T>>(
        source, target, targetRect, targetToSource, progress, fill, "bilinearTransform",
        [fill](auto& method, const RectT<int>& P, const RectT<int>& E, T* tile, const DataChannel& from) {
            method.computePart(P, E, tile, from, fill);
        });
}

template <class T, class Src, class Dst, class>
EnableForPlanes<Src, Dst> bilinearTransform(const Src& source, Dst& target, const RectT<int>& targetRect,
                                            const tAffineTransform<double>& targetToSource,
                                            ProgressData* progress, const T* fill)
{
    using namespace AffineDetail;
    BilinearMethod<T> method(targetToSource, RectT<int>(source.size()));
    return planeFrame<T>(source, target, targetRect, targetToSource, progress, fill, "bilinearTransform", method);
}

} // namespace Nurvo::DataStorage
