/*
 * Checks BaseReadWrite against working and failing devices: byte order, returned counts,
 * positions, explicit offsets, texts, codecs and error texts. Expected file bytes are built by
 * laidOut and bitsOf, not by the stream under test, so a mistake in reading cannot be hidden by
 * the same mistake in writing. In the parameterised tests, open() supplies a device, a stream is
 * built on it, and contents() shows what reached the device. The fault tests use FaultyDevice
 * instead, which stops delivering or accepting bytes after a given amount. Counts depend on the
 * direction: array reads report whole elements, while writes report bytes.
 */
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/ZipCodec.h"

#include "fileformat/TestDevices.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::bytes;
using Nurvo::Test::errorOf;
using Nurvo::Test::FaultyDevice;
using Nurvo::Test::hex;

namespace {
namespace BaseReadWriteTestFile {

// Both bytes of each mark are equal, so the constant is the same number whichever byte order it is
// stored in.
constexpr unsigned short II = 0x4949;
constexpr unsigned short MM = 0x4D4D;

// The `size` low bytes of `value`, most significant first in "MM", least significant first in
// "II": the file layout, written down independently of the stream.
QByteArray laidOut(quint64 value, int size, bool mm)
{
    QByteArray out;
    for (int i = 0; i < size; ++i) {
        // For 0x12345678 in four bytes, "MM" starts with shift 24 and gives 12 34 56 78; "II"
        // starts with shift 0 and gives 78 56 34 12.
        const int shift = 8 * (mm ? size - 1 - i : i);
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
    return out;
}

template <class T>
quint64 bitsOf(T value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// The same checks over an in-memory QBuffer and a QFile on disk.
enum class Kind { Buffer, File };

// Owns the device a test works on. A second open() of the same kind destroys the previous device,
// so a stream built on that one must be finished first; this is why the tests that open several
// devices keep each stream in its own block.
class StreamDeviceTest : public ::testing::TestWithParam<Kind>
{
protected:
    // A device holding `content`, opened with `mode`.
    QIODevice* open(const QByteArray& content, QIODevice::OpenMode mode)
    {
        if (GetParam() == Kind::Buffer) {
            // The buffer works directly on the member, which therefore has to live as long as the
            // buffer, and contents() can simply return it.
            data_ = content;
            buffer_ = std::make_unique<QBuffer>(&data_);
            buffer_->open(mode);
            return buffer_.get();
        }
        // The counter gives each call a new name, as one test may open several files while the
        // previous one is still held by `file_`.
        path_ = dir_.filePath(QStringLiteral("stream%1.bin").arg(++files_));
        // The content is written and closed through a separate handle, so it is on disk before the
        // tested handle opens the file. QFile truncates on a plain WriteOnly, so content survives
        // here only for modes that read; the write tests pass an empty array.
        QFile out(path_);
        out.open(QIODevice::WriteOnly);
        out.write(content);
        out.close();
        file_ = std::make_unique<QFile>(path_);
        file_->open(mode);
        return file_.get();
    }

    // What the device holds now.
    QByteArray contents()
    {
        if (GetParam() == Kind::Buffer)
            return data_;
        // QFile keeps written bytes in its own buffer; without the flush the second handle could
        // see a file that is too short. Reading through that second handle also leaves the
        // position of the tested one where it was.
        file_->flush();
        QFile in(path_);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

private:
    // Members are destroyed in reverse order, so the file is closed before its directory is
    // removed, and the buffer goes before the bytes it points to. Keep the directory and the data
    // declared ahead of their users.
    QTemporaryDir dir_;
    QString path_;
    int files_ = 0;
    QByteArray data_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QFile> file_;
};

INSTANTIATE_TEST_SUITE_P(Devices, StreamDeviceTest, ::testing::Values(Kind::Buffer, Kind::File),
                         [](const auto& info) { return info.param == Kind::Buffer ? "QBuffer" : "QFile"; });

// Takes each byte order through four passes: scalars read, scalars written, arrays read, arrays
// written. Both directions are compared with the same independent layout.
TEST_P(StreamDeviceTest, ScalarsAndArraysFollowTheByteOrder)
{
    struct Case
    {
        unsigned short order;
        bool mm;
    };
    // An order that is neither mark, such as 0 or 42, has to behave as "II" and also be reported
    // as II by ByteOrder().
    const Case cases[] = {{0, false}, {42, false}, {II, false}, {MM, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const bool mm = c.mm;

        // Scalars read.
        QByteArray in = bytes({0x12, 0x34}) + laidOut(0x12345678, 4, mm) + laidOut(0x0102030405060708ull, 8, mm)
            + laidOut(bitsOf(1.5f), 4, mm) + laidOut(bitsOf(-2.25), 8, mm);
        {
            BaseReadWrite stream(open(in, QIODevice::ReadOnly), c.order);
            EXPECT_EQ(stream.ByteOrder(), mm ? MM : II);
            // The first two bytes are fixed rather than laid out per order, so the same 12 34 must
            // read as 0x1234 or as 0x3412. The later values are laid out in the tested order and
            // must come back unchanged.
            EXPECT_EQ(stream.ReadWord(), mm ? 0x1234 : 0x3412);
            EXPECT_EQ(stream.ReadLong(), 0x12345678u);
            EXPECT_EQ(stream.ReadLongLong(), 0x0102030405060708ull);
            EXPECT_EQ(stream.ReadFloat(), 1.5f);
            EXPECT_EQ(stream.ReadDouble(), -2.25);
            // 2 + 4 + 8 + 4 + 8 = 26 bytes: each scalar has consumed exactly its own width.
            EXPECT_EQ(stream.Position(), in.size());
        }

        // Scalars written.
        {
            BaseReadWrite stream(open({}, QIODevice::WriteOnly), c.order);
            EXPECT_EQ(stream.WriteWord(0x1234), 2);
            EXPECT_EQ(stream.WriteLong(0x12345678), 4);
            EXPECT_EQ(stream.WriteLongLong(0x0102030405060708ull), 8);
            EXPECT_EQ(stream.WriteFloat(1.5f), 4);
            EXPECT_EQ(stream.WriteDouble(-2.25), 8);
            EXPECT_EQ(stream.PutChar(0xAB), 1);
            EXPECT_EQ(hex(contents()),
                      hex((mm ? bytes({0x12, 0x34}) : bytes({0x34, 0x12})) + laidOut(0x12345678, 4, mm)
                          + laidOut(0x0102030405060708ull, 8, mm) + laidOut(bitsOf(1.5f), 4, mm)
                          + laidOut(bitsOf(-2.25), 8, mm) + bytes({0xAB})));
        }

        // Arrays of every type read, and the wide ones written back.
        const unsigned short words[] = {0x0102, 0xFFEE};
        const quint32 longs[] = {0x01020304, 0xA0B0C0D0};
        const quint64 longLongs[] = {0x0102030405060708ull, 0xF0E0D0C0B0A09080ull};
        const float floats[] = {1.0f, -0.15625f};
        const double doubles[] = {3.0, -1e-3};
        QByteArray arrays;
        for (auto w : words)
            arrays += laidOut(w, 2, mm);
        for (auto l : longs)
            arrays += laidOut(l, 4, mm);
        for (auto l : longLongs)
            arrays += laidOut(l, 8, mm);
        for (auto f : floats)
            arrays += laidOut(bitsOf(f), 4, mm);
        for (auto d : doubles)
            arrays += laidOut(bitsOf(d), 8, mm);
        // Two 3-byte units and one half float follow the arrays. The 3-byte ones are given as raw
        // file bytes, because the checks below look at how they are stored in memory.
        const QByteArray units = bytes({0x01, 0x02, 0x03, 0x0A, 0x0B, 0x0C}) + laidOut(0x3C00, 2, mm);
        {
            BaseReadWrite stream(open(arrays + units, QIODevice::ReadOnly), c.order);
            unsigned short w[2];
            quint32 l[2];
            quint64 ll[2];
            float f[2];
            double d[2];
            uint24 u24[1];
            float24 f24[1];
            float16 f16[1];
            // The reads share one position and must follow the order in which the bytes were
            // joined. A short count stops the test here, since the local arrays are uninitialised
            // and the reads after it would start at the wrong byte.
            ASSERT_EQ(stream.ReadBuffer(w, 2), 2);
            ASSERT_EQ(stream.ReadBuffer(l, 2), 2);
            ASSERT_EQ(stream.ReadBuffer(ll, 2), 2);
            ASSERT_EQ(stream.ReadBuffer(f, 2), 2);
            ASSERT_EQ(stream.ReadBuffer(d, 2), 2);
            ASSERT_EQ(stream.ReadBuffer(u24, 1), 1);
            ASSERT_EQ(stream.ReadBuffer(f24, 1), 1);
            ASSERT_EQ(stream.ReadBuffer(f16, 1), 1);
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(w[i], words[i]);
                EXPECT_EQ(l[i], longs[i]);
                EXPECT_EQ(ll[i], longLongs[i]);
                EXPECT_EQ(f[i], floats[i]);
                EXPECT_EQ(d[i], doubles[i]);
            }
            // 01 02 03 in "MM" is the value 0x010203: in memory 03 02 01, least significant first.
            EXPECT_EQ(u24[0].Value(), mm ? 0x010203u : 0x030201u);
            EXPECT_EQ(hex(QByteArray(reinterpret_cast<const char*>(u24[0].bytes), 3)),
                      hex(mm ? bytes({0x03, 0x02, 0x01}) : bytes({0x01, 0x02, 0x03})));
            EXPECT_EQ(hex(QByteArray(reinterpret_cast<const char*>(f24[0].bytes), 3)),
                      hex(mm ? bytes({0x0C, 0x0B, 0x0A}) : bytes({0x0A, 0x0B, 0x0C})));
            EXPECT_EQ(f16[0].bits, 0x3C00);
        }
        {
            BaseReadWrite stream(open({}, QIODevice::WriteOnly), c.order);
            // Written counts are in bytes, unlike the element counts above: two words give 4 here
            // but 2 when read.
            EXPECT_EQ(stream.WriteBuffer(words, 2), 4);
            EXPECT_EQ(stream.WriteBuffer(longs, 2), 8);
            EXPECT_EQ(stream.WriteBuffer(longLongs, 2), 16);
            EXPECT_EQ(stream.WriteBuffer(floats, 2), 8);
            EXPECT_EQ(stream.WriteBuffer(doubles, 2), 16);
            EXPECT_EQ(hex(contents()), hex(arrays));
        }
    }
}

// Reads arrays of 0 to 41 random elements in both orders and compares bit patterns. Random bits
// make some floats not-a-number, which is unequal even to itself, so comparing the values directly
// would fail on correct data.
template <class T>
void checkLongArrays(std::mt19937_64& rng)
{
    for (bool mm : {false, true}) {
        for (int n = 0; n <= 41; ++n) {
            SCOPED_TRACE(std::to_string(sizeof(T)) + (mm ? " MM " : " II ") + std::to_string(n));
            std::vector<quint64> values(static_cast<std::size_t>(n));
            QByteArray file;
            for (quint64& v : values) {
                // Keeps as many random bits as T holds: the shift is 48 for a 2-byte type, 32 for
                // a 4-byte one and 0 for an 8-byte one.
                v = rng() >> (64 - 8 * sizeof(T));
                file += laidOut(v, int(sizeof(T)), mm);
            }
            QBuffer device(&file);
            device.open(QIODevice::ReadOnly);
            BaseReadWrite stream(&device, mm ? MM : II);
            // The extra element keeps data() pointing at real storage when n is 0, where an empty
            // vector may return null.
            std::vector<T> read(static_cast<std::size_t>(n) + 1);
            ASSERT_EQ(stream.ReadBuffer(read.data(), n), n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(bitsOf(read[std::size_t(i)]), values[std::size_t(i)]) << "element " << i;
        }
    }
}

TEST(BaseReadWriteArrayTest, LongArraysAreReorderedElementByElement)
{
    // Lengths around the 16-byte steps of the bulk reversal, for every width.
    std::mt19937_64 rng(16);
    // At 41 elements, words take 82 bytes, five steps of 16 and one word left over; 8-byte values
    // take 328, twenty steps and one value left over. The shared generator gives each type
    // different data, and its fixed seed makes a failure repeatable.
    checkLongArrays<unsigned short>(rng);
    checkLongArrays<quint32>(rng);
    checkLongArrays<quint64>(rng);
    checkLongArrays<float>(rng);
    checkLongArrays<double>(rng);
}

// Reads that take an offset work on the caller's variable and must leave the stream's own position
// at 2 throughout, whether they succeed, run short or cannot seek.
TEST_P(StreamDeviceTest, ReadsAtAnOffsetLeaveThePositionAlone)
{
    const QByteArray content = bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    BaseReadWrite stream(open(content, QIODevice::ReadOnly), MM);
    ASSERT_TRUE(stream.Seek(2));

    // The last four bytes: the value, the position kept, the offset advanced by 4.
    quint64 offset = 6;
    EXPECT_EQ(stream.ReadLong(offset), 0x06070809u);
    EXPECT_EQ(offset, 10u);
    EXPECT_EQ(stream.Position(), 2);

    // The last three bytes: "Read error!", offset and position unchanged; likewise for every
    // other scalar that does not fit.
    struct Case
    {
        const char* what;
        quint64 offset;
        std::function<void(quint64&)> read;
    };
    // Each offset leaves too few of the ten bytes: ReadWord at 9 finds one, ReadLong at 7 finds
    // three, ReadLongLong at 3 finds seven. GetChar at 10 stands exactly at the end, which can
    // still be reached but holds nothing.
    const Case shortReads[] = {
        {"GetChar", 10, [&](quint64& o) { stream.GetChar(o); }},
        {"ReadWord", 9, [&](quint64& o) { stream.ReadWord(o); }},
        {"ReadLong", 7, [&](quint64& o) { stream.ReadLong(o); }},
        {"ReadLongLong", 3, [&](quint64& o) { stream.ReadLongLong(o); }},
        {"ReadFloat", 8, [&](quint64& o) { stream.ReadFloat(o); }},
        {"ReadDouble", 5, [&](quint64& o) { stream.ReadDouble(o); }},
    };
    for (const Case& c : shortReads) {
        SCOPED_TRACE(c.what);
        // The read takes its offset by reference, so it gets a copy and the original stays
        // available for the comparison.
        quint64 o = c.offset;
        EXPECT_EQ(errorOf([&] { c.read(o); }), "Read error!");
        EXPECT_EQ(o, c.offset);
        EXPECT_EQ(stream.Position(), 2);
    }

    // Offsets that cannot be reached: "Seek error!", nothing changed.
    for (quint64 unreachable : {quint64(11), quint64(1) << 40, ~quint64(0)}) {
        SCOPED_TRACE(unreachable);
        quint64 o = unreachable;
        EXPECT_EQ(errorOf([&] { stream.ReadLong(o); }), "Seek error!");
        EXPECT_EQ(errorOf([&] { stream.GetChar(o); }), "Seek error!");
        unsigned char buf[4] = {};
        // Unlike the scalar forms, the byte form reports an unreachable offset by returning 0 and
        // raises no error.
        EXPECT_EQ(stream.ReadBuffer(buf, 4, o), 0);
        EXPECT_EQ(o, unreachable);
        EXPECT_EQ(stream.Position(), 2);
    }

    // The byte form returns what is there and advances by it.
    unsigned char buf[8] = {};
    offset = 7;
    EXPECT_EQ(stream.ReadBuffer(buf, 8, offset), 3);
    EXPECT_EQ(offset, 10u);
    EXPECT_EQ(buf[0], 7);
    EXPECT_EQ(stream.Position(), 2);
    // Reading the byte at position 2 proves that the device itself really stands there, not just
    // that Position() says so.
    EXPECT_EQ(stream.GetChar(), 2);
}

// An incomplete last element is consumed but not counted: 5 bytes / 2 gives 2 words, and the
// following read finds nothing left.
TEST_P(StreamDeviceTest, ArrayReadsCountWholeElements)
{
    // Three words asked, five bytes left: two words, the fifth byte as it was read.
    BaseReadWrite stream(open(bytes({0x12, 0x34, 0x56, 0x78, 0x9A}), QIODevice::ReadOnly), MM);
    unsigned short words[3] = {0xEEEE, 0xEEEE, 0xEEEE};
    EXPECT_EQ(stream.ReadBuffer(words, 3), 2);
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(words[1], 0x5678);
    const auto* third = reinterpret_cast<const unsigned char*>(&words[2]);
    // The leftover byte lies in the third word as it came from the file, without reordering, and
    // the word's other byte keeps its 0xEE filling.
    EXPECT_EQ(third[0], 0x9A);
    EXPECT_EQ(third[1], 0xEE);
    EXPECT_EQ(stream.ReadBuffer(words, 3), 0);
    unsigned char byte;
    // At the plain end of the data a byte read gives 0; the -1 further down belongs to a device
    // that fails.
    EXPECT_EQ(stream.ReadBuffer(&byte, 1), 0);
    EXPECT_EQ(errorOf([&] { stream.GetChar(); }), "Read error!");
}

TEST_P(StreamDeviceTest, SkipMovesBothWays)
{
    BaseReadWrite stream(open(bytes({1, 2, 3, 4, 5, 6}), QIODevice::ReadOnly), II);
    EXPECT_EQ(stream.ReadWord(), 0x0201);
    EXPECT_TRUE(stream.Skip(-2));
    EXPECT_EQ(stream.ReadWord(), 0x0201);
    EXPECT_TRUE(stream.Skip(2));
    EXPECT_EQ(stream.GetChar(), 5);
    // A skip to before the start is refused and the position stays at 5, so the read after it
    // finds just the last byte, although it asks for 100.
    EXPECT_FALSE(stream.Skip(-100));
    EXPECT_EQ(stream.Read(100), bytes({6}));
}

TEST_P(StreamDeviceTest, TextsCarryTheirTerminatingZero)
{
    BaseReadWrite stream(open({}, QIODevice::WriteOnly), II);
    // The cast selects the text overload for a null pointer, which must write nothing at all,
    // while the empty text below still writes its zero.
    stream.WriteBuffer(static_cast<const char*>(nullptr));
    EXPECT_EQ(contents().size(), 0);
    stream.WriteBuffer("");
    EXPECT_EQ(hex(contents()), hex(bytes({0})));
    stream.WriteBuffer("ab");
    EXPECT_EQ(hex(contents()), hex(bytes({0, 'a', 'b', 0})));
}

TEST_P(StreamDeviceTest, ACopySharesThePositionButNotTheCodec)
{
    const QByteArray content = bytes({1, 2, 3, 4, 5, 6, 7, 8});
    BaseReadWrite stream(open(content, QIODevice::ReadOnly), MM);
    // The codec is bound to `stream`, so a copy that shared it would decode through the wrong
    // object. The copy is expected to have a codec of its own whose Stream() is the copy.
    auto zip = std::make_shared<Codecs::ZipCodec>(&stream);
    stream.SetCodec(zip);
    EXPECT_EQ(stream.ReadWord(), 0x0102);

    BaseReadWrite copy(stream);
    EXPECT_EQ(copy.ByteOrder(), MM);
    EXPECT_EQ(stream.GetCodec(), zip);
    ASSERT_NE(copy.GetCodec(), nullptr);
    EXPECT_NE(copy.GetCodec(), zip);
    EXPECT_EQ(copy.GetCodec()->Stream(), &copy);
    // A plain codec: the bytes as they are, in the stream's order.
    unsigned short row[2];
    // ReadWord has moved the shared position to 2, so the row is 03 04 05 06. That leaves the
    // position at 6, and the GetChar on the original then returns 7.
    EXPECT_EQ(copy.ReadDecoded(row, 2), 2);
    EXPECT_EQ(row[0], 0x0304);
    EXPECT_EQ(row[1], 0x0506);
    // Both move the same device position.
    EXPECT_EQ(stream.GetChar(), 7);
    EXPECT_EQ(copy.Position(), 7);
}

// ---- devices that fail ---------------------------------------------------------------------

TEST(BaseReadWriteFaultTest, AFailingDeviceGivesShortCountsAndTouchesNothingBeyond)
{
    // The device delivers 5 bytes and then fails (read() returns -1, not 0). The stream reports
    // a short count: whole elements of what was delivered, 0 when nothing was; the 8-bit read
    // passes the device's -1 on.
    const QByteArray content = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    struct Case
    {
        const char* what;
        qint64 readable;
        qint64 expected;
    };
    const Case cases[] = {{"fails after 5 bytes", 5, 1}, {"fails at once", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyDevice device(content, c.readable);
        BaseReadWrite stream(&device, II);
        // Two elements more than are asked for, filled with a pattern, so that a write past the
        // fourth element shows.
        quint32 guarded[4 + 2];
        std::memset(guarded, 0xA5, sizeof guarded);
        // Five bytes hold one whole quint32, 01 02 03 04, which reads as 0x04030201 in "II"; the
        // fifth byte is not counted.
        EXPECT_EQ(stream.ReadBuffer(guarded, 4), c.expected);
        // Nothing beyond the four asked for was touched.
        EXPECT_EQ(guarded[4], 0xA5A5A5A5u);
        EXPECT_EQ(guarded[5], 0xA5A5A5A5u);
        if (c.expected == 1) {
            EXPECT_EQ(guarded[0], 0x04030201u);
        }

        // Returns to the start so that the position check at the end of the loop has a known
        // value. The 3 expected from offset 2 means the limit of 5 applies to the place in the
        // data, not to the bytes already delivered before.
        ASSERT_TRUE(stream.Seek(0));
        quint64 offset = 2;
        unsigned char bytesRead[8];
        std::memset(bytesRead, 0xA5, sizeof bytesRead);
        const qint64 got = stream.ReadBuffer(bytesRead, 6, offset);
        // Never more than was really read: 3 bytes (2, 3, 4), or nothing.
        EXPECT_EQ(got, c.readable == 5 ? 3 : 0);
        EXPECT_EQ(offset, quint64(2 + got));
        EXPECT_EQ(bytesRead[6], 0xA5);
        EXPECT_EQ(stream.Position(), 0);
    }

    FaultyDevice dead(content, 0);
    BaseReadWrite stream(&dead, MM);
    unsigned char byte;
    // The same failure appears differently by path: -1 from the byte read, 0 from the codec's row
    // and from the typed array, and an error from the scalars. No codec was set here, yet
    // GetCodec() must already return a usable one.
    EXPECT_EQ(stream.ReadBuffer(&byte, 1), -1);
    EXPECT_EQ(stream.GetCodec()->DecodeRow(&byte, 1), 0);
    double d;
    EXPECT_EQ(stream.ReadBuffer(&d, 1), 0);
    EXPECT_EQ(errorOf([&] { stream.ReadLong(); }), "Read error!");
    EXPECT_EQ(errorOf([&] { stream.GetChar(); }), "Read error!");
    quint64 offset = 0;
    EXPECT_EQ(errorOf([&] { stream.ReadDouble(offset); }), "Read error!");
    EXPECT_EQ(offset, 0u);
}

// Runs each kind of write on a device that accepts too few bytes and expects "Write error!" in
// both byte orders. The arrays are declared outside the table because its lambdas refer to them.
TEST(BaseReadWriteFaultTest, ADeviceThatRefusesWritesGivesWriteError)
{
    const unsigned short words[] = {1, 2};
    const quint32 longs[] = {1, 2};
    const quint64 longLongs[] = {1, 2};
    const float floats[] = {1, 2};
    const double doubles[] = {1, 2};
    const unsigned char raw[] = {1, 2, 3, 4, 5};
    struct Case
    {
        const char* what;
        std::function<void(BaseReadWrite&)> write;
    };
    const Case cases[] = {
        {"PutChar", [](BaseReadWrite& s) { s.PutChar(1); }},
        {"WriteWord", [](BaseReadWrite& s) { s.WriteWord(1); }},
        {"WriteLong", [](BaseReadWrite& s) { s.WriteLong(1); }},
        {"WriteLongLong", [](BaseReadWrite& s) { s.WriteLongLong(1); }},
        {"WriteFloat", [](BaseReadWrite& s) { s.WriteFloat(1); }},
        {"WriteDouble", [](BaseReadWrite& s) { s.WriteDouble(1); }},
        {"bytes", [&](BaseReadWrite& s) { s.WriteBuffer(raw, 5); }},
        {"words", [&](BaseReadWrite& s) { s.WriteBuffer(words, 2); }},
        {"longs", [&](BaseReadWrite& s) { s.WriteBuffer(longs, 2); }},
        {"long longs", [&](BaseReadWrite& s) { s.WriteBuffer(longLongs, 2); }},
        {"floats", [&](BaseReadWrite& s) { s.WriteBuffer(floats, 2); }},
        {"doubles", [&](BaseReadWrite& s) { s.WriteBuffer(doubles, 2); }},
        {"text", [](BaseReadWrite& s) { s.WriteBuffer("abc"); }},
        {"encoded row", [&](BaseReadWrite& s) { s.WriteEncoded(words, 2); }},
    };
    for (unsigned short order : {II, MM}) {
        // Refused outright, and cut short after one byte (a partial write is a failure too).
        for (qint64 writable : {qint64(0), qint64(1)}) {
            for (const Case& c : cases) {
                // A single byte fits into the one that is accepted, so PutChar would succeed here.
                // The conversion to std::string compares the text; comparing the pointers would
                // not.
                if (writable == 1 && std::string(c.what) == "PutChar")
                    continue;
                SCOPED_TRACE(std::string(c.what) + (order == MM ? " MM " : " II ") + std::to_string(writable));
                // A new device and stream for each case, so that the accepted byte and any failed
                // state are not carried over from the case before.
                FaultyDevice device({}, -1, writable);
                BaseReadWrite stream(&device, order);
                EXPECT_EQ(errorOf([&] { c.write(stream); }), "Write error!");
            }
        }
    }
}

}  // namespace BaseReadWriteTestFile
} // namespace
