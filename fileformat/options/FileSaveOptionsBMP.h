#pragma once

#include "datastorage/pixel/Channel.h"
#include "fileformat/core/FileSaveOptionsBase.h"

namespace Nurvo::Document::FileFormat {

// The BMP writer's choices: 8-bit grey with a palette (optionally RLE8), 24-bit or 32-bit
// colour, bottom-up or top-down rows. Keys "FileOptions/BMP/UsedAlpha", "Compress", "Flipped".
class FileSaveOptionsBMP : public FileSaveOptionsBase
{
public:
    FileSaveOptionsBMP(const FileFormatBase* format, DataStorage::ColorSpace cs, DataStorage::ChannelType t,
                       BaseCapsFlags caps, LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsBMP() override;

    void LoadOptions();
    void SaveOptions() const;

    // 8 for Gray; 32 for colour with kept alpha, else 24; 0 for spaces BMP cannot hold.
    int bitsPerPixel = 0;
    // RLE8; only ever true for Gray.
    bool compress = false;
    // Top-down rows.
    bool flipped = false;
    bool palette = false;
};

} // namespace Nurvo::Document::FileFormat
