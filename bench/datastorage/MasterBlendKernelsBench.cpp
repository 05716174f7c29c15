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

namespace {

using U8 = unsigned char;
using U16 = unsigned short;

using Nurvo::Bench::KernelBench::kPixels;
using Nurvo::Bench::KernelBench::kTile;
using Nurvo::Bench::KernelBench::makeChannel;
using Nurvo::Bench::KernelBench::runNormalRgba;
using Nurvo::Bench::KernelBench::shortName;
namespace KernelBench = Nurvo::Bench::KernelBench;
constexpr float kOpacity = 0.5f;

// ---- Two RGBA planes at half opacity --------------------------------------------------------------

void normalRgbaSse2(benchmark::State& state)
{
    runNormalRgba(
        state,
        [](const KernelSize& size, U8* d, const U8* x1, const U8* a1, const U8* x2, const U8* a2) {
            Simd::blend_ma<InstructionSetSse2, void, float, U8, U8, U8, U8, U8>::Eval(size, kOpacity, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, U8* d, const U8* a, const U8* b) {
            Simd::alpha_blend_ma<InstructionSetSse2, void, float, U8, U8, U8>::Eval(size, kOpacity, d, a, b);
        });
}

void normalRgbaScalar(benchmark::State& state)
{
    runNormalRgba(
        state,
        [](const KernelSize& size, U8* d, const U8* x1, const U8* a1, const U8* x2, const U8* a2) {
            Simd::blend_ma_scalar(size, kOpacity, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, U8* d, const U8* a, const U8* b) { Simd::alpha_blend_ma_scalar(size, kOpacity, d, a, b); });
}

// ---- Single members ------------------------------------------------------------------------------

template <class R, class... S, class Kernel, class Scalar>
void registerMember(const std::string& family, Kernel kernel, Scalar scalar)
{
    KernelBench::registerKernelMember<KernelBench::NominalSources, R, S...>(family, kernel, scalar, 11);
}

template <class R, class X, class A>
void registerBlend()
{
    registerMember<R, X, X, X, A>(
        "blend_ma",
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2, const A* a2) {
            Simd::blend_ma<InstructionSetSse2, void, float, R, X, X, X, A>::Eval(size, kOpacity, d, x1, a1, x2, a2);
        },
        [](const KernelSize& size, R* d, const X* x1, const X* a1, const X* x2, const A* a2) {
            Simd::blend_ma_scalar(size, kOpacity, d, x1, a1, x2, a2);
        });
    registerMember<R, X, X, X>(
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
    registerMember<R, A, B, T>(
        std::string("ipol3_ma"),
        [k](const KernelSize& size, R* d, const A* a, const B* b, const T* t) {
            Simd::ipol3_ma<InstructionSetSse2, void, K, R, A, B, T>::Eval(size, k, d, a, b, t);
        },
        [k](const KernelSize& size, R* d, const A* a, const B* b, const T* t) { Simd::ipol3_ma_scalar(size, k, d, a, b, t); });
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference("normal_rgba8_half/", "normal_rgba8_half/scalar");
    Nurvo::Bench::setReference("normal_rgba8_half", "normal_rgba8_half/memcpy");
    benchmark::RegisterBenchmark("normal_rgba8_half/sse2", &normalRgbaSse2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("normal_rgba8_half/scalar", &normalRgbaScalar)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("normal_rgba8_half/memcpy", &KernelBench::runNormalRgbaMemcpy)->Unit(benchmark::kMillisecond);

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
