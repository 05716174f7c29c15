#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"
#include "datastorage/simd/Combiner.h"
#include "datastorage/simd/KernelFrame_sse2.h"
#include "datastorage/simd/Sse2Blend_p.h"
#include "datastorage/simd/Sse2Lanes_p.h"

#include <vector>

// The SSE2 frame of the separable-mode combiners. Included only by the <Mode>Combiner_*_sse2.cpp
// units, after the mode's operator header (which defines its functor): each instantiates the 27
// members of one mode and one result type.
//
// A step runs the scalar element function (Combiners::compositeElement) on sixteen lanes: the
// same alpha and numerator texts over Lanes4, the same conversions through Sse2Samples_p.h, so
// the two roads agree bit for bit for every input, out-of-range floats and NaN included.
namespace Nurvo::DataStorage::Simd {

namespace Sse2 {

// Source-over compositing with a mode's blend function: the kernel kind of EvalCoreCombiner.
struct ApplyCombinerFn_
{
};

// What a call fixes for every step: the working opacity and the inverted flag.
struct CombinerSettings
{
    float opacity;
    bool inverted;
};

struct CombinerLanes
{
    __m128 opacity;
    bool inverted;
};

template <class T>
[[gnu::always_inline]] inline Group<T> complementedIf(bool on, const Group<T>& g)
{
    return on ? complement(g) : g;
}

template <class Fn>
struct combiner_
{
    static CombinerLanes broadcast(const CombinerSettings& k) { return {_mm_set1_ps(k.opacity), k.inverted}; }

    template <class Io, class R, class X1, class A1, class X2, class A2>
    [[gnu::always_inline]] static inline void step(const CombinerLanes& k, R* d, const X1* x1, const A1* a1,
                                                   const X2* x2, const A2* a2)
    {
        const Lanes4 zero(0.0f);
        const Lanes4 opacity(k.opacity);
        const Group<float> ab = convert<float>(load<Io>(a1));
        const Group<float> topAlpha = convert<float>(load<Io>(a2));
        Group<float> as, ar, transparent;
        #pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            as.v[q] = Combiners::scaledAlpha(Lanes4(topAlpha.v[q]), opacity).v;
            ar.v[q] = Combiners::unionAlpha(Lanes4(ab.v[q]), Lanes4(as.v[q])).v;
            transparent.v[q] = (Lanes4(ar.v[q]) == zero).m;
        }
        const int transparentBits = maskBits(transparent);
        // The bottom colour as the complemented domain sees it, and its pass-through value.
        const Group<X1> bottom = complementedIf(k.inverted, load<Io>(x1));
        const Group<R> kept = convert<R>(bottom);
        if (transparentBits == 0xFFFF) {
            store<Io>(d, complementedIf(k.inverted, kept));
            return;
        }
        const Group<float> cb = convert<float>(bottom);
        const Group<float> cs = convert<float>(complementedIf(k.inverted, load<Io>(x2)));
        const Lanes4 one(1.0f);
        Group<float> value;
        #pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            const Lanes4 abq(ab.v[q]), asq(as.v[q]), arq(ar.v[q]);
            const Lanes4 n = Combiners::modeNumerator<Fn>(Lanes4(cb.v[q]), Lanes4(cs.v[q]), abq, asq);
            // Full scale where n does not lie below ar (NaN included); no division for a group
            // of four without a quotient.
            const LaneMask below = n < arq;
            value.v[q] = none(below) ? one.v : Lanes4::select(below, (n / arq) + zero, one).v;
        }
        Group<R> result = convert<R>(value);
        if (transparentBits != 0)
            result = select(maskAs<R>(transparent), kept, result);
        store<Io>(d, complementedIf(k.inverted, result));
    }

    template <class R, class X1, class A1, class X2, class A2>
    static R rule(const CombinerSettings& k, X1 x1, A1 a1, X2 x2, A2 a2)
    {
        return Combiners::compositeElement<Fn, R>(k.opacity, k.inverted, x1, a1, x2, a2);
    }
};

// ---- One layer's channels with the alpha union --------------------------------------------------

// How a combine_union call computes the quotient n / ar of each element and its 8-bit value:
//  - Quotient: the opacity lies within 0..1, so ar does too; min(n / ar, 1) is the capped value
//    wherever it differs from the cap (NaN and n >= ar give 1, n < ar a quotient of at most 1)
//    but for the sign of a zero, and the conversion needs no clamp.
//  - General: any other opacity, by the per-channel kernel's own steps.
enum class UnionRoad { Quotient, General };

// Sixteen elements of every channel and of the alpha at element offset i: combiner_::step on each
// channel with the alphas, their composite and its transparent lanes taken once. The channels
// are stored first, the alpha last, as it may overwrite a1. Unit: the opacity is exactly 1, so
// the scaled top alpha is the top alpha itself.
template <class Fn, int N, bool Inv, UnionRoad Road, bool Unit>
[[gnu::always_inline]] inline void unionStep(const Lanes4& opacity, std::ptrdiff_t i, const UnionPointers<N>& p)
{
    const Lanes4 zero(0.0f);
    const Lanes4 one(1.0f);
    const Group<float> ab = convert<float>(load<UnalignedAccess>(p.a1 + i));
    const Group<float> topAlpha = convert<float>(load<UnalignedAccess>(p.a2 + i));
    Group<float> as, ar, transparent;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        as.v[q] = Unit ? topAlpha.v[q] : Combiners::scaledAlpha(Lanes4(topAlpha.v[q]), opacity).v;
        ar.v[q] = Combiners::unionAlpha(Lanes4(ab.v[q]), Lanes4(as.v[q])).v;
        transparent.v[q] = (Lanes4(ar.v[q]) == zero).m;
    }
    const Group<U8> transparentBytes = maskAs<U8>(transparent);
    const int transparentBits = _mm_movemask_epi8(transparentBytes.v);
    #pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
        const Group<U8> read = load<UnalignedAccess>(p.x1[c] + i);
        // Where nothing covers, the bottom passes through (twice complemented, an 8-bit sample is
        // itself).
        if (transparentBits == 0xFFFF) {
            store<UnalignedAccess>(p.d[c] + i, read);
            continue;
        }
        const Group<U8> bottom = complementedIf(Inv, read);
        const Group<float> cb = convert<float>(bottom);
        const Group<float> cs = convert<float>(complementedIf(Inv, load<UnalignedAccess>(p.x2[c] + i)));
        Group<float> value;
        #pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            const Lanes4 abq(ab.v[q]), asq(as.v[q]), arq(ar.v[q]);
            const Lanes4 n = Combiners::modeNumerator<Fn>(Lanes4(cb.v[q]), Lanes4(cs.v[q]), abq, asq);
            if constexpr (Road == UnionRoad::Quotient) {
                value.v[q] = _mm_min_ps(_mm_div_ps(n.v, arq.v), one.v);
            } else {
                const LaneMask below = n < arq;
                value.v[q] = none(below) ? one.v : Lanes4::select(below, (n / arq) + zero, one).v;
            }
        }
        Group<U8> result;
        if constexpr (Road == UnionRoad::Quotient)
            result = toIntegerInRange<U8>(value);
        else
            result = convert<U8>(value);
        if (transparentBits != 0)
            result = select(transparentBytes, bottom, result);
        store<UnalignedAccess>(p.d[c] + i, complementedIf(Inv, result));
    }
    if constexpr (Road != UnionRoad::General) {
        store<UnalignedAccess>(p.da + i, toIntegerInRange<U8>(ar));
    } else {
        // The union's own order for factors the operators never give (negative, above 1, NaN).
        Group<float> scaled = topAlpha;
        #pragma GCC unroll 4
        for (int q = 0; q < 4; ++q)
            scaled.v[q] = _mm_mul_ps(topAlpha.v[q], opacity.v);
        store<UnalignedAccess>(p.da + i, convert<U8>(plusZero(compositeAlpha(ab, scaled))));
    }
}

// ---- By per-pixel weights --------------------------------------------------------------------
//
// With 8-bit operands every mode's numerator is the source-over form
// (1 - ab) * sC + (1 - as) * bC + ab * as * B(Cb, Cs), which composites, on the 0..255 scale, to
// V = Cb + ((Cs - Cb) * Wt + (B - Cb) * Wm) / D with Wt = (1 - Ab) * As, Wm = Ab * As and
// D = (1 - As) * Ab + Wt + Wm, the composite alpha: the weights are formed once per pixel for
// every channel. At opacity 1 they are integers (Ab, As on 0..255, D the Normal blend's unit
// road's); below it they come from the rule's float alphas (scaledModeWeights). A mode whose
// B - Cb is an integer on that scale, or an integer product times a constant, supplies it in
// integer words (UnitTerm below); Divide, Color Burn and Color Dodge compute it on float lanes,
// the last two from the rule's own quotient, which cancels (Color Burn's 1 - Cb near a white
// bottom, Color Dodge's 1 - Cs near a white top); Soft Light, whose B takes roots and cases of
// Cb alone, multiplies 2 Cs - 255 by a table entry of Cb. The element rule's float steps lie within
// 1.1e-4 of V (measured over every fourth bottom alpha at opacities 1 and 0.5) and V is formed
// here within 2e-4, so a channel's sixteen values with one within 2^-11 of a half
// (kUnitModeTieLimit) take the element rule's float steps (exactModeChannel). Every mode was
// compared with its element rule over all 2^32 operand tuples at opacities 1 and 0.5.

// How a mode's B - Cb enters the weights road, on the 0..255 scale:
//  - Offset: Fn::unitOffset(b, s), signed words (d * 65536 against weights times 2^-16);
//  - Product: Fn::unitOffset(b, s), unsigned products, times Fn::kUnitOffsetScale;
//  - Factors: Fn::unitFactors(b, s, f, g), signed words f and g whose exact 32-bit product
//    times Fn::kUnitOffsetScale it is;
//  - Lanes: Fn::unitBlend(b, s) on four float lanes holding the colours (0..255), times
//    Fn::kUnitOffsetScale where the mode has one;
//  - ScaledTable: Fn::unitTableTerm(b, s, i, f), table indices i and signed words f, and
//    f * 65536 * Fn::unitTable()[i] times Fn::kUnitOffsetScale;
//  - Table: a mode with none of these reads it from modeOffsetTable.
// kBlendFactor scales the blend weight Wm / D * 2^-16 to the form's unit.
enum class UnitTerm { Offset, Product, Factors, Lanes, ScaledTable, Table };

template <class Fn, class = void>
struct HasUnitOffset : std::false_type
{
};
template <class Fn>
struct HasUnitOffset<Fn, std::enable_if_t<(sizeof(&Fn::unitOffset) > 0)>> : std::true_type
{
};
template <class Fn, class = void>
struct HasUnitFactors : std::false_type
{
};
template <class Fn>
struct HasUnitFactors<Fn, std::enable_if_t<(sizeof(&Fn::unitFactors) > 0)>> : std::true_type
{
};
template <class Fn, class = void>
struct HasUnitBlend : std::false_type
{
};
template <class Fn>
struct HasUnitBlend<Fn, std::enable_if_t<(sizeof(&Fn::unitBlend) > 0)>> : std::true_type
{
};
template <class Fn, class = void>
struct HasUnitTable : std::false_type
{
};
template <class Fn>
struct HasUnitTable<Fn, std::enable_if_t<(sizeof(&Fn::unitTableTerm) > 0)>> : std::true_type
{
};
template <class Fn, class = void>
struct HasUnitBlendWide : std::false_type
{
};
template <class Fn>
struct HasUnitBlendWide<Fn, std::enable_if_t<(sizeof(&Fn::unitBlendWide) > 0)>> : std::true_type
{
};
template <class Fn, class = void>
struct HasUnitOffsetScale : std::false_type
{
};
template <class Fn>
struct HasUnitOffsetScale<Fn, std::void_t<decltype(Fn::kUnitOffsetScale)>> : std::true_type
{
};

template <class Fn>
struct UnitOffsetForm
{
    static constexpr UnitTerm term()
    {
        if constexpr (HasUnitOffset<Fn>::value)
            return HasUnitOffsetScale<Fn>::value ? UnitTerm::Product : UnitTerm::Offset;
        else if constexpr (HasUnitFactors<Fn>::value)
            return UnitTerm::Factors;
        else if constexpr (HasUnitBlend<Fn>::value)
            return UnitTerm::Lanes;
        else if constexpr (HasUnitTable<Fn>::value)
            return UnitTerm::ScaledTable;
        else
            return UnitTerm::Table;
    }
    static constexpr float blendFactor()
    {
        if constexpr (HasUnitOffsetScale<Fn>::value)
            return Fn::kUnitOffsetScale * 65536.0f;
        else
            return term() == UnitTerm::Offset ? 1.0f : 65536.0f;
    }
    static constexpr UnitTerm kTerm = term();
    static constexpr float kBlendFactor = blendFactor();
};

// Whether the weights road of mode Fn also runs on 256-bit registers (combine_union_avx2): the
// integer forms run their SSE2 word hooks there, the lanes form needs Fn::unitBlendWide, and the
// table of every colour pair has none.
template <class Fn>
inline constexpr bool kHasWideRoad = UnitOffsetForm<Fn>::kTerm != UnitTerm::Table
                                     && (UnitOffsetForm<Fn>::kTerm != UnitTerm::Lanes || HasUnitBlendWide<Fn>::value);

// B - Cb on the 0..255 scale for every colour pair of a mode without unitOffset, at index
// Cb * 256 + Cs: 255 * B - Cb from the mode's own numerator at ab = as = 1, where the source-over
// terms vanish and the numerator is B itself, so quotients, roots and the cases of the blend
// function cost the kernel one load. Built once (thread-safe), 256 KiB per mode.
template <class Fn>
const float* modeOffsetTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(65536);
        for (int b = 0; b < 256; ++b) {
            const float cb = Combiners::SampleTraits<U8>::readSample(U8(b));
            for (int s = 0; s < 256; ++s) {
                const float cs = Combiners::SampleTraits<U8>::readSample(U8(s));
                const float blend = Combiners::modeNumerator<Fn>(cb, cs, 1.0f, 1.0f);
                t[std::size_t(b * 256 + s)] = float(double(blend) * 255.0 - b);
            }
        }
        return t;
    }();
    return table.data();
}

inline constexpr ConstantVector kUnitModeTieLimit = ConstantVector::floats(0x3EFFC000); // 0.5 - 2^-11
inline constexpr ConstantVector kFloat65536 = ConstantVector::floats(0x47800000);        // 2^16

struct UnitModeWeights
{
    __m128 top[4], blend[4]; // Wt / D and Wm / D times 2^-16 (offsets enter as d * 65536) or times the
                             // products' factor (Wt / D itself for the lanes form); 0 where D is 0
    __m128i alpha;           // the composite alpha's bytes
    __m128i transparent;     // 0xFF where both alphas are 0
};

template <class Fn>
[[gnu::always_inline]] inline UnitModeWeights unitModeWeights(__m128i bottomAlpha, __m128i topAlpha)
{
    const __m128i zero = Constants.zero_int.i();
    const __m128i m255 = Constants.word_255.i();
    const __m128 scale = kFloatRecip65536.f();
    const __m128 blendFactor = _mm_set1_ps(UnitOffsetForm<Fn>::kBlendFactor);
    UnitModeWeights r;
    __m128i d[2];
    #pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m128i ab = h == 0 ? _mm_unpacklo_epi8(bottomAlpha, zero) : _mm_unpackhi_epi8(bottomAlpha, zero);
        const __m128i as = h == 0 ? _mm_unpacklo_epi8(topAlpha, zero) : _mm_unpackhi_epi8(topAlpha, zero);
        // Every word and their sum stay within 0..65025.
        const __m128i wt = _mm_mullo_epi16(_mm_sub_epi16(m255, ab), as);
        const __m128i wm = _mm_mullo_epi16(ab, as);
        d[h] = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(m255, as), ab), wt), wm);
        // D = 0 only where every weight is 0; dividing by 1 there keeps them 0.
        const __m128i divisor = _mm_sub_epi16(d[h], _mm_cmpeq_epi16(d[h], zero));
        #pragma GCC unroll 2
        for (int q = 0; q < 2; ++q) {
            const auto dwords = [&](__m128i w) {
                return _mm_cvtepi32_ps(q == 0 ? _mm_unpacklo_epi16(w, zero) : _mm_unpackhi_epi16(w, zero));
            };
            const __m128 reciprocal = _mm_div_ps(scale, dwords(divisor));
            r.top[2 * h + q] = _mm_mul_ps(dwords(wt), reciprocal);
            if constexpr (UnitOffsetForm<Fn>::kTerm == UnitTerm::Lanes)
                r.top[2 * h + q] = _mm_mul_ps(r.top[2 * h + q], kFloat65536.f());
            r.blend[2 * h + q] = _mm_mul_ps(dwords(wm), reciprocal);
            if constexpr (UnitOffsetForm<Fn>::kTerm != UnitTerm::Offset)
                r.blend[2 * h + q] = _mm_mul_ps(r.blend[2 * h + q], blendFactor);
        }
    }
    r.alpha = unitAlphaBytes(d[0], d[1]);
    r.transparent = _mm_cmpeq_epi8(_mm_or_si128(bottomAlpha, topAlpha), zero);
    return r;
}

// Four floats of a mode's table at the words J..J+3 of idx: the words leave in one 64-bit move
// and part in general registers, where pextrw would take two vector operations each.
template <int J>
[[gnu::always_inline]] inline __m128 tableLanes(const float* table, __m128i idx)
{
    const std::uint64_t words =
        std::uint64_t(_mm_cvtsi128_si64(J == 0 ? idx : _mm_unpackhi_epi64(idx, idx)));
    return _mm_setr_ps(table[words & 0xFFFF], table[(words >> 16) & 0xFFFF], table[(words >> 32) & 0xFFFF],
                       table[words >> 48]);
}

// One channel's sixteen values of V rounded to nearest, from the colours as the complemented
// domain sees them; `nearHalf` collects each lane's largest distance from its integer. `table`
// is modeOffsetTable<Fn>() for the table form, Fn::unitTable() for the scaled table, unused otherwise.
template <class Fn>
[[gnu::always_inline]] inline __m128i unitModeBytes(__m128i bottom, __m128i top, const UnitModeWeights& w,
                                                    const float* table, __m128& nearHalf)
{
    constexpr UnitTerm kTerm = UnitOffsetForm<Fn>::kTerm;
    const __m128i zero = Constants.zero_int.i();
    const __m128 absMask = kFloatAbsMask.f();
    __m128i words[2];
    #pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m128i cb = h == 0 ? _mm_unpacklo_epi8(bottom, zero) : _mm_unpackhi_epi8(bottom, zero);
        const __m128i cs = h == 0 ? _mm_unpacklo_epi8(top, zero) : _mm_unpackhi_epi8(top, zero);
        const __m128i towardTop = kTerm == UnitTerm::Lanes ? zero : _mm_sub_epi16(cs, cb);
        __m128i towardBlend = zero, factor = zero;
        if constexpr (kTerm == UnitTerm::Table)
            towardBlend = _mm_or_si128(_mm_slli_epi16(cb, 8), cs); // the table index
        else if constexpr (kTerm == UnitTerm::ScaledTable)
            Fn::unitTableTerm(cb, cs, towardBlend, factor);
        else if constexpr (kTerm == UnitTerm::Factors) {
            __m128i f, g;
            Fn::unitFactors(cb, cs, f, g);
            towardBlend = _mm_mullo_epi16(f, g);
            factor = _mm_mulhi_epi16(f, g);
        } else if constexpr (kTerm != UnitTerm::Lanes)
            towardBlend = Fn::unitOffset(cb, cs);
        __m128i steps[2];
        #pragma GCC unroll 2
        for (int q = 0; q < 2; ++q) {
            const int k = 2 * h + q;
            // The offsets in the high words: d * 65536, sign included.
            const auto shifted = [&](__m128i d) {
                return _mm_cvtepi32_ps(q == 0 ? _mm_unpacklo_epi16(zero, d) : _mm_unpackhi_epi16(zero, d));
            };
            const auto unsignedWords = [&](__m128i d) {
                return _mm_cvtepi32_ps(q == 0 ? _mm_unpacklo_epi16(d, zero) : _mm_unpackhi_epi16(d, zero));
            };
            // Cs - Cb as d * 65536 against w.top, but on the lanes' own colours where the mode
            // reads them (w.top times 2^16 there: the same products).
            __m128 blend, top = kTerm == UnitTerm::Lanes ? _mm_setzero_ps() : shifted(towardTop);
            if constexpr (kTerm == UnitTerm::Lanes) {
                const __m128 b = unsignedWords(cb), s = unsignedWords(cs);
                blend = Fn::unitBlend(b, s);
                top = _mm_sub_ps(s, b);
            } else if constexpr (kTerm == UnitTerm::Table)
                blend = q == 0 ? tableLanes<0>(table, towardBlend) : tableLanes<4>(table, towardBlend);
            else if constexpr (kTerm == UnitTerm::ScaledTable)
                blend = _mm_mul_ps(shifted(factor),
                                   q == 0 ? tableLanes<0>(table, towardBlend) : tableLanes<4>(table, towardBlend));
            else if constexpr (kTerm == UnitTerm::Factors)
                blend = _mm_cvtepi32_ps(q == 0 ? _mm_unpacklo_epi16(towardBlend, factor)
                                               : _mm_unpackhi_epi16(towardBlend, factor));
            else if constexpr (kTerm == UnitTerm::Product)
                blend = unsignedWords(towardBlend);
            else
                blend = shifted(towardBlend);
            const __m128 value = _mm_add_ps(_mm_mul_ps(top, w.top[k]), _mm_mul_ps(blend, w.blend[k]));
            steps[q] = _mm_cvtps_epi32(value);
            nearHalf = _mm_max_ps(nearHalf, _mm_and_ps(_mm_sub_ps(value, _mm_cvtepi32_ps(steps[q])), absMask));
        }
        words[h] = _mm_add_epi16(_mm_packs_epi32(steps[0], steps[1]), cb);
    }
    return _mm_packus_epi16(words[0], words[1]);
}

// Below full opacity the same V with the rule's own float alphas: Wt / D = (1 - ab) * as / ar and
// Wm / D = ab * as / ar with as = a2 * opacity and ar their union, one division per four pixels
// for every channel. The alpha's bytes are the rule's, from ar. Only for opacities within
// kWeightsOpacityFloor..1, where no product of the rule's steps comes near the subnormal range
// and ar is never so small that its reciprocal overflows.
inline constexpr float kWeightsOpacityFloor = 1.0f / 65536.0f;

template <class Fn>
[[gnu::always_inline]] inline UnitModeWeights scaledModeWeights(const Lanes4& opacity, __m128i bottomAlpha,
                                                                __m128i topAlpha)
{
    const Lanes4 zero(0.0f);
    const Lanes4 one(1.0f);
    const Lanes4 scale(kFloatRecip65536.f());
    const Lanes4 blendFactor(UnitOffsetForm<Fn>::kBlendFactor);
    const Group<float> ab = convert<float>(Group<U8>{bottomAlpha});
    const Group<float> topAlphas = convert<float>(Group<U8>{topAlpha});
    UnitModeWeights r;
    Group<float> ar, transparent;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const Lanes4 abq(ab.v[q]);
        const Lanes4 as = Combiners::scaledAlpha(Lanes4(topAlphas.v[q]), opacity);
        ar.v[q] = Combiners::unionAlpha(abq, as).v;
        transparent.v[q] = (Lanes4(ar.v[q]) == zero).m;
        // ar is 0 only where both alphas are; dividing by 1 there keeps the weights 0.
        const Lanes4 reciprocal = scale / (Lanes4(ar.v[q]) + Lanes4(_mm_and_ps(transparent.v[q], one.v)));
        const Lanes4 covered = as * reciprocal;
        r.top[q] = ((one - abq) * covered).v;
        if constexpr (UnitOffsetForm<Fn>::kTerm == UnitTerm::Lanes)
            r.top[q] = _mm_mul_ps(r.top[q], kFloat65536.f());
        const Lanes4 blend = abq * covered;
        r.blend[q] = (UnitOffsetForm<Fn>::kTerm == UnitTerm::Offset ? blend : blend * blendFactor).v;
    }
    r.alpha = toIntegerInRange<U8>(ar).v;
    r.transparent = maskAs<U8>(transparent).v;
    return r;
}

// One channel's sixteen values by the element rule's float steps (the Quotient road of
// unionStep), for the rare groups where V lies too near a half; transparent lanes are left to
// the caller. Unit: the opacity is exactly 1.
template <class Fn, bool Inv, bool Unit>
[[gnu::noinline, gnu::cold]] __m128i exactModeChannel(const Lanes4& opacity, const U8* x1, const U8* a1,
                                                      const U8* x2, const U8* a2)
{
    const Lanes4 one(1.0f);
    const Group<float> ab = convert<float>(load<UnalignedAccess>(a1));
    const Group<float> topAlpha = convert<float>(load<UnalignedAccess>(a2));
    const Group<float> cb = convert<float>(complementedIf(Inv, load<UnalignedAccess>(x1)));
    const Group<float> cs = convert<float>(complementedIf(Inv, load<UnalignedAccess>(x2)));
    Group<float> value;
    #pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const Lanes4 abq(ab.v[q]);
        const Lanes4 asq = Unit ? Lanes4(topAlpha.v[q]) : Combiners::scaledAlpha(Lanes4(topAlpha.v[q]), opacity);
        const Lanes4 ar = Combiners::unionAlpha(abq, asq);
        const Lanes4 n = Combiners::modeNumerator<Fn>(Lanes4(cb.v[q]), Lanes4(cs.v[q]), abq, asq);
        value.v[q] = _mm_min_ps(_mm_div_ps(n.v, ar.v), one.v);
    }
    return toIntegerInRange<U8>(value).v;
}

// unionStep by the weights road, at opacity 1 (Unit: the integer weights) or within
// kWeightsOpacityFloor..1: sixteen elements of every channel and of the alpha at element offset
// i, the alpha stored last as it may overwrite a1.
template <class Fn, int N, bool Inv, bool Unit>
[[gnu::always_inline]] inline void weightsModeStep(const Lanes4& opacity, const float* table, std::ptrdiff_t i,
                                                   const UnionPointers<N>& p)
{
    const __m128i bottomAlpha = load<UnalignedAccess>(p.a1 + i).v;
    const __m128i topAlpha = load<UnalignedAccess>(p.a2 + i).v;
    UnitModeWeights w;
    if constexpr (Unit)
        w = unitModeWeights<Fn>(bottomAlpha, topAlpha);
    else
        w = scaledModeWeights<Fn>(opacity, bottomAlpha, topAlpha);
    const int transparentBits = _mm_movemask_epi8(w.transparent);
    #pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
        const Group<U8> read = load<UnalignedAccess>(p.x1[c] + i);
        // Where nothing covers, the bottom passes through.
        if (transparentBits == 0xFFFF) {
            store<UnalignedAccess>(p.d[c] + i, read);
            continue;
        }
        const Group<U8> bottom = complementedIf(Inv, read);
        const Group<U8> top = complementedIf(Inv, load<UnalignedAccess>(p.x2[c] + i));
        __m128 nearHalf = _mm_setzero_ps();
        Group<U8> result{unitModeBytes<Fn>(bottom.v, top.v, w, table, nearHalf)};
        if (_mm_movemask_ps(_mm_cmpgt_ps(nearHalf, kUnitModeTieLimit.f())) != 0) [[unlikely]]
            result.v = exactModeChannel<Fn, Inv, Unit>(opacity, p.x1[c] + i, p.a1 + i, p.x2[c] + i, p.a2 + i);
        if (transparentBits != 0)
            result.v = selectBits(w.transparent, bottom.v, result.v);
        store<UnalignedAccess>(p.d[c] + i, complementedIf(Inv, result));
    }
    store<UnalignedAccess>(p.da + i, Group<U8>{w.alpha});
}

// The end of a row shorter than a step, by the element rules.
template <class Fn>
void unionElements(int width, float opacity, bool inverted, const BlendUnionChannels& colour, std::ptrdiff_t i,
                   const U8* a1, const U8* a2, U8* da)
{
    for (int x = 0; x < width; ++x, ++i) {
        for (int c = 0; c < colour.count; ++c)
            colour.d[c][i] =
                Combiners::compositeElement<Fn, U8>(opacity, inverted, colour.x1[c][i], a1[i], colour.x2[c][i], a2[i]);
        da[i] = alpha_blend_ma_rule<U8>(opacity, a1[i], a2[i]);
    }
}

// How a call runs its whole steps: Weights, by weightsModeStep; otherwise by unionStep on Road.
template <class Fn, int N, bool Inv, UnionRoad Road, bool Unit, bool Weights>
void unionRows(const KernelSize& size, float opacity, const BlendUnionChannels& colour, const U8* a1, const U8* a2,
               U8* da)
{
    const UnionPointers<N> p(colour, a1, a2, da);
    const Lanes4 k(opacity);
    const float* table = nullptr;
    if constexpr (Weights && UnitOffsetForm<Fn>::kTerm == UnitTerm::Table)
        table = modeOffsetTable<Fn>();
    else if constexpr (Weights && UnitOffsetForm<Fn>::kTerm == UnitTerm::ScaledTable)
        table = Fn::unitTable();
    const int full = size.width & ~15;
    for (int y = 0; y < size.height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * kTileRowStride;
        for (int x = 0; x < full; x += 16) {
            if constexpr (Weights)
                weightsModeStep<Fn, N, Inv, Unit>(k, table, row + x, p);
            else
                unionStep<Fn, N, Inv, Road, Unit>(k, row + x, p);
        }
        if (full < size.width)
            unionElements<Fn>(size.width - full, opacity, Inv, colour, row + full, a1, a2, da);
    }
}

template <class Fn, int N, bool Inv>
void unionRoads(const KernelSize& size, float opacity, const BlendUnionChannels& colour, const U8* a1, const U8* a2,
                U8* da)
{
    if (opacity == 1.0f)
        unionRows<Fn, N, Inv, UnionRoad::Quotient, true, true>(size, opacity, colour, a1, a2, da);
    else if (opacity >= kWeightsOpacityFloor && opacity < 1.0f)
        unionRows<Fn, N, Inv, UnionRoad::Quotient, false, true>(size, opacity, colour, a1, a2, da);
    else if (opacity >= 0.0f && opacity <= 1.0f)
        unionRows<Fn, N, Inv, UnionRoad::Quotient, false, false>(size, opacity, colour, a1, a2, da);
    else
        unionRows<Fn, N, Inv, UnionRoad::General, false, false>(size, opacity, colour, a1, a2, da);
}

template <class Fn, int N>
void unionChannels(const KernelSize& size, float opacity, bool inverted, const BlendUnionChannels& colour,
                   const U8* a1, const U8* a2, U8* da)
{
    if (inverted)
        unionRoads<Fn, N, true>(size, opacity, colour, a1, a2, da);
    else
        unionRoads<Fn, N, false>(size, opacity, colour, a1, a2, da);
}

} // namespace Sse2

template <class Fn>
void combine_union<InstructionSetSse2, void, Fn>::Eval(const KernelSize& size, float opacity, bool inverted,
                                                      const BlendUnionChannels& colour, const unsigned char* a1,
                                                      const unsigned char* a2, unsigned char* da)
{
    assert(colour.count >= 1 && colour.count <= BlendUnionChannels::kMaxCount);
    if (size.width <= 0 || size.height <= 0)
        return;
    if constexpr (Sse2::kHasWideRoad<Fn>) {
        if (opacity >= Sse2::kWeightsOpacityFloor && opacity <= 1.0f && InstructionTraits::avx2()) {
            combine_union_avx2<Fn>::Eval(size, opacity, inverted, colour, a1, a2, da);
            return;
        }
    }
    switch (colour.count) {
    case 1: Sse2::unionChannels<Fn, 1>(size, opacity, inverted, colour, a1, a2, da); break;
    case 2: Sse2::unionChannels<Fn, 2>(size, opacity, inverted, colour, a1, a2, da); break;
    case 3: Sse2::unionChannels<Fn, 3>(size, opacity, inverted, colour, a1, a2, da); break;
    default: Sse2::unionChannels<Fn, 4>(size, opacity, inverted, colour, a1, a2, da); break;
    }
}

// The kernel of Combiner<I, Fn, void, R, ...>::Eval, W the working type (float). Any alignment.
// Writes d only, each step after reading its operands, so d may be Cb.
//
// Plain stores, never streaming ones: the operators composite in place (d = Cb), and a streaming
// store evicts the cache line whose next sixteen bytes the following step reads as Cb, which made
// every step wait for memory (slower than the scalar road).
template <eInstructionSet I, class Kind, class Fn, class W, class R, class X1, class A1, class X2, class A2>
void EvalCoreCombiner(const KernelSize& size, int step, float opacity, bool inverted, R* d, const X1* Cb,
                      const A1* Ab, const X2* Cs, const A2* As)
{
    static_assert(I == InstructionSetSse2, "kernels exist for SSE2 only");
    static_assert(std::is_same_v<Kind, Sse2::ApplyCombinerFn_> && std::is_same_v<W, float>,
                  "source-over in single precision is the one combiner kind");
    assert(step == 16);
    (void)step;
    const Sse2::CombinerSettings k{opacity, inverted};
    Sse2::walkRowsMaster<Sse2::UnalignedAccess, Sse2::combiner_<Fn>>(size, Sse2::combiner_<Fn>::broadcast(k), k, d, Cb,
                                                                      Ab, Cs, As);
}

template <class Fn, class R, class X1, class A1, class X2, class A2>
void Combiner<InstructionSetSse2, Fn, void, R, X1, A1, X2, A2>::Eval(const KernelSize& size, float opacity,
                                                                    bool inverted, R* d, const X1* Cb, const A1* Ab,
                                                                    const X2* Cs, const A2* As)
{
    EvalCoreCombiner<InstructionSetSse2, Sse2::ApplyCombinerFn_, Fn, float>(size, 16, opacity, inverted, d, Cb, Ab, Cs,
                                                                            As);
}

} // namespace Nurvo::DataStorage::Simd

// The 27 members of mode functor Fn with result R; expanded inside the namespace by each unit.
#define NURVO_COMBINER_MEMBERS(Fn, R, X1, X2)                                                                          \
    template struct Combiner<InstructionSetSse2, Fn, void, R, X1, X1, X2, unsigned char>;                              \
    template struct Combiner<InstructionSetSse2, Fn, void, R, X1, X1, X2, unsigned short>;                             \
    template struct Combiner<InstructionSetSse2, Fn, void, R, X1, X1, X2, float>;
#define NURVO_COMBINER_MEMBERS_OF(Fn, R, X1)                                                                           \
    NURVO_COMBINER_MEMBERS(Fn, R, X1, unsigned char)                                                                   \
    NURVO_COMBINER_MEMBERS(Fn, R, X1, unsigned short) NURVO_COMBINER_MEMBERS(Fn, R, X1, float)
// The one combine_union member of mode functor Fn, in the mode's 8-bit unit.
#define NURVO_COMBINER_UNION_MEMBER(Fn) template struct combine_union<InstructionSetSse2, void, Fn>;
#define NURVO_COMBINER_MEMBERS_FOR_RESULT(Fn, R)                                                                       \
    NURVO_COMBINER_MEMBERS_OF(Fn, R, unsigned char)                                                                    \
    NURVO_COMBINER_MEMBERS_OF(Fn, R, unsigned short) NURVO_COMBINER_MEMBERS_OF(Fn, R, float)
