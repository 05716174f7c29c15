#pragma once

// Shared frame of the kernel benchmarks: 24 megapixels walked as the operator engines walk them
// (whole 4096-element tiles, each one run), each member measured as kernel, scalar road and
// memcpy of the bytes it writes, with ratios printed against the scalar road (group
// "<family>/<types>/") and memcpy (group "<family>/<types>").
#include "common/BenchRatio.h"
#include "datastorage/simd/KernelRules.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Nurvo::Bench::KernelBench {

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

template <class Maker, class R, class... S, class Kernel, class Scalar>
void registerKernelMember(const std::string& family, Kernel kernel, Scalar scalar, unsigned firstSeed)
{
    std::string name = family + "/" + shortName<R>();
    ((name += std::string("_") + shortName<S>()), ...);
    setReference(name + "/", name + "/scalar");
    setReference(name, name + "/memcpy");
    benchmark::RegisterBenchmark((name + "/sse2").c_str(),
                                 [kernel, firstSeed](benchmark::State& state) { runTiles<Maker, R, S...>(state, kernel, firstSeed); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/scalar").c_str(),
                                 [scalar, firstSeed](benchmark::State& state) { runTiles<Maker, R, S...>(state, scalar, firstSeed); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/memcpy").c_str(), &runMemcpy<R>)->Unit(benchmark::kMillisecond);
}

} // namespace Nurvo::Bench::KernelBench
