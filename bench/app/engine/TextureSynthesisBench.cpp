// Synthesis of a 4800 x 3600 cover from a 512 x 512 texture with the covering's patch sizes
// (patch 170, overlap 85, 4 levels); the goal is 20 s at most. Reports the wall time per patch
// (one search and one cut each; the synthesis lays them on its default threads), against laying
// the same grid of patches by plain copies.
#include "common/BenchRatio.h"

#include "app/engine/TextureSynthesis.h"

#include "app/engine/TextureFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kGroup = "synthesis/";
constexpr int kTexture = 512;
constexpr int kOutputWidth = 4800;
constexpr int kOutputHeight = 3600;

const Nurvo::Test::Texture& texture()
{
    static const Nurvo::Test::Texture t = Nurvo::Test::makeNoiseTexture(kTexture, kTexture, 23);
    return t;
}

// Arguments: output width and height.
void BM_Synthesis(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const Nurvo::PatchLayout layout = Nurvo::patchLayoutForSide(kTexture);
    std::vector<unsigned char> output(std::size_t(width) * height * 4);
    std::size_t patches = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::fill(output.begin(), output.end(), 0);
        Nurvo::TextureSynthesis synthesis(texture().bytes.data(), kTexture, kTexture, layout.patch, layout.patch,
                                          layout.overlap, layout.overlap, layout.levels);
        synthesis.run(nullptr, width, height, output.data());
        patches = synthesis.targets().size();
        benchmark::DoNotOptimize(output.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["patches"] = double(patches);
    state.counters["ms_per_cut"] = 1e3 * seconds / double(state.iterations()) / double(std::max<std::size_t>(patches, 1));
    state.counters["goal_s"] = 20.0;
    state.SetItemsProcessed(std::int64_t(state.iterations()) * width * height);
}

// The same grid, each patch copied whole from the texture's top-left block.
void BM_PlainCopies(benchmark::State& state)
{
    const Nurvo::PatchLayout layout = Nurvo::patchLayoutForSide(kTexture);
    std::vector<unsigned char> output(std::size_t(kOutputWidth) * kOutputHeight * 4);
    for (auto _ : state) {
        for (int y = 0; y < kOutputHeight; y += layout.step) {
            for (int x = 0; x < kOutputWidth; x += layout.step) {
                const int w = std::min(layout.patch, kOutputWidth - x);
                for (int r = 0; r < layout.patch && y + r < kOutputHeight; ++r)
                    std::memcpy(&output[(std::size_t(y + r) * kOutputWidth + x) * 4], texture().at(0, r),
                                std::size_t(w) * 4);
            }
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kOutputWidth * kOutputHeight);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "plain_copies";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_PlainCopies)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((kGroup + "4800x3600_from_512").c_str(), BM_Synthesis)
        ->Args({kOutputWidth, kOutputHeight})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    // A quarter of the side each way, for quicker comparisons while tuning the solver.
    benchmark::RegisterBenchmark((kGroup + "1200x900_from_512").c_str(), BM_Synthesis)
        ->Args({kOutputWidth / 4, kOutputHeight / 4})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    return true;
}();

} // namespace
