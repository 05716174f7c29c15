/*
 * View arithmetic and cursor choices that tools share, kept free of state: each function works
 * only from the window or tool passed in.
 */
#include "ViewToolSteps_p.h"

#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"
#include "services/ImageScale.h"

#include <QCursor>

namespace Nurvo {
namespace DataView {

bool StepZoomAt(ImageWindow& window, const Detail::PointT<int>& point, bool zoomIn, bool clickOperation)
{
  const double z = window.ImageZoom();
  const ImageScale current(z);
  const double nz = zoomIn ? double(current.ZoomIn()) : double(current.ZoomOut());
  if (nz == z)
    return false;
  // ip + (p - ip) * z / nz keeps the image point ip under the pointer.
  const Detail::PointT<double> ip = window.Viewport2Image(Detail::PointT<double>(point.x, point.y));
  // Worked on one axis: with ip 100, pivot 200 and zoom going from 1 to 2, k is 0.5 and the new
  // pivot 150. The point lies 100 screen pixels before the pivot both times.
  const Detail::PointT<double> p = window.ImagePivot();
  const double k = z / nz;
  const Detail::PointT<double> pivot(ip.x + (p.x - ip.x) * k, ip.y + (p.y - ip.y) * k);
  window.SetImagePivotZoom(pivot, nz, true);
  window.EmitDefferedUpdate(clickOperation);
  return true;
}

const QCursor& ZoomCursorFor(double zoom, bool zoomIn, const QCursor& in, const QCursor& out, const QCursor& none)
{
  // A zoom beyond the limit, not just at it, also gets the none cursor.
  if (zoomIn)
    return zoom >= double(ImageScale().MaxZoomIn()) ? none : in;
  return zoom <= double(ImageScale().MaxZoomOut()) ? none : out;
}

GPU::FastViewport* ToolCursorTarget(const AbstractTool& tool, eCursorUpdateMode mode)
{
  // Only a refresh respects a hidden tool cursor; other modes go on to the viewport.
  if (mode == CursorRefresh && !tool.IsToolCursorVisible())
    return nullptr;
  GPU::FastViewport* viewport = tool.ImageWindowActiveViewport();
  if (viewport && mode == CursorHide) {
    viewport->SetCursor(QCursor(Qt::ArrowCursor));
    return nullptr;
  }
  return viewport;
}

Detail::RectT<int> TruncatedViewRect(const ImageWindow& window)
{
  const Detail::RectT<double> r = window.ImageViewRect(true);
  return Detail::RectT<int>(int(r.x0), int(r.y0), int(r.x1), int(r.y1));
}

} // namespace DataView
} // namespace Nurvo
