/*
 * Serves the JPEG previews held under IFD1 and IFD2 of the TMP container, which must have been
 * filled by a metadata read first.
 */
#include "fileformat/raw/pef/PefFileStruct.h"

#include "fileformat/raw/RawPreviews.h"

namespace Nurvo::Document::FileFormat {

bool PefFileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& out, unsigned side,
                                  DataStorage::ProgressData* progress)
{
    // IFD2 is tried only when decoding IFD1 returns false.
    return RawPreviews::Decode(RawPreviews::Bytes(root, "/TMP/IFD1"), out, side, true, orientation, progress)
           || RawPreviews::Decode(RawPreviews::Bytes(root, "/TMP/IFD2"), out, side, false, orientation, progress);
}

QList<QSize> PefFileStruct::GetSizesOfImages(PContainerNode root)
{
    QList<QSize> sizes;
    for (const char* path : {"/TMP/IFD2", "/TMP/IFD1"}) {
        const QSize size = RawPreviews::SizeOf(RawPreviews::Bytes(root, path));
        // A directory that yields no valid size is left out of the list.
        if (size.isValid())
            sizes.append(size);
    }
    return sizes;
}

} // namespace Nurvo::Document::FileFormat
