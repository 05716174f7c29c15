/*
 * Turns a row of samples into one self-contained zlib stream and back. Encoding puts wide samples
 * into the stream's byte order before deflateBytes, while decoding inflates straight into the
 * caller's row and reverses the samples there. Both directions pass their compressed data through
 * chunk_. The z_stream lives for a single call, so no compression state carries over to the next
 * one.
 */
#include "fileformat/codecs/NurvoZipCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"
#include "fileformat/codecs/ZlibStream_p.h"

#include <climits>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
constexpr int kChunkSize = 256;

// Ends the zlib stream however the call leaves.
struct DeflateGuard
{
    z_stream& z;
    ~DeflateGuard() { deflateEnd(&z); }
};
struct InflateGuard
{
    z_stream& z;
    ~InflateGuard() { inflateEnd(&z); }
};
} // namespace

NurvoZipCodec::NurvoZipCodec(BaseReadWrite* stream)
    : BaseCodec(stream)
    , chunk_(kChunkSize, 0)
{
}

NurvoZipCodec::~NurvoZipCodec() = default;

int NurvoZipCodec::deflateBytes(const unsigned char* bytes, int count)
{
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw Detail::zlibError(z);
    DeflateGuard guard{z};
    z.next_in = const_cast<unsigned char*>(bytes); // zlib only reads it
    z.avail_in = uInt(count > 0 ? count : 0);
    for (;;) {
        z.next_out = chunk_.data();
        z.avail_out = kChunkSize;
        // All input is present from the start, so Z_FINISH is used throughout, and Z_OK means that
        // output is still waiting for room. With 600 bytes of output, two full chunks leave inside
        // the loop and the last 88 after it.
        const int result = deflate(&z, Z_FINISH);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK)
            throw Detail::zlibError(z);
        if (z.avail_out != 0)
            break;
        stream_->WriteBuffer(chunk_.data(), kChunkSize);
    }
    // Covers the end of the stream, including the case where it fills the chunk exactly.
    const int filled = kChunkSize - int(z.avail_out);
    if (filled > 0)
        stream_->WriteBuffer(chunk_.data(), filled);
    return int(z.total_out);
}

int NurvoZipCodec::inflateBytes(unsigned char* bytes, int count)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw Detail::zlibError(z);
    InflateGuard guard{z};
    // zlib refuses a null output pointer even for an empty window.
    unsigned char none = 0;
    z.next_out = count > 0 ? bytes : &none;
    z.avail_out = uInt(count > 0 ? count : 0);
    for (;;) {
        if (z.avail_in == 0) {
            const qint64 got = stream_->ReadBuffer(chunk_.data(), kChunkSize);
            if (got < 0)
                throw FileFormatError::ReadError();
            // The end of the input is not an error here: the loop stops and total_out tells the
            // caller how much arrived.
            if (got == 0)
                break;
            z.next_in = chunk_.data();
            z.avail_in = uInt(got);
        }
        const int result = inflate(&z, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR just means that no progress was possible, so with the input used up the loop
        // goes back for another chunk.
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw Detail::zlibError(z);
        // No progress with input left means the output window is full.
        if (z.avail_out == 0 || (result == Z_BUF_ERROR && z.avail_in > 0))
            break;
    }
    Detail::pushBackInput(stream_, z);
    return int(z.total_out);
}

template <class T, class Scratch>
int NurvoZipCodec::encodeWide(const T* row, int count, std::vector<Scratch>& scratch)
{
    // A negative count is coded like an empty row, for which a zlib stream is still written.
    if (count < 0)
        count = 0;
    // Keeps the byte count below within int; for double the limit is 268435455 samples. decodeWide
    // has the same limit but returns 0 without reading.
    if (count > INT_MAX / int(sizeof(T)))
        throw FileFormatError::WriteError();
    const unsigned char* bytes = Detail::streamOrderedBytes(row, std::size_t(count), stream_->ByteOrder(), scratch);
    return deflateBytes(bytes, count * int(sizeof(T)));
}

template <class T>
int NurvoZipCodec::decodeWide(T* row, int count)
{
    if (count < 0)
        count = 0;
    if (count > INT_MAX / int(sizeof(T)))
        return 0;
    const int bytes = inflateBytes(reinterpret_cast<unsigned char*>(row), count * int(sizeof(T)));
    if (bytes < 1)
        return bytes;
    // A trailing partial sample is not counted: 7 bytes of unsigned short give 3 samples, and just
    // those are reversed.
    const int samples = bytes / int(sizeof(T));
    if (sizeof(T) > 1 && Detail::reversesWide(stream_->ByteOrder()))
        Detail::reverseEach(row, std::size_t(samples), sizeof(T));
    return samples;
}

int NurvoZipCodec::DecodeRow(unsigned char* row, int count) { return decodeWide(row, count); }
int NurvoZipCodec::DecodeRow(unsigned short* row, int count) { return decodeWide(row, count); }
int NurvoZipCodec::DecodeRow(float* row, int count) { return decodeWide(row, count); }
int NurvoZipCodec::DecodeRow(double* row, int count) { return decodeWide(row, count); }
int NurvoZipCodec::EncodeRow(const unsigned char* row, int count) { return deflateBytes(row, count); }
// The scratch vector matches the width of the sample type. As with bytes, the result is the
// compressed size, not the sample count.
int NurvoZipCodec::EncodeRow(const unsigned short* row, int count) { return encodeWide(row, count, words_); }
int NurvoZipCodec::EncodeRow(const float* row, int count) { return encodeWide(row, count, longs_); }
int NurvoZipCodec::EncodeRow(const double* row, int count) { return encodeWide(row, count, longLongs_); }

} // namespace Nurvo::Document::FileFormat::Codecs
