// The SSE2 inner loop of the tetrahedral road: the four outputs of a pixel in one vector, the
// products of corners and weights exact in 32 bits.
#include "FastRoad_sse2_p.h"
#include "cTetraRoad8.h"

#include <emmintrin.h>

namespace Nurvo::CMM {

namespace {

// The four interpolated words of the pixel whose tetrahedron is c, in 32-bit lanes.
inline __m128i Interpolate(const uint16_t* const* v, uint64_t weights)
{
    // Each corner load takes eight bytes, so v[0] to v[3] must each have four readable words even
    // when the caller keeps one or three outputs.
    const __m128i zero = _mm_setzero_si128();
    const __m128i v01 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v[0])),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v[1])));
    const __m128i v23 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v[2])),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v[3])));
    // Weight 0 sits in the lowest 16 bits. Doubling the words and shuffling 32-bit lanes puts
    // weight 0 beside all four words of corner 0 and weight 1 beside those of corner 1; w23 does
    // the same for corners 2 and 3.
    __m128i w = _mm_cvtsi64_si128(int64_t(weights));
    w = _mm_unpacklo_epi16(w, w);
    const __m128i w01 = _mm_shuffle_epi32(w, _MM_SHUFFLE(1, 1, 0, 0));
    const __m128i w23 = _mm_shuffle_epi32(w, _MM_SHUFFLE(3, 3, 2, 2));
    // Full 32-bit products of 16-bit corners and weights, summed per output.
    const __m128i lo01 = _mm_mullo_epi16(v01, w01);
    // The high half has to be the unsigned multiply: a signed one would read corners or weights
    // from 0x8000 up as negative.
    const __m128i hi01 = _mm_mulhi_epu16(v01, w01);
    const __m128i lo23 = _mm_mullo_epi16(v23, w23);
    const __m128i hi23 = _mm_mulhi_epu16(v23, w23);
    __m128i x = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo01, hi01), _mm_unpackhi_epi16(lo01, hi01)),
                              _mm_add_epi32(_mm_unpacklo_epi16(lo23, hi23), _mm_unpackhi_epi16(lo23, hi23)));
    // Half the divisor 65535, rounded down, so that the final division rounds to nearest.
    x = _mm_add_epi32(x, _mm_set1_epi32(0x7FFF));
    // Below 65535 c0 the reference's quotient is negative and truncates upward.
    const __m128i sign = _mm_set1_epi32(int32_t(0x80000000u));
    const __m128i c0 = _mm_unpacklo_epi16(v01, zero);
    const __m128i limit = _mm_sub_epi32(_mm_slli_epi32(c0, 16), c0);
    // SSE2 compares 32-bit lanes only as signed; flipping the top bit of both sides gives the
    // unsigned order, needed as the limit reaches 65535 x 65535.
    const __m128i below = _mm_cmplt_epi32(_mm_xor_si128(x, sign), _mm_xor_si128(limit, sign));
    // Turns the floor below into a ceiling. With c0 = 100 the limit is 6553500; x = 6553499
    // becomes 6619033 and yields 100, where the plain floor would give 99.
    x = _mm_add_epi32(x, _mm_and_si128(below, _mm_set1_epi32(65534)));
    // Divides by 65535 with shifts: x = 65534 gives 65535 >> 16 = 0, x = 65535 gives 65536 >> 16 =
    // 1.
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 16)), _mm_set1_epi32(1)), 16);
}

} // namespace

template <ePack P, int Outputs>
void cTetraRoad8::RunSse2(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* s, void* destination,
                          int count)
{
    using T = RoadDetail::Sample<P>;
    constexpr int kBits = int(sizeof(T)) * 8;
    const sRoadLayout l = layout;
    const sView view = static_cast<const cTetraRoad8&>(road).View();
    T* d = static_cast<T*>(destination);
    RoadDetail::tExtras<T> extras;
    for (int p = 0; p < count; ++p, s += l.inStep, d += l.outStep) {
        const sCorners c = Corners(view, s[l.in[0]], s[l.in[1]], s[l.in[2]]);
        const uint64_t packed = RoadDetail::PackLanes<P>(Interpolate(c.v, c.weights));
        extras.Read(l, s);
        // Lane o starts at bit o x kBits, so 16-bit output 2 is bits 32 to 47. Lanes from Outputs
        // up are computed but dropped.
        for (int o = 0; o < Outputs; ++o)
            d[l.out[o]] = T(packed >> (o * kBits));
        extras.Write(l, d);
    }
}

template <ePack P>
void cTetraRoad8::PlanarSse2(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count)
{
    using T = RoadDetail::Sample<P>;
    constexpr int kBits = int(sizeof(T)) * 8;
    const sView view = static_cast<const cTetraRoad8&>(road).View();
    const RoadDetail::tPlanes<T> planes(in, out);
    for (int p = 0; p < count; ++p) {
        const sCorners c = Corners(view, planes.s[0][p], planes.s[1][p], planes.s[2][p]);
        const uint64_t packed = RoadDetail::PackLanes<P>(Interpolate(c.v, c.weights));
        for (int o = 0; o < 3; ++o)
            planes.d[o][p] = T(packed >> (o * kBits));
    }
}

// The templates are defined in this source file, so kernels that other files point to must be
// instantiated here. Two outputs are absent, as the road's builder refuses them.
#define NURVO_TETRA_SSE2(P)                                                                                  \
    template void cTetraRoad8::RunSse2<P, 1>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);     \
    template void cTetraRoad8::RunSse2<P, 3>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);     \
    template void cTetraRoad8::RunSse2<P, 4>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);     \
    template void cTetraRoad8::PlanarSse2<P>(const cFastRoad&, const uint8_t* const*, void* const*, int);
NURVO_TETRA_SSE2(ePack::U8)
NURVO_TETRA_SSE2(ePack::LabU8)
NURVO_TETRA_SSE2(ePack::U16)
NURVO_TETRA_SSE2(ePack::LabU16)
#undef NURVO_TETRA_SSE2

} // namespace Nurvo::CMM
