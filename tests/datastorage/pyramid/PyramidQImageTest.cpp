// Pyramid levels to QImage and QImage into pyramids, checked against the level read directly
// and against images made by hand.

#include "datastorage/qimage/QImageConversion.h"

#include "datastorage/pixel/DataPalette.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

const ChannelSet kRGB{Red, Green, Blue};
const ChannelSet kRGBA{Red, Green, Blue, Alpha};

// Describes a pixel made of one channel alone. Reads and writes can then go channel by channel
// through tightly packed buffers whose row length is the width times the element size.
PixelFormat single(Channel c, ChannelType type = TypeU8)
{
    PixelFormat f;
    f.addChannel(c, type);
    return f;
}

// A pyramid whose base holds f(x, y, channel) in every channel of the set.
DataPyramid pyramidOf(const ChannelSet& set, int width, int height, const std::function<int(int, int, Channel)>& f)
{
    // Only the base is written, one channel at a time, and the result of f is cut to its low 8
    // bits when it is stored.
    DataPyramid pyramid(set, TypeU8, SizeT<int>(width, height), nullptr);
    for (Channel c : set) {
        std::vector<std::uint8_t> data(std::size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data[std::size_t(y) * width + x] = std::uint8_t(f(x, y, c));
        setData(pyramid, RectT<int>(0, 0, width, height), data.data(), unsigned(width), single(c));
    }
    // One notice after the last channel covers all the writes, so it has to follow the loop.
    pyramid.NotifyChanges();
    return pyramid;
}

// The level's pixels in a layout, read directly.
std::vector<std::uint8_t> levelBytes(const PyramidLevel& level, const PixelFormat& format)
{
    const SizeT<int> size = level.size();
    // The buffer starts at 0xFF, so a byte the read leaves alone counts as full, like the unused
    // fourth byte of an RGB32 pixel.
    std::vector<std::uint8_t> out(std::size_t(size.width) * size.height * format.pixelSize, 0xFF);
    getData(level, RectT<int>(size), out.data(), unsigned(size.width * format.pixelSize), format);
    return out;
}

std::vector<std::uint8_t> pyramidBytes(const DataPyramid& pyramid, Channel c, ChannelType type = TypeU8)
{
    const SizeT<int> size = pyramid.level(0).size();
    // The buffer is sized and strided by the element size of the requested type, and wider types
    // come back as raw bytes, so indexing by pixel works only for one-byte types.
    const int bytes = elementSize(type);
    std::vector<std::uint8_t> out(std::size_t(size.width) * size.height * bytes);
    getData(pyramid, RectT<int>(size), out.data(), unsigned(size.width * bytes), single(c, type));
    return out;
}

TEST(PyramidQImageTest, GreyLevelsRenderAsIndexedGrey)
{
    // The size gives at least a 130x70 base and a 65x35 level above it. Values wrap at 256, so the
    // far corner, 129 * 2 + 69 = 327, is stored as 71.
    const DataPyramid pyramid = pyramidOf(ChannelSet{Gray}, 130, 70, [](int x, int y, Channel) { return (x * 2 + y) & 0xFF; });
    // Level 1 is used below, so the test must stop here if it does not exist.
    ASSERT_GE(pyramid.levelCount(), 2);
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        const PyramidLevel& level = pyramid.level(index);
        QImage image;
        ASSERT_TRUE(DataStorage2QImage(image, level, false));
        ASSERT_EQ(image.format(), QImage::Format_Indexed8);
        ASSERT_EQ(image.size(), QSize(level.size().width, level.size().height));
        ASSERT_EQ(image.colorCount(), 256);
        // Entry i of the table has to be grey i. Only then is a pixel's index also its grey value,
        // which the loop below relies on.
        EXPECT_EQ(image.color(37), qRgb(37, 37, 37));
        const std::vector<std::uint8_t> direct = levelBytes(level, single(Gray));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixelIndex(x, y), direct[std::size_t(y) * image.width() + x]) << x << "," << y;

        // The image from the first conversion is passed in again, so its old indexed format must
        // be replaced and not kept.
        ASSERT_TRUE(DataStorage2QImage(image, level, true));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
    }
}

TEST(PyramidQImageTest, RgbLevelsRenderAsTheirBytes)
{
    // The term c * 50 shifts each channel by a different amount, so two swapped channels would
    // show up as wrong bytes.
    const auto f = [](int x, int y, Channel c) { return (x * 3 + y * 7 + c * 50) & 0xFF; };
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
        const DataPyramid pyramid = pyramidOf(alpha ? kRGBA : kRGB, 100, 80, f);
        for (int index : {0, 1}) {
            const PyramidLevel& level = pyramid.level(index);
            QImage image;
            ASSERT_TRUE(DataStorage2QImage(image, level, false));
            ASSERT_EQ(image.format(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            // This layout has the byte order of a 32-bit QImage pixel, which allows whole rows to
            // be compared with memcmp and no unpacking.
            const std::vector<std::uint8_t> direct = levelBytes(level, PixelFormat::qrgbaFormat());
            const int width = image.width();
            // Rows of the direct read are packed at width * 4 bytes, while the image is asked for
            // each of its rows through constScanLine.
            for (int y = 0; y < image.height(); ++y)
                ASSERT_EQ(std::memcmp(image.constScanLine(y), direct.data() + std::size_t(y) * width * 4,
                                      std::size_t(width) * 4),
                          0)
                    << "level " << index << " row " << y;
        }
    }
}

TEST(PyramidQImageTest, FormatChoices)
{
    const auto ramp = [](int x, int y, Channel) { return (x + y) & 0xFF; };
    // Alpha is 0 in every pixel while the grey varies. Applying such an alpha would make the
    // picture vanish, so it is a case of its own.
    const auto clearAlpha = [](int x, int y, Channel c) { return c == Alpha ? 0 : (x + y) & 0xFF; };
    // The last colour has an alpha of 0x80, which shows where alpha is kept (the colour table) and
    // where it is lost (RGB32 pixels).
    const std::uint32_t colours[] = {0xFF112233u, 0xFF445566u, 0x80778899u};
    DataPyramid indexed(DataPyramid::PalettePtr(new DataPalette(colours, 3)), SizeT<int>(40, 30), nullptr);
    std::vector<std::uint8_t> indices(40 * 30);
    // Pixel (x, y) gets index (y * 40 + x) % 3, the formula the checks at the end of the test
    // repeat.
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = std::uint8_t(i % 3);
    setData(indexed, RectT<int>(0, 0, 40, 30), indices.data(), 40, single(Indexed));

    struct Case
    {
        const char* name;
        // Held by reference, so the pyramids must be declared before the table and live as long as
        // it does.
        const DataPyramid& pyramid;
        bool forceRgb;
        QImage::Format expected;
    };
    const DataPyramid grayClear = pyramidOf(ChannelSet{Gray, Alpha}, 40, 30, clearAlpha);
    // Here alpha differs from pixel to pixel, so it carries information and the grey level needs a
    // format with alpha, unlike the constant case.
    const DataPyramid grayVarying = pyramidOf(ChannelSet{Gray, Alpha}, 40, 30, ramp);
    const DataPyramid mask = pyramidOf(ChannelSet{Mask}, 40, 30, ramp);
    // Lab values cannot be shown as they are, so the level is expected as RGB32 even though RGB
    // was not forced.
    const DataPyramid lab = pyramidOf(ChannelSet{L, A, B}, 40, 30, ramp);
    const Case cases[] = {
        {"gray, alpha 0 everywhere", grayClear, false, QImage::Format_Indexed8},
        {"gray, varying alpha", grayVarying, false, QImage::Format_ARGB32},
        {"mask only", mask, false, QImage::Format_Indexed8},
        {"lab", lab, false, QImage::Format_RGB32},
        {"indexed", indexed, false, QImage::Format_Indexed8},
        {"indexed, rgb asked", indexed, true, QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image;
        ASSERT_TRUE(DataStorage2QImage(image, c.pyramid.level(0), c.forceRgb));
        EXPECT_EQ(image.format(), c.expected);
        EXPECT_EQ(image.size(), QSize(40, 30));
    }

    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, grayClear.level(0), false));
    EXPECT_EQ(image.pixel(5, 6), qRgb(11, 11, 11)); // the constant alpha is dropped, not applied

    ASSERT_TRUE(DataStorage2QImage(image, indexed.level(0), false));
    // The table takes over exactly the palette's three entries, alpha included, and is not filled
    // up to 256 as it is for grey.
    ASSERT_EQ(image.colorCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(image.color(i), colours[i]);
    // Pixel (4, 1) is number 44 in row order, and 44 % 3 is 2, so it uses the half transparent
    // third colour.
    EXPECT_EQ(image.pixelIndex(4, 1), (1 * 40 + 4) % 3);

    ASSERT_TRUE(DataStorage2QImage(image, indexed.level(0), true));
    // The same pixel must now hold 0x778899. The top byte is masked off because RGB32 has no
    // alpha, while the palette entry has 0x80.
    EXPECT_EQ(image.pixel(4, 1) & 0xFFFFFFu, colours[(1 * 40 + 4) % 3] & 0xFFFFFFu);
}

TEST(PyramidQImageTest, EmptyLevelGivesANullImage)
{
    // The image starts as a real 3x3 one, so being null afterwards must be the work of the call.
    // An empty level counts as success, not as an error.
    QImage image(3, 3, QImage::Format_RGB32);
    ASSERT_TRUE(DataStorage2QImage(image, PyramidLevel(), false));
    EXPECT_TRUE(image.isNull());
}

TEST(PyramidQImageTest, ThirtyTwoBitImagesLoadAsRgba)
{
    QImage image(90, 70, QImage::Format_RGB32);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) & 0xFF));
    DataPyramid pyramid;
    ASSERT_TRUE(QImage2DataStorage(pyramid, image, false, false));
    ASSERT_GE(pyramid.levelCount(), 1);
    EXPECT_EQ(pyramid.level(0).size(), SizeT<int>(90, 70));
    // The source format has no alpha, yet the pyramid gets the channel, and it must read 255
    // everywhere to stay opaque.
    EXPECT_EQ(pyramid.level(0).channelSet(FilterAll), kRGBA);
    EXPECT_EQ(pyramid.level(0).channelType(ChannelNone), TypeU8);
    EXPECT_FALSE(pyramid.profile());
    const std::vector<std::uint8_t> green = pyramidBytes(pyramid, Green);
    const std::vector<std::uint8_t> alpha = pyramidBytes(pyramid, Alpha);
    // Neither factor overflows a byte, since y * 3 ends at 207, so green is compared without a
    // mask.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) {
            ASSERT_EQ(green[std::size_t(y) * 90 + x], y * 3);
            ASSERT_EQ(alpha[std::size_t(y) * 90 + x], 255);
        }

    QImage premultiplied(4, 1, QImage::Format_ARGB32_Premultiplied);
    // For this format fill stores the value as it stands, so red 60 is already multiplied by alpha
    // 120.
    premultiplied.fill(qRgba(60, 30, 0, 120));
    ASSERT_TRUE(QImage2DataStorage(pyramid, premultiplied, false, false));
    // Loading has to undo the multiplication: 60 * 255 / 120 is 127.5. The tolerance of 1 accepts
    // 127 as well as 128.
    EXPECT_NEAR(pyramidBytes(pyramid, Red)[0], 60 * 255.0 / 120, 1.0);
    EXPECT_EQ(pyramidBytes(pyramid, Alpha)[0], 120);
}

TEST(PyramidQImageTest, InvertedGreyImageLoadsInverted)
{
    QImage image(50, 20, QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    // Entry i holds grey 255 - i, so the stored index is the inverse of the visible grey. Copying
    // the indices unchanged would load a negative.
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(255 - i, 255 - i, 255 - i);
    image.setColorTable(table);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            image.scanLine(y)[x] = uchar(x * 5 + y);
    for (bool addAlpha : {false, true}) {
        SCOPED_TRACE(addAlpha);
        DataPyramid pyramid;
        ASSERT_TRUE(QImage2DataStorage(pyramid, image, false, addAlpha));
        EXPECT_EQ(pyramid.level(0).channelSet(FilterAll), (addAlpha ? ChannelSet{Gray, Alpha} : ChannelSet{Gray}));
        const std::vector<std::uint8_t> gray = pyramidBytes(pyramid, Gray);
        // The written index wraps at 256, so the mask is needed: x 49 and y 19 give 264, stored as
        // 8, which loads as 247.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(gray[std::size_t(y) * 50 + x], 255 - ((x * 5 + y) & 0xFF));
        if (addAlpha) {
            const std::vector<std::uint8_t> alpha = pyramidBytes(pyramid, Alpha);
            // The added alpha must be opaque in all 1000 pixels, because the source image has none
            // to offer.
            EXPECT_EQ(std::count(alpha.begin(), alpha.end(), 255), 50 * 20);
        }
    }
    EXPECT_EQ(image.pixelIndex(3, 2), 17); // the caller's image is not remapped
}

TEST(PyramidQImageTest, KeepingTheFormatResizesAndConverts)
{
    // Both size and layout differ from the image: 10x10 against 70x66, 16 bits against 8, and no
    // alpha. Only the size may follow the image.
    DataPyramid pyramid(kRGB, TypeU16, SizeT<int>(10, 10), nullptr);
    QImage image(70, 66, QImage::Format_ARGB32);
    // An alpha of 10 would darken red almost to nothing if it were multiplied in. It must simply
    // be left out, as the pyramid has no alpha channel.
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 70; ++x)
            image.setPixel(x, y, qRgba(x, y, 200, 10));
    ASSERT_TRUE(QImage2DataStorage(pyramid, image, true, false));
    ASSERT_EQ(pyramid.level(0).size(), SizeT<int>(70, 66));
    EXPECT_EQ(pyramid.level(0).channelSet(FilterAll), kRGB);
    EXPECT_EQ(pyramid.level(0).channelType(ChannelNone), TypeU16);
    std::vector<std::uint16_t> red(70 * 66);
    // The stride is in bytes: 70 pixels of two bytes make 140.
    getData(pyramid, RectT<int>(0, 0, 70, 66), red.data(), 140, single(Red, TypeU16));
    // Going from 8 to 16 bits multiplies by 257, so that 255 becomes exactly 65535. The last
    // column, 69, becomes 17733.
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(red[std::size_t(y) * 70 + x], x * 257);
}

TEST(PyramidQImageTest, NullImagesLeaveEmptyPyramids)
{
    // Starting with a filled pyramid shows that a null image removes the old levels and does not
    // leave them standing.
    DataPyramid pyramid(kRGB, TypeU8, SizeT<int>(10, 10), nullptr);
    ASSERT_TRUE(QImage2DataStorage(pyramid, QImage(), false, true));
    EXPECT_EQ(pyramid.levelCount(), 0);

    DataPyramid kept(kRGB, TypeU8, SizeT<int>(10, 10), nullptr);
    ASSERT_TRUE(QImage2DataStorage(kept, QImage(), true, false));
    // When the format is kept, a null image still succeeds and level 0 goes on reporting the old
    // channel set.
    EXPECT_EQ(kept.level(0).channelSet(FilterAll), kRGB);
}

} // namespace
