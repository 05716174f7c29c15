/*
 * Fits cVectorSelection into the viewport's draw item interface. The Mark methods drop the traced
 * outline; the next AddDirtyBackgroundGPU traces and places it again and updates m_notReady, which
 * CanPaintGPU reads before PaintGPU draws. Effect and opacity are fixed, so their setters do
 * nothing.
 */
#pragma once

#include "datastorage/pixel/ChannelSet.h"
#include "gpu/decorations/VectorSelection.h"
#include "gpu/viewport/DrawItemWO.h"

namespace Nurvo::DataStorage {
class DataPyramid;
}

namespace Nurvo::GPU {

// A source connected with the Ants effect: the outline of its level 0, traced again after each
// change of the pyramid and drawn as marching ants. It holds no GL objects.
class SelectionDI : public DrawItemWO
{
public:
    SelectionDI(FastViewport* viewport, const DataStorage::DataPyramid* pyramid, const PointT<double>& offset);
    ~SelectionDI() override;

    bool AddDirtyBackgroundGPU(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& bounds,
                               bool animationTick, int& animationRequests) override;
    bool CanPaintGPU(const tRegion<int>& region) const override;
    void PaintGPU(FastViewport* viewport, const tRegion<int>& region) override;
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override {}

    const QObject* Object() const override;
    PointT<double> BaseOffset() const override { return m_baseOffset; }
    void SetBaseOffset(const PointT<double>& offset) override { m_baseOffset = offset; }
    DataView::DrawEffect DrawEffect() const override { return DataView::Ants; }
    void SetDrawEffect(DataView::DrawEffect) override {}
    float Opacity() const override { return 1.0f; }
    void SetOpacity(float) override {}
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    DataStorage::ChannelSet ChannelsFilter() const override { return m_channels; }
    // Kept for the getter; the outline picks its channel in cVectorSelection::Init, so a change
    // here causes no new trace.
    void SetChannelsFilter(const DataStorage::ChannelSet& channels) override { m_channels = channels; }
    bool DirectCopy() const override { return true; }
    void MarkFullDirty(int) override { m_outline.MarkFullDirty(); }
    // The transaction does not narrow the work: the whole outline is dropped here as well.
    void MarkPartialDirty(int transaction) override { m_outline.MarkPartialDirty(transaction, m_pyramid); }

    // Source pixels of the traced outlines; empty until traced.
    RectT<double> LocalBounds() const { return m_outline.GroupsBounds(); }
    const cVectorSelection& Outline() const { return m_outline; }

private:
    // Not owned, and read again on later passes, so it must stay valid while the item is in use.
    const DataStorage::DataPyramid* m_pyramid;
    DataStorage::ChannelSet m_channels;
    PointT<double> m_baseOffset;
    bool m_visible = true;
    // Starts true so that nothing is painted before a pass has placed the outline.
    bool m_notReady = true;
    cVectorSelection m_outline;
};

} // namespace Nurvo::GPU
