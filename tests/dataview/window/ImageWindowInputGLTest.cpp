// Real input through the test X server: xdotool moves the pointer, presses buttons, turns the
// wheel and types, and the image window routes what the server delivers to the recording tool,
// under the application object that catches a release delivered elsewhere.
#include "common/RealPointer.h"
#include "dataview/RecordingTool.h"
#include "dataview/ToolWindowFixture.h"
#include "style/Grabs.h"

#include "dataview/tools/EyeDropperTool.h"
#include "dataview/window/ImageWindowLayout.h"
#include "services/platform/MouseReleaseCatch.h"

#include <QRegularExpression>

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::RecordingTool;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

class ImageWindowInputGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    if (!Nurvo::Test::xdotoolInstalled())
      GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
    ToolWindowFixture::SetUp();
    if (HasFatalFailure())
      return;
    window->move(0, 0);
    window->raise();
    window->SetTool(&tool);
    Settle(200);
  }
  void TearDown() override
  {
    if (window)
      Xdo({"mouseup", "1"});
    ToolWindowFixture::TearDown();
  }
  static void Xdo(const QStringList& arguments) { Nurvo::Test::xdo(arguments); }
  // Moves the real pointer over a point of the master viewport.
  void PointerTo(const QPoint& p, QWidget* over = nullptr)
  {
    Nurvo::Test::pointerTo((over ? over : viewport)->mapToGlobal(p));
  }
  // Waits until the tool's log holds `n` lines of `kind`.
  bool WaitFor(const QString& kind, int n)
  {
    return QTest::qWaitFor([&] { return tool.Of(kind).size() >= n; }, 3000);
  }

  RecordingTool tool;
  EyeDropperTool dropper;
};

TEST_F(ImageWindowInputGLTest, PointerButtonsWheelAndKeysArriveInOrder)
{
  PointerTo(QPoint(200, 150));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.Of("enter").isEmpty() || !tool.Of("move").isEmpty(); }, 3000));
  tool.log.clear();
  Xdo({"mousedown", "1"});
  ASSERT_TRUE(WaitFor("press", 1));
  PointerTo(QPoint(230, 160));
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(WaitFor("release", 1));
  Xdo({"click", "5"}); // one notch towards the user
  ASSERT_TRUE(WaitFor("wheel", 1));
  Xdo({"keydown", "shift"});
  Xdo({"key", "a"});
  Xdo({"keyup", "shift"});
  ASSERT_TRUE(WaitFor("keyrelease", 2));

  QStringList seen;
  for (const QString& line : tool.log)
    if (line.startsWith(QLatin1String("press")) || line.startsWith(QLatin1String("release"))
        || line.startsWith(QLatin1String("wheel")) || line.startsWith(QLatin1String("key"))
        || (line.startsWith(QLatin1String("move")) && line.contains(QLatin1String("b=1"))))
      seen << line;
  ASSERT_GE(seen.size(), 7) << qPrintable(tool.log.join('\n'));
  EXPECT_EQ(seen[0], QStringLiteral("press 200,150 b=1 m=0x0 btn=1"));
  EXPECT_EQ(seen[1], QStringLiteral("move 230,160 b=1 m=0x0"));
  EXPECT_EQ(seen[2], QStringLiteral("release 230,160 b=0 m=0x0 btn=1"));
  EXPECT_EQ(seen[3], QStringLiteral("wheel 230,160 b=0 m=0x0 d=-120"));
  EXPECT_TRUE(seen[4].startsWith(QLatin1String("keypress 0x1000020"))) << qPrintable(seen[4]);
  EXPECT_EQ(seen[5], QStringLiteral("keypress 0x41 m=0x2000000"));
  EXPECT_TRUE(seen[6].startsWith(QLatin1String("keyrelease 0x41 m=0x2000000"))) << qPrintable(seen[6]);
  // The wheel turn moved the view 20 screen pixels down: the tool did not consume it.
  EXPECT_NEAR(window->ImagePivot().y, 520, 1.0);
}

TEST_F(ImageWindowInputGLTest, SpaceHandsARealDragToTheHand)
{
  PointerTo(QPoint(300, 300));
  Settle(100);
  tool.log.clear();
  const PointT<double> pivot = window->ImagePivot();
  Xdo({"keydown", "space"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsLocalTool(); }, 3000));
  Xdo({"mousedown", "1"});
  for (int x = 290; x >= 250; x -= 10)
    PointerTo(QPoint(x, 300));
  Xdo({"mouseup", "1"});
  Xdo({"keyup", "space"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsLocalTool(); }, 3000));
  Settle(100);
  EXPECT_NEAR(window->ImagePivot().x, pivot.x + 50, 1.0);
  EXPECT_TRUE(tool.Of("press").isEmpty());
  EXPECT_TRUE(tool.Of("keypress").isEmpty());
  EXPECT_EQ(window->CursorCounterB(), 1);
}

TEST_F(ImageWindowInputGLTest, TheTabShownUnderAHeldButtonReturnsOnAReleaseElsewhere)
{
  window->SetSplitMode(SplitTabs, SplitAlongX);
  window->SlaveViewport()->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
  window->SetMouseAutoSwitchTabs(true);
  Settle(200);
  QWidget elsewhere;
  elsewhere.setGeometry(1000, 700, 200, 200);
  elsewhere.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
  PointerTo(QPoint(200, 200));
  Settle(100);
  tool.log.clear();
  Xdo({"mousedown", "1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TabSwitchState() == 1; }, 3000));
  EXPECT_EQ(window->SplitTabbedIndex(), SplitSlave);
  EXPECT_TRUE(Nurvo::Platform::MouseReleaseCatch::isArmed());
  // The button comes up over another window.
  PointerTo(QPoint(100, 100), &elsewhere);
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TabSwitchState() == 0; }, 3000));
  EXPECT_EQ(window->SplitTabbedIndex(), SplitMaster);
  EXPECT_TRUE(viewport->isVisible());
  EXPECT_TRUE(tool.Of("release").isEmpty());
  // The application object swallowed the release and replayed it through the window.
  EXPECT_FALSE(Nurvo::Platform::MouseReleaseCatch::isArmed());
  window->SlaveViewport()->DisconnectAll();
}

// A window closed while its tab switch awaits the release takes the catch with it: the release
// that comes later reaches nothing.
TEST_F(ImageWindowInputGLTest, AWindowClosedDuringATabSwitchLeavesNoCatchBehind)
{
  window->SetSplitMode(SplitTabs, SplitAlongX);
  window->SlaveViewport()->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
  window->SetMouseAutoSwitchTabs(true);
  Settle(200);
  PointerTo(QPoint(200, 200));
  Settle(100);
  Xdo({"mousedown", "1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TabSwitchState() == 1; }, 3000));
  ASSERT_TRUE(Nurvo::Platform::MouseReleaseCatch::isArmed());
  window->SetTool(nullptr);
  window->SlaveViewport()->DisconnectAll();
  viewport->DisconnectAll();
  viewport = nullptr;
  window.reset();
  EXPECT_FALSE(Nurvo::Platform::MouseReleaseCatch::isArmed());
  Xdo({"mouseup", "1"});
  Settle(100);
}

// The eyedropper with point types on, driven by the real keyboard and pointer: Shift held shows
// the add cursor, Alt the subtract cursor, neither the base type's; a press reports the type
// held; the cursor read back from the viewport is the picture of that type.
TEST_F(ImageWindowInputGLTest, EyedropperModifierKeysSwitchItsCursorAndPointType)
{
  dropper.SetDataSource(&pyramid->level(pyramid->baseLevel()));
  window->SetTool(&dropper);
  dropper.SetPointTypesOn(true);
  PointerTo(QPoint(200, 150));
  Settle(100);
  QSignalSpy types(&dropper, &EyeDropperTool::pointTypeChanged);
  std::vector<int> reported; // the types of pointSelected
  QObject::connect(&dropper, &EyeDropperTool::pointSelected, [&](PointT<int>, int type) { reported.push_back(type); });
  const char* const pictures[] = {"EyeDrop_32x32.png", "EyeDropAdd_32x32.png", "EyeDropSub_32x32.png"};
  const auto shows = [&](int type) {
    const QCursor shown = viewport->cursor();
    const QCursor expected = DataStorage::LoadResourceCursor(pictures[type], 2, 15);
    return shown.shape() == Qt::BitmapCursor && shown.hotSpot() == expected.hotSpot()
           && shown.pixmap().toImage() == expected.pixmap().toImage();
  };
  struct Step
  {
    const char* what;
    int base;            // the base point type set before the keys
    QStringList keys;    // xdotool words, in order
    int type;            // the type and cursor after them
    bool click;          // then a click, which reports that type
  };
  const Step steps[] = {
      {"nothing held: pick", 0, {}, 0, true},
      {"Shift held: add", 0, {"keydown", "shift"}, 1, true},
      {"Shift let go: pick again", 0, {"keyup", "shift"}, 0, false},
      {"Alt held: subtract", 0, {"keydown", "alt"}, 2, true},
      {"Alt let go", 0, {"keyup", "alt"}, 0, false},
      {"base subtract, nothing held", 2, {}, 2, false},
      {"base subtract, Shift held: add", 2, {"keydown", "shift"}, 1, true},
      {"base subtract, Shift let go", 2, {"keyup", "shift"}, 2, true},
  };
  QPoint clickAt(200, 150);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (dropper.BasePointType() != s.base)
      dropper.SetBasePointType(s.base);
    if (!s.keys.isEmpty())
      Xdo(s.keys);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropper.PointType() == s.type; }, 3000))
        << "type " << dropper.PointType();
    EXPECT_TRUE(shows(s.type));
    if (s.click) {
      // Each click somewhere else, so that two in a row are no double click.
      clickAt += QPoint(20, 0);
      PointerTo(clickAt);
      const size_t before = reported.size();
      Xdo({"click", "1"});
      ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() > before; }, 3000));
      EXPECT_EQ(reported.back(), s.type);
      EXPECT_TRUE(shows(s.type)) << "the release keeps the type held";
    }
    Nurvo::Test::keepGrab(viewport->cursor().pixmap().toImage(),
                          QStringLiteral("eyedropper-cursor-%1").arg(QString::fromLatin1(s.what).replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("-"))));
  }
  EXPECT_FALSE(types.isEmpty());
  // Off again: the pick cursor whatever is held.
  Xdo({"keydown", "shift"});
  dropper.SetPointTypesOn(false);
  EXPECT_EQ(dropper.PointType(), 0);
  EXPECT_TRUE(shows(0));
  Xdo({"keyup", "shift"});
  window->SetTool(&tool);
}

} // namespace
