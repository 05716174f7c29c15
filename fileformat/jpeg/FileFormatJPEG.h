#pragma once

#include "fileformat/core/FileFormatBase.h"

namespace Nurvo::Document::FileFormat {

// The JPEG format: 8-bit Gray, RGB (YCbCr) and CMYK files through libjpeg, decoded upright by
// the EXIF orientation, with reduced-size DCT decoding for previews and thumbnails, and the
// EXIF, XMP, IPTC, ICC and comment segments read into the metadata tree; written as
// sequential baseline-table files with the metadata and profile segments in front.
class FileFormatJpeg : public FileFormatBase
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "jpg"; }
    const char* FilterText() const override { return "Joint Photographic Experts Group (*.jpg *.jpeg)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(CapSave) | CapProfile | CapExif; }
    unsigned int MaxSaveSide() const override { return 0xFFFF; }
    int FormatId() const override { return 3; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile,
                   shared_ptr<MetaData>& meta, QImage* preview, DataStorage::ProgressData* progress) const override;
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

// The spelling the format list uses.
using FileFormatJPEG = FileFormatJpeg;

} // namespace Nurvo::Document::FileFormat
