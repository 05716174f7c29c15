#include "document/adjustments/HistogramDraw.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace Nurvo::Document {

QImage HistogramDraw(const DataStorage::HistogramData::Statistic& stat, QSize size, const QColor& color)
{
    const int bins = int(stat.bins.size());
    if (size.width() < 0 || size.height() < 0)
        size = QSize(bins, bins / 2 + 1);
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    // A new image holds whatever the memory held: start from transparent.
    image.fill(Qt::transparent);
    const int width = size.width(), height = size.height();
    if (bins == 0)
        return image;
    image.fill(Qt::white);
    DataStorage::HistogramData::Statistic resampled;
    stat.GetResampled(resampled, width);
    const std::int64_t m = resampled.MaxShow();
    if (m <= 0)
        return image;
    QPainter painter(&image);
    for (int x = 0; x < width && x < int(resampled.bins.size()); ++x) {
        const std::int64_t c = std::max(0, resampled.bins[std::size_t(x)]);
        // Rounded up, in 64 bits: counts of large images times the height pass 32 bits.
        const int h = int((std::min(c, m) * height + m - 1) / m);
        if (h > 0)
            painter.fillRect(QRect(x, height - h, 1, h), color);
    }
    return image;
}

} // namespace Nurvo::Document
