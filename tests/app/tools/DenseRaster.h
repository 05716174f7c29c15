/*
 * Keeps 8-bit images as one flat vector, so a test can work out its expected picture with plain
 * loops and then compare it with what a DataChannel holds. A model goes into a channel through
 * channelFrom and comes back through read; the bounds and difference helpers take dense images, so
 * a channel has to pass through read first. Randomness comes from the caller's generator, whose
 * state moves on with each map.
 */
#pragma once

// Plain row-major 8-bit images for checking tiled channels against dense models.

#include "datastorage/channel/DataChannel.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Nurvo::ToolsTest {

using DataStorage::DataChannel;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

struct Dense
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Dense() = default;
    Dense(int w, int h, std::uint8_t value = 0) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), value) {}

    // No range check: x equal to width lands on the first pixel of the next row. With width 100,
    // at(3, 2) is index 203. Use contains() first when a coordinate may lie outside.
    std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

inline Dense read(const DataChannel& channel)
{
    Dense d(channel.width(), channel.height());
    DataStorage::getData(channel, RectT<int>(channel.size()), d.pixels.data(), unsigned(d.width));
    return d;
}

inline DataChannel channelFrom(const Dense& d)
{
    DataChannel channel(SizeT<int>(d.width, d.height), DataStorage::TypeU8);
    DataStorage::setData(channel, RectT<int>(0, 0, d.width, d.height), d.pixels.data(), unsigned(d.width));
    return channel;
}

// Bounding box of the non-zero pixels.
inline RectT<int> nonZeroBounds(const Dense& d)
{
    // Each set pixel joins as a half-open 1 x 1 box, so a lone pixel at (3, 4) gives (3, 4, 4, 5).
    // An all-zero image returns the default rectangle, which callers test with isEmpty().
    RectT<int> r;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (d.at(x, y))
                r |= RectT<int>(x, y, x + 1, y + 1);
    return r;
}

// First differing pixel as text, or empty when equal.
inline std::string firstDifference(const Dense& got, const Dense& want)
{
    // Must come first, since the loops index both images by the size of `got`.
    if (got.width != want.width || got.height != want.height)
        return "size differs";
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            if (got.at(x, y) != want.at(x, y))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): got " + std::to_string(got.at(x, y)) +
                       ", want " + std::to_string(want.at(x, y));
    return {};
}

// A map mixing the cases tiled code treats apart: whole uniform tiles, sparse noise and blobs.
// Values are drawn from `palette`.
inline Dense randomMap(int w, int h, std::mt19937& rng, const std::vector<std::uint8_t>& palette)
{
    Dense d(w, h);
    // The palette must not be empty, or size() - 1 wraps around.
    std::uniform_int_distribution<std::size_t> pick(0, palette.size() - 1);
    for (int ty = 0; ty * 64 < h; ++ty)
        for (int tx = 0; tx * 64 < w; ++tx) {
            // Kind 0 leaves the tile uniform, 1 redraws about one pixel in sixteen, 2 redraws them
            // all, and 3 redraws 7 x 5 blocks along diagonals.
            const int kind = int(rng() % 4);
            const std::uint8_t base = palette[pick(rng)];
            for (int y = ty * 64; y < std::min(h, ty * 64 + 64); ++y)
                for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x) {
                    std::uint8_t v = base;
                    if (kind == 1 && rng() % 16 == 0)
                        v = palette[pick(rng)];
                    else if (kind == 2)
                        v = palette[pick(rng)];
                    else if (kind == 3 && ((x / 7 + y / 5) % 3 == 0))
                        v = palette[pick(rng)];
                    d.at(x, y) = v;
                }
        }
    return d;
}

} // namespace Nurvo::ToolsTest
