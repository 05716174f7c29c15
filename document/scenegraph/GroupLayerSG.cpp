/*
 * Composes a group's children into one level of a target, in one of three ways. An isolated group
 * builds its picture in its own cache, which is then blended as a whole; a masked pass-through
 * group has the children draw over a copy of the backdrop and mixes that in through the mask; an
 * unmasked one has them draw straight into the target. InitCache comes first and pairs nodes with
 * earlier ones, then CollectDirty settles the blending and marks the cache dirty. Compose works
 * from those marks and keeps them if it is stopped before the cache is finished.
 */
#include "document/scenegraph/GroupLayerSG.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/operators/BlendFactory.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"

#include <algorithm>
#include <cstdint>

namespace Nurvo::Document::Detail {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::DataChannel;
using DataStorage::DataProcessingArgument;
using DataStorage::DataProcessingResult;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

namespace {

// The bounds are inclusive. composeMasked uses this to pick the channels for its colour mix; alpha
// has a separate step there.
bool isColour(Channel c)
{
    return int(c) >= 1 && int(c) <= 12;
}

} // namespace

cGroupLayerSG::cGroupLayerSG(unsigned layer, unsigned parent) : cBaseNodeSG(layer, parent)
{
    kind = 0;
}

cGroupLayerSG::~cGroupLayerSG()
{
    children.clear();
}

// Searches depth first and returns the first match, or null. A group without a current layer does
// not match its own id, but its children are still searched.
cBaseNodeSG* cGroupLayerSG::LayerNode(unsigned id)
{
    if (id == layerId && currentLayer)
        return this;
    for (const auto& child : children)
        if (cBaseNodeSG* found = child ? child->LayerNode(id) : nullptr)
            return found;
    return nullptr;
}

void cGroupLayerSG::UpdateInitLayerPtr()
{
    // A changed child always comes with a new copy of its group, so an unchanged group has
    // unchanged children.
    if (initLayer == currentLayer)
        return;
    initLayer = currentLayer;
    for (const auto& child : children)
        if (child)
            child->UpdateInitLayerPtr();
}

void cGroupLayerSG::ReinitLayerPtrs(const DocumentData* doc)
{
    cBaseNodeSG::ReinitLayerPtrs(doc);
    for (const auto& child : children)
        if (child)
            child->ReinitLayerPtrs(doc);
}

// A missing combiner counts as pass-through. The answer can change during CollectDirty, which
// replaces the combiner of a pass-through group that has active effects.
bool cGroupLayerSG::isolated() const
{
    return combiner && combiner->Mode() != LayerCombiner::PassThrough;
}

// Without an old node everything is created afresh. With this node itself as old, each child is
// checked against itself; with another node, the children are first paired with that node's
// children and its state is then taken over. The shift is ignored, since a group's move within its
// list does not alter its own picture.
void cGroupLayerSG::InitCache(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                              cBaseNodeSG* old, const PointT<int>&)
{
    InitEffectsCache(format, size, profile, old);
    if (!old) {
        for (const auto& child : children)
            if (child)
                child->InitCache(format, size, profile, nullptr, PointT<int>());
        PixelFormat withExtra = format;
        if (NeedsExtra())
            withExtra.addChannel(Channel::Extra, format.typeAt(0));
        CreateCache(withExtra, size, profile);
        return;
    }

    bool orderChanged = false;
    if (old == this) {
        for (const auto& child : children)
            if (child)
                child->InitCache(format, size, profile, child.get(), PointT<int>());
    } else {
        // An old node that is not a group yields no list to pair with, which makes InitChildCaches
        // start every child afresh and report a changed order.
        auto* previous = dynamic_cast<cGroupLayerSG*>(old);
        orderChanged = InitChildCaches(children, format, size, profile, previous ? &previous->children : nullptr);
        SwapWithOld(old);
    }

    // A result of 1 means that RestoreDirty has already marked something. With 0 or -1 a changed
    // child list still needs its own mark, because the group's layer can compare equal while its
    // children are arranged differently.
    if (RestoreDirty(old, orderChanged) != 1 && orderChanged)
        SeDirtySrcRaster();

    // This path keeps an existing cache instead of creating one, so its Extra channel may no
    // longer match what the present effects need.
    SyncExtraChannel(format);
}

// Pairs each child with the old child of the same layer id and kind, and returns whether the list
// differs in length or a paired child changed its place. For old [A, B] and new [B, A], B gets a
// shift of 1 - 0 = 1 and A one of 0 - 1 = -1, so the result is true.
bool cGroupLayerSG::InitChildCaches(std::vector<SmartPtr<cBaseNodeSG>>& children, const PixelFormat& format,
                                    const SizeT<int>& size, const ProfilePtr& profile,
                                    const std::vector<SmartPtr<cBaseNodeSG>>* oldChildren)
{
    const std::size_t before = oldChildren ? oldChildren->size() : 0;
    bool orderChanged = !oldChildren || before != children.size();
    for (std::size_t i = 0; i < children.size(); ++i) {
        cBaseNodeSG* child = children[i].get();
        if (!child)
            continue;
        cBaseNodeSG* match = nullptr;
        int moved = 0;
        for (std::size_t j = 0; j < before; ++j) {
            cBaseNodeSG* candidate = (*oldChildren)[j].get();
            if (candidate && candidate->layerId == child->layerId) {
                if (candidate->kind == child->kind) {
                    match = candidate;
                    moved = int(j) - int(i);
                }
                // The first entry with the same id ends the search even if its kind differs; the
                // child then gets no old node, as a cache of another kind cannot be taken over.
                break;
            }
        }
        // The shift carries how far the child moved in the list; only its being non-zero
        // matters here.
        if (moved != 0)
            orderChanged = true;
        child->InitCache(format, size, profile, match, PointT<int>(moved, 0));
    }
    return orderChanged;
}

// Gathers in d what changes in the group, handing it through the children from the bottom up so
// that each one sees the changes beneath it. The sum goes into the cache's marks and on to
// parentDirty, where the layers above find it.
void cGroupLayerSG::CollectDirty(ChannelsDirty& parentDirty, bool parentVisible)
{
    // Has to come first: isolated() reads the combiner taken here, and the choices below depend on
    // it.
    TakeLayerBlending();
    const Layer* layer = currentLayer.get();
    ChannelsDirty d;
    SyncSourceMask(d);
    // A group has no raster extent of its own, so its data counts as covering the whole cache.
    dataBounds = cacheRect();
    if (!children.empty()) {
        d.Include(localDirty);
        localDirty.clear();
        // The children of a pass-through group lie straight on what is below the group: its
        // changes are changes under them (blend-if ranges on the underlying picture read them).
        if (!isolated())
            d.Include(parentDirty);
        // New blending may move the children from the group's own cache onto the backdrop or
        // back: all that lies under them changes.
        if (!combineDirty.isEmpty())
            d.Include(CacheChannelSet(), dataBounds);
        // A hidden group hides its whole subtree, and so does a hidden ancestor through
        // parentVisible. The children are still visited, so their own records are brought up to
        // date.
        const bool shown = parentVisible && layer && (layer->State() & LayerVisible);
        for (const auto& child : children)
            if (child)
                child->CollectDirty(d, shown);
        // Children of an isolated group see only the group's cache, so changes below the group
        // were kept from them. The group's own blend-if ranges still read the backdrop, which is
        // why those changes are taken into account here.
        if (isolated())
            AddUnderlyingChanges(parentDirty, d);
        const int activeEffects = ApplyLocalDirty(parentDirty, d, parentVisible);
        // Effects need the group's own result to work on.
        if (activeEffects > 0 && !isolated()) {
            // A new combiner is installed in the node instead of changing the mode of the one
            // taken from the layer, which may be in use elsewhere. From here on isolated() is
            // true, so Compose takes the isolated path.
            shared_ptr<LayerCombiner> normal(new LayerCombiner());
            normal->SetMode(LayerCombiner::Normal);
            combiner = normal;
        }
    }
    if (maskApplies && !isolated()) {
        // Below a pass-through group with mask, whatever changes inside the mask changes the
        // group's mix.
        ChannelsDirty below = parentDirty;
        below.ClipTo(maskBounds);
        d.Include(below);
    }
    // Compose later reads these marks level by level to learn which parts of the cache are out of
    // date.
    cache.InvalidateData(d);
    parentDirty.Include(d);
}

// The group's own effects and those of its children widen the same bounds in turn, so the result
// covers the needs of the whole subtree. A hidden or childless group adds nothing, as Compose
// skips it too.
void cGroupLayerSG::ExpandEffectSourceBounds(int level, const RectT<int>& request, RectT<int>& bounds)
{
    if (!visible || children.empty())
        return;
    cBaseNodeSG::ExpandEffectSourceBounds(level, request, bounds);
    for (const auto& child : children)
        if (child)
            child->ExpandEffectSourceBounds(level, request, bounds);
}

void cGroupLayerSG::Compose(DataStorage::PyramidLevelPP& target, const ChannelsDirty& dirty, RectT<int>& bounds,
                            volatile int& stop, BufferMgr& buffers)
{
    const int L = target.index();
    if (!visible || children.empty() || L < 0 || std::size_t(L) >= cache.levels().size())
        return;
    RectT<int> content;
    if (isolated()) {
        composeIsolated(target, dirty, bounds, stop, buffers);
        return;
    } else if (maskApplies) {
        // The children will draw over a copy of the backdrop, so they start from the extent the
        // target already covers.
        content = bounds;
        composeMasked(target, dirty, content, stop, buffers);
    } else {
        for (const auto& child : children) {
            if (stop)
                return;
            if (child)
                child->Compose(target, dirty, content, stop, buffers);
        }
        if (stop)
            return;
        // The own cache is not used on this path, but CollectDirty marked it all the same. The
        // marks are dropped once the children are through; a stop returns earlier and leaves them
        // for the next run.
        SettleLevel(L, dirty);
    }
    if (!stop)
        UniteBounds(bounds, content);
}

// Recomposes the out-of-date part of the cache, runs the effects up to OverLayer and blends the
// cache onto the target. The order matters: the blend-if filter must read the target before the
// group is drawn onto it, and the effects need the finished cache.
void cGroupLayerSG::composeIsolated(DataStorage::PyramidLevelPP& target, const ChannelsDirty& dirty,
                                    RectT<int>& bounds, volatile int& stop, BufferMgr& buffers)
{
    RectT<int> content;
    const int L = target.index();
    DataStorage::PyramidLevelPP& own = cache.levels()[std::size_t(L)];
    PixelPlane& plane = own.plane();
    const RectT<int> maskAtL = LevelRect(maskBounds, L);
    ChannelsDirty d = own.dirty();
    d.ClipTo(dirty);
    const tRegion<int> alphaRegion = d[Channel::Alpha];

    if (d.channels.isEmpty()) {
        // Nothing to recompose here: the clean cache is blended over the group's whole area.
        content = LevelRect(dataBounds, L);
        if (maskApplies)
            content &= maskAtL;
    } else {
        const tRegion<int> all = d.TotalDirty();
        // Children are composed with all channels together, so a mark on a single colour channel
        // over some area becomes a mark on every cache channel there. Extra is left out because it
        // is filled through the channel exchange below.
        d.Include(CacheChannelSet(), all);
        d.clear(Channel::Extra);
        bool exchanged = false;
        for (const auto& n : effectNodes[1])
            if (n && !n->disabled && n->changesSourceAlpha)
                exchanged = true;
        exchanged = exchanged && plane.hasChannel(Channel::Alpha) && plane.hasChannel(Channel::Extra);
        // An effect that changes the source alpha leaves its result in Alpha, while Extra keeps
        // the group's unaltered coverage. Exchanging the two lets the children write that coverage
        // under the name Alpha.
        if (exchanged)
            plane.swapChannel(Channel::Alpha, plane, Channel::Extra);
        // The children blend onto what the plane holds, so the area is emptied first; otherwise
        // the previous picture would show through or be added twice.
        const std::uint64_t zero = 0;
        for (Channel c : d.channels)
            if (DataChannel* ch = plane.hasChannel(c) ? plane.channelReadWrite(c) : nullptr)
                for (const RectT<int>& r : d[c])
                    ch->fillRect(r, &zero);
        for (const auto& child : children) {
            // Leaves the loop instead of the method: exchanged channels must be swapped back even
            // after a stop, or Alpha and Extra would stay reversed in the cache.
            if (stop)
                break;
            if (child)
                child->Compose(own, d, content, stop, buffers);
        }
        if (!stop && !alphaRegion.isEmpty() && !maskAtL.isEmpty() && maskApplies
            && std::size_t(L) < maskSource.levels().size()) {
            const PixelPlane& mask = maskSource.levels()[std::size_t(L)].ValidateData(alphaRegion, Channel::Mask, false);
            DataChannel* alpha = plane.channelReadWrite(Channel::Alpha);
            const DataChannel* m = mask.channelReadOnly(Channel::Mask);
            if (alpha && m) {
                const auto mul = DataStorage::GetDataProcessing_mul(alpha->type(), alpha->type(), m->type());
                if (mul) {
                    DataProcessingResult result;
                    result.channel = alpha;
                    result.region = alphaRegion;
                    DataStorage::DataProcessing(*mul, result, DataProcessingArgument{alpha, PointT<int>(0, 0)},
                                                DataProcessingArgument{m, PointT<int>(0, 0)}, nullptr);
                }
            }
            content &= maskAtL;
        }
        // Every cache channel was recomposed over d, the coverage too, so all of it dissolves.
        if (!stop)
            DissolveCoverage(plane.channelReadWrite(Channel::Alpha), d[Channel::Alpha]);
        if (!stop && filter) {
            DataChannel* alpha = plane.channelReadWrite(Channel::Alpha);
            ChannelSet colour = d.channels;
            colour.removeChannel(Channel::Alpha);
            const tRegion<int> area = d.TotalDirty(colour);
            // The filter weighs the group's colours in plane against the backdrop in the target
            // and adjusts the coverage accordingly. It runs while Alpha still names the group's
            // own coverage, before the exchange is undone.
            if (alpha && !area.isEmpty())
                filter->Apply(*alpha, area, plane, PointT<int>(0, 0), target.plane(), PointT<int>(0, 0));
        }
        if (exchanged) {
            plane.swapChannel(Channel::Alpha, plane, Channel::Extra);
            // The effects that reshape the group start again from its own alpha
            // wherever it is recomposed: their step is not to be taken twice.
            DataStorage::copy(*plane.channelReadWrite(Channel::Alpha), *plane.channelReadOnly(Channel::Extra),
                              d.TotalDirty() | alphaRegion, PointT<int>(0, 0));
        }
        if (stop)
            return;
    }

    ApplyEffects(LayerEffect::BehindLayer, LayerEffect::OverLayer, target, dirty, content, stop, buffers);
    if (stop)
        return;
    // The apron is taken out of d before settling, so marks inside it stay in the cache and that
    // area is composed again later. It is cleared at once, as it applies to this pass only.
    d.Exclude(d.channels, apron);
    apron.clear();
    if (!d.channels.isEmpty())
        SettleLevel(L, d);

    // Blends over the full request and not just over d: the target may have been redone where the
    // cache was clean, and the group has to appear there as well.
    BlendCache(target, dirty, content, bounds, stop, buffers);
}

// Brings the cache up to date as backdrop plus children, then mixes it into the target within the
// mask. Unlike the isolated path it exchanges no channels, so it can return directly on a stop,
// with the marks still in place.
void cGroupLayerSG::composeMasked(DataStorage::PyramidLevelPP& target, const ChannelsDirty& dirty,
                                  RectT<int>& content, volatile int& stop, BufferMgr& buffers)
{
    const int L = target.index();
    DataStorage::PyramidLevelPP& own = cache.levels()[std::size_t(L)];
    PixelPlane& plane = own.plane();
    PixelPlane& dst = target.plane();
    ChannelsDirty d = own.dirty();
    d.ClipTo(dirty);
    const tRegion<int> all = d.TotalDirty();
    if (!all.isEmpty()) {
        d.Include(CacheChannelSet(), all);
        d.clear(Channel::Extra);
        // The children compose over a copy of the backdrop.
        for (Channel c : d.channels)
            if (plane.hasChannel(c) && dst.hasChannel(c))
                DataStorage::copy(*plane.channelReadWrite(c), *dst.channelReadOnly(c), d[c], PointT<int>(0, 0));
        for (const auto& child : children) {
            if (stop)
                return;
            if (child)
                child->Compose(own, d, content, stop, buffers);
        }
        if (stop)
            return;
    }
    const RectT<int> maskAtL = LevelRect(maskBounds, L);
    // A clean cache runs no child, so nothing reported what the group covers: as for an
    // isolated group, its whole area (within the mask) counts.
    if (all.isEmpty())
        UniteBounds(content, LevelRect(dataBounds, L));
    content &= maskAtL;

    // The cache is now valid over the whole request, clean parts included: the mix covers the
    // request, so that a backdrop recomposed for a change elsewhere still gets the group.
    ChannelsDirty mix = dirty;
    // With a request spanning 0 to 100, a mask from 20 to 60 and dirty marks from 30 to 40, the
    // children were recomposed over 30 to 40 but the mix runs over 20 to 60.
    mix.ClipTo(maskAtL);
    const tRegion<int> mixArea = mix.TotalDirty();
    const DataChannel* m = nullptr;
    if (!mixArea.isEmpty() && std::size_t(L) < maskSource.levels().size())
        m = maskSource.levels()[std::size_t(L)].ValidateData(mixArea, Channel::Mask, false)
                .channelReadOnly(Channel::Mask);
    DataChannel* dstAlpha = dst.hasChannel(Channel::Alpha) ? dst.channelReadWrite(Channel::Alpha) : nullptr;
    const DataChannel* ownAlpha = plane.channelReadOnly(Channel::Alpha);
    if (m && dstAlpha && ownAlpha) {
        const float opacity = combiner ? combiner->Opacity() : 1.0f;
        // A colour channel that the blending excludes, or that either plane lacks, keeps the
        // backdrop's values in the target.
        for (Channel c : dirty.channels) {
            if (!isColour(c) || !blendChannels.contains(c) || !dst.hasChannel(c) || !plane.hasChannel(c)
                || mix[c].isEmpty())
                continue;
            DataChannel* x1 = dst.channelReadWrite(c);
            const DataChannel* x2 = plane.channelReadOnly(c);
            const auto ipol5 = DataStorage::GetDataProcessing_ipol5(x1->type(), x1->type(), x2->type(), m->type());
            if (!ipol5)
                continue;
            ipol5->setOpacity(opacity);
            DataProcessingResult result;
            result.channel = x1;
            result.region = mix[c];
            // The step takes both pictures with their coverages, and the mask last. The target's
            // colour is input and result at once.
            DataStorage::DataProcessing(*ipol5, result, DataProcessingArgument{x1, PointT<int>(0, 0)},
                                        DataProcessingArgument{dstAlpha, PointT<int>(0, 0)},
                                        DataProcessingArgument{x2, PointT<int>(0, 0)},
                                        DataProcessingArgument{ownAlpha, PointT<int>(0, 0)},
                                        DataProcessingArgument{m, PointT<int>(0, 0)}, nullptr);
        }
        // Alpha is mixed after the colours because each colour step reads the target's coverage as
        // it was before the group.
        if (!mix[Channel::Alpha].isEmpty()) {
            const auto ipol3 =
                DataStorage::GetDataProcessing_ipol3(dstAlpha->type(), dstAlpha->type(), ownAlpha->type(), m->type());
            if (ipol3) {
                ipol3->setOpacity(opacity);
                DataProcessingResult result;
                result.channel = dstAlpha;
                result.region = mix[Channel::Alpha];
                DataStorage::DataProcessing(*ipol3, result, DataProcessingArgument{dstAlpha, PointT<int>(0, 0)},
                                            DataProcessingArgument{ownAlpha, PointT<int>(0, 0)},
                                            DataProcessingArgument{m, PointT<int>(0, 0)}, nullptr);
            }
        }
    }
    // With nothing recomposed there are no marks to settle. Otherwise only the part in d is
    // settled, so marks outside the request remain for a later call.
    if (!all.isEmpty())
        SettleLevel(L, d);
}

} // namespace Nurvo::Document::Detail
