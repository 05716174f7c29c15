#include "document/adjustments/LevelsPresets.h"

#include "datastorage/pixel/ChannelSet.h"
#include "services/ISettings.h"

namespace Nurvo::Document {

using namespace DataStorage;

namespace {

const QString kChannels = QStringLiteral("Channels");

} // namespace

void LevelsPresetsPreset::Load(ISettings& settings)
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

void LevelsPresetsPreset::Save(ISettings& settings) const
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

} // namespace Nurvo::Document
