#pragma once

#include "document/adjustments/CurvesParam.h"
#include "document/adjustments/PresetStore.h"

namespace Nurvo {
class ISettings;
}

namespace Nurvo::Document {

// One Curves preset: the colour space of the document it was made for and its curves by channel,
// the map the Curves adjustment holds (key 0 the composite curve).
class CurvesPresetsPreset : public RefCounted<MultiThreadedLocks>
{
public:
    // Read and write one array element, the settings positioned on it. Identity curves are neither
    // written nor kept; a channel's points and samples are read up to the first bad one.
    void Load(ISettings& settings);
    void Save(ISettings& settings) const;

    int colorSpace = 0;
    DataStorage::CurvesMap params;
};

// The named Curves presets every Curves panel shares (the store and its files: PresetStore).
class CurvesPresets : public PresetStore<CurvesPresets, CurvesPresetsPreset>
{
public:
    CurvesPresets();

    static QString fileName() { return QStringLiteral("/curves.presets"); }
    static QString group() { return QStringLiteral("CurvesPreset"); }
};

} // namespace Nurvo::Document
