// Refreshing the opacity bounds of a 12-megapixel raster layer (4000 x 3000, RGBA 8-bit) after a
// 64 x 64 change, against a full measurement of the same Alpha channel. The content is a
// noisy cut-out inside (310, 205, 3690, 2795) over transparent surroundings, plus the square
// (3800, 2850, 3864, 2914) that a change away from the cut-out has just painted. The refresh measures
// only where the change can move the bounds: nothing for a change strictly inside them, the
// changed square for a change away from them, and the bounds grown by the square for a change
// on their edge (close to the full measurement, as it must be).
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/outline/OpacityBounds.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/RasterLayer.h"

#include "cmm/profile/cProfile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Nurvo;
using DataStorage::PixelPlane;
using Detail::RectT;
using Detail::SizeT;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const RectT<int> kContent(310, 205, 3690, 2795);
const RectT<int> kPainted(3800, 2850, 3864, 2914);
const std::string kGroup = "bounds12mp/";

SmartPtr<PixelPlane> photoPlane()
{
    const DataStorage::ChannelSet rgba = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);
    SmartPtr<PixelPlane> plane(new PixelPlane(rgba, DataStorage::TypeU8, SizeT<int>(kWidth, kHeight), {}));
    const std::vector<unsigned char> bytes =
        Bench::photoBytes(kContent.width(), kContent.height(), 1); // no zero tile: +1 below
    std::vector<unsigned char> alpha(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        alpha[i] = static_cast<unsigned char>(bytes[i] | 1);
    DataStorage::setData(*plane->channelReadWrite(DataStorage::Alpha), kContent, alpha.data(),
                         unsigned(kContent.width()));
    DataStorage::setData(*plane->channelReadWrite(DataStorage::Alpha), kPainted, alpha.data(),
                         unsigned(kContent.width()));
    return plane;
}

const SmartPtr<PixelPlane>& sharedPlane()
{
    static const SmartPtr<PixelPlane> s_plane = photoPlane();
    return s_plane;
}

void BM_FullMeasure(benchmark::State& state)
{
    const DataStorage::DataChannel& alpha = *sharedPlane()->channelReadOnly(DataStorage::Alpha);
    for (auto _ : state) {
        RectT<int> bounds = DataStorage::opacityBounds(alpha, RectT<int>(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(bounds);
    }
    Bench::setBytes(state, std::size_t(kWidth) * kHeight);
}

// One refresh after a change of `changed`, from the bounds of the cut-out alone.
void BM_Refresh(benchmark::State& state, RectT<int> changed)
{
    Document::RasterLayer layer;
    layer.SetPlane(SharedPtr<PixelPlane>(sharedPlane()));
    for (auto _ : state) {
        layer.SetOpacityBounds(kContent, true);
        layer.SetDirtyOpacityBounds();
        layer.DoOpacityBounds(&changed);
        benchmark::ClobberMemory();
    }
}

const bool kRegistered = [] {
    Bench::setReference(kGroup, kGroup + "full_measure");
    // Microseconds: the refreshes take from nanoseconds to a fraction of the reference.
    auto reg = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark((kGroup + name).c_str(), fn)->Unit(benchmark::kMicrosecond);
    };
    reg("full_measure", BM_FullMeasure);
    reg("refresh_inside", [](benchmark::State& s) { BM_Refresh(s, RectT<int>(2000, 1500, 2064, 1564)); });
    reg("refresh_away_empty", [](benchmark::State& s) { BM_Refresh(s, RectT<int>(100, 100, 164, 164)); });
    reg("refresh_away_content", [](benchmark::State& s) { BM_Refresh(s, kPainted); });
    reg("refresh_on_edge", [](benchmark::State& s) { BM_Refresh(s, RectT<int>(1000, 180, 1064, 244)); });
    return true;
}();

} // namespace
