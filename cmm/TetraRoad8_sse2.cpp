// The SSE2 inner loop of the tetrahedral road: the four outputs of a pixel in one vector, the
// products of corners and weights exact in 32 bits.
#include "cmm/FastRoad_sse2_p.h"
#include "cmm/cTetraRoad8.h"

#include <emmintrin.h>

namespace Nurvo::CMM {

template <ePack P, int Outputs>
void cTetraRoad8::RunSse2(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* s, void* destination,
                          int count)
{
    using T = RoadDetail::Sample<P>;
    constexpr int kBits = int(sizeof(T)) * 8;
    const sRoadLayout l = layout;
    // The downcast is unchecked: the road handed in must be a cTetraRoad8.
    const sView view = static_cast<const cTetraRoad8&>(road).View();
    T* d = static_cast<T*>(destination);
    RoadDetail::tExtras<T> extras;
    const __m128i zero = _mm_setzero_si128();
    const __m128i rounding = _mm_set1_epi32(0x7FFF);
    const __m128i upward = _mm_set1_epi32(65534);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i sign = _mm_set1_epi32(int32_t(0x80000000u));
    for (int p = 0; p < count; ++p, s += l.inStep, d += l.outStep) {
        const sCorners c = Corners(view, s[l.in[0]], s[l.in[1]], s[l.in[2]]);
        // Each load takes eight bytes, four 16-bit samples, whatever Outputs is, so a corner must
        // have four readable samples even for one or three outputs.
        const __m128i v01 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.v[0])),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.v[1])));
        const __m128i v23 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.v[2])),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.v[3])));
        __m128i w = _mm_cvtsi64_si128(int64_t(c.weights));
        // Doubling each weight and then shuffling 32-bit lanes spreads it over four 16-bit lanes:
        // w01 holds weight 0 four times, then weight 1 four times, matching the corners in v01.
        w = _mm_unpacklo_epi16(w, w);
        const __m128i w01 = _mm_shuffle_epi32(w, _MM_SHUFFLE(1, 1, 0, 0));
        const __m128i w23 = _mm_shuffle_epi32(w, _MM_SHUFFLE(3, 3, 2, 2));
        // Full 32-bit products of 16-bit corners and weights, summed per output.
        const __m128i lo01 = _mm_mullo_epi16(v01, w01);
        const __m128i hi01 = _mm_mulhi_epu16(v01, w01);
        const __m128i lo23 = _mm_mullo_epi16(v23, w23);
        const __m128i hi23 = _mm_mulhi_epu16(v23, w23);
        // Interleaving low and high halves rebuilds the 32-bit products; the lower four lanes
        // belong to the first corner of a pair and the upper four to the second.
        __m128i x = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo01, hi01), _mm_unpackhi_epi16(lo01, hi01)),
                                  _mm_add_epi32(_mm_unpacklo_epi16(lo23, hi23), _mm_unpackhi_epi16(lo23, hi23)));
        x = _mm_add_epi32(x, rounding);
        // Below 65535 c0 the reference's quotient is negative and truncates upward.
        const __m128i c0 = _mm_unpacklo_epi16(v01, zero);
        const __m128i limit = _mm_sub_epi32(_mm_slli_epi32(c0, 16), c0);
        // SSE2 compares 32-bit lanes only as signed numbers. Flipping the top bit of both sides
        // gives the unsigned order, needed because limit can reach 65535 * 65535.
        const __m128i below = _mm_cmplt_epi32(_mm_xor_si128(x, sign), _mm_xor_si128(limit, sign));
        // Adding the divisor less one, 65534, turns the rounding down of the next step into
        // truncation towards zero for these lanes.
        x = _mm_add_epi32(x, _mm_and_si128(below, upward));
        // Divides by 65535 without a division: x = 65534 gives 65535 >> 16 = 0, and x = 65535
        // gives 65536 >> 16 = 1.
        const __m128i result = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 16)), one), 16);
        const uint64_t packed = RoadDetail::PackLanes<P>(result);
        extras.Read(l, s);
        // Outputs is a compile-time count, and l.out puts each sample at its place in the pixel.
        for (int o = 0; o < Outputs; ++o)
            d[l.out[o]] = T(packed >> (o * kBits));
        extras.Write(l, d);
    }
}

// The template body lives in this source file, so a combination used elsewhere has to be
// instantiated here.
#define NURVO_TETRA_SSE2(P)                                                                                  \
    template void cTetraRoad8::RunSse2<P, 1>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);     \
    template void cTetraRoad8::RunSse2<P, 3>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);     \
    template void cTetraRoad8::RunSse2<P, 4>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);
NURVO_TETRA_SSE2(ePack::U8)
NURVO_TETRA_SSE2(ePack::LabU8)
NURVO_TETRA_SSE2(ePack::U16)
NURVO_TETRA_SSE2(ePack::LabU16)
#undef NURVO_TETRA_SSE2

} // namespace Nurvo::CMM
