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

} // namespace Sse2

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
#define NURVO_COMBINER_MEMBERS_FOR_RESULT(Fn, R)                                                                       \
    NURVO_COMBINER_MEMBERS_OF(Fn, R, unsigned char)                                                                    \
    NURVO_COMBINER_MEMBERS_OF(Fn, R, unsigned short) NURVO_COMBINER_MEMBERS_OF(Fn, R, float)
