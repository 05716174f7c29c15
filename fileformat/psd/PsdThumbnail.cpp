#include "fileformat/psd/PsdFileStruct.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/jpeg/JpegFileStruct.h"

#include <QBuffer>

#include <algorithm>

namespace Nurvo::Document::FileFormat {

bool PsdFileStruct::LoadThumbnail(DataStorage::PixelPlane& plane, unsigned size, DataStorage::ProgressData* progress)
{
    if (thumbnailData.isEmpty())
        return false;
    // The format word is not consulted: the bytes are decoded as JPEG, and anything else fails.
    try {
        QByteArray bytes = thumbnailData;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&buffer, true);
        jpeg.ReadHeader(true, false);
        if (std::max(jpeg.Width(), jpeg.Height()) < size)
            return false;
        jpeg.ReadScaledImage(plane, 1, false, 1, progress);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Nurvo::Document::FileFormat
