/*
 * Keeps a plain row-by-row image and copies it into and out of a DataChannel, so that a test can
 * work out the wanted pixels with simple loops and compare them with what a resampler stored. A
 * test fills an image with seeded noise, hands it over as a channel, reads the result back and
 * asks for the first difference, where an empty string means success. Both copies describe rows by
 * a stride of w * sizeof(T) bytes, without padding.
 */
#pragma once

// A dense single-channel image (std::vector, row after row) for checking the tiled resamplers
// against reference loops written straight from the formulas.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/SampleTypes.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace Nurvo::Test {

using DataStorage::ChannelType;
using DataStorage::channelTypeOf;
using DataStorage::DataChannel;
using Detail::RectT;
using Detail::SizeT;

template <class T> struct Image
{
    int w = 0;
    int h = 0;
    std::vector<T> px;

    Image() = default;
    Image(int width, int height, T value = T(0))
        : w(width)
        , h(height)
        , px(std::size_t(width) * std::size_t(height), value)
    {
    }

    T& at(int x, int y) { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    const T& at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    // Edge samples repeat outside.
    const T& clamped(long long x, long long y) const
    {
        // Needs at least one column and row: with w == 0 the upper bound would turn x into -1.
        x = x < 0 ? 0 : (x >= w ? w - 1 : x);
        y = y < 0 ? 0 : (y >= h ? h - 1 : y);
        return at(int(x), int(y));
    }
};

// Samples over the type's whole nominal range (floats 0 .. 1).
template <class T> Image<T> randomImage(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    Image<T> img(w, h);
    for (T& v : img.px) {
        // The modulus is max + 1, so 255 or 65535 can be drawn too; T must stay below unsigned's
        // range, where the + 1 would wrap to 0.
        if constexpr (std::is_integral_v<T>)
            v = T(rng() % (unsigned(std::numeric_limits<T>::max()) + 1u));
        else
            v = T(std::uniform_real_distribution<double>(0.0, 1.0)(rng));
    }
    return img;
}

template <class T> DataChannel toChannel(const Image<T>& img)
{
    DataChannel c(SizeT<int>(img.w, img.h), channelTypeOf<T>());
    DataStorage::setData(c, RectT<int>(0, 0, img.w, img.h), img.px.data(), unsigned(img.w * sizeof(T)));
    return c;
}

template <class T> Image<T> fromChannel(const DataChannel& c)
{
    Image<T> img(c.width(), c.height());
    DataStorage::getData(c, RectT<int>(0, 0, img.w, img.h), img.px.data(), unsigned(img.w * sizeof(T)));
    return img;
}

// Empty when equal bit for bit, else the first difference.
template <class T> std::string firstDifference(const Image<T>& got, const Image<T>& want)
{
    // Checked first, since the loops index both images by the size of got.
    if (got.w != want.w || got.h != want.h)
        return "sizes differ";
    // Comparing bytes tells 0.0 from -0.0, which == would not.
    for (int y = 0; y < got.h; ++y)
        for (int x = 0; x < got.w; ++x)
            if (std::memcmp(&got.at(x, y), &want.at(x, y), sizeof(T)) != 0)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): got "
                    + std::to_string(double(got.at(x, y))) + ", want " + std::to_string(double(want.at(x, y)));
    return {};
}

} // namespace Nurvo::Test
