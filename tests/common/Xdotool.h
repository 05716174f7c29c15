#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace Nurvo::Test {

// Real input through the X server with xdotool (Debian package xdotool): keys go where the X
// keyboard focus is and the pointer moves as a hand moves it, so a case meets the focus and
// the window handling a user meets. The events reach the windows of the test's own process
// once it turns its event loop again.
inline bool haveXdotool()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// True when xdotool carried the command out.
inline bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace Nurvo::Test
