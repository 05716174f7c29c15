/*
 * Pans the view with a left drag or steps the zoom at a click, depending on m_zoomMode, which the
 * modifier keys set. m_dragging marks a press that awaits its release, for zoom clicks as well as
 * pans. A pan records the pivot and view rectangle at the press, moves derive the new pivot from
 * those values, and the release compares rectangles to decide whether to announce an update. The
 * cursor reflects both fields.
 */
#include "MoveTool.h"

#include "dataview/window/ImageWindow.h"
#include "ViewToolSteps_p.h"
#include "datastorage/qimage/LoadResourceCursor.h"
#include "gpu/viewport/FastViewport.h"

namespace Nurvo {
namespace DataView {

MoveTool::MoveTool()
    : m_handOpen(DataStorage::LoadResourceCursor("HandOpen.png", -1, -1)),
      m_handClose(DataStorage::LoadResourceCursor("HandClose.png", -1, -1)),
      m_zoomNone(DataStorage::LoadResourceCursor("ZoomNone.png", 6, 6)),
      m_zoomIn(DataStorage::LoadResourceCursor("ZoomIn.png", 6, 6)),
      m_zoomOut(DataStorage::LoadResourceCursor("ZoomOut.png", 6, 6))
{
}

MoveTool::~MoveTool() = default;

void MoveTool::OnConnectImageWindow(ImageWindow* window)
{
  AbstractTool::OnConnectImageWindow(window);
  UpdateCursor(CursorRefresh);
}

void MoveTool::OnDisconnectImageWindow()
{
  // The release of the button or key may never arrive once the window is gone, so neither state
  // may carry over to the next connection.
  m_dragging = false;
  m_zoomMode = 0;
  AbstractTool::OnDisconnectImageWindow();
}

SplitIndexes MoveTool::ServedViewports() const
{
  return SplitIndexes(QFlag(3));
}

void MoveTool::UpdateCursor(eCursorUpdateMode mode)
{
  GPU::FastViewport* viewport = ToolCursorTarget(*this, mode);
  if (!viewport)
    return;
  // The hands depend only on the drag, while the zoom cursor also takes the current zoom, which is
  // why OnImageZoom refreshes it.
  if (m_zoomMode == 0)
    viewport->SetCursor(m_dragging ? m_handClose : m_handOpen);
  else
    viewport->SetCursor(ZoomCursorFor(m_imageWindow->ImageZoom(), m_zoomMode > 0, m_zoomIn, m_zoomOut, m_zoomNone));
}

void MoveTool::OnImageZoom(double)
{
  if (m_zoomMode != 0)
    UpdateCursor(CursorRefresh);
}

void MoveTool::OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                            Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
  if (button != Qt::LeftButton || !m_imageWindow || !m_imageWindow->BaseImageExist())
    return;
  m_dragging = true;
  handled = true;
  if (m_zoomMode != 0)
    return;
  m_pressPoint = m_lastPoint = pos;
  m_pressPivot = m_imageWindow->ImagePivot();
  m_pressView = TruncatedViewRect(*m_imageWindow);
  UpdateCursor(CursorRefresh);
}

void MoveTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                           bool& handled, unsigned long, const TabletInfo*)
{
  if (!m_dragging || m_zoomMode != 0 || !m_imageWindow)
    return;
  handled = true;
  // Always measured from the press, so rounding in the viewport never accumulates.
  const PointT<double> scale = m_imageWindow->ImageScale();
  // The pivot moves against the pointer, in image pixels. At scale 2, with a press at x = 300 and
  // pivot 500, a pointer now at 340 gives 500 + (300 - 340) / 2 = 480, so the image follows the
  // hand to the right.
  const PointT<double> pivot(m_pressPivot.x + (m_pressPoint.x - pos.x) / scale.x,
                             m_pressPivot.y + (m_pressPoint.y - pos.y) / scale.y);
  m_imageWindow->SetImagePivot(pivot, true);
  m_lastPoint = pos;
}

void MoveTool::OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                              QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                              unsigned long time, const TabletInfo* tablet)
{
  if (button != Qt::LeftButton || !m_dragging || !m_imageWindow)
    return;
  // The release can come at a point that no move reported, so the last stretch is applied here.
  // This must happen while m_dragging is still set, or OnMouseMove would return at once.
  if (pos != m_lastPoint) {
    bool moveHandled = false;
    OnMouseMove(pos, Qt::LeftButton, modifiers, moveHandled, time, tablet);
  }
  m_dragging = false;
  handled = true;
  if (m_zoomMode < 0) {
    DoZoomOut(pos, false);
  } else if (m_zoomMode > 0) {
    DoZoomIn(pos, false);
  } else {
    // A click that leaves the truncated view rectangle as it was sends no update.
    if (TruncatedViewRect(*m_imageWindow) != m_pressView)
      m_imageWindow->EmitDefferedUpdate(false);
    UpdateCursor(CursorRefresh);
  }
}

// Qt sends the second press of a quick pair as a double click. If it were not passed on,
// m_dragging would stay false and the release would be ignored, losing a zoom step.
void MoveTool::OnMouseDblClick(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                               QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                               unsigned long time, const TabletInfo* tablet)
{
  OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}

void MoveTool::OnMouseWheel(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>, int,
                            Qt::Orientation, bool& handled, unsigned long)
{
  // The window's own wheel scrolling would fight the running pan.
  if (m_dragging)
    handled = true;
}

void MoveTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier>, bool autoRepeat, bool& handled,
                          unsigned long)
{
  if (autoRepeat)
    return;
  if (key == Qt::Key_Escape) {
    handled = true;
    // Escape stops a pan where it is; the pivot from the press is not restored.
    m_zoomMode = 0;
    m_dragging = false; // the coming release is ignored
    UpdateCursor(CursorRefresh);
    return;
  }
  // Not taken during a drag, so a pan under way does not turn into a zoom. When both keys are
  // pressed in turn the later one decides: Control, then Alt, gives -1.
  if ((key == Qt::Key_Control || key == Qt::Key_Alt) && !m_dragging) {
    handled = true;
    m_zoomMode = key == Qt::Key_Alt ? -1 : 1;
    UpdateCursor(CursorRefresh);
  }
}

void MoveTool::OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier>, bool autoRepeat, bool& handled,
                            unsigned long)
{
  if (autoRepeat)
    return;
  if (key == Qt::Key_Escape) {
    handled = true;
    return;
  }
  // A key that was ignored during a pan left the mode at 0, so its release is not claimed either.
  if ((key == Qt::Key_Control || key == Qt::Key_Alt) && m_zoomMode != 0) {
    handled = true;
    m_zoomMode = 0;
    UpdateCursor(CursorRefresh);
  }
}

// The window is checked here because this method is public and may be called while none is
// connected.
void MoveTool::DoZoomIn(const PointT<int>& point, bool clickOperation)
{
  if (m_imageWindow && StepZoomAt(*m_imageWindow, point, true, clickOperation))
    UpdateCursor(CursorRefresh);
}

void MoveTool::DoZoomOut(const PointT<int>& point, bool clickOperation)
{
  if (m_imageWindow && StepZoomAt(*m_imageWindow, point, false, clickOperation))
    UpdateCursor(CursorRefresh);
}

} // namespace DataView
} // namespace Nurvo
