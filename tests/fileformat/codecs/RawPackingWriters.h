#pragma once

// Writers of the packed sample layouts of RawPackings.h, for the codec tests and the RAW test
// kit's files.

#include "fileformat/TestDevices.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace Nurvo::Test {

// Three-byte groups: 12-bit pairs, high nibble first (Raw12Bit) or low nibble first (R).
inline QByteArray packGroups(const std::vector<unsigned short>& s, bool lowFirst)
{
    QByteArray out;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const unsigned a = s[i];
        const unsigned b = i + 1 < s.size() ? s[i + 1] : 0;
        if (!lowFirst)
            out += bytes({int(a >> 4), int(((a & 15) << 4) | (b >> 8)), int(b & 0xFF)});
        else
            out += bytes({int(a & 0xFF), int((a >> 8) | ((b & 15) << 4)), int(b >> 4)});
    }
    return out;
}

// The Raw12BitR bytes with a filler byte after every 15.
inline QByteArray packWithFillers(const std::vector<unsigned short>& s)
{
    const QByteArray plain = packGroups(s, true);
    QByteArray out;
    for (int i = 0; i < plain.size(); ++i) {
        out.append(plain[i]);
        if (i % 15 == 14)
            out.append(char(0x5A));
    }
    return out;
}

// Samples as one bit string, cut into 32-bit words that the stream stores in its byte order:
// least significant bit first (sample k is bits 12k.. of the string, word j bits 32j..), or
// most significant bit first within each word.
inline QByteArray packBits(const std::vector<unsigned short>& s, int n, bool msbFirst, unsigned short order)
{
    std::vector<int> bitString;
    for (unsigned short v : s)
        for (int b = 0; b < n; ++b)
            bitString.push_back(msbFirst ? (v >> (n - 1 - b)) & 1 : (v >> b) & 1);
    while (bitString.size() % 32)
        bitString.push_back(0);
    QByteArray out;
    for (std::size_t w = 0; w < bitString.size(); w += 32) {
        quint32 word = 0;
        for (int b = 0; b < 32; ++b)
            word |= quint32(bitString[w + std::size_t(b)]) << (msbFirst ? 31 - b : b);
        for (int i = 0; i < 4; ++i) {
            const int shift = order == 0x4D4D ? 24 - 8 * i : 8 * i;
            out.append(static_cast<char>((word >> shift) & 0xFF));
        }
    }
    return out;
}

} // namespace Nurvo::Test
