// The layered document reader over hostile files: every reading entry point of the format,
// each of which must answer with a result or its own error text and never crash, hang or
// allocate beyond what the file and the reader's pixel limit allow.
//   NURVO_SEED_DIR=<corpus folder> build-fuzz/fuzz/fileformat/FileFormatNurvoFuzz -runs=0
//   build-fuzz/fuzz/fileformat/FileFormatNurvoFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
//
// With NURVO_SEED_DIR set, the target first writes saved histories there as seeds.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/nurvo/FileFormatNurvo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

// Saves small valid documents as seeds on request, then runs each input through the layered
// format's readers. Start-up silences Qt's messages and creates the GUI application before any
// seed is built. For an input, one in-memory device goes in turn to the summary, thumbnail,
// metadata, layered and single-plane readers. What they return is ignored, so a problem shows only
// as a crash, a sanitizer report or an exceeded limit.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Text layers lay out their text with the font database of a GUI application.
void application()
{
    // QGuiApplication keeps a reference to argc and needs argv to stay valid for its whole life,
    // so these are static, not locals.
    static int argc = 1;
    static char name[] = "FileFormatNurvoFuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        // The platform plugin is chosen while the application is constructed, so the variable has
        // to be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

// A history of `count` snapshots with a group, raster, text and shapes layers and a selection.
Document::snapshots_t seedHistory(int count, DataStorage::ChannelType type)
{
    using namespace Nurvo::Document;
    snapshots_t s;
    // Built once, outside the loop: the raster layers of all snapshots share this plane, so a
    // longer history repeats the same pixels.
    SharedPtr<DataStorage::PixelPlane> plane(new DataStorage::PixelPlane(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true), type, {70, 40}, {}));
    for (auto id : plane->channelSet(DataStorage::FilterAll)) {
        // Raw bytes of one sample: the widest type writeSeeds asks for is a four-byte float, so
        // eight bytes are enough.
        const unsigned char v[8] = {90, 30, 200, 1, 2, 3, 4, 5};
        plane->channelReadWrite(id)->fillRect({5, 5, 60, 30}, v);
    }
    for (int k = 0; k < count; ++k) {
        shared_ptr<DocumentData> doc(new DocumentData);
        doc->SetSize({80, 50});
        doc->SetChannelType(type);
        auto* group = new LayerGroup;
        group->SetName("group");
        shared_ptr<Layer> g(group);
        // The group goes in first because its returned id is needed to insert the raster layer;
        // text and shapes pass 0 there.
        const unsigned gid = doc->internalAddLayer(g, 0, 0, InsertAtReference);
        auto* raster = new RasterLayer;
        raster->SetPlane(plane);
        shared_ptr<Layer> r(raster);
        doc->internalAddLayer(r, gid, 0, InsertAtReference);
        auto* text = new TextLayer;
        TextLayer::DataHolderPtr holder(new TextLayer::sDataHolder);
        holder->text->setPlainText("seed");
        text->SetDataHolder(holder);
        shared_ptr<Layer> t(text);
        doc->internalAddLayer(t, 0, 0, InsertAtReference);
        auto* shapes = new ShapesLayer;
        shapes->SetDataHolder(ShapesLayer::DataHolderPtr(new ShapesLayer::sDataHolder));
        shared_ptr<Layer> sh(shapes);
        doc->internalAddLayer(sh, 0, 0, InsertAtReference);
        shared_ptr<Selection> sel(new Selection);
        // The selection's raster is 8-bit whatever `type` the document has, so a one-byte fill
        // value fits.
        SharedPtr<DataStorage::DataChannel> raster8(new DataStorage::DataChannel({20, 20}, DataStorage::TypeU8));
        const unsigned char full = 255;
        raster8->fillRect({2, 2, 9, 9}, &full);
        sel->SetRaster(raster8);
        doc->AddSelection(sel, 0, InsertAfterReference);
        s.list.push_back({doc, QStringLiteral("step %1").arg(k)});
    }
    return s;
}

// Two history lengths times three channel types give seed0 to seed5: the first three hold one
// snapshot, the rest three. A history of 3 in 16 bits is seed4.
void writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    const FileFormatNurvo format;
    int n = 0;
    for (int count : {1, 3})
        for (auto type : {DataStorage::TypeU8, DataStorage::TypeU16, DataStorage::TypeF32}) {
            const Document::snapshots_t history = seedHistory(count, type);
            auto options = format.CreateNativeSaveOptions(DataStorage::ColorSpaceRGB, type, {80, 50},
                                                          BaseCapsFlags(0x7F), LostFeaturesFlags());
            options->used = 0x7F;
            // Options are finalized against the history before Save uses them. The 80 by 50 size
            // repeats the one set in seedHistory; change both together.
            format.FinalizeSaveOptions(options, history,
                                       DataStorage::PixelPlane(DataStorage::ChannelSet::standardChannels(
                                                                   DataStorage::ColorSpaceRGB, false),
                                                               DataStorage::TypeU8, {80, 50}, {}));
            QFile file(QStringLiteral("%1/seed%2.nurvo").arg(folder).arg(n++));
            file.open(QIODevice::WriteOnly);
            // The options hold only the address of the local file, so Save must run within this
            // iteration; the file is closed when it ends.
            options->device = &file;
            format.Save(options, nullptr);
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    application();
    // Runs after application() because the seeds contain text layers, and before libFuzzer reads
    // its corpus, so seeds written into the corpus folder are used in the same run.
    if (const char* folder = std::getenv("NURVO_SEED_DIR"))
        writeSeeds(QString::fromLocal8Bit(folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // QBuffer works on `bytes` itself without copying, so the array must outlive the device.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const FileFormatNurvo format;

    ImageInfoStruct info;
    // The device is not rewound between these calls, so each entry point has to seek to where it
    // needs to read.
    format.GetImageInfo(&device, info);
    format.GetThumbnailSizes(&device);
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    format.LoadMetaInfo(&device, meta);
    QImage small;
    // The requested size runs from 1 to 400 and is never 0: an input of 400 bytes asks for 1, one
    // of 799 bytes for 400.
    format.LoadThumbnail(&device, small, 1 + unsigned(size % 400), nullptr);
    {
        // The inner scope releases the loaded history before the plane is read, so the two do not
        // add up in memory.
        Document::snapshots_t snapshots;
        format.LoadData(&device, snapshots, nullptr);
    }
    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    QImage preview;
    // Receives the same metadata object already passed to LoadMetaInfo, not a fresh one.
    format.LoadPlane(&device, plane, profile, meta, &preview, nullptr);
    return 0;
}

// The font database's own caches stay until exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
