/*
 * Supplies the default behaviour of a tool: it keeps the window and navigator pointers set on
 * connecting, leaves input events unhandled and does the snapping arithmetic. A snap goes from
 * SnapToGuides to the window's assistant, which reports the caught axes in m_snapIndicator, and
 * then through ApplySnapShift, which takes off the offset built up by the wheel. CreateSnapShift
 * reads the indicator of the previous snap, so it has no effect until a snap has caught an axis.
 * BeginSnapping clears this shared state.
 */
#include "AbstractTool.h"

#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "gpu/viewport/FastViewport.h"

#include <algorithm>

namespace Nurvo {
namespace DataView {

namespace {

// Snap bits that only shape how a snap is made; the tool alone decides them.
constexpr int kToolOnlySnapBits = SnapCenters | SnapNoX | SnapNoY;

// At one unit per wheel notch, five notches from zero reach the limit.
constexpr double kMaxSnapShift = 5.0;

double ClampShift(double v)
{
  return std::clamp(v, -kMaxSnapShift, kMaxSnapShift);
}

} // namespace

AbstractTool::~AbstractTool() = default;

void AbstractTool::OnConnectImageWindow(ImageWindow* window)
{
  // Stored first because ImageWindowMasterViewport() reads it; the other way round the cursor
  // would not be remembered.
  m_imageWindow = window;
  if (GPU::FastViewport* master = ImageWindowMasterViewport())
    master->RememberCursor();
}

void AbstractTool::OnDisconnectImageWindow()
{
  // The cursor is restored while m_imageWindow is still set, since the lookup returns null once it
  // is cleared.
  if (GPU::FastViewport* master = ImageWindowMasterViewport())
    master->RestoreCursor();
  m_imageWindow = nullptr;
}

void AbstractTool::OnConnectNavigator(Navigator* navigator)
{
  m_navigator = navigator;
}

void AbstractTool::OnDisconnectNavigator()
{
  m_navigator = nullptr;
}

SplitIndexes AbstractTool::ServedViewports() const
{
  // Bit 0 alone, so ServesIndex() accepts just the split index whose value is 0.
  return SplitIndexes(QFlag(1));
}

bool AbstractTool::AllowLocalToolWhilePressed() const
{
  return false;
}

void AbstractTool::OnSplitModeChanged(eSplitMode) {}
void AbstractTool::OnSplitTabbedIndexChanged(eSplitIndex) {}
void AbstractTool::OnDefferedUpdate() {}
void AbstractTool::OnImageZoom(double) {}
void AbstractTool::OnViewportMove(const PointT<double>&) {}
void AbstractTool::OnViewportSize(const SizeT<int>&) {}
void AbstractTool::OnNavigatorSize(const SizeT<int>&) {}

void AbstractTool::OnEnterEvent(const PointT<int>&)
{
  UpdateCursor(CursorRefresh);
}

void AbstractTool::OnLeaveEvent(const PointT<int>&)
{
  UpdateCursor(CursorHide);
}

// This and the other empty input handlers leave `handled` as it came, so a tool overrides only the
// events it wants to consume.
void AbstractTool::OnMousePress(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                                Qt::MouseButton, bool&, unsigned long, const TabletInfo*)
{
}

void AbstractTool::OnMouseRelease(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                                  Qt::MouseButton, bool&, unsigned long, const TabletInfo*)
{
}

void AbstractTool::OnMouseDblClick(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                                   Qt::MouseButton, bool&, unsigned long, const TabletInfo*)
{
}

void AbstractTool::OnMouseMove(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>, bool&,
                               unsigned long, const TabletInfo*)
{
}

void AbstractTool::OnMouseWheel(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>, int,
                                Qt::Orientation, bool&, unsigned long)
{
}

void AbstractTool::OnKeyPress(unsigned int, QFlags<Qt::KeyboardModifier>, bool, bool&, unsigned long) {}
void AbstractTool::OnKeyRelease(unsigned int, QFlags<Qt::KeyboardModifier>, bool, bool&, unsigned long) {}

bool AbstractTool::CanSnap() const
{
  if (!m_imageWindow)
    return false;
  const Assistant* assistant = m_imageWindow->GetAssistant();
  return assistant && assistant->CanSnap(GetSnapMode(), ImageWindowMasterViewport());
}

SnapModes AbstractTool::GetSnapMode() const
{
  return SnapModes(SnapImage | SnapGrid | SnapSelection | SnapGuides);
}

GPU::FastViewport* AbstractTool::ImageWindowMasterViewport() const
{
  return m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
}

GPU::FastViewport* AbstractTool::ImageWindowActiveViewport() const
{
  return m_imageWindow ? m_imageWindow->ActiveViewport() : nullptr;
}

GPU::FastViewport* AbstractTool::NavigatorViewport() const
{
  return m_navigator ? m_navigator->Viewport() : nullptr;
}

bool AbstractTool::IsToolCursorVisible() const
{
  if (!m_imageWindow)
    return false;
  // The window's main tool is tested first, so a tool that is also the local tool still needs both
  // counters positive.
  if (m_imageWindow->Tool() == this)
    return m_imageWindow->CursorCounterA() > 0 && m_imageWindow->CursorCounterB() > 0;
  if (m_imageWindow->IsLocalTool() && m_imageWindow->LocalTool() == this)
    return m_imageWindow->CursorCounterA() > 0;
  return false;
}

void AbstractTool::BeginSnapping()
{
  ResetSnapShift();
}

void AbstractTool::ResetSnapShift()
{
  m_snapShiftX = 0;
  m_snapShiftY = 0;
  m_snapIndicator = PointT<int>(0, 0);
}

// Only the highlight goes; the shifts and the indicator keep their values until ResetSnapShift()
// runs.
void AbstractTool::EndSnapping()
{
  if (!m_imageWindow)
    return;
  if (Assistant* assistant = m_imageWindow->GetAssistantRW())
    assistant->HideSnapHighlight();
}

// Moves at most one axis per call. With both caught, preferX true moves X and false moves Y; with
// one caught, that axis moves whatever preferX says. A delta of 60 adds 0.5. What exceeds the
// limit is dropped, not stored: 4.5 plus a notch gives 5, and a notch back gives 4.
void AbstractTool::CreateSnapShift(int delta, bool preferX)
{
  const double step = delta / 120.0;
  const bool snappedX = m_snapIndicator.x != 0;
  const bool snappedY = m_snapIndicator.y != 0;
  if (snappedY && !(preferX && snappedX))
    m_snapShiftY = ClampShift(m_snapShiftY + step);
  if (snappedX && (!snappedY || preferX))
    m_snapShiftX = ClampShift(m_snapShiftX + step);
}

PointT<double> AbstractTool::ApplySnapShift(const PointT<double>& shift) const
{
  // An axis that stopped snapping loses its accumulated shift.
  m_snapShiftX *= m_snapIndicator.x;
  // The indicator is 0 or 1 per axis, so the product either clears the shift or keeps it. This has
  // to precede the subtraction, or a released axis would still be offset.
  m_snapShiftY *= m_snapIndicator.y;
  // With a point at 97, a guide at 100 and a stored shift of 1, the result is 3 - 1 = 2 and the
  // point lands on 99.
  return PointT<double>(shift.x - m_snapShiftX, shift.y - m_snapShiftY);
}

namespace {

// One body for the point, rectangle and point-list overloads; Input selects the matching assistant
// call.
template <class Input>
PointT<double> SnapWith(const ImageWindow* window, SnapModes toolMode, const Input& input, PointT<int>& indicator)
{
  const Assistant* assistant = window->GetAssistant();
  if (!assistant)
    return PointT<double>(0, 0);
  // An ordinary snap bit survives only if both the assistant and the tool have it. Or-ing in the
  // tool-only bits first lets them depend on toolMode alone: SnapGrid | SnapGuides in the
  // assistant and SnapGuides | SnapNoX in the tool give SnapGuides | SnapNoX.
  const SnapModes mode = SnapModes(int(assistant->GetSnapMode()) | kToolOnlySnapBits) & toolMode;
  return assistant->SnapToGuides(input, indicator, mode);
}

} // namespace

PointT<double> AbstractTool::SnapToGuides(const PointT<double>& p) const
{
  if (!m_imageWindow)
    return PointT<double>(0, 0);
  // SnapWith() finishes before ApplySnapShift() starts, so the shifts are filtered by the
  // indicator of this snap, not the last one.
  return ApplySnapShift(SnapWith(m_imageWindow, GetSnapMode(), p, m_snapIndicator));
}

PointT<double> AbstractTool::SnapToGuides(const RectT<double>& r) const
{
  if (!m_imageWindow)
    return PointT<double>(0, 0);
  return ApplySnapShift(SnapWith(m_imageWindow, GetSnapMode(), r, m_snapIndicator));
}

PointT<double> AbstractTool::SnapToGuides(const std::vector<PointT<double>>& points) const
{
  if (!m_imageWindow)
    return PointT<double>(0, 0);
  return ApplySnapShift(SnapWith(m_imageWindow, GetSnapMode(), points, m_snapIndicator));
}

} // namespace DataView
} // namespace Nurvo
