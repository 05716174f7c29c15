// Colour transforms: the time to build one (RGB to RGB, also into a table curve, RGB to grey and
// CMYK to RGB with their device links), and the one-thread throughput of 8-bit transforms over
// 24 megapixels against memcpy of the same bytes: RGB to RGB through two matrix-shapers, the
// same pair through a device link, RGB to grey and RGB to Lab through the precalculated table,
// each on its exact 8-bit road and, for comparison, on the road's scalar copy.
#include "common/BenchRatio.h"
#include "cmm/profile/RGBTestProfiles.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/transform/cInternalProcessing.h"
#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"
#include "cmm/colour/sCIExyY.h"

#include "base/InstructionTraits.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo::CMM;

namespace {

constexpr unsigned kRGB8 = 0x60019;
constexpr unsigned kGrey8 = 0x50009;
constexpr unsigned kLab8 = 0x40019;
constexpr unsigned kCMYK8 = 0x80021;
constexpr std::size_t kPixels = std::size_t(24) * 1000 * 1000;
constexpr std::size_t kBytes = kPixels * 3;
const std::string kGroup = "xform_rgb8/";

// Adobe RGB primaries with a gamma 2.2 curve: a matrix-shaper unlike sRGB. sampled: the curve as
// a 256-entry table without its formula, as a profile's 'curv' table gives it, which is inverted
// by table lookup.
cProfile::ptr_t WideRGB(bool sampled = false)
{
    sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    sCIExyYTriple primaries;
    primaries.red = {0.64f, 0.33f, 1.0f};
    primaries.green = {0.21f, 0.71f, 1.0f};
    primaries.blue = {0.15f, 0.06f, 1.0f};
    const float gamma = 2.2f;
    cGammaTable curves[3];
    curves[0].Build(sampled ? 256 : 1024, 1, &gamma);
    if (sampled) {
        curves[0].type = 0;
        curves[0].crc = curves[0].CalcCrc32();
    }
    curves[1] = curves[2] = curves[0];
    return cProfile::CreateRGB(&white, &primaries, curves);
}

std::vector<uint8_t> Source()
{
    std::vector<uint8_t> bytes(kBytes);
    for (std::size_t i = 0; i < kBytes; ++i)
        bytes[i] = uint8_t((i * 7) ^ (i >> 9));
    return bytes;
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<uint8_t> src = Source();
    std::vector<uint8_t> dst(kBytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

cProfile::ptr_t D50Lab()
{
    sCIExyY white;
    white.Set(kD50XYZ);
    return cProfile::CreateLab(&white);
}

// The registry's grey: a 256-entry gamma 2.0 curve on D50.
cProfile::ptr_t Grey()
{
    return Nurvo::Test::greyD50(2.0f);
}

// 24 megapixels of 8-bit RGB from sRGB to `output` (format outputFormat); scalar: the processor
// is built with the forced-scalar switch on, so the road runs its scalar copy. Otherwise the
// switch is left as it is: PALVORINE_FORCE_SCALAR=1 turns every road scalar.
void RunTransform(benchmark::State& state, const cProfile::ptr_t& output, unsigned outputFormat, XFormFlags flags,
                  bool scalar)
{
    using Nurvo::DataStorage::Simd::InstructionTraits;
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cXForm xform(srgb.get(), kRGB8, output.get(), outputFormat, 0, flags);
    if (!xform.IsValid()) {
        state.SkipWithError("transform not valid");
        return;
    }
    const bool forced = InstructionTraits::forceScalar();
    InstructionTraits::setForceScalar(forced || scalar);
    const cInternalProcessing processing(&xform);
    InstructionTraits::setForceScalar(forced);
    const std::vector<uint8_t> src = Source();
    std::vector<uint8_t> dst(kBytes, 0);
    for (auto _ : state) {
        processing.Do(src.data(), dst.data(), int(kPixels));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
    state.counters["MP/s"] =
        benchmark::Counter(double(state.iterations()) * double(kPixels) / 1e6, benchmark::Counter::kIsRate);
}

void BM_BuildRGBToRGB(benchmark::State& state, XFormFlags flags, bool sampled = false)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t wide = WideRGB(sampled);
    for (auto _ : state) {
        cXForm xform(srgb.get(), kRGB8, wide.get(), kRGB8, 0, flags);
        benchmark::DoNotOptimize(xform.IsValid());
    }
}

void BM_BuildRGBToGrey(benchmark::State& state)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t grey = Grey();
    for (auto _ : state) {
        cXForm xform(srgb.get(), kRGB8, grey.get(), kGrey8, 0, {});
        benchmark::DoNotOptimize(xform.IsValid());
    }
}

void BM_BuildCMYKToRGB(benchmark::State& state)
{
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    if (!cmyk) {
        state.SkipWithError("no CMYK profile");
        return;
    }
    for (auto _ : state) {
        cXForm xform(cmyk.get(), kCMYK8, srgb.get(), kRGB8, 0, {});
        benchmark::DoNotOptimize(xform.IsValid());
    }
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "memcpy";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_Memcpy)->Unit(benchmark::kMillisecond);
    enum Output { IntoWide, IntoLab, IntoGrey };
    struct Road
    {
        const char* name;
        Output output;
        XFormFlags flags;
    };
    // The device link: the same pair sampled into a 33^3 tetrahedral grid behind pre-curves
    // (compensation keeps the stages apart); grey: such a grid of one output; Lab: a grid
    // without curves.
    const Road roads[] = {
        {"matrix_shaper", IntoWide, XFormFlags()},
        {"device_link", IntoWide, eXF_BlackPointComp},
        {"grey_table", IntoGrey, XFormFlags()},
        {"lab_table", IntoLab, XFormFlags()},
    };
    for (const Road& road : roads)
        for (const bool scalar : {false, true}) {
            const std::string name = kGroup + road.name + (scalar ? "_scalar" : "");
            benchmark::RegisterBenchmark(name.c_str(), [road, scalar](benchmark::State& s) {
                if (road.output == IntoLab)
                    RunTransform(s, D50Lab(), kLab8, road.flags, scalar);
                else if (road.output == IntoGrey)
                    RunTransform(s, Grey(), kGrey8, road.flags, scalar);
                else
                    RunTransform(s, WideRGB(), kRGB8, road.flags, scalar);
            })->Unit(benchmark::kMillisecond);
        }

    benchmark::RegisterBenchmark("xform_build/rgb_to_rgb",
                                 [](benchmark::State& s) { BM_BuildRGBToRGB(s, XFormFlags()); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("xform_build/rgb_to_rgb_table_curve",
                                 [](benchmark::State& s) { BM_BuildRGBToRGB(s, XFormFlags(), true); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("xform_build/rgb_to_rgb_device_link",
                                 [](benchmark::State& s) { BM_BuildRGBToRGB(s, eXF_BlackPointComp); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("xform_build/rgb_to_grey", BM_BuildRGBToGrey)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("xform_build/cmyk_to_rgb", BM_BuildCMYKToRGB)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
