#pragma once

#include "datastorage/pixel/Channel.h"
#include "fileformat/core/FileSaveOptionsBase.h"

namespace Nurvo::Document::FileFormat {

// The PNG writer's choices. Keys "FileOptions/PNG/UsedAlpha", "UsedProfile", "Interlaced",
// "Resolution", "Compression".
class FileSaveOptionsPNG : public FileSaveOptionsBase
{
public:
    FileSaveOptionsPNG(const FileFormatBase* format, DataStorage::ColorSpace cs, DataStorage::ChannelType t,
                       BaseCapsFlags caps, LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsPNG() override;

    void LoadOptions();
    void SaveOptions() const;
    // The PNG colour type for the colour space and the alpha choice (the panel asks again when
    // the choice changes).
    unsigned char ColorType() const;

    int bitDepth = 8;
    // zlib level 0 to 9.
    int compression = 6;
    bool interlaced = false;
    bool reservedFlag = true;
    bool writeResolution = true;
    unsigned char colorType = 2;
    int colorSpace = 0;
};

} // namespace Nurvo::Document::FileFormat
