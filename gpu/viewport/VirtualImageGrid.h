#pragma once

#include "datastorage/pixel/ChannelSet.h"
#include "gpu/gl/TextureGrid.h"
#include "gpu/viewport/DrawEffect.h"
#include "gpu/viewport/VirtualImageFrame.h"

#include <vector>

namespace Nurvo::GPU {

class ViewTransform;

// One connected pyramid as a viewport shows it with an image draw effect: where and how it is
// drawn, and its texture grid kept to the level and tiles that the view needs. The viewport's
// image item forwards to it, handing in the view and the monitor profile of each frame.
class VirtualImageGrid
{
public:
    using Pyramid = DataStorage::DataPyramid;

    VirtualImageGrid(const Pyramid* pyramid, const PointT<double>& baseOffset, DataView::DrawEffect effect,
                     float opacity);

    const Pyramid* Object() const { return m_pyramid; }
    PointT<double> BaseOffset() const { return m_baseOffset; }
    void SetBaseOffset(const PointT<double>& offset);
    DataView::DrawEffect DrawEffect() const { return m_effect; }
    void SetDrawEffect(DataView::DrawEffect effect);
    float Opacity() const { return m_opacity; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    DataStorage::ChannelSet ChannelsFilter() const { return m_channels; }
    void SetChannelsFilter(const DataStorage::ChannelSet& channels) { m_channels = channels; }

    bool DirectCopy() const { return m_grid.DirectCopy(); }
    void MarkFullDirty(int transaction) { m_grid.MarkFullDirty(transaction); }
    void MarkPartialDirty(int transaction) { m_grid.MarkPartialDirty(transaction); }
    bool IsResourcesGPU() const { return m_grid.IsResourcesGPU(); }
    void CleanupGPU() { m_grid.CleanupGPU(); }

    // Lays the grid over the visible tiles of the level that suits the zoom, uploads what the
    // budget allows and adds the grid's dirty screen areas. True when the item takes part in the
    // frame; `waiting` tells whether tiles still wait for upload (the caller asks for another
    // frame). Needs the viewport's context current.
    bool Prepare(const ViewTransform& view, const SmartPtr<CMM::cProfile>& monitor, tRegion<int>& dirty,
                 const RectT<int>& bounds, bool& waiting);
    bool CanPaint(const tRegion<int>& region) const;
    // The nodes to draw for `region` in grid order (filled, with a texture object, meeting the
    // region), each marked drawn; `origin` is the first point of the first node's quad, where the
    // pattern of two-unit passes is anchored.
    std::vector<cTextureGrid::sNodeInfo*> TilesToPaint(const tRegion<int>& region, PointT<float>& origin);

    const RectT<int>& ScreenRect() const { return m_screen; }
    eTexFormat TextureFmt() const { return m_grid.TextureFmt(); }
    cTextureGrid& Grid() { return m_grid; }

private:
    void EnforceOffsetRule();

    const Pyramid* m_pyramid;
    DataStorage::ChannelSet m_channels;
    PointT<double> m_baseOffset;
    DataView::DrawEffect m_effect;
    float m_opacity;
    cTextureGrid m_grid;
    bool m_visible = true;
    RectT<int> m_screen;
};

} // namespace Nurvo::GPU
