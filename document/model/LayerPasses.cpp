#include "document/model/LayerPasses_p.h"

#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/DataProcessing.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Nurvo::Document {

using namespace DataStorage;
using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::SizeT;
using ::Nurvo::Detail::tRegion;

namespace {

DataProcessingArgument argumentOf(const DataChannel* channel, const PointT<int>& offset)
{
    DataProcessingArgument a;
    a.channel = channel;
    a.offset = offset;
    return a;
}

DataProcessingResult resultOf(DataChannel* channel, const tRegion<int>& region)
{
    DataProcessingResult r;
    r.channel = channel;
    r.region = region;
    return r;
}

// Multiples of the tile side below and above, kept inside int. Divisions rather than shifts:
// the coordinates may be negative.
long long floorToTile(long long v)
{
    // Division truncates towards zero, so negative values are rounded up in magnitude first. With
    // a side of 64, 70 gives 64, -1 gives -(64 / 64) * 64 = -64, and -64 stays -64.
    return (v >= 0 ? v / TileSide : -((-v + TileSide - 1) / TileSide)) * TileSide;
}

int tileFloor(int v)
{
    return int(std::max<long long>(INT_MIN, floorToTile(v)));
}

int tileCeil(int v)
{
    // The ceiling is the negated floor of the negated value: 65 becomes -65, floors to -128 and
    // comes back as 128. Widening comes before the negation because -INT_MIN does not fit int. The
    // cap is the largest tile multiple an int can hold, 2147483584 for a side of 64.
    return int(std::min<long long>(INT_MAX / TileSide * TileSide, -floorToTile(-static_cast<long long>(v))));
}

void runAlphaUnion(const BaseDataProcessing* unite, const sLayerPasses& p)
{
    if (!unite || !p.alpha)
        return;
    DataProcessingResult alpha = resultOf(p.alpha, p.region);
    DataProcessing(*unite, alpha, argumentOf(p.alphaBottom, {0, 0}), argumentOf(p.coverage, p.coverageOffset), nullptr);
}

} // namespace

RectT<int> TileRectOf(const tRegion<int>& region)
{
    if (region.isEmpty())
        return RectT<int>();
    const RectT<int>& box = region.BoundsBox();
    return RectT<int>(tileFloor(box.x0), tileFloor(box.y0), tileCeil(box.x1), tileCeil(box.y1));
}

bool IsBlendSampleType(ChannelType type)
{
    return type == TypeU8 || type == TypeU16 || type == TypeF32;
}

DataChannel OpaqueChannel(const SizeT<int>& size, ChannelType type, const tRegion<int>& region)
{
    DataChannel channel(size, type);
    // Four bytes hold the widest of the three samples, the float. Every type other than TypeU8 and
    // TypeU16 lands in the float branch, so the type has to pass IsBlendSampleType first.
    unsigned char full[4] = {};
    if (type == TypeU8) {
        full[0] = 255;
    } else if (type == TypeU16) {
        const unsigned short v = 65535;
        std::memcpy(full, &v, sizeof v);
    } else {
        const float v = 1.0f;
        std::memcpy(full, &v, sizeof v);
    }
    channel.fillRect(TileRectOf(region), full);
    return channel;
}

void RunModePasses(const BaseDataProcessing* blend, const BaseDataProcessing* unite, const sLayerPasses& p)
{
    const std::size_t count = blend ? p.colours.size() : 0;
    // Sized once up front: each colours[i].result points into this vector, and growing it later
    // would leave those pointers dangling. With a null blend both vectors are empty and only the
    // alpha union can still run.
    std::vector<DataProcessingResult> results(count);
    std::vector<CompositeChannel> colours(count);
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = resultOf(p.colours[i].first, p.region);
        colours[i].result = &results[i];
        colours[i].bottom = argumentOf(p.colours[i].first, {0, 0});
        colours[i].top = argumentOf(p.colours[i].second, p.colourOffset);
    }
    const DataProcessingArgument bottomAlpha = argumentOf(p.bottomAlpha, {0, 0});
    const DataProcessingArgument coverage = argumentOf(p.coverage, p.coverageOffset);
    // One walk for the colours and the alpha: the composite gives the results of the runs one
    // after the other, and fuses them where the operators allow.
    if (blend && unite && p.alpha && p.alphaBottom == p.bottomAlpha) {
        DataProcessingResult alpha = resultOf(p.alpha, p.region);
        DataProcessingComposite(*blend, *unite, colours.data(), int(count), bottomAlpha, coverage, alpha, nullptr);
        return;
    }
    // Reached when an operator or the alpha is missing, or when the union reads a different bottom
    // alpha from the colours. The composite call takes a single bottom alpha for both, so the
    // passes then run separately.
    for (const CompositeChannel& c : colours)
        DataProcessing(*blend, *c.result, c.bottom, bottomAlpha, c.top, coverage, nullptr);
    runAlphaUnion(unite, p);
}

void RunCopyPasses(const BaseDataProcessing* copy, const BaseDataProcessing* unite, const sLayerPasses& p)
{
    if (copy) {
        const DataProcessingArgument coverage = argumentOf(p.coverage, p.coverageOffset);
        for (const auto& [result, top] : p.colours) {
            DataProcessingResult r = resultOf(result, p.region);
            DataProcessing(*copy, r, argumentOf(top, p.colourOffset), coverage, nullptr);
        }
    }
    runAlphaUnion(unite, p);
}

} // namespace Nurvo::Document
