#pragma once

#include "fileformat/raw/RawReaderFormat.h"

namespace Nurvo::Document::FileFormat {

// Samsung SRW files: TIFF files recognised by a make beginning "SAMSUNG" and a maker note,
// whose sensor data lie in a sub-directory of the first directory, developed through the
// shared RAW development. Reading only.
class FileFormatSRW final : public RawReaderFormat
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "srw"; }
    const char* FilterText() const override { return "Samsung raw format(*.srw)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    unsigned int MaxSaveSide() const override { return 0xFFFFFFFF; }
    int FormatId() const override { return 17; }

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
