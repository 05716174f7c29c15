#pragma once

// Dense reference images for the pyramid tests: a std::vector per channel, the 2:1 reductions
// written out block by block with their rounding (integer blocks truncate, pairs round a half
// up, floats sum left to right; picking keeps the top-right of a block, the lower of a vertical
// pair and the right of a horizontal pair), and readers that fetch a level into such an image.

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/SampleTypes.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/pyramid/PyramidLevel.h"

#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

namespace Nurvo::Test {

using DataStorage::Channel;
using DataStorage::ChannelType;
using DataStorage::channelTypeOf;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

template <class T>
struct Dense
{
    int w = 0;
    int h = 0;
    std::vector<T> v;

    Dense() = default;
    Dense(int width, int height, T value = T()) : w(width), h(height), v(std::size_t(width) * std::size_t(height), value) {}
    T& at(int x, int y) { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    const T& at(int x, int y) const { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    SizeT<int> size() const { return {w, h}; }
    bool operator==(const Dense& o) const { return w == o.w && h == o.h && v == o.v; }
};

enum class Reduce { Average, Pick };

template <class T>
T average4(T tl, T tr, T bl, T br)
{
    if constexpr (std::is_floating_point_v<T>)
        return (((tl + tr) + bl) + br) * T(0.25);
    else
        return T((unsigned(tl) + tr + bl + br) >> 2);
}

template <class T>
T average2(T a, T b)
{
    if constexpr (std::is_floating_point_v<T>)
        return (a + b) * T(0.5);
    else
        return T((unsigned(a) + b + 1) >> 1);
}

// One 2:1 step: the next level has the sides halved, rounded up.
template <class T>
Dense<T> reduce(const Dense<T>& s, Reduce how)
{
    Dense<T> d((s.w + 1) / 2, (s.h + 1) / 2);
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) {
            const int sx = 2 * x;
            const int sy = 2 * y;
            const bool right = sx + 1 < s.w;
            const bool below = sy + 1 < s.h;
            T out;
            if (right && below)
                out = how == Reduce::Pick ? s.at(sx + 1, sy)
                                          : average4(s.at(sx, sy), s.at(sx + 1, sy), s.at(sx, sy + 1), s.at(sx + 1, sy + 1));
            else if (right)
                out = how == Reduce::Pick ? s.at(sx + 1, sy) : average2(s.at(sx, sy), s.at(sx + 1, sy));
            else if (below)
                out = how == Reduce::Pick ? s.at(sx, sy + 1) : average2(s.at(sx, sy), s.at(sx, sy + 1));
            else
                out = s.at(sx, sy);
            d.at(x, y) = out;
        }
    return d;
}

// Every level from level 0 down to a level of `count` entries.
template <class T>
std::vector<Dense<T>> chain(const Dense<T>& base, int count, Reduce how)
{
    std::vector<Dense<T>> levels{base};
    while (int(levels.size()) < count)
        levels.push_back(reduce(levels.back(), how));
    return levels;
}

// Random samples (floats in 0..1); a few 64 x 64 tiles hold one value, so uniform tiles take
// part too.
template <class T>
constexpr T fullScale()
{
    if constexpr (std::is_floating_point_v<T>)
        return T(1);
    else
        return T(~0u);
}

template <class T>
Dense<T> randomImage(int w, int h, std::mt19937& rng, T limit = fullScale<T>())
{
    Dense<T> d(w, h);
    std::uniform_real_distribution<double> real(0.0, double(limit));
    for (T& s : d.v) {
        if constexpr (std::is_floating_point_v<T>)
            s = T(real(rng));
        else
            s = T(rng() % (unsigned(limit) + 1u));
    }
    for (int ty = 0; ty * 64 < h; ty += 2)
        for (int tx = (ty / 2) % 2; tx * 64 < w; tx += 3) {
            const T value = d.at(tx * 64, ty * 64);
            for (int y = ty * 64; y < std::min(h, ty * 64 + 64); ++y)
                for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x)
                    d.at(x, y) = value;
        }
    return d;
}

inline DataStorage::PixelFormat single(Channel c, ChannelType type)
{
    DataStorage::PixelFormat f;
    f.addChannel(c, type);
    return f;
}

template <class T>
Dense<T> readLevel(const DataStorage::PyramidLevel& level, Channel c)
{
    Dense<T> d(level.size().width, level.size().height);
    DataStorage::getData(level, RectT<int>(level.size()), d.v.data(), unsigned(d.w * sizeof(T)),
                         single(c, channelTypeOf<T>()));
    return d;
}

template <class T>
void writeBase(DataStorage::DataPyramid& pyramid, Channel c, const Dense<T>& image, const RectT<int>& rect)
{
    const T* first = &image.at(rect.x0, rect.y0);
    DataStorage::setData(pyramid, rect, first, unsigned(image.w * sizeof(T)), single(c, channelTypeOf<T>()));
}

// The pixels of a region, as a bitmap of w x h.
inline std::vector<bool> raster(const Nurvo::Detail::tRegion<int>& region, int w, int h)
{
    std::vector<bool> bits(std::size_t(w) * std::size_t(h), false);
    for (const RectT<int>& r : region)
        for (int y = std::max(0, r.y0); y < std::min(h, r.y1); ++y)
            for (int x = std::max(0, r.x0); x < std::min(w, r.x1); ++x)
                bits[std::size_t(y) * std::size_t(w) + std::size_t(x)] = true;
    return bits;
}

inline std::vector<bool> raster(const RectT<int>& rect, int w, int h)
{
    Nurvo::Detail::tRegion<int> region;
    region = rect;
    return raster(region, w, h);
}

} // namespace Nurvo::Test
