// The strip and tile walk over hand-made files: sample scaling, palettes, min-is-white, Lab,
// differencing, alpha, separate planes, tiles, the preview and reduced reads, and damaged or
// hostile layouts refused before decoding.

#include "fileformat/tiff/TiffDecode_p.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include "datastorage/pixel/ProgressData.h"
#include "tests/fileformat/tiff/TiffReadTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {

using Bytes = std::vector<unsigned char>;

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
    TiffDir d;
    d.tags = {{256, Long, {width}}, {257, Long, {height}}, {258, Short, std::vector<quint32>(samples, bits)},
              {262, Short, {photometric}}, {277, Short, {samples}}};
    for (const TiffTag& t : more) {
        auto same = std::find_if(d.tags.begin(), d.tags.end(), [&](const TiffTag& x) { return x.tag == t.tag; });
        if (same != d.tags.end())
            *same = t;
        else
            d.tags.push_back(t);
    }
    d.chunks = std::move(chunks);
    return d;
}

struct Read
{
    PixelPlane plane;
    PixelPlane preview;
};

// Reads the main directory at full size (and the preview for `limit` when it is not 0).
Read read(const QByteArray& file, unsigned limit = 0, unsigned factor = 1, ProgressData* progress = nullptr)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&buffer);
    PContainerNode root;
    if (!tiff.ReadMetaData(root))
        throw FileFormatError("no main directory");
    Read r;
    if (limit)
        tiff.ReadImage(r.plane, r.preview, limit, progress);
    else
        tiff.ReadScaledImage(r.plane, factor, progress);
    return r;
}

QString errorOf(const QByteArray& file, ProgressData* progress = nullptr)
{
    try {
        read(file, 0, 1, progress);
    } catch (const FileFormatError& e) {
        return e.Text();
    }
    return QString();
}

QByteArray file(const TiffDir& d, bool bigEndian = false)
{
    return TiffFileMaker(bigEndian).Make({d});
}

QByteArray deflate(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()));
    out.resize(int(size));
    return out;
}

// Colour map tag of 2^bits entries, entry i = (r[i], g[i], b[i]); the rest zero.
TiffTag colorMap(unsigned bits, std::vector<std::array<quint32, 3>> entries)
{
    const unsigned n = 1u << bits;
    TiffTag t{320, Short, std::vector<quint32>(3 * n, 0)};
    for (unsigned i = 0; i < entries.size(); ++i)
        for (unsigned c = 0; c < 3; ++c)
            t.values[c * n + i] = entries[i][c];
    return t;
}

TEST(TiffDecode, SamplesBecomeThePlanesPixels)
{
    const TiffTag predictor{317, Short, {2}};
    const TiffTag alphaAssociated{338, Short, {1}}, alphaUnassociated{338, Short, {2}};
    const TiffTag planar{284, Short, {2}};
    const TiffTag map4 = colorMap(4, {{0, 0, 0}, {0, 0, 0}, {0x1234, 0xFFFF, 0x00FF}, {0x8000, 0x4000, 0x2000}});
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
        for (bool bigEndian : {false, true}) {
            const Read r = read(file(c.dir, bigEndian));
            EXPECT_EQ(PlaneBytes(r.plane), c.expected);
        }
    }
}

// A 20 x 20 grey ramp in 16 x 16 tiles: four tiles, three of them reaching past the image.
TEST(TiffDecode, TilesAreClippedAndDifferencingIsUndoneInThem)
{
    const unsigned W = 20, H = 20, T = 16;
    for (bool differencing : {false, true}) {
        SCOPED_TRACE(differencing ? "predictor 2" : "no predictor");
        TiffDir d = dir(W, H, 8, 1, 1, {}, {{322, Long, {T}}, {323, Long, {T}}});
        d.tiled = true;
        if (differencing)
            d.tags.push_back({317, Short, {2}});
        for (unsigned ty = 0; ty < H; ty += T)
            for (unsigned tx = 0; tx < W; tx += T) {
                QByteArray tile(int(T * T), '\0');
                for (unsigned y = 0; y < T; ++y)
                    for (unsigned x = 0; x < T; ++x) {
                        const unsigned v = ((tx + x) * 7 + (ty + y) * 3) & 0xFF;
                        const unsigned left = x ? (((tx + x - 1) * 7 + (ty + y) * 3) & 0xFF) : 0;
                        tile[int(y * T + x)] = char(differencing ? (v - left) & 0xFF : v);
                    }
                d.chunks.push_back(tile);
            }
        const Bytes got = PlaneBytes(read(file(d)).plane);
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
    QByteArray tile(16 * 16 * 2, '\0');
    tile[1] = char(40);
    tile[3] = char(80);
    d.chunks = {tile};
    EXPECT_EQ(PlaneBytes(read(file(d)).plane), (Bytes{255, 0, 0, 40, 255, 0, 0, 80, 255, 0, 0, 0, 255, 0, 0, 0}));
}

// An image whose pixel (x, y) is x + 3y, in strips and in tiles.
QByteArray rampFile(unsigned W, unsigned H, bool tiled)
{
    auto v = [](unsigned x, unsigned y) { return char((x + 3 * y) & 0xFF); };
    if (!tiled) {
        QByteArray raw;
        for (unsigned y = 0; y < H; ++y)
            for (unsigned x = 0; x < W; ++x)
                raw.append(v(x, y));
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
    Bytes out;
    for (unsigned y = 0; y < H; y += f)
        for (unsigned x = 0; x < W; x += f) {
            out.push_back(full[(y * W + x) * 2]);
            out.push_back(full[(y * W + x) * 2 + 1]);
        }
    return out;
}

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
        const Read r = read(f, c.limit);
        ASSERT_EQ(r.plane.width(), int(c.W));
        const Bytes full = PlaneBytes(r.plane);
        EXPECT_EQ(r.preview.width(), int((c.W + c.factor - 1) / c.factor));
        EXPECT_EQ(PlaneBytes(r.preview), sampled(full, c.W, c.H, c.factor));
        for (unsigned f2 : {2u, 3u}) {
            const Read reduced = read(f, 0, f2);
            EXPECT_EQ(PlaneBytes(reduced.plane), sampled(full, c.W, c.H, f2)) << "factor " << f2;
        }
    }
    EXPECT_EQ(TiffPreviewFactor(5000, 3000, 512), 8u);
    EXPECT_EQ(TiffPreviewFactor(2000, 1000, 512), 2u);
    EXPECT_EQ(TiffPreviewFactor(1023, 1023, 512), 1u);
}

TEST(TiffDecode, BadLayoutsAreRefusedBeforeDecoding)
{
    const QString damaged = "Damaged file!", readError = "Read error!";
    TiffDir shortTable = dir(1, 4, 8, 1, 1, {bytes({1}), bytes({2})}, {{278, Long, {1}}});
    TiffDir zeroTile = dir(4, 4, 8, 1, 1, {QByteArray(16, '\0')}, {{322, Long, {0}}, {323, Long, {16}}});
    zeroTile.tiled = true;
    TiffDir shortTiles = dir(40, 4, 8, 1, 1, {QByteArray(256, '\0')}, {{322, Long, {16}}, {323, Long, {16}}});
    shortTiles.tiled = true;
    TiffDir hugeTile = dir(4, 4, 8, 1, 1, {QByteArray(16, '\0')}, {{322, Long, {1u << 20}}, {323, Long, {1u << 20}}});
    hugeTile.tiled = true;
    // The strip starts 3 bytes before the end of the file, without a byte count to refuse it.
    auto endStrip = [](quint32 offset) { return file(dir(4, 2, 8, 1, 1, {}, {{273, Long, {offset}}, {279, Long, {0}}})); };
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
        EXPECT_EQ(errorOf(c.file), c.error);
    }
}

TEST(TiffDecode, BothPlanesAreTurnedByTheOrientation)
{
    // 3 x 2, turned by 6 (90 degrees clockwise): the first column read upwards becomes the first row.
    const Read r = read(file(dir(3, 2, 8, 1, 1, {bytes({1, 2, 3, 4, 5, 6})}, {{274, Short, {6}}})), 512);
    EXPECT_EQ(r.plane.width(), 2);
    EXPECT_EQ(PlaneBytes(r.plane), (Bytes{4, 255, 1, 255, 5, 255, 2, 255, 6, 255, 3, 255}));
    EXPECT_EQ(PlaneBytes(r.preview), PlaneBytes(r.plane));
}

TEST(TiffDecode, CancelStopsTheWalk)
{
    ProgressData progress;
    progress.cancel();
    EXPECT_EQ(errorOf(rampFile(32, 32, false), &progress), "Canceled by user");
}

} // namespace
