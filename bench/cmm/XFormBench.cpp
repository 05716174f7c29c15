// Colour transforms: the time to build one (RGB to RGB, CMYK to RGB with its 17^4 device
// link), and the throughput of an 8-bit RGB to RGB matrix-shaper transform over 24 megapixels
// against memcpy of the same bytes.
#include "common/BenchRatio.h"

#include "cmm/cGammaTable.h"
#include "cmm/cInternalProcessing.h"
#include "cmm/cProfile.h"
#include "cmm/cXForm.h"
#include "cmm/sCIExyY.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo::CMM;

namespace {

// Measures applying a transform and constructing one as separate families of benchmarks, all
// registered by a static initialiser at the end. The throughput cases prepare profiles, transform
// and buffers first and time only the pass over the pixels, while the build cases prepare the
// profiles and time the cXForm object's whole life. Names that start with kGroup are compared with
// the memcpy case; the xform_build names lie outside that group and get no ratio from it.
constexpr unsigned kRGB8 = 0x60019;
constexpr unsigned kCMYK8 = 0x80021;
constexpr std::size_t kPixels = std::size_t(24) * 1000 * 1000;
// Three bytes per pixel, 72,000,000 in all; source and destination both have this size because
// both sides are 8-bit RGB.
constexpr std::size_t kBytes = kPixels * 3;
// Has to stay above kRegistered: objects in one source file are initialised in order, and the
// registration reads this string.
const std::string kGroup = "xform_rgb8/";

// Adobe RGB primaries with a gamma 2.2 curve: a matrix-shaper unlike sRGB.
cProfile::ptr_t WideRGB()
{
    sCIExyY white;
    // 6504 K is the colour temperature of D65, the white that sRGB and Adobe RGB share.
    white.SetWhitePointFromTemp(6504);
    sCIExyYTriple primaries;
    primaries.red = {0.64f, 0.33f, 1.0f};
    primaries.green = {0.21f, 0.71f, 1.0f};
    primaries.blue = {0.15f, 0.06f, 1.0f};
    const float gamma = 2.2f;
    cGammaTable curves[3];
    curves[0].Build(1024, 1, &gamma);
    curves[1] = curves[2] = curves[0];
    return cProfile::CreateRGB(&white, &primaries, curves);
}

// Fills the buffer with a pattern that is the same in every run. i * 7 alone would repeat every
// 256 bytes; the shifted term changes it every 512, so byte 0 is 0 while byte 512 is 0 ^ 1 = 1.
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
    // Writing the zeros touches the memory here, so the first iteration does not pay for mapping
    // it.
    std::vector<uint8_t> dst(kBytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        // Together with the line above, makes the compiler treat the written bytes as read, so it
        // cannot drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

// Runs the whole source through one sRGB to wide RGB transform per iteration; the flags alone
// decide which kind of transform the caller measures.
void RunTransform(benchmark::State& state, XFormFlags flags)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t wide = WideRGB();
    const cXForm xform(srgb.get(), kRGB8, wide.get(), kRGB8, 0, flags);
    if (!xform.IsValid()) {
        state.SkipWithError("transform not valid");
        return;
    }
    // Declared after the transform it points to, so it is destroyed first.
    const cInternalProcessing processing(&xform);
    const std::vector<uint8_t> src = Source();
    std::vector<uint8_t> dst(kBytes, 0);
    for (auto _ : state) {
        // The count is in pixels, not bytes; 24,000,000 fits an int.
        processing.Do(src.data(), dst.data(), int(kPixels));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
    // Items are pixels, so the items rate reads as pixels per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

// Construction and destruction of the transform both fall inside the loop; creating the two
// profiles does not.
void BM_BuildRGBToRGB(benchmark::State& state, XFormFlags flags)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t wide = WideRGB();
    for (auto _ : state) {
        cXForm xform(srgb.get(), kRGB8, wide.get(), kRGB8, 0, flags);
        benchmark::DoNotOptimize(xform.IsValid());
    }
}

void BM_BuildCMYKToRGB(benchmark::State& state)
{
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    // Create_CMYK can give a null pointer, so this is tested before the loop uses the profile.
    if (!cmyk) {
        state.SkipWithError("no CMYK profile");
        return;
    }
    for (auto _ : state) {
        cXForm xform(cmyk.get(), kCMYK8, srgb.get(), kRGB8, 0, {});
        benchmark::DoNotOptimize(xform.IsValid());
    }
}

// The value is unused; initialising it runs the lambda before main, so the benchmarks are
// registered by the time main runs them.
const bool kRegistered = [] {
    const std::string reference = kGroup + "memcpy";
    // The trailing slash is part of the prefix that is matched. A 25 ms transform against a 10 ms
    // memcpy prints as 2.50x.
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_Memcpy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((kGroup + "matrix_shaper").c_str(),
                                 [](benchmark::State& s) { RunTransform(s, XFormFlags()); })
        ->Unit(benchmark::kMillisecond);
    // The same pair sampled into a 33^3 tetrahedral grid (compensation keeps the stages apart).
    benchmark::RegisterBenchmark((kGroup + "device_link").c_str(),
                                 [](benchmark::State& s) { RunTransform(s, eXF_BlackPointComp); })
        ->Unit(benchmark::kMillisecond);

    // Shown in microseconds, as no grid is sampled here; the device-link builds below are shown in
    // milliseconds.
    benchmark::RegisterBenchmark("xform_build/rgb_to_rgb",
                                 [](benchmark::State& s) { BM_BuildRGBToRGB(s, XFormFlags()); })
        ->Unit(benchmark::kMicrosecond);
    // Same profiles and formats as the case above, so the difference between the two is the cost
    // of building the link.
    benchmark::RegisterBenchmark("xform_build/rgb_to_rgb_device_link",
                                 [](benchmark::State& s) { BM_BuildRGBToRGB(s, eXF_BlackPointComp); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("xform_build/cmyk_to_rgb", BM_BuildCMYKToRGB)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
