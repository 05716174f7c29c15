/*
 * Turns command-line arguments into absolute file paths and hands them to the application object
 * as file-open events, which have been delivered by the time post() returns.
 */
#include "services/platform/CommandLineFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileOpenEvent>

namespace Nurvo::Platform {

QStringList CommandLineFiles::paths(const QStringList& arguments)
{
    QStringList result;
    bool optionsEnded = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // The first "--" alone is swallowed: after it, "-a.png" and even a second "--" count as
        // file names.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument.isEmpty() || (!optionsEnded && argument.startsWith(QLatin1Char('-'))))
            continue;
        // Relative names are resolved against the current directory at this moment.
        result.append(QFileInfo(argument).absoluteFilePath());
    }
    return result;
}

void CommandLineFiles::post(QObject* application, const QStringList& arguments)
{
    const QStringList files = paths(arguments);
    for (const QString& file : files)
        QCoreApplication::postEvent(application, new QFileOpenEvent(file));
    if (!files.isEmpty())
        QCoreApplication::sendPostedEvents(application, QEvent::FileOpen);
}

} // namespace Nurvo::Platform
