/*
 * Checks the box-blur kernels against plain double arithmetic, along with the SSE road, the
 * uniform-tile mask and the Gauss kernel. A TB_AlgData is built from a deviation,
 * TB_StartAccumulators sets up one running sum per strip column, and TB_ProcessTile then writes
 * the strip slab by slab, 64 rows at a time. The sums carry state from slab to slab, so the tests
 * start them once and go through the slabs in rising order. Strip rows are 64 floats apart even
 * when fewer columns are in use.
 */
#include "datastorage/raster/TileBlurKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage::ns_cltBlur;
using Nurvo::DataStorage::ns_FastBlur::BuildGaussKernel1D;

namespace {

// 16-byte aligned floats, as the strip driver allocates them.
struct Floats
{
    explicit Floats(std::size_t n, float fill = 0.0f)
        : p(static_cast<float*>(::operator new(n * sizeof(float), std::align_val_t(16)))), size(n)
    {
        for (std::size_t i = 0; i < n; ++i)
            p[i] = fill;
    }
    // Memory from the aligned operator new has to go back through the matching aligned delete.
    // Copying is deleted because two owners would free p twice.
    ~Floats() { ::operator delete(p, std::align_val_t(16)); }
    Floats(const Floats&) = delete;
    Floats& operator=(const Floats&) = delete;
    float* p;
    std::size_t size;
};

// One box pass of the clamped sequence in double: inner box |d| <= r-1, outer box |d| <= r.
std::vector<double> densePass(const std::vector<double>& v, int r, double inner, double outer)
{
    const int n = int(v.size());
    std::vector<double> out(v.size());
    for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int d = -r; d <= r; ++d) {
            const double x = v[std::size_t(std::min(std::max(i + d, 0), n - 1))];
            // Samples up to r - 1 away lie in both boxes and count with both weights; the two at
            // distance r get outer alone. For sigma 1 (r = 1, inner 1/2, outer 1/6) the pass is
            // 1/6, 2/3, 1/6.
            s += outer * x + (std::abs(d) <= r - 1 ? inner * x : 0.0);
        }
        out[std::size_t(i)] = s;
    }
    return out;
}

} // namespace

TEST(TileBlurKernelTest, PassParametersFromDeviation)
{
    struct Case
    {
        float sigma;
        int radius;
        float inner, outer;
        // Reach in tiles of 64, rounded up: r / 64 for one pass and 3r / 64 for all three. Sigma
        // 100 has r = 100, so 2 tiles per pass and 300 / 64 = 4.7, hence 5, in all.
        int tilesPerPass, tilesAllPasses;
    };
    // Box width w = trunc(sqrt(4 sigma^2 + 1)), r = ceil(w / 2).
    const Case cases[] = {
        {0.0f, 1, 1.0f, 0.0f, 1, 1},           {0.5f, 1, 0.875f, 0.041667f, 1, 1},
        {1.0f, 1, 0.5f, 0.166667f, 1, 1},      {2.0f, 2, 0.166667f, 0.1f, 1, 1},
        {3.0f, 3, 0.1f, 0.071429f, 1, 1},      {10.0f, 10, 0.026316f, 0.02381f, 1, 1},
        {40.0f, 40, 0.006329f, 0.006173f, 1, 2}, {100.0f, 100, 0.002513f, 0.002488f, 2, 5},
        {250.0f, 250, 0.001002f, 0.000998f, 4, 12}, {-3.0f, 3, 0.1f, 0.071429f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sigma));
        const TB_AlgData alg(c.sigma, 3);
        EXPECT_EQ(c.radius, alg.radius);
        EXPECT_EQ(3, alg.passes);
        EXPECT_NEAR(c.inner, alg.innerWeight, 2e-6);
        EXPECT_NEAR(c.outer, alg.outerWeight, 2e-6);
        // The weight of a sample lying in both boxes, not the total of the pass, which is 1.
        EXPECT_FLOAT_EQ(alg.innerWeight + alg.outerWeight, alg.weightSum);
        EXPECT_EQ(c.tilesPerPass, alg.tilesPerPass);
        EXPECT_EQ(c.tilesAllPasses, alg.tilesAllPasses);
        // Weights add up to 1, and three passes have variance sigma^2.
        const double lo = 2 * alg.radius - 1, hi = 2 * alg.radius + 1;
        EXPECT_NEAR(1.0, lo * alg.innerWeight + hi * alg.outerWeight, 1e-5);
        // A box of n equal samples has variance (n * n - 1) / 12. For sigma 10 the widths 19 and
        // 21 carry half the weight each: 0.5 * 30 + 0.5 * 36.67 = 33.33 per pass, so 100 for
        // three.
        const double variance = lo * alg.innerWeight * (lo * lo - 1) / 12 + hi * alg.outerWeight * (hi * hi - 1) / 12;
        EXPECT_NEAR(double(c.sigma) * c.sigma, 3 * variance, 1e-4 * (1 + double(c.sigma) * c.sigma));
    }
}

TEST(TileBlurKernelTest, AbsurdDeviationsStayInRange)
{
    // The plain width formula has no usable result here: 1e30 squared overflows float, and NaN and
    // infinity carry through the square root. Only a usable radius and weights are asked for, not
    // particular values.
    for (float sigma : {1e30f, std::nanf(""), INFINITY}) {
        const TB_AlgData alg(sigma, 3);
        EXPECT_GE(alg.radius, 1);
        EXPECT_GE(alg.tilesAllPasses, alg.tilesPerPass);
        EXPECT_FALSE(std::isnan(alg.innerWeight) || std::isnan(alg.outerWeight));
    }
}

// Each slab of a strip through the pass equals one dense box pass of the clamped column, for
// strips that are not a multiple of 64 long and a single row.
TEST(TileBlurKernelTest, PassOverSlabsEqualsDenseBoxPass)
{
    struct Case
    {
        int rows, columns;
        float sigma;
    };
    const Case cases[] = {{1, 5, 2.0f}, {63, 3, 1.0f}, {64, 64, 3.0f}, {150, 7, 10.0f}, {200, 1, 40.0f}, {70, 9, 0.0f}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dist(0.0f, 255.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " sigma " + std::to_string(c.sigma));
        const TB_AlgData alg(c.sigma, 3);
        Floats src(std::size_t(c.rows) * 64), dst(std::size_t(c.rows) * 64), acc(64);
        for (int i = 0; i < c.rows; ++i)
            for (int j = 0; j < c.columns; ++j)
                src.p[i * 64 + j] = std::round(dist(rng));
        // The sums are set up once, for row 0, and each slab leaves them ready for the next, so k
        // must rise without gaps. The last slab may be short: 150 rows make slabs of 64, 64 and
        // 22.
        TB_StartAccumulators(src.p, acc.p, alg, 0, c.rows, c.columns, 64);
        for (int k = 0; k * 64 < c.rows; ++k)
            TB_ProcessTile(src.p, dst.p, acc.p, alg, k, c.rows, c.columns, 64, 64, false);
        for (int j = 0; j < c.columns; ++j) {
            std::vector<double> column(std::size_t(c.rows));
            for (int i = 0; i < c.rows; ++i)
                column[std::size_t(i)] = src.p[i * 64 + j];
            const std::vector<double> expected = densePass(column, alg.radius, alg.innerWeight, alg.outerWeight);
            for (int i = 0; i < c.rows; ++i)
                ASSERT_NEAR(expected[std::size_t(i)], dst.p[i * 64 + j], 2e-3) << "row " << i << " column " << j;
            // At sigma 0 inner is 1 and outer is 0, so the pass is an identity and has to return
            // the exact floats.
            if (c.sigma == 0.0f) {
                for (int i = 0; i < c.rows; ++i)
                    ASSERT_EQ(src.p[i * 64 + j], dst.p[i * 64 + j]);
            }
        }
    }
}

TEST(TileBlurKernelTest, ConstantStripStaysConstant)
{
    const TB_AlgData alg(5.0f, 3);
    Floats src(100 * 64, 0.75f), dst(100 * 64), acc(64);
    TB_StartAccumulators(src.p, acc.p, alg, 0, 100, 10, 64);
    TB_ProcessTile(src.p, dst.p, acc.p, alg, 0, 100, 10, 64, 64, false);
    TB_ProcessTile(src.p, dst.p, acc.p, alg, 1, 100, 10, 64, 64, false);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 10; ++j)
            ASSERT_NEAR(0.75f, dst.p[i * 64 + j], 1e-5f);
}

// The SSE road gives the scalar road's bits in both layouts; rows and columns not multiples
// of four, starts in the middle of a strip, and radii that reach past both ends.
TEST(TileBlurKernelTest, SseEqualsScalarBitForBit)
{
    if (!Check_SSEAvailable())
        GTEST_SKIP() << "no SSE";
    struct Case
    {
        int rows, columns;
        float sigma;
        int firstSlab;
    };
    const Case cases[] = {{1, 1, 1.0f, 0}, {5, 63, 2.0f, 0}, {64, 64, 3.5f, 0}, {130, 13, 10.0f, 0},
                          {201, 30, 40.0f, 1}, {257, 4, 100.0f, 2}, {77, 61, 0.3f, 1}};
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> dist(-3.0f, 300.0f);
    for (const Case& c : cases)
        for (bool transposed : {false, true}) {
            SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + (transposed ? " transposed" : ""));
            const TB_AlgData alg(c.sigma, 3);
            // Transposed output puts strip rows side by side, so the stride must hold c.rows
            // entries. Rounding up to a multiple of four makes 8 of 5 and 204 of 201, room for
            // whole vectors of four floats.
            const int stride = transposed ? ((c.rows + 3) & ~3) : 64;
            const std::size_t outSize = transposed ? std::size_t(64) * stride : std::size_t(c.rows + 4) * 64;
            Floats src(std::size_t(c.rows) * 64), a(outSize), b(outSize), accA(64), accB(64);
            for (std::size_t i = 0; i < src.size; ++i)
                src.p[i] = dist(rng);
            // Starting in mid-strip needs sums for that row: slab 2 of 257 rows starts at row 128,
            // where radius 100 reaches back to row 28.
            TB_StartAccumulators(src.p, accA.p, alg, 64 * c.firstSlab, c.rows, c.columns, 64);
            // The slab calls update the sums, so each road needs its own copy, and both must start
            // equal for a difference to come from the slab code alone.
            std::memcpy(accB.p, accA.p, 64 * sizeof(float));
            for (int k = c.firstSlab; k * 64 < c.rows; ++k) {
                TB_ProcessTile(src.p, a.p, accA.p, alg, k, c.rows, c.columns, 64, stride, transposed);
                TB_ProcessTile_SSE(src.p, b.p, accB.p, alg, k, c.rows, c.columns, 64, stride, transposed);
            }
            for (int i = 64 * c.firstSlab; i < c.rows; ++i)
                for (int j = 0; j < c.columns; ++j) {
                    const std::size_t at = transposed ? std::size_t(j) * stride + i : std::size_t(i) * 64 + j;
                    ASSERT_EQ(0, std::memcmp(&a.p[at], &b.p[at], sizeof(float))) << "row " << i << " column " << j;
                }
        }
}

TEST(TileBlurKernelTest, ExpandMonotoneErodesByReach)
{
    struct Case
    {
        std::vector<bool> in;
        int reach;
        std::vector<bool> out;
    };
    // An entry stays true only if no entry within reach on either side is false; places past the
    // ends do not count against it. In the second case the false at 2 clears 1 to 3, while three
    // true entries survive a reach of 7.
    const Case cases[] = {
        {{true, false, true, true}, 0, {true, false, true, true}},
        {{true, true, false, true, true}, 1, {true, false, false, false, true}},
        {{true, true, true, true, true, true, false}, 2, {true, true, true, true, false, false, false}},
        {{false, true, true, true, true, true, true}, 2, {false, false, false, true, true, true, true}},
        {{true, true, true, false, true}, 5, {false, false, false, false, false}},
        {{true, true, true}, 7, {true, true, true}},
        {{true, false, true, false, true, true, true, true, true}, 1,
         {false, false, false, false, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Prefilled with true and two entries too long, so that false results must really be
        // written and a false written past the count shows.
        std::vector<bool> out(c.in.size() + 2, true);
        ExpandMonotone(out, c.in, int(c.in.size()), c.reach);
        for (std::size_t i = 0; i < c.in.size(); ++i)
            EXPECT_EQ(c.out[i], out[i]) << "entry " << i << " reach " << c.reach;
        // Only the first count entries are written.
        EXPECT_TRUE(out[c.in.size()]);
        EXPECT_TRUE(out[c.in.size() + 1]);
    }
    std::vector<bool> none(3, true);
    ExpandMonotone(none, {}, 0, 2);
    EXPECT_EQ(std::vector<bool>(3, true), none);
}

TEST(TileBlurKernelTest, GaussKernelSizesAndShape)
{
    struct Case
    {
        float sigma;
        int maxSize;
        std::size_t size;
    };
    // Sizes follow 2 * ceil(3 sigma) + 1: sigma 0.5 gives 2 * 2 + 1 = 5. Sigma 10 would give 61
    // but is cut to 31 by the limit of 30, so the size stays odd and may be one above maxSize.
    const Case cases[] = {{1.0f, 30, 7}, {0.5f, 30, 5}, {10.0f, 30, 31}, {0.0f, 30, 3}, {2.0f, 255, 13}, {0.2f, 255, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sigma));
        std::vector<float> k(2, 9.0f);
        BuildGaussKernel1D(k, c.sigma, c.maxSize);
        ASSERT_EQ(c.size, k.size());
        double sum = 0;
        for (std::size_t i = 0; i < k.size(); ++i) {
            EXPECT_EQ(k[i], k[k.size() - 1 - i]);
            sum += k[i];
        }
        // Also holds for the cut kernel: at sigma 10 it ends at 1.5 sigma, so its entries must be
        // scaled by their own sum.
        EXPECT_NEAR(1.0, sum, 1e-6);
        const int c0 = int(k.size() / 2);
        // Dividing by the centre entry removes the common scale; for sigma 1 the first neighbour
        // is exp(-0.5) = 0.607 of it. Sigma 0 would divide by zero here, so its kernel is spelled
        // out below.
        if (c.sigma > 0.0f) {
            for (int i = 1; i <= c0; ++i)
                EXPECT_NEAR(std::exp(-double(i) * i / (2.0 * c.sigma * c.sigma)), k[std::size_t(c0 + i)] / k[std::size_t(c0)],
                            1e-6);
        }
    }
    std::vector<float> k;
    BuildGaussKernel1D(k, 0.0f, 30);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f}), k);
    BuildGaussKernel1D(k, 3.0f, 0);
    EXPECT_EQ(1u, k.size());
}
