#pragma once

#include <cstdint>
#include <vector>

// The box pre-shrink of the bilinear and bicubic transforms: a buffer of w x h pixels is reduced
// to ceil(w / kx) x ceil(h / ky) box means in place, box (u, v) covering the pixels
// [u*kx, u*kx + kx) x [v*ky, v*ky + ky) cut at the buffer's edges and holding their mean. Integer
// sums are 64-bit, so no box can overflow; integer means truncate, float means divide float sums.
// The alpha-weighted forms average colour with alpha as weight (alpha / 255, / 65535, or as
// stored for float), round integer results half away from zero, and give 0 to a box without any
// opacity; their alpha buffer is only read.
//
// Instantiated for (unsigned char, std::uint64_t), (unsigned short, std::uint64_t) and
// (float, float), and the weighted forms for the three sample types.
namespace Nurvo::DataStorage {

namespace ns_bilinearTransform {

// One sample per pixel, row stride ew; the means are packed at row stride nw.
template <class T, class Acc>
void doBoxed(int bx, int by, int ew, int eh, T* buffer, std::vector<Acc>& accumulator);
template <class T>
void doBoxed(int bx, int by, int ew, int eh, T* colour, std::vector<float>& sums, const T* alpha,
             std::vector<float>& weights);

} // namespace ns_bilinearTransform

namespace ns_bicubicTransform {

// step interleaved samples per pixel, row stride w * step; the means stay at that row stride.
template <class T, class A>
void doBoxed(int kx, int ky, int w, int h, T* buffer, std::vector<A>& accumulator, int step);
template <class T>
void doBoxed(int kx, int ky, int w, int h, T* colour, std::vector<float>& sums, const T* alpha,
             std::vector<float>& weights, int step);

} // namespace ns_bicubicTransform

} // namespace Nurvo::DataStorage
