/*
 * Ties the texture grid to the viewport's frames. AddDirtyBackgroundGPU lays the grid out for the
 * current view, and PaintGPU draws the tiles from that layout between the begin and the end of the
 * effect's pass, so preparation has to come first.
 */
#include "gpu/viewport/VirtualImage.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/ImagePass.h"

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

void VirtualImage::PaintGPU(FastViewport* viewport, const tRegion<int>& region)
{
    const int effect = int(m_grid.DrawEffect());
    // Values outside 0 to 9 leave before a pass is begun, so there is nothing to end.
    if (effect < 0 || effect > 9)
        return;
    const sImagePass pass = BeginImagePass(*viewport, DataView::DrawEffect(effect), m_grid.Opacity(), m_grid.TextureFmt());
    if (!pass.ok)
        return;
    PointT<float> origin;
    // The tiles share one origin, so a pattern anchored there runs on across tile borders instead
    // of restarting in each tile.
    for (cTextureGrid::sNodeInfo* node : m_grid.TilesToPaint(region, origin))
        (viewport->*pass.tile)(node->corners, origin, node->dataSize, *node->texture);
    (viewport->*pass.end)();
}

} // namespace Nurvo::GPU
