#include "fileformat/bmp/BitFields.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

int leadingZeros(quint32 m)
{
    if (m == 0)
        return 32;
    int z = 0;
    while (!(m & 0x80000000u)) {
        m <<= 1;
        ++z;
    }
    return z;
}

int bitCount(quint32 m)
{
    int b = 0;
    for (; m; m &= m - 1)
        ++b;
    return b;
}

unsigned char field(quint32 value, quint32 mask, int shift)
{
    if (mask == 0)
        return 0;
    const quint32 masked = value & mask;
    const unsigned t = (shift >= 0 ? masked >> shift : masked << -shift) & 0xFFu;
    switch (bitCount(mask)) {
    case 1:
        return (t & 0x80) ? 0xFF : 0x00;
    case 2:
        return static_cast<unsigned char>(t | t >> 2 | t >> 4 | t >> 6);
    case 3: {
        const unsigned u = t | t >> 3;
        return static_cast<unsigned char>(u | ((u >> 6) & 3));
    }
    case 4:
        return static_cast<unsigned char>(t | t >> 4);
    case 5:
        return static_cast<unsigned char>(t | t >> 5);
    case 6:
        return static_cast<unsigned char>(t | t >> 6);
    default: // 7 bits and more: the top 8 bits (shifting a byte by 8 or more leaves nothing)
        return static_cast<unsigned char>(bitCount(mask) >= 8 ? t : t | t >> 7);
    }
}

// One row's data read at once; a short read is the stream's read error.
void readRow(BaseReadWrite& stream, unsigned char* into, qint64 bytes)
{
    if (bytes > 0 && stream.ReadBuffer(into, bytes) != bytes)
        throw FileFormatError::ReadError();
}

quint32 wordAt(const unsigned char* p, bool bigEndian, int size)
{
    if (size == 2)
        return bigEndian ? quint32(p[0]) << 8 | p[1] : quint32(p[1]) << 8 | p[0];
    return bigEndian ? quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]
                     : quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

} // namespace

BitFields32::BitFields32(BaseReadWrite* stream) : BaseCodec(stream)
{
    redMask = stream->ReadLong();
    greenMask = stream->ReadLong();
    blueMask = stream->ReadLong();
    alphaMask = stream->ReadLong();
    ComputeShifts();
}

BitFields32::BitFields32(BaseReadWrite* stream, quint32 red, quint32 green, quint32 blue, quint32 alpha)
    : BaseCodec(stream)
    , redMask(red)
    , greenMask(green)
    , blueMask(blue)
    , alphaMask(alpha)
{
    ComputeShifts();
}

int BitFields32::MaskShift(quint32 mask)
{
    return 24 - leadingZeros(mask);
}

void BitFields32::ComputeShifts()
{
    redShift = MaskShift(redMask);
    greenShift = MaskShift(greenMask);
    blueShift = MaskShift(blueMask);
    if (alphaMask != 0)
        alphaShift = MaskShift(alphaMask);
}

void BitFields32::Store(quint32 value, unsigned char* out) const
{
    out[0] = field(value, blueMask, blueShift);
    out[1] = field(value, greenMask, greenShift);
    out[2] = field(value, redMask, redShift);
    out[3] = alphaMask == 0 ? 255 : field(value, alphaMask, alphaShift);
}

// The pixels are read into the row itself and converted in place, front to back: each 4-byte
// value is read before its bytes are overwritten.
int BitFields32::DecodeRow(unsigned char* row, int n)
{
    const int pixels = n / 4;
    readRow(*stream_, row, qint64(pixels) * 4);
    const bool big = stream_->IsBigEndian();
    for (int i = 0; i < pixels; ++i)
        Store(wordAt(row + 4 * i, big, 4), row + 4 * i);
    return n;
}

// The 2-byte values land in the upper half of the row; expanding front to back never
// overwrites a value not yet read (pixel i ends at 4i + 3, value i + 1 starts at n/2 + 2i + 2).
int BitFields16::DecodeRow(unsigned char* row, int n)
{
    const int pixels = n / 4;
    unsigned char* data = row + (n - 2 * pixels);
    readRow(*stream_, data, qint64(pixels) * 2);
    const bool big = stream_->IsBigEndian();
    for (int i = 0; i < pixels; ++i)
        Store(wordAt(data + 2 * i, big, 2), row + 4 * i);
    return n;
}

} // namespace Nurvo::Document::FileFormat::Codecs
