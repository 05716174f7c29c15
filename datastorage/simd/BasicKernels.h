#pragma once

#include "base/InstructionTraits.h"
#include "datastorage/simd/KernelRules.h"

// SSE2 kernels of the basic operators and of the sample conversion. Each family exists for
// InstructionSetSse2 only, for unsigned char, unsigned short and float operands; the members
// are compiled in the family's *_sse2.cpp. Callers ask InstructionTraits::Current() first.
//
// The kernels of a tile piece take its size, the destination and the sources (rows 64 elements
// apart in every operand) and give KernelRules.h's rule bit for bit, for every input and any
// width: whole groups of 16 run in vector registers, the last width % 16 elements of a row
// through the rule. They allocate nothing, keep no state and may run on any number of threads
// at once on disjoint destinations. A destination may be a source itself (in place) but must
// not overlap one otherwise.
namespace Nurvo::DataStorage::Simd {

// Sample conversion of a run: converts the first 16 * (n / 16) samples with convertSample's
// rule and returns that count; the rest (and everything for n < 16) is left to the caller.
// Pointers may have any alignment. Members: every ordered pair of two different types.
template <eInstructionSet I, class V, class R, class S>
struct transform;
template <class R, class S>
struct transform<InstructionSetSse2, void, R, S>
{
    static int Eval(int n, R* dst, const S* src);
};

// d = max - a (9 members).
template <eInstructionSet I, class V, class R, class A>
struct inv;
template <class R, class A>
struct inv<InstructionSetSse2, void, R, A>
{
    static void Eval(const KernelSize& size, R* d, const A* a);
};

// d = a * b (27 members).
template <eInstructionSet I, class V, class R, class A, class B>
struct mul;
template <class R, class A, class B>
struct mul<InstructionSetSse2, void, R, A, B>
{
    static void Eval(const KernelSize& size, R* d, const A* a, const B* b);
};

// d = a * k with a float master factor k (9 members).
template <eInstructionSet I, class V, class K, class R, class A>
struct mul_ma;
template <class R, class A>
struct mul_ma<InstructionSetSse2, void, float, R, A>
{
    static void Eval(const KernelSize& size, float k, R* d, const A* a);
};

// d = a * (max - b) (27 members).
template <eInstructionSet I, class V, class R, class A, class B>
struct inv_mul;
template <class R, class A, class B>
struct inv_mul<InstructionSetSse2, void, R, A, B>
{
    static void Eval(const KernelSize& size, R* d, const A* a, const B* b);
};

// d = the smaller of a and b (27 members).
template <eInstructionSet I, class V, class R, class A, class B>
struct min;
template <class R, class A, class B>
struct min<InstructionSetSse2, void, R, A, B>
{
    static void Eval(const KernelSize& size, R* d, const A* a, const B* b);
};

} // namespace Nurvo::DataStorage::Simd
