#pragma once

#include "base/Geometry.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/Scriptable.h"

namespace Nurvo::DataStorage {
class ChannelSet;
class ChannelsDirty;
class DataChannel;
class PixelPlane;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {

class LayerCombiner;
class Layer;

// A layer effect (shadows, glows, bevel, satin, overlays, stroke): a document object that a
// layer holds in its effect list and the compositor renders from the layer's alpha. The effects
// themselves implement this interface. Each concrete effect keeps a parameter block whose first
// field is its combiner; the block is read only while the effect is shared.
class LayerEffect : public Scriptable
{
    Q_OBJECT

public:
    // The stage at which an effect is composed; AllStages only counts effects.
    enum ePriority : int {
        BehindLayer = 0, // Drop Shadow, Outer Glow
        OverLayer = 1,   // Color Overlay, Satin, Inner Shadow, Inner Glow, Color Stroke
        AfterBlend = 2,  // Emboss, Bevel, Scarf
        AllStages = 3,
    };

    // What a property panel is built from: the layer owning the effect and the effect's place in
    // its list (all stages counted together).
    struct DataPointers
    {
        const Layer* layer = nullptr;
        int index = -1;
    };

    LayerEffect();
    LayerEffect(const LayerEffect& other);
    ~LayerEffect() override;

    bool IsDisabled() const { return m_disabled; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }

    virtual ePriority Priority() const = 0;
    // Same family and equal parameters (combiners by settings); the disabled flag is not one.
    virtual bool IsEqualParameters(const LayerEffect* other) const;
    // Scales the stored lengths (sizes, distances) by `factor`, as reduced levels do.
    virtual void RescaleParameters(float factor) = 0;
    // Whether the effect changes the layer's own alpha before blending.
    virtual bool IsChangedSourceAlpha() const;
    // Grows `inOut` by what the effect's output changes when `area` of `channels` changed.
    virtual void EvalLayerDirty(const Detail::RectT<int>& area, const DataStorage::ChannelSet& channels,
                                DataStorage::ChannelsDirty& inOut) const;
    // The source pixels the effect needs to render `area` at `scale`.
    virtual Detail::RectT<int> ExpandSourceBounds(const Detail::RectT<int>& area, float scale) const;
    // Renders the dirty part of the effect from the layer's alpha into `out`; `bounds` receives
    // what it covers. Stops early when `stop` becomes non-zero.
    virtual void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& sourceAlpha,
                       float scale, DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int& stop,
                       tBufferMgr<DataStorage::PixelPlane>& buffers) const;
    // The combiner the effect's output is blended with: a new reference to the block's own.
    virtual shared_ptr<LayerCombiner> GetCombiner() const = 0;
    // The parameter block; it begins with the combiner.
    virtual const void* Params() const = 0;
    // Which effect this is, as the layered file formats number them.
    virtual int EffectType() const = 0;

private:
    bool m_disabled = false;
};

} // namespace Nurvo::Document
