// The JPEG writing side of the TIFF codec: its tables and marker bytes, strips decoded again by
// our decoder, and files of our strips read by libtiff's tools (tiffinfo -D, tiff2rgba), whose
// quality is held against cjpeg and djpeg on the same image.

#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffJpegCodec.h"

#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/TestDevices.h"
#include "tests/fileformat/jpeg/JpegTestSupport.h"
#include "tests/fileformat/tags/TiffBuilder.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Codecs::TiffJpegCodec;
using Nurvo::Test::errorOf;
using Nurvo::Test::FaultyDevice;
using Nurvo::Test::hex;
using Nurvo::Test::psnr;
using Nurvo::Test::readAll;
using Nurvo::Test::runTool;
using Nurvo::Test::writeAll;
using Nurvo::Test::TiffBuilder;

namespace {
namespace TiffJpegEncodeTestFile {

constexpr unsigned short II = 0x4949;

struct Image
{
    unsigned width;
    unsigned height;
    unsigned samples;
    std::vector<unsigned char> values; // row by row, samples interleaved

    const unsigned char* row(unsigned y) const { return values.data() + std::size_t(y) * width * samples; }
};

// Smooth colour gradients with an edge, and optionally a fine texture of a few levels (which
// quantising by truncation loses more of than rounding would).
Image makePhoto(unsigned width, unsigned height, unsigned samples, bool textured = true)
{
    Image image{width, height, samples, {}};
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (unsigned s = 0; s < samples; ++s) {
                const double v = 120 + 80 * std::sin(x / (7.0 + 5 * s) + s) * std::cos(y / (11.0 + 3 * s))
                                 + (x > width / 2 ? 25 : -10) + (textured ? (x * 7 + y * 3) % 5 : 0);
                image.values.push_back(static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)));
            }
    return image;
}

std::vector<double> samplesOf(const Image& image)
{
    return std::vector<double>(image.values.begin(), image.values.end());
}

// The file structure and codec that write strips of `image` into memory.
struct JpegWriter
{
    // Colour is subsampled by `factor` in both directions (grey never is).
    JpegWriter(const Image& image, unsigned quality, unsigned rowsPerStrip, QIODevice* device = nullptr,
               unsigned short factor = 2)
        : buffer(&content)
    {
        buffer.open(QIODevice::ReadWrite);
        file = std::make_unique<TiffFileStruct>(device ? device : &buffer, II);
        file->width = image.width;
        file->height = image.height;
        file->bitsPerSample = 8;
        file->samplesPerPixel = image.samples;
        file->compression = 7;
        file->rowsPerStrip = rowsPerStrip;
        file->writeColorSpace = image.samples == 4   ? Nurvo::DataStorage::ColorSpaceCMYK
                                : image.samples == 3 ? Nurvo::DataStorage::ColorSpaceRGB
                                                     : Nurvo::DataStorage::ColorSpaceGray;
        file->yCbCrSubsampling[0] = file->yCbCrSubsampling[1] = image.samples == 1 ? 1 : factor;
        codec = std::make_shared<TiffJpegCodec>(file.get(), quality);
    }

    // Every strip's bytes.
    std::vector<QByteArray> Encode(const Image& image, unsigned rowsPerStrip)
    {
        std::vector<QByteArray> strips;
        for (unsigned y0 = 0; y0 < image.height; y0 += rowsPerStrip) {
            const unsigned rows = std::min(rowsPerStrip, image.height - y0);
            const qint64 start = file->Position();
            codec->PreEncodeStrip(rows);
            for (unsigned y = y0; y < y0 + rows; ++y)
                codec->EncodeRow(image.row(y), int(image.width * image.samples));
            codec->FlushData();
            strips.push_back(content.mid(int(start), int(file->Position() - start)));
        }
        return strips;
    }

    QByteArray content;
    QBuffer buffer;
    std::unique_ptr<TiffFileStruct> file;
    std::shared_ptr<TiffJpegCodec> codec;
};

// Our decoder over our strips, the tables given as JPEGTables.
Image decodeOurs(const Image& like, const QByteArray& tables, const std::vector<QByteArray>& strips,
                 unsigned rowsPerStrip)
{
    Image out{like.width, like.height, like.samples, {}};
    QByteArray content;
    std::vector<qint64> offsets;
    for (const QByteArray& s : strips) {
        offsets.push_back(content.size());
        content += s;
    }
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    TiffFileStruct file(&buffer, II);
    file.width = like.width;
    file.height = like.height;
    file.bitsPerSample = 8;
    file.samplesPerPixel = like.samples;
    file.compression = 7;
    file.photometric = like.samples == 1 ? 1 : like.samples == 3 ? 6 : 5;
    file.rowsPerStrip = rowsPerStrip;
    const unsigned short factor = like.samples == 1 ? 1 : 2;
    file.yCbCrSubsampling[0] = file.yCbCrSubsampling[1] = factor;
    TiffJpegCodec codec(&file, tables);
    std::vector<unsigned char> row(std::size_t(like.width) * like.samples);
    for (std::size_t s = 0; s < strips.size(); ++s) {
        EXPECT_TRUE(file.Seek(offsets[s]));
        codec.Reset();
        const unsigned rows = std::min(rowsPerStrip, like.height - unsigned(s) * rowsPerStrip);
        for (unsigned r = 0; r < rows; ++r) {
            EXPECT_EQ(codec.DecodeRow(row.data(), int(row.size())), int(row.size())) << "strip " << s << " row " << r;
            out.values.insert(out.values.end(), row.begin(), row.end());
        }
    }
    return out;
}

TEST(TiffJpegEncodeTest, QualityScalesTheExampleTables)
{
    struct Case
    {
        unsigned quality;
        int lumaDc;     // first luminance value
        int chromaLast; // last chrominance value
        int uniform;    // every value of both tables, or -1
    } cases[] = {
        {75, 8, 50, -1}, {50, 16, 99, -1}, {100, 1, 1, 1}, {0, 255, 255, 255}, {1, 255, 255, 255}, {250, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quality " + std::to_string(c.quality));
        JpegWriter w(makePhoto(16, 16, 3), c.quality, 16);
        const QByteArray t = w.codec->Tables();
        // SOI, DQT 0 (67 bytes), DQT 1, DHT DC 0, DHT AC 0, DHT DC 1, DHT AC 1, EOI.
        ASSERT_EQ(t.size(), 2 + 2 * 69 + 2 * 33 + 2 * 183 + 2);
        EXPECT_EQ(hex(t.left(7)), "ff d8 ff db 00 43 00");
        EXPECT_EQ(hex(t.mid(71, 5)), "ff db 00 43 01");
        EXPECT_EQ(hex(t.right(2)), "ff d9");
        EXPECT_EQ(static_cast<unsigned char>(t[7]), c.lumaDc);
        EXPECT_EQ(static_cast<unsigned char>(t[76 + 63]), c.chromaLast);
        if (c.uniform >= 0)
            for (int i = 0; i < 64; ++i) {
                EXPECT_EQ(static_cast<unsigned char>(t[7 + i]), c.uniform);
                EXPECT_EQ(static_cast<unsigned char>(t[76 + i]), c.uniform);
            }
        // The Huffman segments: class and number bytes, the first counts of each table.
        EXPECT_EQ(hex(t.mid(140, 7)), "ff c4 00 1f 00 00 01");
        EXPECT_EQ(hex(t.mid(173, 7)), "ff c4 00 b5 10 00 02");
        EXPECT_EQ(hex(t.mid(356, 7)), "ff c4 00 1f 01 00 03");
        EXPECT_EQ(hex(t.mid(389, 7)), "ff c4 00 b5 11 00 02");
    }
}

TEST(TiffJpegEncodeTest, StripHeaders)
{
    struct Case
    {
        unsigned samples;
        const char* header; // from SOI to the end of the SOS segment
    } cases[] = {
        {1, "ff d8 ff c0 00 0b 08 00 0a 00 10 01 01 11 00 ff da 00 08 01 01 00 00 3f 00"},
        {3, "ff d8 ff c0 00 11 08 00 0a 00 10 03 01 22 00 02 11 01 03 11 01 "
            "ff da 00 0c 03 01 00 02 11 03 11 00 3f 00"},
        {4, "ff d8 ff ee 00 0e 41 64 6f 62 65 00 64 00 00 00 00 00 "
            "ff c0 00 14 08 00 0a 00 10 04 01 11 00 02 11 00 03 11 00 04 11 00 "
            "ff da 00 0e 04 01 00 02 00 03 00 04 00 00 3f 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples");
        const Image image = makePhoto(16, 10, c.samples);
        JpegWriter w(image, 90, 10);
        const QByteArray strip = w.Encode(image, 10).at(0);
        const std::string expected = c.header;
        EXPECT_EQ(hex(strip.left(int(expected.size() + 1) / 3)), expected);
        EXPECT_EQ(hex(strip.right(2)), "ff d9");
    }
}

TEST(TiffJpegEncodeTest, PartialMcuRowWaitsForFlush)
{
    // Ten rows of a 2 x 2 sampled strip fill part of one 16-row MCU row: only the header is
    // written until the strip is flushed.
    const Image image = makePhoto(40, 10, 3);
    JpegWriter w(image, 75, 10);
    w.codec->PreEncodeStrip(10);
    const qint64 header = w.file->Position();
    for (unsigned y = 0; y < 10; ++y)
        EXPECT_EQ(w.codec->EncodeRow(image.row(y), int(image.width * 3)), int(image.width * 3));
    EXPECT_EQ(w.file->Position(), header);
    EXPECT_EQ(w.codec->FlushData(), 0);
    EXPECT_GT(w.file->Position(), header + 2);
    EXPECT_EQ(hex(w.content.right(2)), "ff d9");
    // A second flush has no strip to end.
    const qint64 end = w.file->Position();
    w.codec->FlushData();
    EXPECT_EQ(w.file->Position(), end);
}

TEST(TiffJpegEncodeTest, OurDecoderReadsOurStrips)
{
    struct Case
    {
        unsigned width;
        unsigned height;
        unsigned samples;
        unsigned quality;
        unsigned rowsPerStrip;
        double minPsnr;
    } cases[] = {
        {64, 48, 1, 90, 16, 38}, {61, 45, 1, 75, 8, 33},  {64, 48, 3, 90, 16, 33},
        {64, 48, 3, 100, 32, 36}, {50, 37, 3, 75, 16, 28}, {64, 48, 4, 90, 16, 33}, {64, 32, 3, 0, 16, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " x" + std::to_string(c.samples) + " q"
                     + std::to_string(c.quality));
        const Image image = makePhoto(c.width, c.height, c.samples);
        JpegWriter w(image, c.quality, c.rowsPerStrip);
        const std::vector<QByteArray> strips = w.Encode(image, c.rowsPerStrip);
        const Image decoded = decodeOurs(image, w.codec->Tables(), strips, c.rowsPerStrip);
        EXPECT_GT(psnr(samplesOf(decoded), samplesOf(image)), c.minPsnr);
    }
}

TEST(TiffJpegEncodeTest, TileWiderThanTheDirectoryImage)
{
    // The row buffer follows the tile's width, not the width the codec was made for.
    const Image tile = makePhoto(48, 16, 3);
    JpegWriter w(makePhoto(8, 16, 3), 90, 16);
    w.codec->PreEncodeTile(tile.width, tile.height);
    for (unsigned y = 0; y < tile.height; ++y)
        w.codec->EncodeRow(tile.row(y), int(tile.width * 3));
    w.codec->FlushData();
    const Image decoded = decodeOurs(tile, w.codec->Tables(), {w.content}, tile.height);
    EXPECT_GT(psnr(samplesOf(decoded), samplesOf(tile)), 33.0);
}

TEST(TiffJpegEncodeTest, UniformImageDecodesExactly)
{
    // DC-only blocks with end-of-block codes: every pixel comes back as it was.
    for (unsigned samples : {1u, 3u}) {
        Image image{32, 16, samples, std::vector<unsigned char>(32 * 16 * samples, 128)};
        JpegWriter w(image, 75, 16);
        const std::vector<QByteArray> strips = w.Encode(image, 16);
        const Image decoded = decodeOurs(image, w.codec->Tables(), strips, 16);
        EXPECT_EQ(decoded.values, image.values) << samples << " samples";
    }
}

TEST(TiffJpegEncodeTest, Failures)
{
    const unsigned char dcCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    const unsigned char tooMany[16] = {3};
    const unsigned char symbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const unsigned char twice[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10};
    TiffJpegCodec::c_derived_tbl table;
    struct Case
    {
        const char* name;
        const unsigned char* counts;
        const unsigned char* symbols;
        int maxSymbol;
        const char* error;
    } cases[] = {
        {"valid", dcCounts, symbols, 15, "no error"},
        {"three codes of one bit", tooMany, symbols, 15, "Bad huff table"},
        {"symbol listed twice", dcCounts, twice, 15, "Bad huff table"},
        {"symbol above the maximum", dcCounts, symbols, 10, "Bad huff table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { TiffJpegCodec::jpeg_make_c_derived_tbl(&table, c.maxSymbol, c.counts, c.symbols); }),
                  c.error);
    }
    // The example luminance DC table: symbol 0 has the 2-bit code 00, symbol 11 the 9-bit
    // code 111111110.
    TiffJpegCodec::jpeg_make_c_derived_tbl(&table, 15, dcCounts, symbols);
    EXPECT_EQ(table.size[0], 2);
    EXPECT_EQ(table.code[0], 0u);
    EXPECT_EQ(table.size[11], 9);
    EXPECT_EQ(table.code[11], 0x1FEu);
    EXPECT_EQ(table.size[12], 0);

    // Two samples per pixel have no colour transform; a frame wider or taller than 65535, or
    // empty, cannot be described; a device that refuses writes reports it.
    EXPECT_EQ(errorOf([] { JpegWriter w(makePhoto(8, 8, 2), 75, 8); }), "Bad JPEG sample count");
    EXPECT_EQ(errorOf([] {
                  JpegWriter w(makePhoto(8, 8, 1), 75, 8);
                  w.codec->PreEncodeStrip(70000);
              }),
              "Bad JPEG frame size");
    EXPECT_EQ(errorOf([] { JpegWriter w(Image{70000, 8, 3, {}}, 75, 8); }), "Bad JPEG frame size");
    EXPECT_EQ(errorOf([] {
                  JpegWriter w(makePhoto(8, 8, 3), 75, 8);
                  w.codec->PreEncodeTile(0, 16);
              }),
              "Bad JPEG frame size");
    FaultyDevice refusing({}, -1, 0);
    EXPECT_EQ(errorOf([&] {
                  JpegWriter w(makePhoto(8, 8, 1), 75, 8, &refusing);
                  w.codec->PreEncodeStrip(8);
              }),
              "Write error!");
}

// ---- libtiff's tools and cjpeg/djpeg ------------------------------------------------------

// A little-endian TIFF of one directory holding our JPEG strips and tables.
QByteArray wrapJpegStrips(const Image& image, unsigned rowsPerStrip, const QByteArray& tables,
                          const std::vector<QByteArray>& strips, unsigned factor = 2)
{
    TiffBuilder b(true, 0);
    quint32 at = 8;
    std::vector<quint32> offsets;
    for (const QByteArray& s : strips) {
        offsets.push_back(at);
        b.PutBytes(int(at), s);
        at += quint32(s.size());
        at += at & 1;
    }
    const quint32 tablesAt = at;
    b.PutBytes(int(at), tables);
    at += quint32(tables.size());
    at += at & 1;
    const quint32 bitsAt = at;
    for (unsigned s = 0; s < image.samples; ++s)
        b.Put16(int(at + 2 * s), 8);
    at += 8;
    const quint32 n = quint32(strips.size());
    const quint32 offsetsAt = at;
    const quint32 countsAt = at + 4 * n;
    for (quint32 i = 0; i < n; ++i) {
        b.Put32(int(offsetsAt + 4 * i), offsets[i]);
        b.Put32(int(countsAt + 4 * i), quint32(strips[i].size()));
    }
    at = countsAt + 4 * n;
    const bool single = n == 1;
    const unsigned photometric = image.samples == 1 ? 1 : image.samples == 3 ? 6 : 5;
    std::vector<Nurvo::Test::TiffEntry> entries = {
        {256, 4, 1, image.width},
        {257, 4, 1, image.height},
        {258, 3, image.samples, image.samples == 1 ? 8u : bitsAt},
        {259, 3, 1, 7},
        {262, 3, 1, photometric},
        {273, 4, n, single ? offsets[0] : offsetsAt},
        {277, 3, 1, image.samples},
        {278, 4, 1, rowsPerStrip},
        {279, 4, n, single ? quint32(strips[0].size()) : countsAt},
        {284, 3, 1, 1},
    };
    if (image.samples == 4)
        entries.push_back({332, 3, 1, 1});
    entries.push_back({347, 7, quint32(tables.size()), tablesAt});
    if (image.samples != 1)
        entries.push_back({530, 3, 2, factor | (factor << 16)});
    b.Directory(int(at), entries, 0);
    b.Put32(4, at);
    return b.Data();
}

// The samples of an uncompressed 8-bit TIFF (what tiff2rgba writes), strips in file order.
std::vector<unsigned char> plainSamples(const QString& path)
{
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        return {};
    TiffFileStruct file(&device);
    PContainerNode root;
    if (!file.TagsFileStruct::ReadMetaData(root))
        return {};
    const PContainerNode ifd = root.FindContainer("/TMP/IFD0");
    const QByteArray data = readAll(path);
    std::vector<unsigned char> out;
    const auto offsets = ifd.GetDataNode("StripOffsets")->values;
    const auto counts = ifd.GetDataNode("StripByteCounts")->values;
    for (std::size_t i = 0; i < offsets.size() && i < counts.size(); ++i) {
        const QByteArray strip = data.mid(offsets[i].toInt(), counts[i].toInt());
        out.insert(out.end(), strip.begin(), strip.end());
    }
    return out;
}

// The colour of each pixel as libtiff's RGBA interface shows it (grey repeated, CMYK as
// (255 - C)(255 - K) / 255 and so on), for comparing with tiff2rgba.
std::vector<double> rgbOf(const Image& image)
{
    std::vector<double> out;
    for (std::size_t p = 0; p < std::size_t(image.width) * image.height; ++p) {
        const unsigned char* s = image.values.data() + p * image.samples;
        for (unsigned c = 0; c < 3; ++c) {
            if (image.samples == 4)
                out.push_back((255.0 - s[c]) * (255.0 - s[3]) / 255.0);
            else
                out.push_back(s[image.samples == 1 ? 0 : c]);
        }
    }
    return out;
}

// RGB of an RGBA sample array.
std::vector<double> rgbOfRgba(const std::vector<unsigned char>& rgba)
{
    std::vector<double> out;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.insert(out.end(), {double(rgba[i]), double(rgba[i + 1]), double(rgba[i + 2])});
    return out;
}

QByteArray netpbm(const Image& image)
{
    return Nurvo::Test::Jpeg::pnmBytes({int(image.width), int(image.height), int(image.samples), image.values});
}

TEST(TiffJpegEncodeTest, LibtiffReadsOurStripsAsWellAsCjpegOutput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        unsigned samples;
        unsigned quality;
        unsigned width = 96;
        unsigned height = 64;
    } cases[] = {{1, 75}, {1, 90}, {3, 50}, {3, 75}, {3, 90}, {4, 90},
                 // Edges inside an MCU: the padding must not bleed into the visible pixels.
                 {3, 90, 83, 61}, {1, 90, 83, 61}, {3, 75, 97, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples, quality " + std::to_string(c.quality) + ", "
                     + std::to_string(c.width) + "x" + std::to_string(c.height));
        const Image image = makePhoto(c.width, c.height, c.samples, false);
        const unsigned rowsPerStrip = 16;
        JpegWriter w(image, c.quality, rowsPerStrip);
        const std::vector<QByteArray> strips = w.Encode(image, rowsPerStrip);
        const QString ours = dir.filePath("ours.tif");
        writeAll(ours, wrapJpegStrips(image, rowsPerStrip, w.codec->Tables(), strips));
        // tiffinfo -D decodes every strip and fails on a strip libtiff cannot read.
        EXPECT_TRUE(runTool("tiffinfo", {"-D", ours}));

        const QString rgba = dir.filePath("rgba.tif");
        QFile::remove(rgba);
        ASSERT_TRUE(runTool("tiff2rgba", {"-c", "none", ours, rgba}));
        const double libtiffPsnr = psnr(rgbOfRgba(plainSamples(rgba)), rgbOf(image));
        const double ourPsnr =
            psnr(samplesOf(decodeOurs(image, w.codec->Tables(), strips, rowsPerStrip)), samplesOf(image));
        if (c.samples == 4) {
            // cjpeg takes no CMYK: the decodes must agree with the source closely.
            std::cout << "CMYK, quality " << c.quality << ": ours " << ourPsnr << " dB by our decoder, " << libtiffPsnr
                      << " dB by tiff2rgba\n";
            EXPECT_GT(libtiffPsnr, 30.0);
            EXPECT_GT(ourPsnr, 30.0);
            continue;
        }
        const QString source = dir.filePath("source.pnm");
        const QString jpeg = dir.filePath("cjpeg.jpg");
        const QString back = dir.filePath("back.pnm");
        writeAll(source, netpbm(image));
        QStringList args = {"-quality", QString::number(c.quality)};
        if (c.samples == 3)
            args << "-sample" << "2x2";
        ASSERT_TRUE(runTool("cjpeg", args << "-outfile" << jpeg << source));
        ASSERT_TRUE(runTool("djpeg", {"-pnm", "-outfile", back, jpeg}));
        const double reference = psnr(Nurvo::Test::Jpeg::parsePnm(readAll(back)).pixels, image.values);
        EXPECT_GT(reference, 25.0);
        std::cout << c.samples << " samples, quality " << c.quality << ": cjpeg " << reference << " dB, ours "
                  << ourPsnr << " dB by our decoder, " << libtiffPsnr << " dB by tiff2rgba\n";
        // Strips of 16 rows are frames of their own, whose chroma is interpolated within each
        // only: up to 0.9 dB below cjpeg's one frame. Our decoder interpolates as libjpeg does.
        EXPECT_GE(libtiffPsnr, reference - 1.2) << "libtiff " << libtiffPsnr << " dB, cjpeg " << reference << " dB";
        EXPECT_GE(ourPsnr, libtiffPsnr - 0.2) << "ours " << ourPsnr << " dB, libtiff " << libtiffPsnr << " dB";
    }
}

// A photo-like scene: smooth shading, a bright disc and a dark bar with hard edges, and a few
// levels of deterministic noise, as a sensor leaves them.
Image makeScene(unsigned width, unsigned height, unsigned samples)
{
    Image image{width, height, samples, {}};
    quint32 seed = 12345;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (unsigned s = 0; s < samples; ++s) {
                double v = 110 + 70 * std::sin(x / 29.0 + 1.3 * s) * std::cos(y / 37.0 - 0.7 * s)
                           + 0.15 * (double(x) - y);
                const double dx = double(x) - 150, dy = double(y) - 100;
                if (dx * dx + dy * dy < 50 * 50)
                    v += 60 - 25.0 * s;
                if (x > 40 && x < 90 && y > 160 && y < 230)
                    v -= 70;
                seed = seed * 1664525u + 1013904223u;
                v += double(seed >> 30) - 1.5;
                image.values.push_back(static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L)));
            }
    return image;
}

// The bytes of a JPEG stream's entropy-coded data: from the end of its (first) scan header to
// the end-of-image marker.
qint64 scanBytes(const QByteArray& jpeg)
{
    int at = 2; // after SOI
    while (at + 4 <= jpeg.size()) {
        const unsigned marker = (unsigned(quint8(jpeg[at])) << 8) | quint8(jpeg[at + 1]);
        const int length = (int(quint8(jpeg[at + 2])) << 8) | quint8(jpeg[at + 3]);
        at += 2 + length;
        if (marker == 0xFFDA)
            return jpeg.endsWith("\xff\xd9") ? jpeg.size() - 2 - at : -1;
    }
    return -1;
}

// At equal quality settings our encoder matches libjpeg's, judged by libjpeg decoding both: the
// quantisation tables, the transform, its rounding, the level shift, the chroma averaging and
// the grey road all count. Sizes compare the entropy-coded data alone, since the headers differ
// by design (JFIF marker and tables in cjpeg's file; tables in JPEGTables for ours) and say
// nothing of the coding.
TEST(TiffJpegEncodeTest, MatchesCjpegAtEqualQuality)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Mode
    {
        const char* name;
        unsigned samples;
        unsigned short factor;
        QStringList cjpegArgs;
    } modes[] = {
        {"grey", 1, 1, {"-grayscale"}},
        {"4:4:4", 3, 1, {"-sample", "1x1"}},
        {"4:2:0", 3, 2, {"-sample", "2x2"}},
    };
    const QString source = dir.filePath("source.pnm");
    const QString ours = dir.filePath("ours.tif");
    const QString plain = dir.filePath("plain.tif");
    const QString jpeg = dir.filePath("cjpeg.jpg");
    const QString back = dir.filePath("back.pnm");
    for (const Mode& m : modes) {
        const Image image = makeScene(256, 256, m.samples);
        writeAll(source, netpbm(image));
        for (unsigned quality : {50u, 75u, 90u, 95u}) {
            SCOPED_TRACE(std::string(m.name) + ", quality " + std::to_string(quality));
            JpegWriter w(image, quality, image.height, nullptr, m.factor);
            const std::vector<QByteArray> strips = w.Encode(image, image.height);
            ASSERT_EQ(strips.size(), 1u);
            writeAll(ours, wrapJpegStrips(image, image.height, w.codec->Tables(), strips, m.factor));
            QFile::remove(plain);
            ASSERT_TRUE(runTool("tiffcp", {"-c", "none", ours, plain}));
            const double ourPsnr = psnr(plainSamples(plain), image.values);

            QStringList args = QStringList{"-quality", QString::number(quality)} + m.cjpegArgs;
            ASSERT_TRUE(runTool("cjpeg", args << "-outfile" << jpeg << source));
            ASSERT_TRUE(runTool("djpeg", {"-pnm", "-outfile", back, jpeg}));
            const double reference = psnr(Nurvo::Test::Jpeg::parsePnm(readAll(back)).pixels, image.values);

            const qint64 ourBytes = scanBytes(strips[0]);
            const qint64 referenceBytes = scanBytes(readAll(jpeg));
            ASSERT_GT(ourBytes, 0);
            ASSERT_GT(referenceBytes, 0);
            std::cout << m.name << ", quality " << quality << ": ours " << ourPsnr << " dB in " << ourBytes
                      << " bytes, cjpeg " << reference << " dB in " << referenceBytes << " bytes\n";
            EXPECT_NEAR(ourPsnr, reference, 0.3);
            EXPECT_NEAR(double(ourBytes) / double(referenceBytes), 1.0, 0.05);
        }
    }
}

}  // namespace TiffJpegEncodeTestFile
} // namespace
