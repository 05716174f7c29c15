#pragma once

#include "base/Geometry.h"

namespace Nurvo {

namespace DataStorage {
class DataChannel;
}

// How a finished shape mask meets the document's selection, on the GUI thread at commit time.
// Create modes: 0 New (replace), 1 Include (a + b - ab), 2 Exclude (a(1 - b)), 3 Intersect
// (min(a, b), zero outside the shape). Without a selection every mode acts as New.
struct ShapeCombinePlan
{
    // Nothing to change: the transaction is rolled back (Exclude missing the selection).
    bool rollback = false;
    // The selection's raster keeps its content and the mask is combined into it; otherwise the
    // selection gets a new empty raster and the mask is copied in.
    bool keep = false;
    // Document area to combine (the mask's bounds, cut to the selection for Exclude and
    // Intersect); empty for an Intersect that misses the selection, which empties it.
    ::Nurvo::Detail::RectT<int> bounds;
};

// selectionBounds: the opacity bounds of the active selection in document coordinates, or
// null when the document has no (non-empty) selection.
ShapeCombinePlan PlanShapeCombine(int mode, const ::Nurvo::Detail::RectT<int>* selectionBounds,
                                  const ::Nurvo::Detail::RectT<int>& maskBounds);

// Applies a plan that is not a rollback: raster is the selection's 8-bit raster, whose pixel
// (0, 0) lies at `offset` in the document; oldBounds its opacity bounds before the change in
// raster coordinates (Intersect clears them outside the shape); mask the document-sized shape
// mask. Without keep the raster must be all 0.
void CombineShapeMask(DataStorage::DataChannel& raster, const ::Nurvo::Detail::PointT<int>& offset,
                      const ::Nurvo::Detail::RectT<int>& oldBounds, const DataStorage::DataChannel& mask,
                      const ShapeCombinePlan& plan, int mode);

} // namespace Nurvo
