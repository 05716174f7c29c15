#pragma once

#include <QStringList>

class QObject;

namespace Nurvo::Platform {

// Files named on the command line (a desktop entry's %F) stand in for the file-open requests
// the system delivers on macOS: they reach the application object as QFileOpenEvents before
// the main window exists, so its queue-and-replay logic handles them like any request.
class CommandLineFiles
{
public:
    // The absolute paths among the arguments after the program name: arguments starting
    // with "-" are options, except after "--".
    static QStringList paths(const QStringList& arguments);
    // Posts one QFileOpenEvent per path to `application` and delivers them at once, in order.
    static void post(QObject* application, const QStringList& arguments);
};

} // namespace Nurvo::Platform
