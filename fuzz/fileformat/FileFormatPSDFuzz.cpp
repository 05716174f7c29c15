// The PSD and PSB reader over hostile files: every reading entry point of the format, the
// layered load among them, each of which must answer with a result or its own error text and
// never crash, hang or allocate beyond what the file and the reader's pixel limit allow.
//   fuzz/fileformat/make_psd_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/FileFormatPSDFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
//
// Input: a PSD or PSB file. Images above kFuzzPixels are only summarised: the reader accepts up
// to its own pixel limit, which one input should not spend the fuzzer's memory budget on.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/psd/FileFormatPSD.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>

#include <cstdint>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr qint64 kFuzzPixels = qint64(1) << 22;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

// Fontconfig keeps the configuration Qt's font database loads once for the process; it is not
// memory of ours and would otherwise be reported at every exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    // Text layers lay their text out with the font database, which needs a GUI application.
    static int argc = 1;
    static char name[] = "FileFormatPSDFuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the process: its fonts and platform stay reachable, not leaked.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    Q_UNUSED(application);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const FileFormatPSD format;

    ImageInfoStruct info;
    if (!format.GetImageInfo(&device, info))
        return 0;
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    format.LoadMetaInfo(&device, meta);
    format.GetThumbnailSizes(&device);
    // The thumbnail road reads the merged image at a reduced size, so larger images are fine.
    QImage small;
    format.LoadThumbnail(&device, small, 1 + unsigned(size % 300), nullptr);
    if (qint64(info.width) * qint64(info.height) > kFuzzPixels)
        return 0;

    // The layered road, with editable text and shapes and without.
    {
        FileFormatPSD layered;
        layered.options = (size & 2) ? 2 : 0;
        Document::snapshots_t snapshots;
        layered.LoadData(&device, snapshots, nullptr);
    }

    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    QImage preview;
    // The two-plane pass and the plain one read differently: take both.
    format.LoadPlane(&device, plane, profile, meta, (size & 1) ? &preview : nullptr, nullptr);
    return 0;
}
