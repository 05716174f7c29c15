/*
 * Checks the in-place two-dimensional complex transform cdft2d against a directly summed DFT, a
 * forward and inverse round trip, and small transforms with known results. Grid supplies the rows
 * and WorkAreas the two scratch buffers, which carry a cosine and sine table from one call to the
 * next. The last two tests look into that table: its layout, and when a call rebuilds it. The
 * length of the table is kept in work[0], so both buffers have to stay together between calls.
 */
#include "app/engine/Fft2d.h"
#include "app/engine/Fft2d_p.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

using Nurvo::cdft2d;
using Complex = std::complex<double>;

namespace {
namespace Fft2dTestFile {

const double kPi = std::acos(-1.0);

// R rows of C complex values; every row is its own allocation, as the interface allows.
struct Grid
{
    int rows;
    int cols;
    // One vector per row with 2 * cols doubles, real and imaginary parts alternating, so column c
    // sits at 2c and 2c + 1.
    std::vector<std::vector<double>> storage;
    // Points into the rows of storage, so it stays valid only while those vectors are not resized
    // or replaced.
    std::vector<double*> pointers;

    Grid(int r, int c)
        : rows(r)
        , cols(c)
        , storage(std::size_t(r), std::vector<double>(std::size_t(2 * c)))
    {
        for (auto& row : storage)
            pointers.push_back(row.data());
    }
    // The row pointers are collected anew from the copy's own storage. Copied as they are, they
    // would point at the source, and transforming the copy would overwrite the input that the
    // tests compare with later.
    Grid(const Grid& other)
        : rows(other.rows)
        , cols(other.cols)
        , storage(other.storage)
    {
        for (auto& row : storage)
            pointers.push_back(row.data());
    }
    // A default assignment would copy the row pointers of the other grid along with its data.
    Grid& operator=(const Grid&) = delete;

    Complex at(int r, int c) const { return {storage[r][2 * c], storage[r][2 * c + 1]}; }
    void set(int r, int c, Complex v)
    {
        storage[r][2 * c] = v.real();
        storage[r][2 * c + 1] = v.imag();
    }
    double** data() { return pointers.data(); }
    // cdft2d takes the row length in doubles, not in complex values: 8 for a grid with 4 columns.
    int rowDoubles() const { return 2 * cols; }
};

// The generator is passed by reference, so successive grids differ, while the fixed seed in each
// test keeps the sequence repeatable.
Grid randomGrid(int rows, int cols, std::mt19937& rng)
{
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Grid g(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.set(r, c, {value(rng), value(rng)});
    return g;
}

// The definition, summed directly; exponents reduced modulo the period so that every
// twiddle is one accurate cos/sin pair.
Grid naiveDft(const Grid& x, int sign)
{
    // Sign follows the convention of the transform under test: +1 gives exp(+2*pi*i*k/n), -1 its
    // conjugate, and no scaling is applied.
    const double s = sign >= 0 ? 1.0 : -1.0;
    std::vector<Complex> wr(std::size_t(x.rows)), wc(std::size_t(x.cols));
    for (int k = 0; k < x.rows; ++k)
        wr[k] = std::polar(1.0, s * 2 * kPi * k / x.rows);
    for (int k = 0; k < x.cols; ++k)
        wc[k] = std::polar(1.0, s * 2 * kPi * k / x.cols);
    Grid out(x.rows, x.cols);
    for (int u = 0; u < x.rows; ++u) {
        for (int v = 0; v < x.cols; ++v) {
            Complex sum = 0;
            for (int r = 0; r < x.rows; ++r) {
                // With 4 rows, r = 3 and u = 3 give 9 % 4 = 1, so the factor is wr[1]. The four
                // nested loops cost (R * C) squared terms, about 16.8 million at 64 x 64, which
                // limits the sizes worth testing.
                const Complex rowFactor = wr[(r * u) % x.rows];
                for (int c = 0; c < x.cols; ++c)
                    sum += x.at(r, c) * rowFactor * wc[(c * v) % x.cols];
            }
            out.set(u, v, sum);
        }
    }
    return out;
}

// Returns the largest distance between matching values. scaleB multiplies b first, so an unscaled
// round trip can be compared with R * C times its input.
double maxDifference(const Grid& a, const Grid& b, double scaleB = 1.0)
{
    double worst = 0;
    for (int r = 0; r < a.rows; ++r)
        for (int c = 0; c < a.cols; ++c)
            worst = std::max(worst, std::abs(a.at(r, c) - scaleB * b.at(r, c)));
    return worst;
}

// Work areas of exactly the documented minimum size, so that the sanitizers catch any
// access past them.
struct WorkAreas
{
    std::vector<int> work;
    std::vector<double> table;

    // For a longest side of 64 this gives 10 ints and 32 doubles. The ints start at zero, which
    // records a table length of 0 and makes the first call that needs a table build one.
    explicit WorkAreas(int maxSide)
        : work(std::size_t(2 + int(std::sqrt(double(maxSide)))), 0)
        , table(std::size_t(maxSide / 2))
    {
    }
};

const int kSides[] = {1, 2, 4, 8, 16, 32, 64};

TEST(Fft2d, MatchesNaiveDftForEveryPowerOfTwoShapeAndBothSigns)
{
    std::mt19937 rng(2024);
    for (int rows : kSides) {
        for (int cols : kSides) {
            for (int sign : {-1, 1}) {
                SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols) + " sign " + std::to_string(sign));
                const Grid input = randomGrid(rows, cols, rng);
                const Grid expected = naiveDft(input, sign);
                // The transform overwrites its input, so it works on a copy.
                Grid actual = input;
                WorkAreas areas(std::max(rows, cols));
                cdft2d(rows, actual.rowDoubles(), sign, actual.data(), areas.work.data(), areas.table.data());
                EXPECT_LE(maxDifference(actual, expected), 1e-9);
            }
        }
    }
}

TEST(Fft2d, ForwardThenInverseGivesInputTimesRC)
{
    std::mt19937 rng(7);
    // One pair of work areas for every size, visited up and down, as the synthesis reuses them.
    WorkAreas areas(64);
    std::vector<std::pair<int, int>> shapes;
    for (int rows : kSides)
        for (int cols : kSides)
            shapes.emplace_back(rows, cols);
    const std::size_t count = shapes.size();
    // Appends the 49 shapes again in reverse order. count is fixed beforehand because the vector
    // grows in the loop, and testing i before decrementing lets the unsigned index reach 0 without
    // wrapping.
    for (std::size_t i = count; i-- > 0;)
        shapes.push_back(shapes[i]);

    // Once 1 x 64 has been visited, the table has its full 32 doubles, and the smaller shapes that
    // follow must work from this longer table.
    for (const auto& [rows, cols] : shapes) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
        const Grid input = randomGrid(rows, cols, rng);
        Grid g = input;
        cdft2d(rows, g.rowDoubles(), -1, g.data(), areas.work.data(), areas.table.data());
        cdft2d(rows, g.rowDoubles(), +1, g.data(), areas.work.data(), areas.table.data());
        // Neither direction divides by the size, so the result is R * C times the input, and the
        // tolerance grows by the same factor.
        EXPECT_LE(maxDifference(g, input, double(rows) * cols), 1e-9 * rows * cols);
    }
}

TEST(Fft2d, PublishedSmallTransforms)
{
    struct Case
    {
        const char* name;
        int rows;
        int cols;
        int sign;
        std::vector<Complex> in;
        std::vector<Complex> out;
    };
    const Complex i(0, 1);
    // The shifted impulses tell the two signs apart, which a constant or an impulse at the origin
    // cannot. The 1 x 4 and 4 x 1 cases cover the two axes separately. In the constant case eight
    // values of 2 add up to 16 at the origin and cancel elsewhere.
    const Case cases[] = {
        {"1x1 unchanged, sign -1", 1, 1, -1, {{0.25, -3}}, {{0.25, -3}}},
        {"1x1 unchanged, sign +1", 1, 1, +1, {{0.25, -3}}, {{0.25, -3}}},
        // x[0][1] = 1 in a 1 x 4 array: X[0][v] = exp(-+2*pi*i*v/4)
        {"1x4 shifted impulse, sign -1", 1, 4, -1, {0, 1, 0, 0}, {1, -i, -1, i}},
        {"1x4 shifted impulse, sign +1", 1, 4, +1, {0, 1, 0, 0}, {1, i, -1, -i}},
        {"2x2 impulse at origin to all ones", 2, 2, -1, {1, 0, 0, 0}, {1, 1, 1, 1}},
        {"2x4 constant to R*C at origin", 2, 4, +1, {2, 2, 2, 2, 2, 2, 2, 2}, {16, 0, 0, 0, 0, 0, 0, 0}},
        // impulse at row 1 of a 4 x 1 array: exp(-2*pi*i*u/4) down the rows
        {"4x1 shifted impulse, sign -1", 4, 1, -1, {0, 1, 0, 0}, {1, -i, -1, i}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g(c.rows, c.cols);
        // Values are listed row by row, so k / cols is the row and k % cols the column.
        for (int k = 0; k < c.rows * c.cols; ++k)
            g.set(k / c.cols, k % c.cols, c.in[k]);
        WorkAreas areas(std::max(c.rows, c.cols));
        cdft2d(c.rows, g.rowDoubles(), c.sign, g.data(), areas.work.data(), areas.table.data());
        for (int k = 0; k < c.rows * c.cols; ++k)
            EXPECT_LE(std::abs(g.at(k / c.cols, k % c.cols) - c.out[k]), 1e-12) << "at " << k;
    }
}

TEST(Fft2d, TableHoldsQuarterTurnInBitReversedOrder)
{
    // A table of 16 doubles: pair j is exp(i*pi*j/16), stored at the bit-reversed position of j.
    const int size = 16;
    std::vector<int> work(2 + 4, 0);
    std::vector<double> table(size);
    Nurvo::Detail::makewt(size, work.data(), table.data());
    EXPECT_EQ(work[0], size);
    EXPECT_EQ(work[1], 1);
    // The three bits of the index are mirrored: 1 is 001 and becomes 100, or 4; 3 is 011 and
    // becomes 110, or 6.
    const int reversed[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        // Pair j = 4 has reversed index 1, so cos(pi/4) and sin(pi/4) are expected in table[2] and
        // table[3].
        EXPECT_NEAR(table[2 * reversed[j]], std::cos(kPi * j / size), 1e-15);
        EXPECT_NEAR(table[2 * reversed[j] + 1], std::sin(kPi * j / size), 1e-15);
    }
}

TEST(Fft2d, TableIsRebuiltOnlyForALargerSize)
{
    std::mt19937 rng(11);
    WorkAreas areas(64);
    // The lambda shares one pair of work areas across its calls, so the table left by one
    // transform is what the next one finds.
    auto transformMatches = [&](int rows, int cols) {
        const Grid input = randomGrid(rows, cols, rng);
        Grid g = input;
        cdft2d(rows, g.rowDoubles(), -1, g.data(), areas.work.data(), areas.table.data());
        return maxDifference(g, naiveDft(input, -1)) <= 1e-9;
    };

    EXPECT_TRUE(transformMatches(16, 16));
    EXPECT_EQ(areas.work[0], 8); // max(R, C) / 2 doubles

    // Transforms of up to 4 points per direction read no entry past the first pair; poison
    // the rest. Were the table rebuilt, the poison would be gone.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int k = 2; k < 8; ++k)
        areas.table[k] = nan;
    EXPECT_TRUE(transformMatches(4, 4));
    EXPECT_TRUE(transformMatches(2, 4));
    EXPECT_EQ(areas.work[0], 8);
    for (int k = 2; k < 8; ++k)
        EXPECT_TRUE(std::isnan(areas.table[k])) << "table rebuilt, entry " << k;

    // A larger size rebuilds it.
    EXPECT_TRUE(transformMatches(8, 32));
    EXPECT_EQ(areas.work[0], 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_FALSE(std::isnan(areas.table[k])) << "entry " << k;
    // The row count matters as much as the column count: with 64 rows and 2 columns the table
    // grows to 32 doubles.
    EXPECT_TRUE(transformMatches(64, 2));
    EXPECT_EQ(areas.work[0], 32);
}

}  // namespace Fft2dTestFile
} // namespace
