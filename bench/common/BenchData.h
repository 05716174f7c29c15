#pragma once

// Inputs and the memcpy reference shared by the pixel-store benchmarks.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace Nurvo::Bench {

// Photo-like interleaved 8-bit pixels: noisy ramps across each row (sample k rises k + 1 times
// as fast), so no 64 x 64 tile is uniform. With `opaqueLast` the last sample of each pixel is
// 255 (an opaque alpha).
inline std::vector<unsigned char> photoBytes(int width, int height, int samples, bool opaqueLast = false)
{
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    std::vector<unsigned char> bytes(pixels * std::size_t(samples));
    std::mt19937 rng(1);
    const int noisy = opaqueLast ? samples - 1 : samples;
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned ramp = unsigned(i % std::size_t(width)) / 24;
        unsigned char* p = bytes.data() + i * std::size_t(samples);
        for (int k = 0; k < noisy; ++k)
            p[k] = static_cast<unsigned char>(ramp * unsigned(k + 1) + (rng() & 15));
        if (opaqueLast)
            p[samples - 1] = 255;
    }
    return bytes;
}

inline void setBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

// The reference: memcpy of `source` into a buffer of the same size.
inline void runMemcpy(benchmark::State& state, const std::vector<unsigned char>& source)
{
    std::vector<unsigned char> target(source.size(), 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, source.size());
}

// Registers `fn` as group + name, timed in milliseconds.
template <class Fn>
void registerIn(const std::string& group, const std::string& name, Fn fn)
{
    benchmark::RegisterBenchmark((group + name).c_str(), fn)->Unit(benchmark::kMillisecond);
}

} // namespace Nurvo::Bench
