#pragma once

// Builds TIFF-structured byte blocks for the directory tests: a header, directories placed at
// chosen offsets and raw data anywhere, in either byte order.

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace Nurvo::Test {

struct TiffEntry
{
    unsigned tag;
    unsigned type;
    quint32 count;
    // The 4-byte value field. Inline BYTE-like values give their bytes low byte first; inline
    // SHORTs give the first word in the low half; everything else is one 32-bit word.
    quint32 field;
};

class TiffBuilder
{
public:
    TiffBuilder(bool littleEndian, quint32 firstDirectory) : le_(littleEndian)
    {
        data_ = le_ ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
        Put32(4, firstDirectory);
    }

    void Put16(int at, unsigned v)
    {
        Grow(at + 2);
        const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
        data_[at] = le_ ? b[0] : b[1];
        data_[at + 1] = le_ ? b[1] : b[0];
    }
    void Put32(int at, quint32 v)
    {
        Grow(at + 4);
        for (int i = 0; i < 4; ++i)
            data_[at + (le_ ? i : 3 - i)] = char((v >> (8 * i)) & 0xff);
    }
    void PutBytes(int at, const QByteArray& bytes)
    {
        Grow(at + bytes.size());
        data_.replace(at, bytes.size(), bytes);
    }
    void Directory(int at, const std::vector<TiffEntry>& entries, quint32 next)
    {
        Put16(at, unsigned(entries.size()));
        int p = at + 2;
        for (const TiffEntry& e : entries) {
            Put16(p, e.tag);
            Put16(p + 2, e.type);
            Put32(p + 4, e.count);
            const bool bytes = e.type == 1 || e.type == 2 || e.type == 6 || e.type == 7;
            const bool shorts = (e.type == 3 || e.type == 8) && e.count <= 2;
            if (bytes && e.count <= 4) {
                for (int i = 0; i < 4; ++i)
                    data_[p + 8 + i] = char((e.field >> (8 * i)) & 0xff);
            } else if (shorts) {
                Put16(p + 8, e.field & 0xffff);
                Put16(p + 10, e.field >> 16);
            } else {
                Put32(p + 8, e.field);
            }
            p += 12;
        }
        Put32(p, next);
    }
    const QByteArray& Data() const { return data_; }
    QByteArray& Data() { return data_; }

private:
    void Grow(int size)
    {
        if (data_.size() < size)
            data_.append(QByteArray(size - data_.size(), '\0'));
    }

    bool le_;
    QByteArray data_;
};

} // namespace Nurvo::Test
