#pragma once

#include <cstdint>

namespace Nurvo::PatchSearchRows {

// The SSE2 road of the patch search's row loops: the pyramid of a region (FloatPyramid::build)
// and the band distances (PatchSearch::bandDistance). The pyramid rows are the scalar loops'
// bits; the distances are exact sums, which the scalar loops reach too, so the order of their
// additions is free.

// out[i] = bytes[i] for n bytes.
void widenSse2(const unsigned char* bytes, int n, float* out);

// The w four-channel means of a level below from rows r0 and r1 of 2w pixels:
// ((r0[x] + r0[x + 1]) + r1[x]) + r1[x + 1], divided by 4, channel by channel.
void halveRowsSse2(const float* r0, const float* r1, int w, float* out);

// Sum of (a[i] - b[i])^2 over n bytes, exactly.
std::uint64_t squaredDifferenceBytesSse2(const unsigned char* a, const unsigned char* b, int n);

// Sum of (a[i] - b[i])^2 over n floats in double precision, for samples whose differences are
// exact in float and whose squares and every partial sum are exact in double (the caller
// checks): then any order of the additions gives the bits of the ordered loop.
double squaredDifferenceExactSse2(const float* a, const float* b, int n);

} // namespace Nurvo::PatchSearchRows
