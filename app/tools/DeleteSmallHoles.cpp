/*
 * Labels the areas of the stroke map that differ from `value`, collects the labels of the small
 * ones and overwrites them in a single fill.
 */
#include "app/tools/DeleteSmallHoles.h"

#include "app/tools/fillByList.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/raster/MarkedArea.h"

#include <set>
#include <vector>

namespace Nurvo {

using Detail::RectT;

bool DeleteSmallHoles(DataStorage::DataChannel& strokeMap, RectT<int>& changed, int value)
{
    DataStorage::DataChannel labels;
    std::vector<DataStorage::MarkedArea> areas;
    DataStorage::markAreas(labels, areas, &strokeMap, value, DataStorage::MarkedArea::ValueNotEqual,
                           DataStorage::MarkedArea::StatRect);
    std::set<int> holes;
    RectT<int> holeBounds;
    // An area of 399 pixels is collected, one of 400 stays open.
    for (const DataStorage::MarkedArea& area : areas)
        if (area.pixelCount < kSmallHoleLimit) {
            holes.insert(area.label);
            holeBounds |= area.rect;
        }
    // Without holes both the map and `changed` stay as they were.
    if (holes.empty())
        return true;
    fillByList<unsigned char>::run(&labels, &strokeMap, kSmallHoleLimit, holes, static_cast<unsigned char>(value),
                                   holeBounds);
    changed |= holeBounds;
    return true;
}

} // namespace Nurvo
