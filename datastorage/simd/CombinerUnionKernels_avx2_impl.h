#pragma once

#include "datastorage/simd/CombinerKernels_impl.h"

#include <immintrin.h>

// The weights road of combine_union (CombinerKernels_impl.h) on 256-bit registers, for every mode
// but those whose B - Cb comes from the table of every colour pair (kHasWideRoad). Included only
// by the <Mode>CombinerUnion_avx2.cpp units, which the library compiles with its usual flags:
// only the functions marked target("avx2") here hold AVX2 instructions, and combine_union calls
// them only where InstructionTraits::avx2(), so no inline function of the SSE2 headers is ever
// emitted with them.
//
// Every float of the SSE2 road is formed here by the same operations in the same order, eight
// lanes at a time, so the values, their nearness to a half and the bytes are the SSE2 road's;
// the channels sent to the element rule's float steps and the ends of rows take the SSE2 code.
namespace Nurvo::DataStorage::Simd {

namespace Sse2 {

#define NURVO_AVX2_INLINE [[gnu::target("avx2"), gnu::always_inline]] inline

struct WideModeWeights
{
    __m256 top[2], blend[2]; // elements 0..7 and 8..15 of UnitModeWeights' top and blend
    __m128i alpha;
    __m128i transparent;
};

// Eight floats of words 0..7 (q = 0) or 8..15 (q = 1) of w: unsigned, and signed times 65536 (as
// the SSE2 road's words in the high halves of dwords).
NURVO_AVX2_INLINE __m128i wordsHalf(__m256i w, int q)
{
    return q == 0 ? _mm256_castsi256_si128(w) : _mm256_extracti128_si256(w, 1);
}
NURVO_AVX2_INLINE __m256 unsignedWords(__m256i w, int q)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(wordsHalf(w, q)));
}
NURVO_AVX2_INLINE __m256 shiftedWords(__m256i w, int q)
{
    return _mm256_cvtepi32_ps(_mm256_slli_epi32(_mm256_cvtepi16_epi32(wordsHalf(w, q)), 16));
}

// unitModeWeights on sixteen words at once.
template <class Fn>
NURVO_AVX2_INLINE WideModeWeights unitModeWeightsWide(__m128i bottomAlpha, __m128i topAlpha)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i m255 = _mm256_set1_epi16(255);
    const __m256 scale = _mm256_set1_ps(0x1p-16f);
    const __m256 blendFactor = _mm256_set1_ps(UnitOffsetForm<Fn>::kBlendFactor);
    const __m256i ab = _mm256_cvtepu8_epi16(bottomAlpha);
    const __m256i as = _mm256_cvtepu8_epi16(topAlpha);
    const __m256i wt = _mm256_mullo_epi16(_mm256_sub_epi16(m255, ab), as);
    const __m256i wm = _mm256_mullo_epi16(ab, as);
    const __m256i d = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(m255, as), ab), wt), wm);
    const __m256i divisor = _mm256_sub_epi16(d, _mm256_cmpeq_epi16(d, zero));
    WideModeWeights r;
    #pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        const __m256 reciprocal = _mm256_div_ps(scale, unsignedWords(divisor, q));
        r.top[q] = _mm256_mul_ps(unsignedWords(wt, q), reciprocal);
        if constexpr (UnitOffsetForm<Fn>::kTerm == UnitTerm::Lanes)
            r.top[q] = _mm256_mul_ps(r.top[q], _mm256_set1_ps(65536.0f));
        r.blend[q] = _mm256_mul_ps(unsignedWords(wm, q), reciprocal);
        if constexpr (UnitOffsetForm<Fn>::kTerm != UnitTerm::Offset)
            r.blend[q] = _mm256_mul_ps(r.blend[q], blendFactor);
    }
    r.alpha = unitAlphaBytes(_mm256_castsi256_si128(d), _mm256_extracti128_si256(d, 1));
    r.transparent = _mm_cmpeq_epi8(_mm_or_si128(bottomAlpha, topAlpha), _mm_setzero_si128());
    return r;
}

// scaledModeWeights on eight lanes at once; the alpha's bytes and the transparent lanes by the
// SSE2 conversions of the same composite alphas.
template <class Fn>
NURVO_AVX2_INLINE WideModeWeights scaledModeWeightsWide(float opacity, __m128i bottomAlpha, __m128i topAlpha)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 unit = _mm256_broadcastss_ps(Constants.float_recip_255.f());
    const __m256 k = _mm256_set1_ps(opacity);
    const __m256 scale = _mm256_set1_ps(0x1p-16f);
    const __m256 blendFactor = _mm256_set1_ps(UnitOffsetForm<Fn>::kBlendFactor);
    const __m256i ab16 = _mm256_cvtepu8_epi16(bottomAlpha);
    const __m256i as16 = _mm256_cvtepu8_epi16(topAlpha);
    WideModeWeights r;
    Group<float> ar, transparent;
    #pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        const __m256 ab = _mm256_mul_ps(unsignedWords(ab16, q), unit);
        // Combiners::scaledAlpha and Combiners::unionAlpha.
        const __m256 as = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(unsignedWords(as16, q), unit), k), zero);
        const __m256 composite = _mm256_sub_ps(_mm256_add_ps(ab, as), _mm256_add_ps(_mm256_mul_ps(ab, as), zero));
        const __m256 none = _mm256_cmp_ps(composite, zero, _CMP_EQ_OQ);
        const __m256 reciprocal = _mm256_div_ps(scale, _mm256_add_ps(composite, _mm256_and_ps(none, one)));
        const __m256 covered = _mm256_mul_ps(as, reciprocal);
        r.top[q] = _mm256_mul_ps(_mm256_sub_ps(one, ab), covered);
        if constexpr (UnitOffsetForm<Fn>::kTerm == UnitTerm::Lanes)
            r.top[q] = _mm256_mul_ps(r.top[q], _mm256_set1_ps(65536.0f));
        r.blend[q] = _mm256_mul_ps(ab, covered);
        if constexpr (UnitOffsetForm<Fn>::kTerm != UnitTerm::Offset)
            r.blend[q] = _mm256_mul_ps(r.blend[q], blendFactor);
        ar.v[2 * q] = _mm256_castps256_ps128(composite);
        ar.v[2 * q + 1] = _mm256_extractf128_ps(composite, 1);
        transparent.v[2 * q] = _mm256_castps256_ps128(none);
        transparent.v[2 * q + 1] = _mm256_extractf128_ps(none, 1);
    }
    r.alpha = toIntegerInRange<U8>(ar).v;
    r.transparent = maskAs<U8>(transparent).v;
    return r;
}

// Sixteen words from an SSE2 word hook run on each half of them: hook(b, s) gives one vector,
// or hook(b, s, f, g) two.
template <class Hook>
NURVO_AVX2_INLINE __m256i bothHalves(__m256i b, __m256i s, Hook hook)
{
    return _mm256_setr_m128i(hook(_mm256_castsi256_si128(b), _mm256_castsi256_si128(s)),
                             hook(_mm256_extracti128_si256(b, 1), _mm256_extracti128_si256(s, 1)));
}
template <class Hook>
NURVO_AVX2_INLINE void bothHalves(__m256i b, __m256i s, Hook hook, __m256i& f, __m256i& g)
{
    __m128i f0, g0, f1, g1;
    hook(_mm256_castsi256_si128(b), _mm256_castsi256_si128(s), f0, g0);
    hook(_mm256_extracti128_si256(b, 1), _mm256_extracti128_si256(s, 1), f1, g1);
    f = _mm256_setr_m128i(f0, f1);
    g = _mm256_setr_m128i(g0, g1);
}

// unitModeBytes on eight lanes at once. The integer forms run the mode's SSE2 hooks on each half
// of the sixteen words (a few word operations); the lanes form takes Fn::unitBlendWide.
template <class Fn>
NURVO_AVX2_INLINE __m128i unitModeBytesWide(__m128i bottom, __m128i top, const WideModeWeights& w,
                                            const float* table, __m256& nearHalf)
{
    constexpr UnitTerm kTerm = UnitOffsetForm<Fn>::kTerm;
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256i cb = _mm256_cvtepu8_epi16(bottom);
    const __m256i cs = _mm256_cvtepu8_epi16(top);
    __m256i towardBlend = cb, factor = cb;
    if constexpr (kTerm == UnitTerm::ScaledTable)
        bothHalves(
            cb, cs, [](__m128i b, __m128i s, __m128i& i, __m128i& f) { Fn::unitTableTerm(b, s, i, f); }, towardBlend,
            factor);
    else if constexpr (kTerm == UnitTerm::Factors)
        bothHalves(
            cb, cs, [](__m128i b, __m128i s, __m128i& f, __m128i& g) { Fn::unitFactors(b, s, f, g); }, towardBlend,
            factor);
    else if constexpr (kTerm == UnitTerm::Offset || kTerm == UnitTerm::Product)
        towardBlend = bothHalves(cb, cs, [](__m128i b, __m128i s) { return Fn::unitOffset(b, s); });
    const __m256i towardTop = _mm256_sub_epi16(cs, cb);
    __m256i steps[2];
    #pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        __m256 blend, topTerm;
        if constexpr (kTerm == UnitTerm::Lanes) {
            const __m256 b = unsignedWords(cb, q), s = unsignedWords(cs, q);
            blend = Fn::unitBlendWide(b, s);
            topTerm = _mm256_sub_ps(s, b);
        } else {
            topTerm = shiftedWords(towardTop, q);
            if constexpr (kTerm == UnitTerm::ScaledTable) {
                const __m256i index = _mm256_cvtepu16_epi32(wordsHalf(towardBlend, q));
                blend = _mm256_mul_ps(shiftedWords(factor, q), _mm256_i32gather_ps(table, index, 4));
            } else if constexpr (kTerm == UnitTerm::Factors) {
                // The exact products of the signed words: each dword holds one word and a zero.
                blend = _mm256_cvtepi32_ps(_mm256_madd_epi16(_mm256_cvtepu16_epi32(wordsHalf(towardBlend, q)),
                                                             _mm256_cvtepu16_epi32(wordsHalf(factor, q))));
            } else if constexpr (kTerm == UnitTerm::Product) {
                blend = unsignedWords(towardBlend, q);
            } else {
                blend = shiftedWords(towardBlend, q);
            }
        }
        const __m256 value = _mm256_add_ps(_mm256_mul_ps(topTerm, w.top[q]), _mm256_mul_ps(blend, w.blend[q]));
        steps[q] = _mm256_cvtps_epi32(value);
        nearHalf = _mm256_max_ps(nearHalf, _mm256_and_ps(_mm256_sub_ps(value, _mm256_cvtepi32_ps(steps[q])), absMask));
    }
    // packs works within each 128-bit half: words 0..3, 8..11 | 4..7, 12..15 until the permute.
    const __m256i words = _mm256_add_epi16(_mm256_permute4x64_epi64(_mm256_packs_epi32(steps[0], steps[1]), 0xD8), cb);
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// weightsModeStep by the eight-lane forms.
template <class Fn, int N, bool Inv, bool Unit>
NURVO_AVX2_INLINE void weightsModeStepWide(float opacity, const float* table, std::ptrdiff_t i,
                                           const UnionPointers<N>& p)
{
    const __m128i bottomAlpha = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.a1 + i));
    const __m128i topAlpha = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.a2 + i));
    WideModeWeights w;
    if constexpr (Unit)
        w = unitModeWeightsWide<Fn>(bottomAlpha, topAlpha);
    else
        w = scaledModeWeightsWide<Fn>(opacity, bottomAlpha, topAlpha);
    const int transparentBits = _mm_movemask_epi8(w.transparent);
    const __m256 tieLimit = _mm256_broadcastss_ps(kUnitModeTieLimit.f());
    #pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
        const Group<U8> read = load<UnalignedAccess>(p.x1[c] + i);
        if (transparentBits == 0xFFFF) {
            store<UnalignedAccess>(p.d[c] + i, read);
            continue;
        }
        const Group<U8> bottom = complementedIf(Inv, read);
        const Group<U8> top = complementedIf(Inv, load<UnalignedAccess>(p.x2[c] + i));
        __m256 nearHalf = _mm256_setzero_ps();
        Group<U8> result{unitModeBytesWide<Fn>(bottom.v, top.v, w, table, nearHalf)};
        if (_mm256_movemask_ps(_mm256_cmp_ps(nearHalf, tieLimit, _CMP_GT_OQ)) != 0) [[unlikely]]
            result.v = exactModeChannel<Fn, Inv, Unit>(Lanes4(opacity), p.x1[c] + i, p.a1 + i, p.x2[c] + i, p.a2 + i);
        if (transparentBits != 0)
            result.v = selectBits(w.transparent, bottom.v, result.v);
        store<UnalignedAccess>(p.d[c] + i, complementedIf(Inv, result));
    }
    store<UnalignedAccess>(p.da + i, Group<U8>{w.alpha});
}

template <class Fn, int N, bool Inv, bool Unit>
[[gnu::target("avx2")]] void unionRowsWide(const KernelSize& size, float opacity, const BlendUnionChannels& colour,
                                           const U8* a1, const U8* a2, U8* da)
{
    const UnionPointers<N> p(colour, a1, a2, da);
    const float* table = nullptr;
    if constexpr (UnitOffsetForm<Fn>::kTerm == UnitTerm::ScaledTable)
        table = Fn::unitTable();
    const int full = size.width & ~15;
    for (int y = 0; y < size.height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * kTileRowStride;
        for (int x = 0; x < full; x += 16)
            weightsModeStepWide<Fn, N, Inv, Unit>(opacity, table, row + x, p);
        if (full < size.width)
            unionElements<Fn>(size.width - full, opacity, Inv, colour, row + full, a1, a2, da);
    }
}

#undef NURVO_AVX2_INLINE

template <class Fn, int N>
void unionChannelsWide(const KernelSize& size, float opacity, bool inverted, const BlendUnionChannels& colour,
                       const U8* a1, const U8* a2, U8* da)
{
    const bool unit = opacity == 1.0f;
    if (inverted)
        (unit ? unionRowsWide<Fn, N, true, true> : unionRowsWide<Fn, N, true, false>)(size, opacity, colour, a1, a2,
                                                                                     da);
    else
        (unit ? unionRowsWide<Fn, N, false, true> : unionRowsWide<Fn, N, false, false>)(size, opacity, colour, a1, a2,
                                                                                       da);
}

} // namespace Sse2

template <class Fn>
void combine_union_avx2<Fn>::Eval(const KernelSize& size, float opacity, bool inverted,
                                  const BlendUnionChannels& colour, const unsigned char* a1, const unsigned char* a2,
                                  unsigned char* da)
{
    switch (colour.count) {
    case 1: Sse2::unionChannelsWide<Fn, 1>(size, opacity, inverted, colour, a1, a2, da); break;
    case 2: Sse2::unionChannelsWide<Fn, 2>(size, opacity, inverted, colour, a1, a2, da); break;
    case 3: Sse2::unionChannelsWide<Fn, 3>(size, opacity, inverted, colour, a1, a2, da); break;
    default: Sse2::unionChannelsWide<Fn, 4>(size, opacity, inverted, colour, a1, a2, da); break;
    }
}

} // namespace Nurvo::DataStorage::Simd

// The AVX2 member of mode functor Fn, in the mode's _avx2 unit.
#define NURVO_COMBINER_UNION_AVX2_MEMBER(Fn) template struct combine_union_avx2<Fn>;
