#pragma once

#include "document/adjustments/LevelsParam.h"
#include "document/adjustments/PresetStore.h"

namespace Nurvo {
class ISettings;
}

namespace Nurvo::Document {

// One Levels preset: the colour space it was made for and its levels by channel.
class LevelsPresetsPreset : public RefCounted<MultiThreadedLocks>
{
public:
    // Read and write one array element, the settings positioned on it. Identity entries are
    // dropped; a value out of range ends the reading of the channels.
    void Load(ISettings& settings);
    void Save(ISettings& settings) const;

    int colorSpace = 0;
    DataStorage::LevelsMap params;
};

// The named Levels presets every Levels panel shares (the store and its files: PresetStore).
class LevelsPresets : public PresetStore<LevelsPresets, LevelsPresetsPreset>
{
public:
    LevelsPresets();

    // The name the Levels panel looks presets up by.
    QString FindPresetName(const DataStorage::LevelsMap& params) const { return FindPresetKey(params); }

    static QString fileName() { return QStringLiteral("/levels.presets"); }
    static QString group() { return QStringLiteral("LevelsPreset"); }
};

} // namespace Nurvo::Document
