/*
 * Each file is built by appending to one buffer: a header, then for each directory its strips or
 * tiles, its sub-directories, the directory itself and the values too long for its entries.
 * Writing data before the entries that point at it means those offsets are already known; only the
 * link from one main directory to the next is patched afterwards. The plane helpers go the other
 * way, copying a decoded plane into tightly packed vectors that tests can compare.
 */
#pragma once

// Hand-made TIFF files for the reading tests: directories of chosen tags with their strips or
// tiles, in either byte order, and the decoded planes as plain byte vectors.

#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace Nurvo::Test {

// The numbers are TIFF's own field type codes and are written to the file as they stand.
enum TiffType : unsigned { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7 };

struct TiffTag
{
    unsigned tag;
    unsigned type;
    std::vector<quint32> values; // rationals take two values each; bytes one value each
};

struct TiffDir
{
    // May be given in any order, as a copy is sorted on writing.
    std::vector<TiffTag> tags;
    // Strips (or tiles with `tiled`); their offsets and byte counts are added as tags unless the
    // tags already hold them.
    std::vector<QByteArray> chunks;
    // Only switches the added tags from 273/279 to 324/325; the tile size tags must be among
    // `tags`.
    bool tiled = false;
    std::vector<TiffDir> subIfds;
};

class TiffFileMaker
{
public:
    explicit TiffFileMaker(bool bigEndian = false) : be_(bigEndian) {}

    QByteArray Make(const std::vector<TiffDir>& dirs)
    {
        // The explicit length keeps the zero byte inside the literal, which would otherwise end
        // the string.
        out_ = be_ ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
        put32(0);
        // Position of the offset field awaiting the next directory: first the header's at byte 4,
        // then each directory's own. The last one keeps its 0, which ends the chain.
        quint32 link = 4;
        for (const TiffDir& d : dirs) {
            const quint32 at = writeDir(d);
            patch32(link, at);
            link = next_;
        }
        return out_;
    }

private:
    void put16(unsigned v)
    {
        const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
        out_.append(be_ ? b[1] : b[0]).append(be_ ? b[0] : b[1]);
    }
    void put32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            out_.append(char((v >> (8 * (be_ ? 3 - i : i))) & 0xff));
    }
    void patch32(int at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            out_[at + i] = char((v >> (8 * (be_ ? 3 - i : i))) & 0xff);
    }
    static unsigned itemSize(unsigned type) { return type == Short ? 2 : (type == Long ? 4 : (type == Rational ? 8 : 1)); }

    // The directory after its data; returns its offset and leaves its next-IFD field in next_.
    quint32 writeDir(const TiffDir& d)
    {
        std::vector<TiffTag> tags = d.tags;
        auto hasTag = [&](unsigned t) {
            return std::any_of(tags.begin(), tags.end(), [&](const TiffTag& x) { return x.tag == t; });
        };
        if (!d.chunks.empty()) {
            TiffTag offsets{d.tiled ? 324u : 273u, Long, {}}, counts{d.tiled ? 325u : 279u, Long, {}};
            for (const QByteArray& c : d.chunks) {
                if (out_.size() % 2)
                    out_.append('\0');
                offsets.values.push_back(quint32(out_.size()));
                counts.values.push_back(quint32(c.size()));
                out_.append(c);
            }
            // A tag given by the test wins, so it can state offsets or counts that differ from the
            // chunks, which are written either way.
            if (!hasTag(offsets.tag))
                tags.push_back(offsets);
            if (!hasTag(counts.tag))
                tags.push_back(counts);
        }
        std::vector<quint32> subOffsets;
        for (const TiffDir& s : d.subIfds) {
            // The recursion overwrites next_, which is harmless because the parent sets it again
            // after its own entries. Sub-directories are never linked to each other; each keeps a
            // next offset of 0.
            subOffsets.push_back(writeDir(s));
        }
        if (!subOffsets.empty())
            tags.push_back({330, Long, subOffsets});
        // TIFF wants entries in ascending tag order; a stable sort keeps repeated tags in the
        // order given.
        std::stable_sort(tags.begin(), tags.end(), [](const TiffTag& a, const TiffTag& b) { return a.tag < b.tag; });
        if (out_.size() % 2)
            out_.append('\0');
        const quint32 at = quint32(out_.size());
        // Past the 2-byte entry count, 12 bytes an entry and the 4-byte next offset: 8 tags at
        // offset 8 give 8 + 2 + 96 + 4 = 110.
        const int valuesStart = int(at + 2 + 12 * tags.size() + 4);
        QByteArray extra;
        put16(unsigned(tags.size()));
        for (const TiffTag& t : tags) {
            put16(t.tag);
            put16(t.type);
            // A rational is a pair of values, so {72, 1} has count 1 but takes 8 bytes.
            const quint32 count = t.type == Rational ? quint32(t.values.size() / 2) : quint32(t.values.size());
            put32(count);
            const unsigned bytes = unsigned(t.values.size()) * (t.type == Rational ? 4 : itemSize(t.type));
            QByteArray field;
            // put16 and put32 append only to out_, so the empty field takes its place while the
            // values are encoded. Until the swap back, out_.size() is no file position.
            std::swap(field, out_);
            for (quint32 v : t.values) {
                if (t.type == Short)
                    put16(v);
                else if (t.type == Long || t.type == Rational)
                    put32(v);
                else
                    out_.append(char(v));
            }
            std::swap(field, out_);
            if (bytes <= 4) {
                // Short values sit at the start of the field in both byte orders: a big-endian
                // Short 5 is 00 05 00 00.
                out_.append(field.leftJustified(4, '\0'));
            } else {
                put32(quint32(valuesStart + extra.size()));
                extra.append(field);
                // With the directory at an even offset, this padding keeps every value offset even
                // too.
                if (extra.size() % 2)
                    extra.append('\0');
            }
        }
        next_ = out_.size();
        put32(0);
        // Must directly follow the next offset, since the entries already point from valuesStart
        // on.
        out_.append(extra);
        return at;
    }

    bool be_;
    QByteArray out_;
    int next_ = 0;
};

// The plane's samples in its channel order (colours, then Alpha).
inline std::vector<unsigned char> PlaneBytes(const DataStorage::PixelPlane& plane)
{
    const DataStorage::PixelFormat format(plane.channelSet(DataStorage::FilterAll), DataStorage::TypeU8);
    // Widened before multiplying, so the product is not computed in int.
    std::vector<unsigned char> out(std::size_t(plane.width()) * plane.height() * format.count);
    DataStorage::getData(plane, Nurvo::Detail::RectT<int>(plane.size()), out.data(),
                         unsigned(plane.width() * format.count), format);
    return out;
}

// The plane's samples in its channel order as `T` (TypeU16 or TypeF32 for `type`).
template <class T>
std::vector<T> PlaneValues(const DataStorage::PixelPlane& plane, DataStorage::ChannelType type)
{
    // `T` must be as wide as one sample of `type`: it sizes both the buffer and the row stride,
    // which is in bytes.
    const DataStorage::PixelFormat format(plane.channelSet(DataStorage::FilterAll), type);
    std::vector<T> out(std::size_t(plane.width()) * plane.height() * format.count);
    DataStorage::getData(plane, Nurvo::Detail::RectT<int>(plane.size()), out.data(),
                         unsigned(plane.width() * format.count * sizeof(T)), format);
    return out;
}

} // namespace Nurvo::Test
