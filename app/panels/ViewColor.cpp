/*
 * Paints one colour as a framed rectangle and acts as both source and target of colour drags. A
 * move with the left button held starts a drag carrying the colour, while a left release emits
 * clicked. The colour is read from the settings in the constructor and written back in the
 * destructor, so changes in between live in memory.
 */
#include "app/panels/ViewColor.h"

#include "app/AppResources.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

namespace {

// One drag at a time for the whole process: QDrag::exec runs its own event loop.
bool g_dragging = false;

} // namespace

ViewColor::ViewColor(QWidget* parent) : QWidget(parent)
{
    const std::unique_ptr<QSettings> settings = Nurvo::App::editorSettings();
    // On a first run the member's initial colour, "#c0dcc0", serves as the default.
    color.setNamedColor(settings->value(QStringLiteral("lastMonoColor"), color.name()).toString());
    setAcceptDrops(true);
}

ViewColor::~ViewColor()
{
    const std::unique_ptr<QSettings> settings = Nurvo::App::editorSettings();
    settings->setValue(QStringLiteral("lastMonoColor"), color.name());
}

void ViewColor::setCurColor(QColor newColor)
{
    if (newColor == color)
        return;
    color = newColor;
    repaint();
}

void ViewColor::setText(QString) {}

void ViewColor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), color);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height; the -1 keeps
    // the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ViewColor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
}

void ViewColor::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || g_dragging)
        return;
    // Stays set until exec returns, so moves delivered by its event loop cannot start a second
    // drag.
    g_dragging = true;
    auto* mime = new QMimeData;
    mime->setColorData(color);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setDragCursor(Nurvo::App::draggingPixmap(), Qt::CopyAction);
    drag->setDragCursor(Nurvo::App::draggingPixmap(), Qt::MoveAction);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    g_dragging = false;
}

void ViewColor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit clicked();
    event->accept();
}

void ViewColor::mouseDoubleClickEvent(QMouseEvent* event) { emit MouseDblClicked(event); }

void ViewColor::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasColor())
        event->acceptProposedAction();
}

void ViewColor::dropEvent(QDropEvent* event)
{
    const QColor dropped = qvariant_cast<QColor>(event->mimeData()->colorData());
    // Data without a readable colour gives an invalid QColor, and the current one is kept.
    if (dropped.isValid())
        setCurColor(dropped);
    event->acceptProposedAction();
}
