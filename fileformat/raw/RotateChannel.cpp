/*
 * Mirrors and transposes a channel by moving one source tile at a time to its place in the target.
 * A uniform channel or tile becomes a single fillRect; a tile with detail is reordered into a
 * scratch array on the stack and written with one setData. The explicit instantiations at the end
 * supply the definitions that the header declares extern.
 */
#include "RotateChannel.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

template <class T>
void rotateChannel(bool flipY, bool flipX, bool transpose, const DataChannel* from, DataChannel* to)
{
    if (!from || !to)
        return;
    T value{};
    if (from->isMonotone(&value)) {
        to->fillRect(RectT<int>(to->size()), &value);
        return;
    }
    const int W = from->width();
    const int H = from->height();
    T scratch[TileElements];
    // Tiles are numbered row by row, so the index advances with x0, after a uniform tile's
    // continue as well.
    int index = 0;
    for (int y0 = 0; y0 < H; y0 += TileSide) {
        const int th = std::min(TileSide, H - y0);
        for (int x0 = 0; x0 < W; x0 += TileSide, ++index) {
            const int tw = std::min(TileSide, W - x0);
            // The tile's place in the target: mirrored in source coordinates, then transposed.
            const int xs = flipX ? W - x0 - tw : x0;
            // With H = 100 and flipY, the tile at y0 = 0 lands at 100 - 0 - 64 = 36 and the 36-row
            // tile at y0 = 64 lands at 0.
            const int ys = flipY ? H - y0 - th : y0;
            const RectT<int> target = transpose ? RectT<int>(ys, xs, ys + th, xs + tw)
                                                : RectT<int>(xs, ys, xs + tw, ys + th);
            if (from->isTileMonotone(index)) {
                from->getTileMonotoneValue(index, &value);
                to->fillRect(target, &value);
                continue;
            }
            const DataChannel::TileReadOnly tile(from, index);
            const T* src = static_cast<const T*>(tile.data());
            // The walk through the source tile in target order: along a source row (step 1)
            // or down a source column (step 64), from whichever end the flips name.
            const int rowStep = flipY ? -TileSide : TileSide;
            const int columnStep = flipX ? -1 : 1;
            // Rows lie TileSide elements apart even in a narrow edge tile, while only th rows and
            // tw columns are used.
            const T* first = src + (flipY ? (th - 1) * TileSide : 0) + (flipX ? tw - 1 : 0);
            const int outer = transpose ? tw : th, inner = transpose ? th : tw;
            const int outerStep = transpose ? columnStep : rowStep, innerStep = transpose ? rowStep : columnStep;
            T* out = scratch;
            for (int o = 0; o < outer; ++o) {
                const T* p = first + o * outerStep;
                for (int i = 0; i < inner; ++i, p += innerStep)
                    *out++ = *p;
            }
            // Scratch is packed without gaps, so its row stride is the target's width, which is th
            // when transposing.
            setData(*to, target, scratch, unsigned(target.width()) * sizeof(T));
        }
    }
}

template void rotateChannel<unsigned char>(bool, bool, bool, const DataChannel*, DataChannel*);
template void rotateChannel<unsigned short>(bool, bool, bool, const DataChannel*, DataChannel*);
template void rotateChannel<float>(bool, bool, bool, const DataChannel*, DataChannel*);
template void rotateChannel<double>(bool, bool, bool, const DataChannel*, DataChannel*);

} // namespace Nurvo::Document::FileFormat
