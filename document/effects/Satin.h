#pragma once

#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// "Satin": bands inside the layer that follow its outline, from how much two
// blurred copies of its silhouette, shifted opposite ways, differ.
class Satin : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Satin")

public:
    // Lengths in full-size pixels, the angle in degrees; Invert colours the bands
    // only.
    struct EffectParams : EffectDetail::EffectBlock
    {
        EffectParams();
        bool operator==(const EffectParams& other) const;
        bool operator!=(const EffectParams& other) const { return !(*this == other); }

        int Distance = 10;
        int Angle = 45;
        int Size = 10;
        bool Invert = false;
    };

    Satin();
    Satin(const Satin& other);
    ~Satin() override;

    Scriptable* Clone() const override;
    ePriority Priority() const override { return OverLayer; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void RescaleParameters(float factor) override;
    void EvalLayerDirty(const Detail::RectT<int>& area, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& inOut) const override;
    Detail::RectT<int> ExpandSourceBounds(const Detail::RectT<int>& area, float scale) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& sourceAlpha, float scale,
               DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int& stop,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;
    shared_ptr<LayerCombiner> GetCombiner() const override { return m_params.combiner; }
    const void* Params() const override { return &m_params; }
    int EffectType() const override { return 4; }

    EffectParams& rwParams() { return m_params; }
    const EffectParams& params() const { return m_params; }

private:
    EffectParams m_params;
};

} // namespace Nurvo::Document
