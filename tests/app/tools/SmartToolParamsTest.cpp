// The quick selection brush's and the eraser's parameters without an image window: defaults per
// tool id, the parameter maps through an INI store as the main window keeps them, the panel's
// controls in step with the values, and the eraser's panel without mode row and Tolerance.
#include "app/tools/SmartTool.h"

#include "gui/params/NurvoParam.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace Nurvo::Test {
namespace {

using Params = std::map<QString, QVariant>;

// The main window's construction: the table's defaults, merged with the stored settings.
std::unique_ptr<SmartTool> makeTool(int id, const Params& stored = {})
{
  auto tool = std::make_unique<SmartTool>();
  tool->toolId = id;
  tool->setName(1, "PluginUIClass", "Quick Selection");
  tool->setName(2, "PluginUIClass", "Select Eraser");
  Params params = id == 1 ? Params{{"maxSize", 200}, {"penSize", 50}, {"mode", 1}, {"lambda", 25}}
                          : Params{{"maxSize", 1000}, {"penSize", 100}};
  for (const auto& [key, value] : stored)
    params[key] = value;
  tool->setToolParameters(params);
  if (id == 2)
    tool->setToolParameters({{"mode", 2}, {"lambda", 0}});
  return tool;
}

// What the main window writes on closing and reads back on starting: every key but "maxSize".
Params throughIni(const SmartTool& tool, const QString& group)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("tools.ini"));
  {
    QSettings out(file, QSettings::IniFormat);
    Params params;
    tool.getToolParameters(params);
    out.beginGroup(QStringLiteral("Tools/") + group);
    for (const auto& [key, value] : params)
      out.setValue(key, value);
  }
  QSettings in(file, QSettings::IniFormat);
  in.beginGroup(QStringLiteral("Tools/") + group);
  Params back;
  for (const QString& key : in.childKeys())
    if (key != QLatin1String("maxSize"))
      back[key] = in.value(key);
  return back;
}

TEST(SmartToolParamsTest, DefaultsAndMapsPerToolId)
{
  struct Case
  {
    int id;
    const char* group;
    Params map; // what getToolParameters gives after construction
    SmartTool::eToolMode defaultMode;
    int defaultLambda;
  };
  const Case cases[] = {
      {1, "Quick Selection", {{"maxSize", 200}, {"penSize", 50}, {"mode", 1}, {"lambda", 25}}, SmartTool::Add, 25},
      {2, "Select Eraser", {{"maxSize", 1000}, {"penSize", 100}}, SmartTool::Subtract, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    auto tool = makeTool(c.id);
    Params got;
    tool->getToolParameters(got);
    EXPECT_EQ(got, c.map);

    // Changed values survive the store; "maxSize" keeps the code's value.
    tool->setPenSize(37);
    tool->setLambda(60);
    tool->setMode(SmartTool::Replace);
    tool->setMaxSize(150);
    auto reopened = makeTool(c.id, throughIni(*tool, QString::fromLatin1(c.group)));
    EXPECT_EQ(reopened->PenSize(), 37);
    EXPECT_EQ(reopened->MaxSize(), c.id == 1 ? 200 : 1000);
    EXPECT_EQ(reopened->Lambda(), c.id == 1 ? 60 : 0);
    EXPECT_EQ(reopened->Mode(), c.id == 1 ? SmartTool::Replace : SmartTool::Subtract);

    QMetaObject::invokeMethod(reopened.get(), "setDefaults");
    EXPECT_EQ(reopened->Mode(), c.defaultMode);
    EXPECT_EQ(reopened->Lambda(), c.defaultLambda);
    EXPECT_EQ(reopened->PenSize(), 10);
  }
}

TEST(SmartToolParamsTest, InvalidStoredValuesAreIgnored)
{
  const Params bad[] = {
      {{"mode", 3}}, {{"mode", -1}}, {{"mode", "x"}}, {{"lambda", 101}}, {{"lambda", -5}}, {{"lambda", "many"}},
  };
  for (const Params& stored : bad) {
    auto tool = makeTool(1, stored);
    EXPECT_EQ(tool->Mode(), SmartTool::Add);
    EXPECT_EQ(tool->Lambda(), 25);
  }
}

TEST(SmartToolParamsTest, PanelFollowsValuesAndHidesForTheEraser)
{
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    auto tool = makeTool(id);
    std::unique_ptr<QWidget> panel(tool->MakePropertyUI());
    std::vector<QToolButton*> modes;
    for (QToolButton* b : panel->findChildren<QToolButton*>())
      if (b->isCheckable())
        modes.push_back(b);
    ASSERT_EQ(modes.size(), 3u);
    NurvoParam* tolerance = nullptr;
    for (NurvoParam* p : panel->findChildren<NurvoParam*>())
      if (p->getText() == QStringLiteral("Tolerance"))
        tolerance = p;
    ASSERT_NE(tolerance, nullptr);
    EXPECT_EQ(modes[0]->isVisibleTo(panel.get()), id == 1);
    EXPECT_EQ(tolerance->isVisibleTo(panel.get()), id == 1);
    if (id != 1)
      continue;
    tool->setLambda(70);
    EXPECT_EQ(tolerance->intValue(), 70);
    tolerance->spinBox()->setValue(40);
    tolerance->ParamBoxEndEditing();
    EXPECT_EQ(tool->Lambda(), 40);
    for (int m = 0; m < 3; ++m) {
      modes[size_t(m)]->click();
      EXPECT_EQ(tool->Mode(), SmartTool::eToolMode(m));
      tool->setMode(SmartTool::eToolMode((m + 1) % 3));
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(modes[size_t(k)]->isChecked(), k == (m + 1) % 3);
    }
  }
}

} // namespace
} // namespace Nurvo::Test
