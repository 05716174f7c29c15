/*
 * Tests Huffman decoding two ways: bit by bit down a HuffmanNode tree, and through a HuffmanTree
 * table indexed by the next 8 bits. An independent encoder turns random symbols into a bit string,
 * and two readers over that string feed the two decoders, which must both return the original
 * symbols. Hand-worked cases pin exact table entries, the refusal of code sets that do not fit,
 * trees built from explicit codes, and the sharing of a table between copies. The helpers expect
 * well-formed input: at least one code, and bits that follow existing codes.
 */
#include "fileformat/codecs/HuffmanNode.h"
#include "fileformat/codecs/HuffmanTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;

namespace {
namespace HuffmanTreeTestFile {

using Counts = std::vector<unsigned char>; // 16 elements

// Pads a short list with zeros, so a test names just the leading code lengths. The list may hold
// at most 16 numbers, since the copy does not check the room.
Counts counts(std::initializer_list<int> first)
{
    Counts c(16, 0);
    std::copy(first.begin(), first.end(), c.begin());
    return c;
}

// Checks all three fields of one entry. The trace names the index, without which a failure inside
// a 256-step loop could not be placed.
void expectEntry(const HuffmanTree& tree, int index, const HuffmanNode* node, int bits, int symbol)
{
    SCOPED_TRACE(index);
    const HuffmanEntry* e = tree.Node(index);
    EXPECT_EQ(e->node, node);
    EXPECT_EQ(e->bits, bits);
    EXPECT_EQ(e->symbol, symbol);
}

// ---- an encoder after ITU-T T.81 Annex C, and a bit string -------------------------------------

struct Encoder
{
    // Right-aligned, so leading zeros show only through size: code 00 is stored as 0 with size 2.
    std::vector<unsigned> code; // by symbol (EHUFCO)
    std::vector<int> size;      // by symbol (EHUFSI), 0 for symbols without a code
};

// Needs at least one code, because the first do loop reads the size after the first one before it
// tests for the end. Counts {0, 1, 5} give 00, then 010, 011, 100, 101 and 110: after 00 the code
// is 1, and one shift for the longer length makes it 010.
Encoder annexCEncoder(const Counts& bits, const std::vector<unsigned char>& huffval)
{
    // Figure C.1: HUFFSIZE.
    std::vector<int> huffsize;
    for (int l = 1; l <= 16; ++l)
        for (int i = 0; i < bits[std::size_t(l - 1)]; ++i)
            huffsize.push_back(l);
    // The closing 0 matches no length, so it ends the run of the last length and then the outer
    // loop.
    huffsize.push_back(0);
    // Figure C.2: HUFFCODE.
    std::vector<unsigned> huffcode(huffsize.size(), 0);
    unsigned code = 0;
    int si = huffsize[0];
    std::size_t k = 0;
    for (;;) {
        do {
            huffcode[k++] = code++;
        } while (huffsize[k] == si);
        if (huffsize[k] == 0)
            break;
        // One shift for each length step, also across lengths without codes: going from 2 to 4
        // shifts twice.
        do {
            code <<= 1;
            ++si;
        } while (huffsize[k] != si);
    }
    // Figure C.3: by symbol.
    Encoder e{std::vector<unsigned>(256, 0), std::vector<int>(256, 0)};
    // Stops before the closing 0, which has no symbol. A symbol listed twice would keep its last
    // code only.
    for (std::size_t i = 0; i + 1 < huffsize.size(); ++i) {
        e.code[huffval[i]] = huffcode[i];
        e.size[huffval[i]] = huffsize[i];
    }
    return e;
}

// Keeps a reference to the bits, so the vector must outlive the reader. Past the end both next and
// peek8 deliver zeros.
class BitReader
{
public:
    explicit BitReader(const std::vector<int>& bits) : bits_(bits) {}
    int next() { return pos_ < bits_.size() ? bits_[pos_++] : 0; }
    // Does not move the position. The zero padding lets a short code at the very end still form a
    // full 8-bit index.
    int peek8() const
    {
        int v = 0;
        for (std::size_t i = 0; i < 8; ++i)
            v = (v << 1) | (pos_ + i < bits_.size() ? bits_[pos_ + i] : 0);
        return v;
    }
    void skip(int n) { pos_ += std::size_t(n); }

private:
    const std::vector<int>& bits_;
    std::size_t pos_ = 0;
};

// Bit by bit: a node without a 0-child is a leaf.
int walk(const HuffmanNode* node, BitReader& in)
{
    // Only the 0-child is tested, so a 1 bit where there is no 1-child would lead to a null node.
    // Bits made by the encoder for the same code set never take that path.
    while (node->child[0])
        node = node->child[in.next()];
    return node->value;
}

// The table rule: 8 bits looked up; a short code completes there, a longer one walks on.
int lookUp(const HuffmanTree& tree, BitReader& in)
{
    const HuffmanEntry* e = tree.Node(in.peek8());
    if (e->bits) {
        in.skip(e->bits);
        return e->symbol;
    }
    // Zero bits means that the table did not finish the code, so all 8 are consumed. For a code of
    // exactly 8 bits the entry's node is already the leaf, and walk returns without reading more.
    in.skip(8);
    return walk(e->node, in);
}

// Random code lengths that fit (Kraft sum at most 1), over distinct random symbols.
void randomCodeSet(std::mt19937& rng, Counts& bits, std::vector<unsigned char>& values)
{
    bits.assign(16, 0);
    unsigned long used = 0; // in units of 2^-16
    int total = 0;
    const int firstLength = 1 + int(rng() % 6);
    for (int l = firstLength; l <= 16 && total < 256; ++l) {
        // A code of length l takes 2^(16-l) units of the 65536: at length 1 that is 32768, so at
        // most two fit.
        const unsigned long unit = 1ul << (16 - l);
        const unsigned long room = (65536ul - used) / unit;
        // The count must fit the room left, an unsigned char, and the 256 distinct symbols not yet
        // used up.
        const unsigned long most = std::min<unsigned long>({room, 255ul, 256ul - unsigned(total)});
        const unsigned long n = most ? rng() % (std::min<unsigned long>(most, 12) + 1) : 0;
        bits[std::size_t(l - 1)] = static_cast<unsigned char>(n);
        used += n * unit;
        total += int(n);
    }
    // Every draw may have been 0; one 16-bit code keeps the set non-empty, as the encoder needs.
    if (total == 0) {
        bits[15] = 1;
        total = 1;
    }
    // Shuffling all byte values and taking the first ones avoids duplicates, which the by-symbol
    // encoder could not tell apart.
    std::vector<unsigned char> all(256);
    std::iota(all.begin(), all.end(), 0);
    std::shuffle(all.begin(), all.end(), rng);
    values.assign(all.begin(), all.begin() + total);
}

// ---- the documented cases ----------------------------------------------------------------------

TEST(HuffmanTreeTest, TwoCodesFillTheTableInThreeRanges)
{
    const Counts c = counts({1, 1});
    const unsigned char values[] = {'A', 'B'};
    const HuffmanTree tree = HuffmanTree::BuildTree(c.data(), values);
    const HuffmanNode* a = tree.Node(0)->node;
    // The codes are A = 0 and B = 10, so index 192, binary 11000000, is the first that begins with
    // 11.
    const HuffmanNode* inner = tree.Node(192)->node;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->child[0], nullptr);
    const HuffmanNode* b = inner->child[0];
    EXPECT_EQ(a->value, 'A');
    EXPECT_EQ(b->value, 'B');
    EXPECT_EQ(inner->child[1], nullptr);
    for (int i = 0; i < 128; ++i)
        expectEntry(tree, i, a, 1, 'A');
    for (int i = 128; i < 192; ++i)
        expectEntry(tree, i, b, 2, 'B');
    // Prefix 1 then 1: no code there; the walk stops on the inner node after one bit.
    for (int i = 192; i < 256; ++i)
        expectEntry(tree, i, inner, 1, 0);
}

TEST(HuffmanTreeTest, JpegLuminanceDcTable)
{
    const Counts c = counts({0, 1, 5, 1, 1, 1, 1, 1, 1});
    const unsigned char values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const HuffmanTree tree = HuffmanTree::BuildTree(c.data(), values);
    // Symbol 0 has the code 00, so the 64 indices that begin with 00 share its result, whatever
    // the other six bits are.
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tree.Node(i)->bits, 2);
        EXPECT_EQ(tree.Node(i)->symbol, 0);
    }
    // 252 and 253 are 1111110 followed by 0 or 1: the 7-bit code of symbol 9 with one spare bit.
    for (int i : {252, 253}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tree.Node(i)->bits, 7);
        EXPECT_EQ(tree.Node(i)->symbol, 9);
    }
    // 11111110: the 8-bit code of symbol 10, its leaf.
    const HuffmanEntry* e254 = tree.Node(254);
    EXPECT_EQ(e254->bits, 0);
    ASSERT_NE(e254->node, nullptr);
    EXPECT_EQ(e254->node->child[0], nullptr);
    EXPECT_EQ(e254->node->value, 10);
    // 11111111: the inner node from which the 9-bit code 111111110 of symbol 11 continues.
    const HuffmanEntry* e255 = tree.Node(255);
    EXPECT_EQ(e255->bits, 0);
    ASSERT_NE(e255->node, nullptr);
    ASSERT_NE(e255->node->child[0], nullptr);
    EXPECT_EQ(e255->node->child[0]->value, 11);
    EXPECT_EQ(e255->node->child[1], nullptr);
}

TEST(HuffmanTreeTest, RandomCanonicalCodesDecodeThroughTableAndTree)
{
    std::mt19937 rng(47);
    for (int set = 0; set < 300; ++set) {
        SCOPED_TRACE(set);
        Counts bits;
        std::vector<unsigned char> values;
        randomCodeSet(rng, bits, values);
        const Encoder enc = annexCEncoder(bits, values);

        std::vector<int> symbols(500);
        std::vector<int> stream;
        for (int& s : symbols) {
            s = values[rng() % values.size()];
            // Highest bit first, the order in which the tree is walked from the root.
            for (int b = enc.size[std::size_t(s)] - 1; b >= 0; --b)
                stream.push_back(int(enc.code[std::size_t(s)] >> b) & 1);
        }

        std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree(bits.data(), values.data()));
        ASSERT_NE(root, nullptr);
        const HuffmanTree tree = HuffmanTree::BuildTree(bits.data(), values.data());
        // Each decoder has its own reader, so one that consumes a wrong number of bits drifts away
        // and fails on later symbols without disturbing the other.
        BitReader byWalk(stream);
        BitReader byTable(stream);
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            ASSERT_EQ(walk(root.get(), byWalk), symbols[i]) << "symbol " << i;
            ASSERT_EQ(lookUp(tree, byTable), symbols[i]) << "symbol " << i;
        }
    }
}

TEST(HuffmanTreeTest, CodesThatDoNotFitGiveNothing)
{
    const unsigned char values[32] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case
    {
        const char* what;
        Counts c;
    };
    // Two codes of length 1 use up the whole code space, as do four of length 2, so each of the
    // first three sets has one code too many.
    const Case cases[] = {
        {"three codes of length 1", counts({3})},
        {"two of length 1 and one of length 2", counts({2, 1})},
        {"five of length 2", counts({0, 5})},
        {"no codes", counts({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HuffmanNode::BuildTree(c.c.data(), values), nullptr);
        const HuffmanTree tree = HuffmanTree::BuildTree(c.c.data(), values);
        for (int i = 0; i < 256; ++i)
            expectEntry(tree, i, nullptr, 0, 0);
    }
    // A full slot refuses further leaves without creating nodes.
    HuffmanNode* root = nullptr;
    // The first call also creates the root, through the pointer it is given. These two leaves fill
    // both one-bit slots.
    ASSERT_NE(HuffmanNode::AddNode(root, 1, 1), nullptr);
    ASSERT_NE(HuffmanNode::AddNode(root, 1, 2), nullptr);
    EXPECT_EQ(HuffmanNode::AddNode(root, 1, 3), nullptr);
    // A longer code is refused as well, because it would have to pass through one of the leaves.
    EXPECT_EQ(HuffmanNode::AddNode(root, 5, 3), nullptr);
    // A child here would make walk treat the leaf as an inner node and read past the end of its
    // code.
    EXPECT_EQ(root->child[0]->child[0], nullptr);
    EXPECT_EQ(root->child[1]->child[0], nullptr);
    delete root;
}

TEST(HuffmanTreeTest, PairsPlaceExplicitCodesAndTheLaterEqualCodeWins)
{
    // Pair k has symbol k. Code 1 (left-aligned 0x8000) twice: its second pair (length 3,
    // symbol 2) wins, so the path is 1 0 0.
    const std::vector<unsigned short> pairs = {1, 0x0000, 2, 0x8000, 3, 0x8000, 2, 0xC000};
    std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree(pairs));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->child[0], nullptr);
    EXPECT_EQ(root->child[0]->value, 0);
    const HuffmanNode* one = root->child[1];
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->child[0], nullptr);
    EXPECT_EQ(one->child[0]->value, 0); // the inner node 10 carries no symbol
    ASSERT_NE(one->child[0]->child[0], nullptr);
    EXPECT_EQ(one->child[0]->child[0]->value, 2);
    EXPECT_EQ(one->child[0]->child[1], nullptr);
    ASSERT_NE(one->child[1], nullptr);
    EXPECT_EQ(one->child[1]->value, 3);

    // No pairs: a bare root.
    std::unique_ptr<HuffmanNode> empty(HuffmanNode::BuildTree(std::vector<unsigned short>{}));
    // Unlike the builder that takes counts, which returns null when there are no codes.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->child[0], nullptr);
    EXPECT_EQ(empty->child[1], nullptr);
}

TEST(HuffmanTreeTest, AnEmptyTreeHasZeroEntriesAndCopiesShareTheTable)
{
    HuffmanTree empty;
    expectEntry(empty, 0, nullptr, 0, 0);
    expectEntry(empty, 255, nullptr, 0, 0);

    const Counts c = counts({2});
    const unsigned char values[] = {7, 9};
    HuffmanTree built = HuffmanTree::BuildTree(c.data(), values);
    const HuffmanTree copy = built;
    // Equal addresses, not just equal contents, show that the copy uses the same table.
    EXPECT_EQ(copy.Node(200), built.Node(200));
    // 200 is 11001000 and begins with 1, the code of 9; 10 is 00001010 and begins with 0, the code
    // of 7.
    EXPECT_EQ(copy.Node(200)->symbol, 9);
    EXPECT_EQ(copy.Node(10)->symbol, 7);
    // The copy keeps the node tree alive after the original goes.
    built = HuffmanTree();
    EXPECT_EQ(copy.Node(10)->node->value, 7);
}

}  // namespace HuffmanTreeTestFile
} // namespace
