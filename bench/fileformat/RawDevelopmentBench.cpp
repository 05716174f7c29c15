// The development of a 6000 × 4000 mosaic of 14-bit samples, as a RAW reader hands it over (a
// 16-bit RGBA plane, each sample in the channel of its colour), from the linearisation table to
// 16-bit sRGB with the default tone curve, against one pass over the mosaic's samples (their sum)
// in the same run. Run on two cores (taskset -c 0,1); the one-core time and the peak resident
// memory are printed beside it.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "../../tests/fileformat/raw/kit/RawMosaic.h"

#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Matrix = Nurvo::MatrixDynamic<double>;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const std::string kGroup = "raw_development/";
const Matrix kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};
const RawKit::Quantisation kFourteenBit = {{512, 512, 512}, 15800, 14};

// A scene too large to hold as XYZ: patches of colour under a soft light and fine texture,
// sampled site by site through the kit's pattern and quantisation.
const RawKit::Mosaic& mosaic()
{
    static const RawKit::Mosaic m = [] {
        RawKit::Mosaic out;
        out.width = kWidth;
        out.height = kHeight;
        out.layout = RawKit::Layout::BayerRGGB;
        out.pattern = RawKit::patternOf(out.layout);
        out.samples.resize(std::size_t(kWidth) * kHeight);
        const RawKit::Colour palette[4] = {RawKit::greyXYZ(0.3), {0.35, 0.2, 0.05}, {0.2, 0.35, 0.1}, {0.15, 0.1, 0.5}};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const RawKit::Colour& base = palette[((x / 300) + (y / 300)) % 4];
                const double light = 0.4 + 0.5 * double(x + y) / double(kWidth + kHeight) + 0.05 * std::sin(x * 0.37) * std::cos(y * 0.23);
                const RawKit::Colour xyz = {base[0] * light, base[1] * light, base[2] * light};
                const int c = RawKit::colourAt(out.layout, out.pattern, unsigned(x), unsigned(y));
                out.samples[std::size_t(y) * kWidth + std::size_t(x)] =
                    kFourteenBit.sample(RawKit::cameraOf(kXyzToCamera, xyz)[std::size_t(c)], c);
            }
        return out;
    }();
    return m;
}

const PixelPlane& rawPlane()
{
    static const PixelPlane plane = [] {
        PixelPlane p = RawKit::planeOf(mosaic());
        p.addChannel(Alpha, TypeU16);
        const std::vector<uint16_t> opaque(std::size_t(kWidth) * kHeight, 65535);
        setData(*p.channelWriteOnly(Alpha), {0, 0, kWidth, kHeight}, opaque.data(), unsigned(kWidth * 2));
        return p;
    }();
    return plane;
}

void setPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_SumOfSamples(benchmark::State& state)
{
    const std::vector<uint16_t>& samples = mosaic().samples;
    for (auto _ : state) {
        uint64_t sum = std::accumulate(samples.begin(), samples.end(), uint64_t(0));
        benchmark::DoNotOptimize(sum);
    }
}

void develop(benchmark::State& state, int threads)
{
    const PixelPlane& raw = rawPlane();
    setWorkerThreads(threads);
    for (auto _ : state) {
        // A copy shares the channels; linearisation builds new ones, so the raw plane stays.
        PixelPlane plane = raw;
        CameraSensor s;
        s.whiteLevel = kFourteenBit.white;
        s.blackLevels = kFourteenBit.black;
        s.colorCount = 3;
        s.colorMatrix1 = kXyzToCamera;
        s.colorMatrix2 = kXyzToCamera;
        s.cfaPattern = mosaic().pattern;
        s.mosaicType = 5;
        s.Develop(plane, nullptr);
        benchmark::DoNotOptimize(plane);
        if (plane.channelType(ChannelNone) != TypeU16)
            state.SkipWithError("the development did not end in 16 bits");
    }
    setWorkerThreads(0);
    setPeakMemory(state);
}

void BM_DevelopBayer(benchmark::State& state)
{
    develop(state, 0);
}

void BM_DevelopBayerOneCore(benchmark::State& state)
{
    develop(state, 1);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "sum_of_samples");
    Nurvo::Bench::registerIn(kGroup, "sum_of_samples", BM_SumOfSamples);
    Nurvo::Bench::registerIn(kGroup, "bayer", BM_DevelopBayer);
    Nurvo::Bench::registerIn(kGroup, "bayer_one_core", BM_DevelopBayerOneCore);
    return true;
}();

} // namespace
