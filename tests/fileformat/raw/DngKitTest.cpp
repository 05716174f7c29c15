// The kit's DNG writer read back by independent readers: tiffdump lists every directory entry
// as written, tiffinfo decodes the strips and tiles that libtiff knows how to decode, exiftool
// names the DNG tags without a warning, and djpeg decodes the lossy-JPEG tiles.
#include "kit/DngWriter.h"
#include "kit/RawFuzzSeeds.h"

#include "fileformat/jpeg/JpegTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace RawKit;

namespace {

// Values stay as text because tiffdump prints some types in hex and others in decimal; the reader
// of an entry picks the base from its type.
struct Listed
{
    unsigned type = 0;
    quint32 count = 0;
    QStringList values;
};

// Failures are recorded without stopping the test, so a caller still gets whatever was printed,
// possibly nothing, and its own checks then fail as well. The tool's error output goes into the
// failure message.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// tiffdump's entries of the directory at `offset` (0: IFD0).
std::map<unsigned, Listed> listedDirectory(const QString& path, quint32 offset)
{
    // By default tiffdump cuts long value lists short. The high limit makes it print them whole,
    // which expectListed needs to compare each value.
    QStringList args{QStringLiteral("-m"), QStringLiteral("1000000")};
    if (offset != 0)
        args << QStringLiteral("-o") << QString::number(offset);
    const QStringList lines = toolOutput(QStringLiteral("tiffdump"), args << path).split('\n');
    // Matches both forms of a line: a tag tiffdump knows, as in "ImageWidth (256) LONG (4) 1<40>",
    // and one it prints as a number followed by its hex form. The example yields tag 256, type 4,
    // count 1 and the value 40.
    static const QRegularExpression entry(QStringLiteral(R"(^(?:\S+ \((\d+)\)|(\d+) \(0x[0-9a-f]+\)) \S+ \((\d+)\) (\d+)<(.*)>$)"));
    std::map<unsigned, Listed> out;
    bool inFirst = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("Directory"))) {
            // tiffdump can go on to further directories, so reading stops at the second heading.
            // Otherwise their entries would overwrite those of the directory asked for, since the
            // map is keyed by tag.
            if (inFirst)
                break;
            inFirst = true;
            continue;
        }
        const auto m = entry.match(line);
        // One of the first two captures is empty, depending on which form matched, so joining them
        // gives the tag number.
        if (inFirst && m.hasMatch())
            out[(m.captured(1) + m.captured(2)).toUInt()] = {m.captured(3).toUInt(), m.captured(4).toUInt(),
                                                             m.captured(5).split(' ', Qt::SkipEmptyParts)};
    }
    return out;
}

// Whether tiffdump's listing shows the tag as written: type, count and every value.
void expectListed(const std::map<unsigned, Listed>& listed, const DngTag& t, const std::string& where)
{
    const auto it = listed.find(t.tag);
    ASSERT_NE(it, listed.end()) << where << " tag " << t.tag;
    const Listed& l = it->second;
    EXPECT_EQ(l.type, t.type) << where << " tag " << t.tag;
    EXPECT_EQ(l.count, t.count()) << where << " tag " << t.tag;
    if (t.type == tAscii) {
        // The stored text ends in a NUL, which tiffdump prints as a backslash and a zero. The
        // listing was split at spaces and is joined again with single ones, so a text with double
        // spaces would not compare equal.
        QByteArray text = t.bytes;
        text.chop(1);
        EXPECT_EQ(l.values.join(' ').toStdString(), (text + "\\0").toStdString()) << where << " tag " << t.tag;
        return;
    }
    const bool bytes = t.type == tByte || t.type == tSByte || t.type == tUndefined;
    const bool rational = t.type == tRational || t.type == tSRational;
    // This has to stop the function on a mismatch, because the loop indexes the tag's own bytes or
    // values by the position in the listing.
    ASSERT_EQ(quint32(l.values.size()), t.count()) << where << " tag " << t.tag;
    for (int i = 0; i < l.values.size(); ++i) {
        const QString v = l.values[i];
        if (bytes) {
            EXPECT_EQ(v.toUInt(nullptr, 16) & 0xFF, quint8(t.bytes[i])) << where << " tag " << t.tag << " #" << i;
        } else {
            // Rationals keep numerator and denominator next to each other, so value i is the
            // quotient of elements 2i and 2i + 1.
            const double expected = rational ? t.values[std::size_t(2 * i)] / t.values[std::size_t(2 * i + 1)]
                                             : t.values[std::size_t(i)];
            // Directory offsets are listed in hex, unlike the other numeric types handled in this
            // branch.
            const double got = t.type == tIfd ? double(v.toUInt(nullptr, 16)) : v.toDouble();
            // The tolerance is absolute up to 1 and relative above it, as the listing gives a
            // limited number of digits: an expected 4000 may be off by 0.04.
            EXPECT_NEAR(got, expected, 1e-5 * std::max(1.0, std::abs(expected))) << where << " tag " << t.tag << " #" << i;
        }
    }
}

// Meant for entries listed in decimal, such as segment offsets and byte counts. A hex value would
// not parse and would come out as 0.
std::vector<double> listedNumbers(const Listed& l)
{
    std::vector<double> out;
    for (const QString& v : l.values)
        out.push_back(v.toDouble());
    return out;
}

// Repeatable sample values that jump about rather than rise steadily. Since 4001 is prime, k does
// not repeat within 4001 consecutive samples, and the seed shifts where the sequence starts. For
// example, i = 1 with seed 0 and 8 bits gives k = 37, then 37 * 977 = 36149, which modulo 256 is
// 53.
std::vector<double> ramp(int n, int bits, bool floating, int seed)
{
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        const int k = (i * 37 + seed * 11) % 4001;
        if (floating) // exact in 16-bit floats and in the 16 mantissa bits of 24-bit floats
            out.push_back(k / 4096.0);
        else
            out.push_back(double(quint64(k) * 977 % (1ull << std::min(bits, 32))));
    }
    return out;
}

// A one-sample mosaic image without a preview unless the caller asks for one. The layout tags go
// with the raster and the camera tags with the file, because the raster may end up in a directory
// of its own. Callers that change the size or the samples per pixel must replace the samples too.
DngFile bayerFile(int width, int height, int bits, DngCoding coding, int seed = 0)
{
    DngFile f;
    f.raw.width = width;
    f.raw.height = height;
    f.raw.bits = bits;
    f.raw.coding = coding;
    f.raw.samples = ramp(width * height, bits, false, seed);
    f.raw.tags = cfaTagsOf(Layout::BayerGRBG);
    f.tags.push_back(asciiTag(50708, "Kit Camera"));
    f.tags.push_back(asciiTag(271, "Kit"));
    return f;
}

// A smooth 8-bit image, which JPEG keeps close.
std::vector<double> smooth(int width, int height, int samples)
{
    std::vector<double> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < samples; ++c)
                out.push_back(double(x * 3 + y * 2 + c * 20));
    return out;
}

// Samples are interleaved pixel by pixel. Lossy JPEG gets the smooth image, since the ramp's jumps
// would not survive compression closely enough for the djpeg comparison; the other codings get the
// ramp and have to reproduce it.
DngFile fullColourFile(int width, int height, int samples, int bits, bool floating, DngCoding coding)
{
    DngFile f;
    f.raw.width = width;
    f.raw.height = height;
    f.raw.bits = bits;
    f.raw.floating = floating;
    f.raw.coding = coding;
    f.raw.samplesPerPixel = samples;
    f.raw.photometric = 34892;
    f.raw.samples = coding == DngCoding::LossyJpeg ? smooth(width, height, samples)
                                                   : ramp(width * height * samples, bits, floating, samples);
    f.tags.push_back(asciiTag(50708, "Kit Camera"));
    return f;
}

// The file on disk is for the external tools; the same bytes in memory let a test cut out segments
// without reading the file again.
struct Written
{
    QString path;
    QByteArray bytes;
};

// Writing also leaves the encoded segments in f.raw.segments, so a test that compares those has to
// call this, or write(), on the same object first.
Written writeKitFile(const QTemporaryDir& dir, const std::string& name, const DngFile& f)
{
    Written w{dir.filePath(QString::fromStdString(name) + QStringLiteral(".dng")), f.write()};
    Nurvo::Test::writeAll(w.path, w.bytes);
    return w;
}

// The structural tags the writer adds to the raw directory, offsets aside.
std::vector<DngTag> structureOf(const DngRaster& r)
{
    // Bits per sample, and the sample format below, hold one value for each sample of a pixel:
    // three samples of 16 bits are listed as 16 16 16.
    std::vector<DngTag> out = {longsTag(256, {double(r.width)}), longsTag(257, {double(r.height)}),
                               shortsTag(258, std::vector<double>(std::size_t(r.samplesPerPixel), r.bits)),
                               shortsTag(259, {double(compressionOf(r.coding))}),
                               shortsTag(262, {double(r.photometric)}),
                               shortsTag(277, {double(r.samplesPerPixel)})};
    if (r.floating)
        out.push_back(shortsTag(339, std::vector<double>(std::size_t(r.samplesPerPixel), 3)));
    // Predictor 1 means no prediction, so the tag is expected for other values only.
    if (r.predictor != 1)
        out.push_back(shortsTag(317, {double(r.predictor)}));
    // Strips have no counterpart here; DirectoriesListAsWritten checks their row count separately.
    if (r.tiled()) {
        out.push_back(longsTag(322, {double(r.tileWidth)}));
        out.push_back(longsTag(323, {double(r.tileLength)}));
    }
    return out;
}

// The name serves as file name and in failure messages, so it must be unique and fit a file name.
// The file is built anew on each call, so one test's writing cannot affect another's.
struct KitCase
{
    std::string name;
    std::function<DngFile()> make;
};

// The list shared by all tests below. Each test filters it by the file's properties, so a new case
// is picked up by the tests it qualifies for, including the fuzz seeds, without further
// registration. The profile case is the exception: exiftool's check finds it by name.
std::vector<KitCase> kitCases()
{
    std::vector<KitCase> cases;
    // The lambdas run after the loop has ended, so they capture the loop variable by value.
    for (int bits : {8, 10, 12, 14, 16})
        cases.push_back({"plain" + std::to_string(bits), [bits] {
                             DngFile f = bayerFile(40, 24, bits, DngCoding::Plain, bits);
                             // 24 rows do not divide by 7: there are four strips, the last with 3
                             // rows.
                             f.raw.rowsPerStrip = 7;
                             return f;
                         }});
    cases.push_back({"tiledBigEndianPreview", [] {
                         DngFile f = bayerFile(40, 24, 12, DngCoding::Plain);
                         f.littleEndian = false;
                         f.previewFirst = true;
                         f.raw.tileWidth = 16; // 40 x 24 in 16 x 16 tiles: edge tiles past the image
                         f.raw.tileLength = 16;
                         return f;
                     }});
    for (bool legacy : {false, true})
        cases.push_back({legacy ? "losslessJpeg11" : "losslessJpeg14", [legacy] {
                             DngFile f = bayerFile(40, 24, 16, DngCoding::LosslessJpeg);
                             // The old version number goes with the legacy flag, so the file
                             // declares the DNG version whose encoding it uses. Both variants
                             // share the samples and the tile size.
                             f.version = legacy ? std::array<int, 4>{1, 1, 0, 0} : std::array<int, 4>{1, 4, 0, 0};
                             f.raw.jpegCategory16Legacy = legacy;
                             f.raw.samples[5] = 65535; // a difference of category 16 next to 0
                             f.raw.samples[6] = 0;
                             // 40 x 24 in 32 x 16 tiles makes four tiles; those on the right and
                             // at the bottom reach past the image and need padding.
                             f.raw.tileWidth = 32;
                             f.raw.tileLength = 16;
                             f.previewFirst = legacy;
                             return f;
                         }});
    for (unsigned predictor : {1u, 2u, 34892u, 34893u})
        cases.push_back({"deflate" + std::to_string(predictor), [predictor] {
                             DngFile f = bayerFile(40, 24, 16, DngCoding::Deflate);
                             f.raw.predictor = predictor;
                             f.raw.tileWidth = 32;
                             f.raw.tileLength = 16;
                             // Ties byte order to the predictor, so both orders are covered
                             // without doubling the cases: 2 and 34892 are little-endian, 1 and
                             // 34893 big-endian.
                             f.littleEndian = predictor % 2 == 0;
                             return f;
                         }});
    cases.push_back({"deflate2LinearRaw", [] {
                         // Differences run between the same sample of neighbouring pixels.
                         DngFile f = fullColourFile(40, 24, 3, 16, false, DngCoding::Deflate);
                         f.raw.predictor = 2;
                         f.raw.rowsPerStrip = 8;
                         return f;
                     }});
    cases.push_back({"packBits", [] {
                         DngFile f = bayerFile(40, 24, 16, DngCoding::PackBits);
                         // Strips of 10, 10 and 4 rows, so the last one is short.
                         f.raw.rowsPerStrip = 10;
                         f.littleEndian = false;
                         return f;
                     }});
    // Twelve files: each float width with each predictor. Predictor 1 is written uncompressed, the
    // others with Deflate.
    for (int bits : {16, 24, 32})
        for (unsigned predictor : {1u, 3u, 34894u, 34895u})
            cases.push_back({"float" + std::to_string(bits) + "_" + std::to_string(predictor), [bits, predictor] {
                                 DngFile f = fullColourFile(20, 12, 3, bits, true,
                                                            predictor == 1 ? DngCoding::Plain : DngCoding::Deflate);
                                 f.raw.predictor = predictor;
                                 f.littleEndian = bits != 24;
                                 // The one predictor left in strips. The others use 16 x 16 tiles,
                                 // where a 20 x 12 image needs two, padded on the right and at the
                                 // bottom.
                                 if (predictor != 34894)
                                     f.raw.tileWidth = f.raw.tileLength = 16;
                                 return f;
                             }});
    cases.push_back({"lossyJpegTiles", [] {
                         DngFile f = fullColourFile(40, 24, 3, 8, false, DngCoding::LossyJpeg);
                         f.raw.tileWidth = 32;
                         f.raw.tileLength = 16;
                         return f;
                     }});
    cases.push_back({"lossyJpegStripsMonochrome", [] {
                         DngFile f = fullColourFile(40, 24, 1, 8, false, DngCoding::LossyJpeg);
                         // Three strips, each a JPEG stream of its own. The exiftool test allows a
                         // warning for this layout.
                         f.raw.rowsPerStrip = 8;
                         f.previewFirst = true;
                         f.littleEndian = false;
                         return f;
                     }});
    cases.push_back({"linearRaw4", [] { return fullColourFile(20, 12, 4, 16, false, DngCoding::Plain); }});
    cases.push_back({"twoSamples", [] {
                         DngFile f = bayerFile(20, 12, 16, DngCoding::Plain);
                         f.raw.samplesPerPixel = 2;
                         // bayerFile made one sample per pixel, so the samples are replaced to
                         // match the new count: 20 * 12 * 2 = 480 values.
                         f.raw.samples = ramp(20 * 12 * 2, 16, false, 3);
                         return f;
                     }});
    for (Layout layout : {Layout::FourColour, Layout::SixBySix})
        cases.push_back({layout == Layout::FourColour ? "fourColour" : "sixBySix", [layout] {
                             // 36 x 24 holds a whole number of 6 x 6 blocks, six across and four
                             // down.
                             DngFile f = bayerFile(36, 24, 14, DngCoding::Plain);
                             f.raw.tags = cfaTagsOf(layout);
                             return f;
                         }});
    // The raster's own tags and the file's profile tags are kept in separate lists: with the
    // preview first, the former are read back from the sub-directory and the latter from IFD0.
    // Big-endian order makes the rationals and floats go through the byte swap.
    cases.push_back({"profile", [] {
                         DngFile f = bayerFile(40, 24, 12, DngCoding::Plain);
                         f.previewFirst = true;
                         f.littleEndian = false;
                         const std::vector<DngTag> levels = {
                             shortsTag(50713, {2, 2}),
                             rationalsTag(50714, {128, 130.5, 129, 127.25}),
                             sRationalsTag(50715, {0.5, -1.25, 2, 0.75, 0, -3, 1, 0.125, -0.5, 0, 0, 1}),
                             sRationalsTag(50716, {-2, 1.5, 0, 0.25, 1, 1, -1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                             longsTag(50717, {4000}),
                             rationalsTag(50718, {1, 1}),
                             longsTag(50719, {2, 4}),
                             longsTag(50720, {32, 16}),
                             longsTag(50829, {2, 4, 26, 36}),
                             shortsTag(50712, {0, 100, 300, 900, 2500, 4095}),
                             bytesTag(51008, opcodeListOf({mapPolynomialOf({0, 0, 24, 40}, 0, 1, 1, 1, {0.5, 2})}),
                                      tUndefined),
                             bytesTag(51009, opcodeListOf({{9, 0x01030000, 1, QByteArray(1000, 'x')}}), tUndefined),
                             bytesTag(51022, opcodeListOf({}), tUndefined),
                         };
                         // Appended, not assigned, so that the mosaic layout tags set by bayerFile
                         // stay in place.
                         f.raw.tags.insert(f.raw.tags.end(), levels.begin(), levels.end());
                         const std::vector<double> cm = {1.18, -0.21, -0.13, -0.42, 1.35, 0.07, 0.02, -0.16, 0.98};
                         const std::vector<double> fm = {0.7, 0.2, 0.07, 0.29, 0.7, 0.01, 0.0, 0.1, 0.72};
                         const std::vector<double> cc = {1.02, 0, 0, 0, 0.98, 0, 0, 0, 1.01};
                         std::vector<double> map;
                         // Three numbers for each of the 2 * 3 * 2 = 12 entries, 36 in all, to
                         // agree with the dimensions given in the profile tags below. The entries
                         // differ from one another, from (0, 1, 0.99) to (55, 1.11, 0.99), so a
                         // wrong order would show.
                         for (int i = 0; i < 2 * 3 * 2; ++i)
                             map.insert(map.end(), {double(i * 5), 1.0 + i / 100.0, 0.99});
                         // Several of these values, and of the levels above, appear again as text
                         // in ExiftoolNamesTheTags; change both together.
                         const std::vector<DngTag> profile = {
                             sRationalsTag(50721, cm),
                             sRationalsTag(50722, {1.3, -0.3, -0.1, -0.5, 1.4, 0.1, 0.0, -0.2, 1.1}),
                             sRationalsTag(50723, cc),
                             sRationalsTag(50724, cc),
                             rationalsTag(50727, {1.1, 1, 0.9}),
                             rationalsTag(50728, {0.47, 1, 0.62}),
                             sRationalsTag(50730, {-0.5}),
                             shortsTag(50778, {17}),
                             shortsTag(50779, {21}),
                             sRationalsTag(50964, fm),
                             sRationalsTag(50965, fm),
                             longsTag(50937, {2, 3, 2}),
                             floatsTag(50938, map),
                             floatsTag(50939, map),
                             floatsTag(50940, {0, 0, 0.25, 0.4, 0.75, 0.85, 1, 1}),
                             longsTag(50981, {2, 3, 2}),
                             floatsTag(50982, map),
                             longsTag(50879, {1}),
                             asciiTag(50936, "Kit Profile"),
                         };
                         f.tags.insert(f.tags.end(), profile.begin(), profile.end());
                         return f;
                     }});
    return cases;
}

// The raw directory's offset: IFD0's SubIFD or IFD0 itself.
quint32 rawDirectoryOf(const QString& path, const DngFile& f)
{
    if (!f.previewFirst)
        return 0;
    const auto ifd0 = listedDirectory(path, 0);
    const auto sub = ifd0.find(330);
    // The offset is listed in hex. A missing entry gives 0, which listedDirectory would take for
    // IFD0, so callers must check for 0 when the file has a preview.
    return sub == ifd0.end() || sub->second.values.isEmpty() ? 0 : sub->second.values[0].toUInt(nullptr, 16);
}

// The bytes libtiff's decoder hands out for a segment: samples in the host's (little-endian)
// order.
QByteArray decodedBytesOf(const DngRaster& r, const DngSegment& s)
{
    // Works on a copy with the coding set to plain, so the segment's values are laid out as
    // uncompressed bytes whatever the file's own coding and byte order. The row length is passed
    // in samples, not pixels.
    DngRaster plain = r;
    plain.coding = DngCoding::Plain;
    return plainBytesOf(plain, segmentValues(r, s), std::size_t(s.columns) * std::size_t(r.samplesPerPixel), true);
}

// tiffinfo's decoded data of IFD0, strip by strip or tile by tile.
std::vector<QByteArray> decodedSegments(const QString& path)
{
    // One option makes tiffinfo decode the data, the other makes it print the result.
    const QStringList lines = toolOutput(QStringLiteral("tiffinfo"), {QStringLiteral("-d"), QStringLiteral("-D"), path})
                                  .split('\n');
    // A data line is nothing but two-digit hex bytes, each after a space. fromHex skips the
    // spaces.
    static const QRegularExpression hexLine(QStringLiteral(R"(^( [0-9a-f]{2})+$)"));
    std::vector<QByteArray> out;
    bool inData = false;
    for (const QString& line : lines) {
        // Each heading opens a new segment, and hex lines count only after one, so out.back()
        // always has an element to extend. Another non-empty line ends the data; blank lines do
        // not.
        if (line.startsWith(QLatin1String("Strip ")) || line.startsWith(QLatin1String("Tile ("))) {
            out.emplace_back();
            inData = true;
        } else if (inData && hexLine.match(line).hasMatch()) {
            out.back() += QByteArray::fromHex(line.toLatin1());
        } else if (!line.isEmpty()) {
            inData = false;
        }
    }
    return out;
}

} // namespace

// Checks the container, not the pixels: tags in both directories, then the segments' place in the
// file. The same file object is used throughout, because writing it fills the segments compared at
// the end.
TEST(DngKit, DirectoriesListAsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const KitCase& c : kitCases()) {
        const DngFile f = c.make();
        const Written w = writeKitFile(dir, c.name, f);
        const auto ifd0 = listedDirectory(w.path, 0);
        std::vector<DngTag> ifd0Tags = f.tags;
        // The writer adds the version itself, so it is not among f.tags. Printing the packed
        // number in hex drops a leading zero, which the padding restores: 1040000 becomes
        // 01040000, the bytes 1, 4, 0, 0.
        ifd0Tags.push_back(bytesTag(50706, QByteArray::fromHex(QByteArray::number(f.packedVersion(), 16).rightJustified(8, '0'))));
        for (const DngTag& t : ifd0Tags)
            expectListed(ifd0, t, c.name + " IFD0");
        // Stops here if the entry is missing, as at() on the next line would throw.
        ASSERT_EQ(ifd0.count(254), 1u) << c.name;
        // With a preview, IFD0 describes the reduced image and is marked 1; without one it is the
        // raw image itself and is marked 0.
        EXPECT_EQ(ifd0.at(254).values.value(0).toUInt(), f.previewFirst ? 1u : 0u) << c.name;

        const quint32 rawAt = rawDirectoryOf(w.path, f);
        // Without this check a missing sub-directory would send the raw checks to IFD0 and give
        // misleading failures.
        ASSERT_TRUE(!f.previewFirst || rawAt != 0) << c.name;
        const auto raw = listedDirectory(w.path, rawAt);
        std::vector<DngTag> rawTags = f.raw.tags;
        const std::vector<DngTag> structure = structureOf(f.raw);
        // The tags the case asked for and those the writer derives from the raster go through the
        // same comparison.
        rawTags.insert(rawTags.end(), structure.begin(), structure.end());
        for (const DngTag& t : rawTags)
            expectListed(raw, t, c.name + " raw");
        EXPECT_EQ(raw.at(254).values.value(0).toUInt(), 0u) << c.name;

        // Every segment lies where its offset says, as long as its count says.
        const bool tiled = f.raw.tiled();
        // Tiles and strips use different tags for their offsets and byte counts, so the pair is
        // chosen by layout.
        ASSERT_EQ(raw.count(tiled ? 324 : 273), 1u) << c.name;
        const std::vector<double> offsets = listedNumbers(raw.at(tiled ? 324 : 273));
        const std::vector<double> counts = listedNumbers(raw.at(tiled ? 325 : 279));
        // The sizes must agree before the loop, which indexes offsets, counts and segments
        // together.
        ASSERT_EQ(offsets.size(), segmentsOf(f.raw).size()) << c.name;
        ASSERT_EQ(counts.size(), offsets.size()) << c.name;
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_EQ(w.bytes.mid(int(offsets[i]), int(counts[i])), f.raw.segments[i]) << c.name << " segment " << i;
        if (!tiled) {
            // A rowsPerStrip of 0 stands for a single strip holding the whole image, so the height
            // is expected then.
            EXPECT_EQ(listedNumbers(raw.at(278)).at(0), double(f.raw.rowsPerStrip > 0 ? f.raw.rowsPerStrip : f.raw.height))
                << c.name;
        }
    }
}

// libtiff decodes plain, Deflate (every predictor it knows) and PackBits segments of whole-byte
// samples to the values written, edge tiles padded with their edge samples.
TEST(DngKit, SegmentsDecodeToTheSamples)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const KitCase& c : kitCases()) {
        const DngFile f = c.make();
        const DngCoding coding = f.raw.coding;
        const bool libtiffKnows = coding == DngCoding::Plain || coding == DngCoding::PackBits
                                  || (coding == DngCoding::Deflate && (f.raw.predictor <= 3));
        // tiffinfo is asked for IFD0 alone, which is the preview when there is one, so those files
        // are skipped. Packed depths such as 10 or 12 bits and 24-bit floats are left out because
        // the expected bytes are built for whole samples in common sizes.
        if (f.previewFirst || !libtiffKnows || f.raw.bits % 8 != 0 || f.raw.bits == 24)
            continue;
        const Written w = writeKitFile(dir, c.name, f);
        const std::vector<QByteArray> decoded = decodedSegments(w.path);
        const std::vector<DngSegment> segments = segmentsOf(f.raw);
        ASSERT_EQ(decoded.size(), segments.size()) << c.name;
        // Compared as hex text so that a failure prints readable bytes.
        for (std::size_t i = 0; i < segments.size(); ++i)
            EXPECT_EQ(decoded[i].toHex().toStdString(), decodedBytesOf(f.raw, segments[i]).toHex().toStdString())
                << c.name << " segment " << i;
    }
}

// Each lossy-JPEG tile or strip is a baseline JPEG of the segment's size that djpeg decodes
// close to the samples written.
TEST(DngKit, LossyJpegSegmentsDecodeInDjpeg)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const KitCase& c : kitCases()) {
        const DngFile f = c.make();
        if (f.raw.coding != DngCoding::LossyJpeg)
            continue;
        // The returned file is not needed; the call fills f.raw.segments, which the loop reads.
        f.write();
        const std::vector<DngSegment> segments = segmentsOf(f.raw);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("segment.jpg"));
            Nurvo::Test::writeAll(path, f.raw.segments[i]);
            const Nurvo::Test::Jpeg::Pnm pnm = Nurvo::Test::Jpeg::djpeg(path, 1);
            // The dimensions and channel count are asserted first because the comparison below
            // walks both sample lists with one index.
            ASSERT_EQ(pnm.width, segments[i].columns) << c.name;
            ASSERT_EQ(pnm.height, segments[i].rows) << c.name;
            ASSERT_EQ(pnm.channels, f.raw.samplesPerPixel) << c.name;
            const std::vector<double> values = segmentValues(f.raw, segments[i]);
            double worst = 0;
            // Takes the largest single error in the segment, so one badly wrong sample fails the
            // test even if the average is good. The limit of 24 levels leaves room for JPEG's loss
            // on the smooth image.
            for (std::size_t k = 0; k < values.size(); ++k)
                worst = std::max(worst, std::abs(values[k] - pnm.pixels[k]));
            EXPECT_LT(worst, 24) << c.name << " segment " << i;
        }
    }
}

// exiftool reads every kit file as a DNG without a warning and names the DNG tags of the
// profile file with the values written.
TEST(DngKit, ExiftoolNamesTheTags)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const KitCase& c : kitCases()) {
        const DngFile f = c.make();
        const Written w = writeKitFile(dir, c.name, f);
        // The options ask for JSON, plain numbers instead of descriptions, the exact directory as
        // a key prefix, and duplicate tags. The result is an array with one object per file;
        // output that is not JSON gives an empty object, which the file type check below rejects.
        const QJsonObject tool = QJsonDocument::fromJson(toolOutput(QStringLiteral("exiftool"),
                                                                    {QStringLiteral("-j"), QStringLiteral("-n"),
                                                                     QStringLiteral("-G1"), QStringLiteral("-a"), w.path})
                                                             .toUtf8())
                                     .array()
                                     .at(0)
                                     .toObject();
        // exiftool extracts a JPEG-compressed sub-image as one stream and stumbles over several
        // strips of one; the strips themselves are checked by tiffdump and djpeg above.
        const QString warning = tool.value(QStringLiteral("ExifTool:Warning")).toString();
        const bool jpegStrips = f.raw.coding == DngCoding::LossyJpeg && !f.raw.tiled();
        EXPECT_TRUE(warning.isEmpty() || (jpegStrips && warning.startsWith(QLatin1String("RawConv OtherImage"))))
            << c.name << ": " << warning.toStdString();
        EXPECT_FALSE(tool.contains(QStringLiteral("ExifTool:Error"))) << c.name;
        EXPECT_EQ(tool.value("File:FileType").toString().toStdString(), "DNG") << c.name;
        // With a preview, the raw image's tags are reported under the sub-directory, so the key
        // prefix follows previewFirst.
        const QString raw = f.previewFirst ? QStringLiteral("SubIFD:") : QStringLiteral("IFD0:");
        EXPECT_EQ(tool.value(raw + "ImageWidth").toInt(), f.raw.width) << c.name;
        EXPECT_EQ(tool.value(raw + "Compression").toInt(), int(compressionOf(f.raw.coding))) << c.name;
        if (c.name != "profile")
            continue;
        // Expected values as text, with the directory in the key, so a tag written to the wrong
        // directory fails too. Lists are separated by single spaces, since they are split there
        // before the numbers are compared.
        const std::vector<std::pair<const char*, const char*>> named = {
            {"IFD0:DNGVersion", "1 4 0 0"},
            {"IFD0:ColorMatrix1", "1.18 -0.21 -0.13 -0.42 1.35 0.07 0.02 -0.16 0.98"},
            {"IFD0:ForwardMatrix1", "0.7 0.2 0.07 0.29 0.7 0.01 0 0.1 0.72"},
            {"IFD0:CameraCalibration1", "1.02 0 0 0 0.98 0 0 0 1.01"},
            {"IFD0:AnalogBalance", "1.1 1 0.9"},
            {"IFD0:AsShotNeutral", "0.47 1 0.62"},
            {"IFD0:BaselineExposure", "-0.5"},
            {"IFD0:CalibrationIlluminant1", "17"},
            {"IFD0:CalibrationIlluminant2", "21"},
            {"IFD0:ProfileHueSatMapDims", "2 3 2"},
            {"IFD0:ProfileToneCurve", "0 0 0.25 0.4 0.75 0.85 1 1"},
            {"IFD0:ProfileLookTableDims", "2 3 2"},
            {"IFD0:ColorimetricReference", "1"},
            {"SubIFD:BlackLevelRepeatDim", "2 2"},
            {"SubIFD:BlackLevel", "128 130.5 129 127.25"},
            {"SubIFD:WhiteLevel", "4000"},
            {"SubIFD:DefaultCropOrigin", "2 4"},
            {"SubIFD:DefaultCropSize", "32 16"},
            {"SubIFD:ActiveArea", "2 4 26 36"},
            {"SubIFD:CFAPattern2", "1 0 2 1"},
            {"SubIFD:CFAPlaneColor", "0 1 2"},
            {"SubIFD:CFALayout", "1"},
        };
        for (const auto& [key, value] : named) {
            const QJsonValue v = tool.value(QLatin1String(key));
            // exiftool gives a list as one string and a single value as a JSON number. A missing
            // key turns into the one value 0, which still fails, because no single value in the
            // table is 0.
            const QStringList got = v.isString() ? v.toString().split(' ') : QStringList{QString::number(v.toDouble())};
            const QStringList expected = QString::fromLatin1(value).split(' ');
            ASSERT_EQ(got.size(), expected.size()) << key;
            for (int i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i].toDouble(), expected[i].toDouble(), 1e-6) << key << " #" << i;
        }
        // Binary data is not listed as numbers, so only its presence is checked here; its values
        // are compared through tiffdump in DirectoriesListAsWritten.
        EXPECT_TRUE(tool.contains(QStringLiteral("SubIFD:OpcodeList1"))) << "OpcodeList1";
        EXPECT_TRUE(tool.contains(QStringLiteral("IFD0:ProfileHueSatMapData1")));
    }
}

// The kit files seed the DNG fuzz target (the fuzz build has no tests to make them).
TEST(DngKit, WritesFuzzSeeds)
{
    // Seeds are the complete files in memory, under the same names as on disk in the other tests.
    // The target directory comes from a build definition, so running this test writes outside the
    // temporary directory.
    std::vector<std::pair<QString, QByteArray>> seeds;
    for (const KitCase& c : kitCases())
        seeds.emplace_back(QString::fromStdString(c.name) + QStringLiteral(".dng"), c.make().write());
    EXPECT_TRUE(writeSeeds(QStringLiteral(DNG_KIT_CORPUS_DIR), seeds));
}
