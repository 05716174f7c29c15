/*
 * Checks MatrixDynamic's storage, arithmetic and inversion, with errors observed as the text of a
 * MatrixError. Fixed cases run as a table of closures through errorOf, while the random tests
 * compare Invert with referenceInverse, a separate elimination that exchanges rows. Sizes are
 * written columns first, as in Size(3, 2), whereas element access and the names of the cases put
 * rows first.
 */
#include "base/MatrixDynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using Nurvo::Invert;
using Nurvo::MatrixError;
using Matrix = Nurvo::MatrixDynamic<double>;
using Size = Nurvo::Detail::SizeT<int>;

namespace {

Matrix identity(int n)
{
    Matrix m;
    m.MakeUnit({n, n});
    return m;
}

// The text of the MatrixError the call raises, or "" when it raises none.
std::string errorOf(const std::function<void()>& call)
{
    // Only MatrixError is caught. Expectations that fail inside the call are recorded by the test
    // framework and leave the returned text unchanged.
    try {
        call();
    } catch (const MatrixError& e) {
        return e.what();
    }
    return {};
}

// The sizes are compared first because the loops read both matrices by want's bounds; a mismatch
// ends this helper but not the calling test. A tolerance of 0 asks for equal values.
void expectNear(const Matrix& got, const Matrix& want, double tolerance)
{
    ASSERT_EQ(got.Width(), want.Width());
    ASSERT_EQ(got.Height(), want.Height());
    for (int r = 0; r < want.Height(); ++r)
        for (int c = 0; c < want.Width(); ++c)
            EXPECT_NEAR(got(r, c), want(r, c), tolerance) << "at (" << r << ", " << c << ")";
}

// Gauss-Jordan elimination with partial pivoting, in long double.
Matrix referenceInverse(const Matrix& a)
{
    // Works on the n x 2n rows of [A | I]: reducing the left half to the unit matrix turns the
    // right half into the inverse. The input has to be square and nonsingular, since every pivot
    // is a divisor.
    const int n = a.Height();
    std::vector<std::vector<long double>> w(size_t(n), std::vector<long double>(size_t(2 * n), 0.0L));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k)
            w[size_t(i)][size_t(k)] = a(i, k);
        w[size_t(i)][size_t(n + i)] = 1.0L;
    }
    for (int col = 0; col < n; ++col) {
        // Taking the largest entry left in the column lets {{0, 1}, {1, 0}} be inverted here,
        // which Invert rejects for its zero first pivot.
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(w[size_t(r)][size_t(col)]) > std::fabs(w[size_t(pivot)][size_t(col)]))
                pivot = r;
        std::swap(w[size_t(col)], w[size_t(pivot)]);
        // Copied, because the loop below overwrites the pivot with 1 while the later entries still
        // need the old value.
        const long double p = w[size_t(col)][size_t(col)];
        for (auto& v : w[size_t(col)])
            v /= p;
        for (int r = 0; r < n; ++r) {
            if (r == col)
                continue;
            // A copy for the same reason: the step at k == col sets this entry to zero before the
            // right half is updated.
            const long double f = w[size_t(r)][size_t(col)];
            for (int k = 0; k < 2 * n; ++k)
                w[size_t(r)][size_t(k)] -= f * w[size_t(col)][size_t(k)];
        }
    }
    Matrix r({n, n});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            r(i, j) = double(w[size_t(i)][size_t(n + j)]);
    return r;
}

Matrix randomMatrix(std::mt19937& gen, int rows, int columns)
{
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    Matrix m({columns, rows});
    for (int i = 0; i < m.Count(); ++i)
        m[i] = dist(gen);
    return m;
}

} // namespace

TEST(MatrixDynamicTest, ConstructionAndStorage)
{
    const Matrix empty;
    EXPECT_EQ(empty.Size(), Size(0, 0));
    EXPECT_EQ(empty.Data(), nullptr);
    const Matrix zeroWide(Size(0, 3));
    EXPECT_EQ(zeroWide.Data(), nullptr);

    Matrix m(Size(3, 2)); // 3 columns, 2 rows
    EXPECT_EQ(m.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m[i], 0.0);
    m(1, 2) = 7.0;
    // Storage runs row by row: row 1, column 2 of a 3-column matrix is index 5.
    EXPECT_EQ(m[1 * 3 + 2], 7.0);

    Matrix copy(m);
    copy(0, 0) = 1.0;
    EXPECT_EQ(m(0, 0), 0.0);
    EXPECT_NE(copy.Data(), m.Data());
    copy = copy;
    EXPECT_EQ(copy(1, 2), 7.0);

    // Resize keeps storage positions: the element at storage index 5 stays there.
    m.Resize({2, 4});
    EXPECT_EQ(m.Count(), 8);
    // With two columns, index 5 is now row 2, column 1; the two elements added at the end are
    // zero.
    EXPECT_EQ(m[5], 7.0);
    EXPECT_EQ(m[7], 0.0);

    const Matrix t = Matrix{{1, 2, 3}, {4, 5, 6}}.Transpose();
    expectNear(t, Matrix{{1, 4}, {2, 5}, {3, 6}}, 0.0);
}

// The fixed cases of the operations, one row each.
TEST(MatrixDynamicTest, FixedCases)
{
    const Matrix m3 = Matrix{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
    const Matrix m34({4, 3});
    const Matrix m43({3, 4});
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* error;
    };
    // The texts show which path a size takes: 2x2 and 4x4 fail in InvertNbyN, 3x3 in Invert3by3,
    // and the 1x1, 1x3, 3x1 and empty cases in Invert itself. The scaled 3x3 units bracket the
    // smallest determinant accepted: 1e-6 gives 1e-18 and is refused, 1e-5 gives 1e-15 and is
    // inverted.
    const Case cases[] = {
        {"2x2 exchange has a zero first pivot", [] { Invert(Matrix{{0, 1}, {1, 0}}); }, "Matrix InvertNbyN error"},
        {"3x3 exchange", [] {
             const Matrix x{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
             expectNear(Invert(x), x, 0.0);
         }, ""},
        {"identity x 1e-6", [] { Invert(1e-6 * identity(3)); }, "Matrix Invert3by3 error"},
        {"identity x 1e-5", [] { expectNear(Invert(1e-5 * identity(3)), 1e5 * identity(3), 1e-6); }, ""},
        {"4x4 identity x 1e-17", [] { Invert(1e-17 * identity(4)); }, "Matrix InvertNbyN error"},
        {"1x1", [] { Invert(Matrix{{2}}); }, "Matrix Invert error"},
        {"1x3", [] { Invert(Matrix{{1, 2, 3}}); }, "Matrix Invert error"},
        {"3x1", [] { Invert(Matrix{{1}, {2}, {3}}); }, "Matrix Invert error"},
        {"0x0", [] { Invert(Matrix()); }, "Matrix Invert error"},
        {"NaN determinant", [] { Invert(Matrix{{NAN, 0, 0}, {0, 1, 0}, {0, 0, 1}}); }, "Matrix Invert3by3 error"},
        {"NaN pivot", [] { Invert(Matrix{{NAN, 0}, {0, 1}}); }, "Matrix InvertNbyN error"},
        {"3x3 times 4-vector", [&] { m3* std::vector<double>(4, 1.0); }, "Matrix operator* error"},
        {"3x3 times 3-vector", [&] {
             const std::vector<double> v = m3 * std::vector<double>{1, 0, -1};
             EXPECT_EQ(v, (std::vector<double>{-2, -2, -3}));
         }, ""},
        {"3x4 times 4x3", [&] { EXPECT_EQ((m34 * m43).Size(), Size(3, 3)); }, ""},
        {"3x4 times 3x4", [&] { m34* m34; }, "Matrix operator* error"},
        {"3x3 times a point", [&] { m3* Nurvo::Detail::PointT<double>(1, 2); }, "Matrix operator* error"},
        {"1x2 times a point", [] { Matrix{{1, 2}} * Nurvo::Detail::PointT<double>(1, 2); }, "Matrix operator* error"},
        {"3x2 times a point uses its first two rows", [] {
             // The rows give 1 + 20 = 21 and 3 + 40 = 43; the third, 5 + 60, is dropped.
             const Nurvo::Detail::PointT<double> p =
                 Matrix{{1, 2}, {3, 4}, {5, 6}} * Nurvo::Detail::PointT<double>(1, 10);
             EXPECT_EQ(p.x, 21);
             EXPECT_EQ(p.y, 43);
         }, ""},
        {"2x2 times 3x3 in place stays", [] {
             // Unlike operator*, the in-place product with a mismatched size raises nothing and
             // leaves the left operand as it was.
             Matrix m{{1, 2}, {3, 4}};
             m *= identity(3);
             expectNear(m, Matrix{{1, 2}, {3, 4}}, 0.0);
         }, ""},
        {"2x3 times 3x2 in place", [] {
             Matrix m{{1, 2, 3}, {4, 5, 6}};
             expectNear(m *= Matrix{{1, 0}, {0, 1}, {1, 1}}, Matrix{{4, 5}, {10, 11}}, 0.0);
             EXPECT_EQ(m.Size(), Size(2, 2));
         }, ""},
        {"3x3 plus 3x4", [&] { m3 + m34; }, "Matrix operator+ error"},
        {"3x4 plus 4x3", [&] { m34 + m43; }, "Matrix operator+ error"},
        {"sum", [&] { expectNear(m3 + m3, 2.0 * m3, 0.0); }, ""},
        {"scaling empty", [] {
             const Matrix s = 3.0 * Matrix();
             EXPECT_EQ(s.Size(), Size(0, 0));
         }, ""},
        {"AsDiagonal empty", [] {
             const Matrix d = Matrix::AsDiagonal({});
             EXPECT_EQ(d.Size(), Size(0, 0));
             EXPECT_EQ(d.Data(), nullptr);
         }, ""},
        {"AsDiagonal", [] { expectNear(Matrix::AsDiagonal({2, 3}), Matrix{{2, 0}, {0, 3}}, 0.0); }, ""},
        {"MakeUnit non-square leaves 2x2", [] {
             Matrix m{{1, 2}, {3, 4}};
             m.MakeUnit({3, 4});
             expectNear(m, Matrix{{1, 2}, {3, 4}}, 0.0);
         }, ""},
        {"MakeUnit 3x3 on 2x4", [] {
             Matrix m({2, 4});
             // Index 3 becomes row 1, column 0 of the 3x3 result, where a value left over from
             // before would show.
             m[3] = 9;
             m.MakeUnit({3, 3});
             expectNear(m, identity(3), 0.0);
         }, ""},
        {"2x2 closed", [] { expectNear(Invert(Matrix{{4, 7}, {2, 6}}), Matrix{{0.6, -0.7}, {-0.2, 0.4}}, 1e-15); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.call), c.error);
    }
    // Failing operations leave their operands alone.
    expectNear(m3, Matrix{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, 0.0);
}

TEST(MatrixDynamicTest, RandomDominantMatricesInvertLikePivotedElimination)
{
    std::mt19937 gen(93);
    for (int n : {3, 4, 5}) {
        for (int trial = 0; trial < 200; ++trial) {
            SCOPED_TRACE(testing::Message() << n << "x" << n << " trial " << trial);
            Matrix a = randomMatrix(gen, n, n);
            // Diagonal dominance keeps the pivots away from zero without exchanges.
            for (int i = 0; i < n; ++i) {
                // The sum includes the diagonal's own magnitude, so the new diagonal beats the
                // rest of its row by at least 0.5: (0.2, -0.5, 0.4) sums to 1.1 and gets a
                // diagonal of 1.6 against 0.9.
                double sum = 0;
                for (int k = 0; k < n; ++k)
                    sum += std::fabs(a(i, k));
                a(i, i) = (a(i, i) < 0 ? -1 : 1) * (sum + 0.5);
            }
            expectNear(Invert(a), referenceInverse(a), 1e-10);
        }
    }
}

TEST(MatrixDynamicTest, PseudoInverses)
{
    std::mt19937 gen(7);
    for (int trial = 0; trial < 100; ++trial) {
        SCOPED_TRACE(trial);
        // A has 3 rows and 2 columns, so its pseudo-inverse (AᵀA)⁻¹Aᵀ has 2 rows and 3 columns and
        // is a left inverse: x * a is the unit matrix.
        const Matrix a = randomMatrix(gen, 3, 2);
        const Matrix at = a.Transpose();
        const Matrix p = referenceInverse(at * a);
        if (std::fabs((at * a)(0, 0) * (at * a)(1, 1) - (at * a)(0, 1) * (at * a)(1, 0)) < 1e-3)
            continue; // nearly rank-deficient draw
        const Matrix x = Invert(a);
        ASSERT_EQ(x.Size(), Size(3, 2));
        expectNear(x * a, identity(2), 1e-12);
        expectNear(x, p * at, 1e-10);
        // With B = Aᵀ the two-argument form is the pseudo-inverse.
        expectNear(Invert(a, at), x, 1e-12);
        // B of another shape is ignored.
        expectNear(Invert(a, Matrix({2, 2})), x, 0.0);
        // This B has A's own shape, 3 rows by 2 columns, instead of that of Aᵀ.
        expectNear(Invert(a, randomMatrix(gen, 3, 2)), x, 0.0);
    }
    // A square A never uses B.
    const Matrix sq{{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
    // This B would fit by shape and, being all zeros, would spoil the result if it were used.
    expectNear(Invert(sq, Matrix({3, 3})), Invert(sq), 0.0);
    // More columns than rows: AᵀA is singular.
    EXPECT_EQ(errorOf([] { Invert(Matrix{{1, 2, 3}, {4, 5, 6}}); }), "Matrix Invert3by3 error");
}
