#pragma once

#include "datastorage/simd/BlendMasterRules.h"
#include "datastorage/simd/KernelRoad.h"
#include "datastorage/simd/KernelRules.h"

#include <type_traits>

// The SSE2 combiners of the separable layer modes: Combiner<I, Fn, void, R, X1, A1, X2, A2>::Eval
// composites a tile piece as the mode operators' scalar element function does, with the mode's
// functor Fn (DarkenFn<I>, ...) in place of its scalar numerator. One member per mode and type
// tuple (A1 is X1's type), rows 64 elements apart, any width: whole groups of 16 in SSE2
// registers, the rest of a row by the scalar element function, so a pixel never depends on the road.
namespace Nurvo::DataStorage::Simd {

template <eInstructionSet I>
struct DarkenFn;
template <eInstructionSet I>
struct MultiplyFn;
template <eInstructionSet I>
struct LightenFn;
template <eInstructionSet I>
struct ScreenFn;
template <eInstructionSet I>
struct ColorBurnFn;
template <eInstructionSet I>
struct ColorDodgeFn;
template <eInstructionSet I>
struct PlusFn;
template <eInstructionSet I>
struct OverlayFn;
template <eInstructionSet I>
struct SoftLightFn;
template <eInstructionSet I>
struct HardLightFn;
template <eInstructionSet I>
struct DifferenceFn;
template <eInstructionSet I>
struct ExclusionFn;
template <eInstructionSet I>
struct SubtractFn;
template <eInstructionSet I>
struct DivideFn;

template <eInstructionSet I, class Fn, class V, class R, class X1, class A1, class X2, class A2>
struct Combiner;
template <class Fn, class R, class X1, class A1, class X2, class A2>
struct Combiner<InstructionSetSse2, Fn, void, R, X1, A1, X2, A2>
{
    static_assert(std::is_same_v<X1, A1>, "the bottom colour and alpha share one type");
    // The members of a mode and result type are compiled in <Mode>Combiner_<type>_sse2.cpp.
    static void Eval(const KernelSize& size, float opacity, bool inverted, R* d, const X1* Cb, const A1* Ab,
                     const X2* Cs, const A2* As);
};

// Combiner in the shape of KernelRoad's families (instruction set, void, then the types), so the
// operators reach it through runPiece: combine<I, void, Fn, R, ...>.
template <eInstructionSet I, class V, class Fn, class R, class X1, class A1, class X2, class A2>
struct combine
{
    static void Eval(const KernelSize& size, float opacity, bool inverted, R* d, const X1* x1, const A1* a1,
                     const X2* x2, const A2* a2)
    {
        Combiner<I, Fn, V, R, X1, A1, X2, A2>::Eval(size, opacity, inverted, d, x1, a1, x2, a2);
    }
};

// A mode on up to four 8-bit colour channels of one layer that share its two alphas, with the
// union of those alphas: for each channel c, d[c] = Combiner(opacity, inverted, x1[c], a1,
// x2[c], a2), and da = alpha_blend_ma(opacity, a1, a2), bit for bit. Both start from the same
// scaled top alpha and composite alpha, so those are formed once per element for every channel.
// d[c] may be x1[c] and da may be a1 (each element is read before it is written); nothing else
// may overlap. Members are compiled in <Mode>Combiner_u8_sse2.cpp.
template <eInstructionSet I, class V, class Fn>
struct combine_union;
template <class Fn>
struct combine_union<InstructionSetSse2, void, Fn>
{
    static void Eval(const KernelSize& size, float opacity, bool inverted, const BlendUnionChannels& colour,
                     const unsigned char* a1, const unsigned char* a2, unsigned char* da);
};

// combine_union's weights road on 256-bit registers, for opacities within 2^-16..1: the same
// floats eight lanes at a time, so the same bytes. combine_union calls it where
// InstructionTraits::avx2() and the mode has it (kHasWideRoad). Members are compiled in
// <Mode>CombinerUnion_avx2.cpp.
template <class Fn>
struct combine_union_avx2
{
    static void Eval(const KernelSize& size, float opacity, bool inverted, const BlendUnionChannels& colour,
                     const unsigned char* a1, const unsigned char* a2, unsigned char* da);
};

} // namespace Nurvo::DataStorage::Simd
