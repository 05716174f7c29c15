// DNG previews over hostile bytes: the format's preview sizes and its thumbnail, an embedded
// image or the reduced raw read developed. Nothing may crash, hang or allocate beyond the
// readers' limits.
//   build/tests/fileformat/raw/DngReducedReadTest (writes build/fuzz-corpus/DngThumbnailFuzz)
//   build-fuzz/fuzz/fileformat/DngThumbnailFuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
//
// Active areas above kFuzzPixels only give their sizes, as in the other format targets.
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/raw/dng/DngFileStruct.h"
#include "fileformat/raw/dng/FileFormatDng.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <exception>

using namespace Nurvo::Document::FileFormat;

namespace {

constexpr quint64 kFuzzPixels = quint64(1) << 22;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Whether the file's active area is small enough to be read.
bool smallEnough(QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        DngFileStruct dng(&buffer);
        return dng.ReadMetaData(PContainerNode()) && quint64(dng.Width()) * dng.Height() <= kFuzzPixels;
    } catch (const FileFormatError&) {
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const FileFormatDng format;
    {
        QBuffer device(&bytes);
        (void)format.GetThumbnailSizes(&device);
    }
    if (!smallEnough(bytes))
        return 0;
    for (unsigned side : {8u, 256u}) {
        QBuffer device(&bytes);
        QImage image;
        (void)format.LoadThumbnail(&device, image, side, nullptr);
    }
    return 0;
}
