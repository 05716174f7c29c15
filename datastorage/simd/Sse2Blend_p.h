#pragma once

#include "datastorage/simd/BlendMasterRules.h"
#include "datastorage/simd/KernelRules.h"
#include "datastorage/simd/Sse2Samples_p.h"

#include <emmintrin.h>

// SSE2 arithmetic of the Normal blend, interpolation and alpha union kernels, on the sixteen-
// sample groups of Sse2Samples_p.h. Each function equals its rule in BlendRules.h lane by lane,
// for every input. SSE2 only: no later instruction may appear here.
namespace Nurvo::DataStorage::Simd::Sse2 {

// The loops over the vectors of a group are unrolled by force (see Sse2Samples_p.h).

// ---- Float lanes --------------------------------------------------------------------------------

// +0 last: a negative zero becomes +0, every other value (NaN included) passes.
inline Group<float> plusZero(const Group<float>& g)
{
    const __m128 zero = Constants.float_zero.f();
    Group<float> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        r.v[q] = _mm_add_ps(g.v[q], zero);
    return r;
}

// ---- Masks of sixteen elements ------------------------------------------------------------------

// A comparison result held as four float lanes of all ones or zero, rearranged into the layout of
// a group of type T. The signed packs keep -1 and 0, so element order is kept.
template <class T>
inline Group<T> maskAs(const Group<float>& mask)
{
    if constexpr (std::is_same_v<T, float>) {
        return mask;
    } else {
        const __m128i w0 = _mm_packs_epi32(_mm_castps_si128(mask.v[0]), _mm_castps_si128(mask.v[1]));
        const __m128i w1 = _mm_packs_epi32(_mm_castps_si128(mask.v[2]), _mm_castps_si128(mask.v[3]));
        if constexpr (std::is_same_v<T, U16>)
            return {{w0, w1}};
        else
            return {_mm_packs_epi16(w0, w1)};
    }
}

// One bit per element, element 0 in bit 0.
inline int maskBits(const Group<float>& mask) { return _mm_movemask_epi8(maskAs<U8>(mask).v); }

inline __m128i selectBits(__m128i mask, __m128i yes, __m128i no) { return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no)); }
inline __m128 selectBits(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

// yes where the mask is set, no elsewhere.
template <class T>
inline Group<T> select(const Group<T>& mask, const Group<T>& yes, const Group<T>& no)
{
    if constexpr (std::is_same_v<T, U8>) {
        return {selectBits(mask.v, yes.v, no.v)};
    } else {
        Group<T> r;
        #pragma GCC unroll 4
        for (int q = 0; q < int(sizeof(r.v) / sizeof(r.v[0])); ++q)
            r.v[q] = selectBits(mask.v[q], yes.v[q], no.v[q]);
        return r;
    }
}

// ---- Normal blend -------------------------------------------------------------------------------

// ar = (ab + as) - ab * as.
inline Group<float> compositeAlpha(const Group<float>& ab, const Group<float>& as)
{
    return lanewise(ab, as, [](__m128 b, __m128 s) { return _mm_sub_ps(_mm_add_ps(b, s), _mm_mul_ps(b, s)); });
}

// Lanes where ar compares equal to zero (either sign; NaN does not).
inline Group<float> equalsZero(const Group<float>& g)
{
    const __m128 zero = Constants.float_zero.f();
    Group<float> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        r.v[q] = _mm_cmpeq_ps(g.v[q], zero);
    return r;
}

// normalOver's value: n = (1 - as) * (ab * cb) + cs * as; n / ar where n < ar, else exactly 1;
// then +0. A group of four with no n below ar skips the division (its value is 1 either way).
inline Group<float> normalOverValue(const Group<float>& cb, const Group<float>& ab, const Group<float>& cs,
                                    const Group<float>& as, const Group<float>& ar)
{
    const __m128 one = Constants.float_one.f();
    const __m128 zero = Constants.float_zero.f();
    Group<float> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m128 n = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, as.v[q]), _mm_mul_ps(ab.v[q], cb.v[q])), _mm_mul_ps(cs.v[q], as.v[q]));
        const __m128 below = _mm_cmplt_ps(n, ar.v[q]);
        __m128 value = one;
        if (_mm_movemask_ps(below) != 0)
            value = selectBits(below, _mm_div_ps(n, ar.v[q]), one);
        r.v[q] = _mm_add_ps(value, zero);
    }
    return r;
}

// The plain quotient n / ar, for operands that are all integer samples with an integer result:
// there n and ar lie within 0..1 and n exceeds ar only by the rounding of a few operations (the
// quotient stays below 1 + 2^-20), so the cap and the +0 of normalOverValue cannot change the
// rounded result. Lanes where ar is 0 give NaN; the caller replaces them.
inline Group<float> normalOverQuotient(const Group<float>& cb, const Group<float>& ab, const Group<float>& cs,
                                       const Group<float>& as, const Group<float>& ar)
{
    const __m128 one = Constants.float_one.f();
    Group<float> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m128 n = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, as.v[q]), _mm_mul_ps(ab.v[q], cb.v[q])), _mm_mul_ps(cs.v[q], as.v[q]));
        r.v[q] = _mm_div_ps(n, ar.v[q]);
    }
    return r;
}

// float_to_u8 or float_to_u16 of values known to lie within -0.5 / max .. 1 + 0.5 / max, where the
// saturation has nothing to clamp: the product with the maximum rounds into 0..max (-0 and tiny
// negatives to 0). NaN lanes give 0, as in the saturating conversion.
template <class R>
inline Group<R> toIntegerInRange(const Group<float>& g)
{
    if constexpr (std::is_same_v<R, U8>) {
        const __m128 max = Constants.float_255.f();
        const __m128i w0 = _mm_packs_epi32(_mm_cvtps_epi32(_mm_mul_ps(g.v[0], max)), _mm_cvtps_epi32(_mm_mul_ps(g.v[1], max)));
        const __m128i w1 = _mm_packs_epi32(_mm_cvtps_epi32(_mm_mul_ps(g.v[2], max)), _mm_cvtps_epi32(_mm_mul_ps(g.v[3], max)));
        return {_mm_packus_epi16(w0, w1)};
    } else {
        static_assert(std::is_same_v<R, U16>);
        const __m128 max = Constants.float_65535.f();
        return {{packLowHalves(_mm_cvtps_epi32(_mm_mul_ps(g.v[0], max)), _mm_cvtps_epi32(_mm_mul_ps(g.v[1], max))),
                 packLowHalves(_mm_cvtps_epi32(_mm_mul_ps(g.v[2], max)), _mm_cvtps_epi32(_mm_mul_ps(g.v[3], max)))}};
    }
}

// ---- Normal blend of 8-bit samples at full opacity, by integer weights ------------------------

// With 8-bit operands and no factor the composite is, on the 0..255 scale, the rational
// V = Cb + (Cs - Cb) * Ws / D with Ws = 255 * As and D = (255 - As) * Ab + Ws, so one quotient
// per pixel serves every colour channel. The float sequence of the rule gives the integer nearest
// V wherever V lies more than 0.0001 from a half (checked over all 2^32 inputs); V is formed here
// within 3.1e-5, so a value nearer than 2^-12 to a half is reported (kUnitTieLimit) and the caller
// recomputes those sixteen values by the rule's own operations. That happens for about 0.06 % of
// the values.
//
// The composite alpha's byte is then (D + 127) / 255 exactly: D is an integer and 255 odd, so
// D / 255 never lies nearer than 1/510 to a half.
inline constexpr ConstantVector kUnitTieLimit = ConstantVector::floats(0x3EFFE000); // 0.5 - 2^-12
inline constexpr ConstantVector kFloatAbsMask = ConstantVector::dwords(0x7FFFFFFF);
inline constexpr ConstantVector kFloatRecip65536 = ConstantVector::floats(0x37800000); // 2^-16

// The composite alpha's bytes (D + 127) / 255 from the sixteen D in two vectors of words.
inline __m128i unitAlphaBytes(__m128i d0, __m128i d1)
{
    const __m128i div255 = Constants.word_div255.i();
    const __m128i rounded0 = _mm_add_epi16(d0, Constants.word_127.i());
    const __m128i rounded1 = _mm_add_epi16(d1, Constants.word_127.i());
    return _mm_packus_epi16(_mm_srli_epi16(_mm_mulhi_epu16(rounded0, div255), 7),
                            _mm_srli_epi16(_mm_mulhi_epu16(rounded1, div255), 7));
}

struct UnitBlendWeights
{
    __m128 w[4];      // Ws / D times 2^-16 (differences enter as d * 65536); 0 where D is 0
    __m128i alpha;    // the composite alpha's bytes
};

inline UnitBlendWeights unitBlendWeights(__m128i bottomAlpha, __m128i topAlpha)
{
    const __m128i zero = Constants.zero_int.i();
    const __m128i m255 = Constants.word_255.i();
    const __m128 scale = kFloatRecip65536.f();
    UnitBlendWeights r;
    __m128i d[2];
    #pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m128i ab = h == 0 ? _mm_unpacklo_epi8(bottomAlpha, zero) : _mm_unpackhi_epi8(bottomAlpha, zero);
        const __m128i as = h == 0 ? _mm_unpacklo_epi8(topAlpha, zero) : _mm_unpackhi_epi8(topAlpha, zero);
        // Every word stays within 0..65025.
        const __m128i ws = _mm_mullo_epi16(as, m255);
        d[h] = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(m255, as), ab), ws);
        // D = 0 only where Ws = 0 too; dividing by 1 there gives the weight 0, which keeps Cb.
        const __m128i divisor = _mm_sub_epi16(d[h], _mm_cmpeq_epi16(d[h], zero));
        #pragma GCC unroll 2
        for (int q = 0; q < 2; ++q) {
            const __m128i wsq = q == 0 ? _mm_unpacklo_epi16(ws, zero) : _mm_unpackhi_epi16(ws, zero);
            const __m128i dq = q == 0 ? _mm_unpacklo_epi16(divisor, zero) : _mm_unpackhi_epi16(divisor, zero);
            r.w[2 * h + q] = _mm_mul_ps(_mm_div_ps(_mm_cvtepi32_ps(wsq), _mm_cvtepi32_ps(dq)), scale);
        }
    }
    r.alpha = unitAlphaBytes(d[0], d[1]);
    return r;
}

// One colour channel's sixteen results, Cb + round((Cs - Cb) * w); `nearHalf` collects, per
// lane, the largest distance of an unrounded value from its integer (compared by the caller with
// kUnitTieLimit).
inline __m128i unitBlendBytes(__m128i bottom, __m128i top, const UnitBlendWeights& weights, __m128& nearHalf)
{
    const __m128i zero = Constants.zero_int.i();
    const __m128 absMask = kFloatAbsMask.f();
    __m128i result[2];
    #pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m128i cb = h == 0 ? _mm_unpacklo_epi8(bottom, zero) : _mm_unpackhi_epi8(bottom, zero);
        const __m128i cs = h == 0 ? _mm_unpacklo_epi8(top, zero) : _mm_unpackhi_epi8(top, zero);
        const __m128i difference = _mm_sub_epi16(cs, cb);
        __m128i steps[2];
        #pragma GCC unroll 2
        for (int q = 0; q < 2; ++q) {
            // The difference in the high word: d * 65536, sign included.
            const __m128i shifted = q == 0 ? _mm_unpacklo_epi16(zero, difference) : _mm_unpackhi_epi16(zero, difference);
            const __m128 value = _mm_mul_ps(_mm_cvtepi32_ps(shifted), weights.w[2 * h + q]);
            steps[q] = _mm_cvtps_epi32(value);
            const __m128 off = _mm_sub_ps(value, _mm_cvtepi32_ps(steps[q]));
            nearHalf = _mm_max_ps(nearHalf, _mm_and_ps(off, absMask));
        }
        result[h] = _mm_add_epi16(_mm_packs_epi32(steps[0], steps[1]), cb);
    }
    return _mm_packus_epi16(result[0], result[1]);
}

// True when no lane came within 2^-12 of a half.
inline bool unitBlendDecided(__m128 nearHalf)
{
    return _mm_movemask_ps(_mm_cmpgt_ps(nearHalf, kUnitTieLimit.f())) == 0;
}

// ---- One layer's channels with the alpha union ------------------------------------------------

// The pointers of one call of a fused kernel over N channels (blend_ma_union, combine_union),
// copied so that they stay in registers (the stores could alias the caller's structure).
template <int N>
struct UnionPointers
{
    UnionPointers(const BlendUnionChannels& colour, const U8* bottomAlpha, const U8* topAlpha, U8* alpha)
        : a1(bottomAlpha), a2(topAlpha), da(alpha)
    {
        for (int c = 0; c < N; ++c) {
            d[c] = colour.d[c];
            x1[c] = colour.x1[c];
            x2[c] = colour.x2[c];
        }
    }

    U8* d[N];
    const U8* x1[N];
    const U8* x2[N];
    const U8* a1;
    const U8* a2;
    U8* da;
};

// ---- Interpolation ------------------------------------------------------------------------------

// A value in every 16-bit lane, with SSE2 alone (no byte shuffle): the low word is doubled into
// a 32-bit lane, which is then copied to the other three.
inline __m128i wordsOf(unsigned v) { return _mm_shuffle_epi32(_mm_cvtsi32_si128(int((v & 0xFFFFu) * 0x00010001u)), 0); }

// The 8-bit domain on words holding 0..255: (a * c + b * w + 127) / 255 with c = 255 - w. The
// sum is at most 65025, so neither saturating add saturates, and the high half of
// (s + 127) * 0x8081 shifted right by 7 is the quotient for every such s.
inline __m128i interpolateWords8(__m128i a, __m128i b, __m128i w, __m128i c)
{
    const __m128i s = _mm_adds_epu16(_mm_mullo_epi16(a, c), _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_adds_epu16(s, Constants.word_127.i()), Constants.word_div255.i()), 7);
}

// Even bytes are masked into words, odd bytes shifted down; the odd results go back up a byte.
inline Group<U8> interpolate(const Group<U8>& a, const Group<U8>& b, const Group<U8>& w)
{
    const __m128i low = Constants.word_mask_low_byte.i();
    const __m128i c = _mm_sub_epi8(Constants.byte_255.i(), w.v);
    const __m128i even = interpolateWords8(_mm_and_si128(a.v, low), _mm_and_si128(b.v, low), _mm_and_si128(w.v, low), _mm_and_si128(c, low));
    const __m128i odd = interpolateWords8(_mm_srli_epi16(a.v, 8), _mm_srli_epi16(b.v, 8), _mm_srli_epi16(w.v, 8), _mm_srli_epi16(c, 8));
    return {_mm_or_si128(even, _mm_slli_epi16(odd, 8))};
}

// The 16-bit domain: the exact 32-bit sums a * (65535 - w) + b * w (each product assembled from
// its low and high halves; at most 65535 * 65535), divided by 65535 with rounding.
inline __m128i interpolateWords16(__m128i a, __m128i b, __m128i w, __m128i c)
{
    const __m128i aLow = _mm_mullo_epi16(a, c);
    const __m128i aHigh = _mm_mulhi_epu16(a, c);
    const __m128i bLow = _mm_mullo_epi16(b, w);
    const __m128i bHigh = _mm_mulhi_epu16(b, w);
    const __m128i sum0 = _mm_add_epi32(_mm_unpacklo_epi16(aLow, aHigh), _mm_unpacklo_epi16(bLow, bHigh));
    const __m128i sum1 = _mm_add_epi32(_mm_unpackhi_epi16(aLow, aHigh), _mm_unpackhi_epi16(bLow, bHigh));
    return packLowHalves(divide65535(sum0), divide65535(sum1));
}

inline Group<U16> interpolate(const Group<U16>& a, const Group<U16>& b, const Group<U16>& w)
{
    const __m128i max = Constants.word_65535.i();
    Group<U16> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 2; ++q)
        r.v[q] = interpolateWords16(a.v[q], b.v[q], w.v[q], _mm_sub_epi16(max, w.v[q]));
    return r;
}

// w * b + (1 - w) * a, then +0.
inline Group<float> interpolate(const Group<float>& a, const Group<float>& b, const Group<float>& w)
{
    const __m128 one = Constants.float_one.f();
    const __m128 zero = Constants.float_zero.f();
    Group<float> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        r.v[q] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(w.v[q], b.v[q]), _mm_mul_ps(_mm_sub_ps(one, w.v[q]), a.v[q])), zero);
    return r;
}

// A master factor in every domain's form, made once per call: converted into the 8-bit and
// 16-bit domains by the sample conversions, with its complement, and as a float with 1 - k.
struct MasterFactor
{
    __m128i k8, c8;   // words holding k and 255 - k
    __m128i k16, c16; // words holding k and 65535 - k
    __m128 kf, uf;    // k and 1 - k in every lane
};

template <class K>
inline MasterFactor masterFactor(K k)
{
    const unsigned k8 = convertSample<U8>(k);
    const unsigned k16 = convertSample<U16>(k);
    const float kf = convertSample<float>(k);
    return {wordsOf(k8), wordsOf(255u - k8), wordsOf(k16), wordsOf(65535u - k16), _mm_set1_ps(kf), _mm_set1_ps(1.0f - kf)};
}

inline Group<U8> interpolate(const Group<U8>& a, const Group<U8>& b, const MasterFactor& k)
{
    const __m128i low = Constants.word_mask_low_byte.i();
    const __m128i even = interpolateWords8(_mm_and_si128(a.v, low), _mm_and_si128(b.v, low), k.k8, k.c8);
    const __m128i odd = interpolateWords8(_mm_srli_epi16(a.v, 8), _mm_srli_epi16(b.v, 8), k.k8, k.c8);
    return {_mm_or_si128(even, _mm_slli_epi16(odd, 8))};
}

inline Group<U16> interpolate(const Group<U16>& a, const Group<U16>& b, const MasterFactor& k)
{
    return {{interpolateWords16(a.v[0], b.v[0], k.k16, k.c16), interpolateWords16(a.v[1], b.v[1], k.k16, k.c16)}};
}

// a * (1 - k) + b * k, then +0 (the sum of the same two products as the per-element form).
inline Group<float> interpolate(const Group<float>& a, const Group<float>& b, const MasterFactor& k)
{
    const __m128 zero = Constants.float_zero.f();
    Group<float> r;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        r.v[q] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.v[q], k.uf), _mm_mul_ps(b.v[q], k.kf)), zero);
    return r;
}

// ---- Alpha union --------------------------------------------------------------------------------

// (a + b) - b * a, without the final +0 (for an integer result, where the sign of a zero is lost).
inline Group<float> alphaUnionUnsigned(const Group<float>& a, const Group<float>& b)
{
    return lanewise(a, b, [](__m128 x, __m128 y) { return _mm_sub_ps(_mm_add_ps(x, y), _mm_mul_ps(y, x)); });
}

// (a + b) - b * a, then +0.
inline Group<float> alphaUnion(const Group<float>& a, const Group<float>& b) { return plusZero(alphaUnionUnsigned(a, b)); }

} // namespace Nurvo::DataStorage::Simd::Sse2
