// Reading PNG files: a matrix of colour types, depths and chunks against PIL's decode, reduced
// reads against sub-sampling, the transfer's worked values, metadata and profiles, and the
// failures of damaged and hostile files.
#include "fileformat/png/PngTestSupport.h"

#include "cmm/lut/cGammaTable.h"
#include "common/MessageCapture.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/png/PngFileStruct.h"

#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;
using namespace Document;
using namespace Document::FileFormat;

// PIL's decode (with the tRNS and bKGD rule of our reader) as 16-bit RGBA samples; `eight` is
// set when PIL keeps only 8 bits of the file's samples.
std::vector<unsigned short> pilDecode(const QString& path, int& w, int& h, bool& eight)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.raw"));
    if (!runTool(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(PNG_REFERENCE_SCRIPT), QStringLiteral("decode"), path, out}))
        return {};
    const QByteArray raw = readAll(out);
    // The script's output is one text line with width, height and the 8-bit mark, then big-endian
    // 16-bit samples. The first newline ends the text; later bytes of that value belong to
    // samples.
    const int newline = raw.indexOf('\n');
    const QList<QByteArray> head = raw.left(newline).split(' ');
    w = head.value(0).toInt();
    h = head.value(1).toInt();
    eight = head.value(2).toInt() != 0;
    std::vector<unsigned short> px;
    for (int i = newline + 1; i + 1 < raw.size(); i += 2)
        px.push_back(qFromBigEndian<quint16>(raw.constData() + i));
    return px;
}

// Pixels (x, y) with x and y multiples of d of an RGBA sample vector.
std::vector<unsigned short> subsample(const std::vector<unsigned short>& px, int w, int h, int d)
{
    std::vector<unsigned short> out;
    // The first row and column count, so sizes round up: 13 x 11 at d = 4 takes columns 0, 4, 8,
    // 12 and rows 0, 4, 8, which gives 4 x 3 pixels of four samples.
    for (int y = 0; y < h; y += d)
        for (int x = 0; x < w; x += d)
            out.insert(out.end(), px.begin() + 4 * (y * w + x), px.begin() + 4 * (y * w + x) + 4);
    return out;
}

// A PngFileStruct over its own copy of a file, past the header, for tests that call the reader's
// steps directly. One object serves one image read, as reading uses up the buffer; the tests make
// a new one for each factor.
struct Structure
{
    explicit Structure(const QByteArray& file) : data(file), buffer(&data), png((buffer.open(QIODevice::ReadOnly), &buffer))
    {
        png.ReadHeader();
    }
    // Members are built in this order, whatever the initialiser list says: the buffer points at
    // `data` and `png` at the buffer, which the comma expression above opens first. Moving one
    // would hand out something not yet built.
    QByteArray data;
    QBuffer buffer;
    PngFileStruct png;
};

// For each fixture three results are tied together: the full read must match PIL, and reduced
// reads and previews must match the full read with pixels left out. The second comparison uses all
// 16 bits even where PIL kept 8.
TEST(PngReadTest, FixtureMatrixDecodesAsPILAndReducedReadsSubsample)
{
    QTemporaryDir dir;
    ASSERT_TRUE(runTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(PNG_REFERENCE_SCRIPT), QStringLiteral("make"), dir.path()}));
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 60);
    // Files PIL cannot read compare with a file of the same pixels; a CgBI file stores blue first.
    const std::map<QString, QString> sameAs = {{"split.png", "t2_d8_i0.png"}, {"cgbi.png", "t6_d8_i0.png"}};
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString reference = sameAs.count(name) ? sameAs.at(name) : name;
        int w = 0, h = 0;
        bool eight = false;
        std::vector<unsigned short> expected = pilDecode(dir.filePath(reference), w, h, eight);
        if (name == "cgbi.png")
            for (std::size_t i = 0; i < expected.size(); i += 4)
                std::swap(expected[i], expected[i + 2]);
        const QByteArray file = readAll(dir.filePath(name));
        const PngLoaded loaded = loadPng(file);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        // Ends the test on a wrong size, since `subsample` below uses w and h to index the full
        // read and could run outside it.
        ASSERT_EQ(loaded.plane.width(), w);
        ASSERT_EQ(loaded.plane.height(), h);
        const std::vector<unsigned short> full = rgba16Of(loaded.plane);
        // Keeps the high byte, so 0x1234 compares as 0x12; a sample PIL cut to 8 bits has nothing
        // to say about the low one.
        auto top = [](std::vector<unsigned short> v) {
            for (unsigned short& s : v)
                s >>= 8;
            return v;
        };
        if (eight)
            EXPECT_EQ(top(full), top(expected));
        else
            EXPECT_EQ(full, expected);

        for (unsigned int d : {2u, 4u, 8u}) {
            Structure s(file);
            PixelPlane reduced;
            s.png.ReadScaledImage(reduced, d, nullptr);
            EXPECT_EQ(rgba16Of(reduced), subsample(full, w, h, int(d))) << "factor " << d;
        }
        // The preview of a full read: limits 4, 2 and 1 give d = 2, 4 and 8 for 13 x 11.
        for (unsigned int limit : {4u, 2u, 1u}) {
            Structure s(file);
            const int d = int(s.png.ReductionFactor(limit));
            PixelPlane plane, preview;
            s.png.ReadImage(plane, preview, limit, nullptr);
            EXPECT_EQ(rgba16Of(plane), full);
            EXPECT_EQ(rgba16Of(preview), subsample(full, w, h, d)) << "preview " << d;
        }
    }
}

// A palette that is an exact grey ramp loads as a grey plane; one that is off the ramp, or holds
// ordinary colours, stays in colour. Files from the script cover depths 4 and 8, and a hand-built
// one adds the cHRM chunk.
TEST(PngReadTest, GreyRampPalettesLoadAsGrey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(runTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(PNG_REFERENCE_SCRIPT), QStringLiteral("make"), dir.path()}));
    const struct
    {
        const char* file;
        bool grey;
    } cases[] = {{"ramp_d4_exact.png", true}, {"ramp_d4_off.png", false}, {"ramp_d8_exact.png", true},
                 {"ramp_d8_off.png", false}, {"t3_d4_i0.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const PngLoaded l = loadPng(readAll(dir.filePath(c.file)));
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(l.plane.hasChannel(Gray), c.grey);
    }
    // The same exact ramp with a cHRM chunk is a colour file.
    PngBuilder b;
    b.width = 2;
    b.depth = 4;
    b.colorType = 3;
    QByteArray ramp;
    // Entry i is i * 17 in all three components, which spreads 0 to 15 over 0 to 255: the grey a
    // 4-bit sample of the same value would have.
    for (int i = 0; i < 16; ++i)
        ramp += QByteArray(3, char(i * 17));
    b.before = pngChunk("PLTE", ramp) + pngChunk("cHRM", QByteArray(32, '\1'));
    b.lines = bytes({0, 0x0F});
    const PngLoaded l = loadPng(b.build());
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_FALSE(l.plane.hasChannel(Gray));
}

// Each row is a one-line image small enough to work out by hand, covering the spread of short
// samples, tRNS and bKGD, palettes and their limits, filters, and pairs of depth and colour type
// that PNG forbids.
TEST(PngReadTest, WorkedValues)
{
    // Entry i is (10i + 1, 10i + 2, 10i + 3), so each component names its entry and place; index 1
    // reads as 11, 12, 13.
    auto palette = [](int n) {
        QByteArray p;
        for (int i = 0; i < n; ++i)
            p += bytes({10 * i + 1, 10 * i + 2, 10 * i + 3});
        return pngChunk("PLTE", p);
    };
    // Short samples spread to 8 bits by a factor: 1 bit by 255, 2 bits by 85, so 2 gives 170, and
    // 4 bits by 17, so 9 gives 153 and 7 gives 119. A tRNS value turns equal pixels transparent,
    // unless bKGD is present: then (10, 20, 30) comes out as opaque 200. A palette entry past the
    // end of tRNS is opaque. In the Sub row 00 01 is added to the sample two bytes back, so 1 and
    // 1 become 1 and 2.
    const struct
    {
        const char* name;
        quint32 width;
        int depth, colorType;
        QByteArray before;
        QByteArray lines;
        std::vector<unsigned short> rgba; // 8-bit planes as v * 257
    } cases[] = {
        {"1-bit 1, 0", 2, 1, 0, {}, bytes({0, 0x80}), {65535, 65535, 65535, 65535, 0, 0, 0, 65535}},
        {"2-bit 2", 1, 2, 0, {}, bytes({0, 0x80}), {170 * 257, 170 * 257, 170 * 257, 65535}},
        {"4-bit 9", 1, 4, 0, {}, bytes({0, 0x90}), {153 * 257, 153 * 257, 153 * 257, 65535}},
        {"4-bit tRNS 15", 2, 4, 0, pngChunk("tRNS", be16(15)), bytes({0, 0xF7}),
         {65535, 65535, 65535, 0, 119 * 257, 119 * 257, 119 * 257, 65535}},
        {"RGB tRNS (10, 20, 30)", 2, 8, 2, pngChunk("tRNS", be16(10) + be16(20) + be16(30)),
         bytes({0, 10, 20, 30, 10, 20, 31}), {10 * 257, 20 * 257, 30 * 257, 0, 10 * 257, 20 * 257, 31 * 257, 65535}},
        {"RGB tRNS (10, 20, 30) bKGD 200", 2, 8, 2,
         pngChunk("tRNS", be16(10) + be16(20) + be16(30)) + pngChunk("bKGD", be16(200) + be16(200) + be16(200)),
         bytes({0, 10, 20, 30, 10, 20, 31}),
         {200 * 257, 200 * 257, 200 * 257, 65535, 10 * 257, 20 * 257, 31 * 257, 65535}},
        {"palette of 4, tRNS of 2", 4, 8, 3, palette(4) + pngChunk("tRNS", bytes({0, 128})), bytes({0, 0, 1, 2, 3}),
         {1 * 257, 2 * 257, 3 * 257, 0, 11 * 257, 12 * 257, 13 * 257, 128 * 257, 21 * 257, 22 * 257, 23 * 257, 65535,
          31 * 257, 32 * 257, 33 * 257, 65535}},
        // Indices beyond the palette, and a tRNS longer than it, read as opaque black.
        {"index beyond PLTE", 2, 8, 3, palette(2) + pngChunk("tRNS", bytes({7, 7, 7, 7})), bytes({0, 1, 200}),
         {11 * 257, 12 * 257, 13 * 257, 7 * 257, 0, 0, 0, 65535}},
        {"palette without PLTE", 1, 8, 3, {}, bytes({0, 5}), {0, 0, 0, 65535}},
        {"16-bit grey opaque", 1, 16, 0, {}, bytes({0, 0x12, 0x34}), {0x1234, 0x1234, 0x1234, 65535}},
        {"16-bit grey, None", 2, 16, 0, {}, bytes({0, 0x12, 0x34, 0x56, 0x78}),
         {0x1234, 0x1234, 0x1234, 65535, 0x5678, 0x5678, 0x5678, 65535}},
        {"16-bit grey, Sub", 2, 16, 0, {}, bytes({1, 0, 1, 0, 1}), {1, 1, 1, 65535, 2, 2, 2, 65535}},
        {"16-bit grey and alpha", 1, 16, 4, {}, bytes({0, 0x12, 0x34, 0xFF, 0xFF}), {0x1234, 0x1234, 0x1234, 65535}},
        {"filter type 7 is raw", 2, 8, 0, {}, bytes({7, 5, 6}), {5 * 257, 5 * 257, 5 * 257, 65535, 6 * 257, 6 * 257, 6 * 257, 65535}},
        // Forbidden pairs decode inside their buffers: RGB at 4 bits, palette at 16 bits.
        {"RGB at 4 bits", 1, 4, 2, {}, bytes({0, 0x12, 0x30}), {17 * 257, 34 * 257, 51 * 257, 65535}},
        {"palette at 16 bits", 1, 16, 3, palette(2), bytes({0, 0, 1}), {11 * 257, 12 * 257, 13 * 257, 65535}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngBuilder b;
        b.width = c.width;
        b.depth = c.depth;
        b.colorType = c.colorType;
        b.before = c.before;
        b.lines = c.lines;
        const PngLoaded l = loadPng(b.build());
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(rgba16Of(l.plane), c.rgba);
    }
}

TEST(PngReadTest, PaethAndCgBIUseTheRightPreviousBytes)
{
    // Two RGBA lines; the second uses Paeth, whose upper-left byte must be the prior line's.
    const unsigned char first[8] = {10, 200, 30, 255, 50, 60, 250, 128};
    const unsigned char second[8] = {12, 190, 40, 250, 70, 20, 240, 130};
    // Of left, above and upper-left the nearest to a + b - c wins, and ties go in that order, as
    // PNG requires. For byte 4, a = 12, b = 50 and c = 10 give 52; the distances are 40, 2 and 42,
    // so 50 is the prediction and 70 - 50 = 20 is stored.
    auto paethPredict = [](int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    QByteArray lines = bytes({0});
    lines.append(reinterpret_cast<const char*>(first), 8);
    lines.append('\4');
    for (int i = 0; i < 8; ++i) {
        // Left of the first pixel a and c count as 0, and Paeth then reduces to the byte above,
        // hence the short branch below. The distance back is 4 bytes, one RGBA pixel.
        const int a = i >= 4 ? second[i - 4] : 0, c = i >= 4 ? first[i - 4] : 0;
        // The cast keeps the low 8 bits, so byte 1, 190 - 200 = -10, is stored as 246 and the
        // reader's addition wraps back to 190.
        lines.append(char(second[i] - (i >= 4 ? paethPredict(a, first[i], c) : first[i])));
    }
    PngBuilder b;
    b.width = 2;
    b.height = 2;
    b.colorType = 6;
    b.lines = lines;
    const PngLoaded l = loadPng(b.build());
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    std::vector<unsigned short> expected;
    for (const unsigned char* row : {first, second})
        for (int i = 0; i < 8; ++i)
            expected.push_back(row[i] * 257);
    EXPECT_EQ(rgba16Of(l.plane), expected);

    // The same lines in a CgBI file with Up for the second line: red and blue come out exchanged,
    // and Up works on the stored order.
    QByteArray up = bytes({0});
    up.append(reinterpret_cast<const char*>(first), 8);
    up.append('\2');
    for (int i = 0; i < 8; ++i)
        up.append(char(second[i] - first[i]));
    const QByteArray ihdr = be32(2) + be32(2) + bytes({8, 6, 0, 0, 0});
    const QByteArray file = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("CgBI", bytes({0x50, 0, 0x20, 2}))
                            + pngChunk("IHDR", ihdr) + pngChunk("IDAT", zlibCompress(up, true)) + pngChunk("IEND", {});
    const PngLoaded c = loadPng(file);
    ASSERT_TRUE(c.ok) << c.error.toStdString();
    // Exchanging red and blue is the whole difference expected: (50, 60, 250, 128) comes out as
    // (250, 60, 50, 128), its colours not divided by the alpha.
    for (std::size_t i = 0; i < expected.size(); i += 4)
        std::swap(expected[i], expected[i + 2]);
    EXPECT_EQ(rgba16Of(c.plane), expected);
}

// Reduction is checked three ways: the factor chosen for a limit, the width of a finished
// thumbnail, and a read at 8 that must stop before damaged data.
TEST(PngReadTest, ReductionFactorsAndPartialDecoding)
{
    // In each case d is the largest of 1, 2, 4 and 8 that leaves the longer side at or above the
    // limit. 3000 / 4 = 750 is enough for 512 and 3000 / 8 = 375 is not, so d = 4, though the
    // shorter side has just 500 left. 1000 / 2 = 500 misses 512, so d = 1.
    const struct
    {
        quint32 w, h;
        unsigned int limit, d;
    } cases[] = {{1000, 800, 512, 1}, {3000, 2000, 512, 4}, {5000, 4000, 512, 8}, {1000, 800, 160, 4}};
    for (const auto& c : cases) {
        PngBuilder b;
        b.width = c.w;
        b.height = c.h;
        b.lines = QByteArray(int((c.w + 1) * c.h), '\0');
        Structure s(b.build());
        EXPECT_EQ(s.png.ReductionFactor(c.limit), c.d) << c.w << " x " << c.h << " at " << c.limit;
    }
    {
        PngBuilder b;
        b.width = 1000;
        b.height = 800;
        b.lines = QByteArray(1001 * 800, '\0');
        QByteArray data = b.build();
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImage thumbnail;
        FileFormatPNG format;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 160, nullptr)) << format.lastError.toStdString();
        // No factor gives this width from 1000 columns, 4 leaving 250 and 8 leaving 125, so the
        // thumbnail must also be scaled after the read.
        EXPECT_EQ(thumbnail.width(), 160);
    }

    // A 9 x 9 interlaced image whose data after pass 1 lies in an IDAT chunk with a bad CRC: the
    // read at 8 comes from pass 1 alone; the full read meets the damage.
    QByteArray pass1 = bytes({0, 11, 22, 0, 33, 44});
    QByteArray rest;
    const int passLines[7][2] = {{2, 1}, {1, 2}, {1, 3}, {2, 2}, {3, 5}, {5, 4}, {4, 9}}; // rows, columns
    for (int p = 1; p < 7; ++p)
        for (int r = 0; r < passLines[p][0]; ++r)
            rest += QByteArray(1, '\0') + QByteArray(passLines[p][1], char(99));
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<Bytef> out(4096);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    z.next_in = reinterpret_cast<Bytef*>(pass1.data());
    z.avail_in = uInt(pass1.size());
    // A full flush writes out everything given so far and ends on a byte boundary. The bytes up to
    // `firstPart` therefore inflate to pass 1 without a byte of what follows, which lets the
    // stream be cut into two IDAT chunks there.
    deflate(&z, Z_FULL_FLUSH);
    const int firstPart = int(out.size() - z.avail_out);
    z.next_in = reinterpret_cast<Bytef*>(rest.data());
    z.avail_in = uInt(rest.size());
    deflate(&z, Z_FINISH);
    const int total = int(out.size() - z.avail_out);
    deflateEnd(&z);
    const QByteArray compressed(reinterpret_cast<const char*>(out.data()), total);
    QByteArray damaged = pngChunk("IDAT", compressed.mid(firstPart));
    // The last byte of a chunk belongs to its CRC; changing one bit there leaves the compressed
    // data as it was, so the failure comes from the check alone.
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 1);
    // 9 x 9, 8-bit grey, and the closing 1 switches on interlacing. Pass 1 takes every eighth
    // pixel of every eighth row, here columns and rows 0 and 8: the four pixels of a read at 8.
    const QByteArray ihdr = be32(9) + be32(9) + bytes({8, 0, 0, 0, 1});
    const QByteArray file = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr)
                            + pngChunk("IDAT", compressed.left(firstPart)) + damaged + pngChunk("IEND", {});
    Structure s(file);
    PixelPlane reduced;
    s.png.ReadScaledImage(reduced, 8, nullptr);
    EXPECT_EQ(rgba16Of(reduced), (std::vector<unsigned short>{11 * 257, 11 * 257, 11 * 257, 65535, 22 * 257, 22 * 257,
                                                               22 * 257, 65535, 33 * 257, 33 * 257, 33 * 257, 65535,
                                                               44 * 257, 44 * 257, 44 * 257, 65535}));
    MessageCapture capture;
    const PngLoaded full = loadPng(file);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.error, QStringLiteral("CRC error!"));
}

TEST(PngReadTest, MetadataResolutionAndTime)
{
    const struct
    {
        const char* name;
        QByteArray chunks;
        // Per inch: 2835 per metre x 0.0254 = 72.009. Without a metre unit pHYs gives no size, and
        // 72 stands, as it does with no chunk at all.
        double resolution;
        QDateTime time; // invalid: no DateTime value
    } cases[] = {
        {"pHYs 2835 per metre", pngChunk("pHYs", be32(2835) + be32(2835) + bytes({1})), 72.009, {}},
        {"pHYs without unit", pngChunk("pHYs", be32(5000) + be32(5000) + bytes({0})), 72.0, {}},
        {"no pHYs", {}, 72.0, {}},
        {"tIME is UTC", pngChunk("tIME", be16(2024) + bytes({2, 29, 23, 59, 58})), 72.0,
         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)},
        {"tIME not a date", pngChunk("tIME", be16(2024) + bytes({2, 30, 23, 59, 58})), 72.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngBuilder b;
        b.before = c.chunks;
        b.lines = bytes({0, 0});
        const PngLoaded l = loadPng(b.build());
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const shared_ptr<MetaDataSection>& std = l.meta->GetSection("/STD");
        ASSERT_TRUE(std);
        EXPECT_NEAR(std->GetValue("XResolution").toDouble(), c.resolution, 1e-9);
        EXPECT_NEAR(std->GetValue("YResolution").toDouble(), c.resolution, 1e-9);
        EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 2);
        EXPECT_EQ(l.meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("PNG"));
        const shared_ptr<MetaDataSection>& ifd0 = l.meta->GetSection("/TMP/IFD0");
        const bool hasTime = ifd0 && ifd0->IsExistValue("DateTime");
        // 2024 is a leap year, so 29 February is kept, while 30 February gives no value instead of
        // sliding into March.
        EXPECT_EQ(hasTime, c.time.isValid());
        if (hasTime) {
            EXPECT_EQ(ifd0->GetValue("DateTime").toDateTime().toUTC(), c.time);
        }
    }
}

TEST(PngReadTest, ColourProfiles)
{
    // cHRM holds x and y times 100000 for white, red, green and blue in turn, so 64000 is red x =
    // 0.64. The second array differs in that one number, 0.65, enough to need a profile of its
    // own.
    const QByteArray srgbChrm = be32(31270) + be32(32900) + be32(64000) + be32(33000) + be32(30000) + be32(60000)
                                + be32(15000) + be32(6000);
    const QByteArray otherChrm = be32(31270) + be32(32900) + be32(65000) + be32(33000) + be32(30000) + be32(60000)
                                 + be32(15000) + be32(6000);
    QBuffer saved;
    ASSERT_TRUE(CMM::cProfile::Create_sRGB()->Save(saved));
    // `Standard` means the shared object itself, `Built` a profile made from cHRM with the sRGB
    // curve, `BuiltGamma` the same with the curve from gAMA, and `Embedded` the one from iCCP.
    enum Expect { Standard, Built, BuiltGamma, Embedded };
    const struct
    {
        const char* name;
        int colorType;
        QByteArray chunks;
        Expect expect;
    } cases[] = {
        {"cHRM of sRGB", 2, pngChunk("cHRM", srgbChrm), Standard},
        {"cHRM red 0.65", 2, pngChunk("cHRM", otherChrm), Built},
        {"cHRM red 0.65 and gAMA", 2, pngChunk("cHRM", otherChrm) + pngChunk("gAMA", be32(45455)), BuiltGamma},
        {"gAMA alone", 2, pngChunk("gAMA", be32(45455)), Standard},
        {"sRGB in a grey file", 0, pngChunk("sRGB", bytes({2})), Standard},
        {"iCCP", 2, pngChunk("iCCP", QByteArray("name\0\0", 6) + zlibCompress(saved.data())), Embedded},
        {"iCCP that does not inflate", 2, pngChunk("iCCP", QByteArray("name\0\0", 6) + "garbage"), Standard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngBuilder b;
        b.colorType = c.colorType;
        b.before = c.chunks;
        b.lines = c.colorType == 2 ? bytes({0, 1, 2, 3}) : bytes({0, 1});
        MessageCapture capture;
        const PngLoaded l = loadPng(b.build());
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_TRUE(l.profile);
        const ColorSpace space = c.colorType == 0 ? ColorSpaceGray : ColorSpaceRGB;
        EXPECT_EQ(l.profile.get() == StandardProfile(space).get(), c.expect == Standard);
        if (c.expect == Built || c.expect == BuiltGamma) {
            const CMM::cGammaTable* curve = l.profile->FindTag<CMM::cGammaTable>(CMM::Sig::rTRC);
            ASSERT_TRUE(curve);
            // Mid grey through the sRGB curve is about 0.214, through gamma 2.2 about 0.218.
            const double mid = curve->Eval(32768) / 65535.0;
            // 32768 of 65535 is about 0.5. The two curves differ there by 0.0036, more than the
            // 0.002 allowed, so the exact value of one fails the other's check.
            if (c.expect == Built)
                EXPECT_NEAR(mid, 0.2140, 0.002);
            else
                EXPECT_NEAR(mid, std::pow(32768 / 65535.0, 2.2), 0.002);
        }
        if (c.expect == Embedded) {
            const QString* description = l.profile->FindTag<QString>(CMM::Sig::desc);
            ASSERT_TRUE(description);
            EXPECT_EQ(*description, QStringLiteral("sRGB IEC61966-2.1"));
        }
    }
}

// Standard profiles are shared between files, so an sRGB chunk's intent must land on a copy;
// written to the shared object it would change later loads as well.
TEST(PngReadTest, SRGBIntentGoesOnACopyOfTheSharedProfile)
{
    const SmartPtr<CMM::cProfile> shared = StandardProfile(ColorSpaceRGB);
    ASSERT_TRUE(shared);
    const CMM::icRenderingIntent before = shared->renderingIntent;
    // Picks an intent that differs from the present one, so both a missed change and a change in
    // the wrong object show.
    const CMM::icRenderingIntent other = before == 2 ? 1 : 2;
    PngBuilder b;
    b.colorType = 2;
    b.before = pngChunk("sRGB", bytes({int(other)}));
    b.lines = bytes({0, 1, 2, 3});
    const PngLoaded l = loadPng(b.build());
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_TRUE(l.profile);
    EXPECT_EQ(l.profile->renderingIntent, other);
    EXPECT_EQ(shared->renderingIntent, before);
    EXPECT_EQ(StandardProfile(ColorSpaceRGB)->renderingIntent, before);
}

// Each damaged file must fail with its own text, and the same text must appear in the message the
// load sends. The helpers leave the rest of a file intact, so the intended fault is the one met.
TEST(PngReadTest, FailuresGiveTheirTexts)
{
    PngBuilder good;
    good.width = 2;
    good.height = 2;
    good.lines = bytes({0, 1, 2, 0, 3, 4});
    const QByteArray file = good.build();
    // 8 bytes of signature, then 25 for the IHDR chunk: 4 of length, 4 of type, 13 of data and 4
    // of CRC. The last CRC byte is thus at ihdrEnd - 1.
    const int ihdrEnd = 8 + 25;
    // Changes a copy of the good builder before the file is built, so the CRC fits the changed
    // values and the check of the value itself is reached.
    auto withIhdr = [&](std::function<void(PngBuilder&)> change) {
        PngBuilder b = good;
        change(b);
        return b.build();
    };
    // IEND is 12 bytes long with no data, so 13 from the end is the last CRC byte of the IDAT
    // chunk before it.
    auto flipLast = [](QByteArray f, int fromEnd) {
        f[f.size() - fromEnd] = char(f[f.size() - fromEnd] ^ 1);
        return f;
    };
    auto custom = [&](const QByteArray& ihdrData, const QByteArray& rest) {
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdrData) + rest;
    };
    const QByteArray idat = pngChunk("IDAT", zlibCompress(good.lines));
    const QByteArray iend = pngChunk("IEND", {});
    QByteArray badIhdrCrc = file;
    badIhdrCrc[ihdrEnd - 1] = char(badIhdrCrc[ihdrEnd - 1] ^ 1);
    // Numbers behind some rows: `mid(8, 13)` skips the length and type of the IHDR chunk, and 12
    // takes one byte too few; 771 is 257 palette entries, one over the limit of 256; in the
    // damaged stream 0x78 0x9C is a valid zlib header and 0xFF asks for block type 3, which
    // Deflate does not have, so the text is zlib's own.
    const struct
    {
        const char* name;
        QByteArray file;
        QString error;
    } cases[] = {
        {"signature only", file.left(8), "Read error!"},
        {"damaged IHDR CRC", badIhdrCrc, "CRC error!"},
        {"damaged last IDAT CRC", flipLast(file, 13), "CRC error!"},
        {"no IDAT", custom(good.ihdr().mid(8, 13), iend), "Missing 'IDAT' chunk!"},
        {"no IEND", withIhdr([](PngBuilder& b) { b.withIEND = false; }), "Missing 'IEND' chunk!"},
        {"colour type 5", withIhdr([](PngBuilder& b) { b.colorType = 5; }), "Invalid color type!"},
        {"colour type 7", withIhdr([](PngBuilder& b) { b.colorType = 7; }), "Invalid color type!"},
        {"bit depth 3", withIhdr([](PngBuilder& b) { b.depth = 3; }), "Invalid bit depth!"},
        {"width 0", withIhdr([](PngBuilder& b) { b.width = 0; }), "Image width is zero!"},
        {"height 0", withIhdr([](PngBuilder& b) { b.height = 0; }), "Image height is zero!"},
        {"IHDR of 12 bytes", custom(good.ihdr().mid(8, 12), idat + iend), "Damaged file!"},
        {"compression 1", custom(be32(2) + be32(2) + bytes({8, 0, 1, 0, 0}), idat + iend), "Unknown compression method!"},
        {"filter 1", custom(be32(2) + be32(2) + bytes({8, 0, 0, 1, 0}), idat + iend), "Unknown filter method!"},
        {"interlace 2", custom(be32(2) + be32(2) + bytes({8, 0, 0, 0, 2}), idat + iend), "Unknown interlace method!"},
        {"PLTE of 771 bytes", withIhdr([](PngBuilder& b) { b.before = pngChunk("PLTE", QByteArray(771, '\0')); }),
         "Invalid palette size!"},
        {"iCCP method 1", withIhdr([](PngBuilder& b) { b.before = pngChunk("iCCP", QByteArray("n\0\1xyz", 6)); }),
         "Unknown profile compression method!"},
        {"iCCP name without zero", withIhdr([](PngBuilder& b) { b.before = pngChunk("iCCP", QByteArray(20, 'n')); }),
         "Damaged file!"},
        {"iCCP of 0 bytes", withIhdr([](PngBuilder& b) { b.before = pngChunk("iCCP", {}); }), "Damaged file!"},
        {"sRGB CRC", withIhdr([](PngBuilder& b) {
             b.colorType = 2;
             b.lines = QByteArray(14, '\0');
             QByteArray c = pngChunk("sRGB", bytes({0}));
             c[c.size() - 1] = char(c[c.size() - 1] ^ 1);
             b.before = c;
         }),
         "CRC error!"},
        {"damaged Deflate stream", custom(good.ihdr().mid(8, 13), pngChunk("IDAT", bytes({0x78, 0x9C, 0xFF, 0xFF, 0xFF})) + iend),
         "invalid block type"},
        {"image data ends early", withIhdr([](PngBuilder& b) { b.lines = bytes({0, 1, 2}); }), "Read error!"},
        {"width beyond what the data holds", withIhdr([](PngBuilder& b) { b.width = 0x7FFFFFF; }), "Read error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture capture;
        const PngLoaded l = loadPng(c.file);
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error, c.error);
        EXPECT_TRUE(capture.Contains(QStringLiteral("FileFormatPNG::LoadPlane() : exception caught ") + c.error));
    }
    // Not PNG at all: the manager's cue to try the next format.
    FileFormatPNG format;
    QByteArray other("GIF89a....", 10);
    QBuffer buffer(&other);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(format.CanLoadFile(&buffer));
    EXPECT_EQ(format.lastError, QStringLiteral("Bad File Format"));
    QByteArray signature = file.left(8);
    QBuffer onlySignature(&signature);
    onlySignature.open(QIODevice::ReadOnly);
    EXPECT_TRUE(format.CanLoadFile(&onlySignature));
    // Probing must put the position back, so that a load from the same device still finds the
    // signature at the start.
    EXPECT_EQ(onlySignature.pos(), 0);
}

} // namespace
} // namespace Nurvo::Test
