#pragma once

#include "datastorage/channel/DataChannel.h"

// Resampling of a rectangle of one data channel into a rectangle of another. The method is a
// template argument, so every method is a function of its own with its own loops per sample
// type; nothing chooses a method at run time. The bodies are instantiated once per sample type in
// the resample factory files.
namespace Nurvo::DataStorage {

enum ScalingMethod : int {
    HalfAverage = 0, // 2:1, mean of each 2 x 2 block (pyramid levels without a palette)
    HalfPick = 1, // 2:1, one sample of each 2 x 2 block (indexed images)
    Nearest = 2, // any ratio, nearest source sample to each destination centre
    Bilinear = 3, // any ratio, 2 x 2 filter
    Bicubic = 4, // any ratio, 4 x 4 Keys cubic convolution, a = -0.75
};

// Writes dstRect of dst from srcRect of src. The source type decides the loops (8-bit, 16-bit,
// float, double); the destination must have the same type. Results stored into integer samples
// round half away from zero and clamp; float results of the filters are clamped to 0 .. 1.
//
// HalfAverage / HalfPick: dstRect must be (src.x0 / 2, src.y0 / 2, (src.x1 + 1) / 2,
// (src.y1 + 1) / 2) with even, non-negative left and top source edges and both rectangles inside
// their channels. An empty source rectangle writes nothing and succeeds.
//
// Nearest / Bilinear / Bicubic: any ratio in either direction; the mapping is fixed by the
// rectangles as passed (sample centres aligned), and only their overlap with the channels is
// read or written. Destination samples whose source position falls outside the clipped source
// rectangle keep their values. An empty destination rectangle is refused.
//
// False, after a critical log line and without writing anything, for a null or shared channel,
// an unsupported or mismatched sample type, a violated precondition above, or coordinates
// beyond +-2^29. No progress, no cancel flag, no lock of its own: callers serialise writers of
// one destination.
template <ScalingMethod M>
bool scaleData(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect, const RectT<int>& srcRect);

extern template bool scaleData<HalfAverage>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
extern template bool scaleData<HalfPick>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
extern template bool scaleData<Nearest>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
extern template bool scaleData<Bilinear>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);
extern template bool scaleData<Bicubic>(DataChannel*, const DataChannel*, const RectT<int>&, const RectT<int>&);

} // namespace Nurvo::DataStorage
