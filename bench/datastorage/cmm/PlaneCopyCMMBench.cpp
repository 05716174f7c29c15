// A colour-managed copy of a 24-megapixel 8-bit RGB plane (6000 x 4000) from sRGB into another
// RGB profile, on all cores and on one thread, against memcpy of the same 72 MB (one thread);
// beside it the same copy into a new plane, into 8-bit Lab (table road), the read through the
// general processor (BGR memory order on the way out) and the plain copy without conversion.
// Times are wall-clock.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/plane/PhotoPlane.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "tests/datastorage/cmm/CMMTestProfiles.h"

#include "cmm/profile/cProfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

using namespace Nurvo::Bench::Photo;
constexpr std::size_t kBytes = kPixels * 3;
const std::string kGroup = "cmmcopy24mp/";

PixelPlane photoPlane()
{
    return plane(3, false, PixelFormat(kRGB, TypeU8), ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
}

void setBytes(benchmark::State& state)
{
    Nurvo::Bench::setBytes(state, kBytes);
    state.counters["MP/s"] =
        benchmark::Counter(double(state.iterations()) * double(kPixels) / 1e6, benchmark::Counter::kIsRate);
}

// The copies' thread count for one benchmark, 0 for all cores.
class Threads
{
public:
    explicit Threads(int threads) { setWorkerThreads(threads); }
    ~Threads() { setWorkerThreads(0); }
};

void BM_Memcpy(benchmark::State& state)
{
    Nurvo::Bench::runMemcpy(state, pixels(3));
}

// The profile-aware copy: fixed-format processor, whole tiles in one batch.
void BM_CopyConverting(benchmark::State& state, int threadCount)
{
    const Threads threads(threadCount);
    const PixelPlane src = photoPlane();
    PixelPlane dst(kRGB, TypeU8, kSize, Nurvo::Test::adobeRGB());
    // Outside the timing: building the cached transform and the destination's first tiles.
    copy(dst, src, kWhole, PointT<int>(0, 0));
    for (auto _ : state) {
        copy(dst, src, kWhole, PointT<int>(0, 0));
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

// Into an 8-bit Lab plane through the precalculated-table road, as the covering's Lab copy does.
void BM_CopyToLab(benchmark::State& state, int threadCount)
{
    const Threads threads(threadCount);
    const PixelPlane src = photoPlane();
    PixelPlane dst(ChannelSet{L, A, B}, TypeU8, kSize, ManagerCMM_Profile()->Get(QStringLiteral("*Lab")));
    copy(dst, src, kWhole, PointT<int>(0, 0));
    for (auto _ : state) {
        copy(dst, src, kWhole, PointT<int>(0, 0));
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

// Into a new plane each time, as when a photo is opened: the destination's tiles are made too.
void BM_CopyConvertingNewPlane(benchmark::State& state, int threadCount)
{
    const Threads threads(threadCount);
    const PixelPlane src = photoPlane();
    const PixelPlane::ProfilePtr adobe = Nurvo::Test::adobeRGB();
    // Outside the timing: building the cached transform.
    PixelPlane warm(kRGB, TypeU8, SizeT<int>(64, 64), adobe);
    copy(warm, src, RectT<int>(0, 0, 64, 64), PointT<int>(0, 0));
    for (auto _ : state) {
        auto dst = std::make_unique<PixelPlane>(kRGB, TypeU8, kSize, adobe);
        copy(*dst, src, kWhole, PointT<int>(0, 0));
        benchmark::ClobberMemory();
        // Freeing 72 MB of tiles is not the copy's.
        state.PauseTiming();
        dst.reset();
        state.ResumeTiming();
    }
    setBytes(state);
}

// Out of the plane into BGR memory: the general processor does the reordering.
void BM_GetDataGeneral(benchmark::State& state)
{
    const PixelPlane src = photoPlane();
    const Channel bgr[] = {Blue, Green, Red, ChannelListEnd};
    const SmartPtr<CMM::cProcessing> processing =
        GetProcessingCMM(PixelFormat(kRGB, TypeU8), src.profile(), PixelFormat(bgr, TypeU8), Nurvo::Test::adobeRGB(), -1, -1,
                         QFlags<CMM::eXForm_Flags>(QFlag(-1)));
    std::vector<unsigned char> out(kBytes, 0);
    getData(src, kWhole, out.data(), kWidth * 3, processing.get());
    for (auto _ : state) {
        getData(src, kWhole, out.data(), kWidth * 3, processing.get());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

// No conversion needed: the plain copy, channel by channel with shared whole tiles.
void BM_CopySameProfile(benchmark::State& state)
{
    const PixelPlane src = photoPlane();
    PixelPlane dst(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, kSize, src.profile());
    for (auto _ : state) {
        copy(dst, src, kWhole, PointT<int>(0, 0));
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "memcpy";
    Nurvo::Bench::setReference(kGroup, reference);
    // Wall-clock time: the copies run on threads of their own.
    auto reg = [](const std::string& name, auto fn, auto... args) {
        benchmark::RegisterBenchmark((kGroup + name).c_str(), fn, args...)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    reg("memcpy", BM_Memcpy);
    reg("copy_srgb_to_rgb/all_cores", BM_CopyConverting, 0);
    reg("copy_srgb_to_rgb/one_thread", BM_CopyConverting, 1);
    reg("copy_srgb_to_rgb_new_plane/all_cores", BM_CopyConvertingNewPlane, 0);
    reg("copy_srgb_to_lab/all_cores", BM_CopyToLab, 0);
    reg("copy_srgb_to_lab/one_thread", BM_CopyToLab, 1);
    reg("getData_general_bgr", BM_GetDataGeneral);
    reg("copy_same_profile", BM_CopySameProfile);
    return true;
}();

} // namespace
