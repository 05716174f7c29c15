// The ORF reader over hostile files, through the format manager: the summary, thumbnail-size,
// thumbnail, metadata, raw-data and developed-load entry points. Each must answer with a result
// or its own error text and never crash, hang or allocate beyond what the file and the pixel
// limit allow.
//   build/tests/fileformat/raw/OrfHostileTest (writes the seeds into build/fuzz-corpus/FileFormatOrfFuzz)
//   build-fuzz/fuzz/fileformat/FileFormatOrfFuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
//
// Input: an ORF file. Images above kFuzzPixels are only summarised.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <cstdint>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr qint64 kFuzzPixels = qint64(1) << 20;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

FileFormatManager* g_manager = nullptr;
FileFormatBase* g_orf = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    g_manager = new FileFormatManager;
    g_manager->Init(false, false, true, false, false);
    g_manager->SetSilentMode(true);
    for (FileFormatBase* format : g_manager->Formats())
        if (format->FormatId() == 13)
            g_orf = format;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);

    ImageInfoStruct info;
    const bool described = g_orf->GetImageInfo(&device, info);
    g_orf->GetThumbnailSizes(&device);
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    g_orf->LoadMetaInfo(&device, meta);
    if (!described || info.width <= 0 || info.height <= 0 || qint64(info.width) * qint64(info.height) > kFuzzPixels)
        return 0;
    QImage thumbnail;
    g_manager->LoadThumbnail(&device, QStringLiteral("orf"), thumbnail, 1 + unsigned(size % 200), nullptr);
    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    g_orf->LoadRawData(&device, plane, profile, meta, nullptr);
    g_orf->options = int(size & 1);
    g_manager->LoadPlane(&device, QStringLiteral("orf"), plane, meta, (size & 2) ? &thumbnail : nullptr, nullptr);
    return 0;
}
