#pragma once

// Tables shared by the decoding and encoding sides of TiffJpegCodec.

#include <cmath>

namespace Nurvo::Document::FileFormat::Codecs::Detail {

// Natural (row-by-row) position of each zig-zag index.
constexpr unsigned char kNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// DCT[n][k] = C(k) cos((2n + 1) k pi / 16), C(0) = 1 / (2 sqrt 2), C(k) = 1/2; the forward
// transform uses its transpose.
struct DctTable
{
    float m[8][8];
    DctTable()
    {
        for (int n = 0; n < 8; ++n)
            for (int k = 0; k < 8; ++k)
                m[n][k] = float((k == 0 ? 1.0 / (2.0 * std::sqrt(2.0)) : 0.5) * std::cos((2 * n + 1) * k * M_PI / 16.0));
    }
};

inline const DctTable& dctTable()
{
    static const DctTable table;
    return table;
}

// A sampling factor the codec supports (1, 2 or 4); anything else counts as 1.
inline unsigned samplingFactor(unsigned v)
{
    return v == 2 || v == 4 ? v : 1;
}

} // namespace Nurvo::Document::FileFormat::Codecs::Detail
