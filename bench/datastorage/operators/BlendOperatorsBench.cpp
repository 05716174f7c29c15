// The Normal blend of two 24-megapixel RGBA 8-bit images (6144 x 4096, four channels each) the
// way the layer combiner runs it: the blend operator on the four-operand engine once per colour
// channel, in place in the bottom colour, then the alpha union on the two alphas. Both alphas
// hold noise, so no tile is uniform and every piece is computed.
//
// Reference: memcpy moving as many bytes as the composition reads and writes together (per
// colour channel four channels read and one written, for the alpha two read and one written:
// 18 channels of 24 MB, so a memcpy of 9 channels). At full opacity the colour runs the SSE2
// kernel of the blend without a factor, below it the kernel with the opacity as master factor;
// the scalar road forces the row loops everywhere.
//
// "composite" runs the same composition through DataProcessingComposite, which visits each tile
// once for all channels and forms the composite alpha once per pixel (same results, same
// reference). It computes tiles on up to two partner threads while the calling thread opens and
// closes them, as the layer combiner gets it; "composite/one-thread" keeps it all on the calling
// thread. The reference memcpy runs on one thread.
#include "common/BenchRatio.h"
#include "common/LayerComposition.h"

#include "datastorage/operators/BlendFactory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

using Nurvo::Bench::kLayerChannelBytes;
using Nurvo::Bench::kLayerChannelsMoved;

void BM_Memcpy(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(kLayerChannelBytes) * kLayerChannelsMoved / 2;
    std::vector<unsigned char> src(bytes, 7);
    std::vector<unsigned char> dst(bytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes) * 2);
}

const bool kRegistered = [] {
    const std::string group = "normal24mp/";
    Nurvo::Bench::setReference(group, group + "memcpy");
    benchmark::RegisterBenchmark((group + "memcpy").c_str(), BM_Memcpy)->Unit(benchmark::kMillisecond);
    // Per channel, composite with partners, composite on one thread.
    const struct
    {
        const char* prefix;
        bool composite;
        int partners;
    } roads[] = {{"", false, 0}, {"composite/", true, 2}, {"composite/one-thread/", true, 0}};
    for (const auto& road : roads)
        for (const float opacity : {1.0f, 0.5f})
            for (const bool scalar : {false, true}) {
                const std::string name = group + road.prefix + "opacity" + (opacity == 1.0f ? "1" : "0.5") +
                                         (scalar ? "/scalar" : "/sse2");
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
                    Nurvo::Bench::timeLayerComposition(s, GetDataProcessing_blend, road.composite, road.partners, opacity, scalar);
                })->Unit(benchmark::kMillisecond)->UseRealTime();
            }
    return true;
}();

} // namespace
