// Levels on a 1920 x 1080 dirty rectangle of an 8-bit and of a 16-bit RGB level, as the scene
// graph runs it (in place, no progress, tables cached in the node's buffer manager), each against
// memcpy of the same bytes; and the rebuild of every table after a parameter change, against the
// 8-bit memcpy. Each Levels iteration starts from a copy sharing the level's tiles, made outside
// the timing, so the adjustment pays the copy-on-write of every tile it writes.
#include "AdjustmentBenchPlanes.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/LevelsLUT.h"
#include "document/model/tBufferMgr.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

using Bench::bytes16;
using Bench::bytes8;
using Bench::kHeight;
using Bench::kRgb;
using Bench::kWidth;
const std::string kGroup8 = "levels1920x1080_8bit/";
const std::string kGroup16 = "levels1920x1080_16bit/";

Document::Adjustment_Levels levelsOf(float gamma)
{
    Document::Adjustment_Levels a;
    a.levels[ChannelNone] = LevelsParam{0.04f, 0.96f, gamma, 0.0f, 1.0f};
    a.levels[Red] = LevelsParam{0.02f, 1.0f, 1.1f, 0.0f, 1.0f};
    a.levels[Green] = LevelsParam();
    a.levels[Blue] = LevelsParam{0.0f, 0.95f, 0.9f, 0.0f, 1.0f};
    return a;
}

void runLevels(benchmark::State& state, ChannelType type)
{
    ChannelsDirty dirty;
    dirty.Include(kRgb, RectT<int>(0, 0, kWidth, kHeight));
    Document::Scriptable::tBufferMgr<PixelPlane> buffers;
    const Document::Adjustment_Levels adjustment = levelsOf(1.2f);
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane plane = Bench::photoLevel(type);
        state.ResumeTiming();
        adjustment.Apply(plane, plane, dirty, 0, nullptr, buffers);
        benchmark::ClobberMemory();
    }
    Bench::setBytes(state, type == TypeU8 ? bytes8().size() : bytes16().size());
}

void BM_Memcpy8(benchmark::State& state)
{
    Bench::runMemcpy(state, bytes8());
}

void BM_Memcpy16(benchmark::State& state)
{
    Bench::runMemcpy(state, bytes16());
}

void BM_Levels8(benchmark::State& state)
{
    runLevels(state, TypeU8);
}

void BM_Levels16(benchmark::State& state)
{
    runLevels(state, TypeU16);
}

// Alternating gammas: every round's map differs from the cached one, so all four tables are
// made again (the composite folded into the three channels').
template <class T>
void rebuildTables(benchmark::State& state)
{
    const Document::Adjustment_Levels a = levelsOf(1.2f), b = levelsOf(1.3f);
    LevelsTables tables;
    bool flip = false;
    for (auto _ : state) {
        Create<T>(tables, (flip ? a : b).levels, false);
        flip = !flip;
        benchmark::DoNotOptimize(tables.size());
    }
}

void BM_Rebuild8(benchmark::State& state)
{
    rebuildTables<unsigned char>(state);
}

void BM_Rebuild16(benchmark::State& state)
{
    rebuildTables<unsigned short>(state);
}

const bool kRegistered = [] {
    Bench::setReference(kGroup8, kGroup8 + "memcpy");
    Bench::registerIn(kGroup8, "memcpy", BM_Memcpy8);
    Bench::registerIn(kGroup8, "levels", BM_Levels8);
    Bench::registerIn(kGroup8, "rebuild_tables_8bit", BM_Rebuild8);
    Bench::registerIn(kGroup8, "rebuild_tables_16bit", BM_Rebuild16);
    Bench::setReference(kGroup16, kGroup16 + "memcpy");
    Bench::registerIn(kGroup16, "memcpy", BM_Memcpy16);
    Bench::registerIn(kGroup16, "levels", BM_Levels16);
    return true;
}();

} // namespace
