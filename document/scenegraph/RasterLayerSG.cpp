/*
 * Composes a layer that has pixels of its own into a target pyramid level, through a cache the
 * node keeps for each level. InitCache sets that cache up or takes it over from a replaced node;
 * CollectDirty hands the layer's pixels to the source pyramid and passes the dirty areas on to the
 * parent; Compose later recomputes the due part of one level and blends it. The dirty marks of the
 * levels join these steps: a mark stays until a Compose that was not stopped settles it.
 */
#include "document/scenegraph/RasterLayerSG.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/Layer.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"

#include <algorithm>
#include <utility>

namespace Nurvo::Document::Detail {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::PixelFormat;

cBaseRasterLayerSG::cBaseRasterLayerSG(int kindNumber, unsigned layer, unsigned parent) : cBaseNodeSG(layer, parent)
{
    kind = kindNumber;
}

// With an old node its cache is taken over and only the differences are marked, so an edit does
// not recompute the whole layer. The old node may be this one: then there is nothing to swap.
// Without one a new cache is made, with an Extra channel when NeedsExtra asks for it.
void cBaseRasterLayerSG::InitCache(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                                   cBaseNodeSG* old, const PointT<int>&)
{
    InitEffectsCache(format, size, profile, old);
    if (old) {
        if (old != this)
            SwapWithOld(old);
        RestoreDirty(old);
        SyncExtraChannel(format);
        return;
    }
    PixelFormat withExtra = format;
    if (NeedsExtra())
        withExtra.addChannel(Channel::Extra, format.typeAt(0));
    CreateCache(withExtra, size, profile);
}

int cBaseRasterLayerSG::RestoreDirty(cBaseNodeSG* old)
{
    // A nonzero answer from the base class is final; the pixel comparison below runs only after
    // zero.
    const int result = cBaseNodeSG::RestoreDirty(old, false);
    if (result != 0)
        return result;
    // For a node that stands as its own predecessor the earlier state is in initLayer; a replaced
    // node still has it in currentLayer.
    const Layer* before = old == this ? initLayer.get() : old->currentLayer.get();
    const Layer* now = currentLayer.get();
    if (!before || !now)
        return result;
    const DataStorage::PixelPlane& p0 = before->RasterPlane();
    const DataStorage::PixelPlane& p1 = now->RasterPlane();
    if (&p0 == &p1)
        return result;
    const RectT<int> whole = cache.levels().empty() ? RectT<int>() : RectT<int>(cache.levels().front().plane().size());
    for (Channel c : p1.channelSet(DataStorage::FilterAll)) {
        const DataStorage::DataChannel* a = p1.channelReadOnly(c);
        const DataStorage::DataChannel* b = p0.hasChannel(c) ? p0.channelReadOnly(c) : nullptr;
        tRegion<int> diff;
        if (a && b)
            a->fastAddDifferences(*b, diff);
        else if (a)
            diff = RectT<int>(a->size());
        if (diff.isEmpty())
            continue;
        // The differences are in the plane's own coordinates: at an Offset of (10, 0) a change at
        // x 5 is marked at x 15 of the cache, then cut to level 0.
        diff = diff.translated(now->Offset());
        diff.ClipTo(whole);
        localDirty.Include(c, diff);
    }
    return result;
}

void cBaseRasterLayerSG::CollectDirty(ChannelsDirty& parentDirty, bool parentVisible)
{
    TakeLayerBlending();
    const Layer* layer = currentLayer.get();
    ChannelsDirty d;
    SyncSourceMask(d);
    if (layer)
        SyncSourceData(layer->RasterPlane(), d);
    AddUnderlyingChanges(parentDirty, d);
    ApplyLocalDirty(parentDirty, d, parentVisible);
}

namespace {

void runOnAlpha(DataStorage::BaseDataProcessing* op, DataStorage::DataChannel* dst, const tRegion<int>& region,
                const DataStorage::DataChannel* a, const DataStorage::DataChannel* b)
{
    if (!op || !dst || !a)
        return;
    DataStorage::DataProcessingResult result;
    result.channel = dst;
    result.region = region;
    DataStorage::DataProcessingArgument first{a, PointT<int>(0, 0)};
    if (b) {
        DataStorage::DataProcessingArgument second{b, PointT<int>(0, 0)};
        DataStorage::DataProcessing(*op, result, first, second, nullptr);
    } else {
        DataStorage::DataProcessing(*op, result, first, nullptr);
    }
}

} // namespace

void cBaseRasterLayerSG::Compose(DataStorage::PyramidLevelPP& target, const ChannelsDirty& dirty,
                                 RectT<int>& bounds, volatile int& stop, BufferMgr& buffers)
{
    const int L = target.index();
    if (!visible || L < 0 || std::size_t(L) >= dataSource.levels().size() || std::size_t(L) >= cache.levels().size())
        return;
    const RectT<int> maskAtL = LevelRect(maskBounds, L);
    RectT<int> content = LevelRect(dataBounds, L);
    // The mask limits what the layer covers whether or not its cache is recomputed now: a clean
    // cache blends over the same area as a fresh one.
    if (maskApplies && !maskAtL.isEmpty())
        content &= maskAtL;
    DataStorage::PyramidLevelPP& own = cache.levels()[std::size_t(L)];
    DataStorage::PixelPlane& plane = own.plane();

    // Only what is both due on this level and inside the caller's area is recomputed; with nothing
    // left in common the cache is blended as it is.
    ChannelsDirty d = own.dirty();
    d.ClipTo(dirty);
    const DataStorage::PixelPlane& src = dataSource.levels()[std::size_t(L)].ValidateData(d);
    const tRegion<int> alphaRegion = d[Channel::Alpha];
    bool alphaTaken = false;

    if (!d.channels.isEmpty()) {
        d.clear(Channel::Extra);
        bool exchanged = false;
        for (const auto& n : effectNodes[1])
            if (n && !n->disabled && n->changesSourceAlpha)
                exchanged = true;
        exchanged = exchanged && plane.hasChannel(Channel::Alpha) && plane.hasChannel(Channel::Extra);
        // From here to the swap back, Alpha holds the layer's own alpha and Extra the one reshaped
        // by effects, so that the steps between write the own alpha without a special case.
        if (exchanged)
            plane.swapChannel(Channel::Alpha, plane, Channel::Extra);
        if (!alphaRegion.isEmpty() && !maskAtL.isEmpty() && maskApplies
            && std::size_t(L) < maskSource.levels().size()) {
            // Alpha is written below as source alpha times mask. Leaving it in d would let the
            // copy loop overwrite that product with the unmasked alpha.
            d.clear(Channel::Alpha);
            alphaTaken = true;
            const DataStorage::PixelPlane& mask =
                maskSource.levels()[std::size_t(L)].ValidateData(alphaRegion, Channel::Mask, false);
            DataStorage::DataChannel* alpha = plane.channelReadWrite(Channel::Alpha);
            const DataStorage::DataChannel* srcAlpha = src.channelReadOnly(Channel::Alpha);
            const DataStorage::DataChannel* m = mask.channelReadOnly(Channel::Mask);
            if (alpha && srcAlpha && m) {
                const auto mul = DataStorage::GetDataProcessing_mul(alpha->type(), srcAlpha->type(), m->type());
                runOnAlpha(mul.get(), alpha, alphaRegion, srcAlpha, m);
            }
            content &= maskAtL;
        }
        if (!stop) {
            for (Channel c : d.channels)
                if (plane.hasChannel(c) && src.hasChannel(c))
                    DataStorage::copy(*plane.channelReadWrite(c), *src.channelReadOnly(c), d[c], PointT<int>(0, 0));
        }
        if (!stop && plane.hasChannel(Channel::Alpha))
            DissolveCoverage(plane.channelReadWrite(Channel::Alpha), alphaRegion);
        if (!stop && filter) {
            // The filter runs where colour is due; an area with only Alpha due does not call it.
            DataStorage::DataChannel* alpha = plane.channelReadWrite(Channel::Alpha);
            ChannelSet colour = d.channels;
            colour.removeChannel(Channel::Alpha);
            colour.removeChannel(Channel::Extra);
            const tRegion<int> area = d.TotalDirty(colour);
            if (alpha && !area.isEmpty())
                filter->Apply(*alpha, area, plane, PointT<int>(0, 0), target.plane(), PointT<int>(0, 0));
        }
        if (exchanged) {
            plane.swapChannel(Channel::Alpha, plane, Channel::Extra);
            // The effects that reshape the layer start again from its own alpha
            // wherever the layer is recomposed, colour only included: their
            // step is not to be taken twice.
            if (plane.hasChannel(Channel::Extra))
                DataStorage::copy(*plane.channelReadWrite(Channel::Alpha), *plane.channelReadOnly(Channel::Extra),
                                  d.TotalDirty() | alphaRegion, PointT<int>(0, 0));
        }
        // A stopped run returns before SettleLevel, so what it left half done is still marked due.
        if (stop)
            return;
    }

    ApplyEffects(LayerEffect::BehindLayer, LayerEffect::OverLayer, target, dirty, content, stop, buffers);
    if (stop)
        return;
    // Settling needs the alpha area that was taken out for the mask, or those marks would stay due
    // after the work was done.
    if (alphaTaken) {
        if (alphaRegion.isEmpty())
            d.clear(Channel::Alpha);
        else
            d.Include(Channel::Alpha, alphaRegion);
    }
    // The layer's own alpha kept for the effects is refreshed with Alpha: its
    // marks go with it, or the level would never settle.
    if (plane.hasChannel(Channel::Extra) && !alphaRegion.isEmpty())
        d.Include(Channel::Extra, alphaRegion);
    // What lies in the apron keeps its marks, so the level composes it again on a later pass.
    d.Exclude(d.channels, apron);
    apron.clear();
    if (!d.channels.isEmpty())
        SettleLevel(L, d);

    BlendCache(target, dirty, content, bounds, stop, buffers);
}

} // namespace Nurvo::Document::Detail
