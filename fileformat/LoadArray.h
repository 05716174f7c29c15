#pragma once

#include "fileformat/StorageTypes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Float samples are written within [0, 1]; not-a-number becomes 0.
struct SaveArrayFloat
{
    using Sample = float;
    static void Convert(Sample* samples, std::size_t count, unsigned int)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const float v = samples[i];
            samples[i] = std::isnan(v) ? 0.f : v < 0.f ? 0.f : v > 1.f ? 1.f : v;
        }
    }
};


// 24-bit floats (sign bit 23, 7-bit exponent in bits 16 to 22, 16-bit mantissa) as values
// from 0 to 1.
class LoadArrayFloat24
{
public:
    explicit LoadArrayFloat24(const uint24* data) : data_(data) {}

    float Value(unsigned int i, unsigned int) const
    {
        const std::uint32_t f = data_[i].Value();
        const std::uint32_t bits = ((f & 0x800000u) << 8) | ((((f >> 16) & 0x7Fu) + 64u) << 23) | ((f & 0xFFFFu) << 7);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // The stored zero has the 32-bit form 2^-63; taking that off makes it exactly 0. The
        // clamp comes after, so that a negative value gives 0 and not -2^-63.
        v = (v - 1.0842022e-19f) + 0.0f;
        if (!(v >= 0.0f)) // below 0, and NaN
            return 0.0f;
        return v > 1.0f ? 1.0f : v;
    }

private:
    const uint24* data_;
};

} // namespace Nurvo::Document::FileFormat
