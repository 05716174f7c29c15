/*
 * Answers the scene graph's questions about zoom and visible image area from a GPU viewport, in
 * values fit for pixel maths.
 */
#include "document/workspace/FastViewportSG.h"

#include "gpu/viewport/FastViewport.h"

#include <cmath>

namespace Nurvo::Document {

double FastViewportSG::ImageZoom() const
{
    const double zoom = m_viewport->ImageZoom();
    // Zero, negative, infinite and NaN zooms all become 1.0, so the result can be divided by.
    return zoom > 0 && std::isfinite(zoom) ? zoom : 1.0;
}

Nurvo::Detail::RectT<int> FastViewportSG::ImageViewRect() const
{
    // Rounded outwards: a partly visible pixel is visible.
    const Nurvo::Detail::RectT<double> r = m_viewport->ImageViewRect(nullptr, true);
    if (r.isEmpty())
        return {};
    // floor matters left of the origin: -0.5 becomes -1, where a bare cast would give 0.
    return {int(std::floor(r.x0)), int(std::floor(r.y0)), int(std::ceil(r.x1)), int(std::ceil(r.y1))};
}

} // namespace Nurvo::Document
