#pragma once

// The RAW test kit's DNG writer, laid out from the published DNG and TIFF 6.0 definitions: the
// raw image in IFD0 or in a SubIFD behind an 8-bit RGB preview, either byte order, strips or
// tiles (edge tiles padded with their edge samples), and the DNG codings: plain samples of 8 to
// 32 bits (MSB-first packing below 16 bits, rows starting on a byte), 16-, 24- and 32-bit
// floats, lossless JPEG, Deflate with the integer and floating-point predictors, PackBits and
// lossy JPEG (libjpeg). The camera profile, levels and opcode lists are plain tags of the
// caller's choosing. It knows nothing of the reader under test.
#include "RawMosaic.h"

#include "fileformat/codecs/LosslessJpegWriter.h"
#include "fileformat/codecs/ZlibReference.h"
#include "fileformat/psd/PsdTestWriter.h"
#include "fileformat/tags/TiffBuilder.h"

#include <QByteArray>

#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace RawKit {

// TIFF field types.
enum DngType : unsigned {
    tByte = 1,
    tAscii = 2,
    tShort = 3,
    tLong = 4,
    tRational = 5,
    tSByte = 6,
    tUndefined = 7,
    tSShort = 8,
    tSLong = 9,
    tSRational = 10,
    tFloat = 11,
    tDouble = 12,
    tIfd = 13,
};

inline int typeSizeOf(unsigned type)
{
    switch (type) {
    case tShort:
    case tSShort:
        return 2;
    case tLong:
    case tSLong:
    case tFloat:
    case tIfd:
        return 4;
    case tRational:
    case tSRational:
    case tDouble:
        return 8;
    default:
        return 1;
    }
}

// One directory entry. Numeric types take `values` (rationals as numerator, denominator
// pairs); bytes, ASCII (with its NUL) and undefined data take `bytes`.
struct DngTag
{
    unsigned tag = 0;
    unsigned type = tShort;
    std::vector<double> values;
    QByteArray bytes;

    quint32 count() const
    {
        if (type == tByte || type == tAscii || type == tSByte || type == tUndefined)
            return quint32(bytes.size());
        return quint32(type == tRational || type == tSRational ? values.size() / 2 : values.size());
    }
};

inline DngTag shortsTag(unsigned tag, const std::vector<double>& v)
{
    return {tag, tShort, v, {}};
}
inline DngTag longsTag(unsigned tag, const std::vector<double>& v)
{
    return {tag, tLong, v, {}};
}
inline DngTag floatsTag(unsigned tag, const std::vector<double>& v)
{
    return {tag, tFloat, v, {}};
}
inline DngTag bytesTag(unsigned tag, const QByteArray& b, unsigned type = tByte)
{
    return {tag, type, {}, b};
}
inline DngTag asciiTag(unsigned tag, const QByteArray& text)
{
    return {tag, tAscii, {}, text + QByteArray(1, '\0')};
}

// The rational a writer stores for v: six decimals, which the tests read back as written.
inline std::pair<double, double> rationalOf(double v)
{
    return {std::round(v * 1e6), 1e6};
}
inline double rationalValue(double v)
{
    const auto r = rationalOf(v);
    return r.first / r.second;
}
inline DngTag rationalsTag(unsigned tag, const std::vector<double>& v, bool signedType = false)
{
    DngTag t{tag, signedType ? tSRational : tRational, {}, {}};
    for (double x : v) {
        const auto r = rationalOf(x);
        t.values.push_back(r.first);
        t.values.push_back(r.second);
    }
    return t;
}
inline DngTag sRationalsTag(unsigned tag, const std::vector<double>& v)
{
    return rationalsTag(tag, v, true);
}

// Big-endian parameter blocks, as opcode lists store them whatever the file's byte order.
struct BigEndian
{
    QByteArray out;
    BigEndian& u32(quint32 v)
    {
        Nurvo::Test::Psd::be(out, v, 4);
        return *this;
    }
    BigEndian& f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    BigEndian& f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        Nurvo::Test::Psd::be(out, bits, 8);
        return *this;
    }
};

struct DngOpcode
{
    quint32 id = 0;
    quint32 version = 0x01030000;
    quint32 flags = 0;
    QByteArray parameters;
};

// An opcode list tag's bytes: the count, then each opcode's id, version, flags, length and
// parameters.
inline QByteArray opcodeListOf(const std::vector<DngOpcode>& opcodes)
{
    BigEndian b;
    b.u32(quint32(opcodes.size()));
    for (const DngOpcode& op : opcodes) {
        b.u32(op.id).u32(op.version).u32(op.flags).u32(quint32(op.parameters.size()));
        b.out += op.parameters;
    }
    return b.out;
}

// MapPolynomial (id 8): area top, left, bottom, right, plane, planes, row and column pitch,
// degree and degree + 1 coefficients.
inline DngOpcode mapPolynomialOf(std::array<quint32, 4> area, quint32 plane, quint32 planes, quint32 rowPitch,
                                 quint32 colPitch, const std::vector<double>& coefficients)
{
    BigEndian b;
    for (quint32 v : area)
        b.u32(v);
    b.u32(plane).u32(planes).u32(rowPitch).u32(colPitch).u32(quint32(coefficients.size() - 1));
    for (double c : coefficients)
        b.f64(c);
    return {8, 0x01030000, 0, b.out};
}

// IEEE half of a float, rounded to nearest even; the kit's values are exact halves.
inline quint16 halfOf(float f)
{
    quint32 x;
    std::memcpy(&x, &f, 4);
    const quint32 sign = (x >> 16) & 0x8000;
    const int exponent = int((x >> 23) & 0xFF) - 127 + 15;
    quint32 mantissa = x & 0x7FFFFF;
    if (exponent >= 31)
        return quint16(sign | 0x7C00);
    if (exponent <= 0) {
        if (exponent < -10)
            return quint16(sign);
        mantissa |= 0x800000;
        const int shift = 14 - exponent;
        return quint16(sign | ((mantissa + (1u << (shift - 1))) >> shift));
    }
    const quint32 rounded = (quint32(exponent) << 10 | mantissa >> 13) + ((mantissa >> 12) & 1);
    return quint16(sign | rounded);
}

// The DNG 24-bit float: sign, 7 exponent bits biased by 64, 16 mantissa bits; truncating.
inline quint32 float24Of(float f)
{
    quint32 x;
    std::memcpy(&x, &f, 4);
    const quint32 sign = (x >> 8) & 0x800000;
    if ((x & 0x7FFFFFFF) == 0)
        return sign;
    const int exponent = int((x >> 23) & 0xFF) - 127 + 63;
    if (exponent >= 127)
        return sign | 0x7F0000;
    if (exponent <= 0)
        return sign;
    return sign | quint32(exponent) << 16 | ((x & 0x7FFFFF) >> 7);
}

enum class DngCoding { Plain, LosslessJpeg, Deflate, PackBits, LossyJpeg };

inline unsigned compressionOf(DngCoding coding)
{
    switch (coding) {
    case DngCoding::LosslessJpeg:
        return 7;
    case DngCoding::Deflate:
        return 8;
    case DngCoding::PackBits:
        return 32773;
    case DngCoding::LossyJpeg:
        return 34892;
    default:
        return 1;
    }
}

// The raw image: samples row by row, `samplesPerPixel` interleaved, integers or floats as
// values.
struct DngRaster
{
    int width = 0;
    int height = 0;
    int samplesPerPixel = 1;
    int bits = 16;
    bool floating = false;
    unsigned photometric = 32803; // CFA; 34892 LinearRaw, 1 BlackIsZero
    std::vector<double> samples;
    DngCoding coding = DngCoding::Plain;
    unsigned predictor = 1;
    int tileWidth = 0; // with tileLength: tiled, else strips
    int tileLength = 0;
    int rowsPerStrip = 0; // 0: one strip
    int jpegQuality = 95;
    bool jpegCategory16Legacy = false; // lossless JPEG as DNG 1.0 and 1.1 wrote category 16
    // Sizes and compression the directory claims instead of the data's (0: the data's), for
    // files whose tags need not match what they hold.
    unsigned claimWidth = 0;
    unsigned claimHeight = 0;
    unsigned claimCompression = 0;
    int subfileType = 0; // NewSubfileType of the raw directory; -1 leaves the tag out
    // The directory's other tags: CFA, levels, areas, opcode lists.
    std::vector<DngTag> tags;
    // Filled by the writer: each segment's file bytes, for tests that cut or decode them.
    mutable std::vector<QByteArray> segments;

    bool tiled() const { return tileWidth > 0 && tileLength > 0; }
};

struct DngSegment
{
    int x, y, columns, rows;
};

inline std::vector<DngSegment> segmentsOf(const DngRaster& r)
{
    std::vector<DngSegment> out;
    if (r.tiled()) {
        for (int y = 0; y < r.height; y += r.tileLength)
            for (int x = 0; x < r.width; x += r.tileWidth)
                out.push_back({x, y, r.tileWidth, r.tileLength});
    } else {
        const int rows = r.rowsPerStrip > 0 ? r.rowsPerStrip : std::max(r.height, 1);
        for (int y = 0; y < r.height; y += rows)
            out.push_back({0, y, r.width, std::min(rows, r.height - y)});
    }
    return out;
}

// A segment's values, padded past the image with the edge samples.
inline std::vector<double> segmentValues(const DngRaster& r, const DngSegment& s)
{
    std::vector<double> out;
    const int spp = r.samplesPerPixel;
    for (int y = 0; y < s.rows; ++y)
        for (int x = 0; x < s.columns; ++x) {
            const int iy = std::min(s.y + y, r.height - 1), ix = std::min(s.x + x, r.width - 1);
            for (int c = 0; c < spp; ++c)
                out.push_back(r.samples[(std::size_t(iy) * std::size_t(r.width) + std::size_t(ix)) * std::size_t(spp) +
                                        std::size_t(c)]);
        }
    return out;
}

inline void putOrdered(QByteArray& out, quint64 v, int bytes, bool le)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * (le ? i : bytes - 1 - i))) & 0xFF));
}

// One stored sample's bits.
inline quint64 storedBits(const DngRaster& r, double v)
{
    if (!r.floating)
        return quint64(std::llround(v));
    const float f = float(v);
    if (r.bits == 16)
        return halfOf(f);
    if (r.bits == 24)
        return float24Of(f);
    quint32 x;
    std::memcpy(&x, &f, 4);
    return x;
}

// Rows of `perRow` values as stored uncompressed: whole bytes in the file's order, other depths
// packed most significant bit first with each row starting on a byte.
inline QByteArray plainBytesOf(const DngRaster& r, const std::vector<double>& values, std::size_t perRow, bool le)
{
    QByteArray out;
    if (r.bits % 8 == 0) {
        for (double v : values)
            putOrdered(out, storedBits(r, v), r.bits / 8, le);
        return out;
    }
    for (std::size_t start = 0; start < values.size(); start += perRow) {
        quint64 acc = 0;
        int have = 0;
        for (std::size_t i = start; i < start + perRow; ++i) {
            acc = (acc << r.bits) | storedBits(r, values[i]);
            have += r.bits;
            while (have >= 8) {
                have -= 8;
                out.append(char((acc >> have) & 0xFF));
            }
        }
        if (have > 0)
            out.append(char((acc << (8 - have)) & 0xFF));
    }
    return out;
}

// The Deflate predictors: 2, 34892 and 34893 difference whole samples over 1, 2 or 4 pixels;
// 3, 34894 and 34895 split each row into byte planes, most significant first, and difference
// the bytes over 1, 2 or 4 pixels.
inline QByteArray predictedBytesOf(const DngRaster& r, const std::vector<double>& values, std::size_t perRow, bool le)
{
    const std::size_t spp = std::size_t(r.samplesPerPixel);
    const unsigned p = r.predictor;
    if (p == 1)
        return plainBytesOf(r, values, perRow, le);
    const std::size_t stride = spp * (p == 34892 || p == 34894 ? 2 : p == 34893 || p == 34895 ? 4 : 1);
    const int bytes = r.bits / 8;
    QByteArray out;
    for (std::size_t start = 0; start < values.size(); start += perRow) {
        if (p == 2 || p == 34892 || p == 34893) {
            const quint64 mask = r.bits == 64 ? ~0ull : (1ull << r.bits) - 1;
            for (std::size_t i = start; i < start + perRow; ++i) {
                quint64 v = storedBits(r, values[i]);
                if (i >= start + stride)
                    v = (v - storedBits(r, values[i - stride])) & mask;
                putOrdered(out, v, bytes, le);
            }
        } else {
            QByteArray planes(int(perRow) * bytes, '\0');
            for (std::size_t i = 0; i < perRow; ++i) {
                const quint64 v = storedBits(r, values[start + i]);
                for (int b = 0; b < bytes; ++b)
                    planes[int(std::size_t(b) * perRow + i)] = char((v >> (8 * (bytes - 1 - b))) & 0xFF);
            }
            for (int i = planes.size(); i-- > int(stride);)
                planes[i] = char(planes[i] - planes[i - int(stride)]);
            out += planes;
        }
    }
    return out;
}

inline QByteArray lossyJpegOf(const std::vector<double>& values, int columns, int rows, int components, int quality)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(columns);
    c.image_height = JDIMENSION(rows);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(std::size_t(columns) * std::size_t(components));
    for (int y = 0; y < rows; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = (unsigned char)(values[std::size_t(y) * row.size() + i]);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    QByteArray out(reinterpret_cast<const char*>(buffer), int(size));
    jpeg_destroy_compress(&c);
    free(buffer);
    return out;
}

inline QByteArray segmentBytesOf(const DngRaster& r, const DngSegment& s, bool le)
{
    const std::vector<double> values = segmentValues(r, s);
    const std::size_t perRow = std::size_t(s.columns) * std::size_t(r.samplesPerPixel);
    switch (r.coding) {
    case DngCoding::Plain:
        return plainBytesOf(r, values, perRow, le);
    case DngCoding::Deflate:
        return Nurvo::Test::deflated(predictedBytesOf(r, values, perRow, le));
    case DngCoding::PackBits: {
        const QByteArray plain = plainBytesOf(r, values, perRow, le);
        const int rowBytes = plain.size() / std::max(s.rows, 1);
        QByteArray out;
        for (int y = 0; y < s.rows; ++y)
            out += Nurvo::Test::Psd::packBits(plain.mid(y * rowBytes, rowBytes));
        return out;
    }
    case DngCoding::LossyJpeg:
        return lossyJpegOf(values, s.columns, s.rows, r.samplesPerPixel, r.jpegQuality);
    case DngCoding::LosslessJpeg: {
        Nurvo::Test::LosslessJpeg j;
        j.precision = r.bits;
        j.width = s.columns;
        j.height = s.rows;
        j.components = r.samplesPerPixel;
        j.version10 = r.jpegCategory16Legacy;
        for (double v : values)
            j.samples.push_back((unsigned short)(std::llround(v)));
        return j.encode();
    }
    }
    return {};
}

// The CFA tags of a kit layout with a pattern that DNG spells directly: the repeat, the
// pattern over CFAPlaneColor (red, green, blue; or green, cyan, magenta, yellow) and layout 1.
inline std::vector<DngTag> cfaTagsOf(Layout layout)
{
    const QByteArray pattern = patternOf(layout);
    int rows = 2, cols = 2;
    if (layout == Layout::FourColour)
        rows = 4;
    else if (layout == Layout::SixBySix)
        rows = cols = 6;
    else if (isStaggered(layout))
        throw std::invalid_argument("the staggered layouts need their own CFA tags");
    QByteArray cfa;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            cfa.append(char(colourAt(layout, pattern, unsigned(x), unsigned(y))));
    const QByteArray planes = layout == Layout::FourColour ? QByteArray("\1\3\4\5", 4) : QByteArray("\0\1\2", 3);
    return {shortsTag(33421, {double(rows), double(cols)}), bytesTag(33422, cfa), bytesTag(50710, planes),
            shortsTag(50711, {1})};
}

struct DngFile
{
    bool littleEndian = true;
    std::array<int, 4> version = {1, 4, 0, 0};
    std::array<int, 4> backwardVersion = {1, 1, 0, 0};
    bool previewFirst = false; // IFD0 an RGB preview, the raw image in its SubIFD
    DngRaster raw;
    // IFD0's other tags: make, model, camera profile, as-shot white.
    std::vector<DngTag> tags;

    // The packed DNGVersion as the readers keep it: the four bytes most significant first.
    quint32 packedVersion() const
    {
        return quint32(version[0]) << 24 | quint32(version[1]) << 16 | quint32(version[2]) << 8 | quint32(version[3]);
    }

    QByteArray write() const;
};

namespace detail {

inline QByteArray valueBytesOf(const DngTag& t, bool le)
{
    if (t.type == tByte || t.type == tAscii || t.type == tSByte || t.type == tUndefined)
        return t.bytes;
    QByteArray out;
    const int size = t.type == tRational || t.type == tSRational ? 4 : typeSizeOf(t.type);
    for (double v : t.values) {
        quint64 bits;
        if (t.type == tFloat) {
            const float f = float(v);
            quint32 x;
            std::memcpy(&x, &f, 4);
            bits = x;
        } else if (t.type == tDouble) {
            std::memcpy(&bits, &v, 8);
        } else {
            bits = quint64(std::llround(v));
        }
        putOrdered(out, bits, size, le);
    }
    return out;
}

// Writes a directory at the end of the builder's data, its large values after it; the
// directory's offset.
inline quint32 putDirectory(Nurvo::Test::TiffBuilder& b, std::vector<DngTag> tags, bool le)
{
    std::stable_sort(tags.begin(), tags.end(), [](const DngTag& a, const DngTag& c) { return a.tag < c.tag; });
    const int at = b.Data().size() + (b.Data().size() & 1);
    int values = at + 2 + 12 * int(tags.size()) + 4;
    std::vector<Nurvo::Test::TiffEntry> entries;
    for (const DngTag& t : tags) {
        const QByteArray v = valueBytesOf(t, le);
        quint32 field = 0;
        if (v.size() > 4) {
            field = quint32(values);
            b.PutBytes(values, v);
            values += v.size() + (v.size() & 1);
        } else {
            // The builder lays the field out by type; give it the value as it reads it.
            for (int i = 0; i < v.size(); ++i)
                field |= quint32(quint8(v[i])) << (8 * i);
            if (!(t.type == tByte || t.type == tAscii || t.type == tSByte || t.type == tUndefined)) {
                if (t.type == tShort || t.type == tSShort) {
                    const quint32 lo = t.values.empty() ? 0 : quint32(std::llround(t.values[0])) & 0xFFFF;
                    const quint32 hi = t.values.size() < 2 ? 0 : quint32(std::llround(t.values[1])) & 0xFFFF;
                    field = lo | hi << 16;
                } else {
                    field = 0;
                    for (int i = 0; i < 4; ++i)
                        field |= quint32(quint8(v[le ? i : 3 - i])) << (8 * i);
                }
            }
        }
        entries.push_back({t.tag, t.type, t.count(), field});
    }
    b.Directory(at, entries, 0);
    return quint32(at);
}

// Appends the segments and adds their offsets, counts and sizes to `tags`.
inline void putImage(Nurvo::Test::TiffBuilder& b, const DngRaster& r, bool le, std::vector<DngTag>& tags)
{
    const std::vector<DngSegment> segments = segmentsOf(r);
    std::vector<double> offsets, counts;
    r.segments.clear();
    for (const DngSegment& s : segments) {
        const QByteArray bytes = segmentBytesOf(r, s, le);
        const int at = b.Data().size() + (b.Data().size() & 1);
        b.PutBytes(at, bytes);
        offsets.push_back(at);
        counts.push_back(bytes.size());
        r.segments.push_back(bytes);
    }
    tags.push_back(longsTag(256, {double(r.claimWidth ? r.claimWidth : unsigned(r.width))}));
    tags.push_back(longsTag(257, {double(r.claimHeight ? r.claimHeight : unsigned(r.height))}));
    tags.push_back(shortsTag(258, std::vector<double>(std::size_t(r.samplesPerPixel), r.bits)));
    tags.push_back(shortsTag(259, {double(r.claimCompression ? r.claimCompression : compressionOf(r.coding))}));
    tags.push_back(shortsTag(262, {double(r.photometric)}));
    tags.push_back(shortsTag(277, {double(r.samplesPerPixel)}));
    tags.push_back(shortsTag(284, {1}));
    if (r.floating)
        tags.push_back(shortsTag(339, std::vector<double>(std::size_t(r.samplesPerPixel), 3)));
    if (r.predictor != 1)
        tags.push_back(shortsTag(317, {double(r.predictor)}));
    if (r.tiled()) {
        tags.push_back(longsTag(322, {double(r.tileWidth)}));
        tags.push_back(longsTag(323, {double(r.tileLength)}));
        tags.push_back(longsTag(324, offsets));
        tags.push_back(longsTag(325, counts));
    } else {
        tags.push_back(longsTag(273, offsets));
        tags.push_back(longsTag(278, {double(r.rowsPerStrip > 0 ? r.rowsPerStrip : std::max(r.height, 1))}));
        tags.push_back(longsTag(279, counts));
    }
}

} // namespace detail

inline QByteArray DngFile::write() const
{
    Nurvo::Test::TiffBuilder b(littleEndian, 0);
    std::vector<DngTag> rawTags = raw.tags;
    if (raw.subfileType >= 0)
        rawTags.push_back(longsTag(254, {double(raw.subfileType)}));
    detail::putImage(b, raw, littleEndian, rawTags);

    std::vector<DngTag> ifd0 = tags;
    const auto versionTag = [](unsigned tag, const std::array<int, 4>& v) {
        QByteArray b;
        for (int x : v)
            b.append(char(x));
        return bytesTag(tag, b);
    };
    ifd0.push_back(versionTag(50706, version));
    ifd0.push_back(versionTag(50707, backwardVersion));
    if (previewFirst) {
        const quint32 rawDirectory = detail::putDirectory(b, rawTags, littleEndian);
        DngRaster preview;
        preview.width = 16;
        preview.height = 12;
        preview.samplesPerPixel = 3;
        preview.bits = 8;
        preview.photometric = 2;
        for (int i = 0; i < preview.width * preview.height; ++i)
            for (int c = 0; c < 3; ++c)
                preview.samples.push_back(double((i * 7 + c * 40) % 256));
        ifd0.push_back(longsTag(254, {1}));
        detail::putImage(b, preview, littleEndian, ifd0);
        ifd0.push_back({330, tIfd, {double(rawDirectory)}, {}});
    } else {
        ifd0.insert(ifd0.end(), rawTags.begin(), rawTags.end());
    }
    b.Put32(4, detail::putDirectory(b, ifd0, littleEndian));
    return b.Data();
}

} // namespace RawKit
