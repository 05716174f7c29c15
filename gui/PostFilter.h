#pragma once

#include "datastorage/raster/HistogramData.h"

#include <QColor>

#include <vector>

class QImage;

namespace Nurvo {
namespace GUI {
namespace PostFilter {

// The channel id that asks DrawHistogram for all colour channels superimposed.
constexpr int AllChannels = 17;

// Fills `image` with `background` and draws the histogram of `channel` (or, for AllChannels,
// the colour channels superimposed) as vertical bars from the bottom row, each column a bin of
// the statistic resampled to the image width. `colored` takes the channel colours instead of
// `color`.
void DrawHistogram(QImage& image, const std::vector<DataStorage::HistogramData::Statistic>& stats, int channel,
    bool colored, QColor background, QColor color);

} // namespace PostFilter
} // namespace GUI
} // namespace Nurvo
