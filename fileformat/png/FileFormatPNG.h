#pragma once

#include "fileformat/core/FileFormatBase.h"

namespace Nurvo::Document::FileFormat {

// Portable Network Graphics: reads every colour type, bit depth and interlacing with its colour
// profile, transparency, background and resolution into Gray + Alpha or RGB + Alpha planes of 8
// or 16 bits; writes grey and RGB planes, with or without alpha, at 8 or 16 bits.
class FileFormatPNG : public FileFormatBase
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "png"; }
    const char* FilterText() const override { return "Portable Network Graphics (*.png)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapSave | CapAlpha | CapProfile; }
    int FormatId() const override { return 2; }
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
