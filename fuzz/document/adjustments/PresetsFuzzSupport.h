#pragma once

// What the presets fuzz targets share: a private folder for everything a store reads or writes,
// the input written as the factory presets file, and the check that ends the run on a fault.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace PresetsFuzz {

inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

// HOME, the XDG folders and the resource folder below one temporary folder, with the resource
// folder's Presets folder made.
inline void usePrivateFolders(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir folder;
    qputenv("HOME", folder.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("PALVORINE_RESOURCES", folder.filePath(QStringLiteral("resources")).toLocal8Bit());
    QDir().mkpath(folder.filePath(QStringLiteral("resources/Presets")));
}

// False for inputs too large to be worth reading (the run skips them).
inline bool writeFactoryFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return true;
}

} // namespace PresetsFuzz
