/*
 * Tests a header in which a slider, a plus and a minus button and a number label share one value.
 * GetValue() follows a change at once, while valueChanged is queued and arrives only when the
 * event loop runs. The tests therefore look at the state once directly after a change and again
 * after settle(). They also settle before creating a spy, so that reports of the setup are not
 * counted.
 */
#include "fileformat/dialog/HeaderWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace FF = Nurvo::Document::FileFormat;

namespace {

struct Parts
{
    // The children are found by object name, so renaming one in the widget gives a null pointer
    // here. SetUp() asserts all four before a test uses them.
    explicit Parts(FF::HeaderWidget& header)
        : label(header.findChild<QLabel*>(QStringLiteral("label")))
        , slider(header.findChild<QSlider*>(QStringLiteral("slider")))
        , plus(header.findChild<QToolButton*>(QStringLiteral("buttonPlus")))
        , minus(header.findChild<QToolButton*>(QStringLiteral("buttonMinus")))
    {
    }
    QLabel* label;
    QSlider* slider;
    QToolButton* plus;
    QToolButton* minus;
};

// Lets the queued slider reports arrive.
void settle()
{
    // Runs several rounds because handling one queued report may queue another.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// One report of `value`, or none.
void expectReports(const QSignalSpy& spy, std::optional<int> value)
{
    // The assertion leaves the function when the count is wrong, so at(0) is never read from an
    // empty spy.
    ASSERT_EQ(spy.count(), value ? 1 : 0);
    if (value) {
        EXPECT_EQ(spy.at(0).at(0).toInt(), *value);
    }
}

class HeaderWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        header.resize(428, 24);
        header.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
        ASSERT_TRUE(parts.label && parts.slider && parts.plus && parts.minus);
        settle();
    }

    FF::HeaderWidget header;
    // Has to follow header, as its constructor searches the children of the finished widget.
    Parts parts{header};
};

TEST_F(HeaderWidgetTest, FreshHeaderShowsTheSmallestSize)
{
    EXPECT_EQ(header.GetValue(), 96);
    EXPECT_EQ(parts.label->text(), QStringLiteral("96"));
    EXPECT_EQ(parts.slider->minimum(), 96);
    EXPECT_EQ(parts.slider->maximum(), 256);
    EXPECT_EQ(header.objectName(), QStringLiteral("HeaderWidgetClass"));
}

TEST_F(HeaderWidgetTest, ButtonsStepWithinTheRange)
{
    struct Case
    {
        int start;
        bool plus;
        int expected;
        std::optional<int> emitted;
    };
    // At either end of the range the step changes nothing, and without a change there is no
    // report.
    const Case cases[] = {
        {256, true, 256, std::nullopt},
        {96, false, 96, std::nullopt},
        {100, true, 101, 101},
        {200, false, 199, 199},
    };
    for (const Case& c : cases) {
        // Puts start and button into one number: 2561 is plus at 256, 960 is minus at 96.
        SCOPED_TRACE(c.start * 10 + c.plus);
        header.SetValue(c.start);
        settle();
        QSignalSpy spy(&header, &FF::HeaderWidget::valueChanged);
        QTest::mouseClick(c.plus ? parts.plus : parts.minus, Qt::LeftButton);
        EXPECT_EQ(header.GetValue(), c.expected);
        // The report is queued: nothing arrives before the event loop runs.
        EXPECT_EQ(spy.count(), 0);
        settle();
        EXPECT_EQ(parts.label->text(), QString::number(c.expected));
        expectReports(spy, c.emitted);
    }
}

TEST_F(HeaderWidgetTest, SetValueClampsAndReportsLater)
{
    struct Case
    {
        int start;
        int set;
        int expected;
        std::optional<int> emitted;
    };
    // What counts is the clamped value: 50 becomes 96, which is a change from 150 and is reported,
    // but none from 96.
    const Case cases[] = {
        {150, 50, 96, 96},
        {96, 50, 96, std::nullopt},
        {96, 300, 256, 256},
        {96, 200, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        header.SetValue(c.start);
        settle();
        QSignalSpy spy(&header, &FF::HeaderWidget::valueChanged);
        header.SetValue(c.set);
        EXPECT_EQ(header.GetValue(), c.expected);
        // SetValue() updates the label at once; only the signal waits for the event loop.
        EXPECT_EQ(parts.label->text(), QString::number(c.expected));
        EXPECT_EQ(spy.count(), 0);
        settle();
        expectReports(spy, c.emitted);
    }
}

TEST_F(HeaderWidgetTest, SetRangeKeepsSaneBounds)
{
    struct Case
    {
        int minimum, maximum;
        int value;
        int expectedMinimum, expectedMaximum, expectedValue;
    };
    // Both bounds are clamped to 0 to 1000, so 2000 and 3000 both end as 1000 and the value has
    // just that one choice.
    const Case cases[] = {
        {300, 200, 150, 96, 256, 150}, // inverted: ignored
        {-5, 5000, 150, 0, 1000, 150},
        {120, 140, 96, 120, 140, 120}, // the value follows the new range
        {2000, 3000, 96, 1000, 1000, 1000}, // never beyond 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        // Undoes the range of the case before, and has to come before SetValue(): within 120 to
        // 140 a value of 96 would become 120.
        header.SetRange(96, 256);
        header.SetValue(c.value);
        settle();
        header.SetRange(c.minimum, c.maximum);
        EXPECT_EQ(parts.slider->minimum(), c.expectedMinimum);
        EXPECT_EQ(parts.slider->maximum(), c.expectedMaximum);
        EXPECT_EQ(header.GetValue(), c.expectedValue);
        EXPECT_EQ(parts.label->text(), QString::number(c.expectedValue));
        settle();
    }
}

TEST_F(HeaderWidgetTest, SliderKeysReachLabelAndButtonsAfterTheEventLoop)
{
    header.SetValue(150);
    settle();
    QSignalSpy spy(&header, &FF::HeaderWidget::valueChanged);
    parts.slider->setFocus();
    QTest::keyClick(parts.slider, Qt::Key_PageUp);
    // Page up moves the slider by 32, from 150 to 182. The label still shows 150, since a change
    // made on the slider reaches it only through the queued report.
    EXPECT_EQ(header.GetValue(), 182);
    EXPECT_EQ(parts.label->text(), QStringLiteral("150"));
    settle();
    EXPECT_EQ(parts.label->text(), QStringLiteral("182"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 182);
    // The buttons step from the slider's value, not from the one set before.
    QTest::mouseClick(parts.plus, Qt::LeftButton);
    // One step up from 182; a step from the 150 set earlier would give 151.
    EXPECT_EQ(header.GetValue(), 183);
}

} // namespace
