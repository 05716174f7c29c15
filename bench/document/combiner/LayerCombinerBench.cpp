// LayerCombiner::Apply of a 12-megapixel RGBA 8-bit layer (4000 x 3000, noise in every channel)
// over a destination of the same kind in Normal mode, against the one-walk composite
// (DataProcessingComposite) run directly on the same channels with the same operators. The
// combiner only looks its mode up, gathers the channels and makes the two operators, so the
// ratio should stay at 1.
//
// Each iteration starts from the same destination: a copy sharing its tiles, made outside the
// timing, so both roads pay the same copy-on-write of every tile they write.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "document/CompositeWalk.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// Channels read plus channels written: per colour channel four read and one written, for the
// alpha two read and one written.
constexpr int kChannelsMoved = 3 * (4 + 1) + (2 + 1);
const std::string kGroup = "combiner12mp/";
const ChannelSet kRgba{Red, Green, Blue, Alpha};

PixelPlane noisePlane(unsigned seed)
{
    PixelPlane plane(kRgba, TypeU8, SizeT<int>(kWidth, kHeight), {});
    std::mt19937 rng(seed);
    std::vector<unsigned char> values(std::size_t(kWidth) * kHeight);
    for (Channel id : kRgba) {
        for (unsigned char& v : values)
            v = static_cast<unsigned char>(rng());
        setData(*plane.channelReadWrite(id), RectT<int>(0, 0, kWidth, kHeight), values.data(), unsigned(kWidth));
    }
    return plane;
}

struct Planes
{
    PixelPlane bottom = noisePlane(1);
    PixelPlane layer = noisePlane(11);
};

const Planes& planes()
{
    static const Planes s_planes;
    return s_planes;
}

tRegion<int> wholeRegion()
{
    tRegion<int> region;
    region.Include(RectT<int>(0, 0, kWidth, kHeight));
    return region;
}

void BM_Composite(benchmark::State& state, float opacity)
{
    const Planes& p = planes();
    const tRegion<int> region = wholeRegion();
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane dst = p.bottom;
        state.ResumeTiming();
        Bench::compositeOnto(dst, p.layer, region, opacity);
        benchmark::ClobberMemory();
    }
    Bench::setBytes(state, std::size_t(kWidth) * kHeight * kChannelsMoved);
}

void BM_Apply(benchmark::State& state, float opacity)
{
    const Planes& p = planes();
    const tRegion<int> region = wholeRegion();
    Document::LayerCombiner combiner;
    combiner.SetOpacityCoeff(opacity);
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane dst = p.bottom;
        state.ResumeTiming();
        combiner.Apply(dst, region, p.layer, PointT<int>(0, 0), kRgba, p.layer.channelReadOnly(Alpha), false);
        benchmark::ClobberMemory();
    }
    Bench::setBytes(state, std::size_t(kWidth) * kHeight * kChannelsMoved);
}

const bool kRegistered = [] {
    for (const float opacity : {1.0f, 0.5f}) {
        const std::string group = kGroup + (opacity == 1.0f ? "opacity1/" : "opacity0.5/");
        Bench::setReference(group, group + "composite");
        benchmark::RegisterBenchmark((group + "composite").c_str(), [=](benchmark::State& s) {
            BM_Composite(s, opacity);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((group + "apply").c_str(), [=](benchmark::State& s) {
            BM_Apply(s, opacity);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    return true;
}();

} // namespace
