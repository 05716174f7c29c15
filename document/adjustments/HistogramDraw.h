#pragma once

#include "datastorage/raster/HistogramData.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace Nurvo::Document {

// One channel's histogram as columns in `color` on white, for the Levels and Curves panels: the
// statistic resampled to the image's width, each column ceil(min(count, m) * height / m) pixels
// high from the bottom edge, m being the display maximum. A negative width or height gives
// (bins, bins / 2 + 1); a zero one an empty image.
QImage HistogramDraw(const DataStorage::HistogramData::Statistic& stat, QSize size, const QColor& color);

} // namespace Nurvo::Document
