/*
 * Paints the document's selection with a round pen, either directly with an antialiased edge or,
 * when a tolerance is set, by spreading to pixels of similar colour. BeginStroke opens the
 * transaction and copies the selection into workMask; DrawOne and DrawPair paint, Apply merges the
 * colour marks of strokeMap into workMask, and UpdateSelection writes the changed tiles back.
 * SignalFromWorkThread finishes with a commit or a rollback. Both sides use the maps and
 * pendingRegion without a lock here, so painting and signal handling must not overlap. Panel and
 * popup mirror one mode and one tolerance.
 */
#include "app/tools/SmartTool.h"

#include "app/engine/DataUtils.h"
#include "app/tools/ApplySelect_PP.h"
#include "app/tools/DeleteSmallHoles.h"
#include "app/tools/MakeBinaryMap_PP.h"
#include "app/tools/cByColorPotting.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/Selection.h"
#include "document/workspace/WorkSpace.h"
#include "gui/params/NurvoParam.h"
#include "services/input/Hotkeys.h"
#include "style/themes/StyleIcons.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace Nurvo {

using DataStorage::DataChannel;
using DataStorage::TileSide;
using Detail::RectT;
using Detail::SizeT;
using Document::Selection;

namespace {

constexpr int kGrowLimit = 20000;
// Indexed by eToolMode in the order Replace, Add, Subtract, as are the tips, the hints and the
// button arrays; a reordered entry would show the wrong icon or text.
const char* const kModeIcons[3] = {"tools/new_select", "tools/add_select", "tools/sub_select"};
const char* const kModeTips[3] = {QT_TRANSLATE_NOOP("Tools", "Replace"), QT_TRANSLATE_NOOP("Tools", "Add"),
                                  QT_TRANSLATE_NOOP("Tools", "Subtract")};
const char* const kModeHints[3] = {QT_TRANSLATE_NOOP("Tools", "SMART_MODE_REPLACE_HINT"),
                                   QT_TRANSLATE_NOOP("Tools", "SMART_MODE_ADD_HINT"),
                                   QT_TRANSLATE_NOOP("Tools", "SMART_MODE_SUBTRACT_HINT")};

// An empty operand is ignored rather than united, so an accumulator that starts empty does not
// stretch the result to its own coordinates.
RectT<int> Unite(const RectT<int>& a, const RectT<int>& b)
{
  if (a.isEmpty())
    return b;
  if (b.isEmpty())
    return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Rounds down to a multiple of TileSide, still in pixels. Integer division truncates towards zero,
// so negatives need their own branch: with 64-pixel tiles 70 gives 64, -1 gives -64 and -64 stays
// -64.
int FloorTo(int v) { return v >= 0 ? v / TileSide * TileSide : -((-v + TileSide - 1) / TileSide) * TileSide; }

// Pixel (x, y) against a disc centred at c: distances from the pixel's centre.
struct Disc
{
  double cx, cy, r;
  double dist2(double x, double y) const
  {
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy;
  }
};

// Pixel (x, y) against the segment a..b widened by r (a capsule).
struct Capsule
{
  double ax, ay, bx, by, r;
  double dist2(double x, double y) const
  {
    const double vx = bx - ax, vy = by - ay;
    const double wx = x - ax, wy = y - ay;
    const double len2 = vx * vx + vy * vy;
    const double t = vx * wx + vy * wy;
    // t is the projection onto the segment scaled by len2, so comparing it with 0 and len2 finds
    // the nearest end without a division. A zero-length segment also leaves here, before len2 is
    // used as a divisor.
    if (len2 <= 0 || t <= 0)
      return wx * wx + wy * wy;
    if (t >= len2) {
      const double ex = x - bx, ey = y - by;
      return ex * ex + ey * ey;
    }
    // Squared distance to the line through a and b. For a = (0,0), b = (4,0) and pixel (2,3): t is
    // 8 of 16, cross is 12, and 144 / 16 gives 9.
    const double cross = vx * wy - vy * wx;
    return cross * cross / len2;
  }
};

// Smallest squared distance from the shape's core (point or segment) to the rectangle; 0 when
// they meet. Used only to skip tiles the pen cannot reach, so it may err towards visiting.
double CoreToRect2(const Disc& d, const RectT<int>& r)
{
  // Clamping the centre into the rectangle yields its nearest pixel; x1 and y1 are exclusive,
  // hence the -1.
  const double x = std::clamp(d.cx, double(r.x0), double(r.x1 - 1));
  const double y = std::clamp(d.cy, double(r.y0), double(r.y1 - 1));
  return d.dist2(x, y);
}

double CoreToRect2(const Capsule& c, const RectT<int>& r)
{
  // Sample the segment densely enough for a 64-pixel tile; the margin below covers the rest.
  const double len = std::hypot(c.bx - c.ax, c.by - c.ay);
  // Keeps neighbouring samples at most 16 apart: a length of 100 gives 7 steps of about 14.3.
  const int steps = std::max(1, int(len / 16.0) + 1);
  double best = 1e300;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    const Disc d{c.ax + (c.bx - c.ax) * t, c.ay + (c.by - c.ay) * t, c.r};
    best = std::min(best, CoreToRect2(d, r));
  }
  // Between samples the segment is at most len / (2 steps) <= 8 from a sample.
  const double back = std::max(0.0, std::sqrt(best) - 8.0);
  // The margin applies to the distance, not to its square, so the root is taken first. A best
  // sample at distance 20 is reported as 12 squared, 144; the result stays a lower bound and no
  // reachable tile is skipped.
  return back * back;
}

} // namespace

SmartTool::SmartTool(QObject* parent) : ThreadTool(parent) {}

SmartTool::~SmartTool()
{
  // Must come first: the painting methods run on the job thread and use this class's maps, which
  // are destroyed before the base class is.
  StopJobContext();
  // The command menu has no parent: the panel's and the popup's buttons share it.
  delete commandMenu.data();
}

// Null unless there is both a work space and a document in it, so callers need one test before
// using either.
Document::WorkSpace* SmartTool::Space() const
{
  Document::WorkSpace* ws = dataProvider ? dataProvider->workSpace : nullptr;
  return ws && ws->Document() ? ws : nullptr;
}

bool SmartTool::HasSelection() const
{
  Document::WorkSpace* ws = Space();
  return ws && ws->Document()->GetSelection(ws->ActiveSelectionId(), true).get() != nullptr;
}

// --- parameters --------------------------------------------------------------------------

void SmartTool::getToolParameters(std::map<QString, QVariant>& params) const
{
  ThreadTool::getToolParameters(params);
  if (toolId == 1) {
    params[QStringLiteral("mode")] = int(mode);
    params[QStringLiteral("lambda")] = int(lambda);
  }
}

void SmartTool::setToolParameters(const std::map<QString, QVariant>& params)
{
  ThreadTool::setToolParameters(params);
  // A value that does not convert or lies outside the range leaves the current setting alone. A
  // stored lambda of 150 is ignored here, whereas setLambda(150) called directly would clamp to
  // 100.
  auto it = params.find(QStringLiteral("mode"));
  if (it != params.end()) {
    bool ok = false;
    const int value = it->second.toInt(&ok);
    if (ok && value >= Replace && value <= Subtract)
      setMode(eToolMode(value));
  }
  it = params.find(QStringLiteral("lambda"));
  if (it != params.end()) {
    bool ok = false;
    const uint value = it->second.toUInt(&ok);
    if (ok && value <= 100)
      setLambda(int(value));
  }
}

void SmartTool::setLambda(int value)
{
  value = std::clamp(value, 0, 100);
  if (value != lambda)
    lambda = value;
  // The controls' valueChanged signal leads back to this slot; writing only to a control that
  // shows another value brings both in step and ends the round trip.
  for (NurvoParam* control : {panelControls.tolerance.data(), popupControls.tolerance.data()})
    if (control && control->intValue() != value)
      control->setIntValue(value);
}

void SmartTool::setMode(eToolMode value)
{
  if (value < Replace || value > Subtract)
    return;
  mode = value;
  // The buttons are connected through clicked(), which setChecked() does not emit, so this cannot
  // re-enter modeChanged.
  for (Controls* c : {&panelControls, &popupControls})
    for (int i = 0; i < 3; ++i)
      if (c->modes[i])
        c->modes[i]->setChecked(i == int(value));
}

void SmartTool::modeChanged()
{
  // The pressed button is identified by sender(), so this only works as a slot; called directly,
  // sender() is null and the mode stays as it is.
  QObject* from = sender();
  for (const Controls* c : {&panelControls, &popupControls})
    for (int i = 0; i < 3; ++i)
      if (from && c->modes[i] == from) {
        setMode(eToolMode(i));
        return;
      }
}

void SmartTool::setDefaults()
{
  // Tool 1 starts out adding with colour spreading; the other ids start out subtracting with
  // tolerance 0, which takes the direct, antialiased path in PaintShape.
  if (toolId == 1) {
    setMode(Add);
    setLambda(25);
  } else {
    setMode(Subtract);
    setLambda(0);
  }
  ThreadTool::setDefaults();
}

// --- panel and popup -----------------------------------------------------------------------

void SmartTool::BuildControls(QWidget* parent, QBoxLayout* layout, Controls& c, bool panel) const
{
  // Built by whichever of panel and popup comes first and reused by the other. An action that
  // findHotkey does not know is left out.
  if (!commandMenu) {
    commandMenu = new QMenu();
    for (const char* name : {"Inverse select", "Deselect"})
      if (QAction* action = findHotkey(name))
        commandMenu->addAction(action);
  }
  auto* rowWidget = new QWidget(parent);
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(panel ? 48 : 0, 4, 0, 4);
  row->setSpacing(4);
  // This expanding spacer and its twin after the loop centre the mode buttons and push the command
  // button to the far end.
  row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* group = new QButtonGroup(rowWidget);
  group->setExclusive(true);
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(rowWidget);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setChecked(i == int(mode));
    Style::setStyleIcon(b, kModeIcons[i], Style::nurvoShapeNone, QSize());
    group->addButton(b, i);
    connect(b, SIGNAL(clicked()), this, SLOT(modeChanged()));
    row->addWidget(b);
    c.modes[i] = b;
  }
  row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* command = new QToolButton(rowWidget);
  command->setAutoRaise(true);
  command->setMenu(commandMenu);
  command->setPopupMode(QToolButton::InstantPopup);
  Style::setStyleIcon(command, "select/select_apply", Style::nurvoShapeNone, QSize());
  row->addWidget(command);
  c.command = command;
  c.row = rowWidget;
  layout->insertWidget(0, rowWidget);

  auto* tolerance = new NurvoParam(parent);
  tolerance->setRange(0, 100, 0.0, 0.0);
  // Set before the connection is made, so filling in the initial value does not call setLambda
  // from this const method.
  tolerance->setIntValue(lambda);
  connect(tolerance, SIGNAL(valueChanged(int)), this, SLOT(setLambda(int)));
  // Goes before the layout's last item. The row inserted above guarantees a count of at least 1,
  // so the index is never negative.
  layout->insertWidget(layout->count() - 1, tolerance);
  c.tolerance = tolerance;

  // Other tool ids get the same controls, only hidden, so the setters and Retranslate need no
  // special case for them.
  const bool visible = toolId == 1;
  rowWidget->setVisible(visible);
  tolerance->setVisible(visible);
}

QWidget* SmartTool::MakePropertyUI() const
{
  // Read before the base call, which may create the widget; the controls are added only on the
  // first build, not once more at each opening.
  const bool fresh = !propertyUI;
  QWidget* widget = ThreadTool::MakePropertyUI();
  if (fresh && widget)
    if (auto* layout = qobject_cast<QBoxLayout*>(widget->layout())) {
      BuildControls(widget, layout, panelControls, true);
      const_cast<SmartTool*>(this)->Retranslate();
    }
  return widget;
}

QWidget* SmartTool::MakeContextUI() const
{
  const bool fresh = !contextUI;
  QWidget* widget = ThreadTool::MakeContextUI();
  if (fresh && widget)
    if (auto* layout = qobject_cast<QBoxLayout*>(widget->layout())) {
      BuildControls(widget, layout, popupControls, false);
      const_cast<SmartTool*>(this)->Retranslate();
    }
  // Taken at every opening, not just the first, so that cancelling returns to the values in force
  // when this popup was opened.
  savedLambda = lambda;
  savedMode = mode;
  return widget;
}

void SmartTool::AcceptContextUI(bool ok)
{
  if (!ok) {
    // Goes through the setters so that the panel's controls return to the old values along with
    // the popup's.
    setLambda(savedLambda);
    setMode(savedMode);
  }
  ThreadTool::AcceptContextUI(ok);
}

void SmartTool::Retranslate()
{
  ThreadTool::Retranslate();
  const auto tr = [](const char* text) { return QCoreApplication::translate("Tools", text); };
  // Either set of controls may not have been built yet, so each pointer is tested.
  for (Controls* c : {&panelControls, &popupControls}) {
    for (int i = 0; i < 3; ++i)
      if (c->modes[i]) {
        c->modes[i]->setToolTip(tr(kModeTips[i]));
        c->modes[i]->setStatusTip(tr(kModeHints[i]));
      }
    if (c->tolerance) {
      c->tolerance->setText(tr("Tolerance"));
      c->tolerance->setStatusTip(tr("SMART_TOLERANCE_HINT"));
    }
    if (c->command)
      c->command->setStatusTip(tr("SMART_COMMAND_MENU_HINT"));
  }
}

void SmartTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
  ThreadTool::OnConnectImageWindow(window);
}

void SmartTool::OnDisconnectImageWindow()
{
  ThreadTool::OnDisconnectImageWindow();
  // Empty maps have no width, which turns penCircle, penStroke and Apply into no-ops until the
  // next BeginStroke allocates them for its document.
  workMask = DataChannel();
  strokeMap = DataChannel();
}

// --- stroke ---------------------------------------------------------------------------------

void SmartTool::DoFillJobData(const void* data)
{
  if (!data) {
    ThreadTool::DoFillJobData(data);
    return;
  }
  // With no selection there is nothing to subtract from, so tool 1 switches to Replace, visibly on
  // its buttons too.
  if (toolId == 1 && mode == Subtract && !HasSelection())
    setMode(Replace);
  // The caller's node is const, so a copy carries the mode. Painting and the end of the stroke
  // read it from the tag, not from the member the user may change meanwhile.
  NodeInfo node = *static_cast<const NodeInfo*>(data);
  node.tag = int(mode);
  ThreadTool::DoFillJobData(&node);
}

void SmartTool::BeginStroke(int m)
{
  Document::WorkSpace* ws = Space();
  if (!ws)
    return;
  const int tolerance = lambda;
  // Fixes the tolerance for the whole stroke: moving the slider while painting must not switch
  // PaintShape and Apply between the direct path and the colour path.
  strokeLambda = tolerance;
  ws->BeginTransaction(QString::fromUtf8(NameText()) + QStringLiteral("{TC}") + QString::fromUtf8(NameContext()),
                       QString::fromUtf8(IconName()), 10);
  // Replace starts afresh; the other modes ask for the existing selection's content to be kept.
  const bool keep = m != Replace && HasSelection();
  Selection* selection = nullptr;
  DataChannel* raster = ws->CreateSelectionRaster(selection, true, keep);
  selectionOffset = selection ? selection->Offset() : PointT<int>(0, 0);
  ws->SendWorkSpaceChanges(Document::WSC_ApplyOnly);

  const SizeT<int> size = ws->Document()->GetSize();
  // Maps of the right size are reused and still hold the previous stroke, so everything below must
  // overwrite or clear them.
  if (workMask.size() != size || workMask.type() != DataStorage::TypeU8) {
    workMask = DataChannel(size, DataStorage::TypeU8);
    strokeMap = DataChannel(size, DataStorage::TypeU8);
  }
  const unsigned char zero = 0;
  // A raster that covers the document exactly overwrites every pixel in the copy below; in any
  // other case the part it does not reach has to be zeroed first.
  if (!raster || selectionOffset != PointT<int>(0, 0) || raster->size() != size)
    workMask.fillRect(RectT<int>(size), &zero);
  if (raster)
    workMask.copy(*raster, RectT<int>(raster->size()), selectionOffset);

  strokeActive = true;
  pendingRegion.clear();
  strokeRegion.clear();

  if (m == Replace) {
    unsigned char value = 0;
    if (!(workMask.isMonotone(&value) && value == 0)) {
      // If anything is selected, the whole document becomes pending, so the clearing reaches the
      // raster everywhere and not just under the pen.
      pendingRegion.Include(RectT<int>(size));
      workMask.fillRect(RectT<int>(size), &zero);
    }
    // strokeMap is used only with a tolerance above 0. PaintShape skips pixels that are already
    // 255 in it, so Replace starts from zero while Add and Subtract derive it from the present
    // mask.
    if (tolerance > 0)
      strokeMap.fillRect(RectT<int>(size), &zero);
  } else if (tolerance > 0) {
    MakeBinaryMap_PP<unsigned char>::run(&workMask, &strokeMap, m == Add ? 255 : 0, RectT<int>(size));
  }
}

void SmartTool::UpdateSelection()
{
  Document::WorkSpace* ws = Space();
  if (!ws || pendingRegion.isEmpty())
    return;
  // strokeRegion gathers everything the stroke has touched, while pendingRegion holds only what is
  // not yet written back; StrokeEnd uses the former to choose between commit and rollback.
  if (strokeRegion.isEmpty())
    strokeRegion = pendingRegion;
  else
    for (std::size_t i = 0; i < pendingRegion.count(); ++i)
      strokeRegion.Include(pendingRegion[i]);
  const unsigned id = ws->ActiveSelectionId();
  if (DataChannel* raster = ws->rwSelectionRaster(id)) {
    for (std::size_t i = 0; i < pendingRegion.count(); ++i) {
      const RectT<int>& r = pendingRegion[i];
      // Regions are in document pixels and the raster starts at selectionOffset: with an offset of
      // (64, 0), a rectangle at x 128 lands at x 64 of the raster.
      raster->copy(workMask, r, PointT<int>(r.x0 - selectionOffset.x, r.y0 - selectionOffset.y));
    }
    ws->InvalidateSelection(id, pendingRegion, true);
  }
  pendingRegion.clear();
}

void SmartTool::SignalFromWorkThread(int tag, const void* userData)
{
  Document::WorkSpace* ws = Space();
  if (!ws)
    return;
  const NodeInfo* node = static_cast<const NodeInfo*>(userData);
  switch (tag) {
  case StrokeBegin:
    // Without a node the tool's current mode is used.
    BeginStroke(node ? node->tag : int(mode));
    break;
  case StrokeUpdate:
    UpdateSelection();
    break;
  case StrokeEnd:
    // BeginStroke opens no transaction when there is no document, so this is checked before
    // anything is finished.
    if (ws->InTransaction()) {
      // Flushes the last painted tiles first, since the test below depends on them. A stroke that
      // changed nothing is rolled back and leaves no undo step.
      UpdateSelection();
      if (strokeRegion.isEmpty()) {
        ws->Rollback();
      } else {
        ws->Commit();
        // After a replacing stroke tool 1 goes on in Add, so the next stroke extends the new
        // selection instead of discarding it.
        if (node && node->tag == Replace && toolId == 1)
          setMode(Add);
      }
    }
    strokeActive = false;
    break;
  case StrokeAbandon:
    // Dropped without being written, as the rollback discards the stroke anyway.
    pendingRegion.clear();
    if (ws->InTransaction())
      ws->Rollback();
    strokeActive = false;
    break;
  default:
    break;
  }
}

void SmartTool::AddChanged(const RectT<int>& box)
{
  if (box.isEmpty())
    return;
  // Widens to whole tiles, then clips to the mask. With 64-pixel tiles the single pixel
  // (70,10)-(71,11) becomes (64,0)-(128,64).
  RectT<int> wide(FloorTo(box.x0), FloorTo(box.y0), FloorTo(box.x1 + TileSide - 1), FloorTo(box.y1 + TileSide - 1));
  wide &= RectT<int>(workMask.size());
  if (!wide.isEmpty())
    pendingRegion.Include(wide);
}

// A mark at x 127 is taken as 126 to 129, which AddChanged widens to 64 to 192, so both tiles are
// included. At the document's edge this goes negative and is clipped there.
void SmartTool::AddMarked(const RectT<int>& marks)
{
  // A mark on a tile's last line softens the first line of the next tile.
  if (!marks.isEmpty())
    AddChanged(RectT<int>(marks.x0 - 1, marks.y0 - 1, marks.x1 + 1, marks.y1 + 1));
}

// --- painting (job thread) -------------------------------------------------------------------

template <class Shape>
void SmartTool::PaintShape(int m, const Shape& shape, const RectT<int>& box, const PointT<int>& refPoint,
                           bool growFromRef)
{
  // Tolerance 0 writes coverage straight into workMask; above 0 only strokeMap is marked, and the
  // selection does not change until Apply merges it.
  const double r = shape.r;
  const double r2 = r * r;
  // The soft edge ends at r + 0.5, so tiles are rejected only beyond a slightly larger radius.
  const double reach = r + 1.0;
  const int tolerance = strokeLambda;
  RectT<int> changed;
  const RectT<int> tilesBox(FloorTo(box.x0) / TileSide, FloorTo(box.y0) / TileSide,
                            (box.x1 + TileSide - 1) / TileSide, (box.y1 + TileSide - 1) / TileSide);
  // Disc and capsule are convex: if all four corner pixels are within r, so is every pixel between
  // them.
  const auto inside = [&](const RectT<int>& part) {
    return shape.dist2(part.x0, part.y0) <= r2 && shape.dist2(part.x1 - 1, part.y0) <= r2 &&
           shape.dist2(part.x0, part.y1 - 1) <= r2 && shape.dist2(part.x1 - 1, part.y1 - 1) <= r2;
  };

  if (tolerance <= 0) {
    const unsigned char target = m == Subtract ? 0 : 255;
    for (int ty = tilesBox.y0; ty < tilesBox.y1; ++ty)
      for (int tx = tilesBox.x0; tx < tilesBox.x1; ++tx) {
        const int index = workMask.tileIndex(tx, ty);
        const RectT<int> part = workMask.tileValidRect(index) & box;
        if (part.isEmpty() || CoreToRect2(shape, part) > reach * reach)
          continue;
        // A uniform tile wholly under the pen is filled in one go, or skipped when it already has
        // the target value; a skipped tile does not count as changed.
        if (inside(part) && workMask.isTileMonotone(index)) {
          unsigned char value = 0;
          workMask.getTileMonotoneValue(index, &value);
          if (value != target) {
            workMask.fillRect(part, &target);
            changed = Unite(changed, part);
          }
          continue;
        }
        DataChannel::TileReadWrite tile(&workMask, index);
        unsigned char* px = tile.bytes();
        // Offsets count from the full tile with a stride of TileSide, not from the clipped part,
        // which may start inside the tile.
        const RectT<int> full = workMask.tileRect(index);
        for (int y = part.y0; y < part.y1; ++y)
          for (int x = part.x0; x < part.x1; ++x) {
            unsigned char& v = px[(y - full.y0) * TileSide + (x - full.x0)];
            if (v == target)
              continue;
            const double dist = std::sqrt(shape.dist2(x, y));
            if (dist >= r + 0.5)
              continue;
            unsigned char out;
            if (dist <= r - 0.5) {
              out = target;
            } else {
              // Coverage falls from 1 to 0 across one pixel around r. With r = 10 and dist =
              // 10.25, a is 0.25: adding gives 64, subtracting gives 191.
              const double a = r + 0.5 - dist;
              const double level = target == 255 ? a : 1.0 - a;
              const auto e = (unsigned char)(int(level * 255.0 + 0.5));
              // Adding may only raise a pixel and subtracting only lower it, so the soft edge of
              // one dab does not undo what an overlapping dab has painted.
              if (target == 255 ? v >= e : v <= e)
                continue;
              out = e;
            }
            v = out;
            changed = Unite(changed, RectT<int>(x, y, x + 1, y + 1));
          }
      }
    AddChanged(changed);
    return;
  }

  const DataStorage::PixelPlane& lab = dataProvider->labPlane;
  // Tile indices and offsets of strokeMap are reused for the colour channels below, which is valid
  // only if both have the same size.
  if (lab.size() != strokeMap.size())
    return;
  const DataStorage::ChannelSet colours = lab.channelSet(DataStorage::FilterColor);
  const DataChannel* channels[cByColorPotting<unsigned char>::kMaxChannels] = {};
  int weights[cByColorPotting<unsigned char>::kMaxChannels] = {};
  int count = 0;
  for (auto it = colours.begin(); it != colours.end() && count < cByColorPotting<unsigned char>::kMaxChannels; ++it) {
    const DataStorage::Channel id = DataStorage::Channel(*it);
    channels[count] = lab.channelReadOnly(id);
    // These are divisors, so lightness counts less than colour: a difference of 26 adds 676 / 13 =
    // 52 on L and 676 on another channel.
    weights[count] = id == DataStorage::L ? 13 : 1;
    ++count;
  }
  int reference[cByColorPotting<unsigned char>::kMaxChannels] = {};
  // The pen's centre can lie outside the image while its edge still overlaps it, so the reference
  // is read from the nearest pixel inside.
  const PointT<int> seed(std::clamp(refPoint.x, 0, lab.size().width - 1),
                         std::clamp(refPoint.y, 0, lab.size().height - 1));
  for (int k = 0; k < count; ++k) {
    unsigned char v = 0;
    DataStorage::getData(*channels[k], RectT<int>(seed.x, seed.y, seed.x + 1, seed.y + 1), &v, 1);
    reference[k] = v;
  }
  // Tolerance 25 gives 100. On L alone a difference of 36 passes (1296 / 13 = 99) and 37 does not
  // (105); on another channel 9 passes and 10 does not.
  const int threshold = 4 * tolerance;
  cByColorPotting<unsigned char> grower(&strokeMap, lab, threshold);
  // Only a single dab grows from its reference point; a stroke segment spreads just from the
  // matching pixels found in the loop below.
  if (growFromRef) {
    grower.processSeed(seed, kGrowLimit);
    changed = grower.changedRect;
  }
  DataChannel::TileReadOnly readers[cByColorPotting<unsigned char>::kMaxChannels];
  for (int k = 0; k < count; ++k)
    readers[k] = DataChannel::TileReadOnly(channels[k], -1);
  for (int ty = tilesBox.y0; ty < tilesBox.y1; ++ty)
    for (int tx = tilesBox.x0; tx < tilesBox.x1; ++tx) {
      const int index = strokeMap.tileIndex(tx, ty);
      const RectT<int> part = strokeMap.tileValidRect(index) & box;
      if (part.isEmpty() || CoreToRect2(shape, part) > reach * reach)
        continue;
      // A tile that is already marked throughout has nothing left to do; any other uniform value
      // still needs the pixel loop.
      if (strokeMap.isTileMonotone(index)) {
        unsigned char value = 0;
        strokeMap.getTileMonotoneValue(index, &value);
        if (value == 255)
          continue;
      }
      for (int k = 0; k < count; ++k)
        readers[k].switchTo(index);
      const RectT<int> full = strokeMap.tileRect(index);
      DataChannel::TileReadWrite tile(&strokeMap, index);
      for (int y = part.y0; y < part.y1; ++y)
        for (int x = part.x0; x < part.x1; ++x) {
          const int offset = (y - full.y0) * TileSide + (x - full.x0);
          // Marked pixels are not used as seeds again, which keeps overlapping dabs from repeating
          // the same growth. The edge is hard here, without the half-pixel ramp of the direct
          // path.
          if (tile.bytes()[offset] == 255 || shape.dist2(x, y) > r2)
            continue;
          int sum = 0;
          for (int k = 0; k < count; ++k) {
            const int d = reference[k] - int(readers[k].bytes()[offset]);
            sum += d * d / weights[k];
          }
          // Every unmarked pixel under the pen is handled, but only one close to the reference
          // colour spreads beyond it; the others mark just themselves.
          if (sum < threshold) {
            // The grower writes the map itself: let go of the tile while it runs.
            tile.done();
            grower.processSeed(PointT<int>(x, y), kGrowLimit);
            changed = Unite(changed, grower.changedRect);
            // Taken up again before the next pixel. The loop asks for bytes() at each access
            // rather than keeping a pointer across this release.
            tile.switchTo(index);
          } else {
            tile.bytes()[offset] = 255;
            changed = Unite(changed, RectT<int>(x, y, x + 1, y + 1));
          }
        }
    }
  AddMarked(changed);
}

void SmartTool::penCircle(int m, const PointT<float>& c, float r)
{
  if (workMask.width() <= 0)
    return;
  const int d = int(std::lround(2.0 * r));
  const int x0 = int(std::floor(c.x - r)), y0 = int(std::floor(c.y - r));
  // The two extra pixels cover the fraction lost by flooring and the soft edge: centre 10.5 with
  // radius 5 gives 5 to 17.
  const RectT<int> box = RectT<int>(x0, y0, x0 + d + 2, y0 + d + 2) & RectT<int>(workMask.size());
  if (box.isEmpty())
    return;
  // Pixel x has its centre at x + 0.5, so subtracting 0.5 lets dist2 take plain pixel indices: a
  // centre of 10.5 lies exactly on pixel 10.
  const Disc disc{double(c.x) - 0.5, double(c.y) - 0.5, double(r)};
  PaintShape(m, disc, box, PointT<int>(int(c.x), int(c.y)), true);
}

void SmartTool::penStroke(int m, const PointT<float>& p0, const PointT<float>& p1, float r)
{
  if (workMask.width() <= 0 || (p0.x == p1.x && p0.y == p1.y))
    return;
  const float maxX = std::max(p0.x, p1.x) + (p0.x == p1.x ? 0.00001f : 0.0f);
  const float maxY = std::max(p0.y, p1.y) + (p0.y == p1.y ? 0.00001f : 0.0f);
  const RectT<int> raw(int(std::floor(std::min(p0.x, p1.x) - r)), int(std::floor(std::min(p0.y, p1.y) - r)),
                       int(std::floor(maxX + r)) + 2, int(std::floor(maxY + r)) + 2);
  const int d = int(std::lround(2.0 * r));
  const long long area = (long long)raw.width() * raw.height();
  // A long diagonal is halved because most of its box lies outside the pen. (0,0) to (400,400)
  // with radius 10 has a box of side 422, then 222, then 122, and stops at four pieces. A
  // horizontal or vertical stroke stays whole, as its box is barely wider than the pen. With a
  // tolerance, each piece takes its reference colour from its own end point.
  if (area > 16384 && (long long)(raw.width() - d) * (raw.height() - d) > area / 2) {
    const PointT<float> mid((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
    penStroke(m, p0, mid, r);
    penStroke(m, mid, p1, r);
    return;
  }
  const RectT<int> box = raw & RectT<int>(workMask.size());
  if (box.isEmpty())
    return;
  const Capsule capsule{double(p0.x) - 0.5, double(p0.y) - 0.5, double(p1.x) - 0.5, double(p1.y) - 0.5, double(r)};
  PaintShape(m, capsule, box, PointT<int>(int(p1.x), int(p1.y)), false);
}

void SmartTool::DrawOne(const NodeInfo& node)
{
  // penSize is a diameter, the pen methods take a radius.
  penCircle(node.tag, PointT<float>(float(node.x), float(node.y)), float(penSize) * 0.5f);
}

void SmartTool::DrawPair(const NodeInfo& previous, const NodeInfo& node)
{
  // The capsule has round ends, so consecutive segments join without gaps. The mode and the
  // reference colour come from the newer node.
  penStroke(node.tag, PointT<float>(float(previous.x), float(previous.y)), PointT<float>(float(node.x), float(node.y)),
            float(penSize) * 0.5f);
}

void SmartTool::Apply(int tag)
{
  // With tolerance 0 PaintShape has already written to workMask, so there is nothing to merge.
  if (pendingRegion.isEmpty() || strokeLambda <= 0 || workMask.width() <= 0)
    return;
  RectT<int> holes;
  DeleteSmallHoles(strokeMap, holes, 255);
  // Must precede the merge: it adds the area reported for the holes to pendingRegion, which bounds
  // the merge and later decides what UpdateSelection copies.
  AddMarked(holes);
  ApplySelect_PP<unsigned char> merge(strokeMap, workMask, tag == Subtract);
  merge.iterateByTiles(pendingRegion.BoundsBox());
}

} // namespace Nurvo
