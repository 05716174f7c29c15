#pragma once

// The test X server's own pointer and keyboard, driven with xdotool (Debian package xdotool):
// what the server delivers goes through the window system as a user's input does, focus changes
// and grabs included, which QTest's synthetic events skip.
#include <QCoreApplication>
#include <QEvent>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace Nurvo::Test {

inline bool xdotoolInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// True when xdotool carried the command out. The events reach the windows of the test's own
// process once it turns its event loop again.
inline bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

inline void xdo(const QStringList& arguments)
{
    ASSERT_TRUE(xdotool(arguments)) << qPrintable(arguments.join(' '));
}

// Returns once the server has moved the pointer there (screen pixels).
inline void pointerTo(const QPoint& global)
{
    xdo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
         QString::number(global.y())});
}

// Gives `window` the X keyboard focus, then runs the xdotool command (`key ...`, `type ...`) that
// the focus takes. True when both were carried out.
inline bool inputTo(const QWidget& window, const QStringList& arguments)
{
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}) &&
           xdotool(arguments);
}

// Presses and releases `keys` in turn in `window` (xdotool key names or chords, separated by
// spaces: "ctrl+z", "Escape Escape"). What is held stays held throughout: --clearmodifiers would
// let go of a held mouse button and press it again, which ends a drag the keys were meant for.
inline void keysTo(const QWidget& window, const QString& keys)
{
    const QStringList arguments = QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_TRUE(inputTo(window, arguments)) << qPrintable(arguments.join(' '));
}

// A left click at `at` in `widget` (its centre by default). The layouts still waiting run first:
// they move widgets before the server's click is read, and it would land where they moved to.
inline void clickOn(const QWidget* widget, const QPoint& at = QPoint(-1, -1))
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    pointerTo(widget->mapToGlobal(at.x() < 0 ? widget->rect().center() : at));
    xdo({QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace Nurvo::Test
