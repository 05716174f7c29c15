#pragma once

// The RAW test kit's Samsung files: a TIFF of either byte order whose first directory names the
// make and model and points to two sub-directories, the first with a JPEG preview and the second
// with the sensor data (plain little-endian 16-bit, 12-bit packed either way, the three Samsung
// codings, or the row table whose pairs of stored rows interleave two sensor rows), an EXIF
// directory with the Samsung maker note, and a second directory whose sub-directory holds the
// other preview.
#include "TiffValues.h"
#include "fileformat/codecs/RawPackingWriters.h"
#include "fileformat/codecs/SamsungWriters.h"
#include "fileformat/tags/TiffBuilder.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace RawKit {

struct SrwFile
{
    bool littleEndian = true;
    uint32_t width = 64; // raw size
    uint32_t height = 48;
    std::vector<uint16_t> samples; // width x height sensor samples, row by row
    // 32769 plain, 32770 and 32771 12-bit packed, 32772 Huffman, 32773 the strip coding; any
    // other value is written as plain samples under that number.
    unsigned compression = 32769;
    // The stored rows through the row table (tags 40976 and 40977) in the 32768 coding; the
    // Compression entry still says `compression`.
    bool rowTable = false;
    std::optional<quint32> rowTableBytes; // 40977's value; default four bytes a stored row
    unsigned rowsPerStrip = 0;            // 0: one strip and no RowsPerStrip entry
    std::optional<unsigned> bitsPerSample = 12u;
    QByteArray make = "SAMSUNG";
    QByteArray model = "SAMSUNG KIT-1";
    QByteArray artist;
    unsigned orientation = 1;
    QByteArray cfa = QByteArray("\x01\x00\x02\x01", 4); // TIFF codes; empty: no CFAPattern
    unsigned cfaType = 1;                                // the entry's TIFF type
    bool exif = true;
    bool makerNote = true;
    std::vector<unsigned> levels; // WB_RGGBLevelsUncorrected; empty: none
    std::vector<unsigned> black;  // WB_RGGBLevelsBlack; empty: none
    std::optional<unsigned> lensType;
    // Maker-note entries after the kit's own (inline values only), and a count that claims
    // more entries than there are.
    std::vector<Nurvo::Test::TiffEntry> extraNote;
    unsigned noteCountExtra = 0;
    QByteArray jpeg0, jpeg2; // "SubIFD0" and "IFD1/SubIFD2" previews; empty: none
    int listedStrips = -1;   // StripOffsets entries written; -1: one a strip, 0: no entry
};

// Where the kit puts the directories.
constexpr int kSrwIfd0 = 8;
constexpr int kSrwPreviewDirectory = 140;
constexpr int kSrwRawDirectory = 210;
constexpr int kSrwIfd1 = 370;
constexpr int kSrwIfd1Sub = 392;
constexpr int kSrwExif = 430;

// The stored rows of the row table: each pair of sensor rows becomes a row of their even
// columns and one of their odd columns, each as (upper, lower) pairs; an odd last row is paired
// with a zero row.
inline std::vector<std::vector<unsigned short>> srwStoredPairs(const SrwFile& f)
{
    std::vector<std::vector<unsigned short>> stored;
    const auto at = [&](uint32_t y, uint32_t x) -> unsigned short {
        return y < f.height && x < f.width ? f.samples[std::size_t(y) * f.width + x] : 0;
    };
    for (uint32_t y = 0; y < f.height; y += 2) {
        std::vector<unsigned short> a(f.width), b(f.width);
        for (uint32_t k = 0; 2 * k < f.width; ++k) {
            a[2 * k] = at(y, 2 * k);
            if (2 * k + 1 < f.width) {
                a[2 * k + 1] = at(y + 1, 2 * k);
                b[2 * k] = at(y, 2 * k + 1);
                b[2 * k + 1] = at(y + 1, 2 * k + 1);
            }
        }
        stored.push_back(a);
        stored.push_back(b);
    }
    return stored;
}

// The strips of the samples in the file's coding, one QByteArray a strip; for the row table
// one block of all stored rows, with each row's start in `rowStarts`.
inline std::vector<QByteArray> srwStrips(const SrwFile& f, std::vector<int>* rowStarts = nullptr)
{
    std::mt19937 rng(f.width * 31 + f.height);
    if (f.rowTable) {
        if (f.width % 16)
            throw std::invalid_argument("the 32768 coding takes rows of whole 16-column groups");
        std::vector<int> starts;
        const QByteArray block = Nurvo::Test::Samsung::encodeSamsung(srwStoredPairs(f), rng, &starts);
        if (rowStarts)
            *rowStarts = starts;
        return {block};
    }
    std::vector<std::vector<unsigned short>> rows;
    for (uint32_t y = 0; y < f.height; ++y)
        rows.emplace_back(f.samples.begin() + std::ptrdiff_t(y) * f.width,
                          f.samples.begin() + std::ptrdiff_t(y + 1) * f.width);
    if (f.compression == 32772 || f.compression == 32773) {
        if (f.rowsPerStrip)
            throw std::invalid_argument("the kit codes Samsung's own codings in one strip");
        if (f.compression == 32772)
            return {Nurvo::Test::Samsung::encodeSamsungHuffman(rows)};
        if (f.width % 16)
            throw std::invalid_argument("the 32773 coding takes rows of whole 16-column groups");
        return {Nurvo::Test::Samsung::encodeSamsung5(rows, 0, 1000, rng)};
    }
    const unsigned per = f.rowsPerStrip ? f.rowsPerStrip : f.height;
    std::vector<QByteArray> strips;
    for (uint32_t y0 = 0; y0 < f.height; y0 += per) {
        QByteArray strip;
        for (uint32_t y = y0; y < std::min(f.height, y0 + per); ++y) {
            if (f.compression == 32770 || f.compression == 32771) {
                strip += Nurvo::Test::packGroups(rows[y], f.compression == 32771);
            } else {
                for (unsigned short v : rows[y]) {
                    strip.append(char(v & 0xFF));
                    strip.append(char(v >> 8));
                }
            }
        }
        strips.push_back(strip);
    }
    return strips;
}

// The maker note block; its value offsets count from its own first byte.
inline QByteArray samsungMakerNote(const SrwFile& f)
{
    using Nurvo::Test::TiffEntry;
    // The builder's header takes the first 8 bytes; the note starts after it.
    constexpr int start = 8;
    Nurvo::Test::TiffBuilder b(f.littleEndian, 0);
    std::vector<TiffEntry> entries;
    // Outside readers take the levels as encrypted; a key of zeros leaves them as written.
    const bool levels = !f.levels.empty() || !f.black.empty();
    const int n = int(bool(f.lensType)) + int(levels) + int(!f.levels.empty()) + int(!f.black.empty())
                  + int(f.extraNote.size());
    int data = 2 + 12 * n + 4;
    const auto longs = [&](unsigned tag, const std::vector<unsigned>& v) {
        for (std::size_t i = 0; i < v.size(); ++i)
            b.Put32(start + data + 4 * int(i), v[i]);
        entries.push_back({tag, 4, quint32(v.size()), quint32(data)});
        data += int(4 * v.size());
    };
    if (f.lensType)
        entries.push_back({0xA003, 4, 1, *f.lensType});
    if (levels)
        longs(0xA020, std::vector<unsigned>(11, 0));
    if (!f.levels.empty())
        longs(0xA021, f.levels);
    if (!f.black.empty())
        longs(0xA028, f.black);
    entries.insert(entries.end(), f.extraNote.begin(), f.extraNote.end());
    b.Directory(start, entries, 0);
    b.Put16(start, unsigned(entries.size()) + f.noteCountExtra);
    return b.Data().mid(start, data).leftJustified(data, '\0');
}

// The whole file.
inline QByteArray writeSrw(const SrwFile& f)
{
    using Nurvo::Test::TiffEntry;
    if (f.samples.size() != std::size_t(f.width) * f.height)
        throw std::invalid_argument("the samples do not fill the raw size");
    Nurvo::Test::TiffBuilder b(f.littleEndian, kSrwIfd0);
    TiffValues values(b, 512);
    const auto rational = [&](quint32 num, quint32 den) {
        const quint32 at = values.place(QByteArray(8, '\0'));
        b.Put32(int(at), num);
        b.Put32(int(at + 4), den);
        return at;
    };
    const auto jpegEntries = [&](const QByteArray& jpeg) {
        return std::vector<TiffEntry>{{513, 4, 1, values.place(jpeg)}, {514, 4, 1, quint32(jpeg.size())}};
    };

    // IFD0 and its two sub-directories.
    const quint32 subs = values.place(QByteArray(8, '\0'));
    b.Put32(int(subs), kSrwPreviewDirectory);
    b.Put32(int(subs + 4), kSrwRawDirectory);
    std::vector<TiffEntry> e0 = {{254, 4, 1, 1}, values.text(271, f.make), values.text(272, f.model), {274, 3, 1, f.orientation},
                                 {282, 5, 1, rational(300, 1)}, {283, 5, 1, rational(300, 1)}, {296, 3, 1, 2}};
    if (!f.artist.isEmpty())
        e0.push_back(values.text(315, f.artist));
    e0.push_back({330, 4, 2, subs});
    if (f.exif)
        e0.push_back({34665, 4, 1, quint32(kSrwExif)});
    b.Directory(kSrwIfd0, e0, f.jpeg2.isEmpty() ? 0 : quint32(kSrwIfd1));

    std::vector<TiffEntry> preview = {{254, 4, 1, 1}, {256, 4, 1, 160}, {257, 4, 1, 120}};
    if (!f.jpeg0.isEmpty())
        for (const TiffEntry& e : jpegEntries(f.jpeg0))
            preview.push_back(e);
    b.Directory(kSrwPreviewDirectory, preview, 0);
    if (!f.jpeg2.isEmpty()) {
        b.Directory(kSrwIfd1, {{330, 4, 1, quint32(kSrwIfd1Sub)}}, 0);
        b.Directory(kSrwIfd1Sub, jpegEntries(f.jpeg2), 0);
    }

    if (f.exif) {
        std::vector<TiffEntry> ex = {{33434, 5, 1, rational(1, 60)}, {33437, 5, 1, rational(56, 10)},
                                     {34855, 3, 1, 200}};
        if (f.makerNote) {
            const QByteArray note = samsungMakerNote(f);
            ex.push_back({37500, 7, quint32(note.size()), values.place(note)});
        }
        b.Directory(kSrwExif, ex, 0);
    }

    // The sensor data go last, so that a file cut short loses rows before anything else.
    std::vector<int> rowStarts;
    const std::vector<QByteArray> strips = srwStrips(f, &rowStarts);
    const std::size_t listed = f.listedStrips < 0 ? strips.size() : std::size_t(f.listedStrips);
    const auto longArray = [&](std::size_t n) { return n > 1 ? values.place(QByteArray(int(4 * n), '\0')) : 0u; };
    const quint32 offsetsAt = longArray(listed), countsAt = longArray(strips.size());
    quint32 tableAt = 0;
    if (f.rowTable)
        tableAt = values.place(QByteArray(int(4 * rowStarts.size()), '\0'));
    std::vector<TiffEntry> raw = {{254, 4, 1, 0}, {256, 4, 1, f.width}, {257, 4, 1, f.height}};
    if (f.bitsPerSample)
        raw.push_back({258, 3, 1, *f.bitsPerSample});
    raw.push_back({259, 3, 1, f.compression});
    const std::size_t e273 = raw.size();
    if (listed > 0)
        raw.push_back({273, 4, quint32(listed), offsetsAt});
    if (f.rowsPerStrip)
        raw.push_back({278, 4, 1, f.rowsPerStrip});
    const std::size_t e279 = raw.size();
    raw.push_back({279, 4, quint32(strips.size()), countsAt});
    if (!f.cfa.isEmpty()) {
        quint32 field = 0;
        for (int i = 0; i < f.cfa.size() && i < 4; ++i)
            field |= quint32(uchar(f.cfa[i])) << (8 * i);
        raw.push_back({33422, f.cfaType, quint32(f.cfa.size()), f.cfa.size() <= 4 ? field : values.place(f.cfa)});
    }
    if (f.rowTable) {
        raw.push_back({40976, 4, 1, tableAt});
        raw.push_back({40977, 4, 1, f.rowTableBytes ? *f.rowTableBytes : quint32(4 * rowStarts.size())});
    }

    for (std::size_t i = 0; i < strips.size(); ++i) {
        const quint32 at = values.place(strips[i]);
        if (i < listed && listed > 1)
            b.Put32(int(offsetsAt + 4 * i), at);
        else if (i < listed)
            raw[e273].field = at;
        if (strips.size() > 1)
            b.Put32(int(countsAt + 4 * i), quint32(strips[i].size()));
        else
            raw[e279].field = quint32(strips[i].size());
    }
    // The row offsets count from the first strip and are little-endian in either byte order.
    for (std::size_t i = 0; i < rowStarts.size(); ++i)
        for (int k = 0; k < 4; ++k)
            b.PutBytes(int(tableAt + 4 * i) + k, QByteArray(1, char((quint32(rowStarts[i]) >> (8 * k)) & 0xFF)));
    b.Directory(kSrwRawDirectory, raw, 0);
    return b.Data().left(values.end);
}

} // namespace RawKit
