/*
 * Draws an image as a grid of tiles through the viewport's draw passes. AddDirtyBackgroundGPU lets
 * the grid prepare its tiles and add to the dirty region; PaintGPU then picks the pass for the
 * grid's effect and sends it each tile to paint. The grid holds the tiles, effect and opacity, so
 * this class keeps no drawing state of its own.
 */
#include "gpu/VirtualImage.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "gpu/FastViewport.h"

namespace Nurvo::GPU {

VirtualImage::VirtualImage(FastViewport*, const DataStorage::DataPyramid* pyramid, const PointT<double>& baseOffset,
                           DataView::DrawEffect effect, float opacity)
    : m_grid(pyramid, baseOffset, effect, opacity)
{
}

VirtualImage::~VirtualImage() = default;

const QObject* VirtualImage::Object() const
{
    return m_grid.Object();
}

bool VirtualImage::AddDirtyBackgroundGPU(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& bounds,
                                         bool, int&)
{
    bool waiting = false;
    const bool takesPart = m_grid.Prepare(viewport->View(), viewport->MonitorProfile(), dirty, bounds, waiting);
    if (waiting)
        viewport->Repaint(1); // the rest of the tiles come in the following frames
    return takesPart;
}

void VirtualImage::CleanupGPU(FastViewport*)
{
    m_grid.CleanupGPU();
}

namespace {

using TileCall = void (FastViewport::*)(const PointT<float>*, const PointT<float>&, const SizeT<int>&,
                                        const cTexture2D&);
using EndCall = void (FastViewport::*)();

// The pass of each draw effect: whether its begin accepted, the tile and end functions.
struct sPass
{
    bool ok = false;
    TileCall tile = nullptr;
    EndCall end = nullptr;
};

// Calls the effect's begin function while filling the result, so the pass is already open when
// this returns with ok set. TopOverlay shares the Overlay pass, and Ants the inverted mask.
sPass BeginPass(FastViewport& v, DataView::DrawEffect effect, float opacity, eTexFormat format)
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
    case InvertedMask:
    case Ants: return {v.Draw_Mask_Beg(true), &F::Draw_Mask, &F::Draw_Mask_End};
    case Contrast: return {v.Draw_Contrast_Beg(), &F::Draw_Contrast, &F::Draw_Contrast_End};
    }
    // An effect without a case leaves ok false, and PaintGPU draws nothing.
    return {};
}

} // namespace

void VirtualImage::PaintGPU(FastViewport* viewport, const tRegion<int>& region)
{
    const int effect = int(m_grid.DrawEffect());
    if (effect < 0 || effect > 9)
        return;
    const sPass pass = BeginPass(*viewport, DataView::DrawEffect(effect), m_grid.Opacity(), m_grid.TextureFmt());
    // A refused begin is not paired with an end call.
    if (!pass.ok)
        return;
    // The loop evaluates TilesToPaint once, before the first tile, so origin has been through that
    // call when the tiles use it. With no tiles the pass is still ended.
    PointT<float> origin;
    for (cTextureGrid::sNodeInfo* node : m_grid.TilesToPaint(region, origin))
        (viewport->*pass.tile)(node->corners, origin, node->dataSize, *node->texture);
    (viewport->*pass.end)();
}

} // namespace Nurvo::GPU
