/*
 * Turns the actions added to a widget into tool buttons and flows them in rows. Qt's action events
 * drive it: an added action gets a button and a layout item that pairs the two, and a removed
 * action is found again through that item. The layout holds the icon size while the palette holds
 * the button style; both are applied to existing buttons when they change and to new ones as they
 * are made.
 */
#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QActionEvent>
#include <QToolButton>

#include <algorithm>

namespace Nurvo {
namespace GUI {

ToolPaletteLayout::ToolPaletteLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

ToolPaletteLayout::~ToolPaletteLayout()
{
    // Deletes the items only; a QWidgetItem does not own its button, which goes with its parent
    // widget.
    qDeleteAll(items);
}

void ToolPaletteLayout::addItem(QLayoutItem* item)
{
    items.append(item);
    invalidate();
}

int ToolPaletteLayout::count() const
{
    return items.size();
}

QLayoutItem* ToolPaletteLayout::itemAt(int index) const
{
    return items.value(index);
}

QLayoutItem* ToolPaletteLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    invalidate();
    return items.takeAt(index);
}

QSize ToolPaletteLayout::sizeHint() const
{
    // The preferred size is one row of the buttons that are not hidden; setGeometry wraps when
    // there is less width.
    int width = 0, height = 0;
    for (QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        width += s.width();
        height = std::max(height, s.height());
    }
    return QSize(width, height);
}

QSize ToolPaletteLayout::minimumSize() const
{
    // Room for the largest single button, so the palette can shrink until each row holds one.
    QSize size(0, 0);
    for (QLayoutItem* item : items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    return size;
}

void ToolPaletteLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    int x = rect.x(), y = rect.y(), rowHeight = 0;
    for (QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        // right() is the last pixel inside, hence the + 1. With 100 pixels and buttons 40 wide,
        // the third would end at 120 and starts a new row. A button at the row's start stays there
        // even when it is wider than the rect.
        if (x + s.width() > rect.right() + 1 && x > rect.x()) {
            x = rect.x();
            y += rowHeight;
            rowHeight = 0;
        }
        item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
}

ToolPalette::ToolPalette(QWidget* parent)
    : QWidget(parent)
    , paletteLayout(new ToolPaletteLayout(this))
{
}

QWidget* ToolPalette::widgetForAction(QAction* action) const
{
    for (int i = 0; i < paletteLayout->count(); ++i) {
        auto* item = dynamic_cast<ToolPaletteItem*>(paletteLayout->itemAt(i));
        if (item && item->action == action)
            return item->widget();
    }
    return nullptr;
}

QSize ToolPalette::iconSize() const
{
    return paletteLayout->iconSize();
}

void ToolPalette::setVisible(bool visible)
{
    QWidget::setVisible(visible);
}

void ToolPalette::setIconSize(QSize size)
{
    if (size.width() < 0 || size.height() < 0 || size == paletteLayout->iconSize())
        return;
    paletteLayout->setIconSize(size);
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setIconSize(size);
    emit iconSizeChanged(size);
    paletteLayout->invalidate();
}

void ToolPalette::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    if (style == buttonStyle)
        return;
    buttonStyle = style;
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setToolButtonStyle(style);
    setMinimumSize(0, 0);
    emit toolButtonStyleChanged(style);
}

void ToolPalette::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setIconSize(paletteLayout->iconSize());
        button->setToolButtonStyle(buttonStyle);
        connect(button, &QToolButton::triggered, this, &ToolPalette::actionTriggered);
        // Added straight to the layout, since addWidget would make a plain item without the
        // action.
        paletteLayout->addItem(new ToolPaletteItem(action, button));
        break;
    }
    case QEvent::ActionRemoved:
        for (int i = 0; i < paletteLayout->count(); ++i) {
            auto* item = dynamic_cast<ToolPaletteItem*>(paletteLayout->itemAt(i));
            if (item && item->action == action) {
                QWidget* button = item->widget();
                // takeAt hands over the item, and deleting it leaves the button, so both are
                // deleted. The loop must stop here, as the indexes have shifted.
                delete paletteLayout->takeAt(i);
                delete button;
                break;
            }
        }
        break;
    default:
        break;
    }
    QWidget::actionEvent(event);
}

} // namespace GUI
} // namespace Nurvo
