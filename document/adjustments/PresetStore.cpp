/*
 * Moves presets between settings files and the callbacks that the typed stores supply. readFile
 * hands each named array element to its callback, which can pass the same settings on to
 * readChannels; writeFile, writeElement and writeChannels mirror that path. The settings object
 * carries the current position, so each group or array entered is left again before the method
 * returns.
 */
#include "document/adjustments/PresetStore.h"

#include "datastorage/pixel/ChannelSet.h"
#include "services/app/Locations.h"
#include "services/settings/SettingsXML.h"

#include <QCoreApplication>

#include <algorithm>

namespace Nurvo::Document {

namespace {

const QString kArray = QStringLiteral("presets");
const QString kChannels = QStringLiteral("Channels");
const QString kColorSpace = QStringLiteral("ColorSpace");

} // namespace

QString PresetStoreBase::factoryFolder()
{
    return Locations::resourceFolder() + QStringLiteral("/Presets");
}

QString PresetStoreBase::userFolder()
{
    return Locations::userAppDataFolder();
}

std::vector<int> PresetStoreBase::presentElements(ISettings& settings, int size)
{
    // Elements are stored as groups named by their 1-based index.
    std::vector<int> present;
    const QStringList groups = settings.childGroups();
    for (const QString& g : groups) {
        bool ok = false;
        const int i = g.toInt(&ok);
        // Comparing with the number's own spelling rejects names such as "01", which toInt accepts
        // but which are not the name of an element. With size 3, the groups "1", "3" and "7" give
        // 0 and 2.
        if (ok && i >= 1 && i <= size && g == QString::number(i))
            present.push_back(i - 1);
    }
    // Names may arrive in text order, "10" before "2".
    std::sort(present.begin(), present.end());
    return present;
}

void PresetStoreBase::readChannels(ISettings& settings, int& colorSpace,
                                   const std::function<bool(DataStorage::Channel, ISettings&)>& read)
{
    using namespace DataStorage;
    colorSpace = settings.value(kColorSpace).toInt();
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
        const bool more = read(id, settings);
        // Left before the result is tested, so that an early stop unwinds to the same depth as a
        // full run.
        settings.endGroup();
        if (!more)
            break;
    }
    settings.endGroup();
}

void PresetStoreBase::writeChannels(ISettings& settings, int colorSpace,
                                    const std::vector<DataStorage::Channel>& channels,
                                    const std::function<void(DataStorage::Channel, ISettings&)>& write)
{
    settings.setValue(kColorSpace, colorSpace);
    settings.beginGroup(kChannels);
    for (DataStorage::Channel id : channels) {
        settings.beginGroup(QLatin1String(DataStorage::channelName(id)));
        write(id, settings);
        settings.endGroup();
    }
    settings.endGroup();
}

void PresetStoreBase::readFile(const QString& path, const QString& group,
                               const std::function<void(const QString&, ISettings&)>& read)
{
    SettingsXML settings(path);
    if (settings.status() != QSettings::NoError)
        return;
    settings.beginGroup(group);
    const int n = settings.beginReadArray(kArray);
    // Goes by the groups found and not by n, which is only the upper bound the file claims.
    for (int i : presentElements(settings, n)) {
        settings.setArrayIndex(i);
        const QString name = settings.value(QStringLiteral("Name")).toString();
        if (!name.isEmpty())
            read(name, settings);
    }
    settings.endArray();
    settings.endGroup();
}

bool PresetStoreBase::writeFile(const QString& path, const QString& group, int count,
                                const std::function<void(ISettings&)>& write)
{
    SettingsXML settings(path);
    if (!settings.isWritable())
        return false;
    settings.beginGroup(group);
    settings.remove(QString());
    if (count >= 0) {
        settings.beginWriteArray(kArray, count);
        write(settings);
        settings.endArray();
    }
    settings.endGroup();
    // Qt writes the file through a temporary and a rename: a failed write leaves the old one.
    settings.sync();
    // Write errors show in the status only after sync has run.
    return settings.status() == QSettings::NoError;
}

void PresetStoreBase::writeElement(ISettings& s, int index, const QString& key, const std::function<void()>& save,
                                   bool filled)
{
    s.setArrayIndex(index);
    if (!filled)
        return;
    s.setValue(QStringLiteral("Name"), key);
    save();
}

// The counter passes every name it tries, so a name handed out is not offered again by this store
// even if nobody added it. With "Custom1" and "Custom2" taken and the counter at 1, the result is
// "Custom3" and the counter stands at 4.
QString PresetStoreBase::nextName(const std::function<bool(const QString&)>& taken)
{
    const QString base = QCoreApplication::translate("DocumentFilters", "Custom");
    QString name;
    do {
        name = QStringLiteral("%1%2").arg(base).arg(m_counter);
        ++m_counter;
    } while (taken(name));
    return name;
}

} // namespace Nurvo::Document
