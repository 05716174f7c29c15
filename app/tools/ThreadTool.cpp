/*
 * Turns mouse and key input over the image into nodes and has a job thread paint them as strokes,
 * while an outline of the pen follows the pointer. QueueNode puts a node in pendingNodes under
 * nodeLock and enables the job; PrepareJobData moves the batch to workNodes, and EvalJob walks it,
 * calling DrawOne, DrawPair and Apply and signalling the stroke's stages to the GUI. Node kind 1
 * begins a stroke, 2 continues it and 3 ends it. Pen size and hardness are shared by the painting
 * parameters, the outline and two sets of controls, so their setters refresh outline and controls
 * together.
 */
#include "app/tools/ThreadTool.h"

#include "app/tools/TwinPropertyUI.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/dialogs/ContextUiEvent.h"
#include "gui/params/NurvoParam.h"
#include "gui/params/PowerParam.h"
#include "services/app/NurvoApplication.h"
#include "services/SignalBlocker.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Nurvo {

namespace {

// The decoration items of the pen outline.
constexpr int kCrossItem = 1;
// CreateCursor builds the items under these numbers and MakeCursor updates them by the same
// numbers, so the two must agree.
constexpr int kHardItem = 2;
constexpr int kSizeItem = 3;
// A full turn as the single-precision constant the outline is drawn with.
constexpr double kFullTurn = double(6.2831854820251465f);
// Circles narrower than this (viewport pixels) are not drawn; the cross alone marks the pen.
constexpr int kSmallestCircle = 6;
// Above this diameter the circle alone would hide the pen's centre.
constexpr int kCrossNeededAbove = 32;

tAffineTransform<double> Translation(double x, double y)
{
  return tAffineTransform<double>(1, 0, 0, 1, x, y);
}

// Whether viewport point `p` shows a pixel of the image.
bool OnImage(const GPU::FastViewport* viewport, const QPoint& p)
{
  // Both limits are inclusive: a width of 100 accepts x from 0 to 99. An empty image has an upper
  // limit of -1, so no point passes.
  if (!viewport)
    return false;
  const Detail::SizeT<int> size = viewport->BaseImageSize();
  const Detail::PointT<int> image = viewport->Viewport2Image(Detail::PointT<int>(p.x(), p.y()));
  return image.x >= 0 && image.y >= 0 && image.x <= size.width - 1 && image.y <= size.height - 1;
}

} // namespace

ThreadTool::ThreadTool(QObject* parent) : MyAbstractTool(parent), penCursor(new GPU::Decoration(this))
{
  CreateCursor();
  if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
    connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
}

ThreadTool::~ThreadTool()
{
  // Normally done by the subclass already: the job must not outlive the painting operations.
  StopJobContext();
  if (popupFilter)
    popupFilter->deleteLater();
  if (contextUI)
    contextUI->deleteLater();
  DeleteUnheldPanel(propertyUI);
}

// --- pen outline ---------------------------------------------------------------------------

void ThreadTool::CreateCursor()
{
  // The placement is kept aside while the items are built and put back afterwards. The radii here
  // are in image pixels without zoom; MakeCursor sets the real ones once a viewport is there.
  const tAffineTransform<double> transform = penCursor->Transform();
  penCursor->BeginConstruct(DataView::Contrast, 1.0f, true, GPU::Decoration::ePriority(4));
  const PointT<double> cross[6] = {{-4, 0}, {0, 0}, {1, 0}, {5, 0}, {0, -4}, {0, 5}};
  penCursor->DrawLines(cross, 6, true, kCrossItem);
  const double size = penSize.load();
  penCursor->DrawPie(PointT<double>(0, 0), penHard.load() * 0.01 * size * 0.5, 1.0, 0.0, kFullTurn, false, false,
                     kHardItem);
  penCursor->DrawPie(PointT<double>(0, 0), size * 0.5, 1.0, 0.0, kFullTurn, false, false, kSizeItem);
  penCursor->EndConstruct();
  penCursor->SetTransform(transform);
  penCursor->SetVisible(false);
}

// Refits the outline to the current size, hardness, zoom and brush flag, so it has to run after a
// change to one of them. Without a viewport it does nothing; OnConnectImageWindow calls it again.
void ThreadTool::MakeCursor()
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return;
  const double zoom = viewport->ImageZoom();
  const int size = penSize;
  // The pen size is in image pixels, the outline in viewport pixels: size 10 at zoom 0.5 gives 5,
  // below kSmallestCircle, so the cross alone is left.
  const long diameter = std::lround(size * zoom);
  bool cross = true;
  bool hard = false;
  bool sized = false;
  penCursor->BeginUpdate();
  if (diameter >= kSmallestCircle) {
    sized = true;
    penCursor->UpdatePie(kSizeItem, PointT<double>(0, 0), diameter * 0.5, 1.0, 0.0, kFullTurn, false);
    if (brush) {
      // The hardness circle stays at least 4 pixels narrower than the size circle, so the two
      // don't merge at full hardness. Diameter 50 with hardness 100 gives min(50, 46) = 46, and
      // the cross shows too; hardness 50 gives 25 and hides the cross. Diameter 10 with hardness
      // 50 gives 5, too small to draw, so the cross stays.
      const long inner = std::min(std::lround(penHard / 100.0 * zoom * size), diameter - 4);
      if (inner >= kSmallestCircle) {
        hard = true;
        penCursor->UpdatePie(kHardItem, PointT<double>(0, 0), inner * 0.5, 1.0, 0.0, kFullTurn, false);
        cross = inner > kCrossNeededAbove;
      }
    } else {
      cross = diameter > kCrossNeededAbove;
    }
  }
  penCursor->UpdateVisible(kSizeItem, sized);
  penCursor->UpdateVisible(kHardItem, hard);
  penCursor->UpdateVisible(kCrossItem, cross);
  penCursor->EndUpdate();
}

void ThreadTool::MovePenCursor(const PointT<int>& pos)
{
  // Only the transform changes, in viewport pixels, so following the pointer never rebuilds the
  // items.
  penCursor->SetTransform(Translation(pos.x, pos.y));
}

void ThreadTool::OnImageZoom(double)
{
  MakeCursor();
}

void ThreadTool::OnEnterEvent(const PointT<int>& pos)
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return;
  viewport->SetBlankCursor();
  // Placed before it is shown, or the outline would flash up where the pointer last left.
  MovePenCursor(pos);
  penCursor->SetVisible(true);
}

void ThreadTool::OnLeaveEvent(const PointT<int>&)
{
  penCursor->SetVisible(false);
  if (GPU::FastViewport* viewport = supportViewport())
    viewport->SetCursor(QCursor(Qt::ArrowCursor));
}

void ThreadTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return;
  switch (mode) {
  case DataView::CursorHide:
    penCursor->SetVisible(false);
    viewport->SetCursor(QCursor(Qt::ArrowCursor));
    break;
  case DataView::CursorShow:
    viewport->SetBlankCursor();
    penCursor->SetVisible(true);
    break;
  // Other modes refit the outline but leave its visibility as it was.
  default:
    viewport->SetBlankCursor();
    MakeCursor();
    break;
  }
}

// --- connection ----------------------------------------------------------------------------

void ThreadTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
  // The base class connects first here and disconnects last below, because the code between relies
  // on supportViewport().
  MyAbstractTool::OnConnectImageWindow(window);
  if (GPU::FastViewport* viewport = supportViewport()) {
    viewport->SetBlankCursor();
    viewport->Connect(penCursor, GPU::InsertAbove, nullptr);
    MakeCursor();
    // The pointer may already rest over the viewport when the tool is chosen, with no enter event
    // to come, so the outline's place and visibility are settled here.
    const QPoint cursor = viewport->mapFromGlobal(QCursor::pos());
    if (viewport->rect().contains(cursor)) {
      MovePenCursor(PointT<int>(cursor.x(), cursor.y()));
      penCursor->SetVisible(true);
    } else {
      penCursor->SetVisible(false);
    }
  }
  InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), false, QThread::LowPriority);
}

void ThreadTool::OnDisconnectImageWindow()
{
  // A stroke cut short (the tool switched with the button held) ends here as one step, so no
  // transaction stays open for an undo or another command to meet.
  if (pressed) {
    // The end node repeats the last queued position, so EvalJob adds no new length to the stroke.
    // Keeping that position as lastPoint lets a later Shift+click continue from it.
    QueueNode(3, lastQueued, Qt::NoModifier);
    axisLock = 0;
    lastPoint = lastQueued;
    haveLastPoint = true;
  }
  // The wait comes after the end node is queued, so that node is covered by it, and before the
  // viewport is let go.
  if (JobInProcessing()) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    WaitEndProcessing(true);
    QApplication::restoreOverrideCursor();
  }
  pressed = false;
  if (GPU::FastViewport* viewport = supportViewport()) {
    if (viewport->IsConnected(penCursor))
      viewport->Disconnect(penCursor);
    viewport->SetCursor(QCursor(Qt::ArrowCursor));
  }
  MyAbstractTool::OnDisconnectImageWindow();
}

// --- pointer and keys to nodes -------------------------------------------------------------

Detail::PointT<double> ThreadTool::ImagePoint(const PointT<int>& viewportPoint) const
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return PointT<double>(viewportPoint.x, viewportPoint.y);
  // Converted in double precision, so a zoomed-in stroke keeps positions between pixel centres.
  return viewport->Viewport2Image(PointT<double>(viewportPoint.x, viewportPoint.y));
}

bool ThreadTool::ImageEmpty() const
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return true;
  const Detail::SizeT<int> size = viewport->BaseImageSize();
  return size.width <= 0 || size.height <= 0;
}

bool ThreadTool::CursorOnImage() const
{
  GPU::FastViewport* viewport = supportViewport();
  return viewport && OnImage(viewport, viewport->mapFromGlobal(QCursor::pos()));
}

Detail::PointT<double> ThreadTool::Constrained(const PointT<double>& p) const
{
  // Lock 1 keeps the stroke horizontal, other values vertical. From a start at (10, 20), the point
  // (50, 25) becomes (50, 20) under lock 1 and (10, 25) under lock 2.
  return axisLock == 1 ? PointT<double>(p.x, strokeStart.y) : PointT<double>(strokeStart.x, p.y);
}

void ThreadTool::QueueNode(int kind, const PointT<double>& p, QFlags<Qt::KeyboardModifier> modifiers)
{
  NodeInfo node;
  // The tool id is recorded with the node, so a node painted later still carries the id that was
  // current when it was queued.
  node.tag = toolId;
  node.kind = kind;
  node.x = p.x;
  node.y = p.y;
  node.modifiers = int(modifiers);
  lastQueued = p;
  FillJobData(&node);
  // Not inside DoFillJobData: enabling takes the worker's mutex, which FillJobData holds there.
  SetEnableJobContext(true);
}

void ThreadTool::OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                              QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                              unsigned long, const TabletInfo*)
{
  if (ImageEmpty())
    return;
  if (button == Qt::LeftButton) {
    handled = true;
    lastViewPoint = pos;
    int kind = 1;
    // Must run before lastPoint is overwritten below. The stroke begins at the old end, and the
    // click follows as a kind 2 node, so DrawPair paints the line between them within a single
    // stroke.
    if ((modifiers & Qt::ShiftModifier) && haveLastPoint) {
      // Shift+click joins the previous stroke's end to this point with a straight line.
      QueueNode(1, lastPoint, modifiers);
      kind = 2;
    }
    lastPoint = strokeStart = ImagePoint(pos);
    pressed = true;
    QueueNode(kind, lastPoint, modifiers);
    emit drawed();
    return;
  }
  // The menu opens only when the right button is the sole one held, so it can't interrupt a
  // left-button stroke.
  if (button == Qt::RightButton && buttons == Qt::RightButton
      && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
      && OnImage(supportViewport(), QPoint(pos.x, pos.y))) {
    handled = true;
    // Deferred to the event loop, so this press is fully handled before the popup opens; with
    // `this` as context the call is dropped if the tool is destroyed first.
    QTimer::singleShot(0, this, [this] { ExecContextUI(); });
  }
}

void ThreadTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier> modifiers,
                             bool& handled, unsigned long, const TabletInfo*)
{
  MovePenCursor(pos);
  if (!pressed)
    return;
  // Distance is measured in viewport pixels from the last accepted position, not the last event,
  // so slow movement adds up until it counts. With minStep 3, an offset of (3, 0) is skipped (9 <=
  // 9) and (3, 1) is taken (10 > 9).
  const long dx = long(pos.x) - lastViewPoint.x;
  const long dy = long(pos.y) - lastViewPoint.y;
  if (dx * dx + dy * dy <= long(minStep) * minStep)
    return;
  handled = true;
  lastViewPoint = pos;
  // Stored unconstrained, so letting go of Shift can return to the true pointer position.
  lastPoint = ImagePoint(pos);
  // The first accepted move fixes the axis for the whole stroke, with or without Shift, so Shift
  // can be pressed later and still find one. Equal distances choose the vertical.
  if (axisLock == 0)
    axisLock = std::abs(lastPoint.x - strokeStart.x) > std::abs(lastPoint.y - strokeStart.y) ? 1 : 2;
  QueueNode(2, (modifiers & Qt::ShiftModifier) ? Constrained(lastPoint) : lastPoint, modifiers);
}

void ThreadTool::OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                                unsigned long, const TabletInfo*)
{
  // A release whose press was not taken, for example on an empty image, must not queue an end
  // node.
  if (button != Qt::LeftButton || !pressed)
    return;
  handled = true;
  PointT<double> p = ImagePoint(pos);
  if (modifiers & Qt::ShiftModifier)
    p = Constrained(p);
  // Queued however short the last movement was, since the minStep filter applies to moves only and
  // the stroke needs its end.
  QueueNode(3, p, modifiers);
  axisLock = 0;
  // The constrained point is kept, so a following Shift+click joins on where the paint really
  // ended.
  lastPoint = p;
  haveLastPoint = true;
  pressed = false;
}

void ThreadTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool& handled,
                            unsigned long)
{
  if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier))) {
    if (!ImageEmpty() && CursorOnImage()) {
      handled = true;
      QTimer::singleShot(0, this, [this] { ExecContextUI(); });
    }
    return;
  }
  // Shift mid-stroke snaps the line to its axis at once.
  if (key == Qt::Key_Shift && pressed && axisLock != 0)
    QueueNode(2, Constrained(lastPoint), modifiers);
}

void ThreadTool::OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool&, unsigned long)
{
  // Undoes the snap by leading the line back to the unconstrained pointer position.
  if (key == Qt::Key_Shift && pressed && axisLock != 0)
    QueueNode(2, lastPoint, modifiers);
}

// --- the job -------------------------------------------------------------------------------

void ThreadTool::DoFillJobData(const void* data)
{
  if (!data)
    return;
  // The node is copied into the list, so the caller's local may go out of scope at once.
  QMutexLocker lock(&nodeLock);
  pendingNodes.push_back(*static_cast<const NodeInfo*>(data));
}

bool ThreadTool::PrepareJobData()
{
  // The lock covers just the hand-over. Painting then works on workNodes alone, and the GUI can go
  // on queueing without waiting for it.
  QMutexLocker lock(&nodeLock);
  if (pendingNodes.empty())
    return false;
  workNodes.insert(workNodes.end(), pendingNodes.begin(), pendingNodes.end());
  pendingNodes.clear();
  return true;
}

void ThreadTool::EvalJob()
{
  // The last node of the previous batch goes in front as a starting point and is not evaluated
  // again. If one batch ended at B and the next holds only C, the list is B, C and DrawPair(B, C)
  // closes the gap between batches.
  workNodes.push_front(lastNode);
  size_t reached = 0;
  for (size_t i = 1; i < workNodes.size(); ++i) {
    // Once the job is disabled, the nodes not yet reached are dropped by the clear() below.
    if (!IsEnabledJobContext())
      break;
    const NodeInfo& previous = workNodes[i - 1];
    const NodeInfo& node = workNodes[i];
    switch (node.kind) {
    case 1:
      // A beginning that arrives while a stroke is active first ends that stroke, at its last
      // node, so strokes never nest.
      if (strokeActive)
        SendSignalToGUI(StrokeEnd, &previous);
      // StrokeBegin goes out before the first dab, giving the GUI side its chance to set the
      // stroke up before DrawOne paints into it.
      SendSignalToGUI(StrokeBegin, &node);
      DrawOne(node);
      break;
    case 2:
      if (strokeActive)
        DrawPair(previous, node);
      break;
    case 3:
      if (strokeActive) {
        DrawPair(previous, node);
        Apply(node.tag);
        // The end's own update takes over what is pending; a release in place has nothing new.
        if (node.x != previous.x || node.y != previous.y)
          SendSignalToGUI(StrokeUpdate, &node);
        SendSignalToGUI(StrokeEnd, &node);
      }
      break;
    default:
      break;
    }
    // Nodes that draw nothing for want of an active stroke still count as reached, so the next
    // segment starts from the latest position.
    reached = i;
  }
  // If the job was disabled before the first new node, reached is 0 and lastNode keeps its value.
  lastNode = workNodes[reached];
  workNodes.clear();
  // A stroke that is still running gets one Apply and one update per batch, not per node, so a
  // backlog of moves costs a single refresh. A disabled job abandons the stroke instead.
  if (strokeActive) {
    if (IsEnabledJobContext()) {
      Apply(lastNode.tag);
      SendSignalToGUI(StrokeUpdate, &lastNode);
    } else {
      SendSignalToGUI(StrokeAbandon, &lastNode);
    }
  }
}

// Second painting step, run after the drawing and before the update or end is signalled; empty for
// tools that need none.
void ThreadTool::Apply(int) {}

// --- parameters ----------------------------------------------------------------------------

int ThreadTool::SizeThreshold() const
{
  // Goes to the size controls as the third argument of setRange: a maximum of 200 gives 0, 201
  // gives 100.
  return maxSize <= 200 ? 0 : 100;
}

void ThreadTool::ShowPenValues()
{
  for (PowerParam* control : {popupSize, panelSize})
    if (control) {
      // Without the blocker, setValue would emit valueChanged, which is connected to setPenSize
      // and would lead back here.
      const SignalBlocker blocker(control);
      control->setValue(penSize);
    }
  for (NurvoParam* control : {popupHard, panelHard})
    if (control) {
      const SignalBlocker blocker(control);
      control->setIntValue(penHard);
    }
}

void ThreadTool::setMaxSize(int n)
{
  // A stored size below one would leave no pen at all.
  maxSize = std::max(n, 1);
  // The controls get their new range before the size is cut down to it. Raising the maximum leaves
  // the pen size alone.
  for (PowerParam* control : {popupSize, panelSize})
    if (control)
      control->setRange(1, maxSize, SizeThreshold());
  if (penSize > maxSize)
    setPenSize(maxSize);
}

void ThreadTool::setPenSize(int nSize)
{
  // With maxSize 100, a request for 150 gives 100 and one for 0 gives 1. Since maxSize is at least
  // 1, the lower limit never exceeds the upper.
  penSize = std::max(std::min(nSize, maxSize), 1);
  MakeCursor();
  ShowPenValues();
}

void ThreadTool::setPenHard(int nHard)
{
  penHard = std::clamp(nHard, 0, 100);
  MakeCursor();
  ShowPenValues();
}

void ThreadTool::setPenSizes(int size, int hard)
{
  // Both values are stored before the outline and controls are refreshed, so no mix of old and new
  // is shown.
  penSize = std::max(std::min(size, maxSize), 1);
  penHard = std::clamp(hard, 0, 100);
  MakeCursor();
  ShowPenValues();
}

void ThreadTool::setBrush(bool on)
{
  if (brush == on)
    return;
  brush = on;
  MakeCursor();
  for (NurvoParam* control : {popupHard, panelHard})
    if (control)
      control->setVisible(on);
}

void ThreadTool::getToolParameters(std::map<QString, QVariant>& params) const
{
  // Drops whatever the caller's map held, so an override must call this before adding its own
  // entries.
  params.clear();
  params[QStringLiteral("maxSize")] = maxSize;
  params[QStringLiteral("penSize")] = penSize.load();
  if (brush)
    params[QStringLiteral("brushHard")] = penHard.load();
}

void ThreadTool::setToolParameters(const std::map<QString, QVariant>& params)
{
  // Stored values come back as strings; one that is not a number is ignored rather than read
  // as 0.
  const auto read = [&params](const char* key, int& value) {
    const auto it = params.find(QLatin1String(key));
    if (it == params.end() || !it->second.isValid())
      return false;
    bool ok = false;
    value = it->second.toInt(&ok);
    return ok;
  };
  int value = 0;
  // The maximum has to be read first, because setPenSize clamps to it: with a current maximum of
  // 200, a stored maximum of 500 and size of 300 would otherwise end as 200.
  if (read("maxSize", value))
    setMaxSize(value);
  if (read("penSize", value))
    setPenSize(value);
  if (brush && read("brushHard", value))
    setPenHard(value);
}

void ThreadTool::setDefaults()
{
  // The size is still clamped, so a maxSize of 5 gives 5 instead of 10. The signal follows the
  // change, so its receivers find the new values.
  setPenSizes(10, 50);
  emit DefaultsClicked();
}

// --- panel and popup -----------------------------------------------------------------------

QWidget* ThreadTool::MakeParamsWidget(QWidget* parent, QPointer<PowerParam>& sizeControl,
                                      QPointer<NurvoParam>& hardControl, QPointer<QPushButton>& defaultsButton) const
{
  // A parent makes this a frameless popup window with a margin; without one it is a plain widget
  // for the panel. The caller's pointers receive the controls, so both variants can exist side by
  // side.
  auto* widget = parent ? new QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) : new QWidget();
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(widget);
  const int margin = parent ? 6 : 0;
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(2);

  auto* size = new PowerParam(widget);
  sizeControl = size;
  size->setRange(1, maxSize, SizeThreshold());
  size->setRepeatTime(500);
  // Range and value are set before the connection is made, so filling the control does not call
  // setPenSize.
  size->setValue(penSize);
  connect(size, SIGNAL(valueChanged(int)), this, SLOT(setPenSize(int)));
  layout->addWidget(size);

  auto* hard = new NurvoParam(widget);
  hardControl = hard;
  hard->setRange(0, 100, 0.0, 0.0);
  hard->setRepeatTime(500);
  hard->setIntValue(penHard);
  connect(hard, SIGNAL(valueChanged(int)), this, SLOT(setPenHard(int)));
  hard->setVisible(brush);
  layout->addWidget(hard);

  auto* defaults = new QPushButton(widget);
  defaultsButton = defaults;
  connect(defaults, SIGNAL(clicked()), this, SLOT(setDefaults()));
  layout->addWidget(defaults, 0, Qt::AlignRight);
  return widget;
}

QWidget* ThreadTool::MakePropertyUI() const
{
  if (!propertyUI) {
    propertyUI = MakeParamsWidget(nullptr, panelSize, panelHard, panelDefaults);
    // The builder leaves all texts empty; Retranslate supplies them.
    const_cast<ThreadTool*>(this)->Retranslate();
  }
  return propertyUI;
}

QWidget* ThreadTool::MakeContextUI() const
{
  if (!contextUI) {
    if (!m_imageWindow)
      return nullptr;
    contextUI = MakeParamsWidget(m_imageWindow, popupSize, popupHard, popupDefaults);
    contextUI->setMinimumWidth(200);
    const_cast<ThreadTool*>(this)->Retranslate();
    if (!popupFilter) {
      popupFilter = new GUI::ContextUiEvent(m_imageWindow);
      contextUI->installEventFilter(popupFilter);
      connect(popupFilter, SIGNAL(accept(bool)), this, SLOT(AcceptContextUI(bool)));
    }
  }
  if (popupFilter)
    popupFilter->closing = false;
  // Taken at each opening, not just when the popup is built, so cancelling returns to the values
  // of this opening.
  savedPenSize = penSize;
  savedPenHard = penHard;
  return contextUI;
}

void ThreadTool::ExecContextUI()
{
  // Null when there is no image window to own the popup.
  QWidget* popup = MakeContextUI();
  if (!popup)
    return;
  if (popupFilter)
    popupFilter->closing = false;
  ExecContextUIPopup(popup);
}

void ThreadTool::AcceptContextUI(bool ok)
{
  // The controls change the pen as they are moved, so accepting has nothing left to apply and only
  // cancelling must put values back.
  if (!ok)
    setPenSizes(savedPenSize, savedPenHard);
  if (contextUI)
    contextUI->hide();
}

// Runs after either widget is built and on a language change; controls that don't exist yet are
// skipped.
void ThreadTool::Retranslate()
{
  const auto tr = [](const char* text) { return QCoreApplication::translate("Tools", text); };
  for (PowerParam* control : {popupSize, panelSize})
    if (control) {
      control->setText(tr("Brush size"));
      control->setStatusTip(tr("PEN_SIZE_PARAM_HINT"));
    }
  for (NurvoParam* control : {popupHard, panelHard})
    if (control) {
      control->setText(tr("Brush hardness"));
      control->setStatusTip(tr("BRUSH_HARD_PARAM_HINT"));
    }
  for (QPushButton* button : {popupDefaults, panelDefaults})
    if (button) {
      button->setText(tr("Set Defaults"));
      button->setStatusTip(tr("SET_DEFAULTS_HINT"));
    }
}

} // namespace Nurvo
