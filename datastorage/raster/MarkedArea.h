#pragma once

#include "base/Geometry.h"

#include <vector>

namespace Nurvo::DataStorage {

class DataChannel;

// One 4-connected area found by markAreas.
struct MarkedArea
{
    // A pixel is in when its sample equals the value (ValueEqual) or differs from it
    // (ValueNotEqual); any mode other than 1 acts as ValueEqual.
    enum ValueMode : int { ValueEqual = 0, ValueNotEqual = 1 };
    // Bits: StatRect keeps rect as the true bounding box (else it is the rectangle of the area's
    // first pixel or first uniform tile); StatTiles fills tiles.
    enum StatMode : int { StatRect = 1, StatTiles = 2 };

    int label = 0;
    ::Nurvo::Detail::RectT<int> rect;
    std::vector<int> tiles; // ascending tile indices holding pixels of the area
    int pixelCount = 0;
};

// Labels the 4-connected areas of the 8-bit channel `source` whose pixels pass the value test.
// `labels` receives a channel of the source's size with 4-byte elements, each the label of its
// pixel's area or 0; `areas` one record per area in ascending label order (labels are the
// smallest given to each area and need not be consecutive). Uniform tiles are labelled whole.
// Returns true; a source that is not 8-bit yields no areas and an all-zero label channel.
bool markAreas(DataChannel& labels, std::vector<MarkedArea>& areas, const DataChannel* source, int value,
               MarkedArea::ValueMode valueMode, MarkedArea::StatMode statMode);

} // namespace Nurvo::DataStorage
