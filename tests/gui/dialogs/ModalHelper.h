#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace Nurvo::Test {

// Runs `action` on the widget that `find` gives once it is visible, from inside whatever event
// loop (a modal dialog's, a menu's) is running then.
inline void whenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, find, action] {
        QWidget* widget = find();
        if (!widget || !widget->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(widget);
    });
    timer->start();
}

inline void onModal(std::function<void(QWidget*)> action)
{
    whenShown([] { return QApplication::activeModalWidget(); }, std::move(action));
}

inline void onPopup(std::function<void(QWidget*)> action)
{
    whenShown([] { return QApplication::activePopupWidget(); }, std::move(action));
}

} // namespace Nurvo::Test
