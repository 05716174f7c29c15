#include "datastorage/raster/TileBlurKernel.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cstddef>

// The box pass of the tile blur on four columns per instruction. Every lane performs the scalar
// pass's subtraction, multiplication and addition in the same order, so both give the same bits.
namespace Nurvo::DataStorage::ns_cltBlur {

namespace {

struct RowSet
{
    const float* outerIn;
    const float* outerOut;
    const float* innerIn;
    const float* innerOut;
};

inline RowSet rowsFor(const float* src, int i, int r, int last, int stride)
{
    auto row = [&](int x) { return src + std::ptrdiff_t(std::min(std::max(x, 0), last)) * stride; };
    return {row(i + r), row(i - r - 1), row(i + r - 1), row(i - r)};
}

inline __m128 step(const RowSet& rows, int j, __m128* acc, __m128 ow, __m128 iw)
{
    const __m128 t = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_load_ps(rows.outerIn + j), _mm_load_ps(rows.outerOut + j)), ow),
                                *acc);
    *acc = _mm_add_ps(t, _mm_mul_ps(_mm_sub_ps(_mm_load_ps(rows.innerIn + j), _mm_load_ps(rows.innerOut + j)), iw));
    return *acc;
}

// N column groups of four (4N columns from `first`) over rows begin .. end - 1 (straight) or
// the row groups of four up to rowsEnd (transposed), with the running sums held in registers.
template <int N>
void processBlock(const float* src, float* dst, float* accumulators, int first, int begin, int end, int r, int last,
                  int srcStride, int dstStride, bool transposed, __m128 ow, __m128 iw)
{
    __m128 acc[N];
    for (int n = 0; n < N; ++n)
        acc[n] = _mm_load_ps(accumulators + first + 4 * n);
    if (!transposed) {
        for (int i = begin; i < end; ++i) {
            const RowSet rows = rowsFor(src, i, r, last, srcStride);
            float* out = dst + std::ptrdiff_t(i) * dstStride + first;
            for (int n = 0; n < N; ++n)
                _mm_store_ps(out + 4 * n, step(rows, first + 4 * n, &acc[n], ow, iw));
        }
    } else {
        // Each column group runs down four rows, then the 4 x 4 block is transposed in registers
        // and written as four output rows of four samples.
        const int rowsEnd = (end + 3) & ~3;
        for (int i = begin; i < rowsEnd; i += 4) {
            const RowSet rows[4] = {rowsFor(src, i, r, last, srcStride), rowsFor(src, i + 1, r, last, srcStride),
                                    rowsFor(src, i + 2, r, last, srcStride), rowsFor(src, i + 3, r, last, srcStride)};
            for (int n = 0; n < N; ++n) {
                const int j = first + 4 * n;
                __m128 v0 = step(rows[0], j, &acc[n], ow, iw);
                __m128 v1 = step(rows[1], j, &acc[n], ow, iw);
                __m128 v2 = step(rows[2], j, &acc[n], ow, iw);
                __m128 v3 = step(rows[3], j, &acc[n], ow, iw);
                _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
                float* out = dst + std::ptrdiff_t(j) * dstStride + i;
                _mm_store_ps(out, v0);
                _mm_store_ps(out + dstStride, v1);
                _mm_store_ps(out + 2 * std::ptrdiff_t(dstStride), v2);
                _mm_store_ps(out + 3 * std::ptrdiff_t(dstStride), v3);
            }
        }
    }
    for (int n = 0; n < N; ++n)
        _mm_store_ps(accumulators + first + 4 * n, acc[n]);
}

} // namespace

void TB_ProcessTile_SSE(const float* src, float* dst, float* accumulators, const TB_AlgData& alg, int slab,
                        int rowCount, int columnCount, int srcStride, int dstStride, bool transposed)
{
    const int begin = 64 * slab;
    if (begin >= rowCount)
        return;
    const int end = std::min(begin + 64, rowCount);
    const int r = alg.radius;
    const int last = rowCount - 1;
    const __m128 ow = _mm_set1_ps(alg.outerWeight);
    const __m128 iw = _mm_set1_ps(alg.innerWeight);
    const int groups = (columnCount + 3) / 4;
    // Columns are independent: blocks of eight groups keep their sums in registers; every
    // column still runs down its rows in order, so the values are those of the scalar pass.
    int g = 0;
    for (; g + 8 <= groups; g += 8)
        processBlock<8>(src, dst, accumulators, 4 * g, begin, end, r, last, srcStride, dstStride, transposed, ow, iw);
    for (; g + 4 <= groups; g += 4)
        processBlock<4>(src, dst, accumulators, 4 * g, begin, end, r, last, srcStride, dstStride, transposed, ow, iw);
    for (; g < groups; ++g)
        processBlock<1>(src, dst, accumulators, 4 * g, begin, end, r, last, srcStride, dstStride, transposed, ow, iw);
}

} // namespace Nurvo::DataStorage::ns_cltBlur
