#pragma once

#include "document/scenegraph/BaseNodeSG.h"

#include <vector>

namespace Nurvo::Document::Detail {

// The node of a layer group below the root. It composes its children isolated (into its own
// cache, then blended like a layer), pass-through with mask (over a copy of the backdrop, mixed
// back through the mask) or pass-through (straight onto the target).
class cGroupLayerSG : public cBaseNodeSG
{
public:
    cGroupLayerSG(unsigned layerId, unsigned parentId);
    ~cGroupLayerSG() override;

    cBaseNodeSG* LayerNode(unsigned id) override;
    void UpdateInitLayerPtr() override;
    void ReinitLayerPtrs(const DocumentData* doc) override;
    void InitCache(const DataStorage::PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                   cBaseNodeSG* old, const PointT<int>& shift) override;
    void CollectDirty(DataStorage::ChannelsDirty& parentDirty, bool parentVisible) override;
    void ExpandEffectSourceBounds(int level, const RectT<int>& request, RectT<int>& bounds) override;
    void Compose(DataStorage::PyramidLevelPP& target, const DataStorage::ChannelsDirty& dirty, RectT<int>& bounds,
                 volatile int& stop, BufferMgr& buffers) override;

    // Sets up the caches of a node list against the list it replaces: each node takes over the
    // old node of its layer when the kinds agree. True when the order changed (another count,
    // or a node that moved).
    static bool InitChildCaches(std::vector<SmartPtr<cBaseNodeSG>>& children, const DataStorage::PixelFormat& format,
                                const SizeT<int>& size, const ProfilePtr& profile,
                                const std::vector<SmartPtr<cBaseNodeSG>>* oldChildren);

    // Composition order, bottom first.
    std::vector<SmartPtr<cBaseNodeSG>> children;

private:
    bool isolated() const;
    void composeIsolated(DataStorage::PyramidLevelPP& target, const DataStorage::ChannelsDirty& dirty,
                         RectT<int>& bounds, volatile int& stop, BufferMgr& buffers);
    void composeMasked(DataStorage::PyramidLevelPP& target, const DataStorage::ChannelsDirty& dirty,
                       RectT<int>& content, volatile int& stop, BufferMgr& buffers);
};

} // namespace Nurvo::Document::Detail
