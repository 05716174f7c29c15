/*
 * Runs the drag that places the ruler origin. A press starts snapping and shows a cross of two
 * lines, each move draws them through the snapped pointer position, and the release passes the
 * image point to the assistant and takes the tool off the window. Wheel and key events during the
 * drag run the move handler again, so changed snapping shows at once. The cross belongs to this
 * tool but is drawn by the master viewport, so every connect needs its disconnect.
 */
#include "SetOriginTool.h"

#include "dataview/aids/Assistant.h"
#include "GuideTool.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"

#include <cmath>

namespace Nurvo {
namespace DataView {

namespace {

// Ids given to the lines at construction; UpdateLine addresses the lines by them afterwards.
constexpr int kVertical = 1;
constexpr int kHorizontal = 2;

} // namespace

SetOriginTool::SetOriginTool(Assistant* assistant)
    : m_assistant(assistant), m_cross(std::make_unique<GPU::Decoration>())
{
  m_cross->BeginConstruct(Contrast, 1.0f, false, GPU::Decoration::ePriority(4));
  m_cross->DrawLine(0, 0, 0, 0, true, kVertical);
  m_cross->DrawLine(0, 0, 0, 0, true, kHorizontal);
  m_cross->EndConstruct();
}

SetOriginTool::~SetOriginTool()
{
  // The viewport must let go of the decoration before the unique_ptr frees it.
  if (m_crossViewport)
    m_crossViewport->Disconnect(m_cross.get());
}

void SetOriginTool::OnConnectImageWindow(ImageWindow* window)
{
  AbstractTool::OnConnectImageWindow(window);
  m_crossViewport = ImageWindowMasterViewport();
  if (m_crossViewport)
    m_crossViewport->Connect(m_cross.get(), GPU::InsertAbove);
  UpdateCursor(CursorRefresh);
}

void SetOriginTool::OnDisconnectImageWindow()
{
  // Uses the viewport remembered at connect time, so the disconnect reaches the one that holds the
  // cross.
  if (m_crossViewport)
    m_crossViewport->Disconnect(m_cross.get());
  m_crossViewport = nullptr;
  AbstractTool::OnDisconnectImageWindow();
}

SplitIndexes SetOriginTool::ServedViewports() const
{
  return SplitIndexes(QFlag(3));
}

SnapModes SetOriginTool::GetSnapMode() const
{
  return SnapModes(SnapImage | SnapGrid | SnapSelection | SnapGuides | SnapCenters);
}

void SetOriginTool::Collapse()
{
  // Shrinks both lines to nothing at (0, 0) and leaves the visibility flag as it is.
  m_cross->BeginUpdate();
  m_cross->UpdateLine(kVertical, 0, 0, 0, 0);
  m_cross->UpdateLine(kHorizontal, 0, 0, 0, 0);
  m_cross->EndUpdate();
}

void SetOriginTool::OnMousePress(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                                 Qt::MouseButton, bool& handled, unsigned long, const TabletInfo*)
{
  m_dragging = true;
  handled = true;
  // Collapsed before it is shown, so the cross has no extent until the first move gives it a
  // position.
  Collapse();
  m_cross->SetVisible(true);
  BeginSnapping();
}

void SetOriginTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                QFlags<Qt::KeyboardModifier> modifiers, bool& handled, unsigned long,
                                const TabletInfo*)
{
  GPU::FastViewport* master = ImageWindowMasterViewport();
  if (!m_imageWindow || !master)
    return;
  handled = true;
  m_mouse = pos;
  PointT<double> p, v;
  // p receives the image point, v the same spot in viewport pixels: the lines use v, the origin
  // uses p.
  FindDropPosition(*this, *master, pos, modifiers, p, v);
  m_cross->BeginUpdate();
  m_cross->UpdateLine(kVertical, v.x, 0, v.x, master->height());
  m_cross->UpdateLine(kHorizontal, 0, v.y, master->width(), v.y);
  m_cross->EndUpdate();
}

void SetOriginTool::OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                   QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton, bool& handled,
                                   unsigned long, const TabletInfo*)
{
  GPU::FastViewport* master = ImageWindowMasterViewport();
  if (!m_imageWindow || !master)
    return;
  m_dragging = false;
  handled = true;
  PointT<double> p, v;
  FindDropPosition(*this, *master, pos, modifiers, p, v);
  // The upper bounds are exclusive: in a viewport 800 wide, 799.5 counts as inside and 800 does
  // not. A release outside leaves the origin alone but still ends the tool.
  if (m_assistant && v.x >= 0 && v.x < master->width() && v.y >= 0 && v.y < master->height())
    m_assistant->SetOrigin(PointT<int>(int(std::trunc(p.x + 0.5)), int(std::trunc(p.y + 0.5))));
  Collapse();
  EndSnapping();
  // Comes last because it takes this tool off the window; the cross and the snapping are settled
  // by then.
  m_imageWindow->SetGuideTool(nullptr);
}

void SetOriginTool::OnMouseWheel(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                                 QFlags<Qt::KeyboardModifier> modifiers, int delta, Qt::Orientation, bool& handled,
                                 unsigned long time)
{
  if (!m_dragging)
    return;
  CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
  OnMouseMove(pos, buttons, modifiers, handled, time, nullptr);
  handled = true;
}

void SetOriginTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool&,
                               unsigned long time)
{
  if (!m_dragging)
    return;
  // Holding Shift suspends snapping; OnKeyRelease starts it again.
  if (key == Qt::Key_Shift)
    EndSnapping();
  // A separate flag, so the replayed move does not mark the key event as handled.
  bool moved = false;
  OnMouseMove(m_mouse, Qt::LeftButton, modifiers, moved, time, nullptr);
}

void SetOriginTool::OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool&,
                                 unsigned long time)
{
  if (!m_dragging)
    return;
  if (key == Qt::Key_Shift)
    BeginSnapping();
  bool moved = false;
  OnMouseMove(m_mouse, Qt::LeftButton, modifiers, moved, time, nullptr);
}

} // namespace DataView
} // namespace Nurvo
