/*
 * Builds Huffman code trees in two ways. Counts and symbols go through a recursive search that
 * fills free places from the left; explicit codes are followed bit by bit from the root. Either
 * way the caller receives the root, and deleting it frees the whole tree.
 */
#include "HuffmanNode.h"

#include <map>
#include <memory>
#include <utility>

namespace Nurvo::Document::FileFormat {

namespace {
// Codes are left-aligned in 16 bits, so no pair can ask for a deeper leaf; a longer length would
// only chain nodes below the code's last bit.
constexpr unsigned kMaxPairLength = 16;
} // namespace

HuffmanNode::~HuffmanNode()
{
    delete child[0];
    delete child[1];
}

HuffmanNode* HuffmanNode::AddNode(HuffmanNode*& slot, unsigned int length, unsigned short value)
{
    if (!slot)
        slot = new HuffmanNode;
    else if (!slot->child[0])
        return nullptr; // a leaf: nothing fits below it
    // Lengths must not decrease from one call to the next on a tree: at length 0 an existing inner
    // node would take the value as if it were a leaf.
    if (length == 0) {
        slot->value = value;
        return slot;
    }
    if (HuffmanNode* leaf = AddNode(slot->child[0], length - 1, value))
        return leaf;
    return AddNode(slot->child[1], length - 1, value);
}

HuffmanNode* HuffmanNode::BuildTree(const unsigned char* counts, const unsigned char* values)
{
    HuffmanNode* root = nullptr;
    int next = 0;
    for (unsigned length = 1; length <= 16; ++length) {
        for (int k = 0; k < counts[length - 1]; ++k) {
            if (!AddNode(root, length, values[next++])) {
                delete root;
                return nullptr;
            }
        }
    }
    return root;
}

HuffmanNode* HuffmanNode::BuildTree(const std::vector<unsigned short>& pairs)
{
    std::map<unsigned short, std::pair<unsigned, unsigned char>> codes;
    // A last element without a partner is ignored.
    for (std::size_t k = 0; k + 1 < pairs.size(); k += 2)
        codes[pairs[k + 1]] = {pairs[k] & 0xFFu, static_cast<unsigned char>(k / 2)};

    auto root = std::make_unique<HuffmanNode>();
    for (const auto& [code, entry] : codes) {
        const unsigned length = entry.first < kMaxPairLength ? entry.first : kMaxPairLength;
        HuffmanNode* node = root.get();
        for (unsigned step = 0; step < length; ++step) {
            // Bit 15 is the first step: code 0xA000 with length 3 goes 1, 0, 1.
            HuffmanNode*& next = node->child[(code >> (15 - step)) & 1];
            if (!next)
                next = new HuffmanNode;
            node = next;
        }
        node->value = entry.second;
    }
    return root.release();
}

} // namespace Nurvo::Document::FileFormat
