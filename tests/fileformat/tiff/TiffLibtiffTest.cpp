// The TIFF row codecs against libtiff's tools: strips and tiles that tiffcp compresses decode to
// the source samples, and strips that our encoders write, wrapped into a file here, come back
// from `tiffcp -c none` equal to the source by `tiffcmp`.

#include "fileformat/tiff/TiffCodec.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/tags/TiffBuilder.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::TiffBuilder;
using Nurvo::Test::TiffEntry;

namespace {
namespace TiffLibtiffTestFile {

// The two byte order marks of a TIFF header as 16-bit values. Both bytes of each are equal, so a
// mark reads the same whichever end comes first: II is least significant byte first, MM most
// significant first.
constexpr unsigned short II = 0x4949;
constexpr unsigned short MM = 0x4D4D;

// A source picture in memory, one unsigned per sample whatever the depth. The makers fill `values`
// by y, then x, then sample, to width * height * samples entries; at() and packRows index on that
// order and check no bounds.
struct Image
{
    unsigned width;
    unsigned height;
    unsigned bits;
    unsigned samples;
    std::vector<unsigned> values; // row by row, samples interleaved

    // Rounds up to whole bytes, as each TIFF row starts on a byte: 45 bilevel pixels give (45 + 7)
    // / 8 = 6 bytes, the last with three padding bits.
    unsigned rowBytes() const { return (width * samples * bits + 7) / 8; }
    unsigned at(unsigned x, unsigned y, unsigned s) const { return values[(y * width + x) * samples + s]; }
};

// Runs of equal pixels between noisy stretches, so that every coding has something to find.
Image makeImage(unsigned width, unsigned height, unsigned bits, unsigned samples, unsigned seed)
{
    Image image{width, height, bits, samples, {}};
    // The C++ standard fixes the sequence of mt19937, so a seed gives the same picture on every
    // platform and a failure can be repeated.
    std::mt19937 random(seed);
    // Serves as a mask as well as the largest value, so it has to be all ones: 1, 0xFF or 0xFFFF.
    const unsigned max = bits == 16 ? 0xFFFF : (1u << bits) - 1;
    // Noise falls on blocks five pixels wide that shift from row to row; elsewhere the value is
    // constant over nine pixels. With 8 bits, x = 20 in row 0 has 20 / 5 = 4, not divisible by 3,
    // so sample s is 2 * 37 + s = 74 + s.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (unsigned s = 0; s < samples; ++s)
                image.values.push_back((x / 5 + y) % 3 == 0 ? unsigned(random()) & max : ((x / 9) * 37 + s) & max);
    return image;
}

// The rows y0 .. y0 + rows - 1 as stored uncompressed in a file of byte order `order`.
QByteArray packRows(const Image& image, unsigned y0, unsigned rows, unsigned short order)
{
    QByteArray out;
    for (unsigned y = y0; y < y0 + rows; ++y) {
        // Starts at zero because the bilevel branch only sets bits; the padding bits at the end of
        // the row stay 0 too.
        QByteArray row(int(image.rowBytes()), '\0');
        for (unsigned i = 0; i < image.width * image.samples; ++i) {
            const unsigned v = image.values[y * image.width * image.samples + i];
            if (image.bits == 16) {
                // 0x1234 is stored as 12 34 for MM and as 34 12 for II. The smaller depths have no
                // byte order, so `order` matters here alone.
                row[int(2 * i)] = char(order == MM ? v >> 8 : v & 0xFF);
                row[int(2 * i + 1)] = char(order == MM ? v & 0xFF : v >> 8);
            } else if (image.bits == 8) {
                row[int(i)] = char(v);
            } else if (v) {
                // The leftmost pixel is the highest bit, which is FillOrder 1, the default: pixel
                // 10 sets 0x80 >> 2 = 0x20 in byte 1.
                row[int(i / 8)] = char(row[int(i / 8)] | (0x80 >> (i % 8)));
            }
        }
        out += row;
    }
    return out;
}

// A file of one image directory holding `strips` (each already coded with `compression`).
QByteArray wrapStrips(const Image& image, unsigned short order, unsigned compression, unsigned rowsPerStrip,
                      const std::vector<QByteArray>& strips)
{
    TiffBuilder b(order == II, 0);
    // The header fills bytes 0 to 7. `at` is the next free offset from here on; strips come first,
    // then the arrays, then the directory.
    quint32 at = 8;
    std::vector<quint32> offsets;
    for (const QByteArray& s : strips) {
        offsets.push_back(at);
        b.PutBytes(int(at), s);
        at += quint32(s.size());
    }
    // TIFF wants values and directories on even offsets, and a coded strip may have an odd length:
    // an end at 13 moves on to 14.
    at += at & 1;
    const quint32 bitsAt = at;
    for (unsigned s = 0; s < image.samples; ++s)
        b.Put16(int(at + 2 * s), image.bits);
    // Eight bytes leave room for four 16-bit depths. The array is written for every image, but the
    // directory points to it only when there are more than two samples.
    at += 8;
    const quint32 offsetsAt = at;
    const quint32 countsAt = at + 4 * quint32(strips.size());
    for (std::size_t i = 0; i < strips.size(); ++i) {
        b.Put32(int(offsetsAt + 4 * i), offsets[i]);
        b.Put32(int(countsAt + 4 * i), quint32(strips[i].size()));
    }
    at = countsAt + 4 * quint32(strips.size());
    const quint32 n = quint32(strips.size());
    // An entry has four bytes for its value. A single 32-bit offset or count has to stand there
    // itself; with more strips the entry holds the offset of the array instead.
    const bool single = n == 1;
    // Each entry is tag, type (3 is a 16-bit, 4 a 32-bit number), count and value, with the tags
    // ascending as TIFF requires. Up to two bit depths fit in the entry, so the depth is repeated
    // in both halves, 8 giving 0x00080008; three samples need the array at bitsAt.
    b.Directory(int(at),
                {{256, 4, 1, image.width},
                 {257, 4, 1, image.height},
                 {258, 3, image.samples, image.samples <= 2 ? image.bits | (image.bits << 16) : bitsAt},
                 {259, 3, 1, compression},
                 {262, 3, 1, image.samples == 3 ? 2u : 1u},
                 {273, 4, n, single ? offsets[0] : offsetsAt},
                 {277, 3, 1, image.samples},
                 {278, 4, 1, rowsPerStrip},
                 {279, 4, n, single ? quint32(strips[0].size()) : countsAt},
                 {284, 3, 1, 1}},
                0);
    // Bytes 4 to 7 of the header point to the first directory, whose place is known only once the
    // strips and arrays are laid out.
    b.Put32(4, at);
    return b.Data();
}

// WriteOnly truncates an existing file, so a shorter picture leaves no tail of the previous one. A
// short write counts as failure, and the file is closed on return, before a tool opens it.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Runs a libtiff tool; its exit code (-1 when it does not start: dev.sh installs libtiff-tools).
int run(const QString& tool, const QStringList& arguments, QString* output = nullptr)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForStarted(30000)) {
        ADD_FAILURE() << tool.toStdString() << " does not start (dev.sh installs libtiff-tools)";
        return -1;
    }
    p.waitForFinished(60000);
    const QString text = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    if (output)
        *output = text;
    // The failure is recorded here with the tool's own output, so callers need only compare the
    // code. A crashed tool has no usable exit code and gives -1 below.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << tool.toStdString() << " " << arguments.join(' ').toStdString() << ": " << text.toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The values of a tag as unsigned numbers. loadDirectory relies on a tag that is not in the file
// giving an empty list: that is how it tells strips from tiles.
std::vector<unsigned> values(const PContainerNode& ifd, const char* name)
{
    std::vector<unsigned> out;
    const PDataNode node = ifd.GetDataNode(name);
    for (const QVariant& v : node->values)
        out.push_back(v.toUInt());
    return out;
}

// Takes the first value only. For BitsPerSample of an RGB picture that one depth stands for all
// three samples.
unsigned value(const PContainerNode& ifd, const char* name, unsigned absent)
{
    const std::vector<unsigned> v = values(ifd, name);
    return v.empty() ? absent : v[0];
}

// The directory values the codecs read, as the TIFF format will set them (a test stand-in).
void loadDirectory(TiffFileStruct& file, const PContainerNode& ifd)
{
    file.width = value(ifd, "ImageWidth", 0);
    file.height = value(ifd, "ImageLength", 0);
    file.compression = value(ifd, "Compression", 1);
    file.bitsPerSample = value(ifd, "BitsPerSample", 1);
    file.samplesPerPixel = value(ifd, "SamplesPerPixel", 1);
    file.photometric = value(ifd, "PhotometricInterpretation", 2);
    file.fillOrder = value(ifd, "FillOrder", 1);
    file.t4Options = value(ifd, "T4Options", 0);
    // Needs the height set above. A missing tag means one strip for the whole picture, and a
    // larger number, such as the 0xFFFFFFFF that TIFF allows for "one strip", is cut to the height
    // so that the row loops end with the image.
    file.rowsPerStrip = std::min(value(ifd, "RowsPerStrip", file.height), file.height);
    // Has to be set before chunkOffsets, which picks the tile or the strip tag by it.
    file.tiled = !values(ifd, "TileWidth").empty();
    file.tileWidth = value(ifd, "TileWidth", 0);
    file.tileLength = value(ifd, "TileLength", 0);
    file.chunkOffsets = values(ifd, file.tiled ? "TileOffsets" : "StripOffsets");
    const std::vector<unsigned> subsampling = values(ifd, "YCbCrSubSampling");
    // Without a complete pair the struct keeps the subsampling it was constructed with.
    if (subsampling.size() == 2) {
        file.yCbCrSubsampling[0] = static_cast<unsigned short>(subsampling[0]);
        file.yCbCrSubsampling[1] = static_cast<unsigned short>(subsampling[1]);
    }
    // Quantisation and Huffman tables that the JPEG strips or tiles of a file can share; such a
    // strip cannot be decoded from its own bytes alone. The whole tag arrives as one byte array.
    const PDataNode tables = ifd.GetDataNode("JPEGTables");
    if (!tables->values.empty())
        file.jpegTables = tables->values[0].toByteArray();
}

// Decodes every strip or tile of the file's first directory with our codecs, the strips found
// with our tag reader, and compares each sample inside the image with the source.
void expectDecodesTo(const QString& path, const Image& image)
{
    // Declared before `file`, which reads through a pointer to it, so that it is destroyed after
    // it.
    QFile device(path);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    TiffFileStruct file(&device);
    PContainerNode root;
    // The qualified name calls the base class's tag reader even if TiffFileStruct overrides the
    // method; the codec fields are then filled by loadDirectory.
    ASSERT_TRUE(file.TagsFileStruct::ReadMetaData(root));
    const PContainerNode ifd = root.FindContainer("/TMP/IFD0");
    loadDirectory(file, ifd);
    ASSERT_EQ(file.width, image.width);
    ASSERT_EQ(file.bitsPerSample, image.bits);
    ASSERT_FALSE(file.chunkOffsets.empty());
    // Comes after loadDirectory, since the codec is chosen from the values set there.
    file.SetCodec();

    const unsigned chunkWidth = file.tiled ? file.tileWidth : file.width;
    const unsigned chunkRows = file.tiled ? file.tileLength : file.rowsPerStrip;
    // Tiles per row, rounded up: 45 pixels in tiles of 16 make (45 + 15) / 16 = 3. Strips count as
    // one across, which makes x0 below 0 for each of them.
    const unsigned across = file.tiled ? (file.width + chunkWidth - 1) / chunkWidth : 1;
    const unsigned rowSamples = chunkWidth * image.samples;
    // Measured on the chunk, not the image: a tile at the right edge is stored at full width,
    // padding included.
    const unsigned rowBytes = (rowSamples * image.bits + 7) / 8;
    std::vector<unsigned char> bytes(rowBytes);
    std::vector<unsigned short> words(rowSamples);
    int mismatches = 0;
    // Chunks are numbered left to right, then down. With three 16 by 16 tiles across, chunk 4
    // starts at x0 = 16, y0 = 16.
    for (std::size_t chunk = 0; chunk < file.chunkOffsets.size(); ++chunk) {
        const unsigned x0 = unsigned(chunk % across) * chunkWidth;
        const unsigned y0 = unsigned(chunk / across) * chunkRows;
        ASSERT_TRUE(file.Seek(file.chunkOffsets[chunk]));
        // Each strip or tile is coded on its own, so the codec must drop what it kept from the
        // previous one, and do so after the seek to the new data.
        file.GetCodec()->Reset();
        // The last strip holds only the rows that are left, 5 of 8 for a height of 37, while a
        // tile is stored with all its rows.
        const unsigned rows = file.tiled ? chunkRows : std::min(chunkRows, image.height - y0);
        for (unsigned r = 0; r < rows; ++r) {
            // ReadDecoded is overloaded on the buffer: for 16-bit words it counts samples, for
            // bytes it counts bytes.
            const int want = image.bits == 16 ? int(rowSamples) : int(rowBytes);
            const int got = image.bits == 16 ? file.ReadDecoded(words.data(), rowSamples)
                                             : file.ReadDecoded(bytes.data(), rowBytes);
            ASSERT_EQ(got, want) << "chunk " << chunk << " row " << r;
            // Rows below the image in a bottom tile are still decoded and their length checked,
            // but their padding has no source to compare with. Likewise the loop below stops at
            // the right edge: from x0 = 32 only 13 of 16 pixels are compared at a width of 45.
            const unsigned y = y0 + r;
            if (y >= image.height)
                continue;
            for (unsigned i = 0; i < rowSamples && x0 + i / image.samples < image.width; ++i) {
                unsigned v;
                if (image.bits == 16)
                    v = words[i];
                else if (image.bits == 8)
                    v = bytes[i];
                else
                    v = (bytes[i / 8] >> (7 - i % 8)) & 1;
                const unsigned expected = image.at(x0 + i / image.samples, y, i % image.samples);
                // Counts each mismatch but prints only the first four, so that one broken codec
                // does not flood the log; the total is checked at the end.
                if (v != expected && ++mismatches < 5)
                    ADD_FAILURE() << "chunk " << chunk << " row " << r << " sample " << i << ": " << v << " not "
                                  << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

struct Shape
{
    unsigned bits;
    unsigned samples;
};
constexpr Shape kShapes[] = {{1, 1}, {8, 1}, {8, 3}, {16, 1}, {16, 3}};

// Crosses depth, source byte order, method, target byte order and layout, 20 tiffcp runs for each
// source file. The size 45 by 37 is a multiple of neither 8 nor 16, so short last strips, padded
// tiles and partly filled bytes all occur.
TEST(TiffLibtiffTest, DecodesWhatTiffcpCompresses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char* methods[] = {"none", "packbits", "zip", "lzw"};
    unsigned seed = 1;
    for (const Shape& shape : kShapes) {
        for (unsigned short sourceOrder : {II, MM}) {
            const Image image = makeImage(45, 37, shape.bits, shape.samples, seed++);
            const QString source = dir.filePath("source.tif");
            ASSERT_TRUE(writeFile(source, wrapStrips(image, sourceOrder, 1, image.height,
                                                     {packRows(image, 0, image.height, sourceOrder)})));
            for (const char* method : methods) {
                for (const char* order : {"-B", "-L"}) {
                    for (bool tiles : {false, true}) {
                        for (bool lsbFirst : {false, true}) {
                            // Only plain data is bit-reversed by its codec; the others ignore
                            // FillOrder.
                            if (lsbFirst && std::string(method) != "none")
                                continue;
                            SCOPED_TRACE(std::to_string(shape.bits) + "-bit x" + std::to_string(shape.samples) + " "
                                         + method + " " + order + (tiles ? " tiles" : " strips")
                                         + (lsbFirst ? " lsb2msb" : "")
                                         + (sourceOrder == II ? " from II" : " from MM"));
                            const QString out = dir.filePath("out.tif");
                            QStringList args = {"-c", method, order};
                            if (lsbFirst)
                                args << "-f" << "lsb2msb";
                            if (tiles)
                                args << "-t" << "-w" << "16" << "-l" << "16";
                            else
                                args << "-r" << "8";
                            // The name is reused in every round; removing the file keeps an
                            // earlier result from being taken for this one's.
                            QFile::remove(out);
                            ASSERT_EQ(run("tiffcp", args << source << out), 0);
                            // The ASSERTs inside leave only that function, so the remaining
                            // combinations still run after a failure.
                            expectDecodesTo(out, image);
                        }
                    }
                }
            }
        }
    }
}

// Bilevel rows with black bars that move down and across, leaving white runs of up to 2000
// pixels (make-up codes of both tables) and rows that start black.
Image makeBars(unsigned width, unsigned height)
{
    Image image{width, height, 1, 1, {}};
    // Row y has ones from 50 * y for 70 + y pixels: row 2 covers 100 to 171. Every third row also
    // has two ones at each multiple of 97, the first at x = 0. At 2100 pixels wide, row 1 ends
    // with 1979 zeros after its bar.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.values.push_back((x >= 50 * y && x < 50 * y + 70 + y) || (y % 3 == 0 && x % 97 < 2) ? 1 : 0);
    return image;
}

// g3 and g3:2d write the same Compression value and differ in T4Options, so this also exercises
// that field of loadDirectory. Unlike in the test above, both fill orders are run with each
// method.
TEST(TiffLibtiffTest, DecodesWhatTiffcpFaxes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Widths of 45 and 2100 end inside a byte and inside a 32-pixel tile; 128 fits both exactly.
    const Image images[] = {makeImage(45, 37, 1, 1, 77), makeBars(2100, 9), makeImage(128, 20, 1, 1, 78)};
    for (const Image& image : images) {
        const QString source = dir.filePath("source.tif");
        ASSERT_TRUE(writeFile(source, wrapStrips(image, II, 1, image.height, {packRows(image, 0, image.height, II)})));
        for (const char* method : {"g3", "g3:2d", "g4"}) {
            for (const char* order : {"-B", "-L"}) {
                for (const char* fillOrder : {"msb2lsb", "lsb2msb"}) {
                    for (bool tiles : {false, true}) {
                        SCOPED_TRACE(std::to_string(image.width) + " wide " + method + " " + order + " " + fillOrder
                                     + (tiles ? " tiles" : " strips"));
                        const QString out = dir.filePath("out.tif");
                        QStringList args = {"-c", method, order, "-f", fillOrder};
                        if (tiles)
                            args << "-t" << "-w" << "32" << "-l" << "16";
                        else
                            args << "-r" << "4";
                        QFile::remove(out);
                        ASSERT_EQ(run("tiffcp", args << source << out), 0);
                        expectDecodesTo(out, image);
                    }
                }
            }
        }
    }
}

// Pixels of a decoded file. The sizes stay 0 when decodeAll cannot open the file or read its tags.
struct Decoded
{
    unsigned width = 0;
    unsigned height = 0;
    unsigned samples = 0;
    std::vector<unsigned char> bytes; // 8-bit samples, row by row
};

// Every 8-bit row of the file's first directory through the codec that SetCodec chooses, the
// strips or tiles found with our tag reader; `samples` per pixel come out of the codec.
Decoded decodeAll(const QString& path, unsigned samples)
{
    Decoded d;
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        return d;
    TiffFileStruct file(&device);
    PContainerNode root;
    if (!file.TagsFileStruct::ReadMetaData(root))
        return d;
    const PContainerNode ifd = root.FindContainer("/TMP/IFD0");
    loadDirectory(file, ifd);
    file.SetCodec();
    d.width = file.width;
    d.height = file.height;
    d.samples = samples;
    // Allocated at full size up front, since tiles fill rectangles of it rather than whole rows in
    // turn.
    d.bytes.assign(std::size_t(d.width) * d.height * samples, 0);
    const unsigned chunkWidth = file.tiled ? file.tileWidth : file.width;
    const unsigned chunkRows = file.tiled ? file.tileLength : file.rowsPerStrip;
    const unsigned across = file.tiled ? (file.width + chunkWidth - 1) / chunkWidth : 1;
    std::vector<unsigned char> row(std::size_t(chunkWidth) * samples);
    for (std::size_t chunk = 0; chunk < file.chunkOffsets.size(); ++chunk) {
        const unsigned x0 = unsigned(chunk % across) * chunkWidth;
        const unsigned y0 = unsigned(chunk / across) * chunkRows;
        EXPECT_TRUE(file.Seek(file.chunkOffsets[chunk]));
        file.GetCodec()->Reset();
        // Stops at the bottom of the image and leaves a tile's padding rows undecoded; the seek
        // and Reset for the next chunk make that harmless.
        for (unsigned r = 0; r < chunkRows && y0 + r < d.height; ++r) {
            // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that
            // returns void.
            EXPECT_EQ(file.ReadDecoded(row.data(), unsigned(row.size())), int(row.size()))
                << "chunk " << chunk << " row " << r;
            // Drops the padding at the right of an edge tile. The target below is counted in
            // pixels, then samples: a tile at x0 = 32, y0 = 32 of an RGB picture 96 wide starts at
            // (32 * 96 + 32) * 3 = 9312.
            const unsigned count = std::min(chunkWidth, d.width - x0) * samples;
            std::copy(row.begin(), row.begin() + count,
                      d.bytes.begin() + (std::size_t(y0 + r) * d.width + x0) * samples);
        }
    }
    return d;
}

// PSNR of our decode against tiff2rgba's, over the colour samples.
double psnrAgainstTiff2rgba(const QString& path, const Decoded& ours, const QString& work)
{
    const QString rgba = work + "/rgba.tif";
    QFile::remove(rgba);
    // A result of 0 is below the caller's limit, so a failed comparison cannot pass as a good one.
    if (run("tiff2rgba", {"-c", "none", path, rgba}) != 0)
        return 0;
    // tiff2rgba writes four samples per pixel, here uncompressed, so our own reader can load the
    // reference without the JPEG codec under test.
    const Decoded reference = decodeAll(rgba, 4);
    if (reference.width != ours.width || reference.height != ours.height) {
        ADD_FAILURE() << "sizes differ";
        return 0;
    }
    std::vector<unsigned char> a, b;
    for (std::size_t p = 0; p < std::size_t(ours.width) * ours.height; ++p)
        for (unsigned c = 0; c < 3; ++c) {
            // For a grey picture the index stays 0, so its one sample is compared with red, green
            // and blue in turn; the reference's alpha is skipped.
            a.push_back(ours.bytes[p * ours.samples + std::min(c, ours.samples - 1)]);
            b.push_back(reference.bytes[p * 4 + c]);
        }
    return Nurvo::Test::psnr(a, b);
}

// Smooth gradients with a few edges: what JPEG is made for.
Image makePhoto(unsigned width, unsigned height, unsigned samples)
{
    Image image{width, height, 8, samples, {}};
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (unsigned s = 0; s < samples; ++s) {
                // The wave runs from 38 to 218, and the step of 20 right of the middle lifts it to
                // at most 238, inside the clamp. Each sample has its own wavelength, so an RGB
                // picture has varying chroma.
                double v = 128 + 90 * std::sin(x / (9.0 + 4 * s)) * std::cos(y / 13.0) + (x > width / 2 ? 20 : 0);
                image.values.push_back(unsigned(std::clamp(v, 0.0, 255.0)));
            }
    return image;
}

TEST(TiffLibtiffTest, DecodesWhatTiffcpCompressesAsJpeg)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (unsigned samples : {3u, 1u}) {
        // Whole tiles: libjpeg's smooth chroma upsampling would blend in a padded tile's filler
        // at the image's edge, where we repeat the last chroma sample.
        const Image image = makePhoto(96, 64, samples);
        const QString source = dir.filePath("source.tif");
        ASSERT_TRUE(writeFile(source, wrapStrips(image, II, 1, image.height, {packRows(image, 0, image.height, II)})));
        for (const char* order : {"-B", "-L"}) {
            for (bool tiles : {false, true}) {
                SCOPED_TRACE(std::string(samples == 3 ? "RGB" : "grey") + " " + order + (tiles ? " tiles" : " strips"));
                const QString out = dir.filePath("out.tif");
                QStringList args = {"-c", "jpeg:90", order};
                if (tiles)
                    args << "-t" << "-w" << "32" << "-l" << "32";
                else
                    args << "-r" << "32";
                QFile::remove(out);
                ASSERT_EQ(run("tiffcp", args << source << out), 0);
                const Decoded ours = decodeAll(out, samples);
                // Measured against libtiff's decode of the same file and not against the source,
                // so the loss from JPEG coding itself does not count. Exact equality is not asked
                // for, as JPEG decoders may round differently.
                EXPECT_GT(psnrAgainstTiff2rgba(out, ours, dir.path()), 40.0);
            }
        }
    }
}

// Our encoder's strips of `image`, rowsPerStrip rows each, through the codec for `compression`.
std::vector<QByteArray> encodeStrips(const Image& image, unsigned short order, unsigned compression,
                                     unsigned rowsPerStrip)
{
    // Receives the bytes as the buffer writes them; it has to outlive `buffer`, which holds a
    // pointer to it.
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    TiffFileStruct file(&buffer, order);
    file.width = image.width;
    file.height = image.height;
    file.bitsPerSample = image.bits;
    file.samplesPerPixel = image.samples;
    file.compression = compression;
    file.rowsPerStrip = rowsPerStrip;
    file.SetCodec();
    // PreEncodeStrip and FlushData are called through TiffCodec, hence the cast from what GetCodec
    // returns.
    auto* codec = dynamic_cast<Codecs::TiffCodec*>(file.GetCodec().get());
    EXPECT_NE(codec, nullptr);
    std::vector<QByteArray> strips;
    const unsigned rowSamples = image.width * image.samples;
    for (unsigned y0 = 0; y0 < image.height; y0 += rowsPerStrip) {
        const unsigned rows = std::min(rowsPerStrip, image.height - y0);
        // The codec sees the true number of rows: 300 rows at 128 per strip give 128, 128 and 44.
        // The directory written by wrapStrips keeps 128.
        file.rowsPerStrip = rows;
        const qint64 start = file.Position();
        codec->PreEncodeStrip(rows);
        for (unsigned y = y0; y < y0 + rows; ++y) {
            // 16-bit samples go in as host values, leaving the file's byte order to the code
            // behind WriteEncoded; the other depths go in as packed bytes.
            if (image.bits == 16) {
                std::vector<unsigned short> row(image.values.begin() + y * rowSamples,
                                                image.values.begin() + (y + 1) * rowSamples);
                file.WriteEncoded(row.data(), rowSamples);
            } else {
                const QByteArray row = packRows(image, y, 1, order);
                file.WriteEncoded(reinterpret_cast<const unsigned char*>(row.constData()), unsigned(row.size()));
            }
        }
        // Must come before the position is read, so that output the codec still holds back is
        // counted in this strip and not in the next.
        codec->FlushData();
        strips.push_back(content.mid(int(start), int(file.Position() - start)));
    }
    return strips;
}

// The reverse direction: our encoders write, libtiff reads. The source goes to disk uncompressed
// in one strip and serves as the reference for all three methods.
TEST(TiffLibtiffTest, TiffcpReadsOurStrips)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The numbers are the values of the TIFF Compression tag that both the directory and our codec
    // choice use.
    struct Method
    {
        const char* name;
        unsigned compression;
    } methods[] = {{"PackBits", 32773}, {"Deflate", 8}, {"LZW", 5}};
    unsigned seed = 100;
    for (const Shape& shape : kShapes) {
        for (unsigned short order : {II, MM}) {
            // Tall enough for the LZW encoder to clear its full table inside a strip.
            const Image image = makeImage(61, 300, shape.bits, shape.samples, seed++);
            const QString source = dir.filePath("source.tif");
            ASSERT_TRUE(writeFile(source,
                                  wrapStrips(image, order, 1, image.height, {packRows(image, 0, image.height, order)})));
            for (const Method& m : methods) {
                SCOPED_TRACE(std::to_string(shape.bits) + "-bit x" + std::to_string(shape.samples) + " " + m.name
                             + (order == II ? " II" : " MM"));
                const unsigned rowsPerStrip = 128;
                const QString ours = dir.filePath("ours.tif");
                const QString plain = dir.filePath("plain.tif");
                ASSERT_TRUE(writeFile(ours, wrapStrips(image, order, m.compression, rowsPerStrip,
                                                       encodeStrips(image, order, m.compression, rowsPerStrip))));
                QFile::remove(plain);
                ASSERT_EQ(run("tiffcp", {"-c", "none", ours, plain}), 0);
                // tiffcmp exits with a non-zero code when the pictures differ, and run() then adds
                // its report of the difference to the failure.
                EXPECT_EQ(run("tiffcmp", {source, plain}), 0);
            }
        }
    }
}

}  // namespace TiffLibtiffTestFile
} // namespace
