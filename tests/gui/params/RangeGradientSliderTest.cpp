// The range gradient slider: dragging rules without and with overlap and in glue mode, the
// end-of-drag and deferred signals, the handle pictures and degenerate sizes.
#include "gui/params/RangeGradientSlider.h"

#include "GuiTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Nurvo::GUI::RangeGradientSlider;
using namespace Nurvo::Test;

namespace {

// At interface scale 1 the bar starts at x = 4 and is 100 pixels long in a 109-pixel widget;
// handles are 8 pixels tall at the bottom.
constexpr int Inset = 4;
constexpr int Height = 30;

struct Bar
{
    Bar(const std::vector<float>& points, bool glue = false, bool overlap = false)
    {
        slider.resize(109, Height);
        slider.setGlueMode(glue);
        slider.setCanOverlap(overlap);
        slider.setPointList(points);
        slider.show();
    }
    static QPoint at(double position, int offset = 0) { return QPoint(Inset + int(position * 100 + 0.5) + offset, Height - 3); }
    void press(double position, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int offset = 0)
    {
        sendMouse(&slider, QEvent::MouseButtonPress, at(position, offset), Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void move(double position, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int offset = 0)
    {
        dragMove(&slider, at(position, offset), modifiers);
    }
    void release(double position, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int offset = 0)
    {
        sendMouse(&slider, QEvent::MouseButtonRelease, at(position, offset), Qt::LeftButton, Qt::NoButton, modifiers);
    }
    std::vector<float> positions() const
    {
        std::vector<float> result;
        for (int i = 0; i < slider.Points(); ++i)
            result.push_back(slider.getPos(i));
        return result;
    }
    RangeGradientSlider slider;
};

void expectPositions(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "handle " << i;
}

} // namespace

TEST(RangeGradientSliderTest, NeighboursBoundWithoutOverlap)
{
    const struct
    {
        bool overlap;
        float middle;
    } cases[] = {{false, 0.8f}, {true, 0.9f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlap);
        Bar bar({0.2f, 0.5f, 0.8f}, false, c.overlap);
        QSignalSpy commits(&bar.slider, &RangeGradientSlider::valueCommit);
        bar.press(0.5);
        bar.move(0.9);
        bar.release(0.9);
        expectPositions(bar.positions(), {0.2f, c.middle, 0.8f});
        EXPECT_EQ(commits.count(), 1);
    }
}

TEST(RangeGradientSliderTest, GluedPairsMoveTogetherSplitAndJoin)
{
    Bar bar({0.1f, 0.1f, 0.7f, 0.7f}, true);
    QSignalSpy moves(&bar.slider, &RangeGradientSlider::valueChanged);
    QSignalSpy commits(&bar.slider, &RangeGradientSlider::valueCommit);
    bar.press(0.1);
    bar.move(0.3);
    bar.release(0.3);
    expectPositions(bar.positions(), {0.3f, 0.3f, 0.7f, 0.7f});
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 0);
    EXPECT_NEAR(moves.at(0).at(1).toFloat(), 0.3f, 1e-6);
    EXPECT_EQ(commits.count(), 1);

    // Joined: one whole handle with its mark; the right half of its picture is filled.
    const auto fillAt = [&](int x) { return bar.slider.grab().toImage().pixelColor(x, Height - 2); };
    saveForReview(bar.slider.grab().toImage(), QStringLiteral("RangeGradientSlider-joined"));
    const int tip = Bar::at(0.3).x();
    EXPECT_EQ(fillAt(tip + 3), QColor(Qt::white));
    EXPECT_EQ(fillAt(tip), QColor(Qt::black));

    // Control on the right half grabs handle 1 and splits the pair.
    bar.press(0.3, Qt::ControlModifier, 2);
    bar.move(0.5, Qt::ControlModifier, 2);
    expectPositions(bar.positions(), {0.3f, 0.5f, 0.7f, 0.7f});
    saveForReview(bar.slider.grab().toImage(), QStringLiteral("RangeGradientSlider-split"));
    EXPECT_NE(fillAt(tip + 3), QColor(Qt::white));
    EXPECT_EQ(fillAt(tip - 3), QColor(Qt::white));
    EXPECT_EQ(fillAt(Bar::at(0.5).x() + 3), QColor(Qt::white));
    EXPECT_NE(fillAt(Bar::at(0.5).x() - 3), QColor(Qt::white));
    // Pushed back onto handle 0, the halves join again.
    bar.move(0.3, Qt::ControlModifier, 2);
    bar.release(0.3, Qt::ControlModifier, 2);
    expectPositions(bar.positions(), {0.3f, 0.3f, 0.7f, 0.7f});
    EXPECT_EQ(fillAt(tip + 3), QColor(Qt::white));
    EXPECT_EQ(fillAt(tip), QColor(Qt::black));

    // A split half pushing past its partner takes it along.
    bar.slider.updSlider(1, 0.5f, true);
    bar.slider.updSlider(0, 0.6f, true);
    expectPositions(bar.positions(), {0.6f, 0.6f, 0.7f, 0.7f});
}

TEST(RangeGradientSliderTest, PairsBoundEachOther)
{
    const struct
    {
        int handle;
        float to;
        bool separate;
        std::vector<float> result;
    } cases[] = {
        {2, 0.05f, false, {0.1f, 0.1f, 0.1f, 0.1f}}, // the joined pair stops at handle 1
        {1, 0.9f, true, {0.1f, 0.7f, 0.7f, 0.7f}},   // handle 1 stops at handle 2
        {3, 0.9f, true, {0.1f, 0.1f, 0.7f, 0.9f}},   // a half leaves its pair
        {0, 0.5f, false, {0.5f, 0.5f, 0.7f, 0.7f}},  // a joined pair moves as one
        {3, 0.0f, true, {0.1f, 0.1f, 0.1f, 0.1f}},   // pushing its partner down to the next pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle << " to " << c.to);
        Bar bar({0.1f, 0.1f, 0.7f, 0.7f}, true);
        bar.slider.updSlider(c.handle, c.to, c.separate);
        expectPositions(bar.positions(), c.result);
    }
}

TEST(RangeGradientSliderTest, StackAtTheEndGrabsTheHandleThatCanMove)
{
    Bar bar({0.0f, 0.5f, 0.9f, 0.9f}, true);
    // Grab the upper pair so that it is first in the hit order, then stack everything at 1.
    bar.press(0.9);
    bar.release(0.9);
    bar.slider.updSlider(2, 1.0f, false);
    bar.slider.updSlider(1, 1.0f, false);
    expectPositions(bar.positions(), {0.0f, 1.0f, 1.0f, 1.0f});

    QSignalSpy commits(&bar.slider, &RangeGradientSlider::valueCommit);
    bar.press(1.0);
    bar.move(0.6);
    bar.release(0.6);
    expectPositions(bar.positions(), {0.0f, 0.6f, 1.0f, 1.0f});
    EXPECT_EQ(commits.count(), 1);
}

TEST(RangeGradientSliderTest, NoCommitWithoutAChange)
{
    Bar bar({0.123f, 0.5f});
    QSignalSpy commits(&bar.slider, &RangeGradientSlider::valueCommit);
    QSignalSpy moves(&bar.slider, &RangeGradientSlider::valueChanged);
    // A press off the handle's exact pixel, released where it was pressed.
    bar.press(0.123, Qt::NoModifier, 2);
    bar.release(0.123, Qt::NoModifier, 2);
    // Out and back to the start.
    bar.press(0.123, Qt::NoModifier, 2);
    bar.move(0.3, Qt::NoModifier, 2);
    bar.move(0.123, Qt::NoModifier, 2);
    bar.release(0.123, Qt::NoModifier, 2);
    EXPECT_EQ(commits.count(), 0);
    EXPECT_FLOAT_EQ(bar.slider.getPos(0), 0.123f);
    EXPECT_EQ(moves.count(), 2);
    // A press beside every handle catches nothing.
    bar.press(0.8);
    bar.move(0.9);
    bar.release(0.9);
    EXPECT_EQ(commits.count(), 0);
    expectPositions(bar.positions(), {0.123f, 0.5f});
}

TEST(RangeGradientSliderTest, DeferredSignalRepeatsWhileHeldAndStopsAtRelease)
{
    Bar bar({0.2f, 0.6f});
    bar.slider.setUsedDefferedValueChanged(true);
    QSignalSpy deferred(&bar.slider, &RangeGradientSlider::defferedValueChanged);
    QSignalSpy commits(&bar.slider, &RangeGradientSlider::valueCommit);
    bar.press(0.2);
    bar.move(0.3);
    QTest::qWait(600);
    // About every 128 ms while held still.
    EXPECT_GE(deferred.count(), 3);
    EXPECT_LE(deferred.count(), 5);
    bar.release(0.3);
    const int atRelease = deferred.count();
    EXPECT_EQ(commits.count(), 1);
    QTest::qWait(300);
    EXPECT_EQ(deferred.count(), atRelease);
}

TEST(RangeGradientSliderTest, ListColoursAndSorting)
{
    Bar bar({0.7f, 0.2f, 0.5f}, false, true);
    bar.slider.setCanOverlap(false);
    expectPositions(bar.positions(), {0.2f, 0.5f, 0.7f});

    bar.slider.setColors(5, Qt::red, Qt::red);
    bar.slider.setColors(-1, Qt::red, Qt::red);
    bar.slider.setColors(1, Qt::red, Qt::blue);
    const QImage handles = bar.slider.grab().toImage();
    EXPECT_EQ(handles.pixelColor(Bar::at(0.5).x(), Height - 2), QColor(Qt::red));
    EXPECT_EQ(handles.pixelColor(Bar::at(0.2).x(), Height - 2), QColor(Qt::white));

    // The bar: black to white by default; the same colours again change nothing.
    const QImage before = bar.slider.grab().toImage();
    bar.slider.setBrushColors(Qt::black, Qt::white);
    EXPECT_EQ(bar.slider.grab().toImage(), before);
    EXPECT_LT(before.pixelColor(Inset + 1, 5).lightness(), 20);
    EXPECT_GT(before.pixelColor(Inset + 99, 5).lightness(), 235);
    bar.slider.setBrushColors(Qt::red, Qt::blue);
    const QImage coloured = bar.slider.grab().toImage();
    EXPECT_GT(coloured.pixelColor(Inset + 1, 5).red(), 240);
    EXPECT_GT(coloured.pixelColor(Inset + 99, 5).blue(), 240);

    // An empty list ignores presses.
    bar.slider.setPointList({});
    QSignalSpy moves(&bar.slider, &RangeGradientSlider::valueChanged);
    bar.press(0.5);
    bar.move(0.6);
    bar.release(0.6);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(bar.slider.Points(), 0);
    bar.slider.grab();
}

TEST(RangeGradientSliderTest, DegenerateBarsNeverDivideByZero)
{
    // Bar lengths of -1, 0 and 1 pixel, and a widget with no room under the handles.
    const QSize sizes[] = {{8, 30}, {9, 30}, {10, 30}, {109, 4}, {0, 0}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        RangeGradientSlider slider;
        slider.setPointList({0.0f, 1.0f});
        slider.setGlueMode(true);
        slider.resize(size);
        slider.show();
        QSignalSpy commits(&slider, &RangeGradientSlider::valueCommit);
        sendMouse(&slider, QEvent::MouseButtonPress, QPoint(4, 2), Qt::LeftButton, Qt::LeftButton);
        dragMove(&slider, QPoint(50, 2));
        sendMouse(&slider, QEvent::MouseButtonRelease, QPoint(50, 2), Qt::LeftButton, Qt::NoButton);
        slider.grab();
        EXPECT_GE(slider.getPos(0), 0.0f);
        EXPECT_LE(slider.getPos(1), 1.0f);
        EXPECT_EQ(commits.count(), size.width() == 10 && size.height() == 30 ? 1 : 0);
    }
}
