/*
 * Turns mouse and key input into a rectangle, ellipse, freehand or point-by-point polygon outline,
 * and turns the finished outline into a document selection through a background job. Mouse
 * handlers build shapeBox in viewport pixels or shapePoints in image pixels; DoFillJobData copies
 * them into the job fields, PrepareJobData moves those into the taken fields, and EvalJob
 * rasterizes from there into shapeMask. EvalJob touches no document itself: its tags lead to
 * TransactionBegin and then to TransactionCommit or TransactionRollback. Between begin and end
 * busy is set and the input handlers refuse new shapes. ResetTool is the common way out,
 * cancelling a running job and clearing a half-drawn shape.
 */
#include "app/tools/ShapeSelectionTool.h"

#include "app/engine/DataUtils.h"
#include "app/tools/ShapeCombine.h"
#include "dataview/window/ImageWindow.h"
#include "document/model/DocumentData.h"
#include "document/model/Selection.h"
#include "document/workspace/EvalProgressBar.h"
#include "document/workspace/WorkSpace.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/params/NurvoParam.h"
#include "gui/params/NurvoSlider.h"
#include "services/settings/ISettings.h"
#include "services/SignalBlocker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaClassInfo>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Nurvo {

using Detail::PointT;
using Detail::SizeT;

namespace {

// A full turn as the single-precision constant the outlines are drawn with.
constexpr double kFullTurn = double(6.2831854820251465f);
// A ratio this close to 1 or to 0 is treated as 1:1, so the box maths in UpdateBox does not divide
// by a ratio near zero.
constexpr double kRatioEpsilon = double(9.999999974752427e-07f);
// Presses this soon after a polygon was closed belong to the closing double click.
constexpr std::chrono::milliseconds kCloseGuard(500);
// The close mark of the cursor glyph.
constexpr int kCloseGlyph = 5;
// Item ids are local to one decoration, so the rectangle in shapeOutline and the line in
// rubberBand can share the number 1. The line shapes use shapeType + 1 as their id in
// shapeOutline.
constexpr int kRectItem = 1;
constexpr int kEllipseItem = 2;
constexpr int kRubberItem = 1;
// Least width and height of a dragged box in viewport pixels. A smaller one becomes empty, so a
// click with a slight tremor selects nothing; the fixed-size style is exempt.
constexpr int kMinBox = 3;
// Within this many viewport pixels a polygon vertex meets another.
constexpr double kNearSquared = 25.0;
// The panel's range and the clamps on stored values share the rasterizer's limit, so what the
// control shows is what the job uses.
constexpr int kMaxFeather = ShapeRasterizer::kMaxFeather;
constexpr int kMaxFixed = 10000;
// The changes after which a shape being drawn no longer fits the document.
constexpr unsigned kAbandonFlags = Document::WSC_HistoryGroup | Document::WSC_SelectionPixels |
                                   Document::WSC_LayerContent | Document::WSC_DocumentReplaced |
                                   Document::WSC_WorkingChannels;

// Sent by EvalJob and dispatched in SignalFromWorkThread. A job that gets past its context check
// sends TagBegin and then exactly one of the other two.
enum : int { TagBegin = -1, TagCommit = -2, TagRollback = -3 };

// The position in this table becomes the item data of the style box and thereby the boundsStyle
// value, so the order has to match the Normal, FixedRatio and FixedSize enumerators. The macro
// only marks the texts; Retranslate translates them.
const char* const kStyleItems[3] = {QT_TRANSLATE_NOOP("Brushes", "Normal"),
                                    QT_TRANSLATE_NOOP("Brushes", "Fixed ratio"),
                                    QT_TRANSLATE_NOOP("Brushes", "Fixed size")};

// A stored ratio or size in the panel's range: the fixed box is zoomed into viewport ints.
PointT<int> FixedPair(int x, int y)
{
  // A stored pair of 0 and 20000 becomes 1 and 10000. The lower bound keeps zero out of the
  // ratio's divisor.
  return PointT<int>(std::clamp(x, 1, kMaxFixed), std::clamp(y, 1, kMaxFixed));
}

// The tool's texts: with the tool's disambiguation when translated so, else without.
QString TrTool(const char* text)
{
  // Qt returns the source text when it finds no translation, so an unchanged text is read as "not
  // translated with this disambiguation" and the plain lookup gets its turn.
  const QString with = QCoreApplication::translate("Brushes", text, "SelectionTool");
  if (with != QLatin1String(text))
    return with;
  return QCoreApplication::translate("Brushes", text);
}

// The identity matrix with an offset. The cursor glyph is built around (0, 0), so this is enough
// to place it at the pointer.
tAffineTransform<double> Translation(double x, double y)
{
  return tAffineTransform<double>(1, 0, 0, 1, x, y);
}

// A stored mode may be any integer: -1 becomes 0 and 7 becomes 3. The cast to eCreateMode then
// stays within the values that the cursor glyph's marks are built for.
int ClampMode(int mode)
{
  return std::clamp(mode, 0, 3);
}

// Leaves out untouched when it returns false. Callers reuse one QVariant for several keys, so out
// may still hold the previous key's value and must be read only after true.
bool Valid(const std::map<QString, QVariant>& params, const char* key, QVariant& out)
{
  const auto it = params.find(QLatin1String(key));
  if (it == params.end() || !it->second.isValid())
    return false;
  out = it->second;
  return true;
}

} // namespace

// The close clock starts one full guard interval in the past, so that the very first press is not
// mistaken for the tail of a closing double click.
ShapeSelectionTool::ShapeSelectionTool(eShapeType type, QObject* parent)
    : AbstractSelectionTool(parent),
      shapeType(type),
      lastCloseClock(std::chrono::steady_clock::now() - kCloseGuard),
      cursorGlyph(new GPU::Decoration(this)),
      shapeOutline(new GPU::Decoration(this)),
      rubberBand(new GPU::Decoration(this))
{
  // Room for a typical outline up front, so that the lists seldom reallocate while the pointer is
  // moving.
  if (shapeType == Freelines || shapeType == Polylines) {
    shapePoints.reserve(2048);
    viewPoints.reserve(2048);
  }
  BuildDecorations();
}

ShapeSelectionTool::~ShapeSelectionTool()
{
  // A shape in progress hides the document's selection display; it has to come back even if the
  // tool goes away in the middle of a drawing.
  ShowExistSelection();
  // The job calls this object's operations.
  StopJobContext();
  if (progressPanel)
    progressPanel->deleteLater();
}

// Builds the three decorations once. The cursor glyph is final apart from which marks are visible,
// while the outline and the rubber band get placeholder items whose geometry is replaced later by
// item id.
void ShapeSelectionTool::BuildDecorations()
{
  using P = PointT<double>;
  cursorGlyph->BeginConstruct(DataView::Contrast, 1.0f, false, GPU::Decoration::ePriority(4));
  const P cross[6] = {{-8, 0}, {0, 0}, {1, 0}, {9, 0}, {0, -8}, {0, 9}};
  cursorGlyph->DrawLines(cross, 6, true, 0);
  switch (shapeType) {
  case Rectangle:
    cursorGlyph->DrawArea(6, -21, 22, -5, false, true, 0);
    break;
  case Ellipse:
    cursorGlyph->DrawPie(P(14, -13), 9, 1.0, 0.0, kFullTurn, false, true, 0);
    break;
  case Freelines: {
    const P lasso[] = {{9, -21}, {8, -20}, {7, -19}, {7, -17}, {8, -16}, {8, -12}, {7, -11}, {7, -8},
                       {6, -8},  {6, -6},  {8, -4},  {14, -4}, {17, -3}, {18, -4}, {20, -8}, {23, -12},
                       {23, -14}, {24, -16}, {22, -19}, {20, -19}, {17, -18}, {14, -18}, {13, -20}, {9, -21}};
    cursorGlyph->DrawPolyline(lasso, sizeof lasso / sizeof lasso[0], true, 0);
    break;
  }
  case Polylines: {
    const P polygon[] = {{6, -21}, {10, -14}, {7, -5}, {15, -8}, {19, -4}, {23, -8}, {19, -19}, {6, -21}};
    cursorGlyph->DrawPolyline(polygon, sizeof polygon / sizeof polygon[0], true, 0);
    break;
  }
  }
  // The ids of these three marks equal the createMode values 1 to 3, which lets UpdateGlyph switch
  // a mark by mode number. Item 0 holds the cross and the shape picture, which stay on.
  const P plus[6] = {{3, 5}, {5, 5}, {6, 5}, {8, 5}, {5, 3}, {5, 8}};
  cursorGlyph->DrawLines(plus, 6, createMode == 1, 1);
  cursorGlyph->DrawLine(3, 5, 8, 5, createMode == 2, 2);
  const P times[6] = {{3, 3}, {5, 5}, {6, 6}, {8, 8}, {3, 7}, {8, 2}};
  cursorGlyph->DrawLines(times, 6, createMode == 3, 3);
  cursorGlyph->DrawPie(P(5, 5), 2, 1.0, 0.0, kFullTurn, false, false, kCloseGlyph);
  cursorGlyph->EndConstruct();
  // Records the mark that was built visible. If this disagreed with the glyph, UpdateGlyph would
  // return early or hide the wrong mark.
  shownGlyph = createMode;

  shapeOutline->BeginConstruct(DataView::Ants, 1.0f, false, GPU::Decoration::ePriority(3));
  shapeOutline->SetLineColor(Qt::white);
  switch (shapeType) {
  case Rectangle:
    // An empty placeholder; UpdateBox supplies the real corners through the same id.
    shapeOutline->DrawArea(0, 0, -1, -1, false, true, kRectItem);
    break;
  case Ellipse:
    shapeOutline->DrawPie(P(0, 0), 1, 1, 0, kFullTurn, false, true, kEllipseItem);
    break;
  default:
    // Line shapes replace the marching ants set above with the contrast effect. Their id,
    // shapeType + 1, has to agree with the ids UpdateShape passes to ShowLines.
    shapeOutline->SetDrawEffect(DataView::Contrast);
    shapeOutline->DrawPolyline(nullptr, 0, true, shapeType + 1);
    break;
  }
  shapeOutline->EndConstruct();

  rubberBand->BeginConstruct(DataView::Contrast, 1.0f, false, GPU::Decoration::ePriority(3));
  rubberBand->SetLineColor(Qt::black);
  rubberBand->DrawPolyline(nullptr, 0, true, kRubberItem);
  rubberBand->EndConstruct();
}

// Reads the class info through the virtual metaObject(), so a derived class can declare its own
// "ToolName"; without one the display name is used. TransactionBegin passes the result on as the
// transaction's name.
QString ShapeSelectionTool::ToolName() const
{
  const QMetaObject* meta = metaObject();
  const int i = meta->indexOfClassInfo("ToolName");
  return i >= 0 ? QString::fromLatin1(meta->classInfo(i).value()) : QString::fromUtf8(NameText());
}

// --- glyph and cursor ------------------------------------------------------------------------

void ShapeSelectionTool::UpdateGlyph(int candidate)
{
  // A combine mark means something only when there is a selection to combine with, so without
  // selectionRaster a mode candidate becomes 0 and no mark shows. The close mark is exempt. At
  // most one mark is visible at a time.
  const int glyph = (selectionRaster || candidate == kCloseGlyph) ? candidate : 0;
  if (glyph == shownGlyph)
    return;
  cursorGlyph->BeginUpdate();
  if (shownGlyph > 0)
    cursorGlyph->UpdateVisible(shownGlyph, false);
  shownGlyph = glyph;
  if (glyph > 0)
    cursorGlyph->UpdateVisible(glyph, true);
  cursorGlyph->EndUpdate();
}

// Gives (0, 0) when there is no viewport, which cannot be told from a real position; a caller that
// cares has to test the viewport itself.
Detail::PointT<int> ShapeSelectionTool::CursorInViewport() const
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return PointT<int>();
  const QPoint c = viewport->mapFromGlobal(QCursor::pos());
  return PointT<int>(c.x(), c.y());
}

// A missing viewport counts as empty, so callers need one test for "nothing to draw on".
bool ShapeSelectionTool::ImageEmpty() const
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return true;
  const SizeT<int> size = viewport->BaseImageSize();
  return size.width <= 0 || size.height <= 0;
}

// Moves the glyph to p. With check it also tests again whether the pointer is over the selection
// and swaps the cursor when that changes. During a drag callers pass check as false, so the choice
// made at the press between drawing and moving the selection holds until the release.
void ShapeSelectionTool::SetCursorPos(const PointT<int>& p, bool check)
{
  if (!enabled)
    return;
  cursorGlyph->SetTransform(Translation(p.x, p.y));
  if (!check)
    return;
  CheckDragSelection(p);
  // moveCursorShown remembers which cursor is up, so the viewport's cursor is touched on a change
  // and not with every mouse move.
  if (overSelection == moveCursorShown)
    return;
  moveCursorShown = overSelection;
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return;
  if (moveCursorShown) {
    viewport->SetCursor(moveCursor);
    cursorGlyph->SetVisible(false);
  } else {
    viewport->SetBlankCursor();
    cursorGlyph->SetVisible(true);
  }
}

void ShapeSelectionTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
  if (mode == DataView::CursorRefresh && GetImageWindow() && !IsToolCursorVisible())
    return;
  GPU::FastViewport* viewport = supportViewport();
  // Nothing changes while the pointer is outside. This is why the enter handler sets pointerInside
  // before it calls here and the leave handler clears it afterwards.
  if (!viewport || !pointerInside)
    return;
  if (mode == DataView::CursorHide) {
    moveCursorShown = false;
    viewport->SetCursor(QCursor(Qt::ArrowCursor));
    cursorGlyph->SetVisible(false);
    return;
  }
  if (enabled) {
    // Over the selection, SetCursorPos has already put up the move cursor and hidden the glyph; a
    // refresh must not undo that.
    if (overSelection)
      return;
    moveCursorShown = false;
    viewport->SetBlankCursor();
    cursorGlyph->SetVisible(true);
  } else {
    moveCursorShown = false;
    viewport->SetCursor(disabledCursor);
    cursorGlyph->SetVisible(false);
  }
}

void ShapeSelectionTool::OnEnterEvent(const PointT<int>& pos)
{
  pointerInside = true;
  if (enabled) {
    ResetSnapShift();
    SetCursorPos(pos, true);
    // An unfinished polygon follows the pointer without a button held, so its rubber band has to
    // catch up with the entry position.
    if (shapeType == Polylines)
      UpdateShape(pos);
  }
  UpdateCursor(DataView::CursorRefresh);
}

void ShapeSelectionTool::OnLeaveEvent(const PointT<int>&)
{
  // Has to run before pointerInside is cleared, since UpdateCursor ignores calls with the pointer
  // outside and the arrow cursor would not come back.
  UpdateCursor(DataView::CursorHide);
  pointerInside = false;
}

// Outline points are kept in image pixels but drawn in viewport pixels, so zooming, scrolling and
// resizing each need a redraw. During a freehand drag this also appends the image point now under
// the cursor.
void ShapeSelectionTool::OnImageZoom(double)
{
  UpdateShape();
}

void ShapeSelectionTool::OnViewportMove(const PointT<double>&)
{
  UpdateShape();
}

void ShapeSelectionTool::OnViewportSize(const SizeT<int>&)
{
  UpdateShape();
}

// --- connection ------------------------------------------------------------------------------

void ShapeSelectionTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
  AbstractSelectionTool::OnConnectImageWindow(window);
  GPU::FastViewport* viewport = supportViewport();
  if (viewport) {
    // Connected from the glyph to the drag decoration; OnDisconnectImageWindow removes them in the
    // reverse order.
    for (GPU::Decoration* d : {cursorGlyph, shapeOutline, rubberBand, dragDecoration})
      viewport->Connect(d, GPU::InsertAbove, nullptr);
  }
  drawing = false;
  CheckEnabled();
  const PointT<int> cursor = CursorInViewport();
  // The tool may be connected while the pointer already rests over the viewport, so the state is
  // worked out from the cursor position and does not wait for an enter event.
  pointerInside = viewport && viewport->rect().contains(QPoint(cursor.x, cursor.y));
  if (pointerInside && enabled) {
    ResetSnapShift();
    SetCursorPos(cursor, true);
  }
  if (pointerInside)
    UpdateCursor(DataView::CursorRefresh);
  // The bar watches this tool's progress record. Its cancel signal goes to ResetTool, the same
  // path that Escape takes.
  auto* bar = new Document::EvalProgressBar(&JobProgress(), window);
  connect(bar, SIGNAL(Canceled()), this, SLOT(ResetTool()));
  progressPanel = bar;
  // The slot is named by text, so the signature written here has to stay in step with
  // SignalFromWorkThread; the compiler does not check it.
  InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), true, QThread::LowPriority);
}

void ShapeSelectionTool::OnDisconnectImageWindow()
{
  // Comes first, while the job context and the window are still there: it cancels a running job
  // and waits for its rollback. The base call comes last, because the steps before it still ask
  // for the window and the viewport.
  ResetTool();
  StopJobContext();
  if (DataView::ImageWindow* window = GetImageWindow())
    window->SetProgressWidget(nullptr, 1000);
  if (progressPanel)
    progressPanel->deleteLater();
  progressPanel = nullptr;
  if (GPU::FastViewport* viewport = supportViewport()) {
    for (GPU::Decoration* d : {dragDecoration, rubberBand, shapeOutline, cursorGlyph})
      if (viewport->IsConnected(d))
        viewport->Disconnect(d);
  }
  AbstractSelectionTool::OnDisconnectImageWindow();
}

// --- enabled state and the selection ---------------------------------------------------------

void ShapeSelectionTool::CheckEnabled()
{
  // A plain, non-owning pointer into the document's selection. It is dropped first and fetched
  // again here, which is why this method has to run after each commit, rollback or relevant
  // workspace change.
  selectionRaster = nullptr;
  GPU::FastViewport* viewport = supportViewport();
  if (viewport && !ImageEmpty()) {
    errorText.clear();
    enabled = true;
    overSelection = false;
    Document::WorkSpace* ws = dataProvider ? dataProvider->workSpace : nullptr;
    if (ws && ws->Document()) {
      const auto& sel = ws->Document()->GetSelection(ws->ActiveSelectionId(), true);
      if (sel && sel->Raster()) {
        selectionOffset = sel->Offset();
        selectionBounds = sel->OpacityBounds();
        selectionRaster = sel->Raster().get();
        CheckDragSelection(CursorInViewport());
      }
    }
    // Whether a mode mark may show depends on selectionRaster, which has just been fetched, so the
    // glyph is evaluated again.
    if (createMode != New)
      UpdateGlyph(createMode);
  } else {
    errorText = QCoreApplication::translate("Brushes", "Empty layer data inadmissible");
    enabled = false;
  }
}

// While a polygon is unfinished, a click inside the existing selection has to place a vertex, so
// the test for dragging the selection is skipped and overSelection stays false.
void ShapeSelectionTool::CheckDragSelection(const PointT<int>& p)
{
  overSelection = false;
  if (shapeType == Polylines && !shapePoints.empty())
    return;
  AbstractSelectionTool::CheckDragSelection(p);
}

void ShapeSelectionTool::OnWorkSpaceChanges(int flags)
{
  if (!(unsigned(flags) & kAbandonFlags))
    return;
  // Guarded so that a change arriving with nothing drawn does not run ResetTool, which would also
  // cancel a job in progress.
  if (drawing || !shapePoints.empty())
    ResetTool();
  CheckEnabled();
}

// The mode is locked while a shape is being drawn or a job runs. Callers that finish a shape
// therefore clear drawing and shapePoints before they call this, or the call has no effect.
void ShapeSelectionTool::SetCreateMode(eCreateMode mode, bool temporary)
{
  if (busy || drawing || !shapePoints.empty())
    return;
  AbstractSelectionTool::SetCreateMode(mode, temporary);
  UpdateGlyph(createMode);
}

// --- the outline -----------------------------------------------------------------------------

Detail::PointT<double> ShapeSelectionTool::SnappedImagePoint(const PointT<int>& p) const
{
  // Maps a viewport position to whole image pixels and then adds the guide shift, so fractions can
  // come only from snapping. SnapToGuides returns an offset, not a position.
  GPU::FastViewport* viewport = supportViewport();
  const PointT<int> q = viewport ? viewport->Viewport2Image(p) : p;
  PointT<double> P(q.x, q.y);
  if (CanSnap()) {
    const PointT<double> shift = SnapToGuides(P);
    P = PointT<double>(P.x + shift.x, P.y + shift.y);
  }
  return P;
}

// Compares in viewport pixels so that the tolerance feels the same at any zoom. Two points 4 image
// pixels apart are near at zoom 1 (16 < 25) but not at zoom 2 (64). A distance of exactly 5 is not
// near.
bool ShapeSelectionTool::Near(const PointT<double>& a, const PointT<double>& b) const
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return false;
  const PointT<double> va = viewport->Image2Viewport(a);
  const PointT<double> vb = viewport->Image2Viewport(b);
  const double dx = va.x - vb.x;
  const double dy = va.y - vb.y;
  return dx * dx + dy * dy < kNearSquared;
}

// With Shift held, keeps the axis with the larger whole-pixel distance from lastPoint. From (10,
// 10) the point (30, 14) becomes (30, 10). A tie goes to the vertical: (20, 20) becomes (10, 20).
Detail::PointT<double> ShapeSelectionTool::ConstrainedVertex(const PointT<double>& p) const
{
  PointT<double> c = p;
  if (!constrain)
    return c;
  if (std::trunc(std::abs(p.x - lastPoint.x)) > std::trunc(std::abs(p.y - lastPoint.y)))
    c.y = lastPoint.y;
  else
    c.x = lastPoint.x;
  return c;
}

// Converts the whole list each time, since the view may have moved since the last call. viewPoints
// is a member just to keep its storage between redraws.
void ShapeSelectionTool::ShowLines(int item)
{
  GPU::FastViewport* viewport = supportViewport();
  viewPoints.resize(shapePoints.size());
  for (size_t i = 0; i < shapePoints.size(); ++i)
    viewPoints[i] = viewport ? viewport->Image2Viewport(shapePoints[i]) : shapePoints[i];
  shapeOutline->BeginUpdate();
  shapeOutline->UpdatePolyline(item, viewPoints.data(), viewPoints.size());
  shapeOutline->SetVisible(true);
  shapeOutline->EndUpdate();
}

// Computes shapeBox, in viewport pixels, from startPoint and the image point P. When no usable box
// results, shapeBox stays empty and the outline is hidden; OnMouseRelease reads that visibility to
// decide between a job and a reset. The caller must have checked that a viewport exists.
void ShapeSelectionTool::UpdateBox(const PointT<double>& P)
{
  GPU::FastViewport* viewport = supportViewport();
  shapeBox = RectT<double>();
  if (P.x == startPoint.x && P.y == startPoint.y && boundsStyle != FixedSize && !constrain) {
    shapeOutline->SetVisible(false);
    return;
  }
  // Shift wins over the panel's style and asks for 1:1 with r left at 1. Otherwise the style
  // decides: a ratio of 16 to 9 gives r of about 1.78, and the free style follows the drag.
  enum { Fixed, Proportional, Free } rule = Free;
  double r = 1.0;
  if (boundsStyle == FixedSize && !constrain) {
    rule = Fixed;
  } else if (constrain) {
    rule = Proportional;
  } else if (boundsStyle == FixedRatio) {
    rule = Proportional;
    r = (fixedRatio.x == 0 || fixedRatio.x == fixedRatio.y) ? 1.0 : double(fixedRatio.x) / double(fixedRatio.y);
  }
  const double zoom = viewport->ImageZoom();
  RectT<double> box;
  if (rule == Fixed) {
    // A fixed-size box follows the pointer, not the press point: P is its top left corner, or its
    // middle with fromCenter. The size is in image pixels, so 64 by 64 is drawn as 128 by 128 at
    // zoom 2.
    PointT<double> Q = viewport->Image2Viewport(P);
    const SizeT<double> wh = viewport->Image2Viewport(SizeT<double>(fixedSize.x, fixedSize.y));
    if (fromCenter) {
      // These are integer halves: a width of 65 puts 32 pixels to the left of the pointer and 33
      // to the right.
      const SizeT<double> half = viewport->Image2Viewport(SizeT<double>(fixedSize.x / 2, fixedSize.y / 2));
      Q = PointT<double>(Q.x - half.width, Q.y - half.height);
    }
    box = RectT<double>(Q.x, Q.y, Q.x + wh.width, Q.y + wh.height);
  } else {
    PointT<double> A = startPoint;
    PointT<double> B = P;
    // Above zoom 1 an image pixel covers several screen pixels, so fractions left by snapping are
    // rounded away and the corners sit on pixel borders.
    if (zoom > 1.0) {
      A = PointT<double>(std::round(A.x), std::round(A.y));
      B = PointT<double>(std::round(B.x), std::round(B.y));
    }
    const PointT<double> a = viewport->Image2Viewport(A);
    const PointT<double> b = viewport->Image2Viewport(B);
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    PointT<double> c0;
    PointT<double> c1;
    // Fits the ratio into a square of side m, so the longer side is m. With truncation, r = 2 and
    // m = 101 give 101 by 50, and r = 0.5 gives 50 by 101.
    auto proportional = [r](double m, double& w, double& h, bool truncate) {
      if (std::abs(r - 1) <= kRatioEpsilon || std::abs(r) <= kRatioEpsilon) {
        w = h = m;
      } else if (r < 1) {
        w = truncate ? std::trunc(r * m) : r * m;
        h = m;
      } else {
        w = m;
        h = truncate ? std::trunc(m / r) : m / r;
      }
    };
    if (fromCenter) {
      // From the center the drag gives half extents, and its direction does not matter. A press at
      // (100, 100) dragged to (130, 90) gives the free box (70, 90) to (130, 110).
      dx = std::abs(dx);
      dy = std::abs(dy);
      double hw = dx;
      double hh = dy;
      if (rule == Proportional)
        proportional(std::max(dx, dy), hw, hh, false);
      c0 = PointT<double>(a.x - hw, a.y - hh);
      c1 = PointT<double>(a.x + hw, a.y + hh);
    } else if (rule == Proportional) {
      double w = 0;
      double h = 0;
      proportional(std::trunc(std::max(std::abs(dx), std::abs(dy))), w, h, true);
      c0 = a;
      // The box grows toward the pointer's quadrant. At 1:1 a drag of -40 across and 10 down
      // reaches 40 to the left and 40 down; a zero distance counts as positive.
      c1 = PointT<double>(a.x + (dx >= 0 ? w : -w), a.y + (dy >= 0 ? h : -h));
    } else {
      c0 = a;
      c1 = b;
    }
    // Opens a flat drag by a hair so that the floor and ceil below can widen it to a full image
    // pixel. At zoom 1 or less the minimum size test drops it instead.
    if (c0.x == c1.x)
      c1.x += 0.00001;
    if (c0.y == c1.y)
      c1.y += 0.00001;
    box = RectT<double>(std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::max(c0.x, c1.x), std::max(c0.y, c1.y));
    // Rounds outward to whole image pixels: an image span of 2.3 to 5.1 becomes 2 to 6, so the
    // outline encloses each pixel it touches.
    if (zoom > 1.0) {
      const PointT<double> i0 = viewport->Viewport2Image(PointT<double>(box.x0, box.y0));
      const PointT<double> i1 = viewport->Viewport2Image(PointT<double>(box.x1, box.y1));
      const PointT<double> v0 = viewport->Image2Viewport(PointT<double>(std::floor(i0.x), std::floor(i0.y)));
      const PointT<double> v1 = viewport->Image2Viewport(PointT<double>(std::ceil(i1.x), std::ceil(i1.y)));
      box = RectT<double>(v0.x, v0.y, v1.x, v1.y);
    }
    if (box.x1 - box.x0 < kMinBox || box.y1 - box.y0 < kMinBox)
      box = RectT<double>(0, 0, 0, 0);
  }
  // Written as negated comparisons, so a box with a NaN coordinate also ends here as "no shape".
  if (!(box.x0 < box.x1) || !(box.y0 < box.y1)) {
    shapeOutline->SetVisible(false);
    return;
  }
  shapeBox = box;
  shapeOutline->BeginUpdate();
  if (shapeType == Rectangle) {
    // shapeBox excludes its far edges, so the line is drawn on the last pixel inside: a span of 10
    // to 20 is outlined from 10 to 19.
    shapeOutline->UpdateArea(kRectItem, box.x0, box.y0, box.x1 - 1, box.y1 - 1, false);
  } else {
    const double rx = (box.x1 - box.x0) / 2;
    const double ry = (box.y1 - box.y0) / 2;
    // The ellipse is given by its center, its horizontal radius and the ratio of the radii; 40 by
    // 20 gives 20 and 0.5. rx cannot be zero, because the test above has ruled out an empty box.
    shapeOutline->UpdatePie(kEllipseItem, PointT<double>((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2), rx, ry / rx,
                            0.0, kFullTurn, false);
  }
  shapeOutline->SetVisible(true);
  shapeOutline->EndUpdate();
}

// Brings the preview in line with the pointer. For the box shapes and the polygon it can be
// repeated without harm, but for a freehand drag each call at a new position appends a point.
void ShapeSelectionTool::UpdateShape(const PointT<int>& p)
{
  GPU::FastViewport* viewport = supportViewport();
  if (!viewport)
    return;
  const PointT<double> P = SnappedImagePoint(p);
  switch (shapeType) {
  case Rectangle:
  case Ellipse:
    if (drawing)
      UpdateBox(P);
    break;
  case Freelines: {
    if (!drawing)
      break;
    // At the cap the outline keeps its shape and further movement adds nothing.
    if (shapePoints.size() >= kMaxLinePoints) {
      rubberBand->SetVisible(false);
      break;
    }
    const double dx = P.x - lastPoint.x;
    const double dy = P.y - lastPoint.y;
    const double d2 = dx * dx + dy * dy;
    // This limit of 5 is in image pixels, while Near measures in viewport pixels.
    if (d2 < 25) {
      if (d2 == 0) {
        rubberBand->SetVisible(false);
      } else {
        const PointT<double> seg[2] = {viewport->Image2Viewport(lastPoint), viewport->Image2Viewport(P)};
        rubberBand->BeginUpdate();
        rubberBand->UpdatePolyline(kRubberItem, seg, 2);
        rubberBand->SetVisible(true);
        rubberBand->EndUpdate();
      }
    }
    // A pointer at rest adds no point: repeated points would turn a click into a shape.
    if (d2 == 0)
      break;
    // The start is stored only with the first real movement. A plain click thus leaves the list
    // empty and the outline hidden, and the release resets the tool.
    if (shapePoints.empty())
      shapePoints.push_back(startPoint);
    shapePoints.push_back(P);
    lastPoint = P;
    ShowLines(Freelines + 1);
    break;
  }
  case Polylines: {
    if (shapePoints.empty() || shapePoints.size() >= kMaxLinePoints) {
      rubberBand->SetVisible(false);
      break;
    }
    // Uses the same constraint as the release does, so the rubber band ends where a click would
    // place the vertex.
    const PointT<double> C = ConstrainedVertex(P);
    if (C.x != lastPoint.x || C.y != lastPoint.y) {
      const PointT<double> seg[2] = {viewport->Image2Viewport(lastPoint), viewport->Image2Viewport(C)};
      rubberBand->BeginUpdate();
      rubberBand->UpdatePolyline(kRubberItem, seg, 2);
      rubberBand->SetVisible(true);
      rubberBand->EndUpdate();
    } else {
      rubberBand->SetVisible(false);
    }
    // A single vertex makes no line yet, so only the rubber band shows.
    if (shapePoints.size() >= 2)
      ShowLines(Polylines + 1);
    else
      shapeOutline->SetVisible(false);
    // The close mark appears under the condition that the release tests: three vertices or more
    // and the pointer near the start.
    UpdateGlyph(shapePoints.size() >= 3 && Near(C, startPoint) ? kCloseGlyph : int(createMode));
    break;
  }
  }
}

// For callers without a mouse position, such as zooming, scrolling or a change of the Shift key.
void ShapeSelectionTool::UpdateShape()
{
  if (supportViewport())
    UpdateShape(CursorInViewport());
}

// --- mouse -----------------------------------------------------------------------------------

void ShapeSelectionTool::OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                                      QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                                      unsigned long time, const TabletInfo* tablet)
{
  if (busy) {
    handled = true;
    return;
  }
  AbstractSelectionTool::OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
  if (handled || button != Qt::LeftButton)
    return;
  handled = true;
  // The press is swallowed with drawing still false, so its release is ignored as well and no
  // stray vertex starts a new polygon.
  if (std::chrono::steady_clock::now() - lastCloseClock < kCloseGuard)
    return;
  // Decides overSelection for the exact press position. The branch below relies on it, and it then
  // stays fixed for the whole gesture.
  SetCursorPos(pos, true);
  UpdateCursor(DataView::CursorRefresh);
  if (!enabled)
    return;
  drawing = true;
  BeginSnapping();
  if (overSelection) {
    StartDragSelection(pos);
    return;
  }
  // A polygon's points, the first one included, are placed on release. For its later vertices the
  // press has no more to do, as the existing selection was hidden at the first one.
  if (shapeType != Polylines) {
    startPoint = SnappedImagePoint(pos);
    if (shapeType == Freelines)
      lastPoint = startPoint;
  } else if (!shapePoints.empty()) {
    return;
  }
  HideExistSelection();
  // A fixed-size box is complete without a drag, so it appears at the press and a single click can
  // select it.
  if ((shapeType == Rectangle || shapeType == Ellipse) && propertyUI && boundsStyle == FixedSize)
    UpdateShape(pos);
}

void ShapeSelectionTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                                     bool& handled, unsigned long, const TabletInfo*)
{
  SetCursorPos(pos, !drawing);
  handled = true;
  if (busy)
    return;
  if (drawing) {
    if (overSelection)
      DragSelection(pos);
    else
      UpdateShape(pos);
  } else if (shapeType == Polylines && !shapePoints.empty()) {
    // Between clicks no button is down, yet the rubber band has to follow the pointer.
    UpdateShape(pos);
  }
}

void ShapeSelectionTool::OnMouseWheel(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                                      QFlags<Qt::KeyboardModifier> modifiers, int delta, Qt::Orientation, bool& handled,
                                      unsigned long time)
{
  // Outside a snapped drag the wheel stays unhandled and free for other uses.
  if (!drawing || !CanSnap())
    return;
  CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
  // Replays the move at the same position, so that the shape takes up the new snap shift at once.
  OnMouseMove(pos, buttons, modifiers, handled, time, nullptr);
  handled = true;
}

void ShapeSelectionTool::OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                        QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                                        unsigned long, const TabletInfo*)
{
  if (busy) {
    handled = true;
    return;
  }
  // A release without drawing belongs to a press that was refused, by the close guard for example.
  if (button != Qt::LeftButton || !drawing)
    return;
  handled = true;
  if (ImageEmpty() || !enabled) {
    ResetTool();
    return;
  }
  // The press began a move of the selection, not a shape. ResetTool afterwards ends the snapping
  // and clears drawing.
  if (overSelection) {
    EndDragSelection(pos);
    ResetTool();
    return;
  }
  const PointT<double> P = SnappedImagePoint(pos);
  if (shapeType == Polylines) {
    EndSnapping();
    UpdateGlyph(createMode);
    drawing = false;
    if (shapePoints.empty()) {
      // A double click whose press fell into the close guard leaves this flag set. Cleared here,
      // it cannot close the new polygon at its second vertex.
      closeRequested = false;
      startPoint = lastPoint = P;
      shapePoints.push_back(P);
      rubberBand->SetVisible(false);
      return;
    }
    PointT<double> C = ConstrainedVertex(P);
    // A double click closes the polygon wherever the pointer is: the vertex is replaced by the
    // start point, which makes the test below succeed.
    if (closeRequested) {
      closeRequested = false;
      C = startPoint;
    }
    if (Near(C, startPoint)) {
      // With fewer than three vertices the closing click is ignored and the polygon stays open;
      // the SetCreateMode call below then returns early, because shapePoints is not empty.
      if (shapePoints.size() >= 3) {
        lastCloseClock = std::chrono::steady_clock::now();
        // DoFillJobData takes a copy of the list, so the list can be emptied afterwards.
        FillJobData(&shapePoints);
        shapePoints.clear();
      }
      SetCreateMode(CreateModeForKeyMod(modifiers), true);
    } else if (!Near(C, lastPoint)) {
      // Reached only when the point is away from the previous vertex, so the second click of a
      // double click does not add a duplicate.
      shapePoints.push_back(C);
      lastPoint = C;
      rubberBand->SetVisible(false);
      ShowLines(Polylines + 1);
    }
    return;
  }
  // Takes the release position into the shape. A hidden outline afterwards means there is nothing
  // to select, as after a plain click.
  UpdateShape(pos);
  if (!shapeOutline->IsVisible()) {
    ResetTool();
    return;
  }
  EndSnapping();
  drawing = false;
  if (shapeType == Freelines) {
    // Fewer than four recorded points start no job.
    if (shapePoints.size() >= 4)
      FillJobData(&shapePoints);
    shapePoints.clear();
  } else if (!shapeBox.isEmpty()) {
    FillJobData(&shapeBox);
  }
  // Puts the mode for the next shape in line with the keys still held. It comes after the job data
  // was taken, because DoFillJobData records the current mode.
  SetCreateMode(CreateModeForKeyMod(modifiers), true);
}

void ShapeSelectionTool::OnMouseDblClick(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                                         QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                                         unsigned long time, const TabletInfo* tablet)
{
  if (busy) {
    handled = true;
    return;
  }
  if (shapeType != Polylines)
    return;
  // Only marks the wish to close; the release that follows this press does the closing.
  closeRequested = true;
  OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}

// --- keys ------------------------------------------------------------------------------------

void ShapeSelectionTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat,
                                    bool& handled, unsigned long time)
{
  if (busy) {
    handled = true;
    return;
  }
  AbstractSelectionTool::OnKeyPress(key, modifiers, autoRepeat, handled, time);
  if (handled)
    return;
  if (!drawing) {
    // Outside a drag Shift and Alt choose a temporary combine mode. The cursor check is repeated
    // because the result may differ under the new mode.
    if (key == Qt::Key_Shift || key == Qt::Key_Alt) {
      SetCreateMode(CreateModeForKeyMod(modifiers), true);
      SetCursorPos(CursorInViewport(), true);
    }
    // Arrow keys that move the selection are consumed, so the window does not scroll too.
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && selectionRaster)
      handled = true;
    MoveWithKeys(key, modifiers);
  }
  // Shift also constrains the shape. A freehand line has nothing to constrain, and a selection
  // being dragged is left alone.
  if (key == Qt::Key_Shift && shapeType != Freelines && (!drawing || !overSelection)) {
    handled = true;
    constrain = true;
    if (drawing || (shapeType == Polylines && rubberBand->IsVisible()))
      UpdateShape();
  }
}

void ShapeSelectionTool::OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat,
                                      bool& handled, unsigned long)
{
  // Tested before busy, so that Escape can cancel a running job. Auto-repeat is swallowed, so
  // holding the key resets once.
  if (key == Qt::Key_Escape) {
    handled = true;
    if (!autoRepeat)
      ResetTool();
    return;
  }
  if (busy) {
    handled = true;
    return;
  }
  if (handled)
    return;
  if (!drawing && (key == Qt::Key_Shift || key == Qt::Key_Alt)) {
    SetCreateMode(CreateModeForKeyMod(modifiers), true);
    SetCursorPos(CursorInViewport(), true);
  }
  if (key == Qt::Key_Shift && constrain) {
    handled = true;
    constrain = false;
    if ((drawing && !overSelection) || (!drawing && shapeType == Polylines && rubberBand->IsVisible()))
      UpdateShape();
  }
}

// --- reset -----------------------------------------------------------------------------------

void ShapeSelectionTool::ResetTool()
{
  EndSnapping();
  UpdateGlyph(createMode);
  ShowExistSelection();
  if (busy) {
    // The cancel flag makes a polling fill return empty bounds early. Disabling the context covers
    // a fill that has just finished: EvalJob tests it again and sends a rollback, not a commit.
    JobProgress().cancel();
    // Waits for the job while the GUI's events run, so its rollback arrives inside the wait.
    SetEnableJobContext(false);
    // Null data empties the pending job fields, so PrepareJobData finds nothing to start.
    FillJobData(nullptr);
    SetEnableJobContext(true);
  }
  closeRequested = false;
  drawing = false;
  constrain = false;
  shapeOutline->SetVisible(false);
  rubberBand->SetVisible(false);
  dragDecoration->SetVisible(false);
  shapeBox = RectT<double>();
  lastPoint = startPoint = PointT<double>(0, 0);
  shapePoints.clear();
}

// --- the job ---------------------------------------------------------------------------------

void ShapeSelectionTool::DoFillJobData(const void* data)
{
  // Copies a finished shape into the job fields. The untyped pointer has to match shapeType: a
  // RectT<double> for the rectangle and ellipse, a vector of points for the line shapes. Null
  // clears the pending shape.
  if (!data) {
    jobRect = RectT<double>();
    jobPoints.clear();
    return;
  }
  // Captured now, because the release handler changes createMode right after handing over the
  // shape.
  jobMode = createMode;
  if (shapeType == Rectangle || shapeType == Ellipse) {
    const auto& box = *static_cast<const RectT<double>*>(data);
    GPU::FastViewport* viewport = supportViewport();
    // The box is in viewport pixels, so it is converted at once; scrolling or zooming before the
    // job runs would otherwise shift it.
    jobRect = viewport ? viewport->Viewport2Image(box) : box;
  } else {
    jobPoints = *static_cast<const std::vector<PointT<double>>*>(data);
    if (!jobPoints.empty()) {
      const PointT<double> first = jobPoints.front();
      const PointT<double> last = jobPoints.back();
      // The polygon fill needs a closed list: A, B, C becomes A, B, C, A, while a list that
      // already ends at its start is left as it is.
      if (first.x != last.x || first.y != last.y)
        jobPoints.push_back(first);
    }
  }
}

// Moves the pending shape into the fields that EvalJob works on and returns false when none is
// pending. Emptying the source keeps one shape from being run twice.
bool ShapeSelectionTool::PrepareJobData()
{
  const bool lines = shapeType == Freelines || shapeType == Polylines;
  if (lines ? jobPoints.empty() : !(jobRect.x0 < jobRect.x1 && jobRect.y0 < jobRect.y1))
    return false;
  takenRect = jobRect;
  takenPoints.swap(jobPoints);
  // The swap has put the previous job's list here, so it is cleared.
  jobPoints.clear();
  jobRect = RectT<double>();
  takenMode = jobMode;
  // Feather and antialiasing are read once, so panel changes during the job do not affect it.
  takenFeather = std::clamp(feather.load(), 0, kMaxFeather);
  takenAntialiased = antialiased.load();
  return true;
}

void ShapeSelectionTool::EvalJob()
{
  // A job taken just before a cancel disabled the context is dropped without a transaction.
  if (!IsEnabledJobContext())
    return;
  SendSignalToGUI(TagBegin, nullptr);
  // Writes into the mask that TransactionBegin sizes and clears, so the begin signal has to be
  // handled before this call starts.
  jobBounds = rasterizer.Rasterize(shapeMask, shapeType, takenRect, takenPoints, takenAntialiased, takenFeather,
                                   &JobProgress());
  takenRect = RectT<double>();
  takenPoints.clear();
  // Empty bounds mean a cancelled fill or a shape that covered nothing, such as a rectangle wholly
  // outside the document. Both end in a rollback.
  const bool done = IsEnabledJobContext() && jobBounds.x0 < jobBounds.x1 && jobBounds.y0 < jobBounds.y1;
  SendSignalToGUI(done ? TagCommit : TagRollback, nullptr);
}

// The slot through which the job's tags reach the GUI side, so that the document is changed there
// and not in the job. An unknown tag does nothing.
void ShapeSelectionTool::SignalFromWorkThread(int tag, const void*)
{
  switch (tag) {
  case TagBegin:
    TransactionBegin();
    break;
  case TagCommit:
    TransactionCommit();
    break;
  case TagRollback:
    TransactionRollback();
    break;
  default:
    break;
  }
}

void ShapeSelectionTool::TransactionBegin()
{
  busy = true;
  Document::WorkSpace* ws = dataProvider ? dataProvider->workSpace : nullptr;
  const SizeT<int> size = ws && ws->Document() ? ws->Document()->GetSize() : SizeT<int>();
  // The rasterizer expects a cleared mask of the document's size. A mask that already fits in size
  // and type is cleared and reused instead of allocated anew.
  if (shapeMask.size() == size && shapeMask.type() == DataStorage::TypeU8)
    shapeMask.fillRect(RectT<int>(size), nullptr);
  else
    shapeMask = DataStorage::DataChannel(size, DataStorage::TypeU8);
  if (ws && ws->Document())
    ws->BeginTransaction(ToolName(), QString::fromUtf8(IconName()), 6);
}

void ShapeSelectionTool::TransactionCommit()
{
  Document::WorkSpace* ws = dataProvider ? dataProvider->workSpace : nullptr;
  // Without a document or an open transaction there is nothing to store, and only the tool's own
  // state below is restored.
  if (ws && ws->InTransaction() && ws->Document()) {
    const auto& sel = ws->Document()->GetSelection(ws->ActiveSelectionId(), true);
    RectT<int> oldBounds;
    RectT<int> selectionInDocument;
    if (sel) {
      oldBounds = sel->OpacityBounds();
      // Opacity bounds are relative to the raster, while the job's bounds are in document pixels.
      // Bounds of 0 to 10 with an offset of 5 stand for 5 to 15 in the document.
      selectionInDocument = oldBounds.translated(sel->Offset());
    }
    ShapeCombinePlan plan = PlanShapeCombine(takenMode, sel ? &selectionInDocument : nullptr, jobBounds);
    // The plan can decide that combining changes nothing worth storing. TransactionRollback then
    // does the whole cleanup, so this method returns at once.
    if (plan.rollback) {
      TransactionRollback();
      return;
    }
    // Feathered bounds may reach beyond the document; only the mask's part exists.
    plan.bounds = plan.bounds & RectT<int>(shapeMask.size());
    Document::Selection* out = nullptr;
    DataStorage::DataChannel* raster = ws->CreateSelectionRaster(out, true, plan.keep);
    if (raster && out) {
      // Takes the raster's offset because the mask is in document pixels and the raster is not.
      // oldBounds was copied before the raster was requested, so sel is no longer needed here.
      CombineShapeMask(*raster, out->Offset(), oldBounds, shapeMask, plan, takenMode);
      // The pixels were written directly, so the bounds kept with the selection have to be marked
      // as out of date.
      out->SetDirtyOpacityBounds();
      ws->InvalidateSelection(out->Id(), true);
    }
    ws->SG_SelectionPyramid(Document::SGValidateFull);
    ws->Commit();
    // The commit may have given the selection another raster; this fetches the pointer and bounds
    // again.
    CheckEnabled();
  }
  busy = false;
  // The outline stayed up while the job ran; from here the real selection takes its place.
  shapeOutline->SetVisible(false);
  rubberBand->SetVisible(false);
  ShowExistSelection();
}

// Ends a job without a result. It also runs when no transaction is open, and then only restores
// the display and releases the input.
void ShapeSelectionTool::TransactionRollback()
{
  busy = false;
  shapeOutline->SetVisible(false);
  rubberBand->SetVisible(false);
  ShowExistSelection();
  Document::WorkSpace* ws = dataProvider ? dataProvider->workSpace : nullptr;
  if (ws && ws->InTransaction()) {
    ws->Rollback();
    CheckEnabled();
  }
}

// --- parameters and panel --------------------------------------------------------------------

QWidget* ShapeSelectionTool::MakePropertyUI() const
{
  // Builds the panel on the first call and returns the same one afterwards. Controls that a shape
  // does not use are left unset, and the other methods test for that.
  if (propertyUI)
    return propertyUI;
  QWidget* panel = AbstractSelectionTool::MakePropertyUI();
  // The base panel has to contain a vertical layout of this name, since the controls below are
  // added to it directly.
  auto* params = panel->findChild<QVBoxLayout*>(QStringLiteral("paramsLayout"));
  // The method is const, but the connected slots change the tool.
  auto* self = const_cast<ShapeSelectionTool*>(this);
  featherControl = new NurvoParam(panel);
  featherControl->setObjectName(QStringLiteral("ui_chFeather"));
  featherControl->setText(QStringLiteral("Feather"));
  featherControl->setIntRange(0, kMaxFeather);
  featherControl->setIntValue(0);
  featherControl->spinBox()->setMinimumWidth(45);
  // Connected after the first value is set, as with the boxes below, so that building the panel
  // does not call PropertyUpdated while controls are missing.
  connect(featherControl, SIGNAL(valueChanged(int)), self, SLOT(PropertyUpdated()));
  params->addWidget(featherControl);
  twinSources.push_back(featherControl);
  if (shapeType != Rectangle) {
    antialiasBox = new QCheckBox(QStringLiteral("Antialias"), panel);
    antialiasBox->setObjectName(QStringLiteral("ui_chAntialias"));
    antialiasBox->setChecked(antialiased);
    connect(antialiasBox, SIGNAL(toggled(bool)), self, SLOT(PropertyUpdated()));
    params->addWidget(antialiasBox);
    twinSources.push_back(antialiasBox);
  }
  if (shapeType == Rectangle || shapeType == Ellipse) {
    fromCenterBox = new QCheckBox(QStringLiteral("From center"), panel);
    fromCenterBox->setObjectName(QStringLiteral("chFromCenter"));
    fromCenterBox->setChecked(fromCenter);
    connect(fromCenterBox, SIGNAL(toggled(bool)), self, SLOT(PropertyUpdated()));
    params->addWidget(fromCenterBox);
    twinSources.push_back(fromCenterBox);

    auto* styleRow = new QHBoxLayout;
    styleRow->setSpacing(5);
    styleLabel = new QLabel(panel);
    styleLabel->setObjectName(QStringLiteral("lBoundsStyle"));
    styleLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    styleBox = new QComboBox(panel);
    styleBox->setObjectName(QStringLiteral("cbBoundsStyle"));
    styleBox->setIconSize(QSize(0, 0));
    styleBox->setEditable(false);
    for (int i = 0; i < 3; ++i)
      styleBox->addItem(QString::fromLatin1(kStyleItems[i]), i);
    styleBox->setCurrentIndex(styleBox->findData(boundsStyle));
    connect(styleBox, SIGNAL(currentIndexChanged(int)), self, SLOT(PropertyUpdated()));
    styleRow->addWidget(styleLabel);
    styleRow->addWidget(styleBox);
    params->addLayout(styleRow);
    twinSources.push_back(styleBox);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(5);
    widthControl = new NurvoParam(panel);
    widthControl->setObjectName(QStringLiteral("ui_vFixedWidth"));
    widthControl->setText(QStringLiteral("Width"));
    heightControl = new NurvoParam(panel);
    heightControl->setObjectName(QStringLiteral("ui_vFixedHeight"));
    heightControl->setText(QStringLiteral("Height"));
    for (NurvoParam* c : {widthControl, heightControl}) {
      c->spinBox()->setMinimumWidth(45);
      c->sliderBox()->hide();
      connect(c, SIGNAL(valueChanged(int)), self, SLOT(PropertyUpdated()));
      sizeRow->addWidget(c);
      twinSources.push_back(c);
    }
    sizeRow->addItem(new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    params->addLayout(sizeRow);
    self->ShowStylePair();
  }
  self->Retranslate();
  return panel;
}

// The width and height controls for the style in force: enabled with the minimum 1 and the
// style's own pair, or 0 and disabled for the free style.
void ShapeSelectionTool::ShowStylePair()
{
  if (!widthControl || !heightControl)
    return;
  const bool on = boundsStyle != Normal;
  const PointT<int> pair = boundsStyle == FixedSize ? fixedSize : boundsStyle == FixedRatio ? fixedRatio : PointT<int>();
  // A new range can clamp the shown number and emit a change. PropertyUpdated would then store the
  // clamped number as the user's ratio or size.
  const SignalBlocker block({widthControl, heightControl});
  widthControl->setEnabled(on);
  heightControl->setEnabled(on);
  widthControl->setIntRange(on ? 1 : 0, kMaxFixed);
  heightControl->setIntRange(on ? 1 : 0, kMaxFixed);
  widthControl->setIntValue(pair.x);
  heightControl->setIntValue(pair.y);
}

// One slot serves the controls of this panel, so it reads them all without knowing which one
// changed.
void ShapeSelectionTool::PropertyUpdated()
{
  if (!propertyUI)
    return;
  if (featherControl)
    feather = std::clamp(featherControl->intValue(), 0, kMaxFeather);
  if (antialiasBox)
    antialiased = antialiasBox->isChecked();
  if (fromCenterBox)
    fromCenter = fromCenterBox->isChecked();
  if (styleBox) {
    const int a = styleBox->currentData().toInt();
    // With the style unchanged the two numbers are an edit of its pair. After a style change they
    // still show the old style's pair: going from ratio 16:9 to fixed size, copying them would
    // make the size 16 by 9. So the new pair is loaded instead.
    if (a == boundsStyle) {
      const PointT<int> pair(widthControl->intValue(), heightControl->intValue());
      if (a == FixedSize)
        fixedSize = pair;
      else if (a == FixedRatio)
        fixedRatio = pair;
    } else {
      boundsStyle = a;
      ShowStylePair();
    }
  }
  AbstractSelectionTool::PropertyUpdated();
}

void ShapeSelectionTool::SetDefaults()
{
  if (!propertyUI)
    return;
  AbstractSelectionTool::SetDefaults();
  {
    // Signals are blocked for each control, so the single PropertyUpdated at the end applies the
    // defaults together.
    const SignalBlocker block(featherControl);
    featherControl->setIntValue(0);
  }
  for (QCheckBox* box : {antialiasBox, fromCenterBox}) {
    if (box) {
      const SignalBlocker block(box);
      box->setChecked(false);
    }
  }
  if (styleBox) {
    if (boundsStyle != Normal) {
      // A value that matches no style. PropertyUpdated then sees a style change and reloads the
      // width and height, where it would otherwise read the old numbers from them.
      boundsStyle = 3;
      const SignalBlocker block(styleBox);
      styleBox->setCurrentIndex(styleBox->findData(int(Normal)));
    }
    fixedRatio = PointT<int>(1, 1);
    fixedSize = PointT<int>(64, 64);
  }
  PropertyUpdated();
}

// With a panel the change goes through SetCreateMode, which refuses it while a shape is being
// drawn. Without one both mode fields are set directly.
void ShapeSelectionTool::ApplyMode(int mode)
{
  const eCreateMode m = eCreateMode(ClampMode(mode));
  if (propertyUI) {
    SetCreateMode(m, false);
  } else {
    createMode = persistentMode = m;
    UpdateGlyph(createMode);
  }
}

// The keys depend on the shape: no antialiasing for the rectangle, and style and size only for the
// box shapes. setToolParameters reads the same keys.
void ShapeSelectionTool::getToolParameters(std::map<QString, QVariant>& params) const
{
  params[QStringLiteral("CreateMode")] = int(createMode);
  params[QStringLiteral("Feather")] = feather.load();
  if (shapeType != Rectangle)
    params[QStringLiteral("Antialias")] = antialiased.load();
  if (shapeType == Rectangle || shapeType == Ellipse) {
    params[QStringLiteral("FromCenter")] = fromCenter;
    params[QStringLiteral("BoundsStyle")] = boundsStyle;
    params[QStringLiteral("FixedRatioX")] = fixedRatio.x;
    params[QStringLiteral("FixedRatioY")] = fixedRatio.y;
    params[QStringLiteral("FixedSizeX")] = fixedSize.x;
    params[QStringLiteral("FixedSizeY")] = fixedSize.y;
  }
}

// A key that is absent or invalid leaves its setting unchanged. The fields are written first and
// the controls follow with signals blocked, the reverse of RestoreParameters.
void ShapeSelectionTool::setToolParameters(const std::map<QString, QVariant>& params)
{
  MakePropertyUI();
  QVariant v;
  if (Valid(params, "CreateMode", v))
    ApplyMode(v.toInt());
  // A stored feather beyond the control's range would ask the job for absurd margins.
  if (Valid(params, "Feather", v))
    feather = std::clamp(v.toInt(), 0, kMaxFeather);
  if (shapeType != Rectangle && Valid(params, "Antialias", v))
    antialiased = v.toBool();
  if (shapeType == Rectangle || shapeType == Ellipse) {
    if (Valid(params, "FromCenter", v))
      fromCenter = v.toBool();
    if (Valid(params, "BoundsStyle", v))
      boundsStyle = v.toInt();
    if (Valid(params, "FixedRatioX", v))
      fixedRatio.x = v.toInt();
    if (Valid(params, "FixedRatioY", v))
      fixedRatio.y = v.toInt();
    if (Valid(params, "FixedSizeX", v))
      fixedSize.x = v.toInt();
    if (Valid(params, "FixedSizeY", v))
      fixedSize.y = v.toInt();
    // Clamped after both halves are in, so a pair given only in part is still brought into range
    // as a whole.
    fixedRatio = FixedPair(fixedRatio.x, fixedRatio.y);
    fixedSize = FixedPair(fixedSize.x, fixedSize.y);
  }
  if (!propertyUI)
    return;
  {
    const SignalBlocker block(featherControl);
    featherControl->setIntValue(feather);
  }
  if (antialiasBox) {
    const SignalBlocker block(antialiasBox);
    antialiasBox->setChecked(antialiased);
  }
  if (fromCenterBox) {
    const SignalBlocker block(fromCenterBox);
    fromCenterBox->setChecked(fromCenter);
  }
  if (styleBox) {
    {
      const SignalBlocker block(styleBox);
      styleBox->setCurrentIndex(styleBox->findData(boundsStyle));
    }
    ShowStylePair();
  }
}

// The controls decide which optional keys are written, so before the panel is built only the mode
// and the feather are saved.
void ShapeSelectionTool::SaveParameters(ISettings& settings) const
{
  settings.setValue(QStringLiteral("CreateMode"), int(createMode));
  settings.setValue(QStringLiteral("Feather"), feather.load());
  if (antialiasBox)
    settings.setValue(QStringLiteral("Antialias"), antialiased.load());
  if (fromCenterBox)
    settings.setValue(QStringLiteral("FromCenter"), fromCenter);
  if (styleBox) {
    settings.setValue(QStringLiteral("BoundsStyle"), boundsStyle);
    settings.setValue(QStringLiteral("FixedRatioX"), fixedRatio.x);
    settings.setValue(QStringLiteral("FixedRatioY"), fixedRatio.y);
    settings.setValue(QStringLiteral("FixedSizeX"), fixedSize.x);
    settings.setValue(QStringLiteral("FixedSizeY"), fixedSize.y);
  }
}

// Loads the controls silently and lets the final PropertyUpdated copy them into the fields. A
// missing setting falls back to the default given with it.
void ShapeSelectionTool::RestoreParameters(ISettings& settings)
{
  MakePropertyUI();
  if (!propertyUI)
    return;
  SetCreateMode(eCreateMode(ClampMode(settings.value(QStringLiteral("CreateMode"), 0).toInt())), false);
  {
    const SignalBlocker block(featherControl);
    featherControl->setIntValue(std::clamp(settings.value(QStringLiteral("Feather"), 0).toInt(), 0, kMaxFeather));
  }
  if (antialiasBox) {
    const SignalBlocker block(antialiasBox);
    antialiasBox->setChecked(settings.value(QStringLiteral("Antialias"), false).toBool());
  }
  if (fromCenterBox) {
    const SignalBlocker block(fromCenterBox);
    fromCenterBox->setChecked(settings.value(QStringLiteral("FromCenter"), false).toBool());
  }
  if (styleBox) {
    // Matches no style, as in SetDefaults, so the old numbers still shown in the width and height
    // controls cannot overwrite the pairs restored below.
    boundsStyle = 3;
    {
      const SignalBlocker block(styleBox);
      // An unknown stored style gives index -1, whose empty item data reads as 0, so
      // PropertyUpdated falls back to the free style.
      styleBox->setCurrentIndex(styleBox->findData(settings.value(QStringLiteral("BoundsStyle"), 0).toInt()));
    }
    fixedRatio = FixedPair(settings.value(QStringLiteral("FixedRatioX"), 1).toInt(),
                           settings.value(QStringLiteral("FixedRatioY"), 1).toInt());
    fixedSize = FixedPair(settings.value(QStringLiteral("FixedSizeX"), 64).toInt(),
                          settings.value(QStringLiteral("FixedSizeY"), 64).toInt());
  }
  PropertyUpdated();
}

// Replaces the provisional texts given when the panel was built; MakePropertyUI calls it once at
// its end.
void ShapeSelectionTool::Retranslate()
{
  if (!propertyUI)
    return;
  AbstractSelectionTool::Retranslate();
  if (featherControl) {
    featherControl->setText(TrTool("Feather"));
    featherControl->setStatusTip(TrTool("All_HINT_Feather"));
  }
  if (antialiasBox) {
    antialiasBox->setText(TrTool("Antialias"));
    antialiasBox->setStatusTip(TrTool("Antialias_HINT"));
  }
  if (fromCenterBox) {
    fromCenterBox->setText(TrTool("From center"));
    fromCenterBox->setStatusTip(TrTool("From center_HINT"));
  }
  if (styleLabel) {
    styleLabel->setText(TrTool("Style") + QLatin1Char(':'));
    styleLabel->setStatusTip(TrTool("StyleBounds_HINT"));
  }
  if (styleBox) {
    // Copies from the label, so the label has to be translated first.
    styleBox->setWindowTitle(styleLabel->text());
    styleBox->setStatusTip(styleLabel->statusTip());
    for (int i = 0; i < 3; ++i) {
      // Finds the entry by its stored style value, so the texts stay right even if the rows are in
      // another order.
      const int index = styleBox->findData(i);
      if (index >= 0)
        styleBox->setItemText(index, TrTool(kStyleItems[i]));
    }
  }
  if (widthControl) {
    widthControl->setText(TrTool("Width"));
    widthControl->setStatusTip(TrTool("Width_HINT"));
  }
  if (heightControl) {
    heightControl->setText(TrTool("Height"));
    heightControl->setStatusTip(TrTool("Height_HINT"));
  }
}

} // namespace Nurvo
