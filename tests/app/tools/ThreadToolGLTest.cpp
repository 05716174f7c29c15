#include "app/tools/RecordingStrokeTool.h"

#include "dataview/ToolWindowFixture.h"
#include "document/WorkSpaceTestSupport.h"

#include "gpu/decorations/Decoration.h"
#include "gui/params/NurvoParam.h"
#include "gui/params/PowerParam.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace Nurvo::Test {
namespace {

using DataView::Test::ToolWindowFixture;

int stepCount(const Document::WorkSpace& ws)
{
  return int(ws.History().ActiveGroup()->steps.size());
}

// A real image window under the test X server with a recording stroke tool installed, and a work
// space whose raster layer 1 the tool's strokes change.
class StrokeWindowTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    ToolWindowFixture::SetUp();
    if (HasFatalFailure())
      return;
    ws = std::make_unique<Document::WorkSpace>();
    openIn(*ws, documentWith(SizeT<int>(256, 256), {rasterLayer(1, PointT<int>(0, 0), SizeT<int>(256, 256))}));
    // The real pointer stays off the window: its motion events carry no buttons, and the window
    // would take them for a release lost outside while a synthetic stroke is held.
    if (QScreen* screen = QGuiApplication::primaryScreen())
      QCursor::setPos(screen->geometry().bottomRight() - QPoint(5, 5));
    QTest::qWait(50);
    NewTool();
  }

  // A tool fresh from construction: no stroke has ended yet.
  void NewTool()
  {
    window->SetTool(nullptr);
    tool = std::make_unique<RecordingStrokeTool>(ws.get());
    Install(*tool);
  }

  void TearDown() override
  {
    ToolWindowFixture::TearDown();
    tool.reset();
    ws.reset();
  }

  PointT<double> I(const QPoint& p) const { return viewport->Viewport2Image(PointT<double>(p.x(), p.y())); }

  // Waits, processing events, until `done` holds; the limit only ends a wait that would never
  // end, so it is far beyond what a loaded two-core machine needs.
  static bool WaitFor(const std::function<bool()>& done)
  {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return done();
  }

  void Key(bool press, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier)
  {
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, m);
    QApplication::sendEvent(viewport, &e);
  }

  std::unique_ptr<Document::WorkSpace> ws;
  std::unique_ptr<RecordingStrokeTool> tool;
};

std::string Points(const std::vector<PointT<double>>& points)
{
  std::string out;
  for (const auto& p : points)
    out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return out;
}

// Moves within 5 viewport pixels of the last accepted point make no node; every node carries the
// unrounded image point of its viewport position.
TEST_F(StrokeWindowTest, NodesAreUnroundedImagePointsAfterMoreThanFivePixels)
{
  for (double zoom : {0.5, 1.0, 3.0}) {
    SCOPED_TRACE(zoom);
    SetView({500.3, 500.7}, zoom);
    tool->Clear();
    const QPoint p0 = centre;
    Press(p0);
    Move(p0 + QPoint(3, 0));
    Move(p0 + QPoint(3, 4)); // exactly 5: still nothing
    const QPoint p1 = p0 + QPoint(6, 0);
    Move(p1);
    Move(p1 + QPoint(-2, 4)); // 4.5 from p1
    const QPoint p2 = p1 + QPoint(4, 4);
    Move(p2);
    const QPoint p3 = p2 + QPoint(1, 1); // the release queues its own point however near
    Release(p3);
    tool->Settle();
    const std::vector<PointT<double>> expected = {I(p0), I(p1), I(p2), I(p3)};
    EXPECT_EQ(Points(tool->PaintedNodes()), Points(expected));
    if (zoom == 3.0) {
      EXPECT_NE(expected[2].x, std::floor(expected[2].x)) << "the case does not show rounding";
    }
  }
}

// The job's calls for each way a stroke's nodes can reach it, and the undo steps left behind.
TEST_F(StrokeWindowTest, BatchesFollowTheStrokeProtocol)
{
  struct Case
  {
    const char* name;
    std::function<void()> act;
    const char* sequence;
    int steps;
  };
  const Case cases[] = {
      {"a click handed over in one batch",
       [this] {
         tool->hold = true;
         Click(centre);
         tool->hold = false;
         tool->Kick();
       },
       "-1 DrawOne DrawPair Apply -2", 1},
      {"a press in a batch of its own",
       [this] {
         Press(centre);
         tool->Settle();
         Release(centre);
       },
       "-1 DrawOne Apply -4 DrawPair Apply -2", 1},
      {"a press while the previous stroke is open ends it first",
       [this] {
         tool->hold = true;
         Press(centre);
         Move(centre + QPoint(10, 0));
         Press(centre + QPoint(20, 0));
         Release(centre + QPoint(20, 0));
         tool->hold = false;
         tool->Kick();
       },
       "-1 DrawOne DrawPair -2 -1 DrawOne DrawPair Apply -2", 2},
      {"a disabled job context drops the rest and abandons the stroke",
       [this] {
         tool->hold = true;
         Press(centre);
         for (int i = 1; i <= 6; ++i)
           Move(centre + QPoint(10 * i, 0));
         tool->disableAfterPairs = 2;
         tool->hold = false;
         tool->Kick();
         tool->Settle();
         // The release re-enables the job; the abandoned stroke takes nothing more.
         Release(centre + QPoint(70, 0));
       },
       "-1 DrawOne DrawPair DrawPair -3", 0},
      {"a stroke that changes nothing",
       [this] {
         tool->paints = false;
         tool->hold = true;
         Drag(centre, centre + QPoint(30, 0));
         tool->hold = false;
         tool->Kick();
       },
       "-1 DrawOne DrawPair DrawPair DrawPair DrawPair Apply -2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tool->Clear();
    const int stepsBefore = stepCount(*ws);
    const DocumentData* before = ws->Document().get();
    c.act();
    tool->Settle();
    EXPECT_EQ(tool->Sequence().toStdString(), c.sequence);
    EXPECT_EQ(stepCount(*ws) - stepsBefore, c.steps);
    EXPECT_FALSE(ws->InTransaction());
    EXPECT_FALSE(tool->StrokeOpen());
    if (c.steps == 0) {
      EXPECT_EQ(ws->Document().get(), before) << "a stroke without a step changed the document";
    }
    for (const auto& call : tool->Calls()) {
      if (call.what == QLatin1String("Apply")) {
        EXPECT_EQ(call.tag, 7) << "Apply gets the node's tag, the tool id";
      }
    }
    tool->paints = true;
    tool->disableAfterPairs = 0;
  }

  // The click's release pairs two equal points; the interrupted stroke ends at its last node.
  tool->Clear();
  tool->hold = true;
  Click(centre);
  tool->hold = false;
  tool->Kick();
  tool->Settle();
  const auto calls = tool->Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[2].previous.x, calls[2].node.x);
  EXPECT_EQ(calls[2].previous.y, calls[2].node.y);
  // One step per stroke, named after the tool.
  EXPECT_EQ(ws->History().ActiveGroup()->steps.back().name, QStringLiteral("Restore Brush{TC}PluginUIClass"));
}

// While the painter is busy with a dab, the moves pile up and are painted as one batch ending in
// one Apply and one update.
TEST_F(StrokeWindowTest, SlowPainterMergesMovesIntoOneBatch)
{
  tool->dabDelayMs = 400;
  const int stepsBefore = stepCount(*ws);
  Press(centre);
  ASSERT_TRUE(WaitFor([&] { return tool->Count("-1") == 1; }));
  for (int i = 1; i <= 20; ++i)
    Move(centre + QPoint(6 * i, 0));
  Release(centre + QPoint(130, 0));
  tool->Settle();
  QString moves;
  for (int i = 0; i < 21; ++i)
    moves += QLatin1String(" DrawPair");
  EXPECT_EQ(tool->Sequence().toStdString(), ("-1 DrawOne Apply -4" + moves + " Apply -4 -2").toStdString());
  EXPECT_EQ(stepCount(*ws) - stepsBefore, 1);
}

// Shift keeps a stroke on the press's row or column; Shift+click draws a line from the last
// stroke's end; Shift pressed mid-stroke snaps one point to the axis until it is let go.
TEST_F(StrokeWindowTest, ShiftKeepsTheStrokeOnItsAxis)
{
  struct Case
  {
    const char* name;
    std::vector<QPoint> moves; // from the press
    QPoint release;
    bool keepRow;
  };
  const Case cases[] = {
      {"mostly sideways", {{10, 3}, {20, -2}, {30, 9}}, {40, 4}, true},
      {"mostly vertical", {{3, 10}, {-2, 20}, {9, 30}}, {4, 40}, false},
      {"a tie is vertical", {{6, 6}, {12, 10}}, {18, 14}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewTool();
    const PointT<double> start = I(centre);
    Press(centre, Qt::ShiftModifier);
    for (const QPoint& d : c.moves)
      Move(centre + d, Qt::LeftButton, Qt::ShiftModifier);
    Release(centre + c.release, Qt::ShiftModifier);
    tool->Settle();
    const auto nodes = tool->PaintedNodes();
    ASSERT_EQ(nodes.size(), c.moves.size() + 2);
    for (const auto& n : nodes) {
      if (c.keepRow)
        EXPECT_EQ(n.y, start.y);
      else
        EXPECT_EQ(n.x, start.x);
    }
    EXPECT_EQ(c.keepRow ? nodes.back().x : nodes.back().y,
              c.keepRow ? I(centre + c.release).x : I(centre + c.release).y);
  }

  // Shift+click after a stroke: a press at the previous end and a move to the new point.
  Drag(centre, centre + QPoint(30, 0));
  tool->Settle();
  tool->Clear();
  const QPoint next = centre + QPoint(0, 40);
  Click(next, Qt::ShiftModifier);
  tool->Settle();
  EXPECT_EQ(Points(tool->PaintedNodes()), Points({I(centre + QPoint(30, 0)), I(next), I(next)}));

  // Shift pressed mid-stroke: one point on the axis; let go: the real last point.
  tool->Clear();
  Press(centre);
  const QPoint p1 = centre + QPoint(20, 6);
  Move(p1);
  Key(true, Qt::Key_Shift, Qt::ShiftModifier);
  Key(false, Qt::Key_Shift);
  Release(p1);
  tool->Settle();
  const PointT<double> snapped(I(p1).x, I(centre).y);
  EXPECT_EQ(Points(tool->PaintedNodes()), Points({I(centre), I(p1), snapped, I(p1), I(p1)}));
}

// Switching tools with the button still held ends the stroke there and then, as one step.
TEST_F(StrokeWindowTest, DisconnectingMidStrokeEndsTheStrokeAsOneStep)
{
  const int stepsBefore = stepCount(*ws);
  Press(centre);
  Move(centre + QPoint(10, 0));
  const QPoint last = centre + QPoint(20, 0);
  Move(last);
  tool->Settle();
  ASSERT_TRUE(tool->StrokeOpen());
  ASSERT_TRUE(ws->InTransaction());

  window->SetTool(nullptr);
  EXPECT_FALSE(tool->StrokeOpen());
  EXPECT_FALSE(ws->InTransaction()) << "an undo or a command would meet an open transaction";
  EXPECT_EQ(stepCount(*ws) - stepsBefore, 1);
  const auto calls = tool->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().what, QStringLiteral("-2"));
  EXPECT_EQ(Points({PointT<double>(calls.back().node.x, calls.back().node.y)}), Points({I(last)}));
  Release(last); // reaches no tool
  EXPECT_TRUE(ws->CanUndo());

  // Back in the window the next stroke is a step of its own.
  Install(*tool);
  tool->Clear();
  Drag(centre, centre + QPoint(0, 30));
  tool->Settle();
  EXPECT_EQ(tool->Count("-1"), 1);
  EXPECT_EQ(tool->Count("-2"), 1);
  EXPECT_EQ(stepCount(*ws) - stepsBefore, 2);
}

// Strokes while the GUI changes the pen and switches the tool away mid-stroke: every stroke ends
// as exactly one step and the job reads the pen throughout. Run under ThreadSanitizer as well.
TEST_F(StrokeWindowTest, StrokesWithPenChangesAndDisconnections)
{
  std::mt19937 rng(7);
  const int stepsBefore = stepCount(*ws);
  tool->dabDelayMs = 2;
  const int strokes = 12;
  for (int s = 0; s < strokes; ++s) {
    const QPoint start = centre + QPoint(int(rng() % 40) - 20, int(rng() % 40) - 20);
    Press(start);
    QPoint p = start;
    for (int i = 0; i < 10; ++i) {
      p += QPoint(6, int(rng() % 5) - 2);
      Move(p);
      tool->setPenSize(1 + int(rng() % 200));
      tool->setPenHard(int(rng() % 101));
      if (i % 3 == 0)
        QCoreApplication::processEvents();
    }
    if (s % 3 == 2) {
      window->SetTool(nullptr);
      EXPECT_FALSE(ws->InTransaction());
      Release(p);
      Install(*tool);
    } else {
      Release(p);
    }
  }
  tool->Settle();
  EXPECT_EQ(tool->Count("-1"), strokes);
  EXPECT_EQ(tool->Count("-2"), strokes);
  EXPECT_EQ(stepCount(*ws) - stepsBefore, strokes);
  EXPECT_FALSE(ws->InTransaction());
  EXPECT_GT(tool->penReads.load(), 0);
}

// --- pen outline -------------------------------------------------------------------------------

// Viewport pixels that differ between two frames, relative to `at`.
std::vector<QPoint> Changed(const QImage& a, const QImage& b, const QPoint& at)
{
  std::vector<QPoint> out;
  if (a.size() != b.size())
    return out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        out.push_back(QPoint(x, y) - at);
  return out;
}

// Whether the changed pixels are exactly circles of the given radii around the origin and, when
// asked, the cross at the centre.
std::string CheckOutline(const std::vector<QPoint>& changed, const std::vector<double>& radii, bool cross)
{
  const auto onCross = [](const QPoint& d) {
    return (std::abs(d.y()) <= 1 && std::abs(d.x()) <= 6) || (std::abs(d.x()) <= 1 && std::abs(d.y()) <= 6);
  };
  std::vector<int> onCircle(radii.size(), 0);
  int crossPixels = 0;
  for (const QPoint& d : changed) {
    const double r = std::hypot(d.x() + 0.5, d.y() + 0.5);
    bool known = false;
    for (size_t i = 0; i < radii.size(); ++i)
      if (std::abs(r - radii[i]) <= 2.0) {
        ++onCircle[i];
        known = true;
      }
    if (onCross(d)) {
      ++crossPixels;
      known = known || cross;
    }
    if (!known)
      return "stray pixel at " + std::to_string(d.x()) + "," + std::to_string(d.y());
  }
  for (size_t i = 0; i < radii.size(); ++i)
    if (onCircle[i] < 3.14 * radii[i])
      return "circle of radius " + std::to_string(radii[i]) + " has only " + std::to_string(onCircle[i]) + " pixels";
  if (cross != (crossPixels >= 8))
    return "cross pixels: " + std::to_string(crossPixels);
  return "";
}

TEST_F(StrokeWindowTest, PenOutlineShowsSizeHardnessAndCross)
{
  struct Case
  {
    const char* name;
    double zoom;
    int size;
    bool brush;
    int hard;
    std::vector<double> radii;
    bool cross;
  };
  const Case cases[] = {
      {"size 5: the cross only", 1, 5, false, 50, {}, true},
      {"size 40", 1, 40, false, 50, {20}, true},
      {"size 100, hardness 50", 1, 100, true, 50, {50, 25}, true},
      {"size 100, hardness 5: no inner circle", 1, 100, true, 5, {50}, true},
      {"size 40, hardness 50: circles hide the cross", 1, 40, true, 50, {20, 10}, false},
      {"size 40 at zoom 2", 2, 40, false, 50, {40}, true},
  };
  const QPoint at = centre + QPoint(-40, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetView({500, 500}, c.zoom);
    tool->setBrush(c.brush);
    tool->setPenSizes(c.size, c.hard);
    Move(at, Qt::NoButton);
    tool->UpdateCursor(DataView::CursorHide);
    const QImage hidden = Frame();
    tool->UpdateCursor(DataView::CursorShow);
    const QImage shown = Frame();
    EXPECT_EQ(CheckOutline(Changed(hidden, shown, at), c.radii, c.cross), "");
  }

  // The outline follows the pointer, goes on leave and comes back on enter.
  SetView({500, 500}, 1);
  tool->setBrush(false);
  tool->setPenSize(40);
  const QPoint moved = centre + QPoint(60, -50);
  tool->UpdateCursor(DataView::CursorHide);
  const QImage hidden = Frame();
  tool->UpdateCursor(DataView::CursorShow);
  Move(moved, Qt::NoButton);
  EXPECT_EQ(CheckOutline(Changed(hidden, Frame(), moved), {20}, true), "");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewport, &leave);
  EXPECT_FALSE(tool->PenCursor()->IsVisible());
  EXPECT_TRUE(Changed(hidden, Frame(), moved).empty());
  QCursor::setPos(viewport->mapToGlobal(centre));
  QTest::qWait(20);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(tool->PenCursor()->IsVisible());
  EXPECT_EQ(CheckOutline(Changed(hidden, Frame(), viewport->mapFromGlobal(QCursor::pos())), {20}, true), "");
}

// --- the brushes' popup ------------------------------------------------------------------------

TEST_F(StrokeWindowTest, PopupOpensOnRightClickMenuKeyAndShiftF10OverTheImage)
{
  SetView({500, 500}, 0.5); // the image covers the middle 500 x 500 of the viewport
  const QPoint offImage(5, 5);
  ASSERT_LT(I(offImage).x, 0.0);
  struct Case
  {
    const char* name;
    std::function<void()> act;
    bool opens;
  };
  const Case cases[] = {
      {"right click", [this] { QTest::mouseClick(viewport, Qt::RightButton, {}, centre); }, true},
      {"right click with Control",
       [this] { QTest::mouseClick(viewport, Qt::RightButton, Qt::ControlModifier, centre); },
       false},
      {"right click off the image",
       [this, offImage] { QTest::mouseClick(viewport, Qt::RightButton, {}, offImage); }, false},
      {"Menu key", [this] { Key(true, Qt::Key_Menu); }, true},
      {"Shift+F10", [this] { Key(true, Qt::Key_F10, Qt::ShiftModifier); }, true},
      {"F10 alone", [this] { Key(true, Qt::Key_F10); }, false},
  };
  QPointer<QWidget> first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QCursor::setPos(viewport->mapToGlobal(centre));
    QTest::qWait(20);
    c.act();
    QTest::qWait(50);
    QWidget* popup = tool->Popup();
    const bool open = popup && popup->isVisible();
    EXPECT_EQ(open, c.opens);
    if (!open)
      continue;
    if (!first)
      first = popup;
    EXPECT_EQ(popup, first.data()) << "the popup is rebuilt instead of reused";
    EXPECT_EQ(popup->parentWidget(), window.get());
    EXPECT_EQ(popup->pos(), QCursor::pos() - QPoint(2, 2));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return !popup->isVisible(); }));
  }
}

// Return, Enter and a click elsewhere keep what was set in the popup; Escape and Control+period
// bring back the size and hardness it opened with.
TEST_F(StrokeWindowTest, PopupAcceptsOrRestoresThePen)
{
  tool->setBrush(true);
  struct Case
  {
    const char* name;
    std::function<void(QWidget*)> close;
    bool keeps;
  };
  const Case cases[] = {
      {"Return", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Return); }, true},
      {"Enter", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Enter, Qt::KeypadModifier); }, true},
      {"a click elsewhere", [](QWidget* p) { QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(-20, -20)); }, true},
      {"Escape", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); }, false},
      {"Control+period", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Period, Qt::ControlModifier); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tool->setPenSizes(30, 40);
    QCursor::setPos(viewport->mapToGlobal(centre));
    QTest::qWait(20);
    Key(true, Qt::Key_Menu);
    ASSERT_TRUE(WaitFor([&] { return tool->Popup() && tool->Popup()->isVisible(); }));
    QWidget* popup = tool->Popup();
    auto* size = popup->findChild<PowerParam*>();
    auto* hard = popup->findChild<NurvoParam*>();
    ASSERT_TRUE(size && hard);
    EXPECT_TRUE(hard->isVisibleTo(popup));
    size->spinBox()->selectAll();
    QTest::keyClicks(size->spinBox(), "77");
    QMetaObject::invokeMethod(size, "ParamBoxEndEditing");
    hard->spinBox()->selectAll();
    QTest::keyClicks(hard->spinBox(), "90");
    QMetaObject::invokeMethod(hard, "ParamBoxEndEditing");
    EXPECT_EQ(tool->PenSize(), 77);
    EXPECT_EQ(tool->PenHard(), 90);
    c.close(popup);
    EXPECT_TRUE(WaitFor([&] { return !popup->isVisible(); }));
    EXPECT_EQ(tool->PenSize(), c.keeps ? 77 : 30);
    EXPECT_EQ(tool->PenHard(), c.keeps ? 90 : 40);
    EXPECT_EQ(tool->Popup(), popup);
  }
}

} // namespace
} // namespace Nurvo::Test
