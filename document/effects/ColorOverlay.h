#pragma once

#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// Combiner and colour (default: opaque red, no profile).
struct ColorOverlayParams : EffectDetail::EffectBlock
{
    ColorOverlayParams();
};

// "Color Overlay": one flat colour laid over the layer where it is opaque, with the effect's own
// blend mode and opacity.
class ColorOverlay : public EffectDetail::EffectKind<ColorOverlay, ColorOverlayParams, 1, LayerEffect::OverLayer>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Color Overlay")

public:
    // No lengths: nothing changes.
    void RescaleParameters(float) override {}
    // The panel for the effect named by a LayerEffect::DataPointers, parentless; null without one.
    QWidget* MakePropertyUI(const void* target) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& sourceAlpha, float scale,
               DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int& stop,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;
};

} // namespace Nurvo::Document
