/*
 * Presents the layered document to the format framework as a set of const operations, so the
 * object itself keeps no state between calls. A load can ask for the whole snapshot history, or
 * just for one plane, the metadata, the image facts or a thumbnail. Saving runs in steps: a save
 * options record is created for a colour space, channel type, size and feature flags, a
 * FinalizeSaveOptions overload receives the content for it, and Save is then called with the
 * record.
 */
#pragma once

#include "fileformat/core/FileFormatBase.h"

namespace Nurvo::Document::FileFormat {

// The layered document: every snapshot of a history with its layers, selections, metadata and
// profile, the flattened image and a thumbnail, each distinct tile stored once. Loads hand their
// results to the caller only when the whole read succeeded.
class FileFormatNurvo : public FileFormatBase
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "nurvo"; }
    const char* FilterText() const override { return "NURVO Document (*.nurvo)"; }
    bool CanLoadFile(QIODevice* device) const override;
    // Bits 0 to 30 are all set and the sign bit stays clear, so a test for a capability in that
    // range finds it present.
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(0x7FFFFFFF); }
    int FormatId() const override { return 0; }

    bool LoadData(QIODevice* device, snapshots_t& snapshots, DataStorage::ProgressData* progress) const override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                   QImage* thumbnail, DataStorage::ProgressData* progress) const override;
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
    using FileFormatBase::CollectFeatures;
    // For a layered save: the snapshots are passed along with the plane.
    void FinalizeSaveOptions(SaveOptionsPtr& record, const snapshots_t& snapshots,
                             const DataStorage::PixelPlane& plane) const override;
    // For a save without snapshots: profile and metadata come as arguments of their own.
    void FinalizeSaveOptions(SaveOptionsPtr& record, const DataStorage::PixelPlane& plane, const ProfilePtr& profile,
                             const shared_ptr<MetaData>& meta) const override;
    // Takes neither a device nor content, so what is to be written must have been put into the
    // record beforehand.
    bool Save(const SaveOptionsPtr& record, DataStorage::ProgressData* progress) const override;
};

} // namespace Nurvo::Document::FileFormat
