#pragma once

#include "document/scenegraph/BaseNodeSG.h"

namespace Nurvo::Document {

class Adjustment;

namespace Detail {

// The node of an adjustment layer: it adjusts what the layers below have composed and blends
// the result back through the layer's mask, mode, opacity and blend-if ranges.
class cAdjustLayerSG final : public cBaseNodeSG
{
public:
    cAdjustLayerSG(unsigned layerId, unsigned parentId);
    ~cAdjustLayerSG() override;

    void InitCache(const DataStorage::PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                   cBaseNodeSG* old, const PointT<int>& shift) override;
    void CollectDirty(DataStorage::ChannelsDirty& parentDirty, bool parentVisible) override;
    void SwapWithOld(cBaseNodeSG* old) override;
    void Compose(DataStorage::PyramidLevelPP& target, const DataStorage::ChannelsDirty& dirty, RectT<int>& bounds,
                 volatile int& stop, BufferMgr& buffers) override;

    shared_ptr<Adjustment> adjustment;
    // The working copy in the format the adjustment asks for, when that differs from the cache's.
    DataStorage::PyramidPP originCache;
    // The adjustment's own scratch planes, kept with the node across validations.
    BufferMgr adjustBuffers;

private:
    // Runs the adjustment over d of a cache level, through the origin cache when it works in
    // another format; d gains what that recomputes. False when stopped.
    bool adjust(int level, DataStorage::PixelPlane& plane, DataStorage::ChannelsDirty& d, volatile int& stop);
};

} // namespace Detail
} // namespace Nurvo::Document
