// The tile operator engine: its cost per tile visit, with an operator that does nothing, against
// a memcpy of one float tile (16 KB) per visit; and the invert operator over 24 megapixels
// (6144 x 4096, 6144 tiles) against memcpy of the bytes it writes, on the SSE2 road and on the
// scalar road. Operands hold noise, so no tile is uniform and every piece reaches the operator.
#include "common/BenchRatio.h"
#include "datastorage/channel/DataChannel.h"

#include "base/InstructionTraits.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

// One float tile is 64 x 64 samples of 4 bytes, 16384 bytes. The 64 has to agree with the factor
// that BM_EngineOverhead uses for its side, or the two would no longer cover the same number of
// tiles.
constexpr int kTileBytes = 64 * 64 * 4;

// Does nothing with the pieces it gets: what remains is the engine's walk, cursors and pins.
class NoOperation : public BaseDataProcessing
{
public:
    // Indexes 0 and 1 ask for TypeF32, the type of both channels that BM_EngineOverhead passes in;
    // other indexes answer 0.
    ChannelType argumentType(int index) const override { return index == 0 || index == 1 ? TypeF32 : 0; }
    void process1(void*, const void*, const SizeT<int>*, int) const override {}
};

template <class T>
DataChannel noiseChannel(int width, int height, ChannelType type, unsigned seed)
{
    std::vector<T> values(std::size_t(width) * std::size_t(height));
    std::mt19937 rng(seed);
    for (T& v : values) {
        // Float samples use the low 16 bits of the random number divided by 65535, so they run
        // from 0 to 1 with both ends possible. Integer samples keep the low bits of the number and
        // cover the whole range of T.
        if constexpr (std::is_same_v<T, float>)
            v = float(rng() & 0xFFFF) / 65535.0f;
        else
            v = static_cast<T>(rng());
    }
    DataChannel channel(SizeT<int>(width, height), type);
    // The row stride is in bytes, not samples: a float row of 6144 samples is 24576 bytes long.
    setData(channel, RectT<int>(0, 0, width, height), values.data(), unsigned(std::size_t(width) * sizeof(T)));
    return channel;
}

// ---- per-tile overhead ----------------------------------------------------------------------

constexpr int kOverheadTilesAcross = 32;
// 32 x 32 gives 1024 tile visits per iteration, so one pass of the memcpy reference moves 16 MB.
constexpr int kOverheadTiles = kOverheadTilesAcross * kOverheadTilesAcross;

void BM_TileMemcpy(benchmark::State& state)
{
    std::vector<unsigned char> src(std::size_t(kTileBytes) * kOverheadTiles, 1);
    std::vector<unsigned char> dst(src.size(), 0);
    for (auto _ : state) {
        // One memcpy call per tile, not one for the whole buffer, so that the reference pays a
        // call per visit as well.
        for (int t = 0; t < kOverheadTiles; ++t)
            std::memcpy(dst.data() + std::size_t(t) * kTileBytes, src.data() + std::size_t(t) * kTileBytes, kTileBytes);
        // Makes the compiler treat memory as observed here, so the copies cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    // Items are tiles, which makes this rate directly comparable with that of BM_EngineOverhead.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kOverheadTiles);
}

// offset moves the operand off the tile grid: four pieces per tile visit instead of one.
void BM_EngineOverhead(benchmark::State& state, PointT<int> offset)
{
    // 32 tiles of 64 samples make a side of 2048, an exact multiple of the tile, so the region has
    // no partial tiles at its edges.
    const int side = kOverheadTilesAcross * 64;
    const DataChannel operand = noiseChannel<float>(side, side, TypeF32, 1);
    DataChannel result = noiseChannel<float>(side, side, TypeF32, 2);
    const NoOperation op;
    DataProcessingArgument a;
    a.channel = &operand;
    // With an offset of 10 a 64-sample tile edge is cut into runs of 54 and 10 samples. Cut on
    // both axes, that gives the four pieces.
    a.offset = offset;
    DataProcessingResult rec;
    rec.channel = &result;
    rec.region = RectT<int>(0, 0, side, side);
    for (auto _ : state) {
        DataProcessing(op, rec, a, nullptr);
        benchmark::ClobberMemory();
    }
    // Counts tiles of the result region, 1024 per iteration whatever the offset. The extra pieces
    // of a shifted operand therefore show up as a lower rate, not as more items.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kOverheadTiles);
}

// ---- invert over 24 megapixels ----------------------------------------------------------------

constexpr int kWidth = 6144;
constexpr int kHeight = 4096;

void BM_BytesMemcpy(benchmark::State& state, int elementSize)
{
    // The first factor is widened so that the whole product is computed in std::size_t. It gives
    // 24 MB for one-byte samples and 96 MB for floats.
    const std::size_t bytes = std::size_t(kWidth) * kHeight * std::size_t(elementSize);
    std::vector<unsigned char> src(bytes, 7);
    std::vector<unsigned char> dst(bytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    }
    // Bytes are counted once per copy, as BM_Invert counts only the bytes of its result; both must
    // keep the same rule for their rates to compare.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

// T and type must describe the same sample type: T sets the buffer size, the stride and the byte
// count, while type selects the channel format and the operator.
template <class T>
void BM_Invert(benchmark::State& state, ChannelType type, bool scalar)
{
    const DataChannel operand = noiseChannel<T>(kWidth, kHeight, type, 3);
    DataChannel result = noiseChannel<T>(kWidth, kHeight, type, 4);
    const Nurvo::SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(type, type);
    DataProcessingArgument a;
    a.channel = &operand;
    DataProcessingResult rec;
    rec.channel = &result;
    rec.region = RectT<int>(0, 0, kWidth, kHeight);
    // The scalar switch is reached through static calls and outlives this function, so its state
    // is kept here and put back after the loop. It is set in both directions: the SSE2 run also
    // clears a switch that was already on.
    const bool old = Simd::InstructionTraits::forceScalar();
    Simd::InstructionTraits::setForceScalar(scalar);
    for (auto _ : state) {
        DataProcessing(*op, rec, a, nullptr);
        benchmark::ClobberMemory();
    }
    Simd::InstructionTraits::setForceScalar(old);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * std::int64_t(sizeof(T)));
}

// The lambda runs while the namespace's variables are initialised, which registers the benchmarks
// without a call from elsewhere. The returned true only gives the constant a value.
const bool kRegistered = [] {
    Nurvo::Bench::setReference("engine/", "engine/memcpy16k");
    benchmark::RegisterBenchmark("engine/memcpy16k", BM_TileMemcpy)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("engine/noop_aligned", [](benchmark::State& s) { BM_EngineOverhead(s, {0, 0}); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("engine/noop_offset", [](benchmark::State& s) { BM_EngineOverhead(s, {10, 10}); })
        ->Unit(benchmark::kMicrosecond);

    // Ties a sample type's name and byte size to its two runs. The lambdas capture nothing and so
    // convert to plain function pointers, with the template argument fixed inside each.
    // elementSize has to equal the size of that argument, because the memcpy reference is sized
    // from it.
    struct Member
    {
        const char* name;
        int elementSize;
        void (*sse2)(benchmark::State&);
        void (*scalar)(benchmark::State&);
    } members[] = {
        {"u8", 1, [](benchmark::State& s) { BM_Invert<unsigned char>(s, TypeU8, false); },
         [](benchmark::State& s) { BM_Invert<unsigned char>(s, TypeU8, true); }},
        {"u16", 2, [](benchmark::State& s) { BM_Invert<unsigned short>(s, TypeU16, false); },
         [](benchmark::State& s) { BM_Invert<unsigned short>(s, TypeU16, true); }},
        {"f32", 4, [](benchmark::State& s) { BM_Invert<float>(s, TypeF32, false); },
         [](benchmark::State& s) { BM_Invert<float>(s, TypeF32, true); }},
    };
    for (const Member& m : members) {
        const std::string group = std::string("invert24mp/") + m.name + "/";
        Nurvo::Bench::setReference(group, group + "memcpy");
        // Copied into a local and captured by value: the benchmark runs after this initialiser has
        // returned, when members and m no longer exist.
        const int es = m.elementSize;
        benchmark::RegisterBenchmark((group + "memcpy").c_str(), [es](benchmark::State& s) { BM_BytesMemcpy(s, es); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((group + "sse2").c_str(), m.sse2)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((group + "scalar").c_str(), m.scalar)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
