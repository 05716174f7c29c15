// The main window's tools and keyboard commands, with the real window on the test X server:
// one NurvoApplication per case over a settings store the case prepares.
#include "app/window/EditorStart.h"
#include "app/window/PluginUI.h"
#include "EditorFixture.h"

#include "common/TestEnvironment.h"
#include "services/AppInstance.h"
#include "services/input/Hotkeys.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {
namespace ToolRegistryTestFile {

using Nurvo::Test::TestEnvironment;
using Params = std::map<QString, QVariant>;

// Returns a snapshot by value: the map starts empty, so every entry in it was put there by this
// one getToolParameters call, and later changes to the tool do not show in it.
Params toolParams(const Nurvo::MyAbstractTool& tool)
{
    Params params;
    tool.getToolParameters(params);
    return params;
}

// The values of `expected` as ints, read the way the store returns them.
void expectParams(const Params& actual, const std::map<QString, int>& expected, const char* what)
{
    // Walks the expected entries alone, so extra parameters in `actual` pass unnoticed. A missing
    // key ends this helper through ASSERT_NE before `it` is dereferenced, but it does not end the
    // calling test, which goes on with its next line.
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        ASSERT_NE(it, actual.end()) << what << " " << key.toStdString();
        EXPECT_EQ(it->second.toInt(), value) << what << " " << key.toStdString();
    }
}

// Whether `signal` of `sender` reaches `slot` of `receiver` (and undoes that connection).
bool takesConnection(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    // The string form of disconnect returns true when it found a matching connection and removed
    // it. The question therefore uses up the answer: a second call for the same pair returns
    // false, and the slot no longer runs. Call it after the steps that need the connection.
    return QObject::disconnect(sender, signal, receiver, slot);
}

// Compares the window's tool panel entry by entry with a fixed table, so moving, adding or
// renaming a tool means changing the table as well.
TEST(ToolRegistryTest, RegistryListsTheNineToolsInOrderWithTheirControls)
{
    AppInstance::resetStore({});
    Editor editor;
    PluginUI& w = *editor.window;

    // What one panel entry must look like. `inMenu` stands for a non-null menuAction,
    // `hasSettings` for both a toolObject and a non-empty parameter map.
    struct Row
    {
        const char* name;
        int id;
        QObject* button;
        bool inMenu;
        bool hasSettings;
        bool textsFromForm;
    };
    // The ids do not follow the panel order: they run 1, 3, 4, 5, 6, 2, 7, 9, 10, with the
    // eraser's 2 after the shapes. The four shape tools share btnSelectMenu and are told apart by
    // their menu actions.
    const Row rows[] = {
        {"Quick Selection", 1, w.btnSelQuickTool, false, true, true},
        {"Rectangle Selection", 3, w.btnSelectMenu, true, true, false},
        {"Ellipse Selection", 4, w.btnSelectMenu, true, true, false},
        {"Freelines Selection", 5, w.btnSelectMenu, true, true, false},
        {"Polylines Selection", 6, w.btnSelectMenu, true, true, false},
        {"Select Eraser", 2, w.btnSelEraseTool, false, true, true},
        {"Restore Brush", 7, w.btnRestoreBrush, false, true, true},
        {"Hand Tool", 9, w.btnHandTool, false, false, false},
        {"Zoom Tool", 10, w.btnZoomTool, false, false, false},
    };
    // Must be fatal: the loop below runs to toolPanel.size() and indexes `rows` with the same
    // number, so a longer panel would read past the table.
    ASSERT_EQ(w.toolPanel.size(), int(std::size(rows)));
    QActionGroup* group = nullptr;
    for (int i = 0; i < w.toolPanel.size(); ++i) {
        const sToolPanelEntry& entry = w.toolPanel[i];
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(entry.name, row.name);
        EXPECT_EQ(entry.id, row.id);
        EXPECT_EQ(entry.button, row.button);
        EXPECT_EQ(entry.textsFromForm, row.textsFromForm);
        EXPECT_FALSE(entry.active);
        ASSERT_NE(entry.tool, nullptr);
        EXPECT_EQ(entry.toolObject != nullptr, row.hasSettings);
        EXPECT_EQ(!entry.params.empty(), row.hasSettings);
        if (entry.toolObject) {
            EXPECT_EQ(entry.toolObject->toolId, row.id);
            EXPECT_STREQ(entry.toolObject->NameText(), row.name);
            EXPECT_STREQ(entry.toolObject->IconName(), entry.iconName);
        }
        EXPECT_EQ(entry.menuAction != nullptr, row.inMenu);
        if (entry.menuAction) {
            EXPECT_EQ(entry.menuAction->data().toInt(), row.id);
            // Of the four menu actions just the rectangle, id 3, starts out checked.
            EXPECT_EQ(entry.menuAction->isChecked(), row.id == 3);
            EXPECT_TRUE(w.btnSelectMenu->menu()->actions().contains(entry.menuAction));
            ASSERT_NE(entry.menuAction->actionGroup(), nullptr);
            // The first menu action has nothing to compare with and sets `group`; each later one
            // must belong to that same group, otherwise two shapes could be checked at once.
            if (group) {
                EXPECT_EQ(entry.menuAction->actionGroup(), group);
            }
            group = entry.menuAction->actionGroup();
            EXPECT_TRUE(group->isExclusive());
        }
    }
    // Choosing another shape tool unchecks the rectangle.
    w.toolPanel[2].menuAction->setChecked(true);
    EXPECT_FALSE(w.toolPanel[1].menuAction->isChecked());
}

// Each case makes a full round trip: prepare the store, start the window, read the tools, change
// one value, shut down, then read the store again.
TEST(ToolRegistryTest, ParametersComeFromTheStoreExceptTheMaximumAndAreWrittenBack)
{
    struct Case
    {
        const char* what;
        std::map<QString, QVariant> stored;
        std::map<QString, int> quick;
        std::map<QString, int> rectangle;
    };
    // In the second case the stored maxSize of 500 is ignored and stays 200, while penSize 120 and
    // lambda 40 are taken over. In the third, "big" is no number and lambda 1000 and mode 9 are
    // refused, leaving 50, 25 and 1.
    const Case cases[] = {
        {"fresh store",
         {},
         {{"penSize", 50}, {"maxSize", 200}, {"lambda", 25}, {"mode", 1}},
         {{"Feather", 0}, {"FixedSizeX", 64}}},
        {"stored values, a stored maximum",
         {{"Tools/Quick Selection/maxSize", 500},
          {"Tools/Quick Selection/penSize", 120},
          {"Tools/Quick Selection/lambda", 40},
          {"Tools/Rectangle Selection/Feather", 7},
          {"Tools/Rectangle Selection/FixedSizeX", 300}},
         {{"penSize", 120}, {"maxSize", 200}, {"lambda", 40}, {"mode", 1}},
         {{"Feather", 7}, {"FixedSizeX", 300}}},
        {"unusable stored values keep the defaults",
         {{"Tools/Quick Selection/penSize", "big"},
          {"Tools/Quick Selection/lambda", 1000},
          {"Tools/Quick Selection/mode", 9}},
         {{"penSize", 50}, {"maxSize", 200}, {"lambda", 25}, {"mode", 1}},
         {{"Feather", 0}, {"FixedSizeX", 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store has to be filled before the Editor exists, because the tools are expected to
        // hold the stored values as soon as it has been constructed.
        AppInstance::resetStore(c.stored);
        {
            Editor editor;
            PluginUI& w = *editor.window;
            expectParams(toolParams(w.quickSelection), c.quick, "quick selection");
            // Mode and Lambda are read from the tool itself as well, which shows that the stored
            // value reached its working state and not just its parameter map.
            EXPECT_EQ(int(w.quickSelection.Mode()), c.quick.at("mode"));
            EXPECT_EQ(w.quickSelection.Lambda(), c.quick.at("lambda"));
            expectParams(toolParams(w.rectangleSelection), c.rectangle, "rectangle");
            // The eraser's subtracting mode is fixed, whatever the store holds.
            expectParams(toolParams(w.selectEraser), {{"penSize", 100}, {"maxSize", 1000}}, "eraser");
            EXPECT_EQ(int(w.selectEraser.Mode()), 2);
            EXPECT_EQ(w.selectEraser.Lambda(), 0);
            expectParams(toolParams(w.restoreBrush), {{"penSize", 100}, {"maxSize", 1000}, {"penOpacity", 100}},
                         "restore brush");
            // The brush size changed by the user is what the next start finds.
            w.quickSelection.setPenSize(77);
            // Comes after setPenSize and before the store is read, so that the 77 is part of what
            // the shutdown leaves behind. The enclosing block also destroys the editor before the
            // checks begin.
            editor.finish();
        }
        auto store = AppInstance::store();
        // Holds in the second case too: the stored 500 has been replaced by the tool's own 200.
        EXPECT_EQ(store->value(QStringLiteral("Tools/Quick Selection/maxSize")).toInt(), 200);
        EXPECT_EQ(store->value(QStringLiteral("Tools/Quick Selection/penSize")).toInt(), 77);
        // A refused value is replaced as well: in the third case the store held 1000 and now holds
        // 25.
        EXPECT_EQ(store->value(QStringLiteral("Tools/Quick Selection/lambda")).toInt(), c.quick.at("lambda"));
        EXPECT_EQ(store->value(QStringLiteral("Tools/Rectangle Selection/Feather")).toInt(), c.rectangle.at("Feather"));
        // No case stores this key, so finding it would mean that the window had written it.
        EXPECT_FALSE(store->contains(QStringLiteral("Tools/Rectangle Selection/Antialias")));
        store->beginGroup(QStringLiteral("Tools"));
        QStringList groups = store->childGroups();
        // Sorted so that the comparison does not depend on the order in which the store lists its
        // groups; the expected list is alphabetical. The hand and zoom tools have no parameters
        // and so no group.
        groups.sort();
        EXPECT_EQ(groups, QStringList({"Ellipse Selection", "Freelines Selection", "Polylines Selection",
                                       "Quick Selection", "Rectangle Selection", "Restore Brush",
                                       "Select Eraser"}));
        store->endGroup();
    }
}

TEST(ToolRegistryTest, SelectionButtonShowsTheRectangleAndRoutesItsClicks)
{
    AppInstance::resetStore({});
    Editor editor;
    PluginUI& w = *editor.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QToolButton* button = w.btnSelectMenu;
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction(), w.toolPanel[1].menuAction);
    EXPECT_EQ(button->icon().cacheKey(), w.toolPanel[1].menuAction->icon().cacheKey());
    // Needed beside the comparison above, since two null icons would have equal cache keys too.
    EXPECT_FALSE(button->icon().isNull());

    // A short click is a click, without the menu.
    QSignalSpy clicks(button, SIGNAL(clicked(bool)));
    // Press and release follow each other at once, so the button's popup delay cannot run out in
    // between.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(menu->isVisible());

    // Pressing and holding opens the menu.
    bool menuShown = false;
    // An open menu runs a nested event loop that would hold the test until someone closed it. This
    // timer fires inside that loop too, notes that the menu was visible and closes it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (menu->isVisible()) {
            menuShown = true;
            menu->close();
        }
    });
    poll.start(20);
    QTest::mousePress(button, Qt::LeftButton);
    const int delay = button->style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, button);
    // Waits in steps of 50 ms for the style's popup delay plus two seconds of slack, and stops
    // early once the menu was seen. A delay of 600 ms, for example, allows at most 52 steps.
    for (int waited = 0; !menuShown && waited < delay + 2000; waited += 50)
        QTest::qWait(50);
    poll.stop();
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_TRUE(menuShown);

    // A right click asks for the context menu.
    QSignalSpy contextRequests(button, SIGNAL(customContextMenuRequested(const QPoint&)));
    // The window answers with the menu, which runs its own loop until it is closed.
    poll.start(20);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(button, &rightClick);
    poll.stop();
    EXPECT_EQ(contextRequests.count(), 1);

    // The connection checks stand at the end of the test because each one removes the connection
    // it finds, and the clicks above rely on them.
    EXPECT_TRUE(takesConnection(button, SIGNAL(clicked(bool)), &w, SLOT(toolClicked(bool))));
    EXPECT_TRUE(takesConnection(button, SIGNAL(customContextMenuRequested(const QPoint&)), &w,
                                SLOT(selectMenuExec())));
    EXPECT_TRUE(takesConnection(menu, SIGNAL(triggered(QAction*)), &w, SLOT(toolTrigger(QAction*))));
    for (QToolButton* own : {w.btnSelQuickTool, w.btnSelEraseTool, w.btnRestoreBrush, w.btnHandTool, w.btnZoomTool})
        EXPECT_TRUE(takesConnection(own, SIGNAL(clicked(bool)), &w, SLOT(toolClicked(bool))))
            << own->objectName().toStdString();
}

TEST(ToolRegistryTest, HotkeysReachTheirCommandsInTheFocusedWindow)
{
    AppInstance::resetStore({});
    Editor editor;
    PluginUI& w = *editor.window;
    w.activateWindow();
    // Activation is asynchronous, and shortcuts bound to a window fire while that window is
    // active, so keys sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The history buttons are live once there is something to undo.
    w.btnUndo->setEnabled(true);
    w.btnRedo->setEnabled(true);

    struct Row
    {
        const char* name;
        QKeySequence key;
        QAbstractButton* button; // clicked by the key, or null
        const char* slot;        // run by the key, or null
    };
    const Row rows[] = {
        {"Zoom In", QKeySequence(Qt::Key_Plus), nullptr, SLOT(zoomIn())},
        {"Zoom In", QKeySequence(Qt::CTRL | Qt::Key_Equal), nullptr, SLOT(zoomIn())},
        {"Zoom Out", QKeySequence(Qt::Key_Minus), nullptr, SLOT(zoomOut())},
        {"Zoom Out", QKeySequence(Qt::CTRL | Qt::Key_Underscore), nullptr, SLOT(zoomOut())},
        {"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), w.btnUndo, nullptr},
        {"Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), w.btnRedo, nullptr},
        {"Quick Selection", QKeySequence(Qt::Key_Q), w.btnSelQuickTool, nullptr},
        {"Next Selection Tool", QKeySequence(Qt::Key_V), nullptr, SLOT(RotateSelectTool())},
        {"Select Eraser", QKeySequence(Qt::Key_E), w.btnSelEraseTool, nullptr},
        {"Deselect", QKeySequence(Qt::CTRL | Qt::Key_D), nullptr, SLOT(DeSelect())},
        {"All select", QKeySequence(Qt::CTRL | Qt::Key_A), nullptr, SLOT(AllSelect())},
        {"Inverse select", QKeySequence(Qt::CTRL | Qt::Key_I), nullptr, SLOT(InverseSelect())},
        {"Restore Brush", QKeySequence(Qt::Key_R), w.btnRestoreBrush, nullptr},
        {"Hand", QKeySequence(Qt::Key_H), w.btnHandTool, nullptr},
        {"Zoom", QKeySequence(Qt::Key_Z), w.btnZoomTool, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QAction* action = findHotkey(row.name);
        ASSERT_NE(action, nullptr);
        QSignalSpy triggered(action, SIGNAL(triggered(bool)));
        std::unique_ptr<QSignalSpy> clicked;
        if (row.button)
            clicked = std::make_unique<QSignalSpy>(row.button, SIGNAL(clicked(bool)));
        QTest::keySequence(&w, row.key);
        // Exactly one: if two enabled actions claimed the same key, Qt would treat it as ambiguous
        // and trigger neither, giving 0.
        EXPECT_EQ(triggered.count(), 1) << row.key.toString().toStdString();
        if (clicked) {
            EXPECT_EQ(clicked->count(), 1) << row.key.toString().toStdString();
        }
    }
    // Each command runs its own slot; checked last, as the check takes the connection away.
    std::set<std::string> checked;
    for (const Row& row : rows) {
        // "Zoom In" and "Zoom Out" have two rows each but one connection per command. The set lets
        // the first row through and skips the second, which would find the connection already
        // gone. Rows without a slot are not entered at all.
        if (row.slot && checked.insert(row.name).second) {
            EXPECT_TRUE(takesConnection(findHotkey(row.name), SIGNAL(triggered()), &w, row.slot)) << row.name;
        }
    }

    // The top-bar commands carry the keys of their actions, and a button's own shortcut gives
    // way to them.
    const std::pair<const char*, QAction*> actionRows[] = {
        {"Help", w.actionSet->showHelpAction()},       {"About", w.actionSet->showAboutAction()},
        {"Run", w.actionSet->runAction()},             {"Open Image", w.actionSet->fileLoadAction()},
        {"Save Image", w.actionSet->fileSaveAction()}, {"Print Image", w.actionSet->printAction()},
    };
    for (const auto& [name, action] : actionRows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(findHotkey(name), action);
        // An action without a key, or a disabled one, cannot be triggered from the keyboard; for
        // these the lookup by name is the whole check.
        if (action->shortcuts().isEmpty() || !action->isEnabled())
            continue;
        // Modal commands (help, about) would block the case: only the key's arrival is checked.
        QObject::disconnect(action, nullptr, nullptr, nullptr);
        // Created after the disconnect on purpose: that call drops every connection from the
        // action, and a spy listens through a connection of its own.
        QSignalSpy triggered(action, SIGNAL(triggered(bool)));
        QTest::keySequence(&w, action->shortcuts().first());
        EXPECT_EQ(triggered.count(), 1);
    }
}

TEST(ToolRegistryTest, ClosedWindowLeavesNoCommandsBehind)
{
    AppInstance::resetStore({});
    // The list of hotkeys is global and outlives a window, so the second round shows that a new
    // window can register its commands again after the first one has gone.
    for (int start = 0; start < 2; ++start) {
        Editor editor;
        PluginUI& w = *editor.window;
        QAction* deselect = findHotkey("Deselect");
        ASSERT_NE(deselect, nullptr);
        EXPECT_TRUE(w.actions().contains(deselect));
        editor.finish();
        // The editor is still in scope here, so the command must have been removed by finish() and
        // not by the destructor. `deselect` should not be used beyond that call.
        EXPECT_EQ(findHotkey("Deselect"), nullptr);
        EXPECT_TRUE(hotKeyList.empty());
    }
}

}  // namespace ToolRegistryTestFile
} // namespace
