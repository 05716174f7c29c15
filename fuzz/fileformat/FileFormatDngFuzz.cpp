// DNG files over hostile bytes: the tags, the codec choice and the raw image read.
//   build-fuzz/fuzz/fileformat/FileFormatDngFuzz -max_total_time=600 -rss_limit_mb=1024 <corpus folder>
//
// The default build's DngKitTest writes seeds of every layout and coding into
// build/fuzz-corpus/FileFormatDngFuzz.
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/ContainerNode.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <exception>

using namespace Nurvo::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        DngFileStruct dng(&buffer);
        if (!dng.ReadMetaData(PContainerNode()))
            return 0;
        // A small input stands for a small image: the read's own checks bound the rest.
        if (quint64(dng.Width()) * dng.Height() > (quint64(1) << 22))
            return 0;
        dng.SetCodec();
        Nurvo::DataStorage::PixelPlane plane;
        dng.ReadImage(plane, nullptr);
    } catch (const FileFormatError&) {
    } catch (const std::exception&) {
    }
    return 0;
}
