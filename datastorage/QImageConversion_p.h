#pragma once

#include "datastorage/PixelFormat.h"

#include <QImage>
#include <QVector>

// Shared by the plane and pyramid bridges to QImage.
namespace Nurvo::DataStorage::QImageDetail {

// An image in one of the two layouts the store reads, with that layout.
struct ReadableImage
{
    QImage image;
    PixelFormat format;
};

// 32-bit images as they are (qrgbaFormat); an all-grey Indexed8 image as one 8-bit Gray
// position, its indices replaced by the grey of their table entry where the table is not the
// identity (indices past a short table read as black, as Qt shows them); everything else
// converted to Format_ARGB32 or Format_RGB32. The caller's image is never changed.
ReadableImage readableImage(const QImage& image);

// A new image, or a null one (after a critical line naming `who`) when its pixels would pass
// 2 GiB (the most a QImage could hold under Qt 4, where 5.15 would try to allocate it), or Qt cannot
// allocate them.
QImage newImage(int width, int height, QImage::Format format, const char* who);

// Entry i is the opaque grey (i, i, i).
QVector<QRgb> greyRamp();

} // namespace Nurvo::DataStorage::QImageDetail
