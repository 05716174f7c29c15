#pragma once

// A plain dense image of several channels for checking PixelPlane and its data movement: one
// DenseChannel per channel id, with the movement rules written out pixel by pixel (clip to both
// sides, convert each sample on its own, a missing Alpha reads as opaque).

#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"

#include "cmm/profile/cProfile.h"

#include "datastorage/channel/DenseChannelModel.h"

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace Nurvo::Test {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

struct DensePlane
{
    int w = 0;
    int h = 0;
    std::map<Channel, DenseChannel> channels;

    DensePlane() = default;
    DensePlane(int width, int height) : w(width), h(height) {}

    DensePlane& add(Channel id, ChannelType type)
    {
        channels[id] = DenseChannel(w, h, type);
        return *this;
    }
    bool has(Channel id) const { return channels.count(id) != 0; }
    RectT<int> bounds() const { return {0, 0, w, h}; }

    PixelFormat format() const
    {
        PixelFormat f;
        for (const auto& [id, channel] : channels)
            f.addChannel(id, channel.type);
        return f;
    }
};

// Random samples (floats a little outside 0..1, so saturation takes part); the top-left tile and
// every tile of the third tile column hold one value, so readers meet uniform tiles too.
inline void randomize(DenseChannel& c, std::mt19937& rng)
{
    std::uniform_real_distribution<double> real(-0.1, 1.1);
    auto put = [&](int x, int y) {
        unsigned char* p = c.at(x, y);
        if (c.type == DataStorage::TypeF32) {
            const float f = float(real(rng));
            std::memcpy(p, &f, 4);
        } else if (c.type == DataStorage::TypeF64) {
            const double d = real(rng);
            std::memcpy(p, &d, 8);
        } else {
            for (int b = 0; b < c.es; ++b)
                p[b] = static_cast<unsigned char>(rng());
        }
    };
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            put(x, y);
    const std::vector<unsigned char> first(c.at(0, 0), c.at(0, 0) + c.es);
    c.fill(RectT<int>(0, 0, 64, 64), first.data());
    if (c.w > 130 && c.h > 0) {
        const std::vector<unsigned char> column(c.at(130, 0), c.at(130, 0) + c.es);
        c.fill(RectT<int>(128, 0, 192, c.h), column.data());
    }
}

inline void randomize(DensePlane& p, std::mt19937& rng)
{
    for (auto& entry : p.channels)
        randomize(entry.second, rng);
}

// A plane holding the model's pixels; tiles whose valid part holds one value are made the cached
// uniform tile, as a store that has been written and read a while would hold them.
inline PixelPlane makePlane(const DensePlane& model, const PixelPlane::ProfilePtr& profile = {})
{
    PixelPlane plane(model.format(), SizeT<int>(model.w, model.h), profile);
    for (const auto& [id, dense] : model.channels) {
        DataStorage::DataChannel* channel = plane.channelReadWrite(id);
        DataStorage::setData(*channel, dense.bounds(), dense.bytes.data(), unsigned(dense.w * dense.es));
        for (int i = 0; i < channel->tileCount(); ++i) {
            std::vector<unsigned char> value;
            if (dense.uniformIn(channel->tileValidRect(i), &value))
                channel->tileFill(i, value.data());
        }
    }
    return plane;
}

// Empty when the plane holds exactly the model's channels with the model's pixels.
inline std::string mismatch(const PixelPlane& plane, const DensePlane& model)
{
    if (plane.width() != model.w || plane.height() != model.h)
        return "plane size differs";
    ChannelSet ids;
    for (const auto& entry : model.channels)
        ids.addChannel(entry.first);
    if (plane.channelSet(DataStorage::FilterAll) != ids)
        return "channel set differs";
    for (const auto& [id, dense] : model.channels) {
        const std::string m = mismatch(*plane.channelReadOnly(id), dense);
        if (!m.empty())
            return std::string(DataStorage::channelName(id)) + ": " + m;
    }
    return {};
}

// Plane copy of the channels of set both hold; rect of src lands with its top-left on point.
inline void modelCopy(DensePlane& dst, const DensePlane& src, const ChannelSet& set, const RectT<int>& rect,
                      const PointT<int>& point)
{
    for (Channel id : set)
        if (dst.has(id) && src.has(id))
            dst.channels[id].copyFrom(src.channels.at(id), rect, point);
}

inline bool opaqueIn(ChannelType type, unsigned char* out)
{
    const unsigned char full = 255;
    return type < 0 && type >= DataStorage::TypeF64 && DataStorage::convertMemory(out, &full, type, DataStorage::TypeU8, 1);
}

inline void modelGetData(const DensePlane& plane, const RectT<int>& rect, unsigned char* data, std::size_t stride,
                         const PixelFormat& format)
{
    const RectT<int> r = rect & plane.bounds();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            unsigned char* pixel = data + std::size_t(y - rect.y0) * stride + std::size_t(x - rect.x0) * std::size_t(format.pixelSize);
            for (int i = 0; i < format.count; ++i) {
                const Channel id = format.channelAt(i);
                unsigned char* out = pixel + format.offsetAt(i);
                if (id == DataStorage::ChannelNone)
                    continue;
                if (plane.has(id)) {
                    const DenseChannel& c = plane.channels.at(id);
                    DataStorage::convertMemory(out, c.at(x, y), format.typeAt(i), c.type, 1);
                } else if (id == DataStorage::Alpha) {
                    opaqueIn(format.typeAt(i), out);
                }
            }
        }
}

inline void modelSetData(DensePlane& plane, const RectT<int>& rect, const unsigned char* data, std::size_t stride,
                         const PixelFormat& format)
{
    const RectT<int> r = rect & plane.bounds();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char* pixel =
                data + std::size_t(y - rect.y0) * stride + std::size_t(x - rect.x0) * std::size_t(format.pixelSize);
            for (int i = 0; i < format.count; ++i) {
                const Channel id = format.channelAt(i);
                if (id == DataStorage::ChannelNone || !plane.has(id))
                    continue;
                DenseChannel& c = plane.channels.at(id);
                DataStorage::convertMemory(c.at(x, y), pixel + format.offsetAt(i), c.type, format.typeAt(i), 1);
            }
        }
}

inline void modelFill(DensePlane& plane, const RectT<int>& rect, const unsigned char* pixel, const PixelFormat& format)
{
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        if (id == DataStorage::ChannelNone || !plane.has(id))
            continue;
        DenseChannel& c = plane.channels.at(id);
        std::vector<unsigned char> value(std::size_t(c.es), 0);
        if (pixel)
            DataStorage::convertMemory(value.data(), pixel + format.offsetAt(i), c.type, format.typeAt(i), 1);
        c.fill(rect, value.data());
    }
}

} // namespace Nurvo::Test
