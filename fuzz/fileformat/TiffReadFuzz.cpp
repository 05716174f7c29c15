// The TIFF reader over hostile files, through the format object (summary, metadata, the image
// with and without its thumbnail, thumbnails, masks) and through the file structure for the
// reduced reads that the format does not make. Each must answer with a result or its own error
// text and never crash, hang or allocate beyond what the file and the reader's pixel limit
// allow.
//   fuzz/fileformat/make_tiff_read_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/TiffReadFuzz -max_total_time=600 -rss_limit_mb=2048 <corpus folder>
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/tiff/FileFormatTiff.h"
#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffReading.h"

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

// Keeps a run quick; the reader's own limit is far larger.
constexpr quint64 kFuzzPixels = quint64(1) << 22;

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
    try {
        TiffFileStruct tiff(&device);
        ImageInfoStruct info;
        if (!tiff.GetImageInfo(info))
            return 0;
        const PContainerNode root;
        if (!tiff.ReadMetaData(root))
            return 0;
        tiff.GetSizesOfImages(root, 3);
        SmartPtr<CMM::cProfile> profile;
        tiff.LoadICCProfile(root, profile);
        tiff.AddStdContainer(root);
        if (quint64(tiff.width) * tiff.height > kFuzzPixels)
            return 0;
        DataStorage::PixelPlane plane, preview;
        if (size & 1)
            tiff.ReadImage(plane, preview, 1 + unsigned(size % 700), nullptr);
        else
            tiff.ReadScaledImage(plane, 1 + unsigned(size % 5), nullptr);
    } catch (const FileFormatError&) {
    }
    {
        // The format object catches at its boundary.
        const FileFormatTiff format;
        ImageInfoStruct info;
        if (format.GetImageInfo(&device, info) && info.width > 0 && info.height > 0
            && quint64(info.width) * quint64(info.height) <= kFuzzPixels) {
            Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
            format.LoadMetaInfo(&device, meta);
            DataStorage::PixelPlane plane;
            FileFormatBase::ProfilePtr profile;
            QImage thumbnail;
            format.LoadPlane(&device, plane, profile, meta, (size & 4) ? &thumbnail : nullptr, nullptr);
        }
    }
    try {
        device.seek(0);
        quint64 largest = 0;
        for (const QSize& s : TiffThumbnailSizes(&device))
            largest = std::max(largest, quint64(s.width()) * quint64(s.height()));
        QImage thumbnail;
        if (largest <= kFuzzPixels)
            TiffLoadThumbnail(&device, thumbnail, 1 + unsigned(size % 300), nullptr);
    } catch (const FileFormatError&) {
    }
    try {
        device.seek(0);
        FileFormatBase::ChannelPtr mask(new DataStorage::DataChannel(Detail::SizeT<int>(16, 16), DataStorage::TypeU8));
        TiffLoadMask(&device, mask);
    } catch (const FileFormatError&) {
    }
    return 0;
}
