// The Radiance scan-line codecs: packet vectors of the encoder, and the decoder on good and
// damaged lines.
#include "fileformat/TestDevices.h"

#include "fileformat/codecs/RadianceCodecs.h"

#include <QBuffer>

namespace Nurvo::Test {
namespace {

using namespace Document::FileFormat;
using namespace Document::FileFormat::Codecs;

// A scan line whose four components all hold `component`.
std::vector<unsigned char> lineOf(const std::vector<unsigned char>& component)
{
    std::vector<unsigned char> row;
    for (unsigned char v : component)
        row.insert(row.end(), {v, v, v, v});
    return row;
}

// The bytes written for one row, together with the count EncodeRow returned, which leaves out the
// four header bytes.
struct Encoded
{
    QByteArray bytes;
    int result = 0;
};

// Encodes one row into memory. The row holds four interleaved bytes per pixel and its length is
// given in bytes, so the width written to the header is a quarter of it.
Encoded encode(const std::vector<unsigned char>& row)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    BaseReadWrite stream(&buffer, BaseReadWrite::OrderMM);
    NewRleCodec codec(&stream);
    Encoded e;
    e.result = codec.EncodeRow(row.data(), int(row.size()));
    e.bytes = buffer.data();
    return e;
}

// Decodes `data` into a row of `count` bytes prefilled with 0xEE.
std::vector<unsigned char> decode(const QByteArray& data, int count, int& result)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, BaseReadWrite::OrderMM);
    NewRleCodec codec(&stream);
    // The prefill shows which bytes the decoder left alone when it stops early.
    std::vector<unsigned char> row(std::size_t(count), 0xEE);
    result = codec.DecodeRow(row.data(), count);
    return row;
}

std::vector<unsigned char> repeated(int n, unsigned char v)
{
    return std::vector<unsigned char>(std::size_t(n), v);
}

// A code above 128 is a run of code - 128 copies of the next byte, and a smaller one a literal of
// that many bytes. Each component is coded separately, so four equal components give the same
// packets four times.
TEST(RadianceCodecsTest, EncoderWritesThePacketsOfEachComponent)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> component;
        QByteArray packets; // of one component
    };
    // A run holds 127 bytes at most, so 300 is split into 127 + 127 + 46, with the codes 255, 255
    // and 174.
    QByteArray long300 = bytes({255, 9, 255, 9, 174, 9});
    const Case cases[] = {
        {"width 1", {42}, bytes({1, 42})},
        {"300 equal bytes", repeated(300, 9), long300},
        {"literal, run, literal", {5, 6, 7, 7, 7, 8}, bytes({2, 5, 6, 131, 7, 1, 8})},
        {"two different", {1, 2}, bytes({2, 1, 2})},
        {"two equal", {3, 3}, bytes({130, 3})},
        {"run at the end", {1, 4, 4}, bytes({1, 1, 130, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Encoded e = encode(lineOf(c.component));
        const int width = int(c.component.size());
        const QByteArray header = bytes({2, 2, width >> 8, width & 0xFF});
        EXPECT_EQ(hex(e.bytes), hex(header + c.packets + c.packets + c.packets + c.packets));
        // The result counts the packet bytes without the line's header: width 1 writes 12 bytes
        // and returns 8.
        EXPECT_EQ(e.result, 4 * c.packets.size());
        int result = 0;
        EXPECT_EQ(decode(e.bytes, 4 * width, result), lineOf(c.component));
        EXPECT_EQ(result, 4 * width);
    }
}

TEST(RadianceCodecsTest, LiteralsStopAt127AndMixedLinesRoundTrip)
{
    // Up to index 200 neighbouring bytes differ, which forces long literals; after that every
    // third byte repeats the one before it, which mixes in short repeats.
    std::vector<unsigned char> component;
    for (int i = 0; i < 400; ++i)
        component.push_back(static_cast<unsigned char>(i % 3 == 2 && i > 200 ? component.back() : i * 7));
    std::vector<unsigned char> row;
    // The other components stress the encoder in their own ways: runs of 50, a count that never
    // repeats its neighbour and so needs several literals, and two values taking turns.
    for (std::size_t i = 0; i < component.size(); ++i)
        row.insert(row.end(), {component[i], static_cast<unsigned char>(i / 50), static_cast<unsigned char>(i),
                               static_cast<unsigned char>(255 - i % 2)});
    const Encoded e = encode(row);
    // Walk the packets: no code 0, no literal of 128.
    int at = 4;
    for (int p = 0; p < 4; ++p)
        for (int covered = 0; covered < 400;) {
            const int n = static_cast<unsigned char>(e.bytes[at]);
            ASSERT_GT(n, 0);
            ASSERT_NE(n, 128);
            covered += n > 128 ? n - 128 : n;
            at += n > 128 ? 2 : n + 1;
        }
    EXPECT_EQ(at, e.bytes.size());
    int result = 0;
    EXPECT_EQ(decode(e.bytes, int(row.size()), result), row);
    EXPECT_EQ(result, int(row.size()));
}

// The decoder reports damage through its result, the number of bytes it placed in the row; less
// than the count asked for means a broken line. The count, not the width in the line's header,
// decides how much is decoded.
TEST(RadianceCodecsTest, DecoderReportsDamagedLinesByItsCount)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        int count;
        int result;
        std::vector<unsigned char> row; // empty: not compared
    };
    const QByteArray lit128 = [] {
        QByteArray b = bytes({2, 2, 0, 128, 128});
        for (int i = 0; i < 128; ++i)
            b.append(char(i));
        return b;
    }();
    // In the first case one literal byte is placed before code 0 stops the decoder, so the result
    // is 1 and the rest keeps its prefill. A packet that crosses its component is counted up to
    // the edge: three bytes into two places give 2. In the cut packet, a run of two and one of two
    // literal bytes give 3. A run of 200 - 128 = 72 exceeds the whole row and gives 0.
    const Case cases[] = {
        {"code 0 in the first component", bytes({2, 2, 0, 2, 1, 7, 0}), 8, 1, {7, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"header width differs from the count", bytes({2, 2, 0, 9, 130, 1, 130, 2, 130, 3, 130, 4}), 8, 8,
         {1, 2, 3, 4, 1, 2, 3, 4}},
        {"run longer than the line", bytes({2, 2, 0, 2, 200, 1}), 8, 0, {}},
        {"literal crossing its component", bytes({2, 2, 0, 2, 3, 1, 2, 3}), 8, 2, {}},
        {"run crossing its component", bytes({2, 2, 0, 2, 131, 1}), 8, 2, {}},
        {"end of data in the header", bytes({2, 2, 0}), 8, 0, {}},
        {"end of data in a packet", bytes({2, 2, 0, 2, 130, 1, 2, 5}), 8, 3, {}},
        {"empty", QByteArray(), 4, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        const std::vector<unsigned char> row = decode(c.data, c.count, result);
        EXPECT_EQ(result, c.result);
        if (!c.row.empty()) {
            EXPECT_EQ(row, c.row);
        }
    }
    // A literal of 128 (never written by the encoder) is read as 128 single bytes.
    int result = 0;
    // The row of 512 bytes is 128 pixels, so the literal fills every fourth byte and nothing is
    // left for the other three components.
    const std::vector<unsigned char> row = decode(lit128, 512, result);
    EXPECT_EQ(result, 128) << "the literal fills the first component, then the data ends";
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(row[std::size_t(4 * i)], i);
}

// The full row would be 24 bytes: the header, then five bytes for each component. The limits stop
// the device before the header, inside it, right behind it and one byte into the second component.
// The result must be 0 each time, even when a whole component was already written.
TEST(RadianceCodecsTest, EncoderReportsAFailingDevice)
{
    const std::vector<unsigned char> row = lineOf({1, 2, 3, 3, 3});
    for (qint64 writable : {0, 2, 4, 10}) {
        SCOPED_TRACE(writable);
        FaultyDevice device({}, -1, writable);
        device.open(QIODevice::ReadWrite);
        BaseReadWrite stream(&device, BaseReadWrite::OrderMM);
        NewRleCodec codec(&stream);
        EXPECT_EQ(codec.EncodeRow(row.data(), int(row.size())), 0);
    }
}

} // namespace
} // namespace Nurvo::Test
