/*
 * Keeps one pyramid's display settings and brings its texture grid in line with the view. Prepare
 * gathers the view, level, palette and bounds, has LayoutVirtualFrame compute the frame and passes
 * the result to the grid. CanPaint and TilesToPaint then answer from the screen rectangle and the
 * nodes it left, so they are meaningful only after Prepare.
 */
#include "gpu/viewport/VirtualImageGrid.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "gpu/viewport/ViewTransform.h"

#include <QtGlobal>

#include <cmath>

namespace Nurvo::GPU {

namespace {

// Starts with the colour and special channels of level 0, or an empty set when there is no level
// to ask. It runs once, at construction; later changes come through SetChannelsFilter.
DataStorage::ChannelSet InitialChannels(const DataStorage::DataPyramid* pyramid)
{
    if (!pyramid || pyramid->levelCount() == 0)
        return {};
    return pyramid->level(0).channelSet(DataStorage::FilterColor | DataStorage::FilterSpecial);
}

} // namespace

VirtualImageGrid::VirtualImageGrid(const Pyramid* pyramid, const PointT<double>& baseOffset,
                                   DataView::DrawEffect effect, float opacity)
    : m_pyramid(pyramid)
    , m_channels(InitialChannels(pyramid))
    , m_baseOffset(baseOffset)
    , m_effect(effect)
    , m_opacity(opacity)
{
    EnforceOffsetRule();
}

void VirtualImageGrid::SetBaseOffset(const PointT<double>& offset)
{
    m_baseOffset = offset;
    EnforceOffsetRule();
}

void VirtualImageGrid::SetDrawEffect(DataView::DrawEffect effect)
{
    m_effect = effect;
    EnforceOffsetRule();
}

// The main plane defines the image's coordinates, so it cannot be displaced.
void VirtualImageGrid::EnforceOffsetRule()
{
    if (m_effect != DataView::MainPlane)
        return;
    // Rounding residue up to 1e-6 on each axis is tolerated and kept.
    if (std::fabs(m_baseOffset.x) <= 1e-6 && std::fabs(m_baseOffset.y) <= 1e-6)
        return;
    qCritical("At base image, offset not allowed\n");
    m_baseOffset = {};
}

bool VirtualImageGrid::Prepare(const ViewTransform& view, const SmartPtr<CMM::cProfile>& monitor,
                               tRegion<int>& dirty, const RectT<int>& bounds, bool& waiting)
{
    waiting = false;
    // Cleared before the first early return, so CanPaint cannot answer from the previous frame's
    // rectangle when this one shows nothing.
    m_screen = {};
    if (!m_visible || !m_pyramid || m_pyramid->levelCount() == 0)
        return false;

    sVirtualFrameInput in;
    in.view = view.ImageViewRect(m_baseOffset, m_pyramid->level(0).size(), true);
    if (in.view.isEmpty())
        return false;
    // This is where a changed channel set or monitor profile reaches the grid, so it runs in each
    // frame with a visible view, before tiles are updated.
    if (!m_grid.InitCache(m_pyramid, m_channels, monitor))
        return false;

    // Goes in as the full image zoom; the layout reads the same field as the scale left over at
    // the chosen level.
    in.remainingZoom = view.ImageZoom();
    in.level = m_pyramid->GetLevelForScale(in.remainingZoom);
    // Guards the level access below, which uses the index directly.
    if (in.level < 0 || in.level >= m_pyramid->levelCount())
        return false;
    in.levelSize = m_pyramid->level(in.level).size();
    in.imageScale = view.ImageScale();
    // The screen position of image point (0, 0), base offset included, becomes the translation of
    // the layout's transform.
    in.origin = view.Image2Viewport(PointT<double>(0, 0), m_baseOffset);
    in.displayFlags = m_pyramid->averaging();
    const auto& palette = m_pyramid->palette();
    // No palette counts as smooth; a palette with flag 0 forces nearest filtering when the image
    // is shrunk.
    in.paletteSmooth = !palette || palette->flag() != 0;
    in.bounds = bounds;

    sVirtualFrame frame;
    if (!LayoutVirtualFrame(in, frame))
        return false;

    // Nonzero means that tiles still wait. The update precedes AddDirtyBackground so that the
    // dirty areas are taken from the new layout.
    waiting = m_grid.UpdateTextures(frame.tiles, in.level, frame.levelScale, frame.transform, frame.minFilter,
                                    frame.magFilter, m_effect != DataView::MainPlane) != 0;
    m_screen = frame.screen;
    m_grid.AddDirtyBackground(dirty, bounds);
    return true;
}

bool VirtualImageGrid::CanPaint(const tRegion<int>& region) const
{
    return m_visible && region.intersects(m_screen);
}

std::vector<cTextureGrid::sNodeInfo*> VirtualImageGrid::TilesToPaint(const tRegion<int>& region,
                                                                     PointT<float>& origin)
{
    std::vector<cTextureGrid::sNodeInfo*> tiles;
    MatrixDynamic<cTextureGrid::sNodeInfo>& nodes = m_grid.Nodes();
    // Taken from the first node even if that node is skipped below, so the pattern's anchor does
    // not depend on the region being painted.
    origin = nodes.Count() > 0 ? nodes[0].corners[0] : PointT<float>();
    for (int i = 0; i < nodes.Count(); ++i) {
        cTextureGrid::sNodeInfo& node = nodes[i];
        // A tile still waiting for its upload is left out here and gets its turn in a later frame.
        if (!(node.flags & cTextureGrid::sNodeInfo::Filled) || !node.texture || !node.texture->HasObject()
            || !region.intersects(node.bounds))
            continue;
        node.flags |= cTextureGrid::sNodeInfo::Drawn;
        // Points into the grid's own nodes, so the list should be used up before the next Prepare.
        tiles.push_back(&node);
    }
    return tiles;
}

} // namespace Nurvo::GPU
