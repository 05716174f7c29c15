#pragma once

#include <vector>

// How the viewport draws a source and where it orders it, and where a connect call puts a new
// item relative to an anchor.
namespace Nurvo::DataView {

enum DrawEffect : int {
    MainPlane = 0,     // the base image over the transparency chessboard
    Protected = 1,     // protected-area pattern where the tile alpha is set
    Overlay = 2,       // colours over what lies below, alpha times opacity
    Direct = 3,        // tile alpha as opaque grey
    Direct3Map = 4,    // alpha 0 black, 1 white, between dark grey
    Mask = 5,          // mask colour weighted by 1 - alpha
    InvertedMask = 6,  // mask colour weighted by alpha
    TopOverlay = 7,    // as Overlay, ordered above the direct and mask group
    Ants = 8,          // selection outline with marching ants
    Contrast = 9,      // pixels below inverted where the tile alpha is set
};

} // namespace Nurvo::DataView

namespace Nurvo::GPU {

enum eInsertMode : int {
    InsertBelow = 0, // just under the anchor, or at the bottom of the item's group
    InsertAbove = 1, // just over the anchor, or at the top of the item's group
};

// Sources are kept sorted by this: the direct and mask effects (3 to 6) share one group.
constexpr int OrderingGroup(DataView::DrawEffect effect)
{
    return effect >= DataView::Direct && effect <= DataView::InvertedMask ? int(DataView::Direct) : int(effect);
}

// The index at which an item of ordering key `key` enters a list whose keys are `keys` (sorted,
// painted first to last). `anchor` is the anchor's index in the list, or -1 for none; an anchor of
// another key is dropped and the item goes to the end of its group nearest the anchor.
int InsertIndex(const std::vector<int>& keys, int key, eInsertMode mode, int anchor);

} // namespace Nurvo::GPU
