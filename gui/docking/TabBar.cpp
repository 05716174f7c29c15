/*
 * Keeps a close-button flag per tab in a list beside the tabs, and creates or drops the button
 * when the flag changes. The insert and remove hooks of QTabBar grow and shrink that list, so a
 * flag can only be set once its tab is in the bar.
 */
#include "gui/docking/TabBar.h"

#include "style/themes/StyleIcons.h"

#include <QToolButton>

namespace Nurvo {
namespace GUI {

TabBar::TabBar(QWidget* parent)
    : QTabBar(parent)
{
}

bool TabBar::tabUsesCloseButton(int index) const
{
    return index >= 0 && index < records.size() && records[index].closeButton;
}

void TabBar::setTabUsesCloseButton(int index, bool uses)
{
    if (index < 0 || index >= count() || index >= records.size() || records[index].closeButton == uses)
        return;
    records[index].closeButton = uses;
    if (!uses) {
        if (QWidget* old = tabButton(index, QTabBar::RightSide)) {
            // The bar lets go of the button without deleting it; deleteLater is used because this
            // may run from that button's own click.
            setTabButton(index, QTabBar::RightSide, nullptr);
            old->deleteLater();
        }
        return;
    }
    auto* button = new QToolButton(this);
    Style::setStyleIcon(button, "std/small_close_button", Style::nurvoShapeNone, QSize(-1, -1));
    button->setFixedSize(10, 10);
    // QTabBar's own close handling finds the tab by the button and asks to close it.
    connect(button, SIGNAL(clicked()), this, SLOT(_q_closeTab()));
    setTabButton(index, QTabBar::RightSide, button);
}

void TabBar::tabInserted(int index)
{
    records.insert(index, TabRecord());
    QTabBar::tabInserted(index);
}

void TabBar::tabRemoved(int index)
{
    if (index >= 0 && index < records.size())
        records.remove(index);
    QTabBar::tabRemoved(index);
}

} // namespace GUI
} // namespace Nurvo
