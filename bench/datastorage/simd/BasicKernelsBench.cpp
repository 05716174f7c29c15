// The SSE2 kernels of the basic operators over 24 megapixels, walked as the operator engines
// walk them: whole tiles of 4096 elements, each passed as one run. Every member is measured three
// ways in the same run: the operators' road (the kernel unless it is kept scalar or the scalar
// road is forced, KernelRoad.h), the scalar road (KernelRules.h) over the same tiles, and memcpy
// of the bytes the kernel writes. Ratios are printed against the scalar road (group
// "<family>/<types>/") and against memcpy (group "<family>/<types>").
#include "KernelBenchSupport.h"
#include "common/BenchRatio.h"
#include "base/InstructionTraits.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelRoad.h"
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

template <class R, class... S, class Road, class Scalar>
void registerMember(const std::string& family, Road road, Scalar scalar)
{
    registerKernelMember<Sources, R, S...>(family, road, scalar, 1);
}

template <class T>
constexpr ChannelType channelTypeOf()
{
    if constexpr (std::is_same_v<T, U8>)
        return TypeU8;
    else if constexpr (std::is_same_v<T, U16>)
        return TypeU16;
    else
        return TypeF32;
}

// The transform kernels' only caller is the sample conversion, so their road is convertMemory's
// and the scalar road is convertMemory's own loop, forced for the call.
template <class R, class S>
void registerTransform()
{
    registerMember<R, S>(
        "transform",
        [](const KernelSize& size, R* d, const S* s) { convertMemory(d, s, channelTypeOf<R>(), channelTypeOf<S>(), size.width); },
        [](const KernelSize& size, R* d, const S* s) {
            const bool saved = Simd::InstructionTraits::forceScalar();
            Simd::InstructionTraits::setForceScalar(true);
            convertMemory(d, s, channelTypeOf<R>(), channelTypeOf<S>(), size.width);
            Simd::InstructionTraits::setForceScalar(saved);
        });
}

template <class R, class A>
void registerInv()
{
    registerMember<R, A>("inv", operatorRoad<Simd::inv, R, A>(&Simd::inv_scalar<R, A>), &Simd::inv_scalar<R, A>);
}

template <class R, class A>
void registerMulMa()
{
    registerMember<R, A>(
        "mul_ma", operatorRoad<Simd::mul_ma, float, R, A>(&Simd::mul_ma_scalar<R, A>, kMaster),
        [](const KernelSize& size, R* d, const A* a) { Simd::mul_ma_scalar(size, kMaster, d, a); });
}

template <class R, class A, class B>
void registerBinary()
{
    registerMember<R, A, B>("mul", operatorRoad<Simd::mul, R, A, B>(&Simd::mul_scalar<R, A, B>), &Simd::mul_scalar<R, A, B>);
    registerMember<R, A, B>("inv_mul", operatorRoad<Simd::inv_mul, R, A, B>(&Simd::inv_mul_scalar<R, A, B>),
                            &Simd::inv_mul_scalar<R, A, B>);
    registerMember<R, A, B>("min", operatorRoad<Simd::min, R, A, B>(&Simd::min_scalar<R, A, B>), &Simd::min_scalar<R, A, B>);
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
