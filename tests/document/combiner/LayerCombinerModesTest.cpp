// LayerCombiner::ModesToComboBox on a real combo box: the items for each pair of flags, edits in
// place when the flags change, and no signal when nothing changes.

#include "document/combiner/LayerCombiner.h"

#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Nurvo::Document::LayerCombiner;

// The box's items: "-" for a separator, else "text=mode".
QStringList itemsOf(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
            items << QStringLiteral("-");
        else
            items << box.itemText(i) + QLatin1Char('=') + box.itemData(i).toString();
    }
    return items;
}

const QStringList kAll = {
    "Pass Through=1", "-",          "Normal=2",       "Dissolve=3",       "-",          "Darken=10",
    "Multiply=11",    "Color Burn=12", "-",           "Lighten=20",       "Screen=21",  "Color Dodge=22",
    "Linear Dodge=23", "-",          "Overlay=30",    "Soft Light=31",    "Hard Light=32", "-",
    "Difference=40",  "Exclusion=41", "Subtract=42",  "Divide=43",
};

QStringList listFor(bool passThrough, bool noDissolve)
{
    QStringList items = kAll;
    if (noDissolve)
        items.removeAll(QStringLiteral("Dissolve=3"));
    if (!passThrough)
        items = items.mid(2);
    return items;
}

TEST(LayerCombinerModesTest, FreshBoxHoldsTheSeventeenModesInFiveGroups)
{
    QComboBox box;
    LayerCombiner::ModesToComboBox(&box, true, false, LayerCombiner::Normal);
    EXPECT_EQ(box.count(), 22);
    EXPECT_EQ(itemsOf(box), kAll);
    EXPECT_EQ(kAll.count(QStringLiteral("-")), 5);
    EXPECT_EQ(box.currentData().toInt(), int(LayerCombiner::Normal));
    // The popup shows every item without scrolling.
    EXPECT_EQ(box.maxVisibleItems(), 22);
}

// One box through a series of calls: after each, its items, its selection and the signals the
// call emitted.
TEST(LayerCombinerModesTest, ChangedFlagsEditTheBoxInPlaceAndSameFlagsKeepItQuiet)
{
    struct Step
    {
        const char* name;
        bool passThrough;
        bool noDissolve;
        int mode;
        int selected; // the mode the box shows afterwards
        int emitted;  // currentIndexChanged emitted by the call
    };
    const Step steps[] = {
        {"fresh", true, false, LayerCombiner::Screen, LayerCombiner::Screen, 1},
        {"same flags, same mode", true, false, LayerCombiner::Screen, LayerCombiner::Screen, 0},
        {"same flags, other mode", true, false, LayerCombiner::Divide, LayerCombiner::Divide, 1},
        {"without pass through", false, false, LayerCombiner::Divide, LayerCombiner::Divide, 0},
        {"without dissolve", false, true, LayerCombiner::Divide, LayerCombiner::Divide, 0},
        {"unlisted mode", false, true, 5, LayerCombiner::Normal, 1},
        {"both back", true, false, LayerCombiner::PassThrough, LayerCombiner::PassThrough, 1},
        {"pass through, no dissolve", true, true, LayerCombiner::Dissolve, LayerCombiner::PassThrough, 0},
        {"dissolve back", true, false, LayerCombiner::Dissolve, LayerCombiner::Dissolve, 1},
    };
    QComboBox box;
    QSignalSpy changed(&box, qOverload<int>(&QComboBox::currentIndexChanged));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        changed.clear();
        LayerCombiner::ModesToComboBox(&box, step.passThrough, step.noDissolve, LayerCombiner::eMode(step.mode));
        EXPECT_EQ(itemsOf(box), listFor(step.passThrough, step.noDissolve));
        EXPECT_EQ(box.currentData().toInt(), step.selected);
        EXPECT_EQ(changed.count(), step.emitted);
        EXPECT_EQ(box.maxVisibleItems(), box.count());
    }

    // The three-argument form keeps Dissolve.
    LayerCombiner::ModesToComboBox(&box, false, LayerCombiner::Multiply);
    EXPECT_EQ(itemsOf(box), listFor(false, false));
    EXPECT_EQ(box.currentData().toInt(), int(LayerCombiner::Multiply));
}

TEST(LayerCombinerModesTest, EffectPanelsListStartsAtNormalWithoutDissolve)
{
    QComboBox box;
    LayerCombiner::ModesToComboBox(&box, false, true, LayerCombiner::Normal);
    EXPECT_EQ(itemsOf(box), listFor(false, true));
    EXPECT_EQ(box.count(), 19);
    EXPECT_EQ(box.currentIndex(), 0);
}

} // namespace
