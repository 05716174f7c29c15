#include "app/engine/Fft2d.h"
#include "app/engine/Fft2d_p.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

// Radix-2 decimation in time: the input is put in bit-reversed order first (rows and within
// rows), then log2(n) butterfly stages run in each direction. Twiddles come from the
// quarter-wave table; the other quarter of the half turn follows from a multiplication by i.
//
// The bit reversals walk an incrementally reversed counter, so they need no index table; the
// scratch part of `work` is left to the interface, which the callers size.

namespace Nurvo::Detail {
namespace {

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// Calls swap(i, rev(i)) once for every pair of indices below `count` (a power of two) that
// trade places under bit reversal.
template <class Swap>
void forEachReversedPair(int count, Swap swap)
{
    for (int i = 0, j = 0; i < count; ++i) {
        if (i < j)
            swap(i, j);
        // j := rev(i + 1): add one at the top bit, carrying downwards.
        int bit = count >> 1;
        while (bit != 0 && (j & bit) != 0) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
}

int reverseBits(int value, int count)
{
    int reversed = 0;
    for (int bit = count >> 1; bit != 0; bit >>= 1, value >>= 1)
        reversed |= (value & 1) * bit;
    return reversed;
}

struct Twiddle
{
    double re;
    double im;
};

// exp(+2*pi*i*j / len) for 0 <= j < len / 2, len >= 2.
Twiddle twiddle(int j, int len, const double* table)
{
    const int quarter = len >> 2;
    if (quarter == 0)
        return {1.0, 0.0};
    const bool secondQuarter = j >= quarter;
    const int k = secondQuarter ? j - quarter : j;
    Twiddle w{1.0, 0.0};
    if (k != 0) {
        const int at = 2 * reverseBits(k, quarter);
        w = {table[at], table[at + 1]};
    }
    if (secondQuarter)
        w = {-w.im, w.re}; // times i: a quarter turn further
    return w;
}

// a, c := a + w*c, a - w*c
inline void butterfly(double* a, double* c, Twiddle w)
{
    const double tr = w.re * c[0] - w.im * c[1];
    const double ti = w.re * c[1] + w.im * c[0];
    c[0] = a[0] - tr;
    c[1] = a[1] - ti;
    a[0] += tr;
    a[1] += ti;
}

void butterfliesAlongRows(int rows, int rowDoubles, double** data, const double* table, double sign)
{
    const int n = rowDoubles / 2;
    for (int len = 2; len <= n; len <<= 1) {
        const int half = len / 2;
        for (int j = 0; j < half; ++j) {
            Twiddle w = twiddle(j, len, table);
            w.im *= sign;
            for (int r = 0; r < rows; ++r) {
                double* x = data[r];
                for (int b = j; b < n; b += len)
                    butterfly(x + 2 * b, x + 2 * (b + half), w);
            }
        }
    }
}

void butterfliesAcrossRows(int rows, int rowDoubles, double** data, const double* table, double sign)
{
    for (int len = 2; len <= rows; len <<= 1) {
        const int half = len / 2;
        for (int j = 0; j < half; ++j) {
            Twiddle w = twiddle(j, len, table);
            w.im *= sign;
            for (int b = j; b < rows; b += len) {
                double* a = data[b];
                double* c = data[b + half];
                for (int k = 0; k < rowDoubles; k += 2)
                    butterfly(a + k, c + k, w);
            }
        }
    }
}

} // namespace

void makewt(int size, int* work, double* table)
{
    work[0] = size;
    work[1] = 1;
    if (size <= 2)
        return;
    const int h = size >> 1;
    const double delta = std::atan(1.0) / h; // (pi / 4) / h
    table[0] = 1.0;
    table[1] = 0.0;
    table[h] = table[h + 1] = std::cos(delta * h);
    for (int k = 2; k < h; k += 2) {
        const double c = std::cos(delta * k);
        const double s = std::sin(delta * k);
        table[k] = c;
        table[k + 1] = s;
        table[size - k] = s;
        table[size - k + 1] = c;
    }
    bitrv2(size, work + 2, table);
}

void bitrv2(int size, int* /*scratch*/, double* values)
{
    forEachReversedPair(size / 2, [values](int i, int j) {
        std::swap(values[2 * i], values[2 * j]);
        std::swap(values[2 * i + 1], values[2 * j + 1]);
    });
}

void bitrv2col(int rows, int rowDoubles, int* scratch, double** data)
{
    for (int r = 0; r < rows; ++r)
        bitrv2(rowDoubles, scratch, data[r]);
}

void bitrv2row(int rows, int rowDoubles, int* /*scratch*/, double** data)
{
    forEachReversedPair(rows, [data, rowDoubles](int i, int j) {
        std::swap_ranges(data[i], data[i] + rowDoubles, data[j]);
    });
}

void cftfcol(int rows, int rowDoubles, double** data, const double* table)
{
    butterfliesAlongRows(rows, rowDoubles, data, table, -1.0);
}

void cftbcol(int rows, int rowDoubles, double** data, const double* table)
{
    butterfliesAlongRows(rows, rowDoubles, data, table, 1.0);
}

void cftfrow(int rows, int rowDoubles, double** data, const double* table)
{
    butterfliesAcrossRows(rows, rowDoubles, data, table, -1.0);
}

void cftbrow(int rows, int rowDoubles, double** data, const double* table)
{
    butterfliesAcrossRows(rows, rowDoubles, data, table, 1.0);
}

} // namespace Nurvo::Detail

namespace Nurvo {

void cdft2d(int rows, int rowDoubles, int sign, double** data, int* work, double* table)
{
    using namespace Detail;
    Q_ASSERT(isPowerOfTwo(rows) && rowDoubles >= 2 && isPowerOfTwo(rowDoubles / 2) && rowDoubles % 2 == 0);

    // A table of n / 4 doubles serves every transform of up to n / 2 points per direction.
    const int n = std::max(2 * rows, rowDoubles);
    if (4 * work[0] < n)
        makewt(n / 4, work, table);
    if (rowDoubles > 4)
        bitrv2col(rows, rowDoubles, work + 2, data);
    if (rows > 2)
        bitrv2row(rows, rowDoubles, work + 2, data);
    if (sign < 0) {
        cftfcol(rows, rowDoubles, data, table);
        cftfrow(rows, rowDoubles, data, table);
    } else {
        cftbcol(rows, rowDoubles, data, table);
        cftbrow(rows, rowDoubles, data, table);
    }
}

} // namespace Nurvo
