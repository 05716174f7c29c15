/*
 * Feeds the marching ants of one pyramid into the viewport's frames. AddDirtyBackgroundGPU has to
 * come first: it traces the outline if that is due, places it for the current view, adds the area
 * to redraw and counts one more animation request. CanPaintGPU and PaintGPU then rely on what that
 * pass left in m_notReady and m_outline.
 */
#include "gpu/decorations/SelectionDI.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "gpu/viewport/FastViewport.h"

#include <cmath>

namespace Nurvo::GPU {

SelectionDI::SelectionDI(FastViewport*, const DataStorage::DataPyramid* pyramid, const PointT<double>& offset)
    : m_pyramid(pyramid), m_baseOffset(offset)
{
    if (m_pyramid && m_pyramid->levelCount() > 0)
        m_channels = m_pyramid->level(0).channelSet(DataStorage::FilterColor | DataStorage::FilterSpecial);
}

SelectionDI::~SelectionDI() = default;

const QObject* SelectionDI::Object() const
{
    return m_pyramid;
}

bool SelectionDI::AddDirtyBackgroundGPU(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& bounds,
                                        bool animationTick, int& animationRequests)
{
    if (m_visible && m_pyramid && m_pyramid->levelCount() > 0) {
        // Each way out below that adds no area leaves this set, so CanPaintGPU refuses to paint
        // groups placed for an older view.
        m_notReady = true;
        const RectT<double> seen = viewport->ImageViewRect(m_pyramid, true);
        if (!seen.isEmpty() && m_outline.Init(m_pyramid)) {
            RectT<int> visible(int(std::lround(seen.x0)), int(std::lround(seen.y0)), int(std::lround(seen.x1)),
                               int(std::lround(seen.y1)));
            // A view wholly beside the image becomes empty here, and then only pending erasures go
            // out.
            if (!visible.isEmpty())
                visible &= RectT<int>(m_pyramid->level(0).size());
            if (!visible.isEmpty()) {
                const PointT<double> scale = viewport->ImageScale();
                const PointT<double> origin = viewport->Image2Viewport(PointT<double>(0, 0), m_pyramid);
                const tAffineTransform<double> T(scale.x, 0, 0, scale.y, origin.x, origin.y);
                m_outline.Transform(visible, bounds, T);
                if (m_outline.AddDirtyBackground(dirty, bounds, animationTick)) {
                    m_notReady = false;
                    ++animationRequests;
                }
                return true;
            }
        }
    }
    // Areas of a dropped outline still need one redraw, even when the item is hidden or shows
    // nothing.
    return m_outline.AddLastDirtyBackground(dirty, bounds);
}

bool SelectionDI::CanPaintGPU(const tRegion<int>&) const
{
    return m_visible && !m_notReady && m_pyramid && m_pyramid->levelCount() > 0;
}

void SelectionDI::PaintGPU(FastViewport* viewport, const tRegion<int>& region)
{
    m_outline.PaintAnts(viewport, region);
}

} // namespace Nurvo::GPU
