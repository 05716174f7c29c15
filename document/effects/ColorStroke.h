#pragma once

#include "document/combiner/LayerCombiner.h"
#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// The stroke's combiner: the stroke colour blended in at full strength through
// the mode, then the layer's alpha rewritten so that under a full stroke it
// becomes the combiner's opacity.
class StrokeCombiner : public LayerCombiner
{
    Q_OBJECT

public:
    StrokeCombiner() = default;
    StrokeCombiner(const StrokeCombiner& other) = default;

    Scriptable* Clone() const override;
    // The alpha is the alpha step's alone: a set of channels holding Alpha or
    // Extra composes only the others.
    void Apply(DataStorage::PixelPlane& dst, const Detail::tRegion<int>& region, const DataStorage::PixelPlane& src,
               const Detail::PointT<int>& offset, const DataStorage::ChannelSet& channels,
               const DataStorage::DataChannel* alpha, bool alphaFromSource) const override;
};

// Lengths in full-size pixels (Size 1..200, Smooth 0..50), Border in percent of
// full alpha (1..99), Position 0 inner, 1 centre, 2 outer; black by default.
// Spare is kept and compared but not drawn.
struct ColorStrokeParams : EffectDetail::EffectBlock
{
    ColorStrokeParams();
    bool operator==(const ColorStrokeParams& other) const;

    int Size = 10;
    int Spare = 100;
    int Smooth = 0;
    int Border = 10;
    int Position = 1;
};

// "Color Stroke": a band of one colour along the edge of the layer's shape,
// inside, across or outside it; the only effect that widens the layer's own
// opacity.
class ColorStroke : public EffectDetail::EffectKind<ColorStroke, ColorStrokeParams, 7, LayerEffect::OverLayer>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Color Stroke")

public:
    // The panel for the effect named by a LayerEffect::DataPointers, parentless; null without one.
    QWidget* MakePropertyUI(const void* target) const override;
    using StrokeCombiner = Document::StrokeCombiner;

    void RescaleParameters(float factor) override;
    bool IsChangedSourceAlpha() const override { return true; }
    void EvalLayerDirty(const Detail::RectT<int>& area, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& inOut) const override;
    Detail::RectT<int> ExpandSourceBounds(const Detail::RectT<int>& area, float scale) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& sourceAlpha, float scale,
               DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int& stop,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;
};

} // namespace Nurvo::Document
