/*
 * Carries rows through one zlib stream that runs on from row to row until FlushData or the
 * destructor ends it. The 16-bit and float overloads turn samples into bytes, or back, and hand
 * them to the byte overloads, which alone move row data through zlib_. ZipPredCodec wraps these
 * with differences between neighbours: taken before deflating, summed up again after inflating.
 * The row buffers are members reused by later calls, so one codec cannot serve two calls at once.
 */
#include "fileformat/codecs/ZipCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"
#include "fileformat/codecs/ZlibStream_p.h"

#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

using namespace Detail;

ZipCodec::ZipCodec(BaseReadWrite* stream)
    : BaseCodec(stream)
    , zlib_(std::make_unique<ZlibStream>())
{
}

// The finish still writes to stream_, and a failure is recorded there, so the stream has to
// outlive the codec.
ZipCodec::~ZipCodec()
{
    try {
        ZipCodec::FlushData();
    } catch (const FileFormatError& error) {
        qCritical("ZipCodec::~ZipCodec() : %s\n", qUtf8Printable(error.Text()));
        stream_->SetDeferredError(error);
    } catch (...) {
        // Nothing may leave a destructor; whatever stopped the finish, the output is incomplete.
        qCritical("ZipCodec::~ZipCodec() : output not finished\n");
        stream_->SetDeferredError(FileFormatError::WriteError());
    }
}

int ZipCodec::FlushData()
{
    return zlib_->end(stream_, true);
}

int ZipCodec::DecodeRow(unsigned char* row, int count)
{
    return zlib_->inflateToEnd(stream_, row, count);
}

int ZipCodec::DecodeRow(unsigned short* row, int count)
{
    // Keeps count * 2 within int.
    if (count <= 0 || count > INT_MAX / 2)
        return 0;
    // The qualified name bypasses virtual dispatch. A plain call on a ZipPredCodec would reach its
    // override and sum the raw bytes as if they were 8-bit differences.
    const int bytes = ZipCodec::DecodeRow(reinterpret_cast<unsigned char*>(row), count * 2);
    if (bytes < 1)
        return bytes;
    // An odd last byte is dropped: 7 bytes make 3 samples.
    const int samples = bytes / 2;
    if (reversesWide(stream_->ByteOrder()))
        reverseEach(row, std::size_t(samples), 2);
    return samples;
}

// Four byte planes of `count` bytes, the first the most significant.
int ZipCodec::DecodeRow(float* row, int count)
{
    if (count <= 0)
        return 0;
    byteRow_.resize(std::size_t(count));
    // Each plane shifts the earlier ones up by 8 bits, so values must start at 0. The bytes 0x3F,
    // 0x80, 0, 0 build 0x3F800000, which is 1.0f. As the value is put together by arithmetic, the
    // stream's byte order plays no part.
    longRow_.assign(std::size_t(count), 0);
    int last = 0;
    for (int plane = 0; plane < 4; ++plane) {
        last = ZipCodec::DecodeRow(byteRow_.data(), count);
        for (int i = 0; i < last; ++i)
            longRow_[std::size_t(i)] = (longRow_[std::size_t(i)] << 8) + byteRow_[std::size_t(i)];
    }
    std::memcpy(row, longRow_.data(), std::size_t(count) * 4);
    return last;
}

int ZipCodec::EncodeRow(const unsigned char* row, int count)
{
    return zlib_->deflateRow(stream_, Z_DEFAULT_COMPRESSION, row, count, true, true);
}

int ZipCodec::EncodeRow(const unsigned short* row, int count)
{
    // A row whose byte count does not fit an int is refused by throwing, whereas decoding returns
    // 0 for one.
    if (count > INT_MAX / 2)
        throw FileFormatError::WriteError();
    // ZipPredCodec hands over its differences in wordRow_ itself; they are reversed in place.
    const unsigned char* bytes = streamOrderedBytes(row, std::size_t(std::max(count, 0)), stream_->ByteOrder(), wordRow_);
    return ZipCodec::EncodeRow(bytes, count * 2);
}

int ZipCodec::EncodeRow(const float* row, int count)
{
    if (count > INT_MAX / 4)
        throw FileFormatError::WriteError();
    const unsigned char* bytes = streamOrderedBytes(row, std::size_t(std::max(count, 0)), stream_->ByteOrder(), longRow_);
    return ZipCodec::EncodeRow(bytes, count * 4);
}

// ---- ZipPredCodec --------------------------------------------------------------------------

int ZipPredCodec::DecodeRow(unsigned char* row, int count)
{
    const int got = ZipCodec::DecodeRow(row, count);
    if (got >= 2) {
        // Has to run upwards, since each sum needs its left neighbour already restored. Sums wrap
        // at 256: 10, 2, 255 becomes 10, 12, 11.
        for (int i = 1; i < count; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - 1]);
    }
    return got;
}

int ZipPredCodec::DecodeRow(unsigned short* row, int count)
{
    // Samples come back with any byte reversal already done; the sums below need that, as carries
    // must pass from the low byte to the high one.
    const int got = ZipCodec::DecodeRow(row, count);
    if (got >= 2 && count != 1) {
        for (int i = 1; i < count; ++i)
            row[i] = static_cast<unsigned short>(row[i] + row[i - 1]);
    }
    return got;
}

int ZipPredCodec::DecodeRow(float* row, int count)
{
    if (count <= 0)
        return 0;
    byteRow_.resize(std::size_t(count));
    longRow_.assign(std::size_t(count), 0);
    // The encoder's `previous` runs on in the same way, so starting again at 0 for each plane
    // would spoil all planes after the first.
    unsigned char sum = 0; // runs on from one plane into the next
    int last = 0;
    for (int plane = 0; plane < 4; ++plane) {
        last = ZipCodec::DecodeRow(byteRow_.data(), count);
        for (int i = 0; i < last; ++i) {
            sum = static_cast<unsigned char>(sum + byteRow_[std::size_t(i)]);
            longRow_[std::size_t(i)] = (longRow_[std::size_t(i)] << 8) + sum;
        }
    }
    std::memcpy(row, longRow_.data(), std::size_t(count) * 4);
    return last;
}

int ZipPredCodec::EncodeRow(const unsigned char* row, int count)
{
    // An empty row is still passed on, with count 0, so that ZipCodec decides what it does to the
    // stream.
    if (count <= 0)
        return ZipCodec::EncodeRow(row, 0);
    // The differences go into a buffer of the codec because the caller's row is const.
    byteRow_.resize(std::size_t(count));
    unsigned char previous = 0;
    for (int i = 0; i < count; ++i) {
        byteRow_[std::size_t(i)] = static_cast<unsigned char>(row[i] - previous);
        previous = row[i];
    }
    return ZipCodec::EncodeRow(byteRow_.data(), count);
}

int ZipPredCodec::EncodeRow(const unsigned short* row, int count)
{
    if (count <= 0)
        return ZipCodec::EncodeRow(row, 0);
    wordRow_.resize(std::size_t(count));
    unsigned short previous = 0;
    for (int i = 0; i < count; ++i) {
        wordRow_[std::size_t(i)] = static_cast<unsigned short>(row[i] - previous);
        previous = row[i];
    }
    // wordRow_ is both the input and the scratch buffer of this call, so its contents cannot be
    // relied on afterwards.
    return ZipCodec::EncodeRow(wordRow_.data(), count);
}

int ZipPredCodec::EncodeRow(const float* row, int count)
{
    if (count <= 0)
        return ZipCodec::EncodeRow(reinterpret_cast<const unsigned char*>(row), 0);
    // Keeps the byte total of the four planes, summed in `written`, within int.
    if (count > INT_MAX / 4)
        throw FileFormatError::WriteError();
    const std::size_t n = std::size_t(count);
    byteRow_.resize(n * 4);
    unsigned char previous = 0;
    // Splits the samples into planes, top byte first. For 1.0f and 2.0f (0x3F800000, 0x40000000)
    // the first two planes are 3F 40 and 80 00, stored as 3F 01 and 40 80; the 40 is 0x80 less the
    // 0x40 that ended the first plane.
    for (std::size_t plane = 0; plane < 4; ++plane) {
        const unsigned shift = unsigned(24 - 8 * plane);
        for (std::size_t i = 0; i < n; ++i) {
            quint32 bits;
            // Copies the bit pattern, as reading a float through an integer pointer would break
            // the aliasing rules.
            std::memcpy(&bits, row + i, 4);
            const unsigned char b = static_cast<unsigned char>(bits >> shift);
            byteRow_[plane * n + i] = static_cast<unsigned char>(b - previous);
            previous = b;
        }
    }
    int written = 0;
    for (std::size_t plane = 0; plane < 4; ++plane)
        written += ZipCodec::EncodeRow(byteRow_.data() + plane * n, count);
    return written;
}

} // namespace Nurvo::Document::FileFormat::Codecs
