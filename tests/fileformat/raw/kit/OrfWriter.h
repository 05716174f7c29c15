#pragma once

// The RAW test kit's ORF files: a TIFF-structured Olympus raw file around a mosaic of raw
// samples, with IFD0, EXIF (CFAPattern and the maker note), the Olympus maker note in its long
// or short form with its seven sub-directories, an optional embedded JPEG and the sensor data
// in each of the codings an ORF reader meets.

#include "fileformat/codecs/OlympusWriter.h"
#include "fileformat/codecs/RawPackingWriters.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace RawKit {

enum class OrfCoding {
    Packed12BitR,   // 12-bit, "RO" signature: bits most significant first in 32-bit words
    Raw12Bit,       // 12-bit, "RS" signature: three-byte groups
    PackedRaw,      // 16-bit header, one strip of 12-bit groups with a filler byte after 15
    OlympusHuffman, // 16-bit header with the long maker note, strips starting 7 bytes in
    Plain16,        // 16-bit samples as stored, short maker note
};

inline const std::vector<OrfCoding> kOrfCodings = {OrfCoding::Packed12BitR, OrfCoding::Raw12Bit,
                                                   OrfCoding::PackedRaw, OrfCoding::OlympusHuffman,
                                                   OrfCoding::Plain16};

inline const char* nameOf(OrfCoding c)
{
    switch (c) {
    case OrfCoding::Packed12BitR: return "Packed12BitR";
    case OrfCoding::Raw12Bit: return "Raw12Bit";
    case OrfCoding::PackedRaw: return "PackedRaw";
    case OrfCoding::OlympusHuffman: return "OlympusHuffman";
    case OrfCoding::Plain16: return "Plain16";
    }
    return "";
}

// Where the writer puts the white-balance levels, the valid bits and the black levels.
enum class OrfLevelsIn { ImageProcessing, RawInfo, MainDirectory, Nowhere };

struct OrfKitFile
{
    int width = 16;  // raw size, samples per row
    int height = 12; // rows
    std::vector<uint16_t> samples; // width x height, row by row
    QByteArray cfa = QByteArray("\0\1\1\2", 4); // EXIF CFA codes of the 2 x 2 pattern, row order
    OrfCoding coding = OrfCoding::Raw12Bit;
    bool bigEndian = false;
    // The long maker note's own byte order (the short form always uses the file's).
    bool noteBigEndian = false;
    // Plain16 takes the short note unless told otherwise; the others the long one.
    bool shortNote = false;
    // Two fields: the even rows, then the odd rows from a strip of their own. When the even
    // field ends in a short strip, filler rows complete it: the field gap.
    bool twoField = false;
    int rowsPerStrip = 0; // 0: one strip per field
    uint16_t orientation = 1;
    OrfLevelsIn levelsIn = OrfLevelsIn::ImageProcessing;
    int redLevel = 512;  // over a green of 256
    int blueLevel = 384;
    std::vector<uint16_t> blackLevels = {64, 64, 64, 64}; // the four sites, row order; empty: none
    int validBits = 12;   // 0: not written
    QByteArray lensType = QByteArray("\0\0\5\0\0\0", 6); // Equipment "LensType" bytes
    QByteArray thumbnail; // the maker note's "ThumbnailImage", usually a JPEG; empty: none
    QString make = QStringLiteral("OLYMPUS IMAGING CORP.");
    QString model = QStringLiteral("E-KIT1");
    uint32_t xResolution = 72;
    // The IFD0 BitsPerSample written; 0 takes the coding's (12 or 16).
    int bitsPerSample = 0;
};

namespace OrfDetail {

struct Entry
{
    unsigned tag;
    unsigned type;
    uint32_t count;
    QByteArray value; // in the directory's byte order, padded by the writer
};

class Bytes
{
public:
    explicit Bytes(bool big) : big_(big) {}
    QByteArray u16(unsigned v) const
    {
        QByteArray b(2, '\0');
        b[big_ ? 1 : 0] = char(v & 0xFF);
        b[big_ ? 0 : 1] = char((v >> 8) & 0xFF);
        return b;
    }
    QByteArray u32(uint32_t v) const
    {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[big_ ? 3 - i : i] = char((v >> (8 * i)) & 0xFF);
        return b;
    }
    QByteArray u16s(const std::vector<uint16_t>& v) const
    {
        QByteArray b;
        for (uint16_t x : v)
            b += u16(x);
        return b;
    }
    QByteArray u32s(const std::vector<uint32_t>& v) const
    {
        QByteArray b;
        for (uint32_t x : v)
            b += u32(x);
        return b;
    }
    Entry shorts(unsigned tag, const std::vector<uint16_t>& v) const { return {tag, 3, uint32_t(v.size()), u16s(v)}; }
    Entry longs(unsigned tag, const std::vector<uint32_t>& v) const { return {tag, 4, uint32_t(v.size()), u32s(v)}; }
    Entry rational(unsigned tag, uint32_t n, uint32_t d) const { return {tag, 5, 1, u32(n) + u32(d)}; }
    static Entry ascii(unsigned tag, const QString& s)
    {
        QByteArray b = s.toLatin1();
        b.append('\0');
        return {tag, 2, uint32_t(b.size()), b};
    }
    static Entry undefined(unsigned tag, const QByteArray& b) { return {tag, 7, uint32_t(b.size()), b}; }

    // A directory at the end of `file`, its long values after it, value offsets relative to
    // `base`. Returns the positions of the entries' value fields; `valuesAt` receives where each
    // value's bytes are.
    std::vector<int> directory(QByteArray& file, const std::vector<Entry>& entries, bool withNext, int base,
                               std::vector<int>* valuesAt = nullptr) const
    {
        const int at = file.size();
        const int size = 2 + 12 * int(entries.size()) + (withNext ? 4 : 0);
        int data = at + size;
        QByteArray dir = u16(unsigned(entries.size()));
        QByteArray values;
        std::vector<int> fields;
        for (const Entry& e : entries) {
            dir += u16(e.tag) + u16(e.type) + u32(e.count);
            fields.push_back(at + dir.size());
            if (valuesAt)
                valuesAt->push_back(e.value.size() <= 4 ? at + dir.size() : data + values.size());
            if (e.value.size() <= 4) {
                QByteArray v = e.value;
                v.append(QByteArray(4 - v.size(), '\0'));
                dir += v;
            } else {
                dir += u32(uint32_t(data + values.size() - base));
                values += e.value;
                if (values.size() % 2)
                    values.append('\0');
            }
        }
        if (withNext)
            dir += u32(0);
        file += dir + values;
        return fields;
    }
    void patch32(QByteArray& file, int at, uint32_t v) const { file.replace(at, 4, u32(v)); }

private:
    bool big_;
};

inline int bitsOf(const OrfKitFile& s)
{
    if (s.bitsPerSample)
        return s.bitsPerSample;
    return s.coding == OrfCoding::Packed12BitR || s.coding == OrfCoding::Raw12Bit ? 12 : 16;
}

inline bool longNoteOf(const OrfKitFile& s)
{
    if (s.coding == OrfCoding::OlympusHuffman)
        return true;
    if (s.coding == OrfCoding::Plain16)
        return false;
    return !s.shortNote;
}

// The rows of one strip in the coding, each strip coded on its own (a reader starts a fresh
// codec at every strip).
inline QByteArray codeRows(const OrfKitFile& s, const std::vector<uint16_t>& rows, int count)
{
    const unsigned short order = s.bigEndian ? 0x4D4D : 0x4949;
    switch (s.coding) {
    case OrfCoding::Packed12BitR: return Nurvo::Test::packBits(rows, 12, true, order);
    case OrfCoding::Raw12Bit: return Nurvo::Test::packGroups(rows, false);
    case OrfCoding::PackedRaw: return Nurvo::Test::packWithFillers(rows);
    case OrfCoding::OlympusHuffman: {
        int escapes = 0;
        return QByteArray(7, '\0') + Nurvo::Test::olympusStream(rows, s.width, count, &escapes);
    }
    case OrfCoding::Plain16: return Bytes(s.bigEndian).u16s(rows);
    }
    return {};
}

} // namespace OrfDetail

// The bytes a reader's row walk passes per row, as the writer declares them in StripByteCounts:
// exact for the fixed-rate codings, nominal (two bytes a sample) for the Huffman rows.
inline uint32_t orfBytesPerRow(const OrfKitFile& s)
{
    switch (s.coding) {
    case OrfCoding::Packed12BitR:
    case OrfCoding::Raw12Bit: return uint32_t(s.width) * 3 / 2;
    case OrfCoding::PackedRaw: return uint32_t(s.width) * 8 / 5;
    default: return uint32_t(s.width) * 2;
    }
}

// The bytes of a kit file. The samples must fit the coding (12 bits for the 12-bit codings).
inline QByteArray orfFile(const OrfKitFile& s)
{
    using namespace OrfDetail;
    const Bytes b(s.bigEndian);
    const int bits = bitsOf(s);
    const bool ro = s.coding == OrfCoding::Packed12BitR;
    QByteArray file = s.bigEndian ? QByteArray(ro ? "MMOR" : "MMSR") : QByteArray(ro ? "IIRO" : "IIRS");
    file += b.u32(8);

    // The strips: rows in file order, cut into strips of rowsPerStrip rows within each field.
    std::vector<std::vector<int>> strips; // raw row numbers
    std::vector<int> gapAfter;            // filler rows coded after each strip
    // A packed strip holds every row, both fields in order; one field fills one strip unless
    // rowsPerStrip cuts it.
    const bool oneStrip = s.coding == OrfCoding::PackedRaw;
    const int perStrip = oneStrip || s.rowsPerStrip <= 0 ? (s.twoField && !oneStrip ? (s.height + 1) / 2 : s.height)
                                                         : s.rowsPerStrip;
    const auto addField = [&](int first, int step, bool gap) {
        std::vector<int> rows;
        for (int y = first; y < s.height; y += step)
            rows.push_back(y);
        if (oneStrip && !strips.empty()) {
            strips.back().insert(strips.back().end(), rows.begin(), rows.end());
            return;
        }
        for (std::size_t i = 0; i < rows.size(); i += std::size_t(perStrip)) {
            strips.emplace_back(rows.begin() + long(i), rows.begin() + long(std::min(rows.size(), i + std::size_t(perStrip))));
            gapAfter.push_back(0);
        }
        if (gap && !strips.empty() && !oneStrip)
            gapAfter.back() = perStrip - int(strips.back().size());
    };
    if (s.twoField) {
        addField(0, 2, true);
        addField(1, 2, false);
    } else {
        addField(0, 1, false);
    }

    const unsigned photometric = s.twoField ? 2 : 1;
    const uint32_t rowsPerStrip = uint32_t(perStrip);
    std::vector<uint32_t> counts;
    for (const auto& strip : strips)
        counts.push_back(s.coding == OrfCoding::PackedRaw && strips.size() == 1
                             ? uint32_t(uint64_t(s.width) * uint64_t(s.height) * 8 / 5)
                             : orfBytesPerRow(s) * uint32_t(strip.size()));
    std::vector<uint32_t> offsets(strips.size(), 0);

    const std::vector<Entry> ifd0 = {
        b.longs(256, {uint32_t(s.width)}),
        b.longs(257, {uint32_t(s.height)}),
        b.shorts(258, {uint16_t(bits)}),
        b.shorts(259, {1}),
        b.shorts(262, {uint16_t(photometric)}),
        Bytes::ascii(271, s.make),
        Bytes::ascii(272, s.model),
        b.longs(273, offsets),
        b.shorts(274, {s.orientation}),
        b.shorts(277, {1}),
        b.longs(278, {rowsPerStrip}),
        b.longs(279, counts),
        b.rational(282, s.xResolution, 1),
        b.rational(283, s.xResolution, 1),
        b.shorts(296, {2}),
        Bytes::ascii(315, QStringLiteral("Kit Artist")),
        Bytes::ascii(33432, QStringLiteral("Kit Copyright")),
        b.longs(34665, {0}),
    };
    std::vector<int> ifd0Values;
    const std::vector<int> ifd0Fields = b.directory(file, ifd0, true, 0, &ifd0Values);
    const auto fieldOf = [&](unsigned tag) {
        for (std::size_t i = 0; i < ifd0.size(); ++i)
            if (ifd0[i].tag == tag)
                return ifd0Fields[i];
        return -1;
    };
    const int stripOffsetsAt = ifd0Values[7];

    // The maker note, built at its final place so that its offsets can be absolute.
    const bool longNote = longNoteOf(s);
    const bool noteBig = longNote ? s.noteBigEndian : s.bigEndian;
    const Bytes n(noteBig);
    const int exifAt = file.size();
    // EXIF holds a fixed set of entries; lay it out first with a placeholder note offset.
    QByteArray cfaValue = b.u16(2) + b.u16(2) + s.cfa;
    const std::vector<Entry> exif = {
        b.rational(33434, 1, 100),
        b.rational(33437, 56, 10),
        b.shorts(34855, {200}),
        Bytes::undefined(37500, QByteArray(4, '\0')),
        Bytes::undefined(41730, cfaValue),
    };
    std::vector<int> exifFields = b.directory(file, exif, true, 0);
    b.patch32(file, fieldOf(34665), uint32_t(exifAt));

    const int noteAt = file.size();
    const int base = longNote ? noteAt : 0;
    file += longNote ? QByteArray("OLYMPUS\0", 8) + QByteArray(noteBig ? "MM" : "II") + n.u16(3)
                     : QByteArray("OLYMP\0", 6) + n.u16(1);
    std::vector<Entry> equipment = {n.shorts(0x0000, {0x0100}), Bytes::ascii(0x0101, "KIT0001")};
    if (!s.lensType.isEmpty())
        equipment.push_back({0x0201, 1, uint32_t(s.lensType.size()), s.lensType});
    std::vector<Entry> processing = {n.shorts(0x0000, {0x0112})};
    std::vector<Entry> rawInfo = {n.shorts(0x0000, {0x0100})};
    std::vector<Entry> mainEntries = {Bytes::undefined(0x0000, "0100")};
    if (!s.thumbnail.isEmpty())
        mainEntries.push_back(Bytes::undefined(0x0100, s.thumbnail));
    const std::vector<uint16_t>& black = s.blackLevels;
    const std::vector<uint16_t> rb = {uint16_t(s.redLevel), uint16_t(s.blueLevel), 256, 256};
    switch (s.levelsIn) {
    case OrfLevelsIn::ImageProcessing:
        processing.push_back(n.shorts(0x0100, rb));
        if (!black.empty())
            processing.push_back(n.shorts(0x0600, black));
        if (s.validBits)
            processing.push_back(n.shorts(0x0611, {uint16_t(s.validBits), uint16_t(s.validBits)}));
        break;
    case OrfLevelsIn::RawInfo:
        rawInfo.push_back(n.shorts(0x0100, {rb[0], rb[1]}));
        if (!black.empty())
            rawInfo.push_back(n.shorts(0x0600, black));
        if (s.validBits)
            rawInfo.push_back(n.shorts(0x0611, {uint16_t(s.validBits)}));
        break;
    case OrfLevelsIn::MainDirectory:
        if (!black.empty())
            mainEntries.push_back(n.shorts(0x1012, black));
        mainEntries.push_back(n.shorts(0x1017, {rb[0], 64}));
        mainEntries.push_back(n.shorts(0x1018, {rb[1], 64}));
        if (s.validBits)
            mainEntries.push_back(n.shorts(0x102C, {uint16_t(s.validBits), uint16_t(s.validBits)}));
        break;
    case OrfLevelsIn::Nowhere:
        break;
    }
    std::vector<std::pair<unsigned, std::vector<Entry>>> subs = {
        {0x2010, equipment},
        {0x2020, {n.shorts(0x0000, {0x0100}), n.shorts(0x0200, {1, 0})}},
        {0x2030, {Bytes::undefined(0x0000, "0100"), n.shorts(0x0100, {0})}},
        {0x2031, {Bytes::undefined(0x0000, "0100"), n.shorts(0x0100, {1})}},
        {0x2040, processing},
        {0x2050, {Bytes::undefined(0x0000, "0100"), n.shorts(0x0209, {0, 0})}},
        {0x3000, rawInfo},
    };
    // The reader looks in RawInfo only when ImageProcessing is absent.
    if (s.levelsIn == OrfLevelsIn::RawInfo)
        subs.erase(subs.begin() + 4);
    const std::size_t firstPointer = mainEntries.size();
    for (const auto& sub : subs)
        mainEntries.push_back({sub.first, 13, 1, n.u32(0)});
    const std::vector<int> mainFields = n.directory(file, mainEntries, false, base);
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const int at = file.size();
        n.directory(file, subs[i].second, false, base);
        n.patch32(file, mainFields[firstPointer + i], uint32_t(at - base));
    }
    const int noteSize = file.size() - noteAt;
    // The EXIF MakerNote entry: UNDEFINED, the note's length, its offset.
    const int makerField = exifFields[3];
    b.patch32(file, makerField - 4, uint32_t(noteSize));
    b.patch32(file, makerField, uint32_t(noteAt));

    // The sensor data, strip by strip, the field gap's filler rows coded after the even field.
    for (std::size_t i = 0; i < strips.size(); ++i) {
        std::vector<uint16_t> rows;
        for (int y : strips[i])
            rows.insert(rows.end(), s.samples.begin() + long(y) * s.width, s.samples.begin() + long(y + 1) * s.width);
        const int coded = int(strips[i].size()) + gapAfter[i];
        rows.resize(std::size_t(coded) * std::size_t(s.width), uint16_t(0x800));
        offsets[i] = uint32_t(file.size());
        file += codeRows(s, rows, coded);
        if (file.size() % 2)
            file.append('\0');
    }
    const int stripField = fieldOf(273);
    if (offsets.size() == 1)
        b.patch32(file, stripField, offsets[0]);
    else
        file.replace(stripOffsetsAt, int(offsets.size()) * 4, b.u32s(offsets));
    return file;
}

} // namespace RawKit
