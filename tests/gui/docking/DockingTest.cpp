/*
 * Checks how docks, panel groups and palettes react to direct calls, emitted signals and simulated
 * clicks. A floating dock's signals go to the shared DockList, which picks a target dock, shows
 * its zone indicator and later hands the floating dock to it. In a dock, a line layout holds the
 * panel groups, and a group's layout keeps tab bar, visible panels and the group's own visibility
 * in step. Indices into that layout count visible panels, while the panels vectors of the tests
 * keep creation order. Several tables run on one object, so a row starts from the state the row
 * before it left.
 */
#include "gui/docking/DockList.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/TabBar.h"
#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Nurvo::GUI;

namespace {

// A dock that reports a target wherever the cursor is over it, with the zone in its own
// coordinates, and records what it took in.
class TestDock : public BaseDock
{
public:
    TestDock(QWidget* parent, fDockType types, fDockArea areas) : BaseDock(parent, types), areas(areas) {}
    fDockArea dockAreas() const override { return areas; }
    // The zone starts at the cursor, which makes the expected indicator position easy to compute:
    // with the cursor at (150, 150) in the main window, the outer dock, placed at its origin,
    // gives QRect(150, 150, 10, 10). The empty result means that this dock is no target there.
    // Kind and area are not looked at here, so the search has to rule out unfit docks itself.
    PDockOptions hitTest(const QPoint& cursorPos, fDockType, FloatingDock*) override
    {
        const QPoint local = mapFromGlobal(cursorPos);
        if (!rect().contains(local))
            return {};
        return PDockOptions::create(QRect(local, QSize(10, 10)));
    }
    // Only records the call and moves no widget, so the floating dock stays as it was and a second
    // drop can be tested.
    void takeIn(FloatingDock* floating, const PDockOptions&) override { taken.push_back(floating); }

    fDockArea areas;
    std::vector<FloatingDock*> taken;
};

// Sets up overlapping docks and registers them with the shared DockList. The member order matters:
// main must exist before the docks made with it as parent, outer before inner, and floating before
// insideFloating. The docks are children of main or of each other, so destroying main deletes
// them.
struct DockScene
{
    DockScene()
        : main()
        , outer(new TestDock(&main, DockTypePanel, DockAreaLeft))
        , inner(new TestDock(outer, DockTypePanel, DockAreaLeft))
        , toolbarOnly(new TestDock(&main, DockTypeToolbar, DockAreaLeft))
        , topOnly(new TestDock(&main, DockTypePanel, DockAreaTop))
        , floating(new FloatingDock(&main, DockTypePanel, DockAreaLeft))
        , insideFloating(new TestDock(floating, DockTypePanel, DockAreaLeft))
    {
        main.setGeometry(100, 100, 600, 400);
        outer->setGeometry(0, 0, 200, 200);
        inner->setGeometry(10, 10, 50, 50);
        toolbarOnly->setGeometry(300, 0, 100, 100);
        topOnly->setGeometry(300, 200, 100, 100);
        floating->setGeometry(100, 100, 600, 400); // a window of its own over the whole main window
        insideFloating->setGeometry(0, 0, 600, 400);
        // Registered inner first, the floating dock's own dock too: the search must sort them out.
        for (BaseDock* d : std::initializer_list<BaseDock*>{inner, insideFloating, floating, outer, toolbarOnly, topOnly})
            DockList::instance().addDock(d);
        // Sender and receiver live in one thread, so these connections are direct: when an emit
        // returns, DockList has already updated its target or handed over the dock.
        QObject::connect(floating, &FloatingDock::showDockZone, &DockList::instance(), &DockList::updateDockZone);
        QObject::connect(floating, &FloatingDock::takeMe, &DockList::instance(), &DockList::comeToMe);
    }
    // The list outlives the scene, so the docks are taken out of it here. The destructor body runs
    // before the members are destroyed, so the docks still exist at this point.
    ~DockScene()
    {
        for (BaseDock* d : DockList::instance().docks())
            DockList::instance().removeDock(d);
    }
    QPoint global(QWidget* w, QPoint p) const { return w->mapToGlobal(p); }
    bool anyIndicatorVisible() const
    {
        // isHidden() reads a widget's own state. isVisible() also depends on its ancestors, and
        // main is never shown in this scene.
        for (BaseDock* d : DockList::instance().docks())
            if (!d->dockZoneIndicator()->isHidden())
                return true;
        return false;
    }

    QWidget main;
    TestDock* outer;
    TestDock* inner;
    TestDock* toolbarOnly;
    TestDock* topOnly;
    FloatingDock* floating;
    TestDock* insideFloating;
};

} // namespace

TEST(DockingTest, DropTargetSearchSkipsTheFloatingDockAndUnfitDocks)
{
    DockScene s;
    struct Case
    {
        const char* what;
        QPoint cursor; // in the main window
        fDockType type;
        fDockArea areas;
        BaseDock* expected;
    };
    // The floating dock and the dock inside it cover the main window, so they lie under the cursor
    // in each row and must be passed over. At (20, 20) both outer (0 to 199) and inner (10 to 59)
    // are hit too, and outer is expected although inner was registered first.
    const Case cases[] = {
        {"over the inner dock: the dock holding it keeps the target", {20, 20}, DockTypePanel, DockAreaLeft, s.outer},
        {"over the outer dock only", {150, 150}, DockTypePanel, DockAreaLeft, s.outer},
        {"a dock of the wrong kind", {350, 50}, DockTypePanel, DockAreaLeft, nullptr},
        {"the same dock for its kind", {350, 50}, DockTypeToolbar, DockAreaLeft, s.toolbarOnly},
        {"a dock of the wrong area", {350, 250}, DockTypePanel, DockAreaLeft, nullptr},
        {"the same dock for its area", {350, 250}, DockTypePanel, DockAreaTop, s.topOnly},
        {"nothing under the cursor but the floating dock", {550, 350}, DockTypePanel, DockAreaLeft, nullptr},
    };
    for (const Case& c : cases) {
        const ActiveDock found =
            DockList::instance().findDockPanel(s.global(&s.main, c.cursor), s.floating, c.type, c.areas);
        EXPECT_EQ(found ? found->dock.data() : nullptr, c.expected) << c.what;

        // The same question asked through the signal, which also changes state: a row without a
        // target must clear the one left by the row before it and hide its indicator.
        emit s.floating->showDockZone(s.global(&s.main, c.cursor), c.type, c.areas);
        const ActiveDock active = DockList::instance().activeDock();
        EXPECT_EQ(active ? active->dock.data() : nullptr, c.expected) << c.what;
        if (c.expected) {
            const QRect zone = c.expected->dockZoneIndicator()->geometry();
            EXPECT_FALSE(c.expected->dockZoneIndicator()->isHidden()) << c.what;
            EXPECT_EQ(zone, QRect(c.expected->mapFromGlobal(s.global(&s.main, c.cursor)), QSize(10, 10))) << c.what;
            // geometry() is in the target dock's coordinates, while zoneRect is relative to the
            // indicator itself and so starts at (0, 0).
            EXPECT_EQ(c.expected->dockZoneIndicator()->zoneRect, QRect(0, 0, 10, 10)) << c.what;
        } else {
            EXPECT_FALSE(s.anyIndicatorVisible()) << c.what << ": every indicator hidden";
        }
    }

    // Dropping: the target takes the floating dock in and its indicator goes.
    emit s.floating->showDockZone(s.global(&s.main, {150, 150}), DockTypePanel, DockAreaLeft);
    ASSERT_TRUE(DockList::instance().activeDock());
    emit s.floating->takeMe();
    EXPECT_EQ(s.outer->taken, std::vector<FloatingDock*>{s.floating});
    EXPECT_FALSE(s.anyIndicatorVisible());
    EXPECT_FALSE(DockList::instance().activeDock());
    emit s.floating->takeMe(); // no target: nothing more
    EXPECT_EQ(s.outer->taken.size(), 1u);
}

namespace {

// A group with four panels in a shown window. No panel is made visible here; each test does that
// itself and so decides which tabs exist at the start.
struct GroupScene
{
    GroupScene()
    {
        window.resize(300, 300);
        group = new DockPanelGroup(&window);
        group->setGeometry(0, 0, 300, 300);
        for (const char* name : {"A", "B", "C", "D"}) {
            auto* panel = new DockPanel(QLatin1String(name), new QWidget, group);
            group->addPanel(panel);
            panels.push_back(panel);
        }
        window.show();
    }
    DockPanelGroupLayout* layout() const { return group->groupLayout(); }
    // Turns the current tab index into a panel. With no current tab the index is -1, and the tests
    // expect a null pointer then.
    DockPanel* current() const { return layout()->visiblePanel(layout()->currentIndex()); }

    QWidget window;
    DockPanelGroup* group;
    std::vector<DockPanel*> panels;
};

} // namespace

TEST(DockingTest, HidingTabsKeepsOrDropsTheCurrentOne)
{
    GroupScene g;
    for (DockPanel* p : g.panels)
        p->setVisible(true);
    ASSERT_EQ(g.layout()->visibleCount(), 4);
    EXPECT_EQ(g.current(), g.panels[0]) << "the first tab shown becomes current";
    QSignalSpy changed(g.group, &DockPanelGroup::currentChanged);
    // With four panels visible, tab index and panel index are the same, so tab 2 is panels[2].
    // After the first panel is hidden they no longer match.
    g.layout()->tabBar()->setCurrentIndex(2);
    EXPECT_EQ(g.current(), g.panels[2]);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    // The wait allows for a content page that is shown only once events are processed. The old
    // page is checked after it, when the switch is done.
    QTRY_VERIFY(g.panels[2]->content()->isVisible());
    EXPECT_FALSE(g.panels[0]->content()->isVisible());

    struct Step
    {
        int hide;            // panel to hide
        int currentPanel;    // panel current afterwards, -1 none
        int tabs;            // tabs left
    };
    // The steps build on each other and start with C current among A, B, C, D. Hiding B leaves A,
    // C, D, and C stays current though its index falls from 2 to 1. Hiding D leaves A, C. Hiding C
    // leaves A with nothing current, as no neighbour takes over. Hiding A empties the group, which
    // then hides itself.
    const Step steps[] = {
        {1, 2, 3},  // before the current one: the same panel stays current
        {3, 2, 2},  // after it: nothing changes
        {2, -1, 1}, // the current one: none is current
        {0, -1, 0},
    };
    for (const Step& s : steps) {
        g.panels[size_t(s.hide)]->setVisible(false);
        EXPECT_FALSE(g.panels[size_t(s.hide)]->toggleAction()->isChecked());
        EXPECT_EQ(g.layout()->visibleCount(), s.tabs) << "hiding " << s.hide;
        EXPECT_EQ(g.layout()->tabBar()->count(), s.tabs) << "hiding " << s.hide;
        EXPECT_EQ(g.current(), s.currentPanel < 0 ? nullptr : g.panels[size_t(s.currentPanel)]) << "hiding " << s.hide;
        if (s.currentPanel < 0) {
            EXPECT_EQ(g.layout()->currentIndex(), -1);
        }
        if (s.tabs == 1) {
            EXPECT_TRUE(g.layout()->tabBar()->isHidden()) << "one tab: no tab bar";
            EXPECT_TRUE(g.layout()->tabBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
        } else if (s.tabs > 1) {
            EXPECT_FALSE(g.layout()->tabBar()->isHidden());
            EXPECT_FALSE(g.layout()->tabBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
        EXPECT_EQ(g.group->isHidden(), s.tabs == 0) << "hiding " << s.hide;
    }

    // Showing a panel again brings the group back; hideAllTabs spares the panels that stay.
    g.panels[3]->stays = true;
    g.panels[1]->setVisible(true);
    g.panels[3]->setVisible(true);
    EXPECT_FALSE(g.group->isHidden());
    // B and D are visible here. Only D has stays set, so it alone is left and moves to visible
    // index 0.
    g.group->hideAllTabs();
    EXPECT_EQ(g.layout()->visibleCount(), 1);
    EXPECT_EQ(g.layout()->visiblePanel(0), g.panels[3]);
}

TEST(DockingTest, CloseButtonsOfTabs)
{
    GroupScene g;
    for (DockPanel* p : g.panels)
        p->setVisible(true);
    TabBar* bar = g.layout()->tabBar();
    struct Case
    {
        const char* what;
        int index;
        bool uses;
        bool hasButton; // on tab 1 afterwards
    };
    // The first three rows must leave tab 1 without a button, which shows that an index out of
    // range is ignored and does not fall on some other tab. Only the last row adds the button that
    // the rest of the test uses.
    const Case cases[] = {
        {"off when already off", 1, false, false},
        {"index past the tabs", 7, true, false},
        {"negative index", -1, true, false},
        {"on", 1, true, true},
    };
    for (const Case& c : cases) {
        bar->setTabUsesCloseButton(c.index, c.uses);
        EXPECT_EQ(bar->tabButton(1, QTabBar::RightSide) != nullptr, c.hasButton) << c.what;
        EXPECT_EQ(bar->tabUsesCloseButton(1), c.hasButton) << c.what;
    }
    QWidget* button = bar->tabButton(1, QTabBar::RightSide);
    bar->setTabUsesCloseButton(1, true);
    EXPECT_EQ(bar->tabButton(1, QTabBar::RightSide), button) << "the same flag again changes nothing";
    EXPECT_EQ(button->size(), QSize(10, 10));

    // The button closes its own tab, wherever the tab has moved to.
    g.panels[0]->setVisible(false);
    // Hiding A moves B from tab 1 to tab 0, and its button moves along. A button that remembered
    // index 1 would now close C; the click must close B and leave C and D.
    ASSERT_EQ(bar->tabButton(0, QTabBar::RightSide), button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(g.panels[1]->isShown());
    EXPECT_EQ(g.layout()->visibleCount(), 2);

    // Off removes the button (deleted later).
    bar->setTabUsesCloseButton(0, true);
    // Tab 0 is C by now, so this is a new button. The QPointer turns null when the button is
    // destroyed, which a plain pointer could not show.
    QPointer<QWidget> other = bar->tabButton(0, QTabBar::RightSide);
    bar->setTabUsesCloseButton(0, false);
    EXPECT_EQ(bar->tabButton(0, QTabBar::RightSide), nullptr);
    // deleteLater() only posts an event. No event loop is running here, so the deletion has to be
    // delivered by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.isNull());
}

TEST(DockingTest, ToolPaletteIconSizeAndStyle)
{
    ToolPalette palette(nullptr);
    QAction open(QStringLiteral("Open"), nullptr), save(QStringLiteral("Save"), nullptr), stray(QStringLiteral("x"), nullptr);
    palette.addAction(&open);
    palette.addAction(&save);
    auto* openButton = qobject_cast<QToolButton*>(palette.widgetForAction(&open));
    ASSERT_NE(openButton, nullptr);
    EXPECT_EQ(openButton->defaultAction(), &open);
    EXPECT_EQ(palette.widgetForAction(&stray), nullptr);

    QSignalSpy sizes(&palette, &ToolPalette::iconSizeChanged);
    const QSize start = palette.iconSize();
    struct Case
    {
        QSize size;
        bool changes;
    };
    // A size with a negative width or height is refused as a whole, and the current size is no
    // change. The spy therefore counts one signal for the five rows, from the first 32 x 32.
    for (const Case& c : {Case{QSize(-1, 16), false}, Case{QSize(16, -1), false}, Case{start, false},
             Case{QSize(32, 32), true}, Case{QSize(32, 32), false}}) {
        const int before = sizes.count();
        const QSize old = palette.iconSize();
        palette.setIconSize(c.size);
        EXPECT_EQ(sizes.count(), before + (c.changes ? 1 : 0)) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(palette.iconSize(), c.changes ? c.size : old);
    }
    EXPECT_EQ(openButton->iconSize(), QSize(32, 32));

    QSignalSpy styles(&palette, &ToolPalette::toolButtonStyleChanged);
    palette.setMinimumSize(50, 50);
    // No signal for icon-only shows that the palette starts in that style. A call that changes
    // nothing must also keep the minimum size, while the real change below resets it to 0 x 0.
    palette.setToolButtonStyle(Qt::ToolButtonIconOnly);
    EXPECT_EQ(styles.count(), 0);
    EXPECT_EQ(palette.minimumSize(), QSize(50, 50));
    palette.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(styles.count(), 1);
    EXPECT_EQ(palette.minimumSize(), QSize(0, 0));

    // QSignalSpy can store only arguments whose type is known to the meta-object system, so the
    // pointer type is registered before the spy is made.
    qRegisterMetaType<QAction*>();
    QSignalSpy triggered(&palette, &ToolPalette::actionTriggered);
    palette.show();
    QTest::mouseClick(openButton, Qt::LeftButton);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).value<QAction*>(), &open);
}

namespace {

// A widget whose size hint and minimum are set separately, so a test can tell which of the two a
// layout used.
class Block : public QWidget
{
public:
    Block(QSize hint, QSize minimum) : hint(hint) { setMinimumSize(minimum); }
    QSize sizeHint() const override { return hint; }
    QSize hint;
};

} // namespace

TEST(DockingTest, FloatingDockFitsItsLineAndFollowsItsParent)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect screenRect = screen->geometry();
    struct Case
    {
        const char* what;
        fDockArea areas;
        QSize hint, minimum;
        QSize expected; // of the dock; -1 keeps the side it had (200)
    };
    // The margins add 2 + 2 = 4 to the width and 3 + 3 = 6 to the height. Two blocks of 100 x 50
    // give a height of 2 * 50 + 6 = 106 in a vertical line and a width of 2 * 100 + 4 = 204 in a
    // horizontal one, which leaves nothing for spacing between them. In the last row 2 * 5000 + 6
    // is over the limit: a screen 1080 high would give 972.
    const Case cases[] = {
        {"vertical line takes the height of its items", DockAreaLeft, {100, 50}, {80, 40}, {200, 2 * 50 + 6}},
        {"an empty area set is vertical too", DockAreaNone, {100, 50}, {80, 40}, {200, 2 * 50 + 6}},
        {"horizontal line takes their width", DockAreaTop, {100, 50}, {80, 40}, {2 * 100 + 4, 200}},
        {"at most nine tenths of the screen", DockAreaRight, {100, 5000}, {80, 10},
            {200, screenRect.height() * 9 / 10}},
    };
    for (const Case& c : cases) {
        QWidget parent;
        // The dock is declared after its parent, so it is destroyed first and leaves the parent's
        // child list. The other way round, the parent would delete an object on the stack.
        FloatingDock dock(&parent, DockTypePanel, c.areas);
        dock.setContentsMargins(2, 3, 2, 3);
        dock.lineLayout()->addWidget(new Block(c.hint, c.minimum));
        dock.lineLayout()->addWidget(new Block(c.hint, c.minimum));
        dock.setGeometry(screenRect.x() + 10, screenRect.y() + 10, 200, 200);
        dock.adjustSize(); // hidden: nothing happens
        EXPECT_EQ(dock.size(), QSize(200, 200)) << c.what;
        dock.show();
        dock.adjustSize();
        EXPECT_EQ(dock.size(), c.expected) << c.what;
        EXPECT_EQ(dock.minimumSize(), dock.lineLayout()->minimumSize() + QSize(4, 6)) << c.what;
    }

    // A minimised parent hides the dock; otherwise it shows while it has a non-empty item.
    QWidget parent;
    FloatingDock dock(&parent, DockTypePanel, DockAreaLeft);
    auto* block = new Block({10, 10}, {10, 10});
    dock.lineLayout()->addWidget(block);
    // The dock was never shown before, so this call alone makes it visible.
    dock.onParentStateChanged(Qt::WindowNoState);
    EXPECT_TRUE(dock.isVisible());
    // Both flags are set, and the minimised one decides. The later calls pass the maximised flag
    // alone, which does not hide the dock.
    dock.onParentStateChanged(Qt::WindowMinimized | Qt::WindowMaximized);
    EXPECT_FALSE(dock.isVisible());
    // A layout treats a widget that was hidden explicitly as an empty item. Being out of sight
    // because the dock is hidden does not count, otherwise the dock could not come back after its
    // parent was minimised.
    block->hide();
    dock.onParentStateChanged(Qt::WindowMaximized);
    EXPECT_FALSE(dock.isVisible()) << "only empty items";
    block->show();
    dock.onParentStateChanged(Qt::WindowMaximized);
    EXPECT_TRUE(dock.isVisible());
}

TEST(DockingTest, DockLineScrollsToAWidget)
{
    QWidget window;
    window.resize(300, 300);
    LineDock line(&window, DockTypePanel, DockAreaLeft);
    line.setGeometry(0, 0, 100, 100);
    std::vector<Block*> blocks;
    // The blocks start at 0, 80, 160 and 240 and end at 390, so with a page of 100 the scroll
    // value can reach 290. The minimum heights equal the hints, so the layout cannot squeeze the
    // blocks into the line.
    for (int h : {80, 80, 80, 150}) {
        blocks.push_back(new Block({50, h}, {10, h}));
        line.lineLayout()->addWidget(blocks.back());
    }
    window.show();
    // Layouts are normally computed when events are processed. Doing it at once gives the scroll
    // bar its range and page step before they are read.
    line.lineLayout()->activate();
    QScrollBar* bar = line.lineLayout()->scrollBar();
    ASSERT_TRUE(bar->isVisible()) << "390 pixels of blocks in a 100-pixel line";
    ASSERT_EQ(bar->pageStep(), 100);

    struct Case
    {
        const char* what;
        int block;
        int value; // scroll value afterwards
    };
    // The rows follow one another. Block 2 ends at 240, so the value becomes 240 - 100 = 140, and
    // block 0 then brings it back to 0. Block 1 ends at 160 and gives 60. Block 3 is 150 high and
    // cannot fit, so its top at 240 is used. In the last row it already fills the page from 240 to
    // 340, and nothing moves.
    const Case cases[] = {
        {"already in view", 0, 0},
        {"below: its bottom comes to the page's bottom", 2, 140},
        {"above: its top comes to the page's top", 0, 0},
        {"partly below", 1, 60},
        {"taller than a page: its top", 3, 240},
        {"in view again after scrolling", 3, 240},
    };
    for (const Case& c : cases) {
        line.lineLayout()->onScrollToWidget(blocks[size_t(c.block)]);
        line.lineLayout()->activate();
        EXPECT_EQ(bar->value(), c.value) << c.what;
        // The offset is the scroll value with its sign turned, as it is added to the positions of
        // the blocks: at value 240, block 3 lands at 240 - 240 = 0.
        EXPECT_EQ(line.lineLayout()->scrollOffset(), -c.value) << c.what;
    }
    EXPECT_EQ(blocks[3]->y(), 0) << "the layout follows the scroll value";
}

TEST(DockingTest, ForcePushingHidesTheOtherGroupsOfTheLine)
{
    QWidget window;
    LineDock line(&window, DockTypePanel, DockAreaLeft);
    std::vector<DockPanelGroup*> groups;
    // One flat list for the three groups: panel p of group g is at 2 * g + p, so panels[3] belongs
    // to groups[1].
    std::vector<DockPanel*> panels;
    for (int g = 0; g < 3; ++g) {
        auto* group = new DockPanelGroup(&line);
        for (int p = 0; p < 2; ++p) {
            auto* panel = new DockPanel(QStringLiteral("panel %1.%2").arg(g).arg(p), new QWidget, group);
            group->addPanel(panel);
            panel->setVisible(true);
            panels.push_back(panel);
        }
        line.lineLayout()->addWidget(group);
        // Each group is connected to the layout of the line, which reaches the other groups. The
        // signal is emitted without arguments, yet the group that sent it has to be left alone.
        QObject::connect(group, &DockPanelGroup::forcePushing, line.lineLayout(), &LineDockLayout::onForcePushing);
        groups.push_back(group);
    }
    panels[3]->stays = true; // second panel of the second group
    window.show();

    emit groups[0]->forcePushing();
    EXPECT_EQ(groups[0]->groupLayout()->visibleCount(), 2) << "the pushing group keeps its tabs";
    EXPECT_EQ(groups[1]->groupLayout()->visibleCount(), 1) << "a panel that stays survives";
    EXPECT_EQ(groups[1]->groupLayout()->visiblePanel(0), panels[3]);
    EXPECT_EQ(groups[2]->groupLayout()->visibleCount(), 0);
    EXPECT_TRUE(groups[2]->isHidden());
}
