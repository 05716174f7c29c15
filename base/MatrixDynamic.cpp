/*
 * Products, sums and inverses of double matrices, whose entries are addressed by row and column
 * but whose sizes are given width first. Invert() chooses by shape: cofactors for 3 x 3,
 * Gauss-Jordan elimination for other square matrices, and a least-squares inverse, reduced to a
 * square one, for the rest. Unfit shapes and near-zero pivots or determinants throw MatrixError,
 * though operator*= skips an unfit product instead.
 */
#include "MatrixDynamic.h"

#include <cmath>

namespace Nurvo {

namespace {

using Matrix = MatrixDynamic<double>;

// The double nearest to 1e-16; absolute, not scaled by the entries.
constexpr double kSingular = 1e-16;

} // namespace

Matrix operator*(const Matrix& a, const Matrix& b)
{
    if (a.Width() != b.Height())
        throw MatrixError("Matrix operator* error");
    // With a 2 wide and 3 high and b 4 wide and 2 high, the result is 4 wide and 3 high.
    Matrix r({b.Width(), a.Height()});
    for (int i = 0; i < a.Height(); ++i)
        for (int j = 0; j < b.Width(); ++j) {
            double sum = 0.0;
            for (int k = 0; k < a.Width(); ++k)
                sum += a(i, k) * b(k, j);
            r(i, j) = sum;
        }
    return r;
}

std::vector<double> operator*(const Matrix& a, const std::vector<double>& v)
{
    if (a.Width() < 0 || size_t(a.Width()) != v.size())
        throw MatrixError("Matrix operator* error");
    // A negative height counts as 0; cast directly to size_t it would become a huge length.
    std::vector<double> r(size_t(a.Height() > 0 ? a.Height() : 0), 0.0);
    for (int i = 0; i < a.Height(); ++i) {
        double sum = 0.0;
        for (int k = 0; k < a.Width(); ++k)
            sum += a(i, k) * v[size_t(k)];
        r[size_t(i)] = sum;
    }
    return r;
}

template <>
Matrix& Matrix::operator*=(const Matrix& other)
{
    // Unfit shapes leave the matrix unchanged, without an exception. The product is built in a
    // temporary, so `other` may be this same matrix.
    if (Width() == other.Height())
        *this = *this * other;
    return *this;
}

Detail::PointT<double> operator*(const Matrix& m, const Detail::PointT<double>& p)
{
    // The point is taken as a column vector; rows below the second are ignored.
    if (m.Width() != 2 || m.Height() < 2)
        throw MatrixError("Matrix operator* error");
    return Detail::PointT<double>(m(0, 0) * p.x + m(0, 1) * p.y, m(1, 0) * p.x + m(1, 1) * p.y);
}

Matrix operator*(const double& s, const Matrix& a)
{
    Matrix r(a);
    for (int i = 0; i < r.Count(); ++i)
        r[i] *= s;
    return r;
}

Matrix operator+(const Matrix& a, const Matrix& b)
{
    if (a.Size() != b.Size())
        throw MatrixError("Matrix operator+ error");
    Matrix r(a);
    for (int i = 0; i < r.Count(); ++i)
        r[i] += b[i];
    return r;
}

Matrix Invert(const Matrix& a)
{
    if (a.Height() < 2 || a.Width() < 2)
        throw MatrixError("Matrix Invert error");
    if (a.Width() == a.Height())
        return a.Width() == 3 ? Invert3by3(a) : InvertNbyN(a);
    // Forms (AᵀA)⁻¹Aᵀ, which needs independent columns and so at least as many rows as columns.
    // For a 2 wide and 3 high, t * a is 2 x 2 and goes to InvertNbyN().
    const Matrix t = a.Transpose();
    return Invert(t * a) * t;
}

Matrix Invert(const Matrix& a, const Matrix& b)
{
    // Here b takes the place of the transpose and must have its shape; for a square a, or a b that
    // does not fit, b is ignored.
    if (a.Width() != a.Height() && b.Width() == a.Height() && b.Height() == a.Width())
        return Invert(b * a) * b;
    return Invert(a);
}

Matrix Invert3by3(const Matrix& a)
{
    // cRC is the cofactor of a(R, C), its sign worked into the order of the terms. The result
    // lists them transposed, divided by the determinant. The caller must pass a 3 x 3 matrix.
    const double c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    const double c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    const double c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    const double c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    const double c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    const double c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    const double c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    const double c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    const double c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    const double det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    // The negated form also refuses a NaN determinant.
    if (!(std::fabs(det) >= kSingular))
        throw MatrixError("Matrix Invert3by3 error");
    return Matrix{{c00 / det, c10 / det, c20 / det}, {c01 / det, c11 / det, c21 / det}, {c02 / det, c12 / det, c22 / det}};
}

Matrix InvertNbyN(const Matrix& a)
{
    const int n = a.Height();
    const int w2 = 2 * n;
    // The working matrix is a beside the identity. Only the ones are written, so the rest of the
    // right half must start as zero.
    Matrix w({w2, n});
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k)
            w(i, k) = a(i, k);
        w(i, n + i) = 1.0;
    }
    for (int i = 0; i < n; ++i) {
        // Rows are taken in order and not exchanged, so each pivot must be nonzero when its turn
        // comes: {{0, 1}, {1, 0}} throws here. The copy is needed because the division below
        // changes w(i, i) itself.
        const double p = w(i, i);
        if (!(std::fabs(p) >= kSingular))
            throw MatrixError("Matrix InvertNbyN error");
        for (int k = 0; k < w2; ++k)
            w(i, k) /= p;
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            // Copied first, since the loop clears w(j, i) on its way through the row.
            const double f = w(j, i);
            for (int k = 0; k < w2; ++k)
                w(j, k) -= w(i, k) * f;
        }
    }
    // The left half is now the identity and the right half the inverse: {{2, 0}, {0, 4}} leaves
    // {{0.5, 0}, {0, 0.25}}.
    Matrix r({n, n});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            r(i, j) = w(i, n + j);
    return r;
}

} // namespace Nurvo
