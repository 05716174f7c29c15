// The shape selection tools in a real image window on the test X server, driven by synthetic
// mouse and key events over a work space's document: the selection each shape makes against a
// dense model, the undo steps, the create modes, the outline's geometry, the polygon's clicks,
// Escape, and dragging and moving the existing selection.
#include "app/tools/ShapeSelectionTool.h"
#include "app/tools/ShapeSelectionTools.h"
#include "app/tools/ToolWindowTest.h"
#include "common/WaitFor.h"

#include "app/engine/DataUtils.h"
#include "document/WorkSpaceTestSupport.h"

#include "dataview/window/ImageWindow.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <memory>
#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {

using Document::WorkSpace;
using Shape = ShapeSelectionTool::eShapeType;

// The size of the default document and also of the dense model, so Selected() and a hand-filled
// Map can be compared pixel by pixel.
constexpr int kWidth = 300;
constexpr int kHeight = 200;

// The document's selection as a dense document-sized map.
struct Map
{
  int width = kWidth;
  int height = kHeight;
  std::vector<unsigned char> px = std::vector<unsigned char>(size_t(kWidth) * kHeight, 0);
  // Neither accessor checks its range, so callers have to clip the coordinates first, as fill()
  // and Selected() do.
  unsigned char& at(int x, int y) { return px[size_t(y) * width + x]; }
  unsigned char at(int x, int y) const { return px[size_t(y) * width + x]; }
  void fill(const RectT<int>& r, unsigned char v)
  {
    // The rectangle is half open and is clipped to the map: x1 and y1 are not filled, and a
    // rectangle that lies partly or wholly outside is allowed. From 40 to 120 it fills 80 columns.
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, height); ++y)
      for (int x = std::max(r.x0, 0); x < std::min(r.x1, width); ++x)
        at(x, y) = v;
  }
};

// Scans row by row and describes the first pixel that differs, or returns an empty string for
// equal maps. Comparing the result with "" thus prints a position and two values instead of 60000
// numbers. Both maps must have the same size.
std::string firstDifference(const Map& got, const Map& want)
{
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x)
      if (got.at(x, y) != want.at(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(got.at(x, y))
               + " instead of " + std::to_string(want.at(x, y));
  return {};
}

// Puts a shape tool into the real window and drives it with events. A test calls Open for the
// document, Install for the tool, then the mouse and key helpers, WaitJob for the shape's job, and
// at last compares Selected() with a model. Sent events are handled before the helper returns, but
// the shape's job is not, so results of a drawn shape may be read only after WaitJob.
class ShapeSelectionToolGLTest : public ToolWindowTest
{
public:
  void RemoveTool() override { Uninstall(); }

  // Opens a document of `size`, with a selection of `value` over `selected` when not empty.
  void Open(const RectT<int>& selected = RectT<int>(), unsigned char value = 255,
            SizeT<int> size = SizeT<int>(kWidth, kHeight))
  {
    // Work space and provider are replaced here, while an installed tool holds a plain pointer to
    // the old provider. Tests that open several documents therefore call Uninstall before the next
    // Open.
    ws = std::make_unique<WorkSpace>();
    shared_ptr<DocumentData> doc = documentWith(size, {rasterLayer(1, PointT<int>(0, 0), size)});
    doc->SetMetaData(shared_ptr<Document::MetaData>(new Document::MetaData));
    // Without a rectangle the document has no selection object at all, which is a different state
    // from a selection whose pixels are all 0. The tests of New and of the arrow keys rely on it.
    if (!selected.isEmpty()) {
      shared_ptr<Selection> sel(new Selection());
      SharedPtr<DataChannel> raster(new DataChannel(size, DataStorage::TypeU8));
      raster->fillRect(selected, &value);
      sel->SetRaster(raster);
      // The selection is added and made active in one go, before the work space opens the
      // document, so this preparation lies ahead of the step counts that the tests take.
      doc->SetActiveSelection(doc->AddSelection(sel, 0, Document::InsertAtReference));
    }
    openIn(*ws, doc);
    ws->SetImageWindow(window.get());
    provider = std::make_unique<DataUtils>(ws.get());
    SetView(PointT<double>(size.width / 2.0, size.height / 2.0), 1.0);
  }

  ShapeSelectionTool& Install(Shape shape)
  {
    // Takes out the previous tool first, so the window is not left with a pointer to a tool that
    // the next line deletes.
    Uninstall();
    tool = makeShapeTool(shape);
    tool->dataProvider = provider.get();
    tool->MakePropertyUI();
    // Passes the work space's change flags on to the tool. Without Open there is no work space,
    // and the tool runs unconnected, as the test of the error box needs it. The connection is kept
    // so that Uninstall can cut it.
    if (ws)
      link = QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, tool.get(),
                              [this](int flags) { tool->OnWorkSpaceChanges(flags); });
    window->SetTool(tool.get());
    QTest::qWait(20);
    return *tool;
  }

  // May be called without a tool. The order matters: first the change signals stop, then the
  // window lets go of the tool, and only then is the tool deleted.
  void Uninstall()
  {
    if (!tool)
      return;
    QObject::disconnect(link);
    window->SetTool(nullptr);
    tool.reset();
  }

  void SetView(const PointT<double>& pivot, double zoom)
  {
    // Positions made with At() depend on the view, so compute them after this call. The wait lets
    // the window process the change first.
    window->SetImagePivotZoom(pivot, zoom, false);
    QTest::qWait(60);
  }


  void Press(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    // The pressed button is also part of the held buttons, as Qt reports a press. On a release it
    // is no longer among them.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::LeftButton,
                  Qt::LeftButton, m);
    QApplication::sendEvent(viewport, &e);
  }
  void Release(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::LeftButton,
                  Qt::NoButton, m);
    QApplication::sendEvent(viewport, &e);
  }
  // Moves the real pointer too: what keys redraw follows the cursor position.
  void Move(const QPoint& p, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    QCursor::setPos(viewport->mapToGlobal(p));
    // A move has no button of its own, so a drag differs from hovering only in the held buttons.
    // Pass NoButton for these to hover.
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton, buttons, m);
    QApplication::sendEvent(viewport, &e);
  }
  void DoubleClick(const QPoint& p)
  {
    // Qt delivers a double click as press, release, double click, release. The tool therefore sees
    // an ordinary click at this point before the double click itself.
    Press(p);
    Release(p);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
    Release(p);
  }
  // A key event whose modifiers() reads `m`: Qt flips a modifier key's own bit in the state it
  // was built with, as X11 reports the state from before the key.
  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    // Pressing Shift with m set to Shift builds the event with no modifier, and modifiers() flips
    // the bit back to Shift. Releasing it with an empty m builds it with Shift and reads as none.
    // Callers thus pass the state after the key.
    const std::pair<int, Qt::KeyboardModifier> own[] = {{Qt::Key_Shift, Qt::ShiftModifier},
                                                        {Qt::Key_Control, Qt::ControlModifier},
                                                        {Qt::Key_Alt, Qt::AltModifier},
                                                        {Qt::Key_Meta, Qt::MetaModifier}};
    for (const auto& [k, bit] : own)
      if (k == key)
        m ^= bit;
    QKeyEvent e(type, key, m);
    QApplication::sendEvent(viewport, &e);
  }
  void Click(const QPoint& p)
  {
    // The hover move comes first, as with a real mouse, so the tool knows the position before the
    // button goes down.
    Move(p, Qt::NoButton);
    Press(p);
    Release(p);
  }
  // A drag through the given points, in steps of a few pixels.
  void Drag(const std::vector<QPoint>& path, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    Move(path.front(), Qt::NoButton, m);
    Press(path.front(), m);
    // Each stretch between two points is walked in four moves, and the last one lands exactly on
    // the next point. For a stretch of 100 pixels the moves are 25 apart. Two equal points give
    // moves without any distance, which is how the tests make a click through Drag.
    for (size_t i = 1; i < path.size(); ++i) {
      const QPoint a = path[i - 1];
      const QPoint b = path[i];
      for (int s = 1; s <= 4; ++s)
        Move(a + (b - a) * s / 4, Qt::LeftButton, m);
    }
    Release(path.back(), m);
  }

  // Lets a handed-over shape run through its job to the commit or rollback.
  // Until the job has ended (a large feathered shape takes its time under the sanitizers); the
  // limit only bounds a hang.
  void WaitJob()
  {
    // Both conditions are needed: the job must have ended, and the tool must have finished with
    // its result. The short wait after it lets the remaining events run.
    EXPECT_TRUE(Nurvo::Test::waitFor([&] { return !tool->JobInProcessing() && !tool->IsBusy(); }, 240000))
        << "the selection job did not end";
    QTest::qWait(10);
  }


  Map Selected() const
  {
    // The map starts at 0, so a document without a selection or without a raster reads as nothing
    // selected.
    Map m;
    const shared_ptr<Selection>& sel = ws->Document()->GetSelection(ws->ActiveSelectionId(), true);
    if (!sel || !sel->Raster())
      return m;
    const DataChannel& raster = *sel->Raster();
    std::vector<unsigned char> data(size_t(raster.width()) * raster.height());
    DataStorage::getData(raster, RectT<int>(raster.size()), data.data(), unsigned(raster.width()));
    for (int y = 0; y < raster.height(); ++y)
      for (int x = 0; x < raster.width(); ++x) {
        // The raster has its own origin, and the selection's offset places it in the document.
        // Pixel 5 of a raster at offset 40 belongs to column 45. What falls outside the 300 by 200
        // map is dropped, so in a larger document only the top left part is seen.
        const int dx = x + sel->Offset().x;
        const int dy = y + sel->Offset().y;
        if (dx >= 0 && dy >= 0 && dx < m.width && dy < m.height)
          m.at(dx, dy) = data[size_t(y) * raster.width() + x];
      }
    return m;
  }

  void ChooseMode(int mode)
  {
    // Goes through the panel's button as a user does, which changes the remembered mode and not
    // just a temporary one.
    tool->MakePropertyUI()->findChild<QToolButton*>(QStringLiteral("bnCreate%1").arg(mode))->click();
  }

  std::unique_ptr<ShapeSelectionTool> tool;
  QMetaObject::Connection link;
};

// Draws each shape once and checks that it ends as exactly one undo step with the tool's name, or
// as none when the shape is too small or misses the document.
TEST_F(ShapeSelectionToolGLTest, EachShapeIsOneStepNamedByItsTool)
{
  struct Case
  {
    const char* what;
    Shape shape;
    std::function<void(ShapeSelectionToolGLTest&)> draw;
    const char* step; // null: no step
    RectT<int> inside;  // all selected
    RectT<int> outside; // none selected (when not empty)
  };
  using F = ShapeSelectionToolGLTest;
  // The box from 50 to 52 is 60 pixels high but only 2 wide, so one short side is enough to reject
  // it. The rectangles to compare keep away from curved or slanted edges: the ellipse has its
  // centre at (150, 100) and a radius of 50, the corners of its inner square lie about 28 away,
  // and the nearest pixel of the outer one lies about 58 away.
  const Case cases[] = {
      {"a dragged rectangle", ShapeSelectionTool::Rectangle,
       [](F& f) { f.Drag({f.At(50, 40), f.At(150, 100)}); }, "Rectangle Selection", RectT<int>(50, 40, 150, 100),
       RectT<int>()},
      {"a click without drag", ShapeSelectionTool::Rectangle,
       [](F& f) { f.Drag({f.At(50, 40), f.At(50, 40)}); }, nullptr, RectT<int>(), RectT<int>()},
      {"a box under three pixels", ShapeSelectionTool::Rectangle,
       [](F& f) { f.Drag({f.At(50, 40), f.At(52, 100)}); }, nullptr, RectT<int>(), RectT<int>()},
      {"a rectangle outside the document", ShapeSelectionTool::Rectangle,
       [](F& f) { f.Drag({f.At(-60, -60), f.At(-10, -20)}); }, nullptr, RectT<int>(), RectT<int>()},
      {"a dragged ellipse", ShapeSelectionTool::Ellipse,
       [](F& f) { f.Drag({f.At(100, 50), f.At(200, 150)}); }, "Ellipse Selection", RectT<int>(130, 80, 170, 120),
       RectT<int>(100, 50, 110, 60)},
      {"a lasso", ShapeSelectionTool::Freelines,
       [](F& f) { f.Drag({f.At(40, 40), f.At(160, 40), f.At(160, 140), f.At(40, 140)}); }, "Freelines Selection",
       RectT<int>(50, 50, 150, 130), RectT<int>(170, 40, 200, 140)},
      {"a lasso of a click", ShapeSelectionTool::Freelines, [](F& f) { f.Drag({f.At(40, 40), f.At(40, 40)}); },
       nullptr, RectT<int>(), RectT<int>()},
      {"a polygon closed on its first vertex", ShapeSelectionTool::Polylines,
       [](F& f) {
         f.Click(f.At(40, 40));
         f.Click(f.At(160, 40));
         f.Click(f.At(160, 160));
         f.Click(f.At(41, 41));
       },
       "Polylines Selection", RectT<int>(120, 50, 150, 60), RectT<int>(45, 120, 60, 150)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    Install(c.shape);
    // Taken after Open and Install, so only the steps that the drawing adds are counted.
    const size_t before = Steps();
    c.draw(*this);
    WaitJob();
    EXPECT_FALSE(ws->InTransaction());
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_EQ(Steps(), before + (c.step ? 1 : 0));
    if (c.step) {
      EXPECT_EQ(LastStep(), QString::fromLatin1(c.step));
    }
    const Map m = Selected();
    // Cases without a step have empty rectangles, for which these loops do not run.
    for (int y = c.inside.y0; y < c.inside.y1; ++y)
      for (int x = c.inside.x0; x < c.inside.x1; ++x)
        ASSERT_EQ(m.at(x, y), 255) << x << ", " << y;
    for (int y = c.outside.y0; y < c.outside.y1; ++y)
      for (int x = c.outside.x0; x < c.outside.x1; ++x)
        ASSERT_EQ(m.at(x, y), 0) << x << ", " << y;
    // The rectangle has no antialiasing, and at zoom 1 its edges fall on whole pixels, so it can
    // be compared exactly. The other shapes may have partial values along their edges.
    if (c.shape == ShapeSelectionTool::Rectangle && c.step) {
      Map want;
      want.fill(c.inside, 255);
      EXPECT_EQ(firstDifference(m, want), "");
    }
    Uninstall();
  }
}

// Draws a second rectangle over a selected one in each mode and compares the result with a model
// built from plain fills.
TEST_F(ShapeSelectionToolGLTest, ModesCombineTheShapeWithTheSelection)
{
  const RectT<int> selection(40, 40, 120, 120);
  struct Case
  {
    const char* what;
    int mode;
    RectT<int> shape;
    bool step;
    std::function<void(Map&, const RectT<int>&)> model;
  };
  const auto sel = [selection](Map& m) { m.fill(selection, 255); };
  // Selection and shape overlap from 80 to 120 in both directions. The last two cases differ in
  // their steps: an Exclude that touches nothing changes nothing and adds no step, whereas an
  // Intersect that touches nothing clears the selection, which is a change and must be undoable.
  const Case cases[] = {
      {"New replaces", 0, RectT<int>(80, 80, 200, 160), true, [](Map& m, const RectT<int>& r) { m.fill(r, 255); }},
      {"Include adds", 1, RectT<int>(80, 80, 200, 160), true,
       [sel](Map& m, const RectT<int>& r) {
         sel(m);
         m.fill(r, 255);
       }},
      {"Exclude subtracts", 2, RectT<int>(80, 80, 200, 160), true,
       [sel](Map& m, const RectT<int>& r) {
         sel(m);
         m.fill(r, 0);
       }},
      {"Intersect keeps the overlap", 3, RectT<int>(80, 80, 200, 160), true,
       [](Map& m, const RectT<int>&) { m.fill(RectT<int>(80, 80, 120, 120), 255); }},
      {"Exclude without overlap changes nothing", 2, RectT<int>(200, 40, 260, 100), false,
       [sel](Map& m, const RectT<int>&) { sel(m); }},
      {"Intersect without overlap empties the selection", 3, RectT<int>(200, 40, 260, 100), true,
       [](Map&, const RectT<int>&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(selection);
    Install(ShapeSelectionTool::Rectangle);
    ChooseMode(c.mode);
    // Away from the selection, so a New press starts a shape rather than a drag.
    const size_t before = Steps();
    // The drag runs from the lower right corner to the upper left one. The upper left corner at
    // (80, 80) lies on the selection from 40 to 120, where a press in mode New would move the
    // selection instead.
    QPoint from = At(c.shape.x1, c.shape.y1);
    Drag({from, At(c.shape.x0, c.shape.y0)});
    WaitJob();
    EXPECT_EQ(Steps(), before + (c.step ? 1 : 0));
    EXPECT_FALSE(ws->InTransaction());
    Map want;
    c.model(want, c.shape);
    EXPECT_EQ(firstDifference(Selected(), want), "");
    Uninstall();
  }
  // Without a selection every mode acts as New, and the glyph shows no mode mark.
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    Open();
    Install(ShapeSelectionTool::Rectangle);
    ChooseMode(mode);
    EXPECT_EQ(tool->ShownGlyph(), 0);
    Drag({At(60, 60), At(100, 90)});
    WaitJob();
    Map want;
    want.fill(RectT<int>(60, 60, 100, 90), 255);
    EXPECT_EQ(firstDifference(Selected(), want), "");
    Uninstall();
  }
}

// Reads the outline while the button is still held, then abandons the shape with Escape. The
// expected boxes are in viewport pixels, relative to the press.
TEST_F(ShapeSelectionToolGLTest, OutlineGeometryFollowsStyleZoomAndShift)
{
  struct Case
  {
    const char* what;
    double zoom;
    std::map<QString, QVariant> params;
    QPoint delta;             // viewport pixels from the press
    Qt::KeyboardModifiers mods; // held from before the press
    bool shiftAfterPress;
    QPointF firstCorner; // relative to the press, viewport pixels
    QSizeF size;
    int mode; // the create mode while drawing
  };
  // A fixed shape grows to take in the pointer: at 2:1 a move of (30, 10) keeps the width 30 and
  // raises the height to 15, and the square over (40, 10) takes the longer side. The fixed size of
  // 64 image pixels is 128 viewport pixels at zoom 2, so a box centred on the pointer starts 64
  // before it.
  const Case cases[] = {
      {"free box", 1.0, {}, QPoint(40, 20), Qt::NoModifier, false, QPointF(0, 0), QSizeF(40, 20), 0},
      {"Shift before the press: Include and a square", 1.0, {}, QPoint(40, 10), Qt::ShiftModifier, false,
       QPointF(0, 0), QSizeF(40, 40), 1},
      {"Shift after the press: a square in the panel's mode", 1.0, {}, QPoint(40, 10), Qt::NoModifier, true,
       QPointF(0, 0), QSizeF(40, 40), 0},
      {"ratio 2:1", 1.0, {{"BoundsStyle", 1}, {"FixedRatioX", 2}, {"FixedRatioY", 1}}, QPoint(30, 10),
       Qt::NoModifier, false, QPointF(0, 0), QSizeF(30, 15), 0},
      {"ratio 2:1 up and left", 1.0, {{"BoundsStyle", 1}, {"FixedRatioX", 2}, {"FixedRatioY", 1}}, QPoint(-30, -10),
       Qt::NoModifier, false, QPointF(-30, -15), QSizeF(30, 15), 0},
      {"fixed size at zoom 2 follows the pointer", 2.0, {{"BoundsStyle", 2}}, QPoint(30, 16), Qt::NoModifier,
       false, QPointF(30, 16), QSizeF(128, 128), 0},
      {"fixed size from the centre", 2.0, {{"BoundsStyle", 2}, {"FromCenter", true}}, QPoint(30, 16),
       Qt::NoModifier, false, QPointF(30 - 64, 16 - 64), QSizeF(128, 128), 0},
      {"from the centre", 1.0, {{"FromCenter", true}}, QPoint(20, 10), Qt::NoModifier, false, QPointF(-20, -10),
       QSizeF(40, 20), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    Install(ShapeSelectionTool::Rectangle);
    ChooseMode(0);
    // These maps have no CreateMode key, so the mode New chosen just before stays in force.
    tool->setToolParameters(c.params);
    SetView(PointT<double>(150, 100), c.zoom);
    // A press on a whole image pixel, so that the box needs no snapping.
    const QPoint start = At(120, 80);
    // The key first: the window passes a modifier's key only while no mouse event carried it.
    if (c.mods & Qt::ShiftModifier)
      Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    Move(start, Qt::NoButton, c.mods);
    Press(start, c.mods);
    Move(start + c.delta, Qt::LeftButton, c.mods);
    if (c.shiftAfterPress)
      Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // Shift held before the press chooses Include as well as the square. Pressed during the drag
    // it only forms the square, and the mode stays as it was at the press.
    EXPECT_EQ(int(tool->CreateMode()), c.mode);
    const RectT<double> box = tool->ShapeBox();
    EXPECT_TRUE(tool->ShapeOutline()->IsVisible());
    // The position may be off by the rounding to a whole viewport pixel, but the size has to be
    // exact.
    EXPECT_NEAR(box.x0, start.x() + c.firstCorner.x(), 1.0);
    EXPECT_NEAR(box.y0, start.y() + c.firstCorner.y(), 1.0);
    EXPECT_NEAR(box.x1 - box.x0, c.size.width(), 0.01);
    EXPECT_NEAR(box.y1 - box.y0, c.size.height(), 0.01);
    QTest::keyRelease(viewport, Qt::Key_Escape);
    EXPECT_FALSE(tool->IsDrawing()) << "Escape abandons the shape";
    EXPECT_FALSE(tool->ShapeOutline()->IsVisible());
    // Shift is let go in the tool's eyes too, so the next case does not begin with the modifier
    // still held.
    if (c.mods || c.shiftAfterPress)
      Key(QEvent::KeyRelease, Qt::Key_Shift);
    // The button comes up only after Escape. This release must not commit the abandoned shape,
    // which the comparison with an empty map confirms.
    Release(start + c.delta);
    WaitJob();
    EXPECT_EQ(Selected().px, Map().px) << "nothing selected after Escape";
    Uninstall();
  }
}

TEST_F(ShapeSelectionToolGLTest, RectangleCoversWholeImagePixelsWhenZoomedIn)
{
  Open();
  Install(ShapeSelectionTool::Rectangle);
  for (double zoom : {2.0, 4.0, 7.5}) {
    SCOPED_TRACE(zoom);
    SetView(PointT<double>(150, 100), zoom);
    // The start lies inside an image pixel on purpose. At zoom 2 the 23 by 17 viewport pixels of
    // the drag are 11.5 by 8.5 image pixels, so the box meets whole pixels only if the tool snaps
    // it.
    const QPoint start = At(120.3, 80.3);
    // The frames are read with the button held: the real pointer waits at the drag's end.
    PointerAt(start + QPoint(23, 17));
    Press(start);
    Move(start + QPoint(23, 17));
    const RectT<double> box = tool->ShapeBox();
    // With an empty box the checks below would have no edges to look at.
    ASSERT_FALSE(box.isEmpty());
    for (const PointT<double>& corner : {PointT<double>(box.x0, box.y0), PointT<double>(box.x1, box.y1)}) {
      const PointT<double> image = viewport->Viewport2Image(corner);
      EXPECT_NEAR(image.x, std::round(image.x), 1e-6);
      EXPECT_NEAR(image.y, std::round(image.y), 1e-6);
    }
    // The outline's readback: viewport pixels just inside the box's edge carry the outline.
    QTest::qWait(50);
    const QImage frame = viewport->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
    // The second picture is taken after Escape has removed the outline, with view and pointer
    // unchanged, so the pixels that differ between the two are the outline's. The picture with the
    // outline must therefore be taken first.
    const QImage clean = [&] {
      QTest::keyRelease(viewport, Qt::Key_Escape);
      QTest::qWait(50);
      return viewport->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
    }();
    // Viewport pixels of a column or row where the outline changed the frame.
    const auto changed = [&](int x0, int y0, int dx, int dy, int n) {
      // Walks n pixels from the start in steps of (dx, dy), where (0, 1) follows a column and (1,
      // 0) a row. The whole line has to lie inside the frame.
      int count = 0;
      for (int i = 0; i < n; ++i)
        count += frame.pixel(x0 + i * dx, y0 + i * dy) != clean.pixel(x0 + i * dx, y0 + i * dy);
      return count;
    };
    const int left = int(std::lround(box.x0));
    const int top = int(std::lround(box.y0));
    // The lines start 2 pixels after a corner and are 4 shorter than the side, so they stop 2
    // before the other corner. Otherwise the neighbouring edges would be counted as well.
    const int h = int(box.y1 - box.y0) - 4;
    const int w = int(box.x1 - box.x0) - 4;
    // The edge may fall on either viewport pixel next to a fractional boundary.
    const int leftEdge = std::max({changed(left - 1, top + 2, 0, 1, h), changed(left, top + 2, 0, 1, h),
                                   changed(left + 1, top + 2, 0, 1, h)});
    const int topEdge = std::max({changed(left + 2, top - 1, 1, 0, w), changed(left + 2, top, 1, 0, w),
                                  changed(left + 2, top + 1, 1, 0, w)});
    // One changed pixel is enough for an edge, so the test does not depend on the outline's
    // pattern. Inside and outside, 3 pixels from the edge, not a single pixel may change.
    EXPECT_GT(leftEdge, 0) << "the left edge lies on the box";
    EXPECT_EQ(changed(left + 3, top + 3, 0, 1, h - 2), 0) << "nothing inside it";
    EXPECT_EQ(changed(left - 3, top + 2, 0, 1, h), 0) << "nothing left of it";
    EXPECT_GT(topEdge, 0) << "the top edge lies on the box";
    EXPECT_EQ(changed(left + 2, top - 3, 1, 0, w), 0) << "nothing above it";
    // Escape has already dropped the shape, so this release only ends the button press before the
    // next zoom.
    Release(start + QPoint(23, 17));
    WaitJob();
  }
}

TEST_F(ShapeSelectionToolGLTest, PolygonClicksCloseAndConstrain)
{
  // The small selection is needed for the glyph checks below, because without a selection the
  // glyph shows no mode mark. It lies far from the clicks.
  Open(RectT<int>(0, 0, 10, 10));
  Install(ShapeSelectionTool::Polylines);
  SetView(PointT<double>(150, 100), 1.0);
  const size_t before = Steps();
  Click(At(40, 40));
  Click(At(140, 40));
  // This point is 3 right and 2 down from the last vertex, about 3.6 pixels away and so within the
  // limit of 5.
  Click(At(143, 42));
  EXPECT_EQ(tool->ShapePointCount(), 2u) << "a click within 5 pixels of the last vertex adds nothing";
  Click(At(140, 140));
  ASSERT_EQ(tool->ShapePointCount(), 3u);
  Move(At(100, 100), Qt::NoButton);
  // The tool still has its default mode Include, hence mark 1. The next position is about 3.6
  // pixels from the first vertex and brings up the closing mark.
  EXPECT_EQ(tool->ShownGlyph(), 1) << "the mode mark away from the first vertex";
  Move(At(43, 42), Qt::NoButton);
  EXPECT_EQ(tool->ShownGlyph(), 5) << "the closing mark near the first vertex";
  // A work-space change of the listed kinds abandons the open polygon.
  tool->OnWorkSpaceChanges(0x200);
  EXPECT_EQ(tool->ShapePointCount(), 0u);
  // An abandoned polygon leaves no undo step.
  EXPECT_EQ(Steps(), before);

  // With Shift the segments are horizontal or vertical, vertical on a tie.
  struct Case
  {
    QPoint to; // image offset from the last vertex
    QPoint want;
  };
  const Case cases[] = {{QPoint(60, 20), QPoint(60, 0)}, {QPoint(20, 60), QPoint(0, 60)}, {QPoint(30, 30), QPoint(0, 30)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.x());
    // Drops the points of the previous case, as otherwise the count of two below would not hold.
    tool->ResetTool();
    QTest::qWait(600);
    Click(At(100, 60));
    // Shift goes down after the first vertex and before the move that carries it, since the window
    // passes the key on only as long as no mouse event has shown the modifier.
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    const QPoint p = At(100 + c.to.x(), 60 + c.to.y());
    Move(p, Qt::NoButton, Qt::ShiftModifier);
    // Press and Release are called directly because Click sends its events without modifiers.
    Press(p, Qt::ShiftModifier);
    Release(p, Qt::ShiftModifier);
    Key(QEvent::KeyRelease, Qt::Key_Shift);
    ASSERT_EQ(tool->ShapePointCount(), 2u);
    const PointT<double> first = tool->ShapePoints()[0];
    // The points are viewport positions. At zoom 1 their distance equals the offset in image
    // pixels, up to the rounding of the clicks.
    const PointT<double> second = tool->ShapePoints()[1];
    EXPECT_NEAR(second.x - first.x, c.want.x(), 1.0);
    EXPECT_NEAR(second.y - first.y, c.want.y(), 1.0);
  }
  tool->ResetTool();
  QTest::qWait(600);

  // A double click closes at the first vertex.
  Click(At(40, 40));
  Click(At(140, 40));
  Click(At(140, 140));
  DoubleClick(At(60, 130));
  WaitJob();
  // Only the finished polygon counts; the ones reset before it added no step.
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(LastStep(), QStringLiteral("Polylines Selection"));
  const Map m = Selected();
  // The two pixels give the same answer whether or not the double click's own point became a
  // vertex: the edge from (60, 130) back to (40, 40) leaves (50, 130) outside, and (130, 60) is
  // inside either way.
  EXPECT_EQ(m.at(130, 60), 255);
  EXPECT_EQ(m.at(50, 130), 0);
}

// Acts on the tool while the job has the transaction open. Escape must roll it back without a
// step, while an undo must be turned away and let the job commit its one step.
TEST_F(ShapeSelectionToolGLTest, WhileTheJobRunsEscapeCancelsAndUndoIsRefused)
{
  struct Case
  {
    const char* what;
    std::function<void(ShapeSelectionToolGLTest&)> act;
    size_t steps;
  };
  const Case cases[] = {
      {"Escape cancels with a rollback", [](ShapeSelectionToolGLTest& f) { QTest::keyRelease(f.viewport, Qt::Key_Escape); },
       0},
      {"an undo meets the open transaction", [](ShapeSelectionToolGLTest& f) { f.ws->Undo(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A large feathered ellipse keeps the job busy long enough.
    Open(RectT<int>(0, 0, 10, 10), 255, SizeT<int>(3000, 2000));
    Install(ShapeSelectionTool::Ellipse);
    // 250 is the largest feather the tool accepts, which makes the job as long as this size
    // allows.
    tool->setToolParameters({{"Feather", 250}, {"Antialias", true}});
    SetView(PointT<double>(1500, 1000), 0.2);
    const size_t before = Steps();
    Drag({At(200, 200), At(2800, 1800)});
    // The release only hands the shape over, so the event loop has to run before the tool turns
    // busy. The short waits catch that moment early, and the assertion after them makes sure that
    // the action really meets a running job.
    for (int i = 0; i < 500 && !tool->IsBusy(); ++i)
      QTest::qWait(2);
    ASSERT_TRUE(tool->IsBusy());
    EXPECT_TRUE(ws->InTransaction());
    c.act(*this);
    WaitJob();
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_FALSE(ws->InTransaction());
    EXPECT_EQ(Steps(), before + c.steps);
    if (c.steps) {
      EXPECT_EQ(LastStep(), QStringLiteral("Ellipse Selection"));
    }
    Uninstall();
  }
}

// Sends Escape after a varying delay. Whichever side wins, there must be no open transaction, no
// busy tool and at most one new step.
TEST_F(ShapeSelectionToolGLTest, EscapeAtAnyMomentEndsInACommitOrARollback)
{
  Open(RectT<int>(), 255, SizeT<int>(1500, 1000));
  // The fixed seed gives the same series of delays on every run.
  std::mt19937 rng(46);
  for (Shape shape : {ShapeSelectionTool::Ellipse, ShapeSelectionTool::Freelines}) {
    Install(shape);
    tool->setToolParameters({{"Feather", 40}, {"Antialias", true}});
    SetView(PointT<double>(750, 500), 0.5);
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(round);
      const size_t before = Steps();
      Drag({At(100, 100), At(1400, 120), At(1300, 900), At(120, 880)});
      // A delay of 0 to 39 ms lets Escape arrive early in the job, in the middle of it or after
      // its commit.
      QTest::qWait(int(rng() % 40));
      QTest::keyRelease(viewport, Qt::Key_Escape);
      WaitJob();
      ASSERT_FALSE(ws->InTransaction());
      ASSERT_FALSE(tool->IsBusy());
      // The subtraction is unsigned, so a history that became shorter wraps to a huge number and
      // fails the next check as well.
      const size_t added = Steps() - before;
      ASSERT_LE(added, 1u);
      // A committed shape left a selection; a cancelled one left the previous state.
      if (added) {
        EXPECT_TRUE(ws->Document()->GetSelection(ws->ActiveSelectionId(), true));
        // Takes the committed shape back, so the next round again starts without a selection.
        ws->Undo();
      }
      QTest::qWait(5);
    }
  }
}

TEST_F(ShapeSelectionToolGLTest, SelectionDragsAndMovesWithTheKeys)
{
  // In mode New a press on a selection pixel of 128 drags it; one of 127 starts a shape.
  struct PressCase
  {
    unsigned char value;
    const char* step;
  };
  // The two values sit on either side of the limit. The same drag gives a moved selection at 128
  // and a new rectangle at 127, told apart by the name of the step.
  for (const PressCase& c : {PressCase{128, "Move Selection"}, PressCase{127, "Rectangle Selection"}}) {
    SCOPED_TRACE(int(c.value));
    Open(RectT<int>(40, 40, 120, 120), c.value);
    Install(ShapeSelectionTool::Rectangle);
    ChooseMode(0);
    const size_t before = Steps();
    Drag({At(60, 60), At(90, 80)});
    WaitJob();
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastStep(), QString::fromLatin1(c.step));
    Uninstall();
  }

  // At zoom 4 the drag moves by whole image pixels and commits the rounded offset.
  Open(RectT<int>(40, 40, 120, 120));
  Install(ShapeSelectionTool::Rectangle);
  ChooseMode(0);
  SetView(PointT<double>(80, 80), 4.0);
  const size_t before = Steps();
  const QPoint start = At(60.3, 60.3);
  // A press and release on the same spot of the selection must not record a move of zero.
  Drag({start, start});
  EXPECT_EQ(Steps(), before) << "a drag released at its start";
  const QPoint end = start + QPoint(10, 6);
  // The drag is spelled out here instead of calling Drag, because the moving copy has to be
  // examined before the button comes up.
  Move(start, Qt::NoButton);
  Press(start);
  Move(start + QPoint(3, 1));
  // The translation part of the transform is the viewport position of the copy's origin. Converted
  // to image coordinates it must be whole, although 3 viewport pixels are only 0.75 image pixels
  // at zoom 4.
  const tAffineTransform<double> t = tool->DragDecoration()->Transform();
  const PointT<double> anchor = viewport->Viewport2Image(PointT<double>(t.m31, t.m32));
  EXPECT_NEAR(anchor.x, std::round(anchor.x), 1e-6) << "the copy moves in whole image pixels";
  Move(end);
  Release(end);
  const PointT<double> a = viewport->Viewport2Image(PointT<double>(start.x(), start.y()));
  const PointT<double> b = viewport->Viewport2Image(PointT<double>(end.x(), end.y()));
  // Both ends are rounded before they are subtracted, which is not always the same as rounding the
  // distance. For positions 60.3 and 62.8 the offset is 63 - 60 = 3.
  const int dx = int(std::round(b.x) - std::round(a.x));
  const int dy = int(std::round(b.y) - std::round(a.y));
  // A move is complete when the release returns, so there is no wait for a job here.
  ASSERT_EQ(Steps(), before + 1);
  EXPECT_EQ(LastStep(), QStringLiteral("Move Selection"));
  Map want;
  want.fill(RectT<int>(40 + dx, 40 + dy, 120 + dx, 120 + dy), 255);
  EXPECT_EQ(firstDifference(Selected(), want), "");

  // Arrow keys: 1 or 10 viewport pixels when zoomed out, image pixels otherwise.
  struct KeyCase
  {
    double zoom;
    int key;
    Qt::KeyboardModifiers mods;
    QPoint offset;
  };
  // Below zoom 1 the step is divided by the zoom and rounded: 10 pixels at 0.5 give 20 image
  // pixels, and 1 pixel at 0.3 gives 3.33, so 3. At zoom 2 one key press still moves a whole image
  // pixel, not half of one.
  const KeyCase keys[] = {{1.0, Qt::Key_Right, Qt::NoModifier, QPoint(1, 0)},
                          {1.0, Qt::Key_Down, Qt::ShiftModifier, QPoint(0, 10)},
                          {0.5, Qt::Key_Right, Qt::ShiftModifier, QPoint(20, 0)},
                          {0.3, Qt::Key_Right, Qt::NoModifier, QPoint(3, 0)},
                          {2.0, Qt::Key_Left, Qt::NoModifier, QPoint(-1, 0)},
                          {1.0, Qt::Key_Up, Qt::NoModifier, QPoint(0, -1)}};
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.zoom);
    SetView(PointT<double>(80, 80), k.zoom);
    // The moves add up, so each case compares with the selection as the previous one left it.
    const Map old = Selected();
    const size_t n = Steps();
    QTest::keyPress(viewport, Qt::Key(k.key), k.mods);
    QTest::keyRelease(viewport, Qt::Key(k.key), k.mods);
    ASSERT_EQ(Steps(), n + 1);
    EXPECT_EQ(LastStep(), QStringLiteral("Move Selection"));
    // The expected map is the old one shifted by the offset. Pixels whose source would lie outside
    // the old map stay 0.
    Map moved;
    for (int y = 0; y < moved.height; ++y)
      for (int x = 0; x < moved.width; ++x) {
        const int sx = x - k.offset.x();
        const int sy = y - k.offset.y();
        if (sx >= 0 && sy >= 0 && sx < old.width && sy < old.height)
          moved.at(x, y) = old.at(sx, sy);
      }
    EXPECT_EQ(firstDifference(Selected(), moved), "");
  }
  Uninstall();

  Open();
  Install(ShapeSelectionTool::Rectangle);
  const size_t none = Steps();
  QTest::keyPress(viewport, Qt::Key_Right);
  EXPECT_EQ(Steps(), none) << "arrow keys without a selection";
}

// Presses and releases Shift and Alt in turn over an idle tool. Glyph and create mode must follow
// the keys held after each event, while the remembered mode stays New.
TEST_F(ShapeSelectionToolGLTest, GlyphMarkFollowsShiftAndAlt)
{
  // A selection has to exist, since without one the glyph shows no mode mark.
  Open(RectT<int>(0, 0, 20, 20));
  Install(ShapeSelectionTool::Ellipse);
  ChooseMode(0);
  Move(At(150, 100), Qt::NoButton);
  struct Step
  {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers mods; // held after the event
    int glyph;
  };
  // The order matters, because each event continues from the keys held before it. Letting go of
  // Shift while Alt is still down has to lead from Intersect to Exclude, not back to New.
  const Step steps[] = {
      {QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 1},
      {QEvent::KeyPress, Qt::Key_Alt, Qt::ShiftModifier | Qt::AltModifier, 3},
      {QEvent::KeyRelease, Qt::Key_Shift, Qt::AltModifier, 2},
      {QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, 0},
  };
  EXPECT_EQ(tool->ShownGlyph(), 0);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.glyph);
    Key(s.type, s.key, s.mods);
    EXPECT_EQ(tool->ShownGlyph(), s.glyph);
    EXPECT_EQ(int(tool->CreateMode()), s.glyph);
    EXPECT_EQ(tool->PersistentMode(), ShapeSelectionTool::New);
  }
}

// Installs the tool without calling Open, so there is no image, and a press must be answered with
// a message box.
TEST_F(ShapeSelectionToolGLTest, ToolWithoutAnImageAnswersWithTheErrorBox)
{
  auto& t = Install(ShapeSelectionTool::Ellipse);
  t.setName(0, "PluginUIClass", "Ellipse Selection");
  ASSERT_FALSE(t.IsEnabledTool());
  QString title;
  QString text;
  // The box is modal and keeps the press from returning until it is closed. The timer is therefore
  // started before the press; it fires in the box's own event loop, reads title and text, and
  // closes it.
  QTimer::singleShot(50, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      title = box->windowTitle();
      text = box->text();
      box->close();
    }
  });
  Press(viewport->rect().center());
  Release(viewport->rect().center());
  // The strings stay empty if no box came up, so these comparisons also prove that it appeared.
  EXPECT_EQ(title, QStringLiteral("Ellipse Selection"));
  EXPECT_EQ(text, QCoreApplication::translate("Brushes", "Empty layer data inadmissible"));
}

TEST_F(ShapeSelectionToolGLTest, RightClickOpensThePopupUnlessControlIsHeld)
{
  Open();
  Install(ShapeSelectionTool::Ellipse);
  // Exclude is not the default mode, so the popup can show it as checked only if it takes the mode
  // from the tool.
  ChooseMode(2);
  const QPoint p = At(100, 100);
  auto rightClick = [&](Qt::KeyboardModifiers m) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::RightButton,
                  Qt::RightButton, m);
    QApplication::sendEvent(viewport, &e);
    QMouseEvent r(QEvent::MouseButtonRelease, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::RightButton,
                  Qt::NoButton, m);
    QApplication::sendEvent(viewport, &r);
    QTest::qWait(50);
  };
  // The click with Control comes first, while no popup is open that could be mistaken for its
  // result.
  rightClick(Qt::ControlModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  rightClick(Qt::NoModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 4; ++i) {
    // The popup has mode buttons with the same object names as the panel's, so they are searched
    // below the popup itself.
    auto* twin = popup->findChild<QToolButton*>(QStringLiteral("bnCreate%1").arg(i));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->isChecked(), i == 2);
  }
  EXPECT_NE(popup->findChild<QWidget*>(QStringLiteral("ui_chFeather")), nullptr);
  EXPECT_NE(popup->findChild<QWidget*>(QStringLiteral("ui_chAntialias")), nullptr);
  popup->findChild<QToolButton*>(QStringLiteral("bnCreate3"))->click();
  EXPECT_EQ(tool->CreateMode(), ShapeSelectionTool::Intersect) << "the popup's mode buttons act on the tool";
  // An open popup would remain the active one and could receive the input of what follows.
  popup->close();
  QTest::qWait(20);
}

} // namespace
} // namespace Nurvo::Test
