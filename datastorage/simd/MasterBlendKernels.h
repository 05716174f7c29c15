#pragma once

#include "base/InstructionTraits.h"
#include "datastorage/simd/BlendMasterRules.h"

// SSE2 kernels with one scalar master factor: the Normal blend under an opacity (per-element or
// uniform top alpha) and the interpolation by a per-element weight times a factor. Each family
// exists for InstructionSetSse2 only, for every combination of unsigned char, unsigned short and
// float operands; the members are compiled in MasterNormalBlend_*_sse2.cpp and
// MasterInterpolation3_*_sse2.cpp. Callers ask InstructionTraits::Current() first.
//
// As the other kernels (BlendKernels.h): a kernel takes a tile piece's size, the factor, the
// destination and the sources (rows 64 elements apart in every operand) and gives
// BlendMasterRules.h's rule bit for bit for every input, every factor and any width. The factor
// is used as given, nothing is clamped. No allocation, no state, any number of threads on
// disjoint destinations.
// The destination may be the bottom colour (or a) itself but must not overlap a source otherwise.
namespace Nurvo::DataStorage::Simd {

// The top colour x2 with alpha a2 * k composited over the bottom colour x1 with alpha a1; only
// the colour is written (81 members: A1 is X1's type, K is float).
template <eInstructionSet I, class V, class K, class R, class X1, class A1, class X2, class A2>
struct blend_ma;
template <class R, class X1, class A1, class X2, class A2>
struct blend_ma<InstructionSetSse2, void, float, R, X1, A1, X2, A2>
{
    static_assert(std::is_same_v<X1, A1>, "the bottom colour and alpha share one type");
    static void Eval(const KernelSize& size, float k, R* d, const X1* x1, const A1* a1, const X2* x2, const A2* a2);
};

// The same with the top alpha k for every element (the uniform top alpha times the opacity). The
// a2 pointer is never read through: the three members that differ in A2 alone behave alike.
template <eInstructionSet I, class V, class K, class R, class X1, class A1, class X2, class A2>
struct blend_0_ma;
template <class R, class X1, class A1, class X2, class A2>
struct blend_0_ma<InstructionSetSse2, void, float, R, X1, A1, X2, A2>
{
    static_assert(std::is_same_v<X1, A1>, "the bottom colour and alpha share one type");
    static void Eval(const KernelSize& size, float k, R* d, const X1* x1, const A1* a1, const X2* x2, const A2* a2);
};

// d = b*w + a*(1 - w) with w = k * t, all in K, the widest of a, b and t (81 members). An integer
// k is on K's scale: 255 or 65535 applies t unchanged.
template <eInstructionSet I, class V, class K, class R, class A, class B, class T>
struct ipol3_ma;
template <class K, class R, class A, class B, class T>
struct ipol3_ma<InstructionSetSse2, void, K, R, A, B, T>
{
    static_assert(std::is_same_v<K, WidestOf3<A, B, T>>, "the factor has the widest operand type");
    static void Eval(const KernelSize& size, K k, R* d, const A* a, const B* b, const T* t);
};

// The Normal blend under a master factor of up to four colour channels that share one pair of
// alphas, together with the union of those alphas: for each channel c,
// d[c] = blend_ma(k, x1[c], a1, x2[c], a2), and da = alpha_blend_ma(k, a1, a2), bit for bit.
// Both rules start from the same scaled top alpha m = a2 * k, and the union a1 + m - a1 * m is
// the blend's composite alpha, so it is formed once per element for every channel and the alpha.
// All-8-bit only, the common layer case. d[c] may be x1[c] and da may be a1 (every element is
// read before it is written); nothing else may overlap. BlendUnionRows is the scalar road.
template <eInstructionSet I, class V, class K, class T>
struct blend_ma_union;
template <>
struct blend_ma_union<InstructionSetSse2, void, float, unsigned char>
{
    static void Eval(const KernelSize& size, float k, const BlendUnionChannels& colour, const unsigned char* a1,
                     const unsigned char* a2, unsigned char* da);
};

} // namespace Nurvo::DataStorage::Simd
