/*
 * Shared machinery of the layer nodes: it holds a layer's rendered pyramid, source pyramids for
 * its pixels and mask, and nodes for its effects, and tracks what in them is out of date. Changes
 * gather in localDirty, effectsDirty and combineDirty; the Sync methods copy changed source data
 * and translate the marks, and ApplyLocalDirty spreads them to the cache, the effect caches and
 * the parent. Rendering then uses up the marks level by level through ApplyEffects, BlendCache and
 * SettleLevel. When a node replaces an older one, SwapWithOld, RestoreDirty and InitEffectsCache
 * carry the pixels over and mark only what differs. TakeLayerBlending has to run before
 * ApplyLocalDirty, which depends on the settings it fetches.
 */
#include "document/scenegraph/BaseNodeSG.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"

#include <algorithm>
#include <utility>

namespace Nurvo::Document::Detail {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

namespace {

constexpr int kTopLevelSize = 512;
constexpr int kTile = 64;

ChannelSet only(Channel c)
{
    return ChannelSet{c};
}

// Channels in exactly one of the two sets: {R, G} and {G, B} give {R, B}.
ChannelSet symmetricDifference(const ChannelSet& a, const ChannelSet& b)
{
    ChannelSet inA = a;
    inA -= b;
    ChannelSet inB = b;
    inB -= a;
    inA |= inB;
    return inA;
}

// Works for negative positions too, since -64 % 64 is 0 while -10 % 64 is -10.
bool isMultipleOfTile(const PointT<int>& p)
{
    return p.x % kTile == 0 && p.y % kTile == 0;
}

// The effects of one stage of a layer, in the layer's order.
std::vector<shared_ptr<LayerEffect>> stageEffects(const Layer* layer, int stage)
{
    // Null entries are dropped, so an index into the result is not an index into the layer's own
    // effect list.
    std::vector<shared_ptr<LayerEffect>> out;
    if (!layer)
        return out;
    for (const auto& e : layer->Effects())
        if (e && int(e->Priority()) == stage)
            out.push_back(e);
    return out;
}

// Two null pointers count as equal, one null does not. Parameters are compared only after type and
// enabled state agree.
bool sameEffect(const LayerEffect* a, const LayerEffect* b)
{
    return a == b
        || (a && b && a->EffectType() == b->EffectType() && a->IsDisabled() == b->IsDisabled()
            && a->IsEqualParameters(b));
}

// Ranges that let everything through filter nothing.
const LayerCombinerFilter* effectiveFilter(const LayerCombinerFilter* f)
{
    if (f && f->thisLayer.IsIdentity() && f->underlyingLayer.IsIdentity())
        return nullptr;
    return f;
}

// Keeps a source that already has the size and format, only its profile following; else makes
// it anew. True when made anew.
bool remakeSource(DataStorage::PyramidScaledPP& source, const SizeT<int>& size, const PixelFormat& format,
                  const SmartPtr<CMM::cProfile>& profile)
{
    const auto& levels = source.levels();
    if (!levels.empty() && levels.front().plane().size() == size
        && levels.front().plane().pixelFormat(DataStorage::FilterAll) == format) {
        source.setProfile(profile);
        return false;
    }
    // The earlier contents are gone after this, so callers reset the bounds they remembered for
    // them.
    source.Init(size, format, profile, kTopLevelSize);
    return true;
}

} // namespace

// The cache and outstanding_ have to move together, because outstanding_ says which pixels of that
// very cache still need rendering.
void cEffectNodeSG::SwapWithOld(cEffectNodeSG* old)
{
    if (!old || old == this)
        return;
    cache.swap(old->cache);
    outstanding_.swap(old->outstanding_);
    std::swap(disabled, old->disabled);
    std::swap(changesSourceAlpha, old->changesSourceAlpha);
    std::swap(effect, old->effect);
    std::swap(combiner, old->combiner);
}

// Moves the marks from the pyramid into one set per level. The pyramid can only clear all levels
// together, whereas effects are rendered one level at a time, so the per-level sets are what allow
// a single level to be settled.
void cEffectNodeSG::absorb()
{
    auto& levels = cache.levels();
    outstanding_.resize(levels.size());
    bool any = false;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!levels[i].dirty().channels.isEmpty()) {
            outstanding_[i].Include(levels[i].dirty());
            any = true;
        }
    if (any)
        cache.ClearDirty();
}

// The reference points into a vector that later calls may resize, so copy it if it has to last. A
// level out of range gives a shared empty set.
const ChannelsDirty& cEffectNodeSG::Outstanding(int level)
{
    absorb();
    static const ChannelsDirty s_none;
    return level >= 0 && std::size_t(level) < outstanding_.size() ? outstanding_[std::size_t(level)] : s_none;
}

// Absorbing first brings in marks made since the last call, so that the exclusion applies to the
// complete set for this level.
void cEffectNodeSG::Settle(int level, const ChannelsDirty& rendered)
{
    absorb();
    if (level >= 0 && std::size_t(level) < outstanding_.size())
        outstanding_[std::size_t(level)].Exclude(rendered);
}

// Marks can sit in two places, the pyramid and the absorbed sets, and both have to go.
void cEffectNodeSG::ClearMarks()
{
    cache.ClearDirty();
    outstanding_.clear();
}

// Pixels and their marks change hands together, while the effect, combiner and flags stay with
// their own node.
void cEffectNodeSG::TakeCache(cEffectNodeSG& other)
{
    cache.swap(other.cache);
    outstanding_.swap(other.outstanding_);
}

cBaseNodeSG::cBaseNodeSG(unsigned layer, unsigned parent)
    : parentId(parent)
    , layerId(layer)
    , maskSource(PixelFormat(), SizeT<int>{0, 0}, ProfilePtr(), kTopLevelSize)
    , dataSource(PixelFormat(), SizeT<int>{0, 0}, ProfilePtr(), kTopLevelSize)
{
    // Both sources start without levels, which the Sync methods read as "no source yet".
    maskSource.SetEmpty();
    dataSource.SetEmpty();
}

cBaseNodeSG::~cBaseNodeSG() = default;

RectT<int> cBaseNodeSG::cacheRect() const
{
    if (cache.levels().empty())
        return {};
    return RectT<int>(cache.levels().front().plane().size());
}

// Answers only while the node still has a layer, so an id whose layer is gone finds nothing.
cBaseNodeSG* cBaseNodeSG::LayerNode(unsigned id)
{
    return id == layerId && currentLayer ? this : nullptr;
}

// Only records the change; nothing reaches the cache or the parent until the next collection pass.
void cBaseNodeSG::Invalidate(const ChannelSet& channels, const RectT<int>& rect)
{
    localDirty.Include(channels, rect);
}

void cBaseNodeSG::Invalidate(const ChannelSet& channels, const tRegion<int>& region)
{
    localDirty.Include(channels, region);
}

// Stage -1 stands for the blending of the layer. Other values share one set, so a change in one
// effect stage redoes the effects of all stages.
void cBaseNodeSG::Invalidate(const ChannelSet& channels, int stage)
{
    if (stage == -1)
        combineDirty |= channels;
    else
        effectsDirty |= channels;
}

void cBaseNodeSG::UpdateInitLayerPtr()
{
    initLayer = currentLayer;
}

// The previous layer object is kept in initLayer so that RestoreDirty can compare old and new when
// a node takes over from itself. Without a document the node is left with no layer.
void cBaseNodeSG::ReinitLayerPtrs(const DocumentData* doc)
{
    initLayer = currentLayer;
    currentLayer = doc ? doc->GetLayer(layerId) : shared_ptr<Layer>();
}

void cBaseNodeSG::CreateCache(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile)
{
    initLayer = currentLayer;
    cache = DataStorage::PyramidPP(format, size, profile, kTopLevelSize);
    // Read after the new cache is in place, since the set comes from its level 0. Mask is added
    // for a layer that has one, because SyncSourceMask does nothing without a Mask mark.
    ChannelSet set = CacheChannelSet();
    if (currentLayer && currentLayer->Mask())
        set.addChannel(Channel::Mask);
    localDirty.clear();
    localDirty.Include(set, cacheRect());
    // Marking the whole cache already covers pending effect and blend changes.
    effectsDirty.clear();
    combineDirty.clear();
}

ChannelSet cBaseNodeSG::CacheChannelSet() const
{
    if (cache.levels().empty())
        return {};
    ChannelSet set = cache.levels().front().plane().channelSet(DataStorage::ChannelFilter::FilterAll);
    // Extra is a helper channel and not part of the picture, so it is kept out of the marks built
    // from this set.
    set.removeChannel(Channel::Extra);
    return set;
}

void cBaseNodeSG::SeDirtySrcRaster()
{
    const ChannelSet set = CacheChannelSet();
    // A pending Mask mark has to survive, or SyncSourceMask would skip the copy. Without one the
    // set is simply started again with the whole cache.
    if (localDirty.channels.contains(Channel::Mask)) {
        localDirty.Include(set, cacheRect());
    } else {
        localDirty.clear();
        localDirty.Include(set, cacheRect());
    }
}

const LayerCombinerFilter* cBaseNodeSG::CombinerFilter() const
{
    return effectiveFilter(filter.get());
}

// Exchanges pixels, marks and bounds but not the layer pointers, which RestoreDirty still needs on
// both sides to compare the layers. Effect nodes stay as well; InitEffectsCache moves them.
void cBaseNodeSG::SwapWithOld(cBaseNodeSG* old)
{
    if (!old || old == this)
        return;
    cache.swap(old->cache);
    apron.swap(old->apron);
    localDirty.swap(old->localDirty);
    std::swap(effectsDirty, old->effectsDirty);
    std::swap(combineDirty, old->combineDirty);
    std::swap(visible, old->visible);
    std::swap(effectsOff, old->effectsOff);
    std::swap(maskSource, old->maskSource);
    std::swap(maskBounds, old->maskBounds);
    std::swap(dataSource, old->dataSource);
    std::swap(dataBounds, old->dataBounds);
}

// Marks the differences between the layer the cache was made from and the current one. Returns 0
// after a full comparison, 1 when it stopped early with something marked, and -1 when it marked
// nothing. With structureOnly set, only the mask is compared.
int cBaseNodeSG::RestoreDirty(cBaseNodeSG* old, bool structureOnly)
{
    const Layer* now = currentLayer.get();
    const Layer* before = old == this ? initLayer.get() : (old ? old->currentLayer.get() : nullptr);
    const bool oldComplete = old && old->initLayer && old->currentLayer;
    // Without a layer on both sides there is nothing to compare, so everything is marked, except
    // that a structure-only request without a mask leaves the decision to the caller.
    if (!oldComplete || !before || !now) {
        if (!structureOnly || (now && now->Mask())) {
            ChannelSet set = CacheChannelSet();
            if (now && now->Mask())
                set.addChannel(Channel::Mask);
            localDirty.Include(set, cacheRect());
            return 1;
        }
        return -1;
    }
    // The comparison goes by object: a layer edited in place looks unchanged here and has to be
    // reported through Invalidate.
    if (before == now)
        return -1;

    bool marked = false;
    const auto& m0 = before->Mask();
    const auto& m1 = now->Mask();
    if (m0.get() != m1.get()) {
        // With a mask on both sides at the same offset, only differing pixels are marked. The
        // differences are in mask coordinates: a change at (5, 5) under an offset of (100, 0) is
        // marked at (105, 5).
        if (bool(m0) == bool(m1) && before->MaskOffset() == now->MaskOffset()) {
            tRegion<int> diff;
            if (m0 && m1)
                m1->fastAddDifferences(*m0, diff);
            if (!diff.isEmpty()) {
                diff = diff.translated(now->MaskOffset());
                diff.ClipTo(cacheRect());
                if (!diff.isEmpty())
                    marked = localDirty.Include(Channel::Mask, diff) || true;
            }
        } else {
            // A mask that was added, removed or moved can change coverage anywhere.
            localDirty.Include(Channel::Mask, cacheRect());
            marked = true;
        }
    }
    if (structureOnly)
        return marked ? 1 : -1;

    // A moved layer marks every cache channel over the whole canvas, so comparing blending and
    // effects would add nothing.
    if (before->Offset() != now->Offset()) {
        SeDirtySrcRaster();
        return 0;
    }

    const LayerCombiner* c0 = before->Combiner().get();
    const LayerCombiner* c1 = now->Combiner().get();
    // Ranges that pass everything count as no filter, so swapping such a filter for none is not a
    // change.
    const LayerCombinerFilter* f0 = effectiveFilter(before->CombinerFilter().get());
    const LayerCombinerFilter* f1 = effectiveFilter(now->CombinerFilter().get());
    const bool filtersDiffer = bool(f0) != bool(f1) || (f0 && f1 && !f0->IsEqualParameters(f1));
    if (bool(c0) != bool(c1) || (c0 && c1 && !c0->IsEqualParameters(c1)) || filtersDiffer) {
        combineDirty = CacheChannelSet();
    } else if (before->BlendChannels() != now->BlendChannels()) {
        // Only channels switched on or off need blending again; the others keep their result.
        combineDirty |= symmetricDifference(before->BlendChannels(), now->BlendChannels());
    }

    const auto& e0 = before->Effects();
    const auto& e1 = now->Effects();
    // Effects are compared pairwise in list order, so reordering them counts as a change.
    bool same = e0.size() == e1.size()
             && bool(before->State() & LayerEffectsHidden) == bool(now->State() & LayerEffectsHidden);
    for (std::size_t i = 0; same && i < e0.size(); ++i)
        same = sameEffect(e0[i].get(), e1[i].get());
    if (!same)
        effectsDirty = CacheChannelSet();
    return 0;
}

// Sets up the effect nodes of each stage, reusing rendered effect caches where it can. The same
// layer object hands its nodes over whole, a layer with matching effects shares its nodes, other
// layers give up caches by effect type, and without an old node this node's own caches are tried.
void cBaseNodeSG::InitEffectsCache(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                                   cBaseNodeSG* old)
{
    const Layer* now = currentLayer.get();
    bool changed = false;
    auto makeNode = [&](const shared_ptr<LayerEffect>& e) {
        SmartPtr<cEffectNodeSG> n(new cEffectNodeSG);
        n->typeId = e->EffectType();
        n->disabled = e->IsDisabled();
        n->changesSourceAlpha = e->IsChangedSourceAlpha() && e->Priority() == LayerEffect::OverLayer;
        // A disabled node holds neither effect nor combiner; ApplyLocalDirty fills them in when
        // the effect is switched on.
        if (!n->disabled) {
            n->effect = e;
            // A clone keeps the effect's own combiner class (the stroke's
            // rewrites the alpha).
            if (auto c = e->GetCombiner())
                n->combiner = shared_ptr<LayerCombiner>(static_cast<LayerCombiner*>(c->Clone()));
        }
        return n;
    };
    auto freshCache = [&](cEffectNodeSG* n) {
        n->ClearMarks();
        n->cache = DataStorage::PyramidPP(format, size, profile, kTopLevelSize);
        changed = true;
    };

    for (int stage = 0; stage < 3; ++stage) {
        const auto effects = stageEffects(now, stage);
        if (old && old != this && old->currentLayer.get() == now) {
            // The same layer object: its effect nodes move over as they are.
            effectNodes[stage].swap(old->effectNodes[stage]);
            continue;
        }
        if (old && old != this) {
            const Layer* before = old->currentLayer.get();
            const auto previous = stageEffects(before, stage);
            auto& oldNodes = old->effectNodes[stage];
            // Nodes are shared only if both lists agree in length, order, types and parameters.
            // Only the enabled state may differ, and that sets changed so the effects are applied
            // again.
            bool takeOver = previous.size() == effects.size() && oldNodes.size() == effects.size();
            for (std::size_t i = 0; takeOver && i < effects.size(); ++i)
                takeOver = previous[i]->EffectType() == effects[i]->EffectType()
                        && (previous[i] == effects[i] || previous[i]->IsEqualParameters(effects[i].get()));
            if (takeOver) {
                for (std::size_t i = 0; i < effects.size(); ++i)
                    if (previous[i]->IsDisabled() != effects[i]->IsDisabled())
                        changed = true;
                // Copies the pointers, so both nodes now refer to the same effect nodes. These
                // still hold the old layer's effect objects until ApplyLocalDirty replaces them.
                effectNodes[stage] = oldNodes;
                continue;
            }
            if (previous.size() != effects.size())
                changed = true;
            std::vector<SmartPtr<cEffectNodeSG>> fresh;
            for (std::size_t i = 0; i < effects.size(); ++i) {
                SmartPtr<cEffectNodeSG> n = makeNode(effects[i]);
                std::size_t found = oldNodes.size();
                // The first old node of the same type that still has cache levels gives up its
                // cache.
                for (std::size_t j = 0; j < oldNodes.size(); ++j)
                    if (oldNodes[j] && oldNodes[j]->typeId == n->typeId && !oldNodes[j]->cache.levels().empty()) {
                        found = j;
                        break;
                    }
                if (found < oldNodes.size()) {
                    n->TakeCache(*oldNodes[found]);
                    // A cache found at another position means the order of the effects changed,
                    // and order affects the result.
                    if (found != i)
                        changed = true;
                } else {
                    freshCache(n.get());
                }
                fresh.push_back(n);
            }
            effectNodes[stage].swap(fresh);
            continue;
        }
        if (old == this)
            continue; // nothing to take over from

        // No old node: new effect nodes, each keeping a matching cache of its own.
        std::vector<SmartPtr<cEffectNodeSG>> fresh;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            SmartPtr<cEffectNodeSG> n = makeNode(effects[i]);
            cEffectNodeSG* prior = i < effectNodes[stage].size() ? effectNodes[stage][i].get() : nullptr;
            // A cache is kept only with the same size and format; the profile alone can follow
            // without a new cache.
            if (prior && !prior->cache.levels().empty() && prior->cache.levels().front().plane().size() == size
                && prior->cache.levels().front().plane().pixelFormat(DataStorage::FilterAll) == format) {
                n->TakeCache(*prior);
                n->cache.setProfile(profile);
            } else {
                freshCache(n.get());
            }
            fresh.push_back(n);
        }
        if (fresh.size() != effectNodes[stage].size())
            changed = true;
        effectNodes[stage].swap(fresh);
    }
    if (changed)
        effectsDirty = format.channels();
}

// Brings the mask source up to date. The set passed in receives Alpha marks, because the rest of
// the pipeline sees a mask change only as a change of coverage.
void cBaseNodeSG::SyncSourceMask(ChannelsDirty& parentDirty)
{
    if (!localDirty.channels.contains(Channel::Mask))
        return;
    const Layer* layer = currentLayer.get();
    const RectT<int> whole = cacheRect();
    if (!layer || !layer->Mask()) {
        localDirty.clear(Channel::Mask);
        // Only a mask that was really in use has to be taken back; without a source the coverage
        // never depended on one.
        if (!maskSource.levels().empty()) {
            parentDirty.Include(Channel::Alpha, whole);
            maskSource.SetEmpty();
        }
        maskBounds = RectT<int>();
        return;
    }
    const DataStorage::DataChannel& mask = *layer->Mask();
    const PixelFormat format(only(Channel::Mask), mask.type());
    const ProfilePtr profile = cache.levels().empty() ? ProfilePtr() : cache.levels().front().plane().profile();
    if (remakeSource(maskSource, whole.size(), format, profile))
        maskBounds = RectT<int>();
    const PointT<int> offset = layer->MaskOffset();
    const RectT<int> unclipped = layer->MaskOpacityBounds().translated(offset.x, offset.y);
    RectT<int> bounds = unclipped & whole;
    const bool nothing = bounds.isEmpty();
    // Empty bounds mean "no mask" to code that tests them. A one-pixel rectangle keeps an all-zero
    // mask in force, where it would otherwise count as full coverage.
    if (nothing)
        bounds = RectT<int>(0, 0, 1, 1); // an all-zero mask still has a place

    tRegion<int> changed = localDirty[Channel::Mask];
    // What the old bounds covered and the new ones do not is zeroed: with the left edge moving
    // from 0 to 20, the strip 0 to 20 is cleared. It is then removed from the copy area but still
    // reported as changed.
    if (!maskBounds.isEmpty()) {
        tRegion<int> gone;
        gone = maskBounds;
        if (!unclipped.isEmpty())
            gone.Exclude(unclipped);
        if (!gone.isEmpty()) {
            const unsigned char zero[8] = {};
            DataStorage::DataChannel* out = maskSource.levels().front().plane().channelReadWrite(Channel::Mask);
            for (const RectT<int>& r : gone)
                out->fillRect(r, zero);
            changed |= gone;
            localDirty.Exclude(Channel::Mask, gone);
        }
    }
    maskBounds = bounds;
    parentDirty.Include(Channel::Alpha, changed);

    tRegion<int> copyArea = localDirty[Channel::Mask];
    copyArea.ClipTo(maskBounds);
    if (!nothing && !copyArea.isEmpty()) {
        // Only an offset that is a multiple of 64 on both axes makes the tile grids of mask and
        // source coincide: (128, -64) does, (10, 0) does not. Aligning can reach past the mask,
        // hence the clip that follows.
        if (isMultipleOfTile(offset))
            copyArea.AlignTo(kTile, true);
        copyArea.ClipTo(RectT<int>(offset, mask.size()) & whole);
        DataStorage::DataChannel* out = maskSource.levels().front().plane().channelReadWrite(Channel::Mask);
        DataStorage::copy(*out, copyArea, mask, offset);
    }
    localDirty.clear(Channel::Mask);
    // Level 0 was just written, so the pyramid is told which part of it its other levels must
    // follow.
    maskSource.InvalidateData(changed, only(Channel::Mask), false);
}

// Copies changed layer pixels into the data source at the layer's offset and reports the changes
// to the parent's set. The marks are used up here, except when there is no cache yet: then they
// wait.
void cBaseNodeSG::SyncSourceData(const PixelPlane& plane, ChannelsDirty& parentDirty)
{
    if (localDirty.channels.isEmpty())
        return;
    // An empty plane removes the source, and the area it used to fill is reported so that the
    // picture below shows again.
    if (plane.width() <= 0 || plane.height() <= 0) {
        if (!dataSource.levels().empty()) {
            parentDirty.Include(dataSource.levels().front().plane().channelSet(DataStorage::FilterAll), dataBounds);
            dataSource.SetEmpty();
        }
        localDirty.clear();
        dataBounds = RectT<int>();
        return;
    }
    const RectT<int> whole = cacheRect();
    if (whole.isEmpty())
        return;
    PixelFormat format = cache.levels().front().plane().pixelFormat(DataStorage::FilterAll);
    // Without the slot of the alpha kept for the effects: a format that kept it
    // would never equal the source's, which would then start again empty at
    // every change.
    format = format.skipped(only(Channel::Extra)).withoutSkips();
    const ProfilePtr profile = cache.levels().front().plane().profile();
    if (remakeSource(dataSource, whole.size(), format, profile))
        dataBounds = RectT<int>();
    const Layer* layer = currentLayer.get();
    const PointT<int> offset = layer ? layer->Offset() : PointT<int>{0, 0};
    RectT<int> bounds = layer ? layer->OpacityBounds().translated(offset.x, offset.y) : RectT<int>();
    if (!bounds.isEmpty())
        bounds &= whole;

    // Taken before localDirty is trimmed and aligned for copying: change is what gets reported,
    // localDirty only what gets copied.
    ChannelsDirty change = localDirty;
    PixelPlane& source = dataSource.levels().front().plane();
    if (!dataBounds.isEmpty()) {
        tRegion<int> gone;
        gone = dataBounds;
        if (!bounds.isEmpty())
            gone.Exclude(bounds);
        if (!gone.isEmpty()) {
            // Where the layer has moved away, zero alpha is enough to hide it; the colour left
            // behind is refreshed once coverage returns.
            change.Include(Channel::Alpha, gone);
            if (DataStorage::DataChannel* alpha = source.channelReadWrite(Channel::Alpha)) {
                const unsigned char zero[8] = {};
                for (const RectT<int>& r : gone)
                    alpha->fillRect(r, zero);
            }
            localDirty.Exclude(source.channelSet(DataStorage::FilterAll), gone);
        }
    }
    dataBounds = bounds;

    if (!localDirty.channels.isEmpty()) {
        // Colour under no coverage is not kept up to date (a move zeroes only the alpha it
        // leaves): where the coverage changes, the colour it may uncover is taken too.
        if (!localDirty[Channel::Alpha].isEmpty())
            localDirty.Include(source.channelSet(DataStorage::FilterColor), localDirty[Channel::Alpha]);
        if (isMultipleOfTile(offset))
            localDirty.AlignTo(kTile, true);
        // Only pixels that exist in the layer's plane and lie on the canvas can be copied.
        localDirty.ClipTo(whole & RectT<int>(offset, plane.size()));
        for (Channel c : localDirty.channels) {
            const DataStorage::DataChannel* in = plane.channelReadOnly(c);
            DataStorage::DataChannel* out = source.hasChannel(c) ? source.channelReadWrite(c) : nullptr;
            if (in && out)
                DataStorage::copy(*out, localDirty[c], *in, offset);
        }
        localDirty.clear();
        dataSource.InvalidateData(change, false);
    }
    // Colour is reported wherever coverage changed, matching the colour copied along above.
    if (!change[Channel::Alpha].isEmpty()) {
        change.Include(source.channelSet(DataStorage::FilterColor), change[Channel::Alpha]);
    }
    parentDirty.Include(change);
}

// Turns the collected changes into marks on the cache, the effect caches and the parent, and
// returns the number of active effects, or 0 while hidden. Both sets are in-out: local grows by
// blend changes and by effects drawn onto the layer, parentDirty by whatever shows outside it.
int cBaseNodeSG::ApplyLocalDirty(ChannelsDirty& parentDirty, ChannelsDirty& local, bool parentVisible)
{
    apron.clear();
    const Layer* layer = currentLayer.get();
    const RectT<int> whole = cacheRect();
    const bool nowVisible = parentVisible && layer && (layer->State() & LayerVisible);
    // Showing or hiding touches everything the layer and its effects cover, so the parent gets the
    // data bounds as Alpha plus the reach of each active effect. An effect that reshapes the alpha
    // widens the input of those after it.
    if (nowVisible != visible) {
        visible = nowVisible;
        ChannelsDirty copy = local;
        if (!dataBounds.isEmpty())
            copy.Include(Channel::Alpha, dataBounds);
        for (const auto& stage : effectNodes)
            for (const auto& n : stage) {
                if (!n || n->disabled || !n->effect)
                    continue;
                ChannelsDirty result = copy;
                n->effect->EvalLayerDirty(whole, CacheChannelSet(), result);
                if (n->changesSourceAlpha)
                    copy.Include(result);
                else
                    parentDirty.Include(result);
            }
        parentDirty.Include(copy);
    }
    // Changes made while hidden wait in the cache's marks: the sources already took them, so
    // nothing else remembers them when the layer shows again.
    if (!visible && !local.channels.isEmpty())
        cache.InvalidateData(local);
    // Leaves before combineDirty and effectsDirty are read, so those changes stay pending until
    // the layer is visible.
    if (!visible)
        return 0;

    if (!combineDirty.isEmpty()) {
        ChannelSet set = combineDirty;
        // Switching the mask changes the coverage itself, and Dissolve works the opacity into the
        // coverage, so in both cases Alpha is redone with all blend channels.
        if (combineDirty.contains(Channel::Mask) || (combiner && combiner->Mode() == LayerCombiner::Dissolve)) {
            set = blendChannels;
            set.addChannel(Channel::Alpha);
        }
        if (!dataBounds.isEmpty())
            local.Include(set, dataBounds);
        combineDirty.clear();
    }
    if (CombinerFilter()) {
        // The composition filters the coverage where colour channels are redone (blend channels
        // or not), after the coverage has started again from the layer's own: both go together.
        ChannelSet set = CacheChannelSet().filter(DataStorage::FilterColor);
        set.addChannel(Channel::Alpha);
        const tRegion<int> area = local.TotalDirty(set);
        if (!area.isEmpty())
            local.Include(set, area);
    }

    bool marked = false;
    const bool off = layer && (layer->State() & LayerEffectsHidden);
    // Hiding or showing all effects at once changes the layer even though no single effect did.
    if (off != effectsOff) {
        effectsOff = off;
        marked = true;
    }
    if (!effectsOff) {
        for (int stage = 0; stage < 3; ++stage) {
            // Nodes stand for the stage's effects in list order; two effects of one type must
            // each find their own.
            const auto current = stageEffects(layer, stage);
            for (std::size_t i = 0; i < effectNodes[stage].size(); ++i) {
                auto& n = effectNodes[stage][i];
                if (!n)
                    continue;
                shared_ptr<LayerEffect> match;
                if (current.size() == effectNodes[stage].size() && current[i]->EffectType() == n->typeId)
                    match = current[i];
                else if (layer)
                    for (const auto& e : layer->Effects())
                        if (e && e->EffectType() == n->typeId) {
                            match = e;
                            break;
                        }
                // A node whose effect left the layer renders nothing until the next set-up.
                const bool disable = !match || match->IsDisabled();
                // A node is also disabled when its effect is gone. Clearing its marks and dropping
                // the effect and combiner lets go of the layer's objects.
                if (disable != n->disabled) {
                    n->disabled = disable;
                    marked = true;
                }
                if (disable) {
                    n->ClearMarks();
                    n->effect.reset();
                    n->combiner.reset();
                } else if (n->effect != match) {
                    n->effect = match;
                    auto c = match->GetCombiner();
                    n->combiner = c ? shared_ptr<LayerCombiner>(static_cast<LayerCombiner*>(c->Clone()))
                                    : shared_ptr<LayerCombiner>();
                }
            }
        }
    }
    if (marked)
        effectsDirty = CacheChannelSet();
    // Effect changes are marked over the whole canvas, since an effect can reach beyond the
    // layer's own pixels.
    if (!effectsDirty.isEmpty()) {
        local.Include(effectsDirty, whole);
        effectsDirty.clear();
    }

    int active = 0;
    if (!effectsOff) {
        for (int stage = 0; stage < 3; ++stage)
            for (auto& n : effectNodes[stage]) {
                if (!n || n->disabled || !n->effect)
                    continue;
                ++active;
                if (local.channels.isEmpty())
                    continue;
                // The effect's cache is marked with the change of its source, then EvalLayerDirty
                // works out what that changes in the result. Stage 1 effects are drawn into this
                // node's cache, so their reach joins local and is seen by later effects; other
                // stages draw into the target, so theirs goes to the parent.
                ChannelsDirty copy = local;
                n->cache.InvalidateData(copy);
                n->effect->EvalLayerDirty(whole, blendChannels, copy);
                if (stage == 1)
                    local.Include(copy);
                else
                    parentDirty.Include(copy);
            }
    }
    // Has to follow the effect loop, because local may have grown there.
    cache.InvalidateData(local);
    parentDirty.Include(local);
    return active;
}

// Widens the bounds to the source area the active effects need to fill the request, at the scale
// of the level: level 3 gives 1/8. The added margin goes into apron, which ApplyEffects does not
// count as rendered.
void cBaseNodeSG::ExpandEffectSourceBounds(int level, const RectT<int>& request, RectT<int>& bounds)
{
    if (!visible || effectsOff || level < 0 || std::size_t(level) >= cache.levels().size())
        return;
    const DataStorage::PyramidLevelPP& cl = cache.levels()[std::size_t(level)];
    // With nothing to redo at this level the effects need no wider source.
    if (cl.dirty().channels.isEmpty())
        return;
    const float scale = level == 0 ? 1.0f : 1.0f / float(1 << level);
    const RectT<int> before = bounds;
    RectT<int> grown = bounds;
    for (const auto& stage : effectNodes)
        for (const auto& n : stage) {
            if (!n || n->disabled || !n->effect)
                continue;
            const RectT<int> r = n->effect->ExpandSourceBounds(request, scale);
            if (r.isEmpty())
                continue;
            if (grown.isEmpty())
                grown = r;
            else
                grown = RectT<int>(std::min(grown.x0, r.x0), std::min(grown.y0, r.y0), std::max(grown.x1, r.x1),
                                   std::max(grown.y1, r.y1));
        }
    grown &= RectT<int>(cl.plane().size());
    bounds = grown;
    tRegion<int> extra;
    if (!grown.isEmpty())
        extra = grown;
    if (!before.isEmpty())
        extra.Exclude(before);
    // Margins add up over several calls and are dropped by the next ApplyLocalDirty.
    apron |= extra;
}

// Renders the effects of the given stages into their own caches and blends them into a picture.
// Stage 1 goes onto this node's cache, the others straight into the target. The bounds are passed
// on to each effect.
void cBaseNodeSG::ApplyEffects(LayerEffect::ePriority from, LayerEffect::ePriority to,
                               DataStorage::PyramidLevelPP& target, const ChannelsDirty& dirty, RectT<int>& bounds,
                               volatile int& stop, BufferMgr& buffers)
{
    if (effectsOff || to < from)
        return;
    const int level = target.index();
    if (level < 0 || std::size_t(level) >= cache.levels().size())
        return;
    const float scale = level == 0 ? 1.0f : 1.0f / float(1 << level);
    bool alphaChanger = false;
    if (from < LayerEffect::AfterBlend)
        for (const auto& n : effectNodes[1])
            if (n && !n->disabled && n->changesSourceAlpha)
                alphaChanger = true;
    // While an effect that reshapes the alpha is still to come, the unchanged coverage is read
    // from Extra. Once it has run, and in a call for AfterBlend alone, effects read the reshaped
    // Alpha.
    Channel sourceChannel = alphaChanger ? Channel::Extra : Channel::Alpha;
    DataStorage::PyramidLevelPP& own = cache.levels()[std::size_t(level)];
    const tRegion<int> requested = dirty.TotalDirty();

    for (int stage = int(from); stage <= int(to) && stage < 3 && !stop; ++stage) {
        if (effectNodes[stage].empty())
            continue;
        DataStorage::PixelPlane* plane = nullptr;
        tRegion<int> area;
        if (stage == 1) {
            // On the layer itself an effect is blended only where colour is still marked: clean
            // pixels already contain it, and blending again would apply it twice.
            ChannelSet colour = own.dirty().channels;
            colour.removeChannel(Channel::Alpha);
            colour.removeChannel(Channel::Extra);
            area = own.dirty().TotalDirty(colour) & requested;
            plane = &own.plane();
        } else {
            area = requested;
            plane = &target.plane();
        }
        const ChannelSet stageChannels = plane->channelSet(DataStorage::FilterColor | DataStorage::FilterSpecial);
        for (auto& n : effectNodes[stage]) {
            if (stop)
                return;
            if (!n || n->disabled || !n->effect || n->cache.levels().size() <= std::size_t(level))
                continue;
            DataStorage::PyramidLevelPP& el = n->cache.levels()[std::size_t(level)];
            // A copy, because Settle below changes the set it comes from. An empty request leaves
            // it unclipped.
            ChannelsDirty record = n->Outstanding(level);
            if (!dirty.channels.isEmpty())
                record.ClipTo(dirty);
            const DataStorage::DataChannel* alpha = own.plane().channelReadOnly(sourceChannel);
            if (!alpha)
                alpha = own.plane().channelReadOnly(Channel::Alpha);
            if (alpha)
                n->effect->Apply(record, *alpha, scale, el.plane(), bounds, stop, buffers);
            if (n->changesSourceAlpha)
                sourceChannel = Channel::Alpha;
            // Leaving before Settle keeps the marks, so an interrupted effect is rendered again
            // later.
            if (stop)
                return;
            // The margin was only there as source for the effects, so its marks stay.
            for (const RectT<int>& r : apron)
                record.Exclude(record.channels, r);
            n->Settle(level, record);
            // On the layer an effect colours the layer; only one that reshapes it (the stroke)
            // writes its coverage too.
            ChannelSet channels = stageChannels;
            if (stage == 1) {
                channels = stageChannels.filter(DataStorage::FilterColor);
                if (n->changesSourceAlpha)
                    channels.addChannel(Channel::Alpha);
            }
            if (n->combiner && !area.isEmpty())
                n->combiner->Apply(*plane, area, el.plane(), PointT<int>{0, 0}, channels,
                                   el.plane().channelReadOnly(Channel::Alpha), false);
        }
    }
}

namespace {

// Scales a region up to document pixels: 1 to 3 at level 2 becomes 4 to 12.
tRegion<int> toLevelZero(const tRegion<int>& region, int level)
{
    tRegion<int> out;
    for (const RectT<int>& r : region)
        out.Include(RectT<int>(r.x0 << level, r.y0 << level, r.x1 << level, r.y1 << level));
    return out;
}

} // namespace

// A document-level rectangle at level `level`: the origin rounded towards zero, the far edge up.
RectT<int> cBaseNodeSG::LevelRect(const RectT<int>& r, int level)
{
    if (level <= 0 || r.isEmpty())
        return r;
    // At level 2 the factor is 4, so a span of 10 to 101 becomes 2 to 26. Rounding outwards keeps
    // pixels that are only partly covered.
    const int f = 1 << level;
    return RectT<int>(r.x0 / f, r.y0 / f, (r.x1 + f - 1) / f, (r.y1 + f - 1) / f);
}

// The pyramid can only clear every level's marks at once: the other levels are set aside while
// it does, and what remains of this level is marked again (snapped to the 64-pixel grid, which
// only ever widens it).
void cBaseNodeSG::SettlePyramidLevel(DataStorage::PyramidPP& pyramid, int level, const ChannelsDirty& done)
{
    auto& levels = pyramid.levels();
    // Worked out before the clearing, which wipes this level's marks completely.
    ChannelsDirty remaining = levels[std::size_t(level)].dirty();
    remaining.Exclude(done);
    std::vector<DataStorage::PyramidLevelPP> others(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (int(i) != level)
            std::swap(others[i], levels[i]);
    pyramid.ClearDirty();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (int(i) != level)
            std::swap(others[i], levels[i]);
    if (remaining.channels.isEmpty())
        return;
    // InvalidateData marks the other levels too. They are copied this time and stay in the pyramid
    // while it works; putting the copies back undoes the extra marks on them.
    std::vector<DataStorage::PyramidLevelPP> keep(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (int(i) != level)
            keep[i] = levels[i];
    // InvalidateData expects level 0 coordinates, so the remaining region is scaled up first.
    ChannelsDirty scaled;
    for (Channel c : remaining.channels)
        scaled.Include(c, toLevelZero(remaining[c], level));
    pyramid.InvalidateData(scaled);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (int(i) != level)
            levels[i] = std::move(keep[i]);
}

void cBaseNodeSG::SettleLevel(int level, const ChannelsDirty& done)
{
    SettlePyramidLevel(cache, level, done);
}


// Disabled nodes count as well, so switching such an effect on or off does not add or drop the
// channel.
bool cBaseNodeSG::NeedsExtra() const
{
    for (const auto& n : effectNodes[1])
        if (n && n->changesSourceAlpha)
            return true;
    return false;
}

// Depends on the effect nodes, so they must be set up first. Adding or dropping Extra changes
// where effects read their coverage, hence the full effect mark.
void cBaseNodeSG::SyncExtraChannel(const PixelFormat& format)
{
    if (!currentLayer || !currentLayer->Combiner() || cache.levels().empty())
        return;
    const bool has = cache.levels().front().plane().hasChannel(Channel::Extra);
    if (NeedsExtra() == has)
        return;
    effectsDirty = CacheChannelSet();
    if (has)
        cache.dropChannel(Channel::Extra);
    else
        cache.addChannel(Channel::Extra, int(format.typeAt(0)));
}

void cBaseNodeSG::TakeLayerBlending()
{
    const Layer* layer = currentLayer.get();
    // Without a layer the previous settings stay as they are.
    if (!layer)
        return;
    combiner = layer->Combiner();
    filter = layer->CombinerFilter();
    blendChannels = layer->BlendChannels();
    // Mask among the blend channels is a switch and not a channel to blend: it is read here and
    // then removed, so that the blending loops do not meet it.
    maskApplies = blendChannels.contains(Channel::Mask);
    blendChannels.removeChannel(Channel::Mask);
}

// A blend-if range on the underlying picture makes this layer's coverage depend on what lies
// below. Changes there redo the layer within its data bounds; with an identity range they do not
// matter.
void cBaseNodeSG::AddUnderlyingChanges(const ChannelsDirty& parentDirty, ChannelsDirty& local) const
{
    if (!filter || filter->underlyingLayer.IsIdentity() || dataBounds.isEmpty())
        return;
    tRegion<int> below = parentDirty.TotalDirty();
    below.ClipTo(dataBounds);
    if (!below.isEmpty())
        local.Include(CacheChannelSet(), below);
}

void cBaseNodeSG::UniteBounds(RectT<int>& bounds, const RectT<int>& r)
{
    // An empty rectangle must not take part: uniting (0, 0, 0, 0) with (50, 50, 60, 60) by minimum
    // and maximum would stretch the result back to the origin.
    if (r.isEmpty())
        return;
    bounds = bounds.isEmpty() ? r
                              : RectT<int>(std::min(bounds.x0, r.x0), std::min(bounds.y0, r.y0),
                                           std::max(bounds.x1, r.x1), std::max(bounds.y1, r.y1));
}

// Rewrites the coverage in place, the same channel being source and result, with the layer's
// opacity worked in. It does nothing unless the mode is Dissolve.
void cBaseNodeSG::DissolveCoverage(DataStorage::DataChannel* alpha, const tRegion<int>& region) const
{
    if (!alpha || region.isEmpty() || !combiner || combiner->Mode() != LayerCombiner::Dissolve)
        return;
    const auto dissolve = DataStorage::GetDataProcessing_alpha_dissolve(alpha->type(), alpha->type(), 0);
    if (!dissolve)
        return;
    dissolve->setOpacity(combiner->Opacity());
    DataStorage::DataProcessingResult result;
    result.channel = alpha;
    result.region = region;
    DataStorage::DataProcessing(*dissolve, result, DataStorage::DataProcessingArgument{alpha, PointT<int>(0, 0)},
                                nullptr);
}

// Blends the finished cache into the target within the content bounds and then adds the AfterBlend
// effects. The target's level must exist in the cache, as the index is not checked here.
void cBaseNodeSG::BlendCache(DataStorage::PyramidLevelPP& target, const ChannelsDirty& dirty,
                             const RectT<int>& content, RectT<int>& bounds, volatile int& stop, BufferMgr& buffers)
{
    const DataStorage::PixelPlane& plane = cache.levels()[std::size_t(target.index())].plane();
    ChannelSet blend;
    for (Channel c : dirty.channels)
        if (blendChannels.contains(c))
            blend.addChannel(c);
    // Marks of all requested channels count for the area, even of those that are not blended.
    tRegion<int> area = dirty.TotalDirty();
    area.ClipTo(content);
    if (combiner && combiner->Opacity() > 0 && !blend.isEmpty() && !area.isEmpty())
        combiner->Apply(target.plane(), area, plane, PointT<int>(0, 0), blend,
                        plane.channelReadOnly(Channel::Alpha), false);
    // Effects may reach further than the content, so they get a copy of its bounds to widen. They
    // run even when opacity or blend channels kept the layer itself from being drawn.
    RectT<int> reach = content;
    ApplyEffects(LayerEffect::AfterBlend, LayerEffect::AfterBlend, target, dirty, reach, stop, buffers);
    // After a stop the reach may be incomplete, so the caller's bounds are left alone.
    if (!stop)
        UniteBounds(bounds, reach);
}

} // namespace Nurvo::Document::Detail
