#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/channel/ChannelsDirty.h"

#include <algorithm>
#include <climits>

// The level arithmetic shared by the three pyramid kinds: how many levels a size gets, how a
// level's size follows from the one below, and the 64-pixel tile grid every level is cut into.
namespace Nurvo::DataStorage {

using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

// 1 + ceil(log2 n) for n tiles on the longer side, so the top level fits one tile; 0 when the
// size holds no tile at all (a side of 0 or less).
int CalcPyramidLevels(const SizeT<int>& size);

namespace PyramidDetail {

constexpr int TileShift = 6;
constexpr int Tile = 1 << TileShift;

// The next coarser level: each side halved, rounded up, never below 1.
SizeT<int> halfSize(const SizeT<int>& size);

// The level count of a per-pixel pyramid: CalcPyramidLevels, with the levels below about
// topLevelSize pixels cut off when topLevelSize is above 64. A size without levels is replaced
// by 64 x 64 (one level).
int levelCount(SizeT<int>& size, int topLevelSize);

// The level for a display scale among `count` levels (level i stands for 1 / 2^i): the coarsest
// whose own scale is still at least `scale`, within 1e-6 (single precision); the scale becomes
// the remaining factor, except at level 0 where it stays. No levels give 0.
int levelForScale(double& scale, int count);

// r grown outward to multiples of 64 (x0, y0 down, x1, y1 up), saturated to the int range.
RectT<int> alignOut(const RectT<int>& r);

// A region grown outward to whole 64 x 64 tiles and clipped to a level of `size`: what an
// invalidation marks in level 0.
Nurvo::Detail::tRegion<int> alignedArea(const Nurvo::Detail::tRegion<int>& region, const SizeT<int>& size);
ChannelsDirty alignedArea(const ChannelsDirty& dirty, const SizeT<int>& size);

// r in the next coarser level: start rounded down, end rounded up.
inline RectT<int> halfRect(const RectT<int>& r)
{
    return {r.x0 / 2, r.y0 / 2, int((static_cast<long long>(r.x1) + 1) / 2), int((static_cast<long long>(r.y1) + 1) / 2)};
}

// r in the next finer level (every coordinate doubled, saturated to the int range).
inline RectT<int> doubledRect(const RectT<int>& r)
{
    auto twice = [](int v) { return int(std::clamp<long long>(2LL * v, INT_MIN, INT_MAX)); };
    return {twice(r.x0), twice(r.y0), twice(r.x1), twice(r.y1)};
}

// r scaled up by 2^shift (saturated): a level's area in level-0 pixels.
inline RectT<int> scaledUp(const RectT<int>& r, int shift)
{
    auto up = [shift](int v) { return int(std::clamp<long long>(static_cast<long long>(v) * (1LL << shift), INT_MIN, INT_MAX)); };
    return {up(r.x0), up(r.y0), up(r.x1), up(r.y1)};
}

// r (non-negative) scaled down by 2^shift, start rounded down and end rounded up.
inline RectT<int> scaledDown(const RectT<int>& r, int shift)
{
    const long long m = 1LL << shift;
    return {int(r.x0 / m), int(r.y0 / m), int((r.x1 + m - 1) / m), int((r.y1 + m - 1) / m)};
}

// The tiles a non-empty rectangle inside a level touches: columns tx0 <= tx < tx1, rows
// ty0 <= ty < ty1.
struct TileRange
{
    int tx0 = 0;
    int ty0 = 0;
    int tx1 = 0;
    int ty1 = 0;
};

inline TileRange tileRange(const RectT<int>& r)
{
    return {r.x0 >> TileShift, r.y0 >> TileShift, int((static_cast<long long>(r.x1) + Tile - 1) >> TileShift),
            int((static_cast<long long>(r.y1) + Tile - 1) >> TileShift)};
}

// Tile (tx, ty) of a level of `size`, cut at the level's edges.
inline RectT<int> tileRect(int tx, int ty, const SizeT<int>& size)
{
    return {tx * Tile, ty * Tile, int(std::min<long long>(static_cast<long long>(tx) * Tile + Tile, size.width)),
            int(std::min<long long>(static_cast<long long>(ty) * Tile + Tile, size.height))};
}

inline int tilesFor(int side)
{
    return int((static_cast<long long>(side) + Tile - 1) / Tile);
}

} // namespace PyramidDetail

} // namespace Nurvo::DataStorage
