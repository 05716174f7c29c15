/*
 * Blurs one 8-bit channel in two passes, rows then columns, with floats kept in between so that
 * rounding to bytes happens once, at the end. Bluring_fast picks the route: a plain copy, direct
 * convolution through Bluring_classic, or a recursive filter with a fixed number of terms per
 * sample whatever sigma is. Both blurs pass their row and column steps to Separable, which handles
 * scratch memory, progress and cancelling. The row pass only reads the source and the column pass
 * only reads the scratch buffer, so source and destination may be one buffer.
 */
#include "datastorage/raster/GaussBlur8.h"

#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/TileBlurKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Nurvo::DataStorage {

namespace {

void CopyRows(int width, int height, const unsigned char* src, int srcStride, unsigned char* dst, int dstStride)
{
    if (src == dst && srcStride == dstStride)
        return;
    // memmove accepts a source row that overlaps its destination row; memcpy would not.
    for (int y = 0; y < height; ++y)
        std::memmove(dst + size_t(y) * dstStride, src + size_t(y) * srcStride, size_t(width));
}

// Rounds half away from zero: 127.5 gives 128, 127.4 gives 127. The clamp comes after rounding
// because 255.6 becomes 256, which no longer fits a byte.
unsigned char ToByte(double v)
{
    const double r = v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5);
    return (unsigned char)std::clamp(r, 0.0, 255.0);
}

// Counts one step; false once the job was cancelled.
bool Step(ProgressData* progress)
{
    if (!progress)
        return true;
    // Tested before counting, so a cancelled step is neither counted nor run.
    if (progress->isCanceled())
        return false;
    progress->addDone();
    return true;
}

// The separable walk both blurs share: `row(y, work)` for every row, then `column(x, work)` for
// every column, one progress step each (the record isolated, estimate width + height), stopping
// when the job is cancelled. `work` is allocated when null.
template <class Row, class Column>
void Separable(int width, int height, float* work, ProgressData* progress, Row row, Column column)
{
    std::unique_ptr<float[]> own;
    if (!work) {
        own.reset(new float[size_t(width) * height]);
        work = own.get();
    }
    ProgressDataIsolation isolation(progress);
    if (progress)
        progress->setEstimate(width + height);
    // A cancel in this pass leaves the destination untouched; one in the column pass leaves the
    // finished columns blurred and the rest as they were.
    for (int y = 0; y < height; ++y) {
        if (!Step(progress))
            return;
        row(y, work);
    }
    for (int x = 0; x < width; ++x) {
        if (!Step(progress))
            return;
        column(x, work);
    }
}

// The Young and van Vliet coefficients for sigma: b1, b2, b3 and B.
struct sRecursion
{
    double b1, b2, b3, B;

    explicit sRecursion(double sigma)
    {
        // The lower branch stops at 2.5, well before its root would go negative near sigma 3.7.
        // Sigma 3 takes the upper one: q = 0.98711 * 3 - 0.96330 = 1.99803.
        const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
        const double q2 = q * q, q3 = q2 * q;
        const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
        b1 = (2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0;
        b2 = -(1.4281 * q2 + 1.26661 * q3) / b0;
        b3 = 0.422205 * q3 / b0;
        // Makes the four weights sum to 1, so a constant line passes through unchanged.
        B = 1 - (b1 + b2 + b3);
    }

    // Forward then backward over `v` (n values) in place.
    void Run(std::vector<double>& v) const
    {
        const int n = int(v.size());
        std::vector<double> w(v.size());
        // Missing predecessors are replaced by w[0], as if the line went on to the left with its
        // first value. Their weights are added together, which keeps the sum at 1.
        for (int i = 0; i < n; ++i) {
            if (i == 0)
                w[0] = v[0];
            else if (i == 1)
                w[1] = B * v[1] + (b1 + b2 + b3) * w[0];
            else if (i == 2)
                w[2] = B * v[2] + b1 * w[1] + (b2 + b3) * w[0];
            else
                w[i] = B * v[i] + b1 * w[i - 1] + b2 * w[i - 2] + b3 * w[i - 3];
        }
        // The same filter from the other end: it reads w and the results already stored to the
        // right in v, so v can be overwritten as it goes.
        for (int i = n - 1; i >= 0; --i) {
            if (i == n - 1)
                v[i] = w[i];
            else if (i == n - 2)
                v[i] = B * w[i] + (b1 + b2 + b3) * v[n - 1];
            else if (i == n - 3)
                v[i] = B * w[i] + b1 * v[i + 1] + (b2 + b3) * v[n - 1];
            else
                v[i] = B * w[i] + b1 * v[i + 1] + b2 * v[i + 2] + b3 * v[i + 3];
        }
    }
};

} // namespace

void Bluring_fast(int width, int height, const unsigned char* src, int srcStride, unsigned char* dst, int dstStride,
                  const bool* channels, float* work, float sigma, ProgressData* progress, bool, int)
{
    if (width <= 0 || height <= 0)
        return;
    if (sigma <= 0) {
        CopyRows(width, height, src, srcStride, dst, dstStride);
        return;
    }
    // Bluring_classic checks the channel flag itself, so this may come before the test below.
    if (width < 4 || height < 4 || sigma < 0.5f) {
        std::vector<float> kernel;
        ns_FastBlur::BuildGaussKernel1D(kernel, sigma, 255);
        ns_FastBlur::Bluring_classic(width, height, src, srcStride, dst, dstStride, channels, work, kernel, progress);
        return;
    }
    if (channels && !channels[0]) {
        CopyRows(width, height, src, srcStride, dst, dstStride);
        return;
    }
    const sRecursion rec(sigma);
    // The line is lengthened by 3 sigma, rounded, with copies of its last value, so the backward
    // pass starts beyond the image and has time to settle before the last real sample. Sigma 3
    // adds 9 values.
    const double t = 3.0 * sigma;
    const int p = int(t < 0 ? std::trunc(t - 0.5) : std::trunc(t + 0.5));
    // One buffer serves both passes; each use refills it completely, because Run replaces its
    // contents with the result.
    std::vector<double> line;
    Separable(
        width, height, work, progress,
        [&](int y, float* w) {
            const unsigned char* row = src + size_t(y) * srcStride;
            line.resize(size_t(width + p));
            for (int i = 0; i < width + p; ++i)
                line[size_t(i)] = row[std::min(i, width - 1)];
            rec.Run(line);
            for (int x = 0; x < width; ++x)
                w[size_t(y) * width + x] = float(line[size_t(x)]);
        },
        [&](int x, float* w) {
            line.resize(size_t(height + p));
            for (int i = 0; i < height + p; ++i)
                line[size_t(i)] = w[size_t(std::min(i, height - 1)) * width + x];
            rec.Run(line);
            for (int y = 0; y < height; ++y)
                dst[size_t(y) * dstStride + x] = ToByte(line[size_t(y)]);
        });
}

namespace ns_FastBlur {

void Bluring_classic(int width, int height, const unsigned char* src, int srcStride, unsigned char* dst,
                     int dstStride, const bool* channels, float* work, const std::vector<float>& kernel,
                     ProgressData* progress, int)
{
    if (width <= 0 || height <= 0)
        return;
    // An empty kernel has no weights, and mean would turn every pixel to 0.
    if ((channels && !channels[0]) || kernel.empty()) {
        CopyRows(width, height, src, srcStride, dst, dstStride);
        return;
    }
    const int r = int(kernel.size()) / 2;
    // The weighted mean of the taps from i - r to i + r that lie in 0..n - 1.
    const auto mean = [&](int i, int n, const auto& at) {
        double sum = 0, weights = 0;
        // Skips taps outside the line. With kernel 0.25, 0.5, 0.25 at i = 0, k starts at 0 and the
        // weights sum to 0.75; dividing by that keeps a flat area at its value up to the edge.
        for (int k = std::max(-r, -i); k <= r && i + k < n; ++k) {
            sum += double(kernel[size_t(k + r)]) * at(i + k);
            weights += kernel[size_t(k + r)];
        }
        return weights > 0 ? sum / weights : 0.0;
    };
    Separable(
        width, height, work, progress,
        [&](int y, float* w) {
            const unsigned char* row = src + size_t(y) * srcStride;
            for (int x = 0; x < width; ++x)
                w[size_t(y) * width + x] = float(mean(x, width, [&](int i) { return double(row[i]); }));
        },
        [&](int x, float* w) {
            for (int y = 0; y < height; ++y)
                dst[size_t(y) * dstStride + x] =
                    ToByte(mean(y, height, [&](int i) { return double(w[size_t(i) * width + x]); }));
        });
}

} // namespace ns_FastBlur

} // namespace Nurvo::DataStorage
