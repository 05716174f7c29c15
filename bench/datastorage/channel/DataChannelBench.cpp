// Fill, copy and memory exchange of a 24-megapixel 8-bit channel (6000 x 4000, 5922 tiles)
// against memcpy of the same 24 MB. Filling with one value replaces tile references only, so
// its cost follows the tile count, not the bytes: the fill of a float or double channel of the
// same size (4 and 8 times the bytes) costs about what the 8-bit fill costs.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/channel/DataChannel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kBytes = std::size_t(kWidth) * kHeight;
const std::string kGroup = "channel24mp/";
const SizeT<int> kSize(kWidth, kHeight);
const RectT<int> kWhole(0, 0, kWidth, kHeight);

std::vector<unsigned char> photo()
{
    return Nurvo::Bench::photoBytes(kWidth, kHeight, 1);
}

DataChannel photoChannel()
{
    const std::vector<unsigned char> bytes = photo();
    DataChannel channel(kSize, TypeU8);
    setData(channel, kWhole, bytes.data(), kWidth);
    return channel;
}

using Nurvo::Bench::setBytes;

void BM_Memcpy(benchmark::State& state)
{
    Nurvo::Bench::runMemcpy(state, photo());
}

// Whole channel, alternating two values so that no iteration finds the tiles already filled.
void BM_FillWhole(benchmark::State& state, ChannelType type)
{
    DataChannel channel = photoChannel();
    DataChannel typed(channel, type);
    std::vector<unsigned char> a(static_cast<std::size_t>(elementSize(type)), 0x11);
    std::vector<unsigned char> b(static_cast<std::size_t>(elementSize(type)), 0x22);
    bool flip = false;
    for (auto _ : state) {
        typed.fillRect(kWhole, flip ? a.data() : b.data());
        flip = !flip;
        benchmark::ClobberMemory();
    }
    state.counters["tiles"] = typed.tileCount();
    state.counters["ns_per_tile"] = benchmark::Counter(double(typed.tileCount()) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    setBytes(state, std::size_t(typed.tileCount()) * TileElements * std::size_t(elementSize(type)));
}

// Inset by one pixel: the border tiles are written element by element, the inner ones replaced.
void BM_FillInset(benchmark::State& state)
{
    DataChannel channel = photoChannel();
    unsigned char v = 1;
    for (auto _ : state) {
        channel.fillRect(RectT<int>(1, 1, kWidth - 1, kHeight - 1), &v);
        v ^= 3;
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

void BM_CopyConstruct(benchmark::State& state)
{
    const DataChannel source = photoChannel();
    for (auto _ : state) {
        DataChannel copy(source);
        benchmark::DoNotOptimize(&copy);
    }
    setBytes(state, kBytes);
}

// Copy at an offset that keeps tiles aligned: every tile is shared.
void BM_CopyAligned(benchmark::State& state)
{
    const DataChannel source = photoChannel();
    DataChannel target(kSize, TypeU8);
    for (auto _ : state) {
        target.copy(source, kWhole, PointT<int>(0, 0));
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

// Copy one pixel across: every tile is assembled from four source pieces.
void BM_CopyShifted(benchmark::State& state)
{
    const DataChannel source = photoChannel();
    DataChannel target(kSize, TypeU8);
    for (auto _ : state) {
        target.copy(source, kWhole, PointT<int>(1, 1));
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

// Into a new zero channel each time: the copy-on-write of the shared zero tile and the full
// uniformity scan of every imported tile are part of the cost.
void BM_SetData(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = photo();
    DataChannel channel(kSize, TypeU8);
    for (auto _ : state) {
        state.PauseTiming();
        channel = DataChannel(kSize, TypeU8);
        state.ResumeTiming();
        setData(channel, kWhole, bytes.data(), kWidth);
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

void BM_GetData(benchmark::State& state)
{
    const DataChannel channel = photoChannel();
    std::vector<unsigned char> out(kBytes);
    for (auto _ : state) {
        getData(channel, kWhole, out.data(), kWidth);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "memcpy";
    Nurvo::Bench::setReference(kGroup, reference);
    auto reg = [](const std::string& name, auto fn) { Nurvo::Bench::registerIn(kGroup, name, fn); };
    reg("memcpy", BM_Memcpy);
    reg("fill_u8", [](benchmark::State& s) { BM_FillWhole(s, TypeU8); });
    reg("fill_f32", [](benchmark::State& s) { BM_FillWhole(s, TypeF32); });
    reg("fill_f64", [](benchmark::State& s) { BM_FillWhole(s, TypeF64); });
    reg("fill_inset_u8", BM_FillInset);
    reg("copy_construct_u8", BM_CopyConstruct);
    reg("copy_aligned_u8", BM_CopyAligned);
    reg("copy_shifted_u8", BM_CopyShifted);
    reg("setData_u8", BM_SetData);
    reg("getData_u8", BM_GetData);
    return true;
}();

} // namespace
