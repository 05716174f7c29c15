#pragma once

#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// "Drop Shadow": a blurred copy of the layer's silhouette, offset away from the
// light, laid behind the layer.
class DropShadow : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Drop Shadow")

public:
    // Lengths in full-size pixels, the angle in degrees, the spread in percent.
    struct EffectParams : EffectDetail::EffectBlock
    {
        EffectParams();
        bool operator==(const EffectParams& other) const;
        bool operator!=(const EffectParams& other) const { return !(*this == other); }

        int Distance = 10;
        int Angle = 45;
        int Spread = 0;
        int Size = 0;
    };

    DropShadow();
    DropShadow(const DropShadow& other);
    ~DropShadow() override;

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
    int EffectType() const override { return 2; }

    EffectParams& rwParams() { return m_params; }
    const EffectParams& params() const { return m_params; }

private:
    EffectParams m_params;
};

// "Inner Shadow": the shadow the transparent surroundings cast inside the
// layer's edge, laid over the layer's own colours.
class InnerShadow : public LayerEffect
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Inner Shadow")

public:
    struct EffectParams : EffectDetail::EffectBlock
    {
        EffectParams();
        bool operator==(const EffectParams& other) const;
        bool operator!=(const EffectParams& other) const { return !(*this == other); }

        int Distance = 10;
        int Angle = 45;
        int Choke = 0;
        int Size = 0;
    };

    InnerShadow();
    InnerShadow(const InnerShadow& other);
    ~InnerShadow() override;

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
    int EffectType() const override { return 3; }

    EffectParams& rwParams() { return m_params; }
    const EffectParams& params() const { return m_params; }

private:
    EffectParams m_params;
};

} // namespace Nurvo::Document
