// The image window's splits on the test X server: where the layout puts viewports, tabs, scroll
// bars, corner and divider in every mode, direction and swap; the joined picture read back across
// the divider; the side-by-side view of a smaller image; the divider's drag, menu and double
// click; the contexts a split releases; and the signals a split change sends.
#include "dataview/RecordingTool.h"
#include "dataview/ToolWindowFixture.h"
#include "style/Grabs.h"

#include "dataview/window/ImageWindowLayout.h"
#include "dataview/window/MultiViewport.h"
#include "gui/NurvoStyledPushBTab.h"

#include <QMenu>
#include <QScrollBar>
#include <QTimer>

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::RecordingTool;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

// Drives a real image window through its split modes and checks what reaches the screen and the
// listeners. Many tests enter a mode with Split, which also gives the slave viewport an image, let
// the event loop run in Settle, then read geometry, grabbed frames, contexts or recorded signals.
// Where a test looks at signals before any Settle, it asserts that they are sent at once or still
// held back, so a wait added there would change what is checked.
class ImageWindowSplitGLTest : public ToolWindowFixture
{
protected:
  // The slave is connected to slaveImage by raw pointer, so it must let go before reset() destroys
  // the image. The base tear-down comes last because window is used here first.
  void TearDown() override
  {
    if (window && window->SlaveViewport())
      window->SlaveViewport()->DisconnectAll();
    slaveImage.reset();
    ToolWindowFixture::TearDown();
  }
  ImageWindowLayout& Layout() { return *window->Layout(); }
  MultiViewport& MV() { return *window->GetMultiViewport(); }
  // Enters `mode` and shows `image` (the master's when null) in the slave.
  void Split(eSplitMode mode, eSplitDirection direction = SplitAlongX, DataStorage::DataPyramid* image = nullptr)
  {
    window->SetSplitMode(mode, direction);
    GPU::FastViewport* slave = window->SlaveViewport();
    ASSERT_NE(slave, nullptr);
    if (!slave->IsConnected(image ? image : pyramid.get()))
      slave->Connect(image ? image : pyramid.get(), {}, DataView::MainPlane, 1.0f);
    Settle(150);
  }
  // Grabs until two frames in a row are identical, so that a picture still changing is not judged.
  // After 60 grabs without such a pair the last one is returned as it is.
  static QImage FrameOf(GPU::FastViewport* v)
  {
    QImage last;
    for (int i = 0; i < 60; ++i) {
      QImage f = v->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
      if (f == last)
        return f;
      last = f;
    }
    return last;
  }

  std::unique_ptr<DataStorage::DataPyramid> slaveImage;
};

TEST_F(ImageWindowSplitGLTest, GeometryOfEveryModeDirectionAndSwap)
{
  const int vw = Layout().VertScroll()->sizeHint().width();
  const int hh = Layout().HorzScroll()->sizeHint().height();
  for (int mode : {0, 1, 2, 3})
    for (int direction : {0, 1})
      for (bool swapped : {false, true}) {
        SCOPED_TRACE(QStringLiteral("mode %1 direction %2 swapped %3").arg(mode).arg(direction).arg(swapped).toStdString());
        window->SetSplitMode(eSplitMode(mode), eSplitDirection(direction));
        window->SetSplitSwapped(swapped);
        Settle(30);
        const QRect all = window->rect();
        // The tab row takes its height from the left tab, the slave's unless swapped. In the other
        // modes it is 0, so the same formulas serve with and without tabs.
        const int tabH = mode == 1 ? Layout().Tab(swapped ? SplitMaster : SplitSlave)->sizeHint().height() : 0;
        // Scroll bars on the right and bottom inside a 1-pixel margin, the corner between them.
        EXPECT_EQ(Layout().VertScroll()->geometry(), QRect(all.right() - vw, all.top() + 1 + tabH, vw,
                                                            all.height() - 2 - tabH - hh));
        EXPECT_EQ(Layout().HorzScroll()->geometry(), QRect(1, all.bottom() - hh, all.width() - 2 - vw, hh));
        EXPECT_EQ(Layout().Corner()->geometry(), QRect(all.right() - vw, all.bottom() - hh, vw, hh));
        // The margin on both sides, the scroll bar and one more pixel before the bar come off: a
        // window 400 wide with a 15-pixel bar leaves 400 - 2 - 15 - 1 = 382.
        const QRect area(1, 1 + tabH, all.width() - 2 - vw - 1, all.height() - 2 - tabH - hh - 1);
        // Tabs only in mode 1: "Before" (index 1) on the left unless swapped.
        EXPECT_EQ(Layout().Tab(SplitMaster)->isVisible(), mode == 1);
        EXPECT_EQ(Layout().SplitterLine()->isVisible(), mode >= 2);
        if (mode == 1) {
          const QRect left = Layout().Tab(swapped ? SplitMaster : SplitSlave)->geometry();
          const QRect right = Layout().Tab(swapped ? SplitSlave : SplitMaster)->geometry();
          // The tabs' own fixed height may cut the row the layout gives them.
          EXPECT_EQ(QRect(left.left(), left.top(), left.width(), 1), QRect(0, 0, all.width() / 2, 1));
          EXPECT_EQ(QRect(right.left(), right.top(), right.width(), 1),
                    QRect(all.width() / 2, 0, all.width() - all.width() / 2, 1));
          EXPECT_LE(left.height(), tabH);
        }
        // Without a divider one viewport fills the whole area, so the direction has no effect and
        // the pane checks below are skipped.
        if (mode <= 1) {
          EXPECT_EQ(window->ActiveViewport()->geometry(), area);
          continue;
        }
        const bool alongX = direction == 0;
        GPU::FastViewport* first = swapped ? window->MasterViewport() : window->SlaveViewport();
        GPU::FastViewport* second = swapped ? window->SlaveViewport() : window->MasterViewport();
        // Only mode 2 uses the adjustable factor; mode 3 stays at one half.
        const double f = mode == 2 ? MV().DivideFactor() : 0.5;
        const int extent = (alongX ? area.width() : area.height()) - 3;
        // The factor is the master's share, so the first pane gets it only when swapped. The
        // divider's three pixels come off before sharing, and halves round up: an extent of 379 at
        // 0.5 gives floor(189.5 + 0.5) = 190, which leaves 189 for the second pane.
        const int d = int(std::floor((swapped ? f : 1 - f) * extent + 0.5));
        const QRect line = Layout().SplitterLine()->geometry();
        if (alongX) {
          EXPECT_EQ(first->geometry(), QRect(area.left(), area.top(), d, area.height()));
          EXPECT_EQ(line, QRect(area.left() + d, area.top(), 3, area.height()));
          EXPECT_EQ(second->geometry(), QRect(area.left() + d + 3, area.top(), area.width() - d - 3, area.height()));
        } else {
          EXPECT_EQ(first->geometry(), QRect(area.left(), area.top(), area.width(), d));
          EXPECT_EQ(line, QRect(area.left(), area.top() + d, area.width(), 3));
          EXPECT_EQ(second->geometry(), QRect(area.left(), area.top() + d + 3, area.width(), area.height() - d - 3));
        }
        Nurvo::Test::keepGrab(window->grab().toImage(),
                              QStringLiteral("imagewindow-mode%1-dir%2-swap%3").arg(mode).arg(direction).arg(swapped));
      }
}

TEST_F(ImageWindowSplitGLTest, ANarrowWindowSplitsItsWidthAsStated)
{
  // 400 pixels wide with a 15-pixel scroll bar: area 382, E = 379, D = 190.
  Layout().VertScroll()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 15px; }"));
  ASSERT_EQ(Layout().VertScroll()->sizeHint().width(), 15);
  window->resize(400, 400);
  window->SetSplitMode(SplitSideBySide, SplitAlongX);
  Settle(50);
  EXPECT_EQ(window->SlaveViewport()->width(), 190);
  EXPECT_EQ(Layout().SplitterLine()->width(), 3);
  EXPECT_EQ(window->MasterViewport()->width(), 189);
  // right() is the last pixel inside: the slave covers 1 to 190, the divider 191 to 193, and the
  // master starts at 194, four further on.
  EXPECT_EQ(window->MasterViewport()->geometry().left(), window->SlaveViewport()->geometry().right() + 4);
}

TEST_F(ImageWindowSplitGLTest, JoinedPictureContinuesAcrossTheDivider)
{
  Split(SplitJoined);
  // At zoom 1 one screen pixel is one image pixel, which is why neighbouring columns below must
  // differ by exactly 1.
  window->SetImagePivotZoom({500, 500}, 1, false);
  Settle(150);
  for (bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "not swapped");
    const QRect lineBefore = Layout().SplitterLine()->geometry();
    window->SetSplitSwapped(swapped);
    Settle(150);
    // Swapping keeps the divider in place.
    EXPECT_EQ(Layout().SplitterLine()->geometry(), lineBefore);
    GPU::FastViewport* left = swapped ? window->MasterViewport() : window->SlaveViewport();
    GPU::FastViewport* right = swapped ? window->SlaveViewport() : window->MasterViewport();
    const QImage l = FrameOf(left);
    const QImage r = FrameOf(right);
    Nurvo::Test::keepGrab(l, QStringLiteral("imagewindow-joined-left-swap%1").arg(swapped));
    Nurvo::Test::keepGrab(r, QStringLiteral("imagewindow-joined-right-swap%1").arg(swapped));
    const int row = l.height() / 2;
    // Every screen column shows the next image column, from the left pane's first to the right
    // pane's last: nothing repeated, nothing missing at the divider.
    std::vector<int> columns;
    for (int x = 0; x < l.width(); ++x)
      columns.push_back(int(std::lround(Decode(l.pixel(x, row)).x)));
    for (int x = 0; x < r.width(); ++x)
      columns.push_back(int(std::lround(Decode(r.pixel(x, row)).x)));
    ASSERT_EQ(int(columns.size()), l.width() + r.width());
    // The panes together must be narrower than the image; otherwise some pixels would show no
    // image column and the run could not be unbroken.
    EXPECT_LT(l.width() + r.width(), kImageSize); // wider than both panes
    int gaps = 0;
    // A repeated column (difference 0) and a skipped one (difference 2) both count. The right
    // pane's columns directly follow the left's, so the pair at index l.width() tests the step
    // across the divider.
    for (size_t i = 1; i < columns.size(); ++i)
      gaps += columns[i] != columns[i - 1] + 1;
    EXPECT_EQ(gaps, 0) << "divider between " << columns[size_t(l.width()) - 1] << " and "
                       << columns[size_t(l.width())];
  }
}

TEST_F(ImageWindowSplitGLTest, SideBySideShowsASmallerImageAtTheSameSize)
{
  window->resize(800, 300);
  Settle();
  slaveImage = MakeImage(viewport->MonitorProfile());
  // Half the master's width and height: the same picture at half the pixels.
  auto half = std::make_unique<DataStorage::DataPyramid>(DataStorage::PixelFormat::qrgbaFormat(),
                                                         SizeT<int>(kImageSize / 2, kImageSize / 2),
                                                         viewport->MonitorProfile());
  slaveImage = std::move(half);
  Split(SplitSideBySide, SplitAlongX, slaveImage.get());
  window->SetImagePivotZoom({400, 300}, 0.5, false);
  Settle(150);
  GPU::FastViewport* slave = window->SlaveViewport();
  EXPECT_DOUBLE_EQ(slave->ImageScale().x, 1.0);
  EXPECT_DOUBLE_EQ(slave->ImageScale().y, 1.0);
  // The pivot as the slave keeps it: within its whole-pixel placement of (200, 150).
  EXPECT_NEAR(slave->View().Pivot().x, 200, 0.5);
  EXPECT_NEAR(slave->View().Pivot().y, 150, 0.5);
}

// Listeners must hear one base-image and one move signal per switch, even with the slave's
// connection falling in the counted stretch. The counts are read before Settle, so they cover what
// is sent during the calls themselves.
TEST_F(ImageWindowSplitGLTest, ModeSwitchSendsOneBaseImageAndOneMove)
{
  QSignalSpy base(&MV(), SIGNAL(SetBaseImage()));
  int movedCount = 0;
  QObject::connect(&MV(), &MultiViewport::ViewportMoved, [&](const DPoint&) { ++movedCount; });
  QSignalSpy modes(window.get(), SIGNAL(SplitModeChanged(int)));
  // Each entry differs from the one before, so each step is a real change and adds one mode
  // signal. Joined comes twice, to be entered from tabs and from single.
  for (eSplitMode mode : {SplitTabs, SplitJoined, SplitSideBySide, SplitSingle, SplitJoined}) {
    SCOPED_TRACE(int(mode));
    base.clear();
    movedCount = 0;
    window->SetSplitMode(mode, SplitAlongX);
    if (window->SlaveViewport() && !window->SlaveViewport()->IsConnected(pyramid.get()))
      window->SlaveViewport()->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
    EXPECT_EQ(base.count(), 1);
    EXPECT_EQ(movedCount, 1);
    Settle(50);
    base.clear();
  }
  EXPECT_EQ(modes.count(), 5);
}

TEST_F(ImageWindowSplitGLTest, ABurstOfChangesInAJoinedSplitEndsInOneSynchronisation)
{
  Split(SplitJoined);
  std::vector<std::string> order;
  QObject::connect(&MV(), &MultiViewport::ImageZoomed, [&](double) { order.push_back("zoomed"); });
  QObject::connect(&MV(), &MultiViewport::ViewportMoved, [&](const DPoint&) { order.push_back("moved"); });
  QSignalSpy slaveZoomed(window->SlaveViewport(), SIGNAL(ImageZoomed(double)));
  QSignalSpy deferred(window.get(), SIGNAL(DefferedUpdate()));
  MV().SetImageZoom(1.5);
  MV().SetImageZoom(2);
  MV().SetImagePivot({450, 450});
  EXPECT_TRUE(order.empty()); // held until the event loop's next pass
  ASSERT_TRUE(QTest::qWaitFor([&] { return !order.empty(); }, 2000));
  Settle(50);
  EXPECT_EQ(order, (std::vector<std::string>{"zoomed", "moved"}));
  EXPECT_EQ(slaveZoomed.count(), 1);
  EXPECT_DOUBLE_EQ(window->SlaveViewport()->ImageZoom(), 2);
}

// Both panes change before the event loop runs. The master's pending change wins although the
// slave's came later, so the 600 is discarded and a single move with the master's pivot goes out.
TEST_F(ImageWindowSplitGLTest, ASlaveChangeWhileAMasterChangeIsPendingKeepsTheMaster)
{
  Split(SplitSideBySide);
  GPU::FastViewport* master = window->MasterViewport();
  GPU::FastViewport* slave = window->SlaveViewport();
  std::vector<DPoint> sentPivots;
  QObject::connect(&MV(), &MultiViewport::ViewportMoved, [&](const DPoint& p) { sentPivots.push_back(p); });
  master->SetImagePivot({420, 460}, true);
  slave->SetImagePivot({600, 600}, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sentPivots.empty(); }, 2000));
  Settle(30);
  ASSERT_EQ(sentPivots.size(), 1u);
  const DPoint sent = sentPivots[0];
  // The signal must carry the master's own pivot to 1e-9; the looser 0.5 below allows for placing
  // an image on whole pixels.
  EXPECT_NEAR(sent.x, master->View().Pivot().x, 1e-9);
  // The slave follows the master, not the other way round.
  EXPECT_NEAR(slave->View().Pivot().x, master->View().Pivot().x, 0.5);
  EXPECT_NEAR(master->View().Pivot().x, 420, 0.5);
}

TEST_F(ImageWindowSplitGLTest, UnderThePropagationLockOnlyTheSchemePasses)
{
  Split(SplitSideBySide);
  std::vector<DPoint> moved;
  QObject::connect(&MV(), &MultiViewport::ViewportMoved, [&](const DPoint& p) { moved.push_back(p); });
  QSignalSpy zoomed(&MV(), SIGNAL(ImageZoomed(double)));
  QSignalSpy scheme(&MV(), SIGNAL(EffectSchemeChanged(int)));
  MV().LockSignalPropagation();
  window->MasterViewport()->SetImagePivotScale({300, 300}, {2, 2}, false);
  window->MasterViewport()->SetBgrColor(QColor(10, 200, 30));
  // The settling happens inside the lock, so changes deferred to the event loop come due while it
  // still holds.
  Settle(50);
  MV().UnlockSignalPropagation();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(zoomed.count(), 0);
  EXPECT_DOUBLE_EQ(window->SlaveViewport()->ImageZoom(), 1); // not synchronised
  ASSERT_EQ(scheme.count(), 1);
  EXPECT_EQ(window->SlaveViewport()->BgrColor(), QColor(10, 200, 30));
  // Modes 0 and 1 pass a signal at once with the viewport's own argument.
  window->SetSplitMode(SplitSingle, SplitAlongX);
  // The mode change sends a move of its own, which must not count for the pivot change below.
  moved.clear();
  window->MasterViewport()->SetImagePivot({350, 350}, true);
  // Checked with no wait in between, since outside the two-pane modes the signal is not deferred.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_NEAR(moved[0].x, window->MasterViewport()->View().Pivot().x, 1e-9);
}

// A context is released when a mode change hides its pane but kept when only the tab changes, so
// the slave's is null after entering the tabs and survives the later switch back to the master.
TEST_F(ImageWindowSplitGLTest, TabsKeepBothContextsAndLeavingASplitReleasesTheHiddenOne)
{
  Split(SplitJoined);
  GPU::FastViewport* slave = window->SlaveViewport();
  GPU::FastViewport* master = window->MasterViewport();
  ASSERT_NE(slave->Context(), nullptr);
  ASSERT_NE(master->Context(), nullptr);
  window->SetSplitMode(SplitTabs, SplitAlongX); // tab 0: the master shows
  Settle(50);
  EXPECT_TRUE(master->isVisible());
  EXPECT_FALSE(slave->isVisible());
  EXPECT_EQ(slave->Context(), nullptr);
  window->SetSplitTabbedIndex(SplitSlave, true);
  Settle(50);
  EXPECT_TRUE(slave->isVisible());
  EXPECT_NE(slave->Context(), nullptr); // initialised again when shown
  EXPECT_TRUE(slave->IsValidGPU());
  EXPECT_NE(master->Context(), nullptr); // a tab switch keeps the hidden one's
  window->SetSplitTabbedIndex(SplitMaster, true);
  Settle(50);
  EXPECT_NE(slave->Context(), nullptr);
  EXPECT_NE(master->Context(), nullptr);
}

TEST_F(ImageWindowSplitGLTest, DividerDragsWithinLimitsAndOffersItsMenu)
{
  Split(SplitJoined);
  QFrame* line = Layout().SplitterLine();
  const QPoint grab(1, line->height() / 2);
  struct Case
  {
    const char* name;
    int toX; // window x of the drop
    double factor;
  };
  const RectT<int> area = Layout().ViewportArea();
  const int extent = area.width() - 3;
  // The share is held between 0.1 and 0.9 however far the drop overshoots. The factor is that of
  // the master, here the right pane, so it shrinks as the drop moves right. For 30 % the added 1
  // cancels the grab point's offset: the slave gets 0.3 of the extent and the master keeps 0.7.
  const Case cases[] = {
    {"beyond the left end", -500, 0.9},
    {"beyond the right end", 5000, 0.1},
    {"at 30 %", area.x0 + 1 + int(0.3 * extent), 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::mousePress(line, Qt::LeftButton, Qt::NoModifier, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(line->mapFrom(window.get(), QPoint(c.toX, 10))),
                     QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &move);
    // The window position is mapped again because the move may have shifted the divider, and
    // mapFrom depends on where it is now.
    QTest::mouseRelease(line, Qt::LeftButton, Qt::NoModifier, line->mapFrom(window.get(), QPoint(c.toX, 10)));
    EXPECT_NEAR(MV().DivideFactor(), c.factor, 0.002);
  }
  // A double click gives half and half.
  QTest::mouseDClick(line, Qt::LeftButton, Qt::NoModifier, grab);
  EXPECT_DOUBLE_EQ(MV().DivideFactor(), 0.5);
  // A change of a millionth is none: the panes stay where they are.
  const QRect slaveBefore = window->SlaveViewport()->geometry();
  // The difference is 0.0000001, yet the comparison with 0.5 is far tighter, so storing the new
  // value would fail it.
  Layout().SetDivideFactor(0.5000001);
  EXPECT_DOUBLE_EQ(MV().DivideFactor(), 0.5);
  EXPECT_EQ(window->SlaveViewport()->geometry(), slaveBefore);

  // The right button opens the menu of five proportions; 33 % gives 0.33.
  QStringList offered;
  // The timer is set before the press because the checks after the press count on it returning
  // only once the menu has closed; the callback has to run while the press is still being handled.
  QTimer::singleShot(200, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
      return;
    for (QAction* a : menu->actions())
      offered << a->text();
    Nurvo::Test::keepGrab(menu->grab().toImage(), QStringLiteral("imagewindow-divider-menu"));
    menu->actions().at(1)->trigger();
    // Triggering an action from code does not close the menu, so it is closed here to let the
    // press return.
    menu->close();
  });
  QTest::mousePress(line, Qt::RightButton, Qt::NoModifier, grab);
  EXPECT_EQ(offered, (QStringList{"25%", "33%", "50%", "66%", "75%"}));
  EXPECT_DOUBLE_EQ(MV().DivideFactor(), 0.33);
  QTest::mouseRelease(line, Qt::RightButton, Qt::NoModifier, grab);
}

} // namespace
