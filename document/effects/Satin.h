#pragma once

#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// Lengths in full-size pixels, the angle in degrees; Invert colours the bands only. Black by
// default.
struct SatinParams : EffectDetail::EffectBlock
{
    SatinParams();
    bool operator==(const SatinParams& other) const;

    int Distance = 10;
    int Angle = 45;
    int Size = 10;
    bool Invert = false;
};

// "Satin": bands inside the layer that follow its outline, from how much two blurred copies of its
// silhouette, shifted opposite ways, differ.
class Satin : public EffectDetail::EffectKind<Satin, SatinParams, 4, LayerEffect::OverLayer>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Satin")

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
