#pragma once

#include "base/Geometry.h"

namespace Nurvo {

namespace DataStorage {
class DataChannel;
}

// Merges a stroke map into a selection with a one-pixel soft edge. For each destination pixel
// f is the rounded mean of the map's 3 x 3 neighbourhood, (sum + 4) / 9, counting only pixels
// inside the image at its border ((sum + n / 2) / n). Add raises the destination to f where it
// is lower; Subtract lowers it to 255 - f where it is higher. So one stroke only adds or only
// removes. Tiles are settled whole where the result cannot depend on single pixels: a map tile
// of 0 with no mark bordering it, a destination tile already at the goal (255 Add, 0
// Subtract), and a uniform destination tile whose map tile and bordering map pixels are all
// 255.
//
// Source and destination are 8-bit channels of one size; the destination is written from the
// calling thread only.
template <class T>
class ApplySelect_PP
{
public:
    ApplySelect_PP(const DataStorage::DataChannel& source, DataStorage::DataChannel& destination, bool subtract);

    // Merges the pixels of rect, clipped to the image.
    void iterateByTiles(const ::Nurvo::Detail::RectT<int>& rect);

private:
    // True when the map holds `value` over the tile and every image pixel bordering it.
    bool neighbourhoodIs(int tileIndex, T value) const;
    void mergeTile(int tileIndex, const ::Nurvo::Detail::RectT<int>& part, bool sourceUniform, T sourceValue);

    const DataStorage::DataChannel& m_source;
    DataStorage::DataChannel& m_destination;
    bool m_subtract;
};

extern template class ApplySelect_PP<unsigned char>;

} // namespace Nurvo
