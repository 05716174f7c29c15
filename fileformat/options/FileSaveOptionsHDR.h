#pragma once

#include "datastorage/pixel/Channel.h"
#include "fileformat/core/FileSaveOptionsBase.h"

namespace Nurvo::Document::FileFormat {

// The Radiance writer has no options: the record only carries the base fields.
class FileSaveOptionsHDR : public FileSaveOptionsBase
{
public:
    FileSaveOptionsHDR(const FileFormatBase* format, DataStorage::ColorSpace, DataStorage::ChannelType,
                       BaseCapsFlags caps, LostFeaturesFlags lost, bool)
        : FileSaveOptionsBase(format, caps, lost)
    {
    }
};

} // namespace Nurvo::Document::FileFormat
