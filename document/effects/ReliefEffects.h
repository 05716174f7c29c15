#pragma once

#include "document/effects/EffectSupport.h"

namespace Nurvo::Document {

// The relief's parameters: the combiner, the highlight colour (the block's colour, white) and the
// shadow colour (black), strengths in percent, lengths in full-size pixels (Size 1..200, Smooth
// 0..50), the light's angle and altitude in degrees, Depth 1..150, Border in percent of full
// alpha (1..99), Position 0 bevel, 1 emboss, 2 scarf. Spare is kept and compared but not drawn.
struct BaseEmbossParams : EffectDetail::EffectBlock
{
    BaseEmbossParams();
    bool operator==(const BaseEmbossParams& other) const;

    DataStorage::ColorExchange ShadowColor;
    int HighlightOpacity = 100;
    int ShadowOpacity = 100;
    int Size = 20;
    int Smooth = 5;
    int Angle = 45;
    int Altitude = 50;
    int Depth = 50;
    int Border = 10;
    int Position = 1;
    int Spare = 15;
};

// The relief effects: the layer's edge lit as a sloped surface, a highlight where the slope faces
// the light and a shadow where it faces away, laid over the blended layer. The three kinds differ
// only in their number, name and where the slope lies; they compare equal across the family.
class BaseEmboss : public EffectDetail::EffectKind<BaseEmboss, BaseEmbossParams, -1, LayerEffect::AfterBlend>
{
    Q_OBJECT

public:
    // The panel for the effect named by a LayerEffect::DataPointers, parentless; null without one.
    QWidget* MakePropertyUI(const void* target) const override;
    // Writes the kind's own position into a block.
    virtual void InitParams(EffectParams& params) const;
    // The position the kind draws with when a stored one is none of 0, 1 and 2.
    virtual int OwnPosition() const { return 1; }

    void RescaleParameters(float factor) override;
    void EvalLayerDirty(const Detail::RectT<int>& area, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& inOut) const override;
    Detail::RectT<int> ExpandSourceBounds(const Detail::RectT<int>& area, float scale) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& sourceAlpha, float scale,
               DataStorage::PixelPlane& out, Detail::RectT<int>& bounds, volatile int& stop,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;
};

namespace EffectDetail {

// A relief kind: its number and position over the shared implementation.
template <class Self, int Type, int Position>
class ReliefKind : public BaseEmboss
{
public:
    ReliefKind() { m_params.Position = Position; }

    Scriptable* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
    int EffectType() const override { return Type; }
    void InitParams(EffectParams& params) const override { params.Position = Position; }
    int OwnPosition() const override { return Position; }
};

} // namespace EffectDetail

// "Bevel": the slope inside the shape.
class Bevel : public EffectDetail::ReliefKind<Bevel, 8, 0>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Bevel")
};

// "Emboss": the slope across the edge.
class Emboss : public EffectDetail::ReliefKind<Emboss, 0, 1>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Emboss")
};

// "Scarf": the slope outside the shape, whose outside is the raised part.
class Scarf : public EffectDetail::ReliefKind<Scarf, 9, 2>
{
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Scarf")
};

} // namespace Nurvo::Document
