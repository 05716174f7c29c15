#pragma once

#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// "Outer Glow": a blurred copy of the layer's silhouette, offset away from the
// light, laid behind the layer.
class OuterGlow : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Outer Glow")

public:
    // The size in full-size pixels, spread and range in percent; the range is
    // kept and compared but does not change the rendering.
    struct EffectParams : EffectDetail::EffectBlock
    {
        EffectParams();
        bool operator==(const EffectParams& other) const;
        bool operator!=(const EffectParams& other) const { return !(*this == other); }

        int Spread = 50;
        int Range = 0;
        int Size = 10;
    };

    OuterGlow();
    OuterGlow(const OuterGlow& other);
    ~OuterGlow() override;

    Scriptable* Clone() const override;
    ePriority Priority() const override { return BehindLayer; }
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
    int EffectType() const override { return 5; }

    EffectParams& rwParams() { return m_params; }
    const EffectParams& params() const { return m_params; }

private:
    EffectParams m_params;
};

// "Inner Glow": the shadow the transparent surroundings cast inside the layer's
// edge, laid over the layer's own colours.
class InnerGlow : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Inner Glow")

public:
    struct EffectParams : EffectDetail::EffectBlock
    {
        EffectParams();
        bool operator==(const EffectParams& other) const;
        bool operator!=(const EffectParams& other) const { return !(*this == other); }

        int Choke = 50;
        int Range = 0;
        int Size = 10;
    };

    InnerGlow();
    InnerGlow(const InnerGlow& other);
    ~InnerGlow() override;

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
    int EffectType() const override { return 6; }

    EffectParams& rwParams() { return m_params; }
    const EffectParams& params() const { return m_params; }

private:
    EffectParams m_params;
};

} // namespace Nurvo::Document
