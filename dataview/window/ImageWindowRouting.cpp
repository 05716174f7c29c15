// The image window's event filter: every mouse, tablet, key and wheel event of its viewports
// goes to exactly one tool, and what no tool consumes gets the window's own defaults.

#include "dataview/aids/Assistant.h"
#include "ImageWindow.h"
#include "ImageWindowLayout.h"
#include "dataview/navigator/Navigator.h"
#include "gpu/viewport/FastViewport.h"
#include "services/ImageScale.h"
#include "services/platform/MouseReleaseCatch.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>

namespace Nurvo {
namespace DataView {

using GPU::FastViewport;

namespace {

PointT<int> Pos(const QPoint& p)
{
  return PointT<int>(p.x(), p.y());
}

// Modifier keys and the modifier each one holds (none for Caps Lock).
bool ModifierOfKey(int key, Qt::KeyboardModifier& modifier)
{
  switch (key) {
  case Qt::Key_Shift:
    modifier = Qt::ShiftModifier;
    return true;
  case Qt::Key_Control:
    modifier = Qt::ControlModifier;
    return true;
  case Qt::Key_Meta:
    modifier = Qt::MetaModifier;
    return true;
  case Qt::Key_Alt:
    modifier = Qt::AltModifier;
    return true;
  case Qt::Key_CapsLock:
    modifier = Qt::NoModifier;
    return true;
  case Qt::Key_NumLock:
    modifier = Qt::KeypadModifier;
    return true;
  default:
    return false;
  }
}

// The cast to QWidget is valid only after the isWidgetType test, since the filter can be handed
// plain objects. The mask leaves bit 0x02 out of the comparison: flags 0x09 and 0x0b both pass,
// while 0x0d fails because bit 0x04 is set.
bool IsPopup(QObject* object)
{
  if (!object->isWidgetType())
    return false;
  return (int(static_cast<QWidget*>(object)->windowFlags()) & 0x0d) == 0x09;
}

} // namespace

// Reads the global cursor because enter, leave and the start or end of a local tool have no mouse
// event to take a position from. Without an active viewport the result is relative to the window
// itself.
PointT<int> ImageWindow::CursorInActive() const
{
  const QWidget* target = ActiveViewport();
  if (!target)
    target = this;
  return Pos(target->mapFromGlobal(QCursor::pos()));
}

// Tests the object in a fixed order: navigator, divider line, viewports, then everything else.
// Returning true stops Qt from delivering the event; the navigator and other objects are only
// observed, so their events always go on.
bool ImageWindow::eventFilter(QObject* object, QEvent* event)
{
  if (!m_mv)
    return false;
  if (m_navigator && object == m_navigator) {
    if (event->type() == QEvent::Hide) {
      // A tool that reports no navigator is skipped, so a repeated Hide does not disconnect it
      // twice; the Show branch makes the opposite test before connecting.
      if (m_tool && m_tool->GetNavigator())
        m_tool->OnDisconnectNavigator();
      if (m_filter && m_filter->GetNavigator())
        m_filter->OnDisconnectNavigator();
    } else if (event->type() == QEvent::Show) {
      if (m_filter && !m_filter->GetNavigator())
        m_filter->OnConnectNavigator(m_navigator);
      if (m_tool && !m_tool->GetNavigator())
        m_tool->OnConnectNavigator(m_navigator);
    }
    return false;
  }
  if (object == m_layout->SplitterLine())
    return m_layout->SplitterCanDrag() ? RouteSplitter(event) : false;
  const eSplitIndex index = m_mv->FindIndexByObject(object);
  if (index != SplitNone)
    return RouteViewport(object, index, event);
  if (object)
    RouteOtherObject(object, event);
  return false;
}

// Counts the popups on show so that mouse moves over them can be passed to the tool. The event
// type is tested first because this runs for each object that is neither navigator, divider line
// nor viewport.
void ImageWindow::RouteOtherObject(QObject* object, QEvent* event)
{
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::MouseMove)
    return;
  if (isHidden() || !IsPopup(object))
    return;
  if (type == QEvent::Show) {
    ++m_popupCount;
  } else if (type == QEvent::Hide) {
    // A popup shown while the window was hidden was not counted, so its Hide must not take the
    // count below zero.
    if (m_popupCount > 0)
      --m_popupCount;
  } else if (m_popupCount > 0) {
    // A drag that ends over a popup still reaches the tool.
    AbstractTool* tool = EffectiveTool();
    if (!tool)
      return;
    auto* e = static_cast<QMouseEvent*>(event);
    const unsigned long t = m_clock ? m_clock() : EventTime();
    // The event's own position is relative to the popup, so it goes through global coordinates
    // into the viewport the tool works in.
    const QWidget* target = ActiveViewport() ? static_cast<QWidget*>(ActiveViewport()) : this;
    const PointT<int> pos = Pos(target->mapFromGlobal(e->globalPos()));
    bool handled = false;
    const TabletInfo* tablet = m_tablet->Find(e, t);
    if (m_localActive)
      tool->OnMouseMove(pos, e->buttons(), e->modifiers(), handled, t, tablet);
    else
      tool->OnMouseMove(pos, MaskButtons(e->buttons()), MaskModifiers(e->modifiers()), handled, t, tablet);
  }
}

// Consumes press, release, double-click and move even when they change nothing, so that they do
// not reach the line itself. Other event types pass through.
bool ImageWindow::RouteSplitter(QEvent* event)
{
  switch (event->type()) {
  case QEvent::MouseButtonPress: {
    auto* e = static_cast<QMouseEvent*>(event);
    // The whole button set is compared, not just the button that changed: a press with left and
    // right both down starts neither the menu nor a drag.
    if (e->buttons() == Qt::RightButton)
      OpenDividerMenu();
    else if (e->buttons() == Qt::LeftButton)
      m_layout->StartDragSplitter(Pos(e->pos()));
    return true;
  }
  case QEvent::MouseButtonRelease:
    if (m_layout->DraggingSplitter()) {
      auto* e = static_cast<QMouseEvent*>(event);
      // The line moves during the drag, so its local coordinates shift with it; mapping to the
      // window gives the layout a steady frame.
      m_layout->StopDragSplitter(Pos(m_layout->SplitterLine()->mapTo(this, e->pos())));
    }
    return true;
  case QEvent::MouseButtonDblClick:
    m_layout->SetDivideFactor(0.5);
    return true;
  case QEvent::MouseMove:
    if (m_layout->DraggingSplitter()) {
      auto* e = static_cast<QMouseEvent*>(event);
      m_layout->DragSplitter(Pos(m_layout->SplitterLine()->mapTo(this, e->pos())));
    }
    return true;
  default:
    return false;
  }
}

void ImageWindow::OpenDividerMenu()
{
  QMenu menu(this);
  // Each action carries its percentage as data, so the handler need not parse the translated or
  // formatted text.
  for (int percent : {25, 33, 50, 66, 75}) {
    QAction* action = menu.addAction(QStringLiteral("%1%").arg(percent, 0, 10, QLatin1Char(' ')));
    action->setData(percent);
  }
  connect(&menu, &QMenu::triggered, this, &ImageWindow::OnMenuSplitDivider);
  // Runs its own event loop until the menu closes, which is why the menu can live on the stack.
  menu.exec(QCursor::pos());
}

bool ImageWindow::RouteViewport(QObject* object, eSplitIndex index, QEvent* event)
{
  // One time stamp is taken per event and used both to record tablet data and to look it up for
  // the mouse event.
  const unsigned long t = m_clock ? m_clock() : EventTime();
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    return RouteMousePress(object, index, static_cast<QMouseEvent*>(event), t);
  case QEvent::MouseButtonRelease:
    return RouteMouseRelease(static_cast<QMouseEvent*>(event), t);
  case QEvent::MouseButtonDblClick:
    return RouteMouseDblClick(static_cast<QMouseEvent*>(event), t);
  case QEvent::MouseMove:
    return RouteMouseMove(object, static_cast<QMouseEvent*>(event), t);
  case QEvent::Wheel:
    return RouteWheel(event, t);
  case QEvent::KeyPress:
    return RouteKeyPress(event, t);
  case QEvent::KeyRelease:
    return RouteKeyRelease(event, t);
  case QEvent::Enter:
    RouteEnter(object, index);
    return false;
  case QEvent::Leave:
    RouteLeave();
    return false;
  case QEvent::Resize:
    // Only the step from 0 to 1 is made here, and only with a base image; a resize in any other
    // state leaves the state as it is.
    if (m_resizeState == 0 && BaseImageExist())
      m_resizeState = 1;
    if (m_layout->ProgressWidget() && m_layout->ProgressWidget()->isVisible())
      m_layout->RefreshProgressPosition();
    return false;
  case QEvent::TabletMove:
  case QEvent::TabletPress:
  case QEvent::TabletRelease: {
    // No tablet data is recorded during a local tool episode or when the tool does not serve the
    // active viewport.
    if (m_localActive || (m_tool && !ServesActive(m_tool->ServedViewports())))
      return false;
    auto* e = static_cast<QTabletEvent*>(event);
    TabletInfo info;
    info.z = e->z();
    info.pressure = float(e->pressure());
    info.tangentialPressure = float(e->tangentialPressure());
    info.xTilt = e->xTilt();
    info.yTilt = e->yTilt();
    info.rotation = float(e->rotation());
    info.device = int(e->deviceType());
    info.pointerType = int(e->pointerType());
    // The kinds are 0 for a move, 1 for a press and 2 for a release.
    const int kind = event->type() == QEvent::TabletMove ? 0 : event->type() == QEvent::TabletPress ? 1 : 2;
    m_tablet->Record(kind, t, info);
    return false; // Qt still makes the mouse event that follows
  }
  default:
    return false;
  }
}

// Offers the press to the local tool or else to the current tool, and uses it for a temporary tab
// switch only if it is left unhandled. The button is noted first, so that RouteMouseMove can make
// up its release if that gets lost.
bool ImageWindow::RouteMousePress(QObject* object, eSplitIndex index, QMouseEvent* e, unsigned long t)
{
  m_pressedButtons |= e->button();
  bool dblClick = false;
  // A first click may have swapped the viewports, so the second is recognised by time instead.
  // With an interval of 400 and a switch at 1000, a press at 1350 counts as a double-click and one
  // at 1450 as a plain press.
  if (SplitMode() == SplitTabs && e->buttons() == Qt::LeftButton && m_autoSwitchTabs
      && t <= m_tabSwitchTime + (unsigned long)QApplication::doubleClickInterval()) {
    // Cleared so that a third quick press is not measured against the same switch and taken for
    // another double-click.
    m_tabSwitchTime = 0;
    dblClick = true;
  }
  Qt::MouseButtons handedOn = e->buttons();
  AbstractTool* effective = EffectiveTool();
  if (!effective || ServesActive(effective->ServedViewports())) {
    const PointT<int> pos = Pos(e->pos());
    // A press can arrive without an Enter before it. The viewport is made active and the tool told
    // of the entry first, so the press finds both in order.
    if (object != m_lastUnderMouse) {
      if (index != m_mv->ActiveIndex())
        m_mv->SetActiveIndex(index);
      if (effective)
        effective->OnEnterEvent(pos);
      m_lastUnderMouse = static_cast<QWidget*>(object);
    }
    const TabletInfo* tablet = m_tablet->Find(e, t);
    bool handled = false;
    if (m_localActive) {
      if (dblClick)
        m_localTool->OnMouseDblClick(pos, e->buttons(), e->modifiers(), e->button(), handled, t, tablet);
      else
        m_localTool->OnMousePress(pos, e->buttons(), e->modifiers(), e->button(), handled, t, tablet);
    } else {
      if (m_heldButtons & e->button()) {
        // The tool still believes this button held from before a hand episode.
        m_heldButtons &= ~Qt::MouseButtons(e->button());
        return true;
      }
      handedOn = MaskButtons(e->buttons());
      if (m_tool) {
        const Qt::KeyboardModifiers mods = MaskModifiers(e->modifiers());
        if (dblClick)
          m_tool->OnMouseDblClick(pos, handedOn, mods, e->button(), handled, t, tablet);
        else
          m_tool->OnMousePress(pos, handedOn, mods, e->button(), handled, t, tablet);
      }
    }
    // A recognised double-click ends here even if the tool ignored it; otherwise its second press
    // would switch the tabs again.
    if (dblClick || handled)
      return true;
  }
  // The comparison uses the buttons as they were handed to the tool, which are the masked ones
  // outside a local episode. Any second button in that set prevents the switch.
  if (SplitMode() == SplitTabs && m_autoSwitchTabs && handedOn == Qt::LeftButton) {
    StartTemporaryTabSwitch(t);
    return true;
  }
  return false;
}

void ImageWindow::ShowOtherTab()
{
  const eSplitIndex other = m_layout->SplitTabbedIndex() == SplitMaster ? SplitSlave : SplitMaster;
  m_layout->SetSplitTabbedIndex(other, true);
  if (SplitMode() == SplitTabs)
    onTabClicked(other, true);
}

// Shows the other tab for as long as the left button stays down; RouteMouseRelease switches back.
// The state is set before the switch, and the viewport is read after it, so the one remembered is
// the newly active one.
void ImageWindow::StartTemporaryTabSwitch(unsigned long t)
{
  m_tabSwitchState = 1;
  m_tabSwitchTime = t;
  ShowOtherTab();
  m_tabSwitchViewport = ActiveViewport();
  // The release may be delivered to another widget now that the viewports swapped.
  catch_mouse_release(&ImageWindow::mouse_release, this);
}

// Turns the caught release into an ordinary event for the remembered viewport. Its zero position
// does no harm to the switch back, because RouteMouseRelease handles that before it reads any
// position.
void ImageWindow::mouse_release(void* window)
{
  auto* self = static_cast<ImageWindow*>(window);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  self->eventFilter(self->m_tabSwitchViewport.data(), &release);
}

bool ImageWindow::RouteMouseRelease(QMouseEvent* e, unsigned long t)
{
  m_pressedButtons &= ~Qt::MouseButtons(e->button());
  // While a temporary switch is on, every release is consumed, but only the left one ends it.
  // State 3 covers the switch back, and 0 follows once the tabs are restored.
  if (m_tabSwitchState != 0) {
    if (e->button() == Qt::LeftButton) {
      m_tabSwitchState = 3;
      ShowOtherTab();
      m_tabSwitchState = 0;
    }
    return true;
  }
  if (!EffectiveServesActive())
    return false;
  const PointT<int> pos = Pos(e->pos());
  const TabletInfo* tablet = m_tablet->Find(e, t);
  bool handled = false;
  if (m_localActive) {
    m_localTool->OnMouseRelease(pos, e->buttons(), e->modifiers(), e->button(), handled, t, tablet);
    return handled;
  }
  if (m_unseenButtons & e->button()) {
    // Pressed during a hand episode: the tool never saw the press.
    m_unseenButtons &= ~Qt::MouseButtons(e->button());
    return true;
  }
  if (m_tool)
    m_tool->OnMouseRelease(pos, MaskButtons(e->buttons()), MaskModifiers(e->modifiers()), e->button(), handled, t,
                           tablet);
  return handled;
}

bool ImageWindow::RouteMouseDblClick(QMouseEvent* e, unsigned long t)
{
  if (EffectiveServesActive()) {
    bool handled = false;
    if (AbstractTool* tool = EffectiveTool())
      tool->OnMouseDblClick(Pos(e->pos()), e->buttons(), e->modifiers(), e->button(), handled, t,
                            m_tablet->Find(e, t));
    if (handled) {
      // The tool has used this double-click, so the next press must not be timed against an
      // earlier tab switch.
      m_tabSwitchTime = 0;
      return true;
    }
  }
  // The state test keeps a double-click from starting a second switch inside a running one, which
  // would flip the tabs back too early.
  if (SplitMode() == SplitTabs && m_autoSwitchTabs && m_tabSwitchState == 0) {
    StartTemporaryTabSwitch(t);
    return true;
  }
  return false;
}

bool ImageWindow::RouteMouseMove(QObject* object, QMouseEvent* e, unsigned long t)
{
  // A release lost outside the window is made up before the move.
  Qt::MouseButtons missing = m_pressedButtons & ~e->buttons();
  for (unsigned bit = 1; missing && bit <= unsigned(Qt::MaxMouseButton); bit <<= 1) {
    if (!(unsigned(missing) & bit))
      continue;
    // Each bit is cleared before its release is sent, so the event lists only the lost buttons
    // still to come. If left and right were both lost, the left release reports right as down and
    // the right release reports none.
    missing &= ~Qt::MouseButtons(int(bit));
    QMouseEvent release(QEvent::MouseButtonRelease, e->localPos(), e->windowPos(), e->screenPos(),
                        Qt::MouseButton(bit), missing, e->modifiers());
    eventFilter(object, &release);
  }
  // Keyboard focus follows the mouse, so keys such as Space reach the viewport under it without a
  // click.
  if (FastViewport* active = ActiveViewport())
    active->setFocus(Qt::MouseFocusReason);
  const TabletInfo* tablet = m_tablet->Find(e, t);
  // Done before the tool test, so the assistant follows the mouse even where no tool serves the
  // viewport.
  if (m_assistant)
    m_assistant->SetMouse(e->globalPos());
  if (!EffectiveServesActive())
    return false;
  bool handled = false;
  if (m_localActive)
    m_localTool->OnMouseMove(Pos(e->pos()), e->buttons(), e->modifiers(), handled, t, tablet);
  else if (m_tool)
    m_tool->OnMouseMove(Pos(e->pos()), MaskButtons(e->buttons()), MaskModifiers(e->modifiers()), handled, t, tablet);
  return handled;
}

// The tool gets the wheel first; if it leaves it unhandled, the window zooms with Alt, scrolls
// sideways with Control and otherwise scrolls vertically. During a temporary tab switch the wheel
// is swallowed.
bool ImageWindow::RouteWheel(QEvent* event, unsigned long t)
{
  if (m_tabSwitchState != 0)
    return true;
  FastViewport* active = ActiveViewport();
  if (!active)
    return false;
  auto* e = static_cast<QWheelEvent*>(event);
  const QPoint angle = e->angleDelta();
  // The horizontal angle counts only when the vertical one is zero, so a sideways turn also drives
  // the zoom and scroll below.
  const bool vertical = angle.y() != 0 || angle.x() == 0;
  const int delta = vertical ? angle.y() : angle.x();
  const Qt::Orientation orientation = vertical ? Qt::Vertical : Qt::Horizontal;
  const PointT<int> pos = Pos(e->position().toPoint());
  bool handled = false;
  bool toolCalled = false;
  if (EffectiveServesActive()) {
    if (m_localActive) {
      m_localTool->OnMouseWheel(pos, e->buttons(), e->modifiers(), delta, orientation, handled, t);
    } else if (m_tool) {
      m_tool->OnMouseWheel(pos, MaskButtons(e->buttons()), MaskModifiers(e->modifiers()), delta, orientation,
                           handled, t);
      toolCalled = true;
    }
  }
  if (handled)
    return true;
  const ISize image = active->BaseImageSize();
  if (image.width <= 0 || image.height <= 0)
    return true;
  // The defaults use masked modifiers when the tool saw the event or there is no tool. In a local
  // episode, or when the tool does not serve this viewport, the real keyboard state decides.
  const Qt::KeyboardModifiers m =
    !m_localActive && (toolCalled || !m_tool) ? MaskModifiers(e->modifiers()) : e->modifiers();
  const DPoint pivot = m_mv->ImagePivot();
  if (m & Qt::AltModifier) {
    const double z = active->ImageZoom();
    const Nurvo::ImageScale current(z);
    const double next = delta < 0 ? double(current.ZoomOut()) : double(current.ZoomIn());
    // The scale has no further step in this direction, so pivot and zoom stay untouched.
    if (next == z)
      return false;
    const DPoint anchor = m_mv->Viewport2Image(DPoint(pos.x, pos.y), true);
    // Keeps the image point under the cursor in place. Going from zoom 1 to 2 gives k = 0.5, so
    // with the anchor at 100 and the pivot at 300 the new pivot is 200; the distance on screen is
    // 200 both before and after.
    const double k = z / next;
    m_mv->SetImagePivotZoom(DPoint(anchor.x + (pivot.x - anchor.x) * k, anchor.y + (pivot.y - anchor.y) * k), next,
                            true);
  } else {
    // The step is in view pixels and is divided by the scale to get image units: at scale 2 the
    // pivot moves by 10.
    const double step = delta < 0 ? 20 : -20;
    const DPoint scale = m_mv->ImageScale();
    const DPoint moved =
      m & Qt::ControlModifier ? DPoint(pivot.x + step / scale.x, pivot.y) : DPoint(pivot.x, pivot.y + step / scale.y);
    m_mv->SetImagePivot(moved, true);
  }
  EmitDefferedUpdate(true);
  return false;
}

// Space starts the hand tool. Other keys go to the local tool alone during an episode, and
// otherwise to the current tool and then, if unhandled, to the filter.
bool ImageWindow::RouteKeyPress(QEvent* event, unsigned long t)
{
  auto* e = static_cast<QKeyEvent*>(event);
  const int key = e->key();
  bool handled = false;
  if (key == Qt::Key_Space) {
    if (m_localActive)
      return m_localTool == &m_handTool; // a guide drag lets Space through
    const bool leftHeld = QApplication::mouseButtons() & Qt::LeftButton;
    // A tool in the middle of a left drag can refuse to be interrupted; Space is then left
    // unconsumed.
    if (m_tool && !m_tool->AllowLocalToolWhilePressed() && leftHeld)
      return false;
    const eSplitIndex active = m_mv->ActiveIndex();
    if (active != SplitMaster && active != SplitSlave)
      return false;
    // A held Space repeats; the repeats are consumed without starting an episode.
    if (e->isAutoRepeat())
      return true;
    SetLocalTool(1);
    // The button went down before the hand tool took over, so it is given a press at the episode's
    // start position and can drag at once, without a new click.
    if (leftHeld && m_localActive)
      m_handTool.OnMousePress(m_localStart, m_heldButtons, m_heldModifiers, Qt::LeftButton, handled, t, nullptr);
    return true; // the Space press itself reaches no tool
  }
  if (m_localActive) {
    if (ServesActive(m_localTool->ServedViewports()))
      m_localTool->OnKeyPress(unsigned(key), e->modifiers(), e->isAutoRepeat(), handled, t);
    return handled;
  }
  Qt::KeyboardModifier modifier = Qt::NoModifier;
  // The tool still counts this modifier as down because it was released during an episode. Shift
  // held before Space, let go during it and pressed again now is such a case: the press is dropped
  // and the record cleared, so the next release gets through.
  if (ModifierOfKey(key, modifier) && modifier != Qt::NoModifier && (m_heldModifiers & modifier)) {
    m_heldModifiers &= ~Qt::KeyboardModifiers(modifier);
    return true;
  }
  const Qt::KeyboardModifiers mods = MaskModifiers(e->modifiers());
  if (m_tool && ServesActive(m_tool->ServedViewports()))
    m_tool->OnKeyPress(unsigned(key), mods, e->isAutoRepeat(), handled, t);
  if (!handled && m_filter && ServesActive(m_filter->ServedViewports()))
    m_filter->OnKeyPress(unsigned(key), mods, e->isAutoRepeat(), handled, t);
  return handled;
}

bool ImageWindow::RouteKeyRelease(QEvent* event, unsigned long t)
{
  auto* e = static_cast<QKeyEvent*>(event);
  const int key = e->key();
  bool handled = false;
  if (key == Qt::Key_Space) {
    if (!m_localActive || m_localTool != &m_handTool)
      return false;
    // Auto-repeat also produces releases while the key stays down; only the real one may end the
    // episode.
    if (!e->isAutoRepeat())
      SetLocalTool(-1);
    return true;
  }
  if (m_localActive) {
    if (ServesActive(m_localTool->ServedViewports()))
      m_localTool->OnKeyRelease(unsigned(key), e->modifiers(), e->isAutoRepeat(), handled, t);
    return handled;
  }
  Qt::KeyboardModifier modifier = Qt::NoModifier;
  // The counterpart of the test in RouteKeyPress: the modifier went down during an episode, so the
  // tool saw no press and must not get this release.
  if (ModifierOfKey(key, modifier) && modifier != Qt::NoModifier && (m_unseenModifiers & modifier)) {
    m_unseenModifiers &= ~Qt::KeyboardModifiers(modifier);
    return true;
  }
  const Qt::KeyboardModifiers mods = MaskModifiers(e->modifiers());
  if (m_tool && ServesActive(m_tool->ServedViewports()))
    m_tool->OnKeyRelease(unsigned(key), mods, e->isAutoRepeat(), handled, t);
  if (!handled && m_filter && ServesActive(m_filter->ServedViewports()))
    m_filter->OnKeyRelease(unsigned(key), mods, e->isAutoRepeat(), handled, t);
  return handled;
}

void ImageWindow::RouteEnter(QObject* object, eSplitIndex index)
{
  if (index != m_mv->ActiveIndex()) {
    // The slave viewport is not in use in single mode, so entering it must not make it active.
    if (SplitMode() == SplitSingle && index == SplitSlave)
      return;
    m_mv->SetActiveIndex(index);
  }
  if (FastViewport* active = ActiveViewport())
    active->setFocus(Qt::MouseFocusReason);
  if (object == m_lastUnderMouse)
    return;
  const PointT<int> pos = CursorInActive();
  if (m_localActive) {
    // Enters count up and leaves count down while the tool is not told of them. SetLocalTool uses
    // a negative total to see that the cursor has left since the episode began.
    ++m_enterBalance;
    if (ServesActive(m_localTool->ServedViewports()))
      m_localTool->OnEnterEvent(pos);
    return;
  }
  if (m_tool && ServesActive(m_tool->ServedViewports()))
    m_tool->OnEnterEvent(pos);
  m_lastUnderMouse = static_cast<QWidget*>(object);
}

void ImageWindow::RouteLeave()
{
  if (m_assistant)
    m_assistant->SetMouse(QPoint(0, 0));
  const PointT<int> pos = CursorInActive();
  if (m_localActive) {
    --m_enterBalance;
    if (ServesActive(m_localTool->ServedViewports()))
      m_localTool->OnLeaveEvent(pos);
  } else if (m_tool && ServesActive(m_tool->ServedViewports())) {
    m_tool->OnLeaveEvent(pos);
  }
  m_lastUnderMouse = nullptr;
}

// Local tool episodes.

void ImageWindow::SetGuideTool(AbstractTool* guideTool)
{
  if (guideTool) {
    if (!m_localActive)
      StartLocal(guideTool);
  } else if (m_localActive) {
    SetLocalTool(0);
  }
}

// Begins an episode in which the local tool takes the events in place of the current one. The
// buttons, modifiers and cursor position taken here are what SetLocalTool compares with at the
// end. Does nothing if an episode is running.
void ImageWindow::StartLocal(AbstractTool* tool)
{
  if (m_localActive)
    return;
  if (--m_cursorB == 0 && m_cursorA > 0)
    CursorHidden(CursorHide);
  m_localActive = true;
  m_localTool = tool;
  m_enterBalance = 0;
  m_localStart = CursorInActive();
  m_heldModifiers = QApplication::keyboardModifiers();
  m_heldButtons = QApplication::mouseButtons();
  m_localTool->OnConnectImageWindow(this);
}

void ImageWindow::CursorHidden(eCursorUpdateMode mode)
{
  if (m_tool)
    m_tool->UpdateCursor(mode);
  else if (m_filter)
    m_filter->UpdateCursor(mode);
}

// A positive mode starts the hand tool, a negative one ends the episode and works out what the
// tool missed, and zero ends it with all such records dropped.
void ImageWindow::SetLocalTool(int mode)
{
  if (mode > 0) {
    StartLocal(&m_handTool);
    return;
  }
  if (!m_localActive)
    return;
  if (mode == 0) {
    m_enterBalance = 0;
    m_lastUnderMouse = nullptr;
    m_heldButtons = Qt::MouseButtons();
    m_unseenButtons = Qt::MouseButtons();
    m_heldModifiers = Qt::KeyboardModifiers();
    m_unseenModifiers = Qt::KeyboardModifiers();
  }
  // Disconnected while the pointer is still set; from the next lines on, events go to the current
  // tool again.
  m_localTool->OnDisconnectImageWindow();
  m_localActive = false;
  m_localTool = nullptr;
  if (m_tool && !ServesActive(m_tool->ServedViewports()))
    return;
  if (!m_tool && !m_filter) {
    SetToolCursorVisible(true, true);
    return;
  }
  const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
  const Qt::MouseButtons buttons = QApplication::mouseButtons();
  if (mode < 0) {
    const Qt::MouseButtons oldButtons = m_heldButtons;
    const Qt::KeyboardModifiers oldMods = m_heldModifiers;
    // If left was down at the start and only right is down now, left becomes held (its release was
    // missed) and right becomes unseen (its press was missed). A button down at both times is in
    // neither set.
    m_heldButtons = oldButtons & ~buttons;
    m_heldModifiers = oldMods & ~mods;
    m_unseenButtons = buttons & ~oldButtons;
    m_unseenModifiers = mods & ~oldMods;
  }
  const PointT<int> pos = CursorInActive();
  FastViewport* active = ActiveViewport();
  // The entry is reported only if the cursor lies inside the active viewport, and it precedes the
  // move below.
  if (m_tool && active && active->rect().contains(pos.x, pos.y)) {
    m_lastUnderMouse = active;
    m_tool->OnEnterEvent(pos);
  }
  SetToolCursorVisible(true, true);
  const unsigned long t = m_clock ? m_clock() : EventTime();
  // One move brings the tool up to date if the cursor ended elsewhere; an episode without movement
  // sends none.
  if ((pos.x != m_localStart.x || pos.y != m_localStart.y) && m_tool) {
    bool handled = false;
    m_tool->OnMouseMove(pos, MaskButtons(buttons), MaskModifiers(mods), handled, t, nullptr);
  }
  if (m_enterBalance < 0) {
    m_enterBalance = 0;
    if (m_tool)
      m_tool->OnLeaveEvent(pos);
  }
}

// The cursor shows only while both counters are above zero, one for local episodes and one for
// other callers. Calls nest: with both at 1, two hides bring one counter to -1, the first show
// only raises it to 0, and the second brings the cursor back.
void ImageWindow::SetToolCursorVisible(bool visible, bool fromLocal)
{
  int& counter = fromLocal ? m_cursorB : m_cursorA;
  const int other = fromLocal ? m_cursorA : m_cursorB;
  if (!visible) {
    if (--counter == 0 && other > 0)
      CursorHidden(CursorHide);
    return;
  }
  // The counter goes up even when the method returns here; only the step from 0 to 1 can make the
  // cursor visible.
  if (counter++ != 0 || other <= 0)
    return;
  const eCursorUpdateMode mode = fromLocal ? CursorShow : CursorRefresh;
  if (m_tool) {
    m_tool->UpdateCursor(mode);
    return;
  }
  // Without a tool the viewport falls back to the arrow first, and the filter may then set its own
  // cursor over it.
  if (FastViewport* active = ActiveViewport())
    active->SetCursor(Qt::ArrowCursor);
  if (m_filter)
    m_filter->UpdateCursor(mode);
}

} // namespace DataView
} // namespace Nurvo
