// A colour stroke of Size 10 and a Bevel of Size 20 on a 4000 x 3000 8-bit layer, as the scene graph
// evaluates them: the whole layer dirty, a warm buffer manager, a fresh output plane each round
// (made outside the timing). Once at full size and once at the pyramid level that shows the image
// on a 1600 x 1000 screen, each against one Bluring_CLT pass over the same area with the deviation
// the effect's size gives.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "document/effects/EffectBenchData.h"

#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/raster/TileBlur.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/ReliefEffects.h"
#include "document/model/tBufferMgr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using Bench::Effects::alphaAt;
using Bench::Effects::kRgba;

namespace {

float scaleOf(int level)
{
    return level == 0 ? 1.0f : 1.0f / float(1 << level);
}

void runEffect(benchmark::State& state, const Document::LayerEffect& effect, int level)
{
    const DataChannel& alpha = alphaAt(level);
    ChannelsDirty dirty;
    dirty.Include(kRgba, RectT<int>(alpha.size()));
    Document::Scriptable::tBufferMgr<PixelPlane> buffers;
    volatile int stop = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane out(kRgba, TypeU8, alpha.size(), {});
        RectT<int> rect(alpha.size());
        state.ResumeTiming();
        effect.Apply(dirty, alpha, scaleOf(level), out, rect, stop, buffers);
        benchmark::ClobberMemory();
    }
}

void runBlur(benchmark::State& state, int size, int level)
{
    const DataChannel& alpha = alphaAt(level);
    const float sigma = float(std::lround(float(size) * scaleOf(level))) / 3.0f;
    for (auto _ : state) {
        state.PauseTiming();
        DataChannel out(alpha.size(), TypeU8);
        state.ResumeTiming();
        Bluring_CLT<unsigned char>(&alpha, &out, PointT<float>(sigma, sigma), RectT<int>(alpha.size()),
                                   RectT<int>(alpha.size()), nullptr, false);
        benchmark::ClobberMemory();
    }
}

const Document::LayerEffect& stroke()
{
    static const std::unique_ptr<Document::ColorStroke> s = [] {
        std::unique_ptr<Document::ColorStroke> e(new Document::ColorStroke());
        e->rwParams().Size = 10;
        return e;
    }();
    return *s;
}

const Document::LayerEffect& bevel()
{
    static const Document::Bevel b;
    return b;
}

void registerPair(const std::string& what, int size, const Document::LayerEffect& (*effect)(), int level)
{
    const std::string group = what + "4000x3000_size" + std::to_string(size) + "_"
        + (level == 0 ? std::string("full") : "level" + std::to_string(level)) + "/";
    Bench::setReference(group, group + "blur");
    Bench::registerIn(group, "blur", [size, level](benchmark::State& s) { runBlur(s, size, level); });
    Bench::registerIn(group, what, [effect, level](benchmark::State& s) { runEffect(s, effect(), level); });
}

const bool kRegistered = [] {
    const int shown = Bench::Effects::shownLevel();
    for (int level : {0, shown}) {
        registerPair("stroke", 10, &stroke, level);
        registerPair("bevel", 20, &bevel, level);
    }
    return true;
}();

} // namespace
