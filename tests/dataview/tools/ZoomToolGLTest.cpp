// The zoom tool in a real image window on the test X server, driven by mouse and key events
// that the window routes to it: the zoom steps of clicks, the image point kept under the
// pointer (read back from the frame), the rubber band and its fit, and the modifier keys.
#include "dataview/ToolWindowFixture.h"
#include "style/Grabs.h"

#include "dataview/tools/ZoomTool.h"
#include "gpu/decorations/Decoration.h"

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

class ZoomToolGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    ToolWindowFixture::SetUp();
    if (!HasFatalFailure())
      Install(tool);
  }

  ZoomTool tool;
};

TEST_F(ZoomToolGLTest, ClicksWalkTheZoomSteps)
{
  struct Case
  {
    const char* name;
    double start;
    bool zoomOut;
    std::vector<double> steps;
  };
  const Case cases[] = {
      {"in from 1", 1.0, false, {1.25, 1.5, 1.75, 2, 3, 4}},
      {"out from 1", 1.0, true, {0.66, 0.5, 0.33}},
      {"a step within 0.001 is skipped", 0.9995, false, {1.25}},
      {"in at the limit", 64, false, {64}},
      {"out at the limit", 0.01, true, {0.01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetView({500, 500}, c.start);
    if (c.zoomOut)
      QTest::keyPress(viewport, Qt::Key_Alt);
    for (double expected : c.steps) {
      Click(centre, c.zoomOut ? Qt::AltModifier : Qt::NoModifier);
      EXPECT_DOUBLE_EQ(window->ImageZoom(), expected);
    }
    if (c.zoomOut)
      QTest::keyRelease(viewport, Qt::Key_Alt);
    EXPECT_FALSE(tool.IsZoomOut());
  }
}

TEST_F(ZoomToolGLTest, ClickKeepsTheImagePointUnderThePointer)
{
  // An even-sized viewport has its centre on a pixel corner, so pivots of whole screen pixels
  // stand exactly as asked.
  window->resize(window->width() + viewport->width() % 2, window->height() + viewport->height() % 2);
  Settle();
  ASSERT_EQ(viewport->width() % 2 + viewport->height() % 2, 0);
  SetView({500, 500}, 1);
  ASSERT_EQ(window->ImagePivot(), PointT<double>(500, 500));
  const QPoint p = ViewportPoint({600, 500});
  ASSERT_EQ(window->Viewport2Image(PointT<double>(p.x(), p.y())), PointT<double>(600, 500));
  const PointT<double> before = Decode(Frame().pixel(p));
  ASSERT_NEAR(before.x, 600, 0.5);
  ASSERT_NEAR(before.y, 500, 0.5);

  Click(p);
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 1.25);
  EXPECT_EQ(window->ImagePivot(), PointT<double>(520, 500));
  const QImage after = Frame();
  Nurvo::Test::keepGrab(after, QStringLiteral("zoomtool-click-1.25"));
  const PointT<double> under = Decode(after.pixel(p));
  // Within one screen pixel, which is 0.8 image pixels at 1.25.
  EXPECT_LE(std::abs(under.x - before.x) * 1.25, 1.0);
  EXPECT_LE(std::abs(under.y - before.y) * 1.25, 1.0);
}

TEST_F(ZoomToolGLTest, AtTheLimitsAClickAsksForNoUpdate)
{
  // The view is changed behind the window's back, so any deferred update requested would find
  // it changed and be emitted.
  for (const auto& [zoom, out] : {std::pair(64.0, false), std::pair(0.01, true)}) {
    SCOPED_TRACE(zoom);
    SetView({500, 500}, zoom);
    viewport->SetImagePivot({480, 470}, false);
    Settle();
    const PointT<double> pivot = window->ImagePivot();
    QSignalSpy updates(window.get(), SIGNAL(DefferedUpdate()));
    if (out)
      QTest::keyPress(viewport, Qt::Key_Alt);
    Click(centre + QPoint(30, 20), out ? Qt::AltModifier : Qt::NoModifier);
    EXPECT_TRUE(SameCursor(viewport->cursor(), "ZoomNone.png", 6));
    if (out)
      QTest::keyRelease(viewport, Qt::Key_Alt);
    EXPECT_DOUBLE_EQ(window->ImageZoom(), zoom);
    EXPECT_EQ(window->ImagePivot(), pivot);
    EXPECT_FALSE(updates.wait(300));
  }
}

TEST_F(ZoomToolGLTest, CursorsFollowTheZoomLimitsAndKeys)
{
  struct Case
  {
    double zoom;
    Qt::Key key; // held while looking; Qt::Key_unknown for none
    const char* file;
    int hot;
  };
  const Case cases[] = {
      {1, Qt::Key_unknown, "ZoomIn.png", 6},     {64, Qt::Key_unknown, "ZoomNone.png", 6},
      {0.02, Qt::Key_Alt, "ZoomOut.png", 6},     {0.01, Qt::Key_Alt, "ZoomNone.png", 6},
      {64, Qt::Key_Control, "HandOpen.png", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SCOPED_TRACE(c.zoom);
    SetView({500, 500}, c.zoom);
    if (c.key != Qt::Key_unknown)
      QTest::keyPress(viewport, c.key);
    EXPECT_TRUE(SameCursor(viewport->cursor(), c.file, c.hot));
    if (c.key != Qt::Key_unknown)
      QTest::keyRelease(viewport, c.key);
  }
}

TEST_F(ZoomToolGLTest, ShortDragIsAClickAtTheRelease)
{
  const QPoint from = ViewportPoint({600, 500});
  const QPoint to = from + QPoint(15, 15);
  const PointT<double> ip = window->Viewport2Image(PointT<double>(to.x(), to.y()));
  Drag(from, to);
  EXPECT_FALSE(tool.ZoomRectangle().IsVisible());
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 1.25);
  // The release point's image point stays under it.
  const PointT<double> kept = window->Viewport2Image(PointT<double>(to.x(), to.y()));
  EXPECT_NEAR(kept.x, ip.x, 1 / 1.25);
  EXPECT_NEAR(kept.y, ip.y, 1 / 1.25);
}

// Rubber bands fit the part of them that covers the image, with the zoom rounded to 0.001 and
// kept within 0.01..64.
TEST_F(ZoomToolGLTest, DraggedRectangleIsShownAndFitted)
{
  struct Case
  {
    const char* name;
    PointT<double> pivot;
    double zoom;
    PointT<double> from; // image point under the press
    QPoint drag;         // screen pixels
    RectT<double> fitted; // image rectangle expected to fill the view on one axis
    bool limited;        // the fit exceeds 64
  };
  const Case cases[] = {
      {"25 x 5", {500, 500}, 1, {600, 500}, {25, 5}, {600, 500, 625, 505}, false},
      {"up and left", {500, 500}, 2, {600, 500}, {-60, -24}, {570, 488, 600, 500}, false},
      {"clipped at the right edge", {500, 500}, 0.5, {900, 500}, {100, 10}, {900, 500, 1000, 520}, false},
      {"beyond 64", {500, 500}, 4, {520, 500}, {25, 5}, {520, 500, 526.25, 501.25}, true},
  };
  const double vw = viewport->width(), vh = viewport->height();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetView(c.pivot, c.zoom);
    const QPoint from = ViewportPoint(c.from);
    const QPoint to = from + c.drag;
    const QImage before = Frame();
    Press(from);
    for (int i = 1; i <= 5; ++i)
      Move(from + c.drag * i / 5);
    ASSERT_TRUE(tool.ZoomRectangle().IsVisible());
    EXPECT_EQ(tool.ZoomRectangleViewport(), viewport);

    // The marching ants run along the band's outline (give or take the pixel a line of the
    // outline lands on) and nowhere else: not inside, not around.
    const QImage shown = Frame();
    const int l = std::min(from.x(), to.x()), t = std::min(from.y(), to.y());
    const int r = l + std::abs(c.drag.x()), b = t + std::abs(c.drag.y());
    const auto differs = [&](int x, int y) {
      return shown.rect().contains(x, y) && shown.pixel(x, y) != before.pixel(x, y);
    };
    int outline = 0, changed = 0, elsewhere = 0;
    for (int y = t - 4; y < b + 4; ++y)
      for (int x = l - 4; x < r + 4; ++x) {
        const bool onOutline = ((x >= l && x < r) && (y == t || y == b - 1)) || ((y >= t && y < b) && (x == l || x == r - 1));
        const bool nearOuter = x >= l - 2 && x < r + 2 && y >= t - 2 && y < b + 2;
        const bool nearInner = x >= l + 2 && x < r - 2 && y >= t + 2 && y < b - 2;
        if (onOutline) {
          ++outline;
          changed += differs(x, y) || differs(x + (x == l ? -1 : x == r - 1 ? 1 : 0), y + (y == t ? -1 : y == b - 1 ? 1 : 0));
        } else if (!nearOuter || nearInner) {
          elsewhere += differs(x, y);
        }
      }
    EXPECT_GT(outline, 0);
    EXPECT_GE(changed * 10, outline * 9) << changed << " of " << outline;
    EXPECT_EQ(elsewhere, 0);
    Nurvo::Test::keepGrab(shown, QStringLiteral("zoomtool-rubber-band-%1").arg(&c - cases));

    QSignalSpy updates(window.get(), SIGNAL(DefferedUpdate()));
    Release(to);
    EXPECT_FALSE(tool.ZoomRectangle().IsVisible());
    const double z = window->ImageZoom();
    EXPECT_NEAR(z, std::round(z * 1000) / 1000, 1e-12);
    if (c.limited) {
      EXPECT_DOUBLE_EQ(z, 64);
    } else {
      // The band's edges land within a screen pixel of the table's image rectangle.
      const double fit = std::min(vw / c.fitted.width(), vh / c.fitted.height());
      EXPECT_NEAR(z, fit, 0.05 * fit);
      EXPECT_NEAR(window->ImagePivot().x, (c.fitted.x0 + c.fitted.x1) / 2, 1 / c.zoom);
      EXPECT_NEAR(window->ImagePivot().y, (c.fitted.y0 + c.fitted.y1) / 2, 1 / c.zoom);
    }
    EXPECT_TRUE(updates.wait(500));
  }
}

TEST_F(ZoomToolGLTest, AltZoomsOutAtTheReleaseAndIgnoresTheDrag)
{
  SetView({500, 500}, 2);
  QTest::keyPress(viewport, Qt::Key_Alt);
  EXPECT_TRUE(tool.IsZoomOut());
  const QPoint from = ViewportPoint({600, 500});
  const QPoint to = from + QPoint(60, 40);
  const PointT<double> ip = window->Viewport2Image(PointT<double>(to.x(), to.y()));
  Drag(from, to, Qt::AltModifier);
  EXPECT_FALSE(tool.ZoomRectangle().IsVisible());
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 1.75);
  const PointT<double> kept = window->Viewport2Image(PointT<double>(to.x(), to.y()));
  EXPECT_NEAR(kept.x, ip.x, 1 / 1.75);
  EXPECT_NEAR(kept.y, ip.y, 1 / 1.75);
  QTest::keyRelease(viewport, Qt::Key_Alt);
  EXPECT_FALSE(tool.IsZoomOut());
  Click(centre);
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 2);
}

TEST_F(ZoomToolGLTest, EscapeDropsTheRectangleAndTheRelease)
{
  const QPoint from = ViewportPoint({600, 500});
  const PointT<double> pivot = window->ImagePivot();
  Press(from);
  Move(from + QPoint(20, 10));
  Move(from + QPoint(40, 30));
  ASSERT_TRUE(tool.ZoomRectangle().IsVisible());
  QTest::keyClick(viewport, Qt::Key_Escape);
  EXPECT_FALSE(tool.ZoomRectangle().IsVisible());
  EXPECT_FALSE(tool.IsPressed());
  Release(from + QPoint(40, 30));
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 1);
  EXPECT_EQ(window->ImagePivot(), pivot);
}

// Control makes a temporary hand; released while the button is held, the pan goes on until the
// release.
TEST_F(ZoomToolGLTest, ControlPansUntilTheButtonIsReleased)
{
  SetView({500, 500}, 2);
  QTest::keyPress(viewport, Qt::Key_Control);
  EXPECT_TRUE(SameCursor(viewport->cursor(), "HandOpen.png", -1));
  const PointT<double> start = window->ImagePivot();
  // Each move pans by its own delta; the viewport keeps every pivot within half a screen pixel.
  const auto moved = [&](double dx, double dy) {
    return std::abs(window->ImagePivot().x - start.x - dx) <= 0.5 && std::abs(window->ImagePivot().y - start.y - dy) <= 0.5;
  };
  QSignalSpy updates(window.get(), SIGNAL(DefferedUpdate()));
  Press(centre, Qt::ControlModifier);
  EXPECT_TRUE(SameCursor(viewport->cursor(), "HandClose.png", -1));
  Move(centre + QPoint(-40, -30), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(moved(20, 15));
  QTest::keyRelease(viewport, Qt::Key_Control);
  EXPECT_TRUE(tool.IsPanning());
  Move(centre + QPoint(-60, -30));
  EXPECT_TRUE(moved(30, 15));
  Release(centre + QPoint(-60, -30));
  EXPECT_FALSE(tool.IsPanning());
  EXPECT_FALSE(tool.ZoomRectangle().IsVisible());
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 2);
  EXPECT_TRUE(updates.wait(500));
  EXPECT_TRUE(SameCursor(viewport->cursor(), "ZoomIn.png", 6));
  // The next click zooms again.
  Click(centre);
  EXPECT_DOUBLE_EQ(window->ImageZoom(), 3);
}

} // namespace
