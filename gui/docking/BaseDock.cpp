/*
 * Base behaviour of a drop target: it draws a translucent rectangle where a floating dock would
 * land and leaves hit testing and docking to subclasses. The indicator is a child widget that
 * updateRect moves, shows and repaints at once, and hideIndicator puts it away.
 */
#include "gui/docking/BaseDock.h"

#include "gui/docking/DockList.h"

#include <QPainter>

namespace Nurvo {
namespace GUI {

DockZoneIndicator::DockZoneIndicator(QWidget* parent)
    : QWidget(parent)
{
    // The indicator lies over the dock, so it must let mouse events through to what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void DockZoneIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(96);
    painter.fillRect(zoneRect, fill);
    painter.setPen(palette().color(QPalette::Highlight));
    // drawRect with a one-pixel pen covers one pixel more than the given width and height; without
    // the -1 the right and bottom edges would fall outside the widget.
    painter.drawRect(zoneRect.adjusted(0, 0, -1, -1));
}

BaseDock::BaseDock(QWidget* parent, fDockType t)
    : QWidget(parent)
    , types(t)
    , indicator(new DockZoneIndicator(this))
{
}

// Leaves the registry, so no later search meets a dock that is being destroyed.
BaseDock::~BaseDock()
{
    DockList::instance().removeDock(this);
}

PDockOptions BaseDock::hitTest(const QPoint&, fDockType, FloatingDock*)
{
    return {};
}

void BaseDock::takeIn(FloatingDock*, const PDockOptions&) {}

// `rect` becomes the indicator's geometry, while zoneRect is the same size moved to the origin,
// because painting uses the indicator's own coordinates. An empty rectangle does not show it.
void BaseDock::updateRect(const QRect& rect)
{
    indicator->setGeometry(rect);
    indicator->zoneRect = QRect(QPoint(0, 0), rect.size());
    if (rect.left() <= rect.right() && rect.top() <= rect.bottom()) {
        indicator->setVisible(true);
        indicator->raise();
        indicator->repaint();
    }
}

void BaseDock::hideIndicator()
{
    indicator->setVisible(false);
    indicator->setGeometry(QRect());
    indicator->repaint();
}

} // namespace GUI
} // namespace Nurvo
