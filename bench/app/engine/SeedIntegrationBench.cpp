// Seed integration of a 2-megapixel box (a lit sphere filling most of it), on two threads,
// against the literal ring-by-ring integration over the whole box with exp per pixel. The
// fast runs check that they reproduce the literal coordinates bit for bit.
#include "common/BenchRatio.h"

#include "app/engine/SeedIntegration.h"
#include "app/engine/SurfaceRelief.h"

#include "app/engine/ReliefScenes.h"
#include "app/engine/SeedIntegrationReference.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Times Nurvo::integrateSeeds on one prepared sphere scene and, as the reference, a literal
// integration of the same arrays. Both benchmarks take their data from input(), which builds the
// relief once, on first use and before the timed loops. BM_Literal leaves its coordinates in the
// shared Input and BM_Fast compares its own with them, so the literal run has to come first for
// the check to take place. The registration at the bottom keeps that order.
const std::string kGroup = "seeds/";
constexpr int kWidth = 1632;
constexpr int kHeight = 1225; // 1,999,200 pixels

struct Input
{
    Nurvo::Test::ReliefScene scene = Nurvo::Test::sphereScene(kWidth, kHeight, 600.0);
    std::vector<float> normals, a, b, c;
    float largestNz = -1.0f;
    int seeds = 0;
    std::vector<float> literal; // filled by the reference run

    Input()
    {
        // The relief ends with this constructor, so its results are kept in members for the
        // benchmarks to read.
        Nurvo::SurfaceRelief relief(kWidth, kHeight, scene.luminance.data(), scene.mask.data());
        relief.computeGradient();
        relief.tiltTowardLight();
        relief.smoothNormals(nullptr);
        relief.computeStretch();
        normals = relief.normals();
        a = relief.stretchA();
        b = relief.stretchB();
        c = relief.stretchC();
        largestNz = relief.largestNz();
    }
    // The returned view holds raw pointers into this object: it is valid only while the Input
    // lives and its vectors keep their storage. The static in input() provides for that.
    Nurvo::StretchField field() const
    {
        Nurvo::StretchField f;
        f.width = kWidth;
        f.height = kHeight;
        f.mask = scene.mask.data();
        f.normals = normals.data();
        f.a = a.data();
        f.b = b.data();
        f.c = c.data();
        f.largestNz = largestNz;
        return f;
    }
};

Input& input()
{
    static Input in;
    return in;
}

void BM_Literal(benchmark::State& state)
{
    Input& in = input();
    std::vector<float> uv(std::size_t(kWidth) * kHeight * 2);
    for (auto _ : state) {
        Nurvo::Test::literalSeedIntegration(kWidth, kHeight, in.scene.mask.data(), in.normals.data(), in.a.data(),
                                            in.b.data(), in.c.data(), in.largestNz, uv.data());
        benchmark::DoNotOptimize(uv.data());
    }
    // Stored after the loop, so the copy is not timed. If a filter leaves this benchmark out, the
    // vector stays empty and BM_Fast runs unchecked.
    in.literal = uv;
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_Fast(benchmark::State& state, int threads)
{
    Input& in = input();
    std::vector<float> uv(std::size_t(kWidth) * kHeight * 2);
    for (auto _ : state) {
        Nurvo::integrateSeeds(in.field(), threads, uv.data(), nullptr);
        benchmark::DoNotOptimize(uv.data());
    }
    // memcmp compares bit patterns, so even 0.0f against -0.0f counts as a difference. The buffer
    // is reused, so this sees the state after the last iteration.
    if (!in.literal.empty() && std::memcmp(uv.data(), in.literal.data(), uv.size() * sizeof(float)) != 0)
        state.SkipWithError("coordinates differ from the literal integration");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "literal";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_Literal)->Unit(benchmark::kMillisecond)->Iterations(1);
    for (const int threads : {2, 1}) {
        const std::string name = kGroup + "fast/threads:" + std::to_string(threads);
        // threads is captured by value because the benchmark runs long after this loop has ended.
        benchmark::RegisterBenchmark(name.c_str(), [threads](benchmark::State& s) { BM_Fast(s, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
