#pragma once

#include "FileFormatBase.h"

namespace Nurvo::Document::FileFormat {

// The constant answers of a format: what the registry and the file dialogs read.
struct FormatConstants
{
    const char* extension;
    const char* filterText;
    int caps; // eBaseCaps
    unsigned int maxSaveSide;
    int id;
};

// A format whose reader and writer this build does not contain. It holds its place in the
// registry with its real constants, so extensions, filters and numbers stay as users and
// stored settings know them, but it reads nothing: every reading entry point fails with
// "Bad File Format", which lets the format manager go on to the next format, and Save fails.
class RefusingFormat : public FileFormatBase
{
public:
    explicit RefusingFormat(const FormatConstants& constants) : constants_(constants) {}

    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return constants_.extension; }
    const char* FilterText() const override { return constants_.filterText; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(constants_.caps); }
    unsigned int MaxSaveSide() const override { return constants_.maxSaveSide; }
    int FormatId() const override { return constants_.id; }

    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile,
                   shared_ptr<MetaData>& meta, QImage* thumbnail, DataStorage::ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    QList<QSize> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned int size,
                       DataStorage::ProgressData* progress) const override;
    bool LoadRawData(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile,
                     shared_ptr<MetaData>& meta, DataStorage::ProgressData* progress) const override;

    SaveOptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                           const Detail::SizeT<int>& size, BaseCapsFlags caps,
                                           LostFeaturesFlags lost) const override;
    SaveOptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                     const Detail::SizeT<int>& size, BaseCapsFlags caps,
                                     LostFeaturesFlags lost) const override;
    bool Save(const SaveOptionsPtr& record, DataStorage::ProgressData* progress) const override;

private:
    bool refuse() const;

    FormatConstants constants_;
};

// The formats that hold their places this way; ARW, NEF and NRW files are not read.
class FileFormatCRW final : public RefusingFormat { public: FileFormatCRW(); };
class FileFormatNef final : public RefusingFormat { public: FileFormatNef(); };
class FileFormatArw final : public RefusingFormat { public: FileFormatArw(); };
class FileFormatKdc final : public RefusingFormat { public: FileFormatKdc(); };
class FileFormatMos final : public RefusingFormat { public: FileFormatMos(); };

} // namespace Nurvo::Document::FileFormat
