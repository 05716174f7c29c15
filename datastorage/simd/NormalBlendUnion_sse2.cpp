#include "datastorage/simd/MasterBlendKernels_impl.h"

// blend_ma_union for 8-bit samples: the colour channels of a layer over a bottom with the union
// of the alphas, the alphas converted, scaled and united (the composite alpha) once per sixteen
// elements for all of them. Each value is formed by the operations of the per-channel kernels
// blend_ma / blend_0 and alpha_blend_ma / alpha_blend in the same order, so the bits are theirs.
namespace Nurvo::DataStorage::Simd {

namespace Sse2 {

namespace {

// How the factor enters: Unit, exactly 1 (a2 * k is a2, and with 8-bit alphas the composite
// alpha is 0 exactly where both are 0); InRange, within 0..1, so that the plain quotient and the
// alpha round as the capped forms do; General, any other value.
enum class Factor { Unit, InRange, General };

// Sixteen elements of every colour channel and of the alpha at element offset i.
template <int N, Factor F, class Io>
[[gnu::always_inline]] inline void unionStep(__m128 k, std::ptrdiff_t i, const UnionPointers<N>& p)
{
    const Group<U8> bottomAlpha = load<Io>(p.a1 + i);
    const Group<U8> topAlpha = load<Io>(p.a2 + i);
    const Group<float> ab = toFloat(bottomAlpha);
    Group<float> as = toFloat(topAlpha);
    if constexpr (F != Factor::Unit)
        as = lanewise(as, Group<float>{{k, k, k, k}}, [](__m128 y, __m128 f) { return _mm_mul_ps(y, f); });
    const Group<float> ar = compositeAlpha(ab, as);
    __m128i transparentBytes;
    if constexpr (F == Factor::Unit)
        transparentBytes = _mm_cmpeq_epi8(_mm_or_si128(bottomAlpha.v, topAlpha.v), Constants.zero_int.i());
    else
        transparentBytes = maskAs<U8>(equalsZero(ar)).v;
    const bool anyTransparent = _mm_movemask_epi8(transparentBytes) != 0;
    const Group<float> keep = complement(as);
    #pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
        const Group<U8> bottom = load<Io>(p.x1[c] + i);
        const Group<float> cb = toFloat(bottom);
        const Group<float> cs = toFloat(load<Io>(p.x2[c] + i));
        Group<U8> result;
        if constexpr (F != Factor::General) {
            // normalOverQuotient with 1 - as taken once for all channels.
            Group<float> q;
            #pragma GCC unroll 4
            for (int v = 0; v < 4; ++v) {
                const __m128 n = _mm_add_ps(_mm_mul_ps(keep.v[v], _mm_mul_ps(ab.v[v], cb.v[v])), _mm_mul_ps(cs.v[v], as.v[v]));
                q.v[v] = _mm_div_ps(n, ar.v[v]);
            }
            result = toIntegerInRange<U8>(q);
        } else {
            result = convert<U8>(normalOverValue(cb, ab, cs, as, ar));
        }
        if (anyTransparent)
            result.v = selectBits(transparentBytes, bottom.v, result.v);
        Io::store(p.d[c] + i, result.v);
    }
    if constexpr (F != Factor::General)
        Io::store(p.da + i, toIntegerInRange<U8>(ar).v);
    else
        Io::store(p.da + i, convert<U8>(plusZero(ar)).v);
}

// One channel's sixteen results at full opacity by the rule's own operations, for the rare
// pieces where the integer weights cannot decide a rounding.
[[gnu::noinline, gnu::cold]] __m128i exactUnitChannel(const U8* x1, const U8* a1, const U8* x2, const U8* a2)
{
    const Group<U8> bottomAlpha = load<UnalignedAccess>(a1);
    const Group<U8> topAlpha = load<UnalignedAccess>(a2);
    const Group<U8> bottom = load<UnalignedAccess>(x1);
    const Group<float> ab = toFloat(bottomAlpha);
    const Group<float> as = toFloat(topAlpha);
    const Group<float> ar = compositeAlpha(ab, as);
    const Group<U8> result =
        toIntegerInRange<U8>(normalOverQuotient(toFloat(bottom), ab, toFloat(load<UnalignedAccess>(x2)), as, ar));
    const __m128i transparent = _mm_cmpeq_epi8(_mm_or_si128(bottomAlpha.v, topAlpha.v), Constants.zero_int.i());
    return selectBits(transparent, bottom.v, result.v);
}

// At full opacity: every channel by the integer weights of the alphas (unitBlendWeights), a
// channel with a value too near a half to be sure of its rounding by exactUnitChannel. Each
// channel is stored once known; the alpha last, as it may overwrite a1.
template <int N, class Io>
[[gnu::always_inline]] inline void unitStep(std::ptrdiff_t i, const UnionPointers<N>& p)
{
    const UnitBlendWeights weights = unitBlendWeights(load<Io>(p.a1 + i).v, load<Io>(p.a2 + i).v);
    #pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
        __m128 nearHalf = _mm_setzero_ps();
        __m128i result = unitBlendBytes(load<Io>(p.x1[c] + i).v, load<Io>(p.x2[c] + i).v, weights, nearHalf);
        if (!unitBlendDecided(nearHalf)) [[unlikely]]
            result = exactUnitChannel(p.x1[c] + i, p.a1 + i, p.x2[c] + i, p.a2 + i);
        Io::store(p.d[c] + i, result);
    }
    Io::store(p.da + i, weights.alpha);
}

template <int N, Factor F, class Io>
void unionRows(const KernelSize& size, float k, const BlendUnionChannels& colour, const U8* a1, const U8* a2, U8* da)
{
    const UnionPointers<N> p(colour, a1, a2, da);
    const __m128 kv = _mm_set1_ps(k);
    const int full = size.width & ~15;
    for (int y = 0; y < size.height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * kTileRowStride;
        for (int x = 0; x < full; x += 16) {
            if constexpr (F == Factor::Unit)
                unitStep<N, Io>(row + x, p);
            else
                unionStep<N, F, Io>(kv, row + x, p);
        }
        if (full < size.width) {
            BlendUnionChannels rest = colour;
            for (int c = 0; c < N; ++c) {
                rest.d[c] += row + full;
                rest.x1[c] += row + full;
                rest.x2[c] += row + full;
            }
            blend_ma_union_scalar(KernelSize(size.width - full, 1), k, rest, a1 + row + full, a2 + row + full,
                                  da + row + full);
        }
    }
}

bool allChannelsAligned(const BlendUnionChannels& colour, const U8* a1, const U8* a2, const U8* da)
{
    std::uintptr_t bits = reinterpret_cast<std::uintptr_t>(a1) | reinterpret_cast<std::uintptr_t>(a2)
                          | reinterpret_cast<std::uintptr_t>(da);
    for (int c = 0; c < colour.count; ++c)
        bits |= reinterpret_cast<std::uintptr_t>(colour.d[c]) | reinterpret_cast<std::uintptr_t>(colour.x1[c])
                | reinterpret_cast<std::uintptr_t>(colour.x2[c]);
    return (bits & 15u) == 0;
}

template <int N, Factor F>
void unionFrame(const KernelSize& size, float k, const BlendUnionChannels& colour, const U8* a1, const U8* a2, U8* da)
{
    if (allChannelsAligned(colour, a1, a2, da)) {
        unionRows<N, F, AlignedAccess>(size, k, colour, a1, a2, da);
    } else {
        unionRows<N, F, UnalignedAccess>(size, k, colour, a1, a2, da);
    }
}

template <Factor F>
void unionChannels(const KernelSize& size, float k, const BlendUnionChannels& colour, const U8* a1, const U8* a2,
                   U8* da)
{
    switch (colour.count) {
    case 1: unionFrame<1, F>(size, k, colour, a1, a2, da); break;
    case 2: unionFrame<2, F>(size, k, colour, a1, a2, da); break;
    case 3: unionFrame<3, F>(size, k, colour, a1, a2, da); break;
    default: unionFrame<4, F>(size, k, colour, a1, a2, da); break;
    }
}

} // namespace

} // namespace Sse2

void blend_ma_union<InstructionSetSse2, void, float, unsigned char>::Eval(const KernelSize& size, float k,
                                                                          const BlendUnionChannels& colour,
                                                                          const unsigned char* a1,
                                                                          const unsigned char* a2, unsigned char* da)
{
    assert(colour.count >= 0 && colour.count <= BlendUnionChannels::kMaxCount);
    if (size.width <= 0 || size.height <= 0)
        return;
    if (colour.count == 0) {
        alpha_blend_ma<InstructionSetSse2, void, float, unsigned char, unsigned char, unsigned char>::Eval(size, k, da,
                                                                                                          a1, a2);
        return;
    }
    if (k == 1.0f)
        Sse2::unionChannels<Sse2::Factor::Unit>(size, k, colour, a1, a2, da);
    else if (Sse2::unitFactor(k))
        Sse2::unionChannels<Sse2::Factor::InRange>(size, k, colour, a1, a2, da);
    else
        Sse2::unionChannels<Sse2::Factor::General>(size, k, colour, a1, a2, da);
}

} // namespace Nurvo::DataStorage::Simd
