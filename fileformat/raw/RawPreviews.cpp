/*
 * Fetches embedded JPEG previews from a metadata tree and decodes or measures them, choosing how
 * far to reduce from the size asked for. Decode reads the header first, as the reduction depends
 * on the stored sides. Exceptions from the JPEG reader end here as false or an invalid size.
 */
#include "fileformat/raw/RawPreviews.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/jpeg/JpegFileStruct.h"

#include <QBuffer>

#include <algorithm>

namespace Nurvo::Document::FileFormat::RawPreviews {

QByteArray Bytes(const PContainerNode& root, const char* path)
{
    const PContainerNode dir = root.FindContainer(path);
    if (dir.IsEmpty())
        return {};
    const PDataNode node = dir.GetDataNode(QByteArrayLiteral("JPEGInterchangeFormatArray"));
    return node.IsEmpty() ? QByteArray() : node.GetValue(0).toByteArray();
}

unsigned Reduction(unsigned w, unsigned h, unsigned side)
{
    // Tried from the strongest down: 6000 x 4000 for a side of 1000 gives only 750 at 8 but 1500
    // at 4, so 4.
    for (unsigned n : {8u, 4u, 2u})
        if (w / n >= side || h / n >= side)
            return n;
    return 1;
}

unsigned CellStep(unsigned longer, unsigned side)
{
    unsigned step = 1;
    // Tests the doubled step before taking it: 3000 cells for a side of 700 pass at 1500 and 750,
    // fail at 375, and give 4. A side of 0 would pass until the divisor wrapped to zero.
    while (side > 0 && longer / (2 * step) >= side)
        step *= 2;
    return step;
}

bool Decode(QByteArray bytes, DataStorage::PixelPlane& out, unsigned side, bool mustFit, unsigned orientation,
            DataStorage::ProgressData* progress)
{
    if (bytes.isEmpty())
        return false;
    try {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&device, true);
        jpeg.ReadHeader(true, false);
        const unsigned w = jpeg.Width(), h = jpeg.Height();
        // Tested before decoding, so a preview that is too small leaves the output plane
        // untouched.
        if (mustFit && std::max(w, h) < side)
            return false;
        jpeg.ReadScaledImage(out, Reduction(w, h, side), false, orientation, progress);
        return true;
    } catch (...) {
        return false;
    }
}

QSize SizeOf(QByteArray bytes)
{
    if (bytes.isEmpty())
        return {};
    try {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&device, true);
        // A header without a frame tells no size.
        if (jpeg.ReadHeader(false, false) == 1 && jpeg.Width() > 0 && jpeg.Height() > 0)
            return QSize(int(jpeg.Width()), int(jpeg.Height()));
    } catch (...) {
        // A preview whose header cannot be read has no size.
    }
    return {};
}

} // namespace Nurvo::Document::FileFormat::RawPreviews
