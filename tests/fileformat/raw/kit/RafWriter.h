#pragma once

// The RAW test kit's Fuji RAF files: the fixed header, a JPEG preview whose EXIF block holds
// IFD0, an EXIF directory and an IFD1 thumbnail, the record directory and one or two raw
// blocks, either TIFF-structured around the Fuji raw directory or the bare samples, in every
// sample coding the reader knows.
#include "fileformat/codecs/FujiEncoder.h"
#include "fileformat/codecs/RawPackingWriters.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

namespace RawKit {

enum class RafCoding {
    Plain16,     // two bytes a sample
    Packed12R,   // 12 bits from the top of 32-bit words
    Packed12,    // 12 bits from the bottom of 32-bit words
    Packed14R,   // 14 bits from the top of 32-bit words
    TwoRuns,     // a row of words, then a row of words added to them
    Compressed,  // the block coding of FujiEncoder.h
};

// One record of the record directory; the data as they stand in the file.
struct RafRecord
{
    unsigned tag;
    QByteArray data;
};

inline QByteArray byteList(std::initializer_list<unsigned> v)
{
    QByteArray out;
    for (unsigned b : v)
        out.append(char(b & 0xff));
    return out;
}
inline QByteArray be16(unsigned v)
{
    return byteList({v >> 8, v});
}
inline QByteArray be32(uint32_t v)
{
    return be16(v >> 16) + be16(v & 0xffff);
}
inline QByteArray le32(uint32_t v)
{
    return byteList({v, v >> 8, v >> 16, v >> 24});
}

// The records the reader takes its sensor from.
inline RafRecord fullSizeRecord(unsigned rawHeight, unsigned rawWidth)
{
    return {0x0100, be16(rawHeight) + be16(rawWidth)};
}
// The short form gives (first, second) as the reader's layout turns them into an active size.
inline RafRecord activeSizeRecord(unsigned first, unsigned second)
{
    return {0x0121, be16(first) + be16(second)};
}
// The long form is little-endian inside the big-endian directory.
inline RafRecord activeSize2Record(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return {0xC000, le32(a) + le32(b) + le32(c) + le32(d)};
}
inline RafRecord layoutRecord(const QByteArray& bytes)
{
    return {0x0130, bytes};
}
// `cells` in the reader's cell order: the file holds them last cell first.
inline RafRecord patternRecord(const QByteArray& cells)
{
    QByteArray reversed;
    for (int i = cells.size(); i-- > 0;)
        reversed.append(cells[i]);
    return {0x0131, reversed};
}
inline RafRecord levelsRecord(unsigned green, unsigned red, unsigned green2, unsigned blue)
{
    return {0x2FF0, be16(green) + be16(red) + be16(green2) + be16(blue)};
}

inline QByteArray recordDirectory(const std::vector<RafRecord>& records, std::optional<uint32_t> count = {})
{
    QByteArray out = be32(count ? *count : uint32_t(records.size()));
    for (const RafRecord& r : records)
        out += be16(r.tag) + be16(unsigned(r.data.size())) + r.data;
    return out;
}

// A TIFF-like directory writer in either byte order; out-of-line values follow the entries.
class TiffBlock
{
public:
    explicit TiffBlock(bool bigEndian) : be_(bigEndian) {}

    struct Entry
    {
        unsigned tag;
        unsigned type;
        uint32_t count;
        QByteArray value; // in the block's byte order, any length
    };

    QByteArray u16(unsigned v) const { return be_ ? be16(v) : byteList({v, v >> 8}); }
    QByteArray u32(uint32_t v) const { return be_ ? be32(v) : le32(v); }
    Entry shorts(unsigned tag, const std::vector<unsigned>& v) const
    {
        QByteArray b;
        for (unsigned x : v)
            b += u16(x);
        return {tag, 3, uint32_t(v.size()), b};
    }
    Entry longs(unsigned tag, const std::vector<uint32_t>& v, unsigned type = 4) const
    {
        QByteArray b;
        for (uint32_t x : v)
            b += u32(x);
        return {tag, type, uint32_t(v.size()), b};
    }
    Entry text(unsigned tag, const QByteArray& s) const { return {tag, 2, uint32_t(s.size() + 1), s + '\0'}; }
    Entry rational(unsigned tag, uint32_t num, uint32_t den) const { return {tag, 5, 1, u32(num) + u32(den)}; }

    // Appends a directory at the end of `out` (offsets relative to out's start); returns its
    // offset and leaves the position of its next-directory field in `nextField`.
    uint32_t directory(QByteArray& out, const std::vector<Entry>& entries, int* nextField = nullptr) const
    {
        const uint32_t at = uint32_t(out.size());
        QByteArray dir = u16(unsigned(entries.size()));
        QByteArray data;
        const uint32_t dataAt = at + 2 + 12 * uint32_t(entries.size()) + 4;
        for (const Entry& e : entries) {
            dir += u16(e.tag) + u16(e.type) + u32(e.count);
            if (e.value.size() <= 4) {
                dir += e.value + QByteArray(4 - e.value.size(), '\0');
            } else {
                dir += u32(dataAt + uint32_t(data.size()));
                data += e.value;
                if (data.size() % 2)
                    data.append('\0');
            }
        }
        if (nextField)
            *nextField = int(at) + dir.size();
        dir += u32(0);
        out += dir + data;
        return at;
    }
    void patch32(QByteArray& out, int at, uint32_t v) const { out.replace(at, 4, u32(v)); }
    QByteArray header(uint32_t firstDirectory) const
    {
        return (be_ ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4)) + u32(firstDirectory);
    }

private:
    bool be_;
};

// A model text whose key (the CRC-32 of its bytes) is `key`: a printable prefix and four bytes
// that steer the CRC there, retried until those bytes are printable too.
inline QByteArray modelWithKey(uint32_t key, const QByteArray& stem = "KIT")
{
    uint32_t table[256];
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    for (int attempt = 0; attempt < 100000; ++attempt) {
        const QByteArray prefix = stem + "-" + QByteArray::number(attempt) + "-";
        // The register runs inverted; after four bytes it depends on their table indices only.
        const uint32_t start = ~uint32_t(crc32(0, reinterpret_cast<const Bytef*>(prefix.constData()), uInt(prefix.size())));
        uint32_t t = ~key;
        unsigned index[4];
        for (int i = 3; i >= 0; --i) {
            unsigned j = 0;
            while ((table[j] >> 24) != (t >> 24))
                ++j;
            index[i] = j;
            t = (t ^ table[j]) << 8;
        }
        QByteArray out = prefix;
        uint32_t r = start;
        for (unsigned k : index) {
            out.append(char((r ^ k) & 0xff));
            r = (r >> 8) ^ table[k];
        }
        const QByteArray tail = out.right(4);
        if (std::all_of(tail.begin(), tail.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
            return out;
    }
    throw std::runtime_error("no printable model text for the key");
}

struct RafPreview
{
    QByteArray make = "FUJIFILM";
    QByteArray model = "KIT-X1";
    unsigned orientation = 1;
    uint32_t xResolution = 300, yResolution = 300; // per inch
    unsigned resolutionUnit = 2;
    int width = 160, height = 120;
    int thumbWidth = 80, thumbHeight = 60; // 0: no IFD1
    // EXIF values; 0 leaves the tag out.
    uint32_t exposureDenominator = 125; // 1 / d seconds
    uint32_t fNumberTenths = 56;
    uint32_t focalLength = 35;
    unsigned iso = 200;
    uint32_t apertureTenths = 0, maxApertureTenths = 0;
    bool bigEndian = false; // the EXIF block's order: "MM" then stands in the first 32 bytes
};

inline QByteArray jpegOf(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((colour.red() + x) % 256, (colour.green() + y) % 256, colour.blue()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 90))
        throw std::runtime_error("no JPEG writer");
    return bytes;
}

// A JPEG whose EXIF block carries the preview's tags and, when asked, a thumbnail.
inline QByteArray previewJpeg(const RafPreview& p)
{
    const TiffBlock t(p.bigEndian);
    QByteArray tiff = t.header(8);
    int exifField = 0, nextField = 0;
    std::vector<TiffBlock::Entry> ifd0 = {
        t.text(0x010F, p.make),
        t.text(0x0110, p.model),
        t.shorts(0x0112, {p.orientation}),
        t.rational(0x011A, p.xResolution, 1),
        t.rational(0x011B, p.yResolution, 1),
        t.shorts(0x0128, {p.resolutionUnit}),
        t.longs(0x8769, {0}),
    };
    t.directory(tiff, ifd0, &nextField);
    // The EXIF pointer is the last entry: its value field sits just before the next field.
    exifField = nextField - 4;
    std::vector<TiffBlock::Entry> exif;
    if (p.exposureDenominator)
        exif.push_back(t.rational(0x829A, 1, p.exposureDenominator));
    if (p.fNumberTenths)
        exif.push_back(t.rational(0x829D, p.fNumberTenths, 10));
    if (p.iso)
        exif.push_back(t.shorts(0x8827, {p.iso}));
    if (p.apertureTenths)
        exif.push_back(t.rational(0x9202, p.apertureTenths, 10));
    if (p.maxApertureTenths)
        exif.push_back(t.rational(0x9205, p.maxApertureTenths, 10));
    if (p.focalLength)
        exif.push_back(t.rational(0x920A, p.focalLength, 1));
    t.patch32(tiff, exifField, t.directory(tiff, exif));
    if (p.thumbWidth > 0) {
        const QByteArray thumb = jpegOf(p.thumbWidth, p.thumbHeight, QColor(200, 40, 40));
        int thumbField = 0;
        const uint32_t ifd1 = t.directory(tiff, {t.shorts(0x0103, {6}), t.longs(0x0201, {0}),
                                                 t.longs(0x0202, {uint32_t(thumb.size())})},
                                          &thumbField);
        t.patch32(tiff, nextField, ifd1);
        // JPEGInterchangeFormat's value field: the second entry of IFD1.
        t.patch32(tiff, int(ifd1) + 2 + 12 + 8, uint32_t(tiff.size()));
        tiff += thumb;
    }
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    const QByteArray jpeg = jpegOf(p.width, p.height, QColor(40, 120, 200));
    return jpeg.left(2) + QByteArray("\xFF\xE1", 2) + be16(unsigned(app1.size() + 2)) + app1 + jpeg.mid(2);
}

// One raw frame: rawWidth x rawHeight samples row by row, and how they are stored.
struct RafFrame
{
    uint32_t rawWidth = 0, rawHeight = 0;
    std::vector<uint16_t> samples;
    RafCoding coding = RafCoding::Plain16;
    // TIFF-structured: the Fuji raw directory around the samples (which are then little-endian).
    bool tiff = true;
    unsigned bits = 14;
    bool packed = true;
    std::vector<unsigned> blackLevels;  // 0xF00A; empty leaves it out
    std::vector<unsigned> whiteBalance; // 0xF00E green, red, blue; empty leaves it out
    int blockSize = 0;                   // compressed coding: the block width
    // A length to claim instead of the data's own (in the header and in "ImageLength").
    std::optional<uint32_t> claimedLength;
};

struct RafSpec
{
    RafPreview preview;
    std::vector<RafRecord> records;
    std::optional<uint32_t> recordCount;
    RafFrame frame;
    std::optional<RafFrame> secondFrame;
    // A second record directory (header bytes 120 to 123): the two-run coding needs one.
    bool secondDirectory = false;
    uint32_t previewOffset = 160; // 120 or less leaves the second frame's fields unread
    QByteArray version = "0100";
};

// The samples as they are stored, in the byte order the reader will use for them.
inline QByteArray codedSamples(const RafFrame& f, bool bigEndian)
{
    const std::vector<unsigned short> s(f.samples.begin(), f.samples.end());
    const unsigned short order = bigEndian ? 0x4D4D : 0x4949;
    const auto word = [&](unsigned v) {
        return bigEndian ? be16(v) : byteList({v, v >> 8});
    };
    QByteArray out;
    switch (f.coding) {
    case RafCoding::Plain16:
        for (unsigned short v : s)
            out += word(v);
        return out;
    case RafCoding::Packed12R:
        return Nurvo::Test::packBits(s, 12, true, order);
    case RafCoding::Packed12:
        return Nurvo::Test::packBits(s, 12, false, order);
    case RafCoding::Packed14R:
        return Nurvo::Test::packBits(s, 14, true, order);
    case RafCoding::TwoRuns:
        // Each row twice as words that add up to the sample modulo 65536.
        for (uint32_t y = 0; y < f.rawHeight; ++y) {
            const std::size_t row = std::size_t(y) * f.rawWidth;
            for (uint32_t x = 0; x < f.rawWidth; ++x)
                out += word((x * 977u + y * 131u) & 0xffff);
            for (uint32_t x = 0; x < f.rawWidth; ++x)
                out += word((s[row + x] - ((x * 977u + y * 131u) & 0xffff)) & 0xffff);
        }
        return out;
    case RafCoding::Compressed: {
        std::vector<Nurvo::Test::Fuji::Row> image(f.rawHeight);
        for (uint32_t y = 0; y < f.rawHeight; ++y)
            image[y].assign(s.begin() + std::ptrdiff_t(std::size_t(y) * f.rawWidth),
                            s.begin() + std::ptrdiff_t(std::size_t(y + 1) * f.rawWidth));
        return Nurvo::Test::Fuji::encodeFujiImage(int(f.bits), image, f.blockSize, false, 0).file;
    }
    }
    return out;
}

// The raw block as it stands at `at` in the file: the coded samples, or a TIFF structure
// holding the Fuji raw directory with the samples behind it.
// `length` receives what the header gives: the samples' length, or the whole TIFF block's.
inline QByteArray rawBlock(const RafFrame& f, bool bigEndianSamples, uint32_t& length)
{
    const QByteArray samples = codedSamples(f, f.tiff ? false : bigEndianSamples);
    length = f.claimedLength ? *f.claimedLength : uint32_t(samples.size());
    if (f.coding == RafCoding::Compressed && !f.claimedLength && length >= f.rawWidth * f.rawHeight)
        throw std::invalid_argument("compressed data as long as one byte a sample read as packed");
    if (!f.tiff)
        return samples;
    // Little-endian blocks: the reader takes their samples in that order.
    const TiffBlock t(false);
    QByteArray block = t.header(8);
    int next = 0;
    t.directory(block, {t.longs(0xF000, {0}, 13)}, &next);
    const int pointer = next - 4;
    std::vector<TiffBlock::Entry> fuji = {
        t.longs(0xF001, {f.rawWidth}),
        t.longs(0xF002, {f.rawHeight}),
        t.longs(0xF003, {f.bits}),
        t.longs(0xF006, {f.packed ? 1u : 0u}),
        t.longs(0xF007, {0}),
        t.longs(0xF008, {length}),
    };
    if (!f.blackLevels.empty())
        fuji.push_back(t.shorts(0xF00A, f.blackLevels));
    if (!f.whiteBalance.empty())
        fuji.push_back(t.shorts(0xF00E, f.whiteBalance));
    const uint32_t dir = t.directory(block, fuji);
    t.patch32(block, pointer, dir);
    // ImageOffset, the fifth entry, counts from the block's start.
    while (block.size() % 16)
        block.append('\0');
    t.patch32(block, int(dir) + 2 + 4 * 12 + 8, uint32_t(block.size()));
    length = uint32_t(block.size() + samples.size());
    return block + samples;
}

inline QByteArray rafFile(const RafSpec& spec)
{
    const QByteArray preview = previewJpeg(spec.preview);
    const bool bigEndianSamples = spec.preview.bigEndian;
    QByteArray header = "FUJIFILMCCD-RAW 0201FF129502";
    header += spec.preview.model.left(31);
    header = header.leftJustified(60, '\0');
    header += spec.version.leftJustified(4, '0').left(4);
    header = header.leftJustified(int(std::max<uint32_t>(spec.previewOffset, 136)), '\0');

    QByteArray file = header;
    const uint32_t jpegAt = spec.previewOffset;
    file = file.left(int(jpegAt)) + preview;
    const uint32_t jpegEnd = uint32_t(file.size());
    if (file.size() < 136)
        file = file.leftJustified(136, '\0');
    while (file.size() % 16)
        file.append('\0');
    const uint32_t dirAt = uint32_t(file.size());
    const QByteArray dir = recordDirectory(spec.records, spec.recordCount);
    file += dir;
    uint32_t dir2At = 0;
    if (spec.secondDirectory) {
        dir2At = uint32_t(file.size());
        file += dir;
    }
    while (file.size() % 16)
        file.append('\0');
    uint32_t length = 0;
    const uint32_t cfaAt = uint32_t(file.size());
    file += rawBlock(spec.frame, bigEndianSamples, length);
    uint32_t length2 = 0, cfa2At = 0;
    if (spec.secondFrame) {
        while (file.size() % 16)
            file.append('\0');
        cfa2At = uint32_t(file.size());
        file += rawBlock(*spec.secondFrame, bigEndianSamples, length2);
    }
    const auto put = [&](int at, uint32_t v) { file.replace(at, 4, be32(v)); };
    put(84, jpegAt);
    put(88, jpegEnd - jpegAt);
    put(92, dirAt);
    put(96, uint32_t(dir.size()));
    put(100, cfaAt);
    put(104, length);
    if (jpegAt > 120) {
        put(120, dir2At);
        put(124, dir2At ? uint32_t(dir.size()) : 0);
        put(128, cfa2At);
        put(132, length2);
    }
    return file;
}

} // namespace RawKit
