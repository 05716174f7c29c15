// The TIFF row codecs over hand-made strips: fill order and byte order of plain rows, PackBits,
// Deflate and LZW, with their damaged-data behaviour.

#include "fileformat/tiff/TiffCodec.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include "TiffTestSupport.h"
#include "tests/fileformat/TestDevices.h"

#include <QString>

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::bytes;
using Nurvo::Test::CodeWriter;
using Nurvo::Test::errorOf;
using Nurvo::Test::hex;
using Nurvo::Test::TiffLayout;
using Nurvo::Test::TiffMemory;

namespace {

// Runs each codec on small strips whose bytes and results can be worked out by hand. A test fills
// a TiffLayout, builds a TiffMemory from it with a byte order and the strip's bytes, and then
// reads rows with ReadDecoded or writes them with WriteEncoded, FlushData and a look at m.content.
// Reset begins a strip. Fields set on m.file afterwards, such as subsampling or table offsets, are
// followed by SetCodec and then Reset. Many buffers are filled with 0xEE and made longer than the
// request, so that a write past the end shows.
constexpr unsigned short II = 0x4949;
constexpr unsigned short MM = 0x4D4D;

// Asks for one row per call, which exercises the state a codec carries between calls. A short row
// is reported but does not stop the loop, and the result keeps its full length, with old buffer
// contents where nothing was decoded.
QByteArray decodeRows(TiffMemory& m, int rowBytes, int rows)
{
    QByteArray out;
    std::vector<unsigned char> row(std::size_t(rowBytes), 0xEE);
    for (int r = 0; r < rows; ++r) {
        const int got = m.file.ReadDecoded(row.data(), unsigned(rowBytes));
        EXPECT_EQ(got, rowBytes) << "row " << r;
        out.append(reinterpret_cast<const char*>(row.data()), rowBytes);
    }
    return out;
}

// With FillOrder 2 the bytes 01 02 become 80 40 and are then read as 0x8040. Reversing the 16-bit
// word as a whole would give 0x4080 instead, which this case tells apart.
TEST(TiffCodecTest, PlainRowsApplyFillOrderThenByteOrder)
{
    struct Case
    {
        const char* name;
        unsigned short order;
        unsigned fillOrder;
        unsigned bits;
        QByteArray data;
        std::vector<unsigned> expected;
    } cases[] = {
        {"bytes, FillOrder 2", II, 2, 8, bytes({0x01, 0x02, 0xF0}), {0x80, 0x40, 0x0F}},
        {"bytes, FillOrder 1", MM, 1, 8, bytes({0x01, 0x02, 0xF0}), {0x01, 0x02, 0xF0}},
        // Bits are reversed per byte before the big-endian swap.
        {"16-bit MM, FillOrder 2", MM, 2, 16, bytes({0x01, 0x02, 0x80, 0x00, 0x00, 0x03}), {0x8040, 0x0100, 0x00C0}},
        // An odd sample count: the last sample is swapped too.
        {"16-bit MM", MM, 1, 16, bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), {0x1234, 0x5678, 0x9ABC}},
        {"16-bit II", II, 1, 16, bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), {0x3412, 0x7856, 0xBC9A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = unsigned(c.expected.size());
        layout.bits = c.bits;
        layout.fillOrder = c.fillOrder;
        TiffMemory m(layout, c.order, c.data);
        std::vector<unsigned> got;
        // The buffer's element type selects the overload. For 16-bit rows both the count passed
        // and the count returned are samples, not bytes.
        if (c.bits == 8) {
            std::vector<unsigned char> row(c.expected.size());
            ASSERT_EQ(m.file.ReadDecoded(row.data(), unsigned(row.size())), int(row.size()));
            got.assign(row.begin(), row.end());
        } else {
            std::vector<unsigned short> row(c.expected.size());
            ASSERT_EQ(m.file.ReadDecoded(row.data(), unsigned(row.size())), int(row.size()));
            got.assign(row.begin(), row.end());
        }
        EXPECT_EQ(got, c.expected);
    }
}

// The byte swap for MM has to happen in a copy: the caller's row is compared with its source after
// the call. Three samples go in and the returned 6 counts bytes, unlike the 16-bit read, which
// returns samples.
TEST(TiffCodecTest, WideRowsAreWrittenInFileOrderWithoutTouchingTheCaller)
{
    for (unsigned short order : {II, MM}) {
        SCOPED_TRACE(order == II ? "II" : "MM");
        TiffLayout layout;
        layout.width = 3;
        layout.bits = 16;
        TiffMemory m(layout, order);
        const std::vector<unsigned short> source = {0x1234, 0x5678, 0x9ABC};
        std::vector<unsigned short> row = source;
        EXPECT_EQ(m.file.WriteEncoded(row.data(), 3), 6);
        EXPECT_EQ(row, source);
        EXPECT_EQ(hex(m.content), order == II ? "34 12 78 56 bc 9a" : "12 34 56 78 9a bc");
    }
}

// A control byte of 129 or more repeats the next byte 257 - n times, and one up to 127 is followed
// by n + 1 literal bytes. So 200 equal bytes become 0x81 (128 copies) and 0xB9 (72 copies). Even a
// run of two is written as a repeat, not joined to a literal.
TEST(TiffPackBitsCodecTest, EncodesRowsGreedily)
{
    struct Case
    {
        const char* name;
        QByteArray row;
        QByteArray expected;
    } cases[] = {
        {"runs of two and three", bytes({1, 1, 2, 3, 3, 3}), bytes({0xFF, 0x01, 0x00, 0x02, 0xFE, 0x03})},
        {"a single byte", bytes({0x42}), bytes({0x00, 0x42})},
        {"200 equal bytes", QByteArray(200, '\x07'), bytes({0x81, 0x07, 0xB9, 0x07})},
        {"a literal ending in a single byte", bytes({1, 2, 3}), bytes({0x02, 1, 2, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = unsigned(c.row.size());
        layout.compression = 32773;
        TiffMemory m(layout, II);
        const int written = m.file.WriteEncoded(reinterpret_cast<const unsigned char*>(c.row.constData()),
                                                unsigned(c.row.size()));
        EXPECT_EQ(hex(m.content), hex(c.expected));
        EXPECT_EQ(written, c.expected.size());
    }
}

// Each call decodes one row, and a packet that crosses the end of a row is not carried over. For
// the cut run, 0xFD means four copies of 7: two fill the first row, two are dropped, and the
// second row starts at the control byte 0x00.
TEST(TiffPackBitsCodecTest, DecodesRowByRow)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        int rowBytes;
        int rows;
        QByteArray expected;
    } cases[] = {
        {"a 0x80 control is skipped", bytes({0x00, 0x05, 0x80, 0xFE, 0x09}), 4, 1, bytes({5, 9, 9, 9})},
        // The rest of a repeat run is dropped at the row's end.
        {"a run cut by the row", bytes({0xFD, 0x07, 0x00, 0x09}), 2, 2, bytes({7, 7, 9, 0xEE})},
        // The unread bytes of a literal are taken as the next control byte.
        {"a literal cut by the row", bytes({0x02, 0x01, 0x02, 0x00, 0x05}), 2, 2, bytes({1, 2, 5, 0xEE})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = unsigned(c.rowBytes);
        layout.compression = 32773;
        TiffMemory m(layout, MM, c.data);
        QByteArray out;
        for (int r = 0; r < c.rows; ++r) {
            QByteArray row(c.rowBytes, '\xEE');
            // An expected row ending in 0xEE is asked for one byte only. The data holds no more,
            // so asking for the full row would be a read error, and the 0xEE left in place shows
            // that nothing was written beyond the request.
            const int want = r == c.rows - 1 && c.expected.endsWith('\xEE') ? 1 : c.rowBytes;
            EXPECT_EQ(m.file.ReadDecoded(reinterpret_cast<unsigned char*>(row.data()), unsigned(want)), want);
            out += row;
        }
        EXPECT_EQ(hex(out), hex(c.expected));
    }
    // Data that ends inside a row is the stream's read error.
    TiffLayout layout;
    layout.width = 4;
    layout.compression = 32773;
    // The control byte 0x03 announces four literal bytes, but one follows.
    TiffMemory m(layout, II, bytes({0x03, 0x01}));
    unsigned char row[4];
    EXPECT_EQ(errorOf([&] { m.file.ReadDecoded(row, 4); }), QStringLiteral("Read error!"));
}

// size goes in as the room available, which compressBound makes large enough for any input of this
// length, and comes back as the length used; the array is cut to that.
QByteArray zlibCompress(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 6),
              Z_OK);
    out.resize(int(size));
    return out;
}

// In each group of seven bytes the first three are 0x20 and the other four random, so the data has
// both repeats and parts that hardly compress. The seed fixes the contents, so a failure can be
// repeated.
QByteArray pattern(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char(i % 7 < 3 ? 0x20 : int(random() % 256));
    return out;
}

// Inflating reads input in blocks, so bytes of the next strip may already have been fetched when
// this one ends. The position must still stand right after the strip's last byte, since the
// following strip is read from there.
TEST(TiffZipCodecTest, StripEndsExactlyAtItsCompressedEnd)
{
    const int rowBytes = 37;
    const int rows = 5;
    const QByteArray source = pattern(rowBytes * rows, 3);
    const QByteArray strip = zlibCompress(source);
    // Both compression numbers stand for the same zlib format, so one strip serves for both.
    for (unsigned compression : {8u, 32946u}) {
        SCOPED_TRACE(compression);
        TiffLayout layout;
        layout.width = rowBytes;
        layout.rows = rows;
        layout.compression = compression;
        // The next strip's bytes follow directly.
        TiffMemory m(layout, II, strip + bytes({0x78, 0x9C, 0x01}));
        m.file.GetCodec()->Reset();
        EXPECT_EQ(decodeRows(m, rowBytes, rows), source);
        EXPECT_EQ(m.file.Position(), strip.size());
        // With the strip used up, a further read returns 0 without an error and without starting
        // on the bytes behind it.
        unsigned char more[4];
        EXPECT_EQ(m.file.ReadDecoded(more, 4), 0);
        // The next strip starts where the stream stands.
        m.file.GetCodec()->Reset();
        EXPECT_EQ(m.file.Position(), strip.size());
    }
}

// Three kinds of damage with different results: a strip cut short gives fewer bytes but no
// exception, data with a bad header gives an error, and an empty strip gives 0 bytes.
TEST(TiffZipCodecTest, DamagedStrips)
{
    const QByteArray source = pattern(400, 5);
    const QByteArray strip = zlibCompress(source);
    TiffLayout layout;
    layout.width = 100;
    layout.rows = 4;
    layout.compression = 8;
    {
        SCOPED_TRACE("cut short");
        TiffMemory m(layout, II, strip.left(strip.size() / 2));
        std::vector<unsigned char> row(100);
        int total = 0;
        for (int r = 0; r < 4; ++r)
            total += m.file.ReadDecoded(row.data(), 100);
        EXPECT_LT(total, 400);
    }
    {
        SCOPED_TRACE("not zlib data");
        // zlib requires the first two bytes, read as one number, to be a multiple of 31. 0x1234 is
        // 4660, which leaves 10, so the header is refused.
        TiffMemory m(layout, II, bytes({0x12, 0x34, 0x56, 0x78}));
        std::vector<unsigned char> row(100);
        // Any error will do here; its text is not fixed by the test.
        EXPECT_NE(errorOf([&] { m.file.ReadDecoded(row.data(), 100); }), QStringLiteral("no error"));
    }
    {
        SCOPED_TRACE("empty strip");
        TiffMemory m(layout, II);
        std::vector<unsigned char> row(100);
        EXPECT_EQ(m.file.ReadDecoded(row.data(), 100), 0);
    }
}

// Each strip is cut out of the content by the positions before and after it and inflated
// separately with zlib. That works only if FlushData finishes the stream and the next row begins a
// new one with its own header.
TEST(TiffZipCodecTest, EncodedStripsInflateToTheRowsAndStrips)
{
    TiffLayout layout;
    layout.width = 300;
    layout.compression = 8;
    TiffMemory m(layout, MM);
    std::vector<QByteArray> strips;
    qint64 start = 0;
    for (int s = 0; s < 2; ++s) {
        const QByteArray rows = pattern(300 * 20, 10 + unsigned(s));
        for (int r = 0; r < 20; ++r)
            m.file.WriteEncoded(reinterpret_cast<const unsigned char*>(rows.constData()) + 300 * r, 300);
        // Ends the strip. The position read below is the strip's end only after this call.
        m.file.GetCodec()->FlushData();
        QByteArray out(rows.size(), '\0');
        uLongf size = uLongf(out.size());
        const QByteArray written = m.content.mid(int(start), int(m.file.Position() - start));
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(written.constData()), uLong(written.size())),
                  Z_OK);
        EXPECT_EQ(out, rows);
        start = m.file.Position();
    }
}

// Codes 256 (clear) and 257 (end of information); widths follow the table as a decoder sees it.
struct Code
{
    unsigned code;
    // Number of bits the code is written in. lzw() takes it as given and does not check it against
    // the table size.
    int width;
};

QByteArray lzw(const std::vector<Code>& codes, bool oldStyle = false)
{
    CodeWriter w(oldStyle);
    for (const Code& c : codes)
        w.Put(c.code, c.width);
    return w.Bytes();
}

// Three 9-bit codes are written: 256, 0x41 and 257, that is 100000000 001000001 100000001. Cut
// into bytes and padded with five zero bits they read 80 10 60 20.
TEST(TiffLZWCodecTest, EncodesOneByte)
{
    TiffLayout layout;
    layout.compression = 5;
    TiffMemory m(layout, II);
    const unsigned char a = 0x41;
    EXPECT_EQ(m.file.WriteEncoded(&a, 1), 1);
    m.file.GetCodec()->FlushData();
    EXPECT_EQ(hex(m.content), "80 10 60 20");
}

// In the case over several rows, 258 is "AB", 259 is "BA", and 260 is used before it is complete,
// as "AB" plus its own first byte. The output A, B, AB, ABA is seven bytes, and the eighth row is
// a zero.
TEST(TiffLZWCodecTest, DecodesHandMadeStrips)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        int rowBytes;
        int rows;
        QByteArray expected;
    } cases[] = {
        // 258 is the next free code: "A" followed by its own first byte.
        {"code equal to the next free code", lzw({{256, 9}, {'A', 9}, {258, 9}, {257, 9}}), 3, 1, "AAA"},
        // "AB" is cut by the row's end and resumed; rows after end-of-information are zeros.
        {"string cut by the row", lzw({{256, 9}, {'A', 9}, {'B', 9}, {258, 9}, {257, 9}}), 3, 3,
         QByteArray("ABAB\0\0\0\0\0", 9)},
        {"string across several rows", lzw({{256, 9}, {'A', 9}, {'B', 9}, {258, 9}, {260, 9}, {257, 9}}), 1, 8,
         QByteArray("ABABABA\0", 8)},
        {"clear inside the strip", lzw({{256, 9}, {'A', 9}, {'B', 9}, {256, 9}, {'C', 9}, {'C', 9}, {257, 9}}), 4,
         1, "ABCC"},
        {"old style, least significant bit first",
         lzw({{256, 9}, {'A', 9}, {'B', 9}, {258, 9}, {257, 9}}, true), 4, 1, "ABAB"},
        {"old style starting with a zero byte", lzw({{256, 9}, {0, 9}, {258, 9}, {257, 9}}, true), 3, 1,
         QByteArray(3, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = unsigned(c.rowBytes);
        layout.compression = 5;
        // Four bytes follow the end code, so a decoder that reads ahead of the code it is working
        // on does not meet the end of the data.
        TiffMemory m(layout, MM, c.data + QByteArray(4, '\0'));
        m.file.GetCodec()->Reset();
        EXPECT_EQ(decodeRows(m, c.rowBytes, c.rows), c.expected);
    }
}

TEST(TiffLZWCodecTest, DamagedStripsAreReadErrors)
{
    // Never clearing: the table would outgrow its 5119 entries long before the row is full.
    std::vector<Code> growing = {{256, 9}, {'A', 9}};
    // The width grows one code early: at size 510 the value 511 still fits 9 bits, at size 511 the
    // value 512 needs 10. It stays at 12 bits once the table has outgrown them, so the codes go on
    // being readable while the table fills.
    for (unsigned size = 258; size < 258 + 8100; ++size) {
        const unsigned next = size + 1;
        int width = 0;
        while (next >> width)
            ++width;
        growing.push_back({'A', std::min(12, width)});
    }
    struct Case
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"a string code right after a clear", lzw({{256, 9}, {300, 9}, {257, 9}})},
        {"no clear code first", lzw({{'A', 9}, {257, 9}})},
        {"table growing without a clear", lzw(growing)},
        {"data ending inside the row", lzw({{256, 9}, {'A', 9}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        // The row is wider than what each of these strips can yield before its damage is reached,
        // so the decoder cannot return a full row first.
        layout.width = 8000;
        layout.compression = 5;
        TiffMemory m(layout, II, c.data);
        m.file.GetCodec()->Reset();
        std::vector<unsigned char> row(8000);
        EXPECT_EQ(errorOf([&] { m.file.ReadDecoded(row.data(), 8000); }), QStringLiteral("Read error!"));
    }
}

// The codes of a TIFF 6.0 strip, read independently of the codec.
std::vector<unsigned> readCodes(const QByteArray& data)
{
    // Walks the bits from the highest down and follows the table size in order to know each code's
    // width. The first code after a clear adds no entry; each later one adds one. So the first 254
    // codes after a clear take 9 bits and the 255th takes 10. Reading stops at 257 or when fewer
    // bits are left than a whole code needs.
    std::vector<unsigned> codes;
    unsigned size = 258;
    int width = 9;
    bool afterClear = true;
    long bit = 0;
    const long bits = long(data.size()) * 8;
    while (bit + width <= bits) {
        unsigned code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            code = (code << 1) | ((unsigned char)data[int(bit / 8)] >> (7 - bit % 8) & 1);
        codes.push_back(code);
        if (code == 257)
            break;
        if (code == 256) {
            size = 258;
            width = 9;
            afterClear = true;
            continue;
        }
        if (!afterClear)
            ++size;
        afterClear = false;
        width = 9;
        while ((size + 1) >> width)
            ++width;
        width = std::min(width, 12);
    }
    return codes;
}

TEST(TiffLZWCodecTest, FullTableIsClearedAt4094)
{
    // Random bytes seldom repeat, so nearly every byte costs a code and the table fills several
    // times within 30000 bytes.
    const QByteArray source = [] {
        std::mt19937 random(7);
        QByteArray out(30000, '\0');
        for (char& c : out)
            c = char(random() % 256);
        return out;
    }();
    TiffLayout layout;
    layout.width = 1000;
    layout.compression = 5;
    TiffMemory m(layout, II);
    for (int r = 0; r < 30; ++r)
        m.file.WriteEncoded(reinterpret_cast<const unsigned char*>(source.constData()) + 1000 * r, 1000);
    m.file.GetCodec()->FlushData();
    const std::vector<unsigned> codes = readCodes(m.content);
    // Guards the fixed indexes below, the highest of which is 3838.
    ASSERT_GT(codes.size(), 3900u);
    // Codes 258 to 4093 are given to the strings ending with the first 3836 codes.
    EXPECT_EQ(codes[0], 256u);
    // Code 0 is the opening clear and codes 1 to 3836 carry data, so the next clear has to stand
    // at index 3837, neither earlier nor later.
    EXPECT_EQ(codes[3837], 256u);
    for (std::size_t i = 1; i < 3837; ++i)
        ASSERT_NE(codes[i], 256u) << i;
    // Right after a clear the table holds no strings, so the code must be a single byte value.
    EXPECT_LT(codes[3838], 256u);
    EXPECT_EQ(codes.back(), 257u);

    // The second half feeds the encoder's output to the decoder, which must clear and widen its
    // codes at the same places to return the source.
    TiffMemory back(layout, II, m.content);
    back.file.GetCodec()->Reset();
    EXPECT_EQ(decodeRows(back, 1000, 30), source);
}

} // namespace

namespace {

// YCbCr strips of width 5 (three 2 x 2 units per row pair) or 1 x 1 units.
struct YCbCrCase
{
    const char* name;
    // Copied to yCbCrSubsampling[0]: the number of luma columns that share one Cb and Cr pair. The
    // next field goes to index 1 and counts the rows.
    unsigned h;
    unsigned v;
    unsigned width;
    // The strip before any LZW: for each unit its luma samples row by row, then Cb, then Cr.
    QByteArray units;
    int rows;
    QByteArray expected; // the rows delivered, RGB
};

QByteArray ycbcrUnit(std::initializer_list<int> luma, int cb, int cr)
{
    QByteArray out;
    for (int y : luma)
        out.append(char(y));
    out.append(char(cb));
    out.append(char(cr));
    return out;
}

QByteArray repeatPixel(std::initializer_list<int> rgb, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        for (int c : rgb)
            out.append(char(c));
    return out;
}

// Packs the data as one row with the codec under test, so the LZW cases of the YCbCr test also
// depend on the encoder being right.
QByteArray lzwEncode(const QByteArray& data)
{
    TiffLayout layout;
    layout.width = unsigned(data.size());
    layout.compression = 5;
    TiffMemory m(layout, II);
    m.file.WriteEncoded(reinterpret_cast<const unsigned char*>(data.constData()), unsigned(data.size()));
    m.file.GetCodec()->FlushData();
    return m.content;
}

TEST(TiffYCbCrCodecTest, ConvertsDataUnits)
{
    // With Cb and Cr at 128 the colour is the luma itself. Luma 255 with Cr 255 gives red 255 +
    // 1.402 x 127, clamped to 255, green 255 - 0.714 x 127, which is 164, and blue 255.
    const QByteArray grey = repeatPixel({128, 128, 128}, 2);
    const QByteArray magenta = repeatPixel({255, 164, 255}, 2);
    // Five pixels need three units of two columns. In the third unit, {0, 128, 64, 255}, the first
    // row delivers 0 and the second 64; 128 and 255 belong to the sixth column and are dropped.
    const YCbCrCase cases[] = {
        // The sixth column of each unit row is computed but not delivered.
        {"2 x 2, width 5", 2, 2, 5,
         ycbcrUnit({128, 128, 128, 128}, 128, 128) + ycbcrUnit({255, 255, 255, 255}, 128, 255)
             + ycbcrUnit({0, 128, 64, 255}, 128, 128),
         2,
         grey + magenta + repeatPixel({0, 0, 0}, 1) + grey + magenta + repeatPixel({64, 64, 64}, 1)},
        {"1 x 1", 1, 1, 2, ycbcrUnit({128}, 128, 128) + ycbcrUnit({255}, 128, 255), 1,
         repeatPixel({128, 128, 128}, 1) + repeatPixel({255, 164, 255}, 1)},
        {"2 x 1, odd width", 2, 1, 3, ycbcrUnit({10, 20}, 128, 128) + ycbcrUnit({30, 40}, 128, 128), 1,
         repeatPixel({10, 10, 10}, 1) + repeatPixel({20, 20, 20}, 1) + repeatPixel({30, 30, 30}, 1)},
    };
    for (bool lzw : {false, true}) {
        for (const YCbCrCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (lzw ? ", LZW" : ""));
            TiffLayout layout;
            layout.width = c.width;
            layout.rows = unsigned(c.rows);
            layout.samples = 3;
            layout.photometric = 6;
            layout.compression = lzw ? 5 : 1;
            QByteArray data = lzw ? lzwEncode(c.units) : c.units;
            TiffMemory m(layout, MM, data);
            // The subsampling has to be in place before SetCodec, and Reset comes last so that the
            // strip starts with the new codec.
            m.file.yCbCrSubsampling[0] = static_cast<unsigned short>(c.h);
            m.file.yCbCrSubsampling[1] = static_cast<unsigned short>(c.v);
            m.file.SetCodec();
            m.file.GetCodec()->Reset();
            EXPECT_EQ(hex(decodeRows(m, int(c.width * 3), c.rows)), hex(c.expected));
        }
    }
}

// A request is answered in whole rows. At width 5 with three samples a row is 15 bytes, so a
// request for 22 bytes delivers 15, and 23 bytes of data, one full group of 18 and a broken one,
// deliver two rows.
TEST(TiffYCbCrCodecTest, ShortAndOddReadsStayInTheirRows)
{
    struct Case
    {
        const char* name;
        unsigned samples;
        QByteArray data;
        int asked;
        int delivered;
    } cases[] = {
        // 18 bytes per row pair: the second pair ends early, the first two rows come.
        {"data ending in the second row group", 3, QByteArray(18 + 5, '\x80'), 4 * 15, 2 * 15},
        {"a count that is not whole rows", 3, QByteArray(36, '\x80'), 15 + 7, 15},
        // One-sample units are 4 bytes; each pixel takes its luma.
        {"one sample per pixel", 1, QByteArray(24, '\x40'), 4 * 5, 4 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = 5;
        layout.rows = 4;
        layout.samples = c.samples;
        layout.photometric = 6;
        TiffMemory m(layout, II, c.data);
        m.file.yCbCrSubsampling[0] = 2;
        m.file.yCbCrSubsampling[1] = 2;
        m.file.SetCodec();
        m.file.GetCodec()->Reset();
        std::vector<unsigned char> out(std::size_t(c.asked) + 16, 0xEE);
        EXPECT_EQ(m.file.ReadDecoded(out.data(), unsigned(c.asked)), c.delivered);
        // The check starts at the delivered count, not at the requested one, so a row that is not
        // counted must not leave partial bytes either.
        for (std::size_t i = std::size_t(c.delivered); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE) << "byte " << i << " written";
        if (c.samples == 1) {
            EXPECT_EQ(out[0], 0x40);
        }
    }
}

} // namespace

namespace {

// The top two bits of a byte choose what it holds. 0xC5 is the raw value 5, and 0x41 holds the
// deltas 0, 0 and +1, which gives the pixels 5, 5, 5, 6 and the bytes 55 56. In the two-row case
// each 0x56 begins with +1, +1 counted from 0, hence 12 twice.
TEST(TiffThunderScanCodecTest, DecodesRows)
{
    struct Case
    {
        const char* name;
        unsigned width;
        QByteArray data;
        int rows;
        QByteArray expected;
    } cases[] = {
        // Raw 5, then the 2-bit deltas 0, 0, +1.
        {"raw and 2-bit deltas", 4, bytes({0xC5, 0x41}), 1, bytes({0x55, 0x56})},
        // Raw 7, a run of 3 that first completes the half-filled byte, then another run.
        {"runs", 8, bytes({0xC7, 0x03, 0x03, 0xC1}), 1, bytes({0x77, 0x77, 0x77, 0x71})},
        // A run that ends the row is written up to its end.
        {"run ending the row", 4, bytes({0xC7, 0x03}), 1, bytes({0x77, 0x77})},
        {"3-bit deltas and a skip", 3, bytes({0xC5, 0x8F, 0xA1}), 1, bytes({0x56, 0x50})},
        // Each row starts again from 0.
        {"two rows", 2, bytes({0x56, 0x56}), 2, bytes({0x12, 0x12})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = c.width;
        layout.bits = 4;
        layout.compression = 32809;
        TiffMemory m(layout, II, c.data);
        // Two pixels share a byte and an odd width is rounded up: three pixels take two bytes,
        // with the last half left at 0.
        const int rowBytes = int(c.width + 1) / 2;
        EXPECT_EQ(hex(decodeRows(m, rowBytes, c.rows)), hex(c.expected));
    }
    // Data ending in the second row: only the first row counts.
    TiffLayout layout;
    layout.width = 4;
    layout.bits = 4;
    layout.compression = 32809;
    // 0xC5 0x41 fills the first row of four pixels, and 0xC1 gives one pixel of the second. Four
    // bytes are asked for and two returned.
    TiffMemory m(layout, II, bytes({0xC5, 0x41, 0xC1}));
    unsigned char rows[4];
    EXPECT_EQ(m.file.ReadDecoded(rows, 4), 2);
}

// Byte planes of 16- or 32-bit words as literal runs, most significant plane first.
QByteArray sgiPlanes(const std::vector<quint32>& words, int planes)
{
    // The first byte of each plane is the control byte of a literal run and equals the number of
    // words, so the list must stay below 128 words for it not to be taken as a repeat. The four
    // words of these tests give 04 and then four bytes per plane.
    QByteArray out;
    for (int p = planes - 1; p >= 0; --p) {
        out.append(char(words.size()));
        for (quint32 w : words)
            out.append(char((w >> (8 * p)) & 0xFF));
    }
    return out;
}

TEST(TiffSGILogCodecTest, LogLuminance)
{
    // Le 16384 is Y of about 1 (clamped), 15872 two stops below (sqrt 0.5), sign bit negative.
    const std::vector<quint32> words = {0, 16384, 15872, 0x8000 | 16384};
    // With two samples per pixel the luminance is looked for in the first one, which is why the
    // checks below step by samples.
    for (unsigned samples : {1u, 2u}) {
        SCOPED_TRACE(samples);
        TiffLayout layout;
        layout.width = 4;
        layout.bits = 16;
        layout.samples = samples;
        layout.compression = 34676;
        layout.photometric = 32844;
        // Runs too: the first plane's two zero bytes as a run of 2 (130 = 2 + 128).
        QByteArray data = sgiPlanes(words, 2);
        TiffMemory m(layout, MM, data);
        std::vector<unsigned short> row(4 * samples + 8, 0xEEEE);
        ASSERT_EQ(m.file.ReadDecoded(row.data(), 4 * samples), int(4 * samples));
        EXPECT_EQ(row[0], 0);
        EXPECT_EQ(row[1 * samples], 65535);
        // A quarter of the luminance has the square root 0.5, so the value lies near 32768; the
        // range leaves room for rounding within the logarithmic step.
        EXPECT_GE(row[2 * samples], 32768);
        EXPECT_LE(row[2 * samples], 32800);
        EXPECT_EQ(row[3 * samples], 0);
        for (std::size_t i = 4 * samples; i < row.size(); ++i)
            ASSERT_EQ(row[i], 0xEEEE) << "sample " << i << " written";
    }
    // A run placed in the planes: 0x82 repeats the next byte 4 times.
    TiffLayout layout;
    layout.width = 4;
    layout.bits = 16;
    layout.compression = 34676;
    layout.photometric = 32844;
    // The high plane is 0x40 four times and the low plane 0x00 four times, so each word is 0x4000,
    // which is 16384 and gives full white.
    TiffMemory m(layout, II, bytes({0x82, 0x40, 0x82, 0x00}));
    std::vector<unsigned short> row(4);
    ASSERT_EQ(m.file.ReadDecoded(row.data(), 4), 4);
    EXPECT_EQ(row, std::vector<unsigned short>(4, 65535));
}

TEST(TiffSGILogCodecTest, LogLuvWhiteIsNeutralAndZeroIsBlack)
{
    // u' 0.2105, v' 0.4737 (equal-energy white) are the cells 86 and 194.
    const quint32 white = (16384u << 16) | (86u << 8) | 194u;
    // Same chromaticity cells as white but a luminance of 0, so black has to come from the
    // luminance and not from the colour part.
    const quint32 black = (0u << 16) | (86u << 8) | 194u;
    TiffLayout layout;
    layout.width = 2;
    layout.bits = 16;
    layout.samples = 3;
    layout.compression = 34676;
    layout.photometric = 32845;
    // Each pixel is one 32-bit word, stored as four byte planes, and is decoded to three 16-bit
    // samples.
    TiffMemory m(layout, II, sgiPlanes({white, black}, 4));
    m.file.GetCodec()->Reset();
    std::vector<unsigned short> row(6);
    ASSERT_EQ(m.file.ReadDecoded(row.data(), 6), 6);
    for (int c = 0; c < 3; ++c) {
        // The cells round the chromaticity, so the three channels of white need not be exactly
        // equal; they are required to be close to the maximum.
        EXPECT_GT(row[std::size_t(c)], 65000) << c;
        EXPECT_EQ(row[std::size_t(3 + c)], 0) << c;
    }
}

} // namespace

namespace {

// Fax codes (ITU-T T.4): white 3 "1000", white 2 "0111", white 0 "00110101", white 6 "1110",
// white 8 "10011", white 16 "101010", black 5 "0011", black 2 "11", black 6 "0010",
// black 8 "000101", black 0 "0000110111", black 1 "010", common make-up 1984 "000000010010", end of line
// "000000000001"; mode codes: vertical 0 "1", horizontal "001".
const char* const kEol = "000000000001";

// Joins rows written as strings of 0 and 1. An align of 0 lets the next row follow at the next
// bit, 8 or 16 moves it to the next byte or 16-bit word, and the last byte is filled up in either
// case.
QByteArray faxRows(std::initializer_list<const char*> rows, int align)
{
    CodeWriter w;
    for (const char* row : rows) {
        w.Put(row);
        if (align)
            w.Align(align);
    }
    w.Align(8);
    return w.Bytes();
}

// Bit i moves to bit 7 - i, so 0x01 becomes 0x80; the order of the bytes stays as it is.
QByteArray reversedBits(QByteArray data)
{
    for (char& c : data) {
        unsigned char b = static_cast<unsigned char>(c), r = 0;
        for (int i = 0; i < 8; ++i)
            r = static_cast<unsigned char>(r | (((b >> i) & 1) << (7 - i)));
        c = char(r);
    }
    return data;
}

// The first strip shows the pattern: white 3 and black 5 give 00011111, which is 1f, and white 2
// and black 6 give 3f. The run of 2000 is the make-up code 1984 plus 16, followed by 8 black
// pixels in the last of 251 bytes. Rows that cannot be decoded completely are not counted in
// delivered.
TEST(TiffCCITTCodecTest, DecodesHandMadeStrips)
{
    const QByteArray twoRows = faxRows({"1000 0011", "0111 0010"}, 8);
    // Forty horizontal codes with a white and a black run of 0 each: 80 runs that never move the
    // position in a row of 32 pixels. The row must still end, all white, without running over its
    // list of runs.
    const std::string manyZeroPairs = [] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += "001 00110101 0000110111 ";
        return s;
    }();
    // Each pair is one black pixel in two runs: the runs run out long before the width.
    const std::string manyOnePixelPairs = [] {
        // Of the twenty black pixels the expected row ff ff 80 00 keeps seventeen, that is 34
        // runs, and is white after them.
        std::string s;
        for (int i = 0; i < 20; ++i)
            s += "00110101 010 ";
        return s;
    }();
    struct Case
    {
        const char* name;
        unsigned compression;
        // With 1, each end-of-line code is followed by a tag bit: 1 for a row coded by itself, 0
        // for one coded against the row above. In the mixed case "0 1 1" repeats both colour
        // changes of the row before, so 1f comes out twice.
        unsigned t4Options;
        unsigned fillOrder;
        unsigned width;
        QByteArray data;
        // The all-white T.6 strip has three rows and then the end-of-block code, so a request for
        // four rows delivers three.
        int asked;     // rows
        int delivered; // rows
        std::string expected;
    } cases[] = {
        {"white 3, black 5; the next row at the next byte", 2, 0, 1, 8, twoRows, 2, 2, "1f 3f"},
        {"the same in FillOrder 2", 2, 0, 2, 8, reversedBits(twoRows), 2, 2, "1f 3f"},
        {"rows aligned to words", 32771, 0, 1, 8, faxRows({"1000 0011", "0111 0010"}, 16), 2, 2, "1f 3f"},
        {"a row starting black", 2, 0, 1, 8, faxRows({"00110101 11 1110"}, 8), 1, 1, "c0"},
        {"a white run of 2000", 2, 0, 1, 2008, faxRows({"000000010010 101010 000101"}, 8), 1, 1,
         hex(QByteArray(250, '\0')) + " ff"},
        {"a row ending early is completed white", 2, 0, 1, 16, faxRows({"1000 11 000000000001"}, 8), 1, 1, "18 00"},
        {"T.4 one-dimensional rows", 3, 0, 1, 8,
         faxRows({"000000000001 1000 0011", "000000000001 10011"}, 0), 2, 2, "1f 00"},
        // Row 2 refers to row 1; row 4 refers to the one-dimensional row 3 (all white).
        {"a 1-D row between 2-D rows", 3, 1, 1, 8,
         faxRows({"000000000001 1 1000 0011", "000000000001 0 1 1", "000000000001 1 10011", "000000000001 0 1"}, 0),
         4, 4, "1f 1f 00 00"},
        {"an all-white T.6 strip", 4, 0, 1, 16, faxRows({"1", "1", "1", "000000000001 000000000001"}, 0), 4, 3,
         "00 00 00 00 00 00"},
        {"more runs than the row holds", 4, 0, 1, 32,
         faxRows({manyZeroPairs.c_str(), "000000000001 000000000001"}, 0), 1, 1, "00 00 00 00"},
        {"more one-dimensional runs than the row holds", 2, 0, 1, 32, faxRows({manyOnePixelPairs.c_str()}, 8), 1, 1,
         "ff ff 80 00"},
        {"data ending inside the second row", 2, 0, 1, 8, faxRows({"1000 0011", "0111"}, 0), 2, 1, "1f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = c.width;
        layout.bits = 1;
        layout.rows = unsigned(c.asked);
        layout.compression = c.compression;
        layout.fillOrder = c.fillOrder;
        TiffMemory m(layout, II, c.data);
        // The options are set after the file was built, so SetCodec has to run again before Reset
        // begins the strip.
        m.file.t4Options = c.t4Options;
        m.file.SetCodec();
        m.file.GetCodec()->Reset();
        const int rowBytes = int(c.width + 7) / 8;
        std::vector<unsigned char> out(std::size_t(rowBytes * c.asked) + 8, 0xEE);
        EXPECT_EQ(m.file.ReadDecoded(out.data(), unsigned(rowBytes * c.asked)), rowBytes * c.delivered);
        const QByteArray delivered(reinterpret_cast<const char*>(out.data()), rowBytes * c.delivered);
        EXPECT_EQ(hex(delivered), c.expected);
        // Here the check starts behind the requested rows; bytes of a requested row that was not
        // delivered are left out of it.
        for (std::size_t i = std::size_t(rowBytes * c.asked); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE) << "byte " << i << " written";
    }
}

} // namespace

namespace {

// Hand-made baseline JPEG strips, 8 x 8 MCUs of 1 x 1 components. The DC table has two codes:
// "00" for a 4-bit difference, "01" for none; the AC table one code, "0", end of block; every
// quantiser is 8, so a DC difference d gives the sample d + offset.
struct JpegParts
{
    int precision = 8;
    int components = 3;
    int width = 8;
    // Set apart from the frame's count to build a scan header that does not agree with the frame.
    int scanComponents = -1; // as the frame
    QByteArray app;          // APP0 / APP14 segment
    // When false, the quantiser table and both Huffman tables are left out.
    bool tables = true;
    // 0 leaves out the restart segment. The value is written as one byte, so it has to stay below
    // 256.
    int restartInterval = 0;
    QByteArray data;
    bool endOfImage = true;
};

// The length field counts its own two bytes but not the marker, high byte first: a payload of 65
// bytes is written as 00 43.
QByteArray segment(int marker, const QByteArray& payload)
{
    return bytes({0xFF, marker, (payload.size() + 2) >> 8, (payload.size() + 2) & 0xFF}) + payload;
}

// Puts the segments in the order a decoder needs them: tables and restart interval before the
// frame, the scan header directly before the coded data. Each component has sampling 1 x 1 and
// uses table 0, and the frame is 8 rows high, so a strip is a single row of MCUs.
QByteArray jpeg(const JpegParts& p)
{
    QByteArray out = bytes({0xFF, 0xD8}) + p.app;
    if (p.tables) {
        out += segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x08'));
        // After the table number come 16 counts, one per code length: none of one bit, two of two
        // bits, then fourteen zeros. The values 4 and 0 therefore get the codes 00 and 01.
        QByteArray dc = bytes({0x00, 0, 2});
        dc += QByteArray(14, '\0') + bytes({4, 0});
        out += segment(0xC4, dc);
        // 0x10 marks AC table 0. Its one code of one bit, "0", stands for the value 0, which ends
        // the block.
        QByteArray ac = bytes({0x10, 1});
        ac += QByteArray(15, '\0') + bytes({0});
        out += segment(0xC4, ac);
    }
    if (p.restartInterval)
        out += segment(0xDD, bytes({0, p.restartInterval}));
    QByteArray frame = bytes({p.precision, 0, 8, p.width >> 8, p.width & 0xFF, p.components});
    for (int c = 0; c < p.components; ++c)
        frame += bytes({c + 1, 0x11, 0});
    out += segment(0xC0, frame);
    const int ns = p.scanComponents < 0 ? p.components : p.scanComponents;
    QByteArray scan = bytes({ns});
    for (int c = 0; c < ns; ++c)
        scan += bytes({c + 1, 0x00});
    out += segment(0xDA, scan + bytes({0, 63, 0}));
    return out + p.data + (p.endOfImage ? bytes({0xFF, 0xD9}) : QByteArray());
}

// The length is passed explicitly because the payload contains zero bytes, at which a plain string
// conversion would stop.
const QByteArray kJfif = segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
QByteArray adobe(int transform)
{
    // The transform is the last of the 12 payload bytes; 0 leaves the components unconverted and 1
    // marks them as YCbCr.
    return segment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0", 11) + QByteArray(1, char(transform)));
}
// Y difference 10, Cb none, Cr 10, padded with ones.
const QByteArray kColourMcu = bytes({0x28, 0x8A, 0x7F});

// A difference of 10 times the quantiser 8, divided by 8 in the transform, lifts the whole block
// by 10 from 128 to 138, or 8a. Only the start of the first row is compared, since a block with no
// AC values is flat.
TEST(TiffJpegCodecTest, DecodesHandMadeStrips)
{
    struct Case
    {
        const char* name;
        JpegParts parts;
        // 2 is RGB and 6 is YCbCr. The marker cases use the value that would give the opposite
        // result without a marker, so the marker in the strip has to win over the TIFF field.
        unsigned photometric;
        // Bytes of one decoded row. At 12 bits two samples share three bytes, so 2058 (80A) and
        // 2048 (800) are packed as 80 a8 00, and 24 samples take 36 bytes.
        int rowBytes;
        std::string firstBytes; // of the first row
    } cases[] = {
        // Y 10, Cb 0, Cr 10 around 128.5: converted (152, 131, 138) or kept (138, 128, 138).
        {"JFIF is converted", {8, 3, 8, -1, kJfif, true, 0, kColourMcu}, 2, 24, "98 83 8a"},
        {"Adobe transform 0 stays RGB", {8, 3, 8, -1, adobe(0), true, 0, kColourMcu}, 6, 24, "8a 80 8a"},
        {"Adobe transform 1 is converted", {8, 3, 8, -1, adobe(1), true, 0, kColourMcu}, 2, 24, "98 83 8a"},
        {"no marker, RGB photometric", {8, 3, 8, -1, {}, true, 0, kColourMcu}, 2, 24, "8a 80 8a"},
        {"no marker, YCbCr photometric", {8, 3, 8, -1, {}, true, 0, kColourMcu}, 6, 24, "98 83 8a"},
        // 12-bit samples around 2048.5, packed two in three bytes: 8 pixels are 36 bytes.
        {"12-bit, three components", {12, 3, 8, -1, adobe(0), true, 0, kColourMcu}, 6, 36, "80 a8 00"},
        // First data byte 0xFF 0xD9 is a zero byte: "00" then 0000, a difference of -15.
        {"0xFF 0xD9 in the data", {8, 1, 8, -1, {}, true, 0, bytes({0xFF, 0xD9})}, 1, 8, "71 71 71"},
        // Difference 10 per MCU, the predictor reset after the fourth: 138 148 158 168 138.
        {"restart interval 4", {8, 1, 40, -1, {}, true, 4, bytes({0x28, 0x50, 0xA1, 0x4F, 0xFF, 0xD0, 0x29})}, 1,
         40, "8a 8a 8a 8a 8a 8a 8a 8a 94 94 94 94 94 94 94 94 9e 9e 9e 9e 9e 9e 9e 9e a8 a8 a8 a8 a8 a8 a8 a8 8a 8a 8a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = unsigned(c.parts.width);
        layout.rows = 8;
        layout.samples = unsigned(c.parts.components);
        layout.compression = 7;
        layout.photometric = c.photometric;
        TiffMemory m(layout, MM, jpeg(c.parts));
        m.file.GetCodec()->Reset();
        std::vector<unsigned char> row(std::size_t(c.rowBytes));
        ASSERT_EQ(m.file.ReadDecoded(row.data(), unsigned(c.rowBytes)), c.rowBytes);
        const std::string got = hex(QByteArray(reinterpret_cast<const char*>(row.data()), int(row.size())));
        EXPECT_EQ(got.substr(0, c.firstBytes.size()), c.firstBytes);
    }
}

// A strip that cannot be decoded gives 0 bytes and no exception. The headers are made to ask for
// more than there is room for: five components, a scan with more components than its frame, or a
// frame of 4000 pixels for a strip of 8.
TEST(TiffJpegCodecTest, DamagedStripsGiveNoRows)
{
    struct Case
    {
        const char* name;
        JpegParts parts;
        unsigned stripWidth;
    } cases[] = {
        {"no Huffman tables", {8, 1, 8, -1, {}, false, 0, kColourMcu}, 8},
        {"five components", {8, 5, 8, -1, {}, true, 0, kColourMcu}, 8},
        {"five scan components", {8, 3, 8, 5, {}, true, 0, kColourMcu}, 8},
        {"a frame wider than the strip", {8, 1, 4000, -1, {}, true, 0, kColourMcu}, 8},
        {"16-bit precision", {16, 1, 8, -1, {}, true, 0, kColourMcu}, 8},
        {"data ending in the first MCU row", {8, 3, 8, -1, {}, true, 0, bytes({0x28}), false}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffLayout layout;
        layout.width = c.stripWidth;
        layout.rows = 8;
        layout.samples = 3;
        layout.compression = 7;
        TiffMemory m(layout, II, jpeg(c.parts));
        m.file.GetCodec()->Reset();
        std::vector<unsigned char> rows(24 * 8 + 16, 0xEE);
        // The whole strip of eight 24-byte rows is requested. The 16 bytes behind it must stay
        // untouched, which matters most for the frame that is wider than the strip.
        EXPECT_EQ(m.file.ReadDecoded(rows.data(), 24 * 8), 0);
        for (std::size_t i = 24 * 8; i < rows.size(); ++i)
            ASSERT_EQ(rows[i], 0xEE);
    }
}

} // namespace

namespace {

// Old-style JPEG: the strip has no tables of its own; the JPEGQTables, JPEGDCTables and
// JPEGACTables offsets point at them elsewhere in the file.
TEST(TiffJpegCodecTest, OldStyleTablesAtOffsets)
{
    // One grey component, and a stream without table segments, so the decoder has to take its
    // tables from the offsets.
    JpegParts parts;
    parts.components = 1;
    parts.tables = false;
    parts.data = bytes({0x29}); // difference 10, end of block, one padding bit
    const QByteArray strip = jpeg(parts);
    // The tables follow the strip in the same block: 64 quantiser values, then 18 bytes of DC
    // table (16 counts and two values), then the AC table. They are stored bare, without marker,
    // length or table number.
    const unsigned q = unsigned(strip.size());
    const unsigned dc = q + 64;
    const unsigned ac = dc + 18;
    QByteArray file = strip + QByteArray(64, '\x08');
    file += bytes({0, 2}) + QByteArray(14, '\0') + bytes({4, 0});
    file += bytes({1}) + QByteArray(15, '\0') + bytes({0});
    // Six offsets each: only four components exist, the rest is ignored.
    for (std::size_t count : {std::size_t(1), std::size_t(6)}) {
        SCOPED_TRACE(count);
        TiffLayout layout;
        layout.width = 8;
        layout.rows = 8;
        layout.compression = 6;
        TiffMemory m(layout, II, file);
        // Each entry gets the same offset, so the components that exist share one set of tables.
        m.file.jpegQTables.assign(count, q);
        m.file.jpegDCTables.assign(count, dc);
        m.file.jpegACTables.assign(count, ac);
        m.file.SetCodec();
        // The strip lies at offset 0 and the tables behind it, so the position is put back to the
        // strip after SetCodec and before Reset begins it.
        m.file.Seek(0);
        m.file.GetCodec()->Reset();
        unsigned char row[8];
        ASSERT_EQ(m.file.ReadDecoded(row, 8), 8);
        EXPECT_EQ(hex(QByteArray(reinterpret_cast<const char*>(row), 8)), "8a 8a 8a 8a 8a 8a 8a 8a");
    }
}

} // namespace
