// One undo step of a large edit: a 2000 x 1500 change (RGBA 8-bit) of a 12-megapixel document,
// committed through the work space and undone again, against a plain copy of the changed bytes.
// Copy on write makes the step cost about the copy of the changed tiles; the counter
// new_tile_bytes reports what one committed step holds beyond its predecessor.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "document/workspace/WorkSpace.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo;
using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using Detail::RectT;
using Detail::SizeT;

namespace {

// At static initialization the last constant in the file registers three timings under one group
// name, with the plain byte copy as the reference. The commit timings build a single-layer
// document, hand it to a work space as its only snapshot, then loop over begin, channel writes,
// commit and undo. The undo closes each round, so the next round edits the starting state again.
// The changed bytes and the channel set are built once and shared, which keeps their cost out of
// the loops.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// Left, top, right, bottom: 3000 - 1000 = 2000 wide and 2200 - 700 = 1500 high, so 3,000,000 bytes
// per 8-bit channel and 12,000,000 over four.
const RectT<int> kChange(1000, 700, 3000, 2200);
const std::string kGroup = "workspace12mp/";

void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it exists, so
        // all of these must outlive this call; hence the statics. An instance that already exists
        // is left in place.
        static int argc = 1;
        static char name[] = "bench_work_space";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

const ChannelSet& rgba()
{
    static const ChannelSet s = ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);
    return s;
}

const std::vector<unsigned char>& changeBytes()
{
    // One channel's worth of bytes, written to every channel in turn. Both benchmarks fetch it
    // before their loops, so generating it is not timed.
    static const std::vector<unsigned char> bytes = Bench::photoBytes(kChange.width(), kChange.height(), 1);
    return bytes;
}

// Builds a new document on each call. All four channels, Alpha included, receive the same bytes.
Document::shared_ptr<Document::DocumentData> photoDocument()
{
    SharedPtr<PixelPlane> plane(new PixelPlane(rgba(), DataStorage::TypeU8, SizeT<int>(kWidth, kHeight), {}));
    const std::vector<unsigned char> bytes = Bench::photoBytes(kWidth, kHeight, 1);
    for (Channel c : rgba())
        DataStorage::setData(*plane->channelReadWrite(c), RectT<int>(0, 0, kWidth, kHeight), bytes.data(),
                             unsigned(kWidth));
    Document::shared_ptr<Document::RasterLayer> layer(new Document::RasterLayer);
    // BM_CommitAndUndo asks rwRasterLayerPlane for layer 1, so the two numbers must stay equal.
    layer->SetId(1);
    layer->SetPlane(plane);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(Document::shared_ptr<Document::LayerCombiner>(new Document::LayerCombiner));
    Document::shared_ptr<Document::DocumentData> doc(new Document::DocumentData);
    doc->SetSize(SizeT<int>(kWidth, kHeight));
    doc->SetChannelSet(rgba());
    Document::shared_ptr<Document::LayerGroup> root(new Document::LayerGroup);
    root->AddChild(layer, 0, Document::InsertAtReference);
    doc->rwRootGroup() = root;
    return doc;
}

void BM_CopyChangedBytes(benchmark::State& state)
{
    const std::vector<unsigned char>& src = changeBytes();
    // Allocated once, with one quarter per channel; the loop copies the same source into each
    // quarter, 12,000,000 bytes a round.
    std::vector<unsigned char> dst(src.size() * 4);
    for (auto _ : state) {
        for (int c = 0; c < 4; ++c)
            std::memcpy(dst.data() + size_t(c) * src.size(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
    Bench::setBytes(state, src.size() * 4);
}

// With `undoTimed` false only the transaction (begin, change, commit) is timed.
void BM_CommitAndUndo(benchmark::State& state, bool undoTimed)
{
    ensureApplication();
    Document::WorkSpace ws;
    Document::snapshots_t list;
    list.list.push_back({photoDocument(), QString()});
    ws.SetDocuments(list, QStringLiteral("bench"), false);
    const std::vector<unsigned char>& src = changeBytes();
    long newTiles = 0;
    for (auto _ : state) {
        // Taken before the transaction so that the difference after the commit covers this round
        // only. newTiles is overwritten each round, so the counter reports the last one.
        const long before = DataStorage::TileDescriptor::liveCount();
        ws.BeginTransaction(QStringLiteral("Change"), QString(), 6);
        // Fetched anew in each round, after the transaction has begun; the pointer is not carried
        // over an undo.
        PixelPlane* plane = ws.rwRasterLayerPlane(1, 0);
        for (Channel c : rgba())
            DataStorage::setData(*plane->channelReadWrite(c), kChange, src.data(), unsigned(kChange.width()));
        ws.Commit();
        newTiles = DataStorage::TileDescriptor::liveCount() - before;
        // The pause and the resume test the same flag and must stay paired around the undo.
        if (!undoTimed)
            state.PauseTiming();
        ws.Undo();
        if (!undoTimed)
            state.ResumeTiming();
    }
    Bench::setBytes(state, src.size() * 4);
    // 64 x 64 is one byte per pixel of a tile: 3200 new tiles would give 13,107,200. The product
    // is computed in double, so a large count cannot overflow long.
    state.counters["new_tile_bytes"] = double(newTiles) * 64 * 64;
}

// kGroup is defined earlier in the same file, so it is initialized before this lambda uses it.
const bool kRegistered = [] {
    Bench::setReference(kGroup, kGroup + "copy_changed_bytes");
    benchmark::RegisterBenchmark((kGroup + "copy_changed_bytes").c_str(), BM_CopyChangedBytes)
        ->Unit(benchmark::kMillisecond);
    // The trailing argument is passed on to BM_CommitAndUndo as undoTimed.
    benchmark::RegisterBenchmark((kGroup + "commit").c_str(), BM_CommitAndUndo, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((kGroup + "commit_and_undo").c_str(), BM_CommitAndUndo, true)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
