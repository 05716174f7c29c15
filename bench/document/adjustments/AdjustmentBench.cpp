// Threshold and Brightness/Contrast on a 2048 x 1366 8-bit RGB level, as the scene graph runs
// them (in place, no progress), against memcpy of the same bytes. Each iteration starts from a
// copy sharing the level's tiles, made outside the timing, so the adjustments pay the
// copy-on-write of every tile they write as they do in the graph.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/model/tBufferMgr.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1366;
const std::string kGroup = "adjust2048x1366/";
const ChannelSet kRgb{Red, Green, Blue};

const std::vector<unsigned char>& bytes()
{
    static const std::vector<unsigned char> s_bytes = Bench::photoBytes(kWidth, kHeight, 3);
    return s_bytes;
}

const PixelPlane& level()
{
    static const PixelPlane s_level = [] {
        PixelPlane plane(kRgb, TypeU8, SizeT<int>(kWidth, kHeight), {});
        setData(plane, RectT<int>(0, 0, kWidth, kHeight), bytes().data(), unsigned(kWidth * 3),
                PixelFormat(kRgb, TypeU8));
        return plane;
    }();
    return s_level;
}

void BM_Memcpy(benchmark::State& state)
{
    Bench::runMemcpy(state, bytes());
}

void runAdjustment(benchmark::State& state, const Document::Adjustment& adjustment)
{
    ChannelsDirty dirty;
    dirty.Include(kRgb, RectT<int>(0, 0, kWidth, kHeight));
    Document::Scriptable::tBufferMgr<PixelPlane> buffers;
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane plane = level();
        state.ResumeTiming();
        adjustment.Apply(plane, plane, dirty, 0, nullptr, buffers);
        benchmark::ClobberMemory();
    }
    Bench::setBytes(state, bytes().size());
}

void BM_Threshold(benchmark::State& state)
{
    runAdjustment(state, Document::Adjustment_Threshold());
}

void BM_BrightnessContrast(benchmark::State& state)
{
    Document::Adjustment_BrightnessContrast adjustment;
    adjustment.brightness = 20;
    adjustment.contrast = 30;
    runAdjustment(state, adjustment);
}

const bool kRegistered = [] {
    Bench::setReference(kGroup, kGroup + "memcpy");
    Bench::registerIn(kGroup, "memcpy", BM_Memcpy);
    Bench::registerIn(kGroup, "threshold", BM_Threshold);
    Bench::registerIn(kGroup, "brightness_contrast", BM_BrightnessContrast);
    return true;
}();

} // namespace
