/*
 * Moves one Levels preset between its fields and settings, and fills the shared store at
 * construction. PresetStoreBase handles the colour space and the channel groups; the callbacks
 * here deal with the five values of one channel.
 */
#include "document/adjustments/LevelsPresets.h"

#include "services/settings/ISettings.h"

namespace Nurvo::Document {

using namespace DataStorage;

void LevelsPresetsPreset::Load(ISettings& settings)
{
    PresetStoreBase::readChannels(settings, colorSpace, [&](Channel id, ISettings& s) {
        const auto read = [&](const char* key) { return float(s.value(QLatin1String(key)).toDouble()); };
        LevelsParam p;
        p.SrcDark = read("SrcDark");
        p.SrcLight = read("SrcLight");
        p.DstDark = read("DstDark");
        p.DstLight = read("DstLight");
        p.Gamma = read("Gamma");
        // Written so that NaN fails too. A missing Gamma reads as 0 and so ends the reading;
        // channels accepted before it stay in params.
        const auto unit = [](float v) { return v >= 0.0f && v <= 1.0f; };
        if (!unit(p.SrcDark) || !unit(p.SrcLight) || !unit(p.DstDark) || !unit(p.DstLight)
            || !(p.Gamma > 0.0f && p.Gamma < 10.0f))
            return false;
        if (!p.isIdentity())
            params[id] = p;
        return true;
    });
}

void LevelsPresetsPreset::Save(ISettings& settings) const
{
    const std::vector<Channel> keys = PresetStoreBase::keysOf(params);
    PresetStoreBase::writeChannels(settings, colorSpace, keys, [&](Channel id, ISettings& s) {
        const LevelsParam& p = params.at(id);
        s.setValue(QStringLiteral("SrcDark"), double(p.SrcDark));
        s.setValue(QStringLiteral("SrcLight"), double(p.SrcLight));
        s.setValue(QStringLiteral("DstDark"), double(p.DstDark));
        s.setValue(QStringLiteral("DstLight"), double(p.DstLight));
        s.setValue(QStringLiteral("Gamma"), double(p.Gamma));
    });
}

LevelsPresets::LevelsPresets()
{
    // Factory presets go in first, so they win over a user entry whose stored name already starts
    // with the dot.
    Load(true);
    Load(false);
}

} // namespace Nurvo::Document
