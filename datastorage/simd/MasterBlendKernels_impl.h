#pragma once

#include "datastorage/simd/BlendKernels_impl.h"
#include "datastorage/simd/MasterBlendKernels.h"

// Operation tags and Eval bodies of the families of MasterBlendKernels.h. Included only by the
// MasterNormalBlend_*_sse2.cpp and MasterInterpolation3_*_sse2.cpp files that instantiate the
// members. The arithmetic is that of Sse2Blend_p.h and Sse2Samples_p.h; the frame is
// EvalCoreMaster of KernelFrame_sse2.h.
namespace Nurvo::DataStorage::Simd {

namespace Sse2 {

// The factor lies within 0..1 (not NaN): with integer samples the in-range step applies.
inline bool unitFactor(float k) { return k >= 0.0f && k <= 1.0f; }

// blend_ma: as = (normalised a2) * k, one rounding each.
template <bool InRange>
struct blend_ma_tag
{
    static __m128 broadcast(float k) { return _mm_set1_ps(k); }

    template <class Io, class R, class X1, class A1, class X2, class A2>
    [[gnu::always_inline]] static inline void step(__m128 k, R* d, const X1* x1, const A1* a1, const X2* x2,
                                                   const A2* a2)
    {
        const Group<float> ab = convert<float>(load<Io>(a1));
        const Group<float> as = lanewise(convert<float>(load<Io>(a2)), Group<float>{{k, k, k, k}},
                                         [](__m128 y, __m128 f) { return _mm_mul_ps(y, f); });
        normalOverStep<InRange, Io, R>(d, x1, ab, as, x2);
    }

    template <class R, class X1, class A1, class X2, class A2>
    static R rule(float k, X1 x1, A1 a1, X2 x2, A2 a2)
    {
        return blend_ma_rule<R>(k, x1, a1, x2, a2);
    }
};
using blend_ma_ = blend_ma_tag<false>;

// blend_0_ma: as = k in every lane. The frame is given d, x1, a1 and x2 only: the top alpha
// pointer is neither read nor advanced, not even by the scalar end of a row, and takes no part in
// the choice of loop (which decides only how the same values are stored).
template <bool InRange>
struct blend_0_ma_tag
{
    static __m128 broadcast(float k) { return _mm_set1_ps(k); }

    template <class Io, class R, class X1, class A1, class X2>
    [[gnu::always_inline]] static inline void step(__m128 k, R* d, const X1* x1, const A1* a1, const X2* x2)
    {
        normalOverStep<InRange, Io, R>(d, x1, convert<float>(load<Io>(a1)), Group<float>{{k, k, k, k}}, x2);
    }

    template <class R, class X1, class A1, class X2>
    static R rule(float k, X1 x1, A1 a1, X2 x2)
    {
        return blend_0_ma_rule<R>(k, x1, a1, x2);
    }
};
using blend_0_ma_ = blend_0_ma_tag<false>;

// ipol3_ma: every operand enters K, the weight k * t is rounded there (product), then a and b
// are interpolated in K by it and the value converted to R. k is held as a group of K.
struct ipol3_
{
    template <class K>
    static Group<K> broadcast(K k)
    {
        if constexpr (std::is_same_v<K, U8>)
            return {_mm_set1_epi8(char(k))};
        else if constexpr (std::is_same_v<K, U16>)
            return {{_mm_set1_epi16(short(k)), _mm_set1_epi16(short(k))}};
        else
            return {{_mm_set1_ps(k), _mm_set1_ps(k), _mm_set1_ps(k), _mm_set1_ps(k)}};
    }

    template <class Io, class K, class R, class A, class B, class T>
    [[gnu::always_inline]] static inline void step(const Group<K>& k, R* d, const A* a, const B* b, const T* t)
    {
        const Group<K> w = product(k, convert<K>(load<Io>(t)));
        store<Io>(d, convert<R>(interpolate(convert<K>(load<Io>(a)), convert<K>(load<Io>(b)), w)));
    }

    template <class R, class K, class A, class B, class T>
    static R rule(K k, A a, B b, T t)
    {
        return ipol3_ma_rule<R>(k, a, b, t);
    }
};

} // namespace Sse2

template <class R, class X1, class A1, class X2, class A2>
void blend_ma<InstructionSetSse2, void, float, R, X1, A1, X2, A2>::Eval(const KernelSize& size, float k, R* d,
                                                                         const X1* x1, const A1* a1, const X2* x2,
                                                                         const A2* a2)
{
    if constexpr (Sse2::kIntegerOnly<R, X1, X2, A2>) {
        if (Sse2::unitFactor(k)) {
            EvalCoreMaster<InstructionSetSse2, Sse2::blend_ma_tag<true>>(size, 16, k, d, x1, a1, x2, a2);
            return;
        }
    }
    EvalCoreMaster<InstructionSetSse2, Sse2::blend_ma_>(size, 16, k, d, x1, a1, x2, a2);
}

template <class R, class X1, class A1, class X2, class A2>
void blend_0_ma<InstructionSetSse2, void, float, R, X1, A1, X2, A2>::Eval(const KernelSize& size, float k, R* d,
                                                                           const X1* x1, const A1* a1, const X2* x2,
                                                                           const A2*)
{
    if constexpr (Sse2::kIntegerOnly<R, X1, X2>) {
        if (Sse2::unitFactor(k)) {
            EvalCoreMaster<InstructionSetSse2, Sse2::blend_0_ma_tag<true>>(size, 16, k, d, x1, a1, x2);
            return;
        }
    }
    EvalCoreMaster<InstructionSetSse2, Sse2::blend_0_ma_>(size, 16, k, d, x1, a1, x2);
}

template <class K, class R, class A, class B, class T>
void ipol3_ma<InstructionSetSse2, void, K, R, A, B, T>::Eval(const KernelSize& size, K k, R* d, const A* a, const B* b,
                                                            const T* t)
{
    EvalCoreMaster<InstructionSetSse2, Sse2::ipol3_>(size, 16, k, d, a, b, t);
}

} // namespace Nurvo::DataStorage::Simd

// The members with result R, expanded inside the namespace by each result type's unit: blend_ma
// and blend_0_ma, one per bottom type (colour and alpha), top colour type and top alpha type;
// ipol3_ma, one per type of a, b and t, its factor of the widest of the three.
#define NURVO_BLEND_MA_MEMBERS(R, X1, X2, A2)                                                                          \
    template struct blend_ma<InstructionSetSse2, void, float, R, X1, X1, X2, A2>;                                      \
    template struct blend_0_ma<InstructionSetSse2, void, float, R, X1, X1, X2, A2>;
#define NURVO_BLEND_MA_MEMBERS_OF(R, X1, X2)                                                                           \
    NURVO_BLEND_MA_MEMBERS(R, X1, X2, unsigned char)                                                                   \
    NURVO_BLEND_MA_MEMBERS(R, X1, X2, unsigned short)                                                                  \
    NURVO_BLEND_MA_MEMBERS(R, X1, X2, float)
#define NURVO_BLEND_MA_MEMBERS_OVER(R, X1)                                                                             \
    NURVO_BLEND_MA_MEMBERS_OF(R, X1, unsigned char)                                                                    \
    NURVO_BLEND_MA_MEMBERS_OF(R, X1, unsigned short) NURVO_BLEND_MA_MEMBERS_OF(R, X1, float)
#define NURVO_BLEND_MA_MEMBERS_FOR_RESULT(R)                                                                           \
    NURVO_BLEND_MA_MEMBERS_OVER(R, unsigned char)                                                                      \
    NURVO_BLEND_MA_MEMBERS_OVER(R, unsigned short) NURVO_BLEND_MA_MEMBERS_OVER(R, float)

#define NURVO_IPOL3_MA_MEMBER(R, A, B, T)                                                                              \
    template struct ipol3_ma<InstructionSetSse2, void, WidestOf3<A, B, T>, R, A, B, T>;
#define NURVO_IPOL3_MA_MEMBERS(R, A, B)                                                                                \
    NURVO_IPOL3_MA_MEMBER(R, A, B, unsigned char)                                                                      \
    NURVO_IPOL3_MA_MEMBER(R, A, B, unsigned short)                                                                     \
    NURVO_IPOL3_MA_MEMBER(R, A, B, float)
#define NURVO_IPOL3_MA_MEMBERS_OF(R, A)                                                                                \
    NURVO_IPOL3_MA_MEMBERS(R, A, unsigned char)                                                                        \
    NURVO_IPOL3_MA_MEMBERS(R, A, unsigned short) NURVO_IPOL3_MA_MEMBERS(R, A, float)
#define NURVO_IPOL3_MA_MEMBERS_FOR_RESULT(R)                                                                           \
    NURVO_IPOL3_MA_MEMBERS_OF(R, unsigned char)                                                                        \
    NURVO_IPOL3_MA_MEMBERS_OF(R, unsigned short) NURVO_IPOL3_MA_MEMBERS_OF(R, float)
