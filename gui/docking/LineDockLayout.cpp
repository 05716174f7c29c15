/*
 * Stacks the items of a dock line and scrolls a vertical line whose hints exceed the space it
 * gets. setGeometry shows or hides the scroll bar, sets its range and places the items, shifted by
 * an offset. Moving the bar updates that offset and requests a new layout pass. Slots called by
 * panel groups scroll at once or set a flag on an item, which the next setGeometry turns into a
 * scrollToWidget signal that the layout itself handles.
 */
#include "gui/docking/LineDockLayout.h"

#include "gui/docking/DockPanelGroup.h"

#include <QScrollBar>

#include <algorithm>

namespace Nurvo {
namespace GUI {

namespace {

// Widgets scrolled above the line keep their negative position: QWidgetItem would clamp it.
void place(QLayoutItem* item, const QRect& rect)
{
    if (QWidget* widget = item->widget())
        widget->setGeometry(rect);
    else
        item->setGeometry(rect);
}

} // namespace

// The bar is a child of the parent widget but not one of the layout's items, so count and the size
// totals leave it out.
LineDockLayout::LineDockLayout(QWidget* parent)
    : QLayout(parent)
    , bar(new QScrollBar(Qt::Vertical, parent))
{
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this, &LineDockLayout::onValueChanged);
    connect(this, &LineDockLayout::scrollToWidget, this, &LineDockLayout::onScrollToWidget);
}

LineDockLayout::~LineDockLayout()
{
    for (Item& i : items)
        delete i.item;
}

bool LineDockLayout::scrollToFlag(int index) const
{
    return index >= 0 && index < items.size() && items[index].scrollTo;
}

void LineDockLayout::addItem(QLayoutItem* item)
{
    items.append({item, false});
    invalidate();
}

int LineDockLayout::count() const
{
    return items.size();
}

QLayoutItem* LineDockLayout::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items[index].item : nullptr;
}

// The caller takes over the returned item; the destructor deletes only those still in the list.
QLayoutItem* LineDockLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem* item = items.takeAt(index).item;
    invalidate();
    return item;
}

// Adds up along the line and takes the largest across it, using whichever size method is passed
// in. Vertical items of 200x100 and 150x300 give 200x400. The sum is capped at each step, since
// item maximums are often QWIDGETSIZE_MAX already.
QSize LineDockLayout::total(QSize (QLayoutItem::*size)() const) const
{
    const bool vertical = isVerticalArea(dockAreas);
    QSize sum(0, 0);
    for (const Item& i : items) {
        if (i.item->isEmpty())
            continue;
        const QSize s = (i.item->*size)();
        if (vertical)
            sum = QSize(std::max(sum.width(), s.width()), std::min(QWIDGETSIZE_MAX, sum.height() + s.height()));
        else
            sum = QSize(std::min(QWIDGETSIZE_MAX, sum.width() + s.width()), std::max(sum.height(), s.height()));
    }
    return sum;
}

QSize LineDockLayout::sizeHint() const
{
    return total(&QLayoutItem::sizeHint);
}

QSize LineDockLayout::minimumSize() const
{
    return total(&QLayoutItem::minimumSize);
}

QSize LineDockLayout::maximumSize() const
{
    QSize s = total(&QLayoutItem::maximumSize);
    return s.expandedTo(minimumSize());
}

void LineDockLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const bool vertical = isVerticalArea(dockAreas);
    const QSize hint = sizeHint();
    const bool scrolling = vertical && hint.height() > rect.height();
    if (scrolling != bar->isVisible())
        bar->setVisible(scrolling);
    QRect area = rect;
    if (scrolling) {
        // QRect::right() is left plus width minus one. For a width of 200 from 0 and a bar of 16,
        // the bar starts at 184 and the items end at 183.
        const int w = bar->sizeHint().width();
        bar->setGeometry(rect.right() - w + 1, rect.top(), w, rect.height());
        bar->setPageStep(rect.height());
        // The range must be set before pos is worked out. If it shrinks from 300 to 200 while the
        // bar stands at 300, the bar drops to 200 and onValueChanged sets offset to -200 in time
        // for this pass.
        bar->setRange(0, hint.height() - rect.height());
        area.setRight(rect.right() - w);
    } else {
        offset = 0;
    }
    int pos = vertical ? area.top() + offset : area.left();
    for (Item& i : items) {
        if (i.item->isEmpty())
            continue;
        const QSize s = i.item->sizeHint();
        if (vertical) {
            place(i.item, QRect(area.left(), pos, area.width(), s.height()));
            pos += s.height();
        } else {
            place(i.item, QRect(pos, area.top(), s.width(), area.height()));
            pos += s.width();
        }
        // The flag is cleared before the signal, so one request scrolls once. The item has just
        // been placed, so its position is current; a changed offset takes effect in the next pass,
        // because pos is local.
        if (i.scrollTo) {
            i.scrollTo = false;
            if (i.item->widget())
                emit scrollToWidget(i.item->widget());
        }
    }
}

void LineDockLayout::onShowScrollBar()
{
    invalidate();
}

void LineDockLayout::onValueChanged(int value)
{
    offset = -value;
    invalidate();
}

void LineDockLayout::onChildGroupTabChanged(int)
{
    if (auto* w = qobject_cast<QWidget*>(sender()))
        onScrollToWidget(w);
}

void LineDockLayout::onScrollToWidget(const QWidget* w)
{
    if (!w)
        return;
    // Converts the widget's place on screen to a place in the scrolled content. With the bar at y
    // 0, value 100 and page 300, a widget at y 250 and 100 high spans 350 to 450, so the value
    // becomes 150. A widget taller than the page is aligned by its top.
    const int top = w->y() - bar->y() + bar->value();
    const int bottom = top + w->height();
    const int page = bar->pageStep();
    if (w->y() >= bar->y() && bar->value() + page >= bottom)
        return;
    if (w->height() <= page)
        bar->setValue(w->y() < bar->y() ? top : bottom - page);
    else
        bar->setValue(top);
}

void LineDockLayout::onScrollGroup()
{
    if (!bar->isVisible())
        return;
    // Only marks the sender's item; the scroll waits for setGeometry, when the group has its new
    // position and size.
    if (auto* group = qobject_cast<DockPanelGroup*>(sender())) {
        for (Item& i : items) {
            if (!i.item->isEmpty() && i.item->widget() == group) {
                i.scrollTo = true;
                break;
            }
        }
    }
    invalidate();
}

void LineDockLayout::onForcePushing()
{
    // Makes room for the group that sent the signal by hiding the tabs of the other groups that
    // are not empty.
    if (auto* group = qobject_cast<DockPanelGroup*>(sender())) {
        for (Item& i : items) {
            auto* other = qobject_cast<DockPanelGroup*>(i.item->widget());
            if (other && other != group && !i.item->isEmpty())
                other->hideAllTabs();
        }
    }
    invalidate();
}

} // namespace GUI
} // namespace Nurvo
