// The Lab copy of a loaded 12-megapixel photo (4000 x 3000, 8-bit RGB) against one read of the
// same bytes out of the plane.
#include "app/engine/SourcePreparation.h"

#include "app/engine/SmoothingFixtures.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Nurvo;
using namespace Nurvo::DataStorage;

// Measures makeSrcLab on a 4000 x 3000 RGB plane and, as the reference, a getData read of the same
// plane into interleaved bytes. Both take the plane from source(), which builds it once, ahead of
// the timed loops, and hands it out as const. Registration happens during static initialization,
// under a common name prefix.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const std::string kGroup = "SourcePreparation/12MP/";

const PixelPlane& source()
{
    static const PixelPlane plane = [] {
        PixelPlane p = Test::planeFrom(Test::structuredImage(kWidth, kHeight, 3, 2026));
        p.setProfile(ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
        return p;
    }();
    return plane;
}

void BM_Read(benchmark::State& state)
{
    const PixelPlane& plane = source();
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8);
    // Three bytes per pixel without row padding: 36,000,000 bytes, with the stride of 12,000
    // passed to getData.
    std::vector<unsigned char> bytes(std::size_t(kWidth) * kHeight * 3);
    for (auto _ : state) {
        getData(plane, RectT<int>(plane.size()), bytes.data(), unsigned(kWidth * 3), format);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void BM_MakeSrcLab(benchmark::State& state)
{
    const PixelPlane& plane = source();
    // Declared outside the loop, so from the second iteration on makeSrcLab receives the plane the
    // previous one filled.
    PixelPlane lab;
    for (auto _ : state) {
        if (!makeSrcLab(plane, lab, nullptr))
            state.SkipWithError("makeSrcLab failed");
        benchmark::DoNotOptimize(&lab);
    }
    // Counts pixels, while BM_Read counts bytes, so the two throughput figures are not in the same
    // unit; compare the times.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "read";
    Nurvo::Bench::setReference(kGroup, reference);
    // No name suffixes on the reference: the ratio looks it up by its plain name.
    benchmark::RegisterBenchmark(reference.c_str(), BM_Read)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((kGroup + "makeSrcLab").c_str(), BM_MakeSrcLab)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    return true;
}();

} // namespace
