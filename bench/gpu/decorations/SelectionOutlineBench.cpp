// Marching ants of a 12-megapixel selection of about 10 000 blobs (some with holes): tracing
// and grouping its outline, against one read of the mask's bytes; and a frame of the fast
// viewport with those ants over the image at zoom 1 and 0.25, against a full repaint of the same
// viewport without them. Frames are timed from the start of OnPaintGPU to glFinish. Run under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, as the display tests are.
#include "common/BenchRatio.h"
#include "gpu/BenchViewport.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/decorations/VectorSelection.h"
#include "gpu/viewport/FastViewport.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;

namespace {

const SizeT<int> kImage(4000, 3000);
const SizeT<int> kView(1600, 1000);
// One blob per cell of 40 x 30 pixels: 100 x 100 blobs.
constexpr int kCellW = 40, kCellH = 30;

unsigned Hash(unsigned a, unsigned b)
{
    unsigned h = a * 2654435761u ^ (b + 0x9E3779B9u) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

// Ellipses of varied size and place, every seventh with a hole.
std::vector<unsigned char> BlobMask()
{
    std::vector<unsigned char> mask(std::size_t(kImage.width) * kImage.height, 0);
    for (int cy = 0; cy < kImage.height / kCellH; ++cy)
        for (int cx = 0; cx < kImage.width / kCellW; ++cx) {
            const unsigned h = Hash(unsigned(cx), unsigned(cy));
            const double rx = 6 + (h & 7), ry = 5 + ((h >> 3) & 7) * 0.75;
            const double mx = cx * kCellW + kCellW / 2.0 + double(int((h >> 6) & 7) - 4);
            const double my = cy * kCellH + kCellH / 2.0 + double(int((h >> 9) & 3) - 2);
            const bool hole = (h >> 12) % 7 == 0;
            for (int y = cy * kCellH; y < (cy + 1) * kCellH; ++y)
                for (int x = cx * kCellW; x < (cx + 1) * kCellW; ++x) {
                    const double dx = (x + 0.5 - mx) / rx, dy = (y + 0.5 - my) / ry, r = dx * dx + dy * dy;
                    if (r < 1 && !(hole && r < 0.15))
                        mask[std::size_t(y) * kImage.width + x] = 255;
                }
        }
    return mask;
}

struct Data
{
    std::vector<unsigned char> values;
    std::unique_ptr<DataPyramid> mask;
};

Data& Masks()
{
    static Data data = [] {
        Data d;
        d.values = BlobMask();
        const PixelFormat format(ChannelSet{Selection}, TypeU8);
        d.mask = std::make_unique<DataPyramid>(format, kImage, SmartPtr<CMM::cProfile>());
        setData(*d.mask, RectT<int>(kImage), d.values.data(), unsigned(kImage.width), format);
        d.mask->NotifyChanges();
        return d;
    }();
    return data;
}

// ---- tracing

void BM_ReadMask(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes = Masks().values;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void BM_TraceAndGroup(benchmark::State& state)
{
    const Data& d = Masks();
    const tAffineTransform<double> zoom1;
    int outlines = 0;
    for (auto _ : state) {
        cVectorSelection outline;
        outline.Init(d.mask.get());
        outline.Transform(RectT<int>(kImage), RectT<int>(kView), zoom1);
        outlines = outline.OutlineCount();
        benchmark::DoNotOptimize(outline.Groups().data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kImage.width * kImage.height);
    state.counters["outlines"] = outlines;
}

// ---- frames

using Scene = Nurvo::GPU::Bench::Scene;

Scene& Viewport()
{
    return Nurvo::GPU::Bench::SharedScene(kView, kImage);
}

// The image (and the ants) at `zoom` around the image's centre, drawn until every visible tile
// is uploaded and the outline traced.
Scene* Show(benchmark::State& state, bool ants, double zoom)
{
    Scene& s = Viewport();
    if (!s.viewport->IsValidGPU()) {
        state.SkipWithError("no OpenGL context");
        return nullptr;
    }
    s.viewport->DisconnectAll();
    s.viewport->Connect(s.image.get(), {}, DataView::MainPlane, 1.0f);
    if (ants)
        s.viewport->Connect(Masks().mask.get(), {}, DataView::Ants, 1.0f);
    s.viewport->SetImagePivotScale({kImage.width / 2.0, kImage.height / 2.0}, {zoom, zoom}, false);
    for (int i = 0; i < 500; ++i) {
        s.viewport->grabFramebuffer();
        // The ants ask for frames for as long as they are shown; the image only while loading.
        if (s.viewport->Scheduler().AnimationRequests() <= (ants ? 1 : 0))
            break;
    }
    return &s;
}

void TimeFrames(benchmark::State& state, Scene& s, bool full)
{
    for (auto _ : state) {
        if (full)
            s.viewport->DecorationUpdated(true);
        s.viewport->paintNs = 0;
        s.viewport->grabFramebuffer();
        state.SetIterationTime(s.viewport->paintNs / 1e9);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kView.width * kView.height);
    s.viewport->DisconnectAll();
}

// Every frame of the ants redraws the areas of their groups with the image below them.
void BM_AntsFrame(benchmark::State& state, double zoom)
{
    if (Scene* s = Show(state, true, zoom))
        TimeFrames(state, *s, false);
}

void BM_FullRepaint(benchmark::State& state, double zoom)
{
    if (Scene* s = Show(state, false, zoom))
        TimeFrames(state, *s, true);
}

const bool kRegistered = [] {
    const std::string trace = "SelectionOutline/";
    Nurvo::Bench::setReference(trace, trace + "ReadMask");
    benchmark::RegisterBenchmark((trace + "ReadMask").c_str(), BM_ReadMask)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((trace + "TraceAndGroup").c_str(), BM_TraceAndGroup)->Unit(benchmark::kMillisecond);
    for (const int percent : {100, 25}) {
        const std::string group = "AntsFrame/zoom" + std::to_string(percent) + "/";
        const double zoom = percent / 100.0;
        Nurvo::Bench::setReference(group, group + "FullRepaintWithoutAnts");
        benchmark::RegisterBenchmark((group + "FullRepaintWithoutAnts").c_str(), BM_FullRepaint, zoom)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark((group + "WithAnts").c_str(), BM_AntsFrame, zoom)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    return true;
}();

} // namespace
