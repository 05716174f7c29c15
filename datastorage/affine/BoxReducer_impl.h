#pragma once

// Template bodies of the box pre-shrink; included by the factory files only.

#include "datastorage/affine/AffineSample_p.h"
#include "datastorage/affine/BoxReducer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Nurvo::DataStorage::AffineDetail {

// Box geometry of a w x h grid reduced by kx x ky: gw x gh boxes, the last column and row
// possibly partial.
struct BoxGrid
{
    int kx = 1, ky = 1, w = 0, h = 0, gw = 0, gh = 0;

    void set(int kx_, int ky_, int w_, int h_)
    {
        kx = kx_;
        ky = ky_;
        w = w_;
        h = h_;
        gw = int(((long long)w + kx - 1) / kx);
        gh = int(((long long)h + ky - 1) / ky);
    }
    std::size_t cells() const { return std::size_t(gw) * std::size_t(gh); }
    // Pixels that box (u, v) covers.
    long long count(int u, int v) const
    {
        const long long cw = std::min<long long>(kx, (long long)w - (long long)u * kx);
        const long long ch = std::min<long long>(ky, (long long)h - (long long)v * ky);
        return cw * ch;
    }
};

// Plain box sums, fed row by row so that a large source can be streamed through in bands: the
// sums of every box see their samples in row-major order whatever the bands, so a streamed
// reduction gives the same bits as one over the whole buffer (float sums included).
template <class T, class Acc>
class BoxSums
{
public:
    void begin(int kx, int ky, int w, int h, int step, std::vector<Acc>& storage)
    {
        grid_.set(kx, ky, w, h);
        step_ = step;
        acc_ = &storage;
        acc_->assign(grid_.cells() * std::size_t(step), Acc(0));
    }
    const BoxGrid& grid() const { return grid_; }

    // Rows row0 .. row0 + count - 1 of the unreduced grid; row r at rows + (r - row0) * rowStride
    // samples, pixel x at x * step.
    void addRows(const T* rows, int row0, int count, std::size_t rowStride)
    {
        const int step = step_;
        for (int r = 0; r < count; ++r) {
            const T* src = rows + std::size_t(r) * rowStride;
            Acc* cell = acc_->data() + std::size_t((row0 + r) / grid_.ky) * std::size_t(grid_.gw) * std::size_t(step);
            for (int x0 = 0; x0 < grid_.w; x0 += grid_.kx, cell += step) {
                const int x1 = std::min(grid_.w, x0 + grid_.kx);
                for (int x = x0; x < x1; ++x)
                    for (int s = 0; s < step; ++s)
                        cell[s] += Acc(src[std::size_t(x) * std::size_t(step) + std::size_t(s)]);
            }
        }
    }

    // Box (u, v), sample s, goes to out[v * outRowStride + u * step + s]; out may be the buffer
    // that was summed (all sums are complete by now).
    void storeMeans(T* out, std::size_t outRowStride) const
    {
        for (int v = 0; v < grid_.gh; ++v) {
            const Acc* cell = acc_->data() + std::size_t(v) * std::size_t(grid_.gw) * std::size_t(step_);
            T* row = out + std::size_t(v) * outRowStride;
            for (int u = 0; u < grid_.gw; ++u) {
                const long long n = grid_.count(u, v);
                for (int s = 0; s < step_; ++s)
                    row[std::size_t(u) * std::size_t(step_) + std::size_t(s)] =
                        SampleTraits<T>::boxMean(cell[std::size_t(u) * std::size_t(step_) + std::size_t(s)], n);
            }
        }
    }

private:
    BoxGrid grid_;
    int step_ = 1;
    std::vector<Acc>* acc_ = nullptr;
};

// Alpha-weighted box sums: colour * f and f per box, f the alpha factor of each pixel. The
// weight of a box is the same for all its colour samples and kept once.
template <class T>
class WeightedBoxSums
{
public:
    void begin(int kx, int ky, int w, int h, int step, std::vector<float>& sums, std::vector<float>& weights)
    {
        grid_.set(kx, ky, w, h);
        step_ = step;
        sums_ = &sums;
        weights_ = &weights;
        sums_->assign(grid_.cells() * std::size_t(step), 0.0f);
        weights_->assign(grid_.cells(), 0.0f);
    }

    void addRows(const T* colour, const T* alpha, int row0, int count, std::size_t colourStride,
                 std::size_t alphaStride)
    {
        const int step = step_;
        for (int r = 0; r < count; ++r) {
            const T* c = colour + std::size_t(r) * colourStride;
            const T* a = alpha + std::size_t(r) * alphaStride;
            const std::size_t cellRow = std::size_t((row0 + r) / grid_.ky) * std::size_t(grid_.gw);
            float* sum = sums_->data() + cellRow * std::size_t(step);
            float* weight = weights_->data() + cellRow;
            for (int x0 = 0; x0 < grid_.w; x0 += grid_.kx, sum += step, ++weight) {
                const int x1 = std::min(grid_.w, x0 + grid_.kx);
                for (int x = x0; x < x1; ++x) {
                    const float f = SampleTraits<T>::alphaFactor(a[x]);
                    for (int s = 0; s < step; ++s)
                        sum[s] += float(c[std::size_t(x) * std::size_t(step) + std::size_t(s)]) * f;
                    *weight += f;
                }
            }
        }
    }

    void storeMeans(T* out, std::size_t outRowStride) const
    {
        for (int v = 0; v < grid_.gh; ++v) {
            const std::size_t cellRow = std::size_t(v) * std::size_t(grid_.gw);
            T* row = out + std::size_t(v) * outRowStride;
            for (int u = 0; u < grid_.gw; ++u) {
                const float weight = (*weights_)[cellRow + std::size_t(u)];
                const float divisor = weight >= 0.00001f ? weight : 1.0f;
                for (int s = 0; s < step_; ++s) {
                    const float sum = (*sums_)[(cellRow + std::size_t(u)) * std::size_t(step_) + std::size_t(s)];
                    row[std::size_t(u) * std::size_t(step_) + std::size_t(s)] = SampleTraits<T>::storeRounded(sum / divisor);
                }
            }
        }
    }

private:
    BoxGrid grid_;
    int step_ = 1;
    std::vector<float>* sums_ = nullptr;
    std::vector<float>* weights_ = nullptr;
};

} // namespace Nurvo::DataStorage::AffineDetail

namespace Nurvo::DataStorage {

namespace ns_bilinearTransform {

template <class T, class Acc>
void doBoxed(int bx, int by, int ew, int eh, T* buffer, std::vector<Acc>& accumulator)
{
    AffineDetail::BoxSums<T, Acc> sums;
    sums.begin(bx, by, ew, eh, 1, accumulator);
    sums.addRows(buffer, 0, eh, std::size_t(ew));
    sums.storeMeans(buffer, std::size_t(sums.grid().gw));
}

template <class T>
void doBoxed(int bx, int by, int ew, int eh, T* colour, std::vector<float>& sumStore, const T* alpha,
             std::vector<float>& weights)
{
    AffineDetail::WeightedBoxSums<T> sums;
    sums.begin(bx, by, ew, eh, 1, sumStore, weights);
    sums.addRows(colour, alpha, 0, eh, std::size_t(ew), std::size_t(ew));
    sums.storeMeans(colour, std::size_t((ew + bx - 1) / bx));
}

} // namespace ns_bilinearTransform

namespace ns_bicubicTransform {

template <class T, class A>
void doBoxed(int kx, int ky, int w, int h, T* buffer, std::vector<A>& accumulator, int step)
{
    AffineDetail::BoxSums<T, A> sums;
    sums.begin(kx, ky, w, h, step, accumulator);
    sums.addRows(buffer, 0, h, std::size_t(w) * std::size_t(step));
    sums.storeMeans(buffer, std::size_t(w) * std::size_t(step));
}

template <class T>
void doBoxed(int kx, int ky, int w, int h, T* colour, std::vector<float>& sumStore, const T* alpha,
             std::vector<float>& weights, int step)
{
    AffineDetail::WeightedBoxSums<T> sums;
    sums.begin(kx, ky, w, h, step, sumStore, weights);
    sums.addRows(colour, alpha, 0, h, std::size_t(w) * std::size_t(step), std::size_t(w));
    sums.storeMeans(colour, std::size_t(w) * std::size_t(step));
}

} // namespace ns_bicubicTransform

} // namespace Nurvo::DataStorage
