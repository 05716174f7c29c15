// The Nikon, Olympus, Pentax, Leaf and Sony row codecs against streams that the small encoders
// below write from random sensor samples.
#include "fileformat/codecs/NikonCodecs.h"
#include "fileformat/codecs/OlympusPentaxLeafCodecs.h"
#include "fileformat/codecs/SonyCodecs.h"

#include "LosslessJpegWriter.h"
#include "MakerRawWriter.h"
#include "OlympusWriter.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/TestDevices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::MemoryStream;
using namespace Nurvo::Test;

namespace {
namespace MakerRawCodecsTestFile {

using Samples = std::vector<unsigned short>;

// The standard fixes the mt19937 sequence for a given seed, so a failing case repeats with the
// same samples everywhere. The mask keeps the low `bits` bits: 12 gives 0 to 4095. `bits` must
// stay below 32 for the shift, and above 16 the cast would cut the value.
Samples randomSamples(std::size_t n, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    Samples s(n);
    for (auto& v : s)
        v = static_cast<unsigned short>(rng() & ((1u << bits) - 1));
    return s;
}

// The codec needs the stream's address when it is built and the stream needs the finished codec,
// hence the two steps. The codec is built on a plain pointer into `m`, so a caller that keeps the
// returned pointer must not use it after `m` is gone.
template <class Codec, class... Args>
std::shared_ptr<Codec> install(MemoryStream& m, Args&&... args)
{
    auto codec = std::make_shared<Codec>(&m.stream, std::forward<Args>(args)...);
    m.stream.SetCodec(codec);
    return codec;
}

// Decodes `rows` requests of `width` samples each into one array.
Samples decodeRows(MemoryStream& m, int rows, int width)
{
    // The array starts as zeros, so a row that comes back short also tends to fail the caller's
    // comparison. The check inside the loop is an EXPECT because the fatal ASSERT macros work only
    // in functions returning void.
    Samples out(std::size_t(rows) * std::size_t(width));
    for (int r = 0; r < rows; ++r)
        EXPECT_EQ(m.stream.ReadDecoded(out.data() + std::size_t(r) * std::size_t(width), unsigned(width)), width)
            << "row " << r;
    return out;
}

// ------------------------------------------------------------------------------------- Nikon

struct NikonCase
{
    unsigned tree;
    int bits;
    int width;
};

TEST(NikonHuffmanCodec, ReturnsTheSamplesOfEveryLosslessTree)
{
    // Odd and even widths are both here, and the width of 2 leaves no column with a neighbour two
    // places to its left. The seeds, tree × 7 + width, come out as 10, 21, 31, 44 and 37, so no
    // two cases share their samples.
    const NikonCase cases[] = {{0, 12, 10}, {2, 12, 7}, {3, 14, 10}, {5, 14, 9}, {5, 14, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tree " << c.tree << " bits " << c.bits << " width " << c.width);
        const int rows = 5;
        const Samples samples = randomSamples(std::size_t(rows * c.width), c.bits, c.tree * 7 + unsigned(c.width));
        // Encoder and codec must start from the same four predictors, so these numbers are
        // repeated in `passed` below. They differ from one another so that a swapped pair shows up
        // as wrong samples.
        int vpred[4] = {100, 2000, 3, 4000};
        std::vector<unsigned short> curve(std::size_t(1) << c.bits);
        // An identity curve with one entry for each possible sample makes the decoded output equal
        // to the running values, so it can be compared with the input directly.
        for (std::size_t k = 0; k < curve.size(); ++k)
            curve[k] = static_cast<unsigned short>(k);
        MemoryStream m(nikonStream(samples, c.width, std::vector<unsigned>(rows, c.tree), vpred));
        unsigned short passed[4] = {100, 2000, 3, 4000};
        // The split argument is 0 here although every row, row 0 included, is coded with `c.tree`:
        // the test relies on 0 meaning that no switch takes place.
        install<NikonHuffmanCodec>(m, c.tree, 0u, passed, curve);
        EXPECT_EQ(decodeRows(m, rows, c.width), samples);
    }
}

// Without a curve the codec scales by 4 through 1000 entries and starts every predictor at 500.
TEST(NikonHuffmanCodec, WithoutACurveUsesItsOwn)
{
    const int width = 6, rows = 3;
    // Nine bits give at most 511, which comes back as 4 × 511 = 2044.
    const Samples samples = randomSamples(std::size_t(rows * width), 9, 5); // below 1000
    const int vpred[4] = {500, 500, 500, 500};
    MemoryStream m(nikonStream(samples, width, {2, 2, 2}, vpred));
    std::vector<unsigned short> none;
    // The null predictor pointer and the empty curve select the built-in start values and scaling,
    // so the encoder above has to be given the same 500s by hand.
    install<NikonHuffmanCodec>(m, 2u, 0u, nullptr, none);
    Samples expected(samples);
    for (auto& v : expected)
        v = static_cast<unsigned short>(4 * v);
    EXPECT_EQ(decodeRows(m, rows, width), expected);
}

// Values below the curve give entry 0, values past its end the last entry.
TEST(NikonHuffmanCodec, ClampsLookUpsToTheCurve)
{
    std::vector<unsigned short> curve = {10, 20, 30, 40, 50, 60, 70, 80};
    unsigned short vpred[4] = {0, 0, 0, 0};
    const auto codes = canonicalCodes(kNikonCounts[2], kNikonSymbols[2]);
    MsbWriter w;
    // Columns 0 and 2 form one running sum and columns 1 and 3 the other: 0 − 3 = −3, then −3 + 5
    // = 2; 0 + 100 = 100, then 100 − 95 = 5. Only the look-up is clamped. Were the clamped index
    // carried on, column 2 would use 0 + 5 = 5 and give 60 instead of 30.
    for (int d : {-3, 100, 5, -95}) // running values -3, 100, 2, 5
        EXPECT_TRUE(putDifference(w, codes, d));
    w.pad(0);
    MemoryStream m(w.out);
    install<NikonHuffmanCodec>(m, 2u, 0u, vpred, curve);
    Samples row(4);
    ASSERT_EQ(m.stream.ReadDecoded(row.data(), 4), 4);
    EXPECT_EQ(row, (Samples{10, 80, 30, 60}));
}

// From the split row on the next tree codes the rows; its shifted symbols carry coarse steps.
TEST(NikonHuffmanCodec, SwitchesTreesAtTheSplitRow)
{
    struct Lossy
    {
        // The low four bits are the length L and the high four the shift s; L − s bits follow the
        // code. For 0x39 that is L = 9, s = 3 and 6 bits.
        unsigned symbol;
        quint32 v;
        int diff;
    };
    // Worked from the coding: ((2v + 1) << s) >> 1, less 2^L when bit L−1 is clear.
    const Lossy lossy[] = {{0x39, 63, 508}, {0x39, 0, -508}, {0x16, 31, 63}, {0x16, 0, -63}, {0x05, 16, 16}, {0x5a, 31, 1008}};
    const int width = 6;
    const unsigned split = 2;
    const Samples before = randomSamples(std::size_t(split) * width, 12, 11);
    // The rows run on without padding, so the lossy codes follow in the same bit string.
    MsbWriter w;
    {
        const auto codes = canonicalCodes(kNikonCounts[0], kNikonSymbols[0]);
        // Start values of the first two columns, one pair for even rows and one for odd rows. They
        // have to match the 2048s handed to the codec in `passed`.
        int pair[2][2] = {{2048, 2048}, {2048, 2048}};
        for (unsigned r = 0; r < split; ++r)
            for (int x = 0; x < width; ++x) {
                const int sample = before[r * width + unsigned(x)];
                // The first two columns continue from the row two above, which has the same
                // parity; the later ones continue from the sample two columns to the left in their
                // own row.
                const int predictor = x < 2 ? pair[r % 2][x] : before[r * width + unsigned(x) - 2];
                EXPECT_TRUE(putDifference(w, codes, sample - predictor));
                if (x < 2)
                    pair[r % 2][x] = sample;
            }
        // The codec is only told tree 0 and the split row. Coding the rest with table 1 checks
        // that it moves on to the next tree by itself.
        const auto after = canonicalCodes(kNikonCounts[1], kNikonSymbols[1]);
        for (const auto& l : lossy) {
            w.put(after[l.symbol].bits, after[l.symbol].length);
            w.put(l.v, int(l.symbol & 15) - int(l.symbol >> 4));
        }
        w.pad(0);
    }
    // The largest running value that can arise is 4095 + 508 + 63 + 16 = 4682. A curve of 4096
    // entries would clamp it to the last entry and hide the sum.
    std::vector<unsigned short> curve(8192); // room for the lossy steps above 4095
    for (std::size_t k = 0; k < curve.size(); ++k)
        curve[k] = static_cast<unsigned short>(k);
    unsigned short passed[4] = {2048, 2048, 2048, 2048};
    MemoryStream m(w.out);
    install<NikonHuffmanCodec>(m, 0u, split, passed, curve);
    EXPECT_EQ(decodeRows(m, int(split), width), before);
    // Row 2 continues the first pair (columns 0, 1) of row 0 and then its own columns.
    Samples row(width);
    ASSERT_EQ(m.stream.ReadDecoded(row.data(), unsigned(width)), width);
    // Row 2 is even, so it starts from the first two samples of row 0, not from row 1. After that
    // the differences alternate between the two sums: 508, 63 and 16 go to `c0`, −508, −63 and
    // 1008 to `c1`.
    const int c0 = before[0] + 508, c1 = before[1] - 508;
    EXPECT_EQ(row, (Samples{static_cast<unsigned short>(c0), static_cast<unsigned short>(c1),
                            static_cast<unsigned short>(c0 + 63), static_cast<unsigned short>(c1 - 63),
                            static_cast<unsigned short>(c0 + 63 + 16), static_cast<unsigned short>(c1 - 63 + 1008)}));
}

// Tree 5 has no successor in the table: at the split it keeps coding with itself.
TEST(NikonHuffmanCodec, Tree5KeepsItsTreeAtASplit)
{
    const int width = 8, rows = 4;
    const Samples samples = randomSamples(std::size_t(rows * width), 14, 3);
    const int vpred[4] = {0, 0, 0, 0};
    // All four rows are coded with tree 5, while the codec below is given a split at row 2. Rows 2
    // and 3 match only if the tree stays the same there.
    MemoryStream m(nikonStream(samples, width, {5, 5, 5, 5}, vpred));
    std::vector<unsigned short> curve(16384);
    for (std::size_t k = 0; k < curve.size(); ++k)
        curve[k] = static_cast<unsigned short>(k);
    unsigned short passed[4] = {0, 0, 0, 0};
    install<NikonHuffmanCodec>(m, 5u, 2u, passed, curve);
    EXPECT_EQ(decodeRows(m, rows, width), samples);
}

// Rows that run out of data return what they stored; the next row still counts as the next.
TEST(NikonHuffmanCodec, ShortDataGivesAShortCount)
{
    const int width = 16;
    const Samples samples = randomSamples(width, 12, 9);
    const int vpred[4] = {0, 0, 0, 0};
    const QByteArray full = nikonStream(samples, width, {2}, vpred);
    MemoryStream m(full.left(full.size() / 2));
    // Only the counts are checked in this test, so the curve holds one constant value. How many
    // samples fit into half the bytes depends on their code lengths, which is why the first count
    // is bounded and not fixed.
    std::vector<unsigned short> curve(4096, 7);
    unsigned short passed[4] = {0, 0, 0, 0};
    install<NikonHuffmanCodec>(m, 2u, 0u, passed, curve);
    Samples row(width);
    const int got = m.stream.ReadDecoded(row.data(), width);
    EXPECT_GT(got, 0);
    EXPECT_LT(got, width);
    EXPECT_EQ(m.stream.ReadDecoded(row.data(), width), 0);
}

// Three-byte groups, high nibble first, with a junk byte at every stream position 15 mod 16.
QByteArray nikon12Stream(const Samples& samples)
{
    // Samples 0xABC and 0xDEF pack to AB CD EF. The samples are taken in pairs, so the last one of
    // an odd count would be dropped.
    QByteArray packed;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        packed.append(static_cast<char>(samples[i] >> 4));
        packed.append(static_cast<char>(((samples[i] & 15) << 4) | (samples[i + 1] >> 8)));
        packed.append(static_cast<char>(samples[i + 1] & 0xFF));
    }
    QByteArray out;
    for (char c : packed) {
        // The junk byte goes in just before the data byte that would land on such a position. None
        // follows the last data byte: 40 samples are 60 data bytes and give 63 stream bytes, with
        // junk at 15, 31 and 47.
        if (out.size() % 16 == 15)
            out.append('\xEE');
        out.append(c);
    }
    return out;
}

TEST(Nikon12Bit, SkipsEverySixteenthByteAcrossRequests)
{
    const Samples samples = randomSamples(40, 12, 4);
    const QByteArray data = nikon12Stream(samples);
    // 30 data bytes take 32 stream bytes (15 and 31 skipped) and give 20 samples.
    ASSERT_EQ(data.at(15), '\xEE');
    ASSERT_EQ(data.at(31), '\xEE');
    // Each list adds up to 40. Requests of 1 or 3 samples end in the middle of a three-byte group,
    // so the codec has to keep the second sample for the next call. A break after 20 samples falls
    // right before the junk byte at position 31.
    const std::vector<std::vector<int>> splits = {{40}, {20, 20}, {3, 7, 10, 20}, {1, 1, 37, 1}};
    for (const auto& split : splits) {
        MemoryStream m(data);
        install<Nikon12Bit>(m);
        Samples out(40);
        std::size_t at = 0;
        for (int n : split) {
            EXPECT_EQ(m.stream.ReadDecoded(out.data() + at, unsigned(n)), n);
            at += std::size_t(n);
        }
        EXPECT_EQ(out, samples) << "requests of " << split.size();
    }
    // With the data cut at 32 bytes, a request for all 40 samples must report just the 20 that the
    // 30 data bytes hold.
    MemoryStream m(data.left(32));
    install<Nikon12Bit>(m);
    Samples out(40);
    EXPECT_EQ(m.stream.ReadDecoded(out.data(), 40), 20);
    EXPECT_EQ(Samples(out.begin(), out.begin() + 20), Samples(samples.begin(), samples.begin() + 20));
}

// ----------------------------------------------------------------------------------- Olympus

TEST(OlympusHuffmanCodec, ReturnsTheSamples)
{
    for (int bits : {12, 14, 16}) {
        SCOPED_TRACE(bits);
        const int width = 12, rows = 5;
        // Smooth rows (small residuals) and random ones (large residuals, the escape).
        Samples samples = randomSamples(std::size_t(width * rows), bits, unsigned(bits));
        // Rows 0 and 1 are overwritten with values from 1000 to 1006; the other three rows stay
        // random.
        for (int i = 0; i < width * 2; ++i)
            samples[std::size_t(i)] = static_cast<unsigned short>(1000 + (i % 7));
        int escapes = 0;
        bool representable = true;
        MemoryStream m(olympusStream(samples, width, rows, &escapes, &representable));
        // These two checks are about the test data, not the codec: without an escape in the
        // stream, that branch of the decoder would go untested.
        EXPECT_GT(escapes, 0);
        EXPECT_TRUE(representable);
        install<OlympusHuffmanCodec>(m, unsigned(width));
        EXPECT_EQ(decodeRows(m, rows, width), samples);
    }
}

// The row history holds `width` samples: a longer request ends there.
TEST(OlympusHuffmanCodec, CutsRequestsAtTheWidth)
{
    const int width = 6, rows = 3;
    const Samples samples = randomSamples(std::size_t(width * rows), 12, 8);
    int escapes = 0;
    MemoryStream m(olympusStream(samples, width, rows, &escapes));
    install<OlympusHuffmanCodec>(m, unsigned(width));
    // Each request has room for four rows, more than the three in the stream. It must stop after 6
    // samples without using up any of the next row, or the following comparison fails.
    Samples out(std::size_t(width) * 4);
    for (int r = 0; r < rows; ++r) {
        ASSERT_EQ(m.stream.ReadDecoded(out.data(), unsigned(out.size())), width);
        EXPECT_EQ(Samples(out.begin(), out.begin() + width),
                  Samples(samples.begin() + r * width, samples.begin() + (r + 1) * width));
    }
}

// ------------------------------------------------------------------------------------ Pentax

TEST(PentaxHuffmanCodec, ReturnsTheSamples)
{
    // Entry i counts the codes of i + 1 bits: lengths 3 and 4 get 2 bits, lengths 2, 5 and 1 get 3
    // bits, and so on down to two codes of 15 bits. The code space is filled exactly: 2/4 + 3/8 +
    // 1/16 + … + 1/2^14 + 2/2^15 = 1.
    std::vector<unsigned char> counts = {0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0};
    std::vector<unsigned char> symbols = {3, 4, 2, 5, 1, 6, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    const auto codes = canonicalCodes(counts.data(), symbols.data());
    for (int bits : {12, 14, 16}) {
        SCOPED_TRACE(bits);
        const int width = 9, rows = 4;
        const Samples samples = randomSamples(std::size_t(width * rows), bits, unsigned(bits) + 40);
        MsbWriter w;
        // Both row parities start at 0, and the codec is given no start values, so it has to begin
        // there too.
        int pair[2][2] = {};
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < width; ++x) {
                const int sample = samples[std::size_t(r * width + x)];
                const int predictor = x < 2 ? pair[r % 2][x] : samples[std::size_t(r * width + x - 2)];
                // Differences are taken modulo 65536, so 16-bit samples need no 17-bit difference:
                // a step from 0 to 65535 is coded as −1, and the decoder's 16-bit result comes out
                // the same.
                const int d = wrap16(sample - predictor);
                if (d == -32768) { // length 16: the top bit clear marks it negative
                    // A negative difference is stored as d + 2^length − 1, here −32768 + 65535 =
                    // 0x7FFF. Unlike category 16 of the Leaf streams below, the code is followed
                    // by its 16 bits.
                    w.put(codes[16].bits, codes[16].length);
                    w.put(0x7FFF, 16);
                } else {
                    EXPECT_TRUE(putDifference(w, codes, d));
                }
                if (x < 2)
                    pair[r % 2][x] = sample;
            }
        w.pad(0);
        MemoryStream m(w.out);
        install<PentaxHuffmanCodec>(m, counts, symbols);
        EXPECT_EQ(decodeRows(m, rows, width), samples);
    }
}

// A table that builds no tree decodes nothing, whatever the data.
TEST(PentaxHuffmanCodec, RefusesAnImpossibleTable)
{
    // This asks for three codes of one bit, where only two exist.
    std::vector<unsigned char> counts = {3};
    std::vector<unsigned char> symbols = {1, 2, 3};
    MemoryStream m(QByteArray(64, '\x55'));
    install<PentaxHuffmanCodec>(m, counts, symbols);
    Samples row(8);
    EXPECT_EQ(m.stream.ReadDecoded(row.data(), 8), 0);
}

// -------------------------------------------------------------------------------------- Leaf

struct LeafJpeg
{
    int bits = 12;       // of the samples
    // Only raises the precision written in the frame: 14-bit samples with a transform of 2
    // announce 16 bits. The samples are not shifted, and the tests expect them back unscaled.
    int pointTransform = 0;
    // A unit is `unit()` samples, so a row holds `width * unit()` of them.
    int width = 5;       // units per row
    int height = 4;
    int components = 1;
    int sampling = 0x11; // H << 4 | V of the first component
    int predictor = 1;
    // Counted in units. At −1 the encoder still restarts at every row; 0 writes a DRI segment and
    // restarts nowhere.
    int restartInterval = -1; // -1: no DRI segment
    int tables = 2;
    // Damage switches.
    bool writeSoi = true;
    bool writeFrame = true;
    // Replaces only the length field; the table bytes that follow stay complete.
    int dhtLength = -1; // -1: the right one

    // Luma samples in a unit beyond the first: 0x11 gives 0, 0x21 gives 1 and 0x22 gives 3. With
    // three components the units are then 3, 4 and 6 samples long.
    int extraLuma() const { return ((sampling >> 4) * (sampling & 15) - 1) & 3; }
    int unit() const { return components + extraLuma(); }

    QByteArray encode(const Samples& samples) const;
};

// Being declared in this namespace, it hides the function of the same name that the
// using-directive brings in from the JPEG writer header, so the calls below are not ambiguous. The
// high byte goes first, as JPEG requires.
void putWord(QByteArray& out, int w)
{
    out.append(static_cast<char>((w >> 8) & 0xFF));
    out.append(static_cast<char>(w & 0xFF));
}

QByteArray LeafJpeg::encode(const Samples& samples) const
{
    const int n = unit(), e = extraLuma();
    const int precision = bits + pointTransform;
    QByteArray out;
    if (writeSoi)
        putWord(out, 0xFFD8);
    if (writeFrame) {
        putWord(out, 0xFFC3);
        putWord(out, 8 + 3 * components);
        out.append(char(precision));
        putWord(out, height);
        putWord(out, width);
        out.append(char(components));
        for (int c = 0; c < components; ++c) {
            out.append(char(c + 1));
            // Only the first component carries the sampling factors; the chroma stays at 1 × 1.
            out.append(char(c == 0 ? sampling : 0x11));
            out.append('\0');
        }
    }
    std::vector<Nurvo::Test::HuffmanTable> jpegTables;
    for (int t = 0; t < tables; ++t)
        jpegTables.push_back(Nurvo::Test::categoryTable(t % 2 == 1));
    for (int t = 0; t < tables; ++t) {
        putWord(out, 0xFFC4);
        // Two length bytes, the table number and 16 counts make 19; the 17 symbols bring it to 36.
        putWord(out, dhtLength >= 0 ? dhtLength : 19 + int(jpegTables[t].symbols.size()));
        out.append(char(t));
        for (unsigned char count : jpegTables[t].counts)
            out.append(char(count));
        for (unsigned char s : jpegTables[t].symbols)
            out.append(char(s));
    }
    if (restartInterval >= 0) {
        putWord(out, 0xFFDD);
        putWord(out, 4);
        putWord(out, restartInterval);
    }
    putWord(out, 0xFFDA);
    putWord(out, 6 + 2 * components);
    out.append(char(components));
    for (int c = 0; c < components; ++c) {
        out.append(char(c + 1));
        // The later components name table 1 even when only one table is written. In that case the
        // data below is coded with table 0, so the case passes only if the reader lets the last
        // table stand in.
        out.append(char(c == 0 ? 0x00 : 0x11));
    }
    out.append(char(predictor));
    out.append('\0');
    out.append(char(pointTransform));

    // Luma positions (0 to e) use the first table when there is extra luma; otherwise position c
    // uses table c, the last table standing in for missing ones.
    std::vector<std::array<Code, 256>> codes;
    for (const auto& t : jpegTables)
        codes.push_back(canonicalCodes(t.counts.data(), t.symbols.data()));
    // For 2x1 sampling e is 1: positions 0 and 1 use table 0, the chroma at 2 and 3 table 1. Three
    // plain components with two tables use 0, 1 and 1.
    const auto tableOf = [&](int c) { return e > 0 ? (c <= e ? 0 : std::min(1, tables - 1)) : std::min(c, tables - 1); };

    const int interval = restartInterval < 0 ? 1 : restartInterval;
    MsbWriter w;
    // Inside the coded data a 0xFF byte must be followed by a zero, or a reader would take it for
    // a marker.
    w.stuff = true;
    // Damaged layouts may have more than the six samples per unit a reader accepts.
    std::vector<int> rowStart(std::size_t(n), 0);
    int markers = 0;
    const std::size_t rowLength = std::size_t(n) * std::size_t(width);
    for (int r = 0; r < height; ++r) {
        // Restarts fall only at the start of a row. With 5 units per row, an interval of 10
        // restarts at rows 0 and 2, and an interval of 5 or 1 at every row.
        const bool restart = interval ? (r * width) % interval == 0 : r == 0;
        if (restart) {
            // A restart puts the predictors back to half the sample range, 2048 for 12 bits,
            // without counting the point transform.
            for (int& s : rowStart)
                s = 1 << (bits - 1);
            if (r > 0) {
                // The marker must begin on a byte boundary, so the open byte is filled with ones
                // first. Its two bytes then go straight into the output, past the bit writer, so
                // that no zero is stuffed after the 0xFF. The marker numbers run from 0xD0 to 0xD7
                // and start over.
                w.pad(1);
                w.out.append('\xFF');
                w.out.append(char(0xD0 + (markers++ & 7)));
            }
        }
        const unsigned short* current = samples.data() + std::size_t(r) * rowLength;
        const unsigned short* previous = current - rowLength;
        // The 0 is never used as a prediction: the first sample of a row takes another branch and
        // sets this variable before the next luma reads it.
        int lastLuma = 0;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < n; ++c) {
                const std::size_t index = std::size_t(x * n + c);
                bool fromRowStart = false;
                int p;
                // With extra luma, the luma samples form one chain through the row, each predicted
                // from the one before it, across unit borders too. Other positions take the same
                // position of the previous unit, and those of the first unit take `rowStart`.
                if (e > 0 && c <= e && !(x == 0 && c == 0))
                    p = lastLuma;
                else if (x > 0)
                    p = current[index - std::size_t(n)];
                else {
                    p = rowStart[std::size_t(c)];
                    fromRowStart = true;
                }
                // The first row and the first unit of each row keep the prediction chosen above,
                // whatever the predictor number. The test depends on `r` and not on `restart`, so
                // the row above is used even in a row that begins with a restart.
                if (x > 0 && r > 0) {
                    const int rb = previous[index], rc = previous[index - std::size_t(n)];
                    switch (predictor) {
                    case 1: break;
                    case 2: p = rb; break;
                    case 3: p = rc; break;
                    case 4: p = p + rb - rc; break;
                    case 5: p = p + ((rb - rc) >> 1); break;
                    case 6: p = rb + ((p - rc) >> 1); break;
                    case 7: p = (p + rb) >> 1; break;
                    default: p = 0; break;
                    }
                }
                const int d = wrap16(current[index] - p);
                // Adding the difference moves the start value to this row's first sample, ready
                // for the next row if no restart comes between. The sum may differ from the sample
                // by a multiple of 65536, which `wrap16` removes again when the next difference is
                // taken.
                if (fromRowStart)
                    rowStart[std::size_t(c)] += d;
                const auto& code = codes[std::size_t(tableOf(c))];
                // In the JPEG lossless code, category 16 stands for this one value and has no
                // extra bits after it.
                if (d == -32768)
                    w.put(code[16].bits, code[16].length);
                else
                    EXPECT_TRUE(putDifference(w, code, d));
                if (c <= e)
                    lastLuma = current[index];
            }
    }
    w.pad(1);
    out.append(w.out);
    putWord(out, 0xFFD9);
    return out;
}

struct LeafCase
{
    // Printed with a failure. The cases are initialised by position, so the order of the fields
    // here must match the order of the values in the table.
    const char* name;
    int bits, pointTransform, components, sampling, predictor, restartInterval, tables;
};

TEST(LeafJpegCodec, ReturnsTheSamples)
{
    const LeafCase cases[] = {
        {"12-bit, every row restarts", 12, 0, 1, 0x11, 1, -1, 1},
        {"14-bit, point transform", 14, 2, 1, 0x11, 1, -1, 1},
        {"16-bit, two components", 16, 0, 2, 0x11, 1, -1, 2},
        {"restart every two rows, predictor 4", 14, 0, 1, 0x11, 4, 10, 1},
        {"interval 0: one interval", 12, 0, 1, 0x11, 6, 0, 1},
        {"YCbCr 2x1", 12, 0, 3, 0x21, 1, -1, 2},
        {"YCbCr 2x2, predictor 7", 12, 0, 3, 0x22, 7, 5, 2},
        {"predictor 2", 14, 0, 1, 0x11, 2, 5, 1},
        {"predictor 3", 14, 0, 1, 0x11, 3, 5, 1},
        {"predictor 5", 12, 0, 1, 0x11, 5, 5, 1},
        {"predictor 6", 16, 0, 1, 0x11, 6, 5, 1},
        {"three components, one table", 12, 0, 3, 0x11, 1, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeafJpeg jpeg;
        jpeg.bits = c.bits;
        jpeg.pointTransform = c.pointTransform;
        jpeg.components = c.components;
        jpeg.sampling = c.sampling;
        jpeg.predictor = c.predictor;
        jpeg.restartInterval = c.restartInterval;
        jpeg.tables = c.tables;
        // For 2x2 sampling this is 6 × 5 = 30 samples, which the codec returns as they are coded,
        // extra luma included.
        const int rowLength = jpeg.unit() * jpeg.width;
        const Samples samples = randomSamples(std::size_t(rowLength * jpeg.height), c.bits, unsigned(c.bits * 31 + c.predictor));
        MemoryStream m(jpeg.encode(samples));
        install<LeafJpegCodec>(m);
        EXPECT_EQ(decodeRows(m, jpeg.height, rowLength), samples);
    }
}

// Damaged headers decode nothing; no request reads outside the codec's tables or rows.
TEST(LeafJpegCodec, DamagedHeadersDecodeNothing)
{
    struct Damage
    {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer. Each one
        // changes a fresh `LeafJpeg` with default settings.
        void (*apply)(LeafJpeg&);
    };
    const Damage damages[] = {
        {"no SOI", [](LeafJpeg& j) { j.writeSoi = false; }},
        {"no frame", [](LeafJpeg& j) { j.writeFrame = false; }},
        {"table segment too short", [](LeafJpeg& j) { j.dhtLength = 19; }},
        {"table segment too long", [](LeafJpeg& j) { j.dhtLength = 84; }},
        {"more than six samples per unit", [](LeafJpeg& j) { j.components = 7; }},
        {"four components with extra luma", [](LeafJpeg& j) { j.components = 4, j.sampling = 0x22; }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        LeafJpeg jpeg;
        d.apply(jpeg);
        // The sizes are taken after the damage is applied, so the encoder has enough samples even
        // for units of seven: 7 components without extra luma, or 4 components with 3 extra.
        const Samples samples = randomSamples(std::size_t(jpeg.unit() * jpeg.width * jpeg.height), 12, 1);
        MemoryStream m(jpeg.encode(samples));
        install<LeafJpegCodec>(m);
        Samples row(std::size_t(jpeg.unit() * jpeg.width));
        EXPECT_EQ(m.stream.ReadDecoded(row.data(), unsigned(row.size())), 0);
    }
}

// A missing restart marker ends the row search at the end of the data.
TEST(LeafJpegCodec, MissingRestartMarkerIsAReadError)
{
    LeafJpeg jpeg;
    const Samples samples = randomSamples(std::size_t(jpeg.width * jpeg.height), 12, 2);
    QByteArray data = jpeg.encode(samples);
    // By default every row restarts, so the first 0xFF 0xD0 is the marker after row 0. Stuffing
    // keeps this pair out of the coded data. Cutting right there leaves row 0 complete and removes
    // everything after it.
    const int marker = data.indexOf(QByteArray("\xFF\xD0", 2));
    ASSERT_GT(marker, 0);
    data.truncate(marker);
    MemoryStream m(data);
    install<LeafJpegCodec>(m);
    Samples row(std::size_t(jpeg.width) * 3); // a longer request gets one row
    EXPECT_EQ(m.stream.ReadDecoded(row.data(), unsigned(row.size())), jpeg.width);
    EXPECT_EQ(Samples(row.begin(), row.begin() + jpeg.width), Samples(samples.begin(), samples.begin() + jpeg.width));
    EXPECT_EQ(m.stream.ReadDecoded(row.data(), unsigned(jpeg.width)), 0);
}

// -------------------------------------------------------------------------------------- Sony

// One column: even positions, then for an even count the odd ones, one running sum throughout.
void sonyColumn(MsbWriter& w, const Samples& column, int& sum)
{
    static const unsigned char counts[16] = {0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0};
    static const unsigned char symbols[18] = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    static const auto codes = canonicalCodes(counts, symbols);
    // A column of 8 is coded in the order 0, 2, 4, 6, 1, 3, 5, 7; one of 7 codes only 0, 2, 4, 6.
    const int count = int(column.size());
    std::vector<int> order;
    for (int i = 0; i < count; i += 2)
        order.push_back(i);
    if (count % 2 == 0)
        for (int i = 1; i < count; i += 2)
            order.push_back(i);
    for (int i : order) {
        const int d = wrap16(column[std::size_t(i)] - sum);
        const int length = d == -32768 ? 16 : lengthOf(d);
        const Code code = codes[std::size_t(length)];
        // Only the code is inverted, within its own length: 00 becomes 11. The difference bits
        // after it are written as they are.
        w.put(~code.bits & ((1u << code.length) - 1), code.length); // the stream's bits are inverted
        w.put(d == -32768 ? 0x7FFF : bitsOf(d, length), length);
        // `sum` belongs to the caller and is not reset between columns. Adding the wrapped
        // difference keeps it equal to the last sample modulo 65536, which is all that the next
        // difference needs.
        sum += d;
    }
}

TEST(SonyHuffmanCodec, ReturnsColumnsWithTheSumCarriedOver)
{
    for (int bits : {12, 14, 16}) {
        for (int height : {8, 7}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, height " << height);
            const int columns = 4;
            const Samples samples = randomSamples(std::size_t(columns * height), bits, unsigned(bits + height));
            MsbWriter w;
            int sum = 0;
            for (int c = 0; c < columns; ++c) {
                Samples column(samples.begin() + c * height, samples.begin() + (c + 1) * height);
                sonyColumn(w, column, sum);
            }
            w.pad(0);
            MemoryStream m(w.out);
            install<SonyHuffmanCodec>(m);
            // `decodeRows` counts in rows, but here each request is one column of `height`
            // samples. The count is the full height even for 7, where the three odd positions are
            // not coded.
            Samples out = decodeRows(m, columns, height);
            // With an odd height the odd positions are not coded and stay as they were.
            for (int c = 0; c < columns && height % 2; ++c)
                for (int i = 1; i < height; i += 2)
                    out[std::size_t(c * height + i)] = samples[std::size_t(c * height + i)];
            EXPECT_EQ(out, samples);
        }
    }
}

// Codes as the stream holds them: 11 gives length 1, fifteen zeros length 17 (read in full).
TEST(SonyHuffmanCodec, ReadsTheLongestCodes)
{
    MsbWriter w;
    w.put(0b11, 2), w.put(1, 1);    // +1
    w.put(0b011, 3);                // length 0
    // 0x7FFF has its top bit clear, so it stands for 32767 − 65535 = −32768.
    w.put(1, 15), w.put(0x7FFF, 16); // fourteen zeros and a one: length 16, −32768
    w.put(0, 15), w.put(0x1FFFF, 17); // fifteen zeros: length 17, +131071
    w.pad(0);
    MemoryStream m(w.out);
    install<SonyHuffmanCodec>(m);
    Samples column(8, 0xAAAA);
    // The even positions come first in a column of 8, so the four values land at 0, 2, 4 and 6.
    // The fill value at position 1 shows that the odd ones were not reached.
    EXPECT_EQ(m.stream.ReadDecoded(column.data(), 8), 4); // the data ends after four samples
    EXPECT_EQ(column[0], 1);
    EXPECT_EQ(column[2], 1);
    EXPECT_EQ(column[4], static_cast<unsigned short>(1 - 32768));
    // 1 − 32768 + 131071 = 98304, which wraps to 32768 in 16 bits.
    EXPECT_EQ(column[6], static_cast<unsigned short>(1 - 32768 + 131071));
    EXPECT_EQ(column[1], 0xAAAA);
    // A request of 0 samples stores and reads nothing.
    MemoryStream empty(w.out);
    install<SonyHuffmanCodec>(empty);
    EXPECT_EQ(empty.stream.ReadDecoded(column.data(), 0), 0);
    // Getting the first value of the stream here proves that the empty request before it consumed
    // no bits.
    EXPECT_EQ(empty.stream.ReadDecoded(column.data(), 1), 1);
    EXPECT_EQ(column[0], 1);
}

// Least significant bit first, fields assembled from their low bit up.
struct LsbWriter
{
    QByteArray out;
    int count = 0;
    void put(unsigned value, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (count % 8 == 0)
                out.append('\0');
            // A zero byte is appended whenever `count` reaches a byte boundary, so `out.back()`
            // exists here. The new bit goes above the earlier ones: `put(3, 2)` followed by
            // `put(1, 1)` leaves 0x07. The cast to `quint8` avoids sign extension where `char` is
            // signed.
            out[out.size() - 1] = char(quint8(out.back()) | (((value >> i) & 1) << (count % 8)));
            ++count;
        }
    }
};

struct SonyBlock
{
    // `imax` and `imin` are the positions, 0 to 15, at which `max` and `min` themselves stand.
    // When they differ, a block takes 30 + 14 × 7 = 128 bits, or 16 bytes.
    unsigned max, min, imax, imin;
    std::array<unsigned, 16> offsets; // 7 bits, at positions other than imax and imin
};

void putBlock(LsbWriter& w, const SonyBlock& b)
{
    w.put(b.max, 11), w.put(b.min, 11), w.put(b.imax, 4), w.put(b.imin, 4);
    for (unsigned m = 0; m < 16; ++m)
        if (m != b.imax && m != b.imin)
            w.put(b.offsets[m], 7);
}

TEST(Sony8Bit, DecodesBlocksThroughTheIdentityCurve)
{
    struct Case
    {
        const char* name;
        SonyBlock block;
        std::array<unsigned, 16> expected;
    };
    // An offset is shifted left before `min` is added. With ones, a range of 400 gives 300 + (1 <<
    // 2) = 304 and a range of 800 gives 100 + (1 << 3) = 108.
    std::array<unsigned, 16> ones;
    ones.fill(1);
    std::array<unsigned, 16> maxed;
    maxed.fill(127);
    const Case cases[] = {
        // max − min 1024 shifts by 4: an offset of 127 adds 2032.
        {"shift 4", {1024, 0, 0, 1, maxed}, {1024, 0, 2032, 2032, 2032, 2032, 2032, 2032, 2032, 2032, 2032, 2032, 2032, 2032, 2032, 2032}},
        // Past 2047 the index stops at 4095.
        {"index clamped", {1524, 500, 0, 1, maxed}, {1524, 500, 2047, 2047, 2047, 2047, 2047, 2047, 2047, 2047, 2047, 2047, 2047, 2047, 2047, 2047}},
        {"shift 0", {127, 0, 15, 14, ones}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 127}},
        {"shift 2", {700, 300, 3, 4, ones}, {304, 304, 304, 700, 300, 304, 304, 304, 304, 304, 304, 304, 304, 304, 304, 304}},
        {"imax equal to imin takes max", {900, 100, 5, 5, ones}, {108, 108, 108, 108, 108, 900, 108, 108, 108, 108, 108, 108, 108, 108, 108, 108}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Blocks start at columns 0, 1, 32, 33 of a 64-sample row.
        LsbWriter w;
        for (int b = 0; b < 4; ++b)
            putBlock(w, c.block);
        MemoryStream m(w.out);
        std::vector<unsigned int> none;
        install<Sony8Bit>(m, none);
        Samples row(64, 0xFFFF);
        ASSERT_EQ(m.stream.ReadDecoded(row.data(), 64), 64);
        // A block fills 16 columns of one parity: the first two blocks interleave over columns 0
        // to 31 and the next two over 32 to 63. The 0xFFFF fill makes a column that was not
        // written stand out.
        for (unsigned start : {0u, 1u, 32u, 33u})
            for (unsigned k = 0; k < 16; ++k)
                ASSERT_EQ(row[start + 2 * k], c.expected[k]) << "block " << start << " position " << k;
    }
}

TEST(Sony8Bit, ShortRowsAndShortData)
{
    std::vector<unsigned int> none;
    MemoryStream m(QByteArray(40, '\x5A'));
    install<Sony8Bit>(m, none);
    Samples row(64, 7);
    EXPECT_EQ(m.stream.ReadDecoded(row.data(), 30), 30); // no block fits: nothing stored or read
    EXPECT_EQ(row, Samples(64, 7));
    // Two blocks use 32 of the 40 bytes and give 32 samples; the 8 bytes left over are too few for
    // a third.
    EXPECT_EQ(m.stream.ReadDecoded(row.data(), 64), 32); // 40 bytes hold two whole blocks
}

// A curve of rising points: each stretch adds 2^i per step, and look-ups past its end take the
// last entry.
TEST(Sony8Bit, LooksUpThroughItsCurve)
{
    std::vector<unsigned int> points = {0, 10, 20, 30, 40, 50};
    // Curve: 0..10 step 1, ..20 step 2, ..30 step 4, ..40 step 8, ..50 step 16 → 51 entries,
    // the last 10 + 20 + 40 + 80 + 160 = 310.
    LsbWriter w;
    std::array<unsigned, 16> offsets{};
    offsets[2] = 3; // index 2 × 3 = 6 → 6, halved 3
    offsets[3] = 7; // index 14 → 10 + 4 × 2 = 18, halved 9
    offsets[4] = 100; // index 200, past the curve → 310, halved 155
    putBlock(w, {100, 0, 0, 1, offsets}); // max 100 (no shift): index 200 → 310 → 155
    MemoryStream m(w.out);
    install<Sony8Bit>(m, points);
    Samples row(32);
    // The block fills only the even columns 0 to 30. The count is therefore the number of samples
    // stored, not the width of row covered.
    ASSERT_EQ(m.stream.ReadDecoded(row.data(), 32), 16); // one block, then the data ends
    // Position k of the block lands in column 2k. Column 0 is `max`, column 2 is `min`, and
    // columns 4, 6 and 8 hold offsets 2, 3 and 4.
    EXPECT_EQ(row[0], 155);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[4], 3);
    EXPECT_EQ(row[6], 9);
    EXPECT_EQ(row[8], 155);
}

}  // namespace MakerRawCodecsTestFile
} // namespace
