// Saving and loading a 12-megapixel 8-bit RGBA document of three layers with a history of ten
// one-stroke steps as a layered document in memory, against memcpy of the bytes of its distinct
// tiles in the same run: each step shares all but the stroked tiles with the step before, so
// the file writes each distinct tile once. The save also reports the file size against one
// snapshot's pixels.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/nurvo/FileFormatNurvo.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

const std::string kGroup = "nurvo_history_rgba8/";
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// Counts snapshots, not strokes: the unstroked "Open" state is the first, so nine strokes follow
// it.
constexpr int kSteps = 10;
const DataStorage::ChannelSet kRGBA{DataStorage::Red, DataStorage::Green, DataStorage::Blue, DataStorage::Alpha};

// Test data shared by the three benchmarks. The snapshots and the byte counts are set once in
// history(), while file is rewritten by each save and read by the load.
struct History
{
    Nurvo::Document::snapshots_t snapshots;
    DataStorage::PixelPlane flat;
    std::size_t distinctTileBytes = 0;
    // Three layers of four 8-bit channels: 4000 × 3000 × 4 × 3 = 144,000,000 bytes.
    std::size_t snapshotBytes = std::size_t(kWidth) * kHeight * 4 * 3;
    QByteArray file;
};

// Wraps one plane per layer in a new document. The planes arrive as shared pointers, so successive
// snapshots can refer to the same pixels.
Nurvo::Document::shared_ptr<Nurvo::Document::DocumentData>
snapshotOf(const std::vector<SharedPtr<DataStorage::PixelPlane>>& planes)
{
    using namespace Nurvo::Document;
    shared_ptr<DocumentData> data(new DocumentData);
    data->SetChannelSet(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true));
    data->SetSize({kWidth, kHeight});
    for (std::size_t l = 0; l < planes.size(); ++l) {
        auto* raster = new RasterLayer;
        // The shared pointer takes ownership here; raster remains a plain view of the same object
        // for the setters that only RasterLayer offers.
        shared_ptr<Layer> layer(raster);
        raster->SetName(QStringLiteral("Layer %1").arg(l));
        raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
        raster->SetPlane(planes[l]);
        data->internalAddLayer(layer, 0, 0, InsertAtReference);
    }
    return data;
}

// Built on the first call, which each benchmark makes before its timed loop, so making the pixels
// and strokes is not measured. The reference is mutable because saveOnce replaces the file.
History& history()
{
    static History h = [] {
        History d;
        std::vector<SharedPtr<DataStorage::PixelPlane>> planes;
        for (int l = 0; l < 3; ++l) {
            const std::vector<unsigned char> bytes = Nurvo::Bench::photoBytes(kWidth, kHeight, 4, l == 0);
            SharedPtr<DataStorage::PixelPlane> plane(
                new DataStorage::PixelPlane(kRGBA, DataStorage::TypeU8, {kWidth, kHeight}, {}));
            // The source is interleaved, four bytes a pixel, hence a row stride of 16,000 bytes.
            setData(*plane.exclusiveData(), DataStorage::RectT<int>(0, 0, kWidth, kHeight), bytes.data(), kWidth * 4,
                    DataStorage::PixelFormat(kRGBA, DataStorage::TypeU8));
            planes.push_back(plane);
        }
        d.snapshots.list.push_back({snapshotOf(planes), QStringLiteral("Open")});
        // Each step strokes a short band across one layer: a new plane sharing the other tiles.
        for (int k = 1; k < kSteps; ++k) {
            // The strokes go round the layers: k = 1, 2, 3 hit layers 1, 2, 0. The last one, k =
            // 9, covers x 2700 to 3100 and y 1800 to 1830, still inside the frame.
            SharedPtr<DataStorage::PixelPlane>& target = planes[std::size_t(k % 3)];
            SharedPtr<DataStorage::PixelPlane> stroked(new DataStorage::PixelPlane(*target));
            const unsigned char ink[4] = {20, 40, 200, 255};
            for (auto id : kRGBA)
                stroked.exclusiveData()->channelReadWrite(id)->fillRect(
                    {300 * k, 200 * k, 300 * k + 400, 200 * k + 30}, &ink[int(id) % 4]);
            // Only the working list moves on to the new plane. The earlier snapshots were built
            // from the old pointer and must keep their unstroked pixels.
            target = stroked;
            d.snapshots.list.push_back({snapshotOf(planes), QStringLiteral("Brush")});
        }
        // Tiles are told apart by descriptor address, not by content, so a tile shared by several
        // snapshots counts once, but two separate tiles with equal pixels count twice.
        std::set<const DataStorage::TileDescriptor*> tiles;
        for (const auto& info : d.snapshots.list)
            for (const auto& layer : info.document->RootGroup()->Children()) {
                // The cast holds because snapshotOf adds nothing but raster layers.
                const auto& plane = *static_cast<const Nurvo::Document::RasterLayer&>(*layer).Plane();
                for (auto id : kRGBA) {
                    const DataStorage::DataChannel& c = *plane.channelReadOnly(id);
                    for (int t = 0; t < c.tileCount(); ++t)
                        tiles.insert(c.pointer_by_number(t).get());
                }
            }
        // One byte a sample gives 4096 bytes a tile; tiles cut by the right or bottom edge count
        // in full.
        d.distinctTileBytes = tiles.size() * 64 * 64;
        d.flat = *static_cast<const Nurvo::Document::RasterLayer&>(
                      *d.snapshots.list.back().document->RootGroup()->Children()[0])
                      .Plane();
        return d;
    }();
    return h;
}

void BM_Memcpy(benchmark::State& state)
{
    runMemcpy(state, std::vector<unsigned char>(history().distinctTileBytes, 7));
}

// One save of the history into h.file; false with the format's error.
bool saveOnce(History& h, const FileFormatNurvo& format)
{
    FileFormatBase::SaveOptionsPtr record = format.CreateNativeSaveOptions(
        DataStorage::ColorSpaceRGB, DataStorage::TypeU8, {kWidth, kHeight}, BaseCapsFlags(0x7F), {});
    record->used = 0x7F;
    format.FinalizeSaveOptions(record, h.snapshots, h.flat);
    // Opening a QBuffer for reading and writing does not truncate it. Without the clear, a shorter
    // save would leave old bytes at the end and distort the reported size.
    h.file.clear();
    QBuffer device(&h.file);
    device.open(QIODevice::ReadWrite);
    record->device = &device;
    return format.Save(record, nullptr);
}

void BM_Save(benchmark::State& state)
{
    History& h = history();
    const FileFormatNurvo format;
    for (auto _ : state) {
        if (!saveOnce(h, format))
            state.SkipWithError(format.lastError.toStdString().c_str());
        benchmark::DoNotOptimize(h.file.data());
    }
    setBytes(state, h.distinctTileBytes);
    // A value of 1 means that all ten snapshots take as much room as the raw pixels of one.
    state.counters["file_vs_snapshot"] = double(h.file.size()) / double(h.snapshotBytes);
}

void BM_Load(benchmark::State& state)
{
    History& h = history();
    const FileFormatNurvo format;
    // Reuses the file a previous save left; when the load runs alone, one save is made here,
    // outside the timing.
    if (h.file.isEmpty() && !saveOnce(h, format)) {
        state.SkipWithError(format.lastError.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QBuffer device(&h.file);
        // Declared inside the loop, so each pass loads into an empty list, and freeing the loaded
        // snapshots is part of the measured time.
        Nurvo::Document::snapshots_t loaded;
        if (!format.LoadData(&device, loaded, nullptr))
            state.SkipWithError(format.lastError.toStdString().c_str());
        benchmark::DoNotOptimize(loaded.list.data());
    }
    setBytes(state, h.distinctTileBytes);
}

// Registration happens during static initialisation, before main; kGroup has to be defined above
// it, since initialisation follows the order in the file.
const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "memcpy");
    Nurvo::Bench::registerIn(kGroup, "memcpy", BM_Memcpy);
    Nurvo::Bench::registerIn(kGroup, "save", BM_Save);
    Nurvo::Bench::registerIn(kGroup, "load", BM_Load);
    return true;
}();

} // namespace
