#include "fileformat/codecs/CanonCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/TestDevices.h"
#include "fileformat/codecs/LosslessJpegWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::bytes;
using Nurvo::Test::MemoryStream;

namespace {
namespace CanonCodecsTestFile {

constexpr unsigned short II = 0x4949;
constexpr unsigned short MM = 0x4D4D;
constexpr unsigned short kUntouched = 0xBEEF;

std::vector<unsigned short> randomSamples(std::size_t n, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned short> s(n);
    for (auto& v : s)
        v = static_cast<unsigned short>(rng() & ((1u << bits) - 1));
    return s;
}

// Requests `total` samples in pieces of the sizes of `plan`, in turn, as a reader of slices
// would; every piece must come whole.
std::vector<unsigned short> decodeInPieces(BaseReadWrite& stream, std::size_t total, const std::vector<int>& plan)
{
    std::vector<unsigned short> out;
    for (std::size_t k = 0; out.size() < total; ++k) {
        const int n = int(std::min<std::size_t>(std::size_t(plan[k % plan.size()]), total - out.size()));
        std::vector<unsigned short> piece(static_cast<std::size_t>(n));
        const int got = stream.ReadDecoded(piece.data(), unsigned(n));
        EXPECT_EQ(got, n) << "piece " << k;
        if (got != n)
            break;
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

// One request into a row with guard samples behind it; the guard must stay as it was.
int guardedRequest(BaseCodec& codec, int count, std::vector<unsigned short>& row)
{
    row.assign(std::size_t(count) + 16, kUntouched);
    const int got = codec.DecodeRow(row.data(), count);
    EXPECT_TRUE(std::all_of(row.begin() + count, row.end(), [](unsigned short s) { return s == kUntouched; }))
        << "a write past the request";
    return got;
}

// ---- CR2 lossless JPEG ---------------------------------------------------------------------

// What the CR2 reader takes from a lossless JPEG file: the DHT payloads joined, and the
// entropy-coded data behind the scan header.
struct Cr2Parts
{
    std::vector<unsigned char> dht;
    QByteArray data;
};

Cr2Parts splitJpeg(const QByteArray& jpeg)
{
    Cr2Parts parts;
    const auto byte = [&](int at) { return int(static_cast<unsigned char>(jpeg[at])); };
    for (int at = 2; at + 4 <= jpeg.size();) {
        const int marker = byte(at) << 8 | byte(at + 1);
        const int length = byte(at + 2) << 8 | byte(at + 3);
        if (marker == 0xFFC4)
            parts.dht.insert(parts.dht.end(), jpeg.begin() + at + 4, jpeg.begin() + at + 2 + length);
        at += 2 + length;
        if (marker == 0xFFDA) {
            parts.data = jpeg.mid(at);
            break;
        }
    }
    return parts;
}

enum class Cr2Layout { TwoComponents, FourComponents, YCbCr422 };

struct Cr2Frame
{
    Cr2Parts parts;
    std::vector<unsigned short> samples; // as the codec hands them out: MCU after MCU
    unsigned columns = 0;
    unsigned samplesPerMcu = 0;
    unsigned extraLuma = 0;
    int initialPredictor = 0;
};

// The frame written by the lossless JPEG writer: the ordinary layouts are predictor 1 with
// category 16 carrying its bits; 4:2:2 is the writer's 2x1 YCbCr layout, whose MCU Y0 Y1 Cb Cr
// the codec returns as it stands.
Cr2Frame cr2Frame(Cr2Layout layout, int bits, int precision, int pointTransform, int mcus, int rows, unsigned seed)
{
    Nurvo::Test::LosslessJpeg jpeg;
    jpeg.precision = precision;
    jpeg.pointTransform = pointTransform;
    jpeg.height = rows;
    jpeg.predictor = 1;
    jpeg.version10 = true;
    Cr2Frame frame;
    frame.columns = unsigned(mcus);
    if (layout == Cr2Layout::YCbCr422) {
        frame.samplesPerMcu = 4;
        frame.extraLuma = 1;
        jpeg.layout = Nurvo::Test::LosslessJpeg::YCbCr2x1;
        jpeg.width = 2 * mcus;
        jpeg.tableOf = {0, 1, 1};
        frame.samples = randomSamples(std::size_t(mcus) * 4 * std::size_t(rows), bits, seed);
        for (std::size_t m = 0; m < frame.samples.size(); m += 4) {
            const unsigned short* mcu = &frame.samples[m];
            for (int k = 0; k < 2; ++k)
                jpeg.samples.insert(jpeg.samples.end(), {mcu[k], mcu[2], mcu[3]});
        }
    } else {
        const int nf = layout == Cr2Layout::TwoComponents ? 2 : 4;
        frame.samplesPerMcu = unsigned(nf);
        jpeg.components = nf;
        jpeg.width = mcus;
        jpeg.tableOf = {0, 1, 1, 1};
        frame.samples = randomSamples(std::size_t(mcus) * std::size_t(nf) * std::size_t(rows), bits, seed);
        jpeg.samples = frame.samples;
    }
    frame.initialPredictor = 1 << (precision - pointTransform - 1);
    frame.parts = splitJpeg(jpeg.encode());
    return frame;
}

std::shared_ptr<CanonHuffmanCodec> cr2Codec(BaseReadWrite& stream, const Cr2Frame& f)
{
    return std::make_shared<CanonHuffmanCodec>(&stream, f.parts.dht, f.initialPredictor, f.columns,
                                               f.samplesPerMcu, f.extraLuma);
}

TEST(CanonCodecsTest, Cr2SlicesReturnTheSamplesWritten)
{
    struct Case
    {
        const char* name;
        Cr2Layout layout;
        int bits, precision, pointTransform, mcus, rows;
    };
    const Case cases[] = {
        {"two components, 12-bit", Cr2Layout::TwoComponents, 12, 12, 0, 9, 6},
        {"two components, 14-bit", Cr2Layout::TwoComponents, 14, 14, 0, 16, 5},
        // 16-bit samples give differences of category 16, which carry 16 bits of their own.
        {"two components, 16-bit", Cr2Layout::TwoComponents, 16, 16, 0, 7, 6},
        {"two components, point transform", Cr2Layout::TwoComponents, 12, 14, 2, 5, 4},
        {"four components, 14-bit", Cr2Layout::FourComponents, 14, 14, 0, 6, 4},
        {"4:2:2, 12-bit", Cr2Layout::YCbCr422, 12, 15, 0, 6, 5},
        {"4:2:2, 14-bit", Cr2Layout::YCbCr422, 14, 15, 0, 11, 4},
        {"4:2:2, 15-bit", Cr2Layout::YCbCr422, 15, 15, 0, 4, 6},
    };
    for (const Case& c : cases) {
        const Cr2Frame f = cr2Frame(c.layout, c.bits, c.precision, c.pointTransform, c.mcus, c.rows, unsigned(c.bits * 31 + c.mcus));
        const int row = int(f.columns * f.samplesPerMcu);
        // Whole rows; three slices a row that do not line up with rows; the rest of a row plus
        // one row; and requests of several rows.
        const std::vector<std::vector<int>> plans = {
            {row}, {row / 3 + 1, row / 3, row - 2 * (row / 3) - 1}, {1, 2 * row - 1}, {3 * row + 5, 1}};
        for (const auto& plan : plans) {
            SCOPED_TRACE(testing::Message() << c.name << ", first piece " << plan[0]);
            MemoryStream in(f.parts.data, II);
            in.stream.SetCodec(cr2Codec(in.stream, f));
            EXPECT_EQ(decodeInPieces(in.stream, f.samples.size(), plan), f.samples);
        }
    }
}

// A hand-made 4:2:2 frame: the luma chain runs through the row and each row's first luma starts
// from the first luma of the row above; chroma predicts from the left and, in the first MCU,
// from above; every start is the initial predictor.
TEST(CanonCodecsTest, Cr2LumaChainAndTableChoice)
{
    // Table 0 codes category 0 as "0" and 1 as "1"; table 1 the other way round, so a sample
    // read with the wrong table changes by one.
    const std::vector<unsigned char> dht = {0x00, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                            0x01, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    // Two MCUs a row, two rows; each difference is category 0 (0) or 1 followed by one bit (+1).
    // Bits per sample, table 0 for Y0 Y1, table 1 for Cb Cr ("1" is category 0 there):
    //   row 0: Y0 +1 "11"  Y1 +1 "11"  Cb 0 "1"  Cr +1 "01" | Y0 0 "0"  Y1 +1 "11"  Cb +1 "01"  Cr 0 "1"
    //   row 1: Y0 +1 "11"  Y1 0 "0"    Cb +1 "01" Cr 0 "1"  | Y0 0 "0"  Y1 0 "0"    Cb 0 "1"  Cr +1 "01"
    const QByteArray bits = bytes({0b11111010, 0b11011110, 0b01100101, 0});
    MemoryStream in(bits, II);
    CanonHuffmanCodec codec(&in.stream, dht, 100, 2, 4, 1);
    std::vector<unsigned short> out(16);
    ASSERT_EQ(codec.DecodeRow(out.data(), 16), 16);
    const std::vector<unsigned short> expected = {101, 102, 100, 101, 102, 103, 101, 101,
                                                  102, 102, 101, 101, 102, 102, 101, 102};
    EXPECT_EQ(out, expected);
}

// A request that ends with a JPEG row decodes nothing more: a frame of one row, without the
// end marker, serves a request of one row; only the next request finds the end of the data.
TEST(CanonCodecsTest, Cr2RequestEndingWithARowReadsNoFurther)
{
    const Cr2Frame f = cr2Frame(Cr2Layout::TwoComponents, 14, 14, 0, 8, 1, 11);
    MemoryStream in(f.parts.data.left(f.parts.data.size() - 2), II);
    CanonHuffmanCodec codec(&in.stream, f.parts.dht, f.initialPredictor, f.columns, f.samplesPerMcu, 0);
    std::vector<unsigned short> row;
    ASSERT_EQ(guardedRequest(codec, 16, row), 16);
    EXPECT_TRUE(std::equal(f.samples.begin(), f.samples.end(), row.begin()));
    EXPECT_EQ(guardedRequest(codec, 1, row), 0);
}

TEST(CanonCodecsTest, Cr2HostileSetUpAndDataStayInsideTheirBuffers)
{
    const Cr2Frame good = cr2Frame(Cr2Layout::TwoComponents, 12, 12, 0, 8, 4, 7);
    std::vector<unsigned char> oneTable(good.parts.dht.begin(), good.parts.dht.begin() + 17 + 17);
    std::vector<unsigned char> cutTable(good.parts.dht.begin(), good.parts.dht.end() - 3);
    std::vector<unsigned char> overfull = good.parts.dht;
    overfull[1] = 3; // three codes of length 1 cannot exist
    std::vector<unsigned char> wideCategories = good.parts.dht;
    for (std::size_t i = 17; i < 17 + 17; ++i)
        wideCategories[i] = static_cast<unsigned char>(wideCategories[i] + 20);
    const QByteArray noise = [] {
        QByteArray b;
        std::mt19937 rng(5);
        for (int i = 0; i < 4000; ++i)
            b.append(static_cast<char>(rng()));
        return b;
    }();

    struct Case
    {
        const char* name;
        std::vector<unsigned char> dht;
        QByteArray data;
        unsigned columns, samplesPerMcu, extraLuma;
        int count;
        int expected; // -1: at most the count
    };
    const int all = int(good.samples.size());
    const Case cases[] = {
        {"seven samples an MCU", good.parts.dht, good.parts.data, 8, 7, 0, 20, 0},
        {"no samples an MCU", good.parts.dht, good.parts.data, 8, 0, 0, 20, 0},
        {"no columns (would spin)", good.parts.dht, good.parts.data, 0, 2, 0, 20, 0},
        {"wider than a frame can be", good.parts.dht, good.parts.data, 70000, 2, 0, 20, 0},
        {"no table 1", oneTable, good.parts.data, 8, 2, 0, 20, 0},
        {"no tables", {}, good.parts.data, 8, 2, 0, 20, 0},
        {"second table cut short", cutTable, good.parts.data, 8, 2, 0, 20, 0},
        {"a table that does not fit", overfull, good.parts.data, 8, 2, 0, 20, 0},
        {"extra luma beyond the MCU", good.parts.dht, noise, 8, 2, 9, 400, -1},
        {"categories above 16", wideCategories, noise, 8, 2, 0, 400, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream in(c.data, II);
        CanonHuffmanCodec codec(&in.stream, c.dht, good.initialPredictor, c.columns, c.samplesPerMcu, c.extraLuma);
        std::vector<unsigned short> row;
        const int got = guardedRequest(codec, c.count, row);
        if (c.expected >= 0)
            EXPECT_EQ(got, c.expected);
        else
            EXPECT_LE(got, c.count);
    }
    // Data cut short keeps the whole rows before the cut.
    MemoryStream in(good.parts.data.left(good.parts.data.size() / 2), II);
    CanonHuffmanCodec codec(&in.stream, good.parts.dht, good.initialPredictor, 8, 2, 0);
    std::vector<unsigned short> row;
    const int got = guardedRequest(codec, all, row);
    EXPECT_GT(got, 0);
    EXPECT_LT(got, all);
    EXPECT_EQ(got % 16, 0);
    EXPECT_TRUE(std::equal(row.begin(), row.begin() + got, good.samples.begin()));
}

// The block road (look-up tables over a window of the data) against the byte road, request by
// request: the same count, the same samples and the stream left at the same place, also after
// the data ends and on data that is no lossless JPEG at all.
struct Cr2Roads
{
    const char* name;
    std::vector<unsigned char> dht;
    QByteArray data;
    int initialPredictor;
    unsigned columns, samplesPerMcu, extraLuma;
};

void expectSameRoads(const Cr2Roads& c, const std::vector<int>& plan, int requests)
{
    MemoryStream blocks(c.data, II), bytes(c.data, II);
    const auto codec = [&](MemoryStream& in) {
        auto made = std::make_shared<CanonHuffmanCodec>(&in.stream, c.dht, c.initialPredictor, c.columns,
                                                        c.samplesPerMcu, c.extraLuma);
        in.stream.SetCodec(made);
        return made;
    };
    codec(blocks);
    codec(bytes)->SetBlockReads(false);
    for (int k = 0; k < requests; ++k) {
        SCOPED_TRACE(testing::Message() << "request " << k);
        const int n = plan[std::size_t(k) % plan.size()];
        std::vector<unsigned short> a(std::size_t(n), kUntouched), b(std::size_t(n), kUntouched);
        ASSERT_EQ(blocks.stream.ReadDecoded(a.data(), unsigned(n)), bytes.stream.ReadDecoded(b.data(), unsigned(n)));
        ASSERT_EQ(a, b);
        ASSERT_EQ(blocks.stream.Position(), bytes.stream.Position());
    }
}

TEST(CanonCodecsTest, Cr2BlockReadsMatchByteReads)
{
    // Large enough that the window is refilled on the way, rows of 1400 samples.
    const Cr2Frame large = cr2Frame(Cr2Layout::TwoComponents, 14, 14, 0, 700, 160, 3);
    const Cr2Frame chain = cr2Frame(Cr2Layout::YCbCr422, 15, 15, 0, 300, 40, 4);
    // Codes of 13 to 16 bits only: every symbol walks on past the table.
    Cr2Frame deep = [] {
        Nurvo::Test::LosslessJpeg jpeg;
        jpeg.precision = 14;
        jpeg.width = 200;
        jpeg.height = 30;
        jpeg.components = 2;
        jpeg.version10 = true;
        Nurvo::Test::HuffmanTable t;
        t.counts = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 4, 9};
        for (int s = 0; s <= 16; ++s)
            t.symbols.push_back(static_cast<unsigned char>(s));
        jpeg.tables = {t, t};
        Cr2Frame f;
        f.columns = 200;
        f.samplesPerMcu = 2;
        f.initialPredictor = 1 << 13;
        f.samples = randomSamples(200 * 2 * 30, 14, 9);
        jpeg.samples = f.samples;
        f.parts = splitJpeg(jpeg.encode());
        return f;
    }();
    // Noise heavy in 0xFF (stuffing and markers everywhere) under random tables, some of them
    // incomplete and some naming categories above 16.
    std::mt19937 rng(21);
    const auto noise = [&](int size) {
        QByteArray b;
        for (int i = 0; i < size; ++i)
            b.append(static_cast<char>(rng() % 4 == 0 ? 0xFF : rng()));
        return b;
    };
    const auto randomTable = [&](unsigned char id) {
        std::vector<unsigned char> t = {id};
        std::array<unsigned char, 16> counts{};
        double room = 1.0;
        for (int length = 1; length <= 16; ++length) {
            const int fit = int(room * double(1 << length) + 1e-9);
            counts[std::size_t(length - 1)] = static_cast<unsigned char>(std::min<int>(fit, int(rng() % 4)));
            room -= counts[std::size_t(length - 1)] / double(1 << length);
        }
        t.insert(t.end(), counts.begin(), counts.end());
        for (unsigned char n : counts)
            for (int k = 0; k < n; ++k)
                t.push_back(static_cast<unsigned char>(rng() % 20));
        return t;
    };
    std::vector<unsigned char> randomTables = randomTable(0x00);
    const std::vector<unsigned char> second = randomTable(0x01);
    randomTables.insert(randomTables.end(), second.begin(), second.end());

    const auto cut = [](const QByteArray& data, int keep) { return data.left(keep); };
    const QByteArray endsInFF = [&] {
        QByteArray b = cut(large.parts.data, large.parts.data.size() / 3);
        b.append(char(0xFF));
        return b;
    }();
    const auto frameCase = [](const char* name, const Cr2Frame& f, const QByteArray& data) {
        return Cr2Roads{name, f.parts.dht, data, f.initialPredictor, f.columns, f.samplesPerMcu, f.extraLuma};
    };
    const Cr2Roads cases[] = {
        frameCase("whole frame", large, large.parts.data),
        frameCase("cut in the middle", large, cut(large.parts.data, large.parts.data.size() / 2 + 7)),
        frameCase("cut one byte short", large, cut(large.parts.data, large.parts.data.size() - 3)),
        frameCase("ends in a lone 0xFF", large, endsInFF),
        frameCase("luma chain", chain, chain.parts.data),
        frameCase("long codes", deep, deep.parts.data),
        frameCase("long codes, cut", deep, cut(deep.parts.data, deep.parts.data.size() * 2 / 3)),
        {"noise", randomTables, noise(300000), 1 << 13, 400, 2, 0},
        {"noise, luma chain", randomTables, noise(200000), 1 << 14, 150, 6, 3},
    };
    for (const Cr2Roads& c : cases) {
        const int row = int(c.columns * c.samplesPerMcu);
        // Whole rows, pieces across row ends, and requests of several rows; on past the end.
        const std::vector<std::vector<int>> plans = {{row}, {row / 3 + 1, 2 * row - 1}, {3 * row + 5, 1}};
        for (const auto& plan : plans) {
            SCOPED_TRACE(testing::Message() << c.name << ", first piece " << plan[0]);
            expectSameRoads(c, plan, 400);
        }
    }
    // The block road also gives what was written.
    MemoryStream in(large.parts.data, II);
    in.stream.SetCodec(cr2Codec(in.stream, large));
    const int row = int(large.columns * large.samplesPerMcu);
    EXPECT_EQ(decodeInPieces(in.stream, large.samples.size(), {row, row / 2, row / 2 + 3}), large.samples);
}

// ---- CRW blocks ----------------------------------------------------------------------------

struct Code
{
    unsigned bits = 0;
    int length = 0;
};

std::map<unsigned, Code> canonicalCodes(const unsigned char* counts, const unsigned char* symbols)
{
    std::map<unsigned, Code> codes;
    unsigned code = 0;
    for (int length = 1, k = 0; length <= 16; ++length, code <<= 1)
        for (int i = 0; i < counts[length - 1]; ++i)
            codes[symbols[k++]] = {code++, length};
    return codes;
}

struct BitWriter
{
    QByteArray out;
    unsigned acc = 0;
    int count = 0;
    void put(unsigned value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            acc = (acc << 1) | ((value >> i) & 1);
            if (++count == 8) {
                out.append(static_cast<char>(acc));
                if ((acc & 0xFF) == 0xFF)
                    out.append('\0');
                acc = 0;
                count = 0;
            }
        }
    }
    QByteArray finish()
    {
        while (count != 0)
            put(0, 1);
        return out;
    }
};

int category(int d)
{
    int length = 0;
    while ((1 << length) <= std::abs(d))
        ++length;
    return length;
}

// Writes CRW blocks: per block a DC difference against the previous block's first coefficient,
// then the AC coefficients with zero runs (0xF0 for sixteen zeros, 0x00 ending the block). The
// coefficients are differences to two bases, one for even and one for odd block positions, that
// restart at 512 at every row start counted over all samples. With low bits the stream starts
// with the low two bits of every sample, four a byte, 16 bytes a block.
struct CrwWriter
{
    unsigned table = 0;
    unsigned width = 0;
    bool lowBits = false;
    int zeroDcSymbol = 0; // how a DC difference of 0 is written: symbol 0x00 or 0xFF

    QByteArray encode(std::vector<unsigned short> samples) const
    {
        samples.resize((samples.size() + 63) / 64 * 64, 0);
        const CrwCodeTable t = CRWHuffmanCodec::CodeTable(table);
        auto dc = canonicalCodes(t.dcCounts, t.dcSymbols);
        auto ac = canonicalCodes(t.acCounts, t.acSymbols);
        BitWriter bits;
        QByteArray low;
        const auto value = [&](std::map<unsigned, Code>& codes, unsigned symbol, int d) {
            bits.put(codes.at(symbol).bits, codes.at(symbol).length);
            const int length = int(symbol & 15);
            if (length > 0)
                bits.put(unsigned(d >= 0 ? d : d + (1 << length) - 1), length);
        };
        int base[2] = {512, 512};
        int carry = 0;
        std::size_t produced = 0;
        for (std::size_t b = 0; b < samples.size(); b += 64) {
            int coefficient[64];
            for (int i = 0; i < 64; ++i, ++produced) {
                if (produced % width == 0)
                    base[0] = base[1] = 512;
                const int high = lowBits ? samples[b + std::size_t(i)] >> 2 : samples[b + std::size_t(i)];
                coefficient[i] = high - base[i & 1];
                base[i & 1] = high;
            }
            const int dcDifference = coefficient[0] - carry;
            carry = coefficient[0];
            if (dcDifference == 0)
                bits.put(dc.at(unsigned(zeroDcSymbol)).bits, dc.at(unsigned(zeroDcSymbol)).length);
            else
                value(dc, unsigned(category(dcDifference)), dcDifference);
            int last = 63;
            while (last > 0 && coefficient[last] == 0)
                --last;
            for (int k = 1, run = 0; k <= last; ++k) {
                if (coefficient[k] == 0) {
                    ++run;
                    continue;
                }
                for (; run > 15; run -= 16)
                    value(ac, 0xF0, 0);
                value(ac, unsigned(run << 4 | category(coefficient[k])), coefficient[k]);
                run = 0;
            }
            if (last < 63)
                value(ac, 0x00, 0);
            for (int i = 0; lowBits && i < 64; i += 4) {
                unsigned byte = 0;
                for (int j = 0; j < 4; ++j)
                    byte = byte << 2 | (samples[b + std::size_t(i + j)] & 3);
                low.append(static_cast<char>(byte));
            }
        }
        return low + bits.finish();
    }
};

// Samples whose every block begins with a coefficient of 0 (the first sample equals its base),
// so each block's DC difference is 0 while the rest of the block varies.
std::vector<unsigned short> zeroDcSamples(std::size_t n, unsigned width, bool lowBits, unsigned seed)
{
    auto s = randomSamples(n, lowBits ? 12 : 10, seed);
    const int shift = lowBits ? 2 : 0;
    for (std::size_t b = 0; b < n; b += 64) {
        const std::size_t rowStart = b - b % width;
        std::size_t previousEven = b;
        for (std::size_t q = rowStart; q < b; ++q)
            if (q % 2 == 0)
                previousEven = q;
        const int base = previousEven == b ? 512 : s[previousEven] >> shift;
        s[b] = static_cast<unsigned short>((base << shift) | (s[b] & ((1 << shift) - 1)));
    }
    return s;
}

TEST(CanonCodecsTest, CrwTablesHoldEveryBlockSymbolOnce)
{
    std::set<unsigned> acExpected = {0x00, 0xF0};
    for (unsigned run = 0; run < 16; ++run)
        for (unsigned length = 1; length <= 10; ++length)
            acExpected.insert(run << 4 | length);
    std::set<unsigned> dcExpected = {0xFF};
    for (unsigned length = 0; length <= 11; ++length)
        dcExpected.insert(length);
    for (unsigned table : {0u, 1u, 2u}) {
        SCOPED_TRACE(table);
        const CrwCodeTable t = CRWHuffmanCodec::CodeTable(table);
        int dcCount = 0, acCount = 0;
        for (int i = 0; i < 16; ++i) {
            dcCount += t.dcCounts[i];
            acCount += t.acCounts[i];
        }
        ASSERT_EQ(dcCount, 13);
        ASSERT_EQ(acCount, 162);
        EXPECT_EQ(std::set<unsigned>(t.dcSymbols, t.dcSymbols + 13), dcExpected);
        EXPECT_EQ(std::set<unsigned>(t.acSymbols, t.acSymbols + 162), acExpected);
    }
    EXPECT_EQ(CRWHuffmanCodec::CodeTable(7).acSymbols, CRWHuffmanCodec::CodeTable(2).acSymbols);
}

TEST(CanonCodecsTest, CrwBlocksReturnTheSamplesWritten)
{
    struct Case
    {
        const char* name;
        unsigned table, width, height;
        bool lowBits;
        bool zeroDc;
        int zeroDcSymbol;
        std::vector<int> plan;
        int offset = 3; // where the reader leaves the stream
    };
    const Case cases[] = {
        {"table 0, rows of 64", 0, 64, 4, false, false, 0, {64}},
        {"table 1, bases back to 512 mid-block", 1, 20, 16, false, false, 0, {20}},
        {"table 2, odd width, odd pieces", 2, 13, 7, false, false, 0, {5, 50, 17}},
        {"table above 2 means 2", 9, 100, 16, false, false, 0, {100}},
        {"low bits, table 0", 0, 64, 4, true, false, 0, {64}},
        {"low bits, width 20", 1, 20, 16, true, false, 0, {7, 33}},
        {"low bits, width 6", 2, 6, 32, true, false, 0, {6}},
        // Low bits at the very start of the stream are still low bits.
        {"low bits at offset 0", 0, 64, 2, true, false, 0, {64}, 0},
        {"DC symbol 0 does not end the block", 0, 20, 16, false, true, 0x00, {20}},
        {"DC symbol 0xFF is skipped", 1, 20, 16, true, true, 0xFF, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = std::size_t(c.width) * c.height;
        const unsigned seed = c.width * 7 + c.table;
        const auto samples = c.zeroDc ? zeroDcSamples(n, c.width, c.lowBits, seed)
                                      : randomSamples(n, c.lowBits ? 12 : 10, seed);
        const CrwWriter writer{c.table, c.width, c.lowBits, c.zeroDcSymbol};
        // The codec starts where the reader left the stream.
        MemoryStream in(QByteArray(c.offset, '\x5A') + writer.encode(samples), II);
        in.stream.Seek(quint64(c.offset));
        if (c.lowBits)
            in.stream.SetCodec(std::make_shared<CRWHuffmanCodec>(&in.stream, c.width, c.height, c.table));
        else
            in.stream.SetCodec(std::make_shared<CRWHuffmanCodec>(&in.stream, c.width, c.table));
        EXPECT_EQ(decodeInPieces(in.stream, n, c.plan), samples);
    }
}

TEST(CanonCodecsTest, CrwDamagedDataEndsInAShortCount)
{
    const unsigned width = 20, height = 16;
    const std::size_t n = std::size_t(width) * height;
    const auto samples = randomSamples(n, 10, 3);
    const QByteArray plain = CrwWriter{0, width, false, 0}.encode(samples);
    const QByteArray withLow = CrwWriter{0, width, true, 0}.encode(samples);
    struct Case
    {
        const char* name;
        QByteArray data;
        unsigned width;
        bool lowBits;
        bool prefix; // the samples returned are the first ones written
    };
    const Case cases[] = {
        {"Huffman data cut short", plain.left(plain.size() / 2), width, false, false},
        {"low bits cut short", withLow.left(int(n / 4) + 40), width, true, false},
        {"data ends inside the low bits", withLow.left(int(n / 8)), width, true, false},
        {"width 0", plain, 0, false, false},
        {"width 0 with low bits", withLow, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream in(c.data, II);
        std::shared_ptr<BaseCodec> codec;
        if (c.lowBits)
            codec = std::make_shared<CRWHuffmanCodec>(&in.stream, c.width, height, 0);
        else
            codec = std::make_shared<CRWHuffmanCodec>(&in.stream, c.width, 0);
        std::vector<unsigned short> row;
        const int got = guardedRequest(*codec, int(n), row);
        EXPECT_LT(got, int(n));
        EXPECT_GE(got, 0);
        if (c.width == 0 || c.data.size() < int(n / 4)) {
            EXPECT_EQ(got, 0);
        }
    }
    // A cut in the Huffman data keeps the whole blocks before it.
    MemoryStream in(plain.left(plain.size() / 2), II);
    CRWHuffmanCodec codec(&in.stream, width, 0);
    std::vector<unsigned short> row;
    const int got = guardedRequest(codec, int(n), row);
    EXPECT_GT(got, 0);
    EXPECT_EQ(got % 64, 0);
    EXPECT_TRUE(std::equal(row.begin(), row.begin() + got, samples.begin()));
}

// ---- plain 10-bit --------------------------------------------------------------------------

// 10-bit samples most significant bit first through 16-bit words, each word in `order`.
QByteArray pack10(const std::vector<unsigned short>& samples, unsigned short order)
{
    std::vector<unsigned> words;
    quint64 acc = 0;
    int have = 0;
    for (unsigned short s : samples) {
        acc = (acc << 10) | s;
        have += 10;
        if (have >= 16) {
            have -= 16;
            words.push_back(unsigned(acc >> have) & 0xFFFF);
        }
    }
    if (have > 0)
        words.push_back(unsigned(acc << (16 - have)) & 0xFFFF);
    QByteArray out;
    for (unsigned w : words)
        out += order == II ? bytes({int(w & 0xFF), int(w >> 8)}) : bytes({int(w >> 8), int(w & 0xFF)});
    return out;
}

TEST(CanonCodecsTest, TenBitWordsInTheStreamsOrder)
{
    struct Case
    {
        unsigned short order;
        std::vector<int> plan;
        bool resetBetween; // the bits in hand outlive a Reset
    };
    const Case cases[] = {{II, {16}, false}, {MM, {16}, false}, {II, {3, 7}, true}, {MM, {1, 9, 11}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.order == II ? "II" : "MM") << ", first piece " << c.plan[0]);
        const auto samples = randomSamples(77, 10, c.order + unsigned(c.plan[0]));
        MemoryStream in(pack10(samples, c.order), c.order);
        in.stream.SetCodec(std::make_shared<Canon10Bit>(&in.stream));
        std::vector<unsigned short> out;
        for (std::size_t k = 0; out.size() < samples.size(); ++k) {
            const int n = int(std::min<std::size_t>(std::size_t(c.plan[k % c.plan.size()]), samples.size() - out.size()));
            std::vector<unsigned short> piece(static_cast<std::size_t>(n));
            ASSERT_EQ(in.stream.ReadDecoded(piece.data(), unsigned(n)), n);
            out.insert(out.end(), piece.begin(), piece.end());
            if (c.resetBetween)
                in.stream.GetCodec()->Reset();
        }
        EXPECT_EQ(out, samples);
    }
    // Three words hold four whole samples; the fifth would need a fourth word.
    const auto samples = randomSamples(8, 10, 9);
    MemoryStream in(pack10(samples, MM).left(6), MM);
    Canon10Bit codec(&in.stream);
    std::vector<unsigned short> row;
    ASSERT_EQ(guardedRequest(codec, 8, row), 4);
    EXPECT_TRUE(std::equal(row.begin(), row.begin() + 4, samples.begin()));
}

}  // namespace CanonCodecsTestFile
} // namespace
