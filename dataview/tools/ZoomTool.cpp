/*
 * Turns left-button gestures into view changes. The press settles whether the gesture pans; if
 * not, it is a click until the drag is long enough to show the rubber band, and the release then
 * either zooms one step or fits the band into the view. Control and Alt choose hand and zoom-out
 * before the press, and while the button is down only Escape is accepted as a new key press.
 * m_pressed gates moves, wheel and release, so clearing it cancels the gesture.
 */
#include "ZoomTool.h"

#include "dataview/window/ImageWindow.h"
#include "ViewToolSteps_p.h"
#include "datastorage/qimage/LoadResourceCursor.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"

#include <cmath>
#include <algorithm>

namespace Nurvo {
namespace DataView {

namespace {

constexpr int kRectId = 1;
// A drag shorter than this on both axes is still a click.
constexpr double kMinDrag = 20;

} // namespace

ZoomTool::ZoomTool()
    : m_rect(std::make_unique<GPU::Decoration>()),
      m_zoomNoneCursor(DataStorage::LoadResourceCursor("ZoomNone.png", 6, 6)),
      m_zoomInCursor(DataStorage::LoadResourceCursor("ZoomIn.png", 6, 6)),
      m_zoomOutCursor(DataStorage::LoadResourceCursor("ZoomOut.png", 6, 6)),
      m_handOpen(DataStorage::LoadResourceCursor("HandOpen.png", -1, -1)),
      m_handClose(DataStorage::LoadResourceCursor("HandClose.png", -1, -1))
{
  m_rect->BeginConstruct(Ants, 1.0f, false, GPU::Decoration::ePriority(4));
  m_rect->SetLineColor(Qt::white);
  // Corners are inclusive, so (0, 0) to (-1, -1) is an empty area.
  m_rect->DrawArea(0, 0, -1, -1, false, true, kRectId);
  m_rect->EndConstruct();
}

ZoomTool::~ZoomTool()
{
  // The guarded pointer reads null once the viewport is destroyed; otherwise the decoration has to
  // be detached before m_rect frees it.
  if (m_rectViewport)
    m_rectViewport->Disconnect(m_rect.get());
}

void ZoomTool::OnConnectImageWindow(ImageWindow* window)
{
  AbstractTool::OnConnectImageWindow(window);
  if (ImageWindowActiveViewport())
    UpdateCursor(CursorRefresh);
}

void ZoomTool::OnDisconnectImageWindow()
{
  m_zoomOut = false;
  m_handMode = false;
  m_panning = false;
  if (m_rectViewport)
    m_rectViewport->Disconnect(m_rect.get());
  m_rectViewport = nullptr;
  AbstractTool::OnDisconnectImageWindow();
}

SplitIndexes ZoomTool::ServedViewports() const
{
  return SplitIndexes(QFlag(3));
}

void ZoomTool::UpdateCursor(eCursorUpdateMode mode)
{
  GPU::FastViewport* viewport = ToolCursorTarget(*this, mode);
  if (!viewport)
    return;
  // Both flags are tested because a pan outlives m_handMode when Control is let go before the
  // button.
  if (m_panning || m_handMode)
    viewport->SetCursor(m_pressed ? m_handClose : m_handOpen);
  else
    viewport->SetCursor(
        ZoomCursorFor(m_imageWindow->ImageZoom(), !m_zoomOut, m_zoomInCursor, m_zoomOutCursor, m_zoomNoneCursor));
}

void ZoomTool::OnImageZoom(double)
{
  // A zoom from elsewhere can also reach or leave a limit, which changes the cursor.
  UpdateCursor(CursorRefresh);
}

void ZoomTool::OnViewportMove(const PointT<double>&) {}
void ZoomTool::OnViewportSize(const SizeT<int>&) {}

bool ZoomTool::IsRectangleVisible() const
{
  return m_rect->IsVisible();
}

PointT<double> ZoomTool::SnappedPoint(const PointT<int>& pos) const
{
  if (!CanSnap())
    return PointT<double>(pos.x, pos.y);
  // SnapToGuides takes an image point and returns the shift to add to it, so the position goes to
  // image coordinates and back.
  PointT<double> ip = m_imageWindow->Viewport2Image(PointT<double>(pos.x, pos.y));
  const PointT<double> shift = SnapToGuides(ip);
  ip = PointT<double>(ip.x + shift.x, ip.y + shift.y);
  return m_imageWindow->Image2Viewport(ip);
}

void ZoomTool::HideRectangle()
{
  m_rect->SetVisible(false);
}

void ZoomTool::OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                            Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
  // A press refused here leaves m_pressed false, so the moves and the release that follow are
  // ignored too.
  if (button != Qt::LeftButton || !m_imageWindow || !m_imageWindow->BaseImageExist())
    return;
  m_pressed = true;
  handled = true;
  // Each release clears m_panning, so while Control stays down m_handMode turns it on again for
  // the next press.
  if (!m_panning)
    m_panning = m_handMode;
  if (!m_panning) {
    BeginSnapping();
    const PointT<double> q = SnappedPoint(pos);
    // The anchor is cut to whole viewport pixels: 100.7 becomes 100.
    m_pressX = std::trunc(q.x);
    m_pressY = std::trunc(q.y);
  } else {
    m_lastPoint = pos;
    // The view at the press, which the release compares with to see whether the pan moved it.
    m_pressView = TruncatedViewRect(*m_imageWindow);
  }
  UpdateCursor(CursorRefresh);
}

void ZoomTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier>,
                           bool& handled, unsigned long, const TabletInfo*)
{
  // The left button must be the only one down. With Alt held no band is drawn, so such a gesture
  // always ends as a click.
  if (buttons != Qt::LeftButton || !m_pressed || m_zoomOut || !m_imageWindow)
    return;
  handled = true;
  if (m_panning) {
    // Each move pans by its own delta: the pan may have started before Control turned it on.
    const PointT<double> pivot = m_imageWindow->ImagePivot();
    const PointT<double> scale = m_imageWindow->ImageScale();
    // The pivot moves against the mouse so the picture follows it: a drag 30 pixels right at scale
    // 2 changes pivot.x by -30 / 2 = -15 image pixels.
    m_imageWindow->SetImagePivot(PointT<double>(pivot.x + (m_lastPoint.x - pos.x) / scale.x,
                                                pivot.y + (m_lastPoint.y - pos.y) / scale.y),
                                 true);
    m_lastPoint = pos;
    return;
  }
  const PointT<double> q = SnappedPoint(pos);
  const double dx = std::abs(m_pressX - q.x);
  const double dy = std::abs(m_pressY - q.y);
  // One long axis is enough: 25 by 3 starts the band, 19 by 19 does not. Once visible it keeps
  // following the mouse, even back below the threshold.
  if (dx < kMinDrag && dy < kMinDrag && !IsRectangleVisible())
    return;
  GPU::FastViewport* active = ImageWindowActiveViewport();
  if (!active)
    return;
  const double x0 = std::min(q.x, m_pressX);
  const double y0 = std::min(q.y, m_pressY);
  // The band is connected to one viewport at a time, so it leaves the old one before it joins the
  // active one.
  if (active != m_rectViewport) {
    if (m_rectViewport)
      m_rectViewport->Disconnect(m_rect.get());
    active->Connect(m_rect.get(), GPU::InsertAbove, nullptr);
    m_rectViewport = active;
  }
  m_rect->BeginUpdate();
  // From 100 to 150, dx is 50 and the area runs from 100 to 149, which is 50 pixels.
  m_rect->UpdateArea(kRectId, x0, y0, x0 + dx - 1, y0 + dy - 1, false); // corners inclusive
  m_rect->SetVisible(true);
  m_rect->EndUpdate();
}

void ZoomTool::OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                              QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                              unsigned long time, const TabletInfo* tablet)
{
  if (button != Qt::LeftButton || !m_pressed || !m_imageWindow)
    return;
  // Replays a move at the release position so that the pan or band ends exactly there. It has to
  // run before m_pressed is cleared, as OnMouseMove returns without it.
  bool moveHandled = false;
  OnMouseMove(pos, Qt::LeftButton, modifiers, moveHandled, time, tablet);
  m_pressed = false;
  handled = true;
  if (m_panning) {
    m_panning = false;
    if (TruncatedViewRect(*m_imageWindow) != m_pressView)
      m_imageWindow->EmitDefferedUpdate(false);
    UpdateCursor(CursorRefresh);
    EndSnapping();
    return;
  }
  // No band was shown, so this was a click.
  if (!IsRectangleVisible()) {
    EndSnapping();
    if (m_zoomOut)
      DoZoomOut(pos, false);
    else
      DoZoomIn(pos, false);
    return;
  }
  RectT<double> b = m_rect->ScreenBounds();
  if (!b.isEmpty()) {
    // The band may reach past the picture; it is cut to the image's place in the viewport, then
    // widened to whole pixels, so 10.4 to 20.2 becomes 10 to 21.
    const RectT<int> image = m_imageWindow->Image2Viewport(m_imageWindow->BaseImageRect());
    b &= RectT<double>(image.x0, image.y0, image.x1, image.y1);
    const RectT<int> r(int(std::floor(b.x0)), int(std::floor(b.y0)), int(std::ceil(b.x1)), int(std::ceil(b.y1)));
    m_imageWindow->FitRect2Viewport(m_imageWindow->Viewport2Image(r), true);
    m_imageWindow->EmitDefferedUpdate(false);
  }
  HideRectangle();
  EndSnapping();
}

void ZoomTool::OnMouseDblClick(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                               QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                               unsigned long time, const TabletInfo* tablet)
{
  // Qt sends the second press of a quick pair as a double click; treating it as a press lets its
  // release zoom again.
  OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}

void ZoomTool::OnMouseWheel(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                            QFlags<Qt::KeyboardModifier> modifiers, int delta, Qt::Orientation, bool& handled,
                            unsigned long time)
{
  // The wheel matters only during a band drag with snapping, where it changes the snap shift.
  if (!m_pressed || m_panning || !CanSnap())
    return;
  CreateSnapShift(delta, modifiers.testFlag(Qt::ShiftModifier));
  // The result is dropped because the wheel event counts as handled even when the move returns
  // early.
  bool moveHandled = false;
  OnMouseMove(pos, buttons, modifiers, moveHandled, time, nullptr);
  handled = true;
}

void ZoomTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier>, bool autoRepeat, bool& handled,
                          unsigned long)
{
  if (autoRepeat)
    return;
  if (m_pressed) {
    if (key != Qt::Key_Escape)
      return;
    handled = true;
    EndSnapping();
    HideRectangle();
    // With m_pressed cleared, the release still to come returns at once and neither zooms nor
    // fits.
    m_pressed = m_zoomOut = m_handMode = m_panning = false;
    UpdateCursor(CursorRefresh);
    return;
  }
  // Hand and zoom-out exclude each other: whichever key comes first wins until it is released.
  if (key == Qt::Key_Control && !m_zoomOut) {
    handled = true;
    m_handMode = m_panning = true;
    UpdateCursor(CursorRefresh);
  } else if (key == Qt::Key_Alt && !m_panning && !m_handMode) {
    handled = true;
    m_zoomOut = true;
    UpdateCursor(CursorRefresh);
  }
}

void ZoomTool::OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier>, bool autoRepeat, bool& handled,
                            unsigned long)
{
  if (autoRepeat)
    return;
  if (key == Qt::Key_Alt && m_zoomOut) {
    handled = true;
    m_zoomOut = false;
    UpdateCursor(CursorRefresh);
  } else if (key == Qt::Key_Control && (m_handMode || m_panning)) {
    handled = true;
    m_handMode = false;
    if (!m_pressed) // a running pan ends with its release
      m_panning = false;
    UpdateCursor(CursorRefresh);
  }
}

void ZoomTool::DoZoomIn(const PointT<int>& point, bool clickOperation)
{
  // At the zoom limit the step returns false and the cursor stays as it is.
  if (m_imageWindow && StepZoomAt(*m_imageWindow, point, true, clickOperation))
    UpdateCursor(CursorRefresh);
}

void ZoomTool::DoZoomOut(const PointT<int>& point, bool clickOperation)
{
  if (m_imageWindow && StepZoomAt(*m_imageWindow, point, false, clickOperation))
    UpdateCursor(CursorRefresh);
}

} // namespace DataView
} // namespace Nurvo
