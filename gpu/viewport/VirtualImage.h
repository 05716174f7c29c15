/*
 * Implements the viewport's item interface by forwarding to a VirtualImageGrid held by value, so
 * placement, effect, opacity, visibility and channels exist once, in the grid. CanPaintGPU and
 * PaintGPU work from the layout that the last AddDirtyBackgroundGPU left there.
 */
#pragma once

#include "gpu/viewport/DrawItemWO.h"
#include "gpu/viewport/VirtualImageGrid.h"

namespace Nurvo::GPU {

// The viewport's item for a connected pyramid shown with an image draw effect (all but Ants):
// the grid of the level that suits the zoom, drawn with the effect's pass.
class VirtualImage : public DrawItemWO
{
public:
    // The viewport is not kept.
    VirtualImage(FastViewport* viewport, const DataStorage::DataPyramid* pyramid, const PointT<double>& baseOffset,
                 DataView::DrawEffect effect, float opacity);
    ~VirtualImage() override;

    // Returns whether the item takes part in the frame. The animation tick and the request counter
    // are not used; waiting tiles ask for a repaint instead.
    bool AddDirtyBackgroundGPU(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& bounds,
                               bool animationTick, int& animationRequests) override;
    // Visibility is tested here and not in PaintGPU, so ask this before painting.
    bool CanPaintGPU(const tRegion<int>& region) const override { return m_grid.CanPaint(region); }
    void PaintGPU(FastViewport* viewport, const tRegion<int>& region) override;
    bool IsResourcesGPU() const override { return m_grid.IsResourcesGPU(); }
    void CleanupGPU(FastViewport* viewport) override;

    const QObject* Object() const override;
    PointT<double> BaseOffset() const override { return m_grid.BaseOffset(); }
    // With the MainPlane effect a displaced offset is reset to zero, so BaseOffset can differ from
    // what was passed in.
    void SetBaseOffset(const PointT<double>& offset) override { m_grid.SetBaseOffset(offset); }
    DataView::DrawEffect DrawEffect() const override { return m_grid.DrawEffect(); }
    // Changing to MainPlane drops an offset set earlier, and changing back does not restore it.
    void SetDrawEffect(DataView::DrawEffect effect) override { m_grid.SetDrawEffect(effect); }
    float Opacity() const override { return m_grid.Opacity(); }
    void SetOpacity(float opacity) override { m_grid.SetOpacity(opacity); }
    bool IsVisible() const override { return m_grid.IsVisible(); }
    void SetVisible(bool visible) override { m_grid.SetVisible(visible); }
    DataStorage::ChannelSet ChannelsFilter() const override { return m_grid.ChannelsFilter(); }
    // Only stored here; the grid's cache receives the channels at the next AddDirtyBackgroundGPU.
    void SetChannelsFilter(const DataStorage::ChannelSet& channels) override { m_grid.SetChannelsFilter(channels); }
    bool DirectCopy() const override { return m_grid.DirectCopy(); }
    void MarkFullDirty(int transaction) override { m_grid.MarkFullDirty(transaction); }
    void MarkPartialDirty(int transaction) override { m_grid.MarkPartialDirty(transaction); }

    VirtualImageGrid& Grid() { return m_grid; }

private:
    // Keeps the pyramid as a raw pointer and reads it while preparing a frame, so the pyramid has
    // to outlive that use.
    VirtualImageGrid m_grid;
};

} // namespace Nurvo::GPU
