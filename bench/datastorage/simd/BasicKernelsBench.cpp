// The SSE2 kernels of the basic operators over 24 megapixels, walked as the operator engines
// walk them: whole tiles of 4096 elements, each passed as one run. Every member is measured three
// ways in the same run: the kernel, the operators' scalar road (KernelRules.h) over the same
// tiles, and memcpy of the bytes the kernel writes. Ratios are printed against the scalar road
// (group "<family>/<types>/") and against memcpy (group "<family>/<types>").
#include "KernelBenchSupport.h"
#include "common/BenchRatio.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelRules.h"

#include <benchmark/benchmark.h>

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

// One operand per source, each from its own seed, as images hold them: the whole integer range,
// floats mostly in 0..1 with a few slightly outside after filters.
struct Sources
{
    template <class T>
    static std::vector<T> make(unsigned seed) { return makeChannel<T>(seed, -0.01f, 1.01f); }
};

template <class R, class... S, class Kernel, class Scalar>
void registerMember(const std::string& family, Kernel kernel, Scalar scalar)
{
    registerKernelMember<Sources, R, S...>(family, kernel, scalar, 1);
}

template <class R, class S>
void registerTransform()
{
    registerMember<R, S>(
        "transform",
        [](const KernelSize& size, R* d, const S* s) {
            const int done = Simd::transform<InstructionSetSse2, void, R, S>::Eval(size.width, d, s);
            for (int i = done; i < size.width; ++i)
                d[i] = convertSample<R>(s[i]);
        },
        [](const KernelSize& size, R* d, const S* s) {
            for (int i = 0; i < size.width; ++i)
                d[i] = convertSample<R>(s[i]);
        });
}

template <class R, class A>
void registerInv()
{
    registerMember<R, A>(
        "inv", [](const KernelSize& size, R* d, const A* a) { Simd::inv<InstructionSetSse2, void, R, A>::Eval(size, d, a); },
        [](const KernelSize& size, R* d, const A* a) { Simd::inv_scalar(size, d, a); });
}

template <class R, class A>
void registerMulMa()
{
    registerMember<R, A>(
        "mul_ma",
        [](const KernelSize& size, R* d, const A* a) { Simd::mul_ma<InstructionSetSse2, void, float, R, A>::Eval(size, kMaster, d, a); },
        [](const KernelSize& size, R* d, const A* a) { Simd::mul_ma_scalar(size, kMaster, d, a); });
}

template <class R, class A, class B>
void registerBinary()
{
    registerMember<R, A, B>(
        "mul", [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::mul<InstructionSetSse2, void, R, A, B>::Eval(size, d, a, b); },
        [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::mul_scalar(size, d, a, b); });
    registerMember<R, A, B>(
        "inv_mul",
        [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::inv_mul<InstructionSetSse2, void, R, A, B>::Eval(size, d, a, b); },
        [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::inv_mul_scalar(size, d, a, b); });
    registerMember<R, A, B>(
        "min", [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::min<InstructionSetSse2, void, R, A, B>::Eval(size, d, a, b); },
        [](const KernelSize& size, R* d, const A* a, const B* b) { Simd::min_scalar(size, d, a, b); });
}

const bool kRegistered = [] {
    registerTransform<U16, U8>();
    registerTransform<float, U8>();
    registerTransform<U8, U16>();
    registerTransform<float, U16>();
    registerTransform<U8, float>();
    registerTransform<U16, float>();

    registerInv<U8, U8>();
    registerInv<U16, U16>();
    registerInv<float, float>();
    registerInv<U8, float>();

    registerMulMa<U8, U8>();
    registerMulMa<U16, U16>();
    registerMulMa<float, float>();

    // The selections and masks the operators meet most: 8-bit, 16-bit, float, and mixed.
    registerBinary<U8, U8, U8>();
    registerBinary<U16, U16, U16>();
    registerBinary<float, float, float>();
    registerBinary<U8, U8, float>();
    return true;
}();

} // namespace
