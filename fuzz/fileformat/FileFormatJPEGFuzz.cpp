// The JPEG reader over hostile files: every reading entry point of the format, the metadata
// segment parsers and the EXIF thumbnail included, each of which must answer with a result or
// its own error text and never crash, hang or allocate beyond what the file and the reader's
// pixel limit allow.
//   fuzz/fileformat/make_jpeg_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/FileFormatJPEGFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
//
// Input: a JPEG file. Images above kFuzzPixels (main image or EXIF thumbnail) are only
// summarised: the reader accepts up to its own pixel limit, which one input should not spend
// the fuzzer's memory budget on.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/jpeg/FileFormatJPEG.h"

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <cstdint>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr qint64 kFuzzPixels = qint64(1) << 22;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool small(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() <= kFuzzPixels;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const FileFormatJpeg format;

    ImageInfoStruct info;
    if (!format.GetImageInfo(&device, info))
        return 0;
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    format.LoadMetaInfo(&device, meta);
    const QList<QSize> sizes = format.GetThumbnailSizes(&device);
    if (!small(QSize(info.width, info.height)) || sizes.isEmpty())
        return 0;
    // The EXIF thumbnail is decoded at its own full size.
    const bool smallThumbnail = sizes.size() < 2 || small(sizes[1]);

    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    QImage preview;
    format.LoadPlane(&device, plane, profile, meta, smallThumbnail && (size & 1) ? &preview : nullptr, nullptr);
    if (smallThumbnail) {
        QImage thumbnail;
        format.LoadThumbnail(&device, thumbnail, 1 + unsigned(size % 300), nullptr);
    }
    return 0;
}
