#include "GridLines.h"

#include "RulerUnits.h"

#include <algorithm>
#include <cmath>

namespace Nurvo {
namespace DataView {

using Nurvo::Detail::PointT;
using DPoint = PointT<double>;

namespace {

constexpr int kBlock = 128;

// One axis of the grid. `lo`/`hi` is the image's extent along the axis in the viewport,
// `visEnd` the end of its visible part; `addLine(pos, major)` adds a line across.
template <class AddLine>
void WalkGridAxis(double scale, double originPx, double lo, double hi, double visEnd, double spacing,
                  int subdivisions, AddLine addLine)
{
  double m = spacing * scale;
  if (!UsableStep(m))
    return;
  const double o = originPx;
  const double start = lo + o;
  // The walk starts one major step before the first line at or before the image's start.
  const double k = std::min(std::trunc(o / m), std::trunc(start / m));
  double p = start - (k + 1) * m - 1;
  const int n = GridSubdivision(m, subdivisions);
  const double end = std::min(visEnd, hi);
  for (; p < end; p += m) {
    if (p > lo)
      addLine(p, true);
    for (int i = 1; i < n; ++i) {
      const double q = p + i * m / n;
      if (lo < q && q < hi)
        addLine(q, false);
    }
  }
}

} // namespace

int GridSubdivision(double& major, int subdivisions)
{
  if (major < 5) {
    while (major < 5)
      major *= 2;
    return 1;
  }
  if (subdivisions >= 1 && major / subdivisions > 5)
    return subdivisions;
  if (subdivisions >= 4) {
    for (int d = subdivisions / 2; d >= 2; --d)
      if (subdivisions % d == 0 && major / d > 5)
        return d;
  }
  return 1;
}

void CollectGridLines(const GridLayout& g, std::vector<DPoint>& major, std::vector<DPoint>& minor)
{
  major.clear();
  minor.clear();
  const auto& im = g.image;
  const auto& v = g.visible;
  if (!(im.x0 < im.x1 && im.y0 < im.y1))
    return;
  const double sy = UnitScale(g.units, g.dpi.y, g.zoom, im.y1 - im.y0);
  WalkGridAxis(sy, g.origin.y * g.zoom, im.y0, im.y1, v.y1, g.spacing, g.subdivisions, [&](double y, bool isMajor) {
    auto& out = isMajor ? major : minor;
    out.push_back({v.x0, y});
    out.push_back({v.x1, y});
  });
  const double sx = UnitScale(g.units, g.dpi.x, g.zoom, im.x1 - im.x0);
  WalkGridAxis(sx, g.origin.x * g.zoom, im.x0, im.x1, v.x1, g.spacing, g.subdivisions, [&](double x, bool isMajor) {
    auto& out = isMajor ? major : minor;
    out.push_back({x, v.y0});
    out.push_back({x, v.y1});
  });
}

namespace {

long FloorDiv(long a, long b)
{
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Lines across one axis: `first`/`last` the visible pixel range, `extent` the image size,
// `crossFirst`/`crossExtent` the first block of the other axis, `limit` the viewport size.
template <class AddLine>
void WalkPixelAxis(long first, long last, long extent, long crossFirstBlock, long crossExtent, double scale,
                   double offset, int limit, AddLine addLine)
{
  // A block row whose first block column is empty has nothing to draw across.
  const long c0 = std::max(crossFirstBlock * kBlock, 0L);
  const long c1 = std::min(crossFirstBlock * kBlock + kBlock, crossExtent);
  if (c1 <= c0)
    return;
  const long b0 = FloorDiv(first, kBlock);
  const long b1 = std::max(FloorDiv(last + kBlock - 1, kBlock), b0 + 1);
  for (long b = b0; b < b1; ++b) {
    const long r0 = std::max(b * kBlock, 0L);
    const long r1 = std::min(b * kBlock + kBlock, extent);
    if (r1 <= r0)
      continue;
    const double lo = std::round(r0 * scale + offset);
    double hi = std::round(r1 * scale + offset);
    if (hi == lo)
      hi = lo + 1;
    const long count = r1 - r0;
    for (long j = 0; j < count; ++j) {
      const double pos = lo + std::round(j * (hi - lo) / count);
      if (pos >= 0 && pos < limit)
        addLine(pos);
    }
  }
}

} // namespace

void CollectPixelGridLines(const PixelGridLayout& g, std::vector<DPoint>& lines)
{
  lines.clear();
  const long cx0 = long(std::floor(g.visibleImage.x0));
  const long cy0 = long(std::floor(g.visibleImage.y0));
  const long cx1 = long(std::ceil(g.visibleImage.x1));
  const long cy1 = long(std::ceil(g.visibleImage.y1));
  const auto& v = g.visible;
  WalkPixelAxis(cy0, cy1, g.imageSize.height, FloorDiv(cx0, kBlock), g.imageSize.width, g.scale.y, g.offset.y,
                g.viewportSize.height, [&](double y) {
                  lines.push_back({v.x0, y});
                  lines.push_back({v.x1, y});
                });
  WalkPixelAxis(cx0, cx1, g.imageSize.width, FloorDiv(cy0, kBlock), g.imageSize.height, g.scale.x, g.offset.x,
                g.viewportSize.width, [&](double x) {
                  lines.push_back({x, v.y0});
                  lines.push_back({x, v.y1});
                });
}

double PixelGridOpacity(double zoom, double minZoom, double opacity)
{
  return std::clamp(zoom * 0.5 / minZoom, 0.5, 1.0) * opacity;
}

} // namespace DataView
} // namespace Nurvo
