/*
 * Draws the drop shadow and the inner shadow as an offset, blurred coverage of the layer's alpha,
 * and tracks the pixels they affect. ShadowReach holds the offset and blur size for a scale and
 * maps both ways: cast goes from changed layer pixels to the shadow, source from a shadow area
 * back to the layer pixels it needs. Both effects share it and the same blurred-coverage job. The
 * drop shadow also enlarges the layer's bounds and clears coverage it no longer draws, while the
 * inner shadow stays within the layer and does neither.
 */
#include "document/effects/ShadowEffects.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectKernels.h"
#include "document/effects/ShadowEffectsUI.h"

#include <algorithm>

namespace Nurvo::Document {

QWidget* DropShadow::MakePropertyUI(const void* target) const
{
    // The pointer is cast unchecked, so a non-null target must really be a
    // LayerEffect::DataPointers.
    return target ? new DropShadowUI(*static_cast<const LayerEffect::DataPointers*>(target)) : nullptr;
}

QWidget* InnerShadow::MakePropertyUI(const void* target) const
{
    return target ? new InnerShadowUI(*static_cast<const LayerEffect::DataPointers*>(target)) : nullptr;
}

using DataStorage::ChannelsDirty;
using DataStorage::ChannelSet;
using EffectDetail::PointT;
using EffectDetail::RectT;
using EffectDetail::tRegion;

namespace {

// The offset and blur size a shadow works with at a level.
struct ShadowReach : EffectDetail::OffsetReach
{
    using OffsetReach::OffsetReach;

    // Where the shadow of `changed` falls.
    tRegion<int> cast(const tRegion<int>& changed) const { return changed.translated(offset).adjusted(size, size); }
    // The layer area that casts the shadow over `area`.
    RectT<int> source(const RectT<int>& area) const
    {
        // The reverse of cast, hence the minus signs. With offset 7 and size 10, drawing 100..200
        // reads 83..203, while a change over 100..110 casts onto 97..127.
        return RectT<int>(area.x0 - offset.x - size, area.y0 - offset.y - size, area.x1 - offset.x + size,
                          area.y1 - offset.y + size);
    }
};

// Scales one length in place; percentages and angles must not go through it.
void rescale(int& v, float factor)
{
    v = EffectDetail::ScaledLength(v, factor);
}

} // namespace

// ---------------------------------------------------------------------------------------------

DropShadowParams::DropShadowParams()
    : EffectBlock(DataStorage::ColorExchange())
{}

bool DropShadowParams::operator==(const DropShadowParams& o) const
{
    // A field added to the parameters has to be compared here too, or blocks differing only in it
    // count as equal.
    return EffectBlock::operator==(o) && Distance == o.Distance && Angle == o.Angle && Spread == o.Spread
           && Size == o.Size;
}

void DropShadow::RescaleParameters(float factor)
{
    rescale(m_params.Distance, factor);
    rescale(m_params.Size, factor);
}

void DropShadow::EvalLayerDirty(const RectT<int>& area, const ChannelSet& channels, ChannelsDirty& inOut) const
{
    const ShadowReach reach(m_params.Distance, m_params.Angle, m_params.Size, 1.0f);
    // The full channel set is marked, without the colour filter the inner shadow applies.
    EffectDetail::IncludeArea(reach.cast(inOut.TotalDirty()) & area, channels, inOut);
}

RectT<int> DropShadow::ExpandSourceBounds(const RectT<int>& area, float scale) const
{
    // Works at the caller's scale, as Apply does, so the source area fits the shadow drawn at that
    // level.
    return ShadowReach(m_params.Distance, m_params.Angle, m_params.Size, scale).source(area);
}

void DropShadow::Apply(const ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
                       DataStorage::PixelPlane& out, RectT<int>& bounds, volatile int& stop,
                       tBufferMgr<DataStorage::PixelPlane>& buffers) const
{
    const EffectParams p = m_params;
    const ShadowReach reach(p.Distance, p.Angle, p.Size, scale);
    const PointT<int> d = reach.offset;
    const int S = reach.size;
    const RectT<int> doc(alpha.size());
    const tRegion<int> changed = dirty.TotalDirty();

    // The layer's bounds take in where its shadow falls.
    RectT<int> cast(bounds.x0 + d.x - S, bounds.y0 + d.y - S, bounds.x1 + d.x + S, bounds.y1 + d.y + S);
    // The part of the shadow beyond the document adds nothing to the bounds. Clipping can leave
    // nothing at all, so emptiness is tested again below.
    if (!cast.isEmpty())
        cast &= doc;
    // Empty bounds are replaced, not united, since their corner values would stretch the union
    // towards a place where nothing lies.
    if (!cast.isEmpty())
        bounds = bounds.isEmpty() ? cast
                                  : RectT<int>(std::min(bounds.x0, cast.x0), std::min(bounds.y0, cast.y0),
                                               std::max(bounds.x1, cast.x1), std::max(bounds.y1, cast.y1));
    // Comes after the bounds update, so the caller gets the enlarged bounds even when no channel
    // needs redrawing.
    if (dirty.channels.isEmpty())
        return;

    // Uses the bounds as just enlarged; the incoming ones would cut off the shadow outside the
    // layer.
    const tRegion<int> area = reach.cast(changed) & bounds;
    if (!area.isEmpty()) {
        EffectDetail::BlurredCoverage job;
        job.alpha = &alpha;
        job.area = area;
        job.offset = d;
        job.size = S;
        // Percent to fraction: a spread of 25 gives 0.25.
        job.strength = float(p.Spread) * 0.01f;
        job.colour = p.color;
        // A false result ends the call before the clearing step below.
        if (!EffectDetail::RenderBlurredCoverage(job, out, stop, buffers))
            return;
    }
    // Where the shadow of the changed area used to fall and no longer does.
    tRegion<int> stale = reach.cast(changed) & doc;
    // When the whole document is the single changed rectangle, all of it is cleared where nothing
    // is drawn. The cast alone would miss a strip: with offset 7 and size 0, a document of 0..100
    // casts onto 7..107, leaving 0..7 untouched.
    if (changed.count() == 1 && changed[0] == doc)
        stale = changed;
    // While bounds lies inside the document, area lies inside stale, so the xor leaves exactly the
    // part that was not just drawn.
    EffectDetail::ClearCoverage(out, stale ^ area);
}

// ---------------------------------------------------------------------------------------------

InnerShadowParams::InnerShadowParams()
    : EffectBlock(DataStorage::ColorExchange())
{}

bool InnerShadowParams::operator==(const InnerShadowParams& o) const
{
    return EffectBlock::operator==(o) && Distance == o.Distance && Angle == o.Angle && Choke == o.Choke
           && Size == o.Size;
}

void InnerShadow::RescaleParameters(float factor)
{
    rescale(m_params.Distance, factor);
    rescale(m_params.Size, factor);
}

void InnerShadow::EvalLayerDirty(const RectT<int>& area, const ChannelSet& channels, ChannelsDirty& inOut) const
{
    const ShadowReach reach(m_params.Distance, m_params.Angle, m_params.Size, 1.0f);
    // The shadow only tints the layer's own colours, so the channel set is narrowed to colour
    // before marking.
    EffectDetail::IncludeArea(reach.cast(inOut.TotalDirty()) & area, channels.filter(DataStorage::FilterColor), inOut);
}

RectT<int> InnerShadow::ExpandSourceBounds(const RectT<int>& area, float scale) const
{
    return ShadowReach(m_params.Distance, m_params.Angle, m_params.Size, scale).source(area);
}

void InnerShadow::Apply(const ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
                        DataStorage::PixelPlane& out, RectT<int>& bounds, volatile int& stop,
                        tBufferMgr<DataStorage::PixelPlane>& buffers) const
{
    // Nothing to draw without a layer area; bounds is not changed on any path here.
    if (dirty.channels.isEmpty() || bounds.isEmpty())
        return;
    const EffectParams p = m_params;
    const ShadowReach reach(p.Distance, p.Angle, p.Size, scale);
    const tRegion<int> changed = dirty.TotalDirty() & bounds;
    // A changed pixel matters twice: where its shadow falls and where it lies itself, because the
    // shadow shows only on the layer. With offset 7 and size 10, a change over 100..110 redraws
    // 90..127.
    const tRegion<int> area
        = (changed.translated(reach.offset) | changed).adjusted(reach.size, reach.size) & RectT<int>(alpha.size());
    if (area.isEmpty())
        return;
    EffectDetail::BlurredCoverage job;
    job.alpha = &alpha;
    job.area = area;
    job.offset = reach.offset;
    job.size = reach.size;
    job.strength = float(p.Choke) * 0.01f;
    // Asks for the shadow cast inwards by the surroundings; the drop shadow's job leaves this flag
    // alone.
    job.inner = true;
    job.colour = p.color;
    EffectDetail::RenderBlurredCoverage(job, out, stop, buffers);
}

} // namespace Nurvo::Document
