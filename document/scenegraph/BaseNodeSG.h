#pragma once

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "base/SmartPtr.h"
#include "base/tRegion.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pyramid/PyramidPP.h"
#include "datastorage/pyramid/PyramidScaledPP.h"
#include "document/adjust/LayerEffect.h"
#include "document/model/Scriptable.h"
#include "document/model/tBufferMgr.h"

#include <memory>
#include <vector>

namespace Nurvo::Document {

class DocumentData;
class Layer;
class LayerCombiner;
class LayerCombinerFilter;

namespace Detail {

using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::SizeT;
using ::Nurvo::Detail::tRegion;

// The render state of one layer effect: its own cache, whether it is switched off and whether
// it rewrites the alpha that later effects of the layer read.
class cEffectNodeSG : public RefCounted<MultiThreadedLocks>
{
public:
    int typeId = 0;
    DataStorage::PyramidPP cache;
    bool disabled = false;
    bool changesSourceAlpha = false;
    shared_ptr<LayerEffect> effect;
    shared_ptr<LayerCombiner> combiner;

    void SwapWithOld(cEffectNodeSG* old);
    // What is still to be rendered at a level. The cache's own marks are moved here because a
    // level's marks can only be cleared all together, while rendering settles one level's part.
    const DataStorage::ChannelsDirty& Outstanding(int level);
    void Settle(int level, const DataStorage::ChannelsDirty& rendered);
    void ClearMarks();
    // Takes over another node's cache together with its outstanding work.
    void TakeCache(cEffectNodeSG& other);

private:
    void absorb();

    std::vector<DataStorage::ChannelsDirty> outstanding_;
};

// What every scene-graph node shares: per-level caches, the copies of the layer's mask and
// raster data, the effect nodes and the records of what must be recomputed. The kinds supply
// the composition.
class cBaseNodeSG : public RefCounted<MultiThreadedLocks>
{
public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    using BufferMgr = Scriptable::tBufferMgr<DataStorage::PixelPlane>;

    cBaseNodeSG(unsigned layerId, unsigned parentId);
    ~cBaseNodeSG() override;

    virtual cBaseNodeSG* LayerNode(unsigned id);
    virtual void Invalidate(const DataStorage::ChannelSet& channels, const RectT<int>& rect);
    virtual void Invalidate(const DataStorage::ChannelSet& channels, const tRegion<int>& region);
    // Stage -1 redoes the blending, any other stage the effects.
    virtual void Invalidate(const DataStorage::ChannelSet& channels, int stage);
    virtual void UpdateInitLayerPtr();
    virtual void ReinitLayerPtrs(const DocumentData* doc);
    virtual void InitCache(const DataStorage::PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                           cBaseNodeSG* old, const PointT<int>& shift) = 0;
    virtual void CollectDirty(DataStorage::ChannelsDirty& parentDirty, bool parentVisible) = 0;
    virtual void ExpandEffectSourceBounds(int level, const RectT<int>& request, RectT<int>& bounds);
    virtual void SwapWithOld(cBaseNodeSG* old);
    virtual void SyncSourceMask(DataStorage::ChannelsDirty& parentDirty);
    virtual void SyncSourceData(const DataStorage::PixelPlane& plane, DataStorage::ChannelsDirty& parentDirty);
    virtual void Compose(DataStorage::PyramidLevelPP& target, const DataStorage::ChannelsDirty& dirty,
                         RectT<int>& bounds, volatile int& stop, BufferMgr& buffers) = 0;

    void CreateCache(const DataStorage::PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile);
    DataStorage::ChannelSet CacheChannelSet() const;
    void SeDirtySrcRaster();
    // The layer's blend-if ranges, or null when they let everything through.
    const LayerCombinerFilter* CombinerFilter() const;
    // 1 when something was marked dirty, 0 when the layer differs beyond its mask, -1 when
    // nothing changed.
    int RestoreDirty(cBaseNodeSG* old, bool structureOnly);
    void InitEffectsCache(const DataStorage::PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                          cBaseNodeSG* old);
    int ApplyLocalDirty(DataStorage::ChannelsDirty& parentDirty, DataStorage::ChannelsDirty& local,
                        bool parentVisible);
    void ApplyEffects(LayerEffect::ePriority from, LayerEffect::ePriority to, DataStorage::PyramidLevelPP& target,
                      const DataStorage::ChannelsDirty& dirty, RectT<int>& bounds, volatile int& stop,
                      BufferMgr& buffers);

    int kind = -1;
    unsigned parentId = 0;
    unsigned layerId = 0;
    shared_ptr<Layer> initLayer;
    shared_ptr<Layer> currentLayer;
    DataStorage::PyramidPP cache;
    std::vector<SmartPtr<cEffectNodeSG>> effectNodes[3];
    tRegion<int> apron;
    DataStorage::ChannelsDirty localDirty;
    DataStorage::ChannelSet effectsDirty;
    DataStorage::ChannelSet combineDirty;
    bool visible = true;
    bool effectsOff = false;
    DataStorage::PyramidScaledPP maskSource;
    RectT<int> maskBounds;
    DataStorage::PyramidScaledPP dataSource;
    RectT<int> dataBounds;
    DataStorage::ChannelSet blendChannels;
    bool maskApplies = false;
    shared_ptr<LayerCombiner> combiner;
    SharedPtr<LayerCombinerFilter> filter;

    // A document-level rectangle at a pyramid level: the origin rounded towards zero, the far
    // edge up.
    static RectT<int> LevelRect(const RectT<int>& r, int level);
    // Clears what was composed from one level's dirty marks of any of these pyramids.
    static void SettlePyramidLevel(DataStorage::PyramidPP& pyramid, int level, const DataStorage::ChannelsDirty& done);

protected:
    RectT<int> cacheRect() const;
    // Clears what was composed from one cache level's dirty marks, keeping the other levels'.
    void SettleLevel(int level, const DataStorage::ChannelsDirty& done);
    // Whether a stage-1 effect node rewrites the source alpha, enabled or not: the cache then
    // carries Extra.
    bool NeedsExtra() const;
    // Adds or drops the cache's Extra channel when the need for it changed.
    void SyncExtraChannel(const DataStorage::PixelFormat& format);
    // Takes the layer's combiner, blend-if filter and blend channels for this validation.
    void TakeLayerBlending();
    // Blend-if ranges on the underlying picture make the layer's coverage depend on what lies
    // below: the changes below it so far (parentDirty) are changes of its own over its area.
    void AddUnderlyingChanges(const DataStorage::ChannelsDirty& parentDirty, DataStorage::ChannelsDirty& local) const;
    // The cache plane blended onto the target over the request within content, then the
    // after-blend effects; content is then united into bounds.
    void BlendCache(DataStorage::PyramidLevelPP& target, const DataStorage::ChannelsDirty& dirty,
                    const RectT<int>& content, RectT<int>& bounds, volatile int& stop, BufferMgr& buffers);
    static void UniteBounds(RectT<int>& bounds, const RectT<int>& r);
    // In Dissolve mode, turns the coverage into all-or-nothing at the combiner's opacity over
    // region (the Dissolve compose function copies wherever the coverage is non-zero and ignores
    // the opacity); nothing in any other mode.
    void DissolveCoverage(DataStorage::DataChannel* alpha, const tRegion<int>& region) const;
};

} // namespace Detail
} // namespace Nurvo::Document
