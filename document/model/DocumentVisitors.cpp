/*
 * Gathers the ids in use and the ancestors of a layer while walking the layer tree.
 */
#include "document/model/DocumentVisitors.h"

#include "document/model/LayerGroup.h"

#include <algorithm>

namespace Nurvo::Document {

void FnMakeLayerId::VisitAnyLayer(const Layer* layer)
{
    if (layer->Id() != 0)
        ids.push_back(layer->Id());
}

unsigned int SmallestFreeId(std::vector<unsigned int>& ids)
{
    std::sort(ids.begin(), ids.end());
    unsigned int candidate = 1;
    for (unsigned int id : ids) {
        // After sorting, a larger id proves a gap: {1, 2, 2, 5} gives 3, the repeated 2 being
        // passed over.
        if (id > candidate)
            break;
        if (id == candidate)
            ++candidate;
    }
    return candidate;
}

namespace Helpers {

void GetParentsToLayerVisitor::VisitLayerGroup(const LayerGroup* group)
{
    // Tested before the id, so the group matched here is not listed.
    if (stop)
        parents.push_back(group);
    else if (group->Id() == m_id)
        stop = true;
}

void GetParentsToLayerVisitor::VisitAnyLayer(const Layer* layer)
{
    if (layer->Id() == m_id)
        stop = true;
}

} // namespace Helpers
} // namespace Nurvo::Document
