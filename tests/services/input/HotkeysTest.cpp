/*
 * Tests the application hotkeys by sending key presses to a small window and counting what they
 * trigger. The fixture fills the global hotKeyList, then initApplicationHotkeys turns the entries
 * into actions on the window; spies on buttons and actions and counters in the window's slots show
 * where a key arrived. The list must be complete before that call, and the window must be active
 * before a key is sent, or its shortcuts do not fire. The remaining tests cover lookup by name,
 * disabling, and the key hints in tooltips.
 */
#include "services/input/Hotkeys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace {

// A main window in miniature: buttons for tools and commands, actions of an action set and
// slots for the commands without a button.
class Window : public QWidget
{
    Q_OBJECT
public:
    Window()
        : help(new QToolButton(this)), undo(new QToolButton(this)), zoomTool(new QToolButton(this)),
          selectTools(new QToolButton(this)), helpAction(new QAction(this)), runAction(new QAction(this))
    {
        // A standard key can stand for several sequences, depending on the platform.
        helpAction->setShortcuts(QKeySequence::HelpContents);
        runAction->setText(QStringLiteral("Run"));
        runAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
        undo->setShortcut(QKeySequence(Qt::Key_U)); // the button's own shortcut must go
        undo->setToolTip(QStringLiteral("Undo"));
        undo->setStatusTip(QStringLiteral("Undo the last step"));
        // These brackets are part of the text and must survive when a key hint is added.
        zoomTool->setToolTip(QStringLiteral("Zoom (fit to window)"));
        help->setToolTip(QStringLiteral("Help"));
        resize(200, 100);
    }

    QToolButton* help;
    QToolButton* undo;
    QToolButton* zoomTool;
    QToolButton* selectTools;
    QAction* helpAction;
    QAction* runAction;
    // Counts calls of the slots below, which have no signal for a spy to watch.
    int zoomIns = 0;
    int rotations = 0;

public slots:
    void zoomIn() { ++zoomIns; }
    void RotateSelectTool() { ++rotations; }
};

class HotkeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is global and may hold entries from elsewhere.
        hotKeyList.clear();
        // This form takes an existing action, which brings its own shortcuts; the forms below name
        // the keys instead.
        hotKeyList.push_back(s_actionDef(w.help, "Help", w.helpAction));
        hotKeyList.push_back(s_actionDef(w.runAction, "Run", w.runAction));
        // Without a button, the command goes to a slot of the window. All four sequences belong to
        // this one entry.
        hotKeyList.push_back(s_actionDef(nullptr, "Zoom In",
                                         QList<QKeySequence>{QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL + Qt::Key_Plus),
                                                             QKeySequence(Qt::Key_Equal), QKeySequence(Qt::CTRL + Qt::Key_Equal)},
                                         &w, SLOT(zoomIn())));
        hotKeyList.push_back(s_actionDef(w.undo, "Undo", QKeySequence(Qt::CTRL + Qt::Key_Z)));
        // Has both a button and a slot; the key must call the slot.
        hotKeyList.push_back(s_actionDef(w.selectTools, "Next Selection Tool", QKeySequence(Qt::Key_V), &w,
                                         SLOT(RotateSelectTool())));
        // Listed after "Zoom In" on purpose for lookup: a search by beginning of name would stop
        // at the wrong entry.
        hotKeyList.push_back(s_actionDef(w.zoomTool, "Zoom", QKeySequence(Qt::Key_Z)));
        initApplicationHotkeys(&w);
        w.show();
        QApplication::setActiveWindow(&w);
        // Activation is asynchronous, so the keys have to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The entries point to widgets of w, which is destroyed after TearDown.
    void TearDown() override { hotKeyList.clear(); }

    void press(const QKeySequence& key)
    {
        // Qt packs key and modifiers into one integer. Ctrl+Z is 0x0400005A: clearing the modifier
        // bits leaves 0x5A, the key Z, and keeping only them leaves 0x04000000, Ctrl. Only the
        // first chord of a sequence is sent.
        const int combined = key[0];
        QTest::keyClick(&w, Qt::Key(combined & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
    }

    Window w;
};

} // namespace

TEST_F(HotkeysTest, KeysReachTheirCommands)
{
    QSignalSpy undoClicks(w.undo, &QToolButton::clicked);
    QSignalSpy zoomToolClicks(w.zoomTool, &QToolButton::clicked);
    QSignalSpy helps(w.helpAction, &QAction::triggered);
    QSignalSpy runs(w.runAction, &QAction::triggered);

    press(QKeySequence(Qt::CTRL + Qt::Key_Z));
    EXPECT_EQ(undoClicks.count(), 1);
    // Z alone and Ctrl+Z are separate commands and must not trigger each other.
    press(QKeySequence(Qt::Key_Z));
    EXPECT_EQ(zoomToolClicks.count(), 1);
    // The third and fourth sequences of "Zoom In", which shows that keys after the first work too.
    press(QKeySequence(Qt::Key_Equal));
    press(QKeySequence(Qt::CTRL + Qt::Key_Equal));
    EXPECT_EQ(w.zoomIns, 2);
    press(QKeySequence(Qt::CTRL + Qt::Key_R));
    EXPECT_EQ(runs.count(), 1);
    // Asks Qt for the platform's help key instead of assuming one.
    press(QKeySequence::keyBindings(QKeySequence::HelpContents).value(0));
    EXPECT_EQ(helps.count(), 1);
}

TEST_F(HotkeysTest, AButtonWithItsOwnSlotCallsTheSlotNotTheButton)
{
    QSignalSpy clicks(w.selectTools, &QToolButton::clicked);
    press(QKeySequence(Qt::Key_V));
    EXPECT_EQ(w.rotations, 1);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(HotkeysTest, ButtonsLoseTheirOwnShortcuts)
{
    EXPECT_TRUE(w.undo->shortcut().isEmpty());
    QSignalSpy undoClicks(w.undo, &QToolButton::clicked);
    // U was set on the button in the Window constructor; initApplicationHotkeys has cleared it.
    press(QKeySequence(Qt::Key_U));
    EXPECT_EQ(undoClicks.count(), 0);
    // Each command's action sits on the window.
    EXPECT_TRUE(w.actions().contains(findHotkey("Undo")));
    // Actions given in the list are put on the window themselves, not replaced by new ones.
    EXPECT_TRUE(w.actions().contains(w.helpAction));
    EXPECT_TRUE(w.actions().contains(w.runAction));
}

TEST_F(HotkeysTest, FindHotkeyMatchesWholeNames)
{
    QAction* zoom = findHotkey("Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_NE(zoom, findHotkey("Zoom In"));
    // Exactly one key, so nothing of "Zoom In" has slipped into this entry.
    EXPECT_EQ(zoom->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_Z)});
    EXPECT_EQ(findHotkey("Help"), w.helpAction);
    EXPECT_EQ(findHotkey("Zoo"), nullptr);
    EXPECT_EQ(findHotkey(nullptr), nullptr);
}

TEST_F(HotkeysTest, DisablingKeepsTheExceptions)
{
    QSignalSpy undoClicks(w.undo, &QToolButton::clicked);
    QSignalSpy helps(w.helpAction, &QAction::triggered);
    QSignalSpy runs(w.runAction, &QAction::triggered);
    const QKeySequence helpKey = QKeySequence::keyBindings(QKeySequence::HelpContents).value(0);

    // "About" is not in the list; an exception without an entry is accepted.
    setEnableHotkeys(false, {QStringLiteral("Help"), QStringLiteral("About")});
    press(QKeySequence(Qt::CTRL + Qt::Key_Z));
    press(QKeySequence(Qt::CTRL + Qt::Key_R)); // an action that is its own command
    press(QKeySequence(Qt::Key_Plus));
    press(helpKey);
    EXPECT_EQ(undoClicks.count(), 0);
    EXPECT_EQ(runs.count(), 0);
    EXPECT_EQ(w.zoomIns, 0);
    EXPECT_EQ(helps.count(), 1);

    // Enabling with no exceptions brings back all three commands disabled above.
    setEnableHotkeys(true, {});
    press(QKeySequence(Qt::CTRL + Qt::Key_Z));
    press(QKeySequence(Qt::CTRL + Qt::Key_R));
    press(QKeySequence(Qt::Key_Plus));
    EXPECT_EQ(undoClicks.count(), 1);
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(w.zoomIns, 1);
}

TEST_F(HotkeysTest, TooltipsShowTheFirstKeyOnce)
{
    initTooltipHotkeys();
    initTooltipHotkeys(); // after a language change: still one hint
    EXPECT_EQ(w.undo->toolTip(), QStringLiteral("Undo (Ctrl+Z)"));
    EXPECT_EQ(findHotkey("Undo")->toolTip(), QStringLiteral("Undo (Ctrl+Z)"));
    // The status tip is taken over from the button without a key hint.
    EXPECT_EQ(findHotkey("Undo")->statusTip(), QStringLiteral("Undo the last step"));
    EXPECT_EQ(w.zoomTool->toolTip(), QStringLiteral("Zoom (fit to window) (Z)"));
    EXPECT_EQ(w.runAction->toolTip(), QStringLiteral("Run (Ctrl+R)"));
    // With no button to supply a text, the action shows the entry's name.
    EXPECT_EQ(findHotkey("Zoom In")->text(), QStringLiteral("Zoom In"));

    // Starts again from the plain text, so the hint checked below comes from the single-button
    // call.
    w.help->setToolTip(QStringLiteral("Help"));
    EXPECT_TRUE(initTooltipHotkey(w.help));
    // The key's text differs between platforms, so only the start is compared.
    EXPECT_TRUE(w.help->toolTip().startsWith(QLatin1String("Help (")));
    // A button that no entry refers to is reported with false.
    QToolButton stranger;
    EXPECT_FALSE(initTooltipHotkey(&stranger));
}

TEST(Hotkeys, MakeHotkeyTextReplacesAnEarlierHint)
{
    const QList<QKeySequence> ctrlZ{QKeySequence(Qt::CTRL + Qt::Key_Z)};
    struct Case
    {
        const char* text;
        QList<QKeySequence> keys;
        const char* result;
    };
    // A closing bracket counts as an earlier hint when it is short, up to the four characters of
    // "ABCD", or a key text such as "Ctrl+Z"; the five of "ABCDE" stay and the new hint follows
    // them. With no keys an old hint is removed and none is added. " (Z)" is kept because no text
    // stands before it, and an empty text yields the hint alone with its leading space.
    const Case cases[] = {
        {"Undo", ctrlZ, "Undo (Ctrl+Z)"},
        {"Undo (Ctrl+Z)", ctrlZ, "Undo (Ctrl+Z)"},
        {"Undo (Z)", ctrlZ, "Undo (Ctrl+Z)"},
        {"Undo (ABCD)", ctrlZ, "Undo (Ctrl+Z)"},
        {"Undo (ABCDE)", ctrlZ, "Undo (ABCDE) (Ctrl+Z)"},
        {"Zoom (fit to window)", ctrlZ, "Zoom (fit to window) (Ctrl+Z)"},
        {"Zoom (fit to window)", {}, "Zoom (fit to window)"},
        {"Undo (Ctrl+Z)", {}, "Undo"},
        {" (Z)", ctrlZ, " (Z) (Ctrl+Z)"},
        {"", ctrlZ, " (Ctrl+Z)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(makeHotkeyText(QString::fromUtf8(c.text), c.keys), QString::fromUtf8(c.result));
    }
}

#include "HotkeysTest.moc"
