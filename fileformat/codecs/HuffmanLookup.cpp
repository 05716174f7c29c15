#include "fileformat/codecs/HuffmanLookup_p.h"

#include "HuffmanNode.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat::Detail {

namespace {

int depthOf(const HuffmanNode* node)
{
    if (!node || !node->child[0])
        return 0;
    return 1 + std::max(depthOf(node->child[0]), depthOf(node->child[1]));
}

std::uint32_t entryOf(std::uint32_t kind, int bits, unsigned ssss, std::uint32_t high)
{
    return kind | std::uint32_t(bits) << 2 | std::uint32_t(ssss & 0xFF) << 8 | high << 16;
}

} // namespace

HuffmanLookup::HuffmanLookup(const HuffmanNode* root, bool sixteenHasBits)
    : entries_(new std::uint32_t[std::size_t(1) << kBits]())
    , usable_(depthOf(root) <= 16)
    , sixteenHasBits_(sixteenHasBits)
{
    fill(root, 0, 0);
}

// Fills the entries of every index whose first `depth` bits are `prefix` and whose walk from
// the root reaches `node`.
void HuffmanLookup::fill(const HuffmanNode* node, unsigned prefix, int depth)
{
    const int spare = kBits - depth;
    const auto first = entries_.get() + std::ptrdiff_t(prefix << spare);
    const auto last = entries_.get() + std::ptrdiff_t((prefix + 1) << spare);
    if (!node->child[0]) {
        const unsigned ssss = node->value & 0xFF;
        if (ssss == 0) {
            std::fill(first, last, entryOf(kValue, depth, 0, 0));
        } else if (ssss < 16 && int(ssss) <= spare) {
            for (unsigned i = prefix << spare; i < (prefix + 1) << spare; ++i) {
                const unsigned v = (i >> (spare - int(ssss))) & ((1u << ssss) - 1);
                entries_[i] = entryOf(kValue, depth + int(ssss), ssss, quint16(extended(v, ssss)));
            }
        } else {
            std::fill(first, last, entryOf(kCategory, depth, ssss, 0));
        }
        return;
    }
    if (spare == 0) {
        entries_[prefix] = entryOf(kLonger, kBits, 0, std::uint32_t(deep_.size()));
        deep_.push_back(node);
        return;
    }
    for (unsigned bit = 0; bit < 2; ++bit) {
        const unsigned next = prefix << 1 | bit;
        if (const HuffmanNode* child = node->child[bit]) {
            fill(child, next, depth + 1);
        } else {
            // Off the tree: difference 0, the bits up to the missing branch consumed.
            const int rest = spare - 1;
            std::fill(entries_.get() + std::ptrdiff_t(next << rest),
                      entries_.get() + std::ptrdiff_t((next + 1) << rest), entryOf(kValue, depth + 1, 0, 0));
        }
    }
}

int HuffmanLookup::wide(quint64 bits, int& avail, unsigned ssss) const
{
    if (ssss > 16)
        return 0;
    if (!sixteenHasBits_)
        return -32768;
    avail -= 16;
    return extended(unsigned(bits >> avail) & 0xFFFFu, 16);
}

// The walk past kBits one bit at a time; a tree no deeper than 16 leaves the difference's 16
// bits at most within the 32 the caller holds.
int HuffmanLookup::deep(quint64 bits, int& avail, unsigned index) const
{
    const HuffmanNode* node = deep_[index];
    do {
        node = node->child[(bits >> --avail) & 1];
        if (!node)
            return 0;
    } while (node->child[0]);
    const unsigned ssss = node->value & 0xFF;
    if (ssss == 0)
        return 0;
    if (ssss >= 16)
        return wide(bits, avail, ssss);
    avail -= int(ssss);
    return extended(unsigned(bits >> avail) & ((1u << ssss) - 1), ssss);
}

} // namespace Nurvo::Document::FileFormat::Detail
