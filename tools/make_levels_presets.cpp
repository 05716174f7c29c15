// Writes the factory Levels presets (resources/Presets/levels.presets) through the presets'
// own writer, so the file has exactly the layout the store reads:
//   make_levels_presets <output path>
//
// The names are stored without the dot the store puts in front of factory keys. Each preset is a
// gentle, common correction: contrast stretches, midtone moves, output ranges, a colour cast.
#include "document/adjustments/LevelsPresets.h"
#include "services/SettingsXML.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <vector>

using Nurvo::DataStorage::Channel;
using Nurvo::DataStorage::LevelsMap;
using Nurvo::DataStorage::LevelsParam;
using Preset = Nurvo::Document::LevelsPresets::Preset;

namespace {

struct Entry
{
    const char* name;
    int colorSpace;
    LevelsMap params;
};

LevelsParam lp(float srcDark, float srcLight, float gamma, float dstDark, float dstLight)
{
    return LevelsParam{srcDark, srcLight, gamma, dstDark, dstLight};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_levels_presets <output path>\n");
        return 2;
    }
    using namespace Nurvo::DataStorage;
    const std::vector<Entry> entries = {
        {"Darker", ColorSpaceRGB, {{ChannelNone, lp(0.06f, 1, 0.85f, 0, 1)}}},
        {"Increase Contrast 1", ColorSpaceRGB, {{ChannelNone, lp(0.04f, 0.96f, 1, 0, 1)}}},
        {"Increase Contrast 2", ColorSpaceRGB, {{ChannelNone, lp(0.08f, 0.92f, 1, 0, 1)}}},
        {"Increase Contrast 3", ColorSpaceRGB, {{ChannelNone, lp(0.12f, 0.88f, 1, 0, 1)}}},
        {"Lighten Shadows", ColorSpaceRGB, {{ChannelNone, lp(0, 1, 1.6f, 0, 1)}}},
        {"Lighter", ColorSpaceRGB, {{ChannelNone, lp(0, 0.94f, 1.15f, 0, 1)}}},
        {"Midtones Brighter", ColorSpaceRGB, {{ChannelNone, lp(0, 1, 1.25f, 0, 1)}}},
        {"Midtones Darker", ColorSpaceRGB, {{ChannelNone, lp(0, 1, 0.8f, 0, 1)}}},
        {"Soft", ColorSpaceRGB, {{ChannelNone, lp(0, 1, 1, 0.1f, 0.9f)}}},
        {"Warm", ColorSpaceRGB, {{Red, lp(0, 1, 1.1f, 0, 1)}, {Blue, lp(0, 1, 0.9f, 0, 1)}}},
        {"Gray Contrast", ColorSpaceGray, {{Gray, lp(0.05f, 0.95f, 1, 0, 1)}}},
        {"Ink Saving", ColorSpaceCMYK, {{ChannelNone, lp(0, 1, 1, 0.08f, 1)}}},
    };

    QFile::remove(QString::fromLocal8Bit(argv[1]));
    {
        Nurvo::SettingsXML settings(QString::fromLocal8Bit(argv[1]));
        settings.beginGroup(QStringLiteral("LevelsPreset"));
        settings.beginWriteArray(QStringLiteral("presets"), int(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            settings.setArrayIndex(int(i));
            settings.setValue(QStringLiteral("Name"), QString::fromLatin1(entries[i].name));
            Preset preset;
            preset.colorSpace = entries[i].colorSpace;
            preset.params = entries[i].params;
            preset.Save(settings);
        }
        settings.endArray();
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            std::fprintf(stderr, "make_levels_presets: cannot write %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
