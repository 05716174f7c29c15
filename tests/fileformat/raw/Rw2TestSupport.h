#pragma once

// Opening the kit's RW2 files in the Panasonic reader's tests.
#include "fileformat/raw/rw2/Rw2FileStruct.h"
#include "kit/Rw2Writer.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <QBuffer>

#include <memory>
#include <random>

namespace RawKit {

// A kit file of the given sensor size with random 12-bit samples, none 0 (the unpacked coding
// repairs zeros).
inline Rw2File randomRw2(uint32_t width = 64, uint32_t height = 48, unsigned seed = 1)
{
    Rw2File f;
    f.width = width;
    f.height = height;
    std::mt19937 rng(seed);
    f.samples.resize(std::size_t(width) * height);
    for (auto& v : f.samples)
        v = uint16_t(1 + rng() % 4095);
    return f;
}

// A file's reader after ReadMetaData; the device lives as long as the reader.
struct OpenedRw2
{
    explicit OpenedRw2(const QByteArray& bytes) : data(bytes), device(&data)
    {
        device.open(QIODevice::ReadOnly);
        rw2 = std::make_unique<Nurvo::Document::FileFormat::Rw2FileStruct>(&device);
        read = rw2->ReadMetaData(root);
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<Nurvo::Document::FileFormat::Rw2FileStruct> rw2;
    Nurvo::Document::FileFormat::PContainerNode root;
    bool read = false;
};

// The plane's red, green and blue, row by row.
inline std::vector<uint16_t> rgb16Of(const Nurvo::DataStorage::PixelPlane& plane)
{
    using namespace Nurvo::DataStorage;
    const int w = plane.size().width, h = plane.size().height;
    std::vector<uint16_t> out(std::size_t(w) * std::size_t(h) * 3);
    getData(plane, {0, 0, w, h}, out.data(), unsigned(w * 6),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16));
    return out;
}

} // namespace RawKit
