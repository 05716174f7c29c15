#pragma once

#include "fileformat/core/FileFormatBase.h"

namespace Nurvo::Document::FileFormat {

// Tagged Image File Format: reads the main image of a TIFF file (1- to 8-bit samples, strips or
// tiles, every compression the codecs know) with its profile, metadata directories, thumbnail
// and transparency mask; writes one flattened Gray, RGB, CMYK or Lab image of 8-bit, 16-bit or
// float samples, with alpha, profile, metadata and a thumbnail. Each call builds its own
// TiffFileStruct over the device; the object keeps only the last error.
class FileFormatTiff : public FileFormatBase
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "tif"; }
    const char* FilterText() const override { return "Tagged Image File Format (*.tif *.tiff)"; }
    // A readable, seekable device with a TIFF header; a file's name must end in "tif" or "tiff".
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapSave | CapAlpha | CapProfile | CapExif; }
    int FormatId() const override { return 4; }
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
    bool LoadMask(QIODevice* device, ChannelPtr& mask) const override;

    SaveOptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                           const Detail::SizeT<int>& size, BaseCapsFlags caps,
                                           LostFeaturesFlags lost) const override;
    SaveOptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                     const Detail::SizeT<int>& size, BaseCapsFlags caps,
                                     LostFeaturesFlags lost) const override;
    bool Save(const SaveOptionsPtr& record, DataStorage::ProgressData* progress) const override;

private:
    // Guarded(method, false, body) after CanLoadFile; a refusal leaves the last error as it was.
    bool GuardedKeepingRefusal(const char* method, QIODevice* device, const std::function<bool()>& body) const;
};

} // namespace Nurvo::Document::FileFormat
