// The PNG reader over hostile files: every reading entry point of the format, each of which
// must answer with a result or its own error text and never crash, hang or allocate beyond
// what the file and the reader's pixel limit allow.
//   fuzz/fileformat/make_png_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/FileFormatPNGFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
//
// Input: a PNG file. Chunk checksums stop almost every mutation at the first chunk it touches,
// so for half of the inputs the target puts the right CRC into every chunk first, letting the
// mutations reach the chunk readers, the filters and the pixel transfer.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/png/FileFormatPNG.h"
#include "fileformat/png/PngFileStruct.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <QtGlobal>

#include <cstdint>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr qint64 kFuzzPixels = qint64(1) << 22;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void repairChecksums(QByteArray& file)
{
    qint64 at = 8;
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        if (length > quint64(file.size() - at - 12))
            break;
        const auto* body = reinterpret_cast<const unsigned char*>(file.constData() + at + 4);
        qToBigEndian(PngCrc(0, body, std::size_t(length) + 4), file.data() + at + 8 + length);
        at += 12 + qint64(length);
    }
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
    if (size & 2)
        repairChecksums(bytes);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const FileFormatPNG format;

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
