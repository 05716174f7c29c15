/*
 * Fades a layer's alpha in place by the brightness of the layer and then of what lies under it.
 * The layer plane's colour space picks the brightness channels for both passes. Each pass gathers
 * those channels in the alpha's sample type and runs the blend-if operator made for that type and
 * channel count. The second pass reads the alpha the first one wrote, so the order of steps
 * carries the result.
 */
#include "document/combiner/LayerCombinerFilter.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/DP_BlendIf_impl.h"

#include <optional>

namespace Nurvo::Document {

using namespace DataStorage;

namespace {

// The brightness channels of a colour space, as the operators take them; count 0 for a space
// the filter leaves alone.
struct sBrightness
{
    // Kept in operand order: the CMYK operator treats its last colour operand, Black, differently
    // from the other three.
    Channel ids[4];
    int count;
};

sBrightness brightnessOf(ColorSpace space)
{
    switch (space) {
    case ColorSpaceGray: return {{Gray}, 1};
    case ColorSpaceLab: return {{L}, 1};
    case ColorSpaceRGB: return {{Red, Green, Blue}, 3};
    case ColorSpaceCMYK: return {{Cyan, Magenta, Yellow, Black}, 4};
    default: return {{}, 0};
    }
}

// N must be the alpha's own type, and count 1, 3 or 4 with that many entries of `colours` set,
// since any other count falls to the CMYK operator.
template <ChannelType N>
void runPass(DataChannel& alpha, const Detail::tRegion<int>& region, const LayerCombinerFilter::sParam& range,
             const DataChannel* const* colours, int count, const Detail::PointT<int>& offset)
{
    DataProcessingResult result;
    result.channel = &alpha;
    result.region = region;
    // The alpha is both operand 1 and the result, so it is read at offset zero while the colours
    // share the plane's offset.
    const DataProcessingArgument a{&alpha, {0, 0}};
    auto arg = [&](int i) { return DataProcessingArgument{colours[i], offset}; };
    if (count == 1) {
        const Detail::DP_BlendIf<N> op(range);
        DataProcessing(op, result, a, arg(0), nullptr);
    } else if (count == 3) {
        const Detail::DP_BlendIf_RGB<N> op(range);
        DataProcessing(op, result, a, arg(0), arg(1), arg(2), nullptr);
    } else {
        const Detail::DP_BlendIf_CMYK<N> op(range);
        DataProcessing(op, result, a, arg(0), arg(1), arg(2), arg(3), nullptr);
    }
}

// One pass of a range over `plane`'s brightness channels, read in the alpha's type.
void applyRange(DataChannel& alpha, const Detail::tRegion<int>& region, const LayerCombinerFilter::sParam& range,
                const sBrightness& brightness, const PixelPlane& plane, const Detail::PointT<int>& offset)
{
    // The identity test does more than save time: a float brightness above 1 would exceed highEnd
    // and clear the alpha if the default range were run.
    if (range.IsIdentity() || region.isEmpty())
        return;
    const ChannelType type = alpha.type();
    if (type != TypeU8 && type != TypeU16 && type != TypeF32)
        return;
    // Owns the converted copies until the pass has run, as `colours` holds only pointers to them.
    std::optional<DataChannel> converted[4];
    const DataChannel* colours[4] = {};
    for (int i = 0; i < brightness.count; ++i) {
        const DataChannel* channel = plane.channelReadOnly(brightness.ids[i]);
        // Leaving here is still harmless to the alpha, because nothing is written until every
        // channel has been found.
        if (!channel)
            return;
        // The operator reads all its operands as one sample type and scales its thresholds to it,
        // so a 16-bit colour under an 8-bit alpha has to be converted first.
        if (channel->type() != type) {
            // Only the part the pass reads.
            const Detail::RectT<int> need =
                region.BoundsBox().translated(-offset.x, -offset.y) & Detail::RectT<int>(channel->size());
            // The copy keeps the channel's full size so that the same offset applies, though only
            // `need` is filled: a region spanning x 10 to 50 at offset 10 needs columns 0 to 40.
            DataChannel& copy = converted[i].emplace(channel->size(), type);
            copy.copy(*channel, need, need.origin());
            channel = &copy;
        }
        colours[i] = channel;
    }
    switch (type) {
    case TypeU8: runPass<TypeU8>(alpha, region, range, colours, brightness.count, offset); break;
    case TypeU16: runPass<TypeU16>(alpha, region, range, colours, brightness.count, offset); break;
    default: runPass<TypeF32>(alpha, region, range, colours, brightness.count, offset); break;
    }
}

} // namespace

LayerCombinerFilter::LayerCombinerFilter() = default;

LayerCombinerFilter::LayerCombinerFilter(const LayerCombinerFilter& other)
    : QObject(nullptr), RefCounted<MultiThreadedLocks>(other), thisLayer(other.thisLayer),
      underlyingLayer(other.underlyingLayer)
{
}

LayerCombinerFilter::~LayerCombinerFilter() = default;

bool LayerCombinerFilter::IsEqualParameters(const LayerCombinerFilter* other) const
{
    return other && thisLayer == other->thisLayer && underlyingLayer == other->underlyingLayer;
}

void LayerCombinerFilter::Apply(DataChannel& alpha, const Detail::tRegion<int>& region, const PixelPlane& layerPlane,
                                const Detail::PointT<int>& layerOffset, const PixelPlane& underlyingPlane,
                                const Detail::PointT<int>& underlyingOffset) const
{
    const sBrightness brightness = brightnessOf(layerPlane.channelSet(FilterAll).colorSpace());
    if (brightness.count == 0)
        return;
    // Fades multiply across the two passes. With 8-bit alpha 255, both ranges ramping from 0 to
    // 100 and both brightnesses 50, this pass leaves 127 and the next 63.
    applyRange(alpha, region, thisLayer, brightness, layerPlane, layerOffset);
    // Works on the alpha the layer's own range left.
    applyRange(alpha, region, underlyingLayer, brightness, underlyingPlane, underlyingOffset);
}

} // namespace Nurvo::Document
