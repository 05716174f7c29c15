/*
 * Declares the shared dock registry and the record of the current drop target.
 */
#pragma once

#include "gui/docking/BaseDock.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>

namespace Nurvo {
namespace GUI {

// The dock is held weakly: it reads as null once destroyed, so test it before use, even when the
// ActiveDock itself is set.
struct ActiveDockTarget
{
    QPointer<BaseDock> dock;
    PDockOptions options;
};
using ActiveDock = QSharedPointer<ActiveDockTarget>;

// The process-wide registry of docks and the current drop target of a dragged floating dock.
class DockList : public QObject
{
    Q_OBJECT

public:
    static DockList& instance();

    void addDock(BaseDock* dock);
    void removeDock(BaseDock* dock);
    QList<BaseDock*> docks() const;
    ActiveDock activeDock() const { return active; }

    ActiveDock findDockPanel(const QPoint& cursorPos, FloatingDock* floating, fDockType dockType, fDockArea areas) const;

signals:
    void AboutToChangePosition();
    void PositionChanged();

public slots:
    // Connect these to signals of a FloatingDock; comeToMe does nothing for another sender.
    void comeToMe();
    void updateDockZone(QPoint cursorPos, fDockType dockType, fDockArea areas);

private:
    DockList() = default;
    void clearActive();

    QList<QPointer<BaseDock>> list;
    ActiveDock active;
};

} // namespace GUI
} // namespace Nurvo
