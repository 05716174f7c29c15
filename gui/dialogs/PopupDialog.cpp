/*
 * Runs a frameless popup dialog that accepts itself when the user turns to something outside it,
 * and works out where a popup fits on the screen. While shown, the popup filters the whole
 * application's events: an outside press or wheel turn activates the other window, and the
 * resulting deactivation leads to Deactivate, which decides whether to close. Show resets the
 * state of the previous showing and Hide removes the filter.
 */
#include "gui/dialogs/PopupDialog.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace Nurvo::GUI {

namespace {

// Unlike QWidget::isAncestorOf, also across windows: a dialog opened from the popup is its own.
bool owns(const QWidget* popup, const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == popup)
            return true;
    return false;
}

} // namespace

PopupDialog::PopupDialog(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {}

void PopupDialog::ShowInPosition(const QPoint& globalTopLeft)
{
    move(globalTopLeft);
    show();
    raise();
    activateWindow();
}

void PopupDialog::done(int result)
{
    // Set before the base class hides the dialog, so a deactivation caused by the hiding finds the
    // popup finished and does not accept it again.
    isDone = true;
    QDialog::done(result);
}

void PopupDialog::Activate()
{
    raise();
    activateWindow();
}

void PopupDialog::SetIgnoreKeyboard()
{
    ignoreKeyboard = true;
}

void PopupDialog::SetEnabledKeyboard()
{
    ignoreKeyboard = false;
}

// Closes the popup unless the newly active window gives a reason to stay. With no active window,
// as when another application takes over, none of these exceptions apply. IgnoreAll works by being
// set at all, so even a value of false keeps the popup open.
void PopupDialog::Deactivate()
{
    if (isDone || !isVisible())
        return;
    if (QWidget* active = QApplication::activeWindow()) {
        if (active == this || property("IgnoreAll").isValid())
            return;
        if (QWidget* ignored = property("IgnoreWidget").value<QWidget*>()) {
            if (active == ignored)
                return;
            if (ignored->isVisible() && ignored->rect().contains(ignored->mapFromGlobal(QCursor::pos())))
                return;
        }
        if (owns(this, active))
            return;
    }
    // Only the nearest enclosing popup is called, as it passes the call on to its own. Each
    // applies its own tests: a click in the outer popup closes the inner one and leaves the outer
    // open.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (auto* outer = qobject_cast<PopupDialog*>(p)) {
            outer->Deactivate();
            break;
        }
    }
    accept();
}

bool PopupDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        isDone = false;
        activated = false;
        ++showing;
        qApp->installEventFilter(this);
        break;
    case QEvent::WindowActivate:
        activated = true;
        break;
    case QEvent::Hide:
        qApp->removeEventFilter(this);
        break;
    case QEvent::KeyPress: {
        // Swallows the key whole, so Escape does not reach QDialog either. Otherwise it does,
        // through the base class call at the end.
        if (ignoreKeyboard)
            return true;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier) ||
            (key->key() == Qt::Key_Enter && key->modifiers() == Qt::KeypadModifier)) {
            accept();
            return true;
        }
        break;
    }
    case QEvent::WindowDeactivate:
        // Only a showing that became active can lose the activation: the window system may
        // report the deactivation of the previous showing after the popup is shown again,
        // before it is even exposed.
        if (!activated)
            break;
        if (activatingOutside) {
            Deactivate();
        } else {
            // A check still waiting when the popup closes and opens again belongs to the
            // showing that asked for it.
            QTimer::singleShot(0, this, [this, asked = showing] {
                if (asked == showing)
                    Deactivate();
            });
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool PopupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // An application-wide filter also sees events sent to QWindow objects, so the type test must
    // come before the cast.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!owns(this, widget)) {
            // The flag covers just this call: a deactivation delivered during it closes the popup
            // at once, before the press reaches the other widget, and not a timer tick later.
            activatingOutside = true;
            widget->window()->activateWindow();
            activatingOutside = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PopupDialog::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        QApplication::style()->drawPrimitive(QStyle::PE_FrameMenu, &option, &painter, this);
    }
    QDialog::paintEvent(event);
}

// Shifts the popup from the point by as little as keeps it 2 pixels inside the area. With columns
// 0 to 1919, x = 1900 and width 200, dx is 1919 - 1900 - 200 - 1 = -182, so it covers 1718 to
// 1917. If it is too large to fit, the right and bottom limits win and it runs over the left or
// top.
QRect GetPopupRectHint(const QPoint& point, QWidget* popup, const QRect& available)
{
    if (!popup)
        return QRect(0, 0, 0, 0);
    const QSize size = popup->sizeHint().expandedTo(popup->minimumSize()).boundedTo(popup->maximumSize());
    const int dx = std::min(std::max(available.left() + 2 - point.x(), 0),
                            available.right() - point.x() - size.width() - 1);
    const int dy = std::min(std::max(available.top() + 2 - point.y(), 0),
                            available.bottom() - point.y() - size.height() - 1);
    return QRect(QPoint(point.x() + dx, point.y() + dy), size);
}

QRect GetPopupRectHint(const QPoint& point, QWidget* popup)
{
    if (!popup)
        return QRect(0, 0, 0, 0);
    // A point between or beyond the screens belongs to none, so the primary screen is used.
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return GetPopupRectHint(point, popup, screen ? screen->availableGeometry() : QRect(point, popup->size()));
}

} // namespace Nurvo::GUI
