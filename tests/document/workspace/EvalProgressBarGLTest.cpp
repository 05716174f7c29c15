// The progress panel hosted by a real image window on the test X server: it shows over the
// OpenGL viewport, keeps polling its record there and its button still cancels.
#include "dataview/ToolWindowFixture.h"
#include "document/workspace/EvalProgressBar.h"
#include "style/Grabs.h"

#include "datastorage/pixel/ProgressData.h"
#include "dataview/window/ImageWindowLayout.h"

#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

using Nurvo::DataStorage::ProgressData;
using Nurvo::DataView::Test::ToolWindowFixture;
using Nurvo::Detail::RectT;
using Nurvo::Document::EvalProgressBar;

namespace {

class EvalProgressBarGLTest : public ToolWindowFixture
{
};

TEST_F(EvalProgressBarGLTest, HostedByTheImageWindowItShowsOverTheViewport)
{
  ProgressData progress;
  progress.setEstimate(4);
  progress.addDone(2);
  EvalProgressBar panel(&progress, nullptr);
  QProgressBar* bar = panel.findChild<QProgressBar*>(QStringLiteral("progressBar"));
  QPushButton* cancel = panel.findChild<QPushButton*>(QStringLiteral("buttonCancel"));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(cancel, nullptr);

  window->SetProgressWidget(&panel, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible(); }, 2000));
  EXPECT_EQ(bar->value(), 500);
  Settle(200);

  // The panel lies within the viewport's area of the window.
  const RectT<int> area = window->Layout()->ViewportArea();
  const QRect areaRect(area.x0, area.y0, area.width(), area.height());
  const QRect panelRect(panel.mapTo(window.get(), QPoint(0, 0)), panel.size());
  EXPECT_TRUE(areaRect.intersects(panelRect)) << "panel outside the viewport area";
  EXPECT_TRUE(cancel->isVisible());

  // On the screen the cancel button is what shows there, not the image below it.
  QScreen* screen = QGuiApplication::primaryScreen();
  const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  Nurvo::Test::keepGrab(shot, QStringLiteral("eval-progress-bar-over-viewport"));
  const QImage own = cancel->grab().toImage().convertToFormat(QImage::Format_RGB32);
  Nurvo::Test::keepGrab(panel.grab().toImage(), QStringLiteral("eval-progress-bar-hosted"));
  const QPoint origin = cancel->mapToGlobal(QPoint(0, 0));
  int same = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x)
      same += shot.pixel(origin + QPoint(x, y)) == own.pixel(x, y);
  EXPECT_EQ(same, own.width() * own.height());

  // Polling goes on while hosted, and a click on the button reaches the owner.
  progress.addDone(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 750; }, 1000));
  QSignalSpy canceled(&panel, SIGNAL(Canceled()));
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(canceled.count(), 1);

  window->SetProgressWidget(nullptr, 0);
  EXPECT_FALSE(panel.isVisible());
  // Taken off the window, it polls no more.
  progress.addDone(1);
  QTest::qWait(200);
  EXPECT_EQ(bar->value(), 750);
}

} // namespace
