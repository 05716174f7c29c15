#pragma once

#include <QByteArray>
#include <QString>

namespace Nurvo::Platform {

// Linux stand-ins for the folders and the user record the design took from macOS:
// "~/Library/Application Support" is $XDG_DATA_HOME, "/Users/Shared" the XDG public-share
// folder, the bundle's resource folder a folder installed beside the executable.
class StandardFolders
{
public:
    // $XDG_DATA_HOME (QStandardPaths::GenericDataLocation), no trailing slash.
    static QString userDataFolder();
    // XDG_PUBLICSHARE_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Public.
    static QString publicShareFolder();
    // The value of XDG_PUBLICSHARE_DIR in the contents of a user-dirs.dirs file, with "$HOME"
    // replaced by `home`; empty when the file does not set it.
    static QString publicShareFromUserDirs(const QByteArray& contents, const QString& home);
    // The passwd entry's full name (GECOS) up to the first ','; empty without an entry.
    static QString realUserName();
    // $PALVORINE_RESOURCES when set, else <executable dir>/../share/palvorine when it exists,
    // else the build tree's resources/.
    static QString resourceFolder();
};

} // namespace Nurvo::Platform
