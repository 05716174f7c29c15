// Fuji RAF files through the format manager: the input is the file, known by the extension
// "raf", read by every entry point of the format (the developed load with the raw plane kept,
// the summary, sizes, thumbnail and raw data). Nothing may crash, hang or allocate beyond what
// the file or the pixel limit justifies. The loads and the thumbnail run only on images within
// the RAW targets' cap (RawFormatFuzz.h).
//   tests/fileformat/raw/RafKitTest seeds <build>/fuzz-corpus/FileFormatRafFuzz with kit files
//   build-fuzz/fuzz/fileformat/FileFormatRafFuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
#include "RawFormatFuzz.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/raw/raf/FileFormatRaf.h"

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <memory>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FileFormatManager manager;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatRaf format;
    format.options = 1;
    const auto device = [&bytes]() {
        auto d = std::make_unique<QBuffer>(&bytes);
        d->open(QIODevice::ReadOnly);
        return d;
    };
    const bool small = RawFuzz::WithinCap(format, device().get());
    if (small) {
        DataStorage::PixelPlane plane;
        Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
        QImage thumbnail;
        manager.LoadPlane(device().get(), QStringLiteral("raf"), plane, meta, &thumbnail, nullptr);
    }
    {
        Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
        format.LoadMetaInfo(device().get(), meta);
        format.GetThumbnailSizes(device().get());
        if (!small)
            return 0;
        QImage image;
        format.LoadThumbnail(device().get(), image, 160, nullptr);
        DataStorage::PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        format.LoadRawData(device().get(), plane, profile, meta, nullptr);
    }
    return 0;
}
