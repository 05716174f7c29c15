/*
 * Draws satin bands and works out which pixels a change or a redraw touches. SatinReach turns
 * distance, angle and size into one offset and one blur size at a given scale. Dirty marking,
 * source expansion and drawing all start from it, so they have to keep using the same reach.
 * Marking works at scale 1, the other two at the caller's scale.
 */
#include "document/effects/Satin.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectKernels.h"
#include "document/effects/SatinUI.h"

#include <algorithm>

namespace Nurvo::Document {

QWidget* Satin::MakePropertyUI(const void* target) const
{
    return target ? new SatinUI(*static_cast<const LayerEffect::DataPointers*>(target)) : nullptr;
}

using DataStorage::ChannelsDirty;
using DataStorage::ChannelSet;
using EffectDetail::PointT;
using EffectDetail::RectT;
using EffectDetail::tRegion;

namespace {

struct SatinReach : EffectDetail::OffsetReach
{
    using OffsetReach::OffsetReach;

    // What the two shifted copies of `changed` reach.
    tRegion<int> spread(const tRegion<int>& changed) const
    {
        // The copies move by plus and minus the offset, and the blur widens the result. With
        // offset (7, 7) and size 10, a change over 100..110 also touches 93..103 and 107..117, so
        // the redraw spans 83..127 on each axis.
        return (changed | changed.translated(PointT<int>(-offset.x, -offset.y)) | changed.translated(offset))
            .adjusted(size, size);
    }
};

} // namespace

SatinParams::SatinParams()
    : EffectBlock(DataStorage::ColorExchange())
{}

bool SatinParams::operator==(const SatinParams& o) const
{
    return EffectBlock::operator==(o) && Distance == o.Distance && Angle == o.Angle && Size == o.Size
           && Invert == o.Invert;
}

void Satin::RescaleParameters(float factor)
{
    // Only the lengths scale; the angle and the invert flag mean the same at every size.
    m_params.Distance = EffectDetail::ScaledLength(m_params.Distance, factor);
    m_params.Size = EffectDetail::ScaledLength(m_params.Size, factor);
}

void Satin::EvalLayerDirty(const RectT<int>& area, const ChannelSet& channels, ChannelsDirty& inOut) const
{
    const SatinReach reach(m_params.Distance, m_params.Angle, m_params.Size, 1.0f);
    EffectDetail::IncludeArea(reach.spread(inOut.TotalDirty()) & area, channels.filter(DataStorage::FilterColor),
                              inOut);
}

RectT<int> Satin::ExpandSourceBounds(const RectT<int>& area, float scale) const
{
    const SatinReach reach(m_params.Distance, m_params.Angle, m_params.Size, scale);
    // The copies go both ways, so the sign of the offset is dropped: (-7, 7) with size 10 widens
    // each side by 17.
    const int dx = std::abs(reach.offset.x) + reach.size, dy = std::abs(reach.offset.y) + reach.size;
    return RectT<int>(area.x0 - dx, area.y0 - dy, area.x1 + dx, area.y1 + dy);
}

void Satin::Apply(const ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
                  DataStorage::PixelPlane& out, RectT<int>& bounds, volatile int& stop,
                  tBufferMgr<DataStorage::PixelPlane>& buffers) const
{
    // bounds is left as it came in: the bands lie inside the layer and never extend it.
    if (dirty.channels.isEmpty() || bounds.isEmpty())
        return;
    const EffectParams p = m_params;
    const SatinReach reach(p.Distance, p.Angle, p.Size, scale);
    const tRegion<int> area = reach.spread(dirty.TotalDirty() & bounds) & RectT<int>(alpha.size());
    if (area.isEmpty())
        return;
    EffectDetail::SatinBands job;
    job.alpha = &alpha;
    job.area = area;
    job.offset = reach.offset;
    job.size = reach.size;
    job.invert = p.Invert;
    job.colour = p.color;
    EffectDetail::RenderSatinBands(job, out, stop, buffers);
}

} // namespace Nurvo::Document
