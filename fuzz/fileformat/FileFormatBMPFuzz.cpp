// The BMP reader over hostile files: every reading entry point of the format, each of which
// must answer with a result or its own error text and never crash, hang or allocate beyond
// what the file and the reader's pixel limit allow.
//   fuzz/fileformat/make_bmp_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/FileFormatBMPFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
//
// Input: a BMP file. Images above kFuzzPixels are only summarised: the reader accepts up to
// its own pixel limit, which one input should not spend the fuzzer's memory budget on.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/bmp/FileFormatBMP.h"

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <cstdint>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr qint64 kFuzzPixels = qint64(1) << 22;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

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
    const FileFormatBMP format;

    ImageInfoStruct info;
    if (!format.GetImageInfo(&device, info))
        return 0;
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    format.LoadMetaInfo(&device, meta);
    format.GetThumbnailSizes(&device);
    if (qint64(info.width) * qint64(info.height) > kFuzzPixels || info.width <= 0 || info.height <= 0)
        return 0;

    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    QImage thumbnail;
    // The two-plane pass and the plain one read differently: take both.
    format.LoadPlane(&device, plane, profile, meta, (size & 1) ? &thumbnail : nullptr, nullptr);
    QImage small;
    format.LoadThumbnail(&device, small, 1 + unsigned(size % 300), nullptr);
    return 0;
}
