// The Curves presets file comes from disk: the input is written as the factory "curves.presets"
// in a private resource folder and loaded by a new store. Every kept preset must be a valid one (a
// colour space, curves that are not the identity, points in the unit square with x increasing,
// samples in 0..1), and FindPresetKey must name the first stored preset equal to it.
//   build-fuzz/fuzz/document/adjustments/CurvesPresetsFuzz -max_total_time=60
#include "document/adjustments/CurvesPresets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using Nurvo::DataStorage::CurvesParam;
using Nurvo::Document::CurvesPresets;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QTemporaryDir* folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // Everything the store reads or writes stays in a private folder.
    folder = new QTemporaryDir;
    qputenv("HOME", folder->filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", folder->filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folder->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("PALVORINE_RESOURCES", folder->filePath(QStringLiteral("resources")).toLocal8Bit());
    QDir().mkpath(folder->filePath(QStringLiteral("resources/Presets")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    QFile file(CurvesPresets::factoryFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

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
