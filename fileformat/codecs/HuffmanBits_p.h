#pragma once

// The bit reader of the JPEG-derived camera codecs: Huffman symbols and difference values taken
// most significant bit first from stuffed data.

#include "fileformat/stream/BaseReadWrite.h"
#include "HuffmanNode.h"

namespace Nurvo::Document::FileFormat::Detail {

// The state is the codec's: it lives as long as the codec and is emptied only where the codec
// says. Stream errors pass through to the codec's DecodeRow.
struct HuffmanBits
{
    quint32 buffer = 0;
    qint32 count = 0;

    void clear()
    {
        buffer = 0;
        count = 0;
    }

    // After a 0xFF byte the next one (the stuffed zero, or a marker's second byte) is dropped.
    static unsigned nextByte(BaseReadWrite* stream)
    {
        const unsigned char c = stream->GetChar();
        if (c == 0xFF)
            stream->GetChar();
        return c;
    }

    // n ≤ 16: at most 15 bits wait, so two more bytes always complete the value within 32 bits.
    unsigned get(BaseReadWrite* stream, unsigned n)
    {
        for (int refill = 0; refill < 2 && count < qint32(n); ++refill) {
            buffer = (buffer << 8) + nextByte(stream);
            count += 8;
        }
        count -= qint32(n);
        return (buffer >> count) & ((1u << n) - 1);
    }

    // Walks `root` (never null) one bit at a time; a node without a 0-child is a leaf. Falling
    // off the tree is no error: the symbol is 0 and the bits stay consumed.
    unsigned symbol(BaseReadWrite* stream, const HuffmanNode* root)
    {
        const HuffmanNode* node = root;
        while (node->child[0]) {
            if (count == 0) {
                buffer = (buffer << 8) + nextByte(stream);
                count = 8;
            }
            --count;
            node = node->child[(buffer >> count) & 1];
            if (!node)
                return 0;
        }
        return node->value & 0xFF;
    }

    // The difference of `length` bits: a clear top bit marks a negative value. Lengths above 16
    // exist in no coding; a table that names one gives 0 rather than a shift past the buffer.
    int difference(BaseReadWrite* stream, unsigned length)
    {
        if (length == 0 || length > 16)
            return 0;
        const int v = int(get(stream, length));
        return (v >> (length - 1)) & 1 ? v : v - ((1 << length) - 1);
    }
};

} // namespace Nurvo::Document::FileFormat::Detail
