#pragma once

#include "datastorage/pixel/Channel.h"
#include "fileformat/core/FileSaveOptionsBase.h"

#include <memory>
#include <set>
#include <vector>

namespace Nurvo::Document::FileFormat {

struct PSDLayerStruct;

// The PSD and PSB writer's record: version 1 (PSD) or 2 (PSB), and the layer records the PSD
// format's FinalizeSaveOptions fills (released with the record). Keys "FileOptions/PSD/UsedAlpha",
// "UsedProfile", "UsedExif", "UsedLayers".
class FileSaveOptionsPSD : public FileSaveOptionsBase
{
public:
    FileSaveOptionsPSD(const FileFormatBase* format, DataStorage::ColorSpace cs, DataStorage::ChannelType t,
                       BaseCapsFlags caps, LostFeaturesFlags lost, unsigned short version, bool withPanel);
    ~FileSaveOptionsPSD() override;

    void LoadOptions();
    void SaveOptions() const;

    int colorSpace;
    unsigned short bitsPerSample;
    std::vector<std::shared_ptr<PSDLayerStruct>> layers;
    std::set<unsigned int> layerIds;
    unsigned short version;
};

} // namespace Nurvo::Document::FileFormat
