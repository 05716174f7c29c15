#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"
#include "datastorage/simd/Combiner.h"
#include "datastorage/simd/KernelFrame_sse2.h"
#include "datastorage/simd/Sse2Blend_p.h"
#include "datastorage/simd/Sse2Lanes_p.h"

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

// The pointers of one combine_union call, copied so that they stay in registers (the stores could
// alias the caller's structure).
template <int N>
struct UnionPointers
{
    U8* d[N];
    const U8* x1[N];
    const U8* x2[N];
    const U8* a1;
    const U8* a2;
    U8* da;
};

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

template <class Fn, int N, bool Inv, UnionRoad Road, bool Unit>
void unionRows(const KernelSize& size, float opacity, const BlendUnionChannels& colour, const U8* a1, const U8* a2,
               U8* da)
{
    UnionPointers<N> p;
    for (int c = 0; c < N; ++c) {
        p.d[c] = colour.d[c];
        p.x1[c] = colour.x1[c];
        p.x2[c] = colour.x2[c];
    }
    p.a1 = a1;
    p.a2 = a2;
    p.da = da;
    const Lanes4 k(opacity);
    const int full = size.width & ~15;
    for (int y = 0; y < size.height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * kTileRowStride;
        for (int x = 0; x < full; x += 16)
            unionStep<Fn, N, Inv, Road, Unit>(k, row + x, p);
        if (full < size.width)
            unionElements<Fn>(size.width - full, opacity, Inv, colour, row + full, a1, a2, da);
    }
}

template <class Fn, int N, bool Inv>
void unionRoads(const KernelSize& size, float opacity, const BlendUnionChannels& colour, const U8* a1, const U8* a2,
                U8* da)
{
    if (opacity == 1.0f)
        unionRows<Fn, N, Inv, UnionRoad::Quotient, true>(size, opacity, colour, a1, a2, da);
    else if (opacity >= 0.0f && opacity <= 1.0f)
        unionRows<Fn, N, Inv, UnionRoad::Quotient, false>(size, opacity, colour, a1, a2, da);
    else
        unionRows<Fn, N, Inv, UnionRoad::General, false>(size, opacity, colour, a1, a2, da);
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
