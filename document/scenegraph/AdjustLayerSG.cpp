/*
 * Renders an adjustment layer, which has no pixels of its own: it copies what lies below into its
 * cache, adjusts that copy, and blends it back into the same target. InitCache builds the cache or
 * takes it over from an older node. CollectDirty fetches the adjustment and blend settings from
 * the layer and turns changes from below and from the mask into dirty marks. Compose then works
 * through those marks one level at a time and settles what it has finished. CollectDirty has to
 * run before Compose, and work cut short by the stop flag keeps its marks, so a later call does it
 * again.
 */
#include "document/scenegraph/AdjustLayerSG.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjust/Adjustment.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"

#include <cstring>

namespace Nurvo::Document::Detail {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::ChannelType;
using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

namespace {

// Same value the base class uses for the main cache, so both pyramids can be indexed by one level
// number.
constexpr int kTopLevelSize = 512;

// One full-scale sample of the type, as bytes.
void fullSample(ChannelType type, unsigned char (&out)[8])
{
    // Clearing first gives defined bytes for a type not handled below; eight bytes hold the widest
    // case, a double.
    std::memset(out, 0, sizeof out);
    if (type == DataStorage::TypeU8) {
        out[0] = 255;
    } else if (type == DataStorage::TypeU16) {
        const unsigned short v = 65535;
        std::memcpy(out, &v, sizeof v);
    } else if (type == DataStorage::TypeF32) {
        const float v = 1.0f;
        std::memcpy(out, &v, sizeof v);
    } else if (type == DataStorage::TypeF64) {
        const double v = 1.0;
        std::memcpy(out, &v, sizeof v);
    }
}

// The pointer is borrowed from the layer, so the layer must outlive its use. A null layer, or one
// of another class, gives null because dynamic_cast passes null through.
const Adjustment* adjustmentOf(const Layer* layer)
{
    const auto* adjust = dynamic_cast<const AdjustLayer*>(layer);
    return adjust ? adjust->GetAdjustment().get() : nullptr;
}

// The first channel's type stands for the whole plane; a plane without channels reports U8.
ChannelType firstType(const PixelPlane& plane)
{
    const ChannelSet set = plane.channelSet(DataStorage::FilterAll);
    return set.isEmpty() ? DataStorage::TypeU8 : plane.channelType(*set.begin());
}

} // namespace

cAdjustLayerSG::cAdjustLayerSG(unsigned layer, unsigned parent) : cBaseNodeSG(layer, parent)
{
    kind = 2;
}

cAdjustLayerSG::~cAdjustLayerSG() = default;

void cAdjustLayerSG::InitCache(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                               cBaseNodeSG* old, const PointT<int>& shift)
{
    if (old) {
        if (old != this)
            SwapWithOld(old);
        // After the swap this is the old node's cache. Its pixels are kept when level 0 has the
        // wanted size, and only differences get marked.
        if (!cache.levels().empty() && cache.levels().front().plane().size() == size) {
            const bool shifted = shift.x != 0 || shift.y != 0;
            // The layer state the cached pixels were made from. When the node takes over from
            // itself, currentLayer already points at the new state and initLayer holds the earlier
            // one.
            const Layer* before = old == this ? initLayer.get() : old->currentLayer.get();
            const int result = cBaseNodeSG::RestoreDirty(old, shifted);
            // Zero means the base compared the two layers in full, but it knows nothing of
            // adjustment parameters, so they are compared here. Different objects with equal
            // parameters keep the cache; an adjustment on one side only counts as a change.
            if (result == 0) {
                const Adjustment* a0 = adjustmentOf(before);
                const Adjustment* a1 = adjustmentOf(currentLayer.get());
                if (a0 != a1 && !(a0 && a1 && a1->IsEqualParameters(a0)))
                    SeDirtySrcRaster();
            } else if (result == -1 && shifted) {
                // The base found nothing to mark, yet the cached picture no longer lines up with
                // what lies below after a shift, so the whole cache is redone.
                SeDirtySrcRaster();
            }
            return;
        }
        // Nothing usable to take over: set up as new.
    }
    // Extra takes the type of the format's first channel.
    PixelFormat withExtra = format;
    withExtra.addChannel(Channel::Extra, format.typeAt(0));
    CreateCache(withExtra, size, profile);
    // Extra is the full coverage used where no mask applies: filled once, never dirty.
    for (std::size_t i = 0; i < cache.levels().size(); ++i) {
        PixelPlane& plane = cache.levels()[i].plane();
        DataChannel* extra = plane.channelReadWrite(Channel::Extra);
        if (!extra)
            continue;
        unsigned char full[8];
        fullSample(extra->type(), full);
        extra->fillRect(RectT<int>(plane.size()), full);
        // Only Extra is reported as done, so the marks that CreateCache left for colour and alpha
        // still lead to a first render.
        ChannelsDirty done;
        done.Include(Channel::Extra, RectT<int>(plane.size()));
        SettlePyramidLevel(cache, int(i), done);
    }
}

void cAdjustLayerSG::CollectDirty(ChannelsDirty& parentDirty, bool parentVisible)
{
    // Must come before ApplyLocalDirty, which reads the combiner, filter and blend channels
    // fetched here.
    TakeLayerBlending();
    if (const auto* adjust = dynamic_cast<const AdjustLayer*>(currentLayer.get()))
        adjustment = adjust->GetAdjustment();
    else
        adjustment.reset();

    // Every change below the layer changes its result.
    ChannelsDirty d = parentDirty;
    // The node's own set is passed as the receiver, so a mask change comes back as an Alpha mark
    // in localDirty and joins d two lines further on.
    SyncSourceMask(localDirty);
    // An adjustment can act anywhere on the canvas, so its data bounds are the whole cache;
    // ApplyLocalDirty limits blend and visibility marks to them.
    dataBounds = cacheRect();
    d.Include(localDirty);
    localDirty.clear();

    if (!d.channels.isEmpty() && !cache.levels().empty()) {
        const PixelPlane& plane = cache.levels().front().plane();
        const ChannelSet set = CacheChannelSet();
        ChannelSet originSet = set;
        ChannelType type = firstType(plane);
        ProfilePtr profile = plane.profile();
        // The call may rewrite the set, type and profile it is given. If the adjustment mixes
        // channels or wants another set, a change in one channel alters the others: with R, G and
        // B cached and only G dirty, all three are marked over G's region. A coverage change marks
        // colour too, because Compose picks the channels to blend from the colour channels in the
        // request and would blend nothing for Alpha alone.
        const bool mixes = adjustment && adjustment->MakeOriginDataFormat(originSet, type, profile);
        if (mixes || originSet != set || d.channels.contains(Channel::Alpha))
            d.Include(plane.channelSet(DataStorage::FilterColor), d.TotalDirty());
    }
    ApplyLocalDirty(parentDirty, d, parentVisible);
}

void cAdjustLayerSG::SwapWithOld(cBaseNodeSG* old)
{
    if (!old || old == this)
        return;
    cBaseNodeSG::SwapWithOld(old);
    // The working copy and scratch planes move only between two adjustment nodes; with another
    // kind of node just the base part is exchanged. The adjustment itself stays, since
    // CollectDirty fetches it again.
    if (auto* other = dynamic_cast<cAdjustLayerSG*>(old)) {
        originCache.swap(other->originCache);
        adjustBuffers.Swap(other->adjustBuffers);
    }
}

// Needs a non-null adjustment, which Compose checks first. When set, type and profile all match
// the cache it works in place; otherwise the picture goes to the origin cache, is adjusted there
// and comes back.
bool cAdjustLayerSG::adjust(int level, PixelPlane& plane, ChannelsDirty& d, volatile int& stop)
{
    const ChannelSet set = CacheChannelSet();
    ChannelSet originSet = set;
    ChannelType type = firstType(plane);
    ProfilePtr profile = plane.profile();
    adjustment->MakeOriginDataFormat(originSet, type, profile);
    const ChannelType cacheType = firstType(plane);
    // Profiles are compared by pointer, so an equal profile in another object takes the longer way
    // through the origin cache.
    if (originSet == set && type == cacheType && profile.get() == plane.profile().get()) {
        originCache.SetEmpty();
        adjustment->Apply(plane, plane, d, level, nullptr, adjustBuffers);
        return !stop;
    }

    const SizeT<int> size = cacheRect().size();
    const auto& levels = originCache.levels();
    // Size, channel set and type decide whether the working copy is kept. Its old pixels do not
    // matter, because the region is copied in afresh below.
    if (!levels.empty() && levels.front().plane().size() == size
        && levels.front().plane().channelSet(DataStorage::FilterAll) == originSet
        && firstType(levels.front().plane()) == type) {
        originCache.setProfile(profile);
    } else {
        originCache = DataStorage::PyramidPP(originSet, type, size, profile, kTopLevelSize);
    }
    if (std::size_t(level) >= originCache.levels().size())
        return false;
    PixelPlane& origin = originCache.levels()[std::size_t(level)].plane();
    // The union over the dirty channels, so that the adjustment finds current values in each
    // channel it reads.
    const tRegion<int> u = d.TotalDirty();
    DataStorage::copy(origin, plane, u, PointT<int>(0, 0));
    if (stop)
        return false;
    if (originSet == set) {
        adjustment->Apply(origin, origin, d, level, nullptr, adjustBuffers);
    } else {
        // Another channel set: every channel is worked out again wherever anything changed.
        adjustment->Apply(origin, origin, ChannelsDirty(originSet, u), level, nullptr, adjustBuffers);
        d.Include(set, u);
    }
    // A half-adjusted origin must not reach the cache.
    if (stop)
        return false;
    DataStorage::copy(plane, origin, u, PointT<int>(0, 0));
    return !stop;
}

void cAdjustLayerSG::Compose(DataStorage::PyramidLevelPP& target, const ChannelsDirty& dirty, RectT<int>& bounds,
                             volatile int& stop, BufferMgr&)
{
    const int L = target.index();
    if (!visible || !adjustment || L < 0 || std::size_t(L) >= cache.levels().size())
        return;
    DataStorage::PyramidLevelPP& own = cache.levels()[std::size_t(L)];
    PixelPlane& plane = own.plane();
    PixelPlane& dst = target.plane();
    const RectT<int> maskAtL = LevelRect(maskBounds, L);
    const bool masked = maskApplies && !maskAtL.isEmpty() && std::size_t(L) < maskSource.levels().size();

    // D is the part of the request the layer can affect, and d below is the part of it whose
    // cached result is out of date. Extra is taken out of d because its contents are constant.
    ChannelsDirty D = dirty;
    if (masked)
        D.ClipTo(maskAtL);
    ChannelsDirty d = own.dirty();
    d.ClipTo(D);
    d.clear(Channel::Extra);
    // Outside the mask bounds the layer shows nothing: that part of the request needs no work
    // and would otherwise stay marked for ever.
    ChannelsDirty outside;
    if (masked) {
        outside = own.dirty();
        outside.ClipTo(dirty);
        outside.Exclude(outside.channels, maskAtL);
    }

    // Order matters here: picture, adjustment, coverage, dissolve, blend-if. An early return on
    // stop skips SettleLevel, so the marks stay.
    if (!d.channels.isEmpty()) {
        // The picture to adjust.
        for (Channel c : d.channels)
            if (plane.hasChannel(c) && dst.hasChannel(c))
                DataStorage::copy(*plane.channelReadWrite(c), *dst.channelReadOnly(c), d[c], PointT<int>(0, 0));
        if (stop || !adjust(L, plane, d, stop))
            return;

        // The coverage is worked out after the adjustment, so that blend-if compares the
        // adjusted picture with the one below. It starts from the mask, or full where none
        // applies, so that Dissolve and blend-if act on a layer without mask too.
        const tRegion<int> area = d.TotalDirty();
        DataChannel* alpha = plane.hasChannel(Channel::Alpha) ? plane.channelReadWrite(Channel::Alpha) : nullptr;
        if (alpha && !area.isEmpty()) {
            if (masked) {
                const PixelPlane& mask =
                    maskSource.levels()[std::size_t(L)].ValidateData(area, Channel::Mask, false);
                if (const DataChannel* m = mask.channelReadOnly(Channel::Mask))
                    DataStorage::copy(*alpha, *m, area, PointT<int>(0, 0));
            } else {
                unsigned char full[8];
                fullSample(alpha->type(), full);
                for (const RectT<int>& r : area)
                    alpha->fillRect(r, full);
            }
            if (!stop)
                DissolveCoverage(alpha, area);
            if (!stop)
                if (const LayerCombinerFilter* f = CombinerFilter())
                    f->Apply(*alpha, area, plane, PointT<int>(0, 0), dst, PointT<int>(0, 0));
            // Alpha was rewritten over the whole area, even where only colour was marked, so it is
            // settled there as well.
            d.Include(Channel::Alpha, area);
        }
    }
    if (stop)
        return;
    d.Include(outside);
    if (!d.channels.isEmpty())
        SettleLevel(L, d);

    // Blending covers the whole request and not just what was recomputed: the cached result is
    // needed wherever the target was composed again from below.
    tRegion<int> region = D.TotalDirty();
    region.ClipTo(bounds);
    ChannelSet blend;
    for (Channel c : dirty.channels)
        if (blendChannels.contains(c) && c != Channel::Alpha)
            blend.addChannel(c);
    // The negated comparison also turns away a NaN opacity.
    if (region.isEmpty() || !combiner || !(combiner->Opacity() > 0) || blend.isEmpty())
        return;
    // The target counts as opaque for the blend and keeps its own alpha: it is lent full
    // coverage from Extra meanwhile.
    const bool lend = dst.hasChannel(Channel::Alpha) && plane.hasChannel(Channel::Extra);
    // Both swaps form a pair with no return between them; leaving early would strand the target's
    // alpha in this node's cache.
    if (lend)
        dst.swapChannel(Channel::Alpha, plane, Channel::Extra);
    const DataChannel* coverage = plane.channelReadOnly(Channel::Alpha);
    combiner->Apply(dst, region, plane, PointT<int>(0, 0), blend, coverage, false);
    if (lend)
        dst.swapChannel(Channel::Alpha, plane, Channel::Extra);
    // The content bounds stay: an adjustment only acts where something lies below.
}

} // namespace Nurvo::Document::Detail
