#pragma once

// Nearest-neighbour transform: every target pixel takes the one source pixel under the source
// position of its centre, truncated toward zero (so the source reaches from -1 to its width).
// Positions are running sums along rows and columns. Included by the factory files only.

#include "datastorage/affine/AffineFrame_impl.h"
#include "datastorage/affine/AffineTransform.h"

namespace Nurvo::DataStorage::AffineDetail {

// A part's source rectangle of more pixels than this is sampled through read cursors instead of
// being copied: nearest reads one pixel per target pixel, so a strong shrink must not copy the
// whole (mostly skipped) area.
constexpr long long kNearestCopyLimit = 1LL << 18;

template <class T>
class NearestMethod
{
public:
    static constexpr bool isolateFirst = false;
    static constexpr bool uniformStepsOnce = true;

    NearestMethod(const tAffineTransform<double>& m, const RectT<int>& whole) : m_(m), whole_(whole) {}

    RectT<int> bounds(const RectT<int>& r) const { return nearestTransformBounds(r, m_); }
    RectT<int> widen(const RectT<int>& s) const { return {s.x0 - 1, s.y0 - 1, s.x1 + 1, s.y1 + 1}; }

    // Channel part.
    void computePart(const RectT<int>& P, const RectT<int>& E, T* tile, const DataChannel& source)
    {
        const RectT<int> F = E & whole_;
        if (area(F) <= kNearestCopyLimit) {
            grid_.load(ColourReader(&source), 1, nullptr, F, ScaleFactors(), false);
            const T* g = grid_.colour();
            const std::size_t fw = std::size_t(F.width());
            walk(P, F, [&](int x, int y, int col, int row) {
                tile[inTile(x, y)] = g[std::size_t(row - F.y0) * fw + std::size_t(col - F.x0)];
            });
        } else {
            DataChannel::TileReadOnly reader(&source, -1);
            walk(P, F, [&](int x, int y, int col, int row) {
                tile[inTile(x, y)] = sampleThrough(reader, col, row);
            });
        }
    }

    // Plane part.
    void computePart(const RectT<int>& P, const RectT<int>& E, const PlaneJob<T>& job, const PlanePart<T>& part)
    {
        const RectT<int> F = E & whole_;
        const int n = job.n;
        T samples[kMaxColour];
        if (area(F) <= kNearestCopyLimit) {
            grid_.load(job.reader, n, job.sourceAlpha, F, ScaleFactors(), part.weighted);
            const T* g = grid_.colour();
            const T* alpha = grid_.alpha();
            const std::size_t fw = std::size_t(F.width());
            walk(P, F, [&](int x, int y, int col, int row) {
                const std::size_t at = std::size_t(row - F.y0) * fw + std::size_t(col - F.x0);
                put(job, part, inTile(x, y), g + at * std::size_t(n), part.weighted ? alpha[at] : SampleTraits<T>::full);
            });
        } else {
            std::vector<DataChannel::TileReadOnly> readers;
            readers.reserve(std::size_t(n));
            for (int k = 0; k < n; ++k)
                readers.emplace_back(job.sourceColour[k], -1);
            DataChannel::TileReadOnly alphaReader(part.weighted ? job.sourceAlpha : nullptr, -1);
            walk(P, F, [&](int x, int y, int col, int row) {
                for (int k = 0; k < n; ++k)
                    samples[k] = sampleThrough(readers[std::size_t(k)], col, row);
                const T a = part.weighted ? sampleThrough(alphaReader, col, row) : SampleTraits<T>::full;
                put(job, part, inTile(x, y), samples, a);
            });
        }
    }

private:
    // Calls visit(x, y, col, row) for every pixel of P whose source pixel lies in F.
    template <class Visit>
    void walk(const RectT<int>& P, const RectT<int>& F, Visit&& visit) const
    {
        const int n = P.width();
        const int rows = P.height();
        const double cx0 = P.x0 + 0.5, cy0 = P.y0 + 0.5;
        const double qx = m_.mapX(cx0, cy0), qy = m_.mapY(cx0, cy0);
        double colX = 0, colY = 0, rowX = 0, rowY = 0;
        if (n >= 2) {
            const double ex = P.x1 - 1 + 0.5;
            colX = (m_.mapX(ex, cy0) - qx) / (n - 1);
            colY = (m_.mapY(ex, cy0) - qy) / (n - 1);
        }
        if (rows >= 2) {
            const double ey = P.y1 - 1 + 0.5;
            rowX = (m_.mapX(cx0, ey) - qx) / (rows - 1);
            rowY = (m_.mapY(cx0, ey) - qy) / (rows - 1);
        }
        double startX = qx, startY = qy;
        for (int y = P.y0; y < P.y1; ++y, startX += rowX, startY += rowY) {
            double sx = startX, sy = startY;
            for (int x = P.x0; x < P.x1; ++x, sx += colX, sy += colY) {
                // Truncation toward zero: (-1, 0) still takes column 0.
                if (!(sx > -1.0 && sx < double(F.x1) && sy > -1.0 && sy < double(F.y1)))
                    continue;
                const int col = int(sx);
                const int row = int(sy);
                if (col >= F.x0 && row >= F.y0)
                    visit(x, y, col, row);
            }
        }
    }

    static T sampleThrough(DataChannel::TileReadOnly& reader, int col, int row)
    {
        const int index = reader.channel()->tileIndex(col >> TileShift, row >> TileShift);
        if (index != reader.index())
            reader.switchTo(index);
        return static_cast<const T*>(reader.data())[inTile(col, row)];
    }

    // The plane rule for one pixel: s the n colour samples, a the source alpha (full when not
    // in use or the part is opaque).
    static void put(const PlaneJob<T>& job, const PlanePart<T>& part, std::size_t at, const T* s, T a)
    {
        const int n = job.n;
        if (part.opaque || (a == SampleTraits<T>::full && !part.alpha)) {
            for (int k = 0; k < n; ++k)
                part.colour[k][at] = s[k];
            return;
        }
        if (a == T(0))
            return;
        if (part.alpha) {
            part.alpha[at] = a;
            for (int k = 0; k < n; ++k)
                part.colour[k][at] = s[k];
            return;
        }
        for (int k = 0; k < n; ++k)
            part.colour[k][at] = over(s[k], a, job.fill[k]);
    }

    // s over f by alpha a: integer with the quotient rounded down, float in single precision.
    static T over(T s, T a, T f)
    {
        if constexpr (SampleTraits<T>::isFloat) {
            return s * a + f * (1.0f - a);
        } else {
            constexpr std::uint64_t full = SampleTraits<T>::full;
            return T((std::uint64_t(f) * (full - a) + std::uint64_t(s) * a) / full);
        }
    }

    tAffineTransform<double> m_;
    RectT<int> whole_;
    PartGrid<T> grid_;
};

} // namespace Nurvo::DataStorage::AffineDetail

namespace Nurvo::DataStorage {

template <class T>
bool nearestTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                      const tAffineTransform<double>& targetToSource, ProgressData* progress, T fill)
{
    using namespace AffineDetail;
    return channelTransform<T, NearestMethod<T>>(
        source, target, targetRect, targetToSource, progress, fill, "nearestTransform",
        [](auto& method, const RectT<int>& P, const RectT<int>& E, T* tile, const DataChannel& from) {
            method.computePart(P, E, tile, from);
        });
}

template <class T, class Src, class Dst>
EnableForPlanes<Src, Dst> nearestTransform(const Src& source, Dst& target, const RectT<int>& targetRect,
                                           const tAffineTransform<double>& targetToSource,
                                           ProgressData* progress, const T* fill)
{
    using namespace AffineDetail;
    NearestMethod<T> method(targetToSource, RectT<int>(source.size()));
    return planeFrame<T>(source, target, targetRect, targetToSource, progress, fill, "nearestTransform", method);
}

} // namespace Nurvo::DataStorage
