#pragma once

// Opening the kit's PEF files in the Pentax reader's tests.
#include "fileformat/raw/pef/PefFileStruct.h"
#include "kit/PefWriter.h"
#include "kit/RawMosaic.h"

#include <QBuffer>

#include <memory>
#include <random>

namespace RawKit {

inline std::vector<uint16_t> randomSamples(std::size_t n, unsigned seed, unsigned mask = 0xFFF)
{
    std::mt19937 rng(seed);
    std::vector<uint16_t> s(n);
    for (auto& v : s)
        v = uint16_t(rng() & mask);
    return s;
}

// A kit file of the given raw size with random 12-bit samples.
inline PefFile randomPef(uint32_t width = 64, uint32_t height = 48, unsigned seed = 1)
{
    PefFile f;
    f.width = width;
    f.height = height;
    f.samples = randomSamples(std::size_t(width) * height, seed);
    return f;
}

// A file's reader after ReadMetaData; the device lives as long as the reader.
struct OpenedPef
{
    explicit OpenedPef(const QByteArray& bytes) : data(bytes), device(&data)
    {
        device.open(QIODevice::ReadOnly);
        pef = std::make_unique<Nurvo::Document::FileFormat::PefFileStruct>(&device);
        read = pef->ReadMetaData(root);
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<Nurvo::Document::FileFormat::PefFileStruct> pef;
    Nurvo::Document::FileFormat::PContainerNode root;
    bool read = false;
};

} // namespace RawKit
