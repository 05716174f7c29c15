#pragma once

#include "fileformat/raw/RawReaderFormat.h"

namespace Nurvo::Document::FileFormat {

// Pentax PEF files: TIFF files whose first directory holds the sensor data, recognised by a
// model beginning "PENTAX" and a maker note, developed through the shared RAW development.
// Reading only.
class FileFormatPef final : public RawReaderFormat
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "pef"; }
    const char* FilterText() const override { return "Pentax raw format(*.pef)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    unsigned int MaxSaveSide() const override { return 0xFFFFFFFF; }
    int FormatId() const override { return 14; }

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
