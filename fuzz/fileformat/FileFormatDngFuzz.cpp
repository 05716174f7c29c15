// DNG files over hostile bytes: the tags, the codec choice and the raw image read, then one
// entry point of the format object through the format manager (the developed load with or
// without a thumbnail, the raw data, metadata only, image information, thumbnail sizes, a
// thumbnail), picked by the file's last byte.
//   build-fuzz/fuzz/fileformat/FileFormatDngFuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
//
// The default build's DngKitTest writes seeds of every layout and coding into
// build/fuzz-corpus/FileFormatDngFuzz.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <exception>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

const FileFormatBase* dng(const FileFormatManager& manager)
{
    for (FileFormatBase* format : manager.Formats())
        if (format->FormatId() == 7)
            return format;
    return nullptr;
}

// The structure's own read; false when the image is too large for the whole development to
// run on it at fuzzing speed (the demosaicing of a few megapixels takes minutes under the
// sanitizers).
bool readStructure(QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        DngFileStruct dng(&buffer);
        if (!dng.ReadMetaData(PContainerNode()))
            return true;
        // A small input stands for a small image: the read's own checks bound the rest.
        const quint64 pixels = quint64(dng.Width()) * dng.Height();
        if (pixels > (quint64(1) << 22))
            return false;
        dng.SetCodec();
        DataStorage::PixelPlane plane;
        dng.ReadImage(plane, nullptr);
        return pixels <= (quint64(1) << 18);
    } catch (const FileFormatError&) {
    } catch (const std::exception&) {
    }
    return true;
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
    if (size < 1 || !readStructure(bytes))
        return 0;
    static const FileFormatManager manager;
    const FileFormatBase* format = dng(manager);
    if (!format)
        return 0;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    QImage image;
    ImageInfoStruct info;
    const unsigned entry = data[size - 1];
    switch (entry % 7) {
    case 0: format->LoadPlane(&device, plane, profile, meta, nullptr, nullptr); break;
    case 1: format->LoadPlane(&device, plane, profile, meta, &image, nullptr); break;
    case 2: format->LoadRawData(&device, plane, profile, meta, nullptr); break;
    case 3: format->LoadMetaInfo(&device, meta); break;
    case 4: format->GetImageInfo(&device, info); break;
    case 5: format->GetThumbnailSizes(&device); break;
    default: format->LoadThumbnail(&device, image, 1 + entry, nullptr); break;
    }
    return 0;
}
