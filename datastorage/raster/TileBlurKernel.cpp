#include "datastorage/raster/TileBlurKernel.h"

#include <cpuid.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Nurvo::DataStorage::ns_cltBlur {

namespace {
// Box widths beyond this make no difference to any image the store can hold, and keep r * passes
// and the integer lo^2 - 1 of the weights in range for absurd deviations.
constexpr int kMaxBoxWidth = 1 << 24;
// sqrt(4 sigma^2 + 1) stays below kMaxBoxWidth.
constexpr float kMaxSigma = 8388607.0f;
}

TB_AlgData::TB_AlgData(float sigma, int n)
{
    passes = std::max(n, 1);
    // Only the magnitude counts. A deviation that is not a number blurs nothing, and one wider
    // than the widest box is cut to it, so the weights stay finite.
    sigma = std::isnan(sigma) ? 0.0f : std::min(std::fabs(sigma), kMaxSigma);
    const float nf = float(passes);
    const float x = ((sigma * 12.0f) * sigma) / nf + 1.0f;
    const float root = std::sqrt(x);
    // NaN and huge deviations fall to the ends of the range instead of an undefined conversion.
    int w = root >= float(kMaxBoxWidth) ? kMaxBoxWidth : (root >= 1.0f ? int(root) : 1);
    const int lo = (w & 1) ? w : w - 1;
    const int hi = lo + 2;
    radius = (lo + 1) / 2;
    const float a = float(std::int64_t(lo) * lo - 1) / 12.0f;
    const float b = float(std::int64_t(hi) * hi - 1) / 12.0f;
    innerWeight = (sigma * sigma / nf - b) / ((a - b) * float(lo));
    outerWeight = (1.0f - float(lo) * innerWeight) / float(hi);
    weightSum = outerWeight + innerWeight;
    tilesPerPass = (radius - 1) / 64 + 1;
    tilesAllPasses = int((std::int64_t(radius) * passes - 1) / 64 + 1);
}

TB_AlgData2D::TB_AlgData2D(float sigmaX, float sigmaY, int passes)
    : horizontal(sigmaX, passes), vertical(sigmaY, passes)
{
}

bool Check_SSEAvailable()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    if (int(eax) <= 0)
        return false;
    __cpuid(1, eax, ebx, ecx, edx);
    return (edx >> 25) & 1u;
}

void TB_ProcessTile(const float* src, float* dst, float* acc, const TB_AlgData& alg, int slab, int rowCount,
                    int columnCount, int srcStride, int dstStride, bool transposed)
{
    const int begin = 64 * slab;
    if (begin >= rowCount)
        return;
    const int end = std::min(begin + 64, rowCount);
    const int r = alg.radius;
    const float ow = alg.outerWeight;
    const float iw = alg.innerWeight;
    const int last = rowCount - 1;
    auto row = [&](int x) { return src + std::ptrdiff_t(std::min(std::max(x, 0), last)) * srcStride; };
    for (int i = begin; i < end; ++i) {
        // The outer box gains i + r and loses i - r - 1; the inner box gains i + r - 1 and loses i - r.
        const float* outerIn = row(i + r);
        const float* outerOut = row(i - r - 1);
        const float* innerIn = row(i + r - 1);
        const float* innerOut = row(i - r);
        for (int j = 0; j < columnCount; ++j) {
            const float t = (outerIn[j] - outerOut[j]) * ow + acc[j];
            acc[j] = t + (innerIn[j] - innerOut[j]) * iw;
            if (transposed)
                dst[std::ptrdiff_t(j) * dstStride + i] = acc[j];
            else
                dst[std::ptrdiff_t(i) * dstStride + j] = acc[j];
        }
    }
}

void TB_StartAccumulators(const float* src, float* acc, const TB_AlgData& alg, int row, int rowCount,
                          int columnCount, int srcStride)
{
    const int r = alg.radius;
    const int last = rowCount - 1;
    const float ws = alg.weightSum;
    const float ow = alg.outerWeight;
    const float lead = float(r) * ws + ow;
    // Rows L .. L + r - 2 are summed in order while they lie inside the strip; the rest of them
    // all equal the last row and are added in one product.
    const int inside = std::max(0, std::min(row + r - 2, last) - row + 1);
    const int beyond = std::max(0, r - 1 - inside);
    const float* rowL = src + std::ptrdiff_t(row) * srcStride;
    const float* rowLast = src + std::ptrdiff_t(last) * srcStride;
    const float* rowEnd = src + std::ptrdiff_t(std::min(row + r - 1, last)) * srcStride;
    for (int j = 0; j < columnCount; ++j) {
        float u = lead * rowL[j];
        for (int k = 0; k < inside; ++k)
            u = u + ws * src[std::ptrdiff_t(row + k) * srcStride + j];
        if (beyond > 0)
            u = u + (ws * rowLast[j]) * float(beyond);
        acc[j] = ow * rowEnd[j] + u;
    }
}

void ExpandMonotone(std::vector<bool>& out, const std::vector<bool>& in, int count, int reach)
{
    if (count <= 0)
        return;
    reach = std::max(reach, 0);
    for (int i = count - 1; i >= 0; --i) {
        out[std::size_t(i)] = in[std::size_t(i)];
        if (in[std::size_t(i)])
            continue;
        for (int k = i + 1; k < count && k - i <= reach && out[std::size_t(k)]; ++k)
            out[std::size_t(k)] = false;
    }
    for (int i = 0; i < count; ++i) {
        if (in[std::size_t(i)])
            continue;
        for (int k = i - 1; k >= 0 && i - k <= reach && out[std::size_t(k)]; --k)
            out[std::size_t(k)] = false;
    }
}

} // namespace Nurvo::DataStorage::ns_cltBlur

namespace Nurvo::DataStorage::ns_FastBlur {

void BuildGaussKernel1D(std::vector<float>& kernel, float sigma, int maxSize)
{
    const float t = 6.0f * sigma;
    // Deviations whose kernel would not fit an int are cut by maxSize anyway.
    const float limited = t >= -1e9f ? (t <= 1e9f ? t : 1e9f) : (t < -1e9f ? -1e9f : 0.0f);
    const int e = limited >= 0.0f ? int(limited + 0.5f) : int(limited - 0.5f);
    int size = std::max(e + 1, 3);
    size = std::min(size, maxSize);
    if (size < 1)
        size = 1;
    if ((size & 1) == 0)
        ++size;
    kernel.assign(std::size_t(size), 0.0f);
    const int c = size / 2;
    kernel[std::size_t(c)] = 1.0f;
    float sum = 1.0f;
    if (size >= 2) {
        const float q = 1.0f / (sigma * sigma + sigma * sigma);
        for (int i = 1; i <= c; ++i) {
            const float g = std::exp(-float(i * i) * q);
            kernel[std::size_t(c - i)] = g;
            kernel[std::size_t(c + i)] = g;
            sum = (g + g) + sum;
        }
    }
    for (float& v : kernel)
        v /= sum;
}

} // namespace Nurvo::DataStorage::ns_FastBlur
