#pragma once

// The RAW test kit's Canon CR2 files, laid out as the cameras write them: a little-endian TIFF
// with "CR", 2, 0 after the header and the raw directory's offset behind it; IFD0 with the
// camera strings and a JPEG preview, the EXIF directory with the maker note, IFD1 with a small
// JPEG, IFD2 with a small uncompressed RGB image and IFD3 with the sensor data as one lossless
// JPEG whose decoded samples are cut into vertical slices. Every part can be left out or given
// other values, so the same writer makes the damaged files too.
#include "RawMosaic.h"

#include "fileformat/codecs/LosslessJpegWriter.h"
#include "fileformat/tags/TiffBuilder.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace RawKit {

// One directory entry: numbers for SHORT, LONG and RATIONAL (numerator and denominator in
// turn), bytes for ASCII, BYTE and UNDEFINED.
struct Cr2Tag
{
    unsigned tag = 0;
    unsigned type = 3;
    std::vector<quint32> values;
    QByteArray bytes;
};

inline Cr2Tag cr2Short(unsigned tag, std::vector<quint32> v) { return {tag, 3, std::move(v), {}}; }
inline Cr2Tag cr2Long(unsigned tag, std::vector<quint32> v) { return {tag, 4, std::move(v), {}}; }
inline Cr2Tag cr2Ascii(unsigned tag, const QString& s) { return {tag, 2, {}, s.toLatin1() + '\0'}; }
inline Cr2Tag cr2Bytes(unsigned tag, const QByteArray& b) { return {tag, 7, {}, b}; }
// A rational close to `v` with a denominator of 1000 (or 1 / n for exposure times).
inline Cr2Tag cr2Rational(unsigned tag, double v)
{
    if (v > 0 && v < 1)
        return {tag, 5, {1u, quint32(std::lround(1 / v))}, {}};
    return {tag, 5, {quint32(std::lround(v * 1000)), 1000u}, {}};
}

inline bool cr2IsBytes(const Cr2Tag& t) { return t.type == 1 || t.type == 2 || t.type == 7; }

inline std::uint32_t cr2CountOf(const Cr2Tag& t)
{
    if (cr2IsBytes(t))
        return std::uint32_t(t.bytes.size());
    return std::uint32_t(t.type == 5 ? t.values.size() / 2 : t.values.size());
}

inline std::uint32_t cr2PayloadSize(const Cr2Tag& t)
{
    const std::uint32_t unit = t.type == 3 ? 2 : t.type == 4 ? 4 : t.type == 5 ? 8 : 1;
    return unit * cr2CountOf(t);
}

// The bytes a directory takes with the values that do not fit its entries, kept even.
inline std::uint32_t cr2DirectorySize(const std::vector<Cr2Tag>& tags)
{
    std::uint32_t size = 2 + 12 * std::uint32_t(tags.size()) + 4;
    for (const Cr2Tag& t : tags)
        if (cr2PayloadSize(t) > 4)
            size += (cr2PayloadSize(t) + 1) & ~1u;
    return size;
}

// Writes the directory at `at` in tag order and its long values right behind it.
inline void cr2WriteDirectory(Nurvo::Test::TiffBuilder& b, std::uint32_t at, std::vector<Cr2Tag> tags, std::uint32_t next)
{
    std::stable_sort(tags.begin(), tags.end(), [](const Cr2Tag& a, const Cr2Tag& c) { return a.tag < c.tag; });
    std::uint32_t data = at + 2 + 12 * std::uint32_t(tags.size()) + 4;
    std::vector<Nurvo::Test::TiffEntry> entries;
    for (const Cr2Tag& t : tags) {
        const std::uint32_t size = cr2PayloadSize(t);
        std::uint32_t field = 0;
        std::uint32_t put = data;
        if (size <= 4) {
            if (cr2IsBytes(t))
                for (int i = 0; i < t.bytes.size(); ++i)
                    field |= std::uint32_t(std::uint8_t(t.bytes[i])) << (8 * i);
            else if (t.type == 3)
                field = (t.values.empty() ? 0 : t.values[0] & 0xffff) | (t.values.size() > 1 ? t.values[1] << 16 : 0);
            else
                field = t.values.empty() ? 0 : t.values[0];
        } else {
            field = data;
            data += (size + 1) & ~1u;
        }
        entries.push_back({t.tag, t.type, cr2CountOf(t), field});
        if (size > 4) {
            if (cr2IsBytes(t))
                b.PutBytes(int(put), t.bytes);
            for (std::size_t i = 0; i < t.values.size(); ++i) {
                if (t.type == 3)
                    b.Put16(int(put + 2 * i), t.values[i]);
                else
                    b.Put32(int(put + 4 * i), t.values[i]);
            }
        }
    }
    b.Directory(int(at), entries, next);
}

// ---- The sensor data --------------------------------------------------------------------

// Full-size data: one sample per raw site, `width` × `height`, with the image area inside the
// margins. The lossless JPEG holds `components` samples an MCU and width / components MCUs a
// row; its decoded stream runs slice after slice.
struct Cr2Raw
{
    int width = 0;
    int height = 0;
    int precision = 14;
    int components = 2;
    std::vector<int> slices; // widths in samples, left to right; empty writes no slice tag
    std::vector<uint16_t> samples; // row by row
};

// Reduced-size data: groups of `group` samples (4: Y1 Y2 Cb Cr for two pixels side by side; 6:
// Y1 Y2 Y3 Y4 Cb Cr for a 2 × 2 block), `width` × `height` pixels. The slices are given in
// pixels and written in samples. `topRows` decoded rows above the image carry `marginValue`.
struct Cr2Sraw
{
    int width = 0;
    int height = 0;
    int group = 4;
    std::vector<int> slices; // pixels, even; empty: one slice
    int topRows = 0;
    std::vector<uint16_t> y;  // per pixel, row by row
    std::vector<uint16_t> cb; // per group, group rows (height / (group / 2 - 1)) of width / 2
    std::vector<uint16_t> cr;
};

// The sensor data of the image area `image` (a Bayer mosaic) inside margins whose sites read
// the black level of their colour: the masked area the reader samples.
inline Cr2Raw cr2RawOf(const Mosaic& image, int left, int top, int right, int bottom, const std::vector<uint16_t>& black,
                       int precision)
{
    Cr2Raw raw;
    raw.width = image.width + left + right;
    raw.height = image.height + top + bottom;
    raw.precision = precision;
    raw.samples.assign(std::size_t(raw.width) * std::size_t(raw.height), 0);
    for (int y = 0; y < raw.height; ++y)
        for (int x = 0; x < raw.width; ++x) {
            const int ix = x - left, iy = y - top;
            uint16_t& s = raw.samples[std::size_t(y) * std::size_t(raw.width) + std::size_t(x)];
            if (ix >= 0 && iy >= 0 && ix < image.width && iy < image.height) {
                s = image.samples[std::size_t(iy) * std::size_t(image.width) + std::size_t(ix)];
            } else {
                const int c = colourAt(image.layout, image.pattern, unsigned(ix + 8 * raw.width), unsigned(iy + 8 * raw.height));
                s = black[std::size_t(c)];
            }
        }
    return raw;
}

// The slice widths of `width` cut into `count` slices, the last taking what remains.
inline std::vector<int> cr2Slices(int width, int count, int multiple)
{
    if (count <= 1)
        return {};
    const int w = (width / count) / multiple * multiple;
    std::vector<int> out(std::size_t(count - 1), w);
    out.push_back(width - w * (count - 1));
    return out;
}

inline std::vector<int> cr2SliceList(const std::vector<int>& slices, int width)
{
    return slices.empty() ? std::vector<int>{width} : slices;
}

// The slice tag: the number of slices before the last, their width, the last one's width.
inline std::vector<quint32> cr2SliceTag(const std::vector<int>& slices, int unit)
{
    return {quint32(slices.size() - 1), quint32(slices.front() * unit), quint32(slices.back() * unit)};
}

// The decoded stream of full-size data: all rows of a slice, then the next slice.
inline std::vector<uint16_t> cr2StreamOf(const Cr2Raw& raw)
{
    std::vector<uint16_t> out;
    out.reserve(raw.samples.size());
    int start = 0;
    for (int w : cr2SliceList(raw.slices, raw.width)) {
        for (int y = 0; y < raw.height; ++y)
            for (int x = start; x < start + w; ++x)
                out.push_back(raw.samples[std::size_t(y) * std::size_t(raw.width) + std::size_t(x)]);
        start += w;
    }
    return out;
}

// The cameras keep both Huffman tables in one DHT segment (the reader keeps only the last
// segment): the writer's segments, one a table, are joined where the first one stood.
inline QByteArray cr2JoinHuffmanSegments(const QByteArray& jpeg)
{
    QByteArray head = jpeg.left(2), tables;
    int at = 2, first = -1;
    while (at + 4 <= jpeg.size()) {
        const int marker = (quint8(jpeg[at]) << 8) | quint8(jpeg[at + 1]);
        const int length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        if (marker == 0xFFDA)
            break;
        if (marker == 0xFFC4) {
            if (first < 0)
                first = head.size();
            tables += jpeg.mid(at + 4, length - 2);
        } else {
            head += jpeg.mid(at, length + 2);
        }
        at += length + 2;
    }
    QByteArray segment;
    Nurvo::Test::putWord(segment, 0xFFC4);
    Nurvo::Test::putWord(segment, tables.size() + 2);
    segment += tables;
    return head.insert(first < 0 ? 2 : first, segment) + jpeg.mid(at);
}

inline QByteArray cr2JpegOf(const Cr2Raw& raw)
{
    if (raw.width % raw.components != 0)
        throw std::invalid_argument("the raw width must hold whole MCUs");
    Nurvo::Test::LosslessJpeg jpeg;
    jpeg.precision = raw.precision;
    jpeg.components = raw.components;
    jpeg.width = raw.width / raw.components;
    jpeg.height = raw.height;
    jpeg.predictor = 1;
    jpeg.version10 = true;
    jpeg.tableOf = {0, 1, 1, 1};
    jpeg.samples = cr2StreamOf(raw);
    return cr2JoinHuffmanSegments(jpeg.encode());
}

// The decoded stream of reduced-size data, MCU after MCU.
inline std::vector<uint16_t> cr2StreamOf(const Cr2Sraw& s)
{
    const int rowsPerGroup = s.group / 2 - 1;
    const int groupRows = s.height / rowsPerGroup;
    std::vector<uint16_t> out;
    int start = 0;
    for (int w : cr2SliceList(s.slices, s.width)) {
        for (int r = 0; r < s.topRows; ++r)
            out.insert(out.end(), std::size_t(w / 2 * s.group), uint16_t(0x4000));
        for (int g = 0; g < groupRows; ++g)
            for (int x = start; x < start + w; x += 2) {
                for (int sub = 0; sub < rowsPerGroup; ++sub)
                    for (int k = 0; k < 2; ++k)
                        out.push_back(s.y[std::size_t(g * rowsPerGroup + sub) * std::size_t(s.width) + std::size_t(x + k)]);
                const std::size_t chroma = std::size_t(g) * std::size_t(s.width / 2) + std::size_t(x / 2);
                out.push_back(s.cb[chroma]);
                out.push_back(s.cr[chroma]);
            }
        start += w;
    }
    return out;
}

// Canon's reduced-size scan: the luma samples of a row form one chain, each row's first luma
// and first chroma start from the row above, the others from the MCU before; luma takes table
// 0 and chroma table 1. The header is the lossless JPEG writer's for the YCbCr layout.
inline QByteArray cr2JpegOf(const Cr2Sraw& s)
{
    const int mcus = s.width / 2;
    const int rowsPerGroup = s.group / 2 - 1;
    Nurvo::Test::LosslessJpeg header;
    header.precision = 15;
    header.layout = s.group == 4 ? Nurvo::Test::LosslessJpeg::YCbCr2x1 : Nurvo::Test::LosslessJpeg::YCbCr2x2;
    header.width = 2 * mcus;
    header.height = 0; // no scan from the writer: the scan below replaces it
    header.tableOf = {0, 1, 1};
    QByteArray out = cr2JoinHuffmanSegments(header.encode());
    out.chop(2); // its end-of-image marker
    const int lines = (s.height / rowsPerGroup + s.topRows) * rowsPerGroup;
    const int sof = out.indexOf(QByteArray("\xFF\xC3", 2));
    out[sof + 5] = char((lines >> 8) & 0xFF);
    out[sof + 6] = char(lines & 0xFF);

    std::array<std::array<std::pair<std::uint32_t, int>, 17>, 2> codes{};
    for (int t = 0; t < 2; ++t) {
        const Nurvo::Test::HuffmanTable& table = header.tables[std::size_t(t)];
        std::uint32_t code = 0;
        std::size_t k = 0;
        for (int length = 1; length <= 16; ++length) {
            for (int i = 0; i < table.counts[std::size_t(length - 1)]; ++i)
                codes[std::size_t(t)][table.symbols[k++]] = {code++, length};
            code <<= 1;
        }
    }
    QByteArray scan;
    std::uint32_t acc = 0;
    int count = 0;
    const auto put = [&](std::uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            acc = (acc << 1) | ((value >> i) & 1);
            if (++count == 8) {
                scan.append(char(acc & 0xFF));
                if ((acc & 0xFF) == 0xFF)
                    scan.append('\0');
                acc = 0;
                count = 0;
            }
        }
    };
    const std::vector<uint16_t> stream = cr2StreamOf(s);
    const int extraLuma = s.group - 3;
    std::vector<int> rowStart(std::size_t(s.group), 1 << 14), running(std::size_t(s.group), 0);
    std::size_t at = 0;
    while (at < stream.size()) {
        int lastLuma = 0;
        for (int m = 0; m < mcus && at < stream.size(); ++m)
            for (int i = 0; i < s.group; ++i, ++at) {
                const bool luma = i <= extraLuma;
                const int v = stream[at];
                const int predicted = luma && (m > 0 || i > 0) ? lastLuma : m > 0 ? running[std::size_t(i)] : rowStart[std::size_t(i)];
                const int d = ((v - predicted + 32768) & 0xFFFF) - 32768;
                running[std::size_t(i)] = v;
                if (m == 0)
                    rowStart[std::size_t(i)] = v;
                if (luma)
                    lastLuma = v;
                const int magnitude = std::abs(d);
                int ssss = 0;
                while ((1 << ssss) <= magnitude)
                    ++ssss;
                const auto& code = codes[luma ? 0 : 1][std::size_t(ssss)];
                put(code.first, code.second);
                if (ssss > 0 && ssss < 16)
                    put(std::uint32_t(d >= 0 ? d : d + (1 << ssss) - 1), ssss);
            }
    }
    while (count != 0)
        put(1, 1);
    out += scan;
    Nurvo::Test::putWord(out, 0xFFD9);
    return out;
}

// The reader's integer formulas on stored luma and chroma: the older cameras' family and the
// newer, whose chroma is offset by the group's extra luma samples.
inline std::array<int, 3> cr2SrawPixel(bool older, int y, int cb, int cr, int lumaExtra)
{
    const auto clamp16 = [](long long v) { return int(std::min(std::max(v, 0LL), 65535LL)); };
    if (older) {
        const int cb1 = int16_t(cb - 16384), cr1 = int16_t(cr - 16384);
        const auto out = [&](long long v) { return v < 512 ? 0 : clamp16(v - 512); };
        return {out(y + cr1), out(y - (778 * cb1 + 2048 * cr1) / 4096), out(y + cb1)};
    }
    const int m = 4 * lumaExtra + 4;
    const int cb2 = int16_t(4 * (cb - 16384) + m), cr2 = int16_t(4 * (cr - 16384) + m);
    return {clamp16(y + (200 * cb2 + 22929 * cr2) / 16384), clamp16(y + (-5640 * cb2 - 11751 * cr2) / 16384),
            clamp16(y + (29040 * cb2 - 101 * cr2) / 16384)};
}

// ---- The maker note ---------------------------------------------------------------------

// The colour-balance record's sizes by layout, with the offset of the as-shot levels (R, G, G,
// B) in each.
struct Cr2ColourLayout
{
    int count;
    int asShot;
};
inline const std::vector<Cr2ColourLayout> kCr2ColourLayouts = {{582, 25}, {653, 34}, {2560, 71}, {674, 63}};

// A colour-balance record of `count` words with the as-shot levels red, green, green, blue at
// the layout's place (the 2560-word layout keeps them as red, green, green, blue too, read as
// [71]/[72] and [74]/[73]) and the colour temperature of the 582-word layout.
inline std::vector<uint16_t> cr2ColourBalance(int count, const std::array<uint16_t, 4>& rggb, uint16_t temperature = 5200)
{
    std::vector<uint16_t> out(std::size_t(count), 0);
    int at = 63;
    for (const Cr2ColourLayout& l : kCr2ColourLayouts)
        if (l.count == count)
            at = l.asShot;
    if (count == 2560) {
        out[71] = rggb[0];
        out[72] = rggb[1];
        out[73] = rggb[2];
        out[74] = rggb[3];
    } else if (count == 653) {
        // [34] / [35] and [37] / [36]
        out[34] = rggb[0];
        out[35] = rggb[1];
        out[36] = rggb[2];
        out[37] = rggb[3];
    } else if (count > at + 3) {
        for (int i = 0; i < 4; ++i)
            out[std::size_t(at + i)] = rggb[std::size_t(i)];
    }
    if (count == 582)
        out[29] = temperature;
    return out;
}

// ---- The whole file ---------------------------------------------------------------------

struct Cr2File
{
    bool littleEndian = true;
    QByteArray signature = QByteArray("CR\x02\x00", 4);
    QString make = "Canon";
    QString model = "Canon EOS Kit";
    QString artist = "Kit Artist";
    QString copyright = "Kit Copyright";
    int orientation = 1; // 0: no tag
    double xResolution = 72, yResolution = 72;
    int resolutionUnit = 2;
    QSize previewSize{96, 64};   // IFD0's JPEG; empty: none
    QSize thumbnailSize{48, 32}; // IFD1's JPEG; empty: no IFD1 image
    QSize smallRgbSize{24, 16};  // IFD2; empty: none
    QColor previewColour{200, 120, 40};

    // EXIF; a negative value leaves the tag out.
    double exposureTime = 1.0 / 125;
    double fNumber = 5.6;
    double focalLength = 50;
    double apertureValue = 4.97;
    double maxApertureValue = 4.0;
    int iso = 200;

    // The maker note; `withMakerNote` false leaves the EXIF tag out, `makerNoteEntries` false
    // writes a directory of no entries.
    bool withMakerNote = true;
    bool makerNoteEntries = true;
    quint32 modelId = 0x80000281;
    std::vector<uint16_t> cameraSettings = std::vector<uint16_t>(48, 0); // [22] lens type, [46] sRAW quality
    std::vector<uint16_t> shotInfo = std::vector<uint16_t>(34, 0);       // [7] white balance
    bool withSensorInfo = true;
    std::vector<int> sensorBorders; // left, top, right, bottom as stored; empty: from the margins
    std::array<int, 4> blackMask{0, 0, 0, 0}; // left, top, right, bottom
    std::vector<uint16_t> colourBalance = cr2ColourBalance(582, {2048, 1024, 1024, 1536});
    bool colourBalanceAsBytes = false;  // UNDEFINED instead of SHORT
    QByteArray cameraWhiteBalance;      // 0x0029's bytes; empty: none
    QString firmware = "Firmware Version 1.0.9"; // empty: none
    QByteArray cameraInfo;              // 0x000D's bytes; empty: none
    std::vector<Cr2Tag> extraMakerNote; // more entries as they stand

    // IFD3.
    bool withRawDirectory = true;
    int compression = 6;
    Cr2Raw raw;
    Cr2Sraw sraw; // used when `sraw.width` is not 0
    int left = 0, top = 0, right = 0, bottom = 0; // the image area inside the sensor data

    bool isSraw() const { return sraw.width != 0; }
};

inline QByteArray cr2JpegImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A marker in the top-left corner so a turned or shrunk image can be told apart.
    for (int y = 0; y < std::min(4, size.height()); ++y)
        for (int x = 0; x < std::min(6, size.width()); ++x)
            image.setPixel(x, y, qRgb(20, 40, 220));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return out;
}

// The sensor-information record: sizes, borders as stored and the black mask.
inline std::vector<quint32> cr2SensorInfo(const Cr2File& f, int rawWidth, int rawHeight)
{
    std::vector<quint32> v(17, 0);
    v[0] = 34;
    v[1] = quint32(rawWidth);
    v[2] = quint32(rawHeight);
    const std::vector<int> borders = f.sensorBorders.empty()
        ? std::vector<int>{f.left, f.top, rawWidth - f.right - 1, rawHeight - f.bottom - 1}
        : f.sensorBorders;
    for (int i = 0; i < 4; ++i)
        v[std::size_t(5 + i)] = quint32(borders[std::size_t(i)]) & 0xffff;
    for (int i = 0; i < 4; ++i)
        v[std::size_t(9 + i)] = quint32(f.blackMask[std::size_t(i)]);
    return v;
}

inline std::vector<quint32> cr2Words(const std::vector<uint16_t>& v) { return {v.begin(), v.end()}; }

// Where the writer put the parts, for tests that spoil them.
struct Cr2Offsets
{
    std::uint32_t raw = 0, rawSize = 0, ifd0 = 0, ifd3 = 0, exif = 0, makerNote = 0;
};

// The file with its images placed from `imagesAt` and its directories from `directoriesAt` (0:
// behind the images); `directoriesEnd` receives where the directories end.
inline QByteArray cr2FileLaidOut(const Cr2File& f, std::uint32_t imagesAt, std::uint32_t directoriesAt,
                                 std::uint32_t& directoriesEnd, Cr2Offsets* offsets)
{
    using Nurvo::Test::TiffBuilder;
    TiffBuilder b(f.littleEndian, 16);
    b.PutBytes(8, f.signature);

    std::uint32_t end = imagesAt;
    const auto place = [&](const QByteArray& bytes) {
        const std::uint32_t at = end;
        b.PutBytes(int(at), bytes);
        end = (at + std::uint32_t(bytes.size()) + 1) & ~1u;
        return at;
    };
    const QByteArray preview = f.previewSize.isEmpty() ? QByteArray() : cr2JpegImage(f.previewSize, f.previewColour);
    const QByteArray thumbnail = f.thumbnailSize.isEmpty() ? QByteArray() : cr2JpegImage(f.thumbnailSize, f.previewColour);
    QByteArray smallRgb;
    for (int i = 0; i < f.smallRgbSize.width() * f.smallRgbSize.height(); ++i)
        smallRgb += QByteArray::fromRawData("\x50\x60\x70", 3);
    const QByteArray rawJpeg = f.isSraw() ? cr2JpegOf(f.sraw) : cr2JpegOf(f.raw);
    const std::uint32_t previewAt = preview.isEmpty() ? 0 : place(preview);
    const std::uint32_t thumbnailAt = thumbnail.isEmpty() ? 0 : place(thumbnail);
    const std::uint32_t smallAt = smallRgb.isEmpty() ? 0 : place(smallRgb);
    const std::uint32_t rawAt = place(rawJpeg);

    const int rawWidth = f.isSraw() ? f.sraw.width + f.left : f.raw.width;
    const int rawHeight = f.isSraw() ? f.sraw.height + f.top : f.raw.height;

    std::vector<Cr2Tag> makerNote;
    if (f.makerNoteEntries) {
        // The records start with their own size in bytes, as the cameras write them.
        for (const auto& record : {std::make_pair(0x0001u, f.cameraSettings), std::make_pair(0x0004u, f.shotInfo)}) {
            if (record.second.empty())
                continue; // an empty record leaves the entry out
            std::vector<quint32> words = cr2Words(record.second);
            words[0] = quint32(2 * words.size());
            makerNote.push_back(cr2Short(record.first, words));
        }
        if (!f.firmware.isEmpty())
            makerNote.push_back(cr2Ascii(0x0007, f.firmware));
        if (!f.cameraInfo.isEmpty())
            makerNote.push_back(cr2Bytes(0x000D, f.cameraInfo));
        makerNote.push_back(cr2Long(0x0010, {f.modelId}));
        if (!f.cameraWhiteBalance.isEmpty())
            makerNote.push_back(cr2Bytes(0x0029, f.cameraWhiteBalance));
        if (f.withSensorInfo)
            makerNote.push_back(cr2Short(0x00E0, cr2SensorInfo(f, rawWidth, rawHeight)));
        if (!f.colourBalance.empty()) {
            if (f.colourBalanceAsBytes) {
                QByteArray bytes;
                for (uint16_t w : f.colourBalance) {
                    const char lo = char(w & 0xff), hi = char(w >> 8);
                    bytes += f.littleEndian ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
                }
                makerNote.push_back(cr2Bytes(0x4001, bytes));
            } else {
                makerNote.push_back(cr2Short(0x4001, cr2Words(f.colourBalance)));
            }
        }
        makerNote.insert(makerNote.end(), f.extraMakerNote.begin(), f.extraMakerNote.end());
    }

    std::vector<Cr2Tag> ifd0;
    if (!preview.isEmpty()) {
        ifd0 = {cr2Short(0x0100, {quint32(f.previewSize.width())}), cr2Short(0x0101, {quint32(f.previewSize.height())}),
                cr2Short(0x0102, {8, 8, 8}), cr2Short(0x0103, {6}), cr2Long(0x0111, {previewAt}),
                cr2Long(0x0117, {quint32(preview.size())})};
    }
    ifd0.push_back(cr2Ascii(0x010F, f.make));
    ifd0.push_back(cr2Ascii(0x0110, f.model));
    if (f.orientation != 0)
        ifd0.push_back(cr2Short(0x0112, {quint32(f.orientation)}));
    ifd0.push_back(cr2Rational(0x011A, f.xResolution));
    ifd0.push_back(cr2Rational(0x011B, f.yResolution));
    ifd0.push_back(cr2Short(0x0128, {quint32(f.resolutionUnit)}));
    ifd0.push_back(cr2Ascii(0x0132, "2026:12:28 12:00:00"));
    if (!f.artist.isEmpty())
        ifd0.push_back(cr2Ascii(0x013B, f.artist));
    if (!f.copyright.isEmpty())
        ifd0.push_back(cr2Ascii(0x8298, f.copyright));
    ifd0.push_back(cr2Long(0x8769, {0})); // the EXIF directory, filled below

    std::vector<Cr2Tag> exif;
    if (f.exposureTime >= 0)
        exif.push_back(cr2Rational(0x829A, f.exposureTime));
    if (f.fNumber >= 0)
        exif.push_back(cr2Rational(0x829D, f.fNumber));
    if (f.iso >= 0)
        exif.push_back(cr2Short(0x8827, {quint32(f.iso)}));
    if (f.apertureValue >= 0)
        exif.push_back(cr2Rational(0x9202, f.apertureValue));
    if (f.maxApertureValue >= 0)
        exif.push_back(cr2Rational(0x9205, f.maxApertureValue));
    if (f.focalLength >= 0)
        exif.push_back(cr2Rational(0x920A, f.focalLength));
    const std::uint32_t makerNoteSize = cr2DirectorySize(makerNote);
    if (f.withMakerNote)
        exif.push_back({0x927C, 7, {}, QByteArray(int(makerNoteSize), '\0')}); // placed below

    std::vector<Cr2Tag> ifd1;
    if (!thumbnail.isEmpty())
        ifd1 = {cr2Short(0x0103, {6}), cr2Long(0x0201, {thumbnailAt}), cr2Long(0x0202, {quint32(thumbnail.size())})};
    else
        ifd1 = {cr2Short(0x0103, {6})};
    std::vector<Cr2Tag> ifd2;
    if (!smallRgb.isEmpty())
        ifd2 = {cr2Short(0x0100, {quint32(f.smallRgbSize.width())}), cr2Short(0x0101, {quint32(f.smallRgbSize.height())}),
                cr2Short(0x0102, {8, 8, 8}), cr2Short(0x0103, {1}), cr2Short(0x0106, {2}), cr2Long(0x0111, {smallAt}),
                cr2Short(0x0115, {3}), cr2Short(0x0116, {quint32(f.smallRgbSize.height())}),
                cr2Long(0x0117, {quint32(smallRgb.size())}), cr2Short(0x011C, {1})};
    else
        ifd2 = {cr2Short(0x0103, {1})};
    std::vector<Cr2Tag> ifd3 = {cr2Short(0x0103, {quint32(f.compression)}), cr2Long(0x0111, {rawAt}),
                                cr2Long(0x0117, {quint32(rawJpeg.size())})};
    if (f.isSraw()) {
        // Always a slice tag: without it the reader would take the sensor width in pixels for the
        // row's samples.
        ifd3.push_back(cr2Short(50752, cr2SliceTag(cr2SliceList(f.sraw.slices, f.sraw.width), f.sraw.group / 2)));
    } else if (!f.raw.slices.empty()) {
        ifd3.push_back(cr2Short(50752, cr2SliceTag(f.raw.slices, 1)));
    }

    // Directories: IFD0, IFD1, IFD2, IFD3, EXIF, the maker note.
    const std::uint32_t ifd0At = directoriesAt != 0 ? directoriesAt : end;
    const std::uint32_t ifd1At = ifd0At + cr2DirectorySize(ifd0);
    const std::uint32_t ifd2At = ifd1At + cr2DirectorySize(ifd1);
    const std::uint32_t ifd3At = ifd2At + cr2DirectorySize(ifd2);
    const std::uint32_t exifAt = ifd3At + (f.withRawDirectory ? cr2DirectorySize(ifd3) : 0);
    const std::uint32_t makerNoteAt = exifAt + cr2DirectorySize(exif);
    directoriesEnd = makerNoteAt + (f.withMakerNote ? cr2DirectorySize(makerNote) : 0);
    for (Cr2Tag& t : ifd0)
        if (t.tag == 0x8769)
            t.values = {exifAt};
    b.Put32(4, ifd0At);
    b.Put32(12, f.withRawDirectory ? ifd3At : 0);
    if (offsets)
        *offsets = {rawAt, std::uint32_t(rawJpeg.size()), ifd0At, ifd3At, exifAt, makerNoteAt};
    cr2WriteDirectory(b, ifd0At, ifd0, ifd1At);
    cr2WriteDirectory(b, ifd1At, ifd1, ifd2At);
    cr2WriteDirectory(b, ifd2At, ifd2, f.withRawDirectory ? ifd3At : 0);
    if (f.withRawDirectory)
        cr2WriteDirectory(b, ifd3At, ifd3, 0);
    cr2WriteDirectory(b, exifAt, exif, 0);
    if (f.withMakerNote) {
        // The maker note's tag points at its directory: write the EXIF entry's offset to it.
        cr2WriteDirectory(b, makerNoteAt, makerNote, 0);
        const std::uint32_t exifEntries = exifAt + 2;
        for (std::size_t i = 0; i < exif.size(); ++i) {
            const int p = int(exifEntries + 12 * i);
            const QByteArray& d = b.Data();
            const unsigned tag = f.littleEndian ? unsigned(std::uint8_t(d[p])) | unsigned(std::uint8_t(d[p + 1])) << 8
                                                : unsigned(std::uint8_t(d[p])) << 8 | unsigned(std::uint8_t(d[p + 1]));
            if (tag == 0x927C)
                b.Put32(p + 8, makerNoteAt);
        }
    }
    return b.Data();
}

// The directories right behind the header and the images behind them, as the cameras write
// them: a file cut short loses its sensor data first.
inline QByteArray cr2File(const Cr2File& f, Cr2Offsets* offsets = nullptr)
{
    // A first layout measures the directories.
    Cr2Offsets first;
    std::uint32_t end = 0;
    cr2FileLaidOut(f, 16, 0, end, &first);
    std::uint32_t unused = 0;
    return cr2FileLaidOut(f, 16 + (end - first.ifd0), 16, unused, offsets);
}

} // namespace RawKit
