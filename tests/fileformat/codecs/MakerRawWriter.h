#pragma once

// Writers of the Huffman-coded camera layouts for the codec tests and benchmarks: bit strings
// most significant bit first, canonical codes of a counts/symbols table, and the Nikon rows.

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstdlib>
#include <vector>

namespace Nurvo::Test {

// Bits most significant first, optionally with a zero byte stuffed after each 0xFF.
struct MsbWriter
{
    QByteArray out;
    quint32 acc = 0;
    int count = 0;
    bool stuff = false;

    void put(quint32 value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            acc = (acc << 1) | ((value >> i) & 1);
            if (++count == 8) {
                out.append(static_cast<char>(acc & 0xFF));
                if (stuff && (acc & 0xFF) == 0xFF)
                    out.append('\0');
                acc = 0;
                count = 0;
            }
        }
    }
    void pad(unsigned bit)
    {
        while (count != 0)
            put(bit, 1);
    }
};

struct Code
{
    quint32 bits = 0;
    int length = 0;
};

// The canonical codes of a counts/symbols table, indexed by symbol.
inline std::array<Code, 256> canonicalCodes(const unsigned char* counts, const unsigned char* symbols)
{
    std::array<Code, 256> codes{};
    quint32 code = 0;
    std::size_t k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < counts[length - 1]; ++i, ++code)
            if (codes[symbols[k++]].length == 0)
                codes[symbols[k - 1]] = {code, length};
        code <<= 1;
    }
    return codes;
}

// A difference as a length and the bits that follow it: a clear top bit marks a negative value.
inline int lengthOf(int d)
{
    int length = 0;
    while ((1 << length) <= std::abs(d))
        ++length;
    return length;
}
inline quint32 bitsOf(int d, int length)
{
    return quint32(d >= 0 ? d : d + (1 << length) - 1);
}
// False when the table has no code for the difference's length.
inline bool putDifference(MsbWriter& w, const std::array<Code, 256>& codes, int d)
{
    const int length = lengthOf(d);
    if (codes[std::size_t(length)].length == 0)
        return false;
    w.put(codes[std::size_t(length)].bits, codes[std::size_t(length)].length);
    w.put(bitsOf(d, length), length);
    return true;
}

inline const unsigned char kNikonCounts[6][16] = {
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0}, {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0}, {0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
};
inline const unsigned char kNikonSymbols[6][16] = {
    {0x05, 0x04, 0x03, 0x06, 0x02, 0x07, 0x01, 0x00, 0x08, 0x09, 0x0b, 0x0a, 0x0c},
    {0x39, 0x5a, 0x38, 0x27, 0x16, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0b, 0x0c, 0x0c},
    {0x05, 0x04, 0x06, 0x03, 0x07, 0x02, 0x08, 0x01, 0x09, 0x00, 0x0a, 0x0b, 0x0c},
    {0x05, 0x06, 0x04, 0x07, 0x08, 0x03, 0x09, 0x02, 0x01, 0x00, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e},
    {0x08, 0x5c, 0x4b, 0x3a, 0x29, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0d, 0x0e},
    {0x07, 0x06, 0x08, 0x05, 0x09, 0x04, 0x0a, 0x03, 0x0b, 0x0c, 0x02, 0x00, 0x01, 0x0d, 0x0e},
};

// Rows of differences from the Nikon predictors: columns 0 and 1 from the pair of the row's
// parity, the others from two columns left. `trees[r]` codes row r.
inline QByteArray nikonStream(const std::vector<unsigned short>& samples, int width, const std::vector<unsigned>& trees, const int vpred[4])
{
    MsbWriter w;
    int pair[2][2] = {{vpred[0], vpred[1]}, {vpred[2], vpred[3]}};
    for (std::size_t r = 0; r < trees.size(); ++r) {
        const auto codes = canonicalCodes(kNikonCounts[trees[r]], kNikonSymbols[trees[r]]);
        for (int x = 0; x < width; ++x) {
            const int sample = samples[r * std::size_t(width) + std::size_t(x)];
            const int predictor = x < 2 ? pair[r % 2][x] : samples[r * std::size_t(width) + std::size_t(x) - 2];
            if (!putDifference(w, codes, sample - predictor))
                return {};
            if (x < 2)
                pair[r % 2][x] = sample;
        }
    }
    w.pad(0);
    return w.out;
}

} // namespace Nurvo::Test
