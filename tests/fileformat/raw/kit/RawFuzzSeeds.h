#pragma once

// Seeds for the RAW development fuzz targets, made from the kit's mosaics: the default build
// writes them into a corpus folder (the fuzz build has no tests to make them). The input format
// is the one RawDemosaicFuzz reads: routine, width, height, white level (little-endian), pattern
// length and bytes, then red, green and blue of each site as 16-bit little-endian samples.
#include "RawMosaic.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace RawKit {

// The fuzz target's routine of a layout: 0 staggered, 1 EXR, 2 6 x 6; -1 for the layouts it does
// not run.
inline int demosaicRoutineOf(Layout layout)
{
    switch (layout) {
    case Layout::Staggered:
        return 0;
    case Layout::ExrPairs:
        return 1;
    case Layout::SixBySix:
        return 2;
    default:
        return -1;
    }
}

inline QByteArray demosaicSeedOf(const Mosaic& m, uint32_t white)
{
    const int routine = demosaicRoutineOf(m.layout);
    if (routine < 0 || m.width < 1 || m.width > 255 || m.height < 1 || m.height > 255 || m.pattern.size() > 255)
        throw std::invalid_argument("the fuzz input holds Fuji mosaics of at most 255 x 255 sites");
    QByteArray out;
    out.append(char(routine));
    out.append(char(m.width));
    out.append(char(m.height));
    out.append(char(white & 0xFF));
    out.append(char((white >> 8) & 0xFF));
    out.append(char(m.pattern.size()));
    out.append(m.pattern);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const int c = colourAt(m.layout, m.pattern, unsigned(x), unsigned(y));
            const uint16_t s = m.samples[std::size_t(y) * std::size_t(m.width) + std::size_t(x)];
            for (int k = 0; k < 3; ++k) {
                const uint16_t v = k == c ? s : 0;
                out.append(char(v & 0xFF));
                out.append(char(v >> 8));
            }
        }
    return out;
}

// Writes each seed as <folder>/<name>; false when the folder or a file cannot be written.
inline bool writeSeeds(const QString& folder, const std::vector<std::pair<QString, QByteArray>>& seeds)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const auto& [name, bytes] : seeds) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace RawKit
