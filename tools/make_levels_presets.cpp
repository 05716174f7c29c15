// Writes the factory Levels presets (resources/Presets/levels.presets) and, given a second path,
// the factory Curves presets (resources/Presets/curves.presets) through the presets' own writers,
// so the files have exactly the layout the stores read:
//   make_levels_presets <levels output path> [<curves output path>]
//
// The names are stored without the dot the store puts in front of factory keys. Each preset is a
// gentle, common correction: contrast stretches, midtone moves, output ranges, a colour cast.
#include "document/adjustments/CurvesPresets.h"
#include "document/adjustments/LevelsPresets.h"
#include "services/settings/SettingsXML.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <vector>

using Nurvo::DataStorage::Channel;
using Nurvo::DataStorage::CurvesMap;
using Nurvo::DataStorage::CurvesParam;
using Nurvo::DataStorage::LevelsMap;
using Nurvo::DataStorage::LevelsParam;

namespace {

// Turns two built-in tables of tone corrections into preset files, one per command-line path. Each
// table row is an Entry pairing a name and colour space with a map from channel to parameters, and
// lp and spline build those parameters. writePresets is shared by both tables: the caller names
// the Preset type, while the Map type follows from the table passed in. main writes the Levels
// file first and goes on to the Curves file only if that succeeded and a second path was given.
template <class Map>
struct Entry
{
    const char* name;
    int colorSpace;
    Map params;
};

// One presets file: group / "presets" with one element per entry, written by the store's Preset.
template <class Preset, class Map>
bool writePresets(const QString& path, const QString& group, const std::vector<Entry<Map>>& entries)
{
    // Starting without a file keeps entries of an earlier, longer table from surviving beside the
    // new ones.
    QFile::remove(path);
    Nurvo::SettingsXML settings(path);
    settings.beginGroup(group);
    settings.beginWriteArray(QStringLiteral("presets"), int(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The index must be set before the name and Save, so that both land in element i; row 0 of
        // the Levels table, for example, puts "Darker" and its values in the first element.
        settings.setArrayIndex(int(i));
        settings.setValue(QStringLiteral("Name"), QString::fromLatin1(entries[i].name));
        Preset preset;
        preset.colorSpace = entries[i].colorSpace;
        preset.params = entries[i].params;
        preset.Save(settings);
    }
    settings.endArray();
    settings.endGroup();
    // The status is read only after sync, because settings may stay buffered until then and a
    // failed write would go unnoticed.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        std::fprintf(stderr, "make_levels_presets: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

CurvesParam spline(std::vector<Nurvo::Detail::PointT<float>> points)
{
    // Only the points are set; every other field keeps the default CurvesParam gives it.
    CurvesParam p;
    p.points = std::move(points);
    return p;
}

LevelsParam lp(float srcDark, float srcLight, float gamma, float dstDark, float dstLight)
{
    // The values are passed by position, so this order must match LevelsParam. For example, 0.04
    // and 0.96 with gamma 1 stretch an input range 0.92 wide over the full 0 to 1, a slope of
    // about 1.09.
    return LevelsParam{srcDark, srcLight, gamma, dstDark, dstLight};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 means wrong usage; 1 means that a file could not be written.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_levels_presets <levels output path> [<curves output path>]\n");
        return 2;
    }
    using namespace Nurvo::DataStorage;
    // ChannelNone rows hold one setting under no particular channel, while "Warm" has separate Red
    // and Blue entries with opposite gammas, 1.1 and 0.9.
    const std::vector<Entry<LevelsMap>> entries = {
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

    if (!writePresets<Nurvo::Document::LevelsPresets::Preset>(QString::fromLocal8Bit(argv[1]),
                                                              Nurvo::Document::LevelsPresets::group(), entries))
        return 1;
    if (argc == 2)
        return 0;

    // Points are input, output pairs in rising input order. "Increase Contrast" goes from 0.25,
    // 0.2 to 0.75, 0.8, an average middle slope of 0.6 / 0.5 = 1.2; "Strong Contrast" reaches 1.4
    // the same way.
    const std::vector<Entry<CurvesMap>> curves = {
        {"Darker", ColorSpaceRGB, {{ChannelNone, spline({{0, 0}, {0.5f, 0.4f}, {1, 1}})}}},
        {"Lighter", ColorSpaceRGB, {{ChannelNone, spline({{0, 0}, {0.5f, 0.6f}, {1, 1}})}}},
        {"Increase Contrast", ColorSpaceRGB, {{ChannelNone, spline({{0, 0}, {0.25f, 0.2f}, {0.75f, 0.8f}, {1, 1}})}}},
        {"Strong Contrast", ColorSpaceRGB, {{ChannelNone, spline({{0, 0}, {0.25f, 0.15f}, {0.75f, 0.85f}, {1, 1}})}}},
        {"Linear Contrast", ColorSpaceRGB, {{ChannelNone, spline({{0.05f, 0}, {0.95f, 1}})}}},
        {"Lighten Shadows", ColorSpaceRGB, {{ChannelNone, spline({{0, 0}, {0.25f, 0.33f}, {1, 1}})}}},
        {"Negative", ColorSpaceRGB, {{ChannelNone, spline({{0, 1}, {1, 0}})}}},
        {"Warm",
         ColorSpaceRGB,
         {{Red, spline({{0, 0}, {0.5f, 0.55f}, {1, 1}})}, {Blue, spline({{0, 0}, {0.5f, 0.45f}, {1, 1}})}}},
        {"Gray Contrast", ColorSpaceGray, {{Gray, spline({{0, 0}, {0.25f, 0.2f}, {0.75f, 0.8f}, {1, 1}})}}},
        {"Ink Saving", ColorSpaceCMYK, {{ChannelNone, spline({{0, 0}, {1, 0.92f}})}}},
        {"Lab Brighter", ColorSpaceLab, {{L, spline({{0, 0}, {0.5f, 0.57f}, {1, 1}})}}},
    };
    // A failure here still leaves the finished Levels file in place.
    return writePresets<Nurvo::Document::CurvesPresets::Preset>(QString::fromLocal8Bit(argv[2]),
                                                                Nurvo::Document::CurvesPresets::group(), curves)
        ? 0
        : 1;
}
