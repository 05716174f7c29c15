// The colour button: its colour and signals, the dialog modes, the marching ants and the screen
// profile of what it paints.
#include "gui/ColorTestSupport.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/colorButton.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using Nurvo::Test::DialogCalls;

namespace {

// Drives a shown 40 x 24 colour button through its setters, clicks and selection, and checks the
// signals it emits and the pixels it paints. The dialog function is a static pointer of the class,
// so the fixture puts a hook there before each test and the class's own function back afterwards;
// otherwise the hook would stay set for later tests. Tests then read DialogCalls to see whether,
// and for which parent and title, a dialog was asked for. Pixel checks rely on the button's size,
// which the selection test enlarges for a longer line of ants.
class ColorButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DialogCalls::reset();
        colorButton::myColorDialogFunc = &DialogCalls::hook;
        button.resize(40, 24);
        button.show();
        // A fatal failure here makes the framework skip the test body, so no test clicks or grabs
        // an unexposed button.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    }
    void TearDown() override { colorButton::myColorDialogFunc = &colorButton::QColorDialogFunc; }

    colorButton button;
};

TEST_F(ColorButtonTest, SetColorMakesTheColourOpaqueAndReportsEachChangeOnce)
{
    // The cases build on each other: the button keeps its colour from one to the next, so their
    // order decides which call counts as a change.
    struct Case
    {
        int argument;
        QColor expected;
        int emitted;
    } const cases[] = {
        {0x00ff0000, QColor(255, 0, 0, 255), 1},
        {0x00ff0000, QColor(255, 0, 0, 255), 0}, // same again: silent
        {int(0x8000ff00u), QColor(0, 255, 0, 255), 1},
        {int(0xff00ff00u), QColor(0, 255, 0, 255), 0}, // only the ignored alpha byte differs
    };
    QSignalSpy spy(&button, SIGNAL(valueChanged(int)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        spy.clear();
        button.setColor(c.argument);
        EXPECT_EQ(button.GetButtonColor(), c.expected);
        ASSERT_EQ(spy.count(), c.emitted);
        if (c.emitted) {
            // The signal carries the colour as a signed int, so opaque red, 0xffff0000, arrives
            // negative and has to be compared as unsigned.
            EXPECT_EQ(unsigned(spy.at(0).at(0).toInt()), c.expected.rgba());
        }
    }
}

// Unlike setColor, SetButtonColor keeps the alpha. The display colour taken before the change must
// still be there after a fully transparent colour is set.
TEST_F(ColorButtonTest, ATransparentColourPaintsTheCheckerboardAndKeepsTheDisplayColour)
{
    button.SetButtonColor(QColor(255, 0, 0));
    const QColor shown = button.GetDisplayColor();
    QSignalSpy spy(&button, SIGNAL(valueChanged(int)));
    button.SetButtonColor(QColor(0, 0, 255, 0));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(qAlpha(QRgb(spy.at(0).at(0).toInt())), 0);
    EXPECT_EQ(button.GetButtonColor().alpha(), 0);
    EXPECT_EQ(button.GetDisplayColor(), shown);

    // The swatch runs from (1, 1) to (W - 2, H - 2) with its frame: inside, the 3 x 3 squares.
    const QImage image = Nurvo::Test::grabImage(button, QStringLiteral("colorButton_transparent"));
    const QPoint origin(2, 2); // the brush is tiled from the widget's origin
    bool sawGrey = false, sawWhite = false;
    for (int y = origin.y(); y < 16; ++y) {
        for (int x = origin.x(); x < 30; ++x) {
            // Squares alternate when exactly one of the two square indexes is odd: (2, 2) gives 0
            // and 0, so white, while (3, 2) gives 1 and 0, so grey.
            const QRgb expected = (((x / 3) % 2) ^ ((y / 3) % 2)) ? 0xffccccccu : 0xffffffffu;
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
            sawGrey |= expected != 0xffffffffu;
            sawWhite |= expected == 0xffffffffu;
        }
    }
    // Guards the loop itself: the area tested must have covered both kinds of square.
    EXPECT_TRUE(sawGrey && sawWhite);
}

TEST_F(ColorButtonTest, BlockedSignalsStillRepaintButEmitNothing)
{
    QSignalSpy spy(&button, SIGNAL(valueChanged(int)));
    button.blockSignals(true);
    button.SetButtonColor(QColor(0, 0, 255));
    // Signals emitted while blocked are dropped, not queued, so unblocking before the count cannot
    // bring a late one.
    button.blockSignals(false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(Nurvo::Test::grabImage(button).pixel(10, 10), qRgb(0, 0, 255));
}

TEST_F(ColorButtonTest, TheDialogModeDecidesWhichClickOpensTheDialog)
{
    struct Case
    {
        colorButton::DialogMode mode;
        bool enabled;
        bool blocked;
        // Each count covers only its own gesture, because DialogCalls is reset between the single
        // and the double click.
        int afterClick;
        int afterDoubleClick;
        int doubleClickSignals;
    } const cases[] = {
        {colorButton::DialogOnClick, true, false, 1, 1, 1},
        {colorButton::DialogOnDoubleClick, true, false, 0, 1, 1},
        {colorButton::NoDialog, true, false, 0, 0, 1},
        {colorButton::DialogOnClick, false, false, 0, 0, 0},
        {colorButton::DialogOnDoubleClick, false, false, 0, 0, 0},
        // Blocked: the double click still opens the dialog but reports nothing.
        {colorButton::DialogOnDoubleClick, true, true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " enabled " << c.enabled << " blocked " << c.blocked);
        button.setDialogMode(c.mode);
        button.setEnabled(c.enabled);
        // New spies for each case start at zero. The one for double clicks also listens during the
        // single click, which must add nothing to it.
        QSignalSpy clicks(&button, SIGNAL(clicked(bool)));
        QSignalSpy doubles(&button, SIGNAL(mouseDblClickEvent()));
        DialogCalls::reset();
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(DialogCalls::count, c.afterClick);
        if (c.enabled) {
            EXPECT_EQ(clicks.count(), 1);
        }
        DialogCalls::reset();
        // Only the double click runs blocked, so the clicked signal of the single click is still
        // expected in the blocked case.
        button.blockSignals(c.blocked);
        Nurvo::Test::doubleClick(&button, QPoint(10, 10));
        button.blockSignals(false);
        EXPECT_EQ(DialogCalls::count, c.afterDoubleClick);
        EXPECT_EQ(doubles.count(), c.doubleClickSignals);
        if (DialogCalls::count) {
            EXPECT_EQ(DialogCalls::parent, &button);
            EXPECT_EQ(DialogCalls::title, QStringLiteral("Select Color"));
        }
    }
}

TEST_F(ColorButtonTest, AnAcceptedDialogSetsTheColourAndTheTransparentMarkerIsIgnored)
{
    button.SetButtonColor(QColor(10, 20, 30));
    QSignalSpy spy(&button, SIGNAL(valueChanged(int)));
    using Nurvo::DataStorage::ColorExchange;
    // The slot is called by name through the meta-object. Q_ARG passes its type as text, which is
    // why the full namespace is spelled out despite the using declaration. Caller and button share
    // a thread, so the slot has run when the call returns.
    QMetaObject::invokeMethod(&button, "onColorSelected", Q_ARG(Nurvo::DataStorage::ColorExchange,
                                                               ColorExchange(QColor(Qt::transparent))));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(button.GetButtonColor(), QColor(10, 20, 30));
    QMetaObject::invokeMethod(&button, "onColorSelected",
                              Q_ARG(Nurvo::DataStorage::ColorExchange, ColorExchange(QColor(200, 100, 0))));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(button.GetButtonColor(), QColor(200, 100, 0));
}

TEST_F(ColorButtonTest, SelectedButtonsMarchTheirAntsOnePixelPerStep)
{
    button.resize(60, 30);
    button.SetButtonColor(QColor(0, 128, 0));
    // The animation timer is reached as a child object of the button, so the test depends on it
    // being parented there.
    auto* timer = button.findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(timer->isActive());

    button.setSelected(true);
    ASSERT_TRUE(timer->isActive());
    QSignalSpy ticks(timer, SIGNAL(timeout()));
    // isActive alone cannot tell a running timer from one stopped and started again; the id can.
    const int running = timer->timerId();
    button.setSelected(true); // unchanged: the running animation is not restarted
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->timerId(), running);

    // The ants' top line lies at y = 3 from x = 2 to W - 3; each step shifts the dashes by one.
    const QImage before = Nurvo::Test::grabImage(button);
    // The wait ends at the first timeout, long before the next one 100 ms later, so the two
    // pictures lie one step apart.
    ASSERT_TRUE(ticks.wait(500));
    const QImage after = Nurvo::Test::grabImage(button, QStringLiteral("colorButton_selected"));
    int dark = 0;
    for (int x = 2; x < 56; ++x) {
        // The dashes move left: what was at x + 1 is now at x. The last x is 55, so x + 1 stays on
        // the line, which ends at 57.
        EXPECT_EQ(after.pixel(x, 3), before.pixel(x + 1, 3)) << x;
        dark += after.pixel(x, 3) == qRgb(0, 0, 0);
        const QRgb p = after.pixel(x, 3);
        EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x;
    }
    // An entirely white line would also pass the shift check, so a fair share of the 54 pixels
    // must be black.
    EXPECT_GT(dark, 20);

    button.setSelected(false);
    EXPECT_FALSE(timer->isActive());
    const QImage plain = Nurvo::Test::grabImage(button);
    // With the ants gone, the same row shows the plain swatch colour.
    for (int x = 4; x < 50; ++x)
        EXPECT_EQ(plain.pixel(x, 3), qRgb(0, 128, 0)) << x;
}

TEST_F(ColorButtonTest, SignalsAndSlotsConnectByTheirSignatureStrings)
{
    colorButton other;
    // String connections are matched at run time and return false when a signature is unknown. Qt
    // normalizes the spaces inside the brackets.
    EXPECT_TRUE(QObject::connect(&button, SIGNAL(valueChanged( int )), &other, SLOT(setColor( int ))));
    EXPECT_TRUE(QObject::connect(&button, SIGNAL(mouseDblClickEvent()), &other, SLOT(updateAnimate())));
    EXPECT_TRUE(QObject::connect(&button, SIGNAL(mouseDblClickEvent()), &other, SLOT(showDialog())));
    // The dialog reaches the private result slot by its string too.
    Nurvo::GUI::ColorWidget swatch;
    EXPECT_TRUE(QObject::connect(&swatch, SIGNAL(colorChanged( Nurvo::DataStorage::ColorExchange )), &other,
                                 SLOT(onColorSelected( Nurvo::DataStorage::ColorExchange ))));
    swatch.setColor(Nurvo::DataStorage::ColorExchange(QColor(1, 2, 3)));
    EXPECT_EQ(other.GetButtonColor(), QColor(1, 2, 3));
    // Runs through the first connection: the button emits the opaque colour as an int, and the
    // other button's setColor takes it over.
    button.setColor(0x405060);
    EXPECT_EQ(other.GetButtonColor(), QColor(0x40, 0x50, 0x60));
}

} // namespace
