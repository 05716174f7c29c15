/*
 * Works out sizes and names for an upload by plain arithmetic, without touching pixels or files.
 */
#include "UploadSizing.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Nurvo::Publish {

UploadScale ChooseUploadScale(const QSize& base, const QSize& limit, int levels)
{
    UploadScale scale;
    scale.size = base;
    if (limit.width() <= 0 || limit.height() <= 0 || (base.width() <= limit.width() && base.height() <= limit.height()))
        return scale;
    scale.rescale = true;
    int w = base.width();
    int h = base.height();
    // For a 6000 x 4000 base and a 1000 x 1000 limit this passes 3000 x 2000 and stops at 1500 x
    // 1000, level 2. The final size comes from the base: r is 6, giving 1000 x 666.
    while ((w > 2 * limit.width() || h > 2 * limit.height()) && scale.level + 1 < levels) {
        w /= 2;
        h /= 2;
        ++scale.level;
    }
    const double r = std::max(double(base.width()) / limit.width(), double(base.height()) / limit.height());
    scale.size = QSize(std::max(1, int(base.width() / r)), std::max(1, int(base.height() / r)));
    return scale;
}

std::optional<QSize> ShrinkForByteLimit(const QSize& plane, qint64 bytes, qint64 byteLimit)
{
    if (byteLimit <= 0 || bytes <= byteLimit)
        return plane;
    // A file of four times the limit gives 2 * 1.1 = 2.2, so 3000 x 2000 becomes 1363 x 909.
    const double f = std::sqrt(double(bytes) / double(byteLimit)) * 1.1;
    const QSize next(int(plane.width() / f), int(plane.height() / f));
    if (next.width() < 1 || next.height() < 1)
        return std::nullopt;
    return next;
}

std::optional<QString> UploadBaseName(const QString& originalFileName)
{
    // Without a separator both searches give -1, and the whole name is taken.
    const int separator = std::max(originalFileName.lastIndexOf(QLatin1Char('/')),
                                   originalFileName.lastIndexOf(QLatin1Char('\\')));
    const QStringList parts = originalFileName.mid(separator + 1).split(QLatin1Char('.'));
    if (parts.size() != 2)
        return std::nullopt;
    return parts.first();
}

} // namespace Nurvo::Publish
