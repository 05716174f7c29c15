#pragma once

#include "datastorage/simd/Sse2Constants.h"

#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

// SSE2 building blocks of the kernels: sixteen samples of one type held in registers, their
// loads and stores, the conversions between the three sample types, and the per-domain
// arithmetic. Every function equals the scalar rule of KernelRules.h / ConvertMemory.h lane by
// lane, for every input. SSE2 only: no later instruction may appear here.
namespace Nurvo::DataStorage::Simd::Sse2 {

using U8 = unsigned char;
using U16 = unsigned short;

// ---- Memory access ----------------------------------------------------------------------------

// The aligned loop of the tile kernels: aligned loads and plain stores. Not streaming stores: a
// kernel often writes in place (the result is an operand), and a streaming store evicts the
// line whose next sixteen bytes the following step reads, so every step waited for memory and
// the kernels ran slower than the scalar loops.
struct AlignedAccess
{
    static __m128i load(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }
    static __m128 loadFloats(const void* p) { return _mm_load_ps(static_cast<const float*>(p)); }
    static void store(void* p, __m128i v) { _mm_store_si128(static_cast<__m128i*>(p), v); }
    static void storeFloats(void* p, __m128 v) { _mm_store_ps(static_cast<float*>(p), v); }
};

// Aligned loads and streaming stores that bypass the cache, for long conversions into a buffer
// of its own that nobody reads soon. Whoever uses it issues _mm_sfence before returning, so the
// data are visible to the next reader.
struct StreamingAccess : AlignedAccess
{
    static void store(void* p, __m128i v) { _mm_stream_si128(static_cast<__m128i*>(p), v); }
    static void storeFloats(void* p, __m128 v) { _mm_stream_ps(static_cast<float*>(p), v); }
};

// Any alignment, down to single bytes (the sample conversion hands in any address).
struct UnalignedAccess
{
    static __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static __m128 loadFloats(const void* p) { return _mm_loadu_ps(static_cast<const float*>(p)); }
    static void store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
    static void storeFloats(void* p, __m128 v) { _mm_storeu_ps(static_cast<float*>(p), v); }
};

template <class... P>
inline bool allAligned16(const P*... p)
{
    return ((reinterpret_cast<std::uintptr_t>(p) | ...) & 15u) == 0;
}

// ---- Sixteen samples ---------------------------------------------------------------------------

// Every operation on the vectors of a group is written out or unrolled by force: GCC at -O2
// leaves a four-step loop in place, and the group then lives on the stack instead of in
// registers, which made the float kernels slower than the scalar loops.

// Element 8q + j of a 16-bit group is word j of v[q]; element 4q + j of a float group is lane j
// of v[q]; element i of an 8-bit group is byte i of v.
template <class T>
struct Group;

template <>
struct Group<U8>
{
    __m128i v;
};

template <>
struct Group<U16>
{
    __m128i v[2];
};

template <>
struct Group<float>
{
    __m128 v[4];
};

template <class Io, class T>
inline Group<T> load(const T* p)
{
    const auto* bytes = reinterpret_cast<const char*>(p);
    if constexpr (std::is_same_v<T, U8>) {
        return {Io::load(bytes)};
    } else if constexpr (std::is_same_v<T, U16>) {
        return {{Io::load(bytes), Io::load(bytes + 16)}};
    } else {
        static_assert(std::is_same_v<T, float>);
        return {{Io::loadFloats(bytes), Io::loadFloats(bytes + 16), Io::loadFloats(bytes + 32), Io::loadFloats(bytes + 48)}};
    }
}

template <class Io, class T>
inline void store(T* p, const Group<T>& g)
{
    auto* bytes = reinterpret_cast<char*>(p);
    if constexpr (std::is_same_v<T, U8>) {
        Io::store(bytes, g.v);
    } else if constexpr (std::is_same_v<T, U16>) {
        Io::store(bytes, g.v[0]);
        Io::store(bytes + 16, g.v[1]);
    } else {
        static_assert(std::is_same_v<T, float>);
        Io::storeFloats(bytes, g.v[0]);
        Io::storeFloats(bytes + 16, g.v[1]);
        Io::storeFloats(bytes + 32, g.v[2]);
        Io::storeFloats(bytes + 48, g.v[3]);
    }
}

// ---- Conversions -------------------------------------------------------------------------------

// u8_to_u16: v * 257.
inline Group<U16> widen(const Group<U8>& g)
{
    const __m128i zero = Constants.zero_int.i();
    const __m128i m257 = Constants.word_257.i();
    return {{_mm_mullo_epi16(_mm_unpacklo_epi8(g.v, zero), m257), _mm_mullo_epi16(_mm_unpackhi_epi8(g.v, zero), m257)}};
}

// u16_to_u8 of eight words: (w + 127) / 257 as the high half of (w + 127) * 0xFF01, >> 8. The
// saturating add only touches w >= 65409, which gives 255 either way.
inline __m128i narrowWords(__m128i w)
{
    const __m128i rounded = _mm_adds_epu16(w, Constants.word_127.i());
    return _mm_srli_epi16(_mm_mulhi_epu16(rounded, Constants.word_div257.i()), 8);
}

inline Group<U8> narrow(const Group<U16>& g) { return {_mm_packus_epi16(narrowWords(g.v[0]), narrowWords(g.v[1]))}; }

// Integers in 32-bit lanes to float (exact), times the reciprocal.
inline __m128 scaledFloats(__m128i dwords, __m128 reciprocal) { return _mm_mul_ps(_mm_cvtepi32_ps(dwords), reciprocal); }

// u8_to_float: v * S8.
inline Group<float> toFloat(const Group<U8>& g)
{
    const __m128i zero = Constants.zero_int.i();
    const __m128 c8 = Constants.float_recip_255.f();
    const __m128i lo = _mm_unpacklo_epi8(g.v, zero);
    const __m128i hi = _mm_unpackhi_epi8(g.v, zero);
    return {{scaledFloats(_mm_unpacklo_epi16(lo, zero), c8), scaledFloats(_mm_unpackhi_epi16(lo, zero), c8),
             scaledFloats(_mm_unpacklo_epi16(hi, zero), c8), scaledFloats(_mm_unpackhi_epi16(hi, zero), c8)}};
}

// u16_to_float: v * S16.
inline Group<float> toFloat(const Group<U16>& g)
{
    const __m128i zero = Constants.zero_int.i();
    const __m128 c16 = Constants.float_recip_65535.f();
    return {{scaledFloats(_mm_unpacklo_epi16(g.v[0], zero), c16), scaledFloats(_mm_unpackhi_epi16(g.v[0], zero), c16),
             scaledFloats(_mm_unpacklo_epi16(g.v[1], zero), c16), scaledFloats(_mm_unpackhi_epi16(g.v[1], zero), c16)}};
}

// f * max rounded to nearest (ties to even) and saturated to 0..max: the clamp is done on the
// product before the conversion, which gives the same integer. MAXPS returns its second operand
// when either is NaN, so NaN becomes 0; -0 and negatives give 0, +inf gives max.
inline __m128i roundSaturated(__m128 f, __m128 max)
{
    const __m128 product = _mm_mul_ps(f, max);
    const __m128 clamped = _mm_min_ps(_mm_max_ps(product, Constants.float_zero.f()), max);
    return _mm_cvtps_epi32(clamped);
}

// float_to_u8: every lane is 0..255, so the two saturating packs keep the values.
inline Group<U8> toU8(const Group<float>& g)
{
    const __m128 max = Constants.float_255.f();
    const __m128i w0 = _mm_packs_epi32(roundSaturated(g.v[0], max), roundSaturated(g.v[1], max));
    const __m128i w1 = _mm_packs_epi32(roundSaturated(g.v[2], max), roundSaturated(g.v[3], max));
    return {_mm_packus_epi16(w0, w1)};
}

// Eight 32-bit lanes holding 0..65535 into eight 16-bit lanes. SSE2 has no unsigned 32-to-16
// pack: the low halves are sign-extended first, so the signed pack keeps their bits.
inline __m128i packLowHalves(__m128i lo, __m128i hi)
{
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16), _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
}

// float_to_u16.
inline Group<U16> toU16(const Group<float>& g)
{
    const __m128 max = Constants.float_65535.f();
    return {{packLowHalves(roundSaturated(g.v[0], max), roundSaturated(g.v[1], max)),
             packLowHalves(roundSaturated(g.v[2], max), roundSaturated(g.v[3], max))}};
}

// The conversion of ConvertMemory.h's convertSample<To, From>, sixteen lanes at a time.
template <class To, class From>
inline Group<To> convert(const Group<From>& g)
{
    if constexpr (std::is_same_v<To, From>)
        return g;
    else if constexpr (std::is_same_v<To, float>)
        return toFloat(g);
    else if constexpr (std::is_same_v<To, U16> && std::is_same_v<From, U8>)
        return widen(g);
    else if constexpr (std::is_same_v<To, U16>)
        return toU16(g);
    else if constexpr (std::is_same_v<From, U16>)
        return narrow(g);
    else
        return toU8(g);
}

// ---- Arithmetic --------------------------------------------------------------------------------

// max - v in the group's own type.
inline Group<U8> complement(const Group<U8>& g) { return {_mm_sub_epi8(Constants.byte_255.i(), g.v)}; }
inline Group<U16> complement(const Group<U16>& g)
{
    const __m128i max = Constants.word_65535.i();
    return {{_mm_sub_epi16(max, g.v[0]), _mm_sub_epi16(max, g.v[1])}};
}
inline Group<float> complement(const Group<float>& g)
{
    const __m128 one = Constants.float_one.f();
    return {{_mm_sub_ps(one, g.v[0]), _mm_sub_ps(one, g.v[1]), _mm_sub_ps(one, g.v[2]), _mm_sub_ps(one, g.v[3])}};
}

// mul_div_255 of words holding 0..255 each: (p + 127) / 255 as the high half of
// (p + 127) * 0x8081, >> 7 (exact for every p up to 255 * 255 + 127).
inline __m128i mulDiv255Words(__m128i a, __m128i b)
{
    const __m128i p = _mm_adds_epu16(_mm_mullo_epi16(a, b), Constants.word_127.i());
    return _mm_srli_epi16(_mm_mulhi_epu16(p, Constants.word_div255.i()), 7);
}

// The 8-bit product without unpacking: even bytes are masked into words, odd bytes shifted
// down; the odd results (at most 255) go back up by one byte and merge with the even ones.
inline Group<U8> product(const Group<U8>& a, const Group<U8>& b)
{
    const __m128i low = Constants.word_mask_low_byte.i();
    const __m128i even = mulDiv255Words(_mm_and_si128(a.v, low), _mm_and_si128(b.v, low));
    const __m128i odd = mulDiv255Words(_mm_srli_epi16(a.v, 8), _mm_srli_epi16(b.v, 8));
    return {_mm_or_si128(even, _mm_slli_epi16(odd, 8))};
}

// (P + 32767) / 65535 of four exact 32-bit products P. With t = P + 32767 = q * 65536 + r,
// t / 65535 = q + (q + r) / 65535, and q + r stays below 2 * 65535 over the whole range.
inline __m128i divide65535(__m128i products)
{
    const __m128i t = _mm_add_epi32(products, Constants.dword_32767.i());
    const __m128i q = _mm_srli_epi32(t, 16);
    const __m128i r = _mm_and_si128(t, Constants.dword_mask_low_half.i());
    const __m128i carry = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(q, r), _mm_set1_epi32(1)), 16);
    return _mm_add_epi32(q, carry);
}

// mul_div_65535 of eight pairs of words.
inline __m128i mulDiv65535Words(__m128i a, __m128i b)
{
    const __m128i low = _mm_mullo_epi16(a, b);
    const __m128i high = _mm_mulhi_epu16(a, b);
    const __m128i p0 = _mm_unpacklo_epi16(low, high); // full products of elements 0..3
    const __m128i p1 = _mm_unpackhi_epi16(low, high); // elements 4..7
    return packLowHalves(divide65535(p0), divide65535(p1));
}

inline Group<U16> product(const Group<U16>& a, const Group<U16>& b)
{
    return {{mulDiv65535Words(a.v[0], b.v[0]), mulDiv65535Words(a.v[1], b.v[1])}};
}

// op on the vectors of two float groups, lane by lane.
template <class Op>
inline Group<float> lanewise(const Group<float>& a, const Group<float>& b, Op op)
{
    Group<float> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        r.v[q] = op(a.v[q], b.v[q]);
    return r;
}

// a * b + 0: a -0 product is stored as +0, as the scalar rule does.
inline Group<float> product(const Group<float>& a, const Group<float>& b)
{
    const __m128 zero = Constants.float_zero.f();
    return lanewise(a, b, [zero](__m128 x, __m128 y) { return _mm_add_ps(_mm_mul_ps(x, y), zero); });
}

// a * k + 0 with k in every lane.
inline Group<float> scaled(const Group<float>& a, __m128 k)
{
    const __m128 zero = Constants.float_zero.f();
    Group<float> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        r.v[q] = _mm_add_ps(_mm_mul_ps(a.v[q], k), zero);
    return r;
}

// b where b < a, else a. SSE2 compares bytes and words as signed only: flipping the top bit of
// both operands turns the unsigned order into the signed one.
inline __m128i selectLess(__m128i a, __m128i b, __m128i lessMask) { return _mm_or_si128(_mm_and_si128(lessMask, b), _mm_andnot_si128(lessMask, a)); }

inline Group<U8> minimum(const Group<U8>& a, const Group<U8>& b)
{
    const __m128i flip = Constants.byte_128.i();
    const __m128i bLess = _mm_cmpgt_epi8(_mm_xor_si128(a.v, flip), _mm_xor_si128(b.v, flip));
    return {selectLess(a.v, b.v, bLess)};
}

inline Group<U16> minimum(const Group<U16>& a, const Group<U16>& b)
{
    const __m128i flip = Constants.word_32768.i();
    Group<U16> r;
    #pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        const __m128i bLess = _mm_cmpgt_epi16(_mm_xor_si128(a.v[q], flip), _mm_xor_si128(b.v[q], flip));
        r.v[q] = selectLess(a.v[q], b.v[q], bLess);
    }
    return r;
}

// MINPS(b, a) is b < a ? b : a, the scalar rule itself: the compare is false for NaN in either
// lane and for -0 against +0, and both keep a.
inline Group<float> minimum(const Group<float>& a, const Group<float>& b)
{
    return {{_mm_min_ps(b.v[0], a.v[0]), _mm_min_ps(b.v[1], a.v[1]), _mm_min_ps(b.v[2], a.v[2]), _mm_min_ps(b.v[3], a.v[3])}};
}

} // namespace Nurvo::DataStorage::Simd::Sse2
