#pragma once

#include "base/Geometry.h"
#include "datastorage/pixel/ConvertMemory.h"

#include <cstddef>
#include <type_traits>

// The per-element rules of the basic tile operators (invert, multiply, multiply by a master
// factor, multiply by the complement, minimum) and row loops that apply them over a piece of a
// tile. The SSE2 kernels of the same families give these values bit for bit, so an operator may
// run either road for any piece and a pixel never depends on where it lies in a tile.
//
// Samples are unsigned char (0..255), unsigned short (0..65535) or float (nominally 0..1); they
// move between types only through the conversions of ConvertMemory.h, whose float-to-integer
// rule saturates (NaN gives 0).
namespace Nurvo::DataStorage::Simd {

using KernelSize = ::Nurvo::Detail::SizeT<int>;

// Rows of every operand of a tile piece begin 64 elements apart, whatever the sample type.
constexpr int kTileRowStride = 64;

// The type in which two value operands are combined: 8-bit when both are 8-bit, float when
// either is float, 16-bit otherwise. The destination type never takes part.
template <class A, class B>
using DomainOf = std::conditional_t<
    std::is_same_v<A, float> || std::is_same_v<B, float>, float,
    std::conditional_t<std::is_same_v<A, unsigned short> || std::is_same_v<B, unsigned short>, unsigned short,
                       unsigned char>>;

// Rounded products of fractions: the nearest integer to a*b/255 and a*b/65535 (never a tie).
inline unsigned char mul_div_255(unsigned a, unsigned b) { return static_cast<unsigned char>((a * b + 127u) / 255u); }
inline unsigned short mul_div_65535(unsigned a, unsigned b)
{
    // At most 65535 * 65535 + 32767: fits in 32 bits.
    return static_cast<unsigned short>((a * b + 32767u) / 65535u);
}

// max - v in the sample's own type. 1 - v is never -0 under round to nearest, so the float
// complement needs no +0.
inline unsigned char complementOf(unsigned char v) { return static_cast<unsigned char>(255u - v); }
inline unsigned short complementOf(unsigned short v) { return static_cast<unsigned short>(65535u - v); }
inline float complementOf(float v) { return 1.0f - v; }

// Product of two fractions held in the domain's type. The float product gets +0 so a -0
// product is stored as +0 on both roads.
inline unsigned char productOf(unsigned char a, unsigned char b) { return mul_div_255(a, b); }
inline unsigned short productOf(unsigned short a, unsigned short b) { return mul_div_65535(a, b); }
inline float productOf(float a, float b) { return a * b + 0.0f; }

// d = max - a: the complement is taken in a's own type, then converted.
template <class R, class A>
inline R inv_rule(A a)
{
    return convertSample<R>(complementOf(a));
}

// d = a * b, computed in the operands' domain.
template <class R, class A, class B>
inline R mul_rule(A a, B b)
{
    using W = DomainOf<A, B>;
    return convertSample<R>(productOf(convertSample<W>(a), convertSample<W>(b)));
}

// d = a * k in single precision, k used as given (no clamp).
template <class R, class A>
inline R mul_ma_rule(float k, A a)
{
    return convertSample<R>(convertSample<float>(a) * k + 0.0f);
}

// d = a * (max - b). The complement of b is formed in b's own type before b enters the domain:
// for an integer b that is exact, where 1 - b/255 in float would lose a bit.
template <class R, class A, class B>
inline R inv_mul_rule(A a, B b)
{
    return mul_rule<R, A, B>(a, complementOf(b));
}

// d = the smaller of a and b in the domain: b where b < a, otherwise a (ties, NaN in either,
// and +0 against -0 all give a).
template <class R, class A, class B>
inline R min_rule(A a, B b)
{
    using W = DomainOf<A, B>;
    const W wa = convertSample<W>(a);
    const W wb = convertSample<W>(b);
    return convertSample<R>(wb < wa ? wb : wa);
}

// Applies an element rule over `size.height` rows of `size.width` elements, rows 64 elements
// apart in every operand.
template <class Rule, class R, class... S>
inline void applyRows(const KernelSize& size, Rule rule, R* d, const S*... s)
{
    for (int y = 0; y < size.height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * kTileRowStride;
        for (int x = 0; x < size.width; ++x)
            d[row + x] = rule(s[row + x]...);
    }
}

// The operators' scalar loops: the same operands as the kernels' Eval.
template <class R, class A>
inline void inv_scalar(const KernelSize& size, R* d, const A* a)
{
    applyRows(size, [](A va) { return inv_rule<R>(va); }, d, a);
}

template <class R, class A, class B>
inline void mul_scalar(const KernelSize& size, R* d, const A* a, const B* b)
{
    applyRows(size, [](A va, B vb) { return mul_rule<R>(va, vb); }, d, a, b);
}

template <class R, class A>
inline void mul_ma_scalar(const KernelSize& size, float k, R* d, const A* a)
{
    applyRows(size, [k](A va) { return mul_ma_rule<R>(k, va); }, d, a);
}

template <class R, class A, class B>
inline void inv_mul_scalar(const KernelSize& size, R* d, const A* a, const B* b)
{
    applyRows(size, [](A va, B vb) { return inv_mul_rule<R>(va, vb); }, d, a, b);
}

template <class R, class A, class B>
inline void min_scalar(const KernelSize& size, R* d, const A* a, const B* b)
{
    applyRows(size, [](A va, B vb) { return min_rule<R>(va, vb); }, d, a, b);
}

} // namespace Nurvo::DataStorage::Simd
