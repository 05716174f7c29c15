#include "document/effects/ReliefEffects.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/effects/EffectKernels.h"
#include "document/effects/EmbossUI.h"

#include <QColor>

namespace Nurvo::Document {

using DataStorage::ChannelsDirty;
using DataStorage::ChannelSet;
using EffectDetail::RectT;

namespace {

constexpr int kMaxSize = 200;
constexpr int kMaxSmooth = 50;

int clamped(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

RectT<int> grown(const RectT<int>& r, int by)
{
    return RectT<int>(r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by);
}

} // namespace

BaseEmbossParams::BaseEmbossParams()
    : EffectBlock(DataStorage::ColorExchange(QColor(Qt::white)))
    , ShadowColor(QColor(Qt::black))
{}

bool BaseEmbossParams::operator==(const BaseEmbossParams& o) const
{
    return EffectBlock::operator==(o) && ShadowColor.IsEqual(o.ShadowColor, false)
        && HighlightOpacity == o.HighlightOpacity && ShadowOpacity == o.ShadowOpacity && Size == o.Size
        && Smooth == o.Smooth && Angle == o.Angle && Altitude == o.Altitude && Depth == o.Depth && Border == o.Border
        && Position == o.Position && Spare == o.Spare;
}

void BaseEmboss::InitParams(EffectParams&) const {}

QWidget* BaseEmboss::MakePropertyUI(const void* target) const
{
    if (!target)
        return nullptr;
    // The kind's own block: Default restores it, and with it the kind's position.
    EffectParams defaults;
    InitParams(defaults);
    return new EmbossUI(*static_cast<const LayerEffect::DataPointers*>(target), defaults);
}

// The relief at a level. Every field comes from files too and counts as clamped to the panel's
// range (a Border of 0 or 100 leaves no edge to find and divides by zero, a huge Size would size
// the scratch blocks); a position the family does not know is the kind's own.
static EffectDetail::ReliefShape shapeOf(const BaseEmbossParams& p, float scale, int ownPosition)
{
    EffectDetail::ReliefShape s;
    s.size = EffectDetail::ScaledLength(p.Size, scale, 1, kMaxSize);
    s.smooth = EffectDetail::ScaledLength(p.Smooth, scale, 0, kMaxSmooth);
    s.angle = p.Angle;
    s.altitude = clamped(p.Altitude, 0, 90);
    s.depth = clamped(p.Depth, 1, 150);
    s.border = clamped(p.Border, 1, 99);
    s.position = p.Position >= 0 && p.Position <= 2 ? p.Position : ownPosition;
    s.highlightOpacity = clamped(p.HighlightOpacity, 0, 100);
    s.shadowOpacity = clamped(p.ShadowOpacity, 0, 100);
    s.highlight = p.color;
    s.shadow = p.ShadowColor;
    return s;
}

void BaseEmboss::RescaleParameters(float factor)
{
    m_params.Size = EffectDetail::ScaledLength(m_params.Size, factor, 1, kMaxSize);
    m_params.Smooth = EffectDetail::ScaledLength(m_params.Smooth, factor, 0, kMaxSmooth);
}

void BaseEmboss::EvalLayerDirty(const RectT<int>& area, const ChannelSet& channels, ChannelsDirty& inOut) const
{
    const int reach = shapeOf(m_params, 1.0f, OwnPosition()).reach();
    EffectDetail::IncludeArea(inOut.TotalDirty().adjusted(reach, reach) & area, channels, inOut);
}

RectT<int> BaseEmboss::ExpandSourceBounds(const RectT<int>& area, float scale) const
{
    return grown(area, shapeOf(m_params, scale, OwnPosition()).reach());
}

void BaseEmboss::Apply(const ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
                       DataStorage::PixelPlane& out, RectT<int>& bounds, volatile int& stop,
                       tBufferMgr<DataStorage::PixelPlane>& buffers) const
{
    EffectDetail::RenderRelief(dirty.TotalDirty(), bounds, alpha, out, shapeOf(m_params, scale, OwnPosition()), stop,
                               buffers);
}

} // namespace Nurvo::Document
