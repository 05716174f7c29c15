/*
 * Checks the texture patch search against independent reference results. Random textures go
 * through the search's three build steps, noisy blocks cut from them become the regions to place,
 * and the offset found must equal the one a plain double-precision model finds. Further tests pin
 * down what that comparison rests on: how a region's pyramid fills pixels beyond its source block,
 * the exact sums of the SSE2 distance kernels, and agreement between the scalar and SSE2 roads.
 * The random generators have fixed seeds and are shared by all cases of a test, so adding a case
 * or a draw changes the data of those after it.
 */
#include "app/engine/PatchSearchRows.h"
#include "app/engine/PatchSearch.h"

#include "base/InstructionTraits.h"
#include "common/ForceScalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using Nurvo::FloatPyramid;
using Nurvo::PatchSearch;
using Point = Nurvo::Detail::PointT<int>;

namespace {
namespace PatchSearchTestFile {

// A plain model of the search in double precision: 2 x 2 means per level, squared differences
// summed directly over the band for every coarse candidate, then the 3 x 3 refinement.
struct Model
{
    // One pyramid level, stored row by row with four interleaved samples per pixel. The accessor
    // checks no bounds, so callers must keep x and y inside w and h.
    struct Level
    {
        int w, h;
        std::vector<double> v; // 4 channels
        double at(int x, int y, int c) const { return v[(std::size_t(y) * w + x) * 4 + c]; }
    };

    // Returns levels + 1 entries, with entry 0 the unscaled pixels.
    static std::vector<Level> pyramid(const std::vector<unsigned char>& pixels, int w, int h, int levels)
    {
        std::vector<Level> out;
        out.push_back({w, h, std::vector<double>(pixels.begin(), pixels.end())});
        for (int k = 1; k <= levels; ++k) {
            const Level& f = out.back();
            // Integer halving drops an odd last column or row: a width of 97 gives 48, then 24.
            // Repeated halving equals one division by 2^k, which is why find() can write a level's
            // size as tw / g.
            Level c{f.w / 2, f.h / 2, {}};
            c.v.resize(std::size_t(c.w) * c.h * 4);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    for (int ch = 0; ch < 4; ++ch)
                        c.v[(std::size_t(y) * c.w + x) * 4 + ch] = (f.at(2 * x, 2 * y, ch) + f.at(2 * x + 1, 2 * y, ch) +
                                                                   f.at(2 * x, 2 * y + 1, ch) + f.at(2 * x + 1, 2 * y + 1, ch)) /
                                                                  4.0;
            // This may reallocate the vector and leave f dangling, so the coarse level is
            // completely filled before it is added.
            out.push_back(std::move(c));
        }
        return out;
    }

    // Sums over the overlap band only, with the region's corner laid at (x, y) of the texture. The
    // caller must keep the whole region inside the texture level.
    static double distance(const Level& region, const Level& texture, int ox, int oy, int x, int y, bool left, bool top)
    {
        double sum = 0;
        for (int v = 0; v < region.h; ++v) {
            for (int u = 0; u < region.w; ++u) {
                // With both flags set the band is L-shaped, and the corner shared by the two
                // strips counts once. With neither set every sum would be 0 and all candidates
                // would tie, so the tests set at least one.
                if (!((left && u < ox) || (top && v < oy)))
                    continue;
                for (int c = 0; c < 4; ++c) {
                    const double d = region.at(u, v, c) - texture.at(x + u, y + v, c);
                    sum += d * d;
                }
            }
        }
        return sum;
    }

    // Returns the offset in full-resolution pixels. With levels at 0 the first scan already covers
    // every candidate at full resolution and the refinement loop does not run.
    static Point find(const std::vector<Level>& texture, const std::vector<Level>& region, int tw, int th, int pw,
                      int ph, int ox, int oy, int levels, bool left, bool top)
    {
        const int f = 1 << levels;
        Point best{0, 0};
        double bestDistance = 1e100;
        // The upper bound is exclusive: a width of 120 with a patch of 40 at 2 levels gives 80 / 4
        // = 20 columns, 0 to 19.
        for (int x = 0; x < (tw - pw) / f; ++x) {
            for (int y = 0; y < (th - ph) / f; ++y) {
                const double d = distance(region[levels], texture[levels], ox / f, oy / f, x, y, left, top);
                // The strict comparison keeps the first of equal candidates, so the scan order, x
                // outside and y inside, decides ties.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = {x, y};
                }
            }
        }
        for (int k = levels - 1; k >= 0; --k) {
            const int g = 1 << k;
            // One pixel here is two on the next finer level, so an offset of 7 is refined among
            // 13, 14 and 15.
            const Point centre{2 * best.x, 2 * best.y};
            // Sums from different levels cover different numbers of pixels and can't be compared,
            // so each level starts afresh.
            bestDistance = 1e100;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    // Clamping keeps the region inside the texture level. At a border several
                    // steps may land on the same offset, which changes nothing because a repeat is
                    // never strictly smaller.
                    const int x = std::max(0, std::min(centre.x + dx, tw / g - pw / g - 1));
                    const int y = std::max(0, std::min(centre.y + dy, th / g - ph / g - 1));
                    const double d = distance(region[k], texture[k], ox / g, oy / g, x, y, left, top);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = {x, y};
                    }
                }
            }
        }
        return best;
    }
};

std::vector<unsigned char> randomBytes(std::size_t n, std::mt19937& rng)
{
    // The distribution is over int because the standard does not allow character types there.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<unsigned char> bytes(n);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(byte(rng));
    return bytes;
}

// A side x side block of the texture at a random place, each sample moved by up to `noise`
// either way.
std::vector<unsigned char> noisyBlock(const std::vector<unsigned char>& texture, int tw, int th, int side, int noise,
                                      std::mt19937& rng)
{
    // The upper end is one short of `noise`, so 16 gives shifts from -16 to 15. `noise` must be at
    // least 1, or the range is empty.
    std::uniform_int_distribution<int> shift(-noise, noise - 1);
    const int sx = std::uniform_int_distribution<int>(0, tw - side)(rng);
    const int sy = std::uniform_int_distribution<int>(0, th - side)(rng);
    std::vector<unsigned char> block(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                const int v = texture[(std::size_t(sy + y) * tw + sx + x) * 4 + ch] + shift(rng);
                // Without the clamp a bright sample would wrap: 250 + 15 = 265 would become 9 and
                // spoil the match.
                block[(std::size_t(y) * side + x) * 4 + ch] = static_cast<unsigned char>(std::clamp(v, 0, 255));
            }
    return block;
}

TEST(PatchSearchTest, CorrelationSearchMatchesDirectSums)
{
    struct Case
    {
        // Patches are square and the overlap is the same on both axes. In the last case a row of
        // the top band holds 561 * 4 = 2244 samples.
        int tw, th, patch, overlap, levels;
    };
    // The last case has band rows longer than the 2048 samples the full-resolution sums
    // take at a time.
    const Case cases[] = {{120, 100, 40, 20, 2}, {97, 131, 33, 17, 2}, {160, 160, 48, 24, 3}, {70, 66, 20, 10, 0},
                          {600, 590, 561, 280, 3}};
    std::mt19937 rng(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tw) + "x" + std::to_string(c.th) + " levels " + std::to_string(c.levels));
        const std::vector<unsigned char> texture = randomBytes(std::size_t(c.tw) * c.th * 4, rng);
        PatchSearch search(texture.data(), c.tw, c.th, c.patch, c.patch, c.overlap, c.overlap, c.levels);
        search.buildPyramid();
        search.buildIntegralImage();
        search.buildSpectra();
        // Stops the test here if there is nothing to search. The tightest case still has (600 -
        // 561) / 8 = 4 by (590 - 561) / 8 = 3 coarse offsets.
        ASSERT_TRUE(search.hasCoarseCandidates());
        const auto modelTexture = Model::pyramid(texture, c.tw, c.th, c.levels);

        for (int trial = 0; trial < 6; ++trial) {
            // The remainders 0, 1 and 2 give the left band alone, the top band alone, and both
            // together.
            const bool left = trial % 3 != 1;
            const bool top = trial % 3 != 0;
            SCOPED_TRACE("trial " + std::to_string(trial));
            // A region cut from the texture plus noise: a clear best match exists but is not exact.
            const std::vector<unsigned char> region = noisyBlock(texture, c.tw, c.th, c.patch, 16, rng);
            FloatPyramid pyramid;
            pyramid.build(region.data(), c.patch, c.patch, c.patch, c.patch, c.patch, c.levels);
            const Point found = search.find(pyramid, left, top);
            const Point expected = Model::find(modelTexture, Model::pyramid(region, c.patch, c.patch, c.levels), c.tw,
                                               c.th, c.patch, c.patch, c.overlap, c.overlap, c.levels, left, top);
            EXPECT_EQ(found, expected) << found.x << "," << found.y << " vs " << expected.x << "," << expected.y;
        }
    }
}

TEST(PatchSearchTest, RegionBeyondTheOutputRepeatsItsLastColumnAndRow)
{
    // A 3 x 2 output block read as 5 x 4: the missing columns and rows repeat the last ones.
    std::vector<unsigned char> output(3 * 2 * 4);
    // The largest value is 23 * 7 = 161, so nothing wraps and all 24 bytes differ; a sample read
    // from the wrong place can't pass by chance.
    for (std::size_t i = 0; i < output.size(); ++i)
        output[i] = static_cast<unsigned char>(i * 7);
    FloatPyramid pyramid;
    pyramid.build(output.data(), 3, 3, 2, 5, 4, 1);
    ASSERT_EQ(pyramid.widths[0], 5);
    // Level 1 drops the fifth column. Its pixel (1, 0) averages columns 2 and 3, where 3 repeats
    // 2, so channel 0 is (56 + 56 + 140 + 140) / 4 = 98.
    ASSERT_EQ(pyramid.heights[1], 2);
    // Clamping the coordinates to the last real column and row gives the expected source pixel:
    // (4, 3) must equal (2, 1), whose first byte is 140.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(pyramid.at(0, x, y)[c], output[(std::size_t(std::min(y, 1)) * 3 + std::min(x, 2)) * 4 + c]);
    // level 1 (2 x 2): means of 2 x 2 blocks
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(pyramid.at(1, 1, 0)[c], (pyramid.at(0, 2, 0)[c] + pyramid.at(0, 3, 0)[c] +
                                                 pyramid.at(0, 2, 1)[c] + pyramid.at(0, 3, 1)[c]) / 4);
}

// The comparison relies on the instruction sets being ordered, so a processor with a later set
// also passes.
bool hasSse2()
{
    namespace Simd = Nurvo::DataStorage::Simd;
    return Simd::InstructionTraits::Instance().detected() >= Simd::InstructionSetSse2;
}

TEST(PatchSearchRowsTest, DistanceKernelsGiveTheExactSums)
{
    if (!hasSse2())
        GTEST_SKIP() << "no SSE2";
    // Lengths around the 16-byte and 4-float blocks, one past the 4096 blocks the byte kernel's
    // 32-bit lanes take at a time, and starts off the 16-byte grid.
    const int lengths[] = {0, 1, 3, 4, 5, 15, 16, 17, 63, 64, 65, 680, 16 * 4096 + 5, 300001};
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const int n : lengths) {
        for (const int pattern : {0, 1}) {
            SCOPED_TRACE("n " + std::to_string(n) + (pattern ? " extreme" : " random"));
            // The extreme pattern puts 255^2 in every lane, the worst case for the lanes.
            std::vector<unsigned char> a(std::size_t(n) + 3), b(std::size_t(n) + 3);
            for (std::size_t i = 0; i < a.size(); ++i) {
                a[i] = static_cast<unsigned char>(pattern ? 255 : byte(rng));
                b[i] = static_cast<unsigned char>(pattern ? 0 : byte(rng));
            }
            // 64 bits are needed: 300001 samples of 255^2 add up to 19507565025, far beyond 32
            // bits.
            std::uint64_t expected = 0;
            for (int i = 0; i < n; ++i) {
                // The offsets 3 and 1 must match the pointers handed to the kernel below.
                const long long d = (long long)a[std::size_t(i) + 3] - (long long)b[std::size_t(i) + 1];
                expected += std::uint64_t(d * d);
            }
            EXPECT_EQ(Nurvo::PatchSearchRows::squaredDifferenceBytesSse2(a.data() + 3, b.data() + 1, n), expected);

            // Pyramid-like samples: multiples of 4^-k in 0 .. 255, summed in order in double.
            for (int level = 1; level <= 3 && n <= 4096; ++level) {
                // Level 1 has steps of 1/4 and level 3 steps of 1/64, so the top count 255 << 6 =
                // 16320 gives exactly 255.
                const float unit = std::ldexp(1.0f, -2 * level);
                std::vector<float> x(std::size_t(n) + 1), y(std::size_t(n) + 1);
                std::uniform_int_distribution<int> steps(0, 255 << (2 * level));
                for (std::size_t i = 0; i < x.size(); ++i) {
                    x[i] = pattern ? 255.0f : float(steps(rng)) * unit;
                    y[i] = pattern ? 0.0f : float(steps(rng)) * unit;
                }
                // Every sample fits a float exactly, and up to 4096 squares of at most 28 bits
                // need about 40, well within a double's 53. No addition rounds, so the order of
                // summing doesn't matter and the test can ask for equality.
                double ordered = 0;
                for (int i = 0; i < n; ++i) {
                    const double d = double(x[std::size_t(i) + 1]) - double(y[std::size_t(i)]);
                    ordered += d * d;
                }
                EXPECT_EQ(Nurvo::PatchSearchRows::squaredDifferenceExactSse2(x.data() + 1, y.data(), n), ordered)
                    << "level " << level;
            }
        }
    }
}

TEST(PatchSearchTest, SseRoadBuildsTheScalarRoadsPyramidsAndFindsItsOffsets)
{
    if (!hasSse2())
        GTEST_SKIP() << "no SSE2";
    struct Case
    {
        int tw, th, patch, overlap, levels, clip; // clip: columns and rows of the region read
    };
    // The covering's layout for a 512 texture, odd sizes, a region cut at the output's edge.
    const Case cases[] = {{512, 512, 170, 85, 4, 170}, {97, 131, 33, 17, 2, 33}, {160, 160, 48, 24, 3, 30},
                          {70, 66, 20, 10, 0, 20}, {300, 280, 100, 50, 3, 61}};
    std::mt19937 rng(23);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tw) + "x" + std::to_string(c.th) + " clip " + std::to_string(c.clip));
        const std::vector<unsigned char> texture = randomBytes(std::size_t(c.tw) * c.th * 4, rng);
        auto prepared = [&](bool scalar) {
            // This object lives until the lambda returns, so it spans the constructor and all
            // three build steps.
            Nurvo::Test::ForceScalar road(scalar);
            auto search = std::make_unique<PatchSearch>(texture.data(), c.tw, c.th, c.patch, c.patch, c.overlap,
                                                        c.overlap, c.levels);
            search->buildPyramid();
            search->buildIntegralImage();
            search->buildSpectra();
            return search;
        };
        const auto scalar = prepared(true);
        const auto sse2 = prepared(false);
        for (int trial = 0; trial < 9; ++trial) {
            const bool left = trial % 3 != 1;
            const bool top = trial % 3 != 0;
            SCOPED_TRACE("trial " + std::to_string(trial));
            // Near copies of texture blocks, so that close candidates compete.
            const std::vector<unsigned char> region = noisyBlock(texture, c.tw, c.th, c.clip, 32, rng);
            FloatPyramid pyramid;
            // Where clip is below patch the rest is filled by repetition: with 30 of 48, columns
            // 30 to 47 repeat column 29.
            pyramid.build(region.data(), c.clip, c.clip, c.clip, c.patch, c.patch, c.levels);
            FloatPyramid scalarPyramid;
            {
                Nurvo::Test::ForceScalar road(true);
                scalarPyramid.build(region.data(), c.clip, c.clip, c.clip, c.patch, c.patch, c.levels);
            }
            ASSERT_EQ(pyramid.bytes, scalarPyramid.bytes);
            // The bytes are compared, which is stricter than comparing floats, since 0.0 and -0.0
            // would count as equal there.
            for (int k = 0; k <= c.levels; ++k)
                ASSERT_EQ(0, std::memcmp(pyramid.levels[std::size_t(k)].data(), scalarPyramid.levels[std::size_t(k)].data(),
                                         pyramid.levels[std::size_t(k)].size() * sizeof(float)))
                    << "level " << k;
            // Both searches get the same region pyramid, so a mismatch must come from the searches
            // themselves.
            EXPECT_EQ(sse2->find(pyramid, left, top), scalar->find(pyramid, left, top));
        }
    }
}

}  // namespace PatchSearchTestFile
} // namespace
