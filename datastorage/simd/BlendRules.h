#pragma once

#include "datastorage/simd/KernelRules.h"

// The per-element rules of the Normal blend at full opacity, the interpolation by a per-element
// or a master factor and the alpha union with or without a master factor, with row loops that
// apply them over a piece of a tile. The SSE2 kernels of BlendKernels.h give these values bit for
// bit, so the operators may run either road for any piece.
//
// Float arithmetic is single precision, one rounding per operation in the order written (the
// build forbids contraction into fused operations). Float results get +0 last, so a negative
// zero is stored as +0 on both roads; conversions to integers saturate (ConvertMemory.h).
namespace Nurvo::DataStorage::Simd {

// ---- Normal (source-over) compositing of straight colours -----------------------------------

// The composite of a top colour cs with alpha as over a bottom colour cb with alpha ab, as
// fractions: ((1 - as) * (ab * cb) + cs * as) / ar with ar = (ab + as) - ab * as. The grouping
// decides the last bit of the result. `transparent` is set where ar compares equal to 0 (+0 or
// -0; NaN does not): there `value` is meaningless and the caller keeps the bottom colour.
//
// The quotient is taken only where the numerator lies below ar, otherwise it is exactly 1: with
// fractions within 0..1 the exact quotient never exceeds 1, and rounding alone can lift n above
// ar (white over white: 1 + 2^-23), so the cap returns the exact value. A NaN n or ar gives 1.
struct NormalOver
{
    bool transparent;
    float value;
};

inline NormalOver normalOver(float cb, float ab, float cs, float as)
{
    const float ar = (ab + as) - ab * as;
    if (ar == 0.0f)
        return {true, 0.0f};
    const float n = (1.0f - as) * (ab * cb) + cs * as;
    return {false, (n < ar ? n / ar : 1.0f) + 0.0f};
}

// blend_0: the top composited over the bottom at full opacity; only the colour is produced.
// Where both alphas are 0 the bottom colour is converted directly from its own type (a 16-bit
// 129 gives 0 in 8 bits there, but 1 through the float route under an opaque bottom).
template <class R, class X1, class A1, class X2, class A2>
inline R blend_0_rule(X1 x1, A1 a1, X2 x2, A2 a2)
{
    static_assert(std::is_same_v<X1, A1>, "the bottom colour and alpha share one type");
    const NormalOver over = normalOver(convertSample<float>(x1), convertSample<float>(a1), convertSample<float>(x2),
                                       convertSample<float>(a2));
    return over.transparent ? convertSample<R>(x1) : convertSample<R>(over.value);
}

// ---- Interpolation ----------------------------------------------------------------------------

// From a to b by the weight w in one type's arithmetic: the weighted sum b*w + a*(max - w) over
// max, rounded to nearest (never a tie) in the integer types. Every integer intermediate is
// non-negative and fits 32 bits (at most 65535 * 65535 + 32767). In float the weighted sum too,
// never a + (b - a) * w, which rounds differently.
inline unsigned char interpolateIn(unsigned char a, unsigned char b, unsigned char w)
{
    return static_cast<unsigned char>((unsigned(b) * w + unsigned(a) * (255u - w) + 127u) / 255u);
}
inline unsigned short interpolateIn(unsigned short a, unsigned short b, unsigned short w)
{
    return static_cast<unsigned short>((unsigned(b) * w + unsigned(a) * (65535u - w) + 32767u) / 65535u);
}
inline float interpolateIn(float a, float b, float w) { return w * b + (1.0f - w) * a + 0.0f; }

// ipol: d = b*t + a*(1 - t). The domain is chosen by a and b alone (DomainOf); t enters it by
// the sample conversions, so a 16-bit t in the 8-bit domain weighs (t + 127) / 257 and a float t
// weighs its saturated rounding to 8 or 16 bits.
template <class R, class A, class B, class T>
inline R ipol_rule(A a, B b, T t)
{
    using W = DomainOf<A, B>;
    return convertSample<R>(interpolateIn(convertSample<W>(a), convertSample<W>(b), convertSample<W>(t)));
}

// ipol_ma: the same with one factor k for the whole piece; K is never narrower than the domain.
// Equal to ipol with a factor operand of type K holding k everywhere.
template <class R, class K, class A, class B>
inline R ipol_ma_rule(K k, A a, B b)
{
    return ipol_rule<R>(a, b, k);
}

// ---- Alpha union ------------------------------------------------------------------------------

// a + b - a*b of two coverages in single precision: the sum first, the product separately, then
// the difference. Algebraically equal forms (a + b*(1 - a), 1 - (1 - a)*(1 - b)) differ in the
// last place. Nothing is clamped.
inline float alphaUnion(float a, float b) { return (a + b) - b * a + 0.0f; }

// alpha_blend: the union of two alphas, always computed in float, also for integer samples.
template <class R, class A, class B>
inline R alpha_blend_rule(A a, B b)
{
    return convertSample<R>(alphaUnion(convertSample<float>(a), convertSample<float>(b)));
}

// alpha_blend_ma: the union of a with b scaled by k (m = b*k first; k used as given). With
// k = 1 it equals alpha_blend bit for bit.
template <class R, class A, class B>
inline R alpha_blend_ma_rule(float k, A a, B b)
{
    return convertSample<R>(alphaUnion(convertSample<float>(a), convertSample<float>(b) * k));
}

// ---- Row loops --------------------------------------------------------------------------------

// The operators' scalar roads: the same operands as the kernels' Eval. A destination may be one
// of the sources (each element is read before it is written).
template <class R, class X1, class A1, class X2, class A2>
inline void blend_0_scalar(const KernelSize& size, R* d, const X1* x1, const A1* a1, const X2* x2, const A2* a2)
{
    applyRows(size, [](X1 vx1, A1 va1, X2 vx2, A2 va2) { return blend_0_rule<R>(vx1, va1, vx2, va2); }, d, x1, a1, x2, a2);
}

template <class R, class A, class B, class T>
inline void ipol_scalar(const KernelSize& size, R* d, const A* a, const B* b, const T* t)
{
    applyRows(size, [](A va, B vb, T vt) { return ipol_rule<R>(va, vb, vt); }, d, a, b, t);
}

template <class K, class R, class A, class B>
inline void ipol_ma_scalar(const KernelSize& size, K k, R* d, const A* a, const B* b)
{
    applyRows(size, [k](A va, B vb) { return ipol_ma_rule<R>(k, va, vb); }, d, a, b);
}

template <class R, class A, class B>
inline void alpha_blend_scalar(const KernelSize& size, R* d, const A* a, const B* b)
{
    applyRows(size, [](A va, B vb) { return alpha_blend_rule<R>(va, vb); }, d, a, b);
}

template <class R, class A, class B>
inline void alpha_blend_ma_scalar(const KernelSize& size, float k, R* d, const A* a, const B* b)
{
    applyRows(size, [k](A va, B vb) { return alpha_blend_ma_rule<R>(k, va, vb); }, d, a, b);
}

} // namespace Nurvo::DataStorage::Simd
