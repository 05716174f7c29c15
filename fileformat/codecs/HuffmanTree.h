#pragma once

#include "HuffmanNode.h"

#include <memory>

namespace Nurvo::Document::FileFormat {

// What the next 8 code bits (most significant first) say: a code of 7 bits or fewer gives its
// length and symbol; otherwise `bits` is 0 and the walk goes on from `node`.
struct HuffmanEntry
{
    HuffmanNode* node = nullptr; // not owned
    unsigned char bits = 0;
    unsigned char symbol = 0;
};

// The 256 entries, and the node tree they point into when the table owns it.
struct HuffmanTreeData
{
    HuffmanEntry entries[256];
    std::unique_ptr<HuffmanNode> root;
};

// A shared 8-bit look-up table over a Huffman code tree. Copies share the table, which is
// read-only once built, so several decoders may read it at once.
class HuffmanTree
{
public:
    // All 256 entries zero: null node, 0 bits, symbol 0.
    HuffmanTree();

    // A new tree with its own table and node tree (all zero when the codes do not fit).
    static HuffmanTree BuildTree(const unsigned char* counts, const unsigned char* values);

    // Fills this tree's table (shared with its copies) from `root`, which the caller keeps
    // alive as long as the table is used.
    void BuildTable(HuffmanNode* root);

    // The entry for the 8 bits `index` (0 to 255); not range-checked.
    const HuffmanEntry* Node(int index) const { return &data_->entries[index]; }

private:
    std::shared_ptr<HuffmanTreeData> data_;
};

} // namespace Nurvo::Document::FileFormat
