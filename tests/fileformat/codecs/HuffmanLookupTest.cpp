#include "fileformat/codecs/HuffmanLookup_p.h"
#include "fileformat/codecs/HuffmanNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Document::FileFormat::Detail::HuffmanLookup;

namespace {
namespace HuffmanLookupTestFile {

struct Code
{
    unsigned bits;
    int length;
    unsigned char symbol;
};

// The canonical codes of a DHT-style table (ITU-T T.81 Annex C): lengths in order, each code
// one more than the last, shifted left at each longer length.
std::vector<Code> canonicalCodes(const std::vector<unsigned char>& counts, const std::vector<unsigned char>& symbols)
{
    std::vector<Code> codes;
    unsigned code = 0;
    std::size_t k = 0;
    for (int length = 1; length <= 16; ++length, code <<= 1)
        for (int i = 0; i < counts[std::size_t(length - 1)]; ++i)
            codes.push_back({code++, length, symbols[k++]});
    return codes;
}

// The reference decoding of one difference from bit string `bits` at `at`, which it moves on:
// the first code the bits begin with; when none can follow any more, the bits up to there are
// consumed and the difference is 0. Category 0 is 0, 16 is 16 bits of its own or -32768,
// above 16 is 0, and any other reads its bits, a clear top bit marking a negative value.
int referenceDifference(const std::vector<Code>& codes, const std::vector<int>& bits, std::size_t& at,
                        bool sixteenHasBits)
{
    const auto take = [&](int n) {
        unsigned v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 1 | unsigned(bits[at++]);
        return v;
    };
    for (int length = 1; length <= 16; ++length) {
        unsigned prefix = 0;
        for (int i = 0; i < length; ++i)
            prefix = prefix << 1 | unsigned(bits[at + std::size_t(i)]);
        bool longer = false;
        for (const Code& c : codes) {
            if (c.length == length && c.bits == prefix) {
                at += std::size_t(length);
                const unsigned ssss = c.symbol;
                if (ssss == 0 || ssss > 16)
                    return 0;
                if (ssss == 16 && !sixteenHasBits)
                    return -32768;
                const unsigned v = take(int(ssss));
                return v >> (ssss - 1) ? int(v) : int(v) - ((1 << ssss) - 1);
            }
            longer = longer || (c.length > length && c.bits >> (c.length - length) == prefix);
        }
        if (!longer) {
            at += std::size_t(length);
            return 0;
        }
    }
    ADD_FAILURE() << "a code longer than 16 bits";
    return 0;
}

struct Table
{
    const char* name;
    std::vector<unsigned char> counts;
    std::vector<unsigned char> symbols;
};

// Random code-length counts that fit, some tables complete and some not, with categories up to
// 20 (so 16 and those above it occur).
Table randomTable(std::mt19937& rng, const char* name)
{
    Table t{name, std::vector<unsigned char>(16, 0), {}};
    double room = 1.0;
    for (int length = 1; length <= 16; ++length) {
        const int fit = int(room * double(1 << length) + 1e-9);
        t.counts[std::size_t(length - 1)] = static_cast<unsigned char>(std::min<int>(fit, int(rng() % 5)));
        room -= t.counts[std::size_t(length - 1)] / double(1 << length);
    }
    for (unsigned char n : t.counts)
        for (int k = 0; k < n; ++k)
            t.symbols.push_back(static_cast<unsigned char>(rng() % 21));
    return t;
}

// Random bit strings through the look-up decoder and the reference, difference by difference,
// with the accumulator as full as the codecs keep it and as empty as they allow (32 bits):
// the same differences and the same bits consumed, both ways of category 16.
TEST(HuffmanLookupTest, DecodesAsTheCanonicalCodesDo)
{
    std::mt19937 rng(7);
    std::vector<Table> tables = {
        // Codes of 1 to 12 bits: every difference whose bits fit comes out of one entry.
        {"short codes", {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // 13 to 16 bits only: every code walks on past the table.
        {"long codes", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 4, 9},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        // One code: every other bit string falls off the tree.
        {"a single code", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {5}},
        {"category 16 and above", {0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, {16, 17, 255, 16, 16}},
    };
    for (int i = 0; i < 12; ++i)
        tables.push_back(randomTable(rng, "random"));
    for (std::size_t n = 0; n < tables.size(); ++n) {
        const Table& t = tables[n];
        const std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree(t.counts.data(), t.symbols.data()));
        if (!root)
            continue; // no codes at all
        const std::vector<Code> codes = canonicalCodes(t.counts, t.symbols);
        std::vector<int> bits(40000 + 64);
        for (int& b : bits)
            b = int(rng() & 1);
        for (const bool sixteenHasBits : {false, true}) {
            const HuffmanLookup lookup(root.get(), sixteenHasBits);
            ASSERT_TRUE(lookup.usable());
            for (const int held : {64, 32}) {
                SCOPED_TRACE(testing::Message() << t.name << " " << n << ", 16 with bits " << sixteenHasBits
                                                << ", " << held << " bits held");
                std::size_t at = 0, expectedAt = 0;
                for (int k = 0; at < 40000; ++k) {
                    quint64 acc = 0;
                    for (int i = 0; i < held; ++i)
                        acc = acc << 1 | quint64(bits[at + std::size_t(i)]);
                    int avail = held;
                    const int got = lookup.difference(acc, avail);
                    const int expected = referenceDifference(codes, bits, expectedAt, sixteenHasBits);
                    at += std::size_t(held - avail);
                    ASSERT_EQ(got, expected) << "difference " << k;
                    ASSERT_EQ(at, expectedAt) << "difference " << k;
                }
            }
        }
    }
}

} // namespace HuffmanLookupTestFile
} // namespace
