#pragma once

#include "document/model/ActiveLayers.h"
#include "document/model/BaseScriptablePtr.h"

#include <QString>

#include <vector>

namespace Nurvo::Document {

class DocumentData;
class MetaData;

// One named document state: the snapshot (may be null) and the name of the step that made it.
struct SnapshotInfo
{
    shared_ptr<DocumentData> document;
    QString name;

    // The snapshot's active layers, or an empty set when there is no snapshot.
    const Nurvo::Document::ActiveLayers& ActiveLayers() const;
    // Writes into the held snapshot without copying it: for readers building a snapshot nobody
    // else holds yet.
    void SetActiveLayers(const Nurvo::Document::ActiveLayers& layers) const;
};

// A set of states as readers return them and the undo history takes them; a negative current
// index means the last entry.
struct snapshots_t
{
    std::vector<SnapshotInfo> list;
    int current = -1;
    // Metadata of the whole history rather than of one state (the layered document keeps it).
    shared_ptr<MetaData> documentMetaData;

    // Releases the entries from the last to the first.
    void clear();
};

} // namespace Nurvo::Document
