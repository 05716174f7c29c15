/*
 * Ties a panel's shown state to its checkable action and to its tab in the group. The action and
 * setVisible drive each other without a loop, because triggered() comes from the user's choice and
 * not from setChecked().
 */
#include "gui/docking/DockPanel.h"

#include "gui/docking/DockPanelGroup.h"

#include <QAction>

namespace Nurvo {
namespace GUI {

DockPanel::DockPanel(const QString& title, QWidget* content, QObject* parent)
    : QObject(parent)
    , contentWidget(content)
    , action(new QAction(title, this))
{
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, &DockPanel::setVisible);
}

void DockPanel::setVisible(bool visible)
{
    // The call is skipped only if the group's own hidden state fits too. A panel marked shown
    // inside a hidden group therefore still reaches showTab, which shows the group again.
    const bool groupAgrees = !panelGroup || panelGroup->isHidden() != visible;
    if (shown == visible && groupAgrees)
        return;
    shown = visible;
    action->setChecked(visible);
    if (!panelGroup)
        return;
    if (visible) {
        if (contentWidget)
            panelGroup->groupLayout()->showTab(this);
    } else {
        // Ends a running blink before the tab strip changes.
        panelGroup->On_BlickColorFinished();
        panelGroup->groupLayout()->hideTab(this);
    }
}

} // namespace GUI
} // namespace Nurvo
