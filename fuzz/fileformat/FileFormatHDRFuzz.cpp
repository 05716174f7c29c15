// The Radiance reader over hostile files: every reading entry point of the format must answer
// with a result or its own error text and never crash, hang or allocate beyond what the file
// and the reader's pixel limit allow; a save of what was read must succeed.
//   fuzz/fileformat/make_hdr_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/FileFormatHDRFuzz -max_total_time=300 -rss_limit_mb=2048 <corpus folder>
//
// Input: a Radiance picture. Pictures above kFuzzPixels are only summarised.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/hdr/FileFormatHDR.h"

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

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
    const FileFormatHDR format;

    ImageInfoStruct info;
    if (!format.GetImageInfo(&device, info))
        return 0;
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    format.LoadMetaInfo(&device, meta);
    format.GetThumbnailSizes(&device);
    if (qint64(info.width) * qint64(info.height) > kFuzzPixels)
        return 0;

    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    QImage thumbnail;
    // The two-plane pass and the plain one read differently: take both.
    const bool loaded = format.LoadPlane(&device, plane, profile, meta, (size & 1) ? &thumbnail : nullptr, nullptr);
    QImage small;
    format.LoadThumbnail(&device, small, 1 + unsigned(size % 300), nullptr);

    if (loaded && plane.width() <= 0x7FFF && plane.height() <= 0x7FFF) {
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        auto record = format.CreateSaveOptions(DataStorage::ColorSpaceRGB, DataStorage::TypeF32,
                                               Detail::SizeT<int>(plane.size()), CapSave, {});
        record->device = &out;
        record->plane = plane;
        if (!format.Save(record, nullptr))
            std::abort();
    }
    return 0;
}
