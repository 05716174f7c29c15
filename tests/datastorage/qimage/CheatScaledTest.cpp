// Quick 32-bit rescaling: halving against a per-byte 2 x 2 box model, the sizing forms, other
// formats, and sizes that are zero, absurd or already right.

#include "datastorage/qimage/CheatScaled.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

using namespace Nurvo::DataStorage;

namespace {

// Copies the four stored bytes of a pixel with memcpy, so no aligned or aliased pointer is needed.
// QImage::pixel would report an RGB32 pixel as opaque whatever its top byte holds; this shows the
// byte itself. The step of x * 4 holds for 32-bit formats only.
std::uint32_t raw(const QImage& image, int x, int y)
{
    std::uint32_t p;
    std::memcpy(&p, image.constScanLine(y) + x * 4, 4);
    return p;
}

// Fills an image from a generator with a fixed start, so the same size and format give the same
// pixels on each run and a failure can be repeated. Four bytes are written per pixel, so the
// format has to be a 32-bit one.
QImage noise(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The unsigned product and sum wrap modulo 2^32, which the language defines, so the
            // sequence does not depend on the platform.
            state = state * 1664525u + 1013904223u;
            std::uint32_t p = state;
            // RGB32 expects 0xFF in its top byte. With that set, the box model below gives (255 +
            // 255) / 2 = 255 for the top byte too, so one check serves both formats.
            if (format == QImage::Format_RGB32)
                p |= 0xFF000000u;
            std::memcpy(image.scanLine(y) + x * 4, &p, 4);
        }
    return image;
}

TEST(CheatScaledTest, HalvingIsAByteWiseBoxOfFloors)
{
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32}) {
        SCOPED_TRACE(int(format));
        // 66 x 34 is exactly twice 33 x 17, so each output pixel has a complete 2 x 2 block and no
        // edge case enters the model.
        const QImage source = noise(66, 34, format);
        const QImage half = CheatScaled(source, 33, 17);
        ASSERT_EQ(half.size(), QSize(33, 17));
        ASSERT_EQ(half.format(), format);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 33; ++x) {
                const std::uint32_t a = raw(source, 2 * x, 2 * y), b = raw(source, 2 * x + 1, 2 * y);
                const std::uint32_t c = raw(source, 2 * x, 2 * y + 1), d = raw(source, 2 * x + 1, 2 * y + 1);
                std::uint32_t expected = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const auto byte = [shift](std::uint32_t v) { return int((v >> shift) & 0xFF); };
                    // Each row pair is truncated before the two rows are averaged, and that order
                    // shows in the result. For the bytes 1, 2 over 2, 3 the steps give 1 and 2,
                    // then 3 / 2 = 1, whereas the sum of all four divided at once would give 8 / 4
                    // = 2.
                    const int top = (byte(a) + byte(b)) / 2;
                    const int bottom = (byte(c) + byte(d)) / 2;
                    expected |= std::uint32_t((top + bottom) / 2) << shift;
                }
                ASSERT_EQ(raw(half, x, y), expected) << x << "," << y;
            }
    }
}

TEST(CheatScaledTest, SizingForms)
{
    const QImage wide = noise(200, 100, QImage::Format_ARGB32);
    const QImage tall = noise(30, 90, QImage::Format_ARGB32);
    // The images are made while the array is initialised, ahead of the loop that compares them.
    // Two rows pin the rounding of the free side: 200 x 100 at width 55 gives 27.5, expected as
    // 28, and 1000 x 3 at width 10 gives 0.03, which is raised to 1 rather than left at 0.
    struct Case
    {
        const char* name;
        QImage result;
        QSize expected;
    } cases[] = {
        {"to width", CheatScaled_ToWidth(wide, 50), QSize(50, 25)},
        {"to width, rounded", CheatScaled_ToWidth(wide, 55), QSize(55, 28)},
        {"to height", CheatScaled_ToHeight(wide, 40), QSize(80, 40)},
        {"fit, wide", CheatScaled_FitToSize(wide, 64), QSize(64, 32)},
        {"fit, tall", CheatScaled_FitToSize(tall, 45), QSize(15, 45)},
        {"fit, growing", CheatScaled_FitToSize(tall, 180), QSize(60, 180)},
        {"width 0 gives 1", CheatScaled(wide, 0, 10), QSize(1, 10)},
        {"negative sizes give 1", CheatScaled(wide, -5, -7), QSize(1, 1)},
        {"fit to 0", CheatScaled_FitToSize(wide, 0), QSize(1, 1)},
        {"to width of 1 from a thin image", CheatScaled_ToWidth(noise(1000, 3, QImage::Format_RGB32), 10),
         QSize(10, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.size(), c.expected);
    }
}

TEST(CheatScaledTest, FitToTheSizeItHasReturnsTheImageUnchanged)
{
    QImage indexed(40, 20, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6)});
    indexed.fill(1);
    // The longer side is 40 already. The Indexed8 format tells whether the image was passed
    // through, since a real rescale turns such an image into RGB32, as the next test expects.
    const QImage same = CheatScaled_FitToSize(indexed, 40);
    EXPECT_EQ(same.format(), QImage::Format_Indexed8);
    EXPECT_EQ(same, indexed);
}

TEST(CheatScaledTest, OtherFormatsAreConvertedFirst)
{
    QImage indexed(8, 8, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(250, 240, 230)});
    indexed.fill(1);
    QImage result = CheatScaled(indexed, 4, 4);
    EXPECT_EQ(result.format(), QImage::Format_RGB32);
    // All source pixels share one index, so averaging cannot change the colour and a single output
    // pixel is enough to check the table lookup.
    EXPECT_EQ(result.pixel(3, 3), qRgb(250, 240, 230));

    QImage premultiplied(8, 8, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(qRgba(50, 50, 50, 100));
    result = CheatScaled(premultiplied, 2, 2);
    EXPECT_EQ(result.format(), QImage::Format_ARGB32);
    // Alpha alone is compared, because undoing the premultiplication rounds the colours: 50 at
    // alpha 100 stands for 50 * 255 / 100 = 127.5.
    EXPECT_EQ(qAlpha(result.pixel(1, 1)), 100);
}

TEST(CheatScaledTest, GrowingRepeatsSourcePixels)
{
    // Whole steps of 1/64 pixel: both picks of an output pixel land in one source pixel.
    const QImage source = noise(4, 2, QImage::Format_ARGB32);
    // 4 to 256 and 2 to 128 are both a factor of 64, so output columns 0 to 63 must show source
    // column 0, columns 64 to 127 source column 1, and so on.
    const QImage big = CheatScaled(source, 256, 128);
    ASSERT_EQ(big.size(), QSize(256, 128));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(raw(big, x, y), raw(source, x / 64, y / 64)) << x << "," << y;
}

TEST(CheatScaledTest, NullAndUnallocatableImagesGiveNullImages)
{
    // A null source has no sides to derive a ratio from, so all four entry points are tried with
    // it.
    EXPECT_TRUE(CheatScaled(QImage(), 10, 10).isNull());
    EXPECT_TRUE(CheatScaled_ToWidth(QImage(), 10).isNull());
    EXPECT_TRUE(CheatScaled_ToHeight(QImage(), 10).isNull());
    EXPECT_TRUE(CheatScaled_FitToSize(QImage(), 10).isNull());
    const QImage small = noise(4, 4, QImage::Format_RGB32);
    EXPECT_TRUE(CheatScaled(small, INT_MAX, INT_MAX).isNull());
    EXPECT_TRUE(CheatScaled(small, 50000, 50000).isNull()); // 10 GiB: above the 2 GiB an image may have
    // The factor times the other side passes the int range: saturated, then refused by Qt.
    EXPECT_TRUE(CheatScaled_ToWidth(noise(1, 4, QImage::Format_RGB32), INT_MAX).isNull());
}

} // namespace
