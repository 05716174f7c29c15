#pragma once

#include "datastorage/cmm/CMMMetaTypes.h"
#include "datastorage/pixel/Channel.h"

#include "cmm/profile/cProfile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

class QWidget;

namespace Nurvo::DataStorage {

// The process-wide registry of named colour profiles: the built-in ones under constant names
// beginning with "*" ("*sRGB", "*XYZ", "*CMYK", "*Lab", "*LabD65", "*Gray22"), the display
// profile "*SCREEN0" (every other screen name falls back to it) and profiles loaded from files
// under their paths. Code that needs such a profile asks here and never builds one itself.
// Replacing a registered profile emits ProfileChanged.
//
// Every member runs under the one recursive mutex it shares with the transform cache
// (CMMMutex_p.h). Profiles handed out are shared read-only.
class cManagerCMM_Profile : public QObject
{
    Q_OBJECT

public:
    struct sProfileCacheEntry
    {
        QString name;
        CMM::cProfile::ptr_t profile;
        // True for Register; false for profiles Get loaded from a file.
        bool registered = false;
    };

    cManagerCMM_Profile();
    ~cManagerCMM_Profile() override;

    // Enters or replaces the profile of a name (8-bit text). Replacing an entry's profile by
    // another object emits ProfileChanged(new, old) while the lock is held.
    void Register(const char* name, const CMM::cProfile::ptr_t& profile);
    // The profile of a name: "*SCREEN%1" for any %1 but 0 answers as "*SCREEN0"; an unknown
    // constant name logs "Constant profile %1 not found\n"; any other name is a file path, read
    // on first use (at most about 100 entries are kept: unused file profiles are dropped first).
    // Empty when there is none.
    CMM::cProfile::ptr_t Get(const QString& name) const;

    // "*SCREEN%1" with the number of the screen that shows the widget; the primary screen's for
    // a null widget, one on no screen, or a process without a GUI application.
    QString ProfileName(const QWidget* widget) const;
    // The default profile name of a colour space: Gray "*Gray22", RGB and Indexed "*sRGB", CMYK
    // "*CMYK", Lab "*Lab"; empty for none and anything else.
    QString ProfileName(ColorSpace space) const;

    // The names held, in order (diagnostics and tests).
    QStringList Names() const;

public slots:
    // Registers "*SCREEN0" again, for a changed display configuration or display profile.
    void NotifyDisplayChanged();
    // Drops the file profiles nobody outside the registry holds.
    void Cleanup();

signals:
    void ProfileChanged(Nurvo::CMM::cProfile::ptr_t rNewProfile, Nurvo::CMM::cProfile::ptr_t rOldProfile);

private:
    void cleanupLocked() const;

    mutable std::map<QString, sProfileCacheEntry> m_entries;
};

// The single instance, built on first use with the built-in profiles and "*SCREEN0"; null
// after it was destroyed at process exit.
cManagerCMM_Profile* ManagerCMM_Profile();

// Registers "*SCREEN0": the profile file named by the setting "DisplayProfile" of the
// application's settings store, else the X11 root window's "_ICC_PROFILE", else "*sRGB".
void RegisterScreensProfile(cManagerCMM_Profile& registry);

} // namespace Nurvo::DataStorage
