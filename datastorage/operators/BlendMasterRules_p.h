#pragma once

#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/simd/BlendKernels.h"
#include "datastorage/simd/BlendMasterRules.h"
#include "datastorage/simd/KernelRoad.h"
#include "datastorage/simd/MasterBlendKernels.h"

// What the Normal blend and the interpolation operators share about their master factor: the
// opacity as every form of their rules sees it, and the hand-off of the forms that carry a master
// factor (the blend's general and uniform-top cases, the interpolation by weight times opacity,
// the interpolation by one factor) to the SSE2 kernels or to the row loops of the same rules.
namespace Nurvo::DataStorage::Operators {

// The widest of sample types in the order 8-bit < 16-bit < float.
template <class A, class B, class C>
using WidestOf = Simd::WidestOf3<A, B, C>;

// The element rules of these forms, one for both roads (Simd::BlendMasterRules.h).
using Simd::blend_0_ma_rule;
using Simd::blend_ma_rule;
using Simd::ipol3_ma_rule;

// The general case of the Normal blend: the top alpha a2 scaled by k.
template <class R, class X1, class A1, class X2, class A2>
inline void blendMasterRows(const Simd::KernelSize& size, float k, R* d, const X1* x1, const A1* a1, const X2* x2,
                            const A2* a2)
{
    Simd::runPiece<Simd::blend_ma, float, R, X1, A1, X2, A2>(size, &Simd::blend_ma_scalar<R, X1, A1, X2, A2>, k, d, x1,
                                                             a1, x2, a2);
}

// The Normal blend under one top alpha t for the piece (a2 takes part in no arithmetic).
template <class R, class X1, class A1, class X2, class A2>
inline void blendUniformTopRows(const Simd::KernelSize& size, float t, R* d, const X1* x1, const A1* a1,
                                const X2* x2, const A2* a2)
{
    Simd::runPiece<Simd::blend_0_ma, float, R, X1, A1, X2, A2>(size, &Simd::blend_0_ma_scalar<R, X1, A1, X2, A2>, t, d, x1,
                                                               a1, x2, a2);
}

// The interpolation from a to b by k times a per-element weight t, in K (the widest of the three).
template <class K, class R, class A, class B, class T>
inline void ipol3MasterRows(const Simd::KernelSize& size, K k, R* d, const A* a, const B* b, const T* t)
{
    Simd::runPiece<Simd::ipol3_ma, K, R, A, B, T>(size, &Simd::ipol3_ma_scalar<K, R, A, B, T>, k, d, a, b, t);
}

// The interpolation from a to b by one factor k on W's scale (the widest of the operands and the
// weight). The row loop takes k in V, the wider of a and b, and gives the same values.
template <class V, class W, class R, class A, class B>
inline void ipolFactorRows(const Simd::KernelSize& size, W k, R* d, const A* a, const B* b)
{
    const auto scalar = [](const Simd::KernelSize& s, W f, R* dr, const A* ra, const B* rb) {
        Simd::ipol_ma_scalar(s, convertSample<V>(f), dr, ra, rb);
    };
    Simd::runPiece<Simd::ipol_ma, W, R, A, B>(size, scalar, k, d, a, b);
}

} // namespace Nurvo::DataStorage::Operators
