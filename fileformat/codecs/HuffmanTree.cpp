#include "HuffmanTree.h"

namespace Nurvo::Document::FileFormat {

HuffmanTree::HuffmanTree()
    : data_(std::make_shared<HuffmanTreeData>())
{
}

HuffmanTree HuffmanTree::BuildTree(const unsigned char* counts, const unsigned char* values)
{
    HuffmanTree tree;
    std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree(counts, values));
    if (root) {
        tree.BuildTable(root.get());
        tree.data_->root = std::move(root);
    }
    return tree;
}

void HuffmanTree::BuildTable(HuffmanNode* root)
{
    for (int i = 0; i < 256; ++i) {
        HuffmanEntry& entry = data_->entries[i];
        HuffmanNode* node = root;
        int k = 0;
        for (; node && k < 8; ++k) {
            HuffmanNode* next = node->child[(i >> (7 - k)) & 1];
            if (!next)
                break;
            node = next;
        }
        entry.node = node;
        // After all 8 bits the walk goes on from the node reached; a code of 8 bits or more
        // never completes inside the table.
        entry.bits = static_cast<unsigned char>(k < 8 ? k : 0);
        entry.symbol = static_cast<unsigned char>(k < 8 && node ? node->value : 0);
    }
}

} // namespace Nurvo::Document::FileFormat
