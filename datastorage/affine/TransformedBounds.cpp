/*
 * Finds where a rectangle lands under a forward matrix and how large a raster must be to receive
 * it. The mapped corners are reduced to extremes, snapped, widened to whole pixels, joined with
 * the canvas if it may grow, and aligned to 64. The work is done in 64-bit integers, and the
 * results are written only once they are known to fit in int.
 */
#include "datastorage/affine/TransformedBounds.h"

#include "datastorage/affine/AffineFrame_p.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Nurvo::Document {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

// Within single-precision 1e-6 of the nearest integer (half away from zero), the integer.
double snap(double v)
{
    // Without this, rounding noise would cost a whole pixel: a maximum of 10.0000005 would be
    // raised to 11 by the ceil that follows.
    const double r = std::trunc(v >= 0 ? v + 0.5 : v - 0.5);
    return std::fabs(v - r) <= double(1e-6f) ? r : v;
}

// Aligned down to a multiple of 64 toward minus infinity.
long long alignDown64(long long v)
{
    // The remainder of a negative number is negative in C++, hence the second step: for -70 it
    // turns -6 into 58, giving -128, where plain division would give -64.
    return v - (((v % 64) + 64) % 64);
}

bool fitsInt(long long v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

} // namespace

void TransformedBounds(const RectT<int>& rect, const tAffineTransform<double>& forward, bool keepCanvas,
                       RectT<int>& bounds, SizeT<int>& canvasSize, PointT<int>& origin, PointT<int>& position)
{
    const auto clear = [&] {
        bounds = RectT<int>(0, 0, 0, 0);
        origin = PointT<int>(0, 0);
        position = PointT<int>(0, 0);
    };
    // This must come before the casts to long long below, which need finite values of moderate
    // size.
    if (!DataStorage::AffineDetail::usableMatrix(rect, forward, "TransformedBounds")) {
        clear();
        return;
    }
    const double xs[4] = {double(rect.x0), double(rect.x1), double(rect.x1), double(rect.x0)};
    const double ys[4] = {double(rect.y0), double(rect.y0), double(rect.y1), double(rect.y1)};
    double minX = forward.mapX(xs[0], ys[0]);
    double minY = forward.mapY(xs[0], ys[0]);
    double maxX = minX;
    double maxY = minY;
    for (int i = 1; i < 4; ++i) {
        const double x = forward.mapX(xs[i], ys[i]);
        const double y = forward.mapY(xs[i], ys[i]);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    minX = snap(minX);
    maxX = snap(maxX);
    minY = snap(minY);
    maxY = snap(maxY);
    // Tested after snapping, which can itself make the extremes equal: 5 and 5 become 5 and
    // 5.00001, so floor and ceil give 5 to 6.
    if (minX == maxX)
        maxX += 1e-5;
    if (minY == maxY)
        maxY += 1e-5;
    const RectT<long long> b((long long)std::floor(minX), (long long)std::floor(minY), (long long)std::ceil(maxX),
                             (long long)std::ceil(maxY));

    long long ox = 0, oy = 0, cw = canvasSize.width, ch = canvasSize.height, px, py;
    if (keepCanvas) {
        px = b.x0;
        py = b.y0;
    } else {
        RectT<long long> n = b;
        // For a 100 x 100 canvas and a box (-10, 20, 50, 130), the union is (-10, 0, 100, 130):
        // size 110 x 130, origin (-10, 0), position (0, 20).
        if (cw > 0 && ch > 0)
            n = RectT<long long>(std::min(0LL, b.x0), std::min(0LL, b.y0), std::max(cw, b.x1), std::max(ch, b.y1));
        cw = n.width();
        ch = n.height();
        ox = n.x0;
        oy = n.y0;
        px = b.x0 - ox;
        py = b.y0 - oy;
    }
    // Moving the origin down must be paid back in size and position. An origin of -10 becomes -64,
    // so 54 is added to a width of 110 and a position of 0, and origin + position is still -10.
    // With keepCanvas the origin is 0 and nothing changes.
    const long long dx = ox - alignDown64(ox);
    const long long dy = oy - alignDown64(oy);
    ox -= dx;
    oy -= dy;
    cw += dx;
    ch += dy;
    px += dx;
    py += dy;
    // canvasSize is input as well as output, so it is still untouched here, both for the message
    // and for the caller.
    if (!fitsInt(cw) || !fitsInt(ch) || !fitsInt(ox) || !fitsInt(oy) || !fitsInt(px) || !fitsInt(py)) {
        qCritical("TransformedBounds: the raster would not fit ( canvas %d x %d )\n", canvasSize.width,
                  canvasSize.height);
        clear();
        return;
    }
    bounds = RectT<int>(int(b.x0), int(b.y0), int(b.x1), int(b.y1));
    canvasSize = SizeT<int>(int(cw), int(ch));
    origin = PointT<int>(int(ox), int(oy));
    position = PointT<int>(int(px), int(py));
}

} // namespace Nurvo::Document
