// Thumbnails chosen among the embedded images, with the file's and the camera's orientation,
// and transparency masks read from directories of their own.

#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffReading.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "tests/fileformat/tiff/TiffReadTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {
namespace TiffThumbnailReadTestFile {

QByteArray deflate(const QByteArray& raw)
{
    // compressBound gives the largest size zlib can need for this input, so compress cannot run
    // out of room. compress then lowers size to the real length, and the resize cuts off the
    // unused tail.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()));
    out.resize(int(size));
    return out;
}

// A Deflate grey image whose pixel (x, y) is (x + 2y) mod 256, or a bilevel mask.
TiffDir grey(unsigned w, unsigned h, std::vector<TiffTag> more)
{
    QByteArray raw;
    // Rows are laid down top to bottom without padding. Values wrap at 256, so a test must reduce
    // its expected pixel the same way.
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            raw.append(char((x + 2 * y) & 0xFF));
    TiffDir d;
    d.tags = {{256, Long, {w}}, {257, Long, {h}}, {258, Short, {8}}, {259, Short, {8}}, {262, Short, {1}}};
    // The extra tags go behind the fixed ones whatever their number, so 254 ends up after 262 in
    // this list.
    d.tags.insert(d.tags.end(), more.begin(), more.end());
    d.chunks = {deflate(raw)};
    return d;
}

// Each row takes (w + 7) / 8 bytes: 60 pixels need 8 bytes, whose last 4 bits are padding. There
// is no Compression tag, so the raw rows are the strip as it stands.
TiffDir mask(unsigned w, unsigned h)
{
    QByteArray raw;
    const unsigned rowBytes = (w + 7) / 8;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned b = 0; b < rowBytes; ++b)
            raw.append(char(y % 2 ? 0xF0 : 0x0F));
    TiffDir d;
    // DeepMasksLeaveTheChannelAlone replaces entry 3, the bits per sample, by its index, so the
    // order of this list must hold.
    d.tags = {{254, Long, {4}}, {256, Long, {w}}, {257, Long, {h}}, {258, Short, {1}}, {262, Short, {4}}};
    d.chunks = {raw};
    return d;
}

// The members depend on their order: buffer points to bytes and tiff to buffer, so bytes must be
// built first and destroyed last.
struct Opened
{
    QByteArray bytes;
    QBuffer buffer{&bytes};
    TiffFileStruct tiff{&buffer};
    PContainerNode root;
    explicit Opened(const QByteArray& file) : bytes(file)
    {
        buffer.open(QIODevice::ReadOnly);
        // An ASSERT cannot be used in a constructor, so a failed read is recorded here and the
        // test goes on with whatever root holds.
        EXPECT_TRUE(tiff.ReadMetaData(root));
    }
};

// Steps two bytes per pixel and returns the first of the pair, so it suits planes for which
// PlaneBytes gives two bytes per pixel.
unsigned char at(const PixelPlane& plane, int x, int y)
{
    const std::vector<unsigned char> b = PlaneBytes(plane);
    return b[std::size_t(y * plane.width() + x) * 2];
}

TEST(TiffThumbnailRead, ChoiceAndOrientation)
{
    const QByteArray twoImages = TiffFileMaker().Make({grey(3000, 2000, {{254, Long, {0}}}), grey(160, 120, {{254, Long, {1}}})});
    const QByteArray turned =
        TiffFileMaker().Make({grey(3000, 2000, {{254, Long, {0}}, {274, Short, {3}}}), grey(160, 120, {{254, Long, {1}}})});
    const QByteArray single = TiffFileMaker().Make({grey(64, 48, {})});
    struct Case
    {
        const char* name;
        QByteArray file;
        unsigned size;
        int cameraOrientation; // -1: no maker note
        int width, height;
        unsigned char corner; // pixel (0, 0) of the result
    } cases[] = {
        {"160 takes the reduced image", twoImages, 160, -1, 160, 120, 0},
        {"200 takes the full image", twoImages, 200, -1, 3000, 2000, 0},
        {"only the main image", single, 500, -1, 64, 48, 0},
        {"IFD0 Orientation 3 turns the reduced image", turned, 160, -1, 160, 120, (159 + 2 * 119) & 0xFF},
        {"CameraOrientation 1 turns as 6", twoImages, 160, 1, 120, 160, 2 * 119},
        {"CameraOrientation 3 is ignored", turned, 160, 3, 160, 120, (159 + 2 * 119) & 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(c.file);
        // The maker note nodes are put into the tree by hand, after ReadMetaData has filled the
        // root and before LoadThumbnail looks at it.
        if (c.cameraOrientation >= 0) {
            PContainerNode maker("MakerNote"), info("CameraInfo");
            info.AddNode(PDataNode("CameraOrientation", c.cameraOrientation));
            maker.AddNode(info);
            o.root.GetSubContainer("TMP").AddNode(maker);
        }
        PixelPlane plane;
        ASSERT_TRUE(o.tiff.LoadThumbnail(o.root, plane, 3, c.size, nullptr));
        EXPECT_EQ(plane.width(), c.width);
        EXPECT_EQ(plane.height(), c.height);
        // After a half turn the corner is the source pixel (159, 119): 159 + 238 = 397, which is
        // 141 mod 256. After the quarter turn of orientation 6 it is the bottom left pixel (0,
        // 119), value 238, and width and height change places.
        EXPECT_EQ(at(plane, 0, 0), c.corner);
        EXPECT_TRUE(plane.profile());
    }
}

TEST(TiffThumbnailRead, JpegThumbnailAndTheFormatsThumbnailCalls)
{
    // The JPEG comes from ImageMagick's convert command. Without that command on the path the test
    // fails; it is not skipped.
    QProcess p;
    p.start("convert", {"-size", "48x36", "xc:orange", "jpg:-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray jpeg = p.readAllStandardOutput();
    ASSERT_FALSE(jpeg.isEmpty());
    auto make = [&](quint32 offset) {
        TiffDir thumb;
        // The directory has no width or height entry, so the 48 x 36 expected below has to come
        // from the JPEG data itself.
        thumb.tags = {{254, Long, {1}}, {259, Short, {6}}, {513, Long, {offset}}, {514, Long, {quint32(jpeg.size())}}};
        return TiffFileMaker().Make({grey(300, 200, {{254, Long, {0}}}), thumb});
    };
    // The inner call writes the file with offset 0 just to learn its length. Putting the real
    // offset in the same Long entry leaves that length unchanged, so the appended JPEG starts
    // exactly where entry 513 points.
    const QByteArray file = make(quint32(make(0).size())) + jpeg;

    Opened o(file);
    PixelPlane plane;
    ASSERT_TRUE(o.tiff.LoadThumbnail(o.root, plane, 3, 40, nullptr));
    EXPECT_EQ(plane.width(), 48);
    EXPECT_EQ(plane.height(), 36);

    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(TiffThumbnailSizes(&buffer), (QList<QSize>{{300, 200}, {48, 36}}));
    QImage image;
    ASSERT_TRUE(TiffLoadThumbnail(&buffer, image, 100, nullptr));
    // 200 * 100 / 300 is 66.7, rounded to 67. The 4:3 JPEG would have given a height of 75, so
    // this also shows that the main image was used.
    EXPECT_EQ(image.size(), QSize(100, 67));

    QByteArray notTiff("GIF89a and more");
    QBuffer other(&notTiff);
    other.open(QIODevice::ReadOnly);
    // Data without a TIFF header gives an empty list, not an exception.
    EXPECT_TRUE(TiffThumbnailSizes(&other).isEmpty());
}

TEST(TiffThumbnailRead, MasksOfTheChannelsSizeOnly)
{
    const QByteArray file = TiffFileMaker().Make({grey(60, 40, {{254, Long, {0}}}), mask(60, 40), mask(30, 20)});
    struct Case
    {
        int width, height;
        bool found;
    } cases[] = {{60, 40, true}, {30, 20, true}, {50, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatBase::ChannelPtr channel(new DataChannel(Nurvo::Detail::SizeT<int>(c.width, c.height), TypeU8));
        ASSERT_EQ(TiffLoadMask(&buffer, channel), c.found);
        if (!c.found)
            continue;
        // The channel is viewed as a grey plane of one byte per pixel with no gap between rows, so
        // b[c.width] is the first pixel of row 1.
        PixelPlane plane(*channel, Gray);
        const std::vector<unsigned char> b = PlaneBytes(plane);
        // Rows alternate 0x0F and 0xF0: black then white, white then black, four pixels each.
        ASSERT_EQ(b.size(), std::size_t(c.width * c.height));
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(b[4], 255);
        EXPECT_EQ(b[c.width], 255);
        EXPECT_EQ(b[c.width + 4], 0);
    }
}

// A mask directory of 16-bit samples would change the channel's type: it is passed over for the
// next one of the channel's size.
TEST(TiffThumbnailRead, DeepMasksLeaveTheChannelAlone)
{
    TiffDir deep = mask(60, 40);
    deep.tags[3] = {258, Short, {16}};
    // Two bytes per pixel, 4800 in all, match the new depth, so the directory agrees with itself
    // and differs from a usable mask in depth alone.
    deep.chunks = {QByteArray(60 * 40 * 2, '\x7F')};
    for (const bool thenOneBit : {false, true}) {
        std::vector<TiffDir> dirs = {grey(60, 40, {{254, Long, {0}}}), deep};
        if (thenOneBit)
            dirs.push_back(mask(60, 40));
        QByteArray bytes = TiffFileMaker().Make(dirs);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatBase::ChannelPtr channel(new DataChannel(Nurvo::Detail::SizeT<int>(60, 40), TypeU8));
        // With the deep mask alone nothing is loaded and the result is false; with the bilevel one
        // behind it the search goes on and succeeds.
        EXPECT_EQ(TiffLoadMask(&buffer, channel), thenOneBit);
        EXPECT_EQ(channel->type(), TypeU8);
    }
}

}  // namespace TiffThumbnailReadTestFile
} // namespace
