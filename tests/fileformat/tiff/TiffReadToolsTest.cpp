// TIFF files made by independent tools decode to libtiff's samples: sources written by PIL and
// ImageMagick, turned by tiffcp into every compression, byte order and layout, are loaded
// through the format manager and compared with a small model applied to `tiffcp -c none` of the same file (its
// palette, min-is-white, Lab and alpha rules), and RGB and grey files also with tiff2rgba.

#include "fileformat/tiff/TiffFileStruct.h"

#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/jpeg/JpegTestSupport.h"
#include "tests/fileformat/tiff/TiffReadTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {
namespace TiffReadToolsTestFile {

using Bytes = std::vector<unsigned char>;

bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// An uncompressed, chunky TIFF (as tiffcp -c none -p contig and tiff2rgba -c none write it):
// the first directory's layout and its strips joined.
struct Raw
{
    unsigned width = 0, height = 0, bits = 1, samples = 1, photometric = 0;
    std::vector<unsigned> extra, colorMap;
    QByteArray data;
    std::vector<QByteArray> strips; // as stored, before they are joined into `data`
};

Raw parseRaw(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const bool be = b.startsWith("MM");
    auto u = [&](qint64 at, int n) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v |= quint32(quint8(b[int(at + (be ? n - 1 - i : i))])) << (8 * i);
        return v;
    };
    Raw r;
    std::vector<unsigned> offsets, counts;
    const quint32 ifd = u(4, 4);
    for (unsigned e = 0, n = u(ifd, 2); e < n; ++e) {
        const qint64 at = ifd + 2 + 12 * e;
        const unsigned tag = u(at, 2), type = u(at + 2, 2), count = u(at + 4, 4);
        const int size = type == 3 ? 2 : 4;
        const qint64 values = qint64(size) * count <= 4 ? at + 8 : u(at + 8, 4);
        std::vector<unsigned> v;
        for (unsigned i = 0; i < count && (type == 3 || type == 4); ++i)
            v.push_back(u(values + qint64(size) * i, size));
        if (v.empty())
            continue;
        switch (tag) {
        case 256: r.width = v[0]; break;
        case 257: r.height = v[0]; break;
        case 258: r.bits = v[0]; break;
        case 262: r.photometric = v[0]; break;
        case 277: r.samples = v[0]; break;
        case 273: offsets = v; break;
        case 279: counts = v; break;
        case 320: r.colorMap = v; break;
        case 338: r.extra = v; break;
        default: break;
        }
    }
    for (std::size_t i = 0; i < offsets.size() && i < counts.size(); ++i) {
        r.strips.push_back(b.mid(int(offsets[i]), int(counts[i])));
        r.data += r.strips.back();
    }
    return r;
}

// The plane our rules make of libtiff's samples: colours then alpha, 8 bits each.
Bytes model(const Raw& r, unsigned colours)
{
    const unsigned rowBytes = (r.width * r.samples * r.bits + 7) / 8;
    const unsigned max = (1u << r.bits) - 1;
    const bool alpha = !r.extra.empty();
    auto sample = [&](unsigned y, unsigned i) {
        const unsigned bit = i * r.bits;
        unsigned v = 0;
        for (unsigned k = 0; k < r.bits; ++k)
            v = (v << 1) | ((quint8(r.data[int(y * rowBytes + (bit + k) / 8)]) >> (7 - (bit + k) % 8)) & 1);
        return v;
    };
    Bytes out;
    for (unsigned y = 0; y < r.height; ++y)
        for (unsigned x = 0; x < r.width; ++x) {
            unsigned px[5] = {0, 0, 0, 0, 255};
            const unsigned base = x * r.samples;
            if (r.photometric == 3) {
                const unsigned n = unsigned(r.colorMap.size() / 3), index = sample(y, base);
                for (unsigned c = 0; c < 3; ++c)
                    px[c] = index < n ? r.colorMap[c * n + index] >> 8 : 0;
            } else {
                for (unsigned c = 0; c < colours; ++c)
                    px[c] = sample(y, base + c) * 255 / max;
                if (r.photometric == 0)
                    px[0] = 255 - px[0];
                if (r.photometric == 8)
                    px[1] ^= 0x80, px[2] ^= 0x80;
            }
            if (alpha) {
                px[4] = sample(y, base + (r.photometric == 3 ? 1 : colours)) * 255 / max;
                if (r.extra[0] == 1)
                    for (unsigned c = 0; c < colours; ++c)
                        px[c] = px[4] ? std::min(255u, (px[c] * 255 + px[4] / 2) / px[4]) : 0;
            }
            for (unsigned c = 0; c < colours; ++c)
                out.push_back((unsigned char)px[c]);
            out.push_back((unsigned char)px[4]);
        }
    return out;
}

struct Decoded
{
    PixelPlane plane;
    PixelPlane preview;
};

std::unique_ptr<Decoded> decode(const QString& path, unsigned limit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    TiffFileStruct tiff(&f);
    PContainerNode root;
    if (!tiff.ReadMetaData(root))
        return nullptr;
    auto d = std::make_unique<Decoded>();
    tiff.ReadImage(d->plane, d->preview, limit, nullptr);
    return d;
}

class TiffReadTools : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        const QString d = dir_->path() + "/";
        // 67 x 45: not a multiple of the tile size or of the strip heights below.
        const char* script = R"(
import sys
from PIL import Image
import numpy as np
d = sys.argv[1]
a = np.zeros((45, 67, 4), np.uint8)
for y in range(45):
    for x in range(67):
        a[y, x] = ((x * 7 + y * 3) % 256, (x * x + y) % 256, (x // 9 * 37 + y * 11) % 256, (x * 4 + y) % 256)
rgb = Image.fromarray(a[:, :, :3].copy())
rgb.save(d + 'rgb.tif')
Image.fromarray(a).save(d + 'rgba.tif')
rgb.convert('L').save(d + 'gray.tif')
rgb.convert('L').point(lambda v: 255 if v > 100 else 0).convert('1').save(d + 'bilevel.tif')
rgb.convert('CMYK').save(d + 'cmyk.tif')
rgb.convert('LAB').save(d + 'lab.tif')
rgb.convert('P', palette=Image.ADAPTIVE, colors=200).save(d + 'pal8.tif')
# Smooth colours for the lossy codings, whose chroma upsampling is left to each decoder.
s = np.zeros((45, 67, 3), np.uint8)
for y in range(45):
    for x in range(67):
        s[y, x] = (x * 3, y * 5, (x + y) * 2)
Image.fromarray(s).save(d + 'smooth.tif')
Image.fromarray(s).convert('L').save(d + 'smooth-gray.tif')
# Whole tiles only: what an encoder pads edge tiles with reaches the edge pixels through each
# decoder's own chroma upsampling.
Image.fromarray(s[:32, :64].copy()).save(d + 'smooth64.tif')
# A colour scene with hard edges of a size that is no multiple of the 16-pixel MCU.
p = np.zeros((61, 83, 3), np.uint8)
for y in range(61):
    for x in range(83):
        r = 128 + 100 * np.sin(x / 6.0) * np.cos(y / 9.0)
        g = 128 + 90 * np.cos(x / 11.0 + y / 7.0)
        b = (x * 3 + y * 2) % 256 if x < 60 else 255 - y * 4
        if (x - 40) ** 2 + (y - 30) ** 2 < 15 ** 2:
            r, g, b = 230, 40, 60
        p[y, x] = np.clip((r, g, b), 0, 255)
Image.fromarray(p).save(d + 'scene.tif')
)";
        ASSERT_TRUE(run("/usr/bin/python3", {"-c", script, d}));
        const std::vector<QStringList> magick = {
            {d + "rgb.tif", "-colors", "16", "-type", "Palette", "-depth", "4", d + "pal4.tif"},
            {d + "gray.tif", "-depth", "4", d + "gray4.tif"},
            {d + "gray.tif", "-depth", "2", d + "gray2.tif"},
            {d + "gray.tif", "-define", "quantum:polarity=min-is-white", d + "miw8.tif"},
            {d + "bilevel.tif", "-define", "quantum:polarity=min-is-white", d + "miw1.tif"},
            {d + "rgba.tif", "-define", "tiff:alpha=associated", d + "assoc.tif"},
            {d + "smooth.tif", "-compress", "JPEG", "-quality", "95", d + "magick-jpeg.tif"},
        };
        for (const QStringList& args : magick)
            ASSERT_TRUE(run("/usr/bin/convert", args));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    static QString path(const QString& name) { return dir_->path() + "/" + name; }
    static QTemporaryDir* dir_;
};

QTemporaryDir* TiffReadTools::dir_ = nullptr;

struct Source
{
    const char* file;
    unsigned colours; // colour channels of the plane
    bool grayOrRgb;   // also compared with tiff2rgba
    bool eightBit;    // predictor and JPEG apply
    bool bilevel;     // fax codings apply
};

TEST_F(TiffReadTools, EveryCompressionAndLayoutGivesLibtiffsSamples)
{
    const Source sources[] = {
        {"rgb.tif", 3, true, true, false},     {"rgba.tif", 3, false, true, false},  {"assoc.tif", 3, false, true, false},
        {"gray.tif", 1, true, true, false},    {"gray4.tif", 1, true, false, false}, {"gray2.tif", 1, true, false, false},
        {"bilevel.tif", 1, true, false, true}, {"miw1.tif", 1, true, false, true},   {"miw8.tif", 1, true, true, false},
        {"cmyk.tif", 4, false, true, false},   {"lab.tif", 3, false, true, false},   {"pal8.tif", 3, true, true, false},
        {"pal4.tif", 3, true, false, false},
    };
    struct Variant
    {
        const char* name;
        QStringList args;
        bool eightBitOnly;
        bool bilevelOnly;
    };
    const std::vector<Variant> variants = {
        {"none", {"-c", "none"}, false, false},
        {"lzw", {"-c", "lzw"}, false, false},
        {"lzw-pred", {"-c", "lzw:2"}, true, false},
        {"zip", {"-c", "zip"}, false, false},
        {"zip-pred", {"-c", "zip:2"}, true, false},
        {"packbits", {"-c", "packbits"}, false, false},
        {"rows1", {"-r", "1", "-c", "lzw"}, false, false},
        {"rows7-short-last", {"-r", "7"}, false, false},
        {"big-endian", {"-B", "-c", "zip"}, false, false},
        {"planar", {"-p", "separate", "-c", "lzw"}, true, false},
        {"tiles", {"-t", "-w", "16", "-l", "16", "-c", "zip"}, false, false},
        {"tiles-pred", {"-t", "-w", "16", "-l", "16", "-c", "lzw:2"}, true, false},
        {"tiles-planar-big-endian", {"-B", "-t", "-w", "32", "-l", "16", "-p", "separate"}, true, false},
        {"g3", {"-c", "g3"}, false, true},
        {"g3-2d", {"-c", "g3:2d"}, false, true},
        {"g4", {"-c", "g4"}, false, true},
    };
    const FileFormatManager manager(nullptr);
    for (const Source& s : sources) {
        for (const Variant& v : variants) {
            if ((v.eightBitOnly && !s.eightBit) || (v.bilevelOnly && !s.bilevel))
                continue;
            SCOPED_TRACE(std::string(s.file) + " " + v.name);
            const QString file = path(QString(v.name) + "-" + s.file);
            const QString ref = file + ".ref.tif";
            ASSERT_TRUE(run("tiffcp", QStringList(v.args) << path(s.file) << file));
            // In two steps: libtiff cannot join separate planes of a compressed file.
            ASSERT_TRUE(run("tiffcp", {"-c", "none", file, ref + ".plain.tif"}));
            ASSERT_TRUE(run("tiffcp", {"-p", "contig", "-s", "-r", "100000", ref + ".plain.tif", ref}));
            PixelPlane loaded;
            Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta;
            ASSERT_TRUE(manager.LoadPlane(file, loaded, meta, nullptr, nullptr)) << manager.LastError().toStdString();
            const Bytes got = PlaneBytes(loaded);
            EXPECT_EQ(got, model(parseRaw(ref), s.colours));
            // The same walk with the preview beside the image.
            const std::unique_ptr<Decoded> d = decode(file, 20);
            ASSERT_TRUE(d);
            EXPECT_EQ(PlaneBytes(d->plane), got);
            // 67 / 2 reaches the limit 20, 67 / 4 does not: every second pixel of every second row.
            Bytes sampled;
            const unsigned P = s.colours + 1;
            for (unsigned y = 0; y < 45; y += 2)
                for (unsigned x = 0; x < 67; x += 2)
                    sampled.insert(sampled.end(), got.begin() + (y * 67 + x) * P, got.begin() + (y * 67 + x + 1) * P);
            EXPECT_EQ(PlaneBytes(d->preview), sampled);
            if (s.grayOrRgb) {
                const QString rgba = file + ".rgba.tif";
                ASSERT_TRUE(run("tiff2rgba", {"-c", "none", file, rgba}));
                const Raw r = parseRaw(rgba);
                Bytes expected;
                for (int i = 0; i < r.data.size(); i += 4)
                    for (unsigned c = 0; c < s.colours; ++c)
                        expected.push_back(quint8(r.data[i + int(c)])), c + 1 == s.colours ? expected.push_back(255) : void();
                EXPECT_EQ(got, expected) << "tiff2rgba";
            }
        }
    }
}

// Colour maps of 8-bit values, as some writers store them, against tiff2rgba, which scales a
// map by 257 when none of its entries reaches 256 and otherwise takes the high bytes.
TEST_F(TiffReadTools, EightBitColourMapsGiveTiff2rgbasColours)
{
    struct Case
    {
        const char* name;
        unsigned bits;
        bool wide; // one entry of 256 or more makes the whole map 16-bit
    } cases[] = {
        {"8-bit indices", 8, false},
        {"4-bit indices", 4, false},
        {"one wide entry", 8, true},
    };
    const unsigned w = 19, h = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned n = 1u << c.bits;
        TiffTag map{320, Short, std::vector<quint32>(3 * n)};
        for (unsigned i = 0; i < n; ++i) {
            map.values[i] = (i * 37 + 5) % 256;
            map.values[n + i] = 255 - i * 255 / (n - 1);
            map.values[2 * n + i] = (i * 11) % 256;
        }
        if (c.wide)
            map.values[n - 1] = 0xFF00;
        QByteArray strip;
        const unsigned rowBytes = (w * c.bits + 7) / 8;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned b = 0; b < rowBytes; ++b)
                strip.append(char((y * 29 + b * 13) % 256));
        TiffDir d;
        d.tags = {{256, Long, {w}}, {257, Long, {h}}, {258, Short, {c.bits}}, {262, Short, {3}}, {277, Short, {1}}, map};
        d.chunks = {strip};
        const QString file = path(QString("cmap-%1%2.tif").arg(c.bits).arg(c.wide ? "-wide" : ""));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(TiffFileMaker().Make({d}));
        out.close();

        const std::unique_ptr<Decoded> decoded = decode(file, 0);
        ASSERT_TRUE(decoded);
        ASSERT_TRUE(run("tiff2rgba", {"-c", "none", file, file + ".rgba.tif"}));
        const Raw r = parseRaw(file + ".rgba.tif");
        EXPECT_EQ(PlaneBytes(decoded->plane), Bytes(r.data.begin(), r.data.end()));
    }
}

// YCbCr strips in LZW with horizontal differencing: the sums run over the stored data units,
// libtiff's scan lines of a row group (its units cut into V rows) summed per sample position.
// tiffcp refuses to copy subsampled images, so it encodes the same bytes laid out as an RGB
// image of those scan lines, and the strips it writes become the YCbCr file's. Our reading
// must equal our reading of the plain units, and tiff2rgba's within the rounding of its own
// colour conversion.
TEST_F(TiffReadTools, YCbCrDifferencingIsUndoneBeforeTheConversion)
{
    struct Case
    {
        unsigned h, v, width, height, rowsPerStrip;
    } cases[] = {{1, 1, 13, 9, 4}, {2, 1, 11, 7, 3}, {2, 2, 13, 9, 4}, {4, 2, 11, 9, 4}, {4, 4, 13, 9, 4}};
    for (const Case& c : cases) {
        const QString name = QString("ycbcr%1x%2").arg(c.h).arg(c.v);
        SCOPED_TRACE(name.toStdString());
        const unsigned units = (c.width + c.h - 1) / c.h, groups = (c.height + c.v - 1) / c.v;
        const unsigned unitRow = units * (c.h * c.v + 2), groupsPerStrip = c.rowsPerStrip / c.v;
        ASSERT_EQ(unitRow % (3 * c.v), 0u) << "scan lines of whole RGB pixels";
        // Steep luma and chroma steps, so that differences wrap.
        QByteArray data;
        for (unsigned g = 0; g < groups; ++g)
            for (unsigned u = 0; u < units; ++u) {
                for (unsigned j = 0; j < c.v; ++j)
                    for (unsigned k = 0; k < c.h; ++k)
                        data.append(char(((u * c.h + k) * 61 + (g * c.v + j) * 37 + 20) % 256));
                data.append(char((100 + u * 93 + g * 5) % 256));
                data.append(char((150 + u * 171 + g * 3) % 256));
            }
        std::vector<QByteArray> plainStrips;
        for (unsigned g = 0; g < groups; g += groupsPerStrip)
            plainStrips.push_back(data.mid(int(g * unitRow), int(groupsPerStrip * unitRow)));
        auto write = [&](const QString& file, std::vector<QByteArray> strips, std::vector<TiffTag> more) {
            TiffDir d;
            d.tags = {{256, Long, {c.width}}, {257, Long, {c.height}}, {258, Short, {8, 8, 8}}, {262, Short, {6}},
                      {277, Short, {3}}, {278, Long, {c.rowsPerStrip}}, {530, Short, {c.h, c.v}}};
            d.tags.insert(d.tags.end(), more.begin(), more.end());
            d.chunks = std::move(strips);
            QFile out(path(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(TiffFileMaker().Make({d}));
        };
        write(name + ".tif", plainStrips, {});

        TiffDir scanLines;
        const unsigned scanLine = unitRow / c.v;
        scanLines.tags = {{256, Long, {scanLine / 3}}, {257, Long, {groups * c.v}}, {258, Short, {8, 8, 8}},
                          {262, Short, {2}}, {277, Short, {3}}};
        scanLines.chunks = {data};
        QFile lines(path(name + "-lines.tif"));
        ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
        lines.write(TiffFileMaker().Make({scanLines}));
        lines.close();
        ASSERT_TRUE(run("tiffcp", {"-c", "lzw:2", "-r", QString::number(c.rowsPerStrip), path(name + "-lines.tif"),
                                   path(name + "-lines-lzw.tif")}));
        const std::vector<QByteArray> lzwStrips = parseRaw(path(name + "-lines-lzw.tif")).strips;
        ASSERT_EQ(lzwStrips.size(), plainStrips.size());
        write(name + "-lzw.tif", lzwStrips, {{259, Short, {5}}, {317, Short, {2}}});

        const std::unique_ptr<Decoded> plain = decode(path(name + ".tif"), 0);
        const std::unique_ptr<Decoded> predicted = decode(path(name + "-lzw.tif"), 0);
        ASSERT_TRUE(plain && predicted);
        const Bytes got = PlaneBytes(predicted->plane);
        EXPECT_EQ(got, PlaneBytes(plain->plane));
        ASSERT_TRUE(run("tiff2rgba", {"-c", "none", path(name + "-lzw.tif"), path(name + "-lzw.rgba.tif")}));
        const Raw theirs = parseRaw(path(name + "-lzw.rgba.tif"));
        ASSERT_EQ(std::size_t(theirs.data.size()), got.size());
        int worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(int(got[i]) - int(quint8(theirs.data[int(i)]))));
        EXPECT_LE(worst, 2);
    }
}

// JPEG strips, as tiffcp writes them (YCbCr, 2 x 2) and as ImageMagick does (RGB), against
// libtiff's own decoding through tiff2rgba.
TEST_F(TiffReadTools, JpegDecodesCloseToLibtiff)
{
    struct Case
    {
        const char* name;
        QString file;
        unsigned colours;
    } cases[] = {
        {"tiffcp YCbCr", "jpeg-ycbcr.tif", 3},
        {"tiffcp grey", "jpeg-gray.tif", 1},
        {"tiffcp YCbCr tiles", "jpeg-tiles.tif", 3},
        {"ImageMagick RGB", "magick-jpeg.tif", 3},
    };
    ASSERT_TRUE(run("tiffcp", {"-c", "jpeg:90", "-r", "16", path("smooth.tif"), path("jpeg-ycbcr.tif")}));
    ASSERT_TRUE(run("tiffcp", {"-c", "jpeg:90", "-r", "16", path("smooth-gray.tif"), path("jpeg-gray.tif")}));
    ASSERT_TRUE(run("tiffcp", {"-c", "jpeg:90", "-t", "-w", "32", "-l", "32", path("smooth64.tif"), path("jpeg-tiles.tif")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Decoded> d = decode(path(c.file), 20);
        ASSERT_TRUE(d);
        ASSERT_TRUE(run("tiff2rgba", {"-c", "none", path(c.file), path(c.file + ".rgba.tif")}));
        const Raw r = parseRaw(path(c.file + ".rgba.tif"));
        const Bytes got = PlaneBytes(d->plane);
        Bytes ours, theirs;
        for (std::size_t p = 0; p < got.size() / (c.colours + 1); ++p)
            for (unsigned k = 0; k < c.colours; ++k) {
                ours.push_back(got[p * (c.colours + 1) + k]);
                theirs.push_back(quint8(r.data[int(p * 4 + k)]));
            }
        ASSERT_EQ(ours.size(), theirs.size());
        EXPECT_GT(psnr(ours, theirs), 40.0);
    }
}

// The largest difference between a decoded plane (colours and alpha) and interleaved RGB
// samples, and where it is.
struct Worst
{
    int diff = 0;
    unsigned x = 0, y = 0;
};

Worst worstDifference(const Bytes& plane, const Bytes& rgb, unsigned width, unsigned height)
{
    Worst w;
    const std::size_t pixels = std::size_t(width) * height;
    EXPECT_EQ(plane.size(), pixels * 4);
    EXPECT_EQ(rgb.size(), pixels * 3);
    for (std::size_t p = 0; p < pixels && p * 4 < plane.size() && p * 3 < rgb.size(); ++p)
        for (unsigned k = 0; k < 3; ++k) {
            const int diff = std::abs(int(plane[p * 4 + k]) - int(rgb[p * 3 + k]));
            if (diff > w.diff)
                w = {diff, unsigned(p % width), unsigned(p / width)};
        }
    return w;
}

// A whole JPEG file as the one strip of a YCbCr TIFF. TIFF allows no vertical subsampling
// beyond the horizontal; the frame's own factors are what the strip holds in any case.
QByteArray jpegInTiff(const QByteArray& jpeg, unsigned width, unsigned height, unsigned h, unsigned v)
{
    TiffDir d;
    d.tags = {{256, Long, {width}}, {257, Long, {height}}, {258, Short, {8, 8, 8}}, {259, Short, {7}},
              {262, Short, {6}},    {277, Short, {3}},     {278, Long, {height}},   {284, Short, {1}}};
    if (v <= h)
        d.tags.push_back({530, Short, {h, v}});
    d.chunks = {jpeg};
    return TiffFileMaker().Make({d});
}

// Subsampled JPEG of sizes that are no multiple of the MCU decodes as libjpeg decodes the same
// stream: chroma interpolated by its triangle filter (only repeated where a component is two
// samples wide or less), the edge samples repeated past the frame's last real row and column,
// and rounded as it rounds. With libjpeg's float inverse transform the samples are the same;
// its default integer transform is off by a level in some samples, which the colour conversion
// makes up to three (1.772 times a level in blue, plus the luma's).
TEST_F(TiffReadTools, JpegSubsampledChromaAsLibjpeg)
{
    struct Case
    {
        const char* sampling;
        unsigned h, v;
        QString crop; // of the 83 x 61 scene
    } cases[] = {
        {"2x2", 2, 2, "83x61+0+0"}, {"2x1", 2, 1, "83x61+0+0"}, {"1x2", 1, 2, "83x61+0+0"},
        {"2x2", 2, 2, "5x19+2+30"}, {"2x2", 2, 2, "4x9+5+3"}, {"2x1", 2, 1, "3x7+14+40"},
    };
    const FileFormatManager manager(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sampling) + " " + c.crop.toStdString());
        const QString source = path("crop.ppm"), jpeg = path("crop.jpg"), tiff = path("crop.tif");
        ASSERT_TRUE(run("/usr/bin/convert", {path("scene.tif"), "-crop", c.crop, "+repage", source}));
        ASSERT_TRUE(run("cjpeg", {"-quality", "90", "-sample", c.sampling, "-outfile", jpeg, source}));
        QFile in(jpeg);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QStringList size = c.crop.section('+', 0, 0).split('x');
        const unsigned width = size[0].toUInt(), height = size[1].toUInt();
        QFile out(tiff);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jpegInTiff(in.readAll(), width, height, c.h, c.v));
        out.close();
        PixelPlane loaded;
        Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta;
        ASSERT_TRUE(manager.LoadPlane(tiff, loaded, meta, nullptr, nullptr)) << manager.LastError().toStdString();
        const Bytes ours = PlaneBytes(loaded);
        struct Reference
        {
            QStringList args;
            int tolerance;
        } references[] = {{{"-dct", "float"}, 0}, {{}, 3}};
        for (const Reference& r : references) {
            SCOPED_TRACE(("djpeg " + r.args.join(' ')).toStdString());
            QByteArray decoded;
            ASSERT_TRUE(run("djpeg", QStringList(r.args) << "-ppm" << jpeg, &decoded));
            const Worst w = worstDifference(ours, Jpeg::parsePnm(decoded).pixels, width, height);
            EXPECT_LE(w.diff, r.tolerance) << "at " << w.x << ", " << w.y;
        }
    }
}

// A grey JPEG whose one component declares sampling factors above 1 x 1: a scan of one
// component is coded one block a unit whatever its factors say, as libjpeg reads it; it was
// read as units of several blocks, which scrambled the image.
TEST_F(TiffReadTools, JpegOneComponentIsOneBlockAUnitWhateverItsSampling)
{
    const struct Case
    {
        const char* sampling;
        QString crop; // of the 83 x 61 scene
    } cases[] = {{"1x1", "83x61+0+0"}, {"2x2", "83x61+0+0"}, {"2x1", "21x13+9+4"}, {"1x2", "5x19+2+30"}};
    const FileFormatManager manager(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sampling) + " " + c.crop.toStdString());
        const QString source = path("grey.pgm"), jpeg = path("grey.jpg"), tiff = path("grey.tif");
        ASSERT_TRUE(run("/usr/bin/convert", {path("scene.tif"), "-crop", c.crop, "+repage", "-colorspace", "Gray",
                                             source}));
        ASSERT_TRUE(run("cjpeg", {"-quality", "90", "-grayscale", "-sample", c.sampling, "-outfile", jpeg, source}));
        QFile in(jpeg);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QStringList size = c.crop.section('+', 0, 0).split('x');
        const unsigned width = size[0].toUInt(), height = size[1].toUInt();
        TiffDir d;
        d.tags = {{256, Long, {width}}, {257, Long, {height}}, {258, Short, {8}},      {259, Short, {7}},
                  {262, Short, {1}},    {277, Short, {1}},     {278, Long, {height}}, {284, Short, {1}}};
        d.chunks = {in.readAll()};
        QFile out(tiff);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(TiffFileMaker().Make({d}));
        out.close();
        PixelPlane loaded;
        Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta;
        ASSERT_TRUE(manager.LoadPlane(tiff, loaded, meta, nullptr, nullptr)) << manager.LastError().toStdString();
        const Bytes ours = PlaneBytes(loaded);
        QByteArray decoded;
        ASSERT_TRUE(run("djpeg", QStringList{"-dct", "float", "-pnm", jpeg}, &decoded));
        const Jpeg::Pnm reference = Jpeg::parsePnm(decoded);
        ASSERT_EQ(reference.channels, 1);
        const std::size_t pixels = std::size_t(width) * height;
        ASSERT_EQ(reference.pixels.size(), pixels);
        ASSERT_EQ(ours.size() % pixels, 0u);
        const std::size_t step = ours.size() / pixels; // grey, then alpha where the plane has one
        int worst = 0;
        for (std::size_t p = 0; p < pixels; ++p)
            worst = std::max(worst, std::abs(int(ours[p * step]) - int(reference.pixels[p])));
        EXPECT_EQ(worst, 0);
    }
}

// The same for YCbCr 4:2:0 as libtiff writes and reads it, in strips and in tiles whose frames
// reach past the image (libjpeg then interpolates the image's edge with the tile's padding, as
// we do): within the three levels of libjpeg's integer inverse transform everywhere.
TEST_F(TiffReadTools, JpegYCbCrCloseToLibtiffAtTheEdges)
{
    struct Case
    {
        const char* name;
        QStringList args;
    } cases[] = {
        {"strips of 16, quality 90", {"-c", "jpeg:90", "-r", "16"}},
        {"strips of 32, quality 50", {"-c", "jpeg:50", "-r", "32"}},
        {"tiles of 32, quality 90", {"-c", "jpeg:90", "-t", "-w", "32", "-l", "32"}},
        {"tiles of 48 x 16, quality 75", {"-c", "jpeg:75", "-t", "-w", "48", "-l", "16"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString("scene-%1.tif").arg(n));
        const QString plain = path(QString("scene-%1.plain.tif").arg(n++));
        ASSERT_TRUE(run("tiffcp", QStringList(c.args) << path("scene.tif") << file));
        ASSERT_TRUE(run("tiffcp", {"-c", "none", "-s", "-r", "100000", file, plain}));
        const Raw r = parseRaw(plain);
        ASSERT_EQ(r.photometric, 2u);
        ASSERT_EQ(r.samples, 3u);
        const std::unique_ptr<Decoded> d = decode(file, 20);
        ASSERT_TRUE(d);
        const Worst w = worstDifference(PlaneBytes(d->plane), Bytes(r.data.begin(), r.data.end()), r.width, r.height);
        EXPECT_LE(w.diff, 3) << "at " << w.x << ", " << w.y;
    }
}

}  // namespace TiffReadToolsTestFile
} // namespace
