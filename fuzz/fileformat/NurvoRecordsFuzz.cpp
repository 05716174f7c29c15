// The layered document's frame, tile store and records from hostile bytes: each reader must end
// with its value or the format's error, never a crash, a hang or an allocation beyond the input.
// What a record reader returns is written again, so the writers meet every value a file can give.
//   build-fuzz/fuzz/fileformat/NurvoRecordsFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
//
// Input: one selector byte, then the bytes, read as one window (selector 11: as a whole file).
#include "datastorage/channel/DataChannel.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/raster/GradientData.h"
#include "datastorage/raster/GradientOverlay.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/adjust/LayerEffect.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/MetaData.h"
#include "document/shapes/Shapes.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdint>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;

namespace {

// Reads one kind of record from arbitrary bytes and passes the value to the matching writer. The
// first byte picks the reader; the rest becomes a stream, seen either as a whole file, with its
// table, tiles and blocks, or as one window over a single record. A format error from a reader or
// a writer normally ends the input quietly, while any other exception or a crash reaches the
// fuzzer. The GUI application is created once at start-up, before the first input.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Fonts need the font database of a GUI application.
void application()
{
    // Static because the application refers to argc and argv for as long as it lives, which here
    // is the whole process.
    static int argc = 1;
    static char name[] = "NurvoRecordsFuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        // Must come before the constructor, which picks the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

// Types 4 and 5, like any value not listed, give an Invert adjustment, so the caller gets an
// object for every number.
shared_ptr<Adjustment> adjustmentOfType(int type)
{
    switch (type) {
    case 0: return new Adjustment_Levels;
    case 1: return new Adjustment_Curves;
    case 2: return new Adjustment_BrightnessContrast;
    case 3: return new Adjustment_HueSaturation;
    case 6: return new Adjustment_Threshold;
    case 7: return new Adjustment_Posterize;
    case 8: return new Adjustment_BlackAndWhite;
    default: return new Adjustment_Invert;
    }
}

// Writes what was read into a scratch device; a refusal is the writer's error, never a crash.
template <class F>
void writeBack(F write)
{
    // The output is dropped on return and compared with nothing; only the act of writing is
    // exercised. An error thrown by `write` passes through to the catch in the entry point.
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::ReadWrite);
    NurvoFileStruct writer(&sink);
    write(writer);
}

// The order matters: the table gives the tile records, and the blocks are read with those tiles.
// An error in one block leaves the function, so later entries of that file are not tried.
void readFile(BaseReadWrite& stream, quint64 size)
{
    BlockFileStruct file(&stream, 0, size);
    const auto table = file.ReadTable();
    TilesDump tiles(&file);
    // The 10 is the same base that is added to each entry's offset below; the two must agree.
    tiles.BuildRecords(table, 10);
    for (const NurvoTag& entry : table) {
        // An entry of size 0 has no bytes to read, so no window is opened for it.
        if (entry.size == 0)
            continue;
        // Offsets count from byte 10 of the file: an entry with offset 30 starts at byte 40.
        BlockFileStruct block(&file, 10 + entry.offset, entry.size);
        // Only two tags are read as blocks, one as a pixel plane and one as metadata; other
        // entries are passed over.
        if (entry.tag == 0x800001) {
            DataStorage::PixelPlane plane;
            block.ReadPixelPlane(tiles, plane, nullptr);
            writeBack([&](NurvoFileStruct& w) {
                // Receives what WriteTiles reports and is then dropped. The plane is written
                // first, and its tiles follow through the same writer.
                NurvoTagEntries runs;
                w.WritePixelPlane(plane);
                w.WriteTiles(runs, nullptr);
            });
        } else if (entry.tag == 0x80000F) {
            shared_ptr<MetaData> meta(new MetaData);
            block.ReadMetaData(tiles, meta);
            writeBack([&](NurvoFileStruct& w) { w.WriteMetaData(meta, true); });
        }
    }
}

} // namespace

// Fontconfig keeps the configuration Qt's font database loads once for the process; it is not
// memory of ours and would otherwise be reported at every exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Installed before the application is created, so that messages from its start-up are silenced
    // too.
    qInstallMessageHandler(Quiet);
    application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One selector byte and at least one byte of data are needed, so the window is never empty.
    if (size < 2)
        return 0;
    // Every byte value selects something: 23 gives 11, the whole file, and 200 gives 8, the layer
    // effects.
    const int selector = data[0] % 12;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // The byte order is fixed here and not taken from the input.
    BaseReadWrite stream(&device, BaseReadWrite::OrderII);
    try {
        if (selector == 11) {
            readFile(stream, quint64(bytes.size()));
            return 0;
        }
        // Constructed inside the try, so a format error raised here also just ends the input.
        BlockFileStruct window(&stream, 0, quint64(bytes.size()));
        switch (selector) {
        case 0:
            // The table is read and discarded; this case has no write-back.
            window.ReadTable();
            break;
        case 1: {
            const DataStorage::ColorExchange color = window.ReadColor();
            writeBack([&](NurvoFileStruct& w) { w.WriteColor(color); });
            break;
        }
        case 2: {
            const auto combiner = window.ReadLayerCombiner(nullptr);
            writeBack([&](NurvoFileStruct& w) { w.WriteLayerCombiner(*combiner); });
            break;
        }
        case 3: {
            const QFont font = window.ReadFont();
            writeBack([&](NurvoFileStruct& w) { w.WriteFont(font); });
            break;
        }
        case 4: {
            const DataStorage::GradientData gradient = window.ReadGradientData();
            writeBack([&](NurvoFileStruct& w) { w.WriteGradientData(gradient); });
            break;
        }
        case 5: {
            const DataStorage::GradientOverlayPolar overlay = window.ReadGradientOverlay();
            writeBack([&](NurvoFileStruct& w) { w.WriteGradientOverlay(overlay); });
            break;
        }
        case 6: {
            SharedPtr<Shapes> shapes(new Shapes("fuzz"));
            window.ReadShapes(shapes);
            writeBack([&](NurvoFileStruct& w) { w.WriteShapes(shapes); });
            break;
        }
        case 7: {
            // The window's first byte chooses the adjustment, since the reader fills an existing
            // object: 13 % 9 is 4, an Invert. The record's window then starts at 1, past that
            // byte.
            shared_ptr<Adjustment> adjustment = adjustmentOfType(window.GetChar() % 9);
            BlockFileStruct record(&window, 1, quint64(window.Size()));
            record.ReadAdjustmentParams(adjustment);
            writeBack([&](NurvoFileStruct& w) { w.WriteAdjustmentParams(adjustment); });
            break;
        }
        case 8: {
            std::vector<shared_ptr<LayerEffect>> effects;
            // Caught here and not by the outer handler, so that whatever effects were stored
            // before the error are still written back.
            try {
                window.ReadLayerEffects(effects);
            } catch (const FileFormatError&) {
            }
            writeBack([&](NurvoFileStruct& w) { w.WriteLayerEffects(effects); });
            break;
        }
        case 9: {
            // BuildRecords is not called, so the metadata reader works with a tile store for which
            // no table was loaded.
            TilesDump tiles(&window);
            shared_ptr<MetaData> meta(new MetaData);
            window.ReadMetaData(tiles, meta);
            writeBack([&](NurvoFileStruct& w) { w.WriteMetaData(meta, true); });
            break;
        }
        // Reached by selector 10 alone, as 11 has already returned.
        default: {
            const QString text = window.ReadTextBlock();
            writeBack([&](NurvoFileStruct& w) { w.WriteTextBlock(text); });
            break;
        }
        }
    } catch (const FileFormatError&) {
    }
    // Refused inputs also return 0, so libFuzzer may keep them in the corpus.
    return 0;
}
