// The SRW reader over hostile files, through the format manager: detection, the summary, the
// metadata, preview and linear-data reads, and the full load. Nothing may crash, hang or
// allocate beyond what the file and the reader's pixel limit allow.
//   build/tests/fileformat/raw/SrwHostileTest writes the seeds to build/fuzz-corpus/FileFormatSRWFuzz
//   build-fuzz/fuzz/fileformat/FileFormatSRWFuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
//
// Images above kFuzzPixels are only summarised.
#include "cmm/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/FileFormatManager.h"

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <cstdint>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr qint64 kFuzzPixels = qint64(1) << 20;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

const FileFormatManager* g_manager = nullptr;
const FileFormatBase* g_srw = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    g_manager = new FileFormatManager;
    for (const FileFormatBase* f : g_manager->Formats())
        if (QByteArray(f->DefaultExtension()) == "srw")
            g_srw = f;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    if (!g_srw || !g_srw->CanLoadFile(&device))
        return 0;
    ImageInfoStruct info;
    const bool summarised = g_srw->GetImageInfo(&device, info);
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    g_srw->LoadMetaInfo(&device, meta);
    g_srw->GetThumbnailSizes(&device);
    QImage small;
    g_manager->LoadThumbnail(&device, "srw", small, 1 + unsigned(size % 300), nullptr);
    if (!summarised || qint64(info.width) * qint64(info.height) > kFuzzPixels || info.width <= 0 || info.height <= 0)
        return 0;
    DataStorage::PixelPlane raw;
    FileFormatBase::ProfilePtr profile;
    g_srw->LoadRawData(&device, raw, profile, meta, nullptr);
    DataStorage::PixelPlane plane;
    QImage thumbnail;
    g_manager->LoadPlane(&device, "srw", plane, meta, (size & 1) ? &thumbnail : nullptr, nullptr);
    return 0;
}
