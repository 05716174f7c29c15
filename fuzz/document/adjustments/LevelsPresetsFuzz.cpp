// The Levels presets file comes from disk: the input is written as the factory "levels.presets"
// in a private resource folder and loaded by a new store, and every preset it kept is looked up
// with FindPresetName. What the store keeps must be a valid preset, and the lookup must name the
// first stored preset equal to it.
//   build-fuzz/fuzz/document/adjustments/LevelsPresetsFuzz -max_total_time=60 fuzz/document/adjustments/corpus
#include "document/adjustments/LevelsPresets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using Nurvo::Document::LevelsPresets;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool unit(float v)
{
    return v >= 0.0f && v <= 1.0f;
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
    QFile file(LevelsPresets::factoryFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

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
