/*
 * Reads and writes numbers, arrays and encoded rows on a QIODevice in a chosen byte order. Values
 * travel as unsigned integers of their own size and are swapped when the stream's order differs
 * from the host's. Plain reads move the device's position, while those taking an offset put the
 * position back and advance the caller's offset instead. Scalar reads and all writes throw on
 * failure, whereas array reads report a short count. Rows pass through the current codec, which
 * may write its last output while being destroyed; an error from that moment is stored and thrown
 * or logged later.
 */
#include "BaseReadWrite.h"

#include "ByteOrder_p.h"
#include "fileformat/codecs/BaseCodec.h"

#include <QIODevice>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace Nurvo::Document::FileFormat {

using Codecs::BaseCodec;

namespace {

// Unsigned integer of the same size, for ordering the bits of floats.
template <class T>
struct Bits;
template <>
struct Bits<unsigned short> { using type = std::uint16_t; };
template <>
struct Bits<quint32> { using type = std::uint32_t; };
template <>
struct Bits<quint64> { using type = std::uint64_t; };
// Floats are swapped as integers, because a reversed pattern handled as a float could be a NaN
// whose bits change on the way.
template <>
struct Bits<float> { using type = std::uint32_t; };
template <>
struct Bits<double> { using type = std::uint64_t; };

// Chunk of Read(): big enough to be fast, small enough that a hostile count allocates only what
// the device really delivers.
constexpr qint64 kReadChunk = qint64(1) << 20;

} // namespace

// Every order other than OrderMM is taken as OrderII, so the member holds one of these two values.
// The default codec is bound to this stream.
BaseReadWrite::BaseReadWrite(QIODevice* device, unsigned short byteOrder)
    : device_(device)
    , codec_(std::make_shared<BaseCodec>(this))
    , byteOrder_(byteOrder == OrderMM ? OrderMM : OrderII)
{
}

// The copy shares the device, and so its position, but gets a fresh default codec: the other's
// codec is bound to the other stream. A deferred error is not taken over either.
BaseReadWrite::BaseReadWrite(const BaseReadWrite& other)
    : device_(other.device_)
    , codec_(std::make_shared<BaseCodec>(this))
    , byteOrder_(other.byteOrder_)
{
}

BaseReadWrite::~BaseReadWrite()
{
    // A codec that finishes its output now writes through this stream's own operations; a
    // failure can no longer reach anyone, so it is at least logged.
    codec_.reset();
    // Logged instead of thrown, since an exception leaving a destructor ends the program.
    if (hasDeferredError_)
        qCritical("BaseReadWrite::~BaseReadWrite() : output not finished: %s\n", qUtf8Printable(deferredError_));
}

// ---- positioning ---------------------------------------------------------------------------

qint64 BaseReadWrite::Size() const
{
    return device_->size();
}

qint64 BaseReadWrite::Position() const
{
    return device_->pos();
}

// Also false without a device, so it can be asked before anything else.
bool BaseReadWrite::RandomAccess() const { return device_ && !device_->isSequential(); }

bool BaseReadWrite::Seek(quint64 position)
{
    // A larger value would turn negative in the conversion to the device's signed position.
    if (position > quint64(std::numeric_limits<qint64>::max()))
        return false;
    return device_->seek(qint64(position));
}

// Negative counts move back through unsigned wrap-around: position 100 with -10 gives 90. Going
// before the start, such as position 5 with -10, wraps to a huge value that Seek refuses.
bool BaseReadWrite::Skip(qint64 count)
{
    return Seek(quint64(Position()) + quint64(count));
}

// ---- scalar reads --------------------------------------------------------------------------

bool BaseReadWrite::reversesWide() const
{
    return Detail::reversesWide(byteOrder_);
}

// Reads at the current position. The bytes 12 34 in an OrderMM stream load as 0x3412 on a
// little-endian host and are swapped to 0x1234. A short read throws, with the bytes it did get
// already consumed.
template <class T>
T BaseReadWrite::readScalar()
{
    using U = typename Bits<T>::type;
    U bits;
    if (device_->read(reinterpret_cast<char*>(&bits), qint64(sizeof bits)) != qint64(sizeof bits))
        throw FileFormatError::ReadError();
    if (reversesWide())
        bits = Detail::swapped(bits);
    // Copying the bytes turns the integer into a float or double without breaking the aliasing
    // rules.
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An offset beyond the end holds nothing to read; it is not even sought, because seeking there
// would grow a writable in-memory device by the distance.
bool BaseReadWrite::seekToRead(quint64 offset)
{
    // An offset equal to the size passes, and the read that follows then finds nothing. A negative
    // size counts as 0.
    return offset <= quint64(std::max<qint64>(Size(), 0)) && Seek(offset);
}

// Reads at `offset` and leaves the device where it was. A quint32 read at offset 8 leaves the
// offset at 12; when the read throws, the offset keeps its old value.
template <class T>
T BaseReadWrite::readScalarAt(quint64& offset)
{
    using U = typename Bits<T>::type;
    const qint64 back = Position();
    if (!seekToRead(offset))
        throw FileFormatError::SeekError();
    U bits;
    const qint64 got = device_->read(reinterpret_cast<char*>(&bits), qint64(sizeof bits));
    // Put back before the length is checked, so that a failed read restores the position too.
    Seek(quint64(back));
    if (got != qint64(sizeof bits))
        throw FileFormatError::ReadError();
    offset += sizeof bits;
    if (reversesWide())
        bits = Detail::swapped(bits);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The end of the data is an exception, not a special value, so a returned 0 is a real byte.
unsigned char BaseReadWrite::GetChar()
{
    char c;
    if (!device_->getChar(&c))
        throw FileFormatError::ReadError();
    return static_cast<unsigned char>(c);
}

unsigned char BaseReadWrite::GetChar(quint64& offset)
{
    const qint64 back = Position();
    if (!seekToRead(offset))
        throw FileFormatError::SeekError();
    char c;
    const bool ok = device_->getChar(&c);
    // As in readScalarAt, the position is restored before success is judged and the offset moves
    // just on success.
    Seek(quint64(back));
    if (!ok)
        throw FileFormatError::ReadError();
    offset += 1;
    return static_cast<unsigned char>(c);
}

// The byte is returned by the next read from the device.
void BaseReadWrite::ungetChar(unsigned char c)
{
    device_->ungetChar(static_cast<char>(c));
}

// In each pair the first form consumes from the current position, and the second reads at an
// offset without moving it.
unsigned short BaseReadWrite::ReadWord() { return readScalar<unsigned short>(); }
unsigned short BaseReadWrite::ReadWord(quint64& offset) { return readScalarAt<unsigned short>(offset); }
quint32 BaseReadWrite::ReadLong() { return readScalar<quint32>(); }
quint32 BaseReadWrite::ReadLong(quint64& offset) { return readScalarAt<quint32>(offset); }
quint64 BaseReadWrite::ReadLongLong() { return readScalar<quint64>(); }
quint64 BaseReadWrite::ReadLongLong(quint64& offset) { return readScalarAt<quint64>(offset); }
float BaseReadWrite::ReadFloat() { return readScalar<float>(); }
float BaseReadWrite::ReadFloat(quint64& offset) { return readScalarAt<float>(offset); }
double BaseReadWrite::ReadDouble() { return readScalar<double>(); }
double BaseReadWrite::ReadDouble(quint64& offset) { return readScalarAt<double>(offset); }

// ---- array reads ---------------------------------------------------------------------------

qint64 BaseReadWrite::ReadBuffer(unsigned char* buffer, qint64 count)
{
    // Unlike the typed arrays below, a negative count gives -1, and a device failure is passed on
    // as the device reports it.
    if (count <= 0)
        return count < 0 ? -1 : 0;
    return device_->read(reinterpret_cast<char*>(buffer), count);
}

// One device read, then one in-place pass over the whole elements. A failing device counts as
// nothing read: callers treat any short count as a failure.
qint64 BaseReadWrite::readArray(void* buffer, qint64 count, int size, bool reverse)
{
    if (count <= 0)
        return 0;
    // Keeps count * size from overflowing: for 8-byte elements the count is held to 2^60 - 1.
    count = std::min(count, std::numeric_limits<qint64>::max() / size);
    const qint64 got = device_->read(static_cast<char*>(buffer), count * size);
    if (got <= 0)
        return 0;
    // A partial last element is not counted or reversed: 10 bytes of a 4-byte type give 2
    // elements, though the device has moved by all 10.
    const qint64 elements = got / size;
    if (reverse)
        Detail::reverseEach(buffer, std::size_t(elements), std::size_t(size));
    return elements;
}

qint64 BaseReadWrite::ReadBuffer(unsigned short* buffer, qint64 count) { return readArray(buffer, count, 2, reversesWide()); }
// The three-byte types ask IsBigEndian() instead of reversesWide(): big-endian bytes 12 34 56
// become 56 34 12 in memory, low byte first.
qint64 BaseReadWrite::ReadBuffer(uint24* buffer, qint64 count) { return readArray(buffer, count, 3, IsBigEndian()); }
qint64 BaseReadWrite::ReadBuffer(quint32* buffer, qint64 count) { return readArray(buffer, count, 4, reversesWide()); }
qint64 BaseReadWrite::ReadBuffer(quint64* buffer, qint64 count) { return readArray(buffer, count, 8, reversesWide()); }
qint64 BaseReadWrite::ReadBuffer(float16* buffer, qint64 count) { return readArray(buffer, count, 2, reversesWide()); }
qint64 BaseReadWrite::ReadBuffer(float24* buffer, qint64 count) { return readArray(buffer, count, 3, IsBigEndian()); }
qint64 BaseReadWrite::ReadBuffer(float* buffer, qint64 count) { return readArray(buffer, count, 4, reversesWide()); }
qint64 BaseReadWrite::ReadBuffer(double* buffer, qint64 count) { return readArray(buffer, count, 8, reversesWide()); }

// Gives 0 for an unreachable offset or a failed read instead of throwing. The offset advances by
// what was really read: with 30 bytes left at offset 100, asking for 50 returns 30 and leaves 130.
qint64 BaseReadWrite::ReadBuffer(unsigned char* buffer, qint64 count, quint64& offset)
{
    const qint64 back = Position();
    if (!seekToRead(offset))
        return 0;
    const qint64 got = count > 0 ? device_->read(reinterpret_cast<char*>(buffer), count) : 0;
    Seek(quint64(back));
    if (got <= 0)
        return 0;
    offset += quint64(got);
    return got;
}

QByteArray BaseReadWrite::Read(qint64 count)
{
    QByteArray result;
    while (count > 0) {
        // QByteArray sizes are int here, so the result is capped at INT_MAX in total. A count of
        // 2.5 MiB is read as 1, 1 and 0.5 MiB.
        const qint64 chunk = std::min({count, kReadChunk, qint64(INT_MAX) - result.size()});
        if (chunk <= 0)
            break;
        const int before = result.size();
        result.resize(before + int(chunk));
        const qint64 got = device_->read(result.data() + before, chunk);
        // Cuts off the room the device did not fill; an error result of -1 counts as 0.
        result.resize(before + int(std::max<qint64>(got, 0)));
        // A short chunk ends the loop, so callers must compare the result's size with what they
        // asked for.
        if (got < chunk)
            break;
        count -= got;
    }
    return result;
}

QByteArray BaseReadWrite::ReadAll()
{
    return device_->readAll();
}

// ---- writes --------------------------------------------------------------------------------

int BaseReadWrite::PutChar(unsigned char c)
{
    // Returns the number of bytes written, like the other writers, so callers can add the results
    // up.
    if (!device_->putChar(static_cast<char>(c)))
        throw FileFormatError::WriteError();
    return 1;
}

// The mirror of readScalar: bits are copied out, swapped if needed and written at once. Returns 2,
// 4 or 8, the size of the value.
template <class T>
int BaseReadWrite::writeScalar(T value)
{
    typename Bits<T>::type bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (reversesWide())
        bits = Detail::swapped(bits);
    if (device_->write(reinterpret_cast<const char*>(&bits), qint64(sizeof bits)) != qint64(sizeof bits))
        throw FileFormatError::WriteError();
    return int(sizeof bits);
}

int BaseReadWrite::WriteWord(unsigned short value) { return writeScalar(value); }
int BaseReadWrite::WriteLong(quint32 value) { return writeScalar(value); }
int BaseReadWrite::WriteLongLong(quint64 value) { return writeScalar(value); }
int BaseReadWrite::WriteFloat(float value) { return writeScalar(value); }
int BaseReadWrite::WriteDouble(double value) { return writeScalar(value); }

qint64 BaseReadWrite::WriteBuffer(const unsigned char* buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    // A partly accepted write is a failure too, though some bytes may have reached the device.
    if (device_->write(reinterpret_cast<const char*>(buffer), count) != count)
        throw FileFormatError::WriteError();
    return count;
}

// In the host's order the array goes out in one write; otherwise element by element through the
// overridable scalar writers (the slow path).
template <class T>
qint64 BaseReadWrite::writeArray(const T* buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    // Too large a count throws here, where readArray reduces it: a reader sees the short count,
    // but output must not be cut silently.
    if (count > std::numeric_limits<qint64>::max() / qint64(sizeof(T)))
        throw FileFormatError::WriteError();
    // The result is in bytes, whereas readArray counts elements: three quint32 values return 12.
    const qint64 bytes = count * qint64(sizeof(T));
    if (!reversesWide()) {
        if (device_->write(reinterpret_cast<const char*>(buffer), bytes) != bytes)
            throw FileFormatError::WriteError();
        return bytes;
    }
    // A failure inside the loop throws after earlier elements have gone out, so the output may end
    // midway through the array.
    for (qint64 i = 0; i < count; ++i) {
        if constexpr (sizeof(T) == 2)
            WriteWord(buffer[i]);
        else if constexpr (std::is_same_v<T, quint32>)
            WriteLong(buffer[i]);
        else if constexpr (std::is_same_v<T, quint64>)
            WriteLongLong(buffer[i]);
        else if constexpr (std::is_same_v<T, float>)
            WriteFloat(buffer[i]);
        else
            WriteDouble(buffer[i]);
    }
    return bytes;
}

qint64 BaseReadWrite::WriteBuffer(const unsigned short* buffer, qint64 count) { return writeArray(buffer, count); }
qint64 BaseReadWrite::WriteBuffer(const quint32* buffer, qint64 count) { return writeArray(buffer, count); }
qint64 BaseReadWrite::WriteBuffer(const quint64* buffer, qint64 count) { return writeArray(buffer, count); }
qint64 BaseReadWrite::WriteBuffer(const float* buffer, qint64 count) { return writeArray(buffer, count); }
qint64 BaseReadWrite::WriteBuffer(const double* buffer, qint64 count) { return writeArray(buffer, count); }

// Writes the text with its closing zero: "abc" takes 4 bytes and an empty text 1. A null pointer
// writes nothing at all, not even the zero.
void BaseReadWrite::WriteBuffer(const char* text)
{
    if (!text)
        return;
    for (; *text; ++text)
        PutChar(static_cast<unsigned char>(*text));
    PutChar(0);
}

// ---- codec ---------------------------------------------------------------------------------

void BaseReadWrite::SetCodec(std::shared_ptr<BaseCodec> codec)
{
    // Null restores the default codec, so codec_ can be used by the row functions without a check.
    if (!codec)
        codec = std::make_shared<BaseCodec>(this);
    // The new codec is in place before the old one is released, so this stream already has its new
    // codec if finishing fails and the error is thrown below.
    std::shared_ptr<BaseCodec> previous = std::move(codec_);
    codec_ = std::move(codec);
    // The previous codec's bound stream outlives it (the codec's contract), so it can be asked
    // after the codec is gone whether finishing failed.
    BaseReadWrite* bound = previous ? previous->Stream() : nullptr;
    // Destroys the codec if this was its last holder. One still held through GetCodec finishes
    // later, and its error is then not seen here.
    previous.reset();
    if (bound)
        bound->ThrowDeferredError();
}

std::shared_ptr<BaseCodec> BaseReadWrite::GetCodec() const
{
    return codec_;
}

namespace {
// The codecs take an int, and a larger count would turn negative: 3000000000 becomes 2147483647.
int clampCount(unsigned int count)
{
    return count > unsigned(INT_MAX) ? INT_MAX : int(count);
}
} // namespace

// The row's element type selects the codec's overload. The codec's result is returned unchanged,
// so its meaning is the codec's to define.
int BaseReadWrite::ReadDecoded(unsigned char* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::ReadDecoded(unsigned short* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::ReadDecoded(uint24* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::ReadDecoded(quint32* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::ReadDecoded(quint64* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::ReadDecoded(float16* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::ReadDecoded(float24* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::ReadDecoded(float* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::ReadDecoded(double* row, unsigned int count) { return codec_->DecodeRow(row, clampCount(count)); }
int BaseReadWrite::WriteEncoded(const unsigned char* row, unsigned int count) { return codec_->EncodeRow(row, clampCount(count)); }
int BaseReadWrite::WriteEncoded(const unsigned short* row, unsigned int count) { return codec_->EncodeRow(row, clampCount(count)); }
int BaseReadWrite::WriteEncoded(const float* row, unsigned int count) { return codec_->EncodeRow(row, clampCount(count)); }
int BaseReadWrite::WriteEncoded(const double* row, unsigned int count) { return codec_->EncodeRow(row, clampCount(count)); }

// ---- deferred failures ---------------------------------------------------------------------

void BaseReadWrite::SetDeferredError(const FileFormatError& error)
{
    // The first error is kept, as later ones may just follow from it.
    if (hasDeferredError_)
        return;
    hasDeferredError_ = true;
    deferredError_ = error.Text();
}

void BaseReadWrite::ThrowDeferredError()
{
    if (!hasDeferredError_)
        return;
    // Cleared before the throw, so the error is reported once and the destructor does not log it
    // again.
    hasDeferredError_ = false;
    const QString text = std::move(deferredError_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    deferredError_.clear();
    throw FileFormatError(text);
}

} // namespace Nurvo::Document::FileFormat
