/*
 * Blends the colour and special channels of a plane over white inside a rectangle, in place, tile
 * by tile. Alpha is only read and stays in the plane, so a second run would lighten translucent
 * pixels again. T must be the sample type of alpha and of the blended channels, since tile data is
 * cast to it unchecked.
 */
#include "TilePPApplyAlpha.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pixel/SampleTypes.h"

#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// c over white by a: integer types truncate, floating types are exact formulas.
template <class T>
inline T overWhite(T c, T a)
{
    constexpr T full = T(sampleFullScale<T>());
    // With full 255, c 100 and a 128 this gives 12800 / 255 = 50, plus 127, so 177. Unsigned
    // arithmetic matters for 16 bits: 65535 * 65535 fits in 32 bits only without a sign.
    if constexpr (std::is_integral_v<T>)
        return T(unsigned(c) * unsigned(a) / unsigned(full) + unsigned(full - a));
    else
        return c * a + (T(1) - a);
}

} // namespace

template <class T>
void tilePP_applyAlpha<T>::run(PixelPlane& plane, const Detail::RectT<int>& rect, ProgressData* progress)
{
    const DataChannel* alpha = plane.channelReadOnly(Alpha);
    if (!alpha || rect.isEmpty())
        return;
    std::vector<DataChannel*> colours;
    for (Channel id : plane.channelSet(FilterColor | FilterSpecial))
        if (id != Alpha)
            colours.push_back(plane.channelReadWrite(id));
    // The colour channels are private now; the alpha pointer is still the plane's own object.
    alpha = plane.channelReadOnly(Alpha);
    constexpr T full = T(sampleFullScale<T>());

    // The end is rounded up so that a partly covered last tile is visited; part then trims the
    // pixels.
    for (int ty = rect.y0 >> TileShift; ty < (rect.y1 + TileMask) >> TileShift; ++ty) {
        for (int tx = rect.x0 >> TileShift; tx < (rect.x1 + TileMask) >> TileShift; ++tx) {
            const int index = alpha->tileIndex(tx, ty);
            const Detail::RectT<int> part = rect & alpha->tileValidRect(index);
            const bool uniform = alpha->isTileMonotone(index);
            T uniformValue = full;
            if (uniform)
                alpha->getTileMonotoneValue(index, &uniformValue);
            // A wholly opaque tile would not change, so its colour tiles are never opened for
            // writing.
            if (!(uniform && uniformValue == full) && !part.isEmpty()) {
                DataChannel::TileReadOnly alphaTile(alpha, index);
                const T* a = static_cast<const T*>(alphaTile.data());
                for (DataChannel* channel : colours) {
                    // Alpha's tile index is used here too, so the channels must share one tile
                    // layout.
                    DataChannel::TileReadWrite tile(channel, index);
                    T* c = static_cast<T*>(tile.data());
                    for (int y = part.y0; y < part.y1; ++y) {
                        const int row = (y & TileMask) << TileShift;
                        for (int x = part.x0; x < part.x1; ++x) {
                            const int i = row | (x & TileMask);
                            if (uniform) {
                                c[i] = overWhite(c[i], uniformValue);
                            } else if (a[i] != full) {
                                c[i] = overWhite(c[i], a[i]);
                            }
                        }
                    }
                }
            }
            // Cancelling returns with the earlier tiles already blended and no error; the caller
            // has to look at the flag.
            if (progress && progress->isCanceled())
                return;
        }
    }
}

template class tilePP_applyAlpha<unsigned char>;
template class tilePP_applyAlpha<unsigned short>;
template class tilePP_applyAlpha<float>;
template class tilePP_applyAlpha<double>;

} // namespace Nurvo::Document::FileFormat
