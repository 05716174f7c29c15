#pragma once

// Images and the literal two-pass smoothing shared by the source-preparation tests and
// benchmark: interleaved bytes, rows packed, channels in channel-id order.

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <cstddef>
#include <random>
#include <vector>

namespace Nurvo::Test {

struct Image
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> bytes;

    unsigned char& at(int x, int y, int c)
    {
        return bytes[(std::size_t(y) * width + x) * channels + c];
    }
    unsigned char at(int x, int y, int c) const { return bytes[(std::size_t(y) * width + x) * channels + c]; }
};

// Blocks of random colour and random noise strength (so that neighbour distances fall on both
// sides of the limit), a gradient across them and some thin lines.
inline Image structuredImage(int width, int height, int channels, unsigned seed)
{
    Image image{width, height, channels, std::vector<unsigned char>(std::size_t(width) * height * channels)};
    std::mt19937 random(seed);
    const int blockW = 37, blockH = 29;
    const int blocksX = (width + blockW - 1) / blockW, blocksY = (height + blockH - 1) / blockH;
    std::vector<int> base(std::size_t(blocksX) * blocksY * channels);
    std::vector<int> noise(std::size_t(blocksX) * blocksY);
    for (int& b : base)
        b = int(random() % 256);
    for (int& n : noise)
        n = int(random() % 70);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t block = std::size_t(y / blockH) * blocksX + std::size_t(x / blockW);
            const bool line = (x % 53) == 7 || (y % 41) == 3;
            for (int c = 0; c < channels; ++c) {
                int v = base[block * channels + c] + (x + 2 * y) % 17;
                if (noise[block] > 0)
                    v += int(random() % unsigned(2 * noise[block] + 1)) - noise[block];
                if (line)
                    v = 255 - v;
                image.at(x, y, c) = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    return image;
}

// The smoothing written out literally over one buffer: for each pixel the taps -6..6 inside the
// image whose distance channels * o^2 + sum of squared channel differences (always against the
// unfiltered input) is at most maxDistance; rounded means (sum + k/2) / k; horizontal first,
// then vertical over the horizontal results.
inline Image literalSmoothing(const Image& in, int maxDistance = 5624)
{
    const int w = in.width, h = in.height, n = in.channels;
    std::vector<int> horizontal(in.bytes.size());
    auto distance = [&](int x0, int y0, int x1, int y1, int o) {
        int d = n * o * o;
        for (int c = 0; c < n; ++c) {
            const int t = int(in.at(x1, y1, c)) - int(in.at(x0, y0, c));
            d += t * t;
        }
        return d;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::vector<int> sum(std::size_t(n), 0);
            int k = 0;
            for (int o = -6; o <= 6; ++o) {
                const int xo = x + o;
                if (xo < 0 || xo >= w || distance(x, y, xo, y, o) > maxDistance)
                    continue;
                ++k;
                for (int c = 0; c < n; ++c)
                    sum[std::size_t(c)] += in.at(xo, y, c);
            }
            for (int c = 0; c < n; ++c)
                horizontal[(std::size_t(y) * w + x) * n + c] = (sum[std::size_t(c)] + k / 2) / k;
        }
    Image out{w, h, n, std::vector<unsigned char>(in.bytes.size())};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::vector<int> sum(std::size_t(n), 0);
            int k = 0;
            for (int o = -6; o <= 6; ++o) {
                const int yo = y + o;
                if (yo < 0 || yo >= h || distance(x, y, x, yo, o) > maxDistance)
                    continue;
                ++k;
                for (int c = 0; c < n; ++c)
                    sum[std::size_t(c)] += horizontal[(std::size_t(yo) * w + x) * n + c];
            }
            for (int c = 0; c < n; ++c)
                out.at(x, y, c) = static_cast<unsigned char>((sum[std::size_t(c)] + k / 2) / k);
        }
    return out;
}

inline DataStorage::ChannelSet channelsFor(int count)
{
    using namespace DataStorage;
    switch (count) {
    case 1: return ChannelSet::standardChannels(ColorSpaceGray, false);
    case 4: return ChannelSet::standardChannels(ColorSpaceCMYK, false);
    default: return ChannelSet::standardChannels(ColorSpaceRGB, false);
    }
}

// An 8-bit plane (Gray, RGB or CMYK by channel count, no profile) holding the image.
inline DataStorage::PixelPlane planeFrom(const Image& image)
{
    using namespace DataStorage;
    const ChannelSet set = channelsFor(image.channels);
    PixelPlane plane(set, TypeU8, SizeT<int>(image.width, image.height), PixelPlane::ProfilePtr());
    setData(plane, RectT<int>(plane.size()), image.bytes.data(), unsigned(image.width * image.channels),
            PixelFormat(set, TypeU8));
    return plane;
}

inline Image imageFrom(const DataStorage::PixelPlane& plane, const DataStorage::ChannelSet& set)
{
    using namespace DataStorage;
    Image image{plane.width(), plane.height(), int(set.count()),
                std::vector<unsigned char>(std::size_t(plane.width()) * plane.height() * set.count())};
    getData(plane, RectT<int>(plane.size()), image.bytes.data(), unsigned(image.width * image.channels),
            PixelFormat(set, TypeU8));
    return image;
}

} // namespace Nurvo::Test
