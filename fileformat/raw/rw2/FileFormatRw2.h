#pragma once

#include "fileformat/raw/RawReaderFormat.h"

namespace Nurvo::Document::FileFormat {

// Panasonic RW2 files, also named ".raw": TIFF-structured files whose version word is 0x55,
// recognised by their first four bytes alone, developed through the shared RAW development.
// Reading only.
class FileFormatRw2 final : public RawReaderFormat
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "rw2"; }
    const char* FilterText() const override { return "Panasonic raw format(*.rw2 *.raw)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(0x08); }
    unsigned int MaxSaveSide() const override { return 0xFFFFFFFF; }
    int FormatId() const override { return 16; }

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
