// Saving a 24-megapixel 8-bit RGB document of three layers (an opaque background and two
// layers with alpha, each covering the canvas) with its merged image as a layered PSD to memory,
// against memcpy of the pixel bytes the file holds in the same run: the ratio is what the layer
// visitor's copies, PackBits and the section writing cost.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/plane/PhotoPlane.h"

#include "cmm/profile/cProfile.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/psd/FileFormatPSD.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;
namespace Photo = Nurvo::Bench::Photo;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// Measures writing a layered file from a document that is already in memory. The document, with
// its layers and merged image, is built once and only read afterwards. Each iteration creates a
// fresh options record, finalises it with the snapshots and the merged plane, points it at an
// in-memory device and saves. Rates count the samples before packing, 14 bytes per pixel over the
// three layers and the merged image.
const std::string kGroup = "psd_save_layers_rgb8/";

// Background: colour only (its alpha is opaque); the other two: colour and transparency.
constexpr std::size_t kFileSamples = 3 + 4 + 4 + 3;

const DataStorage::ChannelSet kRGBA{DataStorage::Red, DataStorage::Green, DataStorage::Blue, DataStorage::Alpha};

// Holds the two inputs that finalising the options needs. Inside this file the name hides the
// namespace Nurvo::Document, which is why that one is written out in full below.
struct Document
{
    Nurvo::Document::snapshots_t snapshots;
    DataStorage::PixelPlane merged;
};

const Document& document()
{
    static const Document doc = [] {
        Document d;
        Nurvo::Document::shared_ptr<Nurvo::Document::DocumentData> data(new Nurvo::Document::DocumentData);
        const DataStorage::ChannelSet set = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);
        data->SetChannelSet(set);
        data->SetChannelType(DataStorage::TypeU8);
        data->SetSize(Photo::kSize);
        for (int l = 0; l < 3; ++l) {
            // The background keeps the alpha it is given. In the upper layers alpha then rises
            // from 0 at the left edge, is 127 halfway across and stays below 255 at the right, so
            // neither layer has a fully opaque pixel.
            std::vector<unsigned char> bytes = Photo::pixels(4, l == 0);
            // Soft-edged transparency in the upper layers.
            if (l > 0)
                for (std::size_t i = 0; i < Photo::kPixels; ++i)
                    bytes[i * 4 + 3] = static_cast<unsigned char>((i % std::size_t(Photo::kWidth)) * 255 / Photo::kWidth);
            SharedPtr<DataStorage::PixelPlane> plane(
                new DataStorage::PixelPlane(kRGBA, DataStorage::TypeU8, Photo::kSize, {}));
            // The source is interleaved, so the row step is four bytes per pixel, and the format
            // names the order in which the channels lie.
            setData(*plane.exclusiveData(), Photo::kWhole, bytes.data(), Photo::kWidth * 4,
                    DataStorage::PixelFormat(kRGBA, DataStorage::TypeU8));
            // The plain pointer is kept for the raster setters; the shared pointer on the next
            // line owns the layer, so raster must not be deleted.
            auto* raster = new Nurvo::Document::RasterLayer;
            Nurvo::Document::shared_ptr<Nurvo::Document::Layer> layer(raster);
            raster->SetName(QStringLiteral("Layer %1").arg(l));
            raster->SetBlendChannels(set);
            raster->SetCombiner(
                Nurvo::Document::shared_ptr<Nurvo::Document::LayerCombiner>(new Nurvo::Document::LayerCombiner));
            raster->SetPlane(plane);
            data->internalAddLayer(layer, 0, 0, Nurvo::Document::InsertAtReference);
        }
        Nurvo::Document::SnapshotInfo info;
        info.document = data;
        d.snapshots.list.push_back(info);
        // The merged image comes straight from the photo and is not combined from the layers, so
        // no compositing enters the measured time.
        d.merged = Photo::plane(3, false, DataStorage::PixelFormat(Photo::kRGB, DataStorage::TypeU8), {});
        return d;
    }();
    return doc;
}

void BM_Memcpy(benchmark::State& state)
{
    // The temporary vector lives until runMemcpy returns, so the copy source stays valid for the
    // whole run.
    runMemcpy(state, std::vector<unsigned char>(Photo::kPixels * kFileSamples, 7));
}

void BM_Save(benchmark::State& state)
{
    // Fetched ahead of the loop, which keeps the building of the document out of the timing.
    const Document& doc = document();
    const FileFormatPSD format;
    QByteArray bytes;
    for (auto _ : state) {
        // The record is made anew each time because it is tied to this iteration: it receives the
        // address of a device that is gone when the iteration ends.
        FileFormatBase::SaveOptionsPtr record = format.CreateNativeSaveOptions(
            DataStorage::ColorSpaceRGB, DataStorage::TypeU8, Photo::kSize, BaseCapsFlags(CapLayers), {});
        record->used = CapLayers;
        format.FinalizeSaveOptions(record, doc.snapshots, doc.merged);
        // Empties the array left by the previous save, so that each file starts at byte 0 with
        // nothing behind it.
        bytes.clear();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        record->device = &device;
        if (!format.Save(record, nullptr))
            state.SkipWithError(format.lastError.toStdString().c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
    setBytes(state, Photo::kPixels * kFileSamples);
}

// The lambda runs before main and only registers; the document is not built until BM_Save runs.
const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "memcpy");
    Nurvo::Bench::registerIn(kGroup, "memcpy", BM_Memcpy);
    Nurvo::Bench::registerIn(kGroup, "save", BM_Save);
    return true;
}();

} // namespace
