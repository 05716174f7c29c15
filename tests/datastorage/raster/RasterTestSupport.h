#pragma once

// Shared fixtures of the raster algorithm tests: typed channels made from and read back into
// plain vectors, and photo-like random data with uniform tiles mixed in.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/SampleTypes.h"
#include "datastorage/plane/PixelPlane.h"

#include <random>
#include <type_traits>
#include <vector>

namespace Nurvo::Test {

using DataStorage::ChannelType;
using DataStorage::channelTypeOf;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::sampleFullScale;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

template <class T>
DataChannel makeChannel(int w, int h, const std::vector<T>& samples)
{
    DataChannel channel(SizeT<int>(w, h), channelTypeOf<T>());
    if (w > 0 && h > 0)
        DataStorage::setData(channel, RectT<int>(0, 0, w, h), samples.data(), unsigned(w * sizeof(T)));
    return channel;
}

template <class T>
std::vector<T> readChannel(const DataChannel& channel)
{
    std::vector<T> out(std::size_t(channel.width()) * std::size_t(channel.height()));
    if (!out.empty())
        DataStorage::getData(channel, RectT<int>(channel.size()), out.data(), unsigned(channel.width() * sizeof(T)));
    return out;
}

// Random samples in the type's range; every tile whose (column + row) % 3 == 0 holds one value
// (uniformValue, or a per-tile value when it is negative), so uniform-tile paths run too.
template <class T>
std::vector<T> photoSamples(int w, int h, unsigned seed, double uniformValue = 0.4)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    std::vector<T> out(std::size_t(w) * std::size_t(h));
    const int tilesAcross = (w + 63) / 64;
    std::vector<double> perTile(std::size_t(tilesAcross * ((h + 63) / 64) + 1));
    for (double& v : perTile)
        v = dist(rng);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = x / 64, ty = y / 64;
            double v = dist(rng);
            if ((tx + ty) % 3 == 0)
                v = uniformValue >= 0 ? uniformValue : perTile[std::size_t(ty * tilesAcross + tx)];
            if constexpr (std::is_floating_point_v<T>)
                out[std::size_t(y) * w + x] = T(v);
            else
                out[std::size_t(y) * w + x] = T(std::lround(v * sampleFullScale<T>()));
        }
    return out;
}

} // namespace Nurvo::Test
