#include "datastorage/affine/BicubicRow_p.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>

// The stepped bicubic row with the colour channels of a pixel in the lanes of one register: the
// 16 taps add in the scalar order (rows, then columns), each a product of the sample and
// wx[j] * wy[i], and the kernel weights of a fraction are Keys' two polynomials in the scalar
// forms, so every lane rounds exactly as the scalar loop does.
namespace Nurvo::DataStorage::AffineDetail {

namespace {

// Weights of the taps floor - 1 .. floor + 2 for the fraction in every lane of f: lanes 0 and 3
// take the outer polynomial at 1 + f and 2 - f, lanes 1 and 2 the inner one at f and 1 - f.
inline __m128 cubicWeights4(__m128 f)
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
inline __m128 lane(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(J, J, J, J));
}

// acc + sample * w for the four taps of one grid row, left to right.
inline __m128 addRow(__m128 acc, const float* taps, __m128 w)
{
    acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(taps), lane<0>(w)));
    acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(taps + 4), lane<1>(w)));
    acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(taps + 8), lane<2>(w)));
    return _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(taps + 12), lane<3>(w)));
}

} // namespace

namespace {

// Divide: the box factors are not both 1 (a division by 1 changes nothing, so it is left out).
template <bool Divide>
void steppedRow(const float* grid, int gw, int gh, const SteppedRow& row, int count, float* out)
{
    const std::ptrdiff_t rowStride = std::ptrdiff_t(gw) * 4;
    const __m128d step = _mm_set_pd(row.colY, row.colX);
    const __m128d origin = _mm_set_pd(row.originY, row.originX);
    const __m128d k = _mm_set_pd(row.ky, row.kx);
    __m128d p = _mm_set_pd(row.y, row.x);
    for (int i = 0; i < count; ++i, p = _mm_add_pd(p, step), out += 4) {
        // Lanes gx, gy: float((p - origin) / k).
        const __m128d d = _mm_sub_pd(p, origin);
        const __m128 g = _mm_cvtpd_ps(Divide ? _mm_div_pd(d, k) : d);
        const __m128i whole = _mm_cvttps_epi32(g);
        // Only guards the buffer against rounding: the margins keep the taps inside.
        const int n = std::clamp(_mm_cvtsi128_si32(whole), 1, gw - 3);
        const int l = std::clamp(_mm_cvtsi128_si32(_mm_shuffle_epi32(whole, _MM_SHUFFLE(1, 1, 1, 1))), 1, gh - 3);
        const __m128 f = _mm_sub_ps(g, _mm_cvtepi32_ps(_mm_unpacklo_epi32(_mm_cvtsi32_si128(n), _mm_cvtsi32_si128(l))));
        const __m128 wx = cubicWeights4(lane<0>(f));
        const __m128 wy = cubicWeights4(lane<1>(f));
        const float* taps = grid + std::ptrdiff_t(l - 1) * rowStride + std::ptrdiff_t(n - 1) * 4;
        __m128 acc = _mm_setzero_ps();
        acc = addRow(acc, taps, _mm_mul_ps(wx, lane<0>(wy)));
        acc = addRow(acc, taps + rowStride, _mm_mul_ps(wx, lane<1>(wy)));
        acc = addRow(acc, taps + 2 * rowStride, _mm_mul_ps(wx, lane<2>(wy)));
        acc = addRow(acc, taps + 3 * rowStride, _mm_mul_ps(wx, lane<3>(wy)));
        _mm_storeu_ps(out, acc);
    }
}

} // namespace

void bicubicSteppedRowSse2(const float* grid, int gw, int gh, const SteppedRow& row, int count, float* out)
{
    if (row.kx == 1.0 && row.ky == 1.0)
        steppedRow<false>(grid, gw, gh, row, count, out);
    else
        steppedRow<true>(grid, gw, gh, row, count, out);
}

} // namespace Nurvo::DataStorage::AffineDetail
