// The hand tool in a real image window on the test X server, driven by mouse and key events that
// the window routes to it: the pan measured from the press (read back from the frame), the one
// deferred update per gesture, modifier clicks and cursors, and what connecting to a window
// does to the viewport's cursor.
#include "dataview/ToolWindowFixture.h"
#include "style/Grabs.h"

#include "dataview/tools/MoveTool.h"

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

class MoveToolGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    ToolWindowFixture::SetUp();
    if (!HasFatalFailure())
      Install(tool);
  }

  // Within half a screen pixel, where the viewport puts every pivot.
  bool PivotNear(const PointT<double>& expected) const
  {
    const double tolerance = 0.5 / window->ImageZoom() + 1e-9;
    return std::abs(window->ImagePivot().x - expected.x) <= tolerance
           && std::abs(window->ImagePivot().y - expected.y) <= tolerance;
  }

  MoveTool tool;
};

TEST_F(MoveToolGLTest, DragPansFromThePressAndTheImageFollowsTheHand)
{
  SetView({500, 500}, 2);
  const PointT<double> start = window->ImagePivot();
  const PointT<double> grabbed = Decode(Frame().pixel(centre));
  const QPoint to = centre + QPoint(-40, -30);
  QSignalSpy updates(window.get(), SIGNAL(DefferedUpdate()));

  Press(centre);
  for (int i = 1; i <= 8; ++i)
    Move(centre + (to - centre) * i / 8);
  Release(to);

  EXPECT_FALSE(tool.IsDragging());
  EXPECT_TRUE(PivotNear({start.x + 20, start.y + 15}));
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 2);
  EXPECT_TRUE(SameCursor(viewport->cursor(), "HandOpen.png", -1));
  const QImage after = Frame();
  Nurvo::Test::keepGrab(after, QStringLiteral("movetool-panned"));
  // The image point grabbed at the press is under the pointer at the release.
  const PointT<double> under = Decode(after.pixel(to));
  EXPECT_NEAR(under.x, grabbed.x, 0.5);
  EXPECT_NEAR(under.y, grabbed.y, 0.5);
  // The gesture's requests (the moves' and the release's) come to one deferred update.
  EXPECT_TRUE(updates.wait(500));
  QTest::qWait(200);
  EXPECT_EQ(updates.count(), 1);
}

TEST_F(MoveToolGLTest, PressAndReleaseWithoutMovementAsksForNoUpdate)
{
  // The view is changed behind the window's back, so a deferred update, if requested, would
  // find it changed and be emitted.
  viewport->SetImagePivot({450, 520}, false);
  Settle();
  const PointT<double> pivot = window->ImagePivot();
  QSignalSpy updates(window.get(), SIGNAL(DefferedUpdate()));
  Press(centre);
  EXPECT_TRUE(tool.IsDragging());
  EXPECT_TRUE(SameCursor(viewport->cursor(), "HandClose.png", -1));
  Release(centre);
  EXPECT_FALSE(tool.IsDragging());
  EXPECT_EQ(window->ImagePivot(), pivot);
  EXPECT_FALSE(updates.wait(300));
}

// With Control (zoom in) or Alt (zoom out) held a click zooms one step at the release point,
// and the cursor tells whether that step is possible.
TEST_F(MoveToolGLTest, ModifierClicksZoomAtTheRelease)
{
  struct Case
  {
    Qt::Key key;
    double zoom;
    double expected;
    const char* cursor; // before the click
  };
  const Case cases[] = {
      {Qt::Key_Control, 1, 1.25, "ZoomIn.png"},     {Qt::Key_Control, 64, 64, "ZoomNone.png"},
      {Qt::Key_Alt, 2, 1.75, "ZoomOut.png"},        {Qt::Key_Alt, 0.02, 0.01, "ZoomOut.png"},
      {Qt::Key_Alt, 0.01, 0.01, "ZoomNone.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    SetView({500, 500}, c.zoom);
    const Qt::KeyboardModifiers m = c.key == Qt::Key_Control ? Qt::ControlModifier : Qt::AltModifier;
    QTest::keyPress(viewport, c.key);
    EXPECT_EQ(tool.ZoomMode(), c.key == Qt::Key_Control ? 1 : -1);
    EXPECT_TRUE(SameCursor(viewport->cursor(), c.cursor, 6));
    const QPoint from = ViewportPoint({520, 510});
    const QPoint to = from + QPoint(7, 3);
    const PointT<double> ip = window->Viewport2Image(PointT<double>(to.x(), to.y()));
    Press(from, m);
    Move(to, Qt::LeftButton, m);
    Release(to, m);
    EXPECT_DOUBLE_EQ(window->ImageZoom(), c.expected);
    if (c.expected != c.zoom && c.expected > 0.5) {
      const PointT<double> kept = window->Viewport2Image(PointT<double>(to.x(), to.y()));
      EXPECT_NEAR(kept.x, ip.x, 1 / c.expected);
      EXPECT_NEAR(kept.y, ip.y, 1 / c.expected);
    }
    QTest::keyRelease(viewport, c.key);
    EXPECT_EQ(tool.ZoomMode(), 0);
    EXPECT_TRUE(SameCursor(viewport->cursor(), "HandOpen.png", -1));
  }
}

TEST_F(MoveToolGLTest, ControlDuringADragChangesNothing)
{
  SetView({500, 500}, 2);
  const PointT<double> start = window->ImagePivot();
  Press(centre);
  QTest::keyPress(viewport, Qt::Key_Control);
  EXPECT_EQ(tool.ZoomMode(), 0);
  Move(centre + QPoint(-20, 0), Qt::LeftButton, Qt::ControlModifier);
  Release(centre + QPoint(-20, 0), Qt::ControlModifier);
  QTest::keyRelease(viewport, Qt::Key_Control);
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 2);
  EXPECT_TRUE(PivotNear({start.x + 10, start.y}));
}

TEST_F(MoveToolGLTest, EscapeEndsTheDragAndDropsTheRelease)
{
  SetView({500, 500}, 1);
  const PointT<double> start = window->ImagePivot();
  Press(centre);
  Move(centre + QPoint(-30, 0));
  QTest::keyClick(viewport, Qt::Key_Escape);
  EXPECT_FALSE(tool.IsDragging());
  Move(centre + QPoint(-80, 0));
  Release(centre + QPoint(-80, 0));
  EXPECT_TRUE(PivotNear({start.x + 30, start.y}));
}

TEST_F(MoveToolGLTest, WheelTurnsDuringADragAreSwallowed)
{
  SetView({500, 500}, 1);
  Press(centre);
  Move(centre + QPoint(-10, 0));
  const PointT<double> during = window->ImagePivot();
  Wheel(centre + QPoint(-10, 0), -120, Qt::LeftButton);
  Wheel(centre + QPoint(-10, 0), 240, Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(window->ImagePivot(), during);
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 1);
  Release(centre + QPoint(-10, 0));
  // Not dragging, the same turn reaches the window, which scrolls.
  const PointT<double> after = window->ImagePivot();
  Wheel(centre, -120);
  EXPECT_NE(window->ImagePivot(), after);
}

// Connecting remembers the viewport's cursor and shows the hand; disconnecting puts the old
// cursor back. The hand shows only where the window's cursor counters allow it.
TEST_F(MoveToolGLTest, ConnectionKeepsTheViewportCursor)
{
  window->SetTool(nullptr);
  viewport->setCursor(Qt::CrossCursor);
  window->SetTool(&tool);
  EXPECT_TRUE(tool.IsToolCursorVisible());
  EXPECT_EQ(tool.ImageWindowMasterViewport(), viewport);
  EXPECT_EQ(tool.ImageWindowActiveViewport(), viewport);
  EXPECT_TRUE(SameCursor(viewport->cursor(), "HandOpen.png", -1));

  // While another tool is the local one, this tool's cursor is hidden and that one's shown.
  MoveTool local;
  EXPECT_FALSE(local.IsToolCursorVisible());
  window->SetGuideTool(&local);
  EXPECT_TRUE(local.IsToolCursorVisible());
  EXPECT_FALSE(tool.IsToolCursorVisible());
  window->SetGuideTool(nullptr);
  EXPECT_TRUE(tool.IsToolCursorVisible());
  EXPECT_FALSE(local.IsToolCursorVisible());

  window->SetTool(nullptr);
  EXPECT_EQ(tool.GetImageWindow(), nullptr);
  EXPECT_EQ(viewport->cursor().shape(), Qt::CrossCursor);
}

// Snapping through a connected window: a snap in which no axis is caught takes away the
// accumulated wheel shift of both axes and shifts nothing.
TEST_F(MoveToolGLTest, ASnapThatCatchesNothingDropsTheShift)
{
  struct SnappingTool : AbstractTool
  {
    void UpdateCursor(eCursorUpdateMode) override {}
    void Caught(int x, int y) { m_snapIndicator = PointT<int>(x, y); }
  } snapping;
  window->SetTool(&snapping);
  EXPECT_TRUE(snapping.CanSnap()); // the image's bounds; (10, 20) is too far from them to be caught
  snapping.Caught(1, 1);
  snapping.CreateSnapShift(240, false);
  snapping.CreateSnapShift(-120, true);
  ASSERT_EQ(snapping.SnapShift(), PointT<double>(-1, 2));
  EXPECT_EQ(snapping.SnapToGuides(PointT<double>(10, 20)), PointT<double>(0, 0));
  EXPECT_EQ(snapping.SnapIndicator(), PointT<int>(0, 0));
  EXPECT_EQ(snapping.SnapShift(), PointT<double>(0, 0));
  window->SetTool(nullptr);
}

} // namespace
