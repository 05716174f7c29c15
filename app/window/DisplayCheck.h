#pragma once

#include <QString>
#include <QStringList>

namespace Nurvo {

// Whether the GUI can start at all. Without a display Qt's platform plugin aborts with a long
// report; the entry point asks first and prints one line instead. GUI-less platforms chosen by
// QT_QPA_PLATFORM or "-platform" (offscreen, minimal, framebuffers, VNC) need no display.
class DisplayCheck
{
public:
    struct Environment
    {
        QString display; // DISPLAY
        QString waylandDisplay; // WAYLAND_DISPLAY
        QString platform; // QT_QPA_PLATFORM
    };

    static Environment fromProcess();
    // The platform named by "-platform <name>" (or "--platform") among the arguments; empty
    // when none is. A later option wins, as in Qt.
    static QString platformArgument(const QStringList& arguments);
    // True when the program can open its window: a display is set, or every platform that Qt
    // would try needs none. `platformArgument` overrides the environment's platform.
    static bool canStart(const Environment& environment, const QString& platformArgument);
    // The line printed when canStart is false.
    static QString missingDisplayMessage();
};

} // namespace Nurvo
