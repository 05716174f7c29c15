#include "datastorage/affine/BicubicRow_p.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>

// The stepped bicubic row with the colour channels of a pixel in the lanes of one register: the
// 16 taps add in the scalar order (rows, then columns), each a product of the sample and
// wx[j] * wy[i], the kernel weights of a fraction are Keys' two polynomials in the scalar forms
// and the results are stored by the scalar rule, so every lane rounds exactly as the scalar loop
// does.
namespace Nurvo::DataStorage::AffineDetail {

namespace {

// Weights of the taps floor - 1 .. floor + 2 for the fraction in every lane of f: lanes 0 and 3
// take the outer polynomial at 1 + f and 2 - f, lanes 1 and 2 the inner one at f and 1 - f.
[[gnu::always_inline]] inline __m128 cubicWeights4(__m128 f)
{
    const __m128 negateHigh = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), int(0x80000000u), 0, 0));
    const __m128 d = _mm_add_ps(_mm_xor_ps(f, negateHigh), _mm_set_ps(2.0f, 1.0f, 0.0f, 1.0f));
    __m128 inner = _mm_mul_ps(_mm_set1_ps(1.25f), d);
    inner = _mm_sub_ps(_mm_add_ps(inner, _mm_set1_ps(0.75f)), _mm_set1_ps(3.0f));
    inner = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(inner, d), d), _mm_set1_ps(1.0f));
    __m128 outer = _mm_mul_ps(_mm_sub_ps(d, _mm_set1_ps(5.0f)), _mm_set1_ps(-0.75f));
    outer = _mm_sub_ps(_mm_mul_ps(outer, d), _mm_set1_ps(6.0f));
    outer = _mm_add_ps(_mm_mul_ps(outer, d), _mm_set1_ps(3.0f));
    const __m128 outerLanes = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, -1));
    return _mm_or_ps(_mm_and_ps(outerLanes, outer), _mm_andnot_ps(outerLanes, inner));
}

template <int J>
[[gnu::always_inline]] inline __m128 lane(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(J, J, J, J));
}

// One pixel's taps: the grid pixel of the top-left tap and the column and row weights.
struct Taps
{
    const float* at;
    __m128 wx, wy;
};

// Divide: the box factors are not both 1 (a division by 1 changes nothing, so it is left out).
template <bool Divide>
[[gnu::always_inline]] inline Taps locate(__m128d p, __m128d origin, __m128d k, const float* grid, int gw, int gh,
                                          std::ptrdiff_t rowStride)
{
    // Lanes gx, gy: float((p - origin) / k).
    const __m128d d = _mm_sub_pd(p, origin);
    const __m128 g = _mm_cvtpd_ps(Divide ? _mm_div_pd(d, k) : d);
    const __m128i whole = _mm_cvttps_epi32(g);
    // Only guards the buffer against rounding: the margins keep the taps inside.
    const int n = std::clamp(_mm_cvtsi128_si32(whole), 1, gw - 3);
    const int l = std::clamp(_mm_cvtsi128_si32(_mm_shuffle_epi32(whole, _MM_SHUFFLE(1, 1, 1, 1))), 1, gh - 3);
    const __m128 f = _mm_sub_ps(g, _mm_cvtepi32_ps(_mm_unpacklo_epi32(_mm_cvtsi32_si128(n), _mm_cvtsi32_si128(l))));
    return {grid + std::ptrdiff_t(l - 1) * rowStride + std::ptrdiff_t(n - 1) * 4, cubicWeights4(lane<0>(f)),
            cubicWeights4(lane<1>(f))};
}

// acc + sample * wx[j] * wy[I] over tap row I (offset elements below the top-left tap), left to
// right, for each of the pixels.
template <int I, int Pixels>
[[gnu::always_inline]] inline void addTapRow(const Taps* taps, std::ptrdiff_t offset, __m128* acc)
{
    __m128 w[Pixels];
    for (int q = 0; q < Pixels; ++q)
        w[q] = _mm_mul_ps(taps[q].wx, lane<I>(taps[q].wy));
    for (int q = 0; q < Pixels; ++q)
        acc[q] = _mm_add_ps(acc[q], _mm_mul_ps(_mm_loadu_ps(taps[q].at + offset), lane<0>(w[q])));
    for (int q = 0; q < Pixels; ++q)
        acc[q] = _mm_add_ps(acc[q], _mm_mul_ps(_mm_loadu_ps(taps[q].at + offset + 4), lane<1>(w[q])));
    for (int q = 0; q < Pixels; ++q)
        acc[q] = _mm_add_ps(acc[q], _mm_mul_ps(_mm_loadu_ps(taps[q].at + offset + 8), lane<2>(w[q])));
    for (int q = 0; q < Pixels; ++q)
        acc[q] = _mm_add_ps(acc[q], _mm_mul_ps(_mm_loadu_ps(taps[q].at + offset + 12), lane<3>(w[q])));
}

// The 16 taps of each pixel, rows then columns. Pixels go through in pairs, so that the two
// chains of dependent additions overlap.
template <int Pixels>
[[gnu::always_inline]] inline void accumulate(const Taps* taps, std::ptrdiff_t rowStride, __m128* acc)
{
    addTapRow<0, Pixels>(taps, 0, acc);
    addTapRow<1, Pixels>(taps, rowStride, acc);
    addTapRow<2, Pixels>(taps, 2 * rowStride, acc);
    addTapRow<3, Pixels>(taps, 3 * rowStride, acc);
}

// The stored form of four sums: clamped into [0, full], NaN to 0; for integer types + 0.5 and
// truncated.
template <bool Integer>
[[gnu::always_inline]] inline void store(__m128 sum, __m128 full, void* out)
{
    const __m128 clamped = _mm_and_ps(_mm_cmpge_ps(sum, _mm_setzero_ps()), _mm_min_ps(sum, full));
    if (Integer)
        _mm_storeu_si128(static_cast<__m128i*>(out), _mm_cvttps_epi32(_mm_add_ps(clamped, _mm_set1_ps(0.5f))));
    else
        _mm_storeu_ps(static_cast<float*>(out), clamped);
}

template <bool Divide, bool Integer>
void steppedRow(const float* grid, int gw, int gh, const SteppedRow& row, int count, void* results)
{
    const std::ptrdiff_t rowStride = std::ptrdiff_t(gw) * 4;
    const __m128d step = _mm_set_pd(row.colY, row.colX);
    const __m128d origin = _mm_set_pd(row.originY, row.originX);
    const __m128d k = _mm_set_pd(row.ky, row.kx);
    const __m128 full = _mm_set1_ps(row.full);
    __m128d p = _mm_set_pd(row.y, row.x);
    float* out = static_cast<float*>(results);
    int i = 0;
    for (; i + 2 <= count; i += 2, out += 8) {
        Taps taps[2];
        taps[0] = locate<Divide>(p, origin, k, grid, gw, gh, rowStride);
        p = _mm_add_pd(p, step);
        taps[1] = locate<Divide>(p, origin, k, grid, gw, gh, rowStride);
        p = _mm_add_pd(p, step);
        __m128 acc[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
        accumulate<2>(taps, rowStride, acc);
        store<Integer>(acc[0], full, out);
        store<Integer>(acc[1], full, out + 4);
    }
    if (i < count) {
        const Taps taps = locate<Divide>(p, origin, k, grid, gw, gh, rowStride);
        __m128 acc = _mm_setzero_ps();
        accumulate<1>(&taps, rowStride, &acc);
        store<Integer>(acc, full, out);
    }
}

} // namespace

void bicubicSteppedRowSse2(const float* grid, int gw, int gh, const SteppedRow& row, int count, void* out)
{
    const bool divide = row.kx != 1.0 || row.ky != 1.0;
    if (row.integer)
        (divide ? steppedRow<true, true> : steppedRow<false, true>)(grid, gw, gh, row, count, out);
    else
        (divide ? steppedRow<true, false> : steppedRow<false, false>)(grid, gw, gh, row, count, out);
}

} // namespace Nurvo::DataStorage::AffineDetail
