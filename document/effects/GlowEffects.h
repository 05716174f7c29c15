#pragma once

#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// The size in full-size pixels, spread and range in percent; red by default. The range is kept and
// compared but does not change the rendering.
struct OuterGlowParams : EffectDetail::EffectBlock
{
    OuterGlowParams();
    bool operator==(const OuterGlowParams& other) const;

    int Spread = 50;
    int Range = 0;
    int Size = 10;
};

// The same with the choke in place of the spread.
struct InnerGlowParams : EffectDetail::EffectBlock
{
    InnerGlowParams();
    bool operator==(const InnerGlowParams& other) const;

    int Choke = 50;
    int Range = 0;
    int Size = 10;
};

// "Outer Glow": a halo of one colour spreading outwards from the layer's silhouette, laid behind
// the layer.
class OuterGlow : public EffectDetail::EffectKind<OuterGlow, OuterGlowParams, 5, LayerEffect::BehindLayer>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Outer Glow")

public:
    // The panel for the effect named by a LayerEffect::DataPointers, parentless; null without one.
    QWidget* MakePropertyUI(const void* target) const override;
    void RescaleParameters(float factor) override;
    void EvalLayerDirty(const Detail::RectT<int>& area, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& inOut) const override;
    Detail::RectT<int> ExpandSourceBounds(const Detail::RectT<int>& area, float scale) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& sourceAlpha, float scale,
               DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int& stop,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;
};

// "Inner Glow": a halo spreading inwards from the layer's edge, laid over the layer's own colours.
class InnerGlow : public EffectDetail::EffectKind<InnerGlow, InnerGlowParams, 6, LayerEffect::OverLayer>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Inner Glow")

public:
    // The panel for the effect named by a LayerEffect::DataPointers, parentless; null without one.
    QWidget* MakePropertyUI(const void* target) const override;
    void RescaleParameters(float factor) override;
    void EvalLayerDirty(const Detail::RectT<int>& area, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& inOut) const override;
    Detail::RectT<int> ExpandSourceBounds(const Detail::RectT<int>& area, float scale) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& sourceAlpha, float scale,
               DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int& stop,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;
};

} // namespace Nurvo::Document
