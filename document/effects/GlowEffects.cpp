/*
 * Renders the outer and inner glow as one colour laid through a blurred copy of the layer's alpha.
 * For a change, EvalLayerDirty widens the dirty region by the glow size, ExpandSourceBounds widens
 * an area by the same reach, and Apply draws the part affected. All three take the reach from
 * glowSize; if they disagreed, the halo would be cut off or left stale at its rim.
 */
#include "document/effects/GlowEffects.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectKernels.h"
#include "document/effects/GlowEffectsUI.h"

#include <QColor>

namespace Nurvo::Document {

// The cast from void has no check, so the caller must pass a LayerEffect::DataPointers or null.
QWidget* OuterGlow::MakePropertyUI(const void* target) const
{
    return target ? new OuterGlowUI(*static_cast<const LayerEffect::DataPointers*>(target)) : nullptr;
}

QWidget* InnerGlow::MakePropertyUI(const void* target) const
{
    return target ? new InnerGlowUI(*static_cast<const LayerEffect::DataPointers*>(target)) : nullptr;
}

using DataStorage::ChannelsDirty;
using DataStorage::ChannelSet;
using EffectDetail::RectT;
using EffectDetail::tRegion;

namespace {

// The glow's size at a level: as stored at full size, at least 1 at reduced levels.
int glowSize(int size, float scale)
{
    return EffectDetail::ScaledLength(size, scale, 1);
}

// Moves each side outwards by the given amount: x from 0 to 100 grown by 10 becomes -10 to 110.
// Nothing is clipped here, so callers cut the result to the document where they need to.
RectT<int> grown(const RectT<int>& r, int by)
{
    return RectT<int>(r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by);
}

// Packs the inputs of a render. The job keeps only a pointer to alpha, so the channel must outlive
// it. Strength comes in percent and becomes a factor: 50 gives 0.5.
EffectDetail::BlurredCoverage glowJob(const DataStorage::DataChannel& alpha, const tRegion<int>& area, int size,
                                      int strength, bool inner, const DataStorage::ColorExchange& colour)
{
    EffectDetail::BlurredCoverage job;
    job.alpha = &alpha;
    job.area = area;
    job.size = size;
    job.strength = float(strength) * 0.01f;
    job.inner = inner;
    job.colour = colour;
    return job;
}

} // namespace

// ---------------------------------------------------------------------------------------------

OuterGlowParams::OuterGlowParams()
    : EffectBlock(DataStorage::ColorExchange(QColor(Qt::red)))
{}

// Range takes part although it does not alter the picture, so blocks that differ only there count
// as different.
bool OuterGlowParams::operator==(const OuterGlowParams& o) const
{
    return EffectBlock::operator==(o) && Spread == o.Spread && Range == o.Range && Size == o.Size;
}

// Only Size is a length; Spread and Range are percentages and hold at any resolution.
void OuterGlow::RescaleParameters(float factor)
{
    m_params.Size = glowSize(m_params.Size, factor);
}

void OuterGlow::EvalLayerDirty(const RectT<int>& area, const ChannelSet& channels, ChannelsDirty& inOut) const
{
    // Scale 1 because the stored size is used as it is. A changed pixel can alter the glow up to S
    // away, so the dirty region grows by S before it is cut to the area.
    const int S = glowSize(m_params.Size, 1.0f);
    EffectDetail::IncludeArea(inOut.TotalDirty().adjusted(S, S) & area, channels, inOut);
}

RectT<int> OuterGlow::ExpandSourceBounds(const RectT<int>& area, float scale) const
{
    return grown(area, glowSize(m_params.Size, scale));
}

void OuterGlow::Apply(const ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
                      DataStorage::PixelPlane& out, RectT<int>& bounds, volatile int& stop,
                      tBufferMgr<DataStorage::PixelPlane>& buffers) const
{
    const EffectParams p = m_params;
    const int S = glowSize(p.Size, scale);
    const RectT<int> doc(alpha.size());
    const RectT<int> reach = grown(bounds, S);
    // Bounds comes in as the layer's extent and goes out as the glow's, cut to the document. It is
    // set before the early return, so the caller gets it even when no channel is dirty.
    bounds = reach.isEmpty() ? reach : reach & doc;
    if (dirty.channels.isEmpty())
        return;
    const tRegion<int> around = dirty.TotalDirty().adjusted(S, S);
    const tRegion<int> area = around & bounds;
    // An empty area skips the render but still goes on to the clearing. A render that reports
    // false ends the method with nothing cleared.
    if (!area.isEmpty()
        && !EffectDetail::RenderBlurredCoverage(glowJob(alpha, area, S, p.Spread, false, p.color), out, stop, buffers))
        return;
    // Where the glow of the changed area reached and no longer does.
    EffectDetail::ClearCoverage(out, (around & doc) ^ area);
}

// ---------------------------------------------------------------------------------------------

InnerGlowParams::InnerGlowParams()
    : EffectBlock(DataStorage::ColorExchange(QColor(Qt::red)))
{}

bool InnerGlowParams::operator==(const InnerGlowParams& o) const
{
    return EffectBlock::operator==(o) && Choke == o.Choke && Range == o.Range && Size == o.Size;
}

void InnerGlow::RescaleParameters(float factor)
{
    m_params.Size = glowSize(m_params.Size, factor);
}

void InnerGlow::EvalLayerDirty(const RectT<int>& area, const ChannelSet& channels, ChannelsDirty& inOut) const
{
    const int S = glowSize(m_params.Size, 1.0f);
    // The channels pass through the colour filter, unlike in the outer glow, because this halo
    // lies over the layer's own colours.
    EffectDetail::IncludeArea(inOut.TotalDirty().adjusted(S, S) & area, channels.filter(DataStorage::FilterColor),
                              inOut);
}

RectT<int> InnerGlow::ExpandSourceBounds(const RectT<int>& area, float scale) const
{
    return grown(area, glowSize(m_params.Size, scale));
}

void InnerGlow::Apply(const ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
                      DataStorage::PixelPlane& out, RectT<int>& bounds, volatile int& stop,
                      tBufferMgr<DataStorage::PixelPlane>& buffers) const
{
    // Bounds is only read here: an inner glow does not extend the layer, so there is no new extent
    // to report.
    if (dirty.channels.isEmpty() || bounds.isEmpty())
        return;
    const EffectParams p = m_params;
    const int S = glowSize(p.Size, scale);
    // Changes are cut to the layer first and then widened. Along x, with bounds 20 to 60, S 10 and
    // dirty 50 to 80, the cut gives 50 to 60 and the area is 40 to 70.
    const tRegion<int> area = (dirty.TotalDirty() & bounds).adjusted(S, S) & RectT<int>(alpha.size());
    if (!area.isEmpty())
        EffectDetail::RenderBlurredCoverage(glowJob(alpha, area, S, p.Choke, true, p.color), out, stop, buffers);
}

} // namespace Nurvo::Document
