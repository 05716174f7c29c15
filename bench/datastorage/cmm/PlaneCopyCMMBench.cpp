// A colour-managed copy of a 24-megapixel 8-bit RGB plane (6000 x 4000) from sRGB into another
// RGB profile, against memcpy of the same 72 MB; beside it the same copy through the general
// processor (BGR memory order on the way out) and the plain copy without conversion.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/plane/PhotoPlane.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "tests/datastorage/cmm/CMMTestProfiles.h"

#include "cmm/cProfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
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
}

void BM_Memcpy(benchmark::State& state)
{
    Nurvo::Bench::runMemcpy(state, pixels(3));
}

// The profile-aware copy: fixed-format processor, whole tiles in one batch.
void BM_CopyConverting(benchmark::State& state)
{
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
    auto reg = [](const std::string& name, auto fn) { Nurvo::Bench::registerIn(kGroup, name, fn); };
    reg("memcpy", BM_Memcpy);
    reg("copy_srgb_to_rgb", BM_CopyConverting);
    reg("getData_general_bgr", BM_GetDataGeneral);
    reg("copy_same_profile", BM_CopySameProfile);
    return true;
}();

} // namespace
