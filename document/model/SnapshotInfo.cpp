/*
 * Reads and sets the active layers of a snapshot that may be absent, and empties a set of states.
 */
#include "document/model/SnapshotInfo.h"

#include "document/model/DocumentData.h"

namespace Nurvo::Document {

const Nurvo::Document::ActiveLayers& SnapshotInfo::ActiveLayers() const
{
    static const Nurvo::Document::ActiveLayers s_none;
    return document ? document->GetActiveLayers() : s_none;
}

void SnapshotInfo::SetActiveLayers(const Nurvo::Document::ActiveLayers& layers) const
{
    if (document)
        document.get()->SetActiveLayers(layers);
}

void snapshots_t::clear()
{
    // std::vector::clear does not fix the order of destruction; popping does, last entry first.
    while (!list.empty())
        list.pop_back();
    current = -1;
}

} // namespace Nurvo::Document
