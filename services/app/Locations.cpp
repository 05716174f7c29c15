/*
 * Answers each folder query by forwarding to StandardFolders or QStandardPaths, and builds the
 * program's own data folder on top of the per-user one.
 */
#include "Locations.h"

#include "AppVars.h"
#include "services/platform/StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace Nurvo {

using Platform::StandardFolders;

QString Locations::commonDocuments() { return StandardFolders::publicShareFolder(); }

QString Locations::currentUserAppDataFolder() { return StandardFolders::userDataFolder(); }

QString Locations::userAppDataFolder()
{
    // The path is made of the AppVars names, so changing either name points the program at a
    // different, initially empty folder.
    const QString path = currentUserAppDataFolder() + QLatin1Char('/') + AppVars::companyName() + QLatin1Char('/')
        + AppVars::applicationName();
    // Checked on every call, so a folder deleted while the program runs is created again.
    if (!QDir(path).exists())
        QDir().mkpath(path);
    return path;
}

QString Locations::userDocumentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString Locations::userDesktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }
QString Locations::userPicturesFolder() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }

QString Locations::getRealUserName() { return StandardFolders::realUserName(); }

QString Locations::resourceFolder() { return StandardFolders::resourceFolder(); }

} // namespace Nurvo
