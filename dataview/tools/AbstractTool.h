#pragma once

#include "base/Geometry.h"
#include "dataview/window/DataViewTypes.h"
#include "dataview/aids/SnapMode.h"

#include <QFlags>
#include <Qt>

#include <vector>

namespace Nurvo {

// Pen data of the tablet event that preceded a mouse event; copied from the last QTabletEvent.
struct TabletInfo
{
  int z = 0;
  float pressure = 0.f; // 0..1
  float tangentialPressure = 0.f;
  int xTilt = 0;
  int yTilt = 0;
  float rotation = 0.f;
  int device = 0;      // QTabletEvent::TabletDevice
  int pointerType = 0; // QTabletEvent::PointerType
};

namespace GPU {
class FastViewport;
}

namespace DataView {

class ImageWindow;
class Navigator;

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

// Bit i set: the tool acts in split viewport i (1 master, 2 slave, 3 both).
using SplitIndexes = QFlags<eSplitIndex>;

inline bool ServesIndex(SplitIndexes served, eSplitIndex index)
{
  return index != SplitNone && (int(served) & (1 << int(index))) != 0;
}

enum eCursorUpdateMode : int {
  CursorRefresh = 0, // the tool's cursor on the active viewport, only if IsToolCursorVisible()
  CursorShow = 1,    // the tool's cursor, unconditionally
  CursorHide = 2     // the plain arrow on the active viewport
};

// The one tool acting on the image window's viewports. The window calls it from its event
// filter and view slots, only between OnConnectImageWindow and OnDisconnectImageWindow, and
// holds only AbstractTool*: tools that are QObjects as well put QObject first.
// Event operations consume an event by setting `handled` (it starts false). `time` is wall
// clock in ms (0 when unknown); `tablet` is null unless a tablet event paired with this one and
// is valid only during the call.
class AbstractTool
{
public:
  AbstractTool() = default;
  AbstractTool(const AbstractTool&) = delete;
  AbstractTool& operator=(const AbstractTool&) = delete;
  virtual ~AbstractTool();

  virtual void OnConnectImageWindow(ImageWindow* window);
  // Expects the tool to be connected.
  virtual void OnDisconnectImageWindow();
  virtual void OnConnectNavigator(Navigator* navigator);
  virtual void OnDisconnectNavigator();
  virtual SplitIndexes ServedViewports() const;
  // True lets Space hand the view to the hand tool while the left button is held.
  virtual bool AllowLocalToolWhilePressed() const;
  virtual void UpdateCursor(eCursorUpdateMode mode) = 0;
  virtual void OnSplitModeChanged(eSplitMode mode);
  virtual void OnSplitTabbedIndexChanged(eSplitIndex index);
  virtual void OnDefferedUpdate();
  virtual void OnImageZoom(double zoom);
  virtual void OnViewportMove(const PointT<double>& pivot);
  virtual void OnViewportSize(const SizeT<int>& size);
  virtual void OnNavigatorSize(const SizeT<int>& size);
  virtual void OnEnterEvent(const PointT<int>& pos);
  virtual void OnLeaveEvent(const PointT<int>& pos);
  virtual void OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                            QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                            unsigned long time, const TabletInfo* tablet);
  virtual void OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                              QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                              unsigned long time, const TabletInfo* tablet);
  virtual void OnMouseDblClick(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                               QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                               unsigned long time, const TabletInfo* tablet);
  virtual void OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                           QFlags<Qt::KeyboardModifier> modifiers, bool& handled, unsigned long time,
                           const TabletInfo* tablet);
  // delta: Qt wheel units, 120 per notch, negative towards the user.
  virtual void OnMouseWheel(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                            QFlags<Qt::KeyboardModifier> modifiers, int delta, Qt::Orientation orientation,
                            bool& handled, unsigned long time);
  virtual void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                          unsigned long time);
  virtual void OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat,
                            bool& handled, unsigned long time);
  // False when not connected; else the window's assistant (GetAssistant()) answers
  // CanSnap(GetSnapMode(), master viewport). The snapping helpers below also call its
  // GetSnapMode(), SnapToGuides(input, PointT<int>& indicator, SnapModes) and, through
  // GetAssistantRW(), HideSnapHighlight().
  virtual bool CanSnap() const;
  virtual SnapModes GetSnapMode() const;

  // Null when not connected.
  GPU::FastViewport* ImageWindowMasterViewport() const;
  GPU::FastViewport* ImageWindowActiveViewport() const;
  GPU::FastViewport* NavigatorViewport() const; // the navigator's own Viewport()
  // Whether the window's cursor counters let this tool's cursor show: as the window's tool both
  // counters must be positive, as its active local tool counter A. Reads the window's Tool(),
  // IsLocalTool(), LocalTool(), CursorCounterA() and CursorCounterB().
  bool IsToolCursorVisible() const;

  void BeginSnapping();
  void ResetSnapShift();
  void EndSnapping();
  // One wheel notch (120) moves the snapped coordinate one image unit off its guide, within
  // -5..5; with both axes snapped preferX picks the axis.
  void CreateSnapShift(int delta, bool preferX);
  // The shift to add to what is snapped: onto the guide, less the accumulated snap shift.
  // (0, 0) when not connected. Updates the snap indicator and shifts (mutable state).
  PointT<double> SnapToGuides(const PointT<double>& p) const;
  PointT<double> SnapToGuides(const RectT<double>& r) const;
  PointT<double> SnapToGuides(const std::vector<PointT<double>>& points) const;

  ImageWindow* GetImageWindow() const { return m_imageWindow; }
  Navigator* GetNavigator() const { return m_navigator; }
  PointT<double> SnapShift() const { return {m_snapShiftX, m_snapShiftY}; }
  PointT<int> SnapIndicator() const { return m_snapIndicator; }

protected:
  Navigator* m_navigator = nullptr;
  ImageWindow* m_imageWindow = nullptr;
  // Image units off the snapped guide, each within -5..5; an axis that stops snapping loses it.
  mutable double m_snapShiftX = 0;
  mutable double m_snapShiftY = 0;
  // Per axis 1 when the last snap caught that axis; written by the assistant.
  mutable PointT<int> m_snapIndicator;

private:
  PointT<double> ApplySnapShift(const PointT<double>& shift) const;
};

// The image window's view filter: gets key events after the tool, cursor updates while no tool
// is installed, and the view notifications. Its first members mirror AbstractTool's, the window
// tests the navigator pointer to know whether it is connected.
class AbstractFilter
{
public:
  AbstractFilter() = default;
  AbstractFilter(const AbstractFilter&) = delete;
  AbstractFilter& operator=(const AbstractFilter&) = delete;
  virtual ~AbstractFilter() = default;

  virtual void OnConnectImageWindow(ImageWindow* window) = 0;
  virtual void OnDisconnectImageWindow() = 0;
  virtual void OnConnectNavigator(Navigator* navigator) = 0;
  virtual void OnDisconnectNavigator() = 0;
  virtual SplitIndexes ServedViewports() const = 0;
  virtual void UpdateCursor(eCursorUpdateMode mode) = 0;
  virtual void OnSplitModeChanged(eSplitMode mode) = 0;
  virtual void OnSplitTabbedIndexChanged(eSplitIndex index) = 0;
  virtual void OnDefferedUpdate() = 0;
  virtual void OnImageZoom(double zoom) = 0;
  virtual void OnViewportMove(const PointT<double>& pivot) = 0;
  virtual void OnViewportSize(const SizeT<int>& size) = 0;
  virtual void OnNavigatorSize(const SizeT<int>& size) = 0;
  virtual void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                          unsigned long time) = 0;
  virtual void OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat,
                            bool& handled, unsigned long time) = 0;

  Navigator* GetNavigator() const { return m_navigator; }
  ImageWindow* GetImageWindow() const { return m_imageWindow; }

protected:
  Navigator* m_navigator = nullptr;
  ImageWindow* m_imageWindow = nullptr;
  double m_snapShiftX = 0;
  double m_snapShiftY = 0;
  PointT<int> m_snapIndicator;
};

} // namespace DataView
} // namespace Nurvo
