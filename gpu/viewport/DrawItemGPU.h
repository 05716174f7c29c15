#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "services/settings/NotCopyable.h"

namespace Nurvo::GPU {

class ClipperItem;
class FastViewport;

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::tRegion;

// Anything the fast viewport paints. The viewport calls the operations once per frame in list
// order, always on the GUI thread; Paint and Cleanup run with the viewport's context current.
// Items never keep a pointer to the viewport: it is handed to every call that needs it.
class DrawItemGPU : private Nurvo::NotCopyable
{
public:
    DrawItemGPU() = default;
    virtual ~DrawItemGPU();

    // Adds to `dirty` the screen rectangles that must be redrawn for the item in this frame; true
    // when the item takes part in the frame. `bounds` is where it may appear on screen. An item
    // that still animates increments `animationRequests` once per frame.
    virtual bool AddDirtyBackgroundGPU(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& bounds,
                                       bool animationTick, int& animationRequests) = 0;
    // Asked again just before painting with the frame's whole dirty region; false skips the item.
    virtual bool CanPaintGPU(const tRegion<int>& region) const = 0;
    virtual void PaintGPU(FastViewport* viewport, const tRegion<int>& region) = 0;
    // True while the item holds GL objects; decides whether a lone disconnect makes the context
    // current to free them.
    virtual bool IsResourcesGPU() const = 0;
    // Frees the item's GL objects; the item stays usable and makes them again when next painted.
    virtual void CleanupGPU(FastViewport* viewport) = 0;
    // The shape the item's drawing is confined to (or kept out of); none by default.
    virtual GPU::ClipperItem* ClipperItem() const;
};

} // namespace Nurvo::GPU
