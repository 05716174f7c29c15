#pragma once

#include <vector>

namespace Nurvo::Document {

// Which layers of a snapshot are active, in the order they were made active, and whether the
// (single) active layer's mask rather than its pixels is being edited. `flag` and `extra` are
// carried, cleared and compared with the rest and have no other use in the model.
struct ActiveLayers
{
    std::vector<unsigned int> ids;
    int activePart = 0;
    bool flag = false;
    std::vector<int> extra;

    void Clear();
    bool ExistLayer(unsigned int id) const;
    bool operator==(const ActiveLayers& other) const;
    bool operator!=(const ActiveLayers& other) const { return !(*this == other); }
    // Only `id` (none for 0), pixels as the target.
    void SetSingleActiveLayer(unsigned int id);
};

} // namespace Nurvo::Document
