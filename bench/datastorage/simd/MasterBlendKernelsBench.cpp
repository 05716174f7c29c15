// The SSE2 kernels with a master factor, walked as the operator engines walk them: whole 64 x 64
// tiles, each passed as one run of 4096 elements.
//
// normal_rgba8_half: a top RGBA 8-bit plane of 24 megapixels composited at opacity 0.5 over a
// bottom one of the same size, as the layer combiner does it per tile: three blend_ma calls (R,
// G, B with their alphas) and one alpha union under the same factor. Alphas vary per element
// (random), the case that needs the kernels. It is measured against the same walk on the scalar
// rules and against memcpy of the two planes' bytes.
//
// The other entries measure single members over 24 megapixels against the scalar road and memcpy
// of the bytes the kernel writes. The measured road ("sse2") is the operators' (KernelRoad.h).
#include "KernelBenchSupport.h"
#include "common/BenchRatio.h"
#include "datastorage/simd/BlendKernels.h"
#include "datastorage/simd/MasterBlendKernels.h"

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

constexpr float kOpacity = 0.5f;

// ---- Two RGBA planes at half opacity --------------------------------------------------------------

// ---- Single members ------------------------------------------------------------------------------

template <class R, class X, class A>
void registerBlend()
{
    registerNominalMember<R, X, X, X, A>(
        "blend_ma", operatorRoad<Simd::blend_ma, float, R, X, X, X, A>(&Simd::blend_ma_scalar<R, X, X, X, A>, kOpacity),
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2, const A* a2) {
            Simd::blend_ma_scalar(size, kOpacity, d, x1, a1, x2, a2);
        });
    // a2 is made but never read: the top alpha is the factor.
    registerNominalMember<R, X, X, X, A>(
        "blend_0_ma", operatorRoad<Simd::blend_0_ma, float, R, X, X, X, A>(&Simd::blend_0_ma_scalar<R, X, X, X, A>, 0.35f),
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2, const A* a2) {
            Simd::blend_0_ma_scalar(size, 0.35f, d, x1, a1, x2, a2);
        });
}

template <class K, class R, class A, class B, class T>
void registerIpol3(K k)
{
    registerNominalMember<R, A, B, T>(
        std::string("ipol3_ma"), operatorRoad<Simd::ipol3_ma, K, R, A, B, T>(&Simd::ipol3_ma_scalar<K, R, A, B, T>, k),
        [k](const KernelSize& size, R* d, const A* a, const B* b, const T* t) { Simd::ipol3_ma_scalar(size, k, d, a, b, t); });
}

const bool kRegistered = [] {
    registerNormalRgba(
        "normal_rgba8_half",
        operatorRoad<Simd::blend_ma, float, U8, U8, U8, U8, U8>(&Simd::blend_ma_scalar<U8, U8, U8, U8, U8>, kOpacity),
        operatorRoad<Simd::alpha_blend_ma, float, U8, U8, U8>(&Simd::alpha_blend_ma_scalar<U8, U8, U8>, kOpacity),
        [](const KernelSize& size, U8* d, const U8* x1, const U8* a1, const U8* x2, const U8* a2) {
            Simd::blend_ma_scalar(size, kOpacity, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, U8* d, const U8* a, const U8* b) { Simd::alpha_blend_ma_scalar(size, kOpacity, d, a, b); });

    registerBlend<U8, U8, U8>();
    registerBlend<U16, U16, U16>();
    registerBlend<float, float, float>();

    registerIpol3<U8, U8, U8, U8, U8>(U8(128));
    registerIpol3<U16, U16, U16, U16, U16>(U16(32768));
    registerIpol3<float, float, float, float, float>(0.5f);
    registerIpol3<float, U8, U8, U8, float>(0.5f);
    return true;
}();

} // namespace
