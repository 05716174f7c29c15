#pragma once

#include "base/InstructionTraits.h"
#include "datastorage/simd/BlendRules.h"

// SSE2 kernels of the Normal blend at full opacity, the interpolations and the alpha unions. Each
// family exists for InstructionSetSse2 only, for unsigned char, unsigned short and float
// operands; the members are compiled in the families' *_sse2.cpp. Callers ask
// InstructionTraits::Current() first.
//
// As the basic kernels (BasicKernels.h): a kernel takes a tile piece's size, the destination and
// the sources (rows 64 elements apart in every operand) and gives BlendRules.h's rule bit for
// bit for every input and any width; whole groups of 16 run in vector registers, the rest of a
// row through the rule. No allocation, no state, any number of threads on disjoint destinations.
// The destination may be one of the sources (the operators blend in place) but must not overlap
// one otherwise.
namespace Nurvo::DataStorage::Simd {

// The top colour x2 with alpha a2 composited over the bottom colour x1 with alpha a1, Normal mode
// at full opacity; only the colour is written (81 members: A1 is X1's type, the others free).
template <eInstructionSet I, class V, class R, class X1, class A1, class X2, class A2>
struct blend_0;
template <class R, class X1, class A1, class X2, class A2>
struct blend_0<InstructionSetSse2, void, R, X1, A1, X2, A2>
{
    static_assert(std::is_same_v<X1, A1>, "the bottom colour and alpha share one type");
    static void Eval(const KernelSize& size, R* d, const X1* x1, const A1* a1, const X2* x2, const A2* a2);
};

// d = b*t + a*(1 - t) by a per-element factor t (81 members).
template <eInstructionSet I, class V, class R, class A, class B, class T>
struct ipol;
template <class R, class A, class B, class T>
struct ipol<InstructionSetSse2, void, R, A, B, T>
{
    static void Eval(const KernelSize& size, R* d, const A* a, const B* b, const T* t);
};

// d = b*k + a*(1 - k) by one factor k (42 members): K 8-bit with 8-bit a and b, K 16-bit with a
// and b 8- or 16-bit, K float with any a and b; every R.
template <eInstructionSet I, class V, class K, class R, class A, class B>
struct ipol_ma;
template <class K, class R, class A, class B>
struct ipol_ma<InstructionSetSse2, void, K, R, A, B>
{
    static_assert(std::is_same_v<DomainOf<K, DomainOf<A, B>>, K>, "the factor is never narrower than the domain of a and b");
    static void Eval(const KernelSize& size, K k, R* d, const A* a, const B* b);
};

// d = a + b - a*b, the union of two alphas (27 members).
template <eInstructionSet I, class V, class R, class A, class B>
struct alpha_blend;
template <class R, class A, class B>
struct alpha_blend<InstructionSetSse2, void, R, A, B>
{
    static void Eval(const KernelSize& size, R* d, const A* a, const B* b);
};

// d = a + b*k - a*(b*k), the union of a with b scaled by a float master factor (27 members).
template <eInstructionSet I, class V, class K, class R, class A, class B>
struct alpha_blend_ma;
template <class R, class A, class B>
struct alpha_blend_ma<InstructionSetSse2, void, float, R, A, B>
{
    static void Eval(const KernelSize& size, float k, R* d, const A* a, const B* b);
};

} // namespace Nurvo::DataStorage::Simd
