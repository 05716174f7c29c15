/*
 * Turns left presses and drags over the image window into colour picks and, when switched on, into
 * typed points. A mouse position is mapped to an image point, a square around it is clipped to the
 * image and read from the owner's source, and the averaged colour goes out through a signal.
 * m_pressed ties a press to its release; while it is set, moves report colours and the Shift and
 * Alt handlers leave the point type alone.
 */
#include "EyeDropperTool.h"

#include "datastorage/cmm/CMMBuffers.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "datastorage/qimage/LoadResourceCursor.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>

#include <algorithm>
#include <vector>

namespace Nurvo {
namespace DataView {

using DataStorage::ColorExchange;

// Sums each colour value times its alpha and divides by the summed alpha, so faint pixels count
// for little. Two pixels of value 0.2 at alpha 1 and 0.8 at alpha 0.5 give (0.2 + 0.4) / 1.5 =
// 0.4, with a mean alpha of 1.5 / 2 = 0.75.
void AverageEyeDropperSamples(const float* pixels, int components, int n, bool hasColorSpace, float* out)
{
  const int last = components - 1;
  std::vector<double> sums(size_t(std::max(last, 0)), 0.0);
  double weight = 0;
  for (int i = 0; i < n; ++i) {
    const float* px = pixels + size_t(i) * components;
    const float a = px[last];
    if (!hasColorSpace) {
      weight += a;
      continue;
    }
    if (a < kEyeDropperMinAlpha)
      continue;
    for (int c = 0; c < last; ++c)
      sums[size_t(c)] += double(px[c]) * a;
    weight += a;
  }
  // Returning here also avoids a division by zero; the colour values in out stay as the caller had
  // them.
  if (weight == 0) {
    out[last] = 0;
    return;
  }
  for (int c = 0; c < last; ++c)
    out[c] = float(sums[size_t(c)] / weight);
  // Divided by n, not by the number of counted pixels: one opaque pixel among eight clear ones
  // gives 1/9.
  out[last] = float(weight / n);
}

EyeDropperTool::EyeDropperTool()
    : m_pickCursor(DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 2, 15)),
      m_addCursor(DataStorage::LoadResourceCursor("EyeDropAdd_32x32.png", 2, 15)),
      m_subCursor(DataStorage::LoadResourceCursor("EyeDropSub_32x32.png", 2, 15))
{
}

EyeDropperTool::~EyeDropperTool() = default;

void EyeDropperTool::SetDataSource(const DataStorage::PixelPlane* plane)
{
  m_plane = plane;
  m_level = nullptr;
}

void EyeDropperTool::SetDataSource(const DataStorage::PyramidLevel* level)
{
  m_level = level;
  m_plane = nullptr;
}

void EyeDropperTool::SetPointTypesOn(bool on)
{
  if (on == m_pointTypesOn)
    return;
  // Set before the call below, because TakePointType does nothing while the flag is off.
  m_pointTypesOn = on;
  if (on) {
    TakePointType(QApplication::keyboardModifiers());
    return;
  }
  m_pointType = 0;
  UpdateCursor(CursorRefresh);
}

void EyeDropperTool::SetBasePointType(int type)
{
  m_basePointType = std::clamp(type, 0, 2);
  // As with the keys, a pick under way keeps its type.
  if (!m_pressed)
    TakePointType(QApplication::keyboardModifiers());
}

void EyeDropperTool::OnConnectImageWindow(ImageWindow* window)
{
  AbstractTool::OnConnectImageWindow(window);
  UpdateCursor(CursorRefresh);
}

void EyeDropperTool::OnDisconnectImageWindow()
{
  emit disconnected();
  AbstractTool::OnDisconnectImageWindow();
}

SplitIndexes EyeDropperTool::ServedViewports() const
{
  return SplitIndexes(QFlag(3));
}

void EyeDropperTool::UpdateCursor(eCursorUpdateMode mode)
{
  // Only a refresh depends on the tool cursor being visible; the other modes go on to the
  // viewport.
  if (mode == CursorRefresh && (!m_imageWindow || !IsToolCursorVisible()))
    return;
  GPU::FastViewport* viewport = ImageWindowMasterViewport();
  if (!viewport)
    return;
  if (mode == CursorHide) {
    viewport->SetCursor(QCursor(Qt::ArrowCursor));
    return;
  }
  if (m_pointTypesOn && m_pointType == 1)
    viewport->SetCursor(m_addCursor);
  else if (m_pointTypesOn && m_pointType == 2)
    viewport->SetCursor(m_subCursor);
  else
    viewport->SetCursor(m_pickCursor);
}

void EyeDropperTool::TakePointType(QFlags<Qt::KeyboardModifier> modifiers)
{
  if (!m_pointTypesOn)
    return;
  // Shift is tested first, so it wins when both keys are held. The signal goes out even if the
  // type is unchanged.
  m_pointType = (modifiers & Qt::ShiftModifier) ? 1 : (modifiers & Qt::AltModifier) ? 2 : m_basePointType;
  emit pointTypeChanged(m_pointType);
  UpdateCursor(CursorRefresh);
}

void EyeDropperTool::OnEnterEvent(const PointT<int>&)
{
  TakePointType(QApplication::keyboardModifiers());
  // Needed while point types are off, since TakePointType then returns before it reaches the
  // cursor.
  UpdateCursor(CursorRefresh);
}

bool EyeDropperTool::ShowsImage() const
{
  const GPU::FastViewport* viewport = ImageWindowMasterViewport();
  return viewport && !viewport->BaseImageSize().isEmpty();
}

// Uses the master viewport unchecked, so call it only after ShowsImage() has returned true.
PointT<int> EyeDropperTool::ImagePoint(const PointT<int>& viewportPos) const
{
  return ImageWindowMasterViewport()->Viewport2Image(viewportPos);
}

bool EyeDropperTool::MarkColor(const PointT<int>& p, ColorExchange& color)
{
  const GPU::FastViewport* viewport = ImageWindowMasterViewport();
  if (!viewport)
    return false;
  const SizeT<int> size = viewport->BaseImageSize();
  if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height)
    return false;
  // Emitted before the source is read, so a slot that runs directly can still set the source for
  // this pick.
  emit colorRequested();
  const int s = m_sampleSize;
  const int r = (s - 1) / 2;
  // Right and bottom edges are exclusive. With a size of 3, r is 1 and a point at x = 10 covers
  // columns 9 to 11; at x = 0 clipping leaves columns 0 and 1.
  RectT<int> square(p.x - r, p.y - r, p.x - r + s, p.y - r + s);
  if (s > 0)
    square &= RectT<int>(0, 0, size.width, size.height);
  ColorExchange c = getDataColor(square);
  if (c.space == DataStorage::ColorSpaceNone) {
    color = c;
    return true;
  }
  const int alpha = c.PF().count - 1;
  if (c.values[alpha] < kEyeDropperMinAlpha)
    return false;
  // The mean is already divided by its alpha weight, so the colour is reported as opaque even
  // where coverage was partial.
  c.values[alpha] = 1.0f;
  color = c;
  return true;
}

ColorExchange EyeDropperTool::getDataColor(const RectT<int>& rect) const
{
  if (!m_plane && !m_level)
    return ColorExchange();
  ColorExchange result = m_plane ? ColorExchange(m_plane->pixelFormat(DataStorage::FilterAll), m_plane->profile(), nullptr)
                                 : ColorExchange(m_level->pixelFormat(DataStorage::FilterColor | DataStorage::FilterSpecial),
                                                 m_level->profile(), nullptr);
  const DataStorage::PixelFormat f = result.PF();
  if (rect.isEmpty())
    return result;
  const int n = rect.width() * rect.height();
  auto read = [&](void* data, unsigned stride) {
    if (m_plane)
      DataStorage::getData(*m_plane, rect, data, stride, f);
    else
      DataStorage::getData(*m_level, rect, data, stride, f);
  };
  if (n == 1) {
    read(result.values, unsigned(f.pixelSize));
    return result;
  }
  // Rows are packed without padding because the averaging walks the buffer as one run of n pixels.
  // At 16 bytes per pixel, a 3 by 3 square has a stride of 48.
  const unsigned stride = unsigned(f.pixelSize * rect.width());
  auto* buffer = reinterpret_cast<float*>(DataStorage::GetCMMOutBuf((unsigned long)(f.pixelSize) * n, true));
  read(buffer, stride);
  AverageEyeDropperSamples(buffer, f.count, n, result.space != DataStorage::ColorSpaceNone, result.values);
  return result;
}

void EyeDropperTool::OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                                  Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
  if (!ShowsImage() || button != Qt::LeftButton)
    return;
  const PointT<int> ip = ImagePoint(pos);
  // Set even when no colour is found, so a drag begun on a clear area still reports colours once
  // it reaches visible ones.
  m_pressed = true;
  handled = true;
  ColorExchange c;
  if (MarkColor(ip, c))
    emit mousePress(c, ip);
  const SizeT<int> size = ImageWindowMasterViewport()->BaseImageSize();
  // A point only has to lie inside the image, so it is reported over clear areas too.
  if (m_pointTypesOn && ip.x >= 0 && ip.y >= 0 && ip.x < size.width && ip.y < size.height)
    emit pointSelected(ip, m_pointType);
}

void EyeDropperTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                                 QFlags<Qt::KeyboardModifier>, bool& handled, unsigned long, const TabletInfo*)
{
  if (!(buttons & Qt::LeftButton) || !m_pressed || !ShowsImage())
    return;
  handled = true;
  const PointT<int> ip = ImagePoint(pos);
  ColorExchange c;
  if (MarkColor(ip, c))
    emit colorSelected(c, ip);
}

void EyeDropperTool::OnMouseRelease(const PointT<int>&, QFlags<Qt::MouseButton>,
                                    QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                                    unsigned long, const TabletInfo*)
{
  if (button != Qt::LeftButton || !m_pressed)
    return;
  m_pressed = false;
  if (ShowsImage()) {
    handled = true;
    emit mouseRelease();
  }
  // Catches up with Shift or Alt changes that the key handlers ignored during the pick.
  TakePointType(modifiers);
}

void EyeDropperTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool& handled,
                                unsigned long)
{
  if (!m_pressed && !handled && (key == Qt::Key_Shift || key == Qt::Key_Alt))
    TakePointType(modifiers);
}

void EyeDropperTool::OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool& handled,
                                  unsigned long)
{
  if (!m_pressed && !handled && (key == Qt::Key_Shift || key == Qt::Key_Alt))
    TakePointType(modifiers);
}

} // namespace DataView
} // namespace Nurvo
