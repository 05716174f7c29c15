#include "document/effects/EffectSupport.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "document/combiner/LayerCombiner.h"

#include <atomic>
#include <cmath>

namespace Nurvo::Document::EffectDetail {

namespace {

std::atomic<EffectPollHook> s_pollHook{nullptr};
std::atomic<int> s_pollPoint{0};

int clampLength(int v, int minimum, int maximum = kMaxEffectLength)
{
    return v < minimum ? minimum : (v > maximum ? maximum : v);
}

} // namespace

int ScaledLength(int value, float scale, int minimum)
{
    // A stored value out of range counts as its clamped value at every level, so that reduced
    // levels keep showing the full-size picture.
    value = clampLength(value, 0);
    if (scale == 1.0f)
        return value;
    return ScaledLength(value, scale, minimum, kMaxEffectLength);
}

int ScaledLength(int value, float scale, int minimum, int maximum)
{
    value = clampLength(value, minimum, maximum);
    if (scale == 1.0f)
        return value;
    const float v = float(value) * scale;
    const int rounded = v < 0.0f ? int(v - 0.5f) : int(v + 0.5f);
    return clampLength(rounded, minimum, maximum);
}

PointT<int> ShadowOffset(int angle, int distance)
{
    if (angle < 0 || angle > 360)
        angle = ((angle % 360) + 360) % 360;
    const float theta = float(angle) * 3.1415927f / 180.0f;
    const double dx = -std::cos(double(theta)) * double(distance);
    const double dy = std::sin(double(theta)) * double(distance);
    return PointT<int>(int(dx), int(dy));
}

OffsetReach::OffsetReach(int distance, int angle, int size_, float scale)
    : offset(ShadowOffset(angle, ScaledLength(distance, scale)))
    , size(ScaledLength(size_, scale))
{}

void IncludeArea(const ::Nurvo::Detail::tRegion<int>& area, const DataStorage::ChannelSet& channels,
                 DataStorage::ChannelsDirty& inOut)
{
    if (!area.isEmpty() && !channels.isEmpty())
        inOut.Include(channels, area);
}

bool EffectCancelled(volatile int& cancel)
{
    if (EffectPollHook hook = s_pollHook.load(std::memory_order_acquire))
        hook(cancel, s_pollPoint.fetch_add(1, std::memory_order_relaxed));
    return cancel != 0;
}

void SetEffectPollHook(EffectPollHook hook)
{
    s_pollPoint.store(0, std::memory_order_relaxed);
    s_pollHook.store(hook, std::memory_order_release);
}

EffectBlock::EffectBlock(const DataStorage::ColorExchange& colour)
    : combiner(new LayerCombiner())
    , color(colour)
{}

EffectBlock::EffectBlock(const DataStorage::ColorExchange& colour, LayerCombiner* own)
    : combiner(own)
    , color(colour)
{}

EffectBlock::EffectBlock(const EffectBlock& other)
    : combiner(CloneCombiner(other.combiner.get()))
    , color(other.color)
{}

EffectBlock& EffectBlock::operator=(const EffectBlock& other)
{
    if (this != &other) {
        combiner = CloneCombiner(other.combiner.get());
        color = other.color;
    }
    return *this;
}

EffectBlock::~EffectBlock() = default;

bool EffectBlock::operator==(const EffectBlock& other) const
{
    return combiner->IsEqualParameters(other.combiner.get()) && color.IsEqual(other.color, false);
}

shared_ptr<LayerCombiner> CloneCombiner(const LayerCombiner* combiner)
{
    return combiner ? shared_ptr<LayerCombiner>(static_cast<LayerCombiner*>(combiner->Clone()))
                    : shared_ptr<LayerCombiner>();
}

} // namespace Nurvo::Document::EffectDetail
