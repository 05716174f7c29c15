#include "fileformat/codecs/PackBitsCodec.h"
#include "fileformat/codecs/PngZipCodec.h"
#include "fileformat/codecs/ZipCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/TestDevices.h"
#include "fileformat/codecs/ZlibReference.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::bytes;
using Nurvo::Test::deflated;
using Nurvo::Test::inflated;
using Nurvo::Test::errorOf;
using Nurvo::Test::FaultyDevice;
using Nurvo::Test::hex;
using Nurvo::Test::MemoryStream;
using Nurvo::Test::OutputStream;
using Nurvo::Test::runPython;

namespace {
namespace GeneralCodecsTestFile {

constexpr unsigned short II = 0x4949;
constexpr unsigned short MM = 0x4D4D;

// Rows of a photograph: ramps with noise, compressible but not trivially.
QByteArray photoRows(int rows, int width, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray out;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            out.append(static_cast<char>((x / 3 + y * 2 + int(rng() % 9)) & 0xFF));
    return out;
}

QByteArray randomBytes(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray out(n, 0);
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

template <class T>
QByteArray memoryOf(std::initializer_list<T> values)
{
    QByteArray out;
    for (T v : values)
        out.append(reinterpret_cast<const char*>(&v), int(sizeof v));
    return out;
}

// ---- the documented vectors ----------------------------------------------------------------------

enum class Kind { PackBits, Zip, ZipPred };
enum class Type { U8, U16, F32 };

int sizeOf(Type t) { return t == Type::U8 ? 1 : t == Type::U16 ? 2 : 4; }

std::shared_ptr<BaseCodec> codecFor(Kind kind, BaseReadWrite* stream)
{
    switch (kind) {
    case Kind::PackBits:
        return std::make_shared<PackBitsCodec>(stream);
    case Kind::Zip:
        return std::make_shared<ZipCodec>(stream);
    case Kind::ZipPred:
        break;
    }
    return std::make_shared<ZipPredCodec>(stream);
}

// One row of `samples` (host memory) through the stream's codec, then FlushData.
void encodeRow(BaseReadWrite& stream, Type type, const QByteArray& samples)
{
    const int count = samples.size() / sizeOf(type);
    switch (type) {
    case Type::U8:
        stream.WriteEncoded(reinterpret_cast<const unsigned char*>(samples.constData()), unsigned(count));
        break;
    case Type::U16:
        stream.WriteEncoded(reinterpret_cast<const unsigned short*>(samples.constData()), unsigned(count));
        break;
    case Type::F32:
        stream.WriteEncoded(reinterpret_cast<const float*>(samples.constData()), unsigned(count));
        break;
    }
    stream.GetCodec()->FlushData();
}

QByteArray decodeRow(BaseReadWrite& stream, Type type, int count, int* got)
{
    QByteArray row(count * sizeOf(type), char(0xEE));
    switch (type) {
    case Type::U8:
        *got = stream.ReadDecoded(reinterpret_cast<unsigned char*>(row.data()), unsigned(count));
        break;
    case Type::U16:
        *got = stream.ReadDecoded(reinterpret_cast<unsigned short*>(row.data()), unsigned(count));
        break;
    case Type::F32:
        *got = stream.ReadDecoded(reinterpret_cast<float*>(row.data()), unsigned(count));
        break;
    }
    return row;
}

TEST(GeneralCodecsTest, ThePartsVectors)
{
    const int c = 0x5C;
    QByteArray distinct;
    for (int i = 0; i < 200; ++i)
        distinct.append(static_cast<char>(i));
    const QByteArray same130(130, char(c));
    const QByteArray same129(129, char(c));

    struct Case
    {
        const char* what;
        Kind kind;
        unsigned short order;
        Type type;
        QByteArray samples;   // host memory
        QByteArray encoded;   // PackBits output, or the bytes deflated (empty: not encoded)
        QByteArray decodable; // bytes that decode to `samples` (empty: `encoded`)
    };
    const Case cases[] = {
        {"41 41 41 42", Kind::PackBits, II, Type::U8, bytes({0x41, 0x41, 0x41, 0x42}), bytes({0xFE, 0x41, 0x00, 0x42}), {}},
        {"41 42 43 43", Kind::PackBits, II, Type::U8, bytes({0x41, 0x42, 0x43, 0x43}),
         bytes({0x01, 0x41, 0x42, 0xFF, 0x43}), {}},
        {"130 equal", Kind::PackBits, II, Type::U8, same130, bytes({0x81, c, 0xFF, c}), {}},
        {"129 equal", Kind::PackBits, II, Type::U8, same129, bytes({0x81, c, 0x00, c}), {}},
        {"200 distinct", Kind::PackBits, II, Type::U8, distinct,
         bytes({0x7F}) + distinct.left(128) + bytes({0x47}) + distinct.mid(128), {}},
        // The worst case: single bytes between pairs take twice their size, the row 4/3.
        {"singles between pairs", Kind::PackBits, II, Type::U8, QByteArray("ABB").repeated(100),
         bytes({0x00, 0x41, 0xFF, 0x42}).repeated(100), {}},
        {"a 0x80 header is skipped", Kind::PackBits, II, Type::U8, bytes({0x41, 0x41, 0x41, 0x42}), {},
         bytes({0x80, 0xFE, 0x41, 0x80, 0x00, 0x42})},
        {"PackBits 16-bit MM", Kind::PackBits, MM, Type::U16, memoryOf<unsigned short>({0x0102, 0x0102}),
         bytes({0x03, 0x01, 0x02, 0x01, 0x02}), {}},
        {"PackBits float II", Kind::PackBits, II, Type::F32, memoryOf<float>({1.0f}), bytes({0xFF, 0x00, 0x01, 0x80, 0x3F}), {}},
        {"differences 10 12 11", Kind::ZipPred, II, Type::U8, bytes({10, 12, 11}), bytes({10, 2, 255}), {}},
        {"differences of MM words", Kind::ZipPred, MM, Type::U16, memoryOf<unsigned short>({1000, 1003}),
         bytes({0x03, 0xE8, 0x00, 0x03}), {}},
        {"differences of II words", Kind::ZipPred, II, Type::U16, memoryOf<unsigned short>({1000, 1003}),
         bytes({0xE8, 0x03, 0x03, 0x00}), {}},
        {"float byte planes, II", Kind::ZipPred, II, Type::F32, memoryOf<float>({1.0f, 2.0f}),
         bytes({0x3F, 0x01, 0x40, 0x80, 0, 0, 0, 0}), {}},
        {"float byte planes, MM", Kind::ZipPred, MM, Type::F32, memoryOf<float>({1.0f, 2.0f}),
         bytes({0x3F, 0x01, 0x40, 0x80, 0, 0, 0, 0}), {}},
        // ZipCodec writes whole samples in the stream's order but reads byte planes.
        {"Zip float MM", Kind::Zip, MM, Type::F32, memoryOf<float>({1.0f, 2.0f}),
         bytes({0x3F, 0x80, 0, 0, 0x40, 0, 0, 0}), bytes({0x3F, 0x40, 0x80, 0, 0, 0, 0, 0})},
        {"Zip float II", Kind::Zip, II, Type::F32, memoryOf<float>({1.0f, 2.0f}), bytes({0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}),
         bytes({0x3F, 0x40, 0x80, 0, 0, 0, 0, 0})},
        {"Zip words MM", Kind::Zip, MM, Type::U16, memoryOf<unsigned short>({0x1234, 0xABCD}),
         bytes({0x12, 0x34, 0xAB, 0xCD}), {}},
        {"Zip bytes", Kind::Zip, II, Type::U8, bytes({1, 2, 3, 250}), bytes({1, 2, 3, 250}), {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const bool zip = t.kind != Kind::PackBits;
        if (!t.encoded.isEmpty()) {
            OutputStream out(t.order);
            out.stream.SetCodec(codecFor(t.kind, &out.stream));
            encodeRow(out.stream, t.type, t.samples);
            EXPECT_EQ(hex(zip ? inflated(out.content) : out.content), hex(t.encoded));
        }
        const QByteArray source = t.decodable.isEmpty() ? t.encoded : t.decodable;
        MemoryStream in((zip ? deflated(source) : source) + bytes({0x77}), t.order);
        in.stream.SetCodec(codecFor(t.kind, &in.stream));
        const int count = t.samples.size() / sizeOf(t.type);
        int got = -1;
        const QByteArray row = decodeRow(in.stream, t.type, count, &got);
        EXPECT_EQ(got, count);
        EXPECT_EQ(hex(row), hex(t.samples));
        // Every codec leaves the stream on the byte after its data.
        EXPECT_EQ(in.stream.GetChar(), 0x77);
    }
}

TEST(GeneralCodecsTest, PackBitsCutsALiteralRunAtTheRowsEnd)
{
    MemoryStream in(bytes({0x03, 0x41, 0x42, 0x43, 0x44, 0xFD, 0x45}));
    PackBitsCodec codec(&in.stream);
    unsigned char row[3] = {0, 0, 0xEE};
    EXPECT_EQ(codec.DecodeRow(row, 2), 2);
    EXPECT_EQ(row[0], 0x41);
    EXPECT_EQ(row[1], 0x42);
    EXPECT_EQ(row[2], 0xEE);
    EXPECT_EQ(in.stream.GetChar(), 0x43);
    // A repeat run is cut the same way; data that ends inside a row is the stream's read error.
    in.stream.Seek(5);
    EXPECT_EQ(codec.DecodeRow(row, 2), 2);
    EXPECT_EQ(row[1], 0x45);
    EXPECT_EQ(errorOf([&] { codec.DecodeRow(row, 1); }), "Read error!");
}

TEST(GeneralCodecsTest, PackBitsRoundTripsRandomRuns)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QByteArray row;
        const int n = 1 + int(rng() % 600);
        while (row.size() < n) {
            const char value = static_cast<char>(rng() % 4);
            row.append(QByteArray(1 + int(rng() % (rng() % 2 ? 3 : 200)), value));
        }
        row.truncate(n);
        OutputStream out;
        PackBitsCodec enc(&out.stream);
        const int written = enc.EncodeRow(reinterpret_cast<const unsigned char*>(row.constData()), n);
        EXPECT_EQ(written, out.content.size());
        // No run longer than 128 bytes, and never the skipped header 0x80.
        for (int p = 0; p < out.content.size();) {
            const int h = static_cast<signed char>(out.content[p]);
            ASSERT_NE(h, -128);
            p += h >= 0 ? h + 2 : 2;
        }
        MemoryStream in(out.content);
        PackBitsCodec dec(&in.stream);
        QByteArray back(n, 0);
        EXPECT_EQ(dec.DecodeRow(reinterpret_cast<unsigned char*>(back.data()), n), n);
        ASSERT_EQ(back, row);
        EXPECT_EQ(in.stream.Position(), out.content.size());
    }
}

// Runs of every length class in random order: literals of 1, 2, 16, 17, 63, 127 and 128 bytes,
// repeats of 2, 3, 16, 17, 127 and 128, and the skipped header -128.
QByteArray packBitsRuns(int runs, unsigned seed)
{
    std::mt19937 rng(seed);
    const int literals[] = {1, 2, 16, 17, 63, 127, 128};
    const int repeats[] = {2, 3, 16, 17, 127, 128};
    QByteArray out;
    for (int i = 0; i < runs; ++i) {
        const unsigned kind = rng() % 10;
        if (kind == 0) {
            out.append(char(0x80));
        } else if (kind < 6) {
            const int n = literals[rng() % std::size(literals)];
            out.append(char(n - 1));
            for (int k = 0; k < n; ++k)
                out.append(char(rng()));
        } else {
            out.append(char(1 - repeats[rng() % std::size(repeats)]));
            out.append(char(rng()));
        }
    }
    return out;
}

// Each row (or its error) from reading ahead equals the one decoded a run at a time from the same
// bytes, and both leave the stream on the same byte: rows of odd widths that cut runs, data that
// ends inside a run, pieces that split runs, a read-ahead end before, inside and beyond the data,
// and a device that fails part way.
TEST(GeneralCodecsTest, PackBitsReadAheadDecodesAsRunByRun)
{
    const QByteArray longData = packBitsRuns(6000, 5); // more than two pieces
    ASSERT_GT(longData.size(), int(2 * PackBitsCodec::kAheadBytes));
    const QByteArray shortData = packBitsRuns(40, 9);
    const qint64 piece = qint64(PackBitsCodec::kAheadBytes);
    struct Case
    {
        const char* what;
        QByteArray data;
        int width;
        qint64 end;          // -1: the data's end
        qint64 readable;     // -1: a device that never fails
        bool words;          // 16-bit rows of an MM stream
    };
    const Case cases[] = {
        {"whole, width 1", shortData, 1, -1, -1, false},
        {"whole, width 63", longData, 63, -1, -1, false},
        {"whole, width 129", longData, 129, -1, -1, false},
        {"whole, width 4097", longData, 4097, -1, -1, false},
        {"cut inside a run", longData.left(piece + 77), 1001, -1, -1, false},
        {"cut after a header", shortData.left(shortData.size() - 1), 63, -1, -1, false},
        {"end on a piece boundary", longData, 1001, piece, -1, false},
        {"end inside the data", longData, 1001, piece + 3, -1, false},
        {"end at the first byte", longData, 129, 1, -1, false},
        {"end beyond the data", shortData, 63, shortData.size() + 1000, -1, false},
        {"no read-ahead", shortData, 63, 0, -1, false},
        {"device fails", longData, 1001, -1, piece / 2, false},
        {"16-bit rows", longData, 501, -1, -1, true},
        {"16-bit rows, cut", longData.left(piece + 1), 501, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyDevice plainDevice(c.data, c.readable), aheadDevice(c.data, c.readable);
        const unsigned short order = c.words ? MM : II;
        BaseReadWrite plainStream(&plainDevice, order), aheadStream(&aheadDevice, order);
        PackBitsCodec plain(&plainStream), ahead(&aheadStream);
        ahead.ReadAhead(quint64(c.end < 0 ? c.data.size() : c.end));
        const int rowBytes = c.words ? 2 * c.width : c.width;
        bool ended = false, flushed = false;
        for (int y = 0; !ended; ++y) {
            SCOPED_TRACE(y);
            auto decode = [&](PackBitsCodec& codec, QByteArray& row, int& got) {
                row.fill(char(0xEE), rowBytes);
                got = -1;
                return errorOf([&] {
                    got = c.words ? codec.DecodeRow(reinterpret_cast<unsigned short*>(row.data()), c.width)
                                  : codec.DecodeRow(reinterpret_cast<unsigned char*>(row.data()), c.width);
                });
            };
            QByteArray plainRow, aheadRow;
            int plainGot = 0, aheadGot = 0;
            const QString plainError = decode(plain, plainRow, plainGot);
            const QString aheadError = decode(ahead, aheadRow, aheadGot);
            ASSERT_EQ(aheadError, plainError);
            ASSERT_EQ(aheadGot, plainGot);
            ASSERT_EQ(hex(aheadRow), hex(plainRow));
            ended = plainError != "no error";
            // The road under test is taken: the stream runs ahead of the decoding.
            if (y == 0 && c.end < 0 && c.readable < 0) {
                EXPECT_GT(aheadStream.Position(), plainStream.Position());
            }
            // Giving back part way, after pieces have split runs, leaves the rest to the stream,
            // which goes on alike.
            if (ended || (!flushed && plainStream.Position() > 3 * piece / 2)) {
                flushed = true;
                ahead.FlushData();
                ASSERT_EQ(aheadStream.Position(), plainStream.Position());
            }
        }
    }
}

// ---- Deflate against python's zlib ---------------------------------------------------------

const char* const kPyInflate = "import sys,zlib\nsys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read()))";
const char* const kPyDeflate = "import sys,zlib\nsys.stdout.buffer.write(zlib.compress(sys.stdin.buffer.read(), 6))";
const char* const kPyDeflateRaw =
    "import sys,zlib\nc=zlib.compressobj(6, zlib.DEFLATED, -15)\n"
    "sys.stdout.buffer.write(c.compress(sys.stdin.buffer.read())+c.flush())";

TEST(GeneralCodecsTest, DeflateOutputInflatesInPython)
{
    const int width = 3001, rows = 40; // rows of odd length, 120 KB in all
    const QByteArray data = photoRows(rows, width, 7);
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<BaseCodec>(BaseReadWrite*)> make;
    };
    const Case cases[] = {
        {"PngZipCodec, default level", [](BaseReadWrite* s) { return std::make_shared<PngZipCodec>(s, false, -1); }},
        {"PngZipCodec, level 9", [](BaseReadWrite* s) { return std::make_shared<PngZipCodec>(s, false, 9); }},
        {"PngZipCodec, level 0", [](BaseReadWrite* s) { return std::make_shared<PngZipCodec>(s, false, 0); }},
        {"ZipCodec", [](BaseReadWrite* s) { return std::make_shared<ZipCodec>(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputStream out;
        out.stream.SetCodec(c.make(&out.stream));
        qint64 written = 0;
        for (int y = 0; y < rows; ++y)
            written += out.stream.WriteEncoded(reinterpret_cast<const unsigned char*>(data.constData()) + y * width,
                                               unsigned(width));
        // Installing the next codec drops this one, which writes the end of its stream.
        out.stream.SetCodec(nullptr);
        EXPECT_LE(written, out.content.size());
        EXPECT_EQ(runPython(kPyInflate, out.content), data);
    }
}

TEST(GeneralCodecsTest, PythonsDeflateReadsBack)
{
    const int width = 2048, rows = 30;
    const QByteArray data = photoRows(rows, width, 11);
    const QByteArray zlibData = runPython(kPyDeflate, data);
    const QByteArray rawData = runPython(kPyDeflateRaw, data);
    ASSERT_FALSE(zlibData.isEmpty());
    ASSERT_FALSE(rawData.isEmpty());
    struct Case
    {
        const char* what;
        QByteArray input;
        std::function<std::shared_ptr<BaseCodec>(BaseReadWrite*)> make;
    };
    const Case cases[] = {
        {"PngZipCodec", zlibData, [](BaseReadWrite* s) { return std::make_shared<PngZipCodec>(s, false, -1); }},
        {"PngZipCodec, raw", rawData, [](BaseReadWrite* s) { return std::make_shared<PngZipCodec>(s, true, -1); }},
        {"ZipCodec", zlibData, [](BaseReadWrite* s) { return std::make_shared<ZipCodec>(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream in(c.input);
        in.stream.SetCodec(c.make(&in.stream));
        QByteArray back(data.size(), 0);
        for (int y = 0; y < rows; ++y)
            ASSERT_EQ(in.stream.ReadDecoded(reinterpret_cast<unsigned char*>(back.data()) + y * width, unsigned(width)),
                      width)
                << "row " << y;
        EXPECT_EQ(back, data);
        // The data has ended: a further row gives 0.
        unsigned char extra[4];
        EXPECT_EQ(in.stream.ReadDecoded(extra, 4), 0);
    }

    // Raw data without `raw`: zlib's own message for a wrong header.
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rawData.constData()));
    z.avail_in = uInt(rawData.size());
    unsigned char sink[64];
    z.next_out = sink;
    z.avail_out = sizeof sink;
    ASSERT_EQ(inflate(&z, Z_SYNC_FLUSH), Z_DATA_ERROR);
    const QString zlibMessage = QString::fromLatin1(z.msg);
    inflateEnd(&z);
    MemoryStream in(rawData);
    in.stream.SetCodec(std::make_shared<PngZipCodec>(&in.stream, false, -1));
    unsigned char row[64];
    EXPECT_EQ(errorOf([&] { in.stream.ReadDecoded(row, 64); }), zlibMessage);
    EXPECT_FALSE(zlibMessage.isEmpty());
}

TEST(GeneralCodecsTest, ShortOrDamagedDeflateData)
{
    const QByteArray data = photoRows(8, 1000, 5);
    const QByteArray full = deflated(data);
    const QByteArray cut = full.left(full.size() / 2);
    for (bool png : {true, false}) {
        SCOPED_TRACE(png ? "PngZipCodec" : "ZipCodec");
        auto make = [png](BaseReadWrite* s) -> std::shared_ptr<BaseCodec> {
            if (png)
                return std::make_shared<PngZipCodec>(s, false, -1);
            return std::make_shared<ZipCodec>(s);
        };
        // Data that ends inside the rows: the row that meets the end returns 0, and so does the
        // next.
        MemoryStream in(cut);
        in.stream.SetCodec(make(&in.stream));
        std::vector<unsigned char> row(1000);
        int complete = 0;
        while (in.stream.ReadDecoded(row.data(), 1000) == 1000)
            ++complete;
        EXPECT_LT(complete, 8);
        EXPECT_EQ(in.stream.ReadDecoded(row.data(), 1000), 0);

        // Damaged data: zlib's message.
        QByteArray damaged = full;
        damaged[2] = char(0xFF); // an invalid block type
        MemoryStream bad(damaged);
        bad.stream.SetCodec(make(&bad.stream));
        EXPECT_NE(errorOf([&] { bad.stream.ReadDecoded(row.data(), 1000); }), "no error");

        // No data at all: 0, no exception.
        MemoryStream none(QByteArray{});
        none.stream.SetCodec(make(&none.stream));
        EXPECT_EQ(none.stream.ReadDecoded(row.data(), 1000), 0);
    }
}

// ---- where ZipCodec leaves the stream ------------------------------------------------------

TEST(GeneralCodecsTest, ZipCodecLeavesTheStreamRightAfterItsData)
{
    // Channels of very different sizes, each followed by more data: after the row that reaches
    // the end of the deflate data the stream stands on the first byte after it, however far
    // ahead the codec read.
    for (int size : {10, 3000, 4095, 4096, 10000, 50000}) {
        SCOPED_TRACE(size);
        const QByteArray first = randomBytes(size, unsigned(size)); // incompressible
        const QByteArray second = photoRows(4, 500, 2);
        const QByteArray zipped = deflated(first);
        MemoryStream in(zipped + deflated(second) + QByteArray("TAIL"));

        auto codec = std::make_shared<ZipCodec>(&in.stream);
        in.stream.SetCodec(codec);
        QByteArray back(size, 0);
        const int rowSize = 1000;
        for (int done = 0; done < size; done += rowSize) {
            const int n = std::min(rowSize, size - done);
            ASSERT_EQ(in.stream.ReadDecoded(reinterpret_cast<unsigned char*>(back.data()) + done, unsigned(n)), n);
        }
        EXPECT_EQ(back, first);
        EXPECT_EQ(in.stream.Position(), zipped.size());
        // Further rows of the ended stream give nothing and move nothing.
        unsigned char extra[16];
        EXPECT_EQ(in.stream.ReadDecoded(extra, 16), 0);
        EXPECT_EQ(in.stream.Position(), zipped.size());
        codec->FlushData();
        EXPECT_EQ(in.stream.Position(), zipped.size());

        // The next channel reads with a fresh codec from there.
        in.stream.SetCodec(std::make_shared<ZipCodec>(&in.stream));
        QByteArray next(second.size(), 0);
        ASSERT_EQ(in.stream.ReadDecoded(reinterpret_cast<unsigned char*>(next.data()), unsigned(next.size())),
                  next.size());
        EXPECT_EQ(next, second);
        in.stream.SetCodec(nullptr);
        EXPECT_EQ(in.stream.Read(4), QByteArray("TAIL"));
    }
}

TEST(GeneralCodecsTest, ZipCodecFlushPushesBackWhatZlibDidNotTake)
{
    // A hand-made zlib stream of one stored block: zlib takes exactly the header (2 bytes), the
    // block header (1 + 4 bytes) and the bytes it copies out, so after 3000 bytes of rows it has
    // consumed 3007 bytes, while the codec has read 4096 ahead.
    const QByteArray payload = randomBytes(10000, 9);
    QByteArray data = bytes({0x78, 0x01, 0x01, 10000 & 0xFF, 10000 >> 8, ~10000 & 0xFF, (~10000 >> 8) & 0xFF});
    data += payload;
    const uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(payload.constData()),
                                uInt(payload.size()));
    data += bytes({int(adler >> 24), int((adler >> 16) & 0xFF), int((adler >> 8) & 0xFF), int(adler & 0xFF)});
    ASSERT_EQ(inflated(data), payload);

    MemoryStream in(data);
    auto codec = std::make_shared<ZipCodec>(&in.stream);
    in.stream.SetCodec(codec);
    QByteArray rows(3000, 0);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(in.stream.ReadDecoded(reinterpret_cast<unsigned char*>(rows.data()) + i * 100, 100), 100);
    EXPECT_EQ(rows, payload.left(3000));
    EXPECT_EQ(in.stream.Position(), 4096);
    EXPECT_EQ(codec->FlushData(), 0);
    EXPECT_EQ(in.stream.Position(), 3007);
    EXPECT_EQ(in.stream.Read(3), payload.mid(3000, 3));
}

// ---- a finish that fails in the destructor -------------------------------------------------

TEST(GeneralCodecsTest, AFailedFinishInTheDestructorReachesTheOwner)
{
    const QByteArray row = photoRows(1, 500, 4);
    const auto* bytesOfRow = reinterpret_cast<const unsigned char*>(row.constData());
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<BaseCodec>(BaseReadWrite*)> make;
    };
    const Case cases[] = {
        {"PngZipCodec", [](BaseReadWrite* s) { return std::make_shared<PngZipCodec>(s, false, -1); }},
        {"ZipCodec", [](BaseReadWrite* s) { return std::make_shared<ZipCodec>(s); }},
        {"ZipPredCodec", [](BaseReadWrite* s) { return std::make_shared<ZipPredCodec>(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows fit (zlib keeps them); the device takes only the 2-byte zlib header, so the
        // end of the stream cannot be written.
        {
            FaultyDevice device({}, -1, 2);
            BaseReadWrite stream(&device, II);
            stream.SetCodec(c.make(&stream));
            stream.WriteEncoded(bytesOfRow, unsigned(row.size()));
            // The owner installs its next codec: the failure comes out of SetCodec.
            EXPECT_EQ(errorOf([&] { stream.SetCodec(nullptr); }), "Write error!");
            EXPECT_FALSE(stream.HasDeferredError());
        }
        {
            FaultyDevice device({}, -1, 2);
            BaseReadWrite stream(&device, II);
            auto codec = c.make(&stream);
            codec->EncodeRow(bytesOfRow, row.size());
            // An owner that holds the codec itself and drops it finds the failure on the stream.
            codec.reset();
            EXPECT_TRUE(stream.HasDeferredError());
            EXPECT_EQ(errorOf([&] { stream.ThrowDeferredError(); }), "Write error!");
            EXPECT_FALSE(stream.HasDeferredError());
        }
        {
            // Called by the owner itself, the finish fails as an ordinary write error, and the
            // codec's later destruction adds nothing.
            FaultyDevice device({}, -1, 2);
            BaseReadWrite stream(&device, II);
            auto codec = c.make(&stream);
            codec->EncodeRow(bytesOfRow, row.size());
            EXPECT_EQ(errorOf([&] { codec->FlushData(); }), "Write error!");
            codec.reset();
            EXPECT_FALSE(stream.HasDeferredError());
        }
    }
}

TEST(GeneralCodecsTest, EmptyRowsAndRowsThatFillTheBufferExactly)
{
    // Rows of 0 bytes, and incompressible rows of exactly the buffer's size, deflate without a
    // spurious error and inflate to what was given.
    const QByteArray block = randomBytes(4096 * 3, 21);
    for (bool png : {true, false}) {
        SCOPED_TRACE(png ? "PngZipCodec" : "ZipCodec");
        OutputStream out;
        if (png)
            out.stream.SetCodec(std::make_shared<PngZipCodec>(&out.stream, false, 0));
        else
            out.stream.SetCodec(std::make_shared<ZipCodec>(&out.stream));
        const auto* p = reinterpret_cast<const unsigned char*>(block.constData());
        out.stream.WriteEncoded(p, 0);
        out.stream.WriteEncoded(p, 0);
        for (int i = 0; i < 3; ++i) {
            out.stream.WriteEncoded(p + i * 4096, 4096);
            out.stream.WriteEncoded(p, 0);
        }
        out.stream.SetCodec(nullptr);
        EXPECT_EQ(inflated(out.content), block);
    }
}

}  // namespace GeneralCodecsTestFile
} // namespace
