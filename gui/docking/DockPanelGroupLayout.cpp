/*
 * Lays out a group of panels as tabs with one content widget showing at a time. `items` holds all
 * panels in order, and `visible` is the subset with tabs in the same order, so tab i of the bar
 * always stands for visible[i]. `current` is an index into `visible`, or -1 for none. Changes to
 * tabs adjust these three together and then call invalidate(); the relayout that follows runs
 * setGeometry, which shows the current content and hides the rest.
 */
#include "gui/docking/DockPanelGroupLayout.h"

#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/TabBar.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace Nurvo {
namespace GUI {

DockPanelGroupLayout::DockPanelGroupLayout(DockPanelGroup* g)
    : QLayout(g)
    , group(g)
    , tabs(new TabBar(g))
    , checkBtn(new QToolButton(g))
    , menuBtn(new QToolButton(g))
{
    setContentsMargins(0, 0, 0, 0);
    tabs->hide();
    checkBtn->setCheckable(true);
    checkBtn->hide();
    menuBtn->hide();
    connect(tabs, &QTabBar::currentChanged, this, &DockPanelGroupLayout::currentTabChanged);
    connect(tabs, &QTabBar::tabMoved, this, &DockPanelGroupLayout::tabMoved);
    connect(tabs, &QTabBar::tabCloseRequested, this, &DockPanelGroupLayout::onCloseTab);
    connect(menuBtn, &QToolButton::clicked, this, &DockPanelGroupLayout::buttonMenuClick);
}

// Frees the layout items only; a QWidgetItem does not own its widget, so the panels' contents live
// on.
DockPanelGroupLayout::~DockPanelGroupLayout()
{
    qDeleteAll(items);
}

// Registers the panel without a tab; a null or already known panel is ignored. The content moves
// into the group and stays hidden until its tab becomes current.
void DockPanelGroupLayout::addPanel(DockPanel* panel)
{
    if (!panel || itemOf(panel))
        return;
    if (panel->content()) {
        panel->content()->setParent(group);
        panel->content()->hide();
    }
    items.append(new DockPanelItem(panel, panel->content()));
}

DockPanelItem* DockPanelGroupLayout::itemOf(DockPanel* panel) const
{
    for (DockPanelItem* item : items)
        if (item->panel == panel)
            return item;
    return nullptr;
}

DockPanel* DockPanelGroupLayout::visiblePanel(int index) const
{
    return index >= 0 && index < visible.size() ? visible[index]->panel : nullptr;
}

// The bar appears from two tabs on, since a single panel needs no choice.
void DockPanelGroupLayout::followTabCount()
{
    tabs->setAttribute(Qt::WA_TransparentForMouseEvents, visible.size() == 1);
    tabs->setVisible(visible.size() > 1);
}

// Gives the panel a tab at its place in `items` order; a panel without content gets none. For one
// that already has a tab, only the visibility of the group and its line is refreshed.
void DockPanelGroupLayout::showTab(DockPanel* panel)
{
    DockPanelItem* item = itemOf(panel);
    if (!item || !panel->content())
        return;
    const bool wasVisible = visible.contains(item);
    QList<DockPanelItem*> rebuilt;
    for (DockPanelItem* i : items)
        if (i == item || visible.contains(i))
            rebuilt.append(i);
    // Must be set before insertTab, which on an empty bar calls currentTabChanged at once, and
    // that reads `visible`.
    visible = rebuilt;
    panel->shown = true;
    if (!wasVisible) {
        const int pos = visible.indexOf(item);
        // Keeps the same panel current when a tab is inserted before it. With A and C visible and
        // C current (1), showing B at position 1 moves `current` to 2, which is still C.
        if (current >= pos)
            ++current;
        // On an empty bar Qt makes the first tab current and says so: that tab becomes ours.
        tabs->insertTab(pos, panel->icon(), panel->toggleAction()->text());
        tabs->setTabUsesCloseButton(pos, panel->closable);
    }
    followTabCount();
    if (!visible.isEmpty())
        group->setVisible(true);
    invalidate();
    // A group inside a hidden line would stay unseen, so the line is shown as well.
    if (auto* line = qobject_cast<LineDock*>(group->parentWidget()))
        line->setVisible(true);
}

// Removes the tab but keeps the panel in `items`, so showTab can bring it back at the same place.
// A panel without a tab is ignored.
void DockPanelGroupLayout::hideTab(DockPanel* panel)
{
    int pos = -1;
    for (int i = 0; i < visible.size(); ++i)
        if (visible[i]->panel == panel)
            pos = i;
    if (pos < 0)
        return;
    visible.removeAt(pos);
    if (pos == current) {
        if (panel->content())
            panel->content()->hide();
        current = -1;
    } else if (pos < current) {
        // With A, B and C visible and C current (2), hiding A leaves `current` at 1, which is
        // still C.
        --current;
    }
    {
        // The bar would pick a new current tab of its own; the group keeps its own index.
        QSignalBlocker block(tabs);
        tabs->removeTab(pos);
    }
    followTabCount();
    if (visible.isEmpty())
        group->hide();
    invalidate();
}

// Goes through the panels' setVisible so that their flags and toggle actions follow. The loop can
// run over `items` because hiding a tab changes only `visible`.
void DockPanelGroupLayout::hideAllTabs()
{
    for (DockPanelItem* item : items)
        if (!item->panel->stays)
            item->panel->setVisible(false);
}

// Switches to tab i and hides the old content; the new content is shown later by setGeometry. The
// bar reports -1 when it has no current tab, which the range test drops.
void DockPanelGroupLayout::currentTabChanged(int i)
{
    if (i < 0 || i >= visible.size())
        return;
    QWidget* old = current >= 0 && current < visible.size() ? visible[current]->widget() : nullptr;
    if (visible[i]->widget() == old)
        return;
    if (old) {
        old->clearFocus();
        old->hide();
    }
    current = i;
    {
        // Without the blocker, a call from other code than the bar would come back here through
        // the bar's own currentChanged.
        QSignalBlocker block(tabs);
        tabs->setCurrentIndex(i);
    }
    checkBtn->setChecked(true);
    invalidate();
    emit currentChanged(i);
}

// Carries the bar's new order over to `items`, from which `visible` is rebuilt. With items A, H, B
// and H hidden, moving tab 0 to 1 takes A to B's index 2: items become H, B, A and visible B, A.
// If A was current, `current` goes from 0 to 1.
void DockPanelGroupLayout::tabMoved(int from, int to)
{
    if (from < 0 || to < 0 || from >= visible.size() || to >= visible.size())
        return;
    DockPanelItem* moving = visible[from];
    const int target = items.indexOf(visible[to]);
    items.move(items.indexOf(moving), target);
    QList<DockPanelItem*> rebuilt;
    for (DockPanelItem* i : items)
        if (visible.contains(i))
            rebuilt.append(i);
    visible = rebuilt;
    if (current == to)
        current = from;
    else if (current == from)
        current = to;
    invalidate();
}

// Closing goes through the panel and not straight to hideTab, so its toggle action is unchecked
// too.
void DockPanelGroupLayout::onCloseTab(int i)
{
    if (i >= 0 && i < visible.size())
        visible[i]->panel->setVisible(false);
}

void DockPanelGroupLayout::buttonCloseClick()
{
    if (current == 0 && !visible.isEmpty())
        visible.first()->panel->setVisible(false);
}

void DockPanelGroupLayout::buttonMinimizeClick(bool)
{
    if (current >= 0)
        group->setMaximumSize(maximumSize());
}

void DockPanelGroupLayout::buttonPinnedClick(bool checked)
{
    if (current < 0)
        return;
    visible[current]->panel->pinned = checked;
    invalidate();
}

void DockPanelGroupLayout::buttonMenuClick()
{
    if (current < 0 || !visible[current]->panel->menu())
        return;
    QMenu* menu = visible[current]->panel->menu();
    const QSize size = menu->sizeHint();
    QPoint pos = menuBtn->mapToGlobal(QPoint(0, menuBtn->height()));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. With right() at 1919, a menu 200
        // wide at x 1800 would end at 2000, beyond 1920, so it moves to 1720.
        if (pos.x() + size.width() > available.right() + 1)
            pos.setX(available.right() + 1 - size.width());
        if (pos.y() + size.height() > available.bottom() + 1)
            pos.setY(available.bottom() + 1 - size.height());
    }
    menu->popup(pos);
}

void DockPanelGroupLayout::addItem(QLayoutItem*)
{
    // Panels come in through addPanel; a plain item has no panel to show as a tab.
}

// Counts all panels, with or without a tab; indices for itemAt and takeAt are therefore positions
// in `items` and not tab indices.
int DockPanelGroupLayout::count() const
{
    return items.size();
}

QLayoutItem* DockPanelGroupLayout::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

// The caller takes ownership of the item. Its tab is removed as well, or `visible` would keep a
// pointer to an item the caller may delete.
QLayoutItem* DockPanelGroupLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    DockPanelItem* item = items.takeAt(index);
    const int pos = visible.indexOf(item);
    if (pos >= 0)
        hideTab(item->panel);
    return item;
}

// Only the current panel counts, plus the bar if it is on. Content of 200 by 150 under a bar of
// 240 by 24 gives 240 by 174.
QSize DockPanelGroupLayout::sizeHint() const
{
    QSize hint(0, 0);
    if (current >= 0 && current < visible.size())
        hint = visible[current]->sizeHint();
    // isHidden() tells whether the bar itself was switched off; isVisible() would also be false
    // while the group is not on screen yet, and the bar's height would be missing.
    if (!tabs->isHidden())
        hint = QSize(std::max(hint.width(), tabs->sizeHint().width()), hint.height() + tabs->sizeHint().height());
    return hint;
}

QSize DockPanelGroupLayout::minimumSize() const
{
    QSize size(0, 0);
    if (current >= 0 && current < visible.size())
        size = visible[current]->minimumSize();
    // The bar adds only its height here, so the group may become narrower than the bar's size
    // hint.
    if (!tabs->isHidden())
        size.rheight() += tabs->sizeHint().height();
    return size;
}

void DockPanelGroupLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect rest = rect;
    if (!tabs->isHidden()) {
        const int h = tabs->sizeHint().height();
        tabs->setGeometry(rect.x(), rect.y(), rect.width(), h);
        // setTop moves the top edge and keeps the bottom: a rectangle of height 300 under a bar of
        // 24 leaves 276 for the content.
        rest.setTop(rect.y() + h);
    }
    // Runs over all items and not just those with tabs, so the content of panels without a tab is
    // hidden too.
    for (int i = 0; i < items.size(); ++i) {
        QWidget* w = items[i]->widget();
        if (!w)
            continue;
        const int pos = visible.indexOf(items[i]);
        if (pos >= 0 && pos == current) {
            w->setGeometry(rest);
            w->show();
        } else {
            w->hide();
        }
    }
}

} // namespace GUI
} // namespace Nurvo
