#pragma once

#include "base/Geometry.h"

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
}

namespace Nurvo::Document::FileFormat {

// Composes the colour channels (and Mask, Selection, Extra when present) of a plane over white
// by its Alpha channel, tile by tile: c * a + (1 - a) in the sample type's full scale, integer
// types with truncating division. A tile whose alpha is uniformly full is skipped and its colour
// tiles stay shared; a uniform alpha tile is applied without per-pixel tests. Instances for
// unsigned char, unsigned short, float and double (TilePPApplyAlpha.cpp).
template <class T>
class tilePP_applyAlpha
{
public:
    // Stops after the tile in hand once the progress record is cancelled.
    static void run(DataStorage::PixelPlane& plane, const Detail::RectT<int>& rect, DataStorage::ProgressData* progress);
};

extern template class tilePP_applyAlpha<unsigned char>;
extern template class tilePP_applyAlpha<unsigned short>;
extern template class tilePP_applyAlpha<float>;
extern template class tilePP_applyAlpha<double>;

} // namespace Nurvo::Document::FileFormat
