#include "fileformat/codecs/DngCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"
#include "fileformat/codecs/DecodeSamples_p.h"
#include "fileformat/codecs/ZlibStream_p.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>

namespace Nurvo::Document::FileFormat::Codecs {

using namespace Detail;

// ---- Dng8Bit -------------------------------------------------------------------------------

int Dng8Bit::DecodeRow(unsigned char* row, int count)
{
    if (count <= 0)
        return 0;
    try {
        return int(std::max<qint64>(0, stream_->ReadBuffer(row, count)));
    } catch (const FileFormatError&) {
        return 0;
    }
}

int Dng8Bit::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0)
        return 0;
    // The bytes land in the row's upper half and are widened front to back: each byte is read
    // before its sample's two bytes overwrite it.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(row) + count;
    const int got = Dng8Bit::DecodeRow(bytes, count);
    for (int i = 0; i < got; ++i)
        row[i] = bytes[i];
    return got;
}

// ---- Dng10Bit, Dng14Bit --------------------------------------------------------------------

template <int Bits>
void DngPackedBits<Bits>::Reset()
{
    bitBuffer_ = 0;
    bitCount_ = 0;
}

template <int Bits>
int DngPackedBits<Bits>::DecodeRow(unsigned short* row, int count)
{
    return decodeSamples(row, count, [this]() -> unsigned short {
        // At most Bits - 1 bits wait, so two more bytes always complete a sample within 32 bits.
        for (int refill = 0; refill < 2 && bitCount_ < quint32(Bits); ++refill) {
            bitBuffer_ = (bitBuffer_ << 8) + stream_->GetChar();
            bitCount_ += 8;
        }
        bitCount_ -= Bits;
        return static_cast<unsigned short>((bitBuffer_ >> bitCount_) & ((1u << Bits) - 1));
    });
}

template class DngPackedBits<10>;
template class DngPackedBits<14>;

// ---- DNGPackBitsCodec ----------------------------------------------------------------------

int DNGPackBitsCodec::DecodeRow(unsigned char* row, int count)
{
    int done = 0;
    try {
        unpackBits(stream_, row, count, done);
    } catch (const FileFormatError&) {
    }
    return done;
}

int DNGPackBitsCodec::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0 || count > INT_MAX / 2)
        return 0;
    const int samples = DNGPackBitsCodec::DecodeRow(reinterpret_cast<unsigned char*>(row), count * 2) / 2;
    if (stream_->ByteOrder() != kOrderII)
        reverseEach(row, std::size_t(samples), 2);
    return samples;
}

// ---- DNGZipCodec ---------------------------------------------------------------------------

namespace {

// How many running sums a predictor keeps over bytes; 0 for a predictor this codec does not know.
int byteSums(quint32 predictor)
{
    switch (predictor) {
    case 1:
        return 1; // unused: nothing is summed
    case 2:
    case 3:
        return 1;
    case 34892:
    case 34894:
        return 2;
    case 34893:
    case 34895:
        return 4;
    default:
        return 0;
    }
}

// The integer predictors, which difference whole samples rather than bytes.
bool differencesSamples(quint32 predictor)
{
    return predictor == 2 || predictor == 34892 || predictor == 34893;
}

// Undoes differences over `stride` positions inside each run of `run` values, modulo the value
// type (bytes, 16- or 32-bit samples); `mask` keeps 24-bit sums in range.
template <class T>
void undoDifferences(T* values, std::size_t n, std::size_t run, std::size_t stride, T mask)
{
    for (std::size_t start = 0; start < n; start += run) {
        const std::size_t end = std::min(n, start + run);
        for (std::size_t i = start + stride; i < end; ++i)
            values[i] = static_cast<T>((values[i] + values[i - stride]) & mask);
    }
}

quint32 get24(const uint24& v) { return v.Value(); }
void set24(uint24& v, quint32 x)
{
    v.bytes[0] = static_cast<unsigned char>(x);
    v.bytes[1] = static_cast<unsigned char>(x >> 8);
    v.bytes[2] = static_cast<unsigned char>(x >> 16);
}

} // namespace

DNGZipCodec::DNGZipCodec(BaseReadWrite* stream, quint32 predictor, quint32 rowBytes, quint32 samplesPerPixel)
    : BaseCodec(stream)
    , zlib_(std::make_unique<ZlibStream>())
    , predictor_(predictor)
    , rowBytes_(rowBytes)
    , samplesPerPixel_(std::clamp<quint32>(samplesPerPixel, 1, 4))
{
}

// Reading only: ending the inflater gives nothing back to a stream that the reader may already
// have moved to the next strip.
DNGZipCodec::~DNGZipCodec() = default;

void DNGZipCodec::Reset()
{
    zlib_->end(stream_, false);
}

int DNGZipCodec::Decode(unsigned char* dst, int n)
{
    return zlib_->inflateToEnd(stream_, dst, n);
}

int DNGZipCodec::DecodeRow(unsigned char* row, int count)
{
    const int sums = byteSums(predictor_);
    if (sums == 0)
        return 0;
    if (predictor_ == 1)
        return Decode(row, count);
    // A row size of 0 would give runs that never advance.
    if (rowBytes_ == 0)
        return 0;
    const int got = Decode(row, count);
    undoDifferences<unsigned char>(row, std::size_t(std::max(got, 0)), rowBytes_,
                                   std::size_t(sums) * samplesPerPixel_, 0xFF);
    return got;
}

template <class T>
int DNGZipCodec::decodeInteger(T* row, int count)
{
    constexpr int size = int(sizeof(T));
    if (count <= 0 || count > INT_MAX / size)
        return 0;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(row);
    const bool wholeSamples = differencesSamples(predictor_);
    if (wholeSamples && rowBytes_ < quint32(size))
        return 0;
    // The integer predictors sum whole samples, so their bytes come unsummed.
    const int got = wholeSamples ? Decode(bytes, count * size) : DNGZipCodec::DecodeRow(bytes, count * size);
    const int samples = std::max(got, 0) / size;
    if (stream_->ByteOrder() != kOrderII)
        reverseEach(row, std::size_t(samples), std::size_t(size));
    if (wholeSamples) {
        const std::size_t run = rowBytes_ / size;
        const std::size_t stride = std::size_t(byteSums(predictor_)) * samplesPerPixel_;
        if constexpr (std::is_same_v<T, uint24>) {
            std::vector<quint32> wide(static_cast<std::size_t>(samples));
            std::transform(row, row + samples, wide.begin(), get24);
            undoDifferences<quint32>(wide.data(), wide.size(), run, stride, 0xFFFFFF);
            for (int i = 0; i < samples; ++i)
                set24(row[i], wide[std::size_t(i)]);
        } else {
            undoDifferences<T>(row, std::size_t(samples), run, stride, T(~T(0)));
        }
    }
    return samples;
}

int DNGZipCodec::DecodeRow(unsigned short* row, int count) { return decodeInteger(row, count); }
int DNGZipCodec::DecodeRow(uint24* row, int count) { return decodeInteger(row, count); }
int DNGZipCodec::DecodeRow(quint32* row, int count) { return decodeInteger(row, count); }

// B byte planes per row of rowBytes / B samples, the most significant plane first, whatever the
// stream's byte order.
template <class T>
int DNGZipCodec::decodeFloat(T* row, int count)
{
    constexpr std::size_t size = sizeof(T);
    if (count <= 0 || count > INT_MAX / int(size))
        return 0;
    const std::size_t runSamples = rowBytes_ / size;
    if (runSamples == 0)
        return 0;
    const std::size_t n = std::size_t(count);
    work_.assign(n * size, 0);
    const int got = DNGZipCodec::DecodeRow(work_.data(), int(n * size));
    for (std::size_t start = 0; start < n; start += runSamples) {
        const std::size_t m = std::min(runSamples, n - start);
        const unsigned char* planes = work_.data() + start * size;
        for (std::size_t k = 0; k < m; ++k) {
            quint32 bits = 0;
            for (std::size_t p = 0; p < size; ++p)
                bits = (bits << 8) | planes[p * m + k];
            T& out = row[start + k];
            if constexpr (std::is_same_v<T, float16>) {
                out.bits = static_cast<unsigned short>(bits);
            } else if constexpr (std::is_same_v<T, float24>) {
                // Stored least significant byte first.
                out.bytes[0] = static_cast<unsigned char>(bits);
                out.bytes[1] = static_cast<unsigned char>(bits >> 8);
                out.bytes[2] = static_cast<unsigned char>(bits >> 16);
            } else {
                std::memcpy(&out, &bits, sizeof bits);
            }
        }
    }
    return std::max(got, 0) / int(size);
}

int DNGZipCodec::DecodeRow(float16* row, int count) { return decodeFloat(row, count); }
int DNGZipCodec::DecodeRow(float24* row, int count) { return decodeFloat(row, count); }
int DNGZipCodec::DecodeRow(float* row, int count) { return decodeFloat(row, count); }

} // namespace Nurvo::Document::FileFormat::Codecs
