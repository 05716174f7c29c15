#pragma once

#include "gpu/gl/GPUTypes.h"
#include "gpu/gl/TextureGrid.h"
#include "gpu/viewport/DrawEffect.h"

namespace Nurvo::GPU {

class FastViewport;

// The viewport pass that draws an image with a draw effect: whether its begin call accepted,
// and its tile and end calls. An effect without an image pass gives a refused pass.
struct sImagePass
{
    using TileCall = void (FastViewport::*)(const PointT<float>*, const PointT<float>&, const SizeT<int>&,
                                            const cTexture2D&);
    using EndCall = void (FastViewport::*)();
    bool ok = false;
    TileCall tile = nullptr;
    EndCall end = nullptr;
};

sImagePass BeginImagePass(FastViewport& viewport, DataView::DrawEffect effect, float opacity, eTexFormat format);

// The grid's filled tiles that meet `region`, marked drawn; `origin` is the screen point of the
// grid's first node.
std::vector<cTextureGrid::sNodeInfo*> GridTilesToPaint(cTextureGrid& grid, const tRegion<int>& region,
                                                       PointT<float>& origin);

} // namespace Nurvo::GPU
