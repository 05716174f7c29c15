/*
 * Turns a gradient's centre, angle and scale into two points: it moves the centre, measures half
 * the chord through the middle of the rectangle, scales it and steps that far from the centre.
 */
#include "datastorage/raster/GradientOverlay.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::DataStorage {

void ConvertGradientOverlay(GradientOverlayPoints& out, const GradientOverlayPolar& polar,
                            const ::Nurvo::Detail::RectT<int>& rect)
{
    out.type = polar.type;
    out.opacity = polar.opacity;
    out.mode = polar.mode;
    out.reverse = polar.reverse;
    out.dither = polar.dither;
    if (rect.x1 <= rect.x0 || rect.y1 <= rect.y0) {
        out.x0 = out.y0 = out.x1 = out.y1 = 0;
        return;
    }
    const double a = polar.angle * 0.017453292519943295;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double w = double(rect.x1) - rect.x0;
    const double h = double(rect.y1) - rect.y0;
    const double cx = (double(rect.x0) + rect.x1) * 0.5 + polar.offsetX * w;
    const double cy = (double(rect.y0) + rect.y1) * 0.5 + polar.offsetY * h;
    const double eps = double(1e-6f);
    double r;
    // Half an extent divided by the cosine or sine is the distance to that pair of edges, and the
    // nearer pair wins; a divisor near zero is left out. A 200 x 100 rectangle at 45 degrees gives
    // min(141.4, 70.7) = 70.7.
    if (std::fabs(c) <= eps) {
        r = std::fabs(h * 0.5 / s);
    } else {
        r = std::fabs(w * 0.5 / c);
        if (!(std::fabs(s) <= eps))
            r = std::min(r, std::fabs(h * 0.5 / s));
    }
    const double reach = r * polar.scale;
    const double dx = c * reach;
    const double dy = s * reach;
    out.x1 = cx + dx;
    // Subtracted because y grows downward.
    out.y1 = cy - dy;
    if (polar.type == 0) {
        out.x0 = cx - dx;
        out.y0 = cy + dy;
    } else {
        out.x0 = cx;
        out.y0 = cy;
    }
}

} // namespace Nurvo::DataStorage
