#include "fileformat/codecs/DngJpegCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/TestDevices.h"

#include "LosslessJpegWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::LosslessJpeg;
using Nurvo::Test::MemoryStream;

namespace {
namespace DngJpegCodecTestFile {

using Samples = std::vector<unsigned short>;

// Random samples of the frame's working precision; in the YCbCr layouts the chroma of a column
// pair (and, 2x2, of a row pair) is shared.
void fill(LosslessJpeg& jpeg, unsigned seed)
{
    std::mt19937 rng(seed);
    const int nf = jpeg.layout == LosslessJpeg::Plain ? jpeg.components : 3;
    const int bits = jpeg.precision - jpeg.pointTransform;
    const std::size_t perRow = std::size_t(jpeg.width) * std::size_t(nf);
    jpeg.samples.assign(perRow * std::size_t(jpeg.height), 0);
    for (auto& s : jpeg.samples)
        s = static_cast<unsigned short>(rng() & ((1u << bits) - 1));
    // Jumps of half the range give category 16 in 16-bit frames.
    if (bits == 16)
        for (std::size_t i = 0; i + 1 < jpeg.samples.size(); i += 7)
            jpeg.samples[i + 1] = static_cast<unsigned short>(jpeg.samples[i] + 0x8000);
    if (jpeg.layout != LosslessJpeg::Plain) {
        const int rowStep = jpeg.layout == LosslessJpeg::YCbCr2x2 ? 2 : 1;
        for (int r = 0; r < jpeg.height; ++r)
            for (int x = 0; x < jpeg.width; ++x)
                for (int c = 1; c < 3; ++c) {
                    const std::size_t from = std::size_t(r - r % rowStep) * perRow + std::size_t((x - x % 2) * 3 + c);
                    jpeg.samples[std::size_t(r) * perRow + std::size_t(x * 3 + c)] = jpeg.samples[from];
                }
    }
}

int frameSamples(const LosslessJpeg& jpeg)
{
    return jpeg.width * jpeg.height * (jpeg.layout == LosslessJpeg::Plain ? jpeg.components : 3);
}

Samples decodeTile(const QByteArray& data, bool version, int count)
{
    MemoryStream in(data, 0x4949);
    in.stream.SetCodec(std::make_shared<TileJpegCodec>(&in.stream, version));
    in.stream.GetCodec()->Reset();
    Samples out(std::size_t(count), 0xBEEF);
    const int got = in.stream.ReadDecoded(out.data(), unsigned(count));
    out.resize(std::size_t(std::max(got, 0)));
    return out;
}

// Requests of `chunk` samples until `total` arrived or a request comes back short.
Samples decodeStrip(const QByteArray& data, bool version, int total, int chunk)
{
    MemoryStream in(data, 0x4D4D);
    in.stream.SetCodec(std::make_shared<StripJpegCodec>(&in.stream, version));
    in.stream.GetCodec()->Reset();
    Samples out;
    while (int(out.size()) < total) {
        const int n = std::min(chunk, total - int(out.size()));
        Samples part(static_cast<std::size_t>(n));
        const int got = in.stream.ReadDecoded(part.data(), unsigned(n));
        out.insert(out.end(), part.begin(), part.begin() + std::max(got, 0));
        if (got < n)
            break;
    }
    return out;
}

TEST(DngJpegCodecTest, EveryPredictorPrecisionAndRestartLayoutDecodesExactly)
{
    int seed = 0;
    for (int predictor = 0; predictor <= 7; ++predictor) {
        for (int precision : {12, 14, 16}) {
            for (int components : {1, 2, 4}) {
                LosslessJpeg jpeg;
                jpeg.precision = precision;
                jpeg.predictor = predictor;
                jpeg.components = components;
                jpeg.width = 6 + seed % 11;
                jpeg.height = 7;
                jpeg.pointTransform = seed % 3 == 0 ? 2 : 0;
                jpeg.version10 = seed % 2 == 0;
                // None; whole rows; rows plus a remainder (truncated to rows); less than a row.
                const int intervals[] = {0, jpeg.width * 2, jpeg.width * 3 + 5, jpeg.width / 2};
                jpeg.restartInterval = intervals[seed % 4];
                fill(jpeg, unsigned(++seed));
                SCOPED_TRACE(testing::Message() << "predictor " << predictor << ", P " << precision << ", Nf "
                                                << components << ", width " << jpeg.width << ", Al "
                                                << jpeg.pointTransform << ", Ri " << jpeg.restartInterval
                                                << (jpeg.version10 ? ", 1.0" : ""));
                const QByteArray data = jpeg.encode();
                const int total = frameSamples(jpeg);
                EXPECT_EQ(decodeTile(data, jpeg.version10, total), jpeg.samples);
                // Whole rows, and requests that cut rows anywhere.
                EXPECT_EQ(decodeStrip(data, jpeg.version10, total, jpeg.width * components), jpeg.samples);
                EXPECT_EQ(decodeStrip(data, jpeg.version10, total, 5), jpeg.samples);
            }
        }
    }
}

// Categories 0 to 16 on codes of 1 to 16 bits (the last two share the longest length), so a
// frame has codes that a lookup of the next few bits resolves with their difference, codes it
// resolves without, and codes longer than it.
Nurvo::Test::HuffmanTable ladderTable(bool reversed)
{
    Nurvo::Test::HuffmanTable t;
    t.counts = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    for (int s = 0; s <= 16; ++s)
        t.symbols.push_back(static_cast<unsigned char>(reversed ? 16 - s : s));
    return t;
}

// A plain frame without samples, with a restart interval of `restartRows` rows (0: none).
LosslessJpeg plainFrame(int precision, int components, int predictor, int width, int height, int restartRows)
{
    LosslessJpeg jpeg;
    jpeg.precision = precision;
    jpeg.components = components;
    jpeg.predictor = predictor;
    jpeg.width = width;
    jpeg.height = height;
    jpeg.restartInterval = restartRows * width;
    return jpeg;
}

TEST(DngJpegCodecTest, CodesOfEveryLengthDecodeExactly)
{
    struct Case
    {
        int precision, components, predictor, restartRows;
    };
    const Case cases[] = {{12, 1, 1, 0}, {16, 2, 1, 2}, {14, 2, 6, 0}, {16, 4, 4, 3}};
    unsigned seed = 40;
    for (const Case& c : cases) {
        LosslessJpeg jpeg = plainFrame(c.precision, c.components, c.predictor, 23, 9, c.restartRows);
        jpeg.tables = {ladderTable(false), ladderTable(true)};
        fill(jpeg, ++seed);
        SCOPED_TRACE(testing::Message() << "P " << c.precision << ", Nf " << c.components << ", predictor "
                                        << c.predictor << ", restart rows " << c.restartRows);
        const QByteArray data = jpeg.encode();
        const int total = frameSamples(jpeg);
        EXPECT_EQ(decodeTile(data, false, total), jpeg.samples);
        EXPECT_EQ(decodeStrip(data, false, total, 7), jpeg.samples);
    }
}

// The bytes a decoder taking one byte at a time needs for rows 0 .. r of `jpeg`: the frame's
// first r + 1 rows encoded alone end with the same bits (then the end-of-image marker), and a
// 0xFF takes the byte after it.
std::vector<int> bytesNeededByRow(const LosslessJpeg& jpeg, const QByteArray& full)
{
    std::vector<int> need;
    const std::size_t perRow = std::size_t(jpeg.width) * std::size_t(jpeg.components);
    for (int r = 0; r < jpeg.height; ++r) {
        LosslessJpeg prefix = jpeg;
        prefix.height = r + 1;
        prefix.samples.resize(perRow * std::size_t(r + 1));
        QByteArray bytes = prefix.encode();
        bytes.chop(2);
        const bool stuffed = bytes.endsWith(QByteArray("\xFF\0", 2));
        const int last = bytes.size() - (stuffed ? 2 : 1); // where the last data byte begins
        need.push_back(last + (uchar(full[last]) == 0xFF ? 2 : 1));
    }
    return need;
}

// A file cut anywhere in the scan: strip and tile requests deliver exactly the rows whose bytes
// are all there, however far the codec reads ahead.
TEST(DngJpegCodecTest, DataCutAnywhereDeliversTheRowsWhoseBytesAreThere)
{
    struct Case
    {
        int precision, components, predictor, restartRows;
        bool ladder;
    };
    const Case cases[] = {{12, 1, 1, 0, false}, {16, 2, 1, 2, true}, {16, 1, 7, 1, false}, {14, 2, 1, 3, true}};
    unsigned seed = 70;
    for (const Case& c : cases) {
        LosslessJpeg jpeg = plainFrame(c.precision, c.components, c.predictor, 9, 7, c.restartRows);
        if (c.ladder)
            jpeg.tables = {ladderTable(false), ladderTable(true)};
        fill(jpeg, ++seed);
        SCOPED_TRACE(testing::Message() << "P " << c.precision << ", Nf " << c.components << ", predictor "
                                        << c.predictor << ", restart rows " << c.restartRows);
        const QByteArray data = jpeg.encode();
        const std::vector<int> need = bytesNeededByRow(jpeg, data);
        const int perRow = jpeg.width * jpeg.components;
        const int total = frameSamples(jpeg);
        for (int cut = need.front() - 1; cut <= data.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << data.size());
            const QByteArray part = data.left(cut);
            const int rows = int(std::count_if(need.begin(), need.end(), [&](int n) { return n <= cut; }));
            const Samples strip = decodeStrip(part, false, total, perRow);
            ASSERT_EQ(strip.size(), std::size_t(rows * perRow));
            EXPECT_TRUE(std::equal(strip.begin(), strip.end(), jpeg.samples.begin()));
            EXPECT_EQ(decodeTile(part, false, total), strip);
        }
    }
}

TEST(DngJpegCodecTest, YCbCrLayoutsShareChromaAndReturnThePairsSecondRow)
{
    for (auto layout : {LosslessJpeg::YCbCr2x1, LosslessJpeg::YCbCr2x2}) {
        for (int width : {2, 10}) {
            SCOPED_TRACE(testing::Message() << (layout == LosslessJpeg::YCbCr2x1 ? "2x1" : "2x2") << ", width " << width);
            LosslessJpeg jpeg;
            jpeg.layout = layout;
            jpeg.precision = 15;
            jpeg.predictor = 1;
            jpeg.width = width;
            jpeg.height = 6;
            jpeg.tables = {Nurvo::Test::categoryTable(false), Nurvo::Test::categoryTable(true),
                           Nurvo::Test::categoryTable(false)};
            fill(jpeg, unsigned(width * 10 + layout));
            const QByteArray data = jpeg.encode();
            const int total = frameSamples(jpeg);
            EXPECT_EQ(decodeTile(data, false, total), jpeg.samples);
            EXPECT_EQ(decodeStrip(data, false, total, width * 3), jpeg.samples);
            EXPECT_EQ(decodeStrip(data, false, total, 4), jpeg.samples);
        }
    }
}

TEST(DngJpegCodecTest, CategorySixteenReadsBitsOnlyInVersionOneFiles)
{
    LosslessJpeg jpeg;
    jpeg.precision = 16;
    jpeg.width = 9;
    jpeg.height = 3;
    fill(jpeg, 5);
    for (bool version : {false, true}) {
        SCOPED_TRACE(version ? "1.0 file" : "later file");
        jpeg.version10 = version;
        const QByteArray data = jpeg.encode();
        EXPECT_EQ(decodeTile(data, version, frameSamples(jpeg)), jpeg.samples);
        // Read the other way, the bits after category 16 are misplaced.
        EXPECT_NE(decodeTile(data, !version, frameSamples(jpeg)), jpeg.samples);
    }
}

TEST(DngJpegCodecTest, SixteenBitSamplesReachEightBitRowsAsTheirLowBits)
{
    LosslessJpeg jpeg;
    jpeg.precision = 14;
    jpeg.components = 2;
    jpeg.width = 5;
    jpeg.height = 4;
    fill(jpeg, 9);
    const QByteArray data = jpeg.encode();
    std::vector<unsigned char> expected;
    for (unsigned short s : jpeg.samples)
        expected.push_back(static_cast<unsigned char>(s));
    for (bool tile : {true, false}) {
        MemoryStream in(data);
        if (tile)
            in.stream.SetCodec(std::make_shared<TileJpegCodec>(&in.stream, false));
        else
            in.stream.SetCodec(std::make_shared<StripJpegCodec>(&in.stream, false));
        in.stream.GetCodec()->Reset();
        std::vector<unsigned char> out(expected.size());
        EXPECT_EQ(in.stream.ReadDecoded(out.data(), unsigned(out.size())), int(out.size()));
        EXPECT_EQ(out, expected) << (tile ? "tile" : "strip");
    }
}

// Damaged headers fail in Reset with "Read error!"; damage in the data ends the request short.
TEST(DngJpegCodecTest, DamagedStreamsFailWithoutDecodingFromNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(LosslessJpeg&)> spoil;
        bool resetFails;
        int decoded; // samples a tile request returns when Reset passes
    };
    const int width = 8, height = 4, total = width * height;
    const Case cases[] = {
        {"no start-of-image marker", [](LosslessJpeg& j) { j.writeSoi = false; }, true, 0},
        {"no frame header", [](LosslessJpeg& j) { j.writeSof = false; }, true, 0},
        {"precision 1", [](LosslessJpeg& j) { j.sofPrecision = 1; }, true, 0},
        {"precision 17", [](LosslessJpeg& j) { j.sofPrecision = 17; }, true, 0},
        {"table number 4", [](LosslessJpeg& j) { j.dhtTableNumber = 4; }, true, 0},
        {"table defined nowhere", [](LosslessJpeg& j) { j.tableOf = {3}; }, true, 0},
        {"scan of no component", [](LosslessJpeg& j) { j.sosComponents = 0; }, true, 0},
        {"scan of five components", [](LosslessJpeg& j) { j.sosComponents = 5; }, true, 0},
        {"scan of an unknown component", [](LosslessJpeg& j) { j.sosComponentId = 9; }, true, 0},
        {"restart interval of three bytes", [](LosslessJpeg& j) { j.restartInterval = 16; j.driLength = 5; }, true, 0},
        {"point transform as large as the precision", [](LosslessJpeg& j) { j.pointTransform = 12; }, true, 0},
        {"2x1 luma outside the YCbCr layout",
         [](LosslessJpeg& j) {
             j.layout = LosslessJpeg::YCbCr2x1;
             j.precision = 12;
         },
         true, 0},
        // Rows after the first use the predictor, which may not exceed 7.
        {"predictor 8", [](LosslessJpeg& j) { j.predictor = 8; }, false, 0},
        {"wrong restart marker", [](LosslessJpeg& j) { j.restartInterval = 16; j.wrongRestartAt = 0; }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LosslessJpeg jpeg;
        jpeg.width = width;
        jpeg.height = height;
        c.spoil(jpeg);
        if (jpeg.layout == LosslessJpeg::Plain)
            fill(jpeg, 3);
        else
            jpeg.samples.assign(std::size_t(width * height * 3), 100);
        const QByteArray data = jpeg.encode();
        MemoryStream in(data);
        in.stream.SetCodec(std::make_shared<TileJpegCodec>(&in.stream, false));
        if (c.resetFails) {
            EXPECT_EQ(Nurvo::Test::errorOf([&] { in.stream.GetCodec()->Reset(); }), QStringLiteral("Read error!"));
            Samples out(static_cast<std::size_t>(total));
            EXPECT_EQ(in.stream.ReadDecoded(out.data(), unsigned(total)), 0);
            continue;
        }
        in.stream.GetCodec()->Reset();
        Samples out(static_cast<std::size_t>(total));
        const int got = in.stream.ReadDecoded(out.data(), unsigned(total));
        EXPECT_LT(got, total);
        // Whatever came before the damage is right.
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, jpeg.samples.begin()));
    }
}

TEST(DngJpegCodecTest, RequestsThatDoNotFitTheFrameComeBackShort)
{
    LosslessJpeg jpeg;
    jpeg.width = 40;
    jpeg.height = 20;
    fill(jpeg, 11);
    const QByteArray data = jpeg.encode();
    const int total = frameSamples(jpeg);
    // A tile request smaller than the frame stores nothing; a larger one only the frame.
    EXPECT_TRUE(decodeTile(data, false, total - 1).empty());
    EXPECT_EQ(decodeTile(data, false, total + 8), jpeg.samples);
    // A strip ends with the frame's last row.
    EXPECT_EQ(decodeStrip(data, false, total + 8, total + 8), jpeg.samples);
    // Data cut inside the scan: the rows before the cut arrive.
    const Samples cut = decodeTile(data.left(data.size() / 2), false, total);
    EXPECT_GT(cut.size(), 0u);
    EXPECT_LT(cut.size(), std::size_t(total));
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), jpeg.samples.begin()));
}

}  // namespace DngJpegCodecTestFile
} // namespace
