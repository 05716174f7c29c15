#pragma once

#include "datastorage/raster/HistogramData.h"
#include "document/adjustments/LevelsParam.h"

#include <vector>

namespace Nurvo::DataStorage {
class ChannelSet;
}

namespace Nurvo::Document {

// Auto colour correction: clips a share of the darkest and lightest pixels of each channel and
// stretches the rest to the full scale, per channel (Algorithm 2) or with one range for all colour
// channels (any other value). Shared by the Levels and Curves panels.
struct AutoLevelsParam
{
    // 0 marks a record not yet read from the settings; a missing key reads as 2.
    int Algorithm = 1;
    // Percent of a channel's pixels pushed to black and to white.
    float ShadowsClip = 0.1f;
    float HighlightsClip = 0.1f;

    // Writes one entry per channel of `channels` (CMYK's Black never); other entries, the composite
    // among them, stay. A channel without a statistic, or whose statistic has no bins or no pixels,
    // gets the defaults.
    void ToParams(const DataStorage::ChannelSet& channels,
                  const std::vector<DataStorage::HistogramData::Statistic>& stats,
                  DataStorage::LevelsMap& levels) const;
};

} // namespace Nurvo::Document
