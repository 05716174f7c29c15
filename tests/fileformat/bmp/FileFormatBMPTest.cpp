// The BMP format: files by ImageMagick and by our fixture script decode as PIL decodes them,
// the reader's rules on small built files, the writer's byte layouts and round trips, and
// hostile headers.
#include "fileformat/FormatTestSupport.h"
#include "fileformat/TestDevices.h"
#include "fileformat/bmp/BmpTestSupport.h"

#include "common/MessageCapture.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/bmp/BmpFileStruct.h"
#include "fileformat/bmp/FileFormatBMP.h"
#include "fileformat/options/FileSaveOptionsBMP.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;
using namespace Document;
using namespace Document::FileFormat;

// What one read leaves behind. The format object lives only inside load(), so its lastError is
// copied here. The profile is held apart from the plane, as LoadPlane returns it.
struct Loaded
{
    bool ok = false;
    QString error;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta;
};

// Decodes a file held in memory through LoadPlane. Each call uses a fresh FileFormatBMP and its
// own copy of the bytes, so no reader state passes from one case to the next. What it returns must
// not depend on the buffer, which is gone once the call ends.
Loaded load(const QByteArray& file, QImage* thumbnail = nullptr, ProgressData* progress = nullptr)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    FileFormatBMP format;
    Loaded out;
    out.meta = shared_ptr<MetaData>(new MetaData);
    out.ok = format.LoadPlane(&buffer, out.plane, out.profile, out.meta, thumbnail, progress);
    out.error = format.lastError;
    return out;
}

// PIL's decode of a file as RGBA bytes; the size goes to w and h.
std::vector<unsigned char> pilDecode(const QString& path, int& w, int& h)
{
    // The script writes its result to a file in a temporary directory: a text line "width height",
    // then the raw samples. If the tool fails, the result is empty and w and h keep the values the
    // caller gave them, so callers start them at 0.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.raw"));
    if (!runTool(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(BMP_REFERENCE_SCRIPT), QStringLiteral("decode"), path, out}))
        return {};
    const QByteArray raw = readAll(out);
    // Only the first newline ends the text line. Later bytes of value 10 are samples, so the rest
    // is copied whole rather than split into lines.
    const int newline = raw.indexOf('\n');
    const QList<QByteArray> head = raw.left(newline).split(' ');
    w = head.value(0).toInt();
    h = head.value(1).toInt();
    return std::vector<unsigned char>(raw.begin() + newline + 1, raw.end());
}

// Counts the progress steps of a read, which shows how many rows it worked through. The base
// method is still called, so the counter adds to the normal progress handling instead of replacing
// it.
class CountingProgress : public ProgressData
{
public:
    void addDone() override
    {
        ++steps;
        ProgressData::addDone();
    }
    int steps = 0;
};

TEST(FileFormatBMPTest, FilesOfEveryKindDecodeAsPILDecodesThem)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // A pattern of many colours and one of few (for palettes and RLE8).
    auto writePpm = [&](const QString& name, bool few) {
        // An odd width makes the rows need fill bytes: at 24 bits a row is 37 * 3 = 111 bytes,
        // stored as 112, and at 8 bits it is 37, stored as 40.
        const int w = 37, h = 11;
        // In the pattern of few colours x / 5 takes 8 values and y / 4 takes 3, so there are at
        // most 24 colours and they fit an 8-bit palette. Neighbouring pixels repeat in runs of
        // five, which gives RLE something to pack. Sums above 255 wrap in the cast.
        std::vector<unsigned char> rgb;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb.push_back(static_cast<unsigned char>(few ? ((x / 5) * 40 + y / 4 * 20 + c * 30)
                                                                 : (x * 37 + y * 91 + c * 53 + x * y * 7)));
        QByteArray data = QStringLiteral("P6\n%1 %2\n255\n").arg(w).arg(h).toLatin1();
        data.append(reinterpret_cast<const char*>(rgb.data()), int(rgb.size()));
        writeAll(folder + "/" + name, data);
    };
    writePpm(QStringLiteral("many.ppm"), false);
    writePpm(QStringLiteral("few.ppm"), true);
    const QString convert = QStringLiteral("/usr/bin/convert");
    struct Made
    {
        const char* name;
        QStringList arguments;
    };
    // The prefix before the colon selects the header version ImageMagick writes, whatever the file
    // is called. In the alpha case the -fx expression uses the column number i, so alpha cycles
    // through 0, one half and full across the columns.
    const Made made[] = {
        {"im_bmp2.bmp", {"many.ppm", "BMP2:im_bmp2.bmp"}},
        {"im_bmp2_palette.bmp", {"few.ppm", "-type", "Palette", "BMP2:im_bmp2_palette.bmp"}},
        {"im_bmp3.bmp", {"many.ppm", "BMP3:im_bmp3.bmp"}},
        {"im_bmp3_palette.bmp", {"few.ppm", "-type", "Palette", "BMP3:im_bmp3_palette.bmp"}},
        {"im_v5.bmp", {"many.ppm", "BMP:im_v5.bmp"}},
        {"im_v5_alpha.bmp", {"many.ppm", "-alpha", "set", "-channel", "A", "-fx", "(i%3)/2", "+channel", "BMP:im_v5_alpha.bmp"}},
        {"im_rle8.bmp", {"few.ppm", "-type", "Palette", "-compress", "RLE", "BMP3:im_rle8.bmp"}},
        {"im_gray.bmp", {"few.ppm", "-colorspace", "Gray", "-type", "Grayscale", "BMP3:im_gray.bmp"}},
    };
    for (const Made& m : made) {
        QProcess process;
        // The argument lists name files without a folder, so the tool has to run inside the
        // temporary one.
        process.setWorkingDirectory(folder);
        process.start(convert, m.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << m.name << process.readAllStandardError().toStdString();
    }
    ASSERT_TRUE(runTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(BMP_REFERENCE_SCRIPT), QStringLiteral("make"), folder,
                         QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")}));

    const QStringList files = QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    // A lower bound on the number of files keeps the loop below from passing on a nearly empty
    // folder. ImageMagick makes eight of them, so the script has to add at least eight more.
    ASSERT_GE(files.size(), 16);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + "/" + name;
        int w = 0, h = 0;
        const std::vector<unsigned char> expected = pilDecode(path, w, h);
        const Loaded ours = load(readAll(path));
        ASSERT_TRUE(ours.ok) << ours.error.toStdString();
        EXPECT_EQ(ours.plane.width(), w);
        EXPECT_EQ(ours.plane.height(), h);
        const std::vector<unsigned char> got = rgbaOf(ours.plane);
        // This must stop the test on a mismatch, because the loop below indexes expected with
        // positions taken from got.
        ASSERT_EQ(got.size(), expected.size());
        // Our 5- and 6-bit fields widen by repeating their bits (0x10 gives 132); PIL scales them
        // (131), which can differ by one.
        const int tolerance = name.startsWith(QStringLiteral("bf16")) ? 1 : 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_LE(std::abs(int(got[i]) - int(expected[i])), tolerance)
                << "pixel " << i / 4 % w << "," << i / 4 / w << " sample " << i % 4 << ": " << int(got[i])
                << " against " << int(expected[i]);
    }

    // The profile at data offset 200 comes from file offset 214: it is the file's own.
    const Loaded withProfile = load(readAll(folder + "/v5_profile.bmp"));
    ASSERT_TRUE(withProfile.profile);
    const QString* description = withProfile.profile->FindTag<QString>(CMM::Sig::desc);
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->contains(QStringLiteral("Adobe"))) << description->toStdString();
    EXPECT_EQ(withProfile.plane.profile().get(), nullptr) << "the profile travels beside the plane";
}

TEST(FileFormatBMPTest, ReaderRules)
{
    // Row placement by the sign of the height, metadata height either way.
    BmpBuilder b;
    b.width = 2;
    b.height = 2;
    // Two rows of two blue-green-red pixels, each 6 bytes plus 2 fill bytes. With a positive
    // height the first stored row is the bottom one, so the decoded plane begins with 7, 8, 9
    // turned round to 9, 8, 7.
    b.pixels = bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    const Loaded up = load(b.build());
    ASSERT_TRUE(up.ok);
    EXPECT_EQ(bytesOf(up.plane, ChannelSet::standardChannels(ColorSpaceRGB, false)),
              (std::vector<unsigned char>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(up.meta->GetSection("/STD")->GetValue("Height").toUInt(), 2u);
    // Only the sign changes and the pixel bytes stay the same. The first stored row is now the top
    // one, so the same two rows come out in the opposite order, while the metadata still reports
    // 2.
    b.height = -2;
    const Loaded down = load(b.build());
    EXPECT_EQ(bytesOf(down.plane, ChannelSet::standardChannels(ColorSpaceRGB, false)),
              (std::vector<unsigned char>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    EXPECT_EQ(down.meta->GetSection("/STD")->GetValue("Height").toUInt(), 2u);
    EXPECT_EQ(down.meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("BMP"));

    // Strides.
    struct Stride
    {
        quint16 bits;
        qint32 width;
        quint64 stride;
    };
    // A row is rounded up to whole 32-bit words. For example, 33 pixels of 1 bit need 33 bits, so
    // two words or 8 bytes; 3 pixels of 16 bits need 48 bits, also 8 bytes; one 24-bit pixel fits
    // in 4.
    for (const Stride& s : {Stride{24, 1, 4}, Stride{1, 33, 8}, Stride{16, 3, 8}, Stride{4, 9, 8}, Stride{8, 5, 8}}) {
        SCOPED_TRACE(s.bits * 100 + s.width);
        // The buffer is never opened: the stride has to follow from the bit count and width set
        // here, without reading a header.
        QBuffer none;
        BmpFileStruct bmp(&none);
        bmp.bitCount = s.bits;
        bmp.width = s.width;
        EXPECT_EQ(bmp.RowStride(), s.stride);
    }
    // A 1-bit row of 33 pixels: the 33rd pixel is bit 7 of the fifth byte.
    BmpBuilder mono;
    mono.bits = 1;
    mono.width = 33;
    mono.palette = bytes({0, 0, 0, 0, 255, 255, 255, 0});
    mono.colorsUsed = 2;
    // The highest bit of a byte is its leftmost pixel. 0x80 in the first byte sets pixel 0 alone,
    // and 0x80 in the fifth sets pixel 32. The last three bytes fill the row up to 8.
    mono.pixels = bytes({0x80, 0, 0, 0, 0x80, 0, 0, 0});
    const Loaded m = load(mono.build());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    std::vector<unsigned char> monoRow = bytesOf(m.plane, ChannelSet{Red});
    EXPECT_EQ(monoRow[0], 255);
    EXPECT_EQ(monoRow[1], 0);
    EXPECT_EQ(monoRow[32], 255);
    // Three 16-bit pixels (stride 8), 5-5-5 without masks: 0x7FFF is white, alpha 255.
    BmpBuilder sixteen;
    sixteen.bits = 16;
    sixteen.width = 3;
    // Low byte first, the values are 0x7FFF, 0x7C00 and 0x001F: white, full red and full blue. The
    // two zeros at the end fill the 6 bytes up to the stride of 8.
    sixteen.pixels = bytes({0xFF, 0x7F, 0x00, 0x7C, 0x1F, 0x00, 0, 0});
    const Loaded s16 = load(sixteen.build());
    ASSERT_TRUE(s16.ok);
    EXPECT_EQ(rgbaOf(s16.plane), (std::vector<unsigned char>{255, 255, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255}));

    // A grey palette in its own order gives Gray; 255 entries give RGB.
    for (int entries : {256, 255}) {
        SCOPED_TRACE(entries);
        BmpBuilder pal;
        pal.bits = 8;
        pal.width = 4;
        pal.colorsUsed = quint32(entries);
        for (int i = 0; i < entries; ++i) {
            // The palette runs backwards so that index and grey value differ: index 10 must give
            // 245 and index 254 must give 1. A reader that passed the raw indices through as grey
            // would fail here.
            const int v = 255 - i;
            pal.palette.append(bytes({v, v, v, 0}));
        }
        pal.pixels = bytes({0, 1, 10, 254});
        const Loaded p = load(pal.build());
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.plane.channelSet(FilterColor).colorSpace(), entries == 256 ? ColorSpaceGray : ColorSpaceRGB);
        EXPECT_TRUE(p.plane.hasChannel(Alpha));
        EXPECT_EQ(bytesOf(p.plane, ChannelSet{entries == 256 ? Gray : Green}), (std::vector<unsigned char>{255, 254, 245, 1}));
    }

    // 32-bit with an alpha mask: all alpha bytes 0 is opaque; one of 128 keeps the file's alpha.
    for (int odd : {0, 128}) {
        SCOPED_TRACE(odd);
        BmpBuilder wide;
        wide.headerSize = 108;
        wide.compression = 3;
        const quint32 masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        std::copy(std::begin(masks), std::end(masks), wide.masks);
        wide.bits = 32;
        wide.width = 2;
        // The decision is made for the whole image and not per pixel. With odd at 128 the first
        // pixel keeps its alpha of 0, because another pixel has a non-zero one; with odd at 0 both
        // become 255.
        wide.pixels = bytes({1, 2, 3, 0, 4, 5, 6, odd});
        const Loaded w = load(wide.build());
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(bytesOf(w.plane, ChannelSet{Alpha}), (std::vector<unsigned char>{
                                                           static_cast<unsigned char>(odd ? 0 : 255),
                                                           static_cast<unsigned char>(odd ? odd : 255)}));
    }

    // Resolution.
    struct Resolution
    {
        quint32 x, y;
        double rx, ry;
        int unit;
    };
    // The file counts pixels per metre, and the reader reports pixels per centimetre (unit 3), so
    // 3780 becomes 37.8. If either axis is 0, both fall back to 72 per inch (unit 2), even when
    // the other axis has a value.
    for (const Resolution& r : {Resolution{0, 3780, 72.0, 72.0, 2}, Resolution{3780, 0, 72.0, 72.0, 2},
                                Resolution{3780, 3780, 37.8, 37.8, 3}, Resolution{11811, 2835, 118.11, 28.35, 3}}) {
        SCOPED_TRACE(r.x);
        BmpBuilder res;
        res.xPpm = r.x;
        res.yPpm = r.y;
        res.pixels = bytes({0, 0, 0, 0});
        const Loaded l = load(res.build());
        ASSERT_TRUE(l.ok);
        const shared_ptr<MetaDataSection>& std = l.meta->GetSection("/STD");
        EXPECT_DOUBLE_EQ(std->GetValue("XResolution").toDouble(), r.rx);
        EXPECT_DOUBLE_EQ(std->GetValue("YResolution").toDouble(), r.ry);
        EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), r.unit);
    }

    // Bit count 2: no plane, but the summary still reads.
    BmpBuilder two;
    two.bits = 2;
    two.width = 4;
    two.palette = greyPalette(4);
    // 0x1B is 00 01 10 11 in binary, so the four pixels would use palette entries 0 to 3. The file
    // is well formed, and the refusal below comes from the bit count alone.
    two.pixels = bytes({0x1B, 0, 0, 0});
    const Loaded t = load(two.build());
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.error, QStringLiteral("Unsupported color space!"));
    QByteArray twoFile = two.build();
    // The buffer is handed over closed, so GetImageInfo has to open the device itself.
    QBuffer twoBuffer(&twoFile);
    ImageInfoStruct info;
    // Marker values: for a bit count it has no summary for, GetImageInfo still succeeds and fills
    // in the size, but must leave these two fields as the caller set them.
    info.bitsPerSample = 77;
    info.channels = 66;
    EXPECT_TRUE(FileFormatBMP().GetImageInfo(&twoBuffer, info));
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 1);
    EXPECT_EQ(info.bitsPerSample, 77);
    EXPECT_EQ(info.channels, 66);

    // The summary by bit count, without decoding pixels.
    struct Summary
    {
        quint16 bits;
        int bitsPerSample, channels;
    };
    for (const Summary& sum : {Summary{1, 1, 1}, Summary{4, 4, 1}, Summary{8, 8, 1}, Summary{16, 4, 4},
                               Summary{24, 8, 3}, Summary{32, 8, 4}}) {
        SCOPED_TRACE(sum.bits);
        BmpBuilder any;
        any.bits = sum.bits;
        any.width = 3;
        // A negative height only gives the row order, so the summary has to report 7. The builder
        // gets no pixels here, so the summary must come from the header and palette.
        any.height = -7;
        if (sum.bits <= 8)
            any.palette = greyPalette(1 << sum.bits);
        QByteArray file = any.build();
        QBuffer device(&file);
        ImageInfoStruct summary;
        ASSERT_TRUE(FileFormatBMP().GetImageInfo(&device, summary));
        EXPECT_EQ(summary.width, 3);
        EXPECT_EQ(summary.height, 7);
        EXPECT_EQ(summary.bitsPerSample, sum.bitsPerSample);
        EXPECT_EQ(summary.channels, sum.channels);
        // The colour space doesn't follow the channel count. Files of 1 and 4 bits report one
        // channel and yet RGB, and only the 8-bit file with its full grey palette reports Gray.
        EXPECT_EQ(summary.colorSpace, sum.bits == 8 ? ColorSpaceGray : ColorSpaceRGB);
    }

    // "BA" is another format; the device stays at 0.
    QByteArray ba = b.build();
    ba[1] = 'A';
    QBuffer baBuffer(&ba);
    baBuffer.open(QIODevice::ReadOnly);
    FileFormatBMP format;
    EXPECT_FALSE(format.CanLoadFile(&baBuffer));
    EXPECT_EQ(format.lastError, QStringLiteral("Bad File Format"));
    EXPECT_EQ(baBuffer.pos(), 0);
}

// Checks where an RLE8 stream may stop. An end-of-bitmap code in the last row is accepted and the
// row is completed, but a stream that stops before that row is a read error, whether by a code or
// by running out of data.
TEST(FileFormatBMPTest, EndOfBitmapOnlyInTheLastRow)
{
    struct Case
    {
        const char* what;
        QByteArray data;
        bool ok;
    };
    // The stream is read in byte pairs: a count and an index, or a zero and a code. The first case
    // is four pixels of 7, end of line (0, 0), two pixels of 9, end of bitmap (0, 1). That leaves
    // two pixels of the second row unset.
    const Case cases[] = {
        {"in the last row", bytes({4, 7, 0, 0, 2, 9, 0, 1}), true},
        {"in an earlier row", bytes({2, 7, 0, 1}), false},
        {"data ends in an earlier row", bytes({2, 7}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpBuilder rle;
        rle.bits = 8;
        rle.width = 4;
        // The negative height puts the first coded row at the top, so the expected values below
        // stand in the same order as the stream.
        rle.height = -2;
        rle.compression = 1;
        rle.colorsUsed = 256;
        // In this palette entry i is grey i, so decoded samples equal the indices in the stream.
        // As it has all 256 entries, the plane is Gray, the channel read below.
        rle.palette = greyPalette(256);
        rle.pixels = c.data;
        const Loaded l = load(rle.build());
        EXPECT_EQ(l.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(bytesOf(l.plane, ChannelSet{Gray}), (std::vector<unsigned char>{7, 7, 7, 7, 9, 9, 0, 0}))
                << "the rest of a short last row is index 0";
        } else {
            EXPECT_EQ(l.error, QStringLiteral("Read error!"));
        }
    }
}

// A 4000 x 3000 1-bit file: small on disk, large enough for every reduction.
QByteArray largeMono()
{
    BmpBuilder big;
    big.bits = 1;
    // 4000 one-bit pixels are exactly 500 bytes, a multiple of 4, so the rows appended below need
    // no fill bytes.
    big.width = 4000;
    big.height = 3000;
    big.colorsUsed = 2;
    big.palette = bytes({0, 0, 0, 0, 255, 255, 255, 0});
    // Row y (file order, bottom up) is all white when y is a multiple of 4, else black.
    for (int y = 0; y < 3000; ++y)
        big.pixels.append(QByteArray(500, y % 4 == 0 ? char(0xFF) : char(0)));
    return big.build();
}

// Compares the two ways to a thumbnail. LoadPlane makes it while decoding the full image, at one
// progress step a row; LoadThumbnail reads a reduced plane and takes far fewer steps. Both must
// end at the same size, with the longer side at 256: 3000 * 256 / 4000 = 192.
TEST(FileFormatBMPTest, ThumbnailsComeFromOnePassOrAReducedRead)
{
    const QByteArray file = largeMono();
    CountingProgress progress;
    QImage thumbnail;
    const Loaded l = load(file, &thumbnail, &progress);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(l.plane.size(), (SizeT<int>{4000, 3000}));
    EXPECT_EQ(progress.steps, 3000);
    EXPECT_EQ(thumbnail.size(), QSize(256, 192));
    // The reduced plane keeps file rows 0, 4, 8, ...: all white, so every row of it was filled.
    for (int y = 0; y < thumbnail.height(); ++y)
        ASSERT_EQ(qRed(thumbnail.pixel(128, y)), 255) << y;

    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    CountingProgress reduced;
    QImage small;
    ASSERT_TRUE(FileFormatBMP().LoadThumbnail(&buffer, small, 256, &reduced));
    // The step count proves that rows were skipped: 3000 / 8 = 375 steps, against 3000 for the
    // full read above.
    EXPECT_EQ(reduced.steps, 375) << "d = 8 gives a 500 x 375 plane";
    EXPECT_EQ(small.size(), QSize(256, 192));
    EXPECT_EQ(qRed(small.pixel(10, 10)), 255) << "rows 0, 8, 16, ... are the white ones";
    // This buffer is passed closed as well, and the only size offered is that of the image itself.
    QBuffer sizes(&data);
    EXPECT_EQ(FileFormatBMP().GetThumbnailSizes(&sizes), QList<QSize>{QSize(4000, 3000)});
}

TEST(FileFormatBMPTest, BitFieldMasksFollowTheHeaderVersion)
{
    struct Case
    {
        const char* what;
        quint32 headerSize;
        quint16 bits;
        std::vector<quint32> masksAfter; // after a 40-byte header
        quint32 headerMasks[4];
        QByteArray pixel;
        std::vector<unsigned char> rgba;
    };
    // The same pixel bytes 1, 2, 3, 4 give different colours by mask. In the first case red is the
    // lowest byte, so red is 1 and the fourth byte is dropped; in the second red is the third byte
    // and the fourth is alpha. The 16-bit value 0xF81F has all red and blue bits set and no green.
    const Case cases[] = {
        {"40-byte header: three masks, opaque", 40, 32, {0x000000FF, 0x0000FF00, 0x00FF0000}, {},
         bytes({1, 2, 3, 4}), {1, 2, 3, 255}},
        {"108-byte header: its own four", 108, 32, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
         bytes({1, 2, 3, 4}), {3, 2, 1, 4}},
        {"124-byte header: its own, 16-bit 5-6-5", 124, 16, {}, {0xF800, 0x07E0, 0x001F, 0},
         bytes({0x1F, 0xF8}), {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpBuilder b;
        b.headerSize = c.headerSize;
        b.bits = c.bits;
        b.compression = 3;
        // Copying the header masks is harmless for the 40-byte case, since build() writes them
        // only from 108 bytes on. That case gets its masks through afterHeader, which lands
        // directly behind the header because the palette is empty.
        std::copy(std::begin(c.headerMasks), std::end(c.headerMasks), b.masks);
        for (quint32 m : c.masksAfter) {
            char raw[4];
            qToLittleEndian(m, raw);
            b.afterHeader.append(raw, 4);
        }
        // Fills the single pixel up to a 4-byte row: a 2-byte pixel gets 2 zeros. The outer
        // remainder keeps a pixel of 4 bytes from getting 4 more.
        b.pixels = c.pixel + QByteArray(int((4 - c.pixel.size() % 4) % 4), '\0');
        const Loaded l = load(b.build());
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(rgbaOf(l.plane), c.rgba);
    }
}

// The fourth byte of a 32-bit pixel is alpha only where the header declares an alpha mask;
// without one it is reserved, and writers leave anything there.
TEST(FileFormatBMPTest, ThirtyTwoBitPixelsHaveAlphaOnlyWithAnAlphaMask)
{
    // These masks describe the same byte order as a plain 32-bit pixel. Colours therefore come out
    // equal with and without bit fields, and the cases differ in their alpha alone.
    const quint32 rgb[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    auto masks = [&](quint32 alpha) { return std::vector<quint32>{rgb[0], rgb[1], rgb[2], alpha}; };
    struct Case
    {
        const char* what;
        quint32 headerSize;
        quint32 compression;
        std::vector<quint32> masks; // in the header from 108 bytes on, else after its 40 bytes
        bool alpha;
    };
    // With a 40-byte header the compression value decides how many masks follow: three for 3, four
    // for 6. From 56 bytes on the alpha mask belongs to the header and counts even when
    // compression is 0.
    const Case cases[] = {
        {"40 bytes, plain", 40, 0, {}, false},
        {"40 bytes, bit fields (three masks)", 40, 3, {rgb[0], rgb[1], rgb[2]}, false},
        {"40 bytes, alpha bit fields", 40, 6, masks(0xFF000000), true},
        {"40 bytes, alpha bit fields, alpha mask 0", 40, 6, masks(0), false},
        {"56 bytes, bit fields", 56, 3, masks(0xFF000000), true},
        {"56 bytes, bit fields, alpha mask 0", 56, 3, masks(0), false},
        {"56 bytes, plain with an alpha mask", 56, 0, masks(0xFF000000), true},
        {"56 bytes, plain, alpha mask 0", 56, 0, masks(0), false},
        {"108 bytes, plain with an alpha mask", 108, 0, masks(0xFF000000), true},
        {"108 bytes, plain, alpha mask 0", 108, 0, masks(0), false},
        {"108 bytes, bit fields", 108, 3, masks(0xFF000000), true},
        {"108 bytes, bit fields, alpha mask 0", 108, 3, masks(0), false},
        {"124 bytes, plain with an alpha mask", 124, 0, masks(0xFF000000), true},
        {"124 bytes, bit fields, alpha mask 0", 124, 3, masks(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpBuilder b;
        b.headerSize = c.headerSize;
        b.compression = c.compression;
        b.bits = 32;
        b.width = 2;
        for (std::size_t i = 0; i < c.masks.size(); ++i) {
            // For a header size of 56 the builder still writes only the first 40 bytes itself. The
            // four masks appended here supply the other 16, so the header is complete only if a
            // case lists all four.
            if (c.headerSize >= 108) {
                b.masks[i] = c.masks[i];
            } else {
                char raw[4];
                qToLittleEndian(c.masks[i], raw);
                b.afterHeader.append(raw, 4);
            }
        }
        // The first fourth byte is non-zero on purpose. If all were 0, the reader would make the
        // image opaque, and the cases with an alpha mask could not be told from those without.
        b.pixels = bytes({1, 2, 3, 0x40, 4, 5, 6, 0});
        // Asking for a thumbnail must not change the decoded plane, so each case runs both with
        // and without one.
        for (bool thumbnail : {false, true}) {
            QImage image;
            const Loaded l = load(b.build(), thumbnail ? &image : nullptr);
            ASSERT_TRUE(l.ok) << l.error.toStdString();
            const unsigned char a0 = c.alpha ? 0x40 : 255, a1 = c.alpha ? 0 : 255;
            EXPECT_EQ(rgbaOf(l.plane), (std::vector<unsigned char>{3, 2, 1, a0, 6, 5, 4, a1}));
        }
    }
}

TEST(FileFormatBMPTest, AVersion5IntentGoesOnACopyOfTheStandardProfile)
{
    const SmartPtr<CMM::cProfile> shared = ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
    // Taken before the first load, so that the check at the end of each round can tell if a load
    // wrote its intent into the shared profile.
    const CMM::icRenderingIntent sharedIntent = shared->renderingIntent;
    struct Case
    {
        quint32 headerIntent;
        CMM::icRenderingIntent icc;
    };
    // The header holds the intent as a single bit, while ICC numbers intents 0 to 3. The mapping
    // is not the bit's position: 1 becomes 2, 2 becomes 1, 4 becomes 0 and 8 becomes 3.
    for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{4, 0}, Case{8, 3}}) {
        SCOPED_TRACE(c.headerIntent);
        BmpBuilder b;
        b.headerSize = 124;
        b.csType = 0x73524742;
        b.intent = c.headerIntent;
        b.pixels = bytes({0, 0, 0, 0});
        const Loaded l = load(b.build());
        ASSERT_TRUE(l.ok);
        ASSERT_TRUE(l.profile);
        EXPECT_EQ(l.profile->renderingIntent, c.icc);
        EXPECT_EQ(l.profile->colorSpace, CMM::Sig::RGB);
        // Where the file asks for the intent the standard profile already has, getting the shared
        // object itself is acceptable. A separate object is required only when the two differ.
        if (c.icc != sharedIntent) {
            EXPECT_NE(l.profile.get(), shared.get());
        }
        EXPECT_EQ(shared->renderingIntent, sharedIntent) << "the registry's profile is not changed";
    }
    // Without a profile the registry's standard one of the colour space.
    BmpBuilder plain;
    plain.pixels = bytes({0, 0, 0, 0});
    EXPECT_EQ(load(plain.build()).profile.get(), shared.get());
}

struct Saved
{
    bool ok = false;
    QString error;
    QByteArray file;
};

// Saves a plane to memory in the order the format needs: create the options for the colour space,
// set the choices, finalize them with plane and metadata, attach the device, then save. The bit
// depth follows the input: 8 for Gray, otherwise 32 with kept alpha and 24 without.
Saved save(const PixelPlane& plane, bool flipped, bool compress, const shared_ptr<MetaData>& meta = {},
           ProgressData* progress = nullptr, bool keepAlpha = false)
{
    FileFormatBMP format;
    const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
    const BaseCapsFlags caps = keepAlpha ? BaseCapsFlags(CapAlpha) : BaseCapsFlags();
    FileFormatBase::SaveOptionsPtr record = format.CreateNativeSaveOptions(space, TypeU8, plane.size(), caps, {});
    auto* bmp = static_cast<FileSaveOptionsBMP*>(record.get());
    record->used = keepAlpha ? CapAlpha : 0;
    bmp->bitsPerPixel = space == ColorSpaceGray ? 8 : keepAlpha ? 32 : 24;
    bmp->flipped = flipped;
    bmp->compress = compress;
    format.FinalizeSaveOptions(record, plane, {}, meta);
    Saved out;
    // The buffer writes straight into out.file, so the caller also sees what was written before a
    // failure; an empty array means that nothing was.
    QBuffer buffer(&out.file);
    buffer.open(QIODevice::ReadWrite);
    record->device = &buffer;
    out.ok = format.Save(record, progress);
    out.error = format.lastError;
    return out;
}

// Reads four bytes, low byte first, at any offset, aligned or not. There is no range check: at + 4
// must not exceed the size of the array.
quint32 u32At(const QByteArray& f, int at)
{
    return qFromLittleEndian<quint32>(f.constData() + at);
}

TEST(FileFormatBMPTest, WrittenByteLayouts)
{
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    const PixelPlane small = planeOf(rgb, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    const QByteArray top = bytes({3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0});
    const QByteArray bottom = bytes({12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0});
    struct Case
    {
        const char* what;
        bool flipped;
        qint32 height;
        QByteArray rows;
    };
    for (const Case& c : {Case{"bottom up", false, 2, bottom + top}, Case{"flipped", true, -2, top + bottom}}) {
        SCOPED_TRACE(c.what);
        const Saved s = save(small, c.flipped, false);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        // 14 bytes of file header, 40 of info header and two rows of 12: a row has 3 * 3 = 9 bytes
        // and 3 fill bytes. The pixel data therefore starts at 54.
        ASSERT_EQ(s.file.size(), 78);
        EXPECT_EQ(s.file.left(2), QByteArray("BM"));
        EXPECT_EQ(u32At(s.file, 2), 78u);
        EXPECT_EQ(u32At(s.file, 10), 54u);
        EXPECT_EQ(u32At(s.file, 14), 40u);
        EXPECT_EQ(qint32(u32At(s.file, 22)), c.height);
        EXPECT_EQ(qFromLittleEndian<quint16>(s.file.constData() + 28), 24);
        EXPECT_EQ(u32At(s.file, 38), 2835u);
        EXPECT_EQ(u32At(s.file, 42), 2835u);
        EXPECT_EQ(hex(s.file.mid(54)), hex(c.rows));
    }

    const ChannelSet grey{Gray};
    const Saved g = save(planeOf(grey, 2, 1, {5, 250}), false, false);
    ASSERT_TRUE(g.ok);
    // The palette of 256 entries takes 1024 bytes, so the pixels start at 54 + 1024 = 1078, and
    // one row of 2 bytes filled up to 4 makes 1082.
    EXPECT_EQ(g.file.size(), 1082);
    EXPECT_EQ(u32At(g.file, 10), 1078u);
    EXPECT_EQ(hex(g.file.mid(54, 1024)), hex(greyPalette(256)));
    EXPECT_EQ(hex(g.file.mid(1078)), hex(bytes({5, 250, 0, 0})));

    const Saved r = save(planeOf(grey, 4, 1, {7, 7, 7, 7}), false, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(u32At(r.file, 30), 1u);
    // One run of four, then an end-of-line code. The writer adds no end-of-bitmap code after the
    // last row, so the file ends here, and the size field must count the packed bytes.
    EXPECT_EQ(hex(r.file.mid(1078)), hex(bytes({4, 7, 0, 0})));
    EXPECT_EQ(u32At(r.file, 2), 1082u);

    // Kept alpha: a version-4 header whose bit fields declare it, the rows blue, green, red,
    // alpha without fill bytes.
    const PixelPlane rgba = planeOf(ChannelSet::standardChannels(ColorSpaceRGB, true), 3, 1,
                                    {1, 2, 3, 40, 4, 5, 6, 0, 7, 8, 9, 255});
    const Saved a = save(rgba, false, false, {}, nullptr, true);
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(u32At(a.file, 10), 122u);
    EXPECT_EQ(u32At(a.file, 14), 108u);
    EXPECT_EQ(qFromLittleEndian<quint16>(a.file.constData() + 28), 32);
    EXPECT_EQ(u32At(a.file, 30), 3u);
    // The masks start at 14 + 40 = 54, in the order red, green, blue, alpha. Stored low byte
    // first, red's 0x00FF0000 appears as 0, 0, 255, 0.
    EXPECT_EQ(hex(a.file.mid(54, 16)), hex(bytes({0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF})));
    EXPECT_EQ(a.file.mid(70, 4), QByteArray("BGRs"));
    EXPECT_EQ(hex(a.file.mid(122)), hex(bytes({3, 2, 1, 40, 6, 5, 4, 0, 9, 8, 7, 255})));
    EXPECT_EQ(u32At(a.file, 2), 134u);
    EXPECT_EQ(a.file.size(), 134);

    struct Res
    {
        std::vector<std::pair<const char*, double>> values;
        quint32 x, y;
    };
    // Inches are converted at 0.0254 metres and a fraction goes up: 300 per inch is 11811.02 per
    // metre and is written as 11812. Centimetres are multiplied by 100. With only one of the three
    // values present, both axes get the default of 2835.
    const Res resolutions[] = {
        {{{"XResolution", 300}, {"YResolution", 150}, {"ResolutionUnit", 2}}, 11812, 5906},
        {{{"XResolution", 118.11}, {"YResolution", 118.11}, {"ResolutionUnit", 3}}, 11811, 11811},
        {{{"XResolution", 300}}, 2835, 2835},
        {{{"XResolution", 96}, {"YResolution", 72}, {"ResolutionUnit", 2}}, 3780, 2835},
    };
    for (const Res& res : resolutions) {
        SCOPED_TRACE(res.x);
        shared_ptr<MetaData> meta(new MetaData);
        // Of the names used here only ResolutionUnit begins with R, and it is stored as an
        // integer; the two resolutions are stored as doubles.
        for (const auto& [name, v] : res.values)
            meta.ExclusiveData()->rwGetSection("/STD").ExclusiveData()->SetValue(name, name[0] == 'R' ? QVariant(int(v)) : QVariant(v));
        const Saved s = save(small, false, false, meta);
        EXPECT_EQ(u32At(s.file, 38), res.x);
        EXPECT_EQ(u32At(s.file, 42), res.y);
    }

    // CMYK and Lab are refused before anything is written.
    for (ColorSpace space : {ColorSpaceCMYK, ColorSpaceLab}) {
        SCOPED_TRACE(int(space));
        MessageCapture capture;
        const Saved s = save(PixelPlane(ChannelSet::standardChannels(space, false), TypeU8, {2, 2}, {}), false, false);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.error, QStringLiteral("Unsupported color space!"));
        EXPECT_TRUE(s.file.isEmpty());
        EXPECT_TRUE(capture.Contains(QStringLiteral("FileFormatBMP::Save() : Unsupported color space")));
    }
}

TEST(FileFormatBMPTest, EveryWrittenKindReadsBackHereAndInPIL)
{
    const int w = 67, h = 5; // rows of every padding, two tiles across
    std::vector<unsigned char> rgba, grey;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The first 20 columns have one flat colour and the rest varies in every channel, so a
            // swapped channel or a shifted row shows up there.
            for (int c = 0; c < 3; ++c)
                rgba.push_back(static_cast<unsigned char>(x < 20 ? 40 : x * 3 + y * 50 + c * 70));
            // Alpha runs through many values and is not 0 everywhere, so the reader's rule that an
            // all-zero alpha means opaque does not come into play.
            rgba.push_back(static_cast<unsigned char>((x * 11 + y) & 0xFF));
            // The 30 equal pixels at the start of each row give RLE8 a long run, and the changing
            // values after them exercise the part that does not pack.
            grey.push_back(static_cast<unsigned char>(x < 30 ? 9 : (x * 5 + y * 40) & 0xFF));
        }
    const PixelPlane colour = planeOf(ChannelSet::standardChannels(ColorSpaceRGB, true), w, h, rgba);
    const PixelPlane grays = planeOf(ChannelSet{Gray}, w, h, grey);
    QTemporaryDir dir;
    struct Case
    {
        const char* what;
        const PixelPlane* plane;
        bool flipped, compress, alpha;
    };
    const Case cases[] = {
        {"24-bit", &colour, false, false, false}, {"24-bit flipped", &colour, true, false, false},
        {"32-bit", &colour, false, false, true},  {"32-bit flipped", &colour, true, false, true},
        {"grey", &grays, false, false, false},    {"grey flipped", &grays, true, false, false},
        {"grey RLE8", &grays, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy, because dropping alpha from the shared plane would take it away from
        // the 32-bit cases that follow.
        PixelPlane plane = *c.plane;
        if (!c.alpha && plane.hasChannel(Alpha))
            plane.dropChannel(Alpha);
        const Saved s = save(plane, c.flipped, c.compress, {}, nullptr, c.alpha);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        const Loaded back = load(s.file);
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        const std::vector<unsigned char> original = rgbaOf(plane);
        EXPECT_EQ(rgbaOf(back.plane), original);
        const QString path = dir.filePath(QStringLiteral("%1.bmp").arg(c.what));
        writeAll(path, s.file);
        int pw = 0, ph = 0;
        const std::vector<unsigned char> pil = pilDecode(path, pw, ph);
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        // The alpha too: a 32-bit file declares it with bit fields, which PIL reads.
        ASSERT_EQ(pil.size(), original.size());
        for (std::size_t i = 0; i < pil.size(); ++i)
            ASSERT_EQ(int(pil[i]), int(original[i])) << "pixel " << i / 4 % w << "," << i / 4 / w << " sample " << i % 4;
    }
}

TEST(FileFormatBMPTest, ACmykPlaneIsColourConvertedOnItsWayToBMP)
{
    FileFormatBMP format;
    const SmartPtr<CMM::cProfile> cmykProfile = ManagerCMM_Profile()->Get(QStringLiteral("*CMYK"));
    PixelPlane cmyk = planeOf(ChannelSet::standardChannels(ColorSpaceCMYK, false), 2, 1, {0, 0, 0, 0, 0, 255, 255, 0});
    cmyk.setProfile(cmykProfile);
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    // Fills caps and lost from the plane, and both go into the options below. LostColorSpace
    // reports that BMP cannot keep CMYK.
    format.CollectFeatures(cmyk, cmykProfile, {}, caps, lost);
    EXPECT_TRUE(lost & LostColorSpace);
    FileFormatBase::SaveOptionsPtr record = format.CreateNativeSaveOptions(ColorSpaceCMYK, TypeU8, {2, 1}, caps, lost);
    record->used |= CapProfile;
    format.FinalizeSaveOptions(record, cmyk, cmykProfile, {});
    // This step has to come before Save, which refuses a CMYK plane outright. It needs the
    // finalized record, since that is where the plane and its profile were handed over.
    format.ConvertDataToCaps(record);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadWrite);
    record->device = &buffer;
    ASSERT_TRUE(format.Save(record, nullptr)) << format.lastError.toStdString();
    const Loaded back = load(file);
    ASSERT_TRUE(back.ok);
    const std::vector<unsigned char> px = rgbaOf(back.plane);
    // The exact colours depend on the profiles, so the bounds are loose: paper white only has to
    // average above 230 a channel, and the second pixel only has to be clearly red.
    EXPECT_GT(px[0] + px[1] + px[2], 3 * 230) << "paper white";
    EXPECT_GT(px[4], 150) << "magenta and yellow make red";
    EXPECT_LT(px[5], 120);
    EXPECT_LT(px[6], 120);
}

TEST(FileFormatBMPTest, CancelAndFailuresThroughTheEntryPoints)
{
    // Cancelled before any work starts, so both the read and the write have to notice it
    // themselves and report it as their error.
    ProgressData cancelled;
    cancelled.cancel();
    BmpBuilder b;
    b.width = 2;
    b.height = 2;
    b.pixels = QByteArray(16, '\x10');
    const Loaded l = load(b.build(), nullptr, &cancelled);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.error, QStringLiteral("Canceled by user"));
    const Saved s = save(PixelPlane(ChannelSet{Gray}, TypeU8, {3, 3}, {}), false, false, {}, &cancelled);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, QStringLiteral("Canceled by user"));

    MessageCapture capture;
    // The whole file is 54 + 16 = 70 bytes. Cutting it at 60 keeps the headers intact and leaves 6
    // bytes of pixel data, so the failure comes from reading rows and not from the header.
    const Loaded truncated = load(b.build().left(60));
    EXPECT_FALSE(truncated.ok);
    EXPECT_EQ(truncated.error, QStringLiteral("Read error!"));
    EXPECT_TRUE(capture.Contains(QStringLiteral("FileFormatBMP::LoadPlane() : exception caught Read error!")));
}

TEST(FileFormatBMPTest, HostileHeadersGetAClearError)
{
    // Starts from a valid 2 x 2 file of 24 bits and applies the change before building, so
    // whatever a case reports comes from that change.
    auto with = [](std::function<void(BmpBuilder&)> change) {
        BmpBuilder b;
        b.width = 2;
        b.height = 2;
        b.pixels = QByteArray(16, '\x20');
        change(b);
        return b.build();
    };
    // Overwrites a field after building, for values the builder would act on. A headerSize of 108
    // or more makes it write more fields, and a huge dataOffset would make it fill the body up to
    // that offset.
    auto patch = [](QByteArray file, int at, quint32 v) {
        qToLittleEndian(v, file.data() + at);
        return file;
    };
    struct Case
    {
        const char* what;
        QByteArray file;
        bool ok;
        const char* error;
    };
    // Several values aim at 32-bit arithmetic. The most negative height has no positive
    // counterpart; 0x40000000 palette entries of 4 bytes make 2^32, which wraps to 0; a profile at
    // 200 with size 0xFFFFFFF0 wraps round to an end of 184. The garbage profile lies at 124,
    // directly behind the header, so its bytes are really there.
    const Case cases[] = {
        {"absurd width", with([](BmpBuilder& b) { b.width = 0x7FFFFFFF; }), false, "Image size is not supported!"},
        {"absurd height", with([](BmpBuilder& b) { b.height = -0x7FFFFFFF; }), false, "Image size is not supported!"},
        {"the most negative height", with([](BmpBuilder& b) { b.height = qint32(0x80000000); }), false, "Image size is not supported!"},
        {"zero width", with([](BmpBuilder& b) { b.width = 0; }), false, "Image size is not supported!"},
        {"width times height past the limit", with([](BmpBuilder& b) { b.width = 70000; b.height = 70000; b.bits = 1; b.compression = 1; }), false, "Image size is not supported!"},
        {"rows the file cannot hold", with([](BmpBuilder& b) { b.width = 4000; b.height = 4000; }), false, "Read error!"},
        {"huge header size", patch(with([](BmpBuilder&) {}), 14, 0xFFFFFF00), false, "Read error!"},
        {"header size below the core one", patch(with([](BmpBuilder&) {}), 14, 8), false, "Bad File Format"},
        {"huge palette", with([](BmpBuilder& b) { b.bits = 8; b.colorsUsed = 0x40000000; }), false, "Read error!"},
        {"pixel data beyond the file", patch(with([](BmpBuilder&) {}), 10, 0x7FFFFFF0), false, "Read error!"},
        {"huge profile is ignored", with([](BmpBuilder& b) { b.headerSize = 124; b.csType = 0x4D424544; b.profileData = 200; b.profileSize = 0xFFFFFFF0; }), true, ""},
        {"profile offset beyond the file is ignored", with([](BmpBuilder& b) { b.headerSize = 124; b.csType = 0x4D424544; b.profileData = 0xFFFFFF00; b.profileSize = 100; }), true, ""},
        {"garbage profile is ignored", with([](BmpBuilder& b) { b.headerSize = 124; b.csType = 0x4D424544; b.profileData = 124; b.profileSize = 16; b.afterHeader = QByteArray(16, 'x'); }), true, ""},
        {"unknown compression reads as none", with([](BmpBuilder& b) { b.compression = 9; }), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded l = load(c.file);
        EXPECT_EQ(l.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(l.error, QString::fromLatin1(c.error));
        } else {
            // A profile that cannot be used does not fail the load. The image gets the registry's
            // standard profile, the same object as for a file without one.
            EXPECT_EQ(l.profile.get(), ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")).get());
        }
    }

    // Palette indices beyond the palette read as black, never from outside it.
    BmpBuilder few;
    few.bits = 8;
    few.width = 4;
    few.colorsUsed = 2;
    // Entries are stored blue, green, red, so the first reads back as 30, 20, 10. Pixels 2 and 255
    // are the ones past the two entries.
    few.palette = bytes({10, 20, 30, 0, 40, 50, 60, 0});
    few.pixels = bytes({0, 1, 2, 255});
    const Loaded p = load(few.build());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(rgbaOf(p.plane), (std::vector<unsigned char>{30, 20, 10, 255, 60, 50, 40, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

} // namespace
} // namespace Nurvo::Test
