// Thumbnails of planes and channels (sizes, colours of uniform areas, planes that mix sample
// types or carry a palette) and the black-to-colour rendering of one channel.

#include "datastorage/qimage/QImageThumbnail.h"

#include "datastorage/qimage/QImageTestSupport.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/DataPalette.h"
#include "datastorage/plane/PixelPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {
namespace QImageThumbnailTestFile {

// Shared by halves and by the plane that mixes sample types.
const ChannelSet kRGB{Red, Green, Blue};

// Left half red, right half blue.
PixelPlane halves(int width, int height)
{
    // Integer division puts the edge of an odd width one column early: width 3 gives one red
    // column and two blue ones. Green stays 0 everywhere.
    return planeOf(kRGB, TypeU8, width, height, [width](int x, int, Channel c) {
        const bool left = x < width / 2;
        return (c == Red && left) || (c == Blue && !left) ? 255 : 0;
    });
}

// One row holding the given values, one column per value. T has to be the C++ type that belongs to
// type, because the row length in bytes comes from T and the setData call names no sample type.
template <class T>
DataChannel channelOf(ChannelType type, const std::vector<T>& values)
{
    DataChannel channel(SizeT<int>(int(values.size()), 1), type);
    setData(channel, RectT<int>(channel.size()), values.data(), unsigned(values.size() * sizeof(T)));
    return channel;
}

// The longer side is brought down to the requested size and the other follows in proportion, but
// never drops below one pixel: 1000 x 3 to 100 would give a height of 0.3 and is expected as 1.
TEST(QImageThumbnailTest, ThumbnailSizes)
{
    struct Case
    {
        // Width and height of the source plane, then the largest side allowed for the thumbnail.
        // For 300 x 200 to 200 the height is 200 * 200 / 300 = 133.3, so 133.
        int width, height, size;
        QSize expected;
    } cases[] = {
        {200, 100, 256, QSize(200, 100)}, // no larger than asked: unscaled
        {200, 100, 200, QSize(200, 100)},
        {1000, 500, 100, QSize(100, 50)}, // picked down to 200 x 100 first
        {1000, 3, 100, QSize(100, 1)},
        {300, 200, 200, QSize(200, 133)}, // converted whole, then scaled
        {100, 1000, 50, QSize(5, 50)},
        {3, 1000, 100, QSize(1, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " to " << c.size);
        QImage image;
        ASSERT_TRUE(ThumbnailToQImage(image, halves(c.width, c.height), c.size));
        EXPECT_EQ(image.size(), c.expected);
        // The source planes have no Alpha channel, hence the opaque format.
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
    }
}

// Scaling by ten puts the red and blue edge at thumbnail column 50. Columns 10 and 90 lie far from
// it, so blending at the edge cannot reach the samples and exact colours can be asked for.
TEST(QImageThumbnailTest, UniformAreasKeepTheirColours)
{
    QImage image;
    ASSERT_TRUE(ThumbnailToQImage(image, halves(1000, 500), 100));
    ASSERT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(image.pixel(10, 25), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(90, 25), qRgb(0, 0, 255));
}

// A plane with nothing but a Mask channel is shown as grey levels, 255 as white. The edge at
// source column 300 lands on thumbnail column 30, well between the two probes.
TEST(QImageThumbnailTest, OneChannelPlaneShowsWhiteOnBlack)
{
    const PixelPlane mask = planeOf(ChannelSet{Mask}, TypeU8, 600, 300, [](int x, int, Channel) { return x < 300 ? 255 : 0; });
    QImage image;
    ASSERT_TRUE(ThumbnailToQImage(image, mask, 60));
    ASSERT_EQ(image.size(), QSize(60, 30));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(5, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(55, 15), qRgb(0, 0, 0));
}

// The picked-down copy keeps each channel's own sample type.
TEST(QImageThumbnailTest, PlanesMixingSampleTypesMakeThumbnails)
{
    PixelFormat format(kRGB, TypeU8);
    // planeOf stores the 128 as 128 / 255 in this float channel, and the thumbnail has to bring it
    // back to exactly 128 beside the 8-bit colours.
    format.addChannel(Alpha, TypeF32);
    const PixelPlane plane = planeOf(format, 640, 320, [](int, int, Channel c) { return c == Alpha ? 128 : c == Green ? 200 : 0; });
    // Guards the premise of the test: asked for the plane as a whole, the type is 0 because the
    // channels do not agree on one.
    ASSERT_EQ(plane.channelType(ChannelNone), 0);
    // A tenth of the plane's 640 columns, a reduction by less than two, and a size above the
    // plane's own. The last leaves the plane unscaled, which is why the longer side is compared
    // with min(size, 640).
    for (int size : {64, 400, 700}) {
        SCOPED_TRACE(size);
        QImage image;
        ASSERT_TRUE(ThumbnailToQImage(image, plane, size));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        EXPECT_EQ(std::max(image.width(), image.height()), std::min(size, 640));
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), qRgba(0, 200, 0, 128));
    }
}

// Every sample is index 1, so the thumbnail must show the second palette entry. Entry 0 is black
// and would give away a lost index; an index shown as a grey level would not match either.
TEST(QImageThumbnailTest, IndexedPlanesShowTheirPalette)
{
    const std::uint32_t colours[] = {0xFF000000u, 0xFF3366CCu};
    PixelPlane plane = planeOf(ChannelSet{Indexed}, TypeU8, 500, 400, [](int, int, Channel) { return 1; });
    plane.setPalette(PixelPlane::PalettePtr(new DataPalette(colours, 2)));
    QImage image;
    ASSERT_TRUE(ThumbnailToQImage(image, plane, 50));
    ASSERT_EQ(image.size(), QSize(50, 40));
    EXPECT_EQ(image.pixel(25, 20), 0xFF3366CCu);
}

// Full 16-bit samples must give the colour itself and zero samples black. The source is 900 x 1,
// so a tenth of its height would vanish; the thumbnail keeps one row.
TEST(QImageThumbnailTest, ChannelThumbnailUsesTheColour)
{
    std::vector<std::uint16_t> values(900);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = i < 450 ? 65535 : 0;
    const DataChannel channel = channelOf<std::uint16_t>(TypeU16, values);
    QImage image;
    ASSERT_TRUE(ThumbnailToQImage(image, &channel, QColor(255, 128, 0), 90));
    ASSERT_EQ(image.size(), QSize(90, 1));
    EXPECT_EQ(image.pixel(10, 0), qRgb(255, 128, 0));
    EXPECT_EQ(image.pixel(80, 0), qRgb(0, 0, 0));
}

// An empty result counts as success: the call returns true and hands back a null image. The image
// is refilled with a 3 x 3 one before each call, so isNull shows that this very call cleared it.
TEST(QImageThumbnailTest, EmptySourcesAndSizesGiveNullImages)
{
    QImage image(3, 3, QImage::Format_RGB32);
    ASSERT_TRUE(ThumbnailToQImage(image, halves(100, 50), 0));
    EXPECT_TRUE(image.isNull());
    image = QImage(3, 3, QImage::Format_RGB32);
    ASSERT_TRUE(ThumbnailToQImage(image, halves(100, 50), -20));
    EXPECT_TRUE(image.isNull());
    image = QImage(3, 3, QImage::Format_RGB32);
    ASSERT_TRUE(ThumbnailToQImage(image, PixelPlane(), 64));
    EXPECT_TRUE(image.isNull());
    image = QImage(3, 3, QImage::Format_RGB32);
    // A null channel pointer is valid input and is treated like an empty source.
    ASSERT_TRUE(ThumbnailToQImage(image, nullptr, Qt::white, 64));
    EXPECT_TRUE(image.isNull());
    image = QImage(3, 3, QImage::Format_RGB32);
    DataChannel2QImage(image, nullptr, Qt::white, true);
    EXPECT_TRUE(image.isNull());
    // 4 GiB of RGB32 pixels: refused, not allocated.
    const DataChannel huge(SizeT<int>(1 << 16, 1 << 16), TypeU8);
    image = QImage(3, 3, QImage::Format_RGB32);
    DataChannel2QImage(image, &huge, Qt::white, true);
    EXPECT_TRUE(image.isNull());
}

// Ramp entry i is i / 255 of the colour, rounded.
TEST(QImageThumbnailTest, ChannelRendersThroughTheColourRamp)
{
    // Components 128 and 7 make the rounding visible: entry 1 has 128 / 255 = 0.502, which rounds
    // to 1 where truncation gives 0, and entry 128 has 7 * 128 / 255 = 3.51, which rounds to 4.
    const QColor colour(255, 128, 7);
    std::vector<std::uint8_t> values(256);
    for (int i = 0; i < 256; ++i)
        values[std::size_t(i)] = std::uint8_t(i);
    const DataChannel channel = channelOf<std::uint8_t>(TypeU8, values);

    // The last argument picks the output: true writes colours into an RGB32 image, false stores
    // ramp indices in an Indexed8 image whose colour table is the ramp. Both must describe the
    // same picture.
    QImage rgb, indexed;
    DataChannel2QImage(rgb, &channel, colour, true);
    DataChannel2QImage(indexed, &channel, colour, false);
    ASSERT_EQ(rgb.format(), QImage::Format_RGB32);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    ASSERT_EQ(indexed.colorCount(), 256);
    for (int i = 0; i < 256; ++i) {
        const QRgb expected = qRgb(int(std::lround(i * 255 / 255.0)), int(std::lround(i * 128 / 255.0)),
                                   int(std::lround(i * 7 / 255.0)));
        ASSERT_EQ(rgb.pixel(i, 0), expected) << i;
        ASSERT_EQ(indexed.color(i), expected) << i;
        // For 8-bit data the index is the sample itself.
        ASSERT_EQ(indexed.pixelIndex(i, 0), i);
    }
}

TEST(QImageThumbnailTest, SamplesOfEveryTypeFindTheirEntry)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DataChannel u16 = channelOf<std::uint16_t>(TypeU16, {65535, 256, 257, 32767, 0});
    const DataChannel f32 = channelOf<float>(TypeF32, {1.0f, 0.5f, 0.0f, 1.7f, -0.3f, nan, 1e30f});
    // -1e300 does not fit into a float, so the double range has to be limited correctly as well.
    const DataChannel f64 = channelOf<double>(TypeF64, {1.0, 0.25, -1e300, 2.0});
    struct Case
    {
        const char* name;
        const DataChannel* channel;
        // Expected ramp entry for each sample, in column order.
        std::vector<int> entries;
    } cases[] = {
        {"16-bit", &u16, {255, 0, 1, 127, 0}},
        // Out-of-range floats take the nearer end of the ramp, in both image formats.
        {"float", &f32, {255, 128, 0, 255, 0, 0, 255}},
        {"double", &f64, {255, 64, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage rgb, indexed;
        DataChannel2QImage(rgb, c.channel, Qt::white, true);
        DataChannel2QImage(indexed, c.channel, Qt::white, false);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            // With white as the colour, entry e is the grey (e, e, e), so the RGB pixel reveals
            // the entry just as the index does.
            const int e = c.entries[i];
            EXPECT_EQ(rgb.pixel(int(i), 0), qRgb(e, e, e)) << i;
            EXPECT_EQ(indexed.pixelIndex(int(i), 0), e) << i;
        }
    }
}

// With tiles of 64 x 64 this channel takes three columns and two rows of tiles, the last ones only
// partly used. The value moves by 1 per column and 3 per row, so a tile put in its neighbour's
// place shifts the values by 64 or 192 and is noticed.
TEST(QImageThumbnailTest, ChannelsSpanningSeveralTilesRenderEveryPixel)
{
    DataChannel channel(SizeT<int>(150, 70), TypeU8);
    std::vector<std::uint8_t> values(150 * 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 150; ++x)
            values[std::size_t(y * 150 + x)] = std::uint8_t(x + y * 3);
    setData(channel, RectT<int>(channel.size()), values.data(), 150);
    QImage image;
    DataChannel2QImage(image, &channel, Qt::white, false);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(image.pixelIndex(x, y), (x + y * 3) & 0xFF) << x << "," << y;
}

// A plane (channel) placed on a canvas gives the preview of that canvas made in full: zero
// around the plane, the plane's samples where it lies, also where it hangs over the edges, lies
// off the canvas, or sits so far away that the canvas has to be made after all.
TEST(QImageThumbnailTest, PlacedOnACanvasLikeTheCanvasMadeInFull)
{
    struct Case
    {
        const char* name;
        SizeT<int> canvas;
        // Canvas position of the plane's top left corner; it may be negative or beyond the canvas.
        PointT<int> at;
    } cases[] = {
        {"inside", {1000, 700}, {130, 47}},
        {"over the top left", {1000, 700}, {-77, -31}},
        {"over the bottom right", {1000, 700}, {853, 611}},
        {"off the canvas", {1000, 700}, {1200, 0}},
        {"tile aligned", {1000, 700}, {128, 64}},
        {"too small to pick down", {300, 200}, {-20, 50}},
        {"far away", {1000, 700}, {-(1 << 30), 10}},
    };
    // Grain on a slope, so that a sample picked from the wrong place shows.
    auto grain = [](int x, int y, Channel c) { return (x * 7 + y * 13 + int(c) * 29 + (x * y) % 11) & 0xFF; };
    // Same channels as the other planes, but with a float Alpha beside 8-bit colours.
    PixelFormat mixed(ChannelSet{Red, Green, Blue}, TypeU8);
    mixed.addChannel(Alpha, TypeF32);
    const PixelPlane planes[] = {
        planeOf(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, 300, 170, grain),
        planeOf(ChannelSet{Red, Green, Blue, Alpha}, TypeU16, 300, 170, grain),
        planeOf(mixed, 300, 170, grain),
    };
    // Refers to a channel owned by planes[0], so the array has to outlive it.
    const DataChannel& lone = *planes[0].channelReadOnly(Green);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tRegion<int> all;
        all = RectT<int>(lone.size());
        for (const PixelPlane& plane : planes) {
            // The reference canvas takes over format and profile, leaving the placement as the one
            // difference between the two thumbnails.
            PixelPlane full(plane.pixelFormat(FilterAll), c.canvas, plane.profile());
            for (Channel id : plane.channelSet(FilterAll))
                copy(*full.channelReadWrite(id), *plane.channelReadOnly(id), all, c.at);
            QImage expected, placed;
            ASSERT_TRUE(ThumbnailToQImage(expected, full, 256));
            ASSERT_TRUE(ThumbnailToQImage(placed, plane, c.at, c.canvas, 256));
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(placed.size(), expected.size());
            // Image equality has no tolerance: the shortcut must pick and blend exactly the
            // samples the full canvas would give.
            EXPECT_TRUE(placed == expected);
        }
        // The same comparison for the overload that takes a single channel and a colour.
        DataChannel full(c.canvas, TypeU8);
        copy(full, lone, all, c.at);
        QImage expected, placed;
        ASSERT_TRUE(ThumbnailToQImage(expected, &full, QColor(Qt::white), 256));
        ASSERT_TRUE(ThumbnailToQImage(placed, &lone, c.at, c.canvas, QColor(Qt::white), 256));
        EXPECT_EQ(placed.size(), expected.size());
        EXPECT_TRUE(placed == expected);
    }
}

// Unlike a null channel, which clears the image, a channel of this type leaves the caller's image
// with its size and pixels.
TEST(QImageThumbnailTest, RawChannelsLeaveTheImageAlone)
{
    const DataChannel raw(SizeT<int>(10, 10), 3);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    DataChannel2QImage(image, &raw, Qt::white, true);
    EXPECT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(1, 1), qRgb(1, 2, 3));
}

}  // namespace QImageThumbnailTestFile
} // namespace
