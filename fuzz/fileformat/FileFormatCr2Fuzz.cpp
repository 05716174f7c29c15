// The CR2 reader over hostile files through the format manager: the first byte picks the
// entry (full load with or without a thumbnail, metadata only, image information, thumbnail
// sizes, a thumbnail), the rest is the file. Nothing may crash, hang or allocate beyond what
// the file or the pixel limit justifies. The loads and the thumbnail run only on images within
// the RAW targets' cap (RawFormatFuzz.h).
//   build/tests/fileformat/raw/Cr2HostileTest (writes build/fuzz-corpus/FileFormatCr2Fuzz)
//   build-fuzz/fuzz/fileformat/FileFormatCr2Fuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
#include "RawFormatFuzz.h"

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

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

FileFormatBase* cr2(const FileFormatManager& manager)
{
    for (FileFormatBase* format : manager.Formats())
        if (format->FormatId() == 10)
            return format;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const FileFormatManager manager;
    const FileFormatBase* format = cr2(manager);
    if (!format)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    QImage image;
    ImageInfoStruct info;
    const unsigned entry = data[0] % 6;
    if ((entry <= 1 || entry == 5) && !RawFuzz::WithinCap(*format, &device))
        return 0;
    switch (entry) {
    case 0: format->LoadPlane(&device, plane, profile, meta, nullptr, nullptr); break;
    case 1: format->LoadPlane(&device, plane, profile, meta, &image, nullptr); break;
    case 2: format->LoadMetaInfo(&device, meta); break;
    case 3: format->GetImageInfo(&device, info); break;
    case 4: format->GetThumbnailSizes(&device); break;
    default: format->LoadThumbnail(&device, image, 1 + unsigned(data[0]), nullptr); break;
    }
    return 0;
}
