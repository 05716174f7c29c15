#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/color/ColorExchange.h"
#include "document/adjust/LayerEffect.h"
#include "document/model/BaseScriptablePtr.h"

namespace Nurvo::DataStorage {
class ChannelSet;
class ChannelsDirty;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {

class LayerCombiner;

namespace EffectDetail {

using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;

// Longest distance or size an effect works with, in pixels of the level it renders.
constexpr int kMaxEffectLength = 300;

// A stored length at a level of `scale`: clamped to 0..300 (parameters come from files and would
// otherwise size the scratch planes), then, unless scale is 1, scaled in single precision, rounded
// half away from zero and clamped to minimum..300.
int ScaledLength(int value, float scale, int minimum = 0);
// The same within minimum..maximum: the stored value clamped, then scaled,
// rounded and clamped.
int ScaledLength(int value, float scale, int minimum, int maximum);

// The shadow offset of light from `angle` degrees (counter-clockwise, 90 up) at `distance`, y down:
// a single-precision angle, a double-precision product, truncated. Angles outside 0..360 are
// wrapped into it first.
PointT<int> ShadowOffset(int angle, int distance);

// The offset and blur size an offset effect (shadows, satin) works with at a level of `scale`.
struct OffsetReach
{
    OffsetReach(int distance, int angle, int size, float scale);

    PointT<int> offset;
    int size;
};

// Adds `area` for `channels` to the dirty record, when both hold something.
void IncludeArea(const ::Nurvo::Detail::tRegion<int>& area, const DataStorage::ChannelSet& channels,
                 DataStorage::ChannelsDirty& inOut);

// The chokes that harden a blurred coverage above the threshold t with strength s (0..1).
inline float OuterChoke(float v, float s, float t)
{
    if (!(v > t))
        return v;
    if (s == 1.0f)
        return 1.0f;
    const float r = (v - t) / (1.0f - s) + t;
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}
// The coverage of the outside: 1 - v choked as above, not inverted back.
inline float InnerChoke(float v, float s, float t)
{
    return OuterChoke(1.0f - v, s, t);
}

// Whether an effect must stop: the cancel word is set. Every polling point of the effects goes
// through here so that tests can set the word at each point in turn.
bool EffectCancelled(volatile int& cancel);
// Test hook: called with the cancel word and the number of the polling point (counted from 0 within
// the process) before it is read; null removes it.
using EffectPollHook = void (*)(volatile int& cancel, int point);
void SetEffectPollHook(EffectPollHook hook);

// The start of every effect's parameter block: the combiner its output is laid
// with, and its colour. A copy owns a clone of the combiner (so a kind's own
// combiner class survives copying); equality compares the combiners' settings
// and the colours with their alpha.
struct EffectBlock
{
    explicit EffectBlock(const DataStorage::ColorExchange& colour);
    // With the kind's own combiner (taken over).
    EffectBlock(const DataStorage::ColorExchange& colour, LayerCombiner* combiner);
    EffectBlock(const EffectBlock& other);
    EffectBlock& operator=(const EffectBlock& other);
    ~EffectBlock();

    bool operator==(const EffectBlock& other) const;
    bool operator!=(const EffectBlock& other) const { return !(*this == other); }

    shared_ptr<LayerCombiner> combiner;
    DataStorage::ColorExchange color;
};

// A clone of `combiner` of its own class; null for none.
shared_ptr<LayerCombiner> CloneCombiner(const LayerCombiner* combiner);

// What every effect kind repeats: its parameter block with copy and comparison within its family,
// its combiner, its number and its stage. Self is the kind's own class, which declares Q_OBJECT.
template <class Self, class Block, int Type, LayerEffect::ePriority Stage>
class EffectKind : public LayerEffect
{
public:
    using EffectParams = Block;

    Scriptable* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
    ePriority Priority() const override { return Stage; }
    bool IsEqualParameters(const LayerEffect* other) const override
    {
        const auto* o = qobject_cast<const Self*>(other);
        return o && o->m_params == m_params;
    }
    shared_ptr<LayerCombiner> GetCombiner() const override { return m_params.combiner; }
    const void* Params() const override { return &m_params; }
    int EffectType() const override { return Type; }

    Block& rwParams() { return m_params; }
    const Block& params() const { return m_params; }

protected:
    Block m_params;
};

} // namespace EffectDetail
} // namespace Nurvo::Document
