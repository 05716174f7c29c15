// Loading through the format object: ImageMagick's files against its own decode, thumbnails and
// previews, and hostile files refused before anything large is made.
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/TestDevices.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdLoadTestFile {

using namespace DataStorage;
using namespace Nurvo::Test;
using namespace Nurvo::Test::Psd;

// The plane's channels interleaved in id order as 8- or 16-bit little-endian bytes.
QByteArray interleaved(const PixelPlane& plane, const std::vector<Channel>& ids, int bytesPerSample)
{
    // Both sizes come from the plane, so the output has width x height x channels samples whatever
    // the file claimed; callers compare the length before the bytes.
    const int W = plane.width(), H = plane.height();
    std::vector<std::vector<unsigned char>> channels;
    for (Channel id : ids) {
        std::vector<unsigned char> raw(std::size_t(W) * std::size_t(H) * std::size_t(bytesPerSample));
        const DataChannel* channel = plane.channelReadOnly(id);
        // A missing channel is reported as a failure, but the loop goes on with a block of zeros.
        // The output keeps its full length and the null pointer is not used.
        EXPECT_NE(channel, nullptr) << id;
        if (channel)
            getData(*channel, {0, 0, W, H}, raw.data(), unsigned(W * bytesPerSample));
        channels.push_back(raw);
    }
    QByteArray out;
    for (std::size_t i = 0; i < std::size_t(W) * std::size_t(H); ++i)
        for (const auto& c : channels)
            out.append(reinterpret_cast<const char*>(c.data()) + i * std::size_t(bytesPerSample), bytesPerSample);
    return out;
}

// Loads with a format object of its own, so lastError belongs to this file alone. The text is
// copied out on success too, and the caller may leave the pointer null.
bool loadFile(const QString& path, PixelPlane& plane, QString* error = nullptr)
{
    QFile file(path);
    FileFormatPSD format;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    // The last two arguments are the preview image and the progress object; null asks for neither.
    const bool ok = format.LoadPlane(&file, plane, profile, meta, nullptr, nullptr);
    if (error)
        *error = format.lastError;
    return ok;
}

// Covers 4 kinds, 2 depths, 3 compressions and 2 containers, 48 files in all. Each is decoded by
// both programs and the bytes must be identical.
TEST(PsdLoadTest, ImageMagickFilesDecodeAsImageMagickDecodesThem)
{
    QTemporaryDir dir;
    const struct
    {
        const char* kind;
        QStringList options;
        const char* raw;
        std::vector<Channel> ids;
        // The channel count expected from GetImageInfo, which describes the file. RGB has 3
        // although its ids list four, because the loaded plane must carry an alpha channel as
        // well.
        int channels;
        // ImageMagick's reader takes a merged image with transparency for one matted with white
        // and "un-mattes" it, although its writer stores the colours unmatted, so its decode of
        // its own composite differs from what it wrote wherever alpha is partial. The image is a
        // single layer: that layer's decode is the composite as stored.
        const char* referenceIndex = "[0]";
    } kinds[] = {
        {"RGB", {"-type", "TrueColor"}, "rgba", {Red, Green, Blue, Alpha}, 3},
        {"RGBA",
         {"-alpha", "set", "-channel", "A", "-fx", "(i+j)/(w+h)", "+channel", "-type", "TrueColorAlpha"},
         "rgba",
         {Red, Green, Blue, Alpha},
         4,
         "[1]"},
        {"Gray", {"-colorspace", "Gray", "-type", "Grayscale"}, "gray", {Gray}, 1},
        {"CMYK", {"-colorspace", "CMYK"}, "cmyk", {Cyan, Magenta, Yellow, Black}, 4},
    };
    // Numbers the files across all loops so that no combination overwrites another's file in the
    // shared directory.
    int n = 0;
    for (const auto& k : kinds)
        for (int depth : {8, 16})
            for (const char* compression : {"None", "RLE", "Zip"})
                for (const char* prefix : {"", "PSB:"}) {
                    SCOPED_TRACE(::testing::Message() << k.kind << " " << depth << " " << compression << " " << prefix);
                    const QString path = dir.filePath(QStringLiteral("f%1.%2").arg(n++).arg(*prefix ? "psb" : "psd"));
                    // The seed makes the plasma the same on every run, so a failing combination
                    // can be repeated.
                    QStringList make{"-seed", "7", "-size", "37x21", "plasma:"};
                    make << k.options << "-depth" << QString::number(depth) << "-compress" << compression
                         << QString::fromLatin1(prefix) + path;
                    ASSERT_TRUE(runTool("convert", make));
                    // The depth and LSB order match the bytes that interleaved produces. At 8 bits
                    // an RGBA image gives 37 x 21 x 4 = 3108 bytes, at 16 bits twice as many.
                    const QByteArray reference =
                        toolOutput("convert", {path + k.referenceIndex, "-depth", QString::number(depth), "-endian",
                                               "LSB", QString::fromLatin1(k.raw) + ":-"});
                    PixelPlane plane;
                    QString error;
                    ASSERT_TRUE(loadFile(path, plane, &error)) << error.toStdString();
                    ASSERT_EQ(plane.width(), 37);
                    ASSERT_EQ(plane.height(), 21);
                    EXPECT_EQ(plane.channelType(k.ids[0]), depth == 8 ? TypeU8 : TypeU16);
                    const QByteArray ours = interleaved(plane, k.ids, depth / 8);
                    // This has to be an assertion: the mismatch search below walks the reference
                    // by the length of our bytes and would run past its end if it were shorter.
                    ASSERT_EQ(ours.size(), reference.size());
                    // Compared with == inside EXPECT_TRUE so that a failure names the first
                    // differing byte instead of printing thousands of them.
                    EXPECT_TRUE(ours == reference)
                        << "first difference at byte "
                        << std::mismatch(ours.begin(), ours.end(), reference.begin()).first - ours.begin();

                    QFile file(path);
                    ImageInfoStruct info;
                    // The PSB format object is asked about .psd files as well, so reading the
                    // image information must not depend on which of the two containers it gets.
                    ASSERT_TRUE(FileFormatPSB().GetImageInfo(&file, info));
                    // The output is split at spaces and the first three words are used: width,
                    // height and depth. The channel count is taken from the table above.
                    const QStringList identify =
                        QString::fromLatin1(toolOutput("identify", {"-format", "%w %h %z %[channels]\n", path + "[0]"}))
                            .split(QLatin1Char(' '));
                    EXPECT_EQ(info.width, identify.value(0).toInt());
                    EXPECT_EQ(info.height, identify.value(1).toInt());
                    EXPECT_EQ(info.bitsPerSample, identify.value(2).toInt());
                    EXPECT_EQ(info.channels, k.channels);
                }
}

// A grey file whose sample is 200 where x and y are both multiples of 8, else 10: a reader that
// takes any other row or column shows darker.
File gridFile(quint32 width, quint32 height)
{
    File f;
    f.mode = 1;
    f.channels = 1;
    f.width = width;
    f.height = height;
    f.compression = 2;
    // Two row patterns are enough for the whole image. QByteArray shares its data between copies,
    // so even thousands of rows take little memory here.
    QByteArray marked(int(width), char(10)), plain(int(width), char(10));
    for (quint32 x = 0; x < width; x += 8)
        marked[int(x)] = char(200);
    for (quint32 y = 0; y < height; ++y)
        f.rows.push_back(y % 8 == 0 ? marked : plain);
    return f;
}

// Returns the bytes of a JPEG in one flat colour, read from the tool's standard output. Tests put
// a red one into a grey file, so the colour of a thumbnail tells where it came from.
QByteArray jpegOf(int width, int height, const char* colour)
{
    return toolOutput("convert", {"-size", QStringLiteral("%1x%2").arg(width).arg(height),
                                  QStringLiteral("xc:%1").arg(colour), "jpg:-"});
}

// Checks which sizes are offered, and then which source a requested size is made from.
TEST(PsdLoadTest, ThumbnailSizesAndSources)
{
    File f = gridFile(400, 300);
    const struct
    {
        int width, height;
        // The number of sizes expected. The document's own size is always the first; a 160 x 120
        // thumbnail adds a second, while one column more, or no thumbnail resource, adds none.
        int sizes;
    } cases[] = {{160, 120, 2}, {161, 120, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Resource 1036 is the one that holds the JPEG thumbnail. The file is rebuilt for each
        // case because the resources are written into its bytes.
        f.resources =
            c.width
                ? std::vector<Resource>{{1036, thumbnailData(c.width, c.height, jpegOf(c.width, c.height, "red")), {}}}
                : std::vector<Resource>{};
        QByteArray bytes = fileBytes(f);
        QBuffer buffer(&bytes);
        const QList<QSize> sizes = FileFormatPSD().GetThumbnailSizes(&buffer);
        ASSERT_EQ(sizes.size(), c.sizes);
        EXPECT_EQ(sizes[0], QSize(400, 300));
        if (c.sizes == 2) {
            EXPECT_EQ(sizes[1], QSize(160, 120));
        }
    }

    f.resources = {{1036, thumbnailData(160, 120, jpegOf(160, 120, "red")), {}}};
    QByteArray bytes = fileBytes(f);
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    QImage small, large;
    // A side of 128 can be served by the 160 x 120 JPEG, so the result is red.
    ASSERT_TRUE(format.LoadThumbnail(&buffer, small, 128, nullptr)) << format.lastError.toStdString();
    const QColor fromJpeg = small.pixelColor(small.width() / 2, small.height() / 2);
    // The limits are loose because JPEG is lossy and the image is scaled, so exact colours cannot
    // be expected.
    EXPECT_GT(fromJpeg.red(), 200);
    EXPECT_LT(fromJpeg.green(), 60);
    // A side of 256 is more than the JPEG offers, so the image itself must be used, and grey
    // pixels have equal red and green. The buffer is the one the first load has already read, so
    // loading must not depend on the position it is left at.
    ASSERT_TRUE(format.LoadThumbnail(&buffer, large, 256, nullptr)) << format.lastError.toStdString();
    const QColor fromImage = large.pixelColor(large.width() / 2, large.height() / 2);
    EXPECT_EQ(fromImage.red(), fromImage.green());
}

TEST(PsdLoadTest, ReducedThumbnailReadsEveryEighthRowAndPixel)
{
    // At 4000 x 3000, one sample in eight each way leaves 500 x 375, still enough for a thumbnail
    // of 256.
    QByteArray bytes = fileBytes(gridFile(4000, 3000));
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 256, nullptr)) << format.lastError.toStdString();
    EXPECT_EQ(std::max(image.width(), image.height()), 256);
    // Only marked samples reach the thumbnail: it is uniform and light (grey 200 through the
    // display conversion), where any other row or column would darken it.
    const QRgb first = image.pixel(0, 0);
    // An average over whole 8 x 8 cells would be (200 + 63 x 10) / 64, about 13, so a light result
    // proves that the other samples were skipped and not blended in.
    EXPECT_GT(qGray(first), 190);
    // The steps of 17 and 13 share no factor with 8, so the tested points do not line up with the
    // grid.
    for (int y = 0; y < image.height(); y += 17)
        for (int x = 0; x < image.width(); x += 13)
            ASSERT_EQ(image.pixel(x, y), first) << x << "," << y;
}

TEST(PsdLoadTest, PreviewSizes)
{
    // The preview is reduced by whole factors: 2000 is halved to 1000 and 5000 divided by 8 to
    // 625. Images of 1000 and 600 across keep their size.
    const struct
    {
        quint32 width, height;
        int previewWidth, previewHeight;
    } cases[] = {{2000, 1000, 1000, 500}, {600, 400, 600, 400}, {1000, 600, 1000, 600}, {5000, 3000, 625, 375}};
    for (const auto& c : cases) {
        QByteArray bytes = fileBytes(gridFile(c.width, c.height));
        QBuffer buffer(&bytes);
        // PsdFileStruct is used directly here, so the test opens the buffer itself; the tests that
        // go through the format object pass it unopened.
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.colorModeDataEnd, PContainerNode());
        psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
        PixelPlane full, preview;
        // One call fills both planes, which is why the full image is checked along with the
        // reduced one.
        psd.ReadImage(full, preview, TwoMaxThumbnailSize);
        EXPECT_EQ(full.size(), (SizeT<int>{int(c.width), int(c.height)}));
        EXPECT_EQ(preview.size(), (SizeT<int>{c.previewWidth, c.previewHeight}));
    }

    // Through LoadPlane: a JPEG thumbnail of 256 makes the preview, one of 160 does not.
    for (int side : {256, 160}) {
        // The thumbnails are 256 x 192 and 160 x 120. The preview has a longer side of 256 either
        // way, so its size does not reveal the source and the colour is checked instead.
        File f = gridFile(600, 400);
        f.resources = {{1036, thumbnailData(side, side * 3 / 4, jpegOf(side, side * 3 / 4, "red")), {}}};
        QByteArray bytes = fileBytes(f);
        QBuffer buffer(&bytes);
        FileFormatPSD format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta;
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, meta, &preview, nullptr));
        EXPECT_EQ(plane.size(), (SizeT<int>{600, 400}));
        EXPECT_EQ(std::max(preview.width(), preview.height()), 256);
        const QColor c = preview.pixelColor(preview.width() / 2, preview.height() / 2);
        // Compares two booleans: the centre must be red for 256 and must not be for 160, so one
        // line covers both directions.
        EXPECT_EQ(c.red() > 200 && c.green() < 60, side == 256) << side;
    }
}

TEST(PsdLoadTest, MetaInfoWithoutMetadataPointer)
{
    FileFormatPSD format;
    shared_ptr<MetaData> none;
    QByteArray psd = fileBytes(gridFile(8, 8));
    QBuffer buffer(&psd);
    // A marker text is put in first. For a valid file without a metadata object the call returns
    // false but leaves lastError alone, so false by itself does not mean that an error was set.
    format.lastError = QStringLiteral("kept");
    EXPECT_FALSE(format.LoadMetaInfo(&buffer, none));
    EXPECT_EQ(format.lastError, QStringLiteral("kept"));
    // The bytes do not start with a PSD signature. The format check has to come before the null
    // metadata pointer ends the call, or this error would not be reported.
    QByteArray other("GIF89a.......");
    QBuffer otherBuffer(&other);
    EXPECT_FALSE(format.LoadMetaInfo(&otherBuffer, none));
    EXPECT_EQ(format.lastError, QStringLiteral("Bad File Format"));
}

// Each file has one fault and an exact expected message, so a file refused for some other reason
// also fails the test.
TEST(PsdLoadTest, HostileFilesAreRefused)
{
    File indexed;
    indexed.mode = 2;
    indexed.channels = 1;
    indexed.rows = {row8({1, 2, 3, 4}), row8({1, 2, 3, 4})};
    File indexed16 = indexed;
    indexed16.depth = 16;
    // A full palette of 256 x 3 bytes is supplied, which leaves the depth as the reason for
    // refusal.
    indexed16.colorModeData = QByteArray(768, '\1');
    File rawShort;
    // 30000 is the largest side a version 1 file may have, so the header is valid. It promises 900
    // million samples per channel and the file holds two bytes.
    rawShort.width = 30000;
    rawShort.height = 30000;
    rawShort.rows = {row8({1, 2})};
    File packShort = rawShort;
    // PackBits data starts with a table of row lengths, two bytes per row in this version. That is
    // 60000 bytes per channel, so the table alone is larger than the file.
    packShort.compression = 1;
    File zipShort = rawShort;
    zipShort.compression = 2;
    // Deflate cannot shrink data by much more than 1000 to 1, so the size of the file alone shows
    // that this stream cannot hold 900 million samples.
    zipShort.rows = {QByteArray(30000, '\0')};
    File cut;
    cut.rows = {row8({1, 2, 3, 4}), row8({1, 2, 3, 4}), row8({1, 2, 3, 4}), row8({1, 2, 3, 4}), row8({1, 2, 3, 4})};
    File zipCut = cut;
    zipCut.compression = 3;
    File fewChannels;
    // The rows are complete for two channels, so what is wrong is the channel count, and the
    // message is about damage and not about reading.
    fewChannels.channels = 2;
    fewChannels.rows = {row8({1, 2, 3, 4}), row8({1, 2, 3, 4}), row8({1, 2, 3, 4}), row8({1, 2, 3, 4})};
    File layerBeyond;
    // The case table keeps only the first 56 bytes, 26 + 4 + 18 + 4 + 4, so the file ends before
    // the section does.
    layerBeyond.layerSection = QByteArray(8, '\0');
    layerBeyond.rows = cut.rows;

    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"indexed without a palette", fileBytes(indexed), "Unsupported color space!"},
        {"indexed at 16 bits", fileBytes(indexed16), "Unsupported color space!"},
        {"raw data the file cannot hold", fileBytes(rawShort), "Read error!"},
        {"PackBits table the file cannot hold", fileBytes(packShort), "Read error!"},
        {"deflated data the file cannot hold", fileBytes(zipShort), "Read error!"},
        {"a composite cut short", fileBytes(cut), "Read error!"},
        {"a deflated composite cut short", fileBytes(zipCut), "Read error!"},
        {"fewer channels than colours", fileBytes(fewChannels), "Damaged file!"},
        {"a layer section beyond the file", fileBytes(layerBeyond).left(26 + 4 + 18 + 4 + 4), "Read error!"},
        {"a header alone", header(File()), "Read error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QBuffer needs a byte array it may modify, and the table is const, so each case works on
        // a copy.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        FileFormatPSD format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta;
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr));
        EXPECT_EQ(format.lastError, QString::fromLatin1(c.error));
        QImage image;
        // The results are ignored on purpose, because a reduced read may take another path. The
        // two calls must return normally for these files, without an exception leaving them.
        format.LoadThumbnail(&buffer, image, 64, nullptr);
        format.GetThumbnailSizes(&buffer);
    }
}

TEST(PsdLoadTest, CancelStopsTheLoad)
{
    QByteArray bytes = fileBytes(gridFile(64, 64));
    QBuffer buffer(&bytes);
    ProgressData progress;
    // Cancelled before the load begins, so the first check of the progress object has to stop it.
    progress.cancel();
    FileFormatPSD format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta;
    EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, &progress));
    EXPECT_EQ(format.lastError, QStringLiteral("Canceled by user"));
    // A load that stops early must close the isolation levels it opened. A depth other than 0
    // would leave the caller's progress object unbalanced for later work.
    EXPECT_EQ(progress.isolationDepth(), 0);
}

}  // namespace PsdLoadTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
