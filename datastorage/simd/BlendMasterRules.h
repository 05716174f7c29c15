#pragma once

#include "datastorage/simd/BlendRules.h"

// The per-element rules of the Normal blend whose top alpha is weakened by a master factor (the
// layer opacity) or given by it, and of the interpolation by a per-element weight scaled by a
// master factor, with row loops that apply them over a piece of a tile. The SSE2 kernels of
// MasterBlendKernels.h give these values bit for bit for every input and every factor, so the
// operators may run either road for any piece.
//
// They are written in the terms of BlendRules.h: normalOver (capped quotient, +0 last),
// productOf, interpolateIn and the saturating conversions of ConvertMemory.h. The factor is used
// as given; clamping it is the caller's business.
namespace Nurvo::DataStorage::Simd {

// The type in which ipol3_ma works: the widest of a, b and t (8-bit < 16-bit < float).
template <class A, class B, class T>
using WidestOf3 = DomainOf<DomainOf<A, B>, T>;

// blend_ma: Normal over with the top alpha a2 * k (normalised first, then scaled: never a
// premultiplied scale). Where the composite alpha is 0 the bottom colour is converted directly
// from its own type.
template <class R, class X1, class A1, class X2, class A2>
inline R blend_ma_rule(float k, X1 x1, A1 a1, X2 x2, A2 a2)
{
    static_assert(std::is_same_v<X1, A1>, "the bottom colour and alpha share one type");
    const NormalOver over = normalOver(convertSample<float>(x1), convertSample<float>(a1), convertSample<float>(x2),
                                       convertSample<float>(a2) * k);
    return over.transparent ? convertSample<R>(x1) : convertSample<R>(over.value);
}

// blend_0_ma: Normal over with one top alpha k for the whole piece (the caller's uniform top
// alpha times its opacity); no top alpha sample is read.
template <class R, class X1, class A1, class X2>
inline R blend_0_ma_rule(float k, X1 x1, A1 a1, X2 x2)
{
    static_assert(std::is_same_v<X1, A1>, "the bottom colour and alpha share one type");
    const NormalOver over = normalOver(convertSample<float>(x1), convertSample<float>(a1), convertSample<float>(x2), k);
    return over.transparent ? convertSample<R>(x1) : convertSample<R>(over.value);
}

// ipol3_ma: from a to b by the weight k * t, all in K, the widest of a, b and t. An integer k is
// on K's scale (the caller's opacity times 255 or 65535); the weight is rounded there before it
// is applied: (k * t + 127) / 255 or (k * t + 32767) / 65535, and in float t * k unrounded.
template <class R, class K, class A, class B, class T>
inline R ipol3_ma_rule(K k, A a, B b, T t)
{
    static_assert(std::is_same_v<K, WidestOf3<A, B, T>>, "the factor has the widest operand type");
    const K w = productOf(k, convertSample<K>(t));
    return convertSample<R>(interpolateIn(convertSample<K>(a), convertSample<K>(b), w));
}

// ---- Row loops --------------------------------------------------------------------------------

// The operators' scalar roads: the same operands as the kernels' Eval. The destination may be
// the bottom colour or a (each element is read before it is written); blend_0_ma never reads a2.
template <class R, class X1, class A1, class X2, class A2>
inline void blend_ma_scalar(const KernelSize& size, float k, R* d, const X1* x1, const A1* a1, const X2* x2,
                            const A2* a2)
{
    applyRows(size, [k](X1 v1, A1 w1, X2 v2, A2 w2) { return blend_ma_rule<R>(k, v1, w1, v2, w2); }, d, x1, a1, x2,
              a2);
}

template <class R, class X1, class A1, class X2, class A2>
inline void blend_0_ma_scalar(const KernelSize& size, float k, R* d, const X1* x1, const A1* a1, const X2* x2, const A2*)
{
    applyRows(size, [k](X1 v1, A1 w1, X2 v2) { return blend_0_ma_rule<R>(k, v1, w1, v2); }, d, x1, a1, x2);
}

template <class K, class R, class A, class B, class T>
inline void ipol3_ma_scalar(const KernelSize& size, K k, R* d, const A* a, const B* b, const T* t)
{
    applyRows(size, [k](A va, B vb, T vt) { return ipol3_ma_rule<R>(k, va, vb, vt); }, d, a, b, t);
}

// The colour channels of one layer over one bottom, sharing the two alphas (blend_ma_union).
// Channels 0 to count - 1 are used; rows are 64 elements apart as in every tile piece.
struct BlendUnionChannels
{
    static constexpr int kMaxCount = 4;
    int count = 0;
    unsigned char* d[kMaxCount] = {};
    const unsigned char* x1[kMaxCount] = {};
    const unsigned char* x2[kMaxCount] = {};
};

// blend_ma_rule on every colour channel, then alpha_blend_ma_rule into da: d[c] may be x1[c]
// and da may be a1, which the colour rows read before the alpha rows overwrite it.
inline void blend_ma_union_scalar(const KernelSize& size, float k, const BlendUnionChannels& colour,
                                  const unsigned char* a1, const unsigned char* a2, unsigned char* da)
{
    for (int c = 0; c < colour.count; ++c)
        blend_ma_scalar(size, k, colour.d[c], colour.x1[c], a1, colour.x2[c], a2);
    alpha_blend_ma_scalar(size, k, da, a1, a2);
}

} // namespace Nurvo::DataStorage::Simd
