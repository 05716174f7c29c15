#pragma once

#include <vector>

namespace Nurvo::DataStorage {

class ProgressData;

// Gaussian blur of one 8-bit channel (the viewport title's shadow). `src` and `dst` may be the
// same buffer; strides are in bytes. `channels[0]` false copies the rows instead; `work` holds
// width x height floats (allocated here when null). A progress record is isolated, counts a step
// per row and per column, and its cancel flag stops the blur at the next step. The last two
// arguments are not used by this form. Images under 4 pixels on a side or sigma below 0.5 are
// convolved directly; sigma 0 or below copies.
void Bluring_fast(int width, int height, const unsigned char* src, int srcStride, unsigned char* dst, int dstStride,
                  const bool* channels, float* work, float sigma, ProgressData* progress, bool = false, int = 0);

namespace ns_FastBlur {

// Direct separable convolution with `kernel` (odd length), each tap weight renormalised over the
// taps that fall inside the row or column.
void Bluring_classic(int width, int height, const unsigned char* src, int srcStride, unsigned char* dst,
                     int dstStride, const bool* channels, float* work, const std::vector<float>& kernel,
                     ProgressData* progress, int = 0);

} // namespace ns_FastBlur

} // namespace Nurvo::DataStorage
