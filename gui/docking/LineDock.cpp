/*
 * Gives the dock a LineDockLayout, sets its areas and removes the layout's margins.
 */
#include "gui/docking/LineDock.h"

namespace Nurvo {
namespace GUI {

LineDock::LineDock(QWidget* parent, fDockType types, fDockArea areas)
    : BaseDock(parent, types)
    , layout(new LineDockLayout(this))
{
    layout->setAreas(areas);
    layout->setContentsMargins(0, 0, 0, 0);
}

} // namespace GUI
} // namespace Nurvo
