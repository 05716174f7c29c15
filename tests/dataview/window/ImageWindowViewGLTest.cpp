// The image window's view plumbing on the test X server: deferred updates coalesced by count and
// order, the 500 ms rule after a resize, unchanged views that notify nobody; scroll bars in
// hundredths of a pixel that never loop back; the temporary switch of tabs under a held button;
// the progress widget above the GPU viewport.
#include "dataview/RecordingTool.h"
#include "dataview/ToolWindowFixture.h"
#include "common/MessageCapture.h"
#include "style/Grabs.h"

#include "dataview/window/ImageWindowLayout.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::RecordingTool;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

class ImageWindowViewGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    ToolWindowFixture::SetUp();
    if (HasFatalFailure())
      return;
    window->SetTool(&tool);
    Settle(200); // the set-up's own deferred update is through
    tool.log.clear();
  }
  ImageWindowLayout& Layout() { return *window->Layout(); }

  RecordingTool tool;
};

TEST_F(ImageWindowViewGLTest, ViewCommandsCoalesceIntoOneDeferredUpdate)
{
  QSignalSpy deferred(window.get(), SIGNAL(DefferedUpdate()));
  window->SetImageZoom(2);
  window->Fit2Viewport(false);
  ASSERT_TRUE(deferred.wait(2000));
  Settle(200);
  EXPECT_EQ(deferred.count(), 1);
  EXPECT_EQ(tool.Of("deferred").size(), 1);
  // The same view again notifies nobody.
  window->SetImagePivot(window->ImagePivot());
  EXPECT_FALSE(deferred.wait(300));
  EXPECT_EQ(tool.Of("deferred").size(), 1);
}

TEST_F(ImageWindowViewGLTest, AResizeWaitsHalfASecondUnlessAShorterRequestReplacesIt)
{
  QSignalSpy deferred(window.get(), SIGNAL(DefferedUpdate()));
  QElapsedTimer clock;
  clock.start();
  window->resize(700, 500);
  ASSERT_TRUE(deferred.wait(3000));
  // Never sooner than the half second (a loaded machine only makes it later).
  EXPECT_GE(clock.elapsed(), 450);
  EXPECT_EQ(deferred.count(), 1);

  // A view command after a resize replaces the long wait: one update for both, and no second
  // one when the half second would have run out.
  deferred.clear();
  window->resize(760, 560);
  Settle(20);
  window->SetImageZoom(1.5);
  ASSERT_TRUE(deferred.wait(3000));
  EXPECT_FALSE(deferred.wait(800));
  EXPECT_EQ(deferred.count(), 1);
}

TEST_F(ImageWindowViewGLTest, ScrollBarsWorkInHundredthsAndNeverLoopBack)
{
  QScrollBar* h = Layout().HorzScroll();
  QScrollBar* v = Layout().VertScroll();
  QSignalSpy hChanged(h, SIGNAL(valueChanged(int)));
  window->SetImagePivotZoom({500, 400}, 2, false);
  Settle();
  EXPECT_EQ(hChanged.count(), 0); // set with its signals blocked
  const int w = viewport->width();
  const int ht = viewport->height();
  EXPECT_EQ(h->maximum(), 2000 * 100 - 100 * w);
  EXPECT_EQ(v->maximum(), 2000 * 100 - 100 * ht);
  EXPECT_EQ(h->pageStep(), 100 * w);
  EXPECT_EQ(h->singleStep(), 200);
  // The slider's position is the image origin's distance left of the view, in hundredths.
  const PointT<double> origin = window->Image2Viewport(PointT<double>(0, 0));
  EXPECT_EQ(h->value(), int(std::lround(-origin.x * 100)));
  EXPECT_EQ(v->value(), int(std::lround(-origin.y * 100)));

  // A slider drag moves the view at once but asks for its update once, on release.
  QSignalSpy deferred(window.get(), SIGNAL(DefferedUpdate()));
  h->setSliderDown(true);
  for (int step = 1; step <= 5; ++step)
    h->setSliderPosition(h->value() + 1000);
  Settle(250);
  EXPECT_EQ(deferred.count(), 0);
  // Pivot = (slider / 100 + half the view) / scale: the view's centre in image pixels.
  EXPECT_NEAR(window->ImagePivot().x, (h->value() / 100.0 + w * 0.5) / 2, 0.5);
  h->setSliderDown(false);
  ASSERT_TRUE(deferred.wait(2000));
  Settle(200);
  EXPECT_EQ(deferred.count(), 1);

  // Without an image both ranges are 0..0.
  viewport->DisconnectAll();
  Settle();
  EXPECT_EQ(h->maximum(), 0);
  EXPECT_EQ(v->maximum(), 0);
  EXPECT_EQ(h->minimum(), 0);
}

TEST_F(ImageWindowViewGLTest, AHeldLeftButtonShowsTheOtherTabUntilItsRelease)
{
  window->SetSplitMode(SplitTabs, SplitAlongX);
  window->SlaveViewport()->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
  window->SetMouseAutoSwitchTabs(true);
  Settle();
  // The double click is judged by the window's clock, stepped here by hand.
  unsigned long now = 100000;
  window->SetEventClock([&now] { return now; });
  QSignalSpy tabs(window.get(), SIGNAL(SplitTabbedIndexChanged(int)));
  const QPoint p(200, 200);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, p);
  EXPECT_EQ(window->SplitTabbedIndex(), SplitSlave);
  EXPECT_TRUE(window->SlaveViewport()->isVisible());
  EXPECT_FALSE(viewport->isVisible());
  EXPECT_EQ(window->TabSwitchState(), 1);
  Nurvo::Test::keepGrab(window->grab().toImage(), QStringLiteral("imagewindow-tab-switch-held"));
  // Wheel turns are swallowed meanwhile.
  const PointT<double> pivot = window->ImagePivot();
  QWheelEvent wheel(QPointF(p), QPointF(window->SlaveViewport()->mapToGlobal(p)), QPoint(), QPoint(0, -120),
                    Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window->SlaveViewport(), &wheel);
  EXPECT_EQ(window->ImagePivot().y, pivot.y);
  QTest::mouseRelease(window->SlaveViewport(), Qt::LeftButton, Qt::NoModifier, p);
  EXPECT_EQ(window->SplitTabbedIndex(), SplitMaster);
  EXPECT_TRUE(viewport->isVisible());
  EXPECT_EQ(window->TabSwitchState(), 0);
  EXPECT_EQ(tabs.count(), 2);
  // The tool saw the press (it did not take it) but not the release that ended the switch.
  EXPECT_EQ(tool.Of("press").size(), 1);
  EXPECT_TRUE(tool.Of("release").isEmpty());

  // A second press within the double-click interval reaches the tool as a double click.
  tool.log.clear();
  now += (unsigned long)QApplication::doubleClickInterval() - 1;
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, p);
  EXPECT_EQ(tool.Of("dblclick").size(), 1);
  EXPECT_TRUE(tool.Of("press").isEmpty());
  EXPECT_EQ(window->TabSwitchState(), 0);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, p);

  // A press the tool consumes switches nothing.
  now += (unsigned long)QApplication::doubleClickInterval() + 1;
  tool.consume = [](const QString& kind) { return kind == QLatin1String("press"); };
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, p);
  EXPECT_EQ(window->SplitTabbedIndex(), SplitMaster);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, p);
  window->SetEventClock({});
  window->SlaveViewport()->DisconnectAll();
}

// Paints itself in one colour whatever palette it is given.
class ProgressProbe : public QWidget
{
public:
  ProgressProbe() { resize(150, 10); }
  QSize sizeHint() const override { return QSize(150, 10); }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 0, 255)); }
};

TEST_F(ImageWindowViewGLTest, ProgressWidgetAppearsAboveTheViewport)
{
  ProgressProbe probe;
  window->SetProgressWidget(&probe, 0);
  QWidget* host = Layout().ProgressHost();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->isVisible() && probe.isVisible(); }, 2000));
  Settle(200);
  const RectT<int> area = Layout().ViewportArea();
  EXPECT_EQ(host->geometry().topLeft(), QPoint(area.x0, area.y0));
  EXPECT_GE(host->width(), 200);
  EXPECT_GE(host->height(), 24);
  EXPECT_EQ(host->width(), std::max(200, area.width()));
  // Seen on the screen over the OpenGL picture.
  QScreen* screen = QGuiApplication::primaryScreen();
  const QImage shot = screen->grabWindow(0).toImage();
  Nurvo::Test::keepGrab(shot, QStringLiteral("imagewindow-progress-screen"));
  const QPoint inside = host->mapToGlobal(QPoint(100, 12));
  EXPECT_EQ(QColor(shot.pixel(inside)), QColor(255, 0, 255));
  window->SetProgressWidget(nullptr, 0);
  EXPECT_FALSE(probe.isVisible());
}

TEST_F(ImageWindowViewGLTest, AProgressWidgetWithAForeignLayoutIsRefused)
{
  // A widget with a layout of its own is taken.
  QWidget owned;
  auto* ownLayout = new QVBoxLayout(&owned);
  ownLayout->addWidget(new QWidget);
  {
    Nurvo::Test::MessageCapture capture;
    window->SetProgressWidget(&owned, 10000);
    EXPECT_EQ(window->ProgressWidget(), &owned);
    EXPECT_TRUE(capture.Messages().isEmpty());
  }
  // One whose layout answers to another widget is refused.
  QWidget other;
  QWidget* child = new QWidget(&other);
  auto* stray = new QVBoxLayout;
  child->setLayout(stray);
  stray->setParent(&other);
  ASSERT_EQ(child->layout(), stray);
  ASSERT_EQ(stray->parentWidget(), &other);
  {
    Nurvo::Test::MessageCapture capture;
    window->SetProgressWidget(child, 0);
    EXPECT_EQ(window->ProgressWidget(), nullptr);
    EXPECT_TRUE(capture.Contains(QStringLiteral("ProgressWidget has parent layout\n")));
  }
  window->SetProgressWidget(nullptr, 0);
}

} // namespace
