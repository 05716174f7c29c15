#pragma once

// The routines behind cdft2d, exposed for their tests only.
namespace Nurvo::Detail {

// Builds the cosine/sine table of `size` doubles and records it in work[0] (= size) and
// work[1] (= 1). With h = size / 2 the complex pair j (0 <= j < h) is exp(i*pi*j / size),
// i.e. the angles of one quarter turn; the pairs are stored in bit-reversed order, so the
// first 2^k pairs are the table of a transform 2^(size-k) times shorter.
void makewt(int size, int* work, double* table);

// Bit-reversal permutation of `size` doubles taken as size / 2 complex pairs.
void bitrv2(int size, int* scratch, double* values);

// Bit-reversal permutation of the complex values within each row.
void bitrv2col(int rows, int rowDoubles, int* scratch, double** data);

// Bit-reversal permutation of the row order; row contents are exchanged.
void bitrv2row(int rows, int rowDoubles, int* scratch, double** data);

// Butterflies along each row (col) and across the rows (row) on bit-reversed input:
// f with the negative exponent, b with the positive one.
void cftfcol(int rows, int rowDoubles, double** data, const double* table);
void cftbcol(int rows, int rowDoubles, double** data, const double* table);
void cftfrow(int rows, int rowDoubles, double** data, const double* table);
void cftbrow(int rows, int rowDoubles, double** data, const double* table);

} // namespace Nurvo::Detail
