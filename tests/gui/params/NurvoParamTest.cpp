// The first widget family: the skinned slider's double mapping, the power-scaled row, the
// integer and double parameter rows with their live and committed signals, and the combo box.
#include "gui/params/NurvoComboBox.h"
#include "gui/params/NurvoParam.h"
#include "gui/params/NurvoParamDouble.h"
#include "gui/params/NurvoSlider.h"
#include "gui/params/PowerParam.h"
#include "gui/params/SkinnedSlider.h"

#include "GuiTestSupport.h"

#include <QAbstractItemView>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Nurvo::GUI::SkinnedSlider;
using namespace Nurvo::Test;

namespace {

// Records the row's signals in the order they arrive.
struct RowLog
{
    QStringList entries;

    // Works for any row type with int, double and text overloads of valueChanged and a
    // sliderChanged signal. The lambdas hold the address of this log, so it must not be moved or
    // copied once attached.
    template <class Row>
    void attach(Row* row)
    {
        QObject::connect(row, qOverload<int>(&Row::valueChanged),
                         [this](int v) { entries << QStringLiteral("int %1").arg(v); });
        QObject::connect(row, qOverload<double>(&Row::valueChanged),
                         [this](double v) { entries << QStringLiteral("double %1").arg(v); });
        QObject::connect(row, qOverload<const QString&>(&Row::valueChanged),
                         [this](const QString& v) { entries << QStringLiteral("text ") + v; });
        QObject::connect(row, &Row::sliderChanged, [this](int v) { entries << QStringLiteral("slider %1").arg(v); });
    }
    // Counts entries by their leading word, so "int" finds the integer commits and "slider" the
    // live moves.
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& e : entries)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

// Types a number into the row's spin box and finishes the edit with Return.
void typeAndEnter(QAbstractSpinBox* box, const QString& text)
{
    // Selecting everything makes the first key replace the old number instead of adding digits to
    // it.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The pixel centre of a slider position, from the style's own handle geometry.
QPoint handleCentre(QSlider* slider, int value)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = value;
    option.sliderValue = value;
    option.upsideDown = false;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// Drags a slider's handle from one value to another through every position in between.
void dragSlider(QSlider* slider, int from, int to)
{
    // The press lands on the centre of the handle so that it takes hold of the handle and not of
    // the groove. All later points keep this height and change only in x.
    const QPoint start = handleCentre(slider, from);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    const int step = from < to ? 1 : -1;
    // The loop ends one step past the target, so the target itself is visited: 20 to 24 moves
    // through 21, 22, 23 and 24. With equal ends it does not run at all, leaving a press and a
    // release.
    for (int v = from + step; v != to + step; v += step)
        dragMove(slider, QPoint(handleCentre(slider, v).x(), start.y()));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(handleCentre(slider, to).x(), start.y()));
}

} // namespace

TEST(SkinnedSliderTest, DoubleMappingWithAndWithoutRange)
{
    // With no double range set, conversion to double passes the number through, and conversion to
    // int rounds halves upwards: -2.5 becomes -2 and 2.5 becomes 3.
    SkinnedSlider empty;
    empty.setRange(0, 100);
    EXPECT_DOUBLE_EQ(empty.convertIntToDouble(7), 7.0);
    EXPECT_EQ(empty.convertDoubleToInt(-2.5), -2);
    EXPECT_EQ(empty.convertDoubleToInt(2.5), 3);
    QSignalSpy emptySpy(&empty, &SkinnedSlider::valueDoubleChanged);
    empty.setValue(30);
    // Without a double range this call leaves the slider at 30. The two calls together give one
    // signal, and it carries 0.0 although convertIntToDouble would pass the position through.
    empty.setDoubleValue(60.0);
    EXPECT_EQ(empty.value(), 30);
    ASSERT_EQ(emptySpy.count(), 1);
    EXPECT_DOUBLE_EQ(emptySpy.at(0).at(0).toDouble(), 0.0);

    SkinnedSlider unit;
    unit.setRange(0, 100);
    unit.doubleMinimum = 0.0;
    unit.doubleMaximum = 1.0;
    EXPECT_DOUBLE_EQ(unit.convertIntToDouble(25), 0.25);
    // 0.125 of 100 positions is 12.5, which rounds up to 13. The conversion does not bound its
    // result, as 1.5 giving 150 shows; the bounding happens when the value is set.
    EXPECT_EQ(unit.convertDoubleToInt(0.125), 13);
    EXPECT_EQ(unit.convertDoubleToInt(1.5), 150);
    QSignalSpy spy(&unit, &SkinnedSlider::valueDoubleChanged);
    unit.setDoubleValue(1.5);
    EXPECT_EQ(unit.value(), 100);
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the double of the bounded position, 1.0, and not the 1.5 that was asked
    // for.
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 1.0);
    // The same position again is no change.
    unit.setDoubleValue(1.0);
    EXPECT_EQ(spy.count(), 1);
    // Absurd doubles give a bounded position rather than undefined behaviour.
    unit.setDoubleValue(1e300);
    EXPECT_EQ(unit.value(), 100);
    // For a NaN only the lower bound is checked; which position results is left open.
    unit.setDoubleValue(std::nan(""));
    EXPECT_GE(unit.value(), 0);
}

TEST(PowerParamTest, PowerScaleMapsValuesAndPositions)
{
    PowerParam row;
    // The three numbers are minimum, maximum and the threshold at which the scale starts to
    // change.
    row.setRange(1, 1000, 100);
    QSlider* slider = row.findChild<QSlider*>(QStringLiteral("ParamSlider"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->maximum(), 1980);
    int min = 0, max = 0, threshold = 0;
    row.getRange(min, max, threshold);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 1000);
    EXPECT_EQ(threshold, 100);

    // Up to 100 these points lie ten positions apart per unit, (50 - 1) * 10 = 490. From there to
    // 199 it is five, 990 + 50 * 5 = 1240. From 200 to 1000 only 494 positions remain for 800
    // steps, so many values have no position of their own.
    const std::pair<int, int> valueAt[] = {{50, 490},   {100, 990},  {101, 995},  {150, 1240},
                                           {199, 1485}, {200, 1486}, {1000, 1980}};
    for (const auto& c : valueAt) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(row.sboxToSlider(c.first), c.second);
        row.setValue(c.first);
        EXPECT_EQ(slider->value(), c.second);
    }
    // Reading a position rounds to the nearest value on the scale: 4 is 0.4 above the minimum and
    // reads 1, while 5 is 0.5 above it and reads 2.
    const std::pair<int, int> positionReads[] = {{4, 1}, {5, 2}, {1500, 211}, {1740, 421}};
    for (const auto& c : positionReads) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(row.sliderToSbox(c.first), c.second);
    }

    // A value set through the spin box keeps its exact number; the slider reads back a neighbour.
    row.setValue(397);
    EXPECT_EQ(slider->value(), 1733);
    EXPECT_EQ(row.sliderToSbox(1733), 399);
    EXPECT_EQ(row.intValue(), 397);
    QSignalSpy live(&row, &PowerParam::sliderChanged);
    // Moving the slider itself does replace the number. The live signal carries the value on the
    // scale, 421, and not the position 1740.
    slider->setValue(1740);
    EXPECT_EQ(row.intValue(), 421);
    ASSERT_EQ(live.count(), 1);
    EXPECT_EQ(live.at(0).at(0).toInt(), 421);
}

TEST(PowerParamTest, LinearRangesAndSilentRescale)
{
    struct Case
    {
        // sliderMax is the expected width of the range, max - min. reportedThreshold is what
        // getRange gives back on a linear scale, which is the minimum and not the threshold passed
        // in.
        int min, max, threshold, sliderMax, reportedThreshold;
    };
    const Case cases[] = {{1, 150, 0, 149, 1}, {1, 200, 100, 199, 1}, {0, 1000, 5, 1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.threshold);
        PowerParam row;
        row.setRange(c.min, c.max, c.threshold);
        QSlider* slider = row.findChild<QSlider*>(QStringLiteral("ParamSlider"));
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), c.sliderMax);
        int min = 0, max = 0, threshold = 0;
        row.getRange(min, max, threshold);
        EXPECT_EQ(threshold, c.reportedThreshold);
        // On a linear scale the position is the distance from the minimum, so minimum + 40 must
        // land on 40 in each case.
        row.setValue(c.min + 40);
        EXPECT_EQ(slider->value(), 40);
    }

    // A value inside the new range: the position follows the new scale, nothing is reported.
    PowerParam row;
    row.setRange(1, 200, 0);
    row.setValue(150);
    QSlider* slider = row.findChild<QSlider*>(QStringLiteral("ParamSlider"));
    EXPECT_EQ(slider->value(), 149);
    // The spies start after the first value is set, so they count only what the two range changes
    // would send.
    QSignalSpy live(&row, &PowerParam::sliderChanged);
    QSignalSpy committed(&row, &PowerParam::valueChanged);
    // The value stays 150 while its position goes from 149 on the linear scale to 1240 on the
    // power scale, and back to 149 below. A listener must not take such a move for a change by the
    // user.
    row.setRange(1, 1000, 100);
    EXPECT_EQ(row.intValue(), 150);
    EXPECT_EQ(slider->value(), 1240);
    row.setRange(1, 400, 0);
    EXPECT_EQ(slider->value(), 149);
    EXPECT_EQ(live.count(), 0);
    EXPECT_EQ(committed.count(), 0);
}

TEST(PowerParamTest, CommitsAtEndOfEditingReleaseAndRepeatTimer)
{
    PowerParam row;
    row.setRange(1, 1000, 100);
    row.setValue(10);
    row.resize(300, 60);
    row.show();
    QSpinBox* box = row.spinBox();
    QSlider* slider = row.findChild<QSlider*>(QStringLiteral("ParamSlider"));
    QSignalSpy committed(&row, &PowerParam::valueChanged);
    QSignalSpy live(&row, &PowerParam::sliderChanged);

    typeAndEnter(box, QStringLiteral("300"));
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toInt(), 300);
    ASSERT_GE(live.count(), 1);
    // Typing may report values on the way to 300, so only the last live signal is checked for its
    // number.
    EXPECT_EQ(live.back().at(0).toInt(), 300);
    // The same value finished again commits nothing.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(committed.count(), 1);

    // Slider moves are live; the release commits once.
    dragSlider(slider, slider->value(), slider->value() + 6);
    EXPECT_GE(live.count(), 2);
    ASSERT_EQ(committed.count(), 2);
    // The committed number is compared with the row's own value, not a constant: 1981 positions on
    // a row 300 pixels wide share pixels, so the drag cannot aim at one exact position.
    EXPECT_EQ(committed.at(1).at(0).toInt(), row.intValue());

    // A repeat time above 100 ms commits after a pause; 100 ms or less never does.
    row.setRepeatTime(150);
    // A step triggered this way has no mouse release to commit it, so only the repeat timer can.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(committed.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(committed.count(), 3, 2000);
    row.setRepeatTime(100);
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The wait is well past 100 ms, so a timer started in spite of the limit would have fired by
    // the check.
    QTest::qWait(300);
    EXPECT_EQ(committed.count(), 3);
}

TEST(NurvoParamTest, CommitSnapsToSteps)
{
    struct Case
    {
        int steps;
        int typed;
        int committed;
    };
    // Values go to the nearest multiple of the step, with halves rounded upwards: 7 / 5 = 1.4
    // gives 5, 5 / 2 = 2.5 gives 6, and -5 / 2 = -2.5 gives -4. A step of 0 turns snapping off.
    const Case cases[] = {{5, 7, 5}, {5, 8, 10}, {5, -7, -5}, {5, -8, -10}, {2, 5, 6}, {2, -5, -4}, {0, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps " << c.steps << " typed " << c.typed);
        // A fresh row for each case, because a row remembers its last commit and stays silent when
        // the same value is finished again.
        NurvoParam row;
        row.setRange(-100, 100, 0.0, 0.0);
        row.setSteps(c.steps);
        row.show();
        QSignalSpy committed(&row, qOverload<int>(&NurvoParam::valueChanged));
        typeAndEnter(row.spinBox(), QString::number(c.typed));
        ASSERT_EQ(committed.count(), 1);
        EXPECT_EQ(committed.at(0).at(0).toInt(), c.committed);
        EXPECT_EQ(row.intValue(), c.committed);
        EXPECT_EQ(row.spinBox()->value(), c.committed);
    }
}

TEST(NurvoParamTest, SnappedValueOutsideTheRangeIsBoundedAndRemembered)
{
    NurvoParam row;
    row.setRange(1, 100, 0.0, 0.0);
    row.setSteps(5);
    row.setIntValue(50);
    row.show();
    RowLog log;
    log.attach(&row);
    // 2 / 5 = 0.4 snaps to 0, which lies below the minimum of 1. The row shows and reports 1, so
    // listeners never see a value outside the range.
    typeAndEnter(row.spinBox(), QStringLiteral("2"));
    EXPECT_EQ(row.intValue(), 1);
    EXPECT_EQ(row.spinBox()->value(), 1);
    EXPECT_TRUE(log.entries.contains(QStringLiteral("int 1")));
    EXPECT_TRUE(log.entries.contains(QStringLiteral("text 1")));
    EXPECT_FALSE(log.entries.contains(QStringLiteral("int 0")));
    // The remembered commit is the snapped 0, not the shown 1: finishing at 1 commits again.
    log.entries.clear();
    row.ParamBoxEndEditing();
    // The "double 0" here comes from the empty double range 0.0..0.0 and says nothing about the
    // snapped value.
    EXPECT_EQ(log.entries, QStringList({QStringLiteral("double 0"), QStringLiteral("int 1"), QStringLiteral("text 1")}));
}

TEST(NurvoParamTest, DoubleValueOfTheIntegerRow)
{
    NurvoParam row;
    row.setRange(0, 100, 0.0, 0.0);
    row.setIntValue(40);
    // With equal double bounds the double value is 0 whatever the integer is; a commit still sends
    // the double signal, carrying 0.
    EXPECT_DOUBLE_EQ(row.doubleValue(), 0.0);
    row.show();
    QSignalSpy doubles(&row, qOverload<double>(&NurvoParam::valueChanged));
    typeAndEnter(row.spinBox(), QStringLiteral("70"));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_DOUBLE_EQ(doubles.at(0).at(0).toDouble(), 0.0);

    // Giving the row a double range keeps its integer: 70 of 100 positions over 0..1 reads 0.7,
    // and setting 0.25 moves it to 25.
    row.setRange(0, 100, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(row.doubleValue(), 0.7);
    row.setDoubleValue(0.25);
    EXPECT_EQ(row.intValue(), 25);
}

TEST(NurvoParamTest, SignalOrderOfDragWheelAndRepeat)
{
    NurvoParam row;
    row.setRange(0, 100, 0.0, 10.0);
    row.setIntValue(20);
    row.resize(400, 60);
    row.show();
    NurvoSlider* slider = row.sliderBox();
    RowLog log;
    log.attach(&row);

    dragSlider(slider, 20, 24);
    // Each position passed is reported live. The release then commits in the fixed order double,
    // int, text, with 24 of 100 positions over 0..10 giving 2.4.
    EXPECT_EQ(log.entries,
              QStringList({QStringLiteral("slider 21"), QStringLiteral("slider 22"), QStringLiteral("slider 23"),
                           QStringLiteral("slider 24"), QStringLiteral("double 2.4"), QStringLiteral("int 24"),
                           QStringLiteral("text 24")}));

    // Wheel steps are live at once and commit once, half a second after the last.
    log.entries.clear();
    wheelStep(slider);
    QTest::qWait(200);
    wheelStep(slider);
    // By now half a second has passed since the first wheel step but only 300 ms since the second.
    // No commit yet shows that each step restarts the pause.
    QTest::qWait(300);
    EXPECT_EQ(log.count(QStringLiteral("slider")), 2);
    EXPECT_EQ(log.count(QStringLiteral("int")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("int")), 1, 2000);
    EXPECT_EQ(log.entries.back(), QStringLiteral("text %1").arg(row.intValue()));
    // Longer than the pause, so a second, unwanted commit would show up in the count.
    QTest::qWait(600);
    EXPECT_EQ(log.count(QStringLiteral("int")), 1);

    // Repeat time 1: every position commits at once.
    row.setRepeatTime(1);
    log.entries.clear();
    // The position is read from the slider because the distance moved by the wheel steps is not
    // fixed here.
    const int start = slider->value();
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The log is compared without running the event loop, so each step's commit has to arrive
    // inside the call that moved the slider, before the next step.
    EXPECT_EQ(log.entries,
              QStringList({QStringLiteral("slider %1").arg(start + 1), QStringLiteral("double %1").arg((start + 1) / 10.0),
                           QStringLiteral("int %1").arg(start + 1), QStringLiteral("text %1").arg(start + 1),
                           QStringLiteral("slider %1").arg(start + 2), QStringLiteral("double %1").arg((start + 2) / 10.0),
                           QStringLiteral("int %1").arg(start + 2), QStringLiteral("text %1").arg(start + 2)}));

    // A longer repeat time commits after the pause.
    row.setRepeatTime(120);
    log.entries.clear();
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(log.count(QStringLiteral("int")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("int")), 1, 2000);
}

TEST(NurvoParamTest, EndOfEditingEmitsOncePerNewValue)
{
    NurvoParam row;
    row.setRange(0, 100, 0.0, 0.0);
    row.show();
    QSignalSpy committed(&row, qOverload<int>(&NurvoParam::valueChanged));
    typeAndEnter(row.spinBox(), QStringLiteral("30"));
    QTest::keyClick(row.spinBox(), Qt::Key_Return);
    ASSERT_EQ(committed.count(), 1);

    QSignalSpy live(&row, &NurvoParam::sliderChanged);
    // Setting a value from code is reported live and also counts as committed, so the Return that
    // follows has nothing new to send.
    row.setIntValue(40);
    ASSERT_EQ(live.count(), 1);
    EXPECT_EQ(row.spinBox()->value(), 40);
    QTest::keyClick(row.spinBox(), Qt::Key_Return);
    EXPECT_EQ(committed.count(), 1);

    // Changing the range makes the row forget its last commit: the value is still 40, but
    // finishing the edit sends it again.
    row.setIntRange(0, 200);
    QTest::keyClick(row.spinBox(), Qt::Key_Return);
    ASSERT_EQ(committed.count(), 2);
    EXPECT_EQ(committed.at(1).at(0).toInt(), 40);
}

TEST(NurvoParamTest, BlockedAndDisabledRows)
{
    NurvoParam row;
    row.setRange(0, 100, 0.0, 0.0);
    // At this repeat time a slider step would commit at once, so an empty log below is due to the
    // blocking and not to a commit still waiting.
    row.setRepeatTime(1);
    row.show();
    RowLog log;
    log.attach(&row);

    row.blockSignals(true);
    row.sliderBox()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    row.setIntValue(60);
    typeAndEnter(row.spinBox(), QStringLiteral("33"));
    // What happened while blocked is not sent later, yet the row and its spin box hold the last
    // value typed.
    row.blockSignals(false);
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(row.intValue(), 33);
    EXPECT_EQ(row.spinBox()->value(), 33);

    row.setEnabled(false);
    // On a disabled row a slider step still moves the spin box, from 33 to 34, but sends nothing.
    // A value set from code is reported live even so.
    row.sliderBox()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(row.spinBox()->value(), 34);
    EXPECT_TRUE(log.entries.isEmpty());
    row.setIntValue(70);
    EXPECT_EQ(log.entries, QStringList({QStringLiteral("slider 70")}));
}

TEST(NurvoParamDoubleTest, DoubleRowMapsPositionsAndSteps)
{
    NurvoParamDouble row;
    row.setIntRange(5, 150);
    // 145 positions cover 14.5, so one position is worth 0.1. Position 6 is one above the minimum
    // and reads 0.5 + 0.1 = 0.6.
    row.setDoubleRange(0.5, 15.0, 1);
    EXPECT_EQ(row.spinBox()->decimals(), 1);
    EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 0.1);
    EXPECT_DOUBLE_EQ(row.sliderBox()->convertIntToDouble(6), 0.6);
    EXPECT_EQ(row.sliderBox()->convertDoubleToInt(0.6), 6);

    row.setIntValue(6);
    EXPECT_DOUBLE_EQ(row.spinBox()->value(), 0.6);
    EXPECT_DOUBLE_EQ(row.doubleValue(), 0.6);
    // The spin box step follows the slider step: ten positions of 0.1 make 1.0.
    row.setSteps(10);
    EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 1.0);

    row.setSteps(1);
    row.show();
    RowLog log;
    log.attach(&row);
    row.spinBox()->setFocus();
    row.spinBox()->findChild<QLineEdit*>()->setText(QStringLiteral("2.5"));
    QTest::keyClick(row.spinBox(), Qt::Key_Return);
    EXPECT_EQ(row.intValue(), 25);
    // Only the last three entries are compared, since live entries may come before them. This row
    // commits int, double, text, while the integer row sends the double first.
    EXPECT_EQ(log.entries.mid(log.entries.size() - 3),
              QStringList({QStringLiteral("int 25"), QStringLiteral("double 2.5"), QStringLiteral("text 2.5")}));

    // Typed key by key, the text stays what the user typed while the slider follows it.
    row.spinBox()->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(row.spinBox(), QStringLiteral("3.7"));
    // Writing the slider's value back into the spin box during typing would reformat a half-typed
    // number and spoil the keys that follow.
    EXPECT_EQ(row.spinBox()->findChild<QLineEdit*>()->text(), QStringLiteral("3.7"));
    EXPECT_EQ(row.sliderBox()->value(), 37);
    QTest::keyClick(row.spinBox(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(row.doubleValue(), 3.7);
    EXPECT_EQ(row.intValue(), 37);

    // A slider of one position keeps the spin box step instead of dividing by zero.
    row.setIntRange(7, 7);
    EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 0.1);
    // The old value 37 is outside the new range and is pulled to its only position.
    EXPECT_EQ(row.intValue(), 7);
}

TEST(NurvoComboBoxTest, PopupCloseAndEditing)
{
    NurvoComboBox box;
    box.addItems({QStringLiteral("one"), QStringLiteral("two")});
    box.show();
    QSignalSpy hidden(&box, &NurvoComboBox::popupHided);
    box.showPopup();
    EXPECT_EQ(hidden.count(), 0);
    box.hidePopup();
    EXPECT_EQ(hidden.count(), 1);

    box.setEditable(true);
    ASSERT_TRUE(box.isEditable());
    ASSERT_TRUE(box.lineEdit());
    box.lineEdit()->setText(QStringLiteral("three"));
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    // An editable QComboBox by default adds the typed text to its list on Return; here the list
    // has to stay at two items.
    EXPECT_EQ(box.count(), 2);
    box.setEditable(false);
    EXPECT_FALSE(box.isEditable());
}

TEST(NurvoParamTest, ClosingAWindowWithAnEditedRowCommitsNothing)
{
    // Destroying a shown window takes the focus from the spin box after the row's own part is
    // gone: its end of editing must not reach the row any more.
    const auto check = [](auto* row, QAbstractSpinBox* box, auto signal) {
        int commits = 0;
        // The receiver is declared after the counter and so destroyed before it, which ends the
        // connection while the counter still exists.
        QObject receiver;
        QObject::connect(row, signal, &receiver, [&commits] { ++commits; });
        row->show();
        // Focus is given only inside the active window. Without it the spin box would have no
        // focus to lose on destruction, and the test would pass without testing anything.
        QApplication::setActiveWindow(row);
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        // Leaves an edit that has not been finished with Return, so the loss of focus has
        // something it could commit.
        QTest::keyClicks(box, QStringLiteral("7"));
        delete row;
        EXPECT_EQ(commits, 0);
    };
    auto* param = new NurvoParam;
    param->setRange(0, 100, 0.0, 0.0);
    check(param, param->spinBox(), qOverload<int>(&NurvoParam::valueChanged));
    auto* dbl = new NurvoParamDouble;
    check(dbl, dbl->spinBox(), qOverload<int>(&NurvoParamDouble::valueChanged));
    auto* power = new PowerParam;
    power->setRange(1, 1000, 100);
    check(power, power->spinBox(), &PowerParam::valueChanged);
}
