/*
 * Keeps a list of shapes in the owner's coordinates and draws them through a viewport under one
 * affine transform. BeginConstruct empties the list and EndConstruct settles its bounds; later
 * changes go by shape id between BeginUpdate and EndUpdate. Stale flags put off the work:
 * ScreenBounds maps the bounds and AddDirtyBackgroundGPU lays the shapes out when next asked.
 * AddDirtyBackgroundGPU also reports the area to repaint, and m_lastPainted carries the painted
 * area over to the next call so that the old place is repainted too.
 */
#include "gpu/decorations/Decoration.h"

#include "gpu/decorations/DecorationImage.h"
#include "gpu/decorations/ScreenAlign.h"
#include "gpu/viewport/ClipperItem.h"
#include "gpu/viewport/FastViewport.h"

#include <cmath>

namespace Nurvo::GPU {

Decoration::Decoration(QObject* parent) : QObject(parent) {}

Decoration::~Decoration()
{
    if (m_clipper)
        disconnect(m_clipper, nullptr, this, nullptr);
}

// The flags are assigned, not merged, so Connected is dropped as well. Constructing holds back the
// repaint that a clipper change would ask for.
void Decoration::BeginConstruct(DataView::DrawEffect effect, float opacity, bool visible, ePriority priority)
{
    m_flags = Constructing | ScreenBoundsStale | ScreenGeometryStale | (visible ? Visible : 0);
    m_priority = priority;
    m_localBounds = RectT<double>();
    m_effect = effect;
    m_opacity = opacity;
    m_colour = Qt::black;
    m_style = DataView::kSolidLine;
    m_width = 1;
    m_shapes.clear();
    m_transform = tAffineTransform<double>();
}

void Decoration::EndConstruct()
{
    CalcDrawable();
    CalcLocalBounds();
    m_flags &= ~Constructing;
}

void Decoration::BeginUpdate()
{
    m_flags |= Updating;
}

void Decoration::EndUpdate()
{
    m_flags &= ~Updating;
    CalcDrawable();
    // Updates of geometry and visibility call MarkStale; those of colour, style and opacity do
    // not, and need no new bounds.
    if (m_flags & ScreenBoundsStale)
        CalcLocalBounds();
    // With nothing painted before, there is no old area to build on, so the whole view is asked to
    // repaint.
    if (IsConnected())
        emit Repaint(m_lastPainted.isEmpty());
}

void Decoration::CalcDrawable()
{
    bool any = false;
    for (const auto& s : m_shapes)
        any = any || s->IsVisible();
    if ((m_flags & Visible) && any)
        m_flags |= Drawable;
    else
        m_flags &= ~Drawable;
}

// Hidden shapes count too, so the bounds can be wider than what is drawn.
void Decoration::CalcLocalBounds()
{
    RectT<double> bounds;
    for (const auto& s : m_shapes)
        bounds |= s->LocalBounds();
    m_localBounds = bounds;
}

void Decoration::SetConnected(bool on)
{
    m_flags = on ? (m_flags | Connected) : (m_flags & ~Connected);
}

void Decoration::SetVisible(bool on)
{
    if (IsVisible() == on)
        return;
    if (on) {
        m_flags |= Visible;
        CalcDrawable();
    } else {
        // Drawable needs Visible, so both go together; turning on has to look at the shapes again
        // through CalcDrawable.
        m_flags &= ~(Visible | Drawable);
    }
    m_flags |= ScreenBoundsStale;
    if (IsConnected() && !(m_flags & Updating))
        emit Repaint(true);
}

void Decoration::SetTransform(const tAffineTransform<double>& transform)
{
    m_transform = transform;
    MarkStale();
    // An undrawn decoration just keeps the new transform. During an update the repaint is left to
    // EndUpdate.
    if (IsConnected() && IsDrawn() && !(m_flags & Updating))
        emit Repaint(false);
}

// Maps the local bounds once after a change and answers from the cached rectangle until the flag
// is set again.
RectT<double> Decoration::ScreenBounds() const
{
    if (m_flags & ScreenBoundsStale) {
        m_screenBounds = MappedBounds(m_transform, m_localBounds);
        const_cast<Decoration*>(this)->m_flags &= ~ScreenBoundsStale;
    }
    return m_screenBounds;
}

std::vector<int> Decoration::HitTest(const PointT<double>& point, eHitTestType type) const
{
    std::vector<int> ids;
    if (!IsDrawn())
        return ids;
    RectT<double> bounds = ScreenBounds();
    if (m_clipper) {
        const RectT<double> clip = m_clipper->ScreenBounds();
        // An empty clip changes nothing. A keep-inside clip from 0 to 50 cuts bounds from 20 to 80
        // down to 20 to 50; the other kind empties them only when it covers them whole.
        if (!clip.isEmpty()) {
            if (m_clipper->IsKeepInside())
                bounds &= clip;
            else if (clip.contains(bounds))
                bounds = RectT<double>();
        }
    }
    if (!bounds.contains(point.x, point.y))
        return ids;
    // Back to the owner's coordinates through the full inverse of the 3 by 3 matrix.
    tAffineTransform<double> inverse;
    // A transform without an inverse cannot lead the point back to the shapes, so nothing is hit.
    if (!Inverted(m_transform, inverse))
        return ids;
    const double x = inverse.mapX(point.x, point.y), y = inverse.mapY(point.x, point.y);
    const PointT<double> local(x, y);
    // Only visible shapes with a negative id can be hit; an id of 0 or above keeps a shape out of
    // the result.
    for (const auto& s : m_shapes)
        if (s->Id() < 0 && s->IsVisible())
            s->HitTest(local, type, ids);
    return ids;
}

bool Decoration::MarkFullDirty()
{
    bool any = false;
    // The call stands before the || so that every shape is marked, even after one has answered
    // true.
    for (const auto& s : m_shapes)
        any = s->MarkFullDirty() || any;
    if (any)
        MarkStale();
    return any;
}

void Decoration::SetClipperItem(GPU::ClipperItem* clipper)
{
    if (clipper == m_clipper)
        return;
    // Left connected, the former clipper would go on asking for repaints here.
    if (m_clipper)
        disconnect(m_clipper, nullptr, this, nullptr);
    m_clipper = clipper;
    if (m_clipper) {
        connect(m_clipper, &QObject::destroyed, this, &Decoration::ClipperDestroyed);
        connect(m_clipper, &ClipperItem::Invalidate, this, &Decoration::ClipperItemUpdated);
    }
    if (IsConnected() && !(m_flags & (Constructing | Updating)))
        emit Repaint(true);
}

void Decoration::ClipperItemUpdated()
{
    if (IsConnected() && !(m_flags & (Constructing | Updating)))
        emit Repaint(true);
}

// Only the pointer is compared, as the object is already being destroyed. The clipper has to be
// replaced or cleared before it goes.
void Decoration::ClipperDestroyed(QObject* object)
{
    if (object == m_clipper)
        qFatal("Clipper Item destroyed before disconnect from decoration\n");
}

// Shapes.

template <class Shape>
Shape* Decoration::Append(bool visible, int id)
{
    // The shape is given the effect, opacity and line settings in force at this call. m_shapes
    // owns it, and the returned pointer stays good while the list grows, until BeginConstruct
    // clears it.
    auto shape = std::make_unique<Shape>(this, id, visible, m_effect, m_opacity, m_colour, m_style, m_width);
    Shape* s = shape.get();
    m_shapes.push_back(std::move(shape));
    return s;
}

void Decoration::DrawLine(double x0, double y0, double x1, double y1, bool visible, int id)
{
    Append<cShapeLine>(visible, id)->Set(x0, y0, x1, y1);
}

void Decoration::DrawLines(const PointT<double>* points, size_t count, bool visible, int id)
{
    Append<cShapeLines>(visible, id)->Set(points, count);
}

void Decoration::DrawPolyline(const PointT<double>* points, size_t count, bool visible, int id)
{
    Append<cShapePolyline>(visible, id)->Set(points, count);
}

void Decoration::DrawArea(double x0, double y0, double x1, double y1, bool filled, bool visible, int id)
{
    // The end corner is inclusive: x from 2 to 5 covers four pixels and becomes the rectangle from
    // 2 to 6. UpdateArea does the same.
    Append<cShapeArea>(visible, id)->Set(RectT<double>(x0, y0, x1 + 1, y1 + 1), filled);
}

void Decoration::DrawPie(const PointT<double>& centre, double radius, double verticalScale, double startAngle,
                         double endAngle, bool filled, bool visible, int id)
{
    Append<cShapePie>(visible, id)->Set(centre, radius, verticalScale, startAngle, endAngle, filled);
}

void Decoration::DrawImage(const DataStorage::PixelPlane& plane, const RectT<int>& rect,
                           const PointT<double>& position, bool visible, int id)
{
    Append<cShapeImage>(visible, id)->SetImage(plane, rect, position);
}

void Decoration::DrawImage(const DataStorage::DataPyramid& pyramid, const RectT<int>& rect,
                           const PointT<double>& position, bool visible, int id)
{
    Append<cShapeImage>(visible, id)->SetImage(pyramid, rect, position);
}

void Decoration::DrawImage(const DataStorage::DataPyramid* pyramid, const RectT<int>& rect,
                           const PointT<double>& position, bool visible, int id)
{
    Append<cShapeImage>(visible, id)->SetImage(pyramid, rect, position);
}

template <class Shape>
Shape* Decoration::FindShape(int id) const
{
    // Id 0 stands for no id, so a shape appended with it cannot be updated later.
    if (id == 0)
        return nullptr;
    // Ids may repeat: the first shape with both the id and the wanted type is taken.
    for (const auto& s : m_shapes)
        if (s->Id() == id)
            if (auto* found = dynamic_cast<Shape*>(s.get()))
                return found;
    return nullptr;
}

cDecoShape* Decoration::FindAny(int id) const
{
    if (id == 0)
        return nullptr;
    for (const auto& s : m_shapes)
        if (s->Id() == id)
            return s.get();
    return nullptr;
}

// Like the other updates, this ignores an id it does not find and sends no repaint itself;
// EndUpdate does that.
void Decoration::UpdateLine(int id, double x0, double y0, double x1, double y1)
{
    if (auto* s = FindShape<cShapeLine>(id)) {
        s->Set(x0, y0, x1, y1);
        MarkStale();
    }
}

void Decoration::UpdateLines(int id, const PointT<double>* points, size_t count)
{
    if (auto* s = FindShape<cShapeLines>(id)) {
        s->Set(points, count);
        MarkStale();
    }
}

void Decoration::UpdatePolyline(int id, const PointT<double>* points, size_t count)
{
    if (auto* s = FindShape<cShapePolyline>(id)) {
        s->Set(points, count);
        MarkStale();
    }
}

void Decoration::UpdateArea(int id, double x0, double y0, double x1, double y1, bool filled)
{
    if (auto* s = FindShape<cShapeArea>(id)) {
        s->Set(RectT<double>(x0, y0, x1 + 1, y1 + 1), filled);
        MarkStale();
    }
}

void Decoration::UpdatePie(int id, const PointT<double>& centre, double radius, double verticalScale,
                           double startAngle, double endAngle, bool filled)
{
    if (auto* s = FindShape<cShapePie>(id)) {
        s->Set(centre, radius, verticalScale, startAngle, endAngle, filled);
        MarkStale();
    }
}

void Decoration::UpdateImage(int id, const DataStorage::PixelPlane& plane, const RectT<int>& rect,
                             const PointT<double>& position)
{
    if (auto* s = FindShape<cShapeImage>(id)) {
        s->SetImage(plane, rect, position);
        MarkStale();
    }
}

void Decoration::UpdateImage(int id, const DataStorage::DataPyramid* pyramid, const RectT<int>& rect,
                             const PointT<double>& position)
{
    if (auto* s = FindShape<cShapeImage>(id)) {
        s->SetImage(pyramid, rect, position);
        MarkStale();
    }
}

void Decoration::UpdateVisible(int id, bool visible)
{
    cDecoShape* s = FindAny(id);
    if (s && s->IsVisible() != visible) {
        s->SetVisible(visible);
        MarkStale();
    }
}

void Decoration::UpdateOpacity(int id, float opacity)
{
    if (cDecoShape* s = FindAny(id))
        s->SetOpacity(opacity);
}

void Decoration::UpdateLineColor(int id, const QColor& colour)
{
    if (cDecoShape* s = FindAny(id))
        s->SetColour(colour);
}

void Decoration::UpdateLineStyle(int id, DataView::LineStyle style)
{
    if (cDecoShape* s = FindAny(id))
        s->SetStyle(style);
}

// Draw item.

bool Decoration::AddDirtyBackgroundGPU(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& bounds, bool,
                                       int& animationRequests)
{
    const RectT<double> screen = IsDrawn() ? ScreenBounds() : RectT<double>();
    if (screen.isEmpty()) {
        // Nothing to draw now, but what was painted last must still be repainted once to remove
        // it; after that the area is forgotten.
        if (m_lastPainted.isEmpty())
            return false;
        const RectT<int> last = m_lastPainted & bounds;
        m_lastPainted = RectT<int>();
        if (last.isEmpty())
            return false;
        dirty.Include(last);
        return true;
    }
    if (m_flags & ScreenGeometryStale) {
        bool loading = false;
        // Every shape is laid out, even when an earlier one is still loading. The stale flag stays
        // set until none is, so the next call tries again.
        for (const auto& s : m_shapes)
            loading = s->LayOut(viewport, bounds) || loading;
        if (loading) {
            if (viewport)
                viewport->Repaint(1); // the rest of the textures come in the following frames
        } else
            m_flags &= ~ScreenGeometryStale;
    }
    const RectT<int> rounded(int(std::floor(screen.x0)), int(std::floor(screen.y0)), int(std::ceil(screen.x1)),
                             int(std::ceil(screen.y1)));
    RectT<int> current;
    // The bounds are rounded outwards and tested with one more pixel on each side: 10.2 to 20.5
    // becomes 10 to 21, tested as 9 to 22.
    if (RectT<int>(rounded.x0 - 1, rounded.y0 - 1, rounded.x1 + 1, rounded.y1 + 1).overlaps(bounds)) {
        current = RectT<int>(AlignDown8(rounded.x0), AlignDown8(rounded.y0), AlignUp8(rounded.x1), AlignUp8(rounded.y1));
        // Joining the old and new areas makes a moved decoration clear its former place as well as
        // paint the new one.
        m_lastPainted |= current;
        for (const auto& s : m_shapes)
            if (s->Effect() == DataView::Ants)
                ++animationRequests;
    }
    bool result = !current.isEmpty();
    if (!m_lastPainted.isEmpty()) {
        const RectT<int> last = m_lastPainted & bounds;
        if (!last.isEmpty()) {
            dirty.Include(last);
            result = true;
        }
    }
    // Outside the view this is empty, so the next call has no old area to clear.
    m_lastPainted = current;
    return result;
}

bool Decoration::CanPaintGPU(const tRegion<int>& region) const
{
    if (!IsDrawn())
        return false;
    const RectT<double> screen = ScreenBounds();
    if (screen.isEmpty())
        return false;
    // The same one pixel margin as in AddDirtyBackgroundGPU, so a region touching just the edge
    // still counts.
    return region.intersects(RectT<int>(int(std::floor(screen.x0)) - 1, int(std::floor(screen.y0)) - 1,
                                         int(std::ceil(screen.x1)) + 1, int(std::ceil(screen.y1)) + 1));
}

void Decoration::PaintGPU(FastViewport* viewport, const tRegion<int>& region)
{
    for (const auto& s : m_shapes)
        s->PaintGPU(viewport, region);
}

bool Decoration::IsResourcesGPU() const
{
    for (const auto& s : m_shapes)
        if (s->IsResourcesGPU())
            return true;
    return false;
}

// With the resources gone, the shapes are marked for a new layout, and the last painted area no
// longer holds.
void Decoration::CleanupGPU(FastViewport* viewport)
{
    for (const auto& s : m_shapes)
        s->CleanupGPU(viewport);
    MarkStale();
    m_lastPainted = RectT<int>();
}

} // namespace Nurvo::GPU
