// The strip and tile walk over hand-made files: sample scaling, palettes, min-is-white, Lab,
// differencing, alpha, separate planes, tiles, the preview and reduced reads, and damaged or
// hostile layouts refused before decoding; the same for 9- to 16-bit integer and floating-point
// samples.

#include "fileformat/tiff/TiffDecode_p.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include "datastorage/pixel/ProgressData.h"
#include "tests/fileformat/tiff/TiffReadTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {
namespace TiffDecodeTestFile {

using Bytes = std::vector<unsigned char>;

// Each int is narrowed to its low 8 bits, so 0xFF or 200 can be written in a list without casts.
QByteArray bytes(std::initializer_list<int> v)
{
    QByteArray out;
    for (int b : v)
        out.append(char(b));
    return out;
}

// A directory of `width` x `height` with the usual tags; `more` adds or overrides tags.
TiffDir dir(unsigned width, unsigned height, unsigned bits, unsigned samples, unsigned photometric,
            std::vector<QByteArray> chunks, std::vector<TiffTag> more = {})
{
    // The tiled flag is left at its default here. A test that supplies tiles adds tags 322 and 323
    // and also sets the flag itself before the directory goes to `file`.
    TiffDir d;
    // Tag 258 carries one entry per sample, so three 8-bit samples give {8, 8, 8} and a sample
    // count of 0 gives a tag with no values.
    d.tags = {{256, Long, {width}}, {257, Long, {height}}, {258, Short, std::vector<quint32>(samples, bits)},
              {262, Short, {photometric}}, {277, Short, {samples}}};
    for (const TiffTag& t : more) {
        // A tag in `more` with a number already present replaces that entry in place, so the
        // directory keeps one entry per number and the last one given wins. Tests rely on this to
        // swap a usual tag for an odd one. Tags pushed onto `d.tags` afterwards skip this check.
        auto same = std::find_if(d.tags.begin(), d.tags.end(), [&](const TiffTag& x) { return x.tag == t.tag; });
        if (same != d.tags.end())
            *same = t;
        else
            d.tags.push_back(t);
    }
    // One byte array per strip or tile, in the order the file's offset table is to list them. With
    // separate planes that means the strips of the first plane come before those of the second.
    d.chunks = std::move(chunks);
    return d;
}

// When `read` is called without a limit, the preview keeps its default-constructed state and only
// `plane` has content.
struct Read
{
    PixelPlane plane;
    PixelPlane preview;
};

// Reads the main directory at full size (and the preview for `limit` when it is not 0).
Read read(const QByteArray& file, unsigned limit = 0, unsigned factor = 1, ProgressData* progress = nullptr)
{
    // QBuffer takes a pointer to a non-const array and does not own it, so a local copy is made.
    // The declaration order matters: the reader is destroyed before the buffer, and the buffer
    // before the bytes it points to.
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&buffer);
    PContainerNode root;
    // The directory must be read before any pixels are. A false return is turned into the
    // exception type `errorOf` catches, so a file refused at this stage still yields a non-empty
    // text there.
    if (!tiff.ReadMetaData(root))
        throw FileFormatError("no main directory");
    Read r;
    // A non-zero limit takes the road that fills both planes and ignores `factor`. A zero limit
    // takes the scaled road, where factor 1 means full size.
    if (limit)
        tiff.ReadImage(r.plane, r.preview, limit, progress);
    else
        tiff.ReadScaledImage(r.plane, factor, progress);
    return r;
}

QString errorOf(const QByteArray& file, ProgressData* progress = nullptr)
{
    // Only FileFormatError is caught. Any other exception leaves this function and fails the test
    // that called it.
    try {
        read(file, 0, 1, progress);
    } catch (const FileFormatError& e) {
        return e.Text();
    }
    // An empty string means the file was read without an error, so comparing with a message also
    // fails when nothing was thrown.
    return QString();
}

QByteArray file(const TiffDir& d, bool bigEndian = false)
{
    return TiffFileMaker(bigEndian).Make({d});
}

QByteArray deflate(const QByteArray& raw)
{
    // compressBound gives the largest size the output can need. compress then overwrites `size`
    // with the length really used, and the array is cut to that, so the strip carries no trailing
    // filler.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()));
    out.resize(int(size));
    return out;
}

// Colour map tag of 2^bits entries, entry i = (r[i], g[i], b[i]); the rest zero.
TiffTag colorMap(unsigned bits, std::vector<std::array<quint32, 3>> entries)
{
    // The map is stored by colour, not by entry: n reds, then n greens, then n blues. With 4 bits
    // n is 16, so the green of entry 2 is values[18] and its blue values[34]. `entries` must not
    // hold more than 2^bits items, or a red would land among the greens and a blue past the end.
    const unsigned n = 1u << bits;
    TiffTag t{320, Short, std::vector<quint32>(3 * n, 0)};
    for (unsigned i = 0; i < entries.size(); ++i)
        for (unsigned c = 0; c < 3; ++c)
            t.values[c * n + i] = entries[i][c];
    return t;
}

// Samples below 8 bits are widened as floor(v * 255 / (2^n - 1)). The byte 0x74 is 011 101 in
// 3-bit samples, so 3 and 5 become 109 and 182, and a 5-bit 16 becomes 131 from 131.6. Samples run
// on across byte borders: FE 03 holds the 7-bit values 127 and 0. Where the file has no alpha, the
// expected alpha is 255.
TEST(TiffDecode, SamplesBecomeThePlanesPixels)
{
    // Differencing is undone on the stored values, modulo their own range, before they are
    // widened. The 4-bit bytes 32 AF hold 3, 2, 10, 15, whose running sums modulo 16 are 3, 5, 15,
    // 14, and times 17 these give 51, 85, 255, 238. In 8 bits 10, 5, 250 end at 265 - 256 = 9.
    const TiffTag predictor{317, Short, {2}};
    // Associated alpha means the colours were multiplied by it, so they are divided back with
    // rounding: for alpha 128, 100 gives 199 (199.2) and 50 gives 100 (99.6). At alpha 0 there is
    // nothing to divide by and the colours become 0. Unassociated alpha leaves the colours as
    // stored.
    const TiffTag alphaAssociated{338, Short, {1}}, alphaUnassociated{338, Short, {2}};
    // With this tag each chunk holds a single channel, and the expected bytes show them
    // interleaved again: 1 2, 3 4, 5 6 become 1 3 5 and 2 4 6. In the grey case min-is-white turns
    // 0 and 255 into 255 and 0, while the alpha values 10 and 20 must stay unturned.
    const TiffTag planar{284, Short, {2}};
    // Map entries are 16 bits wide and the 8-bit plane takes their high bytes, so entry 2 becomes
    // 0x12, 0xFF, 0x00. An index past the last entry, such as 7 in a map of two, gives opaque
    // black.
    const TiffTag map4 = colorMap(4, {{0, 0, 0}, {0, 0, 0}, {0x1234, 0xFFFF, 0x00FF}, {0x8000, 0x4000, 0x2000}});
    // In the Lab cases a and b are stored as signed bytes, and the plane holds them shifted by
    // 128: 0xFF (-1) becomes 0x7F, 0 becomes 0x80 and 0x0A becomes 138. Lightness passes
    // unchanged.
    struct Case
    {
        const char* name;
        TiffDir dir;
        Bytes expected; // every channel of the plane, alpha last
    } cases[] = {
        {"4-bit 10 and 15", dir(2, 1, 4, 1, 1, {bytes({0xAF})}), {170, 255, 255, 255}},
        {"3-bit 3 and 5", dir(2, 1, 3, 1, 1, {bytes({0x74})}), {109, 255, 182, 255}},
        {"5-bit 16", dir(1, 1, 5, 1, 1, {bytes({0x80})}), {131, 255}},
        {"7-bit 127 then 0 across bytes", dir(2, 1, 7, 1, 1, {bytes({0xFE, 0x03})}), {255, 255, 0, 255}},
        {"2-bit 1, 2, 3", dir(3, 1, 2, 1, 1, {bytes({0x6C})}), {85, 255, 170, 255, 255, 255}},
        {"1-bit min-is-white", dir(2, 1, 1, 1, 0, {bytes({0x80})}), {0, 255, 255, 255}},
        {"1-bit min-is-black", dir(2, 1, 1, 1, 1, {bytes({0x80})}), {255, 255, 0, 255}},
        {"8-bit min-is-white", dir(2, 1, 8, 1, 0, {bytes({0, 200})}), {255, 255, 55, 255}},
        {"Lab a and b centred", dir(2, 1, 8, 3, 8, {bytes({200, 0xFF, 0x00, 200, 0xF6, 0x0A})}),
         {200, 0x7F, 0x80, 255, 200, 118, 138, 255}},
        {"differencing 10, 5, 250", dir(3, 1, 8, 1, 1, {bytes({10, 5, 250})}, {predictor}), {10, 255, 15, 255, 9, 255}},
        {"differencing per RGB channel", dir(2, 1, 8, 3, 2, {bytes({10, 20, 30, 1, 1, 1})}, {predictor}),
         {10, 20, 30, 255, 11, 21, 31, 255}},
        {"differencing of 4-bit samples, modulo 16", dir(4, 1, 4, 1, 1, {bytes({0x32, 0xAF})}, {predictor}),
         {51, 255, 85, 255, 255, 255, 238, 255}},
        {"differencing restarts each row", dir(2, 2, 8, 1, 1, {bytes({10, 1, 20, 2})}, {predictor}),
         {10, 255, 11, 255, 20, 255, 22, 255}},
        {"4-bit palette", dir(2, 1, 4, 1, 3, {bytes({0x23})}, {map4}), {0x12, 0xFF, 0x00, 255, 0x80, 0x40, 0x20, 255}},
        {"palette index beyond the map is black",
         dir(2, 1, 8, 1, 3, {bytes({1, 7})}, {{320, Short, {0xFF00, 0xFF00, 0x1100, 0x2200, 0x3300, 0x4400}}}),
         {0xFF, 0x22, 0x44, 255, 0, 0, 0, 255}},
        {"palette with alpha", dir(1, 1, 8, 2, 3, {bytes({2, 77})}, {colorMap(8, {{0}, {0}, {0x1200, 0x3400, 0x5600}}), alphaUnassociated}),
         {0x12, 0x34, 0x56, 77}},
        {"unassociated alpha kept", dir(1, 1, 8, 4, 2, {bytes({100, 50, 0, 128})}, {alphaUnassociated}), {100, 50, 0, 128}},
        {"associated alpha made straight", dir(2, 1, 8, 4, 2, {bytes({100, 50, 0, 128, 9, 9, 9, 0})}, {alphaAssociated}),
         {199, 100, 0, 128, 0, 0, 0, 0}},
        {"two extra samples: the first is alpha", dir(1, 1, 8, 5, 2, {bytes({1, 2, 3, 4, 5})}, {{338, Short, {2, 0}}}),
         {1, 2, 3, 4}},
        {"CMYK as stored", dir(1, 1, 8, 4, 5, {bytes({1, 2, 3, 4})}), {1, 2, 3, 4, 255}},
        {"separate RGB planes", dir(2, 1, 8, 3, 2, {bytes({1, 2}), bytes({3, 4}), bytes({5, 6})}, {planar}),
         {1, 3, 5, 255, 2, 4, 6, 255}},
        {"separate planes, associated alpha last",
         dir(1, 1, 8, 4, 2, {bytes({100}), bytes({50}), bytes({0}), bytes({128})}, {planar, alphaAssociated}),
         {199, 100, 0, 128}},
        {"separate Lab planes", dir(1, 1, 8, 3, 8, {bytes({200}), bytes({0xFF}), bytes({0})}, {planar}), {200, 0x7F, 0x80, 255}},
        {"separate grey and alpha, min-is-white once",
         dir(2, 1, 8, 2, 0, {bytes({0, 255}), bytes({10, 20})}, {planar, alphaUnassociated}), {255, 10, 0, 20}},
        {"separate palette planes with alpha",
         dir(1, 1, 8, 2, 3, {bytes({2}), bytes({66})}, {planar, colorMap(8, {{0}, {0}, {0x1200, 0x3400, 0x5600}}), alphaUnassociated}),
         {0x12, 0x34, 0x56, 66}},
        {"Deflate strip", dir(3, 1, 8, 1, 1, {deflate(bytes({7, 8, 9}))}, {{259, Short, {8}}}), {7, 255, 8, 255, 9, 255}},
        {"strips of one row and a short last strip",
         dir(1, 3, 8, 1, 1, {bytes({1, 2}), bytes({3})}, {{278, Long, {2}}}), {1, 255, 2, 255, 3, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pixel bytes are the same in both runs, since samples of up to 8 bits have no byte
        // order. Only the numbers of the file's own structure change, and the result must not
        // depend on them.
        for (bool bigEndian : {false, true}) {
            const Read r = read(file(c.dir, bigEndian));
            EXPECT_EQ(PlaneBytes(r.plane), c.expected);
        }
    }
}

// A 20 x 20 grey ramp in 16 x 16 tiles: four tiles, three of them reaching past the image.
TEST(TiffDecode, TilesAreClippedAndDifferencingIsUndoneInThem)
{
    // With 20 pixels and 16-pixel tiles, the second tile of a row or column has 4 useful pixels
    // and 12 that lie outside the image.
    const unsigned W = 20, H = 20, T = 16;
    for (bool differencing : {false, true}) {
        SCOPED_TRACE(differencing ? "predictor 2" : "no predictor");
        TiffDir d = dir(W, H, 8, 1, 1, {}, {{322, Long, {T}}, {323, Long, {T}}});
        d.tiled = true;
        if (differencing)
            d.tags.push_back({317, Short, {2}});
        // Tiles are appended left to right and then top to bottom, which is the order a tile table
        // lists them in.
        for (unsigned ty = 0; ty < H; ty += T)
            for (unsigned tx = 0; tx < W; tx += T) {
                QByteArray tile(int(T * T), '\0');
                for (unsigned y = 0; y < T; ++y)
                    for (unsigned x = 0; x < T; ++x) {
                        // The ramp runs on into the padding instead of stopping at zero, so a
                        // pixel taken from the wrong side of the image's edge has a plausible but
                        // different value and the comparison notices it.
                        const unsigned v = ((tx + x) * 7 + (ty + y) * 3) & 0xFF;
                        // The left neighbour counts as 0 in the tile's first column, not as the
                        // last pixel of the tile before. The second tile's first sample in row 0
                        // is therefore stored whole, as 16 * 7 = 112, and the following ones as 7.
                        const unsigned left = x ? (((tx + x - 1) * 7 + (ty + y) * 3) & 0xFF) : 0;
                        // The difference is kept modulo 256. Where the ramp wraps from 254 to 5,
                        // the stored byte is (5 - 254) & 0xFF = 7, like any other step.
                        tile[int(y * T + x)] = char(differencing ? (v - left) & 0xFF : v);
                    }
                d.chunks.push_back(tile);
            }
        const Bytes got = PlaneBytes(read(file(d)).plane);
        // Two bytes a pixel, grey and alpha. The size is asserted first because the loop below
        // indexes by it, and that loop compares the grey bytes only.
        ASSERT_EQ(got.size(), std::size_t(W * H * 2));
        for (unsigned y = 0; y < H; ++y)
            for (unsigned x = 0; x < W; ++x)
                ASSERT_EQ(got[(y * W + x) * 2], (x * 7 + y * 3) & 0xFF) << x << "," << y;
    }
}

TEST(TiffDecode, PaletteTilesTakeTheirAlphaFromTheFile)
{
    TiffDir d = dir(2, 2, 8, 2, 3, {}, {{322, Long, {16}}, {323, Long, {16}}, colorMap(8, {{0xFF00, 0, 0}}), {338, Short, {2}}});
    d.tiled = true;
    // Two samples a pixel, index and then alpha. All indices are 0 and so pick the one red entry.
    QByteArray tile(16 * 16 * 2, '\0');
    // Bytes 1 and 3 are the alphas of the first two pixels of the top row. The image's second row
    // starts at byte 32, after the 16 pixels of the tile's row, so its alphas are 0. Its colour
    // still has to be red, because unassociated alpha does not touch it.
    tile[1] = char(40);
    tile[3] = char(80);
    d.chunks = {tile};
    EXPECT_EQ(PlaneBytes(read(file(d)).plane), (Bytes{255, 0, 0, 40, 255, 0, 0, 80, 255, 0, 0, 0, 255, 0, 0, 0}));
}

// An image whose pixel (x, y) is x + 3y, in strips and in tiles.
QByteArray rampFile(unsigned W, unsigned H, bool tiled)
{
    // The cast keeps the value modulo 256, so (255, 1) gives 258 and is stored as 2.
    auto v = [](unsigned x, unsigned y) { return char((x + 3 * y) & 0xFF); };
    if (!tiled) {
        QByteArray raw;
        for (unsigned y = 0; y < H; ++y)
            for (unsigned x = 0; x < W; ++x)
                raw.append(v(x, y));
        // The whole image is one Deflate strip, as no rows-per-strip tag is given. The tiled form
        // below is uncompressed.
        return file(dir(W, H, 8, 1, 1, {deflate(raw)}, {{259, Short, {8}}}));
    }
    TiffDir d = dir(W, H, 8, 1, 1, {}, {{322, Long, {16}}, {323, Long, {16}}});
    d.tiled = true;
    for (unsigned ty = 0; ty < H; ty += 16)
        for (unsigned tx = 0; tx < W; tx += 16) {
            QByteArray tile;
            for (unsigned y = 0; y < 16; ++y)
                for (unsigned x = 0; x < 16; ++x)
                    tile.append(v(tx + x, ty + y));
            d.chunks.push_back(tile);
        }
    return file(d);
}

// Pixel (x * f, y * f) of `full` (one grey channel and alpha) at (x, y).
Bytes sampled(const Bytes& full, unsigned W, unsigned H, unsigned f)
{
    // The loops start at 0 and step by f while inside the image, so a partial last block still
    // gives a pixel: 67 columns at f = 8 yield x = 0, 8, ... 64, which is 9 columns and equals (67
    // + 7) / 8.
    Bytes out;
    for (unsigned y = 0; y < H; y += f)
        for (unsigned x = 0; x < W; x += f) {
            out.push_back(full[(y * W + x) * 2]);
            out.push_back(full[(y * W + x) * 2 + 1]);
        }
    return out;
}

// The expected factor is the largest power of two that keeps the longer side, divided by it, at or
// above the limit, and 1 for smaller images. 5000 / 8 = 625 is still at least 512 while 5000 / 16
// is not, so the factor is 8. 1023 / 2 is just below 512, so it stays 1.
TEST(TiffDecode, PreviewAndReducedReadsSampleTheFullImage)
{
    struct Case
    {
        unsigned W, H, limit, factor;
        bool tiled;
    } cases[] = {
        {2000, 1000, 512, 2, false}, {50, 30, 20, 2, true}, {67, 45, 5, 8, false}, {67, 45, 5, 8, true}, {20, 20, 512, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << (c.tiled ? " tiles" : " strips"));
        const QByteArray f = rampFile(c.W, c.H, c.tiled);
        // A read with a limit also delivers the full-size plane, and this plane serves as the
        // reference for the preview and for both reduced reads below.
        const Read r = read(f, c.limit);
        ASSERT_EQ(r.plane.width(), int(c.W));
        const Bytes full = PlaneBytes(r.plane);
        EXPECT_EQ(r.preview.width(), int((c.W + c.factor - 1) / c.factor));
        EXPECT_EQ(PlaneBytes(r.preview), sampled(full, c.W, c.H, c.factor));
        // Factor 3 does not divide the tile side of 16. The kept columns are 15 and then 18, so
        // the second tile starts sampling at its own column 2 and not at 0; restarting the step in
        // each tile would fail here, while factor 2 would hide it.
        for (unsigned f2 : {2u, 3u}) {
            const Read reduced = read(f, 0, f2);
            EXPECT_EQ(PlaneBytes(reduced.plane), sampled(full, c.W, c.H, f2)) << "factor " << f2;
        }
    }
    EXPECT_EQ(TiffPreviewFactor(5000, 3000, 512), 8u);
    EXPECT_EQ(TiffPreviewFactor(2000, 1000, 512), 2u);
    EXPECT_EQ(TiffPreviewFactor(1023, 1023, 512), 1u);
}

// The message tells which check refused the file: a layout that contradicts itself gives the
// damaged text, and data that lies outside the file gives the read error. Sizes, bit depths and
// colour spaces that are not handled have texts of their own.
TEST(TiffDecode, BadLayoutsAreRefusedBeforeDecoding)
{
    const QString damaged = "Damaged file!", readError = "Read error!";
    // Four rows at one row per strip need four strips, and the table has two.
    TiffDir shortTable = dir(1, 4, 8, 1, 1, {bytes({1}), bytes({2})}, {{278, Long, {1}}});
    TiffDir zeroTile = dir(4, 4, 8, 1, 1, {QByteArray(16, '\0')}, {{322, Long, {0}}, {323, Long, {16}}});
    zeroTile.tiled = true;
    // A width of 40 needs three 16-pixel tiles across, and only one is supplied.
    TiffDir shortTiles = dir(40, 4, 8, 1, 1, {QByteArray(256, '\0')}, {{322, Long, {16}}, {323, Long, {16}}});
    shortTiles.tiled = true;
    TiffDir hugeTile = dir(4, 4, 8, 1, 1, {QByteArray(16, '\0')}, {{322, Long, {1u << 20}}, {323, Long, {1u << 20}}});
    hugeTile.tiled = true;
    // The strip starts 3 bytes before the end of the file, without a byte count to refuse it.
    auto endStrip = [](quint32 offset) { return file(dir(4, 2, 8, 1, 1, {}, {{273, Long, {offset}}, {279, Long, {0}}})); };
    // The file is built twice. The first build only tells its length, which does not depend on the
    // offset written, as that is a 4-byte value either way. The second points the strip at the
    // last 3 bytes, although 4 x 2 pixels need 8.
    const QByteArray truncated = endStrip(quint32(endStrip(0).size() - 3));
    struct Case
    {
        const char* name;
        QByteArray file;
        QString error;
    } cases[] = {
        {"strip table shorter than the image", file(shortTable), damaged},
        {"separate planes without their strips", file(dir(2, 1, 8, 3, 2, {bytes({1, 2})}, {{284, Short, {2}}})), damaged},
        {"zero tile width", file(zeroTile), damaged},
        {"tile table shorter than the grid", file(shortTiles), damaged},
        {"tile beyond any image", file(hugeTile), damaged},
        {"fewer samples than RGB needs", file(dir(2, 1, 8, 2, 2, {bytes({1, 2, 3, 4})})), damaged},
        // More samples a pixel than any colour model and its extra samples: refused before the
        // rows are decoded, however long they would take.
        {"61955 samples a pixel", file(dir(1, 4, 8, 61955, 2, {QByteArray(4 * 61955, '\x80')})), damaged},
        {"offset beyond the file", file(dir(1, 1, 8, 1, 1, {bytes({1})}, {{273, Long, {100000}}})), readError},
        {"byte count beyond the file", file(dir(1, 1, 8, 1, 1, {bytes({1})}, {{279, Long, {100000}}})), readError},
        {"data shorter than the rows", truncated, readError},
        {"beyond the pixel limit", file(dir(100000, 100000, 8, 1, 1, {bytes({1})})), "Image size is not supported!"},
        {"20-bit samples", file(dir(1, 1, 20, 1, 1, {bytes({1, 2, 3})})), "Unsupported bit depth!"},
        {"YCbCr with Deflate", file(dir(1, 1, 8, 3, 6, {deflate(bytes({1, 2, 3}))}, {{259, Short, {8}}})),
         "Unsupported color space!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file that is read without complaint gives an empty text here, which differs from each
        // expected message, so a missing refusal also fails.
        EXPECT_EQ(errorOf(c.file), c.error);
    }
}

TEST(TiffDecode, BothPlanesAreTurnedByTheOrientation)
{
    // 3 x 2, turned by 6 (90 degrees clockwise): the first column read upwards becomes the first row.
    const Read r = read(file(dir(3, 2, 8, 1, 1, {bytes({1, 2, 3, 4, 5, 6})}, {{274, Short, {6}}})), 512);
    // The rows 1 2 3 and 4 5 6 become 4 1, 5 2 and 6 3, so width and height change places. The
    // limit of 512 is far above the size, which makes the preview factor 1 and lets the preview be
    // compared with the plane directly.
    EXPECT_EQ(r.plane.width(), 2);
    EXPECT_EQ(PlaneBytes(r.plane), (Bytes{4, 255, 1, 255, 5, 255, 2, 255, 6, 255, 3, 255}));
    EXPECT_EQ(PlaneBytes(r.preview), PlaneBytes(r.plane));
}

TEST(TiffDecode, CancelStopsTheWalk)
{
    ProgressData progress;
    // The cancel is set before the read begins, so the walk has to look at the flag itself and end
    // with the cancel text instead of returning a finished plane.
    progress.cancel();
    EXPECT_EQ(errorOf(rampFile(32, 32, false), &progress), "Canceled by user");
}


// Deep samples: 9- to 16-bit integers into 16-bit planes, floating point and 24- to 64-bit
// integers into float planes.

// The bit string of `values`, `bits` each, most significant bit first.
QByteArray packed(const std::vector<unsigned>& values, unsigned bits)
{
    // The length is rounded up to whole bytes and the spare bits stay zero: two 9-bit values are
    // 18 bits and take 3 bytes. There is no padding between rows, and TIFF rows start on a byte,
    // so one call makes one row.
    QByteArray out(int((values.size() * bits + 7) / 8), '\0');
    std::size_t bit = 0;
    // `bit` counts on across the values, so a sample may begin in the middle of a byte. Inside a
    // byte, position 0 is the mask 0x80.
    for (unsigned v : values)
        for (unsigned k = 0; k < bits; ++k, ++bit)
            if ((v >> (bits - 1 - k)) & 1u)
                out[int(bit / 8)] = char(out[int(bit / 8)] | (0x80 >> (bit % 8)));
    return out;
}

// Elements of `size` bytes holding `values`, in the file's byte order.
QByteArray stored(const std::vector<quint64>& values, int size, bool bigEndian = false)
{
    QByteArray out;
    for (quint64 v : values)
        for (int i = 0; i < size; ++i)
            out.append(char((v >> (8 * (bigEndian ? size - 1 - i : i))) & 0xFF));
    return out;
}

quint64 bitsOf(float f)
{
    quint32 b;
    // memcpy takes the exact pattern, including the sign of zero and NaN payloads. The result is
    // returned as 64 bits so that it can go straight into `stored`.
    std::memcpy(&b, &f, 4);
    return b;
}

// The argument's type picks the overload. An expression that has become a double gives an 8-byte
// pattern, so data stored in 4 bytes has to be computed in float, as the tests below do.
quint64 bitsOf(double d)
{
    quint64 b;
    std::memcpy(&b, &d, 8);
    return b;
}

QByteArray floats(const std::vector<float>& values, bool bigEndian = false)
{
    std::vector<quint64> b;
    for (float f : values)
        b.push_back(bitsOf(f));
    return stored(b, 4, bigEndian);
}

QByteArray doubles(const std::vector<double>& values)
{
    std::vector<quint64> b;
    for (double d : values)
        b.push_back(bitsOf(d));
    // Only the little-endian order is offered here; the other order is tested for 64-bit integers
    // with `stored`.
    return stored(b, 8);
}

// The widening of the 16-bit plane: floor(v * 65535 / (2^n - 1)).
float widened(unsigned v, unsigned n)
{
    // The integer division drops the fraction. For the 15-bit value 16385 the quotient is just
    // above 32770.5 and the result is 32770, where rounding would give 32771.
    return float(quint64(v) * 65535u / ((1u << n) - 1u));
}

const TiffTag kFloatFormat{339, Short, {3}};
const TiffTag kSignedFormat{339, Short, {2}};
const TiffTag kPredictor{317, Short, {2}};

// The planes' values as floats; 16-bit planes as their integers.
std::vector<float> valuesOf(const PixelPlane& plane)
{
    // A float holds each 16-bit integer exactly, so the two plane types can share one expected
    // list and be compared with ==. Opaque alpha reads as 65535 in the first kind and as 1 in the
    // second.
    if (plane.colorChannelType() == TypeU16) {
        const std::vector<unsigned short> v = PlaneValues<unsigned short>(plane, TypeU16);
        return std::vector<float>(v.begin(), v.end());
    }
    return PlaneValues<float>(plane, TypeF32);
}


// Integers of 9 to 16 bits are widened to 16 with the fraction dropped: a 12-bit 1 becomes 16 and
// a 9-bit 1 becomes 128. Differencing again comes first and works modulo the stored width: in 13
// bits 10 + 8191 is 9, which widens to 72. Palette indices are also summed before the lookup, so
// 3, 1, 65535 select entries 3, 4 and 3.
TEST(TiffDecode, DeepSamplesBecomeThePlanesValues)
{
    const TiffTag associated{338, Short, {1}}, unassociated{338, Short, {2}}, planar{284, Short, {2}};
    // Floating-point samples are limited to 0 to 1: negative values and NaN become 0, infinity and
    // 1.5 become 1. The 64-bit 0.99999999 is expected as 1 because it is nearer to 1 than to the
    // float below it.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The entries not set below are zero, thus black. Entry 300 cannot be reached by an 8-bit
    // index, so it shows that wider indices are not cut down.
    std::vector<std::array<quint32, 3>> entries(301);
    entries[3] = {3000, 3001, 3002};
    entries[4] = {4000, 4001, 4002};
    entries[7] = {7000, 7001, 7002};
    entries[5] = {0, 65535, 0};
    entries[300] = {65535, 0, 32768};
    // The same entries are padded to 512, 4096 and 65536 places, because the place of the greens
    // and blues depends on the map's length.
    const TiffTag map9 = colorMap(9, entries), map12 = colorMap(12, entries), map16 = colorMap(16, entries);
    // The 24-bit float has 7 exponent bits with a bias of 63 and 16 mantissa bits. 0x3F0000 is 1,
    // the smallest pattern 1 is 2^-78, and 0x417000 is 1.4375 * 4 = 5.75, which as a palette index
    // is cut to 5. The bytes 3F 00 00 mean 1 in MM order, but in II order the pattern is 0x00003F,
    // or 63 * 2^-78.
    struct Case
    {
        const char* name;
        QByteArray file;
        // The sample kind decides the plane's type: integers of up to 16 bits give 16-bit planes,
        // while wider integers and real floating-point widths give float planes. SampleFormat 3
        // has no effect at 12 bits, which stay integers, and a signed format does not change how
        // integers are read.
        ChannelType type;
        // Wide integers are divided by their largest value, so 0x800000 becomes 8388608 /
        // 16777215. Lab a and b are first centred in the stored width, which puts -1 at 8388607 /
        // 16777215, whereas float Lab stays as written. Integer differences wrap, 100 + 4294967286
        // giving 90, but float differences are plain sums: 0.75, 0.25, 1, 0.5.
        std::vector<float> expected; // every channel of the plane, alpha last
    } cases[] = {
        {"12-bit 0, 1, 2, 4095", file(dir(4, 1, 12, 1, 1, {packed({0, 1, 2, 4095}, 12)})), TypeU16,
         {0, 65535, 16, 65535, 32, 65535, 65535, 65535}},
        {"9-bit 1 and 511", file(dir(2, 1, 9, 1, 1, {packed({1, 511}, 9)})), TypeU16, {128, 65535, 65535, 65535}},
        {"12-bit 0xAB 0xCD 0xEF", file(dir(2, 1, 12, 1, 1, {bytes({0xAB, 0xCD, 0xEF})})), TypeU16,
         {widened(0xABC, 12), 65535, widened(0xDEF, 12), 65535}},
        {"10-bit 0x00 0x40 0x30 0x0C 0x03", file(dir(4, 1, 10, 1, 1, {bytes({0x00, 0x40, 0x30, 0x0C, 0x03})})), TypeU16,
         {widened(1, 10), 65535, widened(3, 10), 65535, widened(3, 10), 65535, widened(3, 10), 65535}},
        {"one 15-bit sample reads the spare byte", file(dir(1, 1, 15, 1, 1, {bytes({0x80, 0x02})})), TypeU16,
         {widened(16385, 15), 65535}},
        {"14- and 11-bit samples across bytes", file(dir(3, 1, 14, 1, 1, {packed({1, 16383, 8192}, 14)})), TypeU16,
         {widened(1, 14), 65535, 65535, 65535, widened(8192, 14), 65535}},
        {"16-bit words II", file(dir(1, 1, 16, 1, 1, {bytes({0x12, 0x34})})), TypeU16, {0x3412, 65535}},
        {"16-bit words MM", file(dir(1, 1, 16, 1, 1, {bytes({0x12, 0x34})}), true), TypeU16, {0x1234, 65535}},
        {"signed 16-bit read as unsigned", file(dir(1, 1, 16, 1, 1, {stored({0xFFFF}, 2)}, {kSignedFormat})), TypeU16,
         {65535, 65535}},
        {"12 bits with SampleFormat 3 are integers", file(dir(1, 1, 12, 1, 1, {packed({4095}, 12)}, {kFloatFormat})),
         TypeU16, {65535, 65535}},
        {"16-bit min-is-white", file(dir(3, 1, 16, 1, 0, {stored({0, 65535, 0x1234}, 2)})), TypeU16,
         {65535, 65535, 0, 65535, 0xEDCB, 65535}},
        {"16-bit Lab", file(dir(1, 1, 16, 3, 8, {stored({50000, 0, 65535}, 2)})), TypeU16, {50000, 32768, 32767, 65535}},
        {"16-bit differencing", file(dir(4, 1, 16, 1, 1, {stored({100, 5, 65535, 10}, 2)}, {kPredictor})), TypeU16,
         {100, 65535, 105, 65535, 104, 65535, 114, 65535}},
        {"13-bit differencing sums stored values", file(dir(2, 1, 13, 1, 1, {packed({10, 8191}, 13)}, {kPredictor})),
         TypeU16, {80, 65535, 72, 65535}},
        {"16-bit palette differencing", file(dir(3, 1, 16, 1, 3, {stored({3, 1, 65535}, 2)}, {kPredictor, map16})),
         TypeU16, {3000, 3001, 3002, 65535, 4000, 4001, 4002, 65535, 3000, 3001, 3002, 65535}},
        {"12-bit palette with alpha", file(dir(1, 1, 12, 2, 3, {packed({7, 4095}, 12)}, {map12, unassociated})),
         TypeU16, {7000, 7001, 7002, 65535}},
        {"16-bit palette index beyond the map is black",
         file(dir(2, 1, 16, 1, 3, {stored({1, 2}, 2)}, {{320, Short, {10, 11, 20, 21, 30, 31}}})), TypeU16,
         {11, 21, 31, 65535, 0, 0, 0, 65535}},
        {"five samples, two extra", file(dir(1, 1, 16, 5, 2, {stored({1, 2, 3, 4, 5}, 2)}, {{338, Short, {2, 0}}})),
         TypeU16, {1, 2, 3, 4}},
        {"16-bit associated alpha made straight",
         file(dir(1, 1, 16, 4, 2, {stored({16384, 8192, 0, 32768}, 2)}, {associated})), TypeU16,
         {32768, 16384, 0, 32768}},
        {"separate 16-bit grey and alpha, min-is-white once",
         file(dir(2, 1, 16, 2, 0, {stored({0, 1000}, 2), stored({10, 20}, 2)}, {planar, unassociated})), TypeU16,
         {65535, 10, 64535, 20}},
        {"separate 12-bit RGB planes", file(dir(1, 1, 12, 3, 2, {packed({1}, 12), packed({2}, 12), packed({4095}, 12)}, {planar})),
         TypeU16, {16, 32, 65535, 65535}},

        {"32-bit floats limited", file(dir(6, 1, 32, 1, 1, {floats({-3.f, -0.f, 1.5f, inf, nan, 0.25f})}, {kFloatFormat})),
         TypeF32, {0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0.25f, 1}},
        {"32-bit floats MM", file(dir(1, 1, 32, 1, 1, {floats({0.375f}, true)}, {kFloatFormat}), true), TypeF32, {0.375f, 1}},
        {"64-bit floats limited", file(dir(4, 1, 64, 1, 1, {doubles({-3.0, 0.99999999, 0.5, double(nan)})}, {kFloatFormat})),
         TypeF32, {0, 1, 1, 1, 0.5f, 1, 0, 1}},
        {"16-bit half floats",
         file(dir(9, 1, 16, 1, 1, {stored({0x0000, 0x3800, 0x3C00, 0x7C00, 0x7E00, 0x8001, 0x0001, 0x0400, 0x7BFF}, 2)},
                  {kFloatFormat})),
         TypeF32, {0, 1, 0.5f, 1, 1, 1, 1, 1, 0, 1, 0, 1, std::ldexp(1.f, -24), 1, std::ldexp(1.f, -14), 1, 1, 1}},
        {"24-bit floats II", file(dir(6, 1, 24, 1, 1, {stored({0x3F0000, 0x3E0000, 0, 1, 0x7F0000, 0xBF0000}, 3)}, {kFloatFormat})),
         TypeF32, {1, 1, 0.5f, 1, 0, 1, std::ldexp(1.f, -78), 1, 1, 1, 0, 1}},
        {"24-bit float bytes 3F 00 00 in MM", file(dir(1, 1, 24, 1, 1, {bytes({0x3F, 0, 0})}, {kFloatFormat}), true), TypeF32,
         {1, 1}},
        {"24-bit float bytes 3F 00 00 in II", file(dir(1, 1, 24, 1, 1, {bytes({0x3F, 0, 0})}, {kFloatFormat})), TypeF32,
         {std::ldexp(63.f, -78), 1}},
        {"24-bit integers", file(dir(4, 1, 24, 1, 1, {stored({0, 0xFFFFFF, 0x800000, 0x7FFFFF}, 3)}, {kSignedFormat})),
         TypeF32, {0, 1, 1, 1, 8388608.f / 16777215.f, 1, 8388607.f / 16777215.f, 1}},
        {"32-bit integers", file(dir(2, 1, 32, 1, 1, {stored({0x80000000u, 0xFFFFFFFFu}, 4)})), TypeF32, {0.5f, 1, 1, 1}},
        {"64-bit integers MM",
         file(dir(3, 1, 64, 1, 1, {stored({0x8000000000000000ull, ~0ull, 0xFFFFFF0000000000ull}, 8, true)}), true), TypeF32,
         {0.5f, 1, 1, 1, 0.99999994f, 1}},
        {"32-bit integer differencing", file(dir(2, 1, 32, 1, 1, {stored({100, 4294967286u}, 4)}, {kPredictor})), TypeF32,
         {float(100 / 4294967295.0), 1, float(90 / 4294967295.0), 1}},
        {"24-bit integer differencing", file(dir(2, 1, 24, 1, 1, {stored({16777215, 1}, 3)}, {kPredictor})), TypeF32,
         {1, 1, 0, 1}},
        {"float differencing limited", file(dir(4, 1, 32, 1, 1, {floats({0.75f, -0.5f, 0.75f, -0.5f})}, {kPredictor, kFloatFormat})),
         TypeF32, {0.75f, 1, 0.25f, 1, 1, 1, 0.5f, 1}},
        {"32-bit palette index 300", file(dir(1, 1, 32, 1, 3, {stored({300}, 4)}, {map9})), TypeF32,
         {1, 0, 32768.f * (1.f / 65535.f), 1}},
        {"24-bit float palette index 5.75", file(dir(1, 1, 24, 1, 3, {stored({0x417000}, 3)}, {map9, kFloatFormat})),
         TypeF32, {0, 1, 0, 1}},
        {"float palette with an alpha sample", file(dir(1, 1, 32, 2, 3, {floats({5.f, 0.5f})}, {map9, kFloatFormat, unassociated})),
         TypeF32, {0, 1, 0, 0.5f}},
        {"24-bit Lab a of -1 just below the centre",
         file(dir(1, 1, 24, 3, 8, {stored({0xFFFFFF, 0xFFFFFF, 0}, 3)})), TypeF32,
         {1, 8388607.f / 16777215.f, 8388608.f / 16777215.f, 1}},
        {"float Lab placed as written", file(dir(1, 1, 32, 3, 8, {floats({0.5f, 0.5f, 0.25f})}, {kFloatFormat})), TypeF32,
         {0.5f, 0.5f, 0.25f, 1}},
        {"float min-is-white", file(dir(1, 1, 32, 1, 0, {floats({0.25f})}, {kFloatFormat})), TypeF32, {0.75f, 1}},
        {"float associated alpha made straight",
         file(dir(1, 1, 32, 4, 2, {floats({0.25f, 0.5f, 0.f, 0.5f})}, {kFloatFormat, associated})), TypeF32,
         {0.5f, 1, 0, 0.5f}},
        {"separate float planes", file(dir(2, 1, 32, 3, 2, {floats({0.1f, 0.2f}), floats({0.3f, 0.4f}), floats({0.5f, 0.6f})},
                                         {planar, kFloatFormat})),
         TypeF32, {0.1f, 0.3f, 0.5f, 1, 0.2f, 0.4f, 0.6f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Limit 0 takes the scaled road and 512 the road with a preview, so both are held to the
        // same values. These images are at most 9 pixels wide, which makes the preview full size.
        for (unsigned limit : {0u, 512u}) {
            const Read r = read(c.file, limit);
            EXPECT_EQ(r.plane.colorChannelType(), c.type);
            EXPECT_EQ(valuesOf(r.plane), c.expected);
            if (limit) {
                EXPECT_EQ(valuesOf(r.preview), c.expected);
            }
        }
    }
}

// Predictor 2 and the floating-point predictor, in strips and in tiles: each row of a tile
// starts from zero.
TEST(TiffDecode, DeepPredictorsInStripsAndTiles)
{
    const TiffTag tile16{322, Long, {16}}, tileLength16{323, Long, {16}};
    // A 20 x 3 grey image: value x * 1000 + y in 16 bits, x / 32 + y / 8 in floats.
    auto value16 = [](unsigned x, unsigned y) { return quint64(x * 1000 + y); };
    // Both divisors are powers of two, so the values are exact in a float, and the largest is
    // 0.84375. Neither rounding nor the limiting to 1 can hide a wrongly undone difference.
    auto valueF = [](unsigned x, unsigned y) { return float(x) / 32.f + float(y) / 8.f; };
    std::vector<float> expected16, expectedF;
    for (unsigned y = 0; y < 3; ++y)
        for (unsigned x = 0; x < 20; ++x) {
            expected16.insert(expected16.end(), {float(value16(x, y)), 65535});
            expectedF.insert(expectedF.end(), {valueF(x, y), 1});
        }
    // Row of `n` samples differenced as predictor 2 does it, or as the floating-point predictor.
    auto diff16 = [&](unsigned y, unsigned x0, unsigned n) {
        std::vector<quint64> out;
        // The first sample of a row or tile row is stored whole. For the tile at x0 = 16 that is
        // 16000 + y, then 1000 three times, and then zeros for the columns past 19, which lie
        // outside the image.
        for (unsigned x = x0; x < x0 + n; ++x)
            out.push_back(x >= 20 ? 0 : (value16(x, y) - (x == x0 ? 0 : value16(x - 1, y))) & 0xFFFF);
        return stored(out, 2);
    };
    auto fp = [&](unsigned y, unsigned x0, unsigned n) {
        // Byte planes of the big-endian words, most significant first, then byte differences.
        QByteArray planes(int(4 * n), '\0');
        for (unsigned i = 0; i < n; ++i) {
            // The same bytes serve the II and the MM file, as this predictor lays out the most
            // significant byte first whatever the file's order is.
            const quint64 b = x0 + i < 20 ? bitsOf(valueF(x0 + i, y)) : 0;
            for (unsigned k = 0; k < 4; ++k)
                planes[int(k * n + i)] = char((b >> (8 * (3 - k))) & 0xFF);
        }
        // Going from the end backwards, each byte still meets its left neighbour's original value;
        // forwards it would subtract a difference. The chain crosses the borders of the byte
        // planes: a single 0.5 is 3F 00 00 00 and is stored as 3F C1 00 00.
        for (int i = planes.size() - 1; i > 0; --i)
            planes[i] = char(planes[i] - planes[i - 1]);
        return planes;
    };
    auto strips = [&](auto rowOf, unsigned bits, std::vector<TiffTag> more, bool be) {
        QByteArray all;
        // The three rows share one strip, but each is differenced on its own, so the sums must
        // restart inside the strip at every row.
        for (unsigned y = 0; y < 3; ++y)
            all.append(rowOf(y, 0, 20));
        return file(dir(20, 3, bits, 1, 1, {all}, more), be);
    };
    auto tiles = [&](auto rowOf, unsigned bits, std::vector<TiffTag> more) {
        more.insert(more.end(), {tile16, tileLength16});
        TiffDir d = dir(20, 3, bits, 1, 1, {}, more);
        d.tiled = true;
        // The image is only 3 rows high, so one row of two tiles covers it.
        for (unsigned tx : {0u, 16u}) {
            QByteArray t;
            for (unsigned y = 0; y < 16; ++y)
                t.append(rowOf(y < 3 ? y : 0, tx, 16));
            d.chunks.push_back(t);
        }
        return file(d);
    };
    const TiffTag floatPredictor{317, Short, {3}};
    struct Case
    {
        const char* name;
        QByteArray file;
        // This is a reference to one of the two vectors filled above, which have to stay alive and
        // unchanged while the cases run.
        const std::vector<float>& expected;
    } cases[] = {
        {"16-bit strips", strips(diff16, 16, {kPredictor}, false), expected16},
        {"16-bit tiles", tiles(diff16, 16, {kPredictor}), expected16},
        {"float predictor, strips II", strips(fp, 32, {floatPredictor, kFloatFormat}, false), expectedF},
        {"float predictor, strips MM", strips(fp, 32, {floatPredictor, kFloatFormat}, true), expectedF},
        {"float predictor, tiles", tiles(fp, 32, {floatPredictor, kFloatFormat}), expectedF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valuesOf(read(c.file).plane), c.expected);
    }
}

// The preview factor for the limit, the preview as every F-th pixel of the full plane, and the
// reduced read keeping the top-left pixel of each block.
TEST(TiffDecode, DeepPreviewAndReducedReadsSampleTheFullImage)
{
    auto ramp = [](unsigned W, unsigned H, bool real, bool tiled) {
        // Large images pass 65535 and wrap: the last pixel of 5000 x 3000 is 34993 + 38987 =
        // 73980, stored as 8444.
        auto v = [&](unsigned x, unsigned y) { return quint64((x * 7 + y * 13) & 0xFFFF); };
        const std::vector<TiffTag> format = real ? std::vector<TiffTag>{kFloatFormat} : std::vector<TiffTag>{};
        auto row = [&](unsigned y, unsigned x0, unsigned n) {
            std::vector<quint64> s;
            for (unsigned x = x0; x < x0 + n; ++x)
                s.push_back(x < W && y < H ? (real ? bitsOf(float(v(x, y)) / 65535.f) : v(x, y)) : 0);
            return stored(s, real ? 4 : 2);
        };
        if (!tiled) {
            QByteArray all;
            for (unsigned y = 0; y < H; ++y)
                all.append(row(y, 0, W));
            return file(dir(W, H, real ? 32 : 16, 1, 1, {all}, format));
        }
        std::vector<TiffTag> more = format;
        more.insert(more.end(), {{322, Long, {64}}, {323, Long, {64}}});
        TiffDir d = dir(W, H, real ? 32 : 16, 1, 1, {}, more);
        d.tiled = true;
        for (unsigned ty = 0; ty < H; ty += 64)
            for (unsigned tx = 0; tx < W; tx += 64) {
                QByteArray t;
                for (unsigned y = ty; y < ty + 64; ++y)
                    t.append(row(y, tx, 64));
                d.chunks.push_back(t);
            }
        return file(d);
    };
    // The sizes sit on both sides of a change of factor. 1024 / 2 is exactly 512, so 2 is allowed,
    // while 1023 stays at 1. 4095 / 8 falls just short of 512, so the factor is 4. A height of 10
    // does not hold the factor back, since the longer side decides.
    struct Case
    {
        unsigned W, H, limit;
        bool real, tiled;
        unsigned factor;
    } cases[] = {
        {1023, 1023, 512, false, false, 1}, {1024, 10, 512, true, false, 2}, {4095, 100, 512, false, false, 4},
        {5000, 3000, 512, false, false, 8}, {3000, 2000, 512, true, false, 4}, {100, 100, 50, true, true, 2},
        {100, 100, 50, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H << " at " << c.limit << (c.real ? " float" : " 16-bit")
                                        << (c.tiled ? " tiles" : " strips"));
        EXPECT_EQ(TiffPreviewFactor(c.W, c.H, c.limit), c.factor);
        const Read r = read(ramp(c.W, c.H, c.real, c.tiled), c.limit);
        const std::vector<float> full = valuesOf(r.plane);
        // Rounded up, so that a partial last block keeps its pixel: 4095 columns at factor 4 give
        // 1024.
        const unsigned pw = (c.W + c.factor - 1) / c.factor, ph = (c.H + c.factor - 1) / c.factor;
        ASSERT_EQ(r.preview.width(), int(pw));
        ASSERT_EQ(r.preview.height(), int(ph));
        // This local list hides the function of the same name, which works on byte planes.
        std::vector<float> sampled;
        for (unsigned y = 0; y < ph; ++y)
            for (unsigned x = 0; x < pw; ++x) {
                // The offset of full-plane pixel (x * factor, y * factor), times two for grey and
                // alpha.
                const std::size_t at = (std::size_t(y) * c.factor * c.W + std::size_t(x) * c.factor) * 2;
                sampled.insert(sampled.end(), {full[at], full[at + 1]});
            }
        EXPECT_EQ(valuesOf(r.preview), sampled);
        // The preview is only compared with the plane it came with, so an error common to both
        // would pass. The last pixel is therefore checked against the ramp's formula, which also
        // shows that the walk got as far as the bottom right corner.
        EXPECT_EQ(full[2 * (std::size_t(c.H - 1) * c.W + c.W - 1)], float((((c.W - 1) * 7 + (c.H - 1) * 13) & 0xFFFF))
                                                                        / (c.real ? 65535.f : 1.f));
    }

    // Factor 4 of 5 x 10 keeps rows 0, 4, 8 and columns 0, 4.
    const Read reduced = read(ramp(5, 10, false, false), 0, 4);
    std::vector<float> kept;
    for (unsigned y : {0u, 4u, 8u})
        for (unsigned x : {0u, 4u})
            kept.insert(kept.end(), {float((x * 7 + y * 13) & 0xFFFF), 65535});
    EXPECT_EQ(valuesOf(reduced.plane), kept);
}

// Strips of 3 rows take offsets entries 0, 1 and 2 in turn; without RowsPerStrip, or with one
// beyond the height, the image is one strip.
TEST(TiffDecode, DeepStripsFollowTheOffsets)
{
    const std::vector<quint64> rows = {1, 2, 3, 4, 5, 6, 7};
    // The range is half open: rowsOf(3, 6) holds the values 4, 5 and 6, and rowsOf(6, 7) the
    // single row of the short last strip.
    auto rowsOf = [&](std::size_t from, std::size_t to) {
        return stored(std::vector<quint64>(rows.begin() + std::ptrdiff_t(from), rows.begin() + std::ptrdiff_t(to)), 2);
    };
    std::vector<float> expected;
    // Each row is one pixel whose value is its row number plus one, so a strip that is swapped,
    // skipped or read twice shows at once in the values.
    for (quint64 v : rows)
        expected.insert(expected.end(), {float(v), 65535});
    struct Case
    {
        const char* name;
        TiffDir dir;
    } cases[] = {
        {"three rows per strip", dir(1, 7, 16, 1, 1, {rowsOf(0, 3), rowsOf(3, 6), rowsOf(6, 7)}, {{278, Long, {3}}})},
        {"no RowsPerStrip", dir(1, 7, 16, 1, 1, {rowsOf(0, 7)})},
        {"RowsPerStrip beyond the height", dir(1, 7, 16, 1, 1, {rowsOf(0, 7)}, {{278, Long, {100}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valuesOf(read(file(c.dir)).plane), expected);
    }
}

// Damaged and hostile deep-sample files end with a clear error before anything is allocated
// beyond the file and the pixel limit.
TEST(TiffDecode, DamagedDeepFilesFailCleanly)
{
    const QString damaged = QStringLiteral("Damaged file!"), readError = QStringLiteral("Read error!");
    const TiffTag tiles16[] = {{322, Long, {16}}, {323, Long, {16}}};
    TiffDir hugeTile = dir(16, 16, 16, 1, 1, {stored({1}, 2)}, {{322, Long, {1u << 20}}, {323, Long, {1u << 20}}});
    hugeTile.tiled = true;
    // One full tile of 256 samples is present, but a width of 40 needs three.
    TiffDir shortTiles = dir(40, 16, 16, 1, 1, {stored(std::vector<quint64>(256, 1), 2)}, {tiles16[0], tiles16[1]});
    shortTiles.tiled = true;
    // The strip or tile starts 3 bytes before the end of the file, without a byte count to
    // refuse it.
    auto atEnd = [](TiffDir d, quint32 offset) {
        const unsigned tag = d.tiled ? 324 : 273;
        d.tiled = false;
        d.tags.push_back({tag, Long, {offset}});
        d.tags.push_back({tag + 1, Long, {0}});
        return file(d);
    };
    // The needed amounts are all far above the 3 bytes that remain: 16 bytes for the 16-bit strip,
    // 12 for the 12-bit one, 64 for the 64-bit one and 1024 for the float tile.
    auto cut = [&](const TiffDir& d) { return atEnd(d, quint32(atEnd(d, 0).size() - 3)); };
    TiffDir floatTile = dir(16, 16, 32, 1, 1, {}, {tiles16[0], tiles16[1], kFloatFormat});
    floatTile.tiled = true;
    // The wide 64-bit case asks for 1000000 * 4 * 8 bytes, or 32 MB, for a single row while its
    // strip holds 8 bytes. Its pixel count is within the limit, unlike that of the 100000 x 100000
    // case, so it has to be refused by comparing the rows with the data.
    struct Case
    {
        const char* name;
        QByteArray file;
        QString error;
    } cases[] = {
        {"cut 16-bit strip", cut(dir(4, 2, 16, 1, 1, {})), readError},
        {"cut 12-bit strip", cut(dir(4, 2, 12, 1, 1, {})), readError},
        {"cut 64-bit strip", cut(dir(4, 2, 64, 1, 1, {})), readError},
        {"cut float tile", cut(floatTile), readError},
        {"separate 16-bit planes with one strip", file(dir(2, 1, 16, 3, 2, {stored({1, 2}, 2)}, {{284, Short, {2}}})), damaged},
        {"tile table shorter than the grid", file(shortTiles), damaged},
        {"absurd tile size", file(hugeTile), damaged},
        {"64-bit rows far beyond a tiny file", file(dir(1000000, 4, 64, 4, 2, {stored({1}, 8)}, {{338, Short, {2}}})), damaged},
        {"64-bit image beyond the pixel limit", file(dir(100000, 100000, 64, 1, 1, {stored({1}, 8)})),
         "Image size is not supported!"},
        {"fewer 16-bit samples than RGB needs", file(dir(1, 1, 16, 2, 2, {stored({1, 2}, 2)})), damaged},
        {"float samples beyond the file", file(dir(1, 1, 32, 1, 1, {floats({1})}, {kFloatFormat, {273, Long, {100000}}})),
         readError},
        {"48-bit samples", file(dir(1, 1, 48, 1, 1, {stored({1}, 6)})), "Unsupported bit depth!"},
        {"ICC Lab", file(dir(1, 1, 16, 3, 9, {stored({1, 2, 3}, 2)})), "Unsupported color space!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.file), c.error);
    }
    // The colour space is refused before the bit depth.
    {
        QByteArray data = file(dir(1, 1, 48, 1, 1, {stored({1}, 6)}));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct tiff(&buffer);
        ASSERT_TRUE(tiff.ReadMetaData(PContainerNode()));
        // The field is changed after the directory was read, so the file carries two reasons for
        // refusal. Its 48-bit samples alone give the bit-depth text, as in the table above, so
        // getting the colour-space text proves which check runs first.
        tiff.photometric = 7;
        PixelPlane plane;
        try {
            tiff.ReadScaledImage(plane, 1, nullptr);
            // Without this line a read that throws nothing would leave the block quietly and the
            // test would pass.
            ADD_FAILURE() << "photometric 7 decoded";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Text(), "Unsupported color space!");
        }
    }
    // SamplesPerPixel 0 never reaches the walk.
    EXPECT_FALSE(errorOf(file(dir(1, 1, 16, 0, 1, {stored({1}, 2)}))).isEmpty());
    // A colour map of two entries: the indices beyond it are black.
    EXPECT_EQ(valuesOf(read(file(dir(3, 1, 16, 1, 3, {stored({0, 1, 9}, 2)}, {{320, Short, {1, 2, 3, 4, 5, 6}}}))).plane),
              (std::vector<float>{1, 3, 5, 65535, 2, 4, 6, 65535, 0, 0, 0, 65535}));
}

// 16-bit and float planes are turned by the orientation like 8-bit ones.
TEST(TiffDecode, DeepPlanesAreTurnedByTheOrientation)
{
    const TiffTag turn{274, Short, {6}};
    // This read goes through the road with a preview, and the float one below through the scaled
    // road, so turning is checked in both.
    const Read words = read(file(dir(3, 2, 16, 1, 1, {stored({1, 2, 3, 4, 5, 6}, 2)}, {turn})), 512);
    EXPECT_EQ(valuesOf(words.plane), (std::vector<float>{4, 65535, 1, 65535, 5, 65535, 2, 65535, 6, 65535, 3, 65535}));
    EXPECT_EQ(valuesOf(words.preview), valuesOf(words.plane));
    const Read reals = read(file(dir(3, 2, 32, 1, 1, {floats({.1f, .2f, .3f, .4f, .5f, .6f})}, {turn, kFloatFormat})));
    EXPECT_EQ(valuesOf(reals.plane), (std::vector<float>{.4f, 1, .1f, 1, .5f, 1, .2f, 1, .6f, 1, .3f, 1}));
}



// One sample kind of the road tests: its bits, SampleFormat and the stored value of sample c of
// pixel (x, y). Floats run through out-of-range, signed and not-a-number patterns.
struct SampleKind
{
    const char* name;
    unsigned bits;
    bool real;
    quint64 value(unsigned x, unsigned y, unsigned c) const
    {
        // The result lies in 0 to 250. Column, row and channel have different multipliers, so a
        // sample taken from a neighbouring pixel, row or channel has another value.
        const unsigned i = (y * 131u + x * 7u + c * 29u) % 251u;
        if (bits == 8)
            return i;
        if (bits == 16)
            return (i * 263u + x * 3u) & 0xFFFFu;
        // The bit patterns are NaN, minus and plus infinity, -0, -1, 2, 1, the float just above 1
        // and the smallest positive one. They stand at the indices 0 to 8 and so recur throughout
        // the image.
        static const quint32 specials[] = {0x7FC00000u, 0xFF800000u, 0x7F800000u, 0x80000000u, 0xBF800000u,
                                           0x40000000u, 0x3F800000u, 0x3F800001u, 0x00000001u};
        if (i < std::size(specials))
            return specials[i];
        // This runs up to 250 / 200 = 1.25, so values above 1 are also mixed in with the ordinary
        // ones.
        return bitsOf(float(i) / 200.0f);
    }
};

// The image's stored samples, in the layout of a directory: strips of `rowsPerStrip` rows, one
// set per plane when `planar`, or tiles of `tile` pixels (padding zero), `order` as written.
std::vector<QByteArray> chunksOf(const SampleKind& k, unsigned w, unsigned h, unsigned spp, unsigned rowsPerStrip,
                                 bool planar, unsigned tile, bool bigEndian)
{
    const int size = int(k.bits / 8);
    std::vector<QByteArray> chunks;
    auto sample = [&](QByteArray& out, unsigned x, unsigned y, unsigned c) {
        out += stored({x < w && y < h ? k.value(x, y, c) : 0}, size, bigEndian);
    };
    // A non-zero `tile` decides the layout, and `rowsPerStrip` and `planar` are then not looked
    // at. For strips `rowsPerStrip` must not be 0, because the row loop below advances by it.
    if (tile) {
        for (unsigned ty = 0; ty < h; ty += tile)
            for (unsigned tx = 0; tx < w; tx += tile) {
                QByteArray t;
                for (unsigned y = ty; y < ty + tile; ++y)
                    for (unsigned x = tx; x < tx + tile; ++x)
                        for (unsigned c = 0; c < spp; ++c)
                            sample(t, x, y, c);
                chunks.push_back(t);
            }
        return chunks;
    }
    // For separate planes all strips of one channel come before the first strip of the next.
    // Interleaved data passes through this loop once, with the channels inside the pixel loop.
    for (unsigned plane = 0; plane < (planar ? spp : 1); ++plane)
        for (unsigned y0 = 0; y0 < h; y0 += rowsPerStrip) {
            QByteArray s;
            // The last strip ends with the image and is not padded, unlike a tile.
            for (unsigned y = y0; y < std::min(h, y0 + rowsPerStrip); ++y)
                for (unsigned x = 0; x < w; ++x)
                    for (unsigned c = planar ? plane : 0; c < (planar ? plane + 1 : spp); ++c)
                        sample(s, x, y, c);
            chunks.push_back(s);
        }
    return chunks;
}

// The samples are kept as raw bytes so that two reads can be compared bit for bit, without a
// conversion that might even out a difference.
struct RoadRead
{
    std::vector<unsigned char> bytes; // every channel in the plane's own sample type
    bool complete = false;
};

RoadRead readRoad(const QByteArray& file, unsigned factor)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // `read` cannot be used here, because the reader has to be still alive after the decoding for
    // its `chunksComplete` to be asked.
    TiffFileStruct tiff(&buffer);
    PContainerNode root;
    EXPECT_TRUE(tiff.ReadMetaData(root));
    PixelPlane plane;
    tiff.ReadScaledImage(plane, factor, nullptr);
    const PixelFormat format(plane.channelSet(FilterAll), plane.channelType(Red));
    RoadRead r;
    r.bytes.resize(std::size_t(plane.width()) * std::size_t(plane.height()) * std::size_t(format.pixelSize));
    // The rows are written without gaps, `width * pixelSize` bytes apart, so pixel (x, y) starts
    // at (y * width + x) * pixelSize. The comparisons in the tests below index by this.
    getData(plane, Nurvo::Detail::RectT<int>(plane.size()), r.bytes.data(), unsigned(plane.width() * format.pixelSize),
            format);
    r.complete = tiff.chunksComplete;
    return r;
}


// Strip rows of all channels without a predictor are decoded straight into the rows the plane is
// filled from; the plane equals the one the same samples give through the unpacking road of
// tiles and of separate planes, premultiplied alpha and out-of-range floats included, and a
// strip cut short leaves the same rows and the same partial read as a reduced read of it.
TEST(TiffDecode, StraightStripRowsEqualTheUnpackingRoads)
{
    const SampleKind kinds[] = {{"8-bit", 8, false}, {"16-bit", 16, false}, {"float", 32, true}};
    struct Shape
    {
        unsigned w, h, rowsPerStrip;
        bool alpha, bigEndian;
    };
    // Widths 1 and 67, more than two tile rows high, strips that do not divide the height.
    const Shape shapes[] = {{67, 150, 16, false, false}, {1, 130, 7, false, false},
                            {67, 150, 5, true, false}, {67, 70, 9, false, true}};
    for (const SampleKind& k : kinds)
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h)
                         + (s.alpha ? " alpha" : "") + (s.bigEndian ? " MM" : ""));
            const unsigned spp = s.alpha ? 4 : 3;
            std::vector<TiffTag> more = {{278, Long, {s.rowsPerStrip}}};
            if (k.real)
                more.push_back(kFloatFormat);
            // Value 1 marks the colours as multiplied by alpha, so these shapes also take the
            // division that makes them straight.
            if (s.alpha)
                more.push_back({338, Short, {1}});
            // The common tags are copied for each layout and the extra ones put after them. `dir`
            // lets a later tag replace an earlier one with the same number.
            auto make = [&](std::vector<TiffTag> extra, std::vector<QByteArray> chunks, bool tiled) {
                std::vector<TiffTag> tags = more;
                tags.insert(tags.end(), extra.begin(), extra.end());
                TiffDir d = dir(s.w, s.h, k.bits, spp, 2, std::move(chunks), tags);
                d.tiled = tiled;
                return file(d, s.bigEndian);
            };
            const RoadRead straight =
                readRoad(make({}, chunksOf(k, s.w, s.h, spp, s.rowsPerStrip, false, 0, s.bigEndian), false), 1);
            const RoadRead tiles = readRoad(make({{322, Long, {16}}, {323, Long, {16}}},
                                                 chunksOf(k, s.w, s.h, spp, 0, false, 16, s.bigEndian), true),
                                            1);
            const RoadRead planes = readRoad(
                make({{284, Short, {2}}}, chunksOf(k, s.w, s.h, spp, s.rowsPerStrip, true, 0, s.bigEndian), false), 1);
            EXPECT_TRUE(straight.complete);
            // All three files hold the same samples, so any difference comes from the way the rows
            // were unpacked.
            EXPECT_EQ(straight.bytes, tiles.bytes);
            EXPECT_EQ(straight.bytes, planes.bytes);

            // The second strip's byte count cut inside its rows: the straight and the reduced read
            // agree on every pixel they share, and both report the read as partial.
            const std::vector<QByteArray> strips = chunksOf(k, s.w, s.h, spp, s.rowsPerStrip, false, 0, s.bigEndian);
            TiffTag counts{279, Long, {}};
            for (const QByteArray& strip : strips)
                counts.values.push_back(quint32(strip.size()));
            // The other counts are true to their strips. For the 8-bit image of 67 x 150 the
            // second strip has 3216 bytes and is declared as 1609, which is 8 rows of 201 bytes
            // and one byte more, so the cut falls inside a row. This needs an image of at least
            // two strips.
            counts.values[1] = counts.values[1] / 2 + 1;
            const QByteArray damaged = make({counts}, strips, false);
            const RoadRead full = readRoad(damaged, 1), half = readRoad(damaged, 2);
            EXPECT_FALSE(full.complete);
            EXPECT_FALSE(half.complete);
            // The plane has an alpha channel even when the file has none, so a pixel is four
            // samples wide for both kinds of shape.
            const std::size_t sample = k.bits / 8, pixel = 4 * sample; // three colours and alpha
            const unsigned hw = (s.w + 1) / 2, hh = (s.h + 1) / 2;
            ASSERT_EQ(half.bytes.size(), std::size_t(hw) * hh * pixel);
            for (unsigned y = 0; y < hh; ++y)
                for (unsigned x = 0; x < hw; ++x)
                    ASSERT_EQ(0, std::memcmp(&half.bytes[(std::size_t(y) * hw + x) * pixel],
                                             &full.bytes[(std::size_t(2 * y) * s.w + 2 * x) * pixel], pixel))
                        << x << "," << y;
        }
}


// Cancels once `rows` strip rows are done.
class CancelAfterRows : public ProgressData
{
public:
    explicit CancelAfterRows(int rows) : rows_(rows) {}
    // The base class still counts the step first. The cancel is set from within the call that
    // reaches the limit, and again on later calls, so the reader meets it at its next look at the
    // flag.
    void addDone() override
    {
        ProgressData::addDone();
        if (++seen_ >= rows_)
            cancel();
    }

private:
    int rows_;
    int seen_ = 0;
};


// A cancel inside a tile row of a strip read leaves the plane as far as its whole tile rows: the
// rows of the one it stopped in are zero, not what was read of it nor bytes never written.
TEST(TiffDecode, CancelInsideATileRowLeavesItZero)
{
    const SampleKind k{"16-bit", 16, false};
    const unsigned w = 130, h = 150, spp = 3;
    // The strips are 8 rows high and the plane's tile rows 64, so 150 rows make tile rows of 64,
    // 64 and 22, and a stop inside the second one falls between whole strips' worth of finished
    // rows.
    const QByteArray tiff = file(dir(w, h, 16, spp, 2, chunksOf(k, w, h, spp, 8, false, 0, false), {{278, Long, {8}}}));
    const RoadRead whole = readRoad(tiff, 1);
    // The cancel is seen after the row that follows the stop's count: rows 0 to 70, 0 to 126.
    for (const int stop : {70, 126}) {
        SCOPED_TRACE(stop);
        QByteArray data = tiff;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct reader(&buffer);
        PContainerNode root;
        ASSERT_TRUE(reader.ReadMetaData(root));
        // The plane is declared outside the throwing call, so what the interrupted read left in it
        // can be examined afterwards.
        PixelPlane plane;
        CancelAfterRows progress(stop);
        EXPECT_THROW(reader.ReadScaledImage(plane, 1, &progress), FileFormatError);
        // The plane already has its full size when the cancel is thrown. This is asserted because
        // the copy below fills a buffer computed from w and h.
        ASSERT_EQ(plane.width(), int(w));
        const PixelFormat format(plane.channelSet(FilterAll), TypeU16);
        std::vector<unsigned char> got(std::size_t(w) * h * std::size_t(format.pixelSize));
        getData(plane, Nurvo::Detail::RectT<int>(plane.size()), got.data(), unsigned(w * format.pixelSize), format);
        // The first tile row holds the image's colours (the alpha is filled after a finished walk
        // only); the rest is zero.
        const std::size_t pixel = std::size_t(format.pixelSize), colours = 3 * sizeof(unsigned short);
        // Only the 6 colour bytes of each pixel are compared over the first 64 rows, since alpha
        // differs between the finished and the interrupted read.
        for (std::size_t p = 0; p < std::size_t(w) * 64; ++p)
            ASSERT_EQ(0, std::memcmp(&got[p * pixel], &whole.bytes[p * pixel], colours)) << p;
        // From row 64 on all bytes are examined, alpha included, down to the end of the image, so
        // the third tile row, which was never begun, is covered as well.
        EXPECT_TRUE(std::all_of(got.begin() + std::ptrdiff_t(std::size_t(w) * 64 * pixel), got.end(),
                                [](unsigned char b) { return b == 0; }));
    }
}

}  // namespace TiffDecodeTestFile
} // namespace
