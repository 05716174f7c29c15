#pragma once

// The 24-megapixel frame (6000 x 4000) of the pixel-plane benchmarks and its 8-bit RGB plane
// filled with photo-like bytes.
#include "common/BenchData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <cstddef>
#include <vector>

namespace Nurvo::Bench::Photo {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;
inline const DataStorage::SizeT<int> kSize(kWidth, kHeight);
inline const DataStorage::RectT<int> kWhole(0, 0, kWidth, kHeight);
inline const DataStorage::ChannelSet kRGB{DataStorage::Red, DataStorage::Green, DataStorage::Blue};

// photoBytes of `samples`-byte pixels (the last one opaque with `opaqueLast`).
inline std::vector<unsigned char> pixels(int samples, bool opaqueLast = false)
{
    return photoBytes(kWidth, kHeight, samples, opaqueLast);
}

// An 8-bit RGB plane in `profile` holding pixels(samples, opaqueLast), read as `format`.
inline DataStorage::PixelPlane plane(int samples, bool opaqueLast, const DataStorage::PixelFormat& format,
                                     const DataStorage::PixelPlane::ProfilePtr& profile)
{
    const std::vector<unsigned char> data = pixels(samples, opaqueLast);
    DataStorage::PixelPlane plane(kRGB, DataStorage::TypeU8, kSize, profile);
    setData(plane, kWhole, data.data(), kWidth * samples, format);
    return plane;
}

} // namespace Nurvo::Bench::Photo
