// The Curves presets file comes from disk: the input is written as the factory "curves.presets"
// in a private resource folder and loaded by a new store. Every kept preset must be a valid one (a
// colour space, curves that are not the identity, points in the unit square with x increasing,
// samples in 0..1), and FindPresetKey must name the first stored preset equal to it.
//   build-fuzz/fuzz/document/adjustments/CurvesPresetsFuzz -max_total_time=60
#include "document/adjustments/CurvesPresets.h"

#include "PresetsFuzzSupport.h"

#include <cstdint>
#include <cstdlib>

using Nurvo::DataStorage::CurvesParam;
using Nurvo::Document::CurvesPresets;

using PresetsFuzz::check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PresetsFuzz::usePrivateFolders(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!PresetsFuzz::writeFactoryFile(CurvesPresets::factoryFile(), data, size))
        return 0;

    CurvesPresets store;
    check(!store.isChanged());
    for (const auto& [key, preset] : store.presets()) {
        check(key.startsWith(QLatin1Char('.')) && key.size() > 1);
        check(preset && !preset->params.empty() && preset->colorSpace != 0);
        for (const auto& entry : preset->params) {
            const CurvesParam& p = entry.second;
            check(!p.isIdentity());
            check(CurvesParam::validPointCount(p.points) == p.points.size());
            for (float m : p.curve)
                check(m >= 0.0f && m <= 1.0f);
        }
        const QString found = store.FindPresetKey(preset->params);
        const auto it = store.presets().find(found);
        check(it != store.presets().end() && !(key < found));
        check(Nurvo::DataStorage::nearlyEqual(it->second->params, preset->params));
    }
    return 0;
}
