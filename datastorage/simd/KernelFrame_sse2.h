#pragma once

#include "base/InstructionTraits.h"
#include "datastorage/simd/KernelRules.h"
#include "datastorage/simd/Sse2Samples_p.h"

#include <cassert>
#include <cstddef>

// The row loop shared by every kernel of a tile piece. Included only by the kernel sources
// (*_sse2.cpp), which instantiate it with their operation tag.
//
// A tag supplies
//   template <class Io, class R, class... S> static void step(R* d, const S*... s);
//       sixteen elements, loads and stores through Io;
//   template <class R, class... S> static R rule(S... s);
//       one element, the scalar rule of the family (it finishes a row whose width is not a
//       multiple of 16, so the kernel never touches an element beyond the width);
// and for a master family also
//   static auto broadcast(K k);  and step/rule taking the broadcast value and k first.
namespace Nurvo::DataStorage::Simd {

namespace Sse2 {

template <class Io, class Tag, class R, class... S>
inline void walkRows(const KernelSize& size, R* d, const S*... s)
{
    const int full = size.width & ~15;
    for (int y = 0; y < size.height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * kTileRowStride;
        int x = 0;
        for (; x < full; x += 16)
            Tag::template step<Io>(d + row + x, (s + row + x)...);
        for (; x < size.width; ++x)
            d[row + x] = Tag::template rule<R>(s[row + x]...);
    }
}

template <class Io, class Tag, class KV, class K, class R, class... S>
inline void walkRowsMaster(const KernelSize& size, KV kv, K k, R* d, const S*... s)
{
    const int full = size.width & ~15;
    for (int y = 0; y < size.height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * kTileRowStride;
        int x = 0;
        for (; x < full; x += 16)
            Tag::template step<Io>(kv, d + row + x, (s + row + x)...);
        for (; x < size.width; ++x)
            d[row + x] = Tag::template rule<R>(k, s[row + x]...);
    }
}

} // namespace Sse2

// Runs size.height rows of size.width elements, rows 64 elements apart in every operand. One
// alignment test per call: when every pointer is 16-byte aligned the aligned loop runs,
// otherwise unaligned loads and stores. Both loops give the same values. `step` is 16.
template <eInstructionSet I, class Tag, class R, class... S>
void EvalCore(const KernelSize& size, int step, R* d, const S*... s)
{
    static_assert(I == InstructionSetSse2, "kernels exist for SSE2 only");
    assert(step == 16);
    if (size.width <= 0 || size.height <= 0)
        return;
    if (Sse2::allAligned16(d, s...)) {
        Sse2::walkRows<Sse2::AlignedAccess, Tag>(size, d, s...);
    } else {
        Sse2::walkRows<Sse2::UnalignedAccess, Tag>(size, d, s...);
    }
}

// The same with a master factor k, copied into every lane once per call.
template <eInstructionSet I, class Tag, class K, class R, class... S>
void EvalCoreMaster(const KernelSize& size, int step, K k, R* d, const S*... s)
{
    static_assert(I == InstructionSetSse2, "kernels exist for SSE2 only");
    assert(step == 16);
    if (size.width <= 0 || size.height <= 0)
        return;
    const auto kv = Tag::broadcast(k);
    if (Sse2::allAligned16(d, s...)) {
        Sse2::walkRowsMaster<Sse2::AlignedAccess, Tag>(size, kv, k, d, s...);
    } else {
        Sse2::walkRowsMaster<Sse2::UnalignedAccess, Tag>(size, kv, k, d, s...);
    }
}

} // namespace Nurvo::DataStorage::Simd
