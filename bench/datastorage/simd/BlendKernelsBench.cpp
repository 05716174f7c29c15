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
// of the bytes the kernel writes.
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
using Simd::InstructionSetSse2;
using Simd::KernelSize;
using namespace Nurvo::Bench::KernelBench;

namespace {

constexpr float kMaster = 0.7f;

// ---- Two RGBA planes -----------------------------------------------------------------------------

// ---- Single members ------------------------------------------------------------------------------

template <class R, class X, class A>
void registerBlend()
{
    registerNominalMember<R, X, X, X, A>(
        "blend_0",
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2, const A* a2) {
            Simd::blend_0<InstructionSetSse2, void, R, X, X, X, A>::Eval(size, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2, const A* a2) { Simd::blend_0_scalar(size, d, x1, a1, x2, a2); });
}

template <class R, class A, class B, class T>
void registerIpol()
{
    registerNominalMember<R, A, B, T>(
        "ipol",
        [](const KernelSize& size, R* d, const A* a, const B* b, const T* t) { Simd::ipol<InstructionSetSse2, void, R, A, B, T>::Eval(size, d, a, b, t); },
        [](const KernelSize& size, R* d, const A* a, const B* b, const T* t) { Simd::ipol_scalar(size, d, a, b, t); });
}

template <class K, class R, class A, class B>
void registerIpolMa(K k)
{
    registerNominalMember<R, A, B>(
        std::string("ipol_ma_") + shortName<K>(),
        [k](const KernelSize& size, R* d, const A* a, const B* b) { Simd::ipol_ma<InstructionSetSse2, void, K, R, A, B>::Eval(size, k, d, a, b); },
        [k](const KernelSize& size, R* d, const A* a, const B* b) { Simd::ipol_ma_scalar(size, k, d, a, b); });
}

template <class R, class A, class B>
void registerUnion()
{
    registerNominalMember<R, A, B>(
        "alpha_blend",
        [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::alpha_blend<InstructionSetSse2, void, R, A, B>::Eval(size, d, a, b); },
        [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::alpha_blend_scalar(size, d, a, b); });
    registerNominalMember<R, A, B>(
        "alpha_blend_ma",
        [](const KernelSize& size, R* d, const A* a, const B* b) {
            Simd::alpha_blend_ma<InstructionSetSse2, void, float, R, A, B>::Eval(size, kMaster, d, a, b);
        },
        [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::alpha_blend_ma_scalar(size, kMaster, d, a, b); });
}

const bool kRegistered = [] {
    registerNormalRgba(
        "normal_rgba8",
        [](const KernelSize& size, U8* d, const U8* x1, const U8* a1, const U8* x2, const U8* a2) {
            Simd::blend_0<InstructionSetSse2, void, U8, U8, U8, U8, U8>::Eval(size, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, U8* d, const U8* a, const U8* b) { Simd::alpha_blend<InstructionSetSse2, void, U8, U8, U8>::Eval(size, d, a, b); },
        [](const KernelSize& size, U8* d, const U8* x1, const U8* a1, const U8* x2, const U8* a2) {
            Simd::blend_0_scalar(size, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, U8* d, const U8* a, const U8* b) { Simd::alpha_blend_scalar(size, d, a, b); });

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
