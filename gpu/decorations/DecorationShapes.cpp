/*
 * Turns lines, point lists, rectangles and pies into viewport draw calls. Each shape stores its
 * geometry in the owner's coordinates, and UpdateScreenGeometry maps it through the owner's
 * transform into m_screen, which is all that painting reads. It must therefore run after a change
 * of geometry or transform and before PaintGPU. Bounds and hit tests use the stored coordinates
 * and need no layout, so their tolerances are in the owner's units too. Lines and outlines end in
 * PaintLines, which chooses the draw call by effect.
 */
#include "gpu/decorations/DecorationShapes.h"

#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::GPU {

namespace {

// Differences below this count as zero, both for the length of a line and for the mapped top edge
// of a rectangle.
constexpr double kEpsilon = 0.000001;
// Pixels around a rectangle's or pie's rim that still count as near it.
constexpr double kRimTolerance = 2.5;

// Bounds of points: min and max, the far edges one further (nudged where + 1 is lost in the
// magnitude), grown by half the line width.
RectT<double> PointBounds(const PointT<double>* points, size_t count, double width)
{
    if (count == 0)
        return {};
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        y0 = std::min(y0, points[i].y);
        x1 = std::max(x1, points[i].x);
        y1 = std::max(y1, points[i].y);
    }
    const auto far = [](double v) { return v + 1 == v ? v + 0.00001 : v + 1; };
    // With width 2, points at x 2 and 5 give 1 to 7: the far edge is 5 + 1, then half the width is
    // added on both sides.
    const double g = width / 2;
    return {x0 - g, y0 - g, far(x1) + g, far(y1) + g};
}

// Distance from p to the segment a-b: to the nearer end when the foot of the perpendicular
// falls outside; negative for a segment of zero length, which is never near anything.
double SegmentDistance(const PointT<double>& p, const PointT<double>& a, const PointT<double>& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0)
        return -1;
    // Where the foot of the perpendicular falls, 0 at a and 1 at b. For a (0, 0) and b (10, 0),
    // the point (4, 3) gives 0.4 and distance 3; the point (13, 4) gives 1.3, so the distance to b
    // counts, which is 5.
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    if (t < 0)
        return std::hypot(p.x - a.x, p.y - a.y);
    if (t > 1)
        return std::hypot(p.x - b.x, p.y - b.y);
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(len2);
}

bool NearSegments(const PointT<double>& p, const PointT<double>* points, size_t count, bool joined, double tolerance)
{
    const size_t step = joined ? 1 : 2;
    // Writing i + 1 < count handles a count of 0 without unsigned underflow and drops an unpaired
    // last point.
    for (size_t i = 0; i + 1 < count; i += step) {
        const double d = SegmentDistance(p, points[i], points[i + 1]);
        // The lower limit is needed because a segment of zero length returns -1, which would
        // otherwise pass as near.
        if (d >= 0 && d <= tolerance)
            return true;
    }
    return false;
}

double LineTolerance(double width)
{
    // Thin lines stay easy to hit: width 1 would give 1.75 and is raised to 2.5, while width 6
    // gives 4.25. The minimum applies up to width 2.5.
    return std::max(width / 2 + 1.25, kRimTolerance);
}

} // namespace

cDecoShape::~cDecoShape() = default;

// The default for shapes without textures: mapping the points is the whole layout, so nothing is
// ever pending.
bool cDecoShape::LayOut(FastViewport*, const RectT<int>&)
{
    UpdateScreenGeometry();
    return false;
}

QColor cDecoShape::OverlayColour() const
{
    QColor c = m_colour;
    // Opacity multiplies the colour's own alpha, so 0.5 and 0.5 give 0.25. m_colour stays as set,
    // so a later opacity change starts from the original alpha again.
    c.setAlphaF(std::clamp(double(c.alphaF()) * m_opacity, 0.0, 1.0));
    return c;
}

PointT<float> cDecoShape::MapRounded(double x, double y) const
{
    const tAffineTransform<double>& m = m_owner->Transform();
    return {float(ViewTransform::Rounded(m.mapX(x, y))), float(ViewTransform::Rounded(m.mapY(x, y)))};
}

void cDecoShape::PaintLines(FastViewport* viewport, const PointT<float>* points, size_t count, bool strip,
                            bool outline) const
{
    if (count < 2)
        return;
    // Rectangle and pie outlines are one pixel wide whatever m_width says.
    const float width = outline ? 1.0f : float(m_width);
    // The effects use different settings: Ants takes the plain colour without opacity, style or
    // width, and Contrast takes style and width but no colour. An effect without a case here draws
    // no line.
    switch (m_effect) {
    case DataView::Overlay:
    case DataView::TopOverlay:
        viewport->Draw_LineOverlay(points, count, strip, OverlayColour(), m_style, width);
        break;
    case DataView::Ants:
        viewport->Draw_LineAnts(points, count, strip, m_colour);
        break;
    case DataView::Contrast:
        viewport->Draw_LineContrast(points, count, strip, m_style, width);
        break;
    default:
        break;
    }
}

// Line.

void cShapeLine::Set(double x0, double y0, double x1, double y1)
{
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
}

bool cShapeLine::Degenerate() const
{
    // Measured in the owner's coordinates, so zooming does not change the result.
    return std::abs(m_x0 - m_x1) < kEpsilon && std::abs(m_y0 - m_y1) < kEpsilon;
}

RectT<double> cShapeLine::LocalBounds() const
{
    if (!m_visible)
        return {};
    const PointT<double> ends[2] = {{m_x0, m_y0}, {m_x1, m_y1}};
    return PointBounds(ends, 2, m_width);
}

void cShapeLine::HitTest(const PointT<double>& local, Decoration::eHitTestType, std::vector<int>& ids) const
{
    // The hit type is ignored since a line has no inside. m_visible is not consulted either;
    // leaving out hidden shapes is up to the caller.
    const PointT<double> ends[2] = {{m_x0, m_y0}, {m_x1, m_y1}};
    if (NearSegments(local, ends, 2, true, LineTolerance(m_width)))
        ids.push_back(m_id);
}

void cShapeLine::UpdateScreenGeometry()
{
    // m_screen keeps its old values here. PaintGPU makes the same test, so they are not drawn.
    if (Degenerate())
        return;
    m_screen[0] = MapRounded(m_x0, m_y0);
    m_screen[1] = MapRounded(m_x1, m_y1);
}

void cShapeLine::PaintGPU(FastViewport* viewport, const tRegion<int>&)
{
    if (m_visible && !Degenerate())
        PaintLines(viewport, m_screen, 2, true, false);
}

// Segments and polylines.

void cShapePoints::Set(const PointT<double>* points, size_t count)
{
    // The points are copied, so the caller's array may go away afterwards. Null or a count of 0
    // empties the shape.
    if (points == nullptr || count == 0)
        m_points.clear();
    else
        m_points.assign(points, points + count);
    // The old mapping belongs to the old points; until the next UpdateScreenGeometry the shape
    // paints nothing.
    m_screen.clear();
}

RectT<double> cShapePoints::LocalBounds() const
{
    if (!m_visible)
        return {};
    // Takes in all stored points, whereas hit testing and painting stop at Used().
    return PointBounds(m_points.data(), m_points.size(), m_width);
}

void cShapePoints::HitTest(const PointT<double>& local, Decoration::eHitTestType, std::vector<int>& ids) const
{
    if (NearSegments(local, m_points.data(), Used(), m_joined, LineTolerance(m_width)))
        ids.push_back(m_id);
}

void cShapePoints::UpdateScreenGeometry()
{
    m_screen.clear();
    // A hidden polyline is left unmapped, so it must be mapped again after it becomes visible.
    // Separate segments are mapped even while hidden.
    if (m_joined && (!m_visible || m_points.empty()))
        return;
    m_screen.reserve(m_points.size());
    for (const PointT<double>& p : m_points)
        m_screen.push_back(MapRounded(p.x, p.y));
}

void cShapePoints::PaintGPU(FastViewport* viewport, const tRegion<int>&)
{
    if (m_visible)
        PaintLines(viewport, m_screen.data(), std::min(Used(), m_screen.size()), m_joined, false);
}

// Rectangle.

void cShapeArea::Set(const RectT<double>& rect, bool filled)
{
    m_rect = rect;
    m_filled = filled;
}

RectT<double> cShapeArea::LocalBounds() const
{
    // No line width is added, unlike for lines: the one pixel outline is pulled in to run on the
    // rectangle's own border pixels.
    return m_visible ? m_rect : RectT<double>();
}

void cShapeArea::HitTest(const PointT<double>& local, Decoration::eHitTestType type, std::vector<int>& ids) const
{
    if (type == Decoration::HitInside) {
        if (m_rect.contains(local.x, local.y))
            ids.push_back(m_id);
        return;
    }
    // The far edges are exclusive, so the rim runs through the last covered pixels: x 10 to 20 has
    // its sides at 10 and 19. The fifth point repeats the first to close the loop.
    const PointT<double> rim[5] = {{m_rect.x0, m_rect.y0},
                                   {m_rect.x1 - 1, m_rect.y0},
                                   {m_rect.x1 - 1, m_rect.y1 - 1},
                                   {m_rect.x0, m_rect.y1 - 1},
                                   {m_rect.x0, m_rect.y0}};
    if (NearSegments(local, rim, 5, true, kRimTolerance))
        ids.push_back(m_id);
}

void cShapeArea::UpdateScreenGeometry()
{
    const RectT<double>& r = m_rect;
    // The corners go round from (x0, y0) by way of (x1, y0). The far edges stay exclusive for a
    // fill, which then covers the full extent.
    m_screen[0] = MapRounded(r.x0, r.y0);
    m_screen[1] = MapRounded(r.x1, r.y0);
    m_screen[2] = MapRounded(r.x1, r.y1);
    m_screen[3] = MapRounded(r.x0, r.y1);
    if (!m_filled) {
        // Pull the far sides in by one pixel so that the outline runs on the border pixels; which
        // corners are far depends on how the transform turns the rectangle. The angle is taken
        // with y upwards: a quarter turn clockwise on screen is -90.
        const double ex = double(m_screen[1].x) - m_screen[0].x, ey = double(m_screen[1].y) - m_screen[0].y;
        // The direction of the mapped top edge in whole degrees, so a tilt of less than half a
        // degree counts as upright. An edge of no length is treated as upright too.
        const int q = (std::abs(ex) < kEpsilon && std::abs(ey) < kEpsilon)
                          ? 0
                          : int(ViewTransform::Rounded(std::atan2(-ey, ex) * 180 / M_PI));
        // The corners that end up top right, bottom right and bottom left on screen. Upright they
        // are 1, 2 and 3. After a half turn corner 0 is at the bottom right, so they are 3, 0 and
        // 1; both 180 and -180 reach that last branch.
        int s, rr, u;
        if (q >= 0 && q < 90) {
            s = 1, rr = 2, u = 3;
        } else if (q >= 90 && q < 180) {
            s = 2, rr = 3, u = 0;
        } else if (q >= -90 && q <= -1) {
            s = 0, rr = 1, u = 2;
        } else {
            s = 3, rr = 0, u = 1;
        }
        m_screen[s].x -= 1;
        m_screen[rr].x -= 1;
        m_screen[rr].y -= 1;
        m_screen[u].y -= 1;
    }
    // Copied only now, because corner 0 may have been moved above; an earlier copy would leave the
    // outline open by a pixel.
    m_screen[4] = m_screen[0];
}

void cShapeArea::PaintGPU(FastViewport* viewport, const tRegion<int>&)
{
    if (!m_visible || m_rect.isEmpty())
        return;
    // Filling exists only for the two overlay effects. With another effect a filled rectangle goes
    // to PaintLines as well.
    if (m_filled && (m_effect == DataView::Overlay || m_effect == DataView::TopOverlay))
        viewport->Draw_RectOverlay(m_screen, OverlayColour());
    else
        PaintLines(viewport, m_screen, 5, true, true);
}

// Pie.

int cShapePie::Steps(float screenRadius)
{
    // The number of arc steps grows with the square root of the radius: 24 pixels give 50 steps
    // and 600 give 250. The limits keep tiny arcs at 6 steps and large ones at 250, so m_screen
    // needs room for 252 points: 251 on the arc and one to close it.
    const double n = ViewTransform::Rounded(std::sqrt(std::abs(double(screenRadius)) / 600) * 250);
    return int(std::clamp(n, 6.0, 250.0));
}

void cShapePie::Set(const PointT<double>& centre, double radius, double verticalScale, double startAngle,
                    double endAngle, bool filled)
{
    m_centre = centre;
    m_radius = radius;
    m_verticalScale = verticalScale;
    m_start = startAngle;
    m_end = endAngle;
    m_filled = filled;
    // Drops the mapped arc, so PaintGPU draws nothing until the next UpdateScreenGeometry.
    m_count = 0;
    m_closed = false;
}

RectT<double> cShapePie::LocalBounds() const
{
    if (!m_visible || m_radius <= 0)
        return {};
    // The bounds are those of the whole ellipse, not just the sector. The absolute value keeps
    // them in order for a negative scale. Radius 50 and scale 0.5 around (100, 100) give x 50 to
    // 150 and y 75 to 125.
    const double ry = std::abs(m_radius * m_verticalScale);
    return {m_centre.x - m_radius, m_centre.y - ry, m_centre.x + m_radius, m_centre.y + ry};
}

void cShapePie::HitTest(const PointT<double>& local, Decoration::eHitTestType type, std::vector<int>& ids) const
{
    if (Degenerate())
        return;
    // Dividing by the vertical scale undoes the squeeze, so the ellipse can be tested as a circle
    // of m_radius.
    const double dx = local.x - m_centre.x, dy = (local.y - m_centre.y) / m_verticalScale;
    const double h = std::sqrt(dx * dx + dy * dy);
    if (type != Decoration::HitInside) {
        if (h >= m_radius - kRimTolerance && h <= m_radius + kRimTolerance)
            ids.push_back(m_id);
        return;
    }
    if (h > m_radius)
        return;
    // The limit is a full turn less 0.05. Beyond it the arc's ends nearly meet and their chord is
    // too short to tell sides apart, so the radius test alone decides.
    if (m_end - m_start < 6.233185307179586) {
        // Inside the sector's chord: on the side of the arc's middle point.
        const auto at = [&](double a) {
            // The sine is subtracted because y runs downwards: a quarter turn must point up.
            return PointT<double>(m_centre.x + m_radius * std::cos(a), m_centre.y - m_radius * m_verticalScale * std::sin(a));
        };
        const PointT<double> a = at(m_start), b = at(m_end), mid = at((m_start + m_end) / 2);
        const auto side = [&](const PointT<double>& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        const double s = side(local), sm = side(mid);
        // Opposite signs mean opposite sides of the chord; a point on the chord counts as a hit.
        // For a sector from 0 to a quarter turn with radius 10 around (0, 0), (6, -6) gives 20
        // against about 41 for the middle point and is hit, while (1, -1) gives -80 and is not.
        if (s * sm < 0)
            return;
    }
    ids.push_back(m_id);
}

void cShapePie::UpdateScreenGeometry()
{
    m_count = 0;
    m_closed = false;
    if (!m_visible || Degenerate())
        return;
    const tAffineTransform<double>& m = m_owner->Transform();
    // The radius in pixels, using the transform's scale along x.
    const int n = Steps(float(std::sqrt(m.m11 * m.m11 + m.m12 * m.m12)) * float(m_radius));
    const double step = (m_end - m_start) / n;
    double a = m_start;
    // n steps need n + 1 points, so both ends of the arc are included.
    for (int k = 0; k <= n; ++k, a += step) {
        const double x = m_centre.x + m_radius * std::cos(a);
        const double y = m_centre.y - m_radius * m_verticalScale * std::sin(a);
        // Arc points keep their fractions; only the centre and the comparison below are rounded.
        m_screen[m_count++] = PointT<float>(float(m.mapX(x, y)), float(m.mapY(x, y)));
    }
    const auto rounded = [](const PointT<float>& p) {
        return PointT<double>(ViewTransform::Rounded(p.x), ViewTransform::Rounded(p.y));
    };
    // True when the ends fall on different pixels and a closing point is added. A full circle ends
    // on its starting pixel and needs none; comparing whole pixels also absorbs the error built up
    // by adding `step`. PaintGPU relies on the flag to leave that point out of the fan.
    m_closed = rounded(m_screen[m_count - 1]) != rounded(m_screen[0]);
    if (m_closed)
        m_screen[m_count++] = m_screen[0];
    m_screenCentre = MapRounded(m_centre.x, m_centre.y);
}

void cShapePie::PaintGPU(FastViewport* viewport, const tRegion<int>&)
{
    if (!m_visible || Degenerate() || m_count == 0)
        return;
    // The fan leaves out the closing point: its triangle back to the start would cover the
    // sector's inner triangle twice, or the missing wedge of a sector wider than a half turn.
    if (m_filled && (m_effect == DataView::Overlay || m_effect == DataView::TopOverlay))
        viewport->Draw_PieOverlay(m_screenCentre, m_screen, (unsigned long)(m_count - (m_closed ? 1 : 0)),
                                  OverlayColour());
    else
        PaintLines(viewport, m_screen, size_t(m_count), true, true);
}

} // namespace Nurvo::GPU
