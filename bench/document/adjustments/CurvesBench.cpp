// Curves on a 1920 x 1080 dirty rectangle of a 16-bit RGB level, as the scene graph runs it (in
// place, no progress, tables cached in the node's buffer manager), against memcpy of the same
// bytes; and the rebuild of all tables after a control point moves, against the same memcpy. Each
// Curves iteration starts from a copy sharing the level's tiles, made outside the timing, so the
// adjustment pays the copy-on-write of every tile it writes.
#include "AdjustmentBenchPlanes.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/CurvesLUT.h"
#include "document/model/tBufferMgr.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

const std::string kGroup = "curves1920x1080_16bit/";

// A composite S curve with the channels' own curves: every channel table folds the composite.
Document::Adjustment_Curves curvesOf(float middle)
{
    Document::Adjustment_Curves a;
    CurvesParam composite;
    composite.points = {{0, 0}, {0.25f, 0.2f}, {0.5f, middle}, {0.75f, 0.8f}, {1, 1}};
    a.curves[ChannelNone] = composite;
    CurvesParam red;
    red.points = {{0.02f, 0}, {0.6f, 0.65f}, {1, 1}};
    a.curves[Red] = red;
    a.curves[Green] = CurvesParam();
    CurvesParam blue;
    blue.points = {{0, 0.03f}, {0.4f, 0.36f}, {0.95f, 1}};
    a.curves[Blue] = blue;
    return a;
}

void BM_Memcpy16(benchmark::State& state)
{
    Bench::runMemcpy(state, Bench::bytes16());
}

void BM_Curves16(benchmark::State& state)
{
    ChannelsDirty dirty;
    dirty.Include(Bench::kRgb, RectT<int>(0, 0, Bench::kWidth, Bench::kHeight));
    Document::Scriptable::tBufferMgr<PixelPlane> buffers;
    const Document::Adjustment_Curves adjustment = curvesOf(0.5f);
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane plane = Bench::photoLevel(TypeU16);
        state.ResumeTiming();
        adjustment.Apply(plane, plane, dirty, 0, nullptr, buffers);
        benchmark::ClobberMemory();
    }
    Bench::setBytes(state, Bench::bytes16().size());
}

// The composite's middle point moving back and forth: every round the cache is stale and all the
// 16-bit tables are made again (the composite folded into the three channels').
void BM_Rebuild16(benchmark::State& state)
{
    const Document::Adjustment_Curves a = curvesOf(0.5f), b = curvesOf(0.53f);
    CurvesTables tables;
    bool flip = false;
    for (auto _ : state) {
        Create<unsigned short>(tables, (flip ? a : b).curves);
        flip = !flip;
        benchmark::DoNotOptimize(tables.size());
    }
}

const bool kRegistered = [] {
    Bench::setReference(kGroup, kGroup + "memcpy");
    Bench::registerIn(kGroup, "memcpy", BM_Memcpy16);
    Bench::registerIn(kGroup, "curves", BM_Curves16);
    Bench::registerIn(kGroup, "rebuild_tables", BM_Rebuild16);
    return true;
}();

} // namespace
