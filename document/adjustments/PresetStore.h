#pragma once

#include "base/RefCounted.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace Nurvo {
class ISettings;
}

namespace Nurvo::Document {

// What the adjustments' named preset stores share: the factory file's presets (keys with a leading
// ".", never written) and the user's, which are written back to the user file after every change
// through an atomic replace, so a crash or a later failure loses nothing already added. A file that
// cannot be written keeps the store's changes and is reported by Add and Remove.
class PresetStoreBase : public QObject, public RefCounted<MultiThreadedLocks>
{
    Q_OBJECT

public:
    bool isChanged() const { return m_changed; }
    // A preset was changed in place by its holder: written at the next save.
    void setChanged() { m_changed = true; }
    int nameCounter() const { return m_counter; }

    static bool isFactoryKey(const QString& key) { return key.startsWith(QLatin1Char('.')); }
    static QString factoryFolder();
    static QString userFolder();
    // The 0-based indexes below size that a read array of the settings (entered with
    // beginReadArray) really holds, ascending: a size from a file is outside data, and a huge one
    // must not cost a loop over elements that are not there.
    static std::vector<int> presentElements(ISettings& settings, int size);

    // One preset's channels at the current array element: "ColorSpace" (0 or missing: nothing),
    // then each group of "Channels" whose channel fits that space (the composite "(None)" fits
    // every one), entered, to read(channel), which returns false to read no further groups.
    static void readChannels(ISettings& settings, int& colorSpace,
                             const std::function<bool(DataStorage::Channel, ISettings&)>& read);
    // Writes "ColorSpace" and one "Channels" group per channel, entered, for write(channel).
    static void writeChannels(ISettings& settings, int colorSpace, const std::vector<DataStorage::Channel>& channels,
                              const std::function<void(DataStorage::Channel, ISettings&)>& write);

    // The channels of a preset's map, in id order.
    template <class Map>
    static std::vector<DataStorage::Channel> keysOf(const Map& map)
    {
        std::vector<DataStorage::Channel> keys;
        for (const auto& entry : map)
            keys.push_back(entry.first);
        return keys;
    }

signals:
    // action 0: name added or replaced; 1: removed. Emitted under the store's lock: slots must not
    // call Add or Remove.
    void changed(QString name, int action);

protected:
    // Reads array "presets" of group from path: read(name, settings) for every element with a
    // name, the settings positioned on it. An unreadable or malformed file gives nothing.
    static void readFile(const QString& path, const QString& group,
                         const std::function<void(const QString&, ISettings&)>& read);
    // Rewrites group of path with an array "presets" of count elements (none for -1),
    // write(settings) filling them; false when the file cannot be written (the old one stays).
    static bool writeFile(const QString& path, const QString& group, int count,
                          const std::function<void(ISettings&)>& write);
    // Element index of the array being written: the key as "Name" and save() when filled; an unfilled
    // element stays empty and keeps its index.
    static void writeElement(ISettings& s, int index, const QString& key, const std::function<void()>& save,
                             bool filled);
    // base + counter ("Custom1", "Custom2" ...) with the first counter value not taken.
    QString nextName(const std::function<bool(const QString&)>& taken);

    bool m_changed = false;
    int m_counter = 1;
};

// One kind's store. Derived gives the files' name and group (static fileName(), group()); P is the
// preset with Load(ISettings&), Save(ISettings&) const and a map `params` compared with
// nearlyEqual. One mutex per kind guards Add, Remove and the shared instance.
template <class Derived, class P>
class PresetStore : public PresetStoreBase
{
public:
    using Preset = P;
    using Presets = std::map<QString, SmartPtr<P>>;
    using Params = decltype(P::params);

    ~PresetStore() override
    {
        if (m_changed)
            Save();
    }

    // The factory file (true) or the user file; the first preset of a name wins.
    void Load(bool factory)
    {
        readFile(factory ? factoryFile() : userFile(), Derived::group(), [&](QString name, ISettings& settings) {
            if (factory)
                name.prepend(QLatin1Char('.'));
            SmartPtr<P> preset(new P);
            preset->Load(settings);
            if (!preset->params.empty() && !m_presets.count(name))
                m_presets.emplace(name, preset);
        });
    }

    // Writes the user presets; false (changed flag kept) when the file cannot be written.
    bool Save()
    {
        QMutexLocker lock(&mutex());
        return SaveLocked();
    }

    QString GenPresetName()
    {
        return nextName([&](const QString& name) { return m_presets.count(name) != 0; });
    }

    // The first preset equal to params (within the tolerance), "Default" for an empty map, else
    // "Custom".
    QString FindPresetKey(const Params& params) const
    {
        if (params.empty())
            return QStringLiteral("Default");
        for (const auto& [key, preset] : m_presets)
            if (!preset->params.empty() && nearlyEqual(preset->params, params))
                return key;
        return QStringLiteral("Custom");
    }

    // Store or replace / erase, emit changed(), then write the user file; false when writing failed
    // (the change stays in the store). Remove of an unknown name does nothing (true).
    bool Add(const QString& name, SmartPtr<P>& preset)
    {
        QMutexLocker lock(&mutex());
        m_presets[name] = preset;
        m_changed = true;
        emit changed(name, 0);
        return SaveLocked();
    }
    bool Remove(const QString& name)
    {
        QMutexLocker lock(&mutex());
        const auto it = m_presets.find(name);
        if (it == m_presets.end())
            return true;
        m_presets.erase(it);
        m_changed = true;
        emit changed(name, 1);
        return SaveLocked();
    }

    const Presets& presets() const { return m_presets; }

    static QString userFile() { return userFolder() + Derived::fileName(); }
    static QString factoryFile() { return factoryFolder() + Derived::fileName(); }

    // The one store of the process while any holder exists: acquire makes it (reading both files)
    // when there is none; release drops the caller's reference and the store with the last one.
    static SmartPtr<Derived> acquire()
    {
        QMutexLocker lock(&mutex());
        if (!shared())
            shared() = new Derived;
        return shared();
    }
    // The count's own release stays visible beside the one below: holders call it.
    using RefCounted<MultiThreadedLocks>::release;
    static void release(SmartPtr<Derived>& holder)
    {
        holder = nullptr;
        SmartPtr<Derived> last;
        {
            QMutexLocker lock(&mutex());
            if (shared() && shared()->refCount() == 1)
                last.swap(shared());
        }
        // Destroyed outside the lock: its final save takes the lock itself.
    }

    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }

protected:
    PresetStore() = default;

    bool SaveLocked()
    {
        int count = 0;
        for (const auto& entry : m_presets)
            count += isFactoryKey(entry.first) ? 0 : 1;
        const bool written = writeFile(userFile(), Derived::group(), m_presets.empty() ? -1 : count, [&](ISettings& s) {
            int i = 0;
            for (const auto& entry : m_presets) {
                if (isFactoryKey(entry.first))
                    continue;
                const P& preset = *entry.second;
                const auto save = [&] { preset.Save(s); };
                writeElement(s, i++, entry.first, save, !preset.params.empty());
            }
        });
        if (written)
            m_changed = false;
        return written;
    }

    Presets m_presets;

private:
    static SmartPtr<Derived>& shared()
    {
        static SmartPtr<Derived> store;
        return store;
    }
};

} // namespace Nurvo::Document
