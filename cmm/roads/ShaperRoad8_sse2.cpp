// The SSE2 inner loops of the matrix-shaper road: the three output rows of a pixel in one vector.
#include "FastRoad_p.h"
#include "cShaperRoad8.h"

#include <emmintrin.h>

#include <cstring>

namespace Nurvo::CMM {

namespace {

// The clamped row results of one pixel from its three product entries, rows 0..2 as the 16-bit
// fields of the result, row 0 lowest.
inline uint64_t RowResults(const void* r, const void* g, const void* b)
{
    const __m128i half = _mm_set1_epi32(0x8000);
    const __m128i* a = static_cast<const __m128i*>(r);
    const __m128i* p = static_cast<const __m128i*>(g);
    const __m128i* c = static_cast<const __m128i*>(b);
    const __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_load_si128(a), _mm_load_si128(p)), _mm_load_si128(c));
    const __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_load_si128(a + 1), _mm_load_si128(p + 1)),
                                     _mm_add_epi32(_mm_load_si128(c + 1), half));
    __m128i t = _mm_add_epi32(hi, _mm_srli_epi32(lo, 16));
    // One less above 0x8000, negatives to 0, then 0..0xFFFF by saturating around 0x8000.
    t = _mm_add_epi32(t, _mm_cmpgt_epi32(t, half));
    t = _mm_andnot_si128(_mm_srai_epi32(t, 31), t);
    t = _mm_sub_epi32(t, half);
    return uint64_t(_mm_cvtsi128_si64(_mm_xor_si128(_mm_packs_epi32(t, t), _mm_set1_epi16(int16_t(0x8000)))));
}

template <class T>
inline T Row(const T* out, uint64_t words, int i)
{
    return out[i * 65536 + int((words >> (16 * i)) & 0xFFFF)];
}

} // namespace

template <class T>
void cShaperRoad8::RunSse2(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* s, void* destination,
                           int count)
{
    const tView<T> view = static_cast<const cShaperRoad8&>(road).View<T>();
    const sRoadLayout l = layout;
    T* d = static_cast<T*>(destination);
    int p = 0;
    const bool plain = l.inStep == 3 && l.outStep == 3 && l.extras == 0 && l.in[0] == 0 && l.in[1] == 1
        && l.in[2] == 2 && l.out[0] == 0 && l.out[1] == 1 && l.out[2] == 2;
    if (plain) {
        // Four RGB pixels a step with fixed offsets; all are read before any is written, as a
        // buffer may be converted in place.
        const sProducts* const pr = view.products[0];
        const sProducts* const pg = view.products[1];
        const sProducts* const pb = view.products[2];
        for (; p + 4 <= count; p += 4, s += 12, d += 12) {
            const uint64_t w0 = RowResults(&pr[s[0]], &pg[s[1]], &pb[s[2]]);
            const uint64_t w1 = RowResults(&pr[s[3]], &pg[s[4]], &pb[s[5]]);
            const uint64_t w2 = RowResults(&pr[s[6]], &pg[s[7]], &pb[s[8]]);
            const uint64_t w3 = RowResults(&pr[s[9]], &pg[s[10]], &pb[s[11]]);
            const T* const t = view.out;
            const T o[12] = {Row(t, w0, 0), Row(t, w0, 1), Row(t, w0, 2), Row(t, w1, 0), Row(t, w1, 1), Row(t, w1, 2),
                             Row(t, w2, 0), Row(t, w2, 1), Row(t, w2, 2), Row(t, w3, 0), Row(t, w3, 1), Row(t, w3, 2)};
            std::memcpy(d, o, sizeof(o));
        }
    }
    RoadDetail::tExtras<T> extras;
    for (; p < count; ++p, s += l.inStep, d += l.outStep) {
        const uint64_t words =
            RowResults(&view.products[0][s[l.in[0]]], &view.products[1][s[l.in[1]]], &view.products[2][s[l.in[2]]]);
        const T o0 = Row(view.out, words, 0);
        const T o1 = Row(view.out, words, 1);
        const T o2 = Row(view.out, words, 2);
        extras.Read(l, s);
        d[l.out[0]] = o0;
        d[l.out[1]] = o1;
        d[l.out[2]] = o2;
        extras.Write(l, d);
    }
}

// Four pixels a step: one load of four codes and one store of four samples per plane, the steps
// written out as compilers do not unroll them.
template <class T>
void cShaperRoad8::PlanarSse2(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count)
{
    using Group = std::conditional_t<sizeof(T) == 1, uint32_t, uint64_t>;
    constexpr int kBits = 8 * int(sizeof(T));
    const tView<T> view = static_cast<const cShaperRoad8&>(road).View<T>();
    const sProducts* const pr = view.products[0];
    const sProducts* const pg = view.products[1];
    const sProducts* const pb = view.products[2];
    const T* const table = view.out;
    // Copied out of the struct: stores through T* could alias it and force reloads.
    const RoadDetail::tPlanes<T> planes(in, out);
    const uint8_t* const s0 = planes.s[0];
    const uint8_t* const s1 = planes.s[1];
    const uint8_t* const s2 = planes.s[2];
    T* const d0 = planes.d[0];
    T* const d1 = planes.d[1];
    T* const d2 = planes.d[2];
    auto pixel = [&](uint32_t r, uint32_t g, uint32_t b, int shift) {
        return RowResults(&pr[(r >> shift) & 0xFF], &pg[(g >> shift) & 0xFF], &pb[(b >> shift) & 0xFF]);
    };
    auto group = [&](uint64_t w0, uint64_t w1, uint64_t w2, uint64_t w3, int i) {
        return Group(Row(table, w0, i)) | Group(Row(table, w1, i)) << kBits | Group(Row(table, w2, i)) << (2 * kBits)
            | Group(Row(table, w3, i)) << (3 * kBits);
    };
    int p = 0;
    for (; p + 4 <= count; p += 4) {
        uint32_t r;
        uint32_t g;
        uint32_t b;
        std::memcpy(&r, s0 + p, 4);
        std::memcpy(&g, s1 + p, 4);
        std::memcpy(&b, s2 + p, 4);
        const uint64_t w0 = pixel(r, g, b, 0);
        const uint64_t w1 = pixel(r, g, b, 8);
        const uint64_t w2 = pixel(r, g, b, 16);
        const uint64_t w3 = pixel(r, g, b, 24);
        const Group o0 = group(w0, w1, w2, w3, 0);
        const Group o1 = group(w0, w1, w2, w3, 1);
        const Group o2 = group(w0, w1, w2, w3, 2);
        std::memcpy(d0 + p, &o0, sizeof(Group));
        std::memcpy(d1 + p, &o1, sizeof(Group));
        std::memcpy(d2 + p, &o2, sizeof(Group));
    }
    for (; p < count; ++p) {
        const uint64_t w = pixel(s0[p], s1[p], s2[p], 0);
        d0[p] = Row(table, w, 0);
        d1[p] = Row(table, w, 1);
        d2[p] = Row(table, w, 2);
    }
}

template void cShaperRoad8::RunSse2<uint8_t>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);
template void cShaperRoad8::RunSse2<uint16_t>(const cFastRoad&, const sRoadLayout&, const uint8_t*, void*, int);
template void cShaperRoad8::PlanarSse2<uint8_t>(const cFastRoad&, const uint8_t* const*, void* const*, int);
template void cShaperRoad8::PlanarSse2<uint16_t>(const cFastRoad&, const uint8_t* const*, void* const*, int);

} // namespace Nurvo::CMM
