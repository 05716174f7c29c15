// The tool base without a window: the per-id tables of names, icons and description keys the main
// window labels its tools with, the viewports served, the base parameter map, the cursor
// updates every tool inherits on enter and leave, and who owns a tool's property panel.
#include "app/tools/MyAbstractTool.h"

#include "app/tools/BrushTool.h"
#include "app/tools/ShapeSelectionTool.h"
#include "gui/docking/RollupBox.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Nurvo;

namespace {

class CursorLogTool : public MyAbstractTool
{
public:
  void UpdateCursor(DataView::eCursorUpdateMode mode) override { cursorModes.push_back(int(mode)); }
  std::vector<int> cursorModes;
};

struct ToolRow
{
  int id;
  const char* context;
  const char* name;
  const char* icon;
  const char* desc; // null: the tool has no description
};

// The main window's tools.
const ToolRow kTools[] = {
    {1, "PluginUIClass", "Quick Selection", "tools/smart_brush", nullptr},
    {2, "PluginUIClass", "Select Eraser", "tools/erase", nullptr},
    {3, "UndoRedo", "Rectangle Selection", "tools/rectangle_selection", "HINT_RectangleSelectionTool"},
    {4, "UndoRedo", "Ellipse Selection", "tools/ellipse_selection", "HINT_EllipseSelectionTool"},
    {5, "UndoRedo", "Freelines Selection", "tools/freelines_selection", "HINT_FreelinesSelectionTool"},
    {6, "UndoRedo", "Polylines Selection", "tools/polylines_selection", "HINT_PolylinesSelectionTool"},
    {7, "PluginUIClass", "Restore Brush", "tools/history_brush", nullptr},
};

void Label(MyAbstractTool& tool, const ToolRow& row)
{
  tool.setName(row.id, row.context, row.name);
  tool.setIconName(row.id, row.icon);
  if (row.desc)
    tool.setDescText(row.id, row.desc);
}

void ExpectLabels(const MyAbstractTool& tool, const char* context, const char* name, const char* icon,
                  const char* desc)
{
  EXPECT_EQ(std::string(tool.NameContext()), context);
  EXPECT_EQ(std::string(tool.NameText()), name);
  EXPECT_EQ(std::string(tool.IconName()), icon);
  EXPECT_EQ(std::string(tool.DescText()), desc);
}

TEST(MyAbstractToolTest, EachToolIdReadsItsOwnRowAndAnUnknownIdReadsEmptyTexts)
{
  // Once with a tool per row, as the main window does, and once with every row on one object.
  CursorLogTool shared;
  for (const ToolRow& row : kTools)
    Label(shared, row);
  for (const ToolRow& row : kTools) {
    SCOPED_TRACE(row.name);
    CursorLogTool own;
    own.toolId = row.id;
    Label(own, row);
    ExpectLabels(own, row.context, row.name, row.icon, row.desc ? row.desc : "");
    shared.toolId = row.id;
    ExpectLabels(shared, row.context, row.name, row.icon, row.desc ? row.desc : "");
  }
  for (int id : {0, 8, -1}) {
    SCOPED_TRACE(id);
    shared.toolId = id;
    ExpectLabels(shared, "", "", "", "");
  }
  CursorLogTool blank;
  ExpectLabels(blank, "", "", "", "");
}

TEST(MyAbstractToolTest, RelabellingReplacesOnlyThatIdsEntry)
{
  CursorLogTool tool;
  for (const ToolRow& row : kTools)
    Label(tool, row);
  tool.setName(3, "Tools", "Box");
  tool.setIconName(4, "tools/other");
  tool.setDescText(5, "HINT_Other");

  struct Case
  {
    int id;
    const char* context;
    const char* name;
    const char* icon;
    const char* desc;
  } cases[] = {
      {3, "Tools", "Box", "tools/rectangle_selection", "HINT_RectangleSelectionTool"},
      {4, "UndoRedo", "Ellipse Selection", "tools/other", "HINT_EllipseSelectionTool"},
      {5, "UndoRedo", "Freelines Selection", "tools/freelines_selection", "HINT_Other"},
      {2, "PluginUIClass", "Select Eraser", "tools/erase", ""},
      {6, "UndoRedo", "Polylines Selection", "tools/polylines_selection", "HINT_PolylinesSelectionTool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    tool.toolId = c.id;
    ExpectLabels(tool, c.context, c.name, c.icon, c.desc);
  }
}

TEST(MyAbstractToolTest, BaseParametersAreEmptyAndIgnored)
{
  CursorLogTool tool;
  std::map<QString, QVariant> params{{QStringLiteral("penSize"), 12}, {QStringLiteral("x"), QStringLiteral("y")}};
  tool.getToolParameters(params);
  EXPECT_TRUE(params.empty());

  tool.setToolParameters({{QStringLiteral("penSize"), 40}, {QStringLiteral("maxSize"), QVariant()}});
  tool.getToolParameters(params);
  EXPECT_TRUE(params.empty());
  EXPECT_EQ(tool.MakePropertyUI(), nullptr);
}

TEST(MyAbstractToolTest, ServedViewportsAndSupportViewportWithoutWindow)
{
  for (bool slave : {false, true}) {
    SCOPED_TRACE(slave);
    CursorLogTool tool;
    tool.useSlaveViewport = slave;
    EXPECT_EQ(int(tool.ServedViewports()), slave ? 2 : 1);
    EXPECT_EQ(tool.supportViewport(), nullptr);
    EXPECT_FALSE(tool.CanSnap());
  }
}

TEST(MyAbstractToolTest, EnterAndLeaveUpdateTheCursor)
{
  CursorLogTool tool;
  tool.OnEnterEvent({3, 4});
  tool.OnLeaveEvent({3, 4});
  tool.OnEnterEvent({0, 0});
  EXPECT_EQ(tool.cursorModes, (std::vector<int>{0, 2, 0}));
}

// A panel that no box holds belongs to its tool and goes with it at once: the tool's owner may
// be the last thing to run before the application ends, with no event loop to delete it later.
// A panel a box holds goes with the box.
TEST(MyAbstractToolTest, APanelNoBoxHoldsGoesWithItsTool)
{
  enum History { Made, ShownThenGivenBack, HeldByTheBox };
  struct Case
  {
    const char* what;
    std::function<std::unique_ptr<MyAbstractTool>()> make;
    // How the panel is made: the main window makes the shape tools' panels with their maps.
    std::function<QWidget*(MyAbstractTool&)> panelOf;
    History history;
  };
  const auto rectangle = [] { return std::unique_ptr<MyAbstractTool>(new RectangleSelectionTool); };
  const auto ellipse = [] { return std::unique_ptr<MyAbstractTool>(new EllipseSelectionTool); };
  const auto brush = [] { return std::unique_ptr<MyAbstractTool>(new BrushTool(nullptr)); };
  const auto byMap = [](MyAbstractTool& tool) {
    tool.setToolParameters({{QStringLiteral("CreateMode"), 1}, {QStringLiteral("Feather"), 0}});
    return tool.MakePropertyUI();
  };
  const auto byRequest = [](MyAbstractTool& tool) { return tool.MakePropertyUI(); };
  const Case cases[] = {
      {"shape panel made by the parameter map, never shown", rectangle, byMap, Made},
      {"shape panel shown in the box, then another tool's shown", ellipse, byMap, ShownThenGivenBack},
      {"shape panel in the box when the tool goes", ellipse, byMap, HeldByTheBox},
      {"brush panel made, never shown", brush, byRequest, Made},
      {"brush panel shown in the box, then another tool's shown", brush, byRequest, ShownThenGivenBack},
      {"brush panel in the box when the tool goes", brush, byRequest, HeldByTheBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = std::make_unique<GUI::RollupBox>(nullptr);
    std::unique_ptr<MyAbstractTool> tool = c.make();
    const QPointer<QWidget> panel = c.panelOf(*tool);
    ASSERT_FALSE(panel.isNull());
    if (c.history != Made)
      box->setContent(panel, false);
    if (c.history == ShownThenGivenBack)
      box->setContent(new QWidget, false);
    tool.reset();
    EXPECT_EQ(panel.isNull(), c.history != HeldByTheBox);
    box.reset();
    EXPECT_TRUE(panel.isNull());
  }
}

} // namespace
