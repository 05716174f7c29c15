#pragma once

#include "base/Geometry.h"
#include "base/InstructionTraits.h"

#include <type_traits>

// The choice between a kernel family member's SSE2 kernel and its scalar road. Every caller
// makes it here (the tile operators, the sample conversion, the benchmarks), so the scalar
// switch of InstructionTraits reaches every family, and a member kept scalar below stays scalar
// for all of them. Both roads give the same values; only speed differs.
namespace Nurvo::DataStorage::Simd {

// Members whose kernel does not beat the scalar road. A family is the class template whose
// InstructionSetSse2 specialisation holds Eval; T are its types after `void`.
template <template <eInstructionSet, class...> class Family, class... T>
struct KeepsScalar : std::false_type
{
};

template <eInstructionSet I, class V, class R, class S>
struct transform;

// Measured with bench_convert_memory: the conversions that widen 8-bit samples to 16-bit or
// float, and 16-bit ones to float, write two or four times the bytes they read and do little
// else. The scalar loop, which the compiler vectorises, already keeps pace with memory, so a
// kernel has nothing to win there; the streaming stores of this one, fenced at the end of every
// call, made it lose (about 0.5 to 0.85 of the scalar loop's speed).
template <>
struct KeepsScalar<transform, unsigned short, unsigned char> : std::true_type
{
};
template <>
struct KeepsScalar<transform, float, unsigned char> : std::true_type
{
};
template <>
struct KeepsScalar<transform, float, unsigned short> : std::true_type
{
};

// The processor has SSE2, the scalar road is not forced and Family<T...> is not kept scalar.
template <template <eInstructionSet, class...> class Family, class... T>
inline bool kernelAllowed()
{
    return !KeepsScalar<Family, T...>::value && InstructionTraits::Current() > InstructionSetNone;
}

// kernelAllowed, for a tile piece a positive multiple of 16 elements wide (whole-row runs
// always are).
template <template <eInstructionSet, class...> class Family, class... T>
inline bool useKernel(const ::Nurvo::Detail::SizeT<int>& size)
{
    return size.width >= 16 && size.width % 16 == 0 && kernelAllowed<Family, T...>();
}

// Runs a tile piece on the road useKernel chooses: Family<SSE2, void, T...>::Eval(size, args...)
// or scalar(size, args...). The caller includes the family's kernel header. A member kept scalar
// never names its kernel, so a family may declare members whose kernels do not exist yet.
template <template <eInstructionSet, class...> class Family, class... T, class Scalar, class... Args>
inline void runPiece(const ::Nurvo::Detail::SizeT<int>& size, Scalar scalar, Args... args)
{
    if constexpr (KeepsScalar<Family, T...>::value) {
        scalar(size, args...);
    } else {
        if (useKernel<Family, T...>(size))
            Family<InstructionSetSse2, void, T...>::Eval(size, args...);
        else
            scalar(size, args...);
    }
}

} // namespace Nurvo::DataStorage::Simd
