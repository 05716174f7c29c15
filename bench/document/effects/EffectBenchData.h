#pragma once

// The layer the effect benchmarks work on: 4000 x 3000, 8-bit, at every pyramid level.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/PyramidPP.h"

#include <algorithm>
#include <vector>

namespace Nurvo::Bench::Effects {

using namespace Nurvo::DataStorage;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
inline const ChannelSet kRgba{Red, Green, Blue, Alpha};

// The level a 1600 x 1000 screen shows the whole image at.
inline int shownLevel()
{
    double zoom = std::min(1600.0 / kWidth, 1000.0 / kHeight);
    PyramidPP pyramid(PixelFormat(kRgba, TypeU8), SizeT<int>(kWidth, kHeight), {}, 512);
    return pyramid.GetLevelForScale(zoom);
}

// The layer's alpha at a level: an opaque ellipse with a ragged band of text-like strokes, as a
// cut-out subject would give.
inline const DataChannel& alphaAt(int level)
{
    static std::vector<DataChannel> s_levels(8);
    DataChannel& c = s_levels[std::size_t(level)];
    if (c.width() == 0) {
        const int w = (kWidth + (1 << level) - 1) >> level, h = (kHeight + (1 << level) - 1) >> level;
        std::vector<unsigned char> bytes(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double u = (x - w / 2.0) / (w * 0.35), v = (y - h / 2.0) / (h * 0.35);
                const bool inside = u * u + v * v < 1.0;
                const bool stroke = y > h * 0.85 && y < h * 0.92 && ((x << level) / 37) % 3 != 0;
                bytes[std::size_t(y) * std::size_t(w) + std::size_t(x)] = inside || stroke ? 255 : 0;
            }
        c = DataChannel(SizeT<int>(w, h), TypeU8);
        setData(c, RectT<int>(0, 0, w, h), bytes.data(), unsigned(w));
    }
    return c;
}

} // namespace Nurvo::Bench::Effects
