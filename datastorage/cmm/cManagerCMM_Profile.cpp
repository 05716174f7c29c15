/*
 * Keeps one process-wide map from names to shared colour profiles, with the mutex that guards it.
 * The first ManagerCMM_Profile call builds the instance, registers the built-in profiles and then
 * the screen profile, whose last fallback is the built-in sRGB one. Lookups answer from the map
 * and load a file path on a miss. Replacing a profile emits a signal under the lock, so directly
 * connected receivers follow before Register returns. A static reaper destroys the instance at
 * exit, and callers get null from then on.
 */
#include "datastorage/cmm/cManagerCMM_Profile.h"

#include "datastorage/cmm/CMMSingletons_p.h"
#include "datastorage/cmm/DisplayProfileSource.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/colour/sCIExyY.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QtGlobal>

namespace Nurvo::DataStorage {

namespace Detail {

// Recursive because locked code re-enters: Get calls itself, RegisterScreensProfile calls
// Register, and slots run by ProfileChanged may call back into the registry.
std::recursive_mutex& cmmMutex()
{
    // Leaked on purpose: the singletons are destroyed at exit under this lock.
    static std::recursive_mutex* const mutex = new std::recursive_mutex;
    return *mutex;
}

namespace {
// Made when the process starts, as the registry and the cache expect.
[[maybe_unused]] std::recursive_mutex& madeAtStart = cmmMutex();
} // namespace

// Must run on the thread that created the object, since Qt lets only an object's own thread push
// it elsewhere. Without an application the object stays where it was made.
void adoptApplicationThread(QObject* object)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && object->thread() != app->thread())
        object->moveToThread(app->thread());
}

} // namespace Detail

namespace {

using Detail::adoptApplicationThread;
using Detail::cmmMutex;
using Lock = std::lock_guard<std::recursive_mutex>;
using CMM::cProfile;

// Plain data, so it outlives every static destructor; written under the lock only.
struct RegistryState
{
    cManagerCMM_Profile* instance = nullptr;
    // Stays true once set, so a late call at exit gets null instead of building a second registry.
    bool destroyed = false;
    bool initialised = false;
};

RegistryState registryState;

// Destroys the registry at process exit; made with the first instance.
struct RegistryReaper
{
    ~RegistryReaper()
    {
        Lock lock(cmmMutex());
        registryState.destroyed = true;
        delete registryState.instance;
        registryState.instance = nullptr;
    }
};

CMM::sCIExyY whiteD50()
{
    CMM::sCIExyY white;
    white.Set(CMM::kD50XYZ);
    return white;
}

void registerBuiltins(cManagerCMM_Profile& registry)
{
    registry.Register("*sRGB", cProfile::Create_sRGB());
    registry.Register("*XYZ", cProfile::CreateXYZ());
    registry.Register("*CMYK", cProfile::Create_CMYK());
    const CMM::sCIExyY d50 = whiteD50();
    registry.Register("*Lab", cProfile::CreateLab(&d50));
    CMM::sCIExyY d65;
    d65.SetWhitePointFromTemp(6504);
    registry.Register("*LabD65", cProfile::CreateLab(&d65));
    // A plain gamma of 2.0, not 2.2, as the name's profile always had.
    const float gamma = 2.0f;
    CMM::cGammaTable curve;
    curve.Build(256, 1, &gamma);
    registry.Register("*Gray22", cProfile::CreateGray(&d50, &curve));
}

} // namespace

cManagerCMM_Profile::cManagerCMM_Profile()
{
    Lock lock(cmmMutex());
}

cManagerCMM_Profile::~cManagerCMM_Profile() = default;

// A new name is entered without a signal, and the same profile object again changes nothing. Only
// a different object counts as a replacement.
void cManagerCMM_Profile::Register(const char* name, const CMM::cProfile::ptr_t& profile)
{
    Lock lock(cmmMutex());
    const QString key = QString::fromLocal8Bit(name);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        m_entries.emplace(key, sProfileCacheEntry{key, profile, true});
        return;
    }
    if (it->second.profile == profile)
        return;
    // Keeps the old profile alive through the signal; receivers find their uses of it by comparing
    // pointers. The entry is updated first, so a receiver that calls Get already sees the new one.
    const CMM::cProfile::ptr_t old = it->second.profile;
    it->second.profile = profile;
    it->second.registered = true;
    emit ProfileChanged(profile, old);
}

CMM::cProfile::ptr_t cManagerCMM_Profile::Get(const QString& name) const
{
    if (name.isEmpty())
        return CMM::cProfile::ptr_t();
    Lock lock(cmmMutex());
    const auto it = m_entries.find(name);
    if (it != m_entries.end())
        return it->second.profile;
    if (name.startsWith(QLatin1Char('*'))) {
        // "*SCREEN" fills indexes 0 to 6, so index 7 is the first digit: "*SCREEN2" retries as
        // "*SCREEN0". A missing "*SCREEN0" fails this test and is logged below, which ends the
        // recursion.
        if (name.contains(QLatin1String("*SCREEN")) && name.size() > 7 && name.at(7) != QLatin1Char('0'))
            return Get(QStringLiteral("*SCREEN0"));
        qCritical("%s", qPrintable(QStringLiteral("Constant profile %1 not found\n").arg(name)));
        return CMM::cProfile::ptr_t();
    }
    CMM::cProfile::ptr_t profile(new CMM::cProfile);
    // A failed load is not entered, so the next request for the path reads the file again.
    if (!profile->Load(name))
        return CMM::cProfile::ptr_t();
    // With 101 entries held, the next file load sweeps first. Entries still in use stay, so the
    // map can grow past this size.
    if (m_entries.size() > 100)
        cleanupLocked();
    m_entries.emplace(name, sProfileCacheEntry{name, profile, false});
    return profile;
}

QString cManagerCMM_Profile::ProfileName(const QWidget* widget) const
{
    int number = -1;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (widget)
            number = screens.indexOf(widget->screen());
        // Reached with -1 for a null widget or a screen not in the list.
        if (number < 0)
            number = screens.indexOf(QGuiApplication::primaryScreen());
    }
    return QStringLiteral("*SCREEN%1").arg(number < 0 ? 0 : number);
}

QString cManagerCMM_Profile::ProfileName(ColorSpace space) const
{
    switch (space) {
    case ColorSpaceGray: return QStringLiteral("*Gray22");
    case ColorSpaceRGB:
    case ColorSpaceIndexed: return QStringLiteral("*sRGB");
    case ColorSpaceCMYK: return QStringLiteral("*CMYK");
    case ColorSpaceLab: return QStringLiteral("*Lab");
    default: return QString();
    }
}

QStringList cManagerCMM_Profile::Names() const
{
    Lock lock(cmmMutex());
    QStringList names;
    for (const auto& entry : m_entries)
        names << entry.first;
    return names;
}

void cManagerCMM_Profile::NotifyDisplayChanged()
{
    // A display profile loaded again is a new object even from the same file, so this emits
    // ProfileChanged; falling back to the same sRGB object twice does not.
    RegisterScreensProfile(*this);
}

void cManagerCMM_Profile::Cleanup()
{
    Lock lock(cmmMutex());
    cleanupLocked();
}

// The caller holds the lock. A use count of 1 is the map's own reference; a cached transform's key
// also holds its profiles and so keeps them here.
void cManagerCMM_Profile::cleanupLocked() const
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const sProfileCacheEntry& e = it->second;
        if (!e.registered && (!e.profile || e.profile.useCount() < 2))
            it = m_entries.erase(it);
        else
            ++it;
    }
}

cManagerCMM_Profile* ManagerCMM_Profile()
{
    Lock lock(cmmMutex());
    if (!registryState.instance && !registryState.destroyed) {
        static RegistryReaper reaper;
        registryState.instance = new cManagerCMM_Profile;
        adoptApplicationThread(registryState.instance);
    }
    if (registryState.instance && !registryState.initialised) {
        // Set before the registrations, so a nested call on this thread returns the instance
        // instead of starting them again.
        registryState.initialised = true;
        qRegisterMetaType<CMM::sCIELab>("Nurvo::CMM::sCIELab");
        qRegisterMetaType<CMM::cProfile::ptr_t>("Nurvo::CMM::cProfile::ptr_t");
        qRegisterMetaType<CMM::cXForm::ptr_t>("Nurvo::CMM::cXForm::ptr_t");
        registerBuiltins(*registryState.instance);
        RegisterScreensProfile(*registryState.instance);
    }
    return registryState.instance;
}

// Tries each source in turn and moves on when one is absent or fails to load. The lock spans the
// whole choice, so no other thread changes the registry between the sRGB lookup and Register.
void RegisterScreensProfile(cManagerCMM_Profile& registry)
{
    Lock lock(cmmMutex());
    CMM::cProfile::ptr_t screen;
    QString source = displayProfilePath();
    if (!source.isEmpty()) {
        CMM::cProfile::ptr_t profile(new CMM::cProfile);
        if (profile->Load(source))
            screen = profile;
    }
    if (!screen) {
        const QByteArray bytes = x11RootWindowIccProfile();
        // Clears a path that gave no profile, so the log line does not name it.
        source.clear();
        if (!bytes.isEmpty()) {
            source = QStringLiteral("X11 root window _ICC_PROFILE");
            CMM::cProfile::ptr_t profile(new CMM::cProfile);
            if (profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                              static_cast<unsigned long>(bytes.size())))
                screen = profile;
        }
    }
    qDebug("Profile: %s\n", qPrintable(source));
    registry.Register("*SCREEN0", screen ? screen : registry.Get(QStringLiteral("*sRGB")));
}

} // namespace Nurvo::DataStorage
