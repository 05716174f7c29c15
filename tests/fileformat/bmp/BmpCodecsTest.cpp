// The BMP row codecs: run-length rows cut from the published escapes, the encoder's choices,
// and bit-field pixels.
#include "fileformat/TestDevices.h"

#include "fileformat/core/FileFormatError.h"
#include "fileformat/bmp/BitFields.h"
#include "fileformat/bmp/RLE4.h"
#include "fileformat/bmp/RLE8.h"

#include <random>

namespace Nurvo::Test {
namespace {

using namespace Document::FileFormat;
using namespace Document::FileFormat::Codecs;

// What a sequence of DecodeRow calls gave back, so a test can compare the reported counts and the
// raw bytes separately.
struct Decoded
{
    // One DecodeRow result per call, in bytes for RLE4 too. It is below n where the bitmap or the
    // data ends first.
    std::vector<int> counts;
    // Each call adds n bytes whatever its count, so row r always starts at r * n.
    QByteArray rows;
};

// `rows` calls of DecodeRow(n) on one codec over `data`; each row starts filled with 0xEE so
// that untouched bytes show.
template <class Codec>
Decoded decode(const QByteArray& data, int n, int rows)
{
    // Stream and codec outlive the loop because a row can leave work for the next one: a delta
    // that moves down two rows is finished by later calls.
    MemoryStream in(data);
    Codec codec(&in.stream);
    Decoded out;
    for (int r = 0; r < rows; ++r) {
        std::vector<unsigned char> row(std::size_t(n), 0xEE);
        out.counts.push_back(codec.DecodeRow(row.data(), n));
        out.rows.append(bytes(row));
    }
    return out;
}

// Decodes hand-written RLE8 and RLE4 data and checks both the counts and every byte of the rows,
// including the 0xEE bytes a codec must leave alone.
TEST(BmpCodecsTest, RunLengthRows)
{
    struct Case
    {
        const char* what;
        bool rle4;
        QByteArray data;
        // Bytes in a row, not pixels: for RLE4, n = 2 holds four pixels.
        int n;
        int rows;
        std::vector<int> counts;
        QByteArray expected;
    };
    // In the RLE8 delta case, pixel 1 is written at column 0, then 0, 2, 1, 2 moves one right and
    // two down, so the run of 3s lands in columns 2 and 3 of the third row and everything skipped
    // is zero. In the last RLE4 case, three nibbles 1, 2, 1 fill one byte and half of the next:
    // the count is 1, and 0x1E keeps its low nibble from the 0xEE fill.
    const Case cases[] = {
        {"full rows own their end of line", false, bytes({4, 7, 0, 0, 4, 8, 0, 0}), 4, 2, {4, 4},
         bytes({7, 7, 7, 7, 8, 8, 8, 8})},
        {"end of line fills zeros", false, bytes({3, 5, 0, 0}), 8, 1, {8}, bytes({5, 5, 5, 0, 0, 0, 0, 0})},
        {"repetitions past the row are lost", false, bytes({6, 9, 2, 1, 0, 0}), 4, 2, {4, 4},
         bytes({9, 9, 9, 9, 1, 1, 0, 0})},
        {"a delta runs into the next rows", false, bytes({1, 1, 0, 2, 1, 2, 2, 3, 0, 0}), 4, 3, {4, 4, 4},
         bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3})},
        {"end of bitmap leaves the row", false, bytes({0, 1}), 4, 1, {0}, bytes({0xEE, 0xEE, 0xEE, 0xEE})},
        {"absolute run with its pad byte", false, bytes({0, 3, 10, 11, 12, 0, 1, 4, 0, 0}), 4, 1, {4},
         bytes({10, 11, 12, 4})},
        {"absolute run cut at the row's end", false, bytes({0, 3, 10, 11, 12, 0, 2, 5, 0, 0}), 2, 2, {2, 2},
         bytes({10, 11, 5, 5})},
        {"data ending inside a row", false, bytes({2, 6, 0}), 4, 2, {2, 0},
         bytes({6, 6, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE})},
        {"RLE4 run", true, bytes({4, 0xAB, 0, 0}), 2, 1, {2}, bytes({0xAB, 0xAB})},
        {"RLE4 absolute run then end of line", true, bytes({0, 3, 0x12, 0x30, 0, 0}), 2, 1, {2}, bytes({0x12, 0x30})},
        {"RLE4 odd run starts at an odd nibble", true, bytes({1, 0x5F, 3, 0x9A, 0, 0}), 2, 1, {2},
         bytes({0x59, 0xA9})},
        {"RLE4 delta counts nibbles", true, bytes({1, 0x50, 0, 2, 1, 1, 2, 0x9A}), 2, 2, {2, 2},
         bytes({0x50, 0x00, 0x00, 0x9A})},
        {"RLE4 end of bitmap gives whole bytes", true, bytes({3, 0x12, 0, 1}), 4, 1, {1},
         bytes({0x12, 0x1E, 0xEE, 0xEE})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = c.rle4 ? decode<RLE4>(c.data, c.n, c.rows) : decode<RLE8>(c.data, c.n, c.rows);
        EXPECT_EQ(d.counts, c.counts);
        EXPECT_EQ(hex(d.rows), hex(c.expected));
    }
}

// Checks the exact bytes EncodeRow writes for chosen rows, then that DecodeRow restores random
// ones.
TEST(BmpCodecsTest, EncoderChoicesAndRoundTrip)
{
    struct Case
    {
        QByteArray row;
        QByteArray encoded;
    };
    QByteArray long300(300, char(0x42));
    // Five literals take an absolute run plus a pad byte to stay even. Two literals become runs of
    // one, since 0, 2 would read as a delta. 300 equal pixels exceed the one-byte count and split
    // into 255 + 45.
    const Case cases[] = {
        {bytes({7, 7, 7, 7}), bytes({4, 7, 0, 0})},
        {bytes({1, 2, 3, 4, 5}), bytes({0, 5, 1, 2, 3, 4, 5, 0, 0, 0})},
        {bytes({1, 2, 7, 7}), bytes({1, 1, 1, 2, 2, 7, 0, 0})},
        {long300, bytes({0xFF, 0x42, 0x2D, 0x42, 0, 0})},
        {QByteArray(), bytes({0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.row));
        OutputStream out;
        RLE8 codec(&out.stream);
        const int written = codec.EncodeRow(reinterpret_cast<const unsigned char*>(c.row.constData()), c.row.size());
        EXPECT_EQ(hex(out.content), hex(c.encoded));
        // The returned length includes the two end-of-line bytes, so even an empty row reports 2.
        EXPECT_EQ(written, c.encoded.size());
    }

    // Random rows of every length from 1 to 300, encoded row after row, decode to themselves.
    std::mt19937 random(77);
    // Lengths go up by one as far as 20, then by seven: 27, 34 and so on to 300, which passes the
    // 255 limit of a run.
    for (int n = 1; n <= 300; n += (n < 20 ? 1 : 7)) {
        SCOPED_TRACE(n);
        OutputStream out;
        RLE8 encoder(&out.stream);
        QByteArray all;
        for (int r = 0; r < 4; ++r) {
            QByteArray row;
            for (int i = 0; i < n; ++i) // short runs and literals mixed
                row.append(char(random() % 3 == 0 ? 9 : random() % 4));
            encoder.EncodeRow(reinterpret_cast<const unsigned char*>(row.constData()), n);
            all.append(row);
        }
        // Four rows come from one codec, so an end of line left unread after a full row would show
        // up as a wrong next row.
        const Decoded d = decode<RLE8>(out.content, n, 4);
        EXPECT_EQ(d.counts, std::vector<int>(4, n));
        EXPECT_EQ(hex(d.rows), hex(all));
    }
}

// Checks the shift derived from a mask, the widening of fields to 8 bits, and masks taken from the
// stream.
TEST(BmpCodecsTest, BitFields)
{
    // The shift is the position of the mask's highest bit minus 7: bit 23 gives 16, while bit 4
    // gives -3, a shift to the left.
    EXPECT_EQ(BitFields32::MaskShift(0x00FF0000), 16);
    EXPECT_EQ(BitFields32::MaskShift(0x7C00), 7);
    EXPECT_EQ(BitFields32::MaskShift(0x001F), -3);
    EXPECT_EQ(BitFields32::MaskShift(0x3FF00000), 22);

    struct Case
    {
        const char* what;
        bool wide;
        // Red, green, blue, alpha, whereas the decoded bytes run blue first. A zero mask yields 0
        // for a colour and 255 for alpha.
        quint32 masks[4];
        QByteArray data;
        // Output bytes, four per pixel whatever the input width, so 8 means two pixels.
        int n;
        QByteArray expected; // blue, green, red, alpha per pixel
    };
    // Narrow fields widen by repeating their bits: the 5-bit value 16 becomes 128 + 4 = 132, and
    // the 3-bit 101 becomes 10110110, or 0xB6.
    const Case cases[] = {
        {"5-5-5 white and mid grey", false, {0x7C00, 0x03E0, 0x001F, 0}, bytes({0xFF, 0x7F, 0x10, 0x42}), 8,
         bytes({255, 255, 255, 255, 132, 132, 132, 255})},
        {"5-6-5 green", false, {0xF800, 0x07E0, 0x001F, 0}, bytes({0xE0, 0x07}), 4, bytes({0, 255, 0, 255})},
        {"8-8-8-8 with alpha", true, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, bytes({0x33, 0x22, 0x11, 0x80}),
         4, bytes({0x33, 0x22, 0x11, 0x80})},
        {"no masks", true, {0, 0, 0, 0}, bytes({1, 2, 3, 4}), 4, bytes({0, 0, 0, 255})},
        {"10-bit fields keep their top bits", true, {0x3FF00000, 0x000FFC00, 0x000003FF, 0},
         bytes({0xFF, 0x03, 0x00, 0x20}), 4, bytes({0xFF, 0x00, 0x80, 255})},
        {"a 2-bit and a 3-bit field", false, {0x0003, 0x001C, 0, 0}, bytes({0x16, 0}), 4, bytes({0, 0xB6, 0xAA, 255})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream in(c.data);
        std::unique_ptr<BaseCodec> codec;
        if (c.wide)
            codec.reset(new BitFields32(&in.stream, c.masks[0], c.masks[1], c.masks[2], c.masks[3]));
        else
            codec.reset(new BitFields16(&in.stream, static_cast<unsigned short>(c.masks[0]),
                                        static_cast<unsigned short>(c.masks[1]),
                                        static_cast<unsigned short>(c.masks[2]),
                                        static_cast<unsigned short>(c.masks[3])));
        std::vector<unsigned char> row(std::size_t(c.n), 0xEE);
        EXPECT_EQ(codec->DecodeRow(row.data(), c.n), c.n);
        EXPECT_EQ(hex(bytes(row)), hex(c.expected));
    }

    // Masks read from the stream, and a read past the data is the stream's error.
    MemoryStream in(bytes({0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
    // The four masks use up 16 of the 18 bytes, leaving a single 16-bit pixel.
    BitFields16 fromStream(&in.stream);
    std::vector<unsigned char> row(8);
    // Eight output bytes need two pixels, so the second one runs out of data.
    EXPECT_EQ(errorOf([&] { fromStream.DecodeRow(row.data(), 8); }), QStringLiteral("Read error!"));
}

} // namespace
} // namespace Nurvo::Test
