#pragma once

#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// "Color Overlay": one flat colour laid over the layer where it is opaque, with
// the effect's own blend mode and opacity.
class ColorOverlay : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Color Overlay")

public:
    // Combiner and colour (default: opaque red, no profile).
    struct EffectParams : EffectDetail::EffectBlock
    {
        EffectParams();
    };

    ColorOverlay();
    ColorOverlay(const ColorOverlay& other);
    ~ColorOverlay() override;

    Scriptable* Clone() const override;
    ePriority Priority() const override { return OverLayer; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    // No lengths: nothing changes.
    void RescaleParameters(float) override {}
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& sourceAlpha, float scale,
               DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int& stop,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;
    shared_ptr<LayerCombiner> GetCombiner() const override { return m_params.combiner; }
    const void* Params() const override { return &m_params; }
    int EffectType() const override { return 1; }

    EffectParams& rwParams() { return m_params; }
    const EffectParams& params() const { return m_params; }

private:
    EffectParams m_params;
};

} // namespace Nurvo::Document
