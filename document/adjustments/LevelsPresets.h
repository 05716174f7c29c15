#pragma once

#include "datastorage/base/RefCounted.h"
#include "datastorage/base/SmartPtr.h"
#include "document/model/DocumentRefCounting.h"
#include "document/adjustments/LevelsParam.h"

#include <QObject>
#include <QString>

#include <map>

namespace Nurvo {
class ISettings;
}

namespace Nurvo::Document {

// The named Levels presets every Levels panel shares: the factory file's (keys with a leading ".",
// never written) and the user's, which are written back to the user file after every change through
// an atomic replace, so a crash or a later failure loses nothing already added. A file that cannot
// be written keeps the store's changes and is reported by Add and Remove.
class LevelsPresets : public QObject, public RefCounted<MultiThreadedLocks>
{
    Q_OBJECT

public:
    class Preset : public RefCounted<MultiThreadedLocks>
    {
    public:
        // Read and write one array element, the settings positioned on it. Identity entries are
        // dropped; a value out of range ends the reading of the channels.
        void Load(ISettings& settings);
        void Save(ISettings& settings) const;

        int colorSpace = 0;
        DataStorage::LevelsMap params;
    };

    LevelsPresets();
    ~LevelsPresets() override;

    // The factory file (true) or the user file; the first preset of a name wins.
    void Load(bool factory);
    // Writes the user presets; false (changed flag kept) when the file cannot be written.
    bool Save();
    QString GenPresetName();
    // The first preset equal to params (within 1e-6 per field), "Default" for an empty map, else
    // "Custom".
    QString FindPresetName(const DataStorage::LevelsMap& params) const;
    // Store or replace / erase, emit changed(), then write the user file; false when writing failed
    // (the change stays in the store). Remove of an unknown name does nothing (true).
    bool Add(const QString& name, SmartPtr<Preset>& preset);
    bool Remove(const QString& name);

    const std::map<QString, SmartPtr<Preset>>& presets() const { return m_presets; }
    bool isChanged() const { return m_changed; }
    int nameCounter() const { return m_counter; }

    static QString userFile();
    static QString factoryFile();
    // The one store of the process while any holder exists: acquire makes it (reading both files)
    // when there is none; release drops the caller's reference and the store with the last one.
    static SmartPtr<LevelsPresets> acquire();
    static void release(SmartPtr<LevelsPresets>& holder);
    // The count's own release stays visible beside the one above: holders call it.
    using RefCounted<MultiThreadedLocks>::release;

signals:
    // action 0: name added or replaced; 1: removed. Emitted under the store's lock: slots must not
    // call Add or Remove.
    void changed(QString name, int action);

private:
    bool SaveLocked();

    std::map<QString, SmartPtr<Preset>> m_presets;
    bool m_changed = false;
    int m_counter = 1;
};

} // namespace Nurvo::Document
