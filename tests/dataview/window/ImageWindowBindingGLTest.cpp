// What the image window binds besides its tool: the navigator it connects its tools to while
// the navigator is shown, the view filter that hears keys the tool leaves, and the split titles
// placed in each pane's outer corner.
#include "dataview/RecordingTool.h"
#include "dataview/ToolWindowFixture.h"

#include "dataview/window/ImageWindowLayout.h"
#include "dataview/navigator/Navigator.h"
#include "gui/NurvoStyledPushBTab.h"

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::RecordingTool;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

// A view filter that writes down its key events and cursor updates.
class RecordingFilter : public AbstractFilter
{
public:
  QStringList log;
  void OnConnectImageWindow(ImageWindow* window) override { m_imageWindow = window; }
  void OnDisconnectImageWindow() override { m_imageWindow = nullptr; }
  void OnConnectNavigator(Navigator* navigator) override { m_navigator = navigator; }
  void OnDisconnectNavigator() override { m_navigator = nullptr; }
  SplitIndexes ServedViewports() const override { return SplitIndexes(3); }
  void UpdateCursor(eCursorUpdateMode mode) override { log << QStringLiteral("cursor %1").arg(int(mode)); }
  void OnSplitModeChanged(eSplitMode) override {}
  void OnSplitTabbedIndexChanged(eSplitIndex) override {}
  void OnDefferedUpdate() override {}
  void OnImageZoom(double) override {}
  void OnViewportMove(const PointT<double>&) override {}
  void OnViewportSize(const SizeT<int>&) override {}
  void OnNavigatorSize(const SizeT<int>&) override {}
  void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier>, bool, bool& handled, unsigned long) override
  {
    log << QStringLiteral("keypress 0x%1").arg(key, 0, 16);
    handled = true;
  }
  void OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier>, bool, bool&, unsigned long) override
  {
    log << QStringLiteral("keyrelease 0x%1").arg(key, 0, 16);
  }
};

class ImageWindowBindingGLTest : public ToolWindowFixture
{
protected:
  void Key(QEvent::Type type, int key)
  {
    QKeyEvent e(type, key, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }
  RecordingTool tool;
};

TEST_F(ImageWindowBindingGLTest, ToolsFollowTheNavigatorsVisibility)
{
  window->SetTool(&tool);
  auto navigator = std::make_unique<Navigator>();
  navigator->resize(200, 150);
  window->SetNavigator(navigator.get());
  EXPECT_EQ(navigator->SyncViewport(), window->GetMultiViewport());
  EXPECT_EQ(tool.GetNavigator(), nullptr); // hidden: not connected
  navigator->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
  EXPECT_EQ(tool.GetNavigator(), navigator.get());
  EXPECT_EQ(tool.NavigatorViewport(), navigator->Viewport());
  navigator->hide();
  EXPECT_EQ(tool.GetNavigator(), nullptr);
  navigator->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
  // A tool installed while the navigator shows is connected to it at once.
  RecordingTool second;
  window->SetTool(&second);
  EXPECT_EQ(tool.GetNavigator(), nullptr);
  EXPECT_EQ(second.GetNavigator(), navigator.get());
  // A destroyed navigator is forgotten.
  navigator.reset();
  EXPECT_EQ(second.GetNavigator(), nullptr);
  EXPECT_EQ(window->GetNavigator(), nullptr);
  window->SetTool(nullptr);
}

TEST_F(ImageWindowBindingGLTest, TheFilterHearsKeysTheToolLeaves)
{
  RecordingFilter filter;
  window->SetFilter(&filter);
  EXPECT_EQ(window->Tool(), nullptr);
  EXPECT_EQ(filter.GetImageWindow(), window.get());
  Key(QEvent::KeyPress, Qt::Key_B);
  EXPECT_EQ(filter.log, QStringList{QStringLiteral("keypress 0x42")});
  // With a tool that takes the key the filter hears nothing.
  window->SetTool(&tool);
  tool.consume = [](const QString& kind) { return kind == QLatin1String("keypress"); };
  filter.log.clear();
  Key(QEvent::KeyPress, Qt::Key_B);
  EXPECT_TRUE(filter.log.isEmpty());
  EXPECT_EQ(tool.Of("keypress").size(), 1);
  // Without a tool the filter's cursor is hidden and shown around a hand episode.
  window->SetTool(nullptr);
  filter.log.clear();
  Key(QEvent::KeyPress, Qt::Key_Space);
  Key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(filter.log, (QStringList{QStringLiteral("cursor 2"), QStringLiteral("cursor 1")}));
  window->SetFilter(nullptr);
  EXPECT_EQ(filter.GetImageWindow(), nullptr);
}

TEST_F(ImageWindowBindingGLTest, SplitTitlesSitInEachPanesOuterCorner)
{
  struct Case
  {
    eSplitDirection direction;
    bool swapped;
    int master;
    int slave;
  };
  const Case cases[] = {
    {SplitAlongX, false, 0x42, 0x41},
    {SplitAlongX, true, 0x41, 0x42},
    {SplitAlongY, false, 0x41, 0x21},
    {SplitAlongY, true, 0x21, 0x41},
  };
  window->SetSplitMode(SplitJoined, SplitAlongX);
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("direction %1 swapped %2").arg(c.direction).arg(c.swapped).toStdString());
    window->SetSplitMode(SplitJoined, c.direction);
    window->SetSplitSwapped(c.swapped);
    TitleScheme m, s;
    window->MasterViewport()->GetTitleScheme(m);
    window->SlaveViewport()->GetTitleScheme(s);
    EXPECT_EQ(m.alignment, c.master);
    EXPECT_EQ(s.alignment, c.slave);
  }
  EXPECT_EQ(window->MasterViewport()->Title(), QStringLiteral("After"));
  EXPECT_EQ(window->SlaveViewport()->Title(), QStringLiteral("Before"));
  // Titles show only in the split modes; an empty title empties tab and pane.
  window->SetSplitTitles(SplitSlave, QString());
  EXPECT_EQ(window->SlaveViewport()->Title(), QString());
  EXPECT_EQ(window->Layout()->Tab(SplitSlave)->text(), QString());
  window->SetSplitMode(SplitTabs, SplitAlongX);
  EXPECT_EQ(window->MasterViewport()->Title(), QString());
  EXPECT_EQ(window->Layout()->Tab(SplitMaster)->text(), QStringLiteral("After"));
}

} // namespace
