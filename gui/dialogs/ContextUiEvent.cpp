/*
 * Watches a popup panel's events and turns closing keys, hiding and loss of activation into
 * accept(bool). It does not hide the panel itself: whoever receives the signal does that. The
 * closing flag links the two, since it tells a hide that follows a report from one that needs its
 * own.
 */
#include "gui/dialogs/ContextUiEvent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace Nurvo::GUI {

ContextUiEvent::ContextUiEvent(QObject* parent) : QObject(parent) {}

void ContextUiEvent::close(bool accepted)
{
    // Set before the signal, because a slot may hide the panel at once and the Hide case must then
    // stay silent.
    closing = true;
    emit accept(accepted);
}

bool ContextUiEvent::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* panel = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (key->key() == Qt::Key_Period && mods == Qt::ControlModifier) {
            close(false);
            return true;
        }
        if (mods == Qt::NoModifier) {
            if (key->key() == Qt::Key_Escape) {
                close(false);
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                close(true);
                return true;
            }
        }
        // Qt reports the Enter key of the numeric pad with KeypadModifier, so the NoModifier test
        // above misses it.
        if (key->key() == Qt::Key_Enter && mods == Qt::KeypadModifier) {
            close(true);
            return true;
        }
        break;
    }
    case QEvent::Paint:
        if (panel) {
            // The filter runs before the panel's own paintEvent, so the frame lies beneath what
            // the panel draws. This painter must end within the block, as a widget can have only
            // one active painter.
            QPainter painter(panel);
            QStyleOptionFrame option;
            option.initFrom(panel);
            QApplication::style()->drawPrimitive(QStyle::PE_FrameMenu, &option, &painter, panel);
        }
        break;
    case QEvent::Hide:
        if (!closing)
            close(true);
        break;
    case QEvent::WindowDeactivate:
        if (panel && panel->isVisible()) {
            // A combo box list or menu of the panel itself is open.
            QWidget* popup = QApplication::activePopupWidget();
            if (popup && popup->nativeParentWidget() == panel)
                break;
            close(true);
        }
        break;
    case QEvent::StatusTip:
        // The tip goes to the parent of this filter, not of the panel, so that the owner's window
        // can show it.
        if (auto* owner = qobject_cast<QWidget*>(parent())) {
            QCoreApplication::sendEvent(owner, event);
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Nurvo::GUI
