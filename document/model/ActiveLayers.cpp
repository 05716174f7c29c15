/*
 * Resets, searches and compares the list of active layers; order counts in the comparison, so ids
 * {1, 2} and {2, 1} differ.
 */
#include "document/model/ActiveLayers.h"

#include <algorithm>

namespace Nurvo::Document {

void ActiveLayers::Clear()
{
    ids.clear();
    extra.clear();
    activePart = 0;
    flag = false;
}

bool ActiveLayers::ExistLayer(unsigned int id) const
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool ActiveLayers::operator==(const ActiveLayers& other) const
{
    return activePart == other.activePart && ids == other.ids && flag == other.flag && extra == other.extra;
}

void ActiveLayers::SetSingleActiveLayer(unsigned int id)
{
    // Clearing first also resets activePart, flag and extra.
    Clear();
    if (id != 0)
        ids.push_back(id);
}

} // namespace Nurvo::Document
