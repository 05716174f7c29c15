#include "fileformat/raw/OutputStages_p.h"

#include <emmintrin.h>

namespace Nurvo::Document::FileFormat::OutputStagesSse2 {

namespace {

// unit(v) of the scalar stages: NaN and v <= 0 to 0, v >= 1 to 1. _mm_max_ps(v, 0) answers 0
// for NaN, as v > 0 does.
inline __m128 unit(__m128 v)
{
    return _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
}

// Row r of a 3 x 3 matrix (coefficients r * 4 + c) over four pixels, summed from 0 in the
// scalar order; with clip, std::min(std::max(sum, 0), 1), whose operand order keeps NaN and -0.
inline __m128 matrixRow(const float* m, int r, const __m128* v, bool clip)
{
    __m128 sum = _mm_setzero_ps();
    for (int c = 0; c < 3; ++c)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(m[r * 4 + c]), v[c]));
    if (clip)
        sum = _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), sum));
    return sum;
}

// The table's interpolation of four values already limited to [0, 1], where the scalar range
// check cannot fail: (1 - f) * t[i] + f * t[i + 1] with i the truncated count * x.
inline __m128 interpolate(const float* table, std::uint32_t count, __m128 x)
{
    const __m128 y = _mm_mul_ps(_mm_set1_ps(float(count)), x);
    const __m128i i = _mm_cvttps_epi32(y);
    const __m128 f = _mm_sub_ps(y, _mm_cvtepi32_ps(i));
    alignas(16) std::int32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), i);
    const __m128 low = _mm_setr_ps(table[index[0]], table[index[1]], table[index[2]], table[index[3]]);
    const __m128 high =
        _mm_setr_ps(table[index[0] + 1], table[index[1] + 1], table[index[2] + 1], table[index[3] + 1]);
    return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), f), low), _mm_mul_ps(f, high));
}

} // namespace

int row(const Stages& s, const float* const* in, std::uint16_t* const* out, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        __m128 v[3], toned[3];
        for (int c = 0; c < 3; ++c)
            v[c] = _mm_loadu_ps(in[c] + x);
        for (int r = 0; r < 3; ++r)
            toned[r] = interpolate(s.tone, s.toneCount, unit(matrixRow(s.camera, r, v, false)));
        for (int r = 0; r < 3; ++r) {
            const __m128 encoded = interpolate(s.gamma, s.gammaCount, unit(matrixRow(s.srgb, r, toned, true)));
            // In [0, 65535] after unit: the truncated 32-bit value is the 16-bit sample.
            alignas(16) std::int32_t samples[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(samples),
                            _mm_cvttps_epi32(_mm_mul_ps(unit(encoded), _mm_set1_ps(65535.0f))));
            for (int k = 0; k < 4; ++k)
                out[r][x + k] = std::uint16_t(samples[k]);
        }
    }
    return x;
}

} // namespace Nurvo::Document::FileFormat::OutputStagesSse2
