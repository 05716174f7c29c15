// The second widget family: the colour gradient slider's geometry and mouse handling, the
// parameter controls' scales and their live, final and deferred signals under real events.
#include "gui/params/GeneralSlider.h"
#include "gui/params/Param.h"
#include "gui/params/ParamDbl.h"
#include "gui/params/TrueSpinBox.h"

#include "GuiTestSupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace Nurvo::GUI;
using namespace Nurvo::Test;

namespace {
namespace ParamControlTestFile {

// A 20-pixel slider handle, and a record of how the slider asked to be drawn.
class TestStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the style it is given, so the Fusion instance needs no other
    // owner.
    TestStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Every pixel figure below rests on this 20: a 120-pixel slider has 120 - 20 = 100
        // positions, and half a handle, 10 pixels, lies before position 0 and after the last one.
        if (metric == PM_SliderLength)
            return 20;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // Keeps only the latest slider's options, so a test has to force a repaint of its own slider
    // just before it reads them.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_Slider) {
            lastActive = option->activeSubControls;
            lastState = option->state;
            ++slidersDrawn;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    // Mutable because QStyle's drawing functions are const.
    mutable QStyle::SubControls lastActive = QStyle::SC_None;
    mutable QStyle::State lastState = QStyle::State_None;
    mutable int slidersDrawn = 0;
};

// The application owns the style it is given and deletes it when another is set. The QPointer
// turns null in that case, and the next call installs a fresh instance instead of handing out a
// dangling pointer.
TestStyle* testStyle()
{
    static QPointer<TestStyle> style;
    if (!style) {
        style = new TestStyle;
        QApplication::setStyle(style);
    }
    return style;
}

// Counts the timer events an object receives.
class TimerCounter : public QObject
{
public:
    // The filter is installed on the watched object without owning it; Qt drops the filter by
    // itself when the counter is destroyed.
    explicit TimerCounter(QObject* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        // False lets the event travel on, so that counting does not stop the watched object's
        // timers from working.
        return false;
    }
    int count = 0;
};

// Records a control's signals in order.
template <class Control, class T>
QStringList* recordSignals(Control* control, QStringList* log)
{
    // The lambdas have no context object, so nothing disconnects them when the log goes away. The
    // log must outlive the control; the tests declare it first for that reason.
    QObject::connect(control, &Control::valueChanged, [log](T v) { *log << QStringLiteral("value %1").arg(v); });
    QObject::connect(control, &Control::finalizedValue, [log](T v) { *log << QStringLiteral("final %1").arg(v); });
    QObject::connect(control, &Control::defferedValueChanged,
                     [log](T v) { *log << QStringLiteral("deferred %1").arg(v); });
    return log;
}

// A control whose slider has `positions` positions (its working width).
template <class Control>
void layOut(Control& control, int positions)
{
    // With no text, the slider is expected to take the control's whole width, so 20 more pixels
    // than positions gives the wanted scale.
    control.setText(QString());
    control.show();
    control.resize(positions + 20, 60);
    QCoreApplication::processEvents(); // the queued resize handling
    // A failed ASSERT leaves only this helper, not the calling test, which would then run on with
    // a wrong scale.
    ASSERT_EQ(control.slider()->WorkingWidth(), positions);
}

// Centre of the handle at a position: the half handle of 10 pixels is added, so position 20 is at
// x = 30.
QPoint sliderPoint(GeneralSlider* slider, int position)
{
    return QPoint(position + 10, slider->height() / 2);
}

// The box's own option filling is protected, so the option is built by hand. The style then gives
// the rectangle of the requested part, which may also be the edit field, and its centre is
// returned.
QPoint spinArrow(QAbstractSpinBox* box, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxEditField;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box).center();
}

class ParamControlTest : public testing::Test
{
protected:
    // Runs before a test creates its widgets, so that their sizes are worked out with the 20-pixel
    // handle from the start.
    void SetUp() override { testStyle(); }
};

TEST_F(ParamControlTest, GradientSliderPositionsFollowThePointer)
{
    GeneralSlider slider;
    slider.resize(120, 24);
    slider.show();
    EXPECT_EQ(slider.WorkingWidth(), 100);
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 99);
    // Pointer x and expected value: x - 10, held within 0 to 99. So 60 gives 50, while 0 would
    // give -10 and stays at 0, and 119 would give 109 and stays at 99.
    const std::pair<int, int> clicks[] = {{10, 0}, {109, 99}, {60, 50}, {0, 0}, {119, 99}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.first);
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(c.first, 12));
        EXPECT_EQ(slider.value(), c.second);
    }

    // Taller than wide: vertical, the minimum at the top.
    slider.resize(24, 120);
    // The orientation follows from the resize alone; the length of 120 again leaves 100 positions,
    // now counted along y.
    EXPECT_EQ(slider.orientation(), Qt::Vertical);
    EXPECT_EQ(slider.maximum(), 99);
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(12, 10));
    EXPECT_EQ(slider.value(), 0);
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(12, 109));
    EXPECT_EQ(slider.value(), 99);
}

TEST_F(ParamControlTest, GradientSliderSignalsKeyboardDragAndOtherButtons)
{
    GeneralSlider slider;
    slider.resize(120, 24);
    slider.show();
    QSignalSpy changed(&slider, &QSlider::valueChanged);
    QSignalSpy finalized(&slider, &GeneralSlider::finalizedValue);

    slider.setFocus();
    // From 0 to 1: a key step has no release to wait for, so the change and its final value both
    // come at once.
    QTest::keyClick(&slider, Qt::Key_Right);
    ASSERT_EQ(changed.count(), 1);
    ASSERT_EQ(finalized.count(), 1);
    EXPECT_EQ(finalized.at(0).at(0).toInt(), 1);

    changed.clear();
    finalized.clear();
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
    EXPECT_TRUE(slider.isPressed());
    for (int x = 21; x <= 30; ++x)
        dragMove(&slider, QPoint(x, 12));
    // The press at x = 20 jumps from 1 to 10, and the ten moves go through 11 to 20: eleven
    // changes, and nothing final while the button is down.
    EXPECT_EQ(changed.count(), 11);
    EXPECT_EQ(finalized.count(), 0);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    EXPECT_FALSE(slider.isPressed());
    // The release is at the last move's position, so it adds no change and only finalizes 20.
    ASSERT_EQ(finalized.count(), 1);
    EXPECT_EQ(finalized.at(0).at(0).toInt(), 20);

    // The right button neither moves nor presses.
    changed.clear();
    finalized.clear();
    QTest::mousePress(&slider, Qt::RightButton, Qt::NoModifier, QPoint(90, 12));
    EXPECT_FALSE(slider.isPressed());
    QTest::mouseRelease(&slider, Qt::RightButton, Qt::NoModifier, QPoint(90, 12));
    EXPECT_EQ(slider.value(), 20);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(finalized.count(), 0);
}

TEST_F(ParamControlTest, GradientSliderHoverFollowsTheHandle)
{
    TestStyle* style = testStyle();
    GeneralSlider slider;
    slider.resize(120, 24);
    slider.setValue(50);
    slider.show();
    // The same range, value and size as the slider's own, so that the style computes the handle
    // where the slider draws it.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.minimum = 0;
    option.maximum = 99;
    option.sliderPosition = option.sliderValue = 50;
    option.orientation = Qt::Horizontal;
    const QRect handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    ASSERT_TRUE(handle.isValid());

    const struct
    {
        // The handle's top left corner checks that its edge pixels count as inside; x = 2 and x =
        // 115 are far from a handle in the middle.
        QPoint at;
        bool over;
    } moves[] = {{handle.center(), true}, {QPoint(2, 12), false}, {handle.topLeft(), true}, {QPoint(115, 12), false}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.at.x() << "," << m.at.y());
        hoverMove(&slider, m.at);
        // Grabbing paints at once, which makes the style's record belong to this pointer position.
        slider.grab();
        EXPECT_EQ(bool(style->lastActive & QStyle::SC_SliderHandle), m.over);
        EXPECT_FALSE(style->lastState & QStyle::State_Sunken);
    }
    // The pointer was last off the handle. The press moves the handle under it, to value 20, so
    // the handle must be drawn both active and sunken.
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    slider.grab();
    EXPECT_TRUE(style->lastState & QStyle::State_Sunken);
    EXPECT_TRUE(style->lastActive & QStyle::SC_SliderHandle);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
}

TEST_F(ParamControlTest, ScalesMapValuesOntoPixels)
{
    Param param;
    layOut(param, 101);
    // 101 positions run from 0 to 100, so one unit of the range covers ten of them and 5 lands on
    // 50.
    param.setRange(0, 10);
    param.setValue(5);
    EXPECT_EQ(param.slider()->value(), 50);
    // Position 49 stands for 4.9, which must round to 5; cutting it off would give 4.
    param.slider()->setValue(49);
    EXPECT_EQ(param.spinBox()->value(), 5);
    param.slider()->setValue(100);
    EXPECT_EQ(param.spinBox()->value(), 10);
    EXPECT_EQ(param.maximum(), 10);

    ParamDbl dbl;
    layOut(dbl, 101);
    dbl.setRange(0.0, 1.0);
    dbl.slider()->setValue(37);
    EXPECT_DOUBLE_EQ(dbl.spinBox()->value(), 0.37);

    // The request is held within 0 to 16 decimals, and the step is one unit of the last decimal: 3
    // gives 0.001.
    const struct
    {
        int asked, decimals;
        double step;
    } precisions[] = {{20, 16, 1e-16}, {-3, 0, 1.0}, {3, 3, 0.001}};
    for (const auto& p : precisions) {
        SCOPED_TRACE(p.asked);
        dbl.setPrecision(p.asked);
        EXPECT_EQ(dbl.spinBox()->decimals(), p.decimals);
        EXPECT_DOUBLE_EQ(dbl.spinBox()->singleStep(), p.step);
    }
}

TEST_F(ParamControlTest, GesturesGiveTheirSignalsInOrder)
{
    QStringList log;
    Param param;
    layOut(param, 100);
    param.setRange(0, 1000);
    param.setValue(500);
    // Queued signals from the set-up are delivered before recording starts, or they would turn up
    // in the log.
    QCoreApplication::processEvents();
    recordSignals<Param, int>(&param, &log);
    GeneralSlider* slider = param.slider();
    TrueSpinBox* box = param.spinBox();

    // The spin box losing the focus ends its editing.
    box->setFocus();
    slider->setFocus();
    EXPECT_EQ(log, QStringList({"final 500"}));

    // Drag: live values per new position, the final one after the release handling returned.
    log.clear();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, 20));
    dragMove(slider, sliderPoint(slider, 21));
    dragMove(slider, sliderPoint(slider, 22));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, 22));
    // Positions run from 0 to 99 over a range of 1000, about 10.1 per position: 20, 21 and 22 give
    // 202.0, 212.1 and 222.2, rounded. The release adds no live value, and its final one is still
    // queued.
    EXPECT_EQ(log, QStringList({"value 202", "value 212", "value 222"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.back(), QStringLiteral("final 222"));
    EXPECT_EQ(log.size(), 4);

    // Keyboard step on the slider: the live value, then (queued) the final one.
    log.clear();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    // One position on from 22: 23 * 1000 / 99 = 232.3.
    EXPECT_EQ(log, QStringList({"value 232"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({"value 232", "final 232"}));

    // Keyboard step on the spin box: final first, the live value when the slider moves.
    param.setValue(500);
    QCoreApplication::processEvents();
    log.clear();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(log, QStringList({"final 501"})); // 500 and 501 share a slider position
    // A page is ten steps. 500 and 501 lie at 49.5 and 49.6 on the slider's scale, but 511 lies at
    // 50.6, so this time the slider moves and a live value follows.
    QTest::keyClick(box, Qt::Key_PageUp);
    EXPECT_EQ(log, QStringList({"final 501", "final 511", "value 511"}));

    // A typed number with Enter: final, live, final again from the end of editing.
    log.clear();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("700"));
    // Digits alone commit nothing; Enter does.
    EXPECT_TRUE(log.isEmpty());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"final 700", "value 700", "final 700"}));

    // A spin-box arrow held with the mouse: live per step, the final value 300 ms after the release.
    log.clear();
    const QPoint up = spinArrow(box, QStyle::SC_SpinBoxUp);
    for (int i = 0; i < 10; ++i) {
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, up);
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, up);
    }
    EXPECT_EQ(box->value(), 710);
    EXPECT_FALSE(log.filter(QStringLiteral("value")).isEmpty());
    // Checked straight after the last release, before the delayed final value is due.
    EXPECT_TRUE(log.filter(QStringLiteral("final")).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(log.filter(QStringLiteral("final")).size(), 1, 1000);
    EXPECT_EQ(log.back(), QStringLiteral("final 710"));
    // Longer than the 300 ms delay, so a second final value from one of the ten clicks would show
    // up here.
    QTest::qWait(400);
    EXPECT_EQ(log.filter(QStringLiteral("final")).size(), 1);

    // Held down, the arrow repeats; nothing is final until the first tick after the release.
    log.clear();
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, up);
    QTest::qWait(1000);
    // The press itself gives 711, so a value above 712 needs at least two repeats.
    EXPECT_GT(box->value(), 712);
    EXPECT_FALSE(log.filter(QStringLiteral("value")).isEmpty());
    EXPECT_TRUE(log.filter(QStringLiteral("final")).isEmpty());
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, up);
    // How often the arrow repeats depends on timing, so the expected final value is read from the
    // box after the release.
    const int held = box->value();
    QTRY_COMPARE_WITH_TIMEOUT(log.filter(QStringLiteral("final")).size(), 1, 1000);
    EXPECT_EQ(log.back(), QStringLiteral("final %1").arg(held));
}

TEST_F(ParamControlTest, ValueArrivingWhileTheSliderIsHeld)
{
    QStringList log;
    Param param;
    layOut(param, 100);
    param.setRange(0, 1000);
    QCoreApplication::processEvents();
    recordSignals<Param, int>(&param, &log);
    GeneralSlider* slider = param.slider();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, 10));
    // Drops what the press itself sent, so that the log shows only the effect of setValue.
    log.clear();
    param.setValue(800);
    // 800 * 99 / 1000 = 79.2, so the slider moves to 79 even though the mouse holds it at 10. The
    // exact 800 is reported as final, with no live value.
    EXPECT_EQ(slider->value(), 79);
    EXPECT_EQ(log, QStringList({"final 800"}));
    // Released where the slider now stands, so the release asks for no further move.
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, 79));
    QCoreApplication::processEvents();
}

TEST_F(ParamControlTest, ClickIntoTheSpinBoxFinalizesOnce)
{
    Param param;
    layOut(param, 100);
    param.setRange(0, 1000);
    param.setValue(300);
    QCoreApplication::processEvents();
    QSignalSpy finalized(&param, &Param::finalizedValue);
    QSignalSpy changed(&param, &Param::valueChanged);
    TrueSpinBox* box = param.spinBox();
    const QPoint text = spinArrow(box, QStyle::SC_SpinBoxEditField);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, text);
    EXPECT_EQ(finalized.count(), 0);
    // The 300 ms delay plus 200 ms of slack.
    QTRY_COMPARE_WITH_TIMEOUT(finalized.count(), 1, 300 + 200);
    EXPECT_EQ(finalized.at(0).at(0).toInt(), 300);
    QTest::qWait(400);
    EXPECT_EQ(finalized.count(), 1);
    // The click edits nothing, so 300 is confirmed without a live value.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ParamControlTest, DeferredValuesAfterTheSliderRests)
{
    Param param;
    layOut(param, 100);
    // 100 positions for 100 values: a position and its value are the same number here.
    param.setRange(0, 99);
    param.setUsedDefferedValueChanged(true);
    QCoreApplication::processEvents();
    GeneralSlider* slider = param.slider();
    // The spin box's end of editing when it loses the focus is a case of its own (below).
    slider->setFocus();
    QSignalSpy deferred(&param, &Param::defferedValueChanged);
    // Watches the control itself, whose timer events are the ticks of the deferral.
    TimerCounter ticks(&param);

    // Moves faster than the ticks send nothing; four quiet ticks send the value once.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, 10));
    // Moves 10 ms apart keep restarting the count of quiet ticks, so none of the values 11 to 15
    // is sent on the way.
    for (int x = 11; x <= 15; ++x) {
        dragMove(slider, sliderPoint(slider, x));
        QTest::qWait(10);
    }
    EXPECT_EQ(deferred.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(deferred.count(), 1, 1000);
    EXPECT_EQ(deferred.at(0).at(0).toInt(), 15);
    // Held still: the same value is not sent again, and the timer is idle.
    QTest::qWait(300);
    // An unchanged count over the next 300 ms shows that the timer has stopped, not merely that it
    // has nothing to send.
    const int idleTicks = ticks.count;
    QTest::qWait(300);
    EXPECT_EQ(deferred.count(), 1);
    EXPECT_EQ(ticks.count, idleTicks);

    // A drag that ends before the fourth tick still delivers its last value, once.
    dragMove(slider, sliderPoint(slider, 30));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, 31));
    // The release does not send at once; the value 31, not the 30 of the last move, comes with a
    // later tick.
    EXPECT_EQ(deferred.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(deferred.count(), 2, 1000);
    EXPECT_EQ(deferred.at(1).at(0).toInt(), 31);
    QTest::qWait(300);
    EXPECT_EQ(deferred.count(), 2);
    const int afterTicks = ticks.count;
    QTest::qWait(200);
    EXPECT_EQ(ticks.count, afterTicks);

    // A spin-box change that moves the slider sends its value at once; the end of editing
    // sends a value not yet sent.
    param.setValue(60);
    // Checked without running the event loop, so the signal must come from within setValue.
    ASSERT_EQ(deferred.count(), 3);
    EXPECT_EQ(deferred.at(2).at(0).toInt(), 60);
    param.spinBox()->setFocus();
    slider->setFocus();
    // Leaving the box ends its editing, but 60 has been sent already and is not repeated.
    EXPECT_EQ(deferred.count(), 3);
}

TEST_F(ParamControlTest, NoDeferralWhenOffOrDouble)
{
    Param param;
    layOut(param, 100);
    param.setRange(0, 99);
    QCoreApplication::processEvents();
    ParamDbl dbl;
    layOut(dbl, 100);
    dbl.setRange(0.0, 1.0);
    QCoreApplication::processEvents();
    QSignalSpy deferredInt(&param, &Param::defferedValueChanged);
    QSignalSpy deferredDbl(&dbl, &ParamDbl::defferedValueChanged);
    TimerCounter intTicks(&param);
    TimerCounter dblTicks(&dbl);

    // The same drag on an integer control with deferral left off and on a double control.
    for (GeneralSlider* slider : {param.slider(), dbl.slider()}) {
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, 10));
        for (int x = 11; x <= 20; ++x)
            dragMove(slider, sliderPoint(slider, x));
        QTest::qWait(250);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(slider, 20));
    }
    QTest::qWait(250);
    EXPECT_EQ(deferredInt.count(), 0);
    EXPECT_EQ(deferredDbl.count(), 0);
    // No tick at all: the timer is not even started, rather than started and ignored.
    EXPECT_EQ(intTicks.count, 0);
    EXPECT_EQ(dblTicks.count, 0);
    // Position 20 stands for 20 / 99 = 0.202, which the box rounds to its two decimals.
    EXPECT_DOUBLE_EQ(dbl.spinBox()->value(), 0.2);
}

TEST_F(ParamControlTest, DegenerateSizesStayBounded)
{
    // Working lengths of -1, 0 and 1 pixel, and a control whose slider has one position or none.
    QWidget container;
    // As children of a larger widget the sliders keep widths that a top-level window may be
    // refused.
    container.resize(300, 100);
    container.show();
    for (const int width : {19, 20, 21, 22}) {
        SCOPED_TRACE(width);
        GeneralSlider slider(&container);
        slider.setGeometry(0, 0, width, 10);
        slider.show();
        QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(width - 1, 5));
        dragMove(&slider, QPoint(0, 5));
        QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(width / 2, 5));
        EXPECT_GE(slider.value(), 0);
        // The last position is the working width less one: 22 pixels leave positions 0 and 1,
        // while the smaller widths leave only 0.
        EXPECT_LE(slider.value(), std::max(0, width - 21));
        slider.grab();
    }
    for (const int positions : {1, 0, -5}) {
        SCOPED_TRACE(positions);
        Param param(&container);
        param.setText(QString());
        // A fixed width keeps the layout from stretching the slider in the 300-pixel control; -5
        // positions means a slider 15 pixels wide.
        param.slider()->setFixedWidth(positions + 20);
        param.setGeometry(0, 0, 300, 60);
        param.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(param.slider()->WorkingWidth(), positions);
        param.setRange(0, 10);
        param.setValue(7);
        QCoreApplication::processEvents();
        // The spin box holds the value, so 7 survives although the slider can only stand at 0.
        EXPECT_EQ(param.spinBox()->value(), 7);
        EXPECT_EQ(param.slider()->value(), 0);
        QTest::mouseClick(param.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 5));
        param.slider()->setValue(1);
        QCoreApplication::processEvents();
        // The click and the out-of-range position may change the value, so only its bounds are
        // checked.
        EXPECT_GE(param.spinBox()->value(), 0);
        EXPECT_LE(param.spinBox()->value(), 10);

        ParamDbl dbl;
        dbl.setRange(1.0, 1.0); // no span either
        dbl.setValue(1.0);
        // A range without span must map a position to its single value, with no division of zero
        // by zero.
        dbl.slider()->setValue(0);
        EXPECT_DOUBLE_EQ(dbl.spinBox()->value(), 1.0);
    }
    // A control made but never laid out has a scale of no positions.
    Param fresh;
    // Neither a range nor a size is set, so 42 has to pass through the default range and the empty
    // scale unchanged.
    fresh.setValue(42);
    EXPECT_EQ(fresh.spinBox()->value(), 42);
}

}  // namespace ParamControlTestFile
} // namespace
