#pragma once

#include "fileformat/raw/RawReaderFormat.h"

namespace Nurvo::Document::FileFormat {

// Canon CR2 camera RAW files, read only: a full load develops the sensor data to 16-bit sRGB
// through the shared RAW development; the lighter entry points read the directories only.
// With bit 0 of `options` set a full load keeps the linear ProPhoto plane as "rawData".
class FileFormatCr2 final : public RawReaderFormat
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "cr2"; }
    const char* FilterText() const override { return "Canon raw format(*.cr2)"; }
    // A little-endian TIFF header with "CR", 2, 0 at byte 8.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(CapExif); }
    int FormatId() const override { return 10; }

    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile,
                   shared_ptr<MetaData>& meta, QImage* thumbnail, DataStorage::ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    QList<QSize> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned int size,
                       DataStorage::ProgressData* progress) const override;
    bool LoadRawData(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile,
                     shared_ptr<MetaData>& meta, DataStorage::ProgressData* progress) const override;
};

} // namespace Nurvo::Document::FileFormat
