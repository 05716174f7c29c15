#pragma once

#include "datastorage/pixel/Channel.h"
#include "fileformat/core/FileSaveOptionsBase.h"

#include <QImage>

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {

struct NurvoSnapshotRecord;
struct NurvoSnapshotData;

// The layered document's record: sample depth, the snapshot records and shared snapshot data
// the layered format's FinalizeSaveOptions fills, the tile codec and the thumbnail. Keys
// "FileOptions/Nurvo/UsedProfile" and "UsedExif"; layers, alpha and the maker's data are
// always kept.
class FileSaveOptionsNurvo : public FileSaveOptionsBase
{
public:
    FileSaveOptionsNurvo(const FileFormatBase* format, DataStorage::ColorSpace cs, DataStorage::ChannelType t,
                         BaseCapsFlags caps, LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsNurvo() override;

    void LoadOptions();
    void SaveOptions() const;

    int colorSpace;
    unsigned short bitsPerSample;
    std::vector<std::shared_ptr<NurvoSnapshotRecord>> snapshots;
    int currentSnapshot = 0;
    std::shared_ptr<NurvoSnapshotData> snapshotData;
    // 0 none, 1 Deflate, 2 Deflate with prediction, 3 lossy.
    int tileCodec = 2;
    bool withThumbnail = true;
    QImage thumbnail;
};

} // namespace Nurvo::Document::FileFormat
