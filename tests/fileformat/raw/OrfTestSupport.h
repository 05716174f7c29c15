#pragma once

// Shared by the ORF reader tests: kit files of random samples, a file structure over their
// bytes, and the planes' samples read back.

#include "kit/OrfWriter.h"
#include "kit/RawMosaic.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/raw/orf/OrfFileStruct.h"

#include <QBuffer>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace OrfTest {

using Nurvo::Document::FileFormat::OrfFileStruct;
using Nurvo::Document::FileFormat::PContainerNode;
using Nurvo::Document::FileFormat::RGBstruct;
using RawKit::OrfCoding;
using RawKit::OrfKitFile;

inline OrfKitFile randomKitFile(OrfCoding coding, int width, int height, unsigned seed)
{
    OrfKitFile s;
    s.coding = coding;
    s.width = width;
    s.height = height;
    std::mt19937 rng(seed);
    s.samples.resize(std::size_t(width) * std::size_t(height));
    for (uint16_t& v : s.samples)
        v = uint16_t(rng() & 0xFFF);
    return s;
}

// A file structure over bytes that it owns, its metadata read.
struct Opened
{
    explicit Opened(const QByteArray& bytes) : data(bytes), buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        orf = std::make_unique<OrfFileStruct>(&buffer);
        read = orf->ReadMetaData(root);
    }
    QByteArray data;
    QBuffer buffer;
    std::unique_ptr<OrfFileStruct> orf;
    PContainerNode root;
    bool read = false;
};

// The colour samples of a 16-bit plane, pixel by pixel.
inline std::vector<RGBstruct<unsigned short>> rgbOf(const Nurvo::DataStorage::PixelPlane& plane)
{
    using namespace Nurvo::DataStorage;
    const SizeT<int> size = plane.size();
    std::vector<RGBstruct<unsigned short>> out(std::size_t(size.width) * std::size_t(size.height));
    if (!out.empty())
        getData(plane, RectT<int>(0, 0, size.width, size.height), out.data(),
                unsigned(sizeof(RGBstruct<unsigned short>) * std::size_t(size.width)),
                plane.pixelFormat(FilterColor));
    return out;
}

inline bool same(const RGBstruct<unsigned short>& a, const RGBstruct<unsigned short>& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline bool same(const std::vector<RGBstruct<unsigned short>>& a, const std::vector<RGBstruct<unsigned short>>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return same(x, y); });
}

// The expected full-size read: each site's sample in the channel of its colour of the 2 x 2
// EXIF codes, cropped to the first `width` columns.
inline std::vector<RGBstruct<unsigned short>> mosaicOf(const OrfKitFile& s, int width)
{
    std::vector<RGBstruct<unsigned short>> out;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < width; ++x) {
            RGBstruct<unsigned short> p;
            const uint16_t v = s.samples[std::size_t(y) * std::size_t(s.width) + std::size_t(x)];
            switch (s.cfa[(y % 2) * 2 + x % 2]) {
            case 0: p.r = v; break;
            case 2: p.b = v; break;
            default: p.g = v; break;
            }
            out.push_back(p);
        }
    return out;
}

inline QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Nurvo::Document::FileFormat::FileFormatError& e) {
        return e.Text();
    }
    return {};
}

} // namespace OrfTest
