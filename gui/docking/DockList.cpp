/*
 * Keeps the registered docks and tracks which one a dragged floating dock would drop into. While
 * dragging, updateDockZone drops the previous target, searches for a new one under the cursor and
 * shows its indicator; comeToMe then hands the floating dock to that target and forgets it. Both
 * slots identify the floating dock through sender().
 */
#include "gui/docking/DockList.h"

#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/FloatingDock.h"

#include <algorithm>

namespace Nurvo {
namespace GUI {

DockList& DockList::instance()
{
    static DockList list;
    return list;
}

void DockList::addDock(BaseDock* dock)
{
    if (dock && !docks().contains(dock))
        list.append(dock);
}

// Sweeps out entries whose dock has already been destroyed along with the given one. An active
// target that refers to this dock is dropped too, so that a later comeToMe does not use it.
void DockList::removeDock(BaseDock* dock)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                   [dock](const QPointer<BaseDock>& d) { return d.isNull() || d == dock; }),
        list.end());
    if (active && active->dock == dock)
        active.reset();
}

QList<BaseDock*> DockList::docks() const
{
    QList<BaseDock*> out;
    for (const QPointer<BaseDock>& d : list)
        if (d)
            out.append(d);
    return out;
}

// Asks each dock of a matching kind and area for a target. A dock whose dockAreas() is
// DockAreaNone never matches. Among unrelated docks that are hit, the later registered one wins.
// If A holds B and both are hit, A wins in either order: registered first, it is in B's chain and
// B is skipped; registered second, it replaces B.
ActiveDock DockList::findDockPanel(
    const QPoint& cursorPos, FloatingDock* floating, fDockType dockType, fDockArea areas) const
{
    ActiveDock result;
    for (BaseDock* dock : docks()) {
        if (!(dock->dockTypes() & dockType) || !(dock->dockAreas() & areas) || dock->window()->isMinimized())
            continue;
        // The dock and its parents up to its window: a floating dock never takes itself in.
        QList<QWidget*> chain;
        for (QWidget* w = dock; w; w = w->parentWidget()) {
            chain.append(w);
            if (w->isWindow())
                break;
        }
        if (floating && chain.contains(floating))
            continue;
        PDockOptions target = dock->hitTest(cursorPos, dockType, floating);
        if (!target)
            continue;
        // A dock that holds this one and was found before keeps the target.
        if (result && result->dock && chain.contains(result->dock.data()))
            continue;
        result = ActiveDock::create();
        result->dock = dock;
        result->options = target;
    }
    return result;
}

void DockList::clearActive()
{
    if (active && active->dock)
        active->dock->hideIndicator();
    active.reset();
}

// The old indicator is hidden before the search, so at most the new target's indicator remains.
// With no hit, `active` stays null.
void DockList::updateDockZone(QPoint cursorPos, fDockType dockType, fDockArea areas)
{
    auto* floating = qobject_cast<FloatingDock*>(sender());
    clearActive();
    active = findDockPanel(cursorPos, floating, dockType, areas);
    if (active && active->dock)
        active->dock->updateRect(active->options ? active->options->zone : QRect());
}

void DockList::comeToMe()
{
    auto* floating = qobject_cast<FloatingDock*>(sender());
    if (!floating)
        return;
    // Read before takeIn, which receives the floating dock and may change its layout. Only the
    // first item of the line is looked at.
    bool exclusive = false;
    if (QLayoutItem* first = floating->lineLayout()->itemAt(0)) {
        if (auto* group = qobject_cast<DockPanelGroup*>(first->widget()))
            exclusive = group->isExclusive();
    }
    if (active && active->dock) {
        active->dock->takeIn(floating, active->options);
        active->dock->hideIndicator();
    }
    active.reset();
    // Depends on the exclusive panel alone, so it is emitted even when the drop hit no target.
    if (exclusive)
        emit PositionChanged();
}

} // namespace GUI
} // namespace Nurvo
