/*
 * Parses a TIFF held in memory and reports what stands in it, so tests can compare a written file
 * with what they asked for. The constructor settles byte order and validity, and later reads of
 * numbers go through `u16`, which keeps byte order and bounds in one place. `chain` follows the
 * directories by calling `directory` for each, and `pixels` takes one of them, cuts out its
 * chunks, sends each through `decode` and places the samples in one image. Mismatches found on the
 * way are recorded as gtest failures rather than thrown, so `pixels` belongs inside a running
 * test.
 */
#pragma once

// A plain model of the TIFF layout for tests: the header, the directory chain with every entry's
// type, count and values, and the strips or tiles of a directory decoded with small reference
// decoders of our own (PackBits and LZW as TIFF 6.0 describes them, Deflate through zlib, JPEG
// through libjpeg), so a written file is checked without the writer's own codecs.

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/jpeg/JpegFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace Nurvo::Test {

// The field type decides which container is filled: SHORT, LONG and type 13 go to `values`,
// RATIONAL to `reals`, and types 1, 2 and 7 to `bytes`. Other types keep only their type and
// count. `count` is what the file claims, even when the data could not be read.
struct TiffEntry
{
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    std::vector<quint64> values; // integers
    std::vector<double> reals;   // RATIONAL as numerator / denominator
    QByteArray bytes;            // BYTE, ASCII, UNDEFINED

    // An index past the end gives 0, so a missing value looks the same as a stored zero.
    quint64 value(std::size_t i = 0) const { return i < values.size() ? values[i] : 0; }
};

// `tags` keeps every entry in file order, repeats included, which lets a test check the sorting.
// `entries` holds one entry per tag, and for a repeated tag the last one wins.
struct TiffDirectory
{
    quint32 offset = 0;
    std::vector<quint16> tags; // in file order
    std::map<quint16, TiffEntry> entries;
    quint32 next = 0;

    bool has(quint16 tag) const { return entries.count(tag) != 0; }
    // An absent tag gives a shared empty entry whose values all read as 0. Use `has` where zero
    // and absent must be told apart. The reference to a present entry lives only as long as this
    // directory.
    const TiffEntry& at(quint16 tag) const
    {
        static const TiffEntry none;
        const auto it = entries.find(tag);
        return it == entries.end() ? none : it->second;
    }
    quint64 value(quint16 tag, std::size_t i = 0) const { return at(tag).value(i); }
};

class TiffFileModel
{
public:
    explicit TiffFileModel(QByteArray data) : data_(std::move(data))
    {
        if (data_.size() < 8)
            return;
        // The byte order must be known before the version is read, since `u16` depends on it: the
        // bytes 00 2A give 42 only in big-endian order. Data under 8 bytes cannot hold a header
        // and stay invalid.
        big_ = data_.startsWith("MM");
        valid_ = (data_.startsWith("II") || big_) && u16(2) == 42;
    }

    bool valid() const { return valid_; }
    bool bigEndian() const { return big_; }
    quint32 firstOffset() const { return u32(4); }
    const QByteArray& data() const { return data_; }

    // The sum is done in 64 bits, so an offset near 2^32 cannot wrap past the check. A read beyond
    // the end gives 0, so a directory offset outside the file yields a directory with no entries.
    quint16 u16(quint64 at) const
    {
        if (at + 2 > quint64(data_.size()))
            return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(data_.constData()) + at;
        return big_ ? quint16((p[0] << 8) | p[1]) : quint16(p[0] | (p[1] << 8));
    }
    quint32 u32(quint64 at) const
    {
        // Built from two `u16` reads, with the high half first in big-endian files and last in
        // little-endian ones.
        return big_ ? (quint32(u16(at)) << 16) | u16(at + 2) : quint32(u16(at)) | (quint32(u16(at + 2)) << 16);
    }

    TiffDirectory directory(quint32 at) const
    {
        TiffDirectory d;
        d.offset = at;
        const quint16 n = u16(at);
        for (quint16 i = 0; i < n; ++i) {
            // Entries are 12 bytes each and follow the two-byte count: tag, type, count, then four
            // bytes of value or offset.
            const quint64 e = quint64(at) + 2 + 12 * i;
            TiffEntry entry;
            entry.tag = u16(e);
            entry.type = u16(e + 2);
            entry.count = u32(e + 4);
            const quint64 size = quint64(itemSize(entry.type)) * entry.count;
            // Values of up to four bytes stand in the entry itself; larger ones lie at the offset
            // stored there. Two SHORTs take 4 bytes and are inline, while three take 6 and are
            // elsewhere. The 64-bit size keeps a huge count from overflowing.
            const quint64 where = size <= 4 ? e + 8 : u32(e + 8);
            // The bounds test covers the whole block, so either all values are read or none are.
            // It also stops a false count from running the loop for long.
            for (quint32 k = 0; k < entry.count && where + size <= quint64(data_.size()); ++k) {
                switch (entry.type) {
                case 3: entry.values.push_back(u16(where + 2 * k)); break;
                case 4: case 13: entry.values.push_back(u32(where + 4 * k)); break;
                case 5: entry.reals.push_back(double(u32(where + 8 * k)) / double(u32(where + 8 * k + 4))); break;
                default: break;
                }
            }
            if (entry.type == 1 || entry.type == 2 || entry.type == 7)
                entry.bytes = data_.mid(int(where), int(entry.count));
            d.tags.push_back(entry.tag);
            d.entries[entry.tag] = entry;
        }
        d.next = u32(quint64(at) + 2 + 12 * quint64(n));
        return d;
    }

    std::vector<TiffDirectory> chain() const
    {
        std::vector<TiffDirectory> out;
        // The limit of 16 directories ends the walk even when the next pointers form a loop.
        for (quint32 at = firstOffset(); at != 0 && out.size() < 16; at = out.back().next)
            out.push_back(directory(at));
        return out;
    }

    static unsigned itemSize(unsigned type)
    {
        static const unsigned sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
        // An unlisted type gets size 0, so its value field is treated as inline and no values are
        // taken from it.
        return type < 14 ? sizes[type] : 0;
    }

    // The samples of a directory as written, one vector of bytes per pixel row in chunky order
    // (planar files are interleaved back), decoded by the reference decoders. `sampleBytes` is
    // the size of one sample; wide samples come back in host order.
    std::vector<unsigned char> pixels(const TiffDirectory& d) const
    {
        // Width, height, bit depth and sample count must all be present, because an absent tag
        // reads as 0. One depth, the first listed, is used for all samples and must be a whole
        // number of bytes. The predictor tag is not consulted, so predicted data would come back
        // as stored differences.
        const quint64 W = d.value(256), H = d.value(257), P = d.value(277);
        const unsigned sb = unsigned(d.value(258) / 8);
        const bool planar = d.value(284) == 2;
        const bool tiled = d.has(322);
        // A strip is handled as a tile as wide as the image, so one loop serves both. Without a
        // rows-per-strip tag a single strip spans the full height.
        const quint64 tw = tiled ? d.value(322) : W;
        const quint64 th = tiled ? d.value(323) : (d.has(278) ? d.value(278) : H);
        const TiffEntry& offsets = d.at(tiled ? 324 : 273);
        const TiffEntry& counts = d.at(tiled ? 325 : 279);
        // Rounds up so that a partial chunk at the edge counts: 37 columns in tiles of 16 make (37
        // + 15) / 16 = 3 across, and 23 rows in strips of 7 make 29 / 7 = 4 down.
        const quint64 across = (W + tw - 1) / tw, down = (H + th - 1) / th;
        const quint64 planes = planar ? P : 1;
        std::vector<unsigned char> image(std::size_t(W * H * P * sb), 0);
        EXPECT_EQ(offsets.values.size(), across * down * planes);
        EXPECT_EQ(counts.values.size(), offsets.values.size());
        // EXPECT does not leave the function, so the counts are tested again before they are used
        // as indexes. The caller then gets an image of the right size filled with zeros.
        if (offsets.values.size() != across * down * planes || counts.values.size() != offsets.values.size())
            return image;
        const quint64 perSite = planar ? 1 : P;
        std::size_t index = 0;
        for (quint64 c = 0; c < planes; ++c)
            for (quint64 ty = 0; ty < down; ++ty)
                for (quint64 tx = 0; tx < across; ++tx, ++index) {
                    // A strip holds only the rows that remain; a tile is always whole.
                    const quint64 rows = tiled ? th : std::min(th, H - ty * th);
                    // For 37 x 23 RGB at 8 bits in strips of 7 rows, the last strip has 23 - 21 =
                    // 2 rows and must decode to 37 * 2 * 3 = 222 bytes.
                    const std::size_t expected = std::size_t(tw * rows * perSite * sb);
                    const QByteArray chunk = data_.mid(int(offsets.values[index]), int(counts.values[index]));
                    const QByteArray raw = decode(d, chunk, expected, unsigned(tw), unsigned(rows));
                    EXPECT_EQ(std::size_t(raw.size()), expected) << "chunk " << index;
                    if (std::size_t(raw.size()) != expected)
                        continue;
                    // The loops stop at the image edge, which drops tile padding. With width 37
                    // and tiles of 16, the third tile starts at column 32 and only 5 of its
                    // columns are copied.
                    for (quint64 y = 0; y < rows && ty * th + y < H; ++y)
                        for (quint64 x = 0; x < tw && tx * tw + x < W; ++x)
                            for (quint64 s = 0; s < perSite; ++s) {
                                const quint64 sample = planar ? c : s;
                                const std::size_t from = std::size_t(((y * tw + x) * perSite + s) * sb);
                                // The target has all P samples per pixel even when the chunk holds
                                // a single plane. Plane c of a planar file thus lands on every
                                // P-th sample, starting at c.
                                const std::size_t to = std::size_t((((ty * th + y) * W + tx * tw + x) * P + sample) * sb);
                                // Bytes of big-endian samples are reversed, so with two-byte
                                // samples byte 0 comes from byte 1. The result is little-endian,
                                // which is the host order this model works with.
                                for (unsigned b = 0; b < sb; ++b)
                                    image[to + b] = static_cast<unsigned char>(raw[int(from + (big_ ? sb - 1 - b : b))]);
                            }
                }
        return image;
    }

private:
    QByteArray decode(const TiffDirectory& d, const QByteArray& chunk, std::size_t expected, unsigned width,
                      unsigned rows) const
    {
        switch (d.value(259)) {
        case 1:
            return chunk;
        case 32773:
            return packBits(chunk);
        case 5:
            return lzw(chunk);
        case 8:
        case 32946: {
            QByteArray out(int(expected), '\0');
            uLongf size = uLongf(expected);
            // The output buffer has exactly the expected size, so a stream that unpacks to more
            // makes zlib return an error. One that unpacks to less shrinks `out`, and the size
            // check in `pixels` reports it.
            const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                      reinterpret_cast<const Bytef*>(chunk.constData()), uLong(chunk.size()));
            EXPECT_EQ(rc, Z_OK);
            out.resize(int(size));
            return out;
        }
        case 7:
            return jpeg(d.at(347).bytes, chunk, width, rows);
        default:
            ADD_FAILURE() << "compression " << d.value(259);
            return {};
        }
    }

    static QByteArray packBits(const QByteArray& in)
    {
        QByteArray out;
        for (int i = 0; i < in.size();) {
            // The cast makes the count signed whatever the platform's `char` is. Values 0 to 127
            // copy the next n + 1 bytes, -1 to -127 repeat the next byte 1 - n times, and -128
            // does nothing. The byte 0xFE is -2 and repeats the next byte three times.
            const int n = static_cast<signed char>(in[i++]);
            if (n >= 0) {
                out.append(in.mid(i, n + 1));
                i += n + 1;
            } else if (n != -128) {
                out.append(QByteArray(1 - n, i < in.size() ? in[i] : '\0'));
                ++i;
            }
        }
        return out;
    }

    // TIFF 6.0 LZW: codes most significant bit first, 256 clear, 257 end, widths grow one
    // code early.
    static QByteArray lzw(const QByteArray& in)
    {
        std::vector<QByteArray> table;
        auto reset = [&] {
            // The table starts with 258 entries so that the codes for clear and end hold their
            // places and the first learned string gets code 258.
            table.assign(258, QByteArray());
            for (int i = 0; i < 256; ++i)
                table[std::size_t(i)] = QByteArray(1, char(i));
        };
        reset();
        QByteArray out;
        quint64 bitPos = 0;
        const quint64 bits = quint64(in.size()) * 8;
        int width = 9;
        QByteArray previous;
        // Stops when the remaining bits cannot hold a whole code, so a stream without an end code
        // still finishes.
        while (bitPos + unsigned(width) <= bits) {
            unsigned code = 0;
            for (int b = 0; b < width; ++b, ++bitPos)
                code = (code << 1) | ((static_cast<unsigned char>(in[int(bitPos / 8)]) >> (7 - bitPos % 8)) & 1);
            if (code == 257)
                break;
            if (code == 256) {
                reset();
                width = 9;
                previous.clear();
                continue;
            }
            // A code equal to the table size names the string that is about to be added. That
            // string can only be the previous one followed by its own first byte, so it can be
            // built before it is stored. It needs a previous string, which is missing right after
            // a clear.
            QByteArray entry;
            if (code < table.size())
                entry = table[code];
            else if (code == table.size() && !previous.isEmpty())
                entry = previous + previous.left(1);
            else
                return out; // damaged
            out.append(entry);
            // The first code after a clear has no predecessor and adds nothing.
            if (!previous.isEmpty())
                table.push_back(previous + entry.left(1));
            previous = entry;
            // The width grows one code early: with 511 entries, the last being code 510, the next
            // code is already read with 10 bits. Twelve bits is the limit.
            if (table.size() + 1 >= (std::size_t(1) << width) && width < 12)
                ++width;
        }
        return out;
    }

    // The abbreviated strip after the tables of JPEGTables, decoded by libjpeg.
    static QByteArray jpeg(const QByteArray& tables, const QByteArray& chunk, unsigned width, unsigned rows)
    {
        // The tables end with an end-of-image marker and the strip begins with a start-of-image
        // marker, two bytes each. Dropping both joins the parts into one complete JPEG stream.
        QByteArray stream = tables.left(tables.size() - 2) + chunk.mid(2);
        QBuffer buffer(&stream);
        buffer.open(QIODevice::ReadOnly);
        Document::FileFormat::JpegFileStruct reader(&buffer, false);
        reader.ReadHeader(true, false);
        DataStorage::PixelPlane plane;
        reader.ReadScaledImage(plane, 1, false, 1, nullptr);
        EXPECT_EQ(unsigned(plane.width()), width);
        EXPECT_EQ(unsigned(plane.height()), rows);
        // Only the colour channels are taken, packed as 8-bit samples with no gap between rows,
        // which is the layout `pixels` expects of a chunky chunk.
        const DataStorage::PixelFormat format(plane.channelSet(DataStorage::FilterColor), DataStorage::TypeU8);
        QByteArray out(plane.width() * plane.height() * format.pixelSize, '\0');
        DataStorage::getData(plane, {0, 0, plane.width(), plane.height()}, out.data(),
                             unsigned(plane.width() * format.pixelSize), format);
        return out;
    }

    QByteArray data_;
    bool big_ = false;
    bool valid_ = false;
};

} // namespace Nurvo::Test
