#pragma once

#include <QString>

namespace Nurvo {

// Standard folders and the user's full name. Nothing is cached: every call asks the system
// again, so tests and users that change the environment see the change.
class Locations
{
public:
    // The shared public folder (the XDG public-share folder).
    static QString commonDocuments();
    // The per-user data folder that holds the maker's folders ($XDG_DATA_HOME); not created.
    static QString currentUserAppDataFolder();
    // currentUserAppDataFolder()/NURVO/Palvorine, created with its parents when missing; the
    // path is returned whether or not the creation succeeded.
    static QString userAppDataFolder();
    static QString userDocumentsFolder();
    static QString userDesktopFolder();
    static QString userPicturesFolder();
    // The full name of the real user; empty when the user database has no entry.
    static QString getRealUserName();
    // The folder of the files installed with the program (textures, presets, help); no
    // trailing slash.
    static QString resourceFolder();
};

} // namespace Nurvo
