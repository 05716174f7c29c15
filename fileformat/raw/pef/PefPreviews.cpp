#include "fileformat/raw/pef/PefFileStruct.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/jpeg/JpegFileStruct.h"

#include <QBuffer>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The JPEG bytes of a preview directory; empty when it has none.
QByteArray previewBytes(const PContainerNode& root, const char* path)
{
    const PContainerNode dir = root.FindContainer(path);
    if (dir.IsEmpty())
        return {};
    const PDataNode node = dir.GetDataNode(QByteArrayLiteral("JPEGInterchangeFormatArray"));
    return node.IsEmpty() ? QByteArray() : node.GetValue(0).toByteArray();
}

// Decodes a preview at the largest DCT reduction that keeps a side of at least `side`; with
// `mustFit`, a preview smaller than `side` is not used. Any failure only fails this preview.
bool decodePreview(QByteArray bytes, PixelPlane& out, unsigned side, bool mustFit, unsigned orientation,
                   ProgressData* progress)
{
    if (bytes.isEmpty())
        return false;
    try {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&device, true);
        jpeg.ReadHeader(true, false);
        const unsigned w = jpeg.Width(), h = jpeg.Height();
        if (mustFit && std::max(w, h) < side)
            return false;
        unsigned scale = 1;
        for (unsigned n : {8u, 4u, 2u})
            if (w / n >= side || h / n >= side) {
                scale = n;
                break;
            }
        jpeg.ReadScaledImage(out, scale, false, orientation, progress);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool PefFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& out, unsigned side, ProgressData* progress)
{
    return decodePreview(previewBytes(root, "/TMP/IFD1"), out, side, true, orientation, progress)
           || decodePreview(previewBytes(root, "/TMP/IFD2"), out, side, false, orientation, progress);
}

QList<QSize> PefFileStruct::GetSizesOfImages(PContainerNode root)
{
    QList<QSize> sizes;
    for (const char* path : {"/TMP/IFD2", "/TMP/IFD1"}) {
        QByteArray bytes = previewBytes(root, path);
        if (bytes.isEmpty())
            continue;
        try {
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            JpegFileStruct jpeg(&device, true);
            // A header without a frame tells no size.
            if (jpeg.ReadHeader(false, false) == 1 && jpeg.Width() > 0 && jpeg.Height() > 0)
                sizes.append(QSize(int(jpeg.Width()), int(jpeg.Height())));
        } catch (...) {
            // A preview whose header cannot be read is left out.
        }
    }
    return sizes;
}

} // namespace Nurvo::Document::FileFormat
