#pragma once

#include "fileformat/core/FileFormatBase.h"

namespace Nurvo::Document::FileFormat {

// The Windows bitmap format: reads uncompressed 1-, 4-, 8-, 16-, 24- and 32-bit files, RLE8
// and RLE4, 16- and 32-bit bit fields, both row orders, core, 40-, 108- and 124-byte headers
// and the v5 colour profile; every file becomes an 8-bit Gray + Alpha or RGB + Alpha plane.
// Writes 8-bit grey (optionally RLE8), 24-bit and 32-bit files with a 40-byte header.
class FileFormatBMP : public FileFormatBase
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "bmp"; }
    const char* FilterText() const override { return "Windows Bitmap (*.bmp)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapSave | CapAlpha; }
    unsigned int MaxSaveSide() const override { return 0x7FFFFFFF; }
    int FormatId() const override { return 1; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile,
                   shared_ptr<MetaData>& meta, QImage* thumbnail, DataStorage::ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    QList<QSize> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned int size,
                       DataStorage::ProgressData* progress) const override;

    SaveOptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                           const Detail::SizeT<int>& size, BaseCapsFlags caps,
                                           LostFeaturesFlags lost) const override;
    SaveOptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                     const Detail::SizeT<int>& size, BaseCapsFlags caps,
                                     LostFeaturesFlags lost) const override;
    bool Save(const SaveOptionsPtr& record, DataStorage::ProgressData* progress) const override;
};

} // namespace Nurvo::Document::FileFormat
