/*
 * Frames one or two viewports and ties them to scroll bars, tools, filter and navigator. Commands
 * and scroll bars change the view in the multi-viewport, whose signals come back here to refresh
 * the bars and inform the local tool, the tool and the filter, in that order. Commands also start
 * a short timer; when it fires and the active view differs from the one last reported, the same
 * receivers and the window's listeners get one deferred update. The constructor builds
 * multi-viewport, layout and assistant before connecting them, and the destructor detaches them by
 * hand before Qt deletes the children.
 */
#include "ImageWindow.h"

#include "dataview/aids/Assistant.h"
#include "ImageWindowLayout.h"
#include "dataview/navigator/Navigator.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/NurvoStyledPushBTab.h"
#include "services/app/NurvoApplication.h"
#include "services/platform/MouseReleaseCatch.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTimerEvent>

#include <cmath>
#include <sys/time.h>

namespace Nurvo {
namespace DataView {

using GPU::FastViewport;

namespace {

// Rounds halves away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAway(double v)
{
  return v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5);
}

// Sets a scroll bar with its signals blocked, so that programmatic updates never come back
// as user scrolling; the previous blocking state is restored.
void SetScroll(QScrollBar* bar, int minimum, int maximum, int value, int page, int single)
{
  const QSignalBlocker block(bar);
  // The range goes first, as setValue clamps to the range in force. Changing the range can itself
  // move the value and emit valueChanged, so it needs the blocker as well.
  bar->setRange(minimum, maximum);
  bar->setValue(value);
  bar->setPageStep(page);
  bar->setSingleStep(single);
}

} // namespace

unsigned long ImageWindow::EventTime()
{
  // Wall-clock milliseconds: 5 s and 250000 us give 5250. The value can jump when the system clock
  // is set, and a failed call gives 0.
  timeval tv{};
  if (gettimeofday(&tv, nullptr) != 0)
    return 0;
  return (unsigned long)tv.tv_sec * 1000UL + (unsigned long)tv.tv_usec / 1000UL;
}

ImageWindow::ImageWindow(QWidget* parent) : QFrame(parent), m_tablet(std::make_unique<Tablet2MouseCache>())
{
  setObjectName(QStringLiteral("ImageWindow"));

  // Created without a parent, so the destructor deletes it.
  m_mv = new MultiViewport();
  m_mv->setObjectName(QStringLiteral("ImageWindowMuliViewport"));
  auto* master = new FastViewport(this);
  master->setObjectName(QStringLiteral("ImageWindowMasterViewport"));
  master->setFocus(Qt::OtherFocusReason);
  master->setMouseTracking(testAttribute(Qt::WA_MouseTracking));
  m_mv->SetViewport(SplitMaster, master);

  m_layout = new ImageWindowLayout(this, m_mv);
  m_assistant = new Assistant(this);
  m_layout->SetAssistant(m_assistant);

  setAutoFillBackground(true);
  setAttribute(Qt::WA_MouseTracking, true);
  setFocusPolicy(Qt::WheelFocus);
  // Focus given to the frame goes to the master viewport, which receives the keys.
  setFocusProxy(master);

  m_tabs = new QButtonGroup(this);
  // The button ids are the eSplitIndex values, 1 for the slave and 0 for the master; idClicked
  // hands them to onTabClicked, which casts them back.
  m_tabs->addButton(m_layout->Tab(SplitSlave), 1);
  m_tabs->addButton(m_layout->Tab(SplitMaster), 0);
  m_layout->RetranslateTabs();
  connect(m_tabs, &QButtonGroup::idClicked, this,
          QOverload<int>::of(&ImageWindow::onTabClicked));

  UpdateScrolls();
  for (QScrollBar* bar : {m_layout->HorzScroll(), m_layout->VertScroll()}) {
    // User scrolling arrives through valueChanged; the two slider signals bracket a drag, so the
    // deferred update can wait for its end.
    connect(bar, &QScrollBar::valueChanged, this, &ImageWindow::UpdateViewport);
    connect(bar, &QScrollBar::sliderPressed, this, &ImageWindow::BeginDragScrolls);
    connect(bar, &QScrollBar::sliderReleased, this, &ImageWindow::EndDragScrolls);
  }

  connect(m_mv, &MultiViewport::SetBaseImage, this, &ImageWindow::UpdateScrolls);
  connect(m_mv, &MultiViewport::ImageZoomed, this, &ImageWindow::ImageZoomed);
  connect(m_mv, &MultiViewport::ViewportSized, this, &ImageWindow::ViewportSized);
  connect(m_mv, &MultiViewport::ViewportMoved, this, &ImageWindow::ViewportMoved);

  qApp->installEventFilter(this);
  // Under another application class the cast gives null and no language changes are followed.
  if (auto* app = qobject_cast<NurvoApplication*>(qApp))
    connect(app, &NurvoApplication::languageChanged, this, &ImageWindow::Retranslate);
}

ImageWindow::~ImageWindow()
{
  // A release still awaited from a tab switch must not reach this window once it is gone.
  Nurvo::Platform::MouseReleaseCatch::disarmFor(this);
  qApp->removeEventFilter(this);
  // Deleted and nulled while the viewports still exist; UpdateScrolls and Retranslate test the
  // pointer and skip it from here on.
  delete m_assistant;
  m_assistant = nullptr;
  if (m_updateTimer)
    killTimer(m_updateTimer);
  m_updateTimer = 0;
  // Takes tool and filter off the navigator and ends its link to the multi-viewport, which
  // therefore has to be alive still.
  SetNavigator(nullptr);
  // The viewports are children of this frame; the multi-viewport must not release them later.
  m_mv->SetViewport(SplitMaster, nullptr);
  m_mv->SetViewport(SplitSlave, nullptr);
  delete m_mv;
  // The view queries test for null, so a late call while the child widgets are destroyed gets a
  // default value.
  m_mv = nullptr;
  m_tablet.reset();
}

// Tools and filter.

void ImageWindow::SetTool(AbstractTool* tool)
{
  // The local tool goes first, even when the same tool is set again.
  SetLocalTool(0);
  if (tool == m_tool)
    return;
  if (m_tool) {
    // A tool leaves the navigator before the window and joins them in the opposite order, so it
    // has its window whenever it is given a navigator.
    if (m_tool->GetNavigator())
      m_tool->OnDisconnectNavigator();
    m_tool->OnDisconnectImageWindow();
  }
  m_tool = tool;
  if (m_tool) {
    m_tool->OnConnectImageWindow(this);
    // A hidden navigator is not connected here.
    if (m_navigator && m_navigator->isVisible())
      m_tool->OnConnectNavigator(m_navigator);
  }
}

void ImageWindow::SetFilter(AbstractFilter* filter)
{
  // Setting a filter drops both the local tool and the tool, even if the filter is unchanged, so a
  // tool meant to work with it must be set afterwards.
  SetLocalTool(0);
  SetTool(nullptr);
  if (filter == m_filter)
    return;
  if (m_filter) {
    if (m_filter->GetNavigator())
      m_filter->OnDisconnectNavigator();
    m_filter->OnDisconnectImageWindow();
  }
  m_filter = filter;
  if (m_filter) {
    m_filter->OnConnectImageWindow(this);
    if (m_navigator && m_navigator->isVisible())
      m_filter->OnConnectNavigator(m_navigator);
  }
}

bool ImageWindow::ServesActive(SplitIndexes served) const
{
  return ServesIndex(served, m_mv->ActiveIndex());
}

bool ImageWindow::EffectiveServesActive() const
{
  const AbstractTool* t = EffectiveTool();
  // Having no effective tool counts as serving.
  return !t || ServesActive(t->ServedViewports());
}

// Navigator.

void ImageWindow::SetNavigator(Navigator* navigator)
{
  if (navigator == m_navigator)
    return;
  // Tool and filter let go first, then the signals are cut, and the sync link goes last, so
  // nothing from the old navigator arrives after the switch.
  if (m_navigator) {
    if (m_tool && m_tool->GetNavigator())
      m_tool->OnDisconnectNavigator();
    if (m_filter && m_filter->GetNavigator())
      m_filter->OnDisconnectNavigator();
    disconnect(m_navigator, nullptr, this, nullptr);
    if (m_navigator->Viewport())
      disconnect(m_navigator->Viewport(), nullptr, this, nullptr);
    m_navigator->SetSyncViewport(nullptr);
  }
  m_navigator = navigator;
  if (!m_navigator)
    return;
  connect(m_navigator, &QObject::destroyed, this, &ImageWindow::NavigatorDestoryed);
  if (m_navigator->Viewport())
    connect(m_navigator->Viewport(), &FastViewport::ViewportSized, this, &ImageWindow::NavigatorSized);
  // The navigator is tied to the view before filter and tool meet it. The GetNavigator tests keep
  // them from being connected twice.
  m_navigator->SetSyncViewport(m_mv);
  if (m_navigator->isVisible()) {
    if (m_filter && !m_filter->GetNavigator())
      m_filter->OnConnectNavigator(m_navigator);
    if (m_tool && !m_tool->GetNavigator())
      m_tool->OnConnectNavigator(m_navigator);
  }
}

void ImageWindow::NavigatorDestoryed(QObject* object)
{
  // QObject emits destroyed from its destructor, when the Navigator part is already gone, so the
  // object is only compared. A signal from any other object is ignored.
  if (object != m_navigator)
    return;
  if (m_tool && m_tool->GetNavigator())
    m_tool->OnDisconnectNavigator();
  if (m_filter && m_filter->GetNavigator())
    m_filter->OnDisconnectNavigator();
  m_navigator = nullptr;
}

void ImageWindow::NavigatorSized(const ISize& size)
{
  // The effective tool decides for local tool and tool together; the filter is judged by its own
  // served viewports.
  if (EffectiveServesActive()) {
    if (m_localActive && m_localTool)
      m_localTool->OnNavigatorSize(size);
    if (m_tool)
      m_tool->OnNavigatorSize(size);
  }
  if (m_filter && ServesActive(m_filter->ServedViewports()))
    m_filter->OnNavigatorSize(size);
}

// View queries.

FastViewport* ImageWindow::MasterViewport() const
{
  // The queries accept a null m_mv, which the destructor leaves behind: viewports come back null,
  // zoom and scale as 1, points as (0, 0).
  return m_mv ? m_mv->Viewport(SplitMaster) : nullptr;
}

FastViewport* ImageWindow::SlaveViewport() const
{
  return m_mv ? m_mv->Viewport(SplitSlave) : nullptr;
}

FastViewport* ImageWindow::ActiveViewport() const
{
  return m_mv ? m_mv->ActiveViewport() : nullptr;
}

FastViewport* ImageWindow::VisibleMasterViewport() const
{
  return m_mv ? m_mv->Viewport(m_mv->VisibleMasterIndex()) : nullptr;
}

bool ImageWindow::BaseImageExist() const
{
  return m_mv && m_mv->BaseImageExist();
}

IRect ImageWindow::BaseImageRect() const
{
  return m_mv ? m_mv->BaseImageRect() : IRect();
}

DRect ImageWindow::ImageViewRect(bool clip) const
{
  return m_mv ? m_mv->ImageViewRect(clip) : DRect();
}

DPoint ImageWindow::ImageScale() const
{
  return m_mv ? m_mv->ImageScale() : DPoint(1, 1);
}

double ImageWindow::ImageZoom() const
{
  return m_mv ? m_mv->ImageZoom() : 1.0;
}

DPoint ImageWindow::ImagePivot() const
{
  return m_mv ? m_mv->ImagePivot() : DPoint(0, 0);
}

DPoint ImageWindow::Image2Viewport(const DPoint& p) const
{
  return m_mv ? m_mv->Image2Viewport(p, true) : DPoint(0, 0);
}

DPoint ImageWindow::Viewport2Image(const DPoint& p) const
{
  return m_mv ? m_mv->Viewport2Image(p, true) : DPoint(0, 0);
}

namespace {
// Each corner is rounded on its own, so the size can change: 10.5 to 20.4 becomes 11 to 20, a
// width of 9 from 9.9.
IRect RoundRect(const DRect& r)
{
  return IRect(int(RoundHalfAway(r.x0)), int(RoundHalfAway(r.y0)), int(RoundHalfAway(r.x1)),
               int(RoundHalfAway(r.y1)));
}
DRect ToDouble(const IRect& r)
{
  return DRect(r.x0, r.y0, r.x1, r.y1);
}
} // namespace

IRect ImageWindow::Image2Viewport(const IRect& r) const
{
  return m_mv ? RoundRect(m_mv->Image2Viewport(ToDouble(r), true)) : IRect();
}

IRect ImageWindow::Viewport2Image(const IRect& r) const
{
  return m_mv ? RoundRect(m_mv->Viewport2Image(ToDouble(r), true)) : IRect();
}

bool ImageWindow::ImageLargerViewport() const
{
  if (!m_mv)
    return false;
  const ISize image = m_mv->BaseImageSize();
  const ISize unit = m_mv->size();
  // One axis is enough: a 2000 by 100 image in an 800 by 600 unit counts as larger. The sizes are
  // compared without the zoom.
  return image.width > unit.width || image.height > unit.height;
}

// View commands: each asks for one deferred update after it.

void ImageWindow::Reset()
{
  if (!m_mv)
    return;
  m_mv->Reset();
  EmitDefferedUpdate(false);
}

void ImageWindow::FitRect2Viewport(const IRect& imageRect, bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->FitRect2Viewport(imageRect, testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::Fit2Viewport(bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->Fit2Viewport(testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::FitWidth2Viewport(bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->FitWidth2Viewport(testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::FitHeight2Viewport(bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->FitHeight2Viewport(testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::FitFilled2Viewport(bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->FitFilled2Viewport(testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::SetImagePivot(const DPoint& imagePivot, bool testPivotChange)
{
  if (!m_mv)
    return;
  m_mv->SetImagePivot(imagePivot, testPivotChange);
  EmitDefferedUpdate(false);
}

void ImageWindow::SetImageZoom(double imageZoom, bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->SetImageZoom(imageZoom, testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::SetImagePivotZoom(const DPoint& imagePivot, double imageZoom, bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->SetImagePivotZoom(imagePivot, imageZoom, testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::SetImageScale(const DPoint& imageScale, bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->SetImageScale(imageScale, testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::SetImagePivotScale(const DPoint& imagePivot, const DPoint& imageScale, bool testZoomRange)
{
  if (!m_mv)
    return;
  m_mv->SetImagePivotScale(imagePivot, imageScale, testZoomRange);
  EmitDefferedUpdate(false);
}

void ImageWindow::SetBgrColor(const QColor& c)
{
  // The slave may not exist, hence the null test.
  for (FastViewport* v : {MasterViewport(), SlaveViewport()})
    if (v)
      v->SetBgrColor(c);
}

void ImageWindow::SetSchemeMaskColor(const QColor& c)
{
  for (FastViewport* v : {MasterViewport(), SlaveViewport()})
    if (v)
      v->SetSchemeMaskColor(c);
}

// Split view.

eSplitMode ImageWindow::SplitMode() const
{
  return m_mv ? m_mv->SplitMode() : SplitSingle;
}

eSplitDirection ImageWindow::SplitDirection() const
{
  return m_mv ? m_mv->SplitDirection() : SplitAlongX;
}

bool ImageWindow::SplitSwapped() const
{
  return m_mv && m_mv->SplitSwapped();
}

void ImageWindow::SetSplitMode(eSplitMode mode, eSplitDirection direction)
{
  if (m_localActive)
    return; // the hand or a guide tool holds the view
  // With the mode unchanged only the direction is applied. Its signal goes out even if the
  // direction is the same, and tool and filter are not called.
  if (mode == SplitMode()) {
    m_layout->SetSplitDirection(direction);
    emit SplitDirectionChanged(direction);
    return;
  }
  m_layout->SetSplitMode(mode, direction);
  if (mode == SplitTabs)
    update();
  // Tool and filter hear of the mode after the layout has changed and before outside listeners do.
  if (m_tool)
    m_tool->OnSplitModeChanged(mode);
  if (m_filter)
    m_filter->OnSplitModeChanged(mode);
  emit SplitModeChanged(mode);
}

void ImageWindow::SetSplitSwapped(bool swapped)
{
  m_layout->SetSplitSwapped(swapped);
}

void ImageWindow::SetSplitTitles(eSplitIndex index, const QString& title)
{
  m_layout->SetSplitTitles(index, title);
}

eSplitIndex ImageWindow::SplitTabbedIndex() const
{
  return m_layout->SplitTabbedIndex();
}

void ImageWindow::SetSplitTabbedIndex(eSplitIndex index, bool emitSignal)
{
  if (index == m_layout->SplitTabbedIndex())
    return;
  m_layout->SetSplitTabbedIndex(index, emitSignal);
  if (SplitMode() == SplitTabs)
    onTabClicked(index, emitSignal);
}

void ImageWindow::onTabClicked(int index, bool emitSignal)
{
  // Rejects other ids before the cast to eSplitIndex.
  if (index != SplitMaster && index != SplitSlave)
    return;
  if (m_localActive) {
    // Undo the click: the tab of the current index stays checked.
    m_layout->SetSplitTabbedIndex(m_layout->SplitTabbedIndex(), false);
    return;
  }
  if (index == m_layout->SplitTabbedIndex())
    return;
  m_layout->OnTabClicked(eSplitIndex(index));
  // A silent switch changes the layout only: tool, filter and listeners are not told.
  if (!emitSignal)
    return;
  if (m_tool && ServesActive(m_tool->ServedViewports()))
    m_tool->OnSplitTabbedIndexChanged(eSplitIndex(index));
  if (m_filter && ServesActive(m_filter->ServedViewports()))
    m_filter->OnSplitTabbedIndexChanged(eSplitIndex(index));
  emit SplitTabbedIndexChanged(index);
}

void ImageWindow::OnMenuSplitDivider(QAction* action)
{
  if (!action || !m_layout->SplitterCanDrag())
    return;
  // The entries carry whole percent.
  m_layout->SetDivideFactor(action->data().toInt() / 100.0);
}

// Progress widget.

void ImageWindow::SetProgressWidget(QWidget* widget, int delayMs)
{
  if (widget == m_layout->ProgressWidget())
    return;
  m_layout->SetProgressWidget(widget);
  // The widget appears after the delay; passing null to remove it starts no timer.
  if (m_layout->ProgressWidget())
    QTimer::singleShot(delayMs, this, &ImageWindow::ShowProgressWidget);
}

QWidget* ImageWindow::ProgressWidget() const
{
  return m_layout->ProgressWidget();
}

void ImageWindow::ShowProgressWidget()
{
  m_layout->ShowProgressWidget();
}

void ImageWindow::Retranslate()
{
  m_layout->RetranslateTabs();
  if (m_assistant)
    m_assistant->Retranslate();
}

// Scroll bars, in hundredths of a screen pixel.

void ImageWindow::UpdateScrolls()
{
  QScrollBar* h = m_layout->HorzScroll();
  QScrollBar* v = m_layout->VertScroll();
  // Without an image both bars get an empty range, while their page and single steps stay.
  if (!m_mv || !m_mv->BaseImageExist()) {
    SetScroll(h, 0, 0, 0, h->pageStep(), h->singleStep());
    SetScroll(v, 0, 0, 0, v->pageStep(), v->singleStep());
    return;
  }
  const ISize unit = m_mv->size();
  const auto virt = m_mv->VirtImageSize();
  // Hundredths keep fractions of a pixel that the integer scroll bar would lose: a width of
  // 1000.25 becomes 100025.
  const int vx = int(RoundHalfAway(virt.width * 100));
  const int vy = int(RoundHalfAway(virt.height * 100));
  const DPoint origin = m_mv->Image2Viewport(DPoint(0, 0), false);
  // The image origin lies left of or above the view once scrolled, so the sign is turned: an
  // origin at -250.5 gives a bar value of 25050.
  const int px = int(RoundHalfAway(origin.x * -100));
  const int py = int(RoundHalfAway(origin.y * -100));
  const DPoint scale = m_mv->ImageScale();
  // One arrow click moves one image pixel, 200 at scale 2. The minimum of 1 keeps the arrows
  // working when a tiny scale such as 0.004 would round to 0.
  const int sx = std::max(1, int(RoundHalfAway(scale.x * 100)));
  const int sy = std::max(1, int(RoundHalfAway(scale.y * 100)));
  if (m_assistant)
    m_assistant->Update(true, true, true, true);
  // The maximum is the part that does not fit: a virtual width of 1000 in a unit 800 wide gives
  // 20000. If the picture is smaller the maximum is negative, and Qt then allows only the minimum,
  // 0.
  SetScroll(h, 0, vx - 100 * unit.width, px, 100 * unit.width, sx);
  SetScroll(v, 0, vy - 100 * unit.height, py, 100 * unit.height, sy);
}

void ImageWindow::UpdateViewport()
{
  if (!m_mv || !m_mv->BaseImageExist())
    return;
  const ISize unit = m_mv->size();
  const DPoint scale = m_mv->ImageScale();
  // Turns the bar values back into the image point at the centre of the unit. A value of 10000 is
  // 100 pixels; with half of 800 added that is 500, and at scale 2 the pivot is 250.
  const DPoint pivot((m_layout->HorzScroll()->value() / 100.0 + unit.width * 0.5) / scale.x,
                     (m_layout->VertScroll()->value() / 100.0 + unit.height * 0.5) / scale.y);
  m_mv->SetImagePivot(pivot, true);
  // During a slider drag the view follows, but the update request waits for EndDragScrolls.
  if (!m_draggingScrolls)
    EmitDefferedUpdate(true);
}

void ImageWindow::BeginDragScrolls()
{
  m_draggingScrolls = true;
}

void ImageWindow::EndDragScrolls()
{
  m_draggingScrolls = false;
  // Asks once for the whole drag; if the view ended where it was last reported, the timer handler
  // stays silent.
  EmitDefferedUpdate(false);
}

// Deferred update.

void ImageWindow::EmitDefferedUpdate(bool slow)
{
  // Scrolling waits 100 ms, other view commands 30 ms.
  RequestDeferredUpdate(slow ? 100 : 30);
}

void ImageWindow::RequestDeferredUpdate(int delayMs)
{
  // A pending timer is not restarted: with a 30 ms request at 0, another at 10 still fires at 30,
  // so steady changes cannot keep postponing the update. Only the long wait after a resize, state
  // 2, is replaced by the new delay.
  if (m_updateTimer) {
    if (m_resizeState != 2)
      return; // a pending short request absorbs this one
    m_resizeState = 0;
    killTimer(m_updateTimer);
    m_updateTimer = 0;
  }
  m_updateTimer = startTimer(delayMs);
}

void ImageWindow::timerEvent(QTimerEvent* e)
{
  // Timers with another id belong to the base class.
  if (e->timerId() != m_updateTimer || m_updateTimer == 0) {
    QFrame::timerEvent(e);
    return;
  }
  DeferredUpdateFired();
}

void ImageWindow::DeferredUpdateFired()
{
  if (m_resizeState == 2)
    m_resizeState = 0;
  // Qt timers repeat, so this one is killed to fire once. The id is cleared before anyone is
  // notified, so a receiver can request the next update from its callback.
  killTimer(m_updateTimer);
  m_updateTimer = 0;
  FastViewport* active = ActiveViewport();
  if (!active) {
    // Forgets the last report, so the next viewport to become active is reported whatever its
    // view.
    m_lastViewport = nullptr;
    m_lastScale = DPoint();
    m_lastViewRect = DRect();
    return;
  }
  const DPoint scale = active->ImageScale();
  const DRect view = active->ImageViewRect(nullptr, true);
  // All three must match: the same scale and rectangle in another viewport still count as a
  // change.
  if (active == m_lastViewport && scale.x == m_lastScale.x && scale.y == m_lastScale.y && view == m_lastViewRect)
    return; // nothing a listener could see has changed
  m_lastViewport = active;
  m_lastScale = scale;
  m_lastViewRect = view;
  const eSplitIndex index = m_mv->FindIndexByObject(active);
  // Serving is judged by the index of the viewport just compared, and the same index is used for
  // all three receivers.
  auto serves = [&](SplitIndexes served) { return ServesIndex(served, index); };
  if (m_localActive && m_localTool && serves(m_localTool->ServedViewports()))
    m_localTool->OnDefferedUpdate();
  if (m_tool && serves(m_tool->ServedViewports()))
    m_tool->OnDefferedUpdate();
  if (m_filter && serves(m_filter->ServedViewports()))
    m_filter->OnDefferedUpdate();
  emit DefferedUpdate();
}

void ImageWindow::ImageZoomed(double zoom)
{
  UpdateScrolls();
  // Unlike the deferred update, this asks only whether the tool serves some viewport, not whether
  // it serves the active one. ViewportMoved and ViewportSized do the same.
  if (m_localActive && m_localTool && m_localTool->ServedViewports())
    m_localTool->OnImageZoom(zoom);
  if (m_tool && m_tool->ServedViewports())
    m_tool->OnImageZoom(zoom);
  if (m_filter && m_filter->ServedViewports())
    m_filter->OnImageZoom(zoom);
}

void ImageWindow::ViewportMoved(const DPoint& pivot)
{
  UpdateScrolls();
  if (m_localActive && m_localTool && m_localTool->ServedViewports())
    m_localTool->OnViewportMove(pivot);
  if (m_tool && m_tool->ServedViewports())
    m_tool->OnViewportMove(pivot);
  if (m_filter && m_filter->ServedViewports())
    m_filter->OnViewportMove(pivot);
}

void ImageWindow::ViewportSized(const ISize& size)
{
  UpdateScrolls();
  if (m_localActive && m_localTool && m_localTool->ServedViewports())
    m_localTool->OnViewportSize(size);
  if (m_tool && m_tool->ServedViewports())
    m_tool->OnViewportSize(size);
  if (m_filter && m_filter->ServedViewports())
    m_filter->OnViewportSize(size);
  // State 1 marks a resize not yet timed. It becomes 2 once the 500 ms timer runs, and replaces a
  // shorter timer already pending; in state 2 a later request may cut the wait short.
  if (m_resizeState == 1) {
    // A resize settles before listeners hear of it.
    if (m_updateTimer)
      killTimer(m_updateTimer);
    m_updateTimer = startTimer(500);
    m_resizeState = 2;
  }
}

bool ImageWindow::event(QEvent* e)
{
  switch (e->type()) {
  // Passes the frame's mouse tracking on to the multi-viewport, so that both agree.
  case QEvent::MouseTrackingChange:
    if (m_mv)
      m_mv->setMouseTracking(hasMouseTracking());
    return true;
  case QEvent::ContextMenu:
    // Menus asked for by keyboard, or under the custom policy, take the normal QFrame path
    // instead.
    if (static_cast<QContextMenuEvent*>(e)->reason() != QContextMenuEvent::Keyboard
        && contextMenuPolicy() != Qt::CustomContextMenu) {
      e->ignore(); // for the parent
      return true;
    }
    break;
  case QEvent::Paint:
    // The layout does the painting and the event ends here, so QFrame paints nothing itself.
    m_layout->OnPaint(static_cast<QPaintEvent*>(e));
    return true;
  default:
    break;
  }
  return QFrame::event(e);
}

} // namespace DataView
} // namespace Nurvo
