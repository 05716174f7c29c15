#pragma once

// A TIFF file structure over bytes in memory, with the directory values a codec test sets, and
// a writer of LZW code sequences for hand-made strips.

#include "fileformat/tiff/TiffFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <vector>

namespace Nurvo::Test {

struct TiffLayout
{
    unsigned width = 8;
    unsigned rows = 1;
    unsigned bits = 8;
    unsigned samples = 1;
    unsigned compression = 1;
    unsigned fillOrder = 1;
    unsigned photometric = 1;
};

// Reads `data` (or writes into `content` when `data` is empty) through the codec that SetCodec
// chooses for the layout.
struct TiffMemory
{
    TiffMemory(const TiffLayout& layout, unsigned short order, const QByteArray& data = {})
        : content(data)
        , buffer(&content)
        , file(&buffer, order)
    {
        buffer.open(QIODevice::ReadWrite);
        file.width = layout.width;
        file.height = layout.rows;
        file.rowsPerStrip = layout.rows;
        file.bitsPerSample = layout.bits;
        file.samplesPerPixel = layout.samples;
        file.compression = layout.compression;
        file.fillOrder = layout.fillOrder;
        file.photometric = layout.photometric;
        file.SetCodec();
    }

    QByteArray content;
    QBuffer buffer;
    Document::FileFormat::TiffFileStruct file;
};

// Codes of a chosen width each, most significant bit first (TIFF 6.0 LZW) or least significant
// bit first (the old style).
class CodeWriter
{
public:
    explicit CodeWriter(bool lsbFirst = false) : lsbFirst_(lsbFirst) {}

    CodeWriter& Put(unsigned code, int width)
    {
        for (int i = 0; i < width; ++i) {
            const unsigned bit = lsbFirst_ ? (code >> i) & 1 : (code >> (width - 1 - i)) & 1;
            if (bitCount_ % 8 == 0)
                bytes_.append('\0');
            if (bit)
                bytes_[bytes_.size() - 1] =
                    char(bytes_[bytes_.size() - 1] | (lsbFirst_ ? 1 << (bitCount_ % 8) : 0x80 >> (bitCount_ % 8)));
            ++bitCount_;
        }
        return *this;
    }
    // Bits as written, "1" and "0"; anything else is ignored.
    CodeWriter& Put(const char* bits)
    {
        for (; *bits; ++bits)
            if (*bits == '0' || *bits == '1')
                Put(*bits == '1' ? 1u : 0u, 1);
        return *this;
    }
    // Zero bits up to the next multiple of `bits`.
    CodeWriter& Align(int bits)
    {
        while (bitCount_ % bits)
            Put(0u, 1);
        return *this;
    }
    const QByteArray& Bytes() const { return bytes_; }

private:
    bool lsbFirst_;
    QByteArray bytes_;
    int bitCount_ = 0;
};

} // namespace Nurvo::Test
