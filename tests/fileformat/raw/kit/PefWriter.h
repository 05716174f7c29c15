#pragma once

// The RAW test kit's Pentax files: a TIFF of either byte order whose first directory holds the
// sensor samples in one or several strips (Huffman-coded, 12-bit packed or plain 16-bit), an
// EXIF directory with the colour filter pattern and the Pentax maker note in either of its
// header forms, and JPEG previews in the second and third directories.
#include "TiffValues.h"
#include "fileformat/codecs/MakerRawWriter.h"
#include "fileformat/tags/TiffBuilder.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace RawKit {

enum class PentaxNote { None, Aoc, Pentax };

struct PefFile
{
    bool littleEndian = true;
    uint32_t width = 64; // raw size
    uint32_t height = 48;
    std::vector<uint16_t> samples; // width x height, row by row
    unsigned compression = 65535;  // 65535 Huffman, 32773 packed 12-bit, anything else 16-bit
    unsigned rowsPerStrip = 0;     // 0: one strip and no RowsPerStrip entry
    std::optional<unsigned> bitsPerSample;
    QByteArray make = "PENTAX Corporation";
    QByteArray model = "PENTAX KIT-1";
    QByteArray artist;
    unsigned orientation = 1;
    bool exif = true;
    std::vector<int> cfa = {0, 1, 1, 2}; // the 2 x 2 codes; empty: no CFAPattern
    PentaxNote note = PentaxNote::Aoc;
    bool noteLittleEndian = true;
    std::optional<uint32_t> modelId;
    std::vector<unsigned> black;      // empty: no BlackLevel entry
    std::vector<unsigned> whitePoint; // empty: no WhitePoint entry
    QByteArray lensType;              // empty: no LensType entry
    // The HuffmanTable entry's bytes; empty: the kit's table in the maker note's order.
    QByteArray huffmanTable;
    QByteArray jpeg1, jpeg2; // IFD1 and IFD2 previews; empty: no such directory
    // Maker-note entries after the kit's own (inline values only), and a count that claims
    // more entries than there are.
    std::vector<Nurvo::Test::TiffEntry> extraNote;
    unsigned noteCountExtra = 0;
    int listedStrips = -1; // StripOffsets entries written; -1: one a strip
    bool reverseEntries = false; // the first directory's entries in descending tag order
};

// The kit's Huffman table: 13 codes of canonical lengths 2 to 11 for the difference lengths 0
// to 12, enough for 12-bit samples.
inline const unsigned char kPentaxCounts[16] = {0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
inline const unsigned char kPentaxSymbols[13] = {3, 4, 2, 5, 1, 6, 0, 7, 8, 9, 10, 11, 12};

// The HuffmanTable bytes of a counts/symbols table: the count word, 12 skipped bytes, then per
// symbol its code word (the canonical code aligned to the top bit) and its length.
inline QByteArray pentaxHuffmanTable(bool littleEndian, const unsigned char* counts = kPentaxCounts,
                                     const unsigned char* symbols = kPentaxSymbols)
{
    const auto codes = Nurvo::Test::canonicalCodes(counts, symbols);
    int n = 0;
    for (int i = 0; i < 16; ++i)
        n += counts[i];
    if (n > 15)
        throw std::invalid_argument("a Pentax table holds at most 15 codes");
    Nurvo::Test::TiffBuilder b(littleEndian, 0);
    b.Put16(0, unsigned(n + 4) & 15); // (w + 12) mod 16 = n
    b.PutBytes(2, QByteArray(12, '\x5a'));
    for (int s = 0; s < n; ++s) {
        b.Put16(14 + 2 * s, codes[std::size_t(s)].bits << (16 - codes[std::size_t(s)].length));
        b.PutBytes(14 + 2 * n + s, QByteArray(1, char(codes[std::size_t(s)].length)));
    }
    return b.Data().left(14 + 3 * n);
}

// The strips of the samples in the file's coding, one QByteArray a strip. The Huffman coding
// predicts across strips and pads each strip to a byte, as the decoder resets only its bits.
inline std::vector<QByteArray> pefStrips(const PefFile& f)
{
    const unsigned rows = f.rowsPerStrip ? f.rowsPerStrip : f.height;
    std::vector<QByteArray> strips;
    const auto codes = Nurvo::Test::canonicalCodes(kPentaxCounts, kPentaxSymbols);
    int pair[2][2] = {};
    for (uint32_t y0 = 0; y0 < f.height; y0 += rows) {
        Nurvo::Test::MsbWriter w;
        QByteArray plain;
        for (uint32_t y = y0; y < std::min(f.height, y0 + rows); ++y) {
            const uint16_t* row = f.samples.data() + std::size_t(y) * f.width;
            for (uint32_t x = 0; x < f.width; ++x) {
                if (f.compression == 65535) {
                    const int predictor = x < 2 ? pair[y % 2][x] : row[x - 2];
                    if (!Nurvo::Test::putDifference(w, codes, int(row[x]) - predictor))
                        throw std::invalid_argument("the kit's Pentax table codes 12-bit samples");
                    if (x < 2)
                        pair[y % 2][x] = row[x];
                } else if (f.compression == 32773) {
                    if (x % 2 == 1) {
                        const unsigned a = row[x - 1] & 0xFFF, b = row[x] & 0xFFF;
                        plain.append(char(a >> 4));
                        plain.append(char(((a & 15) << 4) | (b >> 8)));
                        plain.append(char(b & 0xFF));
                    }
                } else {
                    const unsigned v = row[x];
                    plain.append(char(f.littleEndian ? v & 0xFF : v >> 8));
                    plain.append(char(f.littleEndian ? v >> 8 : v & 0xFF));
                }
            }
        }
        w.pad(0);
        strips.push_back(f.compression == 65535 ? w.out : plain);
    }
    return strips;
}

// The maker note block, its offsets counted from `start` in the file (form A) or from its own
// first byte (form B).
inline QByteArray pentaxMakerNote(const PefFile& f, quint32 start)
{
    using Nurvo::Test::TiffEntry;
    Nurvo::Test::TiffBuilder b(f.noteLittleEndian, 0);
    const bool formA = f.note == PentaxNote::Aoc;
    const int dir = formA ? 4 : 8;
    const quint32 base = formA ? start : 0;
    std::vector<TiffEntry> entries;
    // The values follow the directory at once, as outside readers expect.
    const int n = int(bool(f.modelId)) + int(!f.lensType.isEmpty()) + int(!f.black.empty())
                  + int(!f.whitePoint.empty()) + int(f.compression == 65535) + int(f.extraNote.size());
    int data = dir + 4 + 12 * n + 4;
    const auto place = [&](const QByteArray& bytes) {
        const quint32 at = quint32(data);
        b.PutBytes(data, bytes);
        data += (bytes.size() + 1) & ~1;
        return at + base;
    };
    const auto shorts = [&](const std::vector<unsigned>& v) {
        Nurvo::Test::TiffBuilder s(f.noteLittleEndian, 0);
        for (std::size_t i = 0; i < v.size(); ++i)
            s.Put16(int(8 + 2 * i), v[i]);
        return s.Data().mid(8);
    };
    if (f.modelId)
        entries.push_back({0x0005, 4, 1, *f.modelId});
    if (!f.lensType.isEmpty()) {
        quint32 field = 0;
        for (int i = 0; i < f.lensType.size() && i < 4; ++i)
            field |= quint32(uchar(f.lensType[i])) << (8 * i);
        entries.push_back({0x003F, 1, quint32(f.lensType.size()), f.lensType.size() <= 4 ? field : place(f.lensType)});
    }
    const auto shortEntry = [&](unsigned tag, const std::vector<unsigned>& v) {
        const quint32 field = v.size() <= 2 ? (v[0] | (v.size() > 1 ? v[1] << 16 : 0u)) : place(shorts(v));
        entries.push_back({tag, 3, quint32(v.size()), field});
    };
    if (!f.black.empty())
        shortEntry(0x0200, f.black);
    if (!f.whitePoint.empty())
        shortEntry(0x0201, f.whitePoint);
    if (f.compression == 65535) {
        const QByteArray table = f.huffmanTable.isEmpty() ? pentaxHuffmanTable(f.noteLittleEndian) : f.huffmanTable;
        entries.push_back({0x0220, 7, quint32(table.size()), place(table)});
    }
    entries.insert(entries.end(), f.extraNote.begin(), f.extraNote.end());
    b.Directory(dir + 2, entries, 0);
    b.Put16(dir + 2, unsigned(entries.size()) + f.noteCountExtra);
    b.PutBytes(0, formA ? QByteArray("AOC\0", 4) : QByteArray("PENTAX \0", 8));
    b.PutBytes(dir, f.noteLittleEndian ? QByteArray("II") : QByteArray("MM"));
    return b.Data().left(data);
}

// The whole file.
inline QByteArray writePef(const PefFile& f)
{
    using Nurvo::Test::TiffEntry;
    if (f.samples.size() != std::size_t(f.width) * f.height)
        throw std::invalid_argument("the samples do not fill the raw size");
    Nurvo::Test::TiffBuilder b(f.littleEndian, 8);
    // Directories at fixed places, then the data.
    const int ifd0 = 8, exif = 300, ifd1 = 420, ifd2 = 460;
    TiffValues values(b, 512);

    // The sensor data go last, so that a file cut short loses rows before anything else.
    const std::vector<QByteArray> strips = pefStrips(f);
    const std::size_t listed = f.listedStrips < 0 ? strips.size() : std::size_t(f.listedStrips);
    const auto longArray = [&](std::size_t n) { return n > 1 ? values.place(QByteArray(int(4 * n), '\0')) : 0u; };
    const quint32 offsetsAt = longArray(listed), countsAt = longArray(strips.size());
    std::vector<TiffEntry> e0 = {{256, 4, 1, f.width}, {257, 4, 1, f.height}};
    if (f.bitsPerSample)
        e0.push_back({258, 3, 1, *f.bitsPerSample});
    e0.push_back({259, 3, 1, f.compression});
    e0.push_back(values.text(271, f.make));
    e0.push_back(values.text(272, f.model));
    const std::size_t e273 = e0.size();
    e0.push_back({273, 4, quint32(listed), offsetsAt});
    e0.push_back({274, 3, 1, f.orientation});
    if (f.rowsPerStrip)
        e0.push_back({278, 4, 1, f.rowsPerStrip});
    const std::size_t e279 = e0.size();
    e0.push_back({279, 4, quint32(strips.size()), countsAt});
    if (!f.artist.isEmpty())
        e0.push_back(values.text(315, f.artist));
    if (f.exif)
        e0.push_back({34665, 4, 1, quint32(exif)});
    const int next0 = f.jpeg1.isEmpty() ? (f.jpeg2.isEmpty() ? 0 : ifd2) : ifd1;

    if (f.exif) {
        std::vector<TiffEntry> ex = {{34855, 3, 1, 200}};
        if (f.note != PentaxNote::None) {
            const quint32 at = quint32(values.end);
            const QByteArray note = pentaxMakerNote(f, at);
            values.place(note);
            ex.push_back({37500, 7, quint32(note.size()), at});
        }
        if (!f.cfa.empty()) {
            Nurvo::Test::TiffBuilder s(f.littleEndian, 0);
            s.Put16(8, 2);
            s.Put16(10, 2);
            QByteArray pattern = s.Data().mid(8, 4);
            for (int c : f.cfa)
                pattern.append(char(c));
            ex.push_back({41730, 7, quint32(pattern.size()), pattern.size() <= 4 ? 0 : values.place(pattern)});
        }
        b.Directory(exif, ex, 0);
    }
    if (!f.jpeg1.isEmpty())
        b.Directory(ifd1, {{513, 4, 1, values.place(f.jpeg1)}, {514, 4, 1, quint32(f.jpeg1.size())}},
                    f.jpeg2.isEmpty() ? 0 : quint32(ifd2));
    if (!f.jpeg2.isEmpty())
        b.Directory(ifd2, {{513, 4, 1, values.place(f.jpeg2)}, {514, 4, 1, quint32(f.jpeg2.size())}}, 0);

    for (std::size_t i = 0; i < strips.size(); ++i) {
        const quint32 at = values.place(strips[i]);
        if (i < listed && listed > 1)
            b.Put32(int(offsetsAt + 4 * i), at);
        else if (i < listed)
            e0[e273].field = at;
        if (strips.size() > 1)
            b.Put32(int(countsAt + 4 * i), quint32(strips[i].size()));
        else
            e0[e279].field = quint32(strips[i].size());
    }
    if (f.reverseEntries)
        std::reverse(e0.begin(), e0.end());
    b.Directory(ifd0, e0, quint32(next0));
    return b.Data().left(values.end);
}

} // namespace RawKit
