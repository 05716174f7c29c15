#pragma once

#include <vector>

// The arithmetic of the tile blur: a Gaussian of deviation sigma approximated by `passes`
// running-sum passes per axis, each a weighted mix of two centred boxes of widths 2r-1 and 2r+1
// whose variance is sigma^2 / passes. The cost per sample does not depend on r.
namespace Nurvo::DataStorage::ns_cltBlur {

// Box-pass parameters of one axis.
struct TB_AlgData
{
    int radius = 1;          // r >= 1: inner box -(r-1)..r-1, outer box -r..r
    int passes = 3;
    float innerWeight = 1.0f;
    float outerWeight = 0.0f;
    float weightSum = 1.0f;  // inner + outer: weight of a sample inside both boxes
    int tilesPerPass = 1;    // tiles one pass reaches beyond a tile: ceil(r / 64)
    int tilesAllPasses = 1;  // tiles all passes reach: ceil(r * passes / 64)

    TB_AlgData() = default;
    // Only sigma^2 enters: a negative sigma acts as its magnitude, 0 gives identity passes.
    TB_AlgData(float sigma, int passes);
};

struct TB_AlgData2D
{
    TB_AlgData horizontal;
    TB_AlgData vertical;

    TB_AlgData2D(float sigmaX, float sigmaY, int passes);
};

// CPUID: leaf 0 must report a basic leaf, then leaf 1 EDX bit 25.
bool Check_SSEAvailable();

// One box pass over slab `slab` (rows 64k .. min(64k + 64, rowCount) - 1) of a strip of
// rowCount rows; rows outside the strip repeat its first and last row. `accumulators` carries
// the running value of each column from slab to slab and must hold out(64k - 1) on entry.
// transposed: output (row i, column j) goes to dst[j * dstStride + i], else dst[i * dstStride + j].
void TB_ProcessTile(const float* src, float* dst, float* accumulators, const TB_AlgData& alg, int slab, int rowCount,
                    int columnCount, int srcStride, int dstStride, bool transposed);
// The same values bit for bit, four columns (and, transposed, four rows) at a time. Needs 16-byte
// aligned buffers, strides that are multiples of 4, and room for the columns up to the next
// multiple of 4 (transposed: output rows up to the next multiple of 4 of the slab end too).
void TB_ProcessTile_SSE(const float* src, float* dst, float* accumulators, const TB_AlgData& alg, int slab,
                        int rowCount, int columnCount, int srcStride, int dstStride, bool transposed);

// The running value out(row - 1) at the first slab a pass processes, taking every row before
// `row` equal to it and rows past the strip equal to its last row.
void TB_StartAccumulators(const float* src, float* accumulators, const TB_AlgData& alg, int row, int rowCount,
                          int columnCount, int srcStride);

// out[i] (i < count) = every in[k] with |k - i| <= reach and 0 <= k < count is true.
void ExpandMonotone(std::vector<bool>& out, const std::vector<bool>& in, int count, int reach);

} // namespace Nurvo::DataStorage::ns_cltBlur

namespace Nurvo::DataStorage::ns_FastBlur {

// A sampled 1-D Gaussian of deviation sigma normalised to sum 1; odd size
// max(round(6 sigma) + 1, 3) cut to maxSize, then made odd (so up to maxSize + 1).
void BuildGaussKernel1D(std::vector<float>& kernel, float sigma, int maxSize);

} // namespace Nurvo::DataStorage::ns_FastBlur
