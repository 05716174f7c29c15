// The tool interface without a window: the neutral answers of an unconnected tool, the defaults
// every tool inherits, and the wheel's snap-shift accumulation.
#include "dataview/tools/AbstractTool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nurvo::DataView;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;

namespace {

// Exercises the base class's own behaviour through a minimal subclass that is never connected to a
// window. RecordingTool logs cursor requests instead of acting on them, and its setters write the
// inherited snap state directly, so a case can start from any indicator and shift. The cases then
// call the base methods and read the result back through the public getters. An indicator
// component of 1 marks that axis as snapped, and the shift is what wheel turns add to it.
class RecordingTool : public AbstractTool
{
public:
  void UpdateCursor(eCursorUpdateMode mode) override { cursorModes.push_back(mode); }
  void SetIndicator(int x, int y) { m_snapIndicator = PointT<int>(x, y); }
  void SetShift(double x, double y)
  {
    m_snapShiftX = x;
    m_snapShiftY = y;
  }

  std::vector<eCursorUpdateMode> cursorModes;
};

TEST(AbstractToolTest, UnconnectedToolAnswersNeutrally)
{
  RecordingTool tool;
  EXPECT_EQ(tool.GetImageWindow(), nullptr);
  EXPECT_EQ(tool.GetNavigator(), nullptr);
  EXPECT_FALSE(tool.IsToolCursorVisible());
  EXPECT_EQ(tool.ImageWindowMasterViewport(), nullptr);
  EXPECT_EQ(tool.ImageWindowActiveViewport(), nullptr);
  EXPECT_EQ(tool.NavigatorViewport(), nullptr);
  EXPECT_FALSE(tool.CanSnap());

  // Snapping without a window shifts nothing and leaves the accumulated state alone.
  tool.SetIndicator(1, 1);
  tool.SetShift(2, -3);
  // The three calls below cover the overloads for a point, a rectangle and a list of points. The
  // state set above is not zero, so a call that cleared it would be noticed.
  const std::vector<PointT<double>> points{{1, 2}, {3, 4}};
  for (const PointT<double>& shift :
       {tool.SnapToGuides(PointT<double>(10, 10)), tool.SnapToGuides(RectT<double>(0, 0, 5, 5)),
        tool.SnapToGuides(points)}) {
    EXPECT_EQ(shift, PointT<double>(0, 0));
  }
  EXPECT_EQ(tool.SnapShift(), PointT<double>(2, -3));
  EXPECT_EQ(tool.SnapIndicator(), PointT<int>(1, 1));
  tool.EndSnapping(); // nothing to hide, no window to ask
  EXPECT_TRUE(tool.cursorModes.empty());
}

TEST(AbstractToolTest, DefaultsOfEveryTool)
{
  RecordingTool tool;
  EXPECT_EQ(int(tool.ServedViewports()), 1);
  // By default a tool serves the master viewport alone, not the slave and not the unsplit index.
  EXPECT_TRUE(ServesIndex(tool.ServedViewports(), SplitMaster));
  EXPECT_FALSE(ServesIndex(tool.ServedViewports(), SplitSlave));
  EXPECT_FALSE(ServesIndex(tool.ServedViewports(), SplitNone));
  EXPECT_FALSE(tool.AllowLocalToolWhilePressed());
  EXPECT_EQ(int(tool.GetSnapMode()), 15);
  EXPECT_EQ(tool.SnapShift(), PointT<double>(0, 0));
  EXPECT_EQ(tool.SnapIndicator(), PointT<int>(0, 0));

  // Entering shows the tool's cursor where allowed, leaving puts the arrow back.
  tool.OnEnterEvent(PointT<int>(3, 4));
  tool.OnLeaveEvent(PointT<int>(3, 4));
  // The order matters too: one refresh from entering, then one hide from leaving, and nothing
  // else.
  EXPECT_EQ(tool.cursorModes, (std::vector<eCursorUpdateMode>{CursorRefresh, CursorHide}));

  // Unhandled by default: the window's own handling runs.
  bool handled = false;
  // The flag goes in as false and is passed on from call to call, so a handler that set it would
  // show at the end.
  tool.OnMousePress(PointT<int>(1, 1), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, handled, 0, nullptr);
  tool.OnMouseWheel(PointT<int>(1, 1), Qt::NoButton, Qt::NoModifier, 120, Qt::Vertical, handled, 0);
  tool.OnKeyPress(Qt::Key_Escape, Qt::NoModifier, false, handled, 0);
  EXPECT_FALSE(handled);
}

TEST(AbstractToolTest, WheelTurnsShiftTheSnappedAxis)
{
  struct Call
  {
    int delta;
    bool preferX;
  };
  struct Case
  {
    const char* name;
    PointT<int> indicator;
    PointT<double> start;
    std::vector<Call> calls;
    PointT<double> expected;
  };
  // A wheel delta of 120 is worth a shift of 1, and smaller turns count in proportion: 120 and
  // then 60 give 1.5. The sum is held within 5 either way, so five turns of 240 stop at 5 instead
  // of 10, and -4.5 with -360 stops at -5 instead of -7.5. With both axes snapped, preferX chooses
  // x and otherwise y moves.
  const Case cases[] = {
      {"y snapped: preferX does not apply", {0, 1}, {0, 0}, {{240, true}}, {0, 2}},
      {"y snapped: capped at 5", {0, 1}, {0, 0}, {{240, true}, {240, true}, {240, true}, {240, true}, {240, true}},
       {0, 5}},
      {"both snapped, no preference: y only", {1, 1}, {0, 0}, {{-120, false}}, {0, -1}},
      {"both snapped, preferX: x only", {1, 1}, {0, 0}, {{120, true}}, {1, 0}},
      {"x snapped: x moves either way", {1, 0}, {0, 0}, {{120, false}, {60, true}}, {1.5, 0}},
      {"capped at -5", {1, 0}, {-4.5, 0}, {{-360, false}}, {-5, 0}},
      {"nothing snapped: nothing moves", {0, 0}, {1, 1}, {{120, false}, {120, true}}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tool for each case, because the shift accumulates over calls.
    RecordingTool tool;
    tool.SetIndicator(c.indicator.x, c.indicator.y);
    tool.SetShift(c.start.x, c.start.y);
    for (const Call& call : c.calls)
      tool.CreateSnapShift(call.delta, call.preferX);
    EXPECT_DOUBLE_EQ(tool.SnapShift().x, c.expected.x);
    EXPECT_DOUBLE_EQ(tool.SnapShift().y, c.expected.y);
  }
}

TEST(AbstractToolTest, BeginningASnapForgetsTheLastOne)
{
  RecordingTool tool;
  // Both methods must clear the shift and the indicator. The state is set again in each round;
  // otherwise the second method would find it already zero and pass without doing anything.
  for (void (AbstractTool::*reset)() : {&AbstractTool::BeginSnapping, &AbstractTool::ResetSnapShift}) {
    tool.SetIndicator(1, 1);
    tool.SetShift(3, -2);
    (tool.*reset)();
    EXPECT_EQ(tool.SnapShift(), PointT<double>(0, 0));
    EXPECT_EQ(tool.SnapIndicator(), PointT<int>(0, 0));
  }
}

} // namespace
