#pragma once

// The reading behind the TIFF format object's thumbnail, thumbnail-size and mask slots. Each
// call builds its own TiffFileStruct over the device. The format object runs CanLoadFile first
// (a refused device gives an empty list or false and leaves the last error alone) and catches
// at its boundary: these functions throw FileFormatError from the decoders.

#include "fileformat/core/FileFormatBase.h"

#include <QList>
#include <QSize>

class QIODevice;
class QImage;

namespace Nurvo::Document::FileFormat {

// The sizes of the full-size and reduced images, largest first; empty when the directories
// cannot be read.
QList<QSize> TiffThumbnailSizes(QIODevice* device);
// The smallest embedded image whose longer side reaches `size` (else the largest) as a QImage
// whose longer side is at most `size`; false when the directories cannot be read or nothing
// decodes.
bool TiffLoadThumbnail(QIODevice* device, QImage& image, unsigned int size, DataStorage::ProgressData* progress);
// The first transparency-mask directory (photometric 4) of exactly the mask channel's size,
// swapped into `mask`; false when there is none.
bool TiffLoadMask(QIODevice* device, FileFormatBase::ChannelPtr& mask);

} // namespace Nurvo::Document::FileFormat
