/*
 * Computes how many levels a pyramid gets, which of them serves a display scale, and how areas
 * grow to the 64-pixel tile grid. The level count follows from the tiles on the longer side,
 * halved until one tile is left. Sums near the int limit run in long long, and the functions keep
 * no state between calls.
 */
#include "datastorage/pyramid/PyramidGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Nurvo::DataStorage {

int CalcPyramidLevels(const SizeT<int>& size)
{
    // Truncating division, as the level rule is stated: a negative side gives no tile.
    long long n = std::max((static_cast<long long>(size.width) + 63) / 64, (static_cast<long long>(size.height) + 63) / 64);
    if (n <= 0)
        return 0;
    if (n == 1)
        return 1;
    int count = 1;
    // A side of 300 pixels gives n = 5, which goes 5, 3, 2 while count rises to 4.
    for (;;) {
        ++count;
        if (n <= 2)
            break;
        n = (n + 1) / 2;
    }
    return count;
}

namespace PyramidDetail {

SizeT<int> halfSize(const SizeT<int>& size)
{
    return {int(std::max(1LL, (static_cast<long long>(size.width) + 1) / 2)),
            int(std::max(1LL, (static_cast<long long>(size.height) + 1) / 2))};
}

int levelCount(SizeT<int>& size, int topLevelSize)
{
    int count = CalcPyramidLevels(size);
    if (count <= 0) {
        size = SizeT<int>(64, 64);
        count = 1;
    }
    if (topLevelSize > 64) {
        const int top = std::max(1, CalcPyramidLevels(SizeT<int>(topLevelSize, topLevelSize)));
        // A 1024 x 1024 size with topLevelSize 256 gives 5 + 1 - 3 = 3 levels, the last one 256
        // pixels wide.
        count = count > top ? count + 1 - top : 1;
    }
    return count;
}

int levelForScale(double& scale, int count)
{
    if (count <= 0)
        return 0;
    const double eps = 9.999999974752427e-7;
    int found = -1;
    for (int i = 0; i < count; ++i)
        if (scale + eps >= std::ldexp(1.0, -i)) {
            found = i;
            break;
        }
    if (found == 0)
        return 0;
    int level;
    // For scale 0.3 the loop stops at level 2 (0.25), so the finer level 1 is taken and 0.3 / 0.5
    // = 0.6 remains. A scale below that of the last level takes that level.
    if (found < 0)
        level = count - 1;
    else
        level = std::fabs(scale - std::ldexp(1.0, -found)) <= eps ? found : found - 1;
    scale /= std::ldexp(1.0, -level);
    return level;
}

namespace {

long long floorTo(long long v)
{
    // Integer division truncates towards zero, so negative values are rounded by hand: -1 gives
    // -64, not 0.
    return v >= 0 ? v / Tile * Tile : -((-v + Tile - 1) / Tile * Tile);
}

int saturate(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

Nurvo::Detail::tRegion<int> alignedArea(const Nurvo::Detail::tRegion<int>& region, const SizeT<int>& size)
{
    Nurvo::Detail::tRegion<int> area = region;
    // Aligned before clipping, because aligning last would push the edge of a 100-pixel side out
    // to 128 again.
    area.AlignTo(64, false);
    area.ClipTo(RectT<int>(size));
    return area;
}

ChannelsDirty alignedArea(const ChannelsDirty& dirty, const SizeT<int>& size)
{
    ChannelsDirty area(dirty);
    area.AlignTo(64, false);
    area.ClipTo(RectT<int>(size));
    return area;
}

RectT<int> alignOut(const RectT<int>& r)
{
    return {saturate(floorTo(r.x0)), saturate(floorTo(r.y0)), saturate(floorTo(static_cast<long long>(r.x1) + Tile - 1)),
            saturate(floorTo(static_cast<long long>(r.y1) + Tile - 1))};
}

} // namespace PyramidDetail

} // namespace Nurvo::DataStorage
