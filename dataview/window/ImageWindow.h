#pragma once

#include "dataview/tools/AbstractTool.h"
#include "dataview/tools/MoveTool.h"
#include "MultiViewport.h"
#include "dataview/tools/Tablet2MouseCache.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>

class QButtonGroup;
class QAction;
class QMouseEvent;

namespace Nurvo {
namespace DataView {

class Assistant;
class ImageWindowLayout;
class Navigator;

// The frame in which the document is shown and worked on: one or two GPU viewports kept in step
// by a multi-viewport, split tabs, scroll bars and a floating progress widget placed by its
// layout. It is the single dispatcher of user input on the image: an application-wide event
// filter hands each mouse, tablet, key and wheel event of its viewports to exactly one tool
// (the installed tool, the hand while Space is held, or a guide tool while a guide is dragged)
// and turns every view change into one deferred update.
class ImageWindow : public QFrame
{
  Q_OBJECT

public:
  explicit ImageWindow(QWidget* parent = nullptr);
  ~ImageWindow() override;

  // Tools and filter (not owned).
  AbstractTool* Tool() const { return m_tool; }
  AbstractFilter* Filter() const { return m_filter; }
  bool IsLocalTool() const { return m_localActive; }
  AbstractTool* LocalTool() const { return m_localTool; }
  MoveTool* HandTool() { return &m_handTool; }
  void SetTool(AbstractTool* tool);
  void SetFilter(AbstractFilter* filter);
  void SetGuideTool(AbstractTool* guideTool);
  int CursorCounterA() const { return m_cursorA; }
  int CursorCounterB() const { return m_cursorB; }

  // Navigator (not owned; forgotten when it is destroyed).
  void SetNavigator(Navigator* navigator);
  Navigator* GetNavigator() const { return m_navigator; }

  // View queries of the multi-viewport.
  MultiViewport* GetMultiViewport() const { return m_mv; }
  ImageWindowLayout* Layout() const { return m_layout; }
  GPU::FastViewport* MasterViewport() const;
  GPU::FastViewport* SlaveViewport() const;
  GPU::FastViewport* ActiveViewport() const;
  GPU::FastViewport* VisibleMasterViewport() const;
  bool BaseImageExist() const;
  IRect BaseImageRect() const;
  DRect ImageViewRect(bool clip) const;
  DPoint ImageScale() const;
  double ImageZoom() const;
  DPoint ImagePivot() const;
  DPoint Image2Viewport(const DPoint& p) const;
  DPoint Viewport2Image(const DPoint& p) const;
  IRect Image2Viewport(const IRect& r) const;
  IRect Viewport2Image(const IRect& r) const;
  bool ImageLargerViewport() const;
  const Assistant* GetAssistant() const { return m_assistant; }
  Assistant* GetAssistantRW() const { return m_assistant; }

  void SetBgrColor(const QColor& c);
  void SetSchemeMaskColor(const QColor& c);

  // Split view.
  eSplitMode SplitMode() const;
  eSplitDirection SplitDirection() const;
  bool SplitSwapped() const;
  void SetSplitMode(eSplitMode mode, eSplitDirection direction);
  void SetSplitSwapped(bool swapped);
  void SetSplitTitles(eSplitIndex index, const QString& title);
  eSplitIndex SplitTabbedIndex() const;
  void SetSplitTabbedIndex(eSplitIndex index, bool emitSignal);
  void SetMouseAutoSwitchTabs(bool on) { m_autoSwitchTabs = on; }
  bool MouseAutoSwitchTabs() const { return m_autoSwitchTabs; }
  int TabSwitchState() const { return m_tabSwitchState; }

  void SetProgressWidget(QWidget* widget, int delayMs);
  QWidget* ProgressWidget() const;

  // Requests one deferred update: 30 ms, or 100 ms when `slow`.
  void EmitDefferedUpdate(bool slow);
  // Whether a requested deferred update has not fired yet.
  bool DeferredUpdatePending() const { return m_updateTimer != 0; }
  void EmitInternalAssistantChanged() { emit InternalAssistantChanged(); }
  bool DraggingScrolls() const { return m_draggingScrolls; }

  // For the application object's one-shot catch of a mouse release: replays a left release to
  // the viewport a temporary tab switch showed.
  static void mouse_release(void* window);

  // Milliseconds of the wall clock, as tools receive them.
  static unsigned long EventTime();
  // Replaces the clock the routing stamps events with (tablet pairing and double clicks are
  // judged by it); an empty clock restores the wall clock.
  using EventClock = std::function<unsigned long()>;
  void SetEventClock(EventClock clock) { m_clock = std::move(clock); }
  const Tablet2MouseCache& TabletCache() const { return *m_tablet; }

public slots:
  void Reset();
  void FitRect2Viewport(const Nurvo::Detail::RectT<int>& imageRect, bool testZoomRange = true);
  void Fit2Viewport(bool testZoomRange = false);
  void FitWidth2Viewport(bool testZoomRange = false);
  void FitHeight2Viewport(bool testZoomRange = false);
  void FitFilled2Viewport(bool testZoomRange = false);
  void SetImagePivot(const Nurvo::Detail::PointT<double>& imagePivot, bool testPivotChange = true);
  void SetImageZoom(double imageZoom, bool testZoomRange = true);
  void SetImagePivotZoom(const Nurvo::Detail::PointT<double>& imagePivot, double imageZoom,
                         bool testZoomRange = true);
  void SetImageScale(const Nurvo::Detail::PointT<double>& imageScale, bool testZoomRange = true);
  void SetImagePivotScale(const Nurvo::Detail::PointT<double>& imagePivot,
                          const Nurvo::Detail::PointT<double>& imageScale, bool testZoomRange = true);

  void onTabClicked(int index, bool emitSignal);
  void onTabClicked(int index) { onTabClicked(index, true); }
  void OnMenuSplitDivider(QAction* action);
  void ShowProgressWidget();
  void UpdateScrolls();
  void UpdateViewport();
  void BeginDragScrolls();
  void EndDragScrolls();
  void Retranslate();
  void NavigatorDestoryed(QObject* object);
  void NavigatorSized(const Nurvo::Detail::SizeT<int>& size);

signals:
  void DefferedUpdate();
  void InternalAssistantChanged();
  void SplitModeChanged(int mode);
  void SplitDirectionChanged(int dir);
  void SplitTabbedIndexChanged(int tabIndex);

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  void timerEvent(QTimerEvent* e) override;

protected slots:
  void ImageZoomed(double zoom);
  void ViewportMoved(const Nurvo::Detail::PointT<double>& pivot);
  void ViewportSized(const Nurvo::Detail::SizeT<int>& size);

private:
  AbstractTool* EffectiveTool() const { return m_localActive ? m_localTool : m_tool; }
  bool ServesActive(SplitIndexes served) const;
  // True when there is no effective tool or it serves the active viewport.
  bool EffectiveServesActive() const;
  Qt::MouseButtons MaskButtons(Qt::MouseButtons b) const { return (b | m_heldButtons) & ~m_unseenButtons; }
  Qt::KeyboardModifiers MaskModifiers(Qt::KeyboardModifiers m) const
  {
    return (m | m_heldModifiers) & ~m_unseenModifiers;
  }
  PointT<int> CursorInActive() const;
  void SetLocalTool(int mode);
  void StartLocal(AbstractTool* tool);
  void SetToolCursorVisible(bool visible, bool fromLocal);
  void CursorHidden(eCursorUpdateMode mode);
  void RequestDeferredUpdate(int delayMs);
  void DeferredUpdateFired();
  void StartTemporaryTabSwitch(unsigned long t);
  void ShowOtherTab();
  void OpenDividerMenu();
  bool RouteViewport(QObject* object, eSplitIndex index, QEvent* event);
  bool RouteMousePress(QObject* object, eSplitIndex index, QMouseEvent* e, unsigned long t);
  bool RouteMouseRelease(QMouseEvent* e, unsigned long t);
  bool RouteMouseDblClick(QMouseEvent* e, unsigned long t);
  bool RouteMouseMove(QObject* object, QMouseEvent* e, unsigned long t);
  bool RouteWheel(QEvent* event, unsigned long t);
  bool RouteKeyPress(QEvent* event, unsigned long t);
  bool RouteKeyRelease(QEvent* event, unsigned long t);
  void RouteEnter(QObject* object, eSplitIndex index);
  void RouteLeave();
  bool RouteSplitter(QEvent* event);
  void RouteOtherObject(QObject* object, QEvent* event);
  void ConnectNavigatorTo(bool connect);

  // General state.
  MultiViewport* m_mv = nullptr;
  ImageWindowLayout* m_layout = nullptr;
  AbstractTool* m_tool = nullptr;
  AbstractFilter* m_filter = nullptr;
  Navigator* m_navigator = nullptr;
  Assistant* m_assistant = nullptr;
  QButtonGroup* m_tabs = nullptr;
  int m_updateTimer = 0;
  int m_resizeState = 0;
  bool m_draggingScrolls = false;
  GPU::FastViewport* m_lastViewport = nullptr;
  DPoint m_lastScale;
  DRect m_lastViewRect;

  // Routing state.
  int m_popupCount = 0;
  QWidget* m_lastUnderMouse = nullptr;
  int m_cursorA = 1;
  int m_cursorB = 1;
  bool m_localActive = false;
  AbstractTool* m_localTool = nullptr;
  MoveTool m_handTool;
  Qt::MouseButtons m_heldButtons;
  Qt::KeyboardModifiers m_heldModifiers;
  Qt::MouseButtons m_unseenButtons;
  Qt::KeyboardModifiers m_unseenModifiers;
  Qt::MouseButtons m_pressedButtons;
  PointT<int> m_localStart;
  int m_enterBalance = 0;
  std::unique_ptr<Tablet2MouseCache> m_tablet;
  bool m_autoSwitchTabs = false;
  int m_tabSwitchState = 0;
  unsigned long m_tabSwitchTime = 0;
  QPointer<QWidget> m_tabSwitchViewport;
  EventClock m_clock;
};

} // namespace DataView
} // namespace Nurvo
