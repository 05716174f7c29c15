/*
 * Reads the bytes of a saved PSD or PSB file into plain structs whose fields tests can compare.
 * parseSaved walks the file front to back with one Cursor and lends it to parseRecords, both for
 * the main layer info and for an Lr16 or Lr32 block. Each read moves that shared cursor, so the
 * order of the reads is the file layout itself. Mismatches are recorded as non-fatal gtest
 * failures and parsing goes on, so a result may be partly filled after a failure.
 */
#pragma once

// A test-side reading of the files the writer makes, section by section from the published
// layout: header, colour mode data, resources, the layer records with their extra data and
// channel lengths, and the merged image's compression. It shares nothing with the reader under
// test; failures to parse are test failures.

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Nurvo::Test::Psd {

// Keeps a reference to the byte array, not a copy, so the array must outlive the cursor.
class Cursor
{
public:
    Cursor(const QByteArray& data, int pos = 0) : data_(data), pos_(pos) {}

    // Big-endian read of up to 8 bytes: 0x01 0x02 gives 1 << 8 | 2 = 258. The quint8 cast stops
    // bytes from 0x80 up being sign-extended over the higher bits. Past the end, each missing byte
    // counts as 0 and records a failure, and the position still advances.
    quint64 be(int bytes)
    {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | quint8(at(pos_ + i));
        pos_ += bytes;
        return v;
    }
    quint32 u32() { return quint32(be(4)); }
    quint16 u16() { return quint16(be(2)); }
    quint8 u8() { return quint8(be(1)); }
    // The length is 64-bit so that a large unsigned 32-bit length does not turn negative and the
    // sum with the position does not overflow. A bad length leaves the cursor at the end and
    // returns an empty array.
    QByteArray take(qint64 n)
    {
        if (n < 0 || pos_ + n > data_.size()) {
            ADD_FAILURE() << "read past the end at " << pos_ << " for " << n;
            pos_ = data_.size();
            return {};
        }
        const QByteArray out = data_.mid(pos_, int(n));
        pos_ += int(n);
        return out;
    }
    int pos() const { return pos_; }
    void seek(int p) { pos_ = p; }
    bool atEnd() const { return pos_ >= data_.size(); }

private:
    char at(int i) const
    {
        if (i >= data_.size()) {
            ADD_FAILURE() << "read past the end at " << i;
            return 0;
        }
        return data_[i];
    }
    const QByteArray& data_;
    int pos_;
};

struct SavedChannel
{
    short id = 0;
    quint64 length = 0;
    QByteArray data; // compression word included
};

struct SavedRecord
{
    qint32 top = 0, left = 0, bottom = 0, right = 0;
    std::vector<SavedChannel> channels;
    QByteArray blendKey;
    quint8 opacity = 0, clipping = 0, flags = 0;
    quint32 extraLength = 0;
    QByteArray maskData;  // after its length field
    QByteArray ranges;    // after its length field
    int nameBytes = 0;    // the padded name, length byte included
    QByteArray name;
    std::vector<std::pair<QByteArray, QByteArray>> items; // additional information in order

    // The first item with the key wins. A missing item and one with no data both come back empty;
    // hasItem tells them apart.
    QByteArray item(const QByteArray& key) const
    {
        for (const auto& [k, v] : items)
            if (k == key)
                return v;
        return {};
    }
    bool hasItem(const QByteArray& key) const
    {
        for (const auto& i : items)
            if (i.first == key)
                return true;
        return false;
    }
    // First four bytes of the item as a big-endian number, or 0xDEADBEEF when the item is missing
    // or shorter than that.
    quint32 itemLong(const QByteArray& key) const
    {
        const QByteArray v = item(key);
        Cursor c(v);
        return v.size() >= 4 ? c.u32() : 0xDEADBEEF;
    }
};

struct SavedRecords
{
    int count = 0; // as stored, negative when the merged image has alpha
    std::vector<SavedRecord> records;
    int structBytes = 0; // count and records
    quint64 dataBytes = 0;
};

// The count, the records and their channel data at the cursor, `version` 1 or 2.
inline SavedRecords parseRecords(Cursor& c, int version)
{
    SavedRecords out;
    const int start = c.pos();
    // The cast to short restores the sign: 0xFFFD becomes -3, and three records are read.
    out.count = short(c.u16());
    for (int i = 0; i < std::abs(out.count); ++i) {
        SavedRecord r;
        r.top = qint32(c.u32());
        r.left = qint32(c.u32());
        r.bottom = qint32(c.u32());
        r.right = qint32(c.u32());
        const int n = c.u16();
        for (int k = 0; k < n; ++k) {
            SavedChannel ch;
            ch.id = short(c.u16());
            // Channel lengths are 8 bytes wide in version 2 and 4 in version 1.
            ch.length = c.be(version == 2 ? 8 : 4);
            r.channels.push_back(ch);
        }
        EXPECT_EQ(c.take(4), QByteArray("8BIM"));
        r.blendKey = c.take(4);
        r.opacity = c.u8();
        r.clipping = c.u8();
        r.flags = c.u8();
        c.u8();
        r.extraLength = c.u32();
        // Must be taken right after the length is read, because the extra data is measured from
        // here.
        const int extraEnd = c.pos() + int(r.extraLength);
        // The argument is evaluated before take runs, so the length is consumed first and the data
        // starts just behind it.
        r.maskData = c.take(c.u32());
        r.ranges = c.take(c.u32());
        const int nameStart = c.pos();
        const int nameLength = c.u8();
        r.name = c.take(nameLength);
        // The padding counts the length byte: a 5-byte name occupies 1 + 5 = 6 bytes and is padded
        // to 8.
        while ((c.pos() - nameStart) % 4)
            c.u8();
        r.nameBytes = c.pos() - nameStart;
        // Items are read back to back with no rounding of their lengths. An item running over
        // extraEnd ends the loop and is caught by the check below.
        while (c.pos() < extraEnd) {
            EXPECT_EQ(c.take(4), QByteArray("8BIM"));
            const QByteArray key = c.take(4);
            const quint32 len = c.u32();
            r.items.emplace_back(key, c.take(len));
        }
        EXPECT_EQ(c.pos(), extraEnd);
        out.records.push_back(r);
    }
    out.structBytes = c.pos() - start;
    // Channel data follows the last record, not each record, so it takes a second pass in the same
    // record and channel order.
    for (SavedRecord& r : out.records)
        for (SavedChannel& ch : r.channels) {
            ch.data = c.take(qint64(ch.length));
            out.dataBytes += ch.length;
        }
    return out;
}

struct SavedFile
{
    int version = 0, channels = 0, height = 0, width = 0, depth = 0, mode = 0;
    QByteArray colorModeData;
    std::vector<std::pair<int, QByteArray>> resources;
    int layerLengthWidth = 0;
    quint64 layerSectionLength = 0;
    quint64 layerInfoLength = 0;
    SavedRecords layerInfo;
    std::vector<std::pair<QByteArray, QByteArray>> additional; // key, data (records parsed below)
    SavedRecords deepRecords;                                  // of "Lr16" or "Lr32"
    int mergedCompression = -1;
    QByteArray merged; // after the compression word

    std::vector<int> resourceIds() const
    {
        std::vector<int> ids;
        for (const auto& r : resources)
            ids.push_back(r.first);
        return ids;
    }
    QByteArray resource(int id) const
    {
        for (const auto& r : resources)
            if (r.first == id)
                return r.second;
        return {};
    }
    // The records that hold the layers: from the main layer info at 8 bits, from the Lr16 or Lr32
    // block at other depths.
    const SavedRecords& records() const { return depth == 8 ? layerInfo : deepRecords; }
};

inline SavedFile parseSaved(const QByteArray& bytes)
{
    SavedFile f;
    Cursor c(bytes);
    EXPECT_EQ(c.take(4), QByteArray("8BPS"));
    f.version = c.u16();
    EXPECT_EQ(c.take(6), QByteArray(6, '\0'));
    f.channels = c.u16();
    f.height = int(c.u32());
    f.width = int(c.u32());
    f.depth = c.u16();
    f.mode = c.u16();
    f.colorModeData = c.take(c.u32());
    const quint32 resLength = c.u32();
    const int resEnd = c.pos() + int(resLength);
    while (c.pos() < resEnd) {
        EXPECT_EQ(c.take(4), QByteArray("8BIM"));
        const int id = c.u16();
        const int nameLength = c.u8();
        // The length byte and name together fill an even number of bytes, so the name part is odd:
        // length 0 takes 1 byte, 3 takes 3, 4 takes 5.
        c.take(nameLength | 1);
        const quint32 size = c.u32();
        f.resources.emplace_back(id, c.take(size));
        // The stored size leaves out the pad byte that follows odd-sized data.
        if (size & 1)
            c.u8();
    }
    EXPECT_EQ(c.pos(), resEnd);
    f.layerLengthWidth = f.version == 2 ? 8 : 4;
    f.layerSectionLength = c.be(f.layerLengthWidth);
    const int sectionEnd = c.pos() + int(f.layerSectionLength);
    f.layerInfoLength = c.be(f.layerLengthWidth);
    const int infoEnd = c.pos() + int(f.layerInfoLength);
    if (f.layerInfoLength)
        f.layerInfo = parseRecords(c, f.version);
    // Goes to the declared end, so padding after the channel data is skipped.
    c.seek(infoEnd);
    EXPECT_EQ(c.u32(), 0u) << "global layer mask";
    while (c.pos() < sectionEnd) {
        EXPECT_EQ(c.take(4), QByteArray("8BIM"));
        const QByteArray key = c.take(4);
        // In version 2 these two keys carry an 8-byte length; the other keys read here keep 4
        // bytes.
        const bool wide = f.version == 2 && (key == "Lr16" || key == "Lr32");
        const quint64 len = c.be(wide ? 8 : 4);
        const int itemStart = c.pos();
        if (key == "Lr16" || key == "Lr32")
            f.deepRecords = parseRecords(c, f.version);
        // The block is read twice: once as records, then again from its start as raw bytes. The
        // second read leaves the cursor at the declared end wherever the record parser stopped.
        c.seek(itemStart);
        f.additional.emplace_back(key, c.take(qint64(len)));
    }
    EXPECT_EQ(c.pos(), sectionEnd);
    f.mergedCompression = c.u16();
    f.merged = bytes.mid(c.pos());
    return f;
}

} // namespace Nurvo::Test::Psd
