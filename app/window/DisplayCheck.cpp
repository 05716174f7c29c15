/*
 * Decides whether a graphical start is possible from three environment variables and the command
 * line. fromProcess and platformArgument only gather text; canStart weighs it and opens no
 * connection, so a set display variable counts even if nothing answers there. The platform list
 * matters only when both display variables are empty.
 */
#include "app/window/DisplayCheck.h"

#include <QByteArray>

namespace Nurvo {

namespace {

bool needsNoDisplay(const QString& platform)
{
    // "offscreen:fontengine=freetype" and the like carry options after the name.
    const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed();
    static const char* const kDisplayless[] = {"offscreen", "minimal", "minimalegl", "eglfs", "linuxfb", "vnc",
                                               "vkkhrdisplay"};
    // The comparison is whole-name and case-sensitive, so "minimalegl" needs its own entry beside
    // "minimal".
    for (const char* candidate : kDisplayless) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

} // namespace

DisplayCheck::Environment DisplayCheck::fromProcess()
{
    Environment e;
    e.display = qEnvironmentVariable("DISPLAY");
    e.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    e.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return e;
}

QString DisplayCheck::platformArgument(const QStringList& arguments)
{
    QString platform;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--"))
            break;
        // A trailing option without a value is ignored; ++i steps over the value so that it is not
        // read as an option itself.
        if ((a == QLatin1String("-platform") || a == QLatin1String("--platform")) && i + 1 < arguments.size())
            platform = arguments.at(++i);
    }
    return platform;
}

bool DisplayCheck::canStart(const Environment& environment, const QString& platformArgument)
{
    if (!environment.display.isEmpty() || !environment.waylandDisplay.isEmpty())
        return true;
    const QString platforms = platformArgument.isEmpty() ? environment.platform : platformArgument;
    // Qt tries a list such as "wayland;offscreen" in order and takes the first that starts.
    const QStringList candidates = platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // One display-free entry is enough: "wayland;offscreen" fails on the first and returns true on
    // the second. An empty list returns false.
    for (const QString& candidate : candidates) {
        if (needsNoDisplay(candidate))
            return true;
    }
    return false;
}

QString DisplayCheck::missingDisplayMessage()
{
    return QStringLiteral("palvorine: no display: the editor needs an X11 or Wayland session (DISPLAY or "
                          "WAYLAND_DISPLAY is not set)");
}

} // namespace Nurvo
