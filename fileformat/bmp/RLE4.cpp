#include "fileformat/bmp/RLE4.h"

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

struct NibbleUnits
{
    unsigned char* row;

    void set(qint64 q, unsigned v)
    {
        unsigned char& byte = row[q >> 1];
        byte = (q & 1) ? static_cast<unsigned char>((byte & 0xF0) | (v & 0x0F))
                       : static_cast<unsigned char>((byte & 0x0F) | (v << 4));
    }
    // Nibble j of a run is the value's high nibble for even j, whatever the parity of pos.
    void fill(qint64 pos, qint64 count, unsigned char value)
    {
        for (qint64 j = 0; j < count; ++j)
            set(pos + j, (j & 1) ? value & 0x0F : value >> 4);
    }
    void zero(qint64 pos, qint64 count)
    {
        for (qint64 j = 0; j < count; ++j)
            set(pos + j, 0);
    }
    // `stored` nibbles follow, high nibble first, in 2 * ceil(stored / 4) bytes.
    void absolute(BaseReadWrite& stream, qint64 pos, qint64 count, unsigned stored)
    {
        qint64 taken = 0;
        for (qint64 j = 0; j < count; j += 2) {
            const unsigned char b = stream.GetChar();
            ++taken;
            set(pos + j, b >> 4);
            if (j + 1 < count)
                set(pos + j + 1, b & 0x0F);
        }
        for (qint64 drop = 2 * ((qint64(stored) + 3) / 4) - taken; drop > 0; --drop)
            stream.GetChar();
    }
};

} // namespace

int RLE4::DecodeRow(unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    NibbleUnits units{row};
    const qint64 nibbles = 2 * qint64(n);
    const qint64 got = RleDetail::decodeRleRow(*stream_, units, nibbles, state_);
    return got == nibbles ? n : int(got / 2);
}

} // namespace Nurvo::Document::FileFormat::Codecs
