#pragma once

// Shared frame of the kernel benchmarks: 24 megapixels walked as the operator engines walk them
// (whole 4096-element tiles, each one run), each member measured as the operators' road, the
// scalar road and memcpy of the bytes it writes, with ratios printed against the scalar road
// (group "<family>/<types>/") and memcpy (group "<family>/<types>").
//
// The operators' road ("sse2") is the one Simd::runPiece chooses, as the operators call it: the
// SSE2 kernel, unless the member is kept scalar or the scalar road is forced from outside
// (PALVORINE_FORCE_SCALAR=1), when its ratio to the scalar road falls to about 1.
#include "common/BenchRatio.h"
#include "datastorage/simd/KernelRoad.h"
#include "datastorage/simd/KernelRules.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Nurvo::Bench::KernelBench {

using U8 = unsigned char;
using U16 = unsigned short;

constexpr std::size_t kPixels = std::size_t(24) << 20;
constexpr int kTile = 64 * 64;

template <class T>
const char* shortName()
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return "u8";
    else if constexpr (std::is_same_v<T, unsigned short>)
        return "u16";
    else
        return "f32";
}

// Maker: a class with `template <class T> static std::vector<T> make(unsigned seed)`; source i
// is made from seed firstSeed + i.
template <class Maker, class... S, std::size_t... I>
std::tuple<std::vector<S>...> makeSources(unsigned firstSeed, std::index_sequence<I...>)
{
    return std::tuple<std::vector<S>...>(Maker::template make<S>(firstSeed + unsigned(I))...);
}

template <class Maker, class R, class... S, class Fn>
void runTiles(benchmark::State& state, Fn fn, unsigned firstSeed)
{
    std::vector<R> d(kPixels);
    auto sources = makeSources<Maker, S...>(firstSeed, std::index_sequence_for<S...>{});
    for (auto _ : state) {
        std::apply(
            [&](auto&... s) {
                for (std::size_t t = 0; t < kPixels; t += kTile)
                    fn(DataStorage::Simd::KernelSize(kTile, 1), d.data() + t, (s.data() + t)...);
            },
            sources);
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels));
}

// Samples over the whole integer range; floats in low..high (by default the nominal 0..1).
template <class T>
std::vector<T> makeChannel(unsigned seed, float low = 0.0f, float high = 1.0f)
{
    std::vector<T> v(kPixels);
    std::mt19937 random(seed);
    if constexpr (std::is_same_v<T, float>) {
        std::uniform_real_distribution<float> nominal(low, high);
        for (T& x : v)
            x = nominal(random);
    } else {
        for (T& x : v)
            x = static_cast<T>(random());
    }
    return v;
}

// An RGBA 8-bit plane of kPixels, channel by channel; tile t at t * 4096.
struct RgbaPlane
{
    std::array<std::vector<unsigned char>, 4> channels; // R, G, B, A
};

inline RgbaPlane makePlane(unsigned seed)
{
    RgbaPlane plane;
    for (int c = 0; c < 4; ++c)
        plane.channels[c] = makeChannel<unsigned char>(seed * 4 + unsigned(c));
    return plane;
}

// A top RGBA plane composited over a bottom one the way the layer combiner walks tiles: per tile
// `blend` for R, G and B with their alphas, then `alphaUnion` on the alphas. Alphas vary per
// element (random), the case that needs the kernels.
template <class Blend, class Union>
void runNormalRgba(benchmark::State& state, Blend blend, Union alphaUnion)
{
    using U8 = unsigned char;
    const RgbaPlane bottom = makePlane(1);
    const RgbaPlane top = makePlane(2);
    RgbaPlane result;
    for (auto& channel : result.channels)
        channel.resize(kPixels);
    const DataStorage::Simd::KernelSize tile(kTile, 1);
    for (auto _ : state) {
        for (std::size_t t = 0; t < kPixels; t += kTile) {
            const U8* bottomAlpha = bottom.channels[3].data() + t;
            const U8* topAlpha = top.channels[3].data() + t;
            for (int c = 0; c < 3; ++c)
                blend(tile, result.channels[c].data() + t, bottom.channels[c].data() + t, bottomAlpha,
                      top.channels[c].data() + t, topAlpha);
            alphaUnion(tile, result.channels[3].data() + t, bottomAlpha, topAlpha);
        }
        benchmark::DoNotOptimize(result.channels[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels) * 8);
}

// The reference of runNormalRgba: the bytes of both planes, copied once.
inline void runNormalRgbaMemcpy(benchmark::State& state)
{
    const std::vector<unsigned char> src(kPixels * 8, 1);
    std::vector<unsigned char> dst(kPixels * 8);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(src.size()));
}

// Sources for registerKernelMember: every operand a channel in the nominal range (makeChannel).
struct NominalSources
{
    template <class T>
    static std::vector<T> make(unsigned seed) { return makeChannel<T>(seed); }
};

// The RGBA composite of runNormalRgba as group "<group>": the operators' roads ("sse2"), the scalar rules
// ("scalar") and memcpy of both planes ("memcpy"), with ratios against the scalar road
// ("<group>/") and memcpy ("<group>").
template <class Blend, class Union, class ScalarBlend, class ScalarUnion>
void registerNormalRgba(const std::string& group, Blend blend, Union alphaUnion, ScalarBlend scalarBlend,
                        ScalarUnion scalarUnion)
{
    setReference(group + "/", group + "/scalar");
    setReference(group, group + "/memcpy");
    benchmark::RegisterBenchmark((group + "/sse2").c_str(), [=](benchmark::State& state) {
        runNormalRgba(state, blend, alphaUnion);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((group + "/scalar").c_str(), [=](benchmark::State& state) {
        runNormalRgba(state, scalarBlend, scalarUnion);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((group + "/memcpy").c_str(), &runNormalRgbaMemcpy)->Unit(benchmark::kMillisecond);
}

template <class R>
void runMemcpy(benchmark::State& state)
{
    const std::vector<R> src(kPixels, R(1));
    std::vector<R> dst(kPixels);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kPixels * sizeof(R));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels));
}

// The operators' road of Family<T...> as runTiles calls it, fn(size, d, sources...):
// Simd::runPiece with `scalar`, which takes `lead` (a master factor) before the destination.
template <template <DataStorage::Simd::eInstructionSet, class...> class Family, class... T, class Scalar, class... Lead>
auto operatorRoad(Scalar scalar, Lead... lead)
{
    return [scalar, lead...](const DataStorage::Simd::KernelSize& size, auto* d, const auto*... s) {
        DataStorage::Simd::runPiece<Family, T...>(size, scalar, lead..., d, s...);
    };
}

// `road` is the member's operators' road (operatorRoad), `scalar` its scalar road.
template <class Maker, class R, class... S, class Road, class Scalar>
void registerKernelMember(const std::string& family, Road road, Scalar scalar, unsigned firstSeed)
{
    std::string name = family + "/" + shortName<R>();
    ((name += std::string("_") + shortName<S>()), ...);
    setReference(name + "/", name + "/scalar");
    setReference(name, name + "/memcpy");
    benchmark::RegisterBenchmark((name + "/sse2").c_str(),
                                 [road, firstSeed](benchmark::State& state) { runTiles<Maker, R, S...>(state, road, firstSeed); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/scalar").c_str(),
                                 [scalar, firstSeed](benchmark::State& state) { runTiles<Maker, R, S...>(state, scalar, firstSeed); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/memcpy").c_str(), &runMemcpy<R>)->Unit(benchmark::kMillisecond);
}

// registerKernelMember with NominalSources.
template <class R, class... S, class Road, class Scalar>
void registerNominalMember(const std::string& family, Road road, Scalar scalar)
{
    registerKernelMember<NominalSources, R, S...>(family, road, scalar, 11);
}

} // namespace Nurvo::Bench::KernelBench
