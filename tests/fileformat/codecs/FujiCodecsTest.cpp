/*
 * Checks the Fuji decoders against data whose right answer is known. Random images are coded with
 * FujiEncoder.h and must come back block by block, while headers and block data built by hand
 * probe what the compressed codec refuses and how it stops. The simpler codec gets pairs of plain
 * sample runs and must return their sums. The compressed codec needs its calls in order: construct
 * it on the header, call Reset before each block, the first included, then take the rows from the
 * top down.
 */
#include "fileformat/codecs/FujiCodecs.h"

#include "fileformat/codecs/FujiEncoder.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/TestDevices.h"
#include "fileformat/raw/raf/RafFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::MemoryStream;

namespace {

using namespace Nurvo::Test::Fuji;

// A RAF structure over its own copy of some bytes.
struct RafStream
{
    explicit RafStream(const QByteArray& data, unsigned short order = BaseReadWrite::OrderII)
        : content(data)
        , buffer(&content)
        , raf(&buffer, order)
    {
        buffer.open(QIODevice::ReadOnly);
    }
    // Each member is built on the address of the one above it, so their order must stay as it is.
    QByteArray content;
    QBuffer buffer;
    RafFileStruct raf;
};


// A random image of the given size, coded.
FujiImage encodeFuji(int bits, int height, int rawWidth, int blockSize, bool rawCodes, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Row> image(std::size_t(height), Row(std::size_t(rawWidth), 0));
    // The mask allows the full range, up to 4095 for 12 bits, so neighbouring samples can lie far
    // enough apart for their differences to wrap.
    for (auto& row : image)
        for (auto& s : row)
            s = static_cast<unsigned short>(rng() & ((1u << bits) - 1));
    return encodeFujiImage(bits, image, blockSize, rawCodes);
}

TEST(FujiHuffmanCodecTest, ReturnsTheEncodedBlocks)
{
    struct Case
    {
        const char* name;
        int bits;
        int height;
        int rawWidth;
        int blockSize;
        bool rawCodes;
    };
    // Blocks of 18 give working lines of 9 samples: the even ones reach position 8, and only then
    // may the odd ones begin.
    const std::vector<Case> cases = {
        {"12-bit, last block narrower", 12, 18, 300, 128, false},
        {"14-bit, whole blocks", 14, 12, 256, 128, false},
        {"12-bit, a block above one read buffer", 12, 60, 768, 768, false},
        {"12-bit raw codes after 35 zeros", 12, 6, 100, 40, true},
        {"14-bit raw codes after 41 zeros", 14, 6, 100, 40, true},
        {"smallest line width that ends", 14, 12, 45, 18, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const FujiImage f = encodeFuji(tc.bits, tc.height, tc.rawWidth, tc.blockSize, tc.rawCodes, unsigned(tc.rawWidth));
        RafStream s(f.file);
        ASSERT_TRUE(s.raf.Seek(quint64(f.headerAt)));
        FujiHuffmanCodec codec(&s.raf);
        EXPECT_EQ(s.raf.ByteOrder(), BaseReadWrite::OrderII);
        // Offsets count from the file's start: 37 junk bytes, 16 of header and 12 of size table
        // put the first of three blocks at 65.
        ASSERT_EQ(codec.blockOffsets(), f.offsets);
        ASSERT_EQ(codec.Segments(), f.widths);
        for (std::size_t b = 0; b < f.offsets.size(); ++b) {
            codec.Reset();
            const int width = int(f.widths[b]);
            const int first = int(b) * tc.blockSize;
            for (int r = 0; r < tc.height; ++r) {
                // 0xEEEE is above the highest 14-bit sample, 16383, so a sample left unwritten
                // cannot pass for a right one.
                Row got(std::size_t(width), 0xEEEE);
                ASSERT_EQ(codec.DecodeRow(got.data(), width), width) << "block " << b << " row " << r;
                ASSERT_EQ(got, Row(f.image[std::size_t(r)].begin() + first, f.image[std::size_t(r)].begin() + first + width))
                    << "block " << b << " row " << r;
            }
        }
        // There is no block after the last one.
        codec.Reset();
        Row got(8);
        EXPECT_EQ(codec.DecodeRow(got.data(), 8), 0);
    }
}

TEST(FujiHuffmanCodecTest, RefusesHeadersItCannotDecode)
{
    struct Case
    {
        const char* name;
        QByteArray data;
    };
    // A size table takes four bytes per block. In the last case the blocks start at 0, 64 and 128,
    // so the third lies beyond the raw width of 100.
    const std::vector<Case> cases = {
        {"16-bit samples", header(16, 6, 100, 100, 64, 2) + QByteArray(8, '\0')},
        {"10-bit samples", header(10, 6, 100, 100, 64, 2) + QByteArray(8, '\0')},
        {"block of width 16: the pass would never end", header(12, 6, 32, 32, 16, 2) + QByteArray(8, '\0')},
        {"block of width 17", header(14, 6, 34, 34, 17, 2) + QByteArray(8, '\0')},
        {"header cut short", header(12, 6, 100, 100, 64, 2).left(11)},
        {"size table cut short", header(12, 6, 100, 100, 64, 2) + QByteArray(6, '\0')},
        {"a block wholly past the raw width", header(12, 6, 100, 100, 64, 3) + QByteArray(12, '\0')},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        RafStream s(tc.data, BaseReadWrite::OrderII);
        EXPECT_THROW(FujiHuffmanCodec codec(&s.raf), FileFormatError);
        // The header's words have their high byte first while the stream is II, so a constructor
        // that throws must still leave the stream's order as it was.
        EXPECT_EQ(s.raf.ByteOrder(), BaseReadWrite::OrderII);
    }
}

TEST(FujiHuffmanCodecTest, HostileBlocksStayInsideTheBuffers)
{
    // Widths that do not fit the six-row buffer, a request wider than the block, data cut short
    // and data of zeros: each row is either the block's width or 0, and decoding ends.
    struct Case
    {
        const char* name;
        int roundedWidth, rawWidth, blockSize, blocks;
        QByteArray blockData;
        int asked;
        bool decodes;
    };
    std::mt19937 rng(9);
    QByteArray noise(3000, '\0');
    for (auto& c : noise)
        c = char(rng());
    const std::vector<Case> cases = {
        {"rounded width below raw width", 10, 200, 128, 2, noise, 128, true},
        {"raw width below one block", 40, 40, 128, 1, noise, 200, true},
        {"request wider than the block", 300, 300, 128, 3, noise, 1000, true},
        {"block of zeros only", 300, 300, 128, 3, QByteArray(200, '\0'), 128, false},
        {"no block data", 300, 300, 128, 3, QByteArray(), 128, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The header promises 600 rows, which is 76800 samples for a block of 128, but a block has
        // at most 3000 bytes. A code takes at least one bit, so the data runs out before the rows
        // do.
        QByteArray file = header(12, 600, tc.roundedWidth, tc.rawWidth, tc.blockSize, tc.blocks);
        for (int b = 0; b < tc.blocks; ++b) {
            const quint32 size = quint32(tc.blockData.size());
            for (int i = 3; i >= 0; --i)
                file.append(char(size >> (8 * i)));
        }
        for (int b = 0; b < tc.blocks; ++b)
            file += tc.blockData;
        RafStream s(file);
        FujiHuffmanCodec codec(&s.raf);
        bool anyRow = false;
        for (int b = 0; b < tc.blocks; ++b) {
            codec.Reset();
            const int width = int(codec.Segments()[std::size_t(b)]);
            Row got(std::size_t(std::max(tc.asked, 1)));
            for (int r = 0; r < 600; ++r) {
                const int n = codec.DecodeRow(got.data(), tc.asked);
                // The third block of a 300-wide image has 44 columns, so a request for 1000 may
                // return 44 or 0, but nothing between.
                ASSERT_TRUE(n == 0 || n == std::min({width, tc.asked, tc.rawWidth})) << n;
                anyRow |= n > 0;
                if (n == 0)
                    break;
            }
        }
        // A code needs a 1 bit to end its run of zeros, so neither zeros nor missing data can
        // yield a row.
        if (!tc.decodes) {
            EXPECT_FALSE(anyRow);
        }
    }
}

TEST(FujiCodecTest, AddsTheTwoRuns)
{
    struct Case
    {
        const char* name;
        unsigned short order;
        Row first, second;
        int asked, expectedCount;
        Row expected;
    };
    // Sums keep 16 bits: 0xFFFF + 2 gives 1. A short second run limits the count to the samples it
    // reaches; when it is empty, the first run's samples come back unchanged.
    const std::vector<Case> cases = {
        {"II", BaseReadWrite::OrderII, {1, 2, 0xFFFF}, {10, 20, 2}, 3, 3, {11, 22, 1}},
        {"MM", BaseReadWrite::OrderMM, {0x0102, 7}, {0x0100, 0x8000}, 2, 2, {0x0202, 0x8007}},
        {"second run cut short", BaseReadWrite::OrderII, {5, 6, 7}, {1}, 3, 1, {6}},
        {"first run cut short", BaseReadWrite::OrderII, {5, 6}, {}, 3, 2, {5, 6}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        QByteArray data;
        for (const Row* run : {&tc.first, &tc.second})
            for (unsigned short v : *run) {
                const char hi = char(v >> 8), lo = char(v);
                data.append(tc.order == BaseReadWrite::OrderMM ? hi : lo);
                data.append(tc.order == BaseReadWrite::OrderMM ? lo : hi);
            }
        MemoryStream m(data, tc.order);
        FujiCodec codec(&m.stream);
        Row got(std::size_t(tc.asked), 0);
        ASSERT_EQ(codec.DecodeRow(got.data(), tc.asked), tc.expectedCount);
        got.resize(tc.expected.size());
        EXPECT_EQ(got, tc.expected);
    }
}

} // namespace
