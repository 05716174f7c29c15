#pragma once

#include "fileformat/core/FileFormatBase.h"

namespace Nurvo::Document::FileFormat {

namespace RawTiff {
struct ReadImageStep;
} // namespace RawTiff

// What the camera RAW formats share: they only read, and several entry points are the same
// steps over each format's own file structure. The step templates are defined in
// fileformat/raw/RawTiffCommon_p.h, which only the readers include.
class RawReaderFormat : public FileFormatBase
{
public:
    SaveOptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                           const Nurvo::Detail::SizeT<int>& size, BaseCapsFlags caps,
                                           LostFeaturesFlags lost) const override;
    SaveOptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                     const Nurvo::Detail::SizeT<int>& size, BaseCapsFlags caps,
                                     LostFeaturesFlags lost) const override;
    bool Save(const SaveOptionsPtr& record, DataStorage::ProgressData* progress) const override;

protected:
    // The end of a developed load whose sensor data were `complete` or not: the warning that
    // the image is only the part of a damaged file that could be read, or none.
    void NoteDamage(bool complete) const;
    // Guarded(method, log): the signature, then (when `ready`) a `Struct` over the device and its
    // metadata tree, handed to `body(structure, root)`; false when either step fails. With
    // `explain` (the loads, whose refusal the user reads), directories that cannot be read fail
    // with "Damaged file!" rather than leaving the last error as it was.
    template <class Struct, class Body>
    bool WithMetaData(const char* method, bool log, QIODevice* device, Body&& body, bool ready = true,
                      bool explain = false) const;
    // GetImageInfo: the structure's own summary after the signature.
    template <class Struct>
    bool StructImageInfo(QIODevice* device, ImageInfoStruct& info) const;
    // GetThumbnailSizes: the sizes the metadata list; none when reading fails.
    template <class Struct>
    QList<QSize> StructThumbnailSizes(QIODevice* device) const;
    // LoadThumbnail: the structure's preview of `size` as an image.
    template <class Struct>
    bool StructThumbnail(QIODevice* device, QImage& image, unsigned int size,
                         DataStorage::ProgressData* progress) const;
    // LoadRawData of the TIFF-based readers: the linear sensor data that `read(structure, plane,
    // progress)` reads (the structure's ReadImage by default), and the records of a load with
    // `format` as the file hint.
    template <class Struct, class Read = RawTiff::ReadImageStep>
    bool StructRawData(QIODevice* device, DataStorage::PixelPlane& plane, shared_ptr<MetaData>& meta,
                       DataStorage::ProgressData* progress, const QString& format, Read&& read = Read()) const;
    // LoadMetaInfo of the TIFF-based readers: the records of a load, the sides exchanged for
    // orientations 5 to 8 as the image is shown, with `format` as the file hint.
    template <class Struct>
    bool StructMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta, const QString& format) const;
};

} // namespace Nurvo::Document::FileFormat
