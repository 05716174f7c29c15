#pragma once

#include "fileformat/core/FileFormatBase.h"

namespace Nurvo::Document::FileFormat {

// Layered Photoshop documents (file version 1). Either object reads both versions: the file's
// header decides the width of its lengths. Saving writes the layer records, resources, a JPEG
// thumbnail and the merged image.
class FileFormatPSD : public FileFormatBase
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "psd"; }
    const char* FilterText() const override { return "Photoshop Format (*.psd)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(0x2F); }
    unsigned int MaxSaveSide() const override { return 30000; }
    int FormatId() const override { return 5; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                   QImage* preview, DataStorage::ProgressData* progress) const override;
    // The layered document: the records' layers and groups, or one "Background" layer made from
    // the merged image when the file has none. Bit 2 of `options` keeps shape layers editable.
    bool LoadData(QIODevice* device, snapshots_t& snapshots, DataStorage::ProgressData* progress) const override;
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
    // Maker-specific data is whatever metadata the file has no resource for.
    void CollectFeatures(const DataStorage::PixelPlane& plane, const ProfilePtr& profile,
                         const shared_ptr<MetaData>& meta, BaseCapsFlags& caps, LostFeaturesFlags& lost) const override;
    using FileFormatBase::CollectFeatures;
    // With layers or alpha kept, the snapshot's layer tree as records.
    void FinalizeSaveOptions(SaveOptionsPtr& record, const snapshots_t& snapshots,
                             const DataStorage::PixelPlane& plane) const override;
    // With alpha kept, the plane as one record.
    void FinalizeSaveOptions(SaveOptionsPtr& record, const DataStorage::PixelPlane& plane, const ProfilePtr& profile,
                             const shared_ptr<MetaData>& meta) const override;
    // Refuses, before writing anything, depths other than 8, 16 and 32 and more records than
    // the file's 16-bit count holds; a colour space other than Gray, RGB, CMYK or Lab gives false.
    bool Save(const SaveOptionsPtr& record, DataStorage::ProgressData* progress) const override;

protected:
    // The file version its save options carry.
    virtual unsigned short Version() const { return 1; }
};

// The large-document variant (file version 2, 8-byte section lengths, sides up to 300000).
class FileFormatPSB : public FileFormatPSD
{
public:
    const char* DefaultExtension() const override { return "psb"; }
    const char* FilterText() const override { return "Large Document Photoshop Format (*.psb)"; }
    unsigned int MaxSaveSide() const override { return 300000; }
    int FormatId() const override { return 19; }

protected:
    unsigned short Version() const override { return 2; }
};

} // namespace Nurvo::Document::FileFormat
