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
#include "datastorage/channel/DataChannel.h"

#include "datastorage/base/InstructionTraits.h"
#include "datastorage/operators/BlendFactory.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

constexpr int kWidth = 6144;
constexpr int kHeight = 4096;
constexpr std::int64_t kChannelBytes = std::int64_t(kWidth) * kHeight;
// Channels read plus channels written by one composition.
constexpr int kChannelsMoved = 3 * (4 + 1) + (2 + 1);

DataChannel noiseChannel(unsigned seed)
{
    std::vector<unsigned char> values(static_cast<std::size_t>(kChannelBytes));
    std::mt19937 rng(seed);
    for (unsigned char& v : values)
        v = static_cast<unsigned char>(rng());
    DataChannel channel(SizeT<int>(kWidth, kHeight), TypeU8);
    setData(channel, RectT<int>(0, 0, kWidth, kHeight), values.data(), unsigned(kWidth));
    return channel;
}

struct Rgba
{
    std::array<DataChannel, 3> colour;
    DataChannel alpha;
};

Rgba noiseImage(unsigned seed)
{
    Rgba image;
    for (int c = 0; c < 3; ++c)
        image.colour[c] = noiseChannel(seed + unsigned(c));
    image.alpha = noiseChannel(seed + 3);
    return image;
}

void BM_Memcpy(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(kChannelBytes) * kChannelsMoved / 2;
    std::vector<unsigned char> src(bytes, 7);
    std::vector<unsigned char> dst(bytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes) * 2);
}

// `composite`: the one-walk composite of the colour channels and alphas; otherwise the blend per
// colour channel, then the alpha union, as separate engine runs.
void BM_Normal(benchmark::State& state, bool composite, int partners, float opacity, bool scalar)
{
    Detail::setCompositePartnerLimit(partners);
    Rgba bottom = noiseImage(1);
    const Rgba top = noiseImage(11);
    // The alphas unite into a channel of their own, so that every iteration unites the same ones.
    DataChannel alpha(SizeT<int>(kWidth, kHeight), TypeU8);
    const Nurvo::SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
    const Nurvo::SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(TypeU8, TypeU8, TypeU8);
    blend->setOpacity(opacity);
    unite->setOpacity(opacity);
    const RectT<int> all(0, 0, kWidth, kHeight);
    auto argument = [](const DataChannel& channel) {
        DataProcessingArgument a;
        a.channel = &channel;
        return a;
    };
    std::array<DataProcessingResult, 3> results;
    std::array<CompositeChannel, 3> colours;
    for (int c = 0; c < 3; ++c) {
        results[c].channel = &bottom.colour[c];
        results[c].region = all;
        colours[c].result = &results[c];
        colours[c].bottom = argument(bottom.colour[c]);
        colours[c].top = argument(top.colour[c]);
    }
    const DataProcessingArgument bottomAlpha = argument(bottom.alpha);
    const DataProcessingArgument topAlpha = argument(top.alpha);
    const bool old = Simd::InstructionTraits::forceScalar();
    Simd::InstructionTraits::setForceScalar(scalar);
    for (auto _ : state) {
        DataProcessingResult united;
        united.channel = &alpha;
        united.region = all;
        if (composite) {
            DataProcessingComposite(*blend, *unite, colours.data(), 3, bottomAlpha, topAlpha, united, nullptr);
        } else {
            for (CompositeChannel& c : colours)
                DataProcessing(*blend, *c.result, c.bottom, bottomAlpha, c.top, topAlpha, nullptr);
            DataProcessing(*unite, united, bottomAlpha, topAlpha, nullptr);
        }
        benchmark::ClobberMemory();
    }
    Simd::InstructionTraits::setForceScalar(old);
    Detail::setCompositePartnerLimit(2);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kChannelBytes * kChannelsMoved);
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
                    BM_Normal(s, road.composite, road.partners, opacity, scalar);
                })->Unit(benchmark::kMillisecond)->UseRealTime();
            }
    return true;
}();

} // namespace
