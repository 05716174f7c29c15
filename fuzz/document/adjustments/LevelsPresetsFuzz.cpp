// The Levels presets file comes from disk: the input is written as the factory "levels.presets"
// in a private resource folder and loaded by a new store, and every preset it kept is looked up
// with FindPresetName. What the store keeps must be a valid preset, and the lookup must name the
// first stored preset equal to it.
//   build-fuzz/fuzz/document/adjustments/LevelsPresetsFuzz -max_total_time=60 fuzz/document/adjustments/corpus
#include "document/adjustments/LevelsPresets.h"

#include "PresetsFuzzSupport.h"

#include <cstdint>
#include <cstdlib>

using Nurvo::Document::LevelsPresets;

using PresetsFuzz::check;

namespace {

bool unit(float v)
{
    return v >= 0.0f && v <= 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PresetsFuzz::usePrivateFolders(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!PresetsFuzz::writeFactoryFile(LevelsPresets::factoryFile(), data, size))
        return 0;

    LevelsPresets store;
    check(!store.isChanged());
    for (const auto& [key, preset] : store.presets()) {
        check(key.startsWith(QLatin1Char('.')) && key.size() > 1);
        check(preset && !preset->params.empty() && preset->colorSpace != 0);
        for (const auto& [channel, p] : preset->params) {
            check(!p.isIdentity());
            check(unit(p.SrcDark) && unit(p.SrcLight) && unit(p.DstDark) && unit(p.DstLight));
            check(p.Gamma > 0.0f && p.Gamma < 10.0f);
            (void)channel;
        }
        const QString found = store.FindPresetName(preset->params);
        const auto it = store.presets().find(found);
        check(it != store.presets().end() && !(key < found));
        check(Nurvo::DataStorage::nearlyEqual(it->second->params, preset->params));
    }
    return 0;
}
