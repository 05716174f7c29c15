#pragma once

#include "base/Geometry.h"
#include "datastorage/pixel/ChannelSet.h"

// The Gaussian-like blur of tiled pixel data: three running-sum box passes per axis (cost per
// sample independent of the deviation), first along y into a transposed float temporary, then
// along x back into the destination. Only rect & bounds is written, only bounds is read (its
// edges repeat outward), and the destination may be the source. Instances exist for unsigned
// char, unsigned short and float; operands of another sample type are left alone.
namespace Nurvo::DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

// sigma: deviation along x and y in samples. bounds must start on the tile grid (every caller
// passes a rectangle at (0, 0)). clamp limits float results to 0..1; integer results always
// saturate to the sample range. A set cancel flag stops after the current slab: the strips
// written so far stay, and a cancel before the start leaves dst untouched.
template <class T>
void Bluring_CLT(const DataChannel* src, DataChannel* dst, const ::Nurvo::Detail::PointT<float>& sigma,
                 const ::Nurvo::Detail::RectT<int>& rect, const ::Nurvo::Detail::RectT<int>& bounds, ProgressData* progress, bool clamp);

// The channels of `channels` that both planes hold. With alphaWeighted and Alpha in both planes,
// colour is averaged by alpha (blur(v * a) / blur(a)) so that transparent pixels do not darken
// their neighbours, and Alpha receives its plain blur.
template <class T, class S, class D>
void Bluring_CLT(const S* src, D* dst, const ::Nurvo::Detail::PointT<float>& sigma, const ::Nurvo::Detail::RectT<int>& rect,
                 const ChannelSet& channels, const ::Nurvo::Detail::RectT<int>& bounds, ProgressData* progress, bool clamp,
                 bool alphaWeighted);

extern template void Bluring_CLT<unsigned char>(const DataChannel*, DataChannel*, const ::Nurvo::Detail::PointT<float>&,
                                                const ::Nurvo::Detail::RectT<int>&, const ::Nurvo::Detail::RectT<int>&, ProgressData*, bool);
extern template void Bluring_CLT<unsigned short>(const DataChannel*, DataChannel*, const ::Nurvo::Detail::PointT<float>&,
                                                 const ::Nurvo::Detail::RectT<int>&, const ::Nurvo::Detail::RectT<int>&, ProgressData*, bool);
extern template void Bluring_CLT<float>(const DataChannel*, DataChannel*, const ::Nurvo::Detail::PointT<float>&,
                                        const ::Nurvo::Detail::RectT<int>&, const ::Nurvo::Detail::RectT<int>&, ProgressData*, bool);
extern template void Bluring_CLT<unsigned char, PixelPlane, PixelPlane>(
    const PixelPlane*, PixelPlane*, const ::Nurvo::Detail::PointT<float>&, const ::Nurvo::Detail::RectT<int>&, const ChannelSet&,
    const ::Nurvo::Detail::RectT<int>&, ProgressData*, bool, bool);
extern template void Bluring_CLT<unsigned short, PixelPlane, PixelPlane>(
    const PixelPlane*, PixelPlane*, const ::Nurvo::Detail::PointT<float>&, const ::Nurvo::Detail::RectT<int>&, const ChannelSet&,
    const ::Nurvo::Detail::RectT<int>&, ProgressData*, bool, bool);
extern template void Bluring_CLT<float, PixelPlane, PixelPlane>(
    const PixelPlane*, PixelPlane*, const ::Nurvo::Detail::PointT<float>&, const ::Nurvo::Detail::RectT<int>&, const ChannelSet&,
    const ::Nurvo::Detail::RectT<int>&, ProgressData*, bool, bool);

} // namespace Nurvo::DataStorage
