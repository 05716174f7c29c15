// The development of 24-megapixel Fuji mosaics (X-Trans 6 x 6 and Super CCD with the 45-degree
// turn), 14-bit samples held as the readers hand them over, through steps 5 to 17 of the
// development with the default tone curve; the reference in the same run is one pass over the
// mosaic's 48 MB of samples (their sum). The peak resident memory is a counter.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/FujiDemosaic.h"

#include "kit/RawDevelopmentSteps.h"
#include "kit/RawMosaic.h"

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
namespace FF = Nurvo::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const std::string kGroup = "raw_fuji_development/";
const Nurvo::MatrixDynamic<double> kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};

// Smooth light with some texture, 14-bit, each site through the layout's pattern.
const RawKit::Mosaic& mosaicOf(RawKit::Layout layout)
{
    static std::vector<std::pair<RawKit::Layout, RawKit::Mosaic>> made;
    for (const auto& [l, m] : made)
        if (l == layout)
            return m;
    RawKit::Mosaic m;
    m.width = kWidth;
    m.height = kHeight;
    m.layout = layout;
    m.pattern = RawKit::patternOf(layout);
    m.samples.resize(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int c = RawKit::colourAt(layout, m.pattern, unsigned(x), unsigned(y));
            const int light = 600 + (x * 3 + y * 2) % 9000 + ((x / 40 + y / 40) % 2) * 1500 + c * 700;
            m.samples[std::size_t(y) * kWidth + std::size_t(x)] = uint16_t(light & 0x3FFF);
        }
    made.emplace_back(layout, std::move(m));
    return made.back().second;
}

void setPeak(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_Sum(benchmark::State& state)
{
    const std::vector<uint16_t>& samples = mosaicOf(RawKit::Layout::SixBySix).samples;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint16_t s : samples)
            sum += s;
        benchmark::DoNotOptimize(sum);
    }
}

void develop(benchmark::State& state, RawKit::Layout layout,
             const std::function<void(PixelPlane&, const QByteArray&)>& demosaic, bool turn)
{
    const RawKit::Mosaic& m = mosaicOf(layout);
    const PixelPlane raw = RawKit::planeOf(m);
    for (auto _ : state) {
        PixelPlane plane = raw;
        CameraSensor s;
        s.whiteLevel = 16383 - 512;
        s.blackLevels = {512, 512, 512};
        s.cameraToPcs = Nurvo::Invert(kXyzToCamera);
        s.whiteBalance[0] = 1.9f;
        s.whiteBalance[2] = 1.4f;
        RawKit::developSteps(plane, s, [&](PixelPlane& p) {
            demosaic(p, m.pattern);
            if (turn)
                FF::Turn45(p, nullptr);
        });
        benchmark::DoNotOptimize(plane.width());
    }
    setPeak(state);
}

void BM_XTrans(benchmark::State& state)
{
    develop(
        state, RawKit::Layout::SixBySix,
        [](PixelPlane& p, const QByteArray& b) { FF::FujiDeMosaic6x6(p, b, nullptr); }, false);
}

void BM_SuperCcd(benchmark::State& state)
{
    develop(
        state, RawKit::Layout::Staggered,
        [](PixelPlane& p, const QByteArray& b) { FF::FujiDeMosaic(p, b, nullptr); }, true);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "sum");
    Nurvo::Bench::registerIn(kGroup, "sum", BM_Sum);
    Nurvo::Bench::registerIn(kGroup, "xtrans", BM_XTrans);
    Nurvo::Bench::registerIn(kGroup, "super_ccd", BM_SuperCcd);
    return true;
}();

} // namespace
