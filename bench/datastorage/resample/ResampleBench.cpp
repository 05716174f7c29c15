// Resampling of tiled data.
//
// half24mp/: the 2:1 reduction of a 24-megapixel RGBA plane (6000 x 4000, four 8-bit channels,
// 96 MB), channel by channel as pyramid levels are built, against memcpy of the same 96 MB.
//
// bicubic2x/: bicubic 2x enlargement of an 8-bit 1500 x 1000 channel to 3000 x 2000; counters
// give megapixels of output per second. The reference is a dense single-pass loop of the same
// filter over plain memory (clamped taps, no tiles), so the ratio is the cost of the tiled walk.
#include "cmm/profile/cProfile.h"
#include "common/BenchRatio.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/resample/ImageRescale.h"
#include "datastorage/resample/ScaleData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

const std::string kHalf = "half24mp/";
const std::string kCubic = "bicubic2x/";
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;
const Channel kRGBA[] = {Red, Green, Blue, Alpha};

// Photo-like 8-bit data: a noisy ramp, no uniform tile.
std::vector<unsigned char> photo(int w, int h, unsigned seed)
{
    std::vector<unsigned char> bytes(std::size_t(w) * h);
    std::mt19937 rng(seed);
    // At a width of 1500 the samples stay between 0 and 77. At 6000 the ramp reaches 249, and a
    // sum above 255 wraps round to a small value near the right edge.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>((i % std::size_t(w)) / 24 + (rng() & 15));
    return bytes;
}

PixelPlane photoPlane()
{
    PixelPlane plane(ChannelSet {Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(kWidth, kHeight), nullptr);
    unsigned seed = 1;
    for (Channel c : kRGBA) {
        // Each channel is filled from its own single-channel buffer with seeds 1 to 4, so the
        // stride is kWidth bytes and no interleaving is involved.
        const std::vector<unsigned char> bytes = photo(kWidth, kHeight, seed++);
        setData(*plane.channelReadWrite(c), RectT<int>(0, 0, kWidth, kHeight), bytes.data(), kWidth);
    }
    return plane;
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<unsigned char> src(kPixels * 4, 7);
    std::vector<unsigned char> dst(kPixels * 4, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 4));
}

// The method is a template argument, so each instantiation is a function of its own that can be
// registered directly, without a lambda.
template <ScalingMethod M> void BM_Half(benchmark::State& state)
{
    const PixelPlane src = photoPlane();
    PixelPlane dst(ChannelSet {Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(kWidth / 2, kHeight / 2), nullptr);
    // Both source sides are even, so the halves are exact: 6000 x 4000 onto 3000 x 2000, with no
    // row or column left over.
    const RectT<int> s(0, 0, kWidth, kHeight), d(0, 0, kWidth / 2, kHeight / 2);
    for (auto _ : state) {
        for (Channel c : kRGBA)
            scaleData<M>(dst.channelReadWrite(c), src.channelReadOnly(c), d, s);
        benchmark::ClobberMemory();
    }
    // Counts the 96 MB read, not the 24 MB written, to match the count of BM_Memcpy.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 4));
}

// --- bicubic 2x ---------------------------------------------------------------------------------

constexpr int kSw = 1500;
constexpr int kSh = 1000;
constexpr int kDw = 3000;
constexpr int kDh = 2000;

void setMegapixels(benchmark::State& state)
{
    // One iteration produces 3000 x 2000 pixels, 6 megapixels, and kIsRate divides the total by
    // the elapsed time. Call it after the timing loop, when state.iterations() has its final
    // value.
    state.counters["MP/s"]
        = benchmark::Counter(double(kDw) * kDh * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Keys, a = -0.75, for distances 1 + f, f, 1 - f, 2 - f.
void keys(float f, float* w)
{
    // The weights belong to the source samples at index - 1, index, index + 1 and index + 2, in
    // that order, and add up to 1. For f = 0 they are 0, 1, 0, 0; for f = 0.25 they are about
    // -0.105, 0.879, 0.262 and -0.035.
    const float t = 1.0f + f, u = 1.0f - f, v = 2.0f - f;
    w[0] = (((t - 5.0f) * -0.75f) * t - 6.0f) * t + 3.0f;
    w[1] = (((f * 1.25f + 0.75f) - 3.0f) * f) * f + 1.0f;
    w[2] = (((u * 1.25f + 0.75f) - 3.0f) * u) * u + 1.0f;
    w[3] = (((v - 5.0f) * -0.75f) * v - 6.0f) * v + 3.0f;
}

void BM_DenseBicubic(benchmark::State& state)
{
    const std::vector<unsigned char> src = photo(kSw, kSh, 5);
    std::vector<unsigned char> dst(std::size_t(kDw) * kDh);
    // The four source positions and weights for one output column or row.
    struct Tap
    {
        int at[4];
        float w[4];
    };
    auto taps = [](int size, int d) {
        std::vector<Tap> out(static_cast<std::size_t>(d));
        const float k = float(size) / float(d);
        for (int i = 0; i < d; ++i) {
            // Maps pixel centres: at 2x, output 1 lands on 0.25 and output 2 on 0.75. Output 0
            // would land on -0.25; raising it to 0 keeps the fraction from going negative, so that
            // output takes source sample 0 unchanged.
            const float pos = std::max(0.0f, (float(i) + 0.5f) * k - 0.5f);
            const int index = int(pos);
            keys(pos - float(index), out[std::size_t(i)].w);
            // Taps beyond an edge repeat the edge sample. For index 0 they are 0, 0, 1, 2; for the
            // last output column, index 1499, they are 1498, 1499, 1499, 1499.
            for (int j = 0; j < 4; ++j)
                out[std::size_t(i)].at[j] = std::clamp(index - 1 + j, 0, size - 1);
        }
        return out;
    };
    // Built once, outside the timed loop, so the reference measures only the filtering.
    const std::vector<Tap> cols = taps(kSw, kDw), rows = taps(kSh, kDh);
    for (auto _ : state) {
        for (int y = 0; y < kDh; ++y) {
            const Tap& r = rows[std::size_t(y)];
            unsigned char* d = dst.data() + std::size_t(y) * kDw;
            for (int x = 0; x < kDw; ++x) {
                const Tap& c = cols[std::size_t(x)];
                float v = 0.0f;
                // All 16 taps are summed for each pixel, with no intermediate buffer between a
                // horizontal and a vertical pass.
                for (int k = 0; k < 4; ++k) {
                    const unsigned char* row = src.data() + std::size_t(r.at[k]) * kSw;
                    for (int j = 0; j < 4; ++j)
                        v += (float(row[c.at[j]]) * c.w[j]) * r.w[k];
                }
                // The negative weights can push the sum below 0 or above 255, so it is clamped
                // before the conversion; adding 0.5 rounds to nearest.
                d[x] = static_cast<unsigned char>(v <= 0.0f ? 0 : (v >= 255.0f ? 255 : int(v + 0.5f)));
            }
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    setMegapixels(state);
}

void BM_ScaleDataBicubic(benchmark::State& state)
{
    // Same size and seed as in BM_DenseBicubic, so both filter the same image.
    const std::vector<unsigned char> bytes = photo(kSw, kSh, 5);
    DataChannel src(SizeT<int>(kSw, kSh), TypeU8);
    setData(src, RectT<int>(0, 0, kSw, kSh), bytes.data(), kSw);
    DataChannel dst(SizeT<int>(kDw, kDh), TypeU8);
    for (auto _ : state) {
        // The destination comes first here, for the channels as well as for the rectangles.
        scaleData<Bicubic>(&dst, &src, RectT<int>(0, 0, kDw, kDh), RectT<int>(0, 0, kSw, kSh));
        benchmark::ClobberMemory();
    }
    setMegapixels(state);
}

void BM_RescaleBicubicPlane(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = photo(kSw, kSh, 5);
    DataChannel channel(SizeT<int>(kSw, kSh), TypeU8);
    setData(channel, RectT<int>(0, 0, kSw, kSh), bytes.data(), kSw);
    // rescaleBicubic is run on planes, so the channel is wrapped as the single Gray channel of
    // one. The pixel count stays that of the other bicubic runs.
    const PixelPlane src(channel, Gray);
    PixelPlane dst(DataChannel(SizeT<int>(kDw, kDh), TypeU8), Gray);
    for (auto _ : state) {
        // Takes the source before the destination, the reverse of scaleData.
        rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&src, &dst, nullptr, false);
        benchmark::ClobberMemory();
    }
    setMegapixels(state);
}

const bool kRegistered = [] {
    // The reference names must match the names registered below, and each group string must be the
    // prefix of its members.
    Nurvo::Bench::setReference(kHalf, kHalf + "memcpy");
    Nurvo::Bench::setReference(kCubic, kCubic + "dense_loop");
    auto reg = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond);
    };
    reg(kHalf + "memcpy", BM_Memcpy);
    reg(kHalf + "HalfAverage_rgba", BM_Half<HalfAverage>);
    reg(kHalf + "HalfPick_rgba", BM_Half<HalfPick>);
    reg(kCubic + "dense_loop", BM_DenseBicubic);
    reg(kCubic + "scaleData_u8", BM_ScaleDataBicubic);
    reg(kCubic + "rescaleBicubic_u8", BM_RescaleBicubicPlane);
    return true;
}();

} // namespace
