#pragma once

// The bit reader of the camera codecs whose data has no byte stuffing: fields and Huffman symbols
// taken most significant bit first from the bytes as they stand.

#include "fileformat/stream/BaseReadWrite.h"
#include "HuffmanNode.h"

namespace Nurvo::Document::FileFormat::Detail {

// The state is the codec's and lives as long as the codec; stream errors pass through to the
// codec's DecodeRow, which catches them.
struct PlainBits
{
    quint32 buffer = 0;
    qint32 count = 0;

    void clear()
    {
        buffer = 0;
        count = 0;
    }

    // n ≤ 16: at most 15 bits wait, so two more bytes always complete the value within 32 bits.
    // Wider fields are put together from two reads.
    unsigned get(BaseReadWrite* stream, unsigned n)
    {
        if (n > 16) {
            const unsigned high = get(stream, n - 16);
            return (high << 16) | get(stream, 16);
        }
        for (int refill = 0; refill < 2 && count < qint32(n); ++refill) {
            buffer = (buffer << 8) + stream->GetChar();
            count += 8;
        }
        count -= qint32(n);
        return (buffer >> count) & ((1u << n) - 1);
    }

    // Walks `root` (never null) one bit at a time, a 1 bit taking the 0-child when `inverted`; a
    // node without a 0-child is a leaf. Falling off the tree gives 0 with the bits consumed.
    unsigned symbol(BaseReadWrite* stream, const HuffmanNode* root, bool inverted = false)
    {
        const HuffmanNode* node = root;
        while (node->child[0]) {
            const unsigned bit = get(stream, 1) ^ (inverted ? 1u : 0u);
            node = node->child[bit];
            if (!node)
                return 0;
        }
        return node->value & 0xFF;
    }

    // The difference of `length` bits (up to 31): a clear top bit marks a negative value.
    int difference(BaseReadWrite* stream, unsigned length)
    {
        if (length == 0 || length > 31)
            return 0;
        const qint64 v = get(stream, length);
        return int((v >> (length - 1)) & 1 ? v : v - ((qint64(1) << length) - 1));
    }
};

// The predictors of the Nikon and Pentax rows, all signed 16-bit: columns 0 and 1 continue the
// pair of the row's parity (two rows up), every later column the same parity two to its left.
// Sums wrap in 16 bits, whatever width a hostile table gives the differences.
struct ParityPredictors
{
    qint16 vpred[2][2] = {{0, 0}, {0, 0}};
    qint16 hpred[2] = {0, 0};

    // The running value of `column` in row `row` after adding `diff`.
    qint16 next(quint32 row, int column, int diff)
    {
        const int parity = column & 1;
        if (column < 2) {
            qint16& start = vpred[row & 1][parity];
            start = static_cast<qint16>(quint16(start) + quint16(diff));
            hpred[parity] = start;
        } else {
            hpred[parity] = static_cast<qint16>(quint16(hpred[parity]) + quint16(diff));
        }
        return hpred[parity];
    }
};

} // namespace Nurvo::Document::FileFormat::Detail
