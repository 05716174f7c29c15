#pragma once

// Event helpers shared by the widget tests: real mouse and wheel events carrying the button
// and modifier state that QTest's own move cannot give.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>

namespace Nurvo::Test {

inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void dragMove(QWidget* widget, const QPoint& pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, modifiers);
}

inline void hoverMove(QWidget* widget, const QPoint& pos)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

// One notch of a mouse wheel (positive: away from the user).
inline void wheelStep(QWidget* widget, int notches = 1)
{
    const QPoint pos = widget->rect().center();
    QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Writes a picture of a widget's state to "grabs/" in the test's working folder, for review by eye.
inline void saveForReview(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral("grabs"));
    image.save(QStringLiteral("grabs/%1.png").arg(name));
}

} // namespace Nurvo::Test
