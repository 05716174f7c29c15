// The SSE2 inner loop of the matrix-shaper road: the three output rows of a pixel in one vector.
#include "cmm/FastRoad_p.h"
#include "cmm/cShaperRoad8.h"

#include <emmintrin.h>

namespace Nurvo::CMM {

template <class T>
void cShaperRoad8::RunSse2(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* s, void* destination,
                           int count)
{
    // The downcast is unchecked, so this kernel may only be run with a road that really is a
    // cShaperRoad8.
    const tView<T> view = static_cast<const cShaperRoad8&>(road).View<T>();
    const sRoadLayout l = layout;
    T* d = static_cast<T*>(destination);
    RoadDetail::tExtras<T> extras;
    const __m128i half = _mm_set1_epi32(0x8000);
    const __m128i flip = _mm_set1_epi16(int16_t(0x8000));
    for (int p = 0; p < count; ++p, s += l.inStep, d += l.outStep) {
        // Each table entry spans two 16-byte vectors, the high parts at a and the low parts at a +
        // 1. The aligned loads below need the entries on 16-byte boundaries.
        const __m128i* a = reinterpret_cast<const __m128i*>(&view.products[0][s[l.in[0]]]);
        const __m128i* b = reinterpret_cast<const __m128i*>(&view.products[1][s[l.in[1]]]);
        const __m128i* c = reinterpret_cast<const __m128i*>(&view.products[2][s[l.in[2]]]);
        const __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_load_si128(a), _mm_load_si128(b)), _mm_load_si128(c));
        const __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_load_si128(a + 1), _mm_load_si128(b + 1)),
                                         _mm_add_epi32(_mm_load_si128(c + 1), half));
        // The low sums carry into the high ones after rounding: three low parts of 0x6000 plus
        // 0x8000 make 0x1A000, which adds 1.
        __m128i r = _mm_add_epi32(hi, _mm_srli_epi32(lo, 16));
        // One less above 0x8000, negatives to 0, then 0..0xFFFF by saturating around 0x8000.
        r = _mm_add_epi32(r, _mm_cmpgt_epi32(r, half));
        r = _mm_andnot_si128(_mm_srai_epi32(r, 31), r);
        // SSE2 packs 32 to 16 bits only with signed saturation, so the range is shifted down by
        // 0x8000 and the flip shifts it back. A sum of 70000 becomes 69999, then 37231, saturates
        // to 32767 and ends as 0xFFFF.
        r = _mm_sub_epi32(r, half);
        const __m128i t = _mm_xor_si128(_mm_packs_epi32(r, r), flip);
        const uint64_t words = uint64_t(_mm_cvtsi128_si64(t));
        const T o0 = view.out[words & 0xFFFF];
        const T o1 = view.out[65536 + ((words >> 16) & 0xFFFF)];
        const T o2 = view.out[2 * 65536 + ((words >> 32) & 0xFFFF)];
        // Everything is read from s before the first store to d, so a destination sharing the
        // pixel's memory cannot disturb it.
        extras.Read(l, s);
        d[l.out[0]] = o0;
        d[l.out[1]] = o1;
        d[l.out[2]] = o2;
        extras.Write(l, d);
    }
}

template void cShaperRoad8::RunSse2<uint8_t>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);
template void cShaperRoad8::RunSse2<uint16_t>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);

} // namespace Nurvo::CMM
