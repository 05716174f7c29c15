/*
 * Turns plain sample rows into Samsung-coded streams for the codecs to decode. An encoder predicts
 * a sample from ones the decoder already has, finds the bit length of the difference and puts the
 * fields into an MsbWriter, whose bits become bytes at the end of a row or of the data. The two
 * group encoders also track running lengths just as a reader has to, so the order of their put
 * calls and length updates is part of the format. Their random generator picks among equally valid
 * predictors.
 */
#pragma once

// Writers of the Samsung sensor codings (SamsungCodecs.h), for the codec tests and the RAW test
// kit's files: the Huffman-coded lengths of 32772, the 16-column groups of 32768 and the strips
// of 32773.

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

namespace Nurvo::Test::Samsung {

// Most significant bit first.
class MsbWriter
{
public:
    // Appends the low n bits of value and drops the rest: put(4, 5) adds 0, 1, 0, 1. With n = 0
    // nothing is added, which the encoders rely on for differences of length 0.
    void put(unsigned n, unsigned value)
    {
        for (unsigned i = n; i-- > 0;)
            bits_.push_back((value >> i) & 1);
    }
    // Whole bytes, zero padded.
    QByteArray bytes() const { return pack(8, false); }
    // Whole little-endian 32-bit words, zero padded to `align` bytes.
    QByteArray words(int align) const
    {
        // The first bit written becomes the top bit of a word, and the word is stored low byte
        // first, so put(1, 1) alone gives 00 00 00 80.
        QByteArray out = pack(32, true);
        while (out.size() % align)
            out.append('\0');
        return out;
    }
    void clear() { bits_.clear(); }

private:
    QByteArray pack(unsigned unit, bool littleWords) const
    {
        QByteArray out;
        for (std::size_t at = 0; at < bits_.size(); at += unit) {
            quint32 v = 0;
            // Positions past the last bit count as 0, which pads the final unit.
            for (unsigned i = 0; i < unit; ++i)
                v = (v << 1) | (at + i < bits_.size() ? bits_[at + i] : 0);
            if (unit == 8)
                out.append(char(v));
            else if (littleWords)
                for (int b = 0; b < 4; ++b)
                    out.append(char(v >> (8 * b)));
        }
        return out;
    }
    std::vector<unsigned char> bits_;
};

// The smallest two's-complement width of `v` (0 for 0).
inline int signedWidth(int v)
{
    if (v == 0)
        return 0;
    int n = 1;
    // n bits hold −2^(n−1) to 2^(n−1) − 1, so −8 fits in 4 bits while 8 needs 5.
    while (v < -(1 << (n - 1)) || v > (1 << (n - 1)) - 1)
        ++n;
    return n;
}

// The rows of the 32772 coding: each sample's difference to its same-parity neighbour (two rows
// up for the first two columns, 0 above the first rows) as a Huffman-coded length and its bits.
// Differences must stay under 2^13.
inline QByteArray encodeSamsungHuffman(const std::vector<std::vector<unsigned short>>& samples)
{
    // (length, code) of each difference length.
    static const unsigned codes[14][2] = {{6, 0x34}, {5, 0x1B}, {4, 0xF}, {4, 0xC}, {3, 0}, {2, 2}, {2, 1},
                                          {3, 1},    {4, 0xE},  {7, 0x6A}, {8, 0xD6}, {9, 0x1AE}, {10, 0x35E}, {10, 0x35F}};
    MsbWriter w;
    for (std::size_t r = 0; r < samples.size(); ++r)
        for (std::size_t c = 0; c < samples[r].size(); ++c) {
            const int ref = c < 2 ? (r >= 2 ? samples[r - 2][c] : 0) : samples[r][c - 2];
            const int diff = samples[r][c] - ref;
            int length = 0;
            // Ends at the bit count of the absolute difference: 5 gives 3, and 0 gives 0.
            while ((1 << length) <= std::abs(diff))
                ++length;
            if (length > 13)
                throw std::invalid_argument("the 32772 coding takes differences under 2^13");
            w.put(codes[length][0], codes[length][1]);
            // A negative difference is raised by 2^length − 1, which makes its top bit 0 and so
            // marks the sign. With length 3, 5 is written as 101 and −5 as −5 + 7 = 2, or 010.
            w.put(unsigned(length), unsigned(diff >= 0 ? diff : diff + (1 << length) - 1));
        }
    return w.bytes();
}

// Encodes the rows of the 32768 coding; `rng` picks each group's predictor. `rowStarts`, when
// given, receives the byte offset of each row in the result.
inline QByteArray encodeSamsung(const std::vector<std::vector<unsigned short>>& rows, std::mt19937& rng, std::vector<int>* rowStarts = nullptr)
{
    QByteArray out;
    MsbWriter w;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<unsigned short>& row = rows[r];
        const int width = int(row.size());
        int len[4];
        // Lengths carry over from group to group but start anew in each row.
        std::fill(len, len + 4, r < 2 ? 7 : 4);
        // All 16 columns of a group are indexed, so the width of a row has to be a multiple of 16.
        for (int t = 0; t < width; t += 16) {
            // Prediction from above looks two rows up for odd columns, so it needs at least two
            // earlier rows.
            const unsigned dir = r >= 2 ? rng() % 2 : 0;
            int values[16];
            int need[4] = {0, 0, 0, 0};
            for (int c = 0; c < 16; ++c) {
                const int odd = c >> 3;
                // Even columns come first and odd ones after them: c = 1 is column t + 2 and c = 9
                // is t + 3. Without a row above, the predictor is the last column of the same
                // parity in the previous group, t − 2 or t − 1.
                const int column = t + ((c & 7) << 1) + odd;
                const int predictor = dir ? rows[r - 1 - std::size_t(odd)][std::size_t(column)]
                                          : (t == 0 ? 128 : row[std::size_t(t - 2 + odd)]);
                values[c] = int(static_cast<short>(row[std::size_t(column)] - predictor));
                // Each quarter of the codes shares one length, which its widest difference
                // decides.
                const int q = odd * 2 + ((c & 7) >= 4);
                need[q] = std::max(need[q], signedWidth(values[c]));
            }
            w.put(1, dir);
            int op[4];
            for (int q = 0; q < 4; ++q) {
                if (need[q] <= len[q] && len[q] <= need[q] + 2)
                    op[q] = 0;
                else if (need[q] <= len[q] + 1 && len[q] + 1 <= 16)
                    op[q] = 1;
                else if (need[q] <= len[q] - 1 && len[q] - 1 <= need[q] + 2)
                    op[q] = 2;
                else
                    op[q] = 3;
                w.put(2, unsigned(op[q]));
            }
            // Explicit lengths follow only after all four codes, hence the second loop. After a
            // length of 7, a need of 8 gives code 1 and a need of 9 gives code 3 with the 9
            // written out. Four bits hold at most 15, enough for samples of up to 14 bits.
            for (int q = 0; q < 4; ++q) {
                if (op[q] == 3) {
                    len[q] = need[q];
                    w.put(4, unsigned(need[q]));
                } else {
                    len[q] += op[q] == 1 ? 1 : op[q] == 2 ? -1 : 0;
                }
            }
            for (int c = 0; c < 16; ++c) {
                const int q = (c >> 3) * 2 + ((c & 7) >= 4);
                // The mask cuts the two's complement to the length: −3 in 4 bits is 1101.
                w.put(unsigned(len[q]), unsigned(values[c]) & ((1u << len[q]) - 1));
            }
        }
        // Taken before the row is appended, so the first offset is 0.
        if (rowStarts)
            rowStarts->push_back(out.size());
        out += w.words(4);
        w.clear();
    }
    return out;
}

// Encodes rows of the 32773 coding (magnitude 0) after a strip header.
inline QByteArray encodeSamsung5(const std::vector<std::vector<unsigned short>>& rows, unsigned char option, unsigned short initial,
                                 std::mt19937& rng)
{
    // The header is 16 bytes, with the option at offset 9 and the initial value at offset 12, low
    // byte first. The bytes around them are non-zero, so reading a wrong offset gives a wrong
    // value.
    QByteArray out(9, '\x11');
    out.append(char(option));
    out.append("\x22\x22", 2);
    out.append(char(initial & 0xFF));
    out.append(char(initial >> 8));
    out.append("\x33\x33", 2);
    MsbWriter w;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<unsigned short>& row = rows[r];
        const int parity = int(r & 1);
        // Three histories of the last two lengths; a new length is coded against the older one.
        int lent[3][2];
        for (auto& pair : lent)
            pair[0] = pair[1] = r < 2 ? 7 : 4;
        int len[4] = {lent[0][0], lent[0][0], lent[0][0], lent[0][0]};
        int pmode = 7;
        // Only whole groups are written; columns after the last one are left out.
        for (int t = 0; t + 15 < int(row.size()); t += 16) {
            if (!(option & 4) && t % 64 == 0)
                w.put(2, 0);
            if (option & 2) {
                const unsigned b = rng() % 2;
                w.put(1, b);
                pmode = 7 - 4 * int(b);
            } else if (rng() % 2) {
                w.put(1, 1);
            } else {
                pmode = int(rng() % 8);
                w.put(1, 0);
                w.put(3, unsigned(pmode));
            }
            int values[16];
            int need[4] = {0, 0, 0, 0};
            for (int c = 0; c < 16; ++c) {
                // Odd rows swap the two halves: c = 0 is column t in an even row and t + 1 in an
                // odd one.
                const int column = t + ((((c & 7) << 1) ^ (c >> 3) ^ parity));
                int predictor;
                // The first two rows lack rows above, so they predict from the left whatever mode
                // was written.
                if (pmode == 7 || r < 2) {
                    predictor = t == 0 ? initial : row[std::size_t(t - 2 + (column & 1))];
                } else {
                    // Columns of the row's own parity use the row above, one column to the right
                    // in even rows and to the left in odd ones; the others use the same column two
                    // rows up.
                    const std::vector<unsigned short>& above = (column & 1) == parity ? rows[r - 1] : rows[r - 2];
                    const int off = (column & 1) == parity ? (parity ? -1 : 1) : 0;
                    const int width = int(above.size());
                    const auto P = [&](int x) { return int(above[std::size_t(std::clamp(x + off, 0, width - 1))]); };
                    // The digits are column offsets plus 4. Mode 2 averages column − 2 and column,
                    // mode 3 takes column twice, and mode 6 reaches column + 4, which is why P
                    // clamps at the row's ends.
                    const int a = "0224468"[pmode] - '0', b = "0244668"[pmode] - '0';
                    predictor = (P(column - 4 + a) + P(column - 4 + b) + 1) >> 1;
                }
                values[c] = int(static_cast<short>(row[std::size_t(column)] - predictor));
                need[c >> 2] = std::max(need[c >> 2], signedWidth(values[c]));
            }
            // Old lengths can stay only if all four still fit; the random draw makes both forms
            // occur.
            const bool keep = !(option & 1) && need[0] <= len[0] && need[1] <= len[1] && need[2] <= len[2]
                && need[3] <= len[3] && rng() % 2;
            if (!(option & 1))
                w.put(1, keep ? 1 : 0);
            if (!keep) {
                unsigned code[4];
                for (int c = 0; c < 4; ++c) {
                    // Even rows use histories 0, 1, 0, 1 and odd rows 2, 0, 2, 0. The third and
                    // fourth lengths meet the same histories again, so these must be updated
                    // within the loop.
                    const int h = (parity * 2 + (c & 1)) % 3;
                    const int base = lent[h][0];
                    if (need[c] <= base && base <= need[c] + 2 && base <= 16)
                        code[c] = 0, len[c] = base;
                    else if (need[c] <= base + 1 && base + 1 <= 16)
                        code[c] = 1, len[c] = base + 1;
                    else if (need[c] <= base - 1 && base - 1 <= need[c] + 2)
                        code[c] = 2, len[c] = base - 1;
                    else
                        code[c] = 3, len[c] = std::max(need[c], 0);
                    lent[h][0] = lent[h][1];
                    lent[h][1] = len[c];
                }
                for (unsigned c : code)
                    w.put(2, c);
                for (int c = 0; c < 4; ++c)
                    if (code[c] == 3)
                        w.put(4, unsigned(len[c]));
            }
            for (int c = 0; c < 16; ++c)
                w.put(unsigned(len[c >> 2]), unsigned(values[c]) & ((1u << len[c >> 2]) - 1));
        }
        // Pads the row to a multiple of 16 bytes, where the next one starts.
        out += w.words(16);
        w.clear();
    }
    return out;
}

} // namespace Nurvo::Test::Samsung
