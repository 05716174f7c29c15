/*
 * Turns the stroke's stored parameters into a clamped shape for one scale and passes it to the
 * stroke kernel. The dirty area, the source bounds and the drawing itself all take their shape
 * from shapeOf, so the margins they use agree with the band that is drawn. Blending is split in
 * two: StrokeCombiner first composes the colour channels at full strength, then rewrites the
 * layer's alpha with the opacity.
 */
#include "document/effects/ColorStroke.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/effects/ColorStrokeUI.h"
#include "document/effects/EffectKernels.h"

namespace Nurvo::Document {

QWidget* ColorStroke::MakePropertyUI(const void* target) const
{
    return target ? new ColorStrokeUI(*static_cast<const LayerEffect::DataPointers*>(target)) : nullptr;
}

using DataStorage::Channel;
using DataStorage::ChannelsDirty;
using DataStorage::ChannelSet;
using EffectDetail::RectT;

namespace {

constexpr int kMaxSize = 200;
constexpr int kMaxSmooth = 50;

// The band at a level. Lengths and the border come from files too: out of range
// they count as their clamped values (a Border of 0 or 100 leaves no edge to
// find, a huge Size would size the scratch blocks).
EffectDetail::StrokeShape shapeOf(const ColorStrokeParams& p, float scale)
{
    EffectDetail::StrokeShape s;
    s.size = EffectDetail::ScaledLength(p.Size, scale, 1, kMaxSize);
    s.smooth = EffectDetail::ScaledLength(p.Smooth, scale, 0, kMaxSmooth);
    s.border = p.Border < 1 ? 1 : (p.Border > 99 ? 99 : p.Border);
    // Passed on unclamped: for a value outside 0..2 the kernel gives zero coverage everywhere.
    s.position = p.Position;
    s.colour = p.color;
    return s;
}

RectT<int> grown(const RectT<int>& r, int by)
{
    return RectT<int>(r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by);
}

} // namespace

Scriptable* StrokeCombiner::Clone() const
{
    return new StrokeCombiner(*this);
}

void StrokeCombiner::Apply(DataStorage::PixelPlane& dst, const Detail::tRegion<int>& region,
                           const DataStorage::PixelPlane& src, const Detail::PointT<int>& offset,
                           const ChannelSet& channels, const DataStorage::DataChannel* alpha,
                           bool alphaFromSource) const
{
    // Without a compose function the colours stay as they are, yet the alpha step below still
    // runs.
    if (ComposeFunction compose = Compose()) {
        ChannelSet colours = channels;
        colours.removeChannel(Channel::Alpha);
        colours.removeChannel(Channel::Extra);
        if (!colours.isEmpty())
            compose(dst, region, src, offset, colours, alpha, 1.0f, alphaFromSource);
    }
    // Opacity enters here and not in compose, which gets 1.0. The step runs whatever `channels`
    // holds, but needs a coverage channel.
    if (alpha)
        EffectDetail::StrokeAlphaStep(dst, region, *alpha, Opacity());
}

ColorStrokeParams::ColorStrokeParams()
    : EffectBlock(DataStorage::ColorExchange(), new StrokeCombiner())
{}

bool ColorStrokeParams::operator==(const ColorStrokeParams& o) const
{
    return EffectBlock::operator==(o) && Size == o.Size && Spare == o.Spare && Smooth == o.Smooth && Border == o.Border
        && Position == o.Position;
}

void ColorStroke::RescaleParameters(float factor)
{
    // Border is a percentage and Position a choice, so neither follows the scale.
    m_params.Size = EffectDetail::ScaledLength(m_params.Size, factor, 1, kMaxSize);
    m_params.Smooth = EffectDetail::ScaledLength(m_params.Smooth, factor, 0, kMaxSmooth);
}

void ColorStroke::EvalLayerDirty(const RectT<int>& area, const ChannelSet& channels, ChannelsDirty& inOut) const
{
    const int M = shapeOf(m_params, 1.0f).dirtyMargin();
    // With a margin of 12, a dirty span of x 100..110 becomes 88..122, then is cut to the area.
    // Alpha joins the set because the stroke rewrites it even when just colours were asked for.
    const auto changed = inOut.TotalDirty().adjusted(M, M) & area;
    ChannelSet set = channels;
    if (!changed.isEmpty())
        set.addChannel(Channel::Alpha);
    EffectDetail::IncludeArea(changed, set, inOut);
}

RectT<int> ColorStroke::ExpandSourceBounds(const RectT<int>& area, float scale) const
{
    return grown(area, shapeOf(m_params, scale).dirtyMargin());
}

void ColorStroke::Apply(const ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
                        DataStorage::PixelPlane& out, RectT<int>& bounds, volatile int& stop,
                        tBufferMgr<DataStorage::PixelPlane>& buffers) const
{
    // The kernel replaces bounds with the grown rectangle, cut to the document.
    EffectDetail::RenderStroke(dirty.TotalDirty(), bounds, alpha, out, shapeOf(m_params, scale), stop, buffers);
}

} // namespace Nurvo::Document
