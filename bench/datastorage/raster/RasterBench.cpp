// The tile blur of a 4096 x 4096 8-bit channel at deviations 1, 10 and 100 (running sums: the
// cost should stay flat across the deviation), on the SSE and the scalar road, and the histogram
// of a 24-megapixel RGB plane with its luminosity; each against one read (getData) of the same
// bytes.
#include "common/BenchRatio.h"
#include "base/InstructionTraits.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/raster/HistogramData.h"
#include "datastorage/raster/TileBlur.h"

#include "cmm/profile/cProfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

// Photo-like 8-bit data: a noisy ramp, no uniform tile.
DataChannel photoChannel(int w, int h, unsigned seed)
{
    std::vector<unsigned char> bytes(std::size_t(w) * h);
    std::mt19937 rng(seed);
    // The ramp follows the column and repeats in each row. It reaches at most 199, and the noise
    // adds up to 31, so a sample never exceeds 230 and the cast loses nothing.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>((i % std::size_t(w)) * 200 / std::size_t(w) + (rng() & 31));
    DataChannel channel(SizeT<int>(w, h), TypeU8);
    setData(channel, RectT<int>(0, 0, w, h), bytes.data(), unsigned(w));
    return channel;
}

void setBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

constexpr int kBlurSide = 4096;
const std::string kBlurGroup = "blur4096/";

void BM_ReadChannel(benchmark::State& state)
{
    // Same size and seed as the source in BM_Blur, so the reference reads exactly the samples that
    // are blurred.
    const DataChannel channel = photoChannel(kBlurSide, kBlurSide, 1);
    std::vector<unsigned char> out(std::size_t(kBlurSide) * kBlurSide);
    for (auto _ : state) {
        getData(channel, RectT<int>(0, 0, kBlurSide, kBlurSide), out.data(), kBlurSide);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, out.size());
}

void BM_Blur(benchmark::State& state, float sigma, bool scalar)
{
    const DataChannel src = photoChannel(kBlurSide, kBlurSide, 1);
    // The result goes to a channel of its own, so each iteration blurs the same source and not the
    // output of the one before.
    DataChannel dst(src.size(), TypeU8);
    const RectT<int> whole(0, 0, kBlurSide, kBlurSide);
    // Set only after the source is built, so the switch covers just the blur.
    Simd::InstructionTraits::setForceScalar(scalar);
    for (auto _ : state) {
        Bluring_CLT<unsigned char>(&src, &dst, PointT<float>(sigma, sigma), whole, whole, nullptr, true);
        benchmark::ClobberMemory();
    }
    // Turned off again so that a scalar run does not leave the scalar road forced for the
    // benchmarks that follow.
    Simd::InstructionTraits::setForceScalar(false);
    // Counts the source bytes once, whatever the deviation. A cost that stays flat across sigma
    // therefore shows as an unchanged rate.
    setBytes(state, std::size_t(kBlurSide) * kBlurSide);
}

constexpr int kHistWidth = 6000;
constexpr int kHistHeight = 4000;
const std::string kHistGroup = "histogram24mp/";

PixelPlane photoPlane()
{
    PixelPlane plane(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(kHistWidth, kHistHeight), PixelPlane::ProfilePtr());
    // The seed rises from 2 to 4 across the channels, so red, green and blue share the ramp but
    // carry different noise.
    unsigned seed = 2;
    for (Channel id : {Red, Green, Blue})
        plane.addChannel(id, photoChannel(kHistWidth, kHistHeight, seed++));
    return plane;
}

void BM_ReadPlane(benchmark::State& state)
{
    const PixelPlane plane = photoPlane();
    // Holds one channel of 24,000,000 bytes; the three reads overwrite it in turn, and the byte
    // count below takes all three.
    std::vector<unsigned char> out(std::size_t(kHistWidth) * kHistHeight);
    for (auto _ : state) {
        for (Channel id : {Red, Green, Blue})
            getData(*plane.channelReadOnly(id), RectT<int>(0, 0, kHistWidth, kHistHeight), out.data(), kHistWidth);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, 3 * out.size());
}

void BM_Histogram(benchmark::State& state, const ChannelSet& set)
{
    const PixelPlane plane = photoPlane();
    for (auto _ : state) {
        // A new object in each pass, given its channel set by Init before Validate gets the plane,
        // so no bins are carried over from an earlier iteration.
        HistogramData histogram;
        histogram.Init(set, false);
        histogram.Validate(plane, nullptr);
        // Taking the address of the first entry's bins keeps the result in use. It needs a set
        // with at least one channel.
        benchmark::DoNotOptimize(histogram.GetByIndex(0).bins.data());
    }
    // Only the three colour channels count, though the registered sets name a fourth entry, so the
    // rate stays comparable with BM_ReadPlane.
    setBytes(state, std::size_t(3) * kHistWidth * kHistHeight);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kBlurGroup, kBlurGroup + "read");
    Nurvo::Bench::setReference(kHistGroup, kHistGroup + "read");
    // Takes the full name, group included, because this function serves two groups. fn may be a
    // function pointer or a lambda.
    auto reg = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond);
    };
    reg(kBlurGroup + "read", BM_ReadChannel);
    for (float sigma : {1.0f, 10.0f, 100.0f}) {
        // Converting to int first gives 1, 10 and 100; std::to_string on the float would put
        // 1.000000 into the name.
        const std::string s = std::to_string(int(sigma));
        // sigma is captured by value because the loop is long finished when the benchmark runs.
        reg(kBlurGroup + "sigma" + s, [sigma](benchmark::State& st) { BM_Blur(st, sigma, false); });
        reg(kBlurGroup + "sigma" + s + "_scalar", [sigma](benchmark::State& st) { BM_Blur(st, sigma, true); });
    }
    reg(kHistGroup + "read", BM_ReadPlane);
    // This set and the next differ only in their fourth entry, so a difference in time between the
    // two runs comes from that entry.
    reg(kHistGroup + "rgb_composite", [](benchmark::State& st) {
        BM_Histogram(st, ChannelSet{Red, Green, Blue, UserType6});
    });
    reg(kHistGroup + "rgb_luminosity", [](benchmark::State& st) {
        BM_Histogram(st, ChannelSet{Red, Green, Blue, UserType7});
    });
    return true;
}();

} // namespace
