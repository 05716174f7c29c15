// The tool base in a real split image window on the test X server: the viewport the tool works in
// follows its connection and its choice of the slave viewport, and the window hands it the
// presses of that viewport only.
#include "dataview/ToolWindowFixture.h"

#include "app/tools/MyAbstractTool.h"

#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::ToolWindowFixture;

namespace {

class PressLogTool : public MyAbstractTool
{
public:
  void UpdateCursor(eCursorUpdateMode) override {}
  void OnMousePress(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>, Qt::MouseButton,
                    bool& handled, unsigned long, const TabletInfo*) override
  {
    handled = true;
    pressedIn.push_back(GetImageWindow()->ActiveViewport());
  }
  std::vector<GPU::FastViewport*> pressedIn;
};

class MyAbstractToolGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    ToolWindowFixture::SetUp();
    window->SetSplitMode(SplitSideBySide, SplitAlongX);
    slave = window->SlaveViewport();
    ASSERT_NE(slave, nullptr);
    slave->Connect(pyramid.get(), {}, DataView::MainPlane, 1.0f);
    Settle(150);
  }
  void TearDown() override
  {
    if (window && window->SlaveViewport())
      window->SlaveViewport()->DisconnectAll();
    ToolWindowFixture::TearDown();
  }
  GPU::FastViewport* slave = nullptr;
};

TEST_F(MyAbstractToolGLTest, SupportViewportFollowsConnectionAndChoice)
{
  for (bool useSlave : {false, true}) {
    SCOPED_TRACE(useSlave);
    PressLogTool tool;
    tool.useSlaveViewport = useSlave;
    GPU::FastViewport* own = useSlave ? slave : viewport;
    EXPECT_EQ(tool.supportViewport(), nullptr);

    window->SetTool(&tool);
    EXPECT_EQ(tool.supportViewport(), own);
    EXPECT_EQ(int(tool.ServedViewports()), useSlave ? 2 : 1);
    for (GPU::FastViewport* v : {viewport, slave}) {
      // The pointer enters a viewport before it clicks there: the window's active viewport follows.
      QEnterEvent enter(QPointF(v->rect().center()), QPointF(v->rect().center()),
                        QPointF(v->mapToGlobal(v->rect().center())));
      QApplication::sendEvent(v, &enter);
      QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->rect().center());
    }
    EXPECT_EQ(tool.pressedIn, std::vector<GPU::FastViewport*>{own});

    window->SetTool(nullptr);
    EXPECT_EQ(tool.supportViewport(), nullptr);
  }
}

} // namespace
