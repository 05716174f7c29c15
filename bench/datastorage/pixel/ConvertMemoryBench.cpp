// Sample-type conversion over 64 MB of source samples per pair, against memcpy of the same
// 64 MB (group "convert/") and against the pair's scalar road (group "convert/<pair>/"). Each
// pair runs twice: as the process chooses on an SSE2 processor ("convert/<pair>/sse2": the
// vector kernel where the pair has one and is not kept scalar, else the scalar loop) and with the
// scalar road forced ("convert/<pair>/scalar"). The first leaves the scalar switch as it finds
// it, so with PALVORINE_FORCE_SCALAR=1 it runs the scalar road too and its ratio falls to about 1.
#include "common/BenchRatio.h"
#include "base/InstructionTraits.h"
#include "datastorage/pixel/ConvertMemory.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

constexpr std::size_t kSourceBytes = std::size_t(64) << 20;
const std::string kGroup = "convert/";

// Source samples: nominal values with some out of range, as images hold after filters.
std::vector<unsigned char> makeSource(ChannelType type)
{
    const int size = elementSize(type);
    const std::size_t count = kSourceBytes / std::size_t(size);
    std::vector<unsigned char> bytes(kSourceBytes);
    for (std::size_t i = 0; i < count; ++i) {
        const double fraction = double(i % 1021) / 1000.0 - 0.01;
        switch (type) {
        case TypeU8: bytes[i] = static_cast<unsigned char>(i * 7); break;
        case TypeU16: {
            const unsigned short v = static_cast<unsigned short>(i * 263);
            std::memcpy(&bytes[i * 2], &v, 2);
            break;
        }
        case TypeF32: {
            const float v = float(fraction);
            std::memcpy(&bytes[i * 4], &v, 4);
            break;
        }
        default: std::memcpy(&bytes[i * 8], &fraction, 8); break;
        }
    }
    return bytes;
}

// forceScalar forces the scalar road for the run; otherwise the switch is left as it is.
void runConversion(benchmark::State& state, ChannelType dstType, ChannelType srcType, bool forceScalar)
{
    const std::vector<unsigned char> src = makeSource(srcType);
    const int count = int(kSourceBytes / std::size_t(elementSize(srcType)));
    std::vector<unsigned char> dst(std::size_t(count) * std::size_t(elementSize(dstType)), 0);
    const bool saved = Simd::InstructionTraits::forceScalar();
    if (forceScalar)
        Simd::InstructionTraits::setForceScalar(true);
    for (auto _ : state) {
        convertMemory(dst.data(), src.data(), dstType, srcType, count);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    Simd::InstructionTraits::setForceScalar(saved);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSourceBytes));
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<unsigned char> src(kSourceBytes, 0x5A);
    std::vector<unsigned char> dst(kSourceBytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kSourceBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSourceBytes));
}

struct Pair
{
    const char* name;
    ChannelType dst;
    ChannelType src;
};

const Pair kPairs[] = {
    {"u8_to_u16", TypeU16, TypeU8},   {"u8_to_f32", TypeF32, TypeU8},   {"u16_to_u8", TypeU8, TypeU16},
    {"u16_to_f32", TypeF32, TypeU16}, {"f32_to_u8", TypeU8, TypeF32},   {"f32_to_u16", TypeU16, TypeF32},
    {"u8_to_f64", TypeF64, TypeU8},   {"u16_to_f64", TypeF64, TypeU16}, {"f32_to_f64", TypeF64, TypeF32},
    {"f64_to_u8", TypeU8, TypeF64},   {"f64_to_u16", TypeU16, TypeF64}, {"f64_to_f32", TypeF32, TypeF64},
};

const bool kRegistered = [] {
    const std::string reference = kGroup + "memcpy";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_Memcpy)->Unit(benchmark::kMillisecond);
    for (const Pair& pair : kPairs) {
        const std::string base = kGroup + pair.name;
        Nurvo::Bench::setReference(base + "/", base + "/scalar");
        for (bool scalar : {false, true}) {
            const std::string name = base + (scalar ? "/scalar" : "/sse2");
            const ChannelType dst = pair.dst, src = pair.src;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [dst, src, scalar](benchmark::State& state) { runConversion(state, dst, src, scalar); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
