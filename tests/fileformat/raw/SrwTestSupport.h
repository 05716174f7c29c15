#pragma once

// Opening the kit's SRW files in the Samsung reader's tests.
#include "fileformat/raw/srw/SrwFileStruct.h"
#include "kit/RafWriter.h"
#include "kit/SrwWriter.h"

#include <QBuffer>

#include <memory>
#include <random>

namespace RawKit {

inline std::vector<uint16_t> srwSamples(std::size_t n, unsigned seed, unsigned mask = 0xFFF)
{
    std::mt19937 rng(seed);
    std::vector<uint16_t> s(n);
    for (auto& v : s)
        v = uint16_t(rng() & mask);
    return s;
}

// A kit file of the given raw size and coding with random 12-bit samples.
inline SrwFile randomSrw(unsigned compression = 32769, uint32_t width = 64, uint32_t height = 48, unsigned seed = 1)
{
    SrwFile f;
    f.compression = compression;
    f.width = width;
    f.height = height;
    f.samples = srwSamples(std::size_t(width) * height, seed);
    return f;
}

// A file's reader after ReadMetaData; the device lives as long as the reader.
struct OpenedSrw
{
    explicit OpenedSrw(const QByteArray& bytes) : data(bytes), device(&data)
    {
        device.open(QIODevice::ReadOnly);
        srw = std::make_unique<Nurvo::Document::FileFormat::SrwFileStruct>(&device);
        read = srw->ReadMetaData(root);
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<Nurvo::Document::FileFormat::SrwFileStruct> srw;
    Nurvo::Document::FileFormat::PContainerNode root;
    bool read = false;
};

} // namespace RawKit
