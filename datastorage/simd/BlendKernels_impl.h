#pragma once

#include "datastorage/simd/BlendKernels.h"
#include "datastorage/simd/KernelFrame_sse2.h"
#include "datastorage/simd/Sse2Blend_p.h"

// Operation tags and Eval bodies of the families of BlendKernels.h. Included only by the
// *_sse2.cpp files that instantiate the members. A step is forced inline into the row loop: a
// call per sixteen elements would pass the groups through memory.
namespace Nurvo::DataStorage::Simd {

namespace Sse2 {

// Every operand and the result are 8- or 16-bit samples: the float arithmetic then stays within
// 0..1 up to its rounding, and the in-range shortcuts of Sse2Blend_p.h give the rule's values.
template <class... T>
inline constexpr bool kIntegerOnly = (!std::is_same_v<T, float> && ...);

// One step of the Normal blend once both alphas are normalised (as already scaled by the
// factor). A step whose sixteen composite alphas are all 0 stores the bottom colour converted
// directly and never reads the top colour; otherwise lanes with a zero composite alpha take that
// conversion in place of the quotient.
//
// InRange: every sample and the factor are known to lie within 0..1 and the result is an integer
// type, so the plain quotient rounds to the capped one (see normalOverQuotient).
template <bool InRange, class Io, class R, class X1, class X2>
[[gnu::always_inline]] inline void normalOverStep(R* d, const X1* x1, const Group<float>& ab, const Group<float>& as,
                                                  const X2* x2)
{
    const Group<float> ar = compositeAlpha(ab, as);
    const Group<float> transparent = equalsZero(ar);
    const int transparentBits = maskBits(transparent);
    const Group<X1> bottom = load<Io>(x1);
    if (transparentBits == 0xFFFF) {
        store<Io>(d, convert<R>(bottom));
        return;
    }
    const Group<float> cb = convert<float>(bottom);
    const Group<float> cs = convert<float>(load<Io>(x2));
    Group<R> result;
    if constexpr (InRange)
        result = toIntegerInRange<R>(normalOverQuotient(cb, ab, cs, as, ar));
    else
        result = convert<R>(normalOverValue(cb, ab, cs, as, ar));
    if (transparentBits != 0)
        result = select(maskAs<R>(transparent), convert<R>(bottom), result);
    store<Io>(d, result);
}

// The alphas are loaded and tested first: a step whose sixteen elements are all transparent
// (ar = 0) stores the bottom colour converted directly and never reads the top colour.
struct blend_0_
{
    template <class Io, class R, class X1, class A1, class X2, class A2>
    [[gnu::always_inline]] static inline void step(R* d, const X1* x1, const A1* a1, const X2* x2, const A2* a2)
    {
        if constexpr (std::is_same_v<R, U8> && std::is_same_v<X1, U8> && std::is_same_v<X2, U8>
                      && std::is_same_v<A2, U8>) {
            // All 8-bit: one integer weight per element (unitBlendWeights); a piece it cannot
            // round with certainty takes the float steps below.
            const __m128i bottomAlpha = Io::load(a1);
            const __m128i topAlpha = Io::load(a2);
            const __m128i bottom = Io::load(x1);
            const __m128i transparent = _mm_cmpeq_epi8(_mm_or_si128(bottomAlpha, topAlpha), Constants.zero_int.i());
            if (_mm_movemask_epi8(transparent) == 0xFFFF) {
                Io::store(d, bottom);
                return;
            }
            __m128 nearHalf = _mm_setzero_ps();
            const __m128i result = unitBlendBytes(bottom, Io::load(x2), unitBlendWeights(bottomAlpha, topAlpha), nearHalf);
            if (unitBlendDecided(nearHalf)) [[likely]] {
                Io::store(d, result);
                return;
            }
        }
        normalOverStep<kIntegerOnly<R, X1, X2, A2>, Io, R>(d, x1, convert<float>(load<Io>(a1)),
                                                          convert<float>(load<Io>(a2)), x2);
    }

    template <class R, class X1, class A1, class X2, class A2>
    static R rule(X1 x1, A1 a1, X2 x2, A2 a2)
    {
        return blend_0_rule<R>(x1, a1, x2, a2);
    }
};

// Every operand enters the domain of a and b, the weighted sum is rounded there and converted.
struct ipol_
{
    template <class Io, class R, class A, class B, class T>
    [[gnu::always_inline]] static inline void step(R* d, const A* a, const B* b, const T* t)
    {
        using W = DomainOf<A, B>;
        store<Io>(d, convert<R>(interpolate(convert<W>(load<Io>(a)), convert<W>(load<Io>(b)), convert<W>(load<Io>(t)))));
    }

    template <class R, class A, class B, class T>
    static R rule(A a, B b, T t)
    {
        return ipol_rule<R>(a, b, t);
    }
};

// k enters the domain once per call (MasterFactor), by the same scalar conversions as the rule.
struct ipol_ma_
{
    template <class K>
    static MasterFactor broadcast(K k)
    {
        return masterFactor(k);
    }

    template <class Io, class R, class A, class B>
    [[gnu::always_inline]] static inline void step(const MasterFactor& k, R* d, const A* a, const B* b)
    {
        using W = DomainOf<A, B>;
        store<Io>(d, convert<R>(interpolate(convert<W>(load<Io>(a)), convert<W>(load<Io>(b)), k)));
    }

    template <class R, class K, class A, class B>
    static R rule(K k, A a, B b)
    {
        return ipol_ma_rule<R>(k, a, b);
    }
};

// Always in single precision, whatever the sample types.
struct alpha_blend_
{
    template <class Io, class R, class A, class B>
    [[gnu::always_inline]] static inline void step(R* d, const A* a, const B* b)
    {
        const Group<float> fa = convert<float>(load<Io>(a));
        const Group<float> fb = convert<float>(load<Io>(b));
        // With a and b within 0..1 the union lies within 0..1 + 2^-22.
        if constexpr (kIntegerOnly<R, A, B>)
            store<Io>(d, toIntegerInRange<R>(alphaUnionUnsigned(fa, fb)));
        else
            store<Io>(d, convert<R>(alphaUnion(fa, fb)));
    }

    template <class R, class A, class B>
    static R rule(A a, B b)
    {
        return alpha_blend_rule<R>(a, b);
    }
};

struct alpha_blend_ma_
{
    static __m128 broadcast(float k) { return _mm_set1_ps(k); }

    template <class Io, class R, class A, class B>
    [[gnu::always_inline]] static inline void step(__m128 k, R* d, const A* a, const B* b)
    {
        const Group<float> scaledB = lanewise(convert<float>(load<Io>(b)), Group<float>{{k, k, k, k}},
                                              [](__m128 y, __m128 f) { return _mm_mul_ps(y, f); });
        store<Io>(d, convert<R>(alphaUnion(convert<float>(load<Io>(a)), scaledB)));
    }

    template <class R, class A, class B>
    static R rule(float k, A a, B b)
    {
        return alpha_blend_ma_rule<R>(k, a, b);
    }
};

} // namespace Sse2

template <class R, class X1, class A1, class X2, class A2>
void blend_0<InstructionSetSse2, void, R, X1, A1, X2, A2>::Eval(const KernelSize& size, R* d, const X1* x1, const A1* a1,
                                                                const X2* x2, const A2* a2)
{
    EvalCore<InstructionSetSse2, Sse2::blend_0_>(size, 16, d, x1, a1, x2, a2);
}

template <class R, class A, class B, class T>
void ipol<InstructionSetSse2, void, R, A, B, T>::Eval(const KernelSize& size, R* d, const A* a, const B* b, const T* t)
{
    EvalCore<InstructionSetSse2, Sse2::ipol_>(size, 16, d, a, b, t);
}

template <class K, class R, class A, class B>
void ipol_ma<InstructionSetSse2, void, K, R, A, B>::Eval(const KernelSize& size, K k, R* d, const A* a, const B* b)
{
    EvalCoreMaster<InstructionSetSse2, Sse2::ipol_ma_>(size, 16, k, d, a, b);
}

template <class R, class A, class B>
void alpha_blend<InstructionSetSse2, void, R, A, B>::Eval(const KernelSize& size, R* d, const A* a, const B* b)
{
    EvalCore<InstructionSetSse2, Sse2::alpha_blend_>(size, 16, d, a, b);
}

template <class R, class A, class B>
void alpha_blend_ma<InstructionSetSse2, void, float, R, A, B>::Eval(const KernelSize& size, float k, R* d, const A* a, const B* b)
{
    EvalCoreMaster<InstructionSetSse2, Sse2::alpha_blend_ma_>(size, 16, k, d, a, b);
}

} // namespace Nurvo::DataStorage::Simd

// The 27 blend_0 members with result R, one per bottom type (colour and alpha), top colour type
// and top alpha type; expanded inside the namespace by each result type's unit.
#define NURVO_BLEND_0_MEMBERS(R, X1, X2)                                                                               \
    template struct blend_0<InstructionSetSse2, void, R, X1, X1, X2, unsigned char>;                                   \
    template struct blend_0<InstructionSetSse2, void, R, X1, X1, X2, unsigned short>;                                  \
    template struct blend_0<InstructionSetSse2, void, R, X1, X1, X2, float>;
#define NURVO_BLEND_0_MEMBERS_OF(R, X1)                                                                                \
    NURVO_BLEND_0_MEMBERS(R, X1, unsigned char)                                                                        \
    NURVO_BLEND_0_MEMBERS(R, X1, unsigned short) NURVO_BLEND_0_MEMBERS(R, X1, float)
#define NURVO_BLEND_0_MEMBERS_FOR_RESULT(R)                                                                            \
    NURVO_BLEND_0_MEMBERS_OF(R, unsigned char)                                                                         \
    NURVO_BLEND_0_MEMBERS_OF(R, unsigned short) NURVO_BLEND_0_MEMBERS_OF(R, float)
