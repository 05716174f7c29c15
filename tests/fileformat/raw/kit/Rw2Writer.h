#pragma once

// The RAW test kit's Panasonic files: a TIFF of either byte order with the version word 0x55
// whose first directory holds the maker's sensor tags (sensor size and borders, image size,
// filter layout, bits, compression and its parameter, black levels less 15, white-balance
// levels, strip offsets or the raw-data offset, an embedded JPEG), an EXIF directory with the
// shot, and the sensor samples in the coding the compression key chooses: the block-packed
// coding with either split, 12-bit pairs with a filler byte after every 15, or 16-bit words.
#include "RafWriter.h" // modelWithKey
#include "TiffValues.h"
#include "fileformat/codecs/PanasonicWriter.h"
#include "fileformat/codecs/RawPackingWriters.h"
#include "fileformat/tags/TiffBuilder.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace RawKit {

enum class Rw2Offsets { Strips, RawDataOffset, StripsMinusOne };

struct Rw2File
{
    bool littleEndian = true;
    uint32_t width = 64; // sensor size
    uint32_t height = 48;
    std::vector<uint16_t> samples; // width x height, row by row
    // Written in place of the sensor size (as LONG), for files that claim what they lack.
    std::optional<uint32_t> claimedWidth, claimedHeight;
    std::optional<unsigned> top, left;                // sensor borders
    std::optional<int> imageWidth, imageHeight;       // absent: the sensor size less the borders
    bool imageSize = true;                            // false: no ImageWidth / ImageHeight entries
    std::optional<unsigned> filters = 1;
    std::optional<unsigned> bitsPerSample = 12;
    std::optional<unsigned> compression = 34316;
    std::optional<unsigned> compressionParam;         // 4, 3: block-packed; 2: 12-bit pairs
    std::optional<unsigned> blackRed, blackGreen, blackBlue; // the stored values (levels less 15)
    std::optional<unsigned> wbRed, wbGreen, wbBlue;
    std::optional<unsigned> iso = 200;
    unsigned rowsPerStrip = 0; // 0: one strip and no RowsPerStrip entry
    Rw2Offsets offsets = Rw2Offsets::Strips;
    int listedStrips = -1; // offsets written; -1: one a strip
    QByteArray make = "Panasonic";
    QByteArray model = "KIT-G1";
    QByteArray artist;
    unsigned orientation = 1;
    bool exif = true;
    QByteArray jpeg; // JpgFromRaw; empty: none
};

inline uint32_t compressionKeyOf(const Rw2File& f)
{
    return f.compression ? 10 * *f.compression + f.compressionParam.value_or(0) : 34316;
}

inline bool blockPacked(const Rw2File& f)
{
    return compressionKeyOf(f) == 343164 || compressionKeyOf(f) == 343163;
}

// Rows the block-packed coding holds exactly (with a width of whole groups of 14): same-parity
// neighbours at most 127 apart, none below 16, 12 bits.
inline std::vector<uint16_t> smoothSamples(uint32_t width, uint32_t height, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint16_t> s(std::size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            const int ref = x < 2 ? int(16 + rng() % 4000) : s[i - 2];
            s[i] = uint16_t(std::clamp(ref + int(rng() % 255) - 127, 16, 4095));
        }
    return s;
}

// The sensor data as stored, and where each strip starts in them.
struct Rw2Data
{
    QByteArray bytes;
    std::vector<quint32> starts;
};

inline Rw2Data rw2Data(const Rw2File& f)
{
    const unsigned rows = f.rowsPerStrip ? f.rowsPerStrip : f.height;
    Rw2Data d;
    const uint32_t key = compressionKeyOf(f);
    if (key == 343164 || key == 343163) {
        if (f.rowsPerStrip && f.rowsPerStrip < f.height)
            throw std::invalid_argument("the block-packed coding runs through one strip");
        // A group of 14 samples fills one 16-byte block; a row of partial groups would not.
        if (f.width % 14)
            throw std::invalid_argument("block-packed rows hold whole groups of 14 samples");
        std::vector<std::vector<unsigned short>> targets;
        for (uint32_t y = 0; y < f.height; ++y)
            targets.emplace_back(f.samples.begin() + std::ptrdiff_t(y) * f.width,
                                 f.samples.begin() + std::ptrdiff_t(y + 1) * f.width);
        Nurvo::Test::PanasonicWriter w;
        std::mt19937 rng(1);
        if (Nurvo::Test::encodePanasonic(w, targets, {0}, rng) != targets)
            throw std::invalid_argument("the block-packed coding holds smooth 12-bit rows only");
        d.bytes = w.file(key == 343164 ? 8200 : 0);
        d.starts = {0};
    } else if (key == 343162) {
        // One run of pairs; the fillers count on across strips, so a strip starts where the
        // previous one's last row leaves the reading.
        d.bytes = Nurvo::Test::packWithFillers(std::vector<unsigned short>(f.samples.begin(), f.samples.end()));
        for (uint32_t y0 = 0; y0 < f.height; y0 += rows) {
            const quint32 n = quint32(std::size_t(y0) * f.width * 3 / 2);
            d.starts.push_back(n ? n + (n - 1) / 15 : 0);
        }
    } else {
        const unsigned shift = 16 - std::min(f.bitsPerSample.value_or(16), 16u);
        for (uint32_t y0 = 0; y0 < f.height; y0 += rows) {
            d.starts.push_back(quint32(d.bytes.size()));
            for (std::size_t i = std::size_t(y0) * f.width; i < std::size_t(std::min(f.height, y0 + rows)) * f.width; ++i) {
                const unsigned v = unsigned(f.samples[i]) << shift;
                d.bytes.append(char(f.littleEndian ? v & 0xFF : (v >> 8) & 0xFF));
                d.bytes.append(char(f.littleEndian ? (v >> 8) & 0xFF : v & 0xFF));
            }
        }
    }
    return d;
}

// The whole file.
inline QByteArray writeRw2(const Rw2File& f)
{
    using Nurvo::Test::TiffEntry;
    if (f.samples.size() != std::size_t(f.width) * f.height)
        throw std::invalid_argument("the samples do not fill the sensor size");
    // The first directory follows the 16 bytes that mark an RW2 (rather than an older RAW).
    const int ifd0 = 24, exif = 440;
    Nurvo::Test::TiffBuilder b(f.littleEndian, ifd0);
    b.Put16(2, 0x55);
    b.PutBytes(8, QByteArray("\x88\xe7\x74\xd8\xf8\x25\x1d\x4d\x94\x7a\x6e\x77\x82\x2b\x5d\x6a", 16));
    TiffValues values(b, 512);
    const auto rational = [&](unsigned tag, quint32 num, quint32 den) {
        const quint32 at = values.place(QByteArray(8, '\0'));
        b.Put32(int(at), num);
        b.Put32(int(at + 4), den);
        return TiffEntry{tag, 5, 1, at};
    };
    const auto shortIf = [](std::vector<TiffEntry>& e, unsigned tag, std::optional<unsigned> v) {
        if (v)
            e.push_back({tag, 3, 1, *v & 0xFFFF});
    };

    const Rw2Data raw = rw2Data(f);
    const std::size_t listed = f.listedStrips < 0 ? raw.starts.size() : std::size_t(f.listedStrips);
    const auto longArray = [&](std::size_t n) { return n > 1 ? values.place(QByteArray(int(4 * n), '\0')) : 0u; };
    const quint32 offsetsAt = longArray(listed);
    const bool strips = f.offsets != Rw2Offsets::RawDataOffset;

    std::vector<TiffEntry> e0 = {{1, 7, 4, 0x30373430}}; // "0470"
    const auto size = [&](unsigned tag, uint32_t real, std::optional<uint32_t> claimed) {
        e0.push_back(claimed ? TiffEntry{tag, 4, 1, *claimed} : TiffEntry{tag, 3, 1, real});
    };
    size(2, f.width, f.claimedWidth);
    size(3, f.height, f.claimedHeight);
    shortIf(e0, 4, f.top);
    shortIf(e0, 5, f.left);
    if (f.imageSize) {
        // Signed, so that a claim beyond the sensor can be written.
        e0.push_back({6, 9, 1, quint32(f.imageHeight.value_or(int(f.height) - int(f.top.value_or(0))))});
        e0.push_back({7, 9, 1, quint32(f.imageWidth.value_or(int(f.width) - int(f.left.value_or(0))))});
    }
    shortIf(e0, 9, f.filters);
    shortIf(e0, 10, f.bitsPerSample);
    shortIf(e0, 11, f.compression);
    shortIf(e0, 23, f.iso);
    shortIf(e0, 28, f.blackRed);
    shortIf(e0, 29, f.blackGreen);
    shortIf(e0, 30, f.blackBlue);
    shortIf(e0, 36, f.wbRed);
    shortIf(e0, 37, f.wbGreen);
    shortIf(e0, 38, f.wbBlue);
    shortIf(e0, 45, f.compressionParam);
    if (!f.jpeg.isEmpty())
        e0.push_back({46, 7, quint32(f.jpeg.size()), values.place(f.jpeg)});
    e0.push_back(values.text(271, f.make));
    e0.push_back(values.text(272, f.model));
    std::size_t e273 = 0;
    if (strips) {
        e273 = e0.size();
        e0.push_back({273, 4, quint32(listed), offsetsAt});
    }
    e0.push_back({274, 3, 1, f.orientation});
    if (f.rowsPerStrip)
        e0.push_back({278, 4, 1, f.rowsPerStrip});
    std::size_t e280 = 0;
    if (f.offsets != Rw2Offsets::Strips) {
        e280 = e0.size();
        e0.push_back({280, 4, 1, 0});
    }
    if (!f.artist.isEmpty())
        e0.push_back(values.text(315, f.artist));
    if (f.exif)
        e0.push_back({34665, 4, 1, quint32(exif)});

    if (f.exif)
        b.Directory(exif, {rational(33434, 1, 100), rational(33437, 56, 10), {34855, 3, 1, f.iso.value_or(100)},
                           rational(37386, 25, 1)},
                    0);

    // The sensor data go last, so that a file cut short loses rows before anything else.
    const quint32 at = values.place(raw.bytes);
    for (std::size_t i = 0; strips && i < listed && i < raw.starts.size(); ++i) {
        if (listed > 1)
            b.Put32(int(offsetsAt + 4 * i), at + raw.starts[i]);
        else
            e0[e273].field = at + raw.starts[i];
    }
    if (f.offsets == Rw2Offsets::StripsMinusOne)
        e0[e273] = {273, 4, 1, 0xFFFFFFFFu};
    if (e280)
        e0[e280].field = at;
    b.Directory(ifd0, e0, 0);
    return b.Data().left(values.end);
}

} // namespace RawKit
