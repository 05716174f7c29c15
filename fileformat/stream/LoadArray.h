#pragma once

#include "StorageTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Read-only views over a decoded row or tile that answer, for a sample number counted from the
// buffer's first byte, the stored value (operator[]) and the value converted to the decoder's
// destination type (Value; the channel number c is for decoders whose conversion depends on
// it). The readers instantiate their row-transfer templates with these classes.
//
// A view holds only a pointer: no ownership, no length, no bounds checks. Bit-packed samples
// are read most significant bit first through a fixed window of bytes (one for 1, 2, 4 and 8
// bits, two for 3, 5, 6, 7, 9, 10 and 12, three for 11, 13, 14 and 15), so the window of the
// last sample may reach one byte past the data: decoders keep one spare zero byte after it.
namespace Nurvo::Document::FileFormat {

namespace LoadArrayDetail {
constexpr int windowBytes(int bits)
{
    return (bits == 1 || bits == 2 || bits == 4 || bits == 8) ? 1 : (bits == 11 || bits >= 13) ? 3 : 2;
}
} // namespace LoadArrayDetail

// N bits per sample (1 to 7 and 9 to 15): sample i starts at bit N * i of the bit string.
template <int N>
class LoadArrayPacked
{
    static_assert(N >= 1 && N <= 15 && N != 8, "packed samples are 1 to 15 bits, 8 is LoadArray8");

public:
    explicit LoadArrayPacked(const unsigned char* data) : data_(data) {}

    unsigned int operator[](unsigned int i) const
    {
        constexpr int kBytes = LoadArrayDetail::windowBytes(N);
        const std::size_t bit = std::size_t(N) * i;
        const unsigned char* b = data_ + bit / 8;
        std::uint32_t window = 0;
        for (int k = 0; k < kBytes; ++k)
            window = (window << 8) | b[k];
        const unsigned int shift = unsigned(8 * kBytes - N) - unsigned(bit % 8);
        return (window >> shift) & ((1u << N) - 1u);
    }

protected:
    const unsigned char* data_;
};

// 1 to 7 bits, scaled to 8 bits by floor(v * 255 / (2^N - 1)).
template <int N>
class LoadArraySmall : public LoadArrayPacked<N>
{
    static_assert(N < 8, "only samples below 8 bits convert to bytes");

public:
    using LoadArrayPacked<N>::LoadArrayPacked;

    unsigned char Value(unsigned int i, unsigned int) const
    {
        return static_cast<unsigned char>((*this)[i] * 255u / ((1u << N) - 1u));
    }
};

using LoadArray1pixel = LoadArraySmall<1>;
using LoadArray2pixel = LoadArraySmall<2>;
using LoadArray3pixel = LoadArraySmall<3>;
using LoadArray4pixel = LoadArraySmall<4>;
using LoadArray5pixel = LoadArraySmall<5>;
using LoadArray6pixel = LoadArraySmall<6>;
using LoadArray7pixel = LoadArraySmall<7>;
// 9 to 15 bits: raw values only; the 16-bit decoders convert them.
using LoadArray9pixel = LoadArrayPacked<9>;
using LoadArray10pixel = LoadArrayPacked<10>;
using LoadArray11pixel = LoadArrayPacked<11>;
using LoadArray12pixel = LoadArrayPacked<12>;
using LoadArray13pixel = LoadArrayPacked<13>;
using LoadArray14pixel = LoadArrayPacked<14>;
using LoadArray15pixel = LoadArrayPacked<15>;

// Whole bytes.
class LoadArray8
{
public:
    explicit LoadArray8(const unsigned char* data) : data_(data) {}

    unsigned int operator[](unsigned int i) const { return data_[i]; }
    unsigned char Value(unsigned int i, unsigned int) const { return data_[i]; }

private:
    const unsigned char* data_;
};

// Whole 16-bit samples, already in host order.
class LoadArray16
{
public:
    explicit LoadArray16(const unsigned short* data) : data_(data) {}

    unsigned int operator[](unsigned int i) const { return data_[i]; }
    unsigned short Value(unsigned int i, unsigned int) const { return data_[i]; }

private:
    const unsigned short* data_;
};

// Sample converters of the writers: Convert turns `count` samples read from a plane, pixel
// after pixel with `samplesPerPixel` samples each, into the file's encoding in place. Whole 8-
// and 16-bit samples are written as they are.
struct SaveArray8
{
    using Sample = unsigned char;
    static void Convert(Sample*, std::size_t, unsigned int) {}
};

struct SaveArray16
{
    using Sample = unsigned short;
    static void Convert(Sample*, std::size_t, unsigned int) {}
};

// Views whose values are floats from 0 to 1. Limit is their clamp: negative numbers, -0.0 and
// NaN give +0.0 (a float plane holds no NaN), numbers above 1 give 1.0.
namespace LoadArrayDetail {
inline float FloatOfBits(std::uint32_t bits)
{
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// On the bits, without branches: every pattern above that of +infinity is a positive NaN or has
// the sign bit set, and gives +0.0; above that of 1.0 (infinity included) gives 1.0.
inline float Limit(float x)
{
    std::uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    b = b > 0x7F800000u ? 0u : b;
    b = b > 0x3F800000u ? 0x3F800000u : b;
    return FloatOfBits(b);
}

// Limit over `count` samples in place. maxps gives its second operand when either is not a
// number, so max(x, +0) is +0 for NaN, negatives and -0, and min(., 1) caps the rest: Limit's
// bits for every pattern (denormals compare as themselves unless the process sets DAZ, which it
// never does), in two instructions where the bit-pattern compare takes eight.
inline void LimitEach(float* samples, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(samples + i, _mm_min_ps(_mm_max_ps(_mm_loadu_ps(samples + i), zero), one));
#endif
    for (; i < count; ++i)
        samples[i] = Limit(samples[i]);
}
} // namespace LoadArrayDetail

// Float samples are written within [0, 1]; not-a-number becomes 0.
struct SaveArrayFloat
{
    using Sample = float;
    static void Convert(Sample* samples, std::size_t count, unsigned int) { LoadArrayDetail::LimitEach(samples, count); }
};

// Unsigned 24-bit integers; the sign of signed data is not looked at.
class LoadArray24
{
public:
    explicit LoadArray24(const uint24* data) : data_(data) {}

    std::uint32_t operator[](unsigned int i) const { return data_[i].Value(); }
    float Value(unsigned int i, unsigned int) const { return Scale((*this)[i]); }
    static float Scale(std::uint32_t v) { return float(v) / 16777215.0f; }

private:
    const uint24* data_;
};

// Unsigned 32-bit integers, host order.
class LoadArray32
{
public:
    explicit LoadArray32(const std::uint32_t* data) : data_(data) {}

    std::uint32_t operator[](unsigned int i) const { return data_[i]; }
    float Value(unsigned int i, unsigned int) const { return Scale(data_[i]); }
    static float Scale(std::uint32_t v) { return float(double(v) / 4294967295.0); }

private:
    const std::uint32_t* data_;
};

// Unsigned 64-bit integers, host order (the stream's 64-bit element, unsigned long long).
class LoadArray64
{
public:
    explicit LoadArray64(const unsigned long long* data) : data_(data) {}

    unsigned long long operator[](unsigned int i) const { return data_[i]; }
    float Value(unsigned int i, unsigned int) const { return Scale(data_[i]); }
    static float Scale(unsigned long long v) { return float(double(v) * 5.421010862427522e-20); }

private:
    const unsigned long long* data_;
};

// IEEE single precision, host order; operator[] is the number as stored.
class LoadArrayFloat
{
public:
    explicit LoadArrayFloat(const float* data) : data_(data) {}

    float operator[](unsigned int i) const { return data_[i]; }
    float Value(unsigned int i, unsigned int) const { return LoadArrayDetail::Limit(data_[i]); }

private:
    const float* data_;
};

// IEEE double precision, host order; operator[] is the number rounded to single precision.
class LoadArrayDbl
{
public:
    explicit LoadArrayDbl(const double* data) : data_(data) {}

    float operator[](unsigned int i) const { return float(data_[i]); }
    float Value(unsigned int i, unsigned int) const { return LoadArrayDetail::Limit(float(data_[i])); }

private:
    const double* data_;
};

// IEEE half precision (sign bit 15, 5-bit exponent biased by 15, 10-bit mantissa) as host-order
// words; zeros, subnormals, infinities and NaN as that format defines them.
class LoadArrayFloat16
{
public:
    explicit LoadArrayFloat16(const unsigned short* data) : data_(data) {}

    float operator[](unsigned int i) const { return Plain(data_[i]); }
    float Value(unsigned int i, unsigned int) const { return LoadArrayDetail::Limit(Plain(data_[i])); }

    static float Plain(unsigned short h)
    {
        const std::uint32_t sign = std::uint32_t(h & 0x8000u) << 16;
        const std::uint32_t e = (h >> 10) & 0x1Fu, m = h & 0x3FFu;
        if (e == 0) {
            const float v = float(m) * 5.9604644775390625e-8f; // 2^-24
            return sign ? -v : v;
        }
        if (e == 31)
            return LoadArrayDetail::FloatOfBits(sign | 0x7F800000u | (m << 13));
        return LoadArrayDetail::FloatOfBits(sign | ((e + 112u) << 23) | (m << 13));
    }

private:
    const unsigned short* data_;
};

// 24-bit floats as DNG defines them (sign bit 23, 7-bit exponent biased by 63 in bits 16 to
// 22, 16-bit mantissa), with zeros, subnormals, infinities and NaN like the IEEE formats.
class LoadArrayFloat24
{
public:
    explicit LoadArrayFloat24(const uint24* data) : data_(data) {}

    float operator[](unsigned int i) const { return Plain(data_[i].Value()); }
    float Value(unsigned int i, unsigned int) const { return LoadArrayDetail::Limit(Plain(data_[i].Value())); }

    static float Plain(std::uint32_t f)
    {
        const std::uint32_t sign = (f & 0x800000u) << 8;
        const std::uint32_t e = (f >> 16) & 0x7Fu, m = f & 0xFFFFu;
        if (e == 0) {
            const float v = float(m) * 3.3087224502121107e-24f; // 2^-78
            return sign ? -v : v;
        }
        if (e == 127)
            return LoadArrayDetail::FloatOfBits(sign | 0x7F800000u | (m << 7));
        return LoadArrayDetail::FloatOfBits(sign | ((e + 64u) << 23) | (m << 7));
    }

private:
    const uint24* data_;
};

} // namespace Nurvo::Document::FileFormat
