/*
 * Picks a colour from the provider's source image with the left button and reports it through
 * colorSelected. A press starts a gesture and clears the sums, moves sample the pixels along the
 * pointer's path, and the release reports the result. A click gives the colour at the release
 * point; a drag gives the mean of its samples. samplePoint holds the last pixel reached, so each
 * stretch of the path continues where the previous one stopped.
 */
#include "app/tools/EyeDropperTool.h"

#include "app/engine/DataUtils.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/qimage/LoadResourceCursor.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Nurvo {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

EyeDropperTool::EyeDropperTool(QObject* parent)
    : QObject(parent), pickCursor(DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 2, 15))
{
}

EyeDropperTool::~EyeDropperTool() = default;

void EyeDropperTool::setData(DataUtils* provider)
{
  dataProvider = provider;
}

void EyeDropperTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
  AbstractTool::OnConnectImageWindow(window);
  UpdateCursor(DataView::CursorRefresh);
}

void EyeDropperTool::OnDisconnectImageWindow()
{
  if (GPU::FastViewport* viewport = ImageWindowActiveViewport())
    viewport->SetCursor(QCursor(Qt::ArrowCursor));
  // A gesture cut off by a tool switch never gets its release: without this, the next moves
  // after reconnecting would extend it and a later release would report it.
  picking = false;
  dragged = false;
  AbstractTool::OnDisconnectImageWindow();
}

DataView::SplitIndexes EyeDropperTool::ServedViewports() const
{
  return DataView::SplitIndexes(QFlag(3));
}

void EyeDropperTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
  GPU::FastViewport* viewport = ImageWindowActiveViewport();
  if (!viewport)
    return;
  viewport->SetCursor(mode == DataView::CursorHide ? QCursor(Qt::ArrowCursor) : pickCursor);
}

// Alt samples 3 x 3 pixels, Shift 5 x 5, no modifier a single pixel. Alt wins when both are held.
int EyeDropperTool::SampleRadius(QFlags<Qt::KeyboardModifier> modifiers)
{
  if (modifiers & Qt::AltModifier)
    return 1;
  return (modifiers & Qt::ShiftModifier) ? 2 : 0;
}

bool EyeDropperTool::HasImage() const
{
  const GPU::FastViewport* viewport = ImageWindowActiveViewport();
  if (!viewport)
    return false;
  const SizeT<int> size = viewport->BaseImageSize();
  return size.width > 0 && size.height > 0;
}

// The far edges are exclusive: in an image 100 pixels wide, x = 99 is on it and x = 100 is not.
bool EyeDropperTool::OnImage(const PointT<int>& pixel) const
{
  const GPU::FastViewport* viewport = ImageWindowActiveViewport();
  if (!viewport)
    return false;
  const SizeT<int> size = viewport->BaseImageSize();
  return pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.width && pixel.y < size.height;
}

// Uses the active viewport without a test, so callers must have passed HasImage first.
PointT<int> EyeDropperTool::PixelOf(const PointT<int>& viewportPos) const
{
  const PointT<double> p =
      ImageWindowActiveViewport()->Viewport2Image(PointT<double>(viewportPos.x, viewportPos.y));
  // Floor, not truncation: a pointer less than a pixel left of or above the image is off it.
  return PointT<int>(int(std::floor(p.x)), int(std::floor(p.y)));
}

// Averages the square of radius r around a pixel, leaving out what lies beyond the image: at (0,
// 0) with r = 2 it reads 9 pixels instead of 25. With r = 0 the point is not clipped, so callers
// check OnImage beforehand. White stands for "nothing to read".
QColor EyeDropperTool::AvgColor(const PointT<int>& point, int r) const
{
  const GPU::FastViewport* viewport = ImageWindowActiveViewport();
  if (!viewport || !dataProvider)
    return QColor(Qt::white);
  RectT<int> window(point.x, point.y, point.x + 1, point.y + 1);
  if (r > 0) {
    const SizeT<int> size = viewport->BaseImageSize();
    window = RectT<int>(std::max(point.x - r, 0), std::max(point.y - r, 0), std::min(point.x + r + 1, size.width),
                        std::min(point.y + r + 1, size.height));
  }
  if (window.isEmpty())
    return QColor(Qt::white);

  const DataStorage::DataPyramid& source = dataProvider->sourcePyramid;
  const DataStorage::PixelFormat format =
      source.levelCount() > 0
          ? source.level(source.baseLevel()).pixelFormat(DataStorage::FilterColor | DataStorage::FilterSpecial)
          : DataStorage::PixelFormat();
  if (format.isEmpty())
    return QColor(Qt::white);

  const int w = window.width();
  const int h = window.height();
  // Rows are packed without padding, which lets the loop below address pixel i directly at i *
  // pixelSize across row ends.
  const unsigned stride = unsigned(w) * unsigned(format.pixelSize);
  std::vector<unsigned char> pixels(size_t(stride) * size_t(h), 0);
  DataStorage::getData(source, window, pixels.data(), stride, format);

  long sums[3] = {0, 0, 0};
  long n = 0;
  for (int i = 0; i < w * h; ++i) {
    const DataStorage::ColorExchange value(format, source.profile(), pixels.data() + size_t(i) * format.pixelSize);
    const QColor c = value.GetQColor(SmartPtr<CMM::cProfile>());
    // A colour the display conversion could not make says nothing about the pixel.
    if (!c.isValid() || c.alpha() == 0)
      continue;
    sums[0] += c.red();
    sums[1] += c.green();
    sums[2] += c.blue();
    ++n;
  }
  if (n == 0)
    return QColor(Qt::white);
  // Integer division drops the fraction: a sum of 509 over 2 pixels gives 254.
  return QColor(int(sums[0] / n), int(sums[1] / n), int(sums[2] / n), 255);
}

// Adds one sample to the gesture. Each path pixel weighs the same, even where its square was
// clipped at the border; points off the image are not counted at all.
void EyeDropperTool::ColorAdd(const PointT<int>& point, int r)
{
  if (!OnImage(point))
    return;
  const QColor c = AvgColor(point, r);
  colourSums[0] += c.redF();
  colourSums[1] += c.greenF();
  colourSums[2] += c.blueF();
  ++sampleCount;
}

void EyeDropperTool::StrokeEnd()
{
  // A drag entirely off the image has no samples: nothing is reported, and the division below is
  // avoided.
  if (sampleCount < 1)
    return;
  QColor c(Qt::white);
  c.setRedF(colourSums[0] / sampleCount);
  c.setGreenF(colourSums[1] / sampleCount);
  c.setBlueF(colourSums[2] / sampleCount);
  emit colorSelected(c);
}

// The start was already counted by the press or by the previous stretch; counting it again would
// give it double weight.
void EyeDropperTool::SamplePath(const PointT<int>& to, int r)
{
  // Bresenham from samplePoint to `to`, the start excluded.
  const int dx = std::abs(to.x - samplePoint.x);
  const int dy = std::abs(to.y - samplePoint.y);
  const int sx = to.x > samplePoint.x ? 1 : (to.x < samplePoint.x ? -1 : 0);
  const int sy = to.y > samplePoint.y ? 1 : (to.y < samplePoint.y ? -1 : 0);
  const bool xMajor = dx >= dy;
  const int m = std::max(dx, dy);
  const int n = std::min(dx, dy);
  // The sign of e tells when to step along the shorter axis as well. From (0, 0) to (4, 2) it
  // starts at 0 and the path visits (1, 1), (2, 1), (3, 2) and (4, 2). With equal points m is 0
  // and nothing is sampled.
  int e = 2 * n - m;
  PointT<int> p = samplePoint;
  for (int i = 0; i < m; ++i) {
    if (e >= 0) {
      if (xMajor)
        p.y += sy;
      else
        p.x += sx;
      e -= 2 * m;
    }
    if (xMajor)
      p.x += sx;
    else
      p.y += sy;
    e += 2 * n;
    ColorAdd(p, r);
  }
}

void EyeDropperTool::OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                  QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                                  unsigned long, const TabletInfo*)
{
  // `handled` stays untouched for other buttons or without an image. A press beside the image
  // still starts a gesture, so a drag may enter from outside.
  if (button != Qt::LeftButton || !HasImage())
    return;
  handled = true;
  picking = true;
  dragged = false;
  samplePoint = PixelOf(pos);
  colourSums[0] = colourSums[1] = colourSums[2] = 0;
  sampleCount = 0;
  ColorAdd(samplePoint, SampleRadius(modifiers));
}

void EyeDropperTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                 QFlags<Qt::KeyboardModifier> modifiers, bool& handled, unsigned long,
                                 const TabletInfo*)
{
  if (!picking)
    return;
  handled = true;
  // The image may have gone from the active viewport since the press.
  if (!HasImage())
    return;
  const PointT<int> q = PixelOf(pos);
  // Moves within one pixel add nothing, so a slow pointer does not weigh a pixel more, and a
  // slight tremble still counts as a click.
  if (q.x == samplePoint.x && q.y == samplePoint.y)
    return;
  SamplePath(q, SampleRadius(modifiers));
  // Updated only after SamplePath, which reads it as the start of the path.
  samplePoint = q;
  dragged = true;
}

void EyeDropperTool::OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                    QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                                    unsigned long, const TabletInfo*)
{
  if (button != Qt::LeftButton || !picking)
    return;
  // The release ends the gesture even when the image has gone meanwhile.
  picking = false;
  if (!HasImage())
    return;
  handled = true;
  const PointT<int> q = PixelOf(pos);
  const int r = SampleRadius(modifiers);
  // After a drag, the stretch since the last move is sampled before the mean is reported. Without
  // one, the press sample is ignored and the colour is read afresh at the release point, with the
  // modifiers held at that moment.
  if (dragged) {
    if (q.x != samplePoint.x || q.y != samplePoint.y)
      SamplePath(q, r);
    StrokeEnd();
    return;
  }
  if (OnImage(q))
    emit colorSelected(AvgColor(q, r));
}

} // namespace Nurvo
