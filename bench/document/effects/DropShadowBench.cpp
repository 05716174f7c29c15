// A drop shadow of Size 50 on a 4000 x 3000 8-bit layer, as the scene graph evaluates it: the whole
// layer dirty, a warm buffer manager, a fresh output plane each round (made outside the timing).
// Once at full size and once at the pyramid level that shows the image on a 1600 x 1000 screen,
// each against one Bluring_CLT pass of the same deviation over the same area.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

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

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kSize = 50;
const ChannelSet kRgba{Red, Green, Blue, Alpha};

// The level a 1600 x 1000 screen shows the whole image at.
int shownLevel()
{
    double zoom = std::min(1600.0 / kWidth, 1000.0 / kHeight);
    PyramidPP pyramid(PixelFormat(kRgba, TypeU8), SizeT<int>(kWidth, kHeight), {}, 512);
    return pyramid.GetLevelForScale(zoom);
}

// The layer's alpha at a level: an opaque ellipse with a ragged band of text-like strokes, as a
// cut-out subject would give.
const DataChannel& alphaAt(int level)
{
    static std::vector<DataChannel> s_levels(8);
    DataChannel& c = s_levels[std::size_t(level)];
    if (c.width() == 0) {
        const int w = (kWidth + (1 << level) - 1) >> level, h = (kHeight + (1 << level) - 1) >> level;
        std::vector<unsigned char> bytes(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double u = (x - w / 2.0) / (w * 0.35), v = (y - h / 2.0) / (h * 0.35);
                const bool inside = u * u + v * v < 1.0;
                const bool stroke = y > h * 0.85 && y < h * 0.92 && ((x << level) / 37) % 3 != 0;
                bytes[std::size_t(y) * std::size_t(w) + std::size_t(x)] = inside || stroke ? 255 : 0;
            }
        c = DataChannel(SizeT<int>(w, h), TypeU8);
        setData(c, RectT<int>(0, 0, w, h), bytes.data(), unsigned(w));
    }
    return c;
}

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
