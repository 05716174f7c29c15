#pragma once

#include "gui/docking/BaseDock.h"
#include "gui/docking/LineDockLayout.h"

namespace Nurvo {
namespace GUI {

// A line of panel groups along one side of a window.
class LineDock : public BaseDock
{
    Q_OBJECT

public:
    LineDock(QWidget* parent, fDockType types, fDockArea areas);
    LineDockLayout* lineLayout() const { return layout; }
    fDockArea dockAreas() const override { return layout->areas(); }

protected:
    LineDockLayout* layout;
};

} // namespace GUI
} // namespace Nurvo
