#pragma once

#include <vector>

namespace Nurvo::Document::FileFormat {

// A node of a Huffman code tree: the subtree for a 0 bit, then for a 1 bit, and the symbol of a
// leaf (0 elsewhere). A node owns its children. In a tree built from counts every inner node has
// a 0-child, so a node without one is a leaf; a tree built from pairs does not keep that rule.
class HuffmanNode
{
public:
    HuffmanNode() = default;
    HuffmanNode(const HuffmanNode&) = delete;
    HuffmanNode& operator=(const HuffmanNode&) = delete;
    ~HuffmanNode();

    // Places a leaf for `value` at depth `length` below `slot` in the leftmost free place; the
    // leaf, or null when no place is free (a failed attempt creates no nodes).
    static HuffmanNode* AddNode(HuffmanNode*& slot, unsigned int length, unsigned short value);
    // The canonical code tree (ITU-T T.81 Annex C) of a DHT-style table: `counts` has 16
    // elements, the number of codes of length 1 to 16, and `values` the symbols in code order.
    // Null when there are no codes or they do not fit. The caller owns the root.
    static HuffmanNode* BuildTree(const unsigned char* counts, const unsigned char* values);
    // The tree of explicit codes: element 2k is the length of code k, element 2k+1 the code
    // left-aligned in 16 bits; its symbol is k taken as 8 bits. The later of equal codes wins.
    // Never null.
    static HuffmanNode* BuildTree(const std::vector<unsigned short>& pairs);

    HuffmanNode* child[2] = {nullptr, nullptr};
    unsigned short value = 0;
};

} // namespace Nurvo::Document::FileFormat
