/*
 * Declares the node for layers with pixels of their own: one base class has all the behaviour, and
 * a template gives each kind its own type by a number passed to the constructor.
 */
#pragma once

#include "document/scenegraph/BaseNodeSG.h"

namespace Nurvo::Document::Detail {

// The node of every layer that carries its own pixels in its RasterPlane.
class cBaseRasterLayerSG : public cBaseNodeSG
{
public:
    cBaseRasterLayerSG(int kindNumber, unsigned layerId, unsigned parentId);

    void InitCache(const DataStorage::PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                   cBaseNodeSG* old, const PointT<int>& shift) override;
    void CollectDirty(DataStorage::ChannelsDirty& parentDirty, bool parentVisible) override;
    void Compose(DataStorage::PyramidLevelPP& target, const DataStorage::ChannelsDirty& dirty, RectT<int>& bounds,
                 volatile int& stop, BufferMgr& buffers) override;

    // Hides the base class's RestoreDirty, which is called with a further argument; InitCache
    // calls this one once the old cache has been taken over.
    int RestoreDirty(cBaseNodeSG* old);

private:
};

// The kinds differ only in their number.
template <int Kind>
class tRasterKindSG final : public cBaseRasterLayerSG
{
public:
    tRasterKindSG(unsigned layerId, unsigned parentId) : cBaseRasterLayerSG(Kind, layerId, parentId) {}
};

using cRasterLayerSG = tRasterKindSG<3>;
using cArtisticLayerSG = tRasterKindSG<4>;
using cTextLayerSG = tRasterKindSG<5>;
using cShapesLayerSG = tRasterKindSG<6>;

} // namespace Nurvo::Document::Detail
