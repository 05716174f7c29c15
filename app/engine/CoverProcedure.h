#pragma once

#include "app/engine/EngineForward_p.h"
#include "base/Geometry.h"

namespace Nurvo {

namespace CMM {
class cProcessing;
}
namespace DataStorage {
class DataChannel;
class PixelFormat;
} // namespace DataStorage

struct s_palvorineOpt;

// Everything one covering reads; all of it belongs to the caller and outlives the call.
struct CoverRequest
{
    const s_palvorineOpt* options = nullptr;
    const DataStorage::PixelPlane* source = nullptr;  // the loaded image at full size
    const DataStorage::PixelPlane* layer = nullptr;   // the plane the cover is blended onto
    const DataStorage::DataChannel* mask = nullptr;   // 8-bit, the document's size
    const DataStorage::PixelPlane* texture = nullptr; // unused in colour mode
    Detail::RectT<int> maskBounds;                    // non-empty, inside the document
    const DataStorage::PixelFormat* sourceFormat = nullptr;
    const DataStorage::PixelFormat* workFormat = nullptr;    // 8-bit B, G, R
    const DataStorage::PixelFormat* textureFormat = nullptr; // 8-bit B, G, R, A
    const CMM::cProcessing* toWork = nullptr;   // null: plain reads in the work format
    const CMM::cProcessing* fromWork = nullptr;
    // Threads of each stage; above 1 the cover and the relief are also made side by side.
    // The bytes do not depend on it.
    int threads = 1;
};

// Covers the selection's bounding box: prepares the cover (the texture scaled and grown, or the
// plain colour), bends it over the relief read from the source's brightness, shades it with
// the source's luminance and blends it into the layer through the mask. `result` becomes a
// shared copy of the layer with the covered pixels written in; only pixels whose mask is above
// 0 are written, so every other pixel keeps the layer's bytes whatever its format and profile.
//
// Polls the cancel flag and steps `progress` (may be null) throughout, in an isolation of its
// own. False when cancelled or when a stage refuses; `result` is then untouched. Allocation
// failures throw std::bad_alloc, also from the worker threads of the stages.
bool coverSelection(const CoverRequest& request, DataStorage::PixelPlane& result,
                    DataStorage::ProgressData* progress);

} // namespace Nurvo
