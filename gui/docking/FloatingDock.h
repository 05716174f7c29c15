#pragma once

#include "gui/docking/LineDock.h"

namespace Nurvo {
namespace GUI {

// A dock line in a window of its own that can be dragged onto other docks.
class FloatingDock : public LineDock
{
    Q_OBJECT

public:
    FloatingDock(QWidget* parent, fDockType types, fDockArea areas);

signals:
    void showDockZone(QPoint cursorPos, fDockType dockType, fDockArea areas);
    void takeMe();

public slots:
    void adjustSize();
    void onParentStateChanged(Qt::WindowStates states);
};

} // namespace GUI
} // namespace Nurvo
