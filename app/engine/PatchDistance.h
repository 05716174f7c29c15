#pragma once

#include <cstdint>

namespace Nurvo::PatchDistance {

// The SSE2 road of the patch search's band distances (PatchSearch::bandDistance). Both give
// the exact sum, which the scalar loops reach too, so the order of the additions is free.

// Sum of (a[i] - b[i])^2 over n bytes, exactly.
std::uint64_t squaredDifferenceBytesSse2(const unsigned char* a, const unsigned char* b, int n);

// Sum of (a[i] - b[i])^2 over n floats in double precision, for samples whose differences are
// exact in float and whose squares and every partial sum are exact in double (the caller
// checks): then any order of the additions gives the bits of the ordered loop.
double squaredDifferenceExactSse2(const float* a, const float* b, int n);

} // namespace Nurvo::PatchDistance
