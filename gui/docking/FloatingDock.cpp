/*
 * Keeps a dock line's own frameless tool window sized to its contents and ties its visibility to
 * the parent window. adjustSize turns the layout's minimum, maximum and hint into limits and a
 * length for the window, while onParentStateChanged hides or shows it as the parent is minimised
 * or restored.
 */
#include "gui/docking/FloatingDock.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace Nurvo {
namespace GUI {

FloatingDock::FloatingDock(QWidget* parent, fDockType types, fDockArea areas)
    : LineDock(parent, types, areas)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

void FloatingDock::adjustSize()
{
    if (!isVisible())
        return;
    const QMargins m = contentsMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    QSize minimum = (layout->minimumSize() + margins).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QSize maximum =
        (layout->maximumSize() + margins).expandedTo(minimum).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    setMinimumSize(minimum);
    setMaximumSize(maximum);

    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(QPoint(0, 0)));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSize size = this->size();
    const QSize hint = layout->sizeHint();
    // Only the length along the line follows the hint, capped at nine tenths of the screen: with a
    // screen height of 1080, a hint of 1500 gives 972. The minimum is applied afterwards and may
    // exceed that cap.
    if (isVerticalArea(layout->areas()))
        size.setHeight(std::min(hint.height() + m.top() + m.bottom(), screenRect.height() * 9 / 10));
    else
        size.setWidth(std::min(hint.width() + m.left() + m.right(), screenRect.width() * 9 / 10));
    size = size.expandedTo(minimum).boundedTo(maximum);
    if (size.width() >= 0 && size.height() >= 0)
        resize(size);
}

void FloatingDock::onParentStateChanged(Qt::WindowStates states)
{
    if (states & Qt::WindowMinimized) {
        hide();
        return;
    }
    bool any = false;
    // A hidden widget's item counts as empty, so a line without a shown item stays hidden.
    for (int i = 0; i < layout->count(); ++i)
        any = any || !layout->itemAt(i)->isEmpty();
    setVisible(any);
}

} // namespace GUI
} // namespace Nurvo
