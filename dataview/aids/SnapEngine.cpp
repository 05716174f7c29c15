/*
 * Finds the nearest snap target on each axis and returns the shift that reaches it, with segments
 * to highlight. All three Snap overloads run SnapToGuides_hl once per probe point; it tries the
 * targets kind by kind and leaves one winning edge per axis. The overloads for rectangles and
 * point sets keep the smallest distance over their probes. DrawSnapHighlight then receives the
 * edges in pairs, x edge first and y edge second, and turns those that match the best distance
 * into marks.
 */
#include "SnapEngine.h"

#include "RulerUnits.h"

#include <algorithm>
#include <cmath>

namespace Nurvo {
namespace DataView {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using DPoint = PointT<double>;

namespace {

// One search: the result point, the best distances and, per axis, the edge that won.
struct Search
{
  DPoint r;
  DPoint b;
  PointT<int>* snapped;
  SnapEdge* edgeX;
  SnapEdge* edgeY;
};

// Grows e to the box around both segments, whichever way round their ends are given. The distances
// dx and dy stay as they were.
void Widen(SnapEdge& e, double x0, double y0, double x1, double y1)
{
  const double nx0 = std::min({e.x0, e.x1, x0, x1});
  const double ny0 = std::min({e.y0, e.y1, y0, y1});
  const double nx1 = std::max({e.x0, e.x1, x0, x1});
  const double ny1 = std::max({e.y0, e.y1, y0, y1});
  e.x0 = nx0;
  e.y0 = ny0;
  e.x1 = nx1;
  e.y1 = ny1;
}

// Single precision on purpose: targets that differ only beyond it tie, so the earlier wins.
double Distance(double target, double p)
{
  return static_cast<float>(std::fabs(target - p));
}

void SnapX_hl(Search& s, const DPoint& p, const SnapEdge& e)
{
  const double d = Distance(e.x0, p.x);
  // Strict comparison: b starts at the capture distance, so a target exactly that far away is not
  // caught, and of two equal targets the first stays.
  if (s.b.x > d) {
    s.r.x = e.x0;
    s.b.x = d;
    s.snapped->x = 1;
    *s.edgeX = e;
    s.edgeX->dx = s.b.x;
    s.edgeX->dy = s.b.y;
  }
  // Also true straight after a win, where widening an edge by itself changes nothing. For a later
  // tie it joins both targets, so two layers sharing a left side get one long mark.
  if (d == s.b.x)
    Widen(*s.edgeX, e.x0, e.y0, e.x1, e.y1);
}

void SnapY_hl(Search& s, const DPoint& p, const SnapEdge& e)
{
  const double d = Distance(e.y0, p.y);
  if (s.b.y > d) {
    s.r.y = e.y0;
    s.b.y = d;
    s.snapped->y = 1;
    *s.edgeY = e;
    s.edgeY->dx = s.b.x;
    s.edgeY->dy = s.b.y;
  }
  if (d == s.b.y)
    Widen(*s.edgeY, e.x0, e.y0, e.x1, e.y1);
}

SnapEdge Segment(double x0, double y0, double x1, double y1)
{
  SnapEdge e;
  e.x0 = x0;
  e.y0 = y0;
  e.x1 = x1;
  e.y1 = y1;
  return e;
}

void SnapRect_hl(Search& s, const DPoint& p, const RectT<double>& r, bool centres, bool allowX, bool allowY)
{
  if (allowX) {
    SnapX_hl(s, p, Segment(r.x0, r.y0, r.x0, r.y1));
    SnapX_hl(s, p, Segment(r.x1, r.y0, r.x1, r.y1));
  }
  if (allowY) {
    SnapY_hl(s, p, Segment(r.x0, r.y0, r.x1, r.y0));
    SnapY_hl(s, p, Segment(r.x0, r.y1, r.x1, r.y1));
  }
  if (centres) {
    const double cx = (r.x0 + r.x1) / 2;
    const double cy = (r.y0 + r.y1) / 2;
    if (allowX)
      SnapX_hl(s, p, Segment(cx, r.y0, cx, r.y1));
    if (allowY)
      SnapY_hl(s, p, Segment(r.x0, cy, r.x1, cy));
  }
}

// The two grid lines around v: the one at or below it and the next. The index stays a double
// so that a point far off the image cannot overflow an integer conversion.
void GridNeighbours(double v, double origin, double step, double& lower, double& upper)
{
  // trunc rounds towards zero, so values below the origin need one step more. With origin 0 and
  // step 10, 25 gives 20 and 30, while -25 gives k = -3, hence -30 and -20. At -20 the upper line
  // is the point itself, so it is still offered.
  double k = std::trunc((v - origin) / step);
  if (origin > v)
    k -= 1;
  lower = origin + k * step;
  upper = origin + (k + 1) * step;
}

} // namespace

double SnapEngine::GridStep(bool alongX) const
{
  const double scale = alongX ? UnitScale(m_t.gridUnits, m_t.dpi.x, 1.0, m_t.width)
                              : UnitScale(m_t.gridUnits, m_t.dpi.y, 1.0, m_t.height);
  // Zoom is passed as 1 above, so the result is in image pixels. Inches at 72 dpi with spacing 1
  // and 4 subdivisions give 18. A subdivision count of 0 divides as a double and yields a value
  // that UsableStep refuses.
  return scale * m_t.gridSpacing / m_t.gridSubdivisions;
}

DPoint SnapEngine::SnapToGuides_hl(const DPoint& p, PointT<int>& snapped, SnapEdge& edgeX, SnapEdge& edgeY,
                                   SnapModes mode, DPoint* bestOut) const
{
  const double capture = Capture();
  // The result starts at p itself, so an axis that catches nothing ends with a shift of 0.
  Search s{p, DPoint(capture, capture), &snapped, &edgeX, &edgeY};
  const bool allowX = !(mode & SnapNoX);
  const bool allowY = !(mode & SnapNoY);
  const bool centres = mode & SnapCenters;

  // The order of the blocks from here on is the precedence on equal distances: image, guides,
  // grid, selection, layers, points.
  if (mode & SnapImage)
    SnapRect_hl(s, p, RectT<double>(0, 0, m_t.width, m_t.height), centres, allowX, allowY);

  if ((mode & SnapGuides) && m_t.guidesShown && m_t.guides) {
    for (const Guideline& g : *m_t.guides) {
      // A guide has no ends, so its segment is just the spot level with p; DrawSnapHighlight later
      // stretches it into a visible mark.
      if (g.orientation == Qt::Vertical && allowX)
        SnapX_hl(s, p, Segment(g.position, p.y, g.position, p.y));
      else if (g.orientation == Qt::Horizontal && allowY)
        SnapY_hl(s, p, Segment(p.x, g.position, p.x, g.position));
    }
  }

  if ((mode & SnapGrid) && m_t.gridShown) {
    double lower = 0, upper = 0;
    const double stepY = GridStep(false);
    if (allowY && UsableStep(stepY)) {
      GridNeighbours(p.y, m_t.origin.y, stepY, lower, upper);
      SnapY_hl(s, p, Segment(p.x, lower, p.x, lower));
      SnapY_hl(s, p, Segment(p.x, upper, p.x, upper));
    }
    const double stepX = GridStep(true);
    if (allowX && UsableStep(stepX)) {
      GridNeighbours(p.x, m_t.origin.x, stepX, lower, upper);
      SnapX_hl(s, p, Segment(lower, p.y, lower, p.y));
      SnapX_hl(s, p, Segment(upper, p.y, upper, p.y));
    }
  }

  if (mode & SnapSelection)
    SnapRect_hl(s, p, m_t.selection, centres, allowX, allowY);

  if ((mode & SnapLayers) && m_t.layers) {
    for (const RectT<double>& r : *m_t.layers)
      SnapRect_hl(s, p, r, centres, allowX, allowY);
  }

  if ((mode & SnapPoints) && m_t.points) {
    for (const DPoint& q : *m_t.points) {
      if (allowX)
        SnapX_hl(s, p, Segment(q.x, q.y, q.x, q.y));
      if (allowY)
        SnapY_hl(s, p, Segment(q.x, q.y, q.x, q.y));
    }
  }

  // The mark reaches the snapped point, e.g. beside the image for an image edge.
  if (allowX)
    Widen(edgeX, s.r.x, s.r.y, s.r.x, s.r.y);
  if (allowY)
    Widen(edgeY, s.r.x, s.r.y, s.r.x, s.r.y);

  if (bestOut)
    *bestOut = s.b;
  return s.r - p;
}

std::vector<SnapSegment> SnapEngine::DrawSnapHighlight(const DPoint& best, const std::vector<SnapEdge>& edges) const
{
  const double extend = 50.0 / m_t.zoom;
  const double capture = Capture();
  std::vector<SnapSegment> out;
  for (size_t i = 0; i < edges.size(); ++i) {
    SnapEdge e = edges[i];
    // Even entries hold x edges, which must be vertical to be drawn; odd entries hold y edges,
    // which must be horizontal.
    if (i % 2 == 0) {
      // An edge that never won has dx = -1 and cannot equal best. The second test drops ties on
      // opposite sides: for x = 10 between targets at 8 and 12, the widened edge spans 8 to 12 and
      // is no line.
      if (e.dx != best.x || !(std::fabs(e.x0 - e.x1) < 1e-6))
        continue;
      // A point-like target gets a mark 100 screen pixels long centred on it.
      if (std::fabs(e.y0 - e.y1) < capture) {
        e.y0 += extend;
        e.y1 -= extend;
      }
    } else {
      if (e.dy != best.y || !(std::fabs(e.y0 - e.y1) < 1e-6))
        continue;
      if (std::fabs(e.x0 - e.x1) < capture) {
        e.x0 += extend;
        e.x1 -= extend;
      }
    }
    out.push_back({DPoint(e.x0, e.y0), DPoint(e.x1, e.y1)});
  }
  return out;
}

SnapOutcome SnapEngine::Snap(const DPoint& p, SnapModes mode) const
{
  SnapOutcome out;
  std::vector<SnapEdge> edges(2);
  DPoint best;
  out.shift = SnapToGuides_hl(p, out.snapped, edges[0], edges[1], mode, &best);
  out.highlight = DrawSnapHighlight(best, edges);
  return out;
}

SnapOutcome SnapEngine::Snap(const RectT<double>& r, SnapModes mode) const
{
  SnapOutcome out;
  const double capture = Capture();
  const double cx = (r.x0 + r.x1) / 2;
  const double cy = (r.y0 + r.y1) / 2;
  // Passes in the order left, top, right, bottom: on equal distances the earlier side wins.
  struct Pass
  {
    DPoint p;
    SnapModes extra;
    bool xAxis;
  };
  // Each side is probed at its midpoint and on its own axis only. These bits are added to the
  // caller's mode, so an axis the caller has barred stays barred in every pass.
  const Pass passes[4] = {{DPoint(r.x0, cy), SnapNoY, true},
                          {DPoint(cx, r.y0), SnapNoX, false},
                          {DPoint(r.x1, cy), SnapNoY, true},
                          {DPoint(cx, r.y1), SnapNoX, false}};
  std::vector<SnapEdge> edges(4);
  DPoint best(capture, capture);
  for (int i = 0; i < 4; ++i) {
    SnapEdge ex, ey;
    PointT<int> snapped;
    DPoint b;
    const DPoint shift = SnapToGuides_hl(passes[i].p, snapped, ex, ey, mode | passes[i].extra, &b);
    if (passes[i].xAxis) {
      edges[i] = ex;
      // best also starts at the capture distance, so snapped is set just when a pass really caught
      // something.
      if (b.x < best.x) {
        best.x = b.x;
        out.shift.x = shift.x;
        out.snapped.x = 1;
      }
    } else {
      edges[i] = ey;
      if (b.y < best.y) {
        best.y = b.y;
        out.shift.y = shift.y;
        out.snapped.y = 1;
      }
    }
  }
  // The rectangle where it lands. Each edge at the best distance is stretched along the matching
  // side, so the mark covers both target and rectangle.
  const RectT<double> m(r.x0 + out.shift.x, r.y0 + out.shift.y, r.x1 + out.shift.x, r.y1 + out.shift.y);
  if (edges[0].dx == best.x)
    Widen(edges[0], m.x0, m.y0, m.x0, m.y1);
  if (edges[1].dy == best.y)
    Widen(edges[1], m.x0, m.y0, m.x1, m.y0);
  // If left and right tie but pull in opposite directions, the left shift wins. The right side
  // then misses its target, this widening gives the edge two x values, and DrawSnapHighlight drops
  // it.
  if (edges[2].dx == best.x)
    Widen(edges[2], m.x1, m.y0, m.x1, m.y1);
  if (edges[3].dy == best.y)
    Widen(edges[3], m.x0, m.y1, m.x1, m.y1);
  out.highlight = DrawSnapHighlight(best, edges);
  return out;
}

SnapOutcome SnapEngine::Snap(const std::vector<DPoint>& points, SnapModes mode) const
{
  SnapOutcome out;
  const double capture = Capture();
  // Two entries per point, in the even and odd order that DrawSnapHighlight relies on. An empty
  // set leaves the shift at 0 and the highlight empty.
  std::vector<SnapEdge> edges(2 * points.size());
  DPoint best(capture, capture);
  for (size_t i = 0; i < points.size(); ++i) {
    PointT<int> snapped;
    DPoint b;
    const DPoint shift = SnapToGuides_hl(points[i], snapped, edges[2 * i], edges[2 * i + 1], mode, &b);
    // The axes are judged separately, so x and y of the common shift may come from different
    // points.
    if (b.x < best.x) {
      best.x = b.x;
      out.shift.x = shift.x;
      out.snapped.x = 1;
    }
    if (b.y < best.y) {
      best.y = b.y;
      out.shift.y = shift.y;
      out.snapped.y = 1;
    }
  }
  out.highlight = DrawSnapHighlight(best, edges);
  return out;
}

bool SnapEngine::CanSnap(SnapModes mode) const
{
  if (!mode)
    return false;
  // A grid whose step is unusable (a resolution of 0, say) offers no lines.
  if ((mode & SnapGrid) && m_t.gridShown && (UsableStep(GridStep(true)) || UsableStep(GridStep(false))))
    return true;
  if ((mode & SnapImage) && m_t.width > 0 && m_t.height > 0)
    return true;
  if ((mode & SnapGuides) && m_t.guidesShown && m_t.guides && !m_t.guides->empty())
    return true;
  if ((mode & SnapLayers) && m_t.layers && !m_t.layers->empty())
    return true;
  if ((mode & SnapPoints) && m_t.points && !m_t.points->empty())
    return true;
  // The selection counts only with a positive area. Modifier bits such as SnapCenters offer no
  // target by themselves, so they alone give false.
  return (mode & SnapSelection) && m_t.selection.x0 < m_t.selection.x1 && m_t.selection.y0 < m_t.selection.y1;
}

} // namespace DataView
} // namespace Nurvo
