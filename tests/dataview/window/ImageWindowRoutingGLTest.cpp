// The image window's routing of viewport input on the test X server: events sent to the real
// viewport reach the recording tool with their positions, buttons and modifiers; Space hands the
// view to the hand and back; the masks keep the tool's idea of held buttons and modifiers
// straight across a hand episode; tablet data pairs with the mouse event that follows; wheel
// turns scroll and zoom what no tool consumed.
#include "dataview/RecordingTool.h"
#include "dataview/ToolWindowFixture.h"

#include "dataview/window/ImageWindowLayout.h"
#include "dataview/tools/MoveTool.h"

#include <QRegularExpression>
#include <QTabletEvent>

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::RecordingTool;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

// Counts what reaches the viewport after the application's filters.
class Probe : public QObject
{
public:
  int wheels = 0;
  bool eventFilter(QObject*, QEvent* e) override
  {
    if (e->type() == QEvent::Wheel)
      ++wheels;
    return false;
  }
};

class ImageWindowRoutingGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    ToolWindowFixture::SetUp();
    if (HasFatalFailure())
      return;
    window->SetTool(&tool);
    window->SetEventClock([this] { return now; });
    tool.log.clear();
  }
  void TearDown() override
  {
    // Leave no button or modifier held for the next test.
    QTest::mouseRelease(viewport, Qt::LeftButton);
    ToolWindowFixture::TearDown();
  }
  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers m = Qt::NoModifier, bool repeat = false)
  {
    QKeyEvent e(type, key, m, QString(), repeat);
    QApplication::sendEvent(viewport, &e);
  }
  // One spontaneous Shift event, as the platform sends it, so the application's modifier state
  // follows (QTest's own key helpers add presses of their own for the modifiers).
  void ShiftKey(bool press)
  {
    QTest::simulateEvent(viewport, press, Qt::Key_Shift, press ? Qt::ShiftModifier : Qt::NoModifier, QString(), false);
  }
  void Tablet(QEvent::Type type, const QPoint& p, double pressure, Qt::MouseButton button = Qt::NoButton)
  {
    QTabletEvent e(type, QPointF(p), QPointF(viewport->mapToGlobal(p)), QTabletEvent::Stylus, QTabletEvent::Pen,
                   pressure, 0, 0, 0, 0, 0, Qt::NoModifier, 1, button,
                   type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton));
    QApplication::sendEvent(viewport, &e);
  }
  void Mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
  {
    QMouseEvent e(type, QPointF(p), QPointF(viewport->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }

  RecordingTool tool;
  unsigned long now = 100000;
};

TEST_F(ImageWindowRoutingGLTest, ViewportEventsReachTheToolWithTheirState)
{
  const QPoint p(100, 120);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, p);
  Move(QPoint(110, 130), Qt::LeftButton, Qt::ShiftModifier);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(110, 130));
  QTest::mousePress(viewport, Qt::RightButton, Qt::ControlModifier, p);
  QTest::mouseRelease(viewport, Qt::RightButton, Qt::ControlModifier, p);
  Key(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier);
  Key(QEvent::KeyRelease, Qt::Key_A, Qt::AltModifier);
  Wheel(p, -120, Qt::NoButton, Qt::NoModifier);

  QStringList seen;
  for (const QString& line : tool.log)
    if (!line.startsWith(QLatin1String("enter")) && !line.startsWith(QLatin1String("leave"))
        && !line.startsWith(QLatin1String("cursor")) && !(line.startsWith(QLatin1String("move")) && line.contains("b=0")))
      seen << line;
  const QStringList expected = {
    QStringLiteral("press 100,120 b=1 m=0x2000000 btn=1"),
    QStringLiteral("move 110,130 b=1 m=0x2000000"),
    QStringLiteral("release 110,130 b=0 m=0x2000000 btn=1"),
    QStringLiteral("press 100,120 b=2 m=0x4000000 btn=2"),
    QStringLiteral("release 100,120 b=0 m=0x4000000 btn=2"),
    QStringLiteral("keypress 0x41 m=0x8000000"),
    QStringLiteral("keyrelease 0x41 m=0x8000000"),
    QStringLiteral("wheel 100,120 b=0 m=0x0 d=-120"),
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(ImageWindowRoutingGLTest, ToolsThatDoNotServeTheActiveViewportHearNothing)
{
  tool.served = SplitIndexes(2); // the slave only; the master is active
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  Key(QEvent::KeyPress, Qt::Key_A);
  Key(QEvent::KeyRelease, Qt::Key_A);
  Move(QPoint(60, 60), Qt::NoButton);
  EXPECT_TRUE(tool.Of("press").isEmpty());
  EXPECT_TRUE(tool.Of("release").isEmpty());
  EXPECT_TRUE(tool.Of("keypress").isEmpty());
  EXPECT_TRUE(tool.Of("move").isEmpty());
  // View notifications that need the served viewport stay away too.
  QSignalSpy deferred(window.get(), SIGNAL(DefferedUpdate()));
  window->SetImageZoom(2);
  ASSERT_TRUE(deferred.wait(2000));
  EXPECT_TRUE(tool.Of("deferred").isEmpty());
  tool.served = SplitIndexes(1);
  window->SetImageZoom(3);
  ASSERT_TRUE(deferred.wait(2000));
  EXPECT_EQ(tool.Of("deferred").size(), 1);
}

TEST_F(ImageWindowRoutingGLTest, WheelScrollsAndZoomsWhatNoToolConsumed)
{
  struct Case
  {
    const char* name;
    double zoom;
    int delta;
    Qt::KeyboardModifiers modifiers;
    bool consumedByTool;
    double screenDx, screenDy; // pivot shift in screen pixels, for scrolling
    double zoomAfter;
  };
  const Case cases[] = {
    {"down", 1, -120, Qt::NoModifier, false, 0, 20, 1},
    {"up", 1, 120, Qt::NoModifier, false, 0, -20, 1},
    {"down with Control goes right", 1, -120, Qt::ControlModifier, false, 20, 0, 1},
    {"20 screen pixels at zoom 2", 2, -120, Qt::NoModifier, false, 0, 20, 2},
    {"Alt zooms in about the pointer", 1, 120, Qt::AltModifier, false, 0, 0, 1.25},
    {"Alt zooms out along the steps", 1.5, -120, Qt::AltModifier, false, 0, 0, 1.25},
    {"Alt at 64 does nothing", 64, 120, Qt::AltModifier, false, 0, 0, 64},
    {"consumed by the tool", 1, -120, Qt::NoModifier, true, 0, 0, 1},
  };
  Probe probe;
  viewport->installEventFilter(&probe);
  const QPoint pointer = ViewportPoint({600, 500});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetView({500, 500}, c.zoom);
    tool.consume = [&](const QString& kind) { return c.consumedByTool && kind == QLatin1String("wheel"); };
    const int before = probe.wheels;
    const PointT<double> pivot = window->ImagePivot();
    const PointT<double> under = window->Viewport2Image(PointT<double>(pointer.x(), pointer.y()));
    Wheel(pointer, c.delta, Qt::NoButton, c.modifiers);
    EXPECT_DOUBLE_EQ(window->ImageZoom(), c.zoomAfter);
    if (c.zoomAfter == c.zoom) {
      EXPECT_NEAR(window->ImagePivot().x - pivot.x, c.screenDx / c.zoom, 1e-9);
      EXPECT_NEAR(window->ImagePivot().y - pivot.y, c.screenDy / c.zoom, 1e-9);
    } else {
      // The image point under the pointer stays there, within one screen pixel.
      const PointT<double> now = window->Viewport2Image(PointT<double>(pointer.x(), pointer.y()));
      EXPECT_LE(std::abs(now.x - under.x) * c.zoomAfter, 1.0);
      EXPECT_LE(std::abs(now.y - under.y) * c.zoomAfter, 1.0);
    }
    // Only the tool's own consumption keeps the event from the viewport.
    EXPECT_EQ(probe.wheels - before, c.consumedByTool ? 0 : 1);
  }
  // Without an image a wheel turn is used up, after the tool had its chance.
  tool.consume = [](const QString&) { return false; };
  viewport->DisconnectAll();
  tool.log.clear();
  const int before = probe.wheels;
  Wheel(QPoint(100, 100), -120);
  EXPECT_EQ(probe.wheels, before);
  EXPECT_EQ(tool.Of("wheel").size(), 1);
  viewport->removeEventFilter(&probe);
}

TEST_F(ImageWindowRoutingGLTest, SpaceGivesTheHandAndGivesItBack)
{
  MoveTool* hand = window->HandTool();
  Key(QEvent::KeyPress, Qt::Key_Space);
  ASSERT_TRUE(window->IsLocalTool());
  EXPECT_EQ(window->LocalTool(), hand);
  EXPECT_EQ(window->CursorCounterB(), 0);
  EXPECT_FALSE(tool.IsToolCursorVisible());
  EXPECT_TRUE(hand->IsToolCursorVisible());
  // Auto-repeats neither start a new episode nor end this one; no Space reaches the tool.
  Key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
  Key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
  EXPECT_TRUE(window->IsLocalTool());
  // Events of the episode go to the hand: a drag pans.
  const PointT<double> pivot = window->ImagePivot();
  Drag(QPoint(300, 300), QPoint(260, 300));
  EXPECT_NEAR(window->ImagePivot().x, pivot.x + 40, 1e-6);
  EXPECT_TRUE(tool.Of("press").isEmpty());
  Key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_FALSE(window->IsLocalTool());
  EXPECT_EQ(window->CursorCounterB(), 1);
  EXPECT_TRUE(tool.IsToolCursorVisible());
  EXPECT_TRUE(tool.Of("keypress").isEmpty());
  EXPECT_TRUE(tool.Of("keyrelease").isEmpty());
  // Hidden when the hand came, shown again (mode 1) when it went.
  EXPECT_TRUE(tool.log.contains(QStringLiteral("cursor 2")));
  EXPECT_EQ(tool.log.filter(QRegularExpression("^cursor")).last(), QStringLiteral("cursor 1"));
}

TEST_F(ImageWindowRoutingGLTest, SpaceWithTheLeftButtonHeldReplacesOnlyAToolThatAllowsIt)
{
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow ? "allows" : "refuses");
    tool.allowLocal = allow;
    tool.log.clear();
    Press(QPoint(400, 300));
    Key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(window->IsLocalTool(), allow);
    // The hand gets the press at once: it is dragging before any further mouse event.
    EXPECT_EQ(window->HandTool()->IsDragging(), allow);
    Key(QEvent::KeyRelease, Qt::Key_Space);
    Release(QPoint(400, 300));
    EXPECT_FALSE(window->IsLocalTool());
  }
}

TEST_F(ImageWindowRoutingGLTest, MasksKeepTheToolsBeliefAcrossAHandEpisode)
{
  tool.allowLocal = true;
  // Left held across the episode, released during it: the next press is withheld, the
  // following release passed.
  Press(QPoint(400, 300));
  Key(QEvent::KeyPress, Qt::Key_Space);
  Release(QPoint(400, 300));
  Key(QEvent::KeyRelease, Qt::Key_Space);
  tool.log.clear();
  Press(QPoint(410, 300));
  EXPECT_TRUE(tool.Of("press").isEmpty());
  Release(QPoint(410, 300));
  EXPECT_EQ(tool.Of("release").size(), 1);
  Press(QPoint(420, 300));
  EXPECT_EQ(tool.Of("press").size(), 1);
  Release(QPoint(420, 300));

  // Shift held across the episode and released during it: the tool's next Shift press is
  // swallowed once.
  ShiftKey(true);
  Key(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier);
  ASSERT_TRUE(window->IsLocalTool());
  ShiftKey(false);
  Key(QEvent::KeyRelease, Qt::Key_Space);
  tool.log.clear();
  ShiftKey(true);
  EXPECT_TRUE(tool.Of("keypress").isEmpty());
  ShiftKey(false);
  ShiftKey(true);
  EXPECT_EQ(tool.Of("keypress").size(), 1);
  ShiftKey(false);

  // Space, then the left button pressed during the episode and still held when it ends: the
  // tool sees no release of that button.
  Key(QEvent::KeyPress, Qt::Key_Space);
  Press(QPoint(300, 300));
  Key(QEvent::KeyRelease, Qt::Key_Space);
  tool.log.clear();
  Release(QPoint(300, 300));
  EXPECT_TRUE(tool.Of("release").isEmpty());
}

TEST_F(ImageWindowRoutingGLTest, AReleaseLostOutsideIsMadeUpBeforeTheNextMove)
{
  Press(QPoint(200, 200));
  tool.log.clear();
  // The release went to another window; the next move has no button held.
  Move(QPoint(210, 200), Qt::NoButton);
  ASSERT_GE(tool.log.size(), 2);
  EXPECT_EQ(tool.log[0], QStringLiteral("release 210,200 b=0 m=0x0 btn=1"));
  EXPECT_TRUE(tool.log[1].startsWith(QLatin1String("move 210,200 b=0")));
  // Only once.
  tool.log.clear();
  Move(QPoint(220, 200), Qt::NoButton);
  EXPECT_TRUE(tool.Of("release").isEmpty());
}

TEST_F(ImageWindowRoutingGLTest, TabletDataPairsWithTheMouseEventThatFollows)
{
  struct Case
  {
    const char* name;
    QEvent::Type tablet;
    QEvent::Type mouse;
    unsigned long after;
    bool paired;
  };
  const Case cases[] = {
    {"move within 150 ms", QEvent::TabletMove, QEvent::MouseMove, 149, true},
    {"move at 150 ms", QEvent::TabletMove, QEvent::MouseMove, 150, false},
    {"press within 150 ms", QEvent::TabletPress, QEvent::MouseButtonPress, 20, true},
    {"press too late", QEvent::TabletPress, QEvent::MouseButtonPress, 400, false},
  };
  const QPoint p(200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now += 1000;
    Tablet(c.tablet, p, 0.5, c.tablet == QEvent::TabletPress ? Qt::LeftButton : Qt::NoButton);
    now += c.after;
    const bool press = c.mouse == QEvent::MouseButtonPress;
    Mouse(c.mouse, p, press ? Qt::LeftButton : Qt::NoButton, press ? Qt::LeftButton : Qt::NoButton);
    EXPECT_EQ(tool.lastPressure, c.paired ? 0.5f : -1.0f);
    if (press)
      Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }

  // A double click reuses the press's data within 60 ms of it, not later.
  for (unsigned long after : {59ul, 60ul}) {
    SCOPED_TRACE(after);
    now += 1000;
    Tablet(QEvent::TabletPress, p, 0.75, Qt::LeftButton);
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    now += after;
    Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(tool.lastPressure, after < 60 ? 0.75f : -1.0f);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }

  // A release whose tablet event never came ends the pen stroke with the latest pen data.
  now += 1000;
  Tablet(QEvent::TabletPress, p, 0.25, Qt::LeftButton);
  Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  now += 10;
  Tablet(QEvent::TabletMove, p, 0.35);
  Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
  now += 5000;
  Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(tool.lastPressure, 0.35f);
  // Its button is no longer held: a second stale release gets nothing.
  Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(tool.lastPressure, -1.0f);
}

TEST_F(ImageWindowRoutingGLTest, SplitModeChangesAreRefusedDuringAHandEpisode)
{
  QSignalSpy modes(window.get(), SIGNAL(SplitModeChanged(int)));
  Key(QEvent::KeyPress, Qt::Key_Space);
  ASSERT_TRUE(window->IsLocalTool());
  window->SetSplitMode(SplitTabs, SplitAlongX);
  EXPECT_EQ(window->SplitMode(), SplitSingle);
  EXPECT_EQ(window->SlaveViewport(), nullptr);
  EXPECT_EQ(modes.count(), 0);
  Key(QEvent::KeyRelease, Qt::Key_Space);
  window->SetSplitMode(SplitTabs, SplitAlongX);
  EXPECT_EQ(modes.count(), 1);
}

} // namespace
