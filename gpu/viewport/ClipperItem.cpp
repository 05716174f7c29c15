/*
 * Holds a clip shape as a list of rectangles and works out its corners and bounds on screen. A
 * rebuild runs from BeginConstruct, which clears the list and marks the screen values stale,
 * through SetArea to EndConstruct, which unites the bounds and signals. The screen values are
 * computed on demand afterwards: GetDirtyBackground refreshes the corner points that PaintGPU then
 * draws, so it has to run first in a frame.
 */
#include "gpu/viewport/ClipperItem.h"

#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/ViewTransform.h"

#include <cmath>

namespace Nurvo::GPU {

namespace {

PointT<double> Map(const tAffineTransform<double>& m, double x, double y)
{
    return {m.mapX(x, y), m.mapY(x, y)};
}

// Near edges move to the multiple of 8 at or below v - 1, far edges to the one at or above v + 1,
// so the area covers the shape's antialiased rim and lands on whole texture-friendly blocks.
int AlignDown(double v)
{
    // Dividing a double keeps the fraction, so negative values move outward too: -3 gives -4 / 8 =
    // -0.5, floored to -1, hence -8.
    return int(std::floor((std::floor(v) - 1) / 8)) * 8;
}

int AlignUp(double v)
{
    // 20 gives 21 / 8 = 2.625, raised to 3, hence 24; 24 itself gives 25 / 8 and moves on to 32.
    return int(std::ceil((std::ceil(v) + 1) / 8)) * 8;
}

} // namespace

cClipShape::~cClipShape() = default;

void cClipShapeArea::ScreenGeometry()
{
    const tAffineTransform<double>& m = m_owner->Transform();
    const PointT<double> corners[4] = {Map(m, m_rect.x0, m_rect.y0), Map(m, m_rect.x1, m_rect.y0),
                                       Map(m, m_rect.x1, m_rect.y1), Map(m, m_rect.x0, m_rect.y1)};
    for (int i = 0; i < 4; ++i)
        m_points[i] = PointT<float>(float(ViewTransform::Rounded(corners[i].x)), float(ViewTransform::Rounded(corners[i].y)));
    m_points[4] = m_points[0];
}

void cClipShapeArea::Paint(FastViewport* viewport) const
{
    if (m_rect.isEmpty())
        return;
    viewport->Draw_RectOverlay(m_points, QColor(Qt::black));
}

ClipperItem::ClipperItem() : QObject(nullptr) {}

ClipperItem::~ClipperItem() = default;

void ClipperItem::BeginConstruct(bool keepInside)
{
    // EndConstruct does not set the stale bits again, so ScreenBounds must not be asked before it:
    // that would cache the empty bounds and clear the bit.
    m_flags = (keepInside ? KeepInside : 0) | Constructing | ScreenBoundsStale | ScreenGeometryStale;
    m_localBounds = RectT<double>();
    m_areas.clear();
    m_transform = tAffineTransform<double>();
}

void ClipperItem::SetArea(double x0, double y0, double x1, double y1)
{
    // Pixels 10..19 are stored as 10..20, ten wide, because the far edge is exclusive.
    m_areas.push_back(std::make_unique<cClipShapeArea>(this, RectT<double>(x0, y0, x1 + 1, y1 + 1)));
}

void ClipperItem::EndConstruct()
{
    CalcLocalBounds();
    m_flags &= ~Constructing;
    emit Invalidate();
}

void ClipperItem::CalcLocalBounds()
{
    RectT<double> bounds;
    for (const auto& area : m_areas)
        bounds |= area->LocalBounds();
    m_localBounds = bounds;
}

RectT<double> ClipperItem::ScreenBounds() const
{
    if (m_flags & ScreenBoundsStale) {
        RectT<double> bounds;
        if (!m_localBounds.isEmpty()) {
            const RectT<double>& r = m_localBounds;
            const PointT<double> corners[4] = {Map(m_transform, r.x0, r.y0), Map(m_transform, r.x1, r.y0),
                                               Map(m_transform, r.x1, r.y1), Map(m_transform, r.x0, r.y1)};
            // Seeding with a corner keeps (0, 0) out of the result; all four corners count because
            // under a rotation any of them can be the extreme.
            bounds = RectT<double>(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
            for (const PointT<double>& c : corners) {
                bounds.x0 = std::min(bounds.x0, c.x);
                bounds.y0 = std::min(bounds.y0, c.y);
                bounds.x1 = std::max(bounds.x1, c.x);
                bounds.y1 = std::max(bounds.y1, c.y);
            }
        }
        m_screenBounds = bounds;
        const_cast<ClipperItem*>(this)->m_flags &= ~ScreenBoundsStale;
    }
    return m_screenBounds;
}

void ClipperItem::GetDirtyBackground(RectT<int>& dirty, const RectT<int>& view)
{
    const RectT<double> screen = ScreenBounds();
    // An empty shape adds nothing, even when it keeps the outside.
    if (m_localBounds.isEmpty() || screen.isEmpty())
        return;
    if (m_flags & ScreenGeometryStale) {
        m_flags &= ~ScreenGeometryStale;
        for (const auto& area : m_areas)
            area->ScreenGeometry();
    }
    const RectT<int> area = (m_flags & KeepInside) ? RectT<int>(AlignDown(screen.x0), AlignDown(screen.y0),
                                                                AlignUp(screen.x1), AlignUp(screen.y1))
                                                   : view;
    dirty |= area;
}

void ClipperItem::PaintGPU(FastViewport* viewport, const tRegion<int>&)
{
    for (const auto& area : m_areas)
        area->Paint(viewport);
}

} // namespace Nurvo::GPU
