/*
 * Declares the ORF entry among the raw readers, to be used through its base class. The constant
 * answers, such as the extension, the filter text and the format id, need no file at hand. The
 * other overrides are const, take the device to read from, and hand their results back through
 * reference parameters or the return value, so what one call learns about a file has to travel
 * through its arguments.
 */
#pragma once

#include "fileformat/raw/RawReaderFormat.h"

namespace Nurvo::Document::FileFormat {

// Olympus ORF camera raw files: read and developed, never written.
class FileFormatOrf final : public RawReaderFormat
{
public:
    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "orf"; }
    const char* FilterText() const override { return "Olympus raw format(*.orf)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(0x08); }
    int FormatId() const override { return 13; }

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
