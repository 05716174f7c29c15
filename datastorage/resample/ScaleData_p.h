#pragma once

// The per-sample-type kernels behind scaleData (ScaleData.cpp checks the arguments and picks
// the type). Bodies in ScaleData_impl.h, instantiated in the resample factory files.

#include "datastorage/channel/DataChannel.h"

namespace Nurvo::DataStorage::ResampleDetail {

// Coordinates the channel resampler accepts: with |coordinate| <= 2^29 every extent fits in an
// int and every product of two extents in 64 bits.
constexpr int kMaxCoordinate = 1 << 29;

// The mapping of the free-ratio methods, fixed by the rectangles as passed, and both rectangles
// clipped to their channels.
struct FreeRatioFrame
{
    RectT<int> dstRect;
    RectT<int> srcRect;
    RectT<int> dstClip;
    RectT<int> srcClip;
    SizeT<int> srcSize;
    long long dW = 0;
    long long dH = 0;
    long long sW = 0;
    long long sH = 0;
    // srcRect lies inside the source channel: no tap can leave it unless a record says so.
    bool srcInside = false;

    FreeRatioFrame(const DataChannel& dst, const DataChannel& src, const RectT<int>& d, const RectT<int>& s);

    // The source area a destination piece draws on, rounded outward.
    RectT<int> sourcePiece(const RectT<int>& piece) const;
};

// Whole rows of the 2:1 reductions of 8-bit samples, `count` column pairs (a multiple of 16)
// into `count` samples; run only where Simd::InstructionTraits::Current() reports SSE2. The
// box mean is (tl + tr + bl + br) >> 2; the pick of 8-bit samples is always the top-right one.
void halfAverageRowsU8Sse2(const unsigned char* top, const unsigned char* bottom, unsigned char* out, int count);
void halfPickRowsU8Sse2(const unsigned char* top, unsigned char* out, int count);

template <class T> struct ScaleKernels
{
    static void halfAverage(DataChannel& dst, const DataChannel& src, const RectT<int>& srcRect);
    static void halfPick(DataChannel& dst, const DataChannel& src, const RectT<int>& srcRect);
    static void nearest(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& frame);
    static void bilinear(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& frame);
    static void bicubic(DataChannel& dst, const DataChannel& src, const FreeRatioFrame& frame);
};

extern template struct ScaleKernels<unsigned char>;
extern template struct ScaleKernels<unsigned short>;
extern template struct ScaleKernels<float>;
extern template struct ScaleKernels<double>;

} // namespace Nurvo::DataStorage::ResampleDetail
