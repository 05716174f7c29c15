#pragma once

namespace Nurvo {

// In-place two-dimensional complex DFT of the patch search's correlations.
//
// `data` holds `rows` row pointers (R, a power of two); each row holds `rowDoubles` doubles,
// the rowDoubles / 2 complex values of that row (C, a power of two) as real, imaginary pairs.
// Rows may lie anywhere in memory; their contents are moved, never the pointers.
//   sign >= 0: X[u][v] = sum x[r][c] * exp(+2*pi*i*r*u/R) * exp(+2*pi*i*c*v/C)
//   sign <  0: the same with exp(-2*pi*i*...)
// No scaling: a transform with one sign followed by one with the other multiplies every value
// by R * C.
//
// The caller owns the work areas and may reuse them across calls of any size:
//   work:  at least 2 + sqrt(max(R, C)) ints; work[0] is the size of the table currently held
//          (0 before first use), work[1] is 1 once a table was built.
//   table: at least max(R, C) / 2 doubles, the quarter-wave cosine/sine table; rebuilt only
//          when a call needs a larger one than work[0] says it holds.
void cdft2d(int rows, int rowDoubles, int sign, double** data, int* work, double* table);

} // namespace Nurvo
