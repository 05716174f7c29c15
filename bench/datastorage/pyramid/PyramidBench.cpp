// Building every level of a 24-megapixel 8-bit RGB pyramid (6000 x 4000, 8 levels) after its
// base was replaced, against one read of level 0 into 32-bit BGRA memory (96 MB). Building
// derives each level's tiles from the level below (2 x 2 averages), so every level above 0 is
// computed once; reading all levels afterwards adds the copy-out of about a third more pixels.
#include "common/BenchRatio.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;
const std::string kGroup = "pyramid24mp/";
const SizeT<int> kSize(kWidth, kHeight);
const RectT<int> kWhole(0, 0, kWidth, kHeight);
const ChannelSet kRGB{Red, Green, Blue};

// Photo-like data: noisy ramps, no uniform tile; two of them so every update changes all tiles.
PixelPlane photoPlane(unsigned seed)
{
    std::vector<unsigned char> bytes(kPixels * 4);
    std::mt19937 rng(seed);
    for (std::size_t i = 0; i < kPixels; ++i) {
        const unsigned ramp = unsigned(i % kWidth) / 24;
        bytes[i * 4 + 0] = static_cast<unsigned char>(ramp + (rng() & 15));
        bytes[i * 4 + 1] = static_cast<unsigned char>(ramp * 2 + (rng() & 15));
        bytes[i * 4 + 2] = static_cast<unsigned char>(ramp * 3 + (rng() & 15));
        bytes[i * 4 + 3] = 255;
    }
    PixelPlane plane(kRGB, TypeU8, kSize, nullptr);
    setData(plane, kWhole, bytes.data(), kWidth * 4, PixelFormat::qrgbaFormat());
    return plane;
}

struct Fixture
{
    Fixture() : planes{photoPlane(1), photoPlane(2)}, pyramid(kRGB, TypeU8, kSize, nullptr) { pyramid = planes[0]; }
    PixelPlane planes[2];
    DataPyramid pyramid;
    int next = 1;

    // The base takes the other image: every tile of every other level becomes invalid.
    void update(benchmark::State& state)
    {
        state.PauseTiming();
        pyramid = planes[next];
        next ^= 1;
        state.ResumeTiming();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ReadLevel0(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<unsigned char> out(kPixels * 4);
    for (auto _ : state) {
        getData(f.pyramid.level(0), kWhole, out.data(), kWidth * 4, PixelFormat::qrgbaFormat());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels));
}

void BM_BuildAllLevels(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.update(state);
        for (int i = 1; i < f.pyramid.levelCount(); ++i) {
            const PyramidLevel& level = f.pyramid.level(i);
            for (Channel c : kRGB)
                benchmark::DoNotOptimize(level.channelReadOnly(RectT<int>(level.size()), c));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels));
}

void BM_BuildAndReadAllLevels(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<unsigned char> out(kPixels * 4);
    for (auto _ : state) {
        f.update(state);
        for (int i = 0; i < f.pyramid.levelCount(); ++i) {
            const PyramidLevel& level = f.pyramid.level(i);
            getData(level, RectT<int>(level.size()), out.data(), unsigned(level.size().width * 4),
                    PixelFormat::qrgbaFormat());
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels));
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "read_level0";
    Nurvo::Bench::setReference(kGroup, reference);
    auto reg = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark((kGroup + name).c_str(), fn)->Unit(benchmark::kMillisecond);
    };
    reg("read_level0", BM_ReadLevel0);
    reg("build_all_levels", BM_BuildAllLevels);
    reg("build_and_read_all_levels", BM_BuildAndReadAllLevels);
    return true;
}();

} // namespace
