/*
 * Moves 8-bit coverage between a channel and a PNG. Reading goes from the size in the header
 * through the decoder and a format check to a copy by rows, and the caller's channel is assigned
 * only once all of these have passed. Writing stores each coverage value as a palette index, so
 * reading needs no conversion.
 */
#include "app/window/OutlineFile.h"

#include "datastorage/channel/DataChannel.h"
#include "fileformat/core/FormatTypes.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QVector>

namespace Nurvo::OutlineFile {

using DataStorage::DataChannel;
using Detail::RectT;
using Detail::SizeT;

ReadResult read(QIODevice* device, DataChannel& coverage, quint64 pixelLimit)
{
    QImageReader reader(device, "PNG");
    // Only PNG: another format's reader must not get the bytes because of a guessed content.
    reader.setAutoDetectImageFormat(false);
    // The stated size comes from the header alone; a huge one is refused before the decoder
    // allocates for it.
    const QSize stated = reader.size();
    // Both sides are widened before multiplying: 65536 by 65536 is 4294967296 pixels, which does
    // not fit a 32-bit int and could otherwise slip under the limit.
    if (!stated.isValid() || stated.width() < 1 || stated.height() < 1 ||
        quint64(stated.width()) * quint64(stated.height()) > pixelLimit)
        return ReadResult::ReadError;
    QImage image;
    if (!reader.read(&image) || image.width() < 1 || image.height() < 1)
        return ReadResult::ReadError;
    if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Grayscale8)
        return ReadResult::NotGray;

    DataChannel channel(SizeT<int>(image.width(), image.height()), DataStorage::TypeU8);
    // The row stride comes from the image, not from its width, since QImage pads rows to four
    // bytes: an image 5 pixels wide has 8 bytes per line.
    DataStorage::setData(channel, RectT<int>(0, 0, image.width(), image.height()), image.constBits(),
                         unsigned(image.bytesPerLine()));
    coverage = channel;
    return ReadResult::Ok;
}

ReadResult read(const QString& path, DataChannel& coverage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::ReadError;
    return read(&file, coverage, Document::FileFormat::MaxPlanePixels);
}

bool write(const DataChannel& coverage, const QString& path)
{
    if (coverage.type() != DataStorage::TypeU8 || coverage.width() < 1 || coverage.height() < 1)
        return false;
    QImage image(coverage.width(), coverage.height(), QImage::Format_Indexed8);
    if (image.isNull())
        return false;
    // Entry i is the opaque grey i, so coverage 200 is stored as index 200 and also looks like
    // grey level 200 in a viewer.
    QVector<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgba(i, i, i, 255);
    image.setColorTable(ramp);
    DataStorage::getData(coverage, RectT<int>(0, 0, coverage.width(), coverage.height()), image.bits(),
                         unsigned(image.bytesPerLine()));
    return image.save(path, "PNG");
}

} // namespace Nurvo::OutlineFile
