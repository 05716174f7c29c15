// The SSE2 kernels of the Normal blend, interpolation and alpha union, walked as the operator
// engines walk them: whole 64 x 64 tiles, each passed as one run of 4096 elements.
//
// normal_rgba8: a top RGBA 8-bit plane of 24 megapixels composited over a bottom one of the same
// size, as the layer combiner does it per tile: three blend_0 calls (R, G, B with their alphas)
// and one alpha union. Alphas vary per element (random), the case that needs the kernels. It is
// measured against the same walk on the scalar rules and against memcpy of the two planes' bytes
// (goal: at most 2x memcpy).
//
// The other entries measure single members over 24 megapixels against the scalar road and memcpy
// of the bytes the kernel writes. The measured road ("sse2") is the operators' (KernelRoad.h).
#include "KernelBenchSupport.h"
#include "common/BenchRatio.h"
#include "datastorage/simd/BlendKernels.h"
#include "datastorage/simd/BlendRules.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Nurvo::DataStorage;
using Simd::KernelSize;
using namespace Nurvo::Bench::KernelBench;

namespace {

constexpr float kMaster = 0.7f;

// ---- Two RGBA planes -----------------------------------------------------------------------------

// ---- Single members ------------------------------------------------------------------------------

template <class R, class X, class A>
void registerBlend()
{
    registerNominalMember<R, X, X, X, A>("blend_0", operatorRoad<Simd::blend_0, R, X, X, X, A>(&Simd::blend_0_scalar<R, X, X, X, A>),
                                         &Simd::blend_0_scalar<R, X, X, X, A>);
}

template <class R, class A, class B, class T>
void registerIpol()
{
    registerNominalMember<R, A, B, T>("ipol", operatorRoad<Simd::ipol, R, A, B, T>(&Simd::ipol_scalar<R, A, B, T>),
                                      &Simd::ipol_scalar<R, A, B, T>);
}

template <class K, class R, class A, class B>
void registerIpolMa(K k)
{
    registerNominalMember<R, A, B>(
        std::string("ipol_ma_") + shortName<K>(), operatorRoad<Simd::ipol_ma, K, R, A, B>(&Simd::ipol_ma_scalar<K, R, A, B>, k),
        [k](const KernelSize& size, R* d, const A* a, const B* b) { Simd::ipol_ma_scalar(size, k, d, a, b); });
}

template <class R, class A, class B>
void registerUnion()
{
    registerNominalMember<R, A, B>("alpha_blend", operatorRoad<Simd::alpha_blend, R, A, B>(&Simd::alpha_blend_scalar<R, A, B>),
                                   &Simd::alpha_blend_scalar<R, A, B>);
    registerNominalMember<R, A, B>(
        "alpha_blend_ma", operatorRoad<Simd::alpha_blend_ma, float, R, A, B>(&Simd::alpha_blend_ma_scalar<R, A, B>, kMaster),
        [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::alpha_blend_ma_scalar(size, kMaster, d, a, b); });
}

const bool kRegistered = [] {
    registerNormalRgba("normal_rgba8", operatorRoad<Simd::blend_0, U8, U8, U8, U8, U8>(&Simd::blend_0_scalar<U8, U8, U8, U8, U8>),
                       operatorRoad<Simd::alpha_blend, U8, U8, U8>(&Simd::alpha_blend_scalar<U8, U8, U8>),
                       &Simd::blend_0_scalar<U8, U8, U8, U8, U8>, &Simd::alpha_blend_scalar<U8, U8, U8>);

    registerBlend<U8, U8, U8>();
    registerBlend<U16, U16, U16>();
    registerBlend<float, float, float>();

    registerIpol<U8, U8, U8, U8>();
    registerIpol<U16, U16, U16, U16>();
    registerIpol<float, float, float, float>();
    registerIpolMa<U8, U8, U8, U8>(U8(100));
    registerIpolMa<U16, U16, U16, U16>(U16(30000));
    registerIpolMa<float, float, float, float>(0.4f);

    registerUnion<U8, U8, U8>();
    registerUnion<U16, U16, U16>();
    registerUnion<float, float, float>();
    return true;
}();

} // namespace
