/*
 * Packs known samples into a byte stream, decodes it row by row with the Panasonic and Samsung
 * sensor codecs and compares the results. A test encodes rows or puts bit fields by hand, wraps
 * the bytes in a MemoryStream and hands its stream to a codec. Prediction and buffering reach
 * across rows, so one codec object has to decode the rows of a stream in order. Seeded generators
 * keep the data the same from run to run, and many output rows are prefilled with 0xEEEE so that a
 * sample left unwritten shows up.
 */
#include "fileformat/codecs/PanasonicCodecs.h"
#include "fileformat/codecs/SamsungCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/TestDevices.h"
#include "fileformat/codecs/PanasonicWriter.h"
#include "fileformat/codecs/SamsungWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::MemoryStream;
using Nurvo::Test::PanasonicWriter;
using Nurvo::Test::encodePanasonic;

namespace {
namespace PanasonicSamsungCodecsTestFile {

using Row = std::vector<unsigned short>;

// ---- Panasonic -------------------------------------------------------------------------------

// Rows whose same-parity neighbours differ by at most 127, none below 16.
std::vector<Row> smoothRows(int rows, int width, int bits, std::mt19937& rng)
{
    const int top = (1 << bits) - 1;
    std::vector<Row> out(std::size_t(rows), Row(std::size_t(width), 0));
    for (auto& row : out)
        for (int c = 0; c < width; ++c) {
            // The first two columns have no neighbour of their parity and draw freely from 16 to
            // top; for 12 bits that is 16 + 0..4079, up to 4095. Later columns move by −127 to
            // 127, which an 8-bit step code of difference + 128 holds as 1 to 255, leaving code 0
            // for an unchanged sample.
            const int ref = c < 2 ? int(16 + rng() % unsigned(top - 15)) : row[std::size_t(c - 2)];
            row[std::size_t(c)] = static_cast<unsigned short>(std::clamp(ref + int(rng() % 255) - 127, 16, top));
        }
    return out;
}

// One stream layout to round-trip. The width is a multiple of 14 (10 or 11 groups), so a row ends
// together with its last group.
struct PanasonicCase
{
    const char* name;
    int bits;
    unsigned split;
    // The encoder draws one of these 2-bit codes before columns 2, 5, 8 and 11 of a group; codes
    // 0, 1, 2 and 3 give shifts 0, 1, 2 and 4 through 4 >> (3 - code).
    std::vector<unsigned> shiftCodes;
    // Set where the stream can hold the targets unchanged: 12-bit samples fit the loaded
    // predictor, and shift 0 loses no low bits. Deeper samples are limited to 4095 on loading and
    // larger shifts round the steps, so the other cases compare only with what the encoder
    // returned.
    bool exact;
    int width;
};

TEST(PanasonicCodecTest, ReturnsTheEncodedSamples)
{
    const std::vector<PanasonicCase> cases = {
        {"12-bit steps, no split", 12, 0, {0}, true, 140},
        {"12-bit steps, split 8200", 12, 8200, {0}, true, 154},
        {"14-bit, all shifts, split 8200", 14, 8200, {0, 1, 2, 3}, false, 140},
        {"16-bit, all shifts", 16, 0, {0, 1, 2, 3}, false, 154},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::mt19937 rng(tc.bits * 31 + tc.split);
        // 300 rows of 10 groups take 3000 blocks of 16 bytes, 48000 bytes in all, so decoding runs
        // through three 0x4000-byte buffers. A buffer holds 1024 groups, which puts the first
        // change of buffer inside row 102 and not between two rows.
        const auto targets = smoothRows(300, tc.width, tc.bits, rng);
        PanasonicWriter w;
        const auto held = encodePanasonic(w, targets, tc.shiftCodes, rng);
        if (tc.exact) {
            ASSERT_EQ(held, targets);
        }
        MemoryStream m(w.file(tc.split));
        PanasonicCodec codec(&m.stream, tc.split);
        for (std::size_t r = 0; r < held.size(); ++r) {
            Row got(held[r].size(), 0xEEEE);
            ASSERT_EQ(codec.DecodeRow(got.data(), int(got.size())), int(got.size()));
            ASSERT_EQ(got, held[r]) << "row " << r;
        }
    }
}

TEST(PanasonicCodecTest, EdgeCases)
{
    // The first refill reads the buffer's tail part, then its head: both end at one buffer.
    {
        std::mt19937 rng(5);
        PanasonicWriter w;
        const auto held = encodePanasonic(w, smoothRows(1, 14, 12, rng), {0}, rng);
        // The file holds bytes 8200 to 16383 of the buffer first, 8184 of them, and then its first
        // 8200. The one block written lies in bytes 0 to 15, so its data sits in the second part
        // of the file.
        MemoryStream m(w.file(8200));
        PanasonicCodec codec(&m.stream, 8200);
        Row got(14);
        ASSERT_EQ(codec.DecodeRow(got.data(), 14), 14);
        EXPECT_EQ(got, held[0]);
        // The group itself takes 16 bytes, but the codec fetches the stream a buffer at a time.
        EXPECT_EQ(m.stream.Position(), 0x4000);
    }
    // A marker of 0 keeps the even samples at 0 until k = 12 loads the predictor regardless.
    {
        PanasonicWriter w;
        Row expected(14, 0);
        for (int k = 0; k < 14; ++k) {
            if (k % 3 == 2)
                w.put(2, 0);
            if (k & 1) {
                if (k == 1) {
                    // The first odd sample loads its predictor from a high byte and a low nibble:
                    // 0x20 × 16 + 5 = 0x205.
                    w.put(8, 0x20);
                    w.put(4, 5);
                } else {
                    w.put(8, 0x80 + 1); // +1 each step
                }
                // The odd samples rise by one from the loaded value: k = 3 gives 0x206 and k = 13
                // gives 0x20B.
                expected[std::size_t(k)] = static_cast<unsigned short>(0x205 + (k - 1) / 2);
            } else if (k < 12) {
                w.put(8, 0);
            } else {
                // A low nibble follows the zero high byte here, so the sample is 0 × 16 + 9 = 9.
                // The group still fills its 128 bits: 14 × 8 for the samples, 4 × 2 for the shift
                // codes and 2 × 4 for the two nibbles.
                w.put(8, 0);
                w.put(4, 9);
                expected[std::size_t(k)] = 9;
            }
        }
        MemoryStream m(w.file(0));
        PanasonicCodec codec(&m.stream, 0);
        Row got(14, 0xEEEE);
        ASSERT_EQ(codec.DecodeRow(got.data(), 14), 14);
        EXPECT_EQ(got, expected);
    }
}

TEST(PanasonicCodecTest, EndOfDataGivesShortCount)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        int asked;
    };
    // Ten rows of one group in a whole block, then the block cut after 64 bytes: the blocks are
    // always whole, so the bytes missing must not decode as zeros.
    const QByteArray block = [] {
        std::mt19937 rng(9);
        PanasonicWriter w;
        encodePanasonic(w, smoothRows(10, 14, 12, rng), {0}, rng);
        return w.file(0);
    }();
    // The cut block keeps four of its ten 16-byte groups, 4 × 14 = 56 of the 140 samples asked
    // for. The requests for 40000 exceed the 1024 × 14 = 14336 samples of a full buffer.
    const std::vector<Case> cases = {
        {"no data", QByteArray(), 14},
        {"one buffer for more than it holds", QByteArray(0x4000, char(0xFF)), 40000},
        {"a part of a buffer, then nothing", QByteArray(100, char(0x55)), 40000},
        {"a block cut short", block.left(64), 140},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        MemoryStream m(tc.data);
        PanasonicCodec codec(&m.stream, 0);
        Row got(std::size_t(tc.asked));
        const int done = codec.DecodeRow(got.data(), tc.asked);
        EXPECT_LT(done, tc.asked);
        // A buffer has 0x20000 bits and a sample takes at least 8 of them, so a count above 16384
        // would mean that decoding went on past the data.
        EXPECT_LE(done, 0x20000 / 8);
        // Partial data still has to deliver something; a count of 0 belongs to the empty stream.
        EXPECT_EQ(done == 0, tc.data.isEmpty());
    }
}

// Bytes of 16-bit samples in the given order.
QByteArray words(const Row& v, unsigned short order)
{
    QByteArray out;
    for (unsigned short s : v) {
        const char lo = char(s & 0xFF), hi = char(s >> 8);
        if (order == BaseReadWrite::OrderMM) {
            out.append(hi);
            out.append(lo);
        } else {
            out.append(lo);
            out.append(hi);
        }
    }
    return out;
}

TEST(PanasonicUnpackedTest, RepairsZerosAndShifts)
{
    struct Case
    {
        const char* name;
        unsigned bits;
        unsigned short order;
        Row stored;
        int asked;
        Row expected;
    };
    // A zero takes the mean of the samples two columns away on both sides, and samples are shifted
    // right by 16 − bits. In the first case index 2 is (100 + 300) / 2 = 200 and 200 >> 4 = 12,
    // while indices 1 and 3 lack a neighbour on one side and stay 0. In the second, index 2
    // becomes 20, and index 4 then averages that 20 with 80 to 50. With four samples no index has
    // both neighbours.
    const std::vector<Case> cases = {
        {"12-bit repair", 12, BaseReadWrite::OrderII, {100, 0, 0, 0, 300}, 5, {6, 0, 12, 0, 18}},
        {"repaired samples feed later ones", 16, BaseReadWrite::OrderMM, {40, 8, 0, 0, 0, 0, 80}, 7,
         {40, 8, 20, 4, 50, 0, 80}},
        {"four samples are not repaired", 14, BaseReadWrite::OrderII, {400, 0, 0, 800}, 4, {100, 0, 0, 200}},
        {"depth above 16 is 16", 20, BaseReadWrite::OrderII, {1, 0, 0, 0, 3}, 5, {1, 0, 2, 0, 3}},
        {"short data, nothing repaired", 16, BaseReadWrite::OrderII, {7, 0, 0}, 6, {7, 0, 0}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        MemoryStream m(words(tc.stored, tc.order), tc.order);
        PanasonicUnpacked codec(&m.stream, tc.bits);
        // The filler matters for the short data: a repair over all six columns asked for would
        // average 7 with the 0xEEEE at index 4 and change index 2.
        Row got(std::size_t(tc.asked), 0xEEEE);
        ASSERT_EQ(codec.DecodeRow(got.data(), tc.asked), int(tc.expected.size()));
        // Drops the filler behind the delivered samples, which the expected row does not contain.
        got.resize(tc.expected.size());
        EXPECT_EQ(got, tc.expected);
    }
}

// ---- Samsung ---------------------------------------------------------------------------------

using namespace Nurvo::Test::Samsung;
// Not the maker writer of the other codec tests.
using Nurvo::Test::Samsung::MsbWriter;

TEST(SamsungHuffmanCodecTest, ReturnsTheEncodedSamples)
{
    for (int bits : {12, 14, 16}) {
        SCOPED_TRACE(bits);
        std::mt19937 rng{unsigned(bits)};
        const int rows = 6, width = 70, top = (1 << bits) - 1;
        // Same-parity neighbours (two rows up for the first two columns) differ by under 2^13.
        std::vector<Row> samples(rows, Row(width));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < width; ++c) {
                const int ref = c < 2 ? (r >= 2 ? samples[std::size_t(r - 2)][std::size_t(c)] : 0)
                                      : samples[std::size_t(r)][std::size_t(c - 2)];
                // The offset runs from −8191 to 8191 and clamping only moves a sample towards its
                // reference, so no difference needs more than the 13 bits the encoder accepts.
                samples[std::size_t(r)][std::size_t(c)] =
                    static_cast<unsigned short>(std::clamp(ref + int(rng() % 16383) - 8191, 0, top));
            }
        MemoryStream m(encodeSamsungHuffman(samples));
        SamsungHuffmanCodec codec(&m.stream);
        for (int r = 0; r < rows; ++r) {
            Row got(width, 0xEEEE);
            ASSERT_EQ(codec.DecodeRow(got.data(), width), width);
            ASSERT_EQ(got, samples[std::size_t(r)]) << "row " << r;
        }
        // The data is used up: the next row ends short.
        Row rest(width);
        // Up to seven zero bits pad the last byte, and seven are enough for a whole code (000 for
        // length 4, then four bits). The check therefore asks for a short count and not for 0.
        EXPECT_LT(codec.DecodeRow(rest.data(), width), width);
    }
}

TEST(SamsungCodecTest, ReturnsTheEncodedSamples)
{
    for (int bits : {12, 14}) {
        SCOPED_TRACE(bits);
        std::mt19937 rng{unsigned(bits) * 7};
        std::vector<Row> rows(8, Row(64));
        // The samples are independent, so differences get large: with 14 bits they reach ±16383,
        // which needs 15 bits, the most that the encoder's 4-bit length field can express.
        for (auto& row : rows)
            for (auto& s : row)
                s = static_cast<unsigned short>(rng() & ((1u << bits) - 1));
        MemoryStream m(encodeSamsung(rows, rng));
        SamsungCodec codec(&m.stream);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            Row got(64, 0xEEEE);
            ASSERT_EQ(codec.DecodeRow(got.data(), 64), 64);
            ASSERT_EQ(got, rows[r]) << "row " << r;
        }
    }
}

TEST(SamsungCodecTest, ShortRowsAndDamage)
{
    // A row of 10 decodes one whole group and stores only its first 10 columns.
    std::mt19937 rng(3);
    std::vector<Row> rows(3, Row(16));
    for (auto& row : rows)
        for (auto& s : row)
            s = static_cast<unsigned short>(rng() & 0xFFF);
    const QByteArray data = encodeSamsung(rows, rng);
    MemoryStream m(data);
    SamsungCodec codec(&m.stream);
    for (const Row& row : rows) {
        Row got(16, 0xEEEE);
        // The next row decodes correctly only if this call consumes the whole group and its
        // padding, not just the bits of ten columns.
        ASSERT_EQ(codec.DecodeRow(got.data(), 10), 10);
        EXPECT_EQ(Row(got.begin(), got.begin() + 10), Row(row.begin(), row.begin() + 10));
        EXPECT_EQ(Row(got.begin() + 10, got.end()), Row(6, 0xEEEE));
    }

    struct Case
    {
        const char* name;
        QByteArray data;
    };
    // dir 1 in row 0 (no rows above) decodes without reading outside; lengths growing past 16
    // or falling below 0 are damage.
    MsbWriter up, grow, shrink;
    // Predictor from above, four length codes of 0 that keep the starting length 7, then sixteen
    // zero differences: 1 + 8 + 112 = 121 bits, padded to 16 bytes.
    up.put(1, 1);
    up.put(8, 0);
    for (int c = 0; c < 16; ++c)
        up.put(7, 0);
    grow.put(1, 0);
    // Four 2-bit codes of 3 announce explicit lengths. Four bits reach 15 at most, so the later
    // groups have to step up from there.
    grow.put(8, 0xFF);
    for (int i = 0; i < 4; ++i)
        grow.put(4, 15);
    for (int c = 0; c < 16; ++c)
        grow.put(15, 0);
    grow.put(1, 0);
    grow.put(8, 0x55); // +1 on every length: 16
    for (int c = 0; c < 16; ++c)
        grow.put(16, 0);
    grow.put(1, 0);
    grow.put(8, 0x55); // 17
    shrink.put(1, 0);
    // Explicit lengths of 0 leave this group without difference bits, so the header of the next
    // group follows at once.
    shrink.put(8, 0xFF);
    for (int i = 0; i < 4; ++i)
        shrink.put(4, 0);
    shrink.put(1, 0);
    shrink.put(8, 0xAA); // −1
    // The 64 zero bytes keep the data from running out first, so a count of 0 comes from the
    // lengths.
    const std::vector<Case> damaged = {
        {"no data", QByteArray()},
        {"lengths beyond 16", grow.words(4) + QByteArray(64, '\0')},
        {"lengths below 0", shrink.words(4) + QByteArray(64, '\0')},
    };
    for (const auto& tc : damaged) {
        SCOPED_TRACE(tc.name);
        MemoryStream dm(tc.data);
        SamsungCodec bad(&dm.stream);
        // Three groups are asked for because the growing stream goes wrong only in its third; the
        // row then counts as 0 although two groups came before.
        Row got(48);
        EXPECT_EQ(bad.DecodeRow(got.data(), 48), 0);
    }
    MemoryStream um(up.words(4));
    SamsungCodec vertical(&um.stream);
    Row got(16, 0xEEEE);
    ASSERT_EQ(vertical.DecodeRow(got.data(), 16), 16);
    // Zero differences leave the bare predictor, which is 128 when there is no row above, as at
    // the start of a horizontally predicted row.
    EXPECT_EQ(got, Row(16, 128));
}

TEST(SamsungCodec5Test, ReturnsTheEncodedSamples)
{
    // Rows of one group put every predictor position up to five columns past both ends.
    struct Case
    {
        int bits;
        // Bit 0 drops the flag that keeps the previous lengths, bit 1 cuts the predictor choice to
        // one bit, and bit 2 leaves out the magnitude codes.
        unsigned char option;
        int width;
    };
    // Width 96 passes column 64, where another magnitude code is due unless option bit 2 is set;
    // widths 16 and 32 end before it.
    const std::vector<Case> cases = {{12, 0, 96}, {12, 1, 96}, {14, 2, 96}, {14, 4, 96}, {12, 7, 96},
                                     {12, 0, 16}, {14, 4, 16}, {12, 1, 32}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.bits << " bits, option " << int(tc.option) << ", width " << tc.width);
        // The encoder draws predictor modes and length reuse at random, so several seeds exercise
        // different mixes of them.
        for (unsigned seed = 0; seed < 4; ++seed) {
            std::mt19937 rng(unsigned(tc.bits) * 13 + tc.option + seed * 101);
            std::vector<Row> rows(8, Row(std::size_t(tc.width)));
            for (auto& row : rows)
                for (auto& s : row)
                    s = static_cast<unsigned short>(rng() & ((1u << tc.bits) - 1));
            MemoryStream m(encodeSamsung5(rows, tc.option, 1000, rng));
            SamsungCodec5 codec(&m.stream);
            codec.Reset();
            for (std::size_t r = 0; r < rows.size(); ++r) {
                Row got(std::size_t(tc.width), 0xEEEE);
                ASSERT_EQ(codec.DecodeRow(got.data(), tc.width), tc.width);
                ASSERT_EQ(got, rows[r]) << "row " << r;
            }
        }
    }
}

TEST(SamsungCodec5Test, MagnitudeAndShortRows)
{
    // One group of row 0 predicted from the initial value 1000, all lengths 4, every difference
    // code 3: with a magnitude m the sample is 1000 + 3 × (2m + 1) + m.
    struct Case
    {
        const char* name;
        unsigned char option;
        int magnitudeBits; // -1: none written
        unsigned magnitude;
        int asked;
        unsigned short expected;
        int stored;
    };
    const std::vector<Case> cases = {
        {"magnitude 3", 0, 12, 3, 16, 1000 + 3 * 7 + 3, 16},
        {"option bit 2 keeps magnitude 0", 4, -1, 0, 16, 1003, 16},
        {"tail past the last group is 0", 4, -1, 0, 20, 1003, 16},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        QByteArray data(9, '\0');
        data.append(char(tc.option));
        // Completes a 16-byte header with the initial value at offset 12: E8 03 is 1000, low byte
        // first. The size is passed because the literal contains zero bytes.
        data.append("\0\0\xE8\x03\0\0", 6);
        MsbWriter w;
        if (tc.magnitudeBits > 0) {
            // Code 3 announces a 12-bit magnitude. With 3 the samples become 1000 + 21 + 3 = 1024,
            // against 1003 for magnitude 0.
            w.put(2, 3);
            w.put(12, tc.magnitude);
        }
        w.put(1, 1); // pmode stays 7
        // The keep flag is 0, so new lengths follow: four codes of 3, then four explicit lengths.
        w.put(1, 0);
        w.put(8, 0xFF);
        for (int c = 0; c < 4; ++c)
            w.put(4, 4);
        for (int c = 0; c < 16; ++c)
            w.put(4, 3);
        data += w.words(16);
        MemoryStream m(data);
        SamsungCodec5 codec(&m.stream);
        codec.Reset();
        Row got(std::size_t(tc.asked), 0xEEEE);
        // The count includes the zeroed tail: with 20 asked for, columns 16 to 19 must be 0 and no
        // longer the filler.
        ASSERT_EQ(codec.DecodeRow(got.data(), tc.asked), tc.asked);
        for (int c = 0; c < tc.asked; ++c)
            EXPECT_EQ(got[std::size_t(c)], c < tc.stored ? tc.expected : 0) << "column " << c;
    }

    // A strip header that cannot be read makes every row fail instead of decoding the wrong bytes.
    MemoryStream shortHeader(QByteArray(12, '\0'));
    // The 12 bytes end just before the initial value, which a 16-byte header has at offset 12.
    SamsungCodec5 codec(&shortHeader.stream);
    codec.Reset();
    Row got(16);
    EXPECT_EQ(codec.DecodeRow(got.data(), 16), 0);
}

}  // namespace PanasonicSamsungCodecsTestFile
} // namespace
