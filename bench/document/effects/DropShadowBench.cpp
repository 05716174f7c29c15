// A drop shadow of Size 50 on a 4000 x 3000 8-bit layer, as the scene graph evaluates it: the whole
// layer dirty, a warm buffer manager, a fresh output plane each round (made outside the timing).
// Once at full size and once at the pyramid level that shows the image on a 1600 x 1000 screen,
// each against one Bluring_CLT pass of the same deviation over the same area.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "document/effects/EffectBenchData.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/PyramidPP.h"
#include "datastorage/raster/TileBlur.h"
#include "document/effects/ShadowEffects.h"
#include "document/model/tBufferMgr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

using Bench::Effects::alphaAt;
using Bench::Effects::kRgba;
using Bench::Effects::shownLevel;

constexpr int kSize = 50;

void runShadow(benchmark::State& state, int level)
{
    const DataChannel& alpha = alphaAt(level);
    const float scale = level == 0 ? 1.0f : 1.0f / float(1 << level);
    Document::DropShadow shadow;
    shadow.rwParams().Size = kSize;
    ChannelsDirty dirty;
    dirty.Include(kRgba, RectT<int>(alpha.size()));
    Document::Scriptable::tBufferMgr<PixelPlane> buffers;
    volatile int stop = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane out(kRgba, TypeU8, alpha.size(), {});
        RectT<int> rect(alpha.size());
        state.ResumeTiming();
        shadow.Apply(dirty, alpha, scale, out, rect, stop, buffers);
        benchmark::ClobberMemory();
    }
}

void runBlur(benchmark::State& state, int level)
{
    const DataChannel& alpha = alphaAt(level);
    const float scale = level == 0 ? 1.0f : 1.0f / float(1 << level);
    const float sigma = float(std::lround(kSize * scale)) / 3.0f;
    for (auto _ : state) {
        state.PauseTiming();
        DataChannel out(alpha.size(), TypeU8);
        state.ResumeTiming();
        Bluring_CLT<unsigned char>(&alpha, &out, PointT<float>(sigma, sigma), RectT<int>(alpha.size()),
                                   RectT<int>(alpha.size()), nullptr, false);
        benchmark::ClobberMemory();
    }
}

const bool kRegistered = [] {
    const int shown = shownLevel();
    const std::string full = "dropshadow4000x3000_size50_full/";
    const std::string screen = "dropshadow4000x3000_size50_level" + std::to_string(shown) + "/";
    Bench::setReference(full, full + "blur");
    Bench::registerIn(full, "blur", [](benchmark::State& s) { runBlur(s, 0); });
    Bench::registerIn(full, "drop_shadow", [](benchmark::State& s) { runShadow(s, 0); });
    Bench::setReference(screen, screen + "blur");
    Bench::registerIn(screen, "blur", [shown](benchmark::State& s) { runBlur(s, shown); });
    Bench::registerIn(screen, "drop_shadow", [shown](benchmark::State& s) { runShadow(s, shown); });
    return true;
}();

} // namespace
