// Planes to QImage and back: the choice of image format, exact round trips of 32-bit images,
// grey colour tables (inverted, short), colour-managed renderings checked against published
// formulas and against a print's paper and ink, and no image byte left to chance.

#include "datastorage/qimage/QImageConversion.h"

#include "datastorage/qimage/QImageTestSupport.h"

#include "datastorage/pixel/DataPalette.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;
using Nurvo::CMM::cProfile;

namespace {
namespace QImageConversionTestFile {

// A plane's channel set is compared with these as a whole, so an extra or a missing channel fails
// the test.
const ChannelSet kRGB{Red, Green, Blue};
const ChannelSet kRGBA{Red, Green, Blue, Alpha};
const ChannelSet kCMYK{Cyan, Magenta, Yellow, Black};

// A pattern in which every byte position varies, alpha included.
QImage patternImage(QImage::Format format, int width, int height)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // RGB32 gets a constant 255 because the round trip compares stored bytes, and a
            // varying value could not survive in a format without alpha. For ARGB32 the value
            // wraps at 256: x = 10, y = 2 gives 76.
            const int a = format == QImage::Format_RGB32 ? 255 : (x * 7 + y * 3) & 0xFF;
            image.setPixel(x, y, qRgba((x * 5) & 0xFF, (y * 9) & 0xFF, (x + y * 13) & 0xFF, a));
        }
    return image;
}

// Writes the indices straight into the scan lines. QImage::setPixel refuses an index beyond the
// colour table, and several tests need just such indices.
QImage indexedImage(int width, int height, const QVector<QRgb>& table, const std::function<int(int, int)>& index)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(index(x, y));
    return image;
}

// Builds opaque entries with equal red, green and blue, as qRgb sets alpha to 255. A count below
// 256 gives the short tables used further down.
QVector<QRgb> greyTable(int count, const std::function<int(int)>& grey)
{
    QVector<QRgb> table(count);
    for (int i = 0; i < count; ++i)
        table[i] = qRgb(grey(i), grey(i), grey(i));
    return table;
}

// The sRGB transfer curve for a linear value in 0..1. The straight piece near zero replaces the
// power function where its slope would grow without bound. For example 0.25 becomes about 0.537,
// or 137 of 255.
double srgbEncode(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

TEST(QImageConversionTest, ThirtyTwoBitImagesSurviveARoundTripBitForBit)
{
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32}) {
        SCOPED_TRACE(int(format));
        const QImage image = patternImage(format, 70, 67);
        PixelPlane plane;
        // The first flag is false, so the plane takes its format from the image, and the second
        // asks for no added alpha. An RGB32 source still arrives with an Alpha channel.
        ASSERT_TRUE(QImage2DataStorage(plane, image, false, false));
        ASSERT_EQ(plane.size(), SizeT<int>(70, 67));
        EXPECT_EQ(plane.channelSet(FilterAll), kRGBA);
        // Asking for the type of ChannelNone gives the type shared by the channels; the mixed-type
        // test below expects 0 where they differ.
        EXPECT_EQ(plane.channelType(ChannelNone), TypeU8);
        EXPECT_FALSE(plane.profile());

        const std::vector<std::uint8_t> red = samples<std::uint8_t>(plane, Red, TypeU8);
        const std::vector<std::uint8_t> alpha = samples<std::uint8_t>(plane, Alpha, TypeU8);
        for (int y = 0; y < 67; ++y)
            for (int x = 0; x < 70; ++x) {
                ASSERT_EQ(red[y * 70 + x], qRed(image.pixel(x, y)));
                ASSERT_EQ(alpha[y * 70 + x], qAlpha(image.pixel(x, y)));
            }

        QImage back;
        ASSERT_TRUE(DataStorage2QImage(back, plane, false));
        // The RGB32 source comes back as ARGB32 too, since its plane carries alpha. The bytes
        // still match because the pattern stored 255 in the top byte.
        EXPECT_EQ(back.format(), QImage::Format_ARGB32);
        ASSERT_EQ(back.size(), image.size());
        // Compared row by row over the 280 bytes that hold pixels, so the check does not depend on
        // the stride of either image.
        for (int y = 0; y < 67; ++y)
            ASSERT_EQ(std::memcmp(back.constScanLine(y), image.constScanLine(y), 70 * 4), 0) << "row " << y;
    }
}

TEST(QImageConversionTest, RenderedFormatFollowsTheChannels)
{
    const auto ramp = [](int x, int y, Channel) { return (x * 3 + y) & 0xFF; };
    // The alpha of this pattern and of the next is constant, 255 here and 0 there. The colour
    // samples stay the same as in the plain ramp, so the cases differ in alpha alone.
    const auto opaque = [](int x, int y, Channel c) { return c == Alpha ? 255 : (x * 3 + y) & 0xFF; };
    const auto clear = [](int x, int y, Channel c) { return c == Alpha ? 0 : (x * 3 + y) & 0xFF; };
    const ChannelSet grayAlpha{Gray, Alpha};
    // The rows for grey with alpha show the rule: a constant alpha, even 0, does not stop an
    // Indexed8 result, while a varying one needs ARGB32. Once RGB is asked for, the mere presence
    // of alpha gives ARGB32, constant or not.
    struct Case
    {
        const char* name;
        PixelPlane plane;
        bool alwaysRgb;
        QImage::Format expected;
    } cases[] = {
        {"gray", planeOf(ChannelSet{Gray}, TypeU8, 20, 10, ramp), false, QImage::Format_Indexed8},
        {"gray, rgb asked", planeOf(ChannelSet{Gray}, TypeU8, 20, 10, ramp), true, QImage::Format_RGB32},
        {"gray, constant alpha 255", planeOf(grayAlpha, TypeU8, 20, 10, opaque), false, QImage::Format_Indexed8},
        {"gray, constant alpha 0", planeOf(grayAlpha, TypeU8, 20, 10, clear), false, QImage::Format_Indexed8},
        {"gray, constant alpha, rgb asked", planeOf(grayAlpha, TypeU8, 20, 10, opaque), true, QImage::Format_ARGB32},
        {"gray, varying alpha", planeOf(grayAlpha, TypeU8, 20, 10, ramp), false, QImage::Format_ARGB32},
        {"16-bit gray", planeOf(ChannelSet{Gray}, TypeU16, 20, 10, ramp), false, QImage::Format_Indexed8},
        {"mask only", planeOf(ChannelSet{Mask}, TypeU8, 20, 10, ramp), false, QImage::Format_Indexed8},
        {"rgb", planeOf(kRGB, TypeU8, 20, 10, ramp), false, QImage::Format_RGB32},
        {"rgba", planeOf(kRGBA, TypeU8, 20, 10, ramp), false, QImage::Format_ARGB32},
        {"cmyk", planeOf(kCMYK, TypeU8, 20, 10, ramp), false, QImage::Format_RGB32},
        {"user channels are never shown", planeOf(ChannelSet{Gray, UserType0}, TypeU8, 20, 10, ramp), false,
         QImage::Format_Indexed8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image;
        ASSERT_TRUE(DataStorage2QImage(image, c.plane, c.alwaysRgb));
        EXPECT_EQ(image.format(), c.expected);
        EXPECT_EQ(image.size(), QSize(20, 10));
        if (c.expected == QImage::Format_Indexed8) {
            // The grey ramp, and the first shown channel's samples as indices.
            ASSERT_EQ(image.colorCount(), 256);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(image.color(i), qRgb(i, i, i)) << i;
            // 7 * 3 + 3 = 24. The 16-bit grey plane must give the same index as the 8-bit ones, so
            // its samples have to be narrowed to bytes.
            EXPECT_EQ(image.pixelIndex(7, 3), (7 * 3 + 3) & 0xFF);
        }
    }
}

// The registry's grey profile ("*Gray22") is a plain gamma of 2.0 despite its name.
TEST(QImageConversionTest, GreyShownAsRgbGoesFromTheGreyGammaToSrgb)
{
    // One pixel per grey level, so the column number is also the sample value and pixel(v, 0) is
    // the rendering of v.
    const PixelPlane plane = planeOf(ChannelSet{Gray}, TypeU8, 256, 1, [](int x, int, Channel) { return x; });
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, true));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    // The engine's curves are tables: near black (steep inverse curves) they are looser.
    for (int v : {0, 32, 64, 100, 128, 160, 200, 230, 255}) {
        // Decode with the square, then encode for sRGB. For v = 128 that is 0.502 squared = 0.252,
        // encoded to 0.539, so about 137.5; the tolerance of 2 accepts 136 to 139.
        const double expected = 255.0 * srgbEncode(std::pow(v / 255.0, 2.0));
        const QRgb p = image.pixel(v, 0);
        EXPECT_NEAR(qRed(p), expected, 2.0) << v;
        EXPECT_NEAR(qGreen(p), expected, 2.0) << v;
        EXPECT_NEAR(qBlue(p), expected, 2.0) << v;
        EXPECT_EQ(qAlpha(p), 255);
    }
}

TEST(QImageConversionTest, CmykPlaneShowsPaperWhiteAndInkBlack)
{
    // Columns: paper, full black ink, all four inks at 100 %.
    const int inks[3][4] = {{0, 0, 0, 0}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    // The subtraction c - Cyan picks the ink column, which relies on Cyan, Magenta, Yellow and
    // Black having consecutive values in this order.
    const PixelPlane plane = planeOf(kCMYK, TypeU8, 3, 2, [&](int x, int, Channel c) { return inks[x][c - Cyan]; });
    for (const PixelPlane::ProfilePtr& profile : {PixelPlane::ProfilePtr(), cProfile::Create_CMYK()}) {
        SCOPED_TRACE(profile ? "resource profile" : "registry default");
        // A copy takes the profile, so the shared plane stays without one. The null pointer in the
        // first round leaves the choice to the conversion's default.
        PixelPlane withProfile(plane);
        withProfile.setProfile(profile);
        QImage image;
        ASSERT_TRUE(DataStorage2QImage(image, withProfile, false));
        ASSERT_EQ(image.format(), QImage::Format_RGB32);
        const QRgb paper = image.pixel(0, 0);
        EXPECT_GE(qRed(paper), 248);
        EXPECT_GE(qGreen(paper), 248);
        EXPECT_GE(qBlue(paper), 248);
        // A real press never reaches 0, 0, 0: black ink alone lands near L 20 to 30.
        for (int x = 1; x < 3; ++x) {
            const QRgb black = image.pixel(x, 1);
            EXPECT_LE(qRed(black), 80) << x;
            EXPECT_LE(qGreen(black), 80) << x;
            EXPECT_LE(qBlue(black), 80) << x;
            // Red and blue must lie close together: a dark but strongly tinted result would pass
            // the limits above and still be wrong.
            EXPECT_LE(std::abs(qRed(black) - qBlue(black)), 20) << x;
        }
        // Four inks are darker than black alone.
        EXPECT_LT(qGray(image.pixel(2, 0)), qGray(image.pixel(1, 0)));
        // The top byte is read raw, since QImage::pixel reports RGB32 pixels as opaque whatever is
        // stored.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(rawPixel(image, x, y) >> 24, 0xFFu);
    }
}

// Renders the plane twice, the heap dirtied with a different byte each time: any byte the
// conversion leaves unwritten shows up as a difference (or as a non-opaque RGB32 pixel).
TEST(QImageConversionTest, NoImageByteIsLeftUnwritten)
{
    // The second entry has alpha 0x80. If the palette's alpha were copied into an RGB32 image, the
    // check for an opaque top byte at the end of this test would catch it.
    const PixelPlane::PalettePtr palette(new DataPalette(std::vector<std::uint32_t>{0xFF102030u, 0x80405060u}.data(), 2));
    PixelPlane indexed = planeOf(ChannelSet{Indexed}, TypeU8, 33, 17, [](int x, int, Channel) { return x & 1; });
    indexed.setPalette(palette);
    // The channel number shifts the ramp by 40, so the channels of a pixel hold different values
    // and do not hide one another.
    const auto ramp = [](int x, int y, Channel c) { return (x * 11 + y * 5 + c * 40) & 0xFF; };
    struct Case
    {
        const char* name;
        PixelPlane plane;
        bool alwaysRgb;
    } cases[] = {
        {"cmyk", planeOf(kCMYK, TypeU8, 33, 17, ramp), false},
        {"16-bit cmyk", planeOf(kCMYK, TypeU16, 33, 17, ramp), false},
        {"lab", planeOf(ChannelSet{L, A, B}, TypeU8, 33, 17, ramp), false},
        {"rgb, other profile", planeOf(kRGB, TypeU8, 33, 17, ramp, cProfile::Create_sRGB()), false},
        {"rgba, other profile", planeOf(kRGBA, TypeU8, 33, 17, ramp, cProfile::Create_sRGB()), false},
        {"gray with alpha", planeOf(ChannelSet{Gray, Alpha}, TypeU8, 33, 17, ramp), false},
        {"indexed as rgb", indexed, true},
        {"mask as rgb", planeOf(ChannelSet{Mask}, TypeU8, 33, 17, ramp), true},
        {"alpha as rgb", planeOf(ChannelSet{Alpha}, TypeU8, 33, 17, ramp), true},
        {"mask and selection", planeOf(ChannelSet{Mask, Selection}, TypeU8, 33, 17, ramp), false},
        {"only user channels", planeOf(ChannelSet{UserType1}, TypeU8, 33, 17, ramp), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage first, second;
        // With M_PERTURB set, glibc fills memory from malloc with the complement of this byte, and
        // freed memory with the byte itself. Fresh blocks therefore start as 0xA5 in the first run
        // and as 0x3C in the second.
        mallopt(M_PERTURB, 0x5A);
        DataStorage2QImage(first, c.plane, c.alwaysRgb);
        mallopt(M_PERTURB, 0xC3);
        DataStorage2QImage(second, c.plane, c.alwaysRgb);
        // The setting affects the whole process. It is switched off before the first ASSERT,
        // because a failed one returns at once and would leave it on for later tests.
        mallopt(M_PERTURB, 0);
        ASSERT_FALSE(first.isNull());
        ASSERT_EQ(first.format(), second.format());
        // Counts the pixel bytes and leaves out the padding that Qt adds to reach a multiple of
        // four. An Indexed8 row of 33 pixels has 33 such bytes in a 36-byte scan line, and the
        // last three may differ between runs.
        const int rowBytes = first.width() * first.depth() / 8;
        for (int y = 0; y < first.height(); ++y)
            ASSERT_EQ(std::memcmp(first.constScanLine(y), second.constScanLine(y), std::size_t(rowBytes)), 0)
                << "row " << y;
        // Two runs can agree on a wrong top byte, for instance one copied from the source, so
        // opacity is checked separately from the comparison.
        if (first.format() == QImage::Format_RGB32) {
            for (int y = 0; y < first.height(); ++y)
                for (int x = 0; x < first.width(); ++x)
                    ASSERT_EQ(rawPixel(first, x, y) >> 24, 0xFFu) << x << "," << y;
        }
    }
}

TEST(QImageConversionTest, ChannelsWithoutRgbShowAsGreyOrPaletteColours)
{
    // All three entries are opaque, so the same values can be expected both from the colour table
    // and from the RGB32 pixels.
    const std::uint32_t colours[] = {0xFF102030u, 0xFFA0B0C0u, 0xFF405060u};
    const PixelPlane::PalettePtr palette(new DataPalette(colours, 3));
    // Index 200 lies past the three entries.
    PixelPlane indexed = planeOf(ChannelSet{Indexed}, TypeU8, 4, 1, [](int x, int, Channel) { return x == 3 ? 200 : x; });
    indexed.setPalette(palette);

    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, indexed, false));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.colorCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(image.color(i), colours[i]);
    // The Indexed8 result keeps the sample as it is, even beyond the table. It is the RGB
    // rendering that has to decide on a colour for it, which the block below checks.
    EXPECT_EQ(image.pixelIndex(3, 0), 200);

    // The image still holds the Indexed8 result from above, so this also shows that the old format
    // and colour table are replaced.
    ASSERT_TRUE(DataStorage2QImage(image, indexed, true));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(image.pixel(x, 0), colours[x]) << x;
    // An index without an entry becomes opaque black.
    EXPECT_EQ(image.pixel(3, 0), 0xFF000000u);

    const PixelPlane mask = planeOf(ChannelSet{Mask}, TypeU8, 4, 1, [](int x, int, Channel) { return x * 60; });
    // A lone mask is spread over all three colours: the samples 0, 60, 120 and 180 appear as equal
    // red, green and blue.
    ASSERT_TRUE(DataStorage2QImage(image, mask, true));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.pixel(x, 0), qRgb(x * 60, x * 60, x * 60)) << x;
}

TEST(QImageConversionTest, IndexedPlaneWithoutPaletteShowsGreyIndices)
{
    const PixelPlane plane = planeOf(ChannelSet{Indexed}, TypeU8, 5, 5, [](int x, int y, Channel) { return x * 50 + y; });
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, false));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.colorCount(), 256);
    // The sample is 4 * 50 + 2 = 202, shown through a grey ramp of 256 entries that stands in for
    // the absent palette.
    EXPECT_EQ(image.pixel(4, 2), qRgb(202, 202, 202));
}

TEST(QImageConversionTest, MixedSampleTypesRender)
{
    PixelFormat format(kRGB, TypeU8);
    format.addChannel(Alpha, TypeF32);
    // Alpha depends on x and the colours on y, so a mix-up would show. The largest values, 39 * 6
    // = 234 and 29 * 8 = 232, stay within a byte.
    const PixelPlane plane = planeOf(format, 40, 30, [](int x, int y, Channel c) { return c == Alpha ? x * 6 : y * 8; });
    // 0 stands for no common type and confirms that the plane really is mixed before it is
    // rendered.
    ASSERT_EQ(plane.channelType(ChannelNone), 0);
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, false));
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    // Column 10 gives alpha 60 and row 5 gives the colour 40. The float channel must reach the
    // same 0..255 scale as the byte channels.
    EXPECT_EQ(image.pixel(10, 5), qRgba(40, 40, 40, 60));
}

TEST(QImageConversionTest, GreyIndexedImagesLoadThroughTheirTable)
{
    // Covers indices well beyond 4 and 16, so the short tables below are overrun by many pixels.
    const auto index = [](int x, int y) { return (x * 17 + y * 5) & 0xFF; };
    struct Case
    {
        const char* name;
        QVector<QRgb> table;
        // Works on the index, not on the position. For the short inverted table, indices 0 to 3
        // give 255, 195, 135 and 75, and from 4 on the result is 0.
        std::function<int(int)> expected; // stored grey of index p
    } cases[] = {
        {"identity", greyTable(256, [](int i) { return i; }), [](int p) { return p; }},
        {"inverted", greyTable(256, [](int i) { return 255 - i; }), [](int p) { return 255 - p; }},
        {"empty table reads as the identity", {}, [](int p) { return p; }},
        // Indices past a short table are black, as Qt shows them.
        {"short identity", greyTable(16, [](int i) { return i; }), [](int p) { return p < 16 ? p : 0; }},
        {"short inverted", greyTable(4, [](int i) { return 255 - i * 60; }),
         [](int p) { return p < 4 ? 255 - p * 60 : 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = indexedImage(50, 40, c.table, index);
        // copy() makes a deep copy. A plain assignment would share the pixel buffer, and an
        // in-place change to it could then go unnoticed in the final comparison.
        const QImage before = image.copy();
        for (bool addAlpha : {false, true}) {
            PixelPlane plane;
            ASSERT_TRUE(QImage2DataStorage(plane, image, false, addAlpha));
            EXPECT_EQ(plane.channelSet(FilterAll), (addAlpha ? ChannelSet{Gray, Alpha} : ChannelSet{Gray}));
            const std::vector<std::uint8_t> gray = samples<std::uint8_t>(plane, Gray, TypeU8);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 50; ++x)
                    ASSERT_EQ(gray[y * 50 + x], c.expected(index(x, y))) << x << "," << y;
            if (addAlpha) {
                const DataChannel* alpha = plane.channelReadOnly(Alpha);
                // Preset to 0 so that the check for 255 passes only if isMonotone has really
                // written the value.
                std::uint8_t value = 0;
                ASSERT_TRUE(alpha->isMonotone(&value));
                EXPECT_EQ(value, 255);
            }
        }
        // The caller's image is not remapped.
        EXPECT_EQ(image, before);
    }
}

TEST(QImageConversionTest, OtherFormatsArriveAsStraightRgba)
{
    QImage premultiplied(3, 1, QImage::Format_ARGB32_Premultiplied);
    // For a premultiplied format, setPixel stores the value as given, so these numbers are the
    // scaled ones. The second pixel is fully clear; its colour cannot be recovered, so only its
    // alpha is checked below.
    premultiplied.setPixel(0, 0, qRgba(64, 32, 16, 128)); // premultiplied values
    premultiplied.setPixel(1, 0, qRgba(0, 0, 0, 0));
    premultiplied.setPixel(2, 0, qRgba(200, 100, 50, 255));
    PixelPlane plane;
    ASSERT_TRUE(QImage2DataStorage(plane, premultiplied, false, false));
    ASSERT_EQ(plane.channelSet(FilterAll), kRGBA);
    const std::vector<std::uint8_t> r = samples<std::uint8_t>(plane, Red, TypeU8);
    const std::vector<std::uint8_t> g = samples<std::uint8_t>(plane, Green, TypeU8);
    const std::vector<std::uint8_t> a = samples<std::uint8_t>(plane, Alpha, TypeU8);
    // 64 * 255 / 128 = 127.5, so either 127 or 128 is accepted. For green the exact value is
    // 63.75.
    EXPECT_NEAR(r[0], 64 * 255.0 / 128, 1.0);
    EXPECT_NEAR(g[0], 32 * 255.0 / 128, 1.0);
    EXPECT_EQ(a[0], 128);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(r[2], 200);

    // A coloured Indexed8 image with a table shorter than its indices: Qt's conversion, no overrun.
    const QImage coloured = indexedImage(8, 8, {qRgb(255, 0, 0), qRgb(0, 0, 255)}, [](int x, int) { return x * 30; });
    ASSERT_TRUE(QImage2DataStorage(plane, coloured, false, false));
    EXPECT_EQ(samples<std::uint8_t>(plane, Red, TypeU8)[0], 255);
    EXPECT_EQ(samples<std::uint8_t>(plane, Blue, TypeU8)[7], 0);
    EXPECT_EQ(samples<std::uint8_t>(plane, Alpha, TypeU8)[7], 255);

    for (QImage::Format format : {QImage::Format_Mono, QImage::Format_RGB16, QImage::Format_Grayscale8,
                                  QImage::Format_RGB888, QImage::Format_Alpha8, QImage::Format_RGBA64}) {
        SCOPED_TRACE(int(format));
        QImage image(9, 7, format);
        image.fill(Qt::white);
        // The same plane is loaded again and again. With the keep-format flag off, its size and
        // channels must follow the latest image, with nothing left over from the one before.
        ASSERT_TRUE(QImage2DataStorage(plane, image, false, false));
        EXPECT_EQ(plane.size(), SizeT<int>(9, 7));
        // Grayscale8 and Alpha8 arrive as RGBA as well; the route to a single Gray channel tested
        // above is that of grey Indexed8 images.
        EXPECT_EQ(plane.channelSet(FilterAll), kRGBA);
    }
}

TEST(QImageConversionTest, LoadingIntoAPlaneKeepsItsFormat)
{
    const QImage image = patternImage(QImage::Format_ARGB32, 30, 20);

    // 16-bit RGB without alpha, another size: resized, samples widened, alpha dropped.
    PixelPlane rgb16(kRGB, TypeU16, SizeT<int>(5, 5), PixelPlane::ProfilePtr());
    ASSERT_TRUE(QImage2DataStorage(rgb16, image, true, false));
    ASSERT_EQ(rgb16.size(), SizeT<int>(30, 20));
    EXPECT_EQ(rgb16.channelSet(FilterAll), kRGB);
    EXPECT_EQ(rgb16.channelType(ChannelNone), TypeU16);
    // Multiplying a byte by 257 repeats it in both halves of the 16-bit sample, so 0 stays 0, 255
    // becomes 65535 and 200 becomes 51400.
    const std::vector<std::uint16_t> blue = samples<std::uint16_t>(rgb16, Blue, TypeU16);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(blue[y * 30 + x], qBlue(image.pixel(x, y)) * 257);

    // Into grey: from the sRGB curve to the grey profile's gamma 2.0.
    QImage greys(256, 1, QImage::Format_RGB32);
    // One pixel per level, so the sample at index v is the converted grey of v.
    for (int v = 0; v < 256; ++v)
        greys.setPixel(v, 0, qRgb(v, v, v));
    PixelPlane gray(ChannelSet{Gray}, TypeU8, SizeT<int>(1, 1), PixelPlane::ProfilePtr());
    ASSERT_TRUE(QImage2DataStorage(gray, greys, true, false));
    const std::vector<std::uint8_t> g = samples<std::uint8_t>(gray, Gray, TypeU8);
    for (int v : {0, 32, 64, 100, 128, 160, 200, 230, 255}) {
        // The inverse of srgbEncode: decode to linear light, then take the square root for the
        // gamma of 2.0. For v = 128 the linear value is about 0.216, its root 0.465, and the
        // expected sample about 118.5.
        const double linear = v / 255.0 <= 0.04045 ? v / 255.0 / 12.92 : std::pow((v / 255.0 + 0.055) / 1.055, 2.4);
        EXPECT_NEAR(g[v], 255.0 * std::pow(linear, 1 / 2.0), 2.0) << v;
    }
}

TEST(QImageConversionTest, EmptyInputsGiveEmptyResults)
{
    // Starts as a valid image, so a null result proves that the conversion cleared it. An empty
    // plane counts as success, hence the true return value.
    QImage image(4, 4, QImage::Format_RGB32);
    ASSERT_TRUE(DataStorage2QImage(image, PixelPlane(), false));
    EXPECT_TRUE(image.isNull());
    image = QImage(4, 4, QImage::Format_RGB32);
    // One side of zero is enough to make the plane empty, here with 9 rows of no width.
    ASSERT_TRUE(DataStorage2QImage(image, PixelPlane(kRGB, TypeU8, SizeT<int>(0, 9), nullptr), true));
    EXPECT_TRUE(image.isNull());

    PixelPlane plane(kRGB, TypeU8, SizeT<int>(8, 8), PixelPlane::ProfilePtr());
    // Loading a null image empties the plane instead of leaving the old 8 x 8 content in place,
    // and this holds although added alpha is requested.
    ASSERT_TRUE(QImage2DataStorage(plane, QImage(), false, true));
    EXPECT_EQ(plane.size(), SizeT<int>(0, 0));

    // With the format kept, the size drops to zero but the RGB channels remain, so a later load
    // can still use them.
    PixelPlane kept(kRGB, TypeU8, SizeT<int>(8, 8), PixelPlane::ProfilePtr());
    ASSERT_TRUE(QImage2DataStorage(kept, QImage(), true, false));
    EXPECT_EQ(kept.size(), SizeT<int>(0, 0));
    EXPECT_EQ(kept.channelSet(FilterAll), kRGB);
}

TEST(QImageConversionTest, ImagesAbove2GiBAreRefused)
{
    // The planes cost little (shared zero tiles); their images would need 16 GiB and 4 GiB.
    struct Case
    {
        // Both planes have 2^32 pixels. The flag selects four bytes per pixel or one, so the limit
        // is tested for RGB32 and for Indexed8.
        PixelPlane plane;
        bool alwaysRgb;
    } cases[] = {
        {PixelPlane(ChannelSet{Mask}, TypeU8, SizeT<int>(1 << 16, 1 << 16), PixelPlane::ProfilePtr()), true},
        {PixelPlane(ChannelSet{Mask}, TypeU8, SizeT<int>(1 << 16, 1 << 16), PixelPlane::ProfilePtr()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alwaysRgb);
        QImage image(2, 2, QImage::Format_RGB32);
        // The call still returns true; what tells the caller of the refusal is the null image,
        // which replaces the valid 2 x 2 one passed in.
        ASSERT_TRUE(DataStorage2QImage(image, c.plane, c.alwaysRgb));
        EXPECT_TRUE(image.isNull());
    }
}

}  // namespace QImageConversionTestFile
} // namespace
