// The guide and set-origin tools driven by real events in a shown window, installed as a ruler
// or the ruler corner installs them: where a guide lands (Shift grid, Control, snapping to the
// image's edges but never to guides), the hooks' order, drops that add nothing, the drawn guide
// read back, and the origin set by a drop.
#include "dataview/tools/GuideTool.h"

#include "dataview/ToolWindowFixture.h"
#include "style/Grabs.h"

#include "dataview/aids/Assistant.h"
#include "dataview/aids/Ruler.h"
#include "dataview/tools/SetOriginTool.h"
#include "gpu/decorations/Decoration.h"

#include <string>

namespace Nurvo::DataView::Test {

namespace {
namespace GuideToolGLTestFile {

// Records the hooks; the work space's subclass brings the undo steps.
struct RecordingGuideTool : GuideTool
{
  void SaveGuideline(const Guideline& g) override
  {
    hooks.push_back("save");
    GuideTool::SaveGuideline(g);
  }
  void BeginTransaction() override { hooks.push_back("begin"); }
  void Commit() override { hooks.push_back("commit"); }
  void Rollback() override { hooks.push_back("rollback"); }
  std::vector<std::string> hooks;
};

class GuideToolGLTest : public ToolWindowFixture
{
protected:
  Assistant& assistant() { return *window->GetAssistantRW(); }

  // As a press on a ruler of `orientation` does before it forwards the press.
  void StartFromRuler(int orientation)
  {
    assistant().SetGuideTool(&tool);
    assistant().SetGuideOrient(orientation);
    window->SetGuideTool(&tool);
  }

  double ImageY(const QPoint& m) const { return viewport->Viewport2Image(PointT<double>(m.x(), m.y())).y; }

  RecordingGuideTool tool;
};

TEST_F(GuideToolGLTest, AHorizontalGuideLandsWhereItIsDropped)
{
  struct Case
  {
    const char* name;
    PointT<double> pivot;
    double imageY;             // where the pointer is dropped
    Qt::KeyboardModifiers modifiers;
    double expect;             // NaN: the unsnapped image y under the pointer
  };
  const double raw = std::nan("");
  const Case cases[] = {
    {"plain", {500, 500}, 250.5, Qt::NoModifier, raw},
    {"Shift: 10-pixel grid", {500, 140}, 137.6, Qt::ShiftModifier, 130},
    {"Shift above the image", {500, 0}, -3.2, Qt::ShiftModifier, 0},
    {"snaps to the image's top edge", {500, 0}, 3.4, Qt::NoModifier, 0},
    {"Control: no snapping", {500, 0}, 3.4, Qt::ControlModifier, raw},
    {"never to another guide", {500, 500}, 402.3, Qt::NoModifier, raw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assistant().SetGuidelines({{400, Qt::Horizontal}});
    SetView(c.pivot, 1);
    StartFromRuler(Qt::Horizontal);
    tool.hooks.clear();
    const QPoint m = ViewportPoint({300, c.imageY});
    Press(m - QPoint(0, 40), c.modifiers);
    Move(m - QPoint(0, 20), Qt::LeftButton, c.modifiers);
    Move(m, Qt::LeftButton, c.modifiers);
    if (c.modifiers & Qt::ControlModifier) {
      EXPECT_FALSE(assistant().SnapHighlightDecoration()->IsVisible());
    }
    Release(m, c.modifiers);
    const std::vector<std::string> hooks = {"begin", "save", "commit"};
    EXPECT_EQ(tool.hooks, hooks);
    ASSERT_EQ(assistant().GetGuidelines().size(), 2u);
    const Guideline g = assistant().GetGuidelines().back();
    EXPECT_EQ(g.orientation, int(Qt::Horizontal));
    EXPECT_DOUBLE_EQ(g.position, std::isnan(c.expect) ? ImageY(m) : c.expect);
    EXPECT_EQ(tool.GetImageWindow(), nullptr) << "the tool leaves at the release";
    EXPECT_TRUE(assistant().GuidelinesEnabled());
  }
}

TEST(GuidelinesScheme, DefaultsToSolidCyan)
{
  const GuidelinesScheme scheme;
  EXPECT_EQ(scheme.colour, QColor(0, 255, 255, 255));
  EXPECT_EQ(scheme.style, 0x1FFFFu);
}

TEST_F(GuideToolGLTest, TheDraggedGuideIsDrawnAsTheGuidelinesSchemeSays)
{
  GuidelinesScheme scheme;
  scheme.colour = Qt::red;
  scheme.style = 0;
  assistant().GetSchemeGuidelines(scheme);
  EXPECT_EQ(scheme.colour, GuidelinesScheme().colour);
  EXPECT_EQ(scheme.style, GuidelinesScheme().style);

  assistant().SetGuidelines({});
  StartFromRuler(Qt::Horizontal);
  const QPoint m = ViewportPoint({300, 250});
  Press(m + QPoint(0, 30));
  // Control: no snapping, so the line lies one pixel above the pointer.
  Move(m, Qt::LeftButton, Qt::ControlModifier);
  const QImage f = Frame();
  Nurvo::Test::keepGrab(f, QStringLiteral("GuideToolDragging"));
  // The scheme's colour along the whole row: a solid line.
  int other = 0;
  for (int x = 0; x < f.width(); ++x)
    if (f.pixel(x, m.y() - 1) != scheme.colour.rgb() && other++ == 0)
      ADD_FAILURE() << "column " << x << " shows " << std::hex << f.pixel(x, m.y() - 1);
  EXPECT_EQ(other, 0);
  EXPECT_NE(f.pixel(100, m.y()), scheme.colour.rgb()) << "the row of the pointer keeps the image";
  QTest::keyPress(viewport, Qt::Key_Escape);
  Release(m);
}

TEST_F(GuideToolGLTest, DropsThatAddNothingRollBack)
{
  assistant().SetGuidelines({});
  ASSERT_FALSE(assistant().GuidelinesEnabled());
  StartFromRuler(Qt::Horizontal);
  const QPoint m = ViewportPoint({300, 250.5});
  Drag(m + QPoint(0, 30), m);
  EXPECT_EQ(assistant().GetGuidelines().size(), 1u);
  // The first guide shows the guides; it is drawn one pixel before its position.
  ASSERT_TRUE(assistant().GuidelinesEnabled());
  const QImage f = Frame();
  Nurvo::Test::keepGrab(f, QStringLiteral("GuideToolDropped"));
  const int row = int(std::lround(window->Image2Viewport(PointT<double>(0, assistant().GetGuidelines()[0].position)).y)) - 1;
  EXPECT_EQ(f.pixel(100, row) & 0xFFFFFF, 0x00FFFFu);

  struct Case
  {
    const char* name;
    bool escape;
    QPoint drop;
  };
  const Case cases[] = {
    {"back over the ruler", false, QPoint(m.x(), -5)},
    {"an exact duplicate", false, m},
    {"Escape, then the release", true, ViewportPoint({300, 300.5})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFromRuler(Qt::Horizontal);
    tool.hooks.clear();
    Press(c.drop + QPoint(0, 30));
    Move(c.drop);
    if (c.escape) {
      QTest::keyPress(viewport, Qt::Key_Escape);
      EXPECT_EQ(tool.GetImageWindow(), nullptr);
    }
    Release(c.drop);
    const std::vector<std::string> hooks = {"begin", "rollback"};
    EXPECT_EQ(tool.hooks, hooks);
    EXPECT_EQ(assistant().GetGuidelines().size(), 1u);
  }
}

TEST_F(GuideToolGLTest, SnapModesFollowTheRuler)
{
  struct Case
  {
    int orientation;
    int mode;
  };
  const Case cases[] = {{Qt::Horizontal, 455}, {Qt::Vertical, 711}, {0, 199}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    StartFromRuler(c.orientation);
    EXPECT_EQ(int(tool.GetSnapMode()), c.mode);
    window->SetGuideTool(nullptr);
  }
}

TEST_F(GuideToolGLTest, TheOriginIsSetByADropInsideTheViewport)
{
  SetOriginTool origin(&assistant());
  // At 50 % the whole image shows with a margin, so points left of it lie inside the viewport.
  SetView({500, 500}, 0.5);
  struct Case
  {
    const char* name;
    QPoint drop;
    PointT<int> expect;
  };
  const QPoint inside = ViewportPoint({-2.7, 20.2});
  const PointT<double> p = viewport->Viewport2Image(PointT<double>(inside.x(), inside.y()));
  ASSERT_LT(p.x, -1) << "left of the image";
  const Case cases[] = {
    // Each coordinate plus 0.5, truncated toward zero (so -2.7 would give -2).
    {"inside, left of the image", inside, {int(std::trunc(p.x + 0.5)), int(std::trunc(p.y + 0.5))}},
    {"outside the viewport", QPoint(-3, -3), {-7, -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assistant().SetOrigin({-7, -7});
    window->SetGuideTool(&origin);
    Drag(inside + QPoint(30, 30), c.drop, Qt::ControlModifier);
    EXPECT_EQ(assistant().GetOrigin(), c.expect);
    EXPECT_EQ(origin.GetImageWindow(), nullptr);
  }
}

}  // namespace GuideToolGLTestFile
} // namespace
} // namespace Nurvo::DataView::Test
