#pragma once

// The look-up decoder of the lossless-JPEG differences that the DNG and CR2 codecs share: one
// table entry for the next kBits bits gives the code's length and category and, when its bits
// fit too, the difference itself. The bits come from the caller's accumulator, so each codec
// keeps its own way of filling it.

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {
class HuffmanNode;
}

namespace Nurvo::Document::FileFormat::Detail {

// Decodes as a walk of the code tree one bit at a time would: a node without a 0-child is a
// leaf whose low 8 value bits are the category; a missing child gives 0, with the bits up to it
// consumed. Categories above 16 give 0 and read nothing.
class HuffmanLookup
{
public:
    static constexpr int kBits = 12;

    // No table: difference() must not be called.
    HuffmanLookup() = default;
    // `root` is never null and must outlive the table. `sixteenHasBits`: category 16 carries
    // 16 bits of its own, else it is −32768 with none.
    HuffmanLookup(const HuffmanNode* root, bool sixteenHasBits);

    // Kept out of difference()'s arguments: the codecs fix it once per frame.
    void setSixteenHasBits(bool sixteenHasBits) { sixteenHasBits_ = sixteenHasBits; }

    // False for a tree deeper than 16 bits, for which one difference may need more than the 32
    // bits difference() asks for (no tree built from code-length counts is that deep).
    bool usable() const { return usable_; }

    // The next difference, taken from the `avail` low bits of `bits`, most significant first;
    // `avail` ≥ 32.
    int difference(quint64 bits, int& avail) const
    {
        const std::uint32_t e = entries_[unsigned(bits >> (avail - kBits)) & ((1u << kBits) - 1)];
        avail -= int(e >> 2 & 0x3F);
        switch (e & 3) {
        case kValue:
            return qint16(e >> 16);
        case kCategory: {
            const unsigned ssss = e >> 8 & 0xFF;
            if (ssss >= 16)
                return wide(bits, avail, ssss);
            // At most kBits of the 32 bits are gone: the difference's bits are there.
            avail -= int(ssss);
            return extended(unsigned(bits >> avail) & ((1u << ssss) - 1), ssss);
        }
        default:
            return deep(bits, avail, e >> 16);
        }
    }

    // The difference that the `ssss` bits v stand for: a clear top bit marks a negative value.
    static int extended(unsigned v, unsigned ssss)
    {
        return v < (1u << (ssss - 1)) ? int(v) - ((1 << ssss) - 1) : int(v);
    }

private:
    // Entries: the kind in bits 0-1, the bits the entry takes in bits 2-7, the category in bits
    // 8-15 and above them the difference (kValue) or the index into deep_ (kLonger).
    enum : std::uint32_t {
        kLonger = 0,   // a code longer than kBits: the walk goes on from deep_
        kCategory = 1, // the code alone; the difference's bits follow
        kValue = 2,    // code and difference bits (or a code without any, or off the tree)
    };

    void fill(const HuffmanNode* node, unsigned prefix, int depth);
    int wide(quint64 bits, int& avail, unsigned ssss) const;
    int deep(quint64 bits, int& avail, unsigned index) const;

    // Not a vector: a smaller object keeps the codecs' arrays of tables quick to index.
    std::unique_ptr<std::uint32_t[]> entries_;
    std::vector<const HuffmanNode*> deep_; // the nodes reached after kBits bits
    bool usable_ = false;
    bool sixteenHasBits_ = true;
};

} // namespace Nurvo::Document::FileFormat::Detail
