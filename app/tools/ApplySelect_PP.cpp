/*
 * Merges a map into a destination channel tile by tile, doing per-pixel work only where needed.
 * iterateByTiles clips the rectangle, skips or fills tiles whose result is already certain, and
 * passes the rest to mergeTile, which works out new values in a read pass and writes in a second
 * pass only if something changes. One tile index addresses both channels, so they must have the
 * same size.
 */
#include "app/tools/ApplySelect_PP.h"

#include "datastorage/channel/DataChannel.h"

#include <cstring>

namespace Nurvo {

using DataStorage::DataChannel;
using Detail::RectT;

namespace {
// A tile and its one-pixel frame of neighbours.
constexpr int kWindow = 66;
} // namespace

template <class T>
ApplySelect_PP<T>::ApplySelect_PP(const DataChannel& source, DataChannel& destination, bool subtract)
    : m_source(source), m_destination(destination), m_subtract(subtract)
{
}

template <class T>
void ApplySelect_PP<T>::iterateByTiles(const RectT<int>& rect)
{
    // An empty or fully outside rectangle ends here without touching a tile.
    const RectT<int> r = rect & RectT<int>(m_destination.size());
    if (r.isEmpty())
        return;
    // The value at which a pixel can't change further: Add can't raise 255 and Subtract can't
    // lower 0.
    const T goal = m_subtract ? T(0) : T(255);
    // Tiles are 64 pixels wide, and the end is rounded up. For x from 60 to 130, 60 >> 6 = 0 and
    // (130 + 63) >> 6 = 3, so tiles 0, 1 and 2 are visited.
    for (int ty = r.y0 >> 6; ty < (r.y1 + 63) >> 6; ++ty)
        for (int tx = r.x0 >> 6; tx < (r.x1 + 63) >> 6; ++tx) {
            const int index = m_destination.tileIndex(tx, ty);
            const RectT<int> valid = m_destination.tileValidRect(index);
            const RectT<int> part = r & valid;
            T sourceValue = 0;
            const bool sourceUniform = m_source.isTileMonotone(index);
            if (sourceUniform) {
                m_source.getTileMonotoneValue(index, &sourceValue);
                // Marks just across the tile border still soften this tile's edge pixels.
                if (sourceValue == 0 && neighbourhoodIs(index, 0))
                    continue;
            }
            T destValue = 0;
            const bool destUniform = m_destination.isTileMonotone(index);
            if (destUniform) {
                m_destination.getTileMonotoneValue(index, &destValue);
                if (destValue == goal)
                    continue;
                if (sourceUniform && sourceValue == T(255) && neighbourhoodIs(index, T(255))) {
                    // The whole tile is filled only if the rectangle covers all its valid pixels;
                    // otherwise pixels outside the rectangle must keep their values.
                    if (part == valid)
                        m_destination.tileFill(index, &goal);
                    else
                        m_destination.fillRect(part, &goal);
                    continue;
                }
            }
            mergeTile(index, part, sourceUniform, sourceValue);
        }
}

template <class T>
bool ApplySelect_PP<T>::neighbourhoodIs(int tileIndex, T value) const
{
    const RectT<int> valid = m_source.tileValidRect(tileIndex);
    // Clipped to the image, so a tile at the image border is judged by its existing neighbours
    // alone.
    const RectT<int> grown = RectT<int>(valid.x0 - 1, valid.y0 - 1, valid.x1 + 1, valid.y1 + 1) & RectT<int>(m_source.size());
    T found = 0;
    return m_source.isMonotone(grown, &found) && found == value;
}

template <class T>
void ApplySelect_PP<T>::mergeTile(int tileIndex, const RectT<int>& part, bool sourceUniform, T sourceValue)
{
    const RectT<int> valid = m_source.tileValidRect(tileIndex);
    const RectT<int> image(m_source.size());
    const RectT<int> window = RectT<int>(valid.x0 - 1, valid.y0 - 1, valid.x1 + 1, valid.y1 + 1) & image;
    // window[(y - valid.y0 + 1) * kWindow + (x - valid.x0 + 1)] for image pixels around the tile.
    T map[kWindow * kWindow];
    // Image pixels keep a fixed place in map even when the window is clipped. At the left image
    // edge window.x0 equals valid.x0, so copying starts at column 1 and column 0 stays unset;
    // window.contains below keeps it from being read.
    DataStorage::getData(m_source, window,
                         map + (window.y0 - valid.y0 + 1) * kWindow + (window.x0 - valid.x0 + 1), kWindow * sizeof(T));

    // Target values per tile element; computed first so that a tile needing no change is not
    // opened for writing (which would detach a shared tile).
    T target[64 * 64];
    // target holds a value only where change is true.
    bool change[64 * 64];
    bool any = false;
    DataChannel::TileReadOnly reader(&m_destination, tileIndex);
    const T* current = static_cast<const T*>(reader.data());
    for (int y = part.y0; y < part.y1; ++y)
        for (int x = part.x0; x < part.x1; ++x) {
            // Index within the tile's rows of 64: pixel (70, 65) gives (1 << 6) | 6 = 70.
            const int element = ((y & 63) << 6) | (x & 63);
            int f;
            // In a uniform tile, a pixel off the tile's edge has all nine neighbours inside it, so
            // the mean is the tile's value.
            const bool inner = x > valid.x0 && x < valid.x1 - 1 && y > valid.y0 && y < valid.y1 - 1;
            if (sourceUniform && inner) {
                f = sourceValue;
            } else {
                int sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (window.contains(x + dx, y + dy)) {
                            sum += map[(y + dy - valid.y0 + 1) * kWindow + (x + dx - valid.x0 + 1)];
                            ++n;
                        }
                // One 255 mark among nine pixels gives (255 + 4) / 9 = 28; in an image corner,
                // with four pixels, it gives (255 + 2) / 4 = 64.
                f = n == 9 ? (sum + 4) / 9 : (sum + n / 2) / n;
            }
            const int d = current[element];
            // With f = 28, Add lifts 0 to 28 but leaves 100, and Subtract lowers 255 to 227 but
            // leaves 200. Repeating the same map therefore changes nothing more.
            change[element] = m_subtract ? d > 255 - f : d < f;
            if (change[element]) {
                target[element] = T(m_subtract ? 255 - f : f);
                any = true;
            }
        }
    // The reader lets go of the tile before a writer opens the same one.
    reader.switchTo(-1);
    if (!any)
        return;
    DataChannel::TileReadWrite writer(&m_destination, tileIndex);
    T* out = static_cast<T*>(writer.data());
    for (int y = part.y0; y < part.y1; ++y)
        for (int x = part.x0; x < part.x1; ++x) {
            const int element = ((y & 63) << 6) | (x & 63);
            if (change[element])
                out[element] = target[element];
        }
}

// The templates are defined in this source file, so another pixel type needs its own instantiation
// here, and the 255 limits assume 8 bits.
template class ApplySelect_PP<unsigned char>;

} // namespace Nurvo
