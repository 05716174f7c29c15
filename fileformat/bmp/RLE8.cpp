#include "fileformat/bmp/RLE8.h"

#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

struct ByteUnits
{
    unsigned char* row;

    void fill(qint64 pos, qint64 count, unsigned char value) { std::memset(row + pos, value, std::size_t(count)); }
    void zero(qint64 pos, qint64 count) { std::memset(row + pos, 0, std::size_t(count)); }
    // `stored` bytes follow, padded to an even count; `count` of them fit the row.
    void absolute(BaseReadWrite& stream, qint64 pos, qint64 count, unsigned stored)
    {
        // A short read shows at the next GetChar.
        stream.ReadBuffer(row + pos, count);
        for (qint64 drop = qint64(stored) - count + (stored & 1); drop > 0; --drop)
            stream.GetChar();
    }
};

// A run starts at j: two equal bytes, and the next ones equal too as far as the row goes
// (four equal bytes, or equal bytes up to the end).
bool runStarts(const unsigned char* row, int j, int n)
{
    if (j + 1 >= n || row[j] != row[j + 1])
        return false;
    if (j + 2 < n && row[j + 1] != row[j + 2])
        return false;
    return j + 3 >= n || row[j + 2] == row[j + 3];
}

} // namespace

int RLE8::DecodeRow(unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    ByteUnits units{row};
    return int(RleDetail::decodeRleRow(*stream_, units, n, state_));
}

int RLE8::EncodeRow(const unsigned char* row, int n)
{
    int written = 0;
    int i = 0;
    while (i < n) {
        if (i + 1 < n && row[i] == row[i + 1]) {
            int length = 1;
            while (length < 255 && i + length < n && row[i + length] == row[i])
                ++length;
            stream_->PutChar(static_cast<unsigned char>(length));
            stream_->PutChar(row[i]);
            written += 2;
            i += length;
            continue;
        }
        int length = 0;
        while (length < 255 && i + length < n && !runStarts(row, i + length, n))
            ++length;
        if (length < 3) {
            stream_->PutChar(1);
            stream_->PutChar(row[i]);
            written += 2;
            i += 1;
            continue;
        }
        stream_->PutChar(0);
        stream_->PutChar(static_cast<unsigned char>(length));
        for (int k = 0; k < length; ++k)
            stream_->PutChar(row[i + k]);
        written += length + 2;
        if (length & 1) {
            stream_->PutChar(0);
            ++written;
        }
        i += length;
    }
    stream_->PutChar(0);
    stream_->PutChar(0);
    return written + 2;
}

} // namespace Nurvo::Document::FileFormat::Codecs
