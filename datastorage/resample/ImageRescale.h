#pragma once

#include "datastorage/channel/DataChannel.h"

// Rescaling of whole images: pixel planes and single channels, processed tile by tile, and
// packed memory images of 4 interleaved 8-bit channels (pixel (x, y), channel c at byte
// (y * width + x) * 4 + c). All run on the calling thread, return nothing and stop early when
// the progress record (null allowed) is cancelled: the destination then keeps the bands, tiles
// or rows finished so far and the rest of what it held; the caller reads the flag. Each opens a
// ProgressDataIsolation on the record for its whole run.
//
// Plane forms process the source's channels of every group (filter 7) that the destination
// also holds; a channel of another sample type on either side is skipped with a critical log
// line. Channels whose samples are all equal are filled, not resampled. Empty planes or
// buffers, an enlargement asked of a reduction, or source and destination being the same plane
// are refused with a critical log line and change nothing.
//
// Float results stored into integer samples round half away from zero and clamp; float samples
// are clamped to 0 .. 1 only when clampToUnit is set.
namespace Nurvo::DataStorage {

class PixelPlane;
class ProgressData;

// Rescales every channel to dst's size, which the caller has set. Roads: the bicubic filter
// (Keys, a = -0.75) when neither axis shrinks to half or less; an exact box reduction when
// integer factors hit the size; area summing; or area summing to integer factors followed by
// the bicubic filter when one axis shrinks while the other grows. T: unsigned char, unsigned
// short, float.
template <class T, class Src, class Dst>
void rescaleBicubic(const Src* src, Dst* dst, ProgressData* progress, bool clampToUnit);

// Area-weighted reduction to dst's size (no axis may grow): every source pixel is spread over
// the at most 2 x 2 destination pixels it overlaps. With a non-uniform Alpha channel the other
// channels are averaged with alpha as weight (0 where all contributing alpha is 0).
template <class T, class Src, class Dst>
void rescaleSumming(const Src& src, Dst& dst, ProgressData* progress, bool clampToUnit);
// The packed 4-channel form (T = unsigned char); alphaIndex 0 .. 3 names the alpha byte, any
// other value turns alpha weighting off. `flag` has no effect.
template <class T, int Channels>
void rescaleSumming(T* dst, int dstWidth, int dstHeight, const T* src, int srcWidth, int srcHeight,
    ProgressData* progress, bool flag, int alphaIndex);

// Box mean of factorX x factorY blocks into the whole destination channel, which must be no
// larger than ceil(source / factor) in each axis; blocks cut by the source's right or bottom
// edge average what they hold. Integer means are (sum + n / 2) / n in 64-bit sums, so no box
// size can overflow them.
template <class T>
void reduceBoxed(const DataChannel* src, DataChannel* dst, int factorX, int factorY, ProgressData* progress);
template <class T, int Channels>
void reduceBoxed(T* dst, int dstWidth, int dstHeight, const T* src, int srcWidth, int srcHeight, int factorX,
    int factorY, ProgressData* progress);

// 8-bit rescale to any size with a separable 5-tap cubic filter (Keys, a = -0.75), reduced
// first by a box mean or area summing where an axis shrinks to half or less. `flag` has no
// effect. The packed form may take the same buffer as source and destination when each axis
// changes by less than a factor 2 (the buffer large enough for both images).
template <class T, class Src, class Dst>
void rescaleBSpline(const Src& src, Dst& dst, ProgressData* progress, bool flag);
template <class T, int Channels>
void rescaleBSpline(
    T* dst, int dstWidth, int dstHeight, const T* src, int srcWidth, int srcHeight, ProgressData* progress, bool flag);

// Instantiated in the resample factory files only.
extern template void rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(
    const PixelPlane*, PixelPlane*, ProgressData*, bool);
extern template void rescaleBicubic<unsigned short, PixelPlane, PixelPlane>(
    const PixelPlane*, PixelPlane*, ProgressData*, bool);
extern template void rescaleBicubic<float, PixelPlane, PixelPlane>(const PixelPlane*, PixelPlane*, ProgressData*, bool);
extern template void rescaleSumming<unsigned char, PixelPlane, PixelPlane>(
    const PixelPlane&, PixelPlane&, ProgressData*, bool);
extern template void rescaleSumming<unsigned short, PixelPlane, PixelPlane>(
    const PixelPlane&, PixelPlane&, ProgressData*, bool);
extern template void rescaleSumming<float, PixelPlane, PixelPlane>(const PixelPlane&, PixelPlane&, ProgressData*, bool);
extern template void reduceBoxed<unsigned char>(const DataChannel*, DataChannel*, int, int, ProgressData*);
extern template void reduceBoxed<unsigned short>(const DataChannel*, DataChannel*, int, int, ProgressData*);
extern template void reduceBoxed<float>(const DataChannel*, DataChannel*, int, int, ProgressData*);
extern template void rescaleBSpline<unsigned char, PixelPlane, PixelPlane>(
    const PixelPlane&, PixelPlane&, ProgressData*, bool);
extern template void rescaleBSpline<unsigned char, 4>(
    unsigned char*, int, int, const unsigned char*, int, int, ProgressData*, bool);
extern template void rescaleSumming<unsigned char, 4>(
    unsigned char*, int, int, const unsigned char*, int, int, ProgressData*, bool, int);
extern template void reduceBoxed<unsigned char, 4>(
    unsigned char*, int, int, const unsigned char*, int, int, int, int, ProgressData*);

} // namespace Nurvo::DataStorage
