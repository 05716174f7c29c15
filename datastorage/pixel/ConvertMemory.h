#pragma once

#include "datastorage/pixel/Channel.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// The single place where sample types meet: every conversion of samples between two
// ChannelTypes goes through these functions. Pure functions over caller-owned memory: nothing is
// allocated, no state is kept, any thread may call them. Source and destination must not overlap.
namespace Nurvo::DataStorage {

// Converts `count` adjacent samples. False (after a critical log line) when the pair of types
// is refused: type 0 on either side, a raw type with any other type (another raw size too), a
// numeric type (-1 to -4) with a non-numeric one. A count of zero or less converts nothing.
bool convertMemory(void* dst, const void* src, ChannelType dstType, ChannelType srcType, int count);

// Converts `height` rows of `width` samples. Steps are byte distances between neighbouring
// samples of a row (the pixel size when one channel of interleaved pixels is addressed), strides
// byte distances between rows; strides may be negative. Refuses the same pairs as convertMemory.
bool convertMemory2D(void* dst, const void* src, ChannelType dstType, ChannelType srcType, int width,
                     int height, int dstStep, int srcStep, int dstStride, int srcStride);

// Moves the samples of `height` rows of `width` interleaved pixels, each of `count` samples of
// `elementSize` bytes, into `count` blocks: dst[k] takes sample k of every pixel. Bytes are
// copied, never converted; strides are byte distances between rows. Every pixel is read once,
// where one convertMemory2D call per sample reads it `count` times. Only pixels of 3 or 4 samples
// of 1, 2 or 4 bytes have this road: false, with nothing written, for any other layout.
bool splitMemory2D(void* const* dst, const void* src, int count, int elementSize, int width, int height, int dstStride,
                   int srcStride);

// Per-sample rules of the conversion, for scalar pixel loops that must give the same values.
// Integer to float multiplies by the reciprocal rounded to the destination's precision (255 and
// 65535 give exactly 1). Float to integer rounds the product with 255 or 65535, computed in the
// source's precision, to nearest with ties to even and saturates: NaN, negatives and -inf give
// 0; values above 1 and +inf give the maximum.
namespace Detail {

template <class To, class From>
inline To bitCast(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// The clamp works on the bit pattern, whose unsigned order is that of the non-negative floats up
// to +inf; patterns above +inf (NaN) or with the sign bit (negatives, -0, -NaN) are cleared to
// +0. No branch and no float compare, so GCC vectorises the loops that use it; adding and
// subtracting 2^23 (2^52) rounds a value in 0..65535 to an integer with the current (nearest,
// ties to even) rounding.
template <unsigned Max>
inline unsigned saturateRound(float product)
{
    constexpr std::uint32_t kInf = 0x7F800000u;
    const std::uint32_t maxBits = bitCast<std::uint32_t>(static_cast<float>(Max));
    std::uint32_t u = bitCast<std::uint32_t>(product);
    u &= 0u - static_cast<std::uint32_t>(u <= kInf);
    u = u < maxBits ? u : maxBits;
    const float clamped = bitCast<float>(u);
    return static_cast<unsigned>(static_cast<int>((clamped + 0x1p23f) - 0x1p23f));
}

template <unsigned Max>
inline unsigned saturateRound(double product)
{
    constexpr std::uint64_t kInf = 0x7FF0000000000000u;
    const std::uint64_t maxBits = bitCast<std::uint64_t>(static_cast<double>(Max));
    std::uint64_t u = bitCast<std::uint64_t>(product);
    u &= 0u - static_cast<std::uint64_t>(u <= kInf);
    u = u < maxBits ? u : maxBits;
    const double clamped = bitCast<double>(u);
    return static_cast<unsigned>(static_cast<int>((clamped + 0x1p52) - 0x1p52));
}

} // namespace Detail

inline unsigned short u8_to_u16(unsigned char s) { return static_cast<unsigned short>(s * 257u); }
// (s + 127) / 257, truncating: 129 gives 0 although 129/257 is above one half.
inline unsigned char u16_to_u8(unsigned short s) { return static_cast<unsigned char>((s + 127u) / 257u); }
inline float u8_to_float(unsigned char s) { return s * (1.0f / 255.0f); }
inline float u16_to_float(unsigned short s) { return s * (1.0f / 65535.0f); }
inline double u8_to_double(unsigned char s) { return s * (1.0 / 255.0); }
inline double u16_to_double(unsigned short s) { return s * (1.0 / 65535.0); }
inline unsigned char float_to_u8(float s) { return static_cast<unsigned char>(Detail::saturateRound<255>(s * 255.0f)); }
inline unsigned short float_to_u16(float s) { return static_cast<unsigned short>(Detail::saturateRound<65535>(s * 65535.0f)); }
inline unsigned char double_to_u8(double s) { return static_cast<unsigned char>(Detail::saturateRound<255>(s * 255.0)); }
inline unsigned short double_to_u16(double s) { return static_cast<unsigned short>(Detail::saturateRound<65535>(s * 65535.0)); }
// Adding +0 turns a negative zero into a positive one; every other value, NaN included, passes.
inline double float_to_double(float s) { return static_cast<double>(s) + 0.0; }
inline float double_to_float(double s) { return static_cast<float>(s) + 0.0f; }

// The rule for a pair of sample types: unsigned char, unsigned short, float or double.
// Equal types give the value back.
template <class D, class S>
inline D convertSample(S s)
{
    using U8 = unsigned char;
    using U16 = unsigned short;
    if constexpr (std::is_same_v<D, S>) {
        return s;
    } else if constexpr (std::is_same_v<S, U8>) {
        if constexpr (std::is_same_v<D, U16>) return u8_to_u16(s);
        else if constexpr (std::is_same_v<D, float>) return u8_to_float(s);
        else { static_assert(std::is_same_v<D, double>); return u8_to_double(s); }
    } else if constexpr (std::is_same_v<S, U16>) {
        if constexpr (std::is_same_v<D, U8>) return u16_to_u8(s);
        else if constexpr (std::is_same_v<D, float>) return u16_to_float(s);
        else { static_assert(std::is_same_v<D, double>); return u16_to_double(s); }
    } else if constexpr (std::is_same_v<S, float>) {
        if constexpr (std::is_same_v<D, U8>) return float_to_u8(s);
        else if constexpr (std::is_same_v<D, U16>) return float_to_u16(s);
        else { static_assert(std::is_same_v<D, double>); return float_to_double(s); }
    } else {
        static_assert(std::is_same_v<S, double>);
        if constexpr (std::is_same_v<D, U8>) return double_to_u8(s);
        else if constexpr (std::is_same_v<D, U16>) return double_to_u16(s);
        else { static_assert(std::is_same_v<D, float>); return double_to_float(s); }
    }
}

} // namespace Nurvo::DataStorage
