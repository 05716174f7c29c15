#include "document/adjustments/LevelsPresets.h"

#include "datastorage/pixel/ChannelSet.h"
#include "services/Locations.h"
#include "services/SettingsXML.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace Nurvo::Document {

using namespace DataStorage;

namespace {

const QString kGroup = QStringLiteral("LevelsPreset");
const QString kArray = QStringLiteral("presets");
const QString kChannels = QStringLiteral("Channels");
const QString kFileName = QStringLiteral("/levels.presets");

QMutex& presetsMutex()
{
    static QMutex mutex;
    return mutex;
}

SmartPtr<LevelsPresets>& shared()
{
    static SmartPtr<LevelsPresets> store;
    return store;
}

bool isFactory(const QString& key)
{
    return key.startsWith(QLatin1Char('.'));
}

} // namespace

void LevelsPresets::Preset::Load(ISettings& settings)
{
    colorSpace = settings.value(QStringLiteral("ColorSpace")).toInt();
    if (colorSpace == 0)
        return;
    settings.beginGroup(kChannels);
    const QStringList groups = settings.childGroups();
    for (const QString& name : groups) {
        const QByteArray latin = name.toLatin1();
        const Channel id = channelId(latin.constData());
        if (id != ChannelNone && ChannelSet{id}.incompleteColorSpace() != colorSpace)
            continue;
        settings.beginGroup(name);
        const auto read = [&](const char* key) { return float(settings.value(QLatin1String(key)).toDouble()); };
        LevelsParam p;
        p.SrcDark = read("SrcDark");
        p.SrcLight = read("SrcLight");
        p.DstDark = read("DstDark");
        p.DstLight = read("DstLight");
        p.Gamma = read("Gamma");
        const auto unit = [](float v) { return v >= 0.0f && v <= 1.0f; };
        if (!unit(p.SrcDark) || !unit(p.SrcLight) || !unit(p.DstDark) || !unit(p.DstLight)
            || !(p.Gamma > 0.0f && p.Gamma < 10.0f)) {
            settings.endGroup();
            break;
        }
        if (!p.isIdentity())
            params[id] = p;
        settings.endGroup();
    }
    settings.endGroup();
}

void LevelsPresets::Preset::Save(ISettings& settings) const
{
    settings.setValue(QStringLiteral("ColorSpace"), colorSpace);
    settings.beginGroup(kChannels);
    for (const auto& [id, p] : params) {
        settings.beginGroup(QLatin1String(channelName(id)));
        settings.setValue(QStringLiteral("SrcDark"), double(p.SrcDark));
        settings.setValue(QStringLiteral("SrcLight"), double(p.SrcLight));
        settings.setValue(QStringLiteral("DstDark"), double(p.DstDark));
        settings.setValue(QStringLiteral("DstLight"), double(p.DstLight));
        settings.setValue(QStringLiteral("Gamma"), double(p.Gamma));
        settings.endGroup();
    }
    settings.endGroup();
}

LevelsPresets::LevelsPresets()
{
    Load(true);
    Load(false);
}

LevelsPresets::~LevelsPresets()
{
    if (m_changed)
        Save();
}

QString LevelsPresets::userFile()
{
    return Locations::userAppDataFolder() + kFileName;
}

QString LevelsPresets::factoryFile()
{
    return Locations::resourceFolder() + QStringLiteral("/Presets") + kFileName;
}

void LevelsPresets::Load(bool factory)
{
    SettingsXML settings(factory ? factoryFile() : userFile());
    if (settings.status() != QSettings::NoError)
        return;
    settings.beginGroup(kGroup);
    const int n = settings.beginReadArray(kArray);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        QString name = settings.value(QStringLiteral("Name")).toString();
        if (name.isEmpty())
            continue;
        if (factory)
            name.prepend(QLatin1Char('.'));
        SmartPtr<Preset> preset(new Preset);
        preset->Load(settings);
        if (!preset->params.empty() && !m_presets.count(name))
            m_presets.emplace(name, preset);
    }
    settings.endArray();
    settings.endGroup();
}

bool LevelsPresets::Save()
{
    QMutexLocker lock(&presetsMutex());
    return SaveLocked();
}

bool LevelsPresets::SaveLocked()
{
    bool written = false;
    {
        SettingsXML settings(userFile());
        if (!settings.isWritable())
            return false;
        settings.beginGroup(kGroup);
        settings.remove(QString());
        if (!m_presets.empty()) {
            int count = 0;
            for (const auto& entry : m_presets)
                count += isFactory(entry.first) ? 0 : 1;
            settings.beginWriteArray(kArray, count);
            int i = 0;
            for (const auto& [key, preset] : m_presets) {
                if (isFactory(key))
                    continue;
                settings.setArrayIndex(i++);
                if (preset->params.empty())
                    continue;
                settings.setValue(QStringLiteral("Name"), key);
                preset->Save(settings);
            }
            settings.endArray();
        }
        settings.endGroup();
        // Qt writes the file through a temporary and a rename: a failed write leaves the old one.
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    if (written)
        m_changed = false;
    return written;
}

QString LevelsPresets::GenPresetName()
{
    const QString base = QCoreApplication::translate("DocumentFilters", "Custom");
    QString name;
    do {
        name = QStringLiteral("%1%2").arg(base).arg(m_counter);
        ++m_counter;
    } while (m_presets.count(name));
    return name;
}

QString LevelsPresets::FindPresetName(const LevelsMap& params) const
{
    if (params.empty())
        return QStringLiteral("Default");
    for (const auto& [key, preset] : m_presets)
        if (!preset->params.empty() && nearlyEqual(preset->params, params))
            return key;
    return QStringLiteral("Custom");
}

bool LevelsPresets::Add(const QString& name, SmartPtr<Preset>& preset)
{
    QMutexLocker lock(&presetsMutex());
    m_presets[name] = preset;
    m_changed = true;
    emit changed(name, 0);
    return SaveLocked();
}

bool LevelsPresets::Remove(const QString& name)
{
    QMutexLocker lock(&presetsMutex());
    const auto it = m_presets.find(name);
    if (it == m_presets.end())
        return true;
    m_presets.erase(it);
    m_changed = true;
    emit changed(name, 1);
    return SaveLocked();
}

SmartPtr<LevelsPresets> LevelsPresets::acquire()
{
    QMutexLocker lock(&presetsMutex());
    if (!shared())
        shared() = new LevelsPresets;
    return shared();
}

void LevelsPresets::release(SmartPtr<LevelsPresets>& holder)
{
    holder = nullptr;
    SmartPtr<LevelsPresets> last;
    {
        QMutexLocker lock(&presetsMutex());
        if (shared() && shared()->refCount() == 1)
            last.swap(shared());
    }
    // Destroyed outside the lock: its final save takes the lock itself.
}

} // namespace Nurvo::Document
