/*
 * Turns a draw effect into the viewport's begin, tile and end calls, and picks the grid tiles such
 * a pass can draw. The begin call runs inside BeginImagePass, so on success the GL state is
 * already set and the caller owes the end call after its tiles. A refused begin has changed no
 * state, so its tile and end calls must be skipped even where the pointers are set.
 */
#include "gpu/viewport/ImagePass.h"

#include "gpu/viewport/FastViewport.h"

namespace Nurvo::GPU {

sImagePass BeginImagePass(FastViewport& v, DataView::DrawEffect effect, float opacity, eTexFormat format)
{
    using namespace DataView;
    using F = FastViewport;
    switch (effect) {
    case MainPlane: return {v.Draw_MainPlane_Beg(), &F::Draw_MainPlane, &F::Draw_MainPlane_End};
    case Protected: return {v.Draw_Protected_Beg(opacity), &F::Draw_Protected, &F::Draw_Protected_End};
    case Overlay:
    case TopOverlay: return {v.Draw_Overlay_Beg(opacity, format), &F::Draw_Overlay, &F::Draw_Overlay_End};
    case Direct: return {v.Draw_Direct_Beg(), &F::Draw_Direct, &F::Draw_Direct_End};
    case Direct3Map: return {v.Draw_Direct3Map_Beg(), &F::Draw_Direct3Map, &F::Draw_Direct3Map_End};
    case Mask: return {v.Draw_Mask_Beg(false), &F::Draw_Mask, &F::Draw_Mask_End};
    // Ants shares the inverted mask pass: the mask colour is weighted by the tile alpha, and
    // opacity is not used.
    case InvertedMask:
    case Ants: return {v.Draw_Mask_Beg(true), &F::Draw_Mask, &F::Draw_Mask_End};
    case Contrast: return {v.Draw_Contrast_Beg(), &F::Draw_Contrast, &F::Draw_Contrast_End};
    }
    return {};
}

std::vector<cTextureGrid::sNodeInfo*> GridTilesToPaint(cTextureGrid& grid, const tRegion<int>& region,
                                                       PointT<float>& origin)
{
    std::vector<cTextureGrid::sNodeInfo*> tiles;
    MatrixDynamic<cTextureGrid::sNodeInfo>& nodes = grid.Nodes();
    // Taken from node 0 even if that node is not painted, so the pattern stays put whichever tiles
    // are drawn.
    origin = nodes.Count() > 0 ? nodes[0].corners[0] : PointT<float>();
    for (int i = 0; i < nodes.Count(); ++i) {
        cTextureGrid::sNodeInfo& node = nodes[i];
        if (!(node.flags & cTextureGrid::sNodeInfo::Filled) || !node.texture || !node.texture->HasObject()
            || !region.intersects(node.bounds))
            continue;
        node.flags |= cTextureGrid::sNodeInfo::Drawn;
        tiles.push_back(&node);
    }
    return tiles;
}

} // namespace Nurvo::GPU
