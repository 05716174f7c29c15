// Rotating a 24-megapixel 8-bit RGB plane (6000 x 4000) by 17 degrees about its centre with
// bilinear and bicubic sampling, in target megapixels per second, against one read of the source
// (getData of the whole plane into interleaved RGB memory). Planes run on one thread and on all
// the pixel store's worker threads (workerThreads(); taskset limits them). The same for three
// 8-bit channels, one transform call each.
#include "common/BenchRatio.h"
#include "datastorage/affine/AffineTransform.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;
const std::string kGroup = "affine24mp/";
const SizeT<int> kSize(kWidth, kHeight);
const RectT<int> kWhole(0, 0, kWidth, kHeight);
const ChannelSet kRGB{Red, Green, Blue};

// Photo-like data: noisy ramps, no uniform tile.
const PixelPlane& photoPlane()
{
    static const PixelPlane plane = [] {
        std::vector<unsigned char> bytes(kPixels * 3);
        std::mt19937 rng(1);
        for (std::size_t i = 0; i < kPixels; ++i) {
            const unsigned ramp = unsigned(i % kWidth) / 24;
            bytes[i * 3 + 0] = static_cast<unsigned char>(ramp + (rng() & 15));
            bytes[i * 3 + 1] = static_cast<unsigned char>(ramp * 2 + (rng() & 15));
            bytes[i * 3 + 2] = static_cast<unsigned char>(ramp * 3 + (rng() & 15));
        }
        PixelPlane p(kRGB, TypeU8, kSize, nullptr);
        setData(p, kWhole, bytes.data(), kWidth * 3, PixelFormat(kRGB, TypeU8));
        return p;
    }();
    return plane;
}

// Target to source: a turn by 17 degrees about the centre.
Nurvo::tAffineTransform<double> turn()
{
    const double a = 17.0 * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    Nurvo::tAffineTransform<double> m(c, s, -s, c, 0, 0);
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    m.m31 = cx - (cx * m.m11 + cy * m.m21);
    m.m32 = cy - (cx * m.m12 + cy * m.m22);
    return m;
}

void setPixels(benchmark::State& state)
{
    state.counters["MP/s"] =
        benchmark::Counter(double(state.iterations()) * double(kPixels) / 1e6, benchmark::Counter::kIsRate);
}

void BM_ReadSource(benchmark::State& state)
{
    const PixelPlane& plane = photoPlane();
    std::vector<unsigned char> out(kPixels * 3);
    for (auto _ : state) {
        getData(plane, kWhole, out.data(), kWidth * 3, PixelFormat(kRGB, TypeU8));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setPixels(state);
}

// threads 0: all worker threads.
void BM_Plane(benchmark::State& state, int method, int threads)
{
    const PixelPlane& source = photoPlane();
    const Nurvo::tAffineTransform<double> m = turn();
    setWorkerThreads(threads);
    for (auto _ : state) {
        PixelPlane target(kRGB, TypeU8, kSize, nullptr);
        affineTransform(source, target, kWhole, m, method, nullptr);
        benchmark::DoNotOptimize(&target);
    }
    setWorkerThreads(0);
    setPixels(state);
    state.counters["threads"] = double(threads > 0 ? threads : workerThreads());
}

void BM_Channels(benchmark::State& state, int method)
{
    const PixelPlane& source = photoPlane();
    const Nurvo::tAffineTransform<double> m = turn();
    for (auto _ : state) {
        for (const Channel id : {Red, Green, Blue}) {
            DataChannel target(kSize, TypeU8);
            affineTransform(*source.channelReadOnly(id), target, kWhole, m, method, nullptr);
            benchmark::DoNotOptimize(&target);
        }
    }
    setPixels(state);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "read_source";
    Nurvo::Bench::setReference(kGroup, reference);
    auto reg = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark((kGroup + name).c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    reg("read_source", BM_ReadSource);
    reg("plane_rgb_bilinear_17deg_1thread", [](benchmark::State& s) { BM_Plane(s, 1, 1); });
    reg("plane_rgb_bilinear_17deg_allthreads", [](benchmark::State& s) { BM_Plane(s, 1, 0); });
    reg("plane_rgb_bicubic_17deg_1thread", [](benchmark::State& s) { BM_Plane(s, 2, 1); });
    reg("plane_rgb_bicubic_17deg_allthreads", [](benchmark::State& s) { BM_Plane(s, 2, 0); });
    reg("channels_x3_bilinear_17deg", [](benchmark::State& s) { BM_Channels(s, 1); });
    reg("channels_x3_bicubic_17deg", [](benchmark::State& s) { BM_Channels(s, 2); });
    return true;
}();

} // namespace
