#pragma once

// The per-sample rules and the pixel moves shared by the fixed-format processors and the
// adapters of the general one: both include this header, so the two roads cannot drift apart.
// Private to the conversion objects' factory files.

#include "cmm/transform/SamplePacking.h"
#include "cmm/transform/cColorFormat.h"

#include <cstdint>

namespace Nurvo::DataStorage::Detail {

// Layout codes beyond the order bits (0x400 reversed, 0x800 extra first): one stored colour
// sample fills working words 0 to 2 (Gray input), and the Lab scaling of the three colour words.
constexpr std::uint32_t LayoutGray = 0x100000;
constexpr std::uint32_t LayoutLab = 0x200000;
constexpr std::uint32_t LayoutOrderMask = 0xC00;

// Sample to 16-bit working word. Plain: 8-bit x 257, 16-bit as is, float x 65535. Lab colour
// words put 1.0 at 0xFF00: 8-bit x 256, 16-bit x 256 / 257 rounded, float x 65280.
inline std::uint16_t floatToWord(float x)
{
    // Half away from zero in single precision, truncated, clamped; NaN and negatives give 0.
    if (!(x >= 0.0f))
        return 0;
    const float rounded = x + 0.5f;
    if (rounded >= 65535.0f)
        return 0xFFFF;
    return std::uint16_t(rounded);
}

inline std::uint16_t unpackPlain(std::uint8_t v)
{
    return std::uint16_t(v * 257u);
}
inline std::uint16_t unpackPlain(std::uint16_t v)
{
    return v;
}
inline std::uint16_t unpackPlain(float v)
{
    const float x = v * 65535.0f;
    return floatToWord(x);
}
inline std::uint16_t unpackLab(std::uint8_t v)
{
    return std::uint16_t(v * 256u);
}
inline std::uint16_t unpackLab(std::uint16_t v)
{
    return std::uint16_t((std::uint32_t(v) * 256u + 128u) / 257u);
}
inline std::uint16_t unpackLab(float v)
{
    const float x = v * 65280.0f;
    return floatToWord(x);
}

// Working word to sample.
template <class T>
T packPlain(std::uint16_t w);
template <class T>
T packLab(std::uint16_t w);

template <>
inline std::uint8_t packPlain<std::uint8_t>(std::uint16_t w)
{
    return CMM::PackWordU8(w);
}
template <>
inline std::uint16_t packPlain<std::uint16_t>(std::uint16_t w)
{
    return w;
}
template <>
inline float packPlain<float>(std::uint16_t w)
{
    constexpr float k = 1.0f / 65535.0f;
    const float v = float(w) * k;
    return v;
}
template <>
inline std::uint8_t packLab<std::uint8_t>(std::uint16_t w)
{
    return CMM::PackLabWordU8(w);
}
template <>
inline std::uint16_t packLab<std::uint16_t>(std::uint16_t w)
{
    return CMM::PackLabWordU16(w);
}
template <>
inline float packLab<float>(std::uint16_t w)
{
    constexpr float k = 1.0f / 65280.0f;
    if (w > 0xFF00)
        return 1.0f;
    const float v = float(w) * k;
    return v;
}

// Memory index of standard-order sample i of an n-sample pixel.
template <std::uint32_t Order>
inline int storedIndex(int i, int n)
{
    return CMM::cColorFormat::StoredIndex(Order, i, n);
}

// One pixel of n samples of T in layout `Layout` into the working vector: colour words from
// index 0 (a Gray value in words 0, 1 and 2), extra words from max(colour count, 3). Returns the
// position after the pixel. With a constant n the loops unroll into straight-line code.
template <class T, std::uint32_t Layout>
inline const T* unpackPixel(const T* s, std::uint16_t* w, int n)
{
    constexpr std::uint32_t order = Layout & LayoutOrderMask;
    if constexpr ((Layout & LayoutGray) != 0) {
        w[0] = w[1] = w[2] = unpackPlain(s[storedIndex<order>(0, n)]);
        for (int k = 1; k < n; ++k)
            w[2 + k] = unpackPlain(s[storedIndex<order>(k, n)]);
    } else if constexpr ((Layout & LayoutLab) != 0) {
        for (int i = 0; i < n; ++i)
            w[i] = i < 3 ? unpackLab(s[storedIndex<order>(i, n)]) : unpackPlain(s[storedIndex<order>(i, n)]);
    } else {
        for (int i = 0; i < n; ++i)
            w[i] = unpackPlain(s[storedIndex<order>(i, n)]);
    }
    return s + n;
}

// The working vector's first n words (colour words, then extras) into one pixel of n samples.
template <class T, std::uint32_t Layout>
inline T* packPixel(const std::uint16_t* w, T* d, int n)
{
    constexpr std::uint32_t order = Layout & LayoutOrderMask;
    for (int i = 0; i < n; ++i) {
        if constexpr ((Layout & LayoutLab) != 0)
            d[storedIndex<order>(i, n)] = i < 3 ? packLab<T>(w[i]) : packPlain<T>(w[i]);
        else
            d[storedIndex<order>(i, n)] = packPlain<T>(w[i]);
    }
    return d + n;
}

} // namespace Nurvo::DataStorage::Detail
