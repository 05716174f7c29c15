#pragma once

#include "fileformat/core/FileFormatBase.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

// In the format namespace, so that the interface reads as the formats write it.
namespace Nurvo::Document::FileFormat {

class FileFormatManager;

// A format of scripted files ("*.thumbtest") for the thumbnail provider's tests. A file is text:
//   THUMBTEST
//   sizes 64x48 160x120 512x384   the thumbnail sizes it announces, in this order
//   offset 2                      loaded thumbnails come this many pixels longer than asked
//   block                         a load waits until it is cancelled or the gate opens
//   blocksizes                    reading the sizes waits until the gate opens
// Loaded thumbnails are opaque, 4:3 or 3:4 as the first announced size. Every load is logged.
class ThumbnailTestFormat : public FileFormatBase
{
public:
    struct Load
    {
        QString path; // file name only
        unsigned int size;
        bool canceled;
    };

    int Reserved() const override { return 0; }
    const char* DefaultExtension() const override { return "thumbtest"; }
    const char* FilterText() const override { return "Thumbnail test (*.thumbtest)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return {}; }
    int FormatId() const override { return 91; }
    bool LoadPlane(QIODevice*, DataStorage::PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&,
                   QImage*, DataStorage::ProgressData*) const override;
    bool LoadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const override { return false; }
    QList<QSize> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned int size,
                       DataStorage::ProgressData* progress) const override;
    SaveOptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType, const Detail::SizeT<int>&,
                                           BaseCapsFlags, LostFeaturesFlags) const override;
    SaveOptionsPtr CreateSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType, const Detail::SizeT<int>&,
                                     BaseCapsFlags, LostFeaturesFlags) const override;
    bool Save(const SaveOptionsPtr&, DataStorage::ProgressData*) const override { return false; }

    // Adds a new format object to a manager's registry (which owns it) and returns it.
    static ThumbnailTestFormat* registerIn(FileFormatManager& manager);
    // Writes a scripted file.
    static QString write(const QString& folder, const QString& name, const QStringList& lines);

    std::vector<Load> loads() const;
    // Finished loads and size reads so far; the reads and loads that wait have begun.
    int loadCount() const;
    int sizeReads() const { return sizeReads_; }
    int waiting() const { return waiting_; }
    void openGate() { gate_ = true; }

private:
    mutable std::mutex mutex_;
    mutable std::vector<Load> loads_;
    mutable std::atomic<int> sizeReads_{0};
    mutable std::atomic<int> waiting_{0};
    std::atomic<bool> gate_{false};
};

} // namespace Nurvo::Document::FileFormat
