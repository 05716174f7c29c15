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
// of the bytes the kernel writes.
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
using Simd::InstructionSetSse2;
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
        "blend_ma",
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2, const A* a2) {
            Simd::blend_ma<InstructionSetSse2, void, float, R, X, X, X, A>::Eval(size, kOpacity, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2, const A* a2) {
            Simd::blend_ma_scalar(size, kOpacity, d, x1, a1, x2, a2);
        });
    registerNominalMember<R, X, X, X>(
        "blend_0_ma",
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2) {
            Simd::blend_0_ma<InstructionSetSse2, void, float, R, X, X, X, A>::Eval(size, 0.35f, d, x1, a1, x2, nullptr);
        },
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2) {
            Simd::blend_0_ma_scalar(size, 0.35f, d, x1, a1, x2);
        });
}

template <class K, class R, class A, class B, class T>
void registerIpol3(K k)
{
    registerNominalMember<R, A, B, T>(
        std::string("ipol3_ma"),
        [k](const KernelSize& size, R* d, const A* a, const B* b, const T* t) {
            Simd::ipol3_ma<InstructionSetSse2, void, K, R, A, B, T>::Eval(size, k, d, a, b, t);
        },
        [k](const KernelSize& size, R* d, const A* a, const B* b, const T* t) { Simd::ipol3_ma_scalar(size, k, d, a, b, t); });
}

const bool kRegistered = [] {
    registerNormalRgba(
        "normal_rgba8_half",
        [](const KernelSize& size, U8* d, const U8* x1, const U8* a1, const U8* x2, const U8* a2) {
            Simd::blend_ma<InstructionSetSse2, void, float, U8, U8, U8, U8, U8>::Eval(size, kOpacity, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, U8* d, const U8* a, const U8* b) { Simd::alpha_blend_ma<InstructionSetSse2, void, float, U8, U8, U8>::Eval(size, kOpacity, d, a, b); },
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
