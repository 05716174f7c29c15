// Parameters of the shape selection tools without a window: the maps each tool writes and
// takes, the panel's controls and their style pairs, the defaults, the settings store, and the
// create mode chosen by the modifier keys.
#include "app/tools/ShapeSelectionTool.h"
#include "app/tools/ShapeSelectionTools.h"

#include "gui/params/NurvoParam.h"
#include "services/settings/TSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace Nurvo::Test {
namespace {

using Params = std::map<QString, QVariant>;
using Shape = ShapeSelectionTool::eShapeType;

// The default maps the main window registers, one per tool.
Params defaultMap(Shape shape)
{
  // CreateMode 1 is Include, so a new shape adds to the selection by default. The round trip below
  // uses this map both as input and as expected output, so a key too many or too few makes the
  // comparison fail.
  Params p{{"CreateMode", 1}, {"Feather", 0}};
  // The rectangle has no antialias setting at all, so the key has to be absent from its map rather
  // than false.
  if (shape != ShapeSelectionTool::Rectangle)
    p["Antialias"] = true;
  // Only the two shapes drawn as a box have a centre, a style and fixed pairs. The lasso and the
  // polygon must not write these six keys.
  if (shape == ShapeSelectionTool::Rectangle || shape == ShapeSelectionTool::Ellipse) {
    p["FromCenter"] = false;
    p["BoundsStyle"] = 0;
    p["FixedRatioX"] = 1;
    p["FixedRatioY"] = 1;
    p["FixedSizeX"] = 64;
    p["FixedSizeY"] = 64;
  }
  return p;
}

// The controls of one tool's property panel, found by object name. A pointer that stays null means
// that the tool does not offer the control, which the tests use as a result, so check a pointer
// before using it where the control depends on the shape.
struct Panel
{
  NurvoParam* feather = nullptr;
  QCheckBox* antialias = nullptr;
  QCheckBox* fromCenter = nullptr;
  QComboBox* style = nullptr;
  NurvoParam* width = nullptr;
  NurvoParam* height = nullptr;
  QToolButton* modes[4] = {};
  QPushButton* defaults = nullptr;

  explicit Panel(const ShapeSelectionTool& tool)
  {
    // The lookups below run once, on the panel as it is now. Later changes in the tool are seen
    // through the same widgets, without building a second Panel.
    QWidget* w = tool.MakePropertyUI();
    feather = w->findChild<NurvoParam*>("ui_chFeather");
    antialias = w->findChild<QCheckBox*>("ui_chAntialias");
    fromCenter = w->findChild<QCheckBox*>("chFromCenter");
    style = w->findChild<QComboBox*>("cbBoundsStyle");
    width = w->findChild<NurvoParam*>("ui_vFixedWidth");
    height = w->findChild<NurvoParam*>("ui_vFixedHeight");
    // The digit in the button's name is the number of its create mode: 0 New, 1 Include, 2
    // Exclude, 3 Intersect. This is why tests can index modes with a mode.
    for (int i = 0; i < 4; ++i)
      modes[i] = w->findChild<QToolButton*>(QStringLiteral("bnCreate%1").arg(i));
    defaults = w->findChild<QPushButton*>("Defaults");
  }
  // Picks a style as the user does.
  void chooseStyle(int style) const { this->style->setCurrentIndex(this->style->findData(style)); }
  // Types a value and commits it as the spin box does.
  static void enter(NurvoParam* p, int v)
  {
    // Setting the number alone leaves the edit open, so the call that ends the editing has to
    // follow it.
    p->spinBox()->setValue(v);
    p->ParamBoxEndEditing();
  }
};

const Shape kShapes[] = {ShapeSelectionTool::Rectangle, ShapeSelectionTool::Ellipse, ShapeSelectionTool::Freelines,
                         ShapeSelectionTool::Polylines};

// Feeds a tool its default map, reads the parameters back and compares the whole maps, then checks
// that the panel offers just the controls which belong to the shape.
TEST(ShapeSelectionParams, EachToolWritesItsOwnKeysAndTakesItsDefaultMap)
{
  for (Shape shape : kShapes) {
    SCOPED_TRACE(shape);
    auto tool = makeShapeTool(shape);
    tool->setToolParameters(defaultMap(shape));
    // The foreign key is there before the call, so the comparison also proves that
    // getToolParameters adds to the caller's map and does not clear it.
    Params got;
    got["Unrelated"] = 5;
    tool->getToolParameters(got);
    Params want = defaultMap(shape);
    want["Unrelated"] = 5;
    EXPECT_EQ(got, want);
    EXPECT_EQ(tool->CreateMode(), ShapeSelectionTool::Include);
    EXPECT_EQ(tool->Antialiased(), shape != ShapeSelectionTool::Rectangle);

    const Panel panel(*tool);
    const bool box = shape == ShapeSelectionTool::Rectangle || shape == ShapeSelectionTool::Ellipse;
    EXPECT_NE(panel.feather, nullptr);
    EXPECT_EQ(panel.antialias != nullptr, shape != ShapeSelectionTool::Rectangle);
    EXPECT_EQ(panel.fromCenter != nullptr, box);
    EXPECT_EQ(panel.style != nullptr, box);
    EXPECT_EQ(panel.width != nullptr, box);
    // The rectangle's pointer is null here, as checked above, so its state may be read for the
    // other shapes only.
    if (panel.antialias) {
      EXPECT_TRUE(panel.antialias->isChecked());
    }
    ASSERT_NE(panel.modes[1], nullptr);
    EXPECT_TRUE(panel.modes[1]->isChecked());
  }
}

// Applies a second, partial map over a tool that already has style 2. Out-of-range numbers are
// pulled to the nearest usable value, for example mode 7 to 3 and feather 100000 to 250, and
// missing keys leave the present value alone.
TEST(ShapeSelectionParams, MapValuesAreTakenAsTheToolCanUseThem)
{
  struct Case
  {
    const char* what;
    Params map;
    int mode;
    int feather;
    int style;
  };
  const Case cases[] = {
      {"a mode above the range is Intersect", {{"CreateMode", 7}}, 3, 0, 2},
      {"a negative mode is New", {{"CreateMode", -2}}, 0, 0, 2},
      {"a map without a style keeps it", {{"Feather", 12}}, 1, 12, 2},
      // Its 3-sigma margins would ask the job for absurd temporary channels.
      {"a stored feather beyond the control is clamped", {{"Feather", 100000}}, 1, 250, 2},
      {"a negative feather is none", {{"Feather", -4}}, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectangleSelectionTool tool;
    // Style 2 is not the default, so finding it again after the second map shows that a missing
    // BoundsStyle key does not reset it.
    tool.setToolParameters({{"BoundsStyle", 2}});
    tool.setToolParameters(c.map);
    EXPECT_EQ(tool.CreateMode(), c.mode);
    // A mode that comes from a map is also the remembered one, unlike the temporary modes of the
    // modifier keys.
    EXPECT_EQ(tool.PersistentMode(), c.mode);
    EXPECT_EQ(tool.Feather(), c.feather);
    EXPECT_EQ(tool.BoundsStyle(), c.style);
    const Panel panel(tool);
    EXPECT_TRUE(panel.modes[c.mode]->isChecked());
    EXPECT_EQ(panel.feather->intValue(), c.feather);
    // The style is compared by the item's data and not by its index, so the order of the entries
    // in the combo box does not matter.
    EXPECT_EQ(panel.style->currentData().toInt(), c.style);
  }
}

// Ratio and size share the same two number boxes, so switching the style must store one pair and
// show the other.
TEST(ShapeSelectionParams, EachBoundsStyleKeepsItsOwnPair)
{
  EllipseSelectionTool tool;
  const Panel panel(tool);
  ASSERT_NE(panel.style, nullptr);
  struct Step
  {
    std::function<void()> act;
    int style;
    int width, height;
    bool enabled;
  };
  // The steps build on each other and must stay in this order. The ratio starts at 1:1, is typed
  // as 3:2, gives way to 64 by 64 under style 2, and has to be 3:2 again on the return to style 1.
  const Step steps[] = {
      {[] {}, 0, 0, 0, false},
      {[&] { panel.chooseStyle(1); }, 1, 1, 1, true},
      {[&] {
         Panel::enter(panel.width, 3);
         Panel::enter(panel.height, 2);
       },
       1, 3, 2, true},
      {[&] { panel.chooseStyle(2); }, 2, 64, 64, true},
      {[&] { panel.chooseStyle(1); }, 1, 3, 2, true},
      {[&] { panel.chooseStyle(0); }, 0, 0, 0, false},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    s.act();
    EXPECT_EQ(tool.BoundsStyle(), s.style);
    EXPECT_EQ(panel.width->intValue(), s.width);
    EXPECT_EQ(panel.height->intValue(), s.height);
    EXPECT_EQ(panel.width->isEnabled(), s.enabled);
    EXPECT_EQ(panel.height->isEnabled(), s.enabled);
    // The free style shows 0 in both boxes, which a minimum of 1 would not allow, so the minimum
    // has to change together with the style.
    EXPECT_EQ(panel.width->spinBox()->minimum(), s.enabled ? 1 : 0);
  }
  // The tool ends in the free style, where neither pair is shown, yet both are still stored.
  EXPECT_EQ(tool.FixedRatioPair(), (Detail::PointT<int>(3, 2)));
  EXPECT_EQ(tool.FixedSizePair(), (Detail::PointT<int>(64, 64)));
}

TEST(ShapeSelectionParams, DefaultsRestoreTheFactorySettings)
{
  RectangleSelectionTool tool;
  // Every setting here differs from its default. With style 1 the panel shows the ratio, so the 20
  // by 10 size tests that the button also resets the pair that is not on display.
  tool.setToolParameters({{"CreateMode", 3},
                          {"Feather", 40},
                          {"FromCenter", true},
                          {"BoundsStyle", 1},
                          {"FixedRatioX", 4},
                          {"FixedRatioY", 3},
                          {"FixedSizeX", 20},
                          {"FixedSizeY", 10}});
  const Panel panel(tool);
  // click() runs the connected slots before it returns, so the tool and the panel can be checked
  // at once.
  panel.defaults->click();
  EXPECT_EQ(tool.CreateMode(), ShapeSelectionTool::Include) << "the defaults add, they do not replace";
  EXPECT_EQ(tool.Feather(), 0);
  EXPECT_FALSE(tool.FromCenter());
  EXPECT_FALSE(panel.fromCenter->isChecked());
  EXPECT_EQ(tool.BoundsStyle(), 0);
  EXPECT_EQ(tool.FixedRatioPair(), (Detail::PointT<int>(1, 1)));
  EXPECT_EQ(tool.FixedSizePair(), (Detail::PointT<int>(64, 64)));
  EXPECT_EQ(panel.style->currentData().toInt(), 0);
  EXPECT_FALSE(panel.width->isEnabled());
  EXPECT_TRUE(panel.modes[1]->isChecked());
}

TEST(ShapeSelectionParams, SettingsStoreRoundTrip)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("tools.ini"));
  // The numbers all differ from the default map, for example 300 by 120 against 64 by 64, so a key
  // lost on the way would show.
  const Params stored{{"CreateMode", 2},     {"Feather", 17},     {"Antialias", true},   {"FromCenter", true},
                      {"BoundsStyle", 2},    {"FixedRatioX", 5},  {"FixedRatioY", 7},    {"FixedSizeX", 300},
                      {"FixedSizeY", 120}};
  {
    // The writing tool and its store live in a scope of their own and are gone before the file is
    // opened for reading.
    EllipseSelectionTool tool;
    tool.setToolParameters(stored);
    QSettings store(file, QSettings::IniFormat);
    TSettings<QSettings> settings(&store);
    settings.beginGroup(QStringLiteral("Tools/Ellipse Selection"));
    tool.SaveParameters(settings);
    settings.endGroup();
    store.sync();
  }
  EllipseSelectionTool restored;
  QSettings store(file, QSettings::IniFormat);
  TSettings<QSettings> settings(&store);
  settings.beginGroup(QStringLiteral("Tools/Ellipse Selection"));
  restored.RestoreParameters(settings);
  Params got;
  restored.getToolParameters(got);
  EXPECT_EQ(got, stored);
  const Panel panel(restored);
  // Style 2 was stored, so the boxes show the size 300 by 120 and not the ratio 5:7.
  EXPECT_EQ(panel.width->intValue(), 300);
  EXPECT_EQ(panel.height->intValue(), 120);
  EXPECT_TRUE(panel.fromCenter->isChecked());
  EXPECT_TRUE(panel.modes[2]->isChecked());

  // An empty group gives the defaults of the store interface.
  PolylinesSelectionTool fresh;
  // Groups nest in QSettings, so the first one must be closed for the next name to count from the
  // root.
  settings.endGroup();
  settings.beginGroup(QStringLiteral("Tools/none"));
  fresh.RestoreParameters(settings);
  Params none;
  fresh.getToolParameters(none);
  // These values differ from the tool's default map, which has mode 1 and antialias on. The extra
  // parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(none, (Params{{"CreateMode", 0}, {"Feather", 0}, {"Antialias", false}}));
}

// Stored ratios and sizes come back inside the panel's range 1 to 10000, from a map and from
// the settings store, for the style shown and for the other one: a fixed box of a billion
// pixels would overflow the outline's zoomed geometry.
TEST(ShapeSelectionParams, StoredSizesAndRatiosStayInThePanelsRange)
{
  struct Case
  {
    const char* what;
    int style;
    int ratioX, ratioY, sizeX, sizeY;
    Detail::PointT<int> ratio, size;
  };
  // Both numbers of a pair are limited on their own, without keeping the proportion: 50000:3
  // becomes 10000:3. Zero and negative numbers become 1, so 0:-5 turns into 1:1.
  const Case cases[] = {
      {"in range", 2, 5, 7, 300, 120, {5, 7}, {300, 120}},
      {"far above, fixed size shown", 2, 2000000000, 10001, 1000000000, 99999, {10000, 10000}, {10000, 10000}},
      {"far above, fixed ratio shown", 1, 50000, 3, 70000, 2, {10000, 3}, {10000, 2}},
      {"zero and negative, free style", 0, 0, -5, -2000000000, 0, {1, 1}, {1, 1}},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Params stored{{"BoundsStyle", c.style}, {"FixedRatioX", c.ratioX}, {"FixedRatioY", c.ratioY},
                        {"FixedSizeX", c.sizeX},  {"FixedSizeY", c.sizeY}};
    RectangleSelectionTool fromMap;
    fromMap.setToolParameters(stored);

    QSettings store(dir.filePath(QStringLiteral("sizes.ini")), QSettings::IniFormat);
    // The cases share one file name, so the keys of the previous case are dropped first.
    store.clear();
    TSettings<QSettings> settings(&store);
    for (const auto& [key, value] : stored)
      settings.setValue(key, value);
    RectangleSelectionTool fromStore;
    fromStore.RestoreParameters(settings);

    for (const RectangleSelectionTool* tool : {&fromMap, &fromStore}) {
      SCOPED_TRACE(tool == &fromMap ? "map" : "settings store");
      EXPECT_EQ(tool->BoundsStyle(), c.style);
      EXPECT_EQ(tool->FixedRatioPair(), c.ratio);
      EXPECT_EQ(tool->FixedSizePair(), c.size);
      const Panel panel(*tool);
      // The boxes show the size for style 2, the ratio for style 1 and zeros for the free style.
      const Detail::PointT<int> shown = c.style == 2 ? c.size : c.style == 1 ? c.ratio : Detail::PointT<int>();
      EXPECT_EQ(panel.width->intValue(), shown.x);
      EXPECT_EQ(panel.height->intValue(), shown.y);
    }
  }
}

TEST(ShapeSelectionParams, ModifierKeysChooseATemporaryMode)
{
  RectangleSelectionTool tool;
  const Panel panel(tool);
  // The remembered mode is set to New through the panel, so a result of 1, 2 or 3 below can only
  // come from the modifier keys.
  panel.modes[0]->click();
  ASSERT_EQ(tool.PersistentMode(), ShapeSelectionTool::New);
  struct Case
  {
    Qt::KeyboardModifiers modifiers;
    int mode;
  };
  // Shift and Alt together mean Intersect, not one of their single modes. Control has no say and
  // leaves the remembered mode, here 0.
  const Case cases[] = {{Qt::ShiftModifier | Qt::AltModifier, 3},
                        {Qt::ShiftModifier, 1},
                        {Qt::AltModifier, 2},
                        {Qt::NoModifier, 0},
                        {Qt::ControlModifier, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.modifiers));
    EXPECT_EQ(tool.CreateModeForKeyMod(c.modifiers), c.mode);
    // The second argument marks the mode as temporary: CreateMode and the panel's button follow
    // it, while PersistentMode stays at New.
    tool.SetCreateMode(tool.CreateModeForKeyMod(c.modifiers), true);
    EXPECT_EQ(tool.CreateMode(), c.mode);
    EXPECT_EQ(tool.PersistentMode(), ShapeSelectionTool::New) << "a temporary mode is not remembered";
    EXPECT_TRUE(panel.modes[c.mode]->isChecked());
  }
}

} // namespace
} // namespace Nurvo::Test
