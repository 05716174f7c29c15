/*
 * Checks the parameter handling of a stroke tool through RecordingStrokeTool: its setters, its
 * property panel and its map of named parameters. Values go in by setter, by a panel control's
 * signal or by a map, and come back out of the getters and the panel's controls, so both sides
 * must agree. The size maximum bounds the pen size, which is why cases that share a tool first
 * restore a known maximum and then the pen values. The last test sends the map through a settings
 * store and loads it into a second tool.
 */
#include "app/tools/RecordingStrokeTool.h"

#include "gui/params/NurvoParam.h"
#include "gui/params/PowerParam.h"
#include "services/settings/TSettings.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace Nurvo::Test {
namespace {

using Params = std::map<QString, QVariant>;

// std::map iterates in key order, so the list comes out sorted and can be compared with a literal
// list written alphabetically.
QStringList Keys(const Params& params)
{
  QStringList keys;
  for (const auto& entry : params)
    keys << entry.first;
  return keys;
}

TEST(ThreadToolParams, MaxSizeBoundsThePenAndPicksTheSliderThreshold)
{
  RecordingStrokeTool tool;
  auto* panel = tool.MakePropertyUI();
  ASSERT_NE(panel, nullptr);
  auto* size = panel->findChild<PowerParam*>();
  ASSERT_NE(size, nullptr);
  struct Case
  {
    int penSize;
    int maxSize;
    int expectedPen;
    // PowerParam reports its minimum as the threshold of a linear slider.
    int expectedThreshold;
  };
  // The new maximum clips a larger pen (150 under 100 becomes 100) but never enlarges a smaller
  // one (150 under 200 stays). The threshold is 1 up to a maximum of 200 and 100 from 500 on; the
  // rows leave open where between them it changes.
  const Case cases[] = {
      {150, 100, 100, 1},
      {150, 200, 150, 1},
      {150, 500, 150, 100},
      {400, 1000, 400, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxSize);
    // The maximum goes back to 500 before the pen is set. Otherwise the second row's 150 would be
    // cut to the 100 left by the first row.
    tool.setMaxSize(500);
    tool.setPenSize(c.penSize);
    tool.setMaxSize(c.maxSize);
    EXPECT_EQ(tool.PenSize(), c.expectedPen);
    // The panel's control has to follow although only the tool's setters were called.
    EXPECT_EQ(size->intValue(), c.expectedPen);
    int min = 0, max = 0, threshold = 0;
    size->getRange(min, max, threshold);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, c.maxSize);
    EXPECT_EQ(threshold, c.expectedThreshold);
  }
}

TEST(ThreadToolParams, SizeAndHardnessStayInTheirRanges)
{
  RecordingStrokeTool tool;
  tool.setBrush(true);
  auto* panel = tool.MakePropertyUI();
  auto* size = panel->findChild<PowerParam*>();
  auto* hard = panel->findChild<NurvoParam*>();
  ASSERT_TRUE(size && hard);
  struct Case
  {
    const char* name;
    std::function<void(RecordingStrokeTool&)> set;
    int size, hard;
  };
  // Each row starts from size 10 and hardness 50, so a 10 or 50 in the expected columns means that
  // the call left that value alone. Size is held to 1..maximum and hardness to 0..100; for example
  // setPenSizes(0, 200) ends as 1 and 100.
  const Case cases[] = {
      {"size 0", [](RecordingStrokeTool& t) { t.setPenSize(0); }, 1, 50},
      {"size -7", [](RecordingStrokeTool& t) { t.setPenSize(-7); }, 1, 50},
      {"size above the maximum", [](RecordingStrokeTool& t) { t.setPenSize(501); }, 500, 50},
      {"size inside", [](RecordingStrokeTool& t) { t.setPenSize(250); }, 250, 50},
      {"hardness -1", [](RecordingStrokeTool& t) { t.setPenHard(-1); }, 10, 0},
      {"hardness 101", [](RecordingStrokeTool& t) { t.setPenHard(101); }, 10, 100},
      {"both out of range", [](RecordingStrokeTool& t) { t.setPenSizes(0, 200); }, 1, 100},
      {"both inside", [](RecordingStrokeTool& t) { t.setPenSizes(33, 66); }, 33, 66},
      {"maximum below one", [](RecordingStrokeTool& t) { t.setMaxSize(0); }, 1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tool.setMaxSize(500);
    tool.setPenSizes(10, 50);
    c.set(tool);
    EXPECT_EQ(tool.PenSize(), c.size);
    EXPECT_EQ(tool.PenHard(), c.hard);
    // In the row that sets the maximum to 0 the pen is expected at 1, so this also requires the
    // maximum to end at 1 or more.
    EXPECT_GE(tool.MaxSize(), tool.PenSize());
    EXPECT_EQ(size->intValue(), c.size);
    EXPECT_EQ(hard->intValue(), c.hard);
  }
}

// The panel's controls drive the pen; Defaults resets it and tells the owner.
TEST(ThreadToolParams, PanelControlsAndDefaults)
{
  RecordingStrokeTool tool;
  QWidget* panel = tool.MakePropertyUI();
  // A second call returns the panel already made, so pointers to its controls stay usable.
  EXPECT_EQ(tool.MakePropertyUI(), panel);
  auto* hard = panel->findChild<NurvoParam*>();
  ASSERT_NE(hard, nullptr);
  // The panel is never shown here, so isVisible() would be false in any case. isVisibleTo() tells
  // whether the control would appear once the panel does.
  EXPECT_FALSE(hard->isVisibleTo(panel)) << "hardness shown without the hardness parameter";
  tool.setBrush(true);
  EXPECT_TRUE(hard->isVisibleTo(panel));

  // Emits the control's signal by name without moving the control, which tests just the connection
  // from the panel to the tool.
  QMetaObject::invokeMethod(panel->findChild<PowerParam*>(), "valueChanged", Q_ARG(int, 123));
  EXPECT_EQ(tool.PenSize(), 123);
  QMetaObject::invokeMethod(hard, "valueChanged", Q_ARG(int, 12));
  EXPECT_EQ(tool.PenHard(), 12);

  // The pen is at 123 and 12 by now, so the 10 and 50 expected after the click can only come from
  // the reset.
  QSignalSpy defaults(&tool, SIGNAL(DefaultsClicked()));
  auto* button = panel->findChild<QPushButton*>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("Set Defaults"));
  button->click();
  EXPECT_EQ(tool.PenSize(), 10);
  EXPECT_EQ(tool.PenHard(), 50);
  EXPECT_EQ(defaults.count(), 1);
  // Without an image window there is no popup.
  QMetaObject::invokeMethod(&tool, "ExecContextUI");
  EXPECT_EQ(tool.Popup(), nullptr);
}

// "brushHard" belongs to the map only while the hardness parameter is in use.
TEST(ThreadToolParams, ParameterMapFollowsTheHardnessParameter)
{
  struct Case
  {
    bool brush;
    QStringList keys;
    int hardAfterSet;
  };
  const Case cases[] = {
      {false, {"maxSize", "penSize"}, 50},
      {true, {"brushHard", "maxSize", "penSize"}, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brush);
    RecordingStrokeTool tool;
    tool.setBrush(c.brush);
    // The stale entry must be gone from the key list below: getToolParameters replaces the map's
    // contents instead of adding to them.
    Params params{{"stale", 1}};
    tool.getToolParameters(params);
    EXPECT_EQ(Keys(params), c.keys);
    EXPECT_EQ(params["maxSize"].toInt(), 500);
    EXPECT_EQ(params["penSize"].toInt(), 10);

    // Without the hardness parameter the 70 is ignored and hardness keeps its default of 50. The
    // unknown names must not disturb the values that are known.
    tool.setToolParameters({{"maxSize", 300}, {"penSize", 250}, {"brushHard", 70}, {"unknown", 5}, {"penSize2", 1}});
    EXPECT_EQ(tool.MaxSize(), 300);
    EXPECT_EQ(tool.PenSize(), 250);
    EXPECT_EQ(tool.PenHard(), c.hardAfterSet);

    // Invalid and non-numeric values are skipped rather than read as 0.
    tool.setToolParameters({{"maxSize", QVariant()}, {"penSize", QStringLiteral("big")}});
    EXPECT_EQ(tool.MaxSize(), 300);
    EXPECT_EQ(tool.PenSize(), 250);
  }
}

// The main window keeps the map in the settings store, which gives the values back as strings.
TEST(ThreadToolParams, MapRoundTripsThroughTheSettingsStore)
{
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NURVO"), QStringLiteral("Palvorine"));
  // Keys left by an earlier run would otherwise turn up in the key list checked below.
  store.clear();
  RecordingStrokeTool saved;
  saved.setBrush(true);
  // 150, 120 and 35 all differ from a new tool's 500, 10 and 50, so a value lost on the way cannot
  // pass for a restored one.
  saved.setMaxSize(150);
  saved.setPenSizes(120, 35);
  {
    TSettings<QSettings> settings(&store);
    Params params;
    saved.getToolParameters(params);
    settings.beginGroup(QStringLiteral("Tools/Restore Brush"));
    for (const auto& entry : params)
      settings.setValue(entry.first, entry.second);
    settings.endGroup();
  }
  // Writes the pending changes to permanent storage before the second QSettings object is opened
  // on the same store.
  store.sync();

  QSettings reopened(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NURVO"),
                     QStringLiteral("Palvorine"));
  TSettings<QSettings> settings(&reopened);
  settings.beginGroup(QStringLiteral("Tools/Restore Brush"));
  Params read;
  // A later session reads the file's text; this process's store still caches the ints.
  for (const QString& key : settings.childKeys())
    read[key] = settings.value(key).toString();
  settings.endGroup();
  ASSERT_EQ(Keys(read), QStringList({"brushHard", "maxSize", "penSize"}));

  RecordingStrokeTool restored;
  // Has to come before the map is applied, since a tool without the hardness parameter skips
  // "brushHard".
  restored.setBrush(true);
  restored.setToolParameters(read);
  EXPECT_EQ(restored.MaxSize(), 150);
  EXPECT_EQ(restored.PenSize(), 120);
  EXPECT_EQ(restored.PenHard(), 35);
}

} // namespace
} // namespace Nurvo::Test
