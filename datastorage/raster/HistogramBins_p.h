#pragma once

// The bin rules of the histograms: 256 bins for 8-bit samples, 2048 for all other types.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/BasePointProcessingT.h"

#include <algorithm>

#include <type_traits>

namespace Nurvo::DataStorage::HistogramBins {

template <class T>
constexpr int binCount()
{
    return std::is_same_v<T, unsigned char> ? 256 : 2048;
}

// Floating-point places: v * 2047 in the sample's precision, truncated; values outside 0..1
// fall in the nearest end bin and NaN in bin 0.
template <class F>
inline int floatBin(F v)
{
    const F p = v * F(2047);
    if (!(p >= F(0)))
        return 0;
    if (p >= F(2047))
        return 2047;
    return int(p);
}

template <class T>
inline int bin(T v)
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return v;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return int(unsigned(v) * 2047u / 65535u);
    else
        return floatBin(v);
}

template <class T>
constexpr bool isSample = std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short> ||
                          std::is_same_v<T, float> || std::is_same_v<T, double>;

// Calls f with a value of the sample type of `type` (-1 to -4); false for any other type.
template <class F>
bool withSampleType(ChannelType type, F&& f)
{
    switch (type) {
    case TypeU8:
        f((unsigned char)0);
        return true;
    case TypeU16:
        f((unsigned short)0);
        return true;
    case TypeF32:
        f(0.0f);
        return true;
    case TypeF64:
        f(0.0);
        return true;
    default:
        return false;
    }
}

// Visits the tiles of a w x h area row by row, one progress step each (a cancel ends the walk),
// skipping tiles whose uniform mask selects nothing. `visit(t, vw, vh, selects)` gets the tile
// index, the size of its valid part and the mask's elements (null without a mask or where the
// mask tile is uniform and selecting).
template <class M, class Visit>
void forSelectedTiles(int w, int h, int tilesAcross, const DataChannel* mask, ProgressData* progress, Visit visit)
{
    const int tilesX = std::max(1, (w + 63) / 64);
    const int tilesY = std::max(1, (h + 63) / 64);
    if (progress)
        progress->setEstimate(tilesX * tilesY);
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            if (progress) {
                progress->addDone();
                if (progress->isCanceled())
                    return;
            }
            const int vw = std::min(w, 64 * tx + 64) - 64 * tx;
            const int vh = std::min(h, 64 * ty + 64) - 64 * ty;
            if (vw <= 0 || vh <= 0)
                continue;
            const int t = ty * tilesAcross + tx;
            bool maskUniform = true;
            if (mask) {
                maskUniform = mask->isTileMonotone(t);
                if (maskUniform) {
                    M m;
                    mask->getTileMonotoneValue(t, &m);
                    if (!maskSelects(m))
                        continue;
                }
            }
            DataChannel::TileReadOnly maskTile(maskUniform ? nullptr : mask, maskUniform ? -1 : t);
            visit(t, vw, vh, static_cast<const M*>(maskTile.data()));
        }
}

} // namespace Nurvo::DataStorage::HistogramBins
