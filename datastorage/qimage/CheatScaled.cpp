/*
 * Resamples images by averaging four picked source pixels per output pixel. The aspect-keeping
 * variants work out a width and height and hand over to CheatScaled, which clamps the size,
 * allocates the result and fills it row by row.
 */
#include "datastorage/qimage/CheatScaled.h"

#include "datastorage/qimage/QImageConversion_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Nurvo::DataStorage {

namespace {

// Half away from zero, truncated, saturated to int (NaN gives 0).
int roundToInt(double v)
{
    // Only NaN differs from itself. It and values outside the int range are caught before the cast
    // because converting them to int is undefined.
    if (!(v == v))
        return 0;
    v = v < 0 ? v - 0.5 : v + 0.5;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// Byte-wise floor((a + b) / 2) of two packed pixels.
inline std::uint32_t average(std::uint32_t a, std::uint32_t b)
{
    // The shared bits plus half the differing ones never carry out of a byte; the mask removes the
    // bit that the shift pushes into the byte below. For 5 and 8, 13 >> 1 is 6 and the shared bits
    // are 0, giving 6.
    return (((a ^ b) >> 1) & 0x7F7F7F7Fu) + (a & b);
}

inline std::uint32_t pixelAt(const uchar* row, std::int64_t x)
{
    std::uint32_t p;
    std::memcpy(&p, row + x * 4, 4);
    return p;
}

} // namespace

QImage CheatScaled(const QImage& image, int width, int height)
{
    if (image.isNull())
        return QImage();
    const QImage source =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The lower bound of 1 also keeps the step calculations below from dividing by zero.
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (source.isNull())
        return QImage();
    QImage result = QImageDetail::newImage(width, height, source.format(), "CheatScaled");
    if (result.isNull())
        return QImage();

    // Steps in 1/256 pixel; 64-bit so that no product of a coordinate and a step overflows.
    const std::int64_t sx = std::int64_t(source.width()) * 256 / width;
    const std::int64_t sy = std::int64_t(source.height()) * 256 / height;
    for (int y = 0; y < height; ++y) {
        // Halving 8 rows to 4 gives sy = 512; for y = 1 the rows are 640 >> 8 = 2 and 896 >> 8 =
        // 3. At most three quarters of a step is added, so r2 stays below source.height().
        const std::int64_t r1 = (y * sy + sy / 4) >> 8;
        const std::int64_t r2 = (y * sy + sy / 4 + sy / 2) >> 8;
        const uchar* row1 = source.constScanLine(int(r1));
        const uchar* row2 = source.constScanLine(int(r2));
        uchar* out = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::int64_t c1 = (x * sx + sx / 4) >> 8;
            const std::int64_t c2 = (x * sx + (3 * sx) / 4) >> 8;
            // Rounding down twice can land below the true mean: bytes 1, 0, 1 and 2 give 0, not 1.
            const std::uint32_t p = average(average(pixelAt(row1, c1), pixelAt(row1, c2)),
                                            average(pixelAt(row2, c1), pixelAt(row2, c2)));
            std::memcpy(out + std::int64_t(x) * 4, &p, 4);
        }
    }
    return result;
}

QImage CheatScaled_ToWidth(const QImage& image, int width)
{
    if (image.isNull())
        return QImage();
    const double factor = double(width) / image.width();
    // A 1000 x 1 image brought to width 100 gets a height of 0.1, rounded to 0, which CheatScaled
    // raises to 1.
    return CheatScaled(image, roundToInt(factor * image.width()), roundToInt(factor * image.height()));
}

QImage CheatScaled_ToHeight(const QImage& image, int height)
{
    if (image.isNull())
        return QImage();
    const double factor = double(height) / image.height();
    return CheatScaled(image, roundToInt(factor * image.width()), roundToInt(factor * image.height()));
}

QImage CheatScaled_FitToSize(const QImage& image, int size)
{
    if (size == std::max(image.width(), image.height()))
        return image;
    return image.height() > image.width() ? CheatScaled_ToHeight(image, size) : CheatScaled_ToWidth(image, size);
}

} // namespace Nurvo::DataStorage
