#pragma once

// A test-side writer of PSD and PSB files, laid out byte by byte from the
// published format (header, colour mode data, image resources, layer and mask
// information, image data), with its own PackBits coder (Apple's scheme) and
// zlib for compressions 2 and 3. It knows nothing of the reader under test.

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <utility>
#include <vector>

namespace Nurvo::Test::Psd {

inline void be(QByteArray& out, quint64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Apple's PackBits: a header n of 0..127 announces n + 1 literal bytes,
// -1..-127 one byte repeated 1 - n times; runs never cross the row.
inline QByteArray packBits(const QByteArray& row)
{
    QByteArray out;
    int i = 0;
    const int n = row.size();
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            out.append(char(1 - run));
            out.append(row[i]);
            i += run;
            continue;
        }
        int start = i;
        while (i < n && i - start < 128 && !(i + 1 < n && row[i + 1] == row[i]))
            ++i;
        if (i == start)
            ++i;
        out.append(char(i - start - 1));
        out.append(row.mid(start, i - start));
    }
    return out;
}

inline QByteArray unpackBits(const QByteArray& data, int rowBytes, int* consumed = nullptr)
{
    QByteArray out;
    int i = 0;
    while (out.size() < rowBytes && i < data.size()) {
        const auto h = static_cast<signed char>(data[i++]);
        if (h >= 0) {
            out.append(data.mid(i, h + 1));
            i += h + 1;
        } else if (h != -128) {
            out.append(QByteArray(1 - h, data[i++]));
        }
    }
    if (consumed)
        *consumed = i;
    return out;
}

inline QByteArray zlibOf(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), 0);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                        uLong(data.size()), 6),
              Z_OK);
    out.resize(int(size));
    return out;
}

inline QByteArray unzlib(const QByteArray& data, int expected)
{
    QByteArray out(expected, 0);
    uLongf size = uLongf(expected);
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                         uLong(data.size())),
              Z_OK);
    out.resize(int(size));
    return out;
}

// Rows of samples as stored (big-endian).
inline QByteArray row8(const std::vector<int>& v)
{
    QByteArray out;
    for (int s : v)
        out.append(char(s));
    return out;
}
inline QByteArray row16(const std::vector<int>& v)
{
    QByteArray out;
    for (int s : v)
        be(out, quint64(s), 2);
    return out;
}
inline QByteArray rowFloat(const std::vector<float>& v)
{
    QByteArray out;
    for (float f : v) {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        be(out, bits, 4);
    }
    return out;
}

// Compression 3's row: 8- and 16-bit samples as differences from their left
// neighbour; 32-bit rows as four byte planes, every byte after the first as a
// difference.
inline QByteArray predicted(const QByteArray& row, int depth)
{
    QByteArray out = row;
    if (depth == 8) {
        for (int i = out.size() - 1; i > 0; --i)
            out[i] = char(quint8(row[i]) - quint8(row[i - 1]));
    } else if (depth == 16) {
        for (int i = out.size() / 2 - 1; i > 0; --i) {
            const quint16 a = quint16(quint8(row[2 * i]) << 8 | quint8(row[2 * i + 1]));
            const quint16 b = quint16(quint8(row[2 * i - 2]) << 8 | quint8(row[2 * i - 1]));
            const quint16 d = quint16(a - b);
            out[2 * i] = char(d >> 8);
            out[2 * i + 1] = char(d & 0xFF);
        }
    } else {
        const int w = row.size() / 4;
        QByteArray planes(row.size(), 0);
        for (int x = 0; x < w; ++x)
            for (int b = 0; b < 4; ++b)
                planes[b * w + x] = row[4 * x + b];
        out = planes;
        for (int i = out.size() - 1; i > 0; --i)
            out[i] = char(quint8(planes[i]) - quint8(planes[i - 1]));
    }
    return out;
}

// One run of image data: the compression word, the PackBits row table, the
// rows.
inline QByteArray imageData(const std::vector<QByteArray>& rows, int compression, int version, int depth)
{
    QByteArray out;
    be(out, quint64(compression), 2);
    QByteArray data;
    if (compression == 1) {
        for (const QByteArray& r : rows)
            be(out, quint64(packBits(r).size()), version == 2 ? 4 : 2);
        for (const QByteArray& r : rows)
            data += packBits(r);
    } else if (compression == 2 || compression == 3) {
        QByteArray all;
        for (const QByteArray& r : rows)
            all += compression == 3 ? predicted(r, depth) : r;
        data = zlibOf(all);
    } else {
        for (const QByteArray& r : rows)
            data += r;
    }
    return out + data;
}

struct Resource
{
    unsigned short id;
    QByteArray data;
    QByteArray name; // as stored after its length byte, padded by the writer
};

inline QByteArray resourceBlock(const Resource& r)
{
    QByteArray out("8BIM");
    be(out, r.id, 2);
    out.append(char(r.name.size()));
    out += r.name;
    if (r.name.size() % 2 == 0)
        out.append('\0');
    be(out, quint64(r.data.size()), 4);
    out += r.data;
    if (r.data.size() % 2)
        out.append('\0');
    return out;
}

struct File
{
    unsigned short version = 1;
    unsigned short channels = 3;
    quint32 width = 4;
    quint32 height = 2;
    unsigned short depth = 8;
    unsigned short mode = 3;
    QByteArray colorModeData;
    std::vector<Resource> resources;
    bool emptyResources = false; // a section of length 0
    QByteArray layerSection;     // the content of the layer and mask section
    int compression = 0;
    std::vector<QByteArray> rows; // every channel's stored rows, channel after channel
};

inline QByteArray header(const File& f)
{
    QByteArray out("8BPS");
    be(out, f.version, 2);
    out.append(QByteArray(6, '\0'));
    be(out, f.channels, 2);
    be(out, f.height, 4);
    be(out, f.width, 4);
    be(out, f.depth, 2);
    be(out, f.mode, 2);
    return out;
}

inline QByteArray fileBytes(const File& f)
{
    QByteArray out = header(f);
    be(out, quint64(f.colorModeData.size()), 4);
    out += f.colorModeData;
    QByteArray res;
    for (const Resource& r : f.resources)
        res += resourceBlock(r);
    if (!f.emptyResources && res.isEmpty())
        res = resourceBlock({1046, QByteArray("\x01\x00", 2), {}});
    be(out, quint64(res.size()), 4);
    out += res;
    be(out, quint64(f.layerSection.size()), f.version == 2 ? 8 : 4);
    out += f.layerSection;
    out += imageData(f.rows, f.compression, f.version, f.depth);
    return out;
}

// Resources with known content.
inline QByteArray resolutionData(double h, int hUnit, double v, int vUnit)
{
    QByteArray out;
    be(out, quint32(h * 65536 + 0.5), 4);
    be(out, quint64(hUnit), 2);
    be(out, 1, 2);
    be(out, quint32(v * 65536 + 0.5), 4);
    be(out, quint64(vUnit), 2);
    be(out, 1, 2);
    return out;
}

inline QByteArray word(int v)
{
    QByteArray out;
    be(out, quint64(quint16(v)), 2);
    return out;
}

inline QByteArray longs(const std::vector<quint32>& values)
{
    QByteArray out;
    for (quint32 v : values)
        be(out, v, 4);
    return out;
}

// Guides: (location in 1/32 pixel, direction) pairs.
inline QByteArray guidesData(const std::vector<std::pair<qint32, int>>& guides)
{
    QByteArray out = longs({1, 576, 576, quint32(guides.size())});
    for (const auto& [location, direction] : guides) {
        be(out, quint32(location), 4);
        out.append(char(direction));
    }
    return out;
}

inline QByteArray thumbnailData(int width, int height, const QByteArray& jpeg)
{
    const quint32 rowBytes = quint32((3 * width + 3) / 4 * 4);
    QByteArray out =
        longs({1, quint32(width), quint32(height), rowBytes, rowBytes * quint32(height), quint32(jpeg.size())});
    be(out, 24, 2);
    be(out, 1, 2);
    return out + jpeg;
}

// Descriptors, laid out by hand. An identifier of 4 characters goes as u32 0
// and its bytes unless `longForm`; longer ones as their length and bytes.
inline QByteArray ident(const QByteArray& name, bool longForm = false)
{
    QByteArray out;
    be(out, longForm || name.size() != 4 ? quint64(name.size()) : 0, 4);
    return out + name;
}

inline QByteArray utf16(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        be(out, c.unicode(), 2);
    return out;
}

inline QByteArray doubleBytes(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    QByteArray out;
    be(out, bits, 8);
    return out;
}

// One item: its key, type code and payload.
inline QByteArray item(const QByteArray& key, const QByteArray& type, const QByteArray& payload)
{
    return ident(key) + type + payload;
}

inline QByteArray textPayload(const QString& text)
{
    QByteArray out;
    be(out, quint64(text.size() + 1), 4);
    return out + utf16(text) + QByteArray(2, '\0');
}

inline QByteArray longPayload(quint32 v)
{
    QByteArray out;
    be(out, v, 4);
    return out;
}

inline QByteArray enumPayload(const QByteArray& type, const QByteArray& value)
{
    return ident(type) + ident(value);
}

inline QByteArray unitPayload(const QByteArray& unit, double v)
{
    return unit + doubleBytes(v);
}

inline QByteArray listPayload(const std::vector<QByteArray>& typedItems)
{
    QByteArray out;
    be(out, quint64(typedItems.size()), 4);
    for (const QByteArray& i : typedItems)
        out += i;
    return out;
}

// A descriptor with an empty name (one zero unit) and `count` items.
inline QByteArray descriptor(const QByteArray& classId, const std::vector<QByteArray>& items)
{
    QByteArray out;
    be(out, 1, 4);
    be(out, 0, 2);
    out += ident(classId);
    be(out, quint64(items.size()), 4);
    for (const QByteArray& i : items)
        out += i;
    return out;
}

// Engine data as a "tdta" payload.
inline QByteArray rawDataPayload(const QByteArray& engineData)
{
    QByteArray out;
    be(out, quint64(engineData.size()), 4);
    return out + engineData;
}

// Layer records. A channel's data is stored as given (compression word
// included); `storedChannel` makes one from rows.
inline QByteArray storedChannel(const std::vector<QByteArray>& rows, int compression = 0, int version = 1,
                                int depth = 8)
{
    return imageData(rows, compression, version, depth);
}

// One additional-information item inside a record (length not rounded).
inline QByteArray recordItem(const QByteArray& key, const QByteArray& data)
{
    QByteArray out = "8BIM" + key;
    be(out, quint64(data.size()), 4);
    return out + data;
}

struct LayerRecord
{
    qint32 top = 0, left = 0, bottom = 1, right = 1;
    std::vector<std::pair<short, QByteArray>> channels; // file id, stored data
    QByteArray signature = "8BIM";
    QByteArray blendKey = "norm";
    int opacity = 255;
    int clipping = 0;
    int flags = 0;
    QByteArray mask;           // the mask data after its length
    QByteArray ranges;         // the blending ranges after their length
    QByteArray name = "Layer"; // as stored, padded by the writer
    QByteArray items;          // recordItem()s
    std::vector<quint64> lengths; // declared channel lengths; empty: the data's sizes
};

inline QByteArray recordBytes(const LayerRecord& r, int version)
{
    QByteArray out;
    for (qint32 v : {r.top, r.left, r.bottom, r.right})
        be(out, quint32(v), 4);
    be(out, quint64(r.channels.size()), 2);
    for (std::size_t i = 0; i < r.channels.size(); ++i) {
        be(out, quint64(quint16(r.channels[i].first)), 2);
        be(out, i < r.lengths.size() ? r.lengths[i] : quint64(r.channels[i].second.size()), version == 2 ? 8 : 4);
    }
    out += r.signature + r.blendKey;
    out.append(char(r.opacity));
    out.append(char(r.clipping));
    out.append(char(r.flags));
    out.append('\0');
    QByteArray extra;
    be(extra, quint64(r.mask.size()), 4);
    extra += r.mask;
    be(extra, quint64(r.ranges.size()), 4);
    extra += r.ranges;
    extra.append(char(r.name.size()));
    extra += r.name + QByteArray(r.name.size() / 4 * 4 + 3 - r.name.size(), '\0');
    extra += r.items;
    be(out, quint64(extra.size()), 4);
    return out + extra;
}

// The layer info: count, records, then every record's channel data.
inline QByteArray layerInfo(const std::vector<LayerRecord>& records, int version = 1, int count = 0x10000)
{
    QByteArray out;
    be(out, quint64(quint16(count == 0x10000 ? int(records.size()) : count)), 2);
    for (const LayerRecord& r : records)
        out += recordBytes(r, version);
    for (const LayerRecord& r : records)
        for (const auto& c : r.channels)
            out += c.second;
    if (out.size() % 2)
        out.append('\0');
    return out;
}

// A section-level additional-information block, padded to 4.
inline QByteArray sectionItem(const QByteArray& key, const QByteArray& data, int version = 1)
{
    const bool wide = version == 2 && (key == "Lr16" || key == "Lr32" || key == "Layr" || key == "Alph");
    QByteArray out = "8BIM" + key;
    be(out, quint64(data.size()), wide ? 8 : 4);
    out += data;
    while (out.size() % 4)
        out.append('\0');
    return out;
}

// The content of the layer and mask section: layer info, an empty global mask, blocks.
inline QByteArray layerSection(const QByteArray& info, int version = 1, const QByteArray& blocks = {})
{
    QByteArray out;
    be(out, quint64(info.size()), version == 2 ? 8 : 4);
    out += info;
    be(out, 0, 4);
    return out + blocks;
}

inline QByteArray maskData(qint32 top, qint32 left, qint32 bottom, qint32 right, int color, int flags)
{
    QByteArray out;
    for (qint32 v : {top, left, bottom, right})
        be(out, quint32(v), 4);
    out.append(char(color));
    out.append(char(flags));
    out.append(QByteArray(2, '\0'));
    return out;
}

} // namespace Nurvo::Test::Psd
