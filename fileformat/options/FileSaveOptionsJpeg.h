#pragma once

#include "datastorage/pixel/Channel.h"
#include "fileformat/core/FileSaveOptionsBase.h"

namespace Nurvo::Document::FileFormat {

// The JPEG writer's quality and libjpeg input colour space; JPEG keeps no transparency. Keys
// "FileOptions/Jpeg/UsedProfile", "UsedExif", "Quality".
class FileSaveOptionsJpeg : public FileSaveOptionsBase
{
public:
    FileSaveOptionsJpeg(const FileFormatBase* format, DataStorage::ColorSpace cs, DataStorage::ChannelType t,
                        BaseCapsFlags caps, LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsJpeg() override;

    void LoadOptions();
    void SaveOptions() const;

    // 0 to 100.
    unsigned int quality = 90;
    // libjpeg's input spaces: 1 grayscale, 2 RGB, 4 CMYK.
    int jpegColorSpace = 2;
};

} // namespace Nurvo::Document::FileFormat
