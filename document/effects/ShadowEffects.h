#pragma once

#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// Lengths in full-size pixels, the angle in degrees, the spread in percent; black by default.
struct DropShadowParams : EffectDetail::EffectBlock
{
    DropShadowParams();
    bool operator==(const DropShadowParams& other) const;

    int Distance = 10;
    int Angle = 45;
    int Spread = 0;
    int Size = 0;
};

// The same with the choke in place of the spread.
struct InnerShadowParams : EffectDetail::EffectBlock
{
    InnerShadowParams();
    bool operator==(const InnerShadowParams& other) const;

    int Distance = 10;
    int Angle = 45;
    int Choke = 0;
    int Size = 0;
};

// "Drop Shadow": a blurred copy of the layer's silhouette, offset away from the light, laid behind
// the layer.
class DropShadow : public EffectDetail::EffectKind<DropShadow, DropShadowParams, 2, LayerEffect::BehindLayer>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Drop Shadow")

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

// "Inner Shadow": the shadow the transparent surroundings cast inside the layer's edge, laid over
// the layer's own colours.
class InnerShadow : public EffectDetail::EffectKind<InnerShadow, InnerShadowParams, 3, LayerEffect::OverLayer>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Inner Shadow")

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
