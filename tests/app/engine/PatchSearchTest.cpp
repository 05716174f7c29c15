#include "app/engine/PatchSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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
    struct Level
    {
        int w, h;
        std::vector<double> v; // 4 channels
        double at(int x, int y, int c) const { return v[(std::size_t(y) * w + x) * 4 + c]; }
    };

    static std::vector<Level> pyramid(const std::vector<unsigned char>& pixels, int w, int h, int levels)
    {
        std::vector<Level> out;
        out.push_back({w, h, std::vector<double>(pixels.begin(), pixels.end())});
        for (int k = 1; k <= levels; ++k) {
            const Level& f = out.back();
            Level c{f.w / 2, f.h / 2, {}};
            c.v.resize(std::size_t(c.w) * c.h * 4);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    for (int ch = 0; ch < 4; ++ch)
                        c.v[(std::size_t(y) * c.w + x) * 4 + ch] = (f.at(2 * x, 2 * y, ch) + f.at(2 * x + 1, 2 * y, ch) +
                                                                   f.at(2 * x, 2 * y + 1, ch) + f.at(2 * x + 1, 2 * y + 1, ch)) /
                                                                  4.0;
            out.push_back(std::move(c));
        }
        return out;
    }

    static double distance(const Level& region, const Level& texture, int ox, int oy, int x, int y, bool left, bool top)
    {
        double sum = 0;
        for (int v = 0; v < region.h; ++v) {
            for (int u = 0; u < region.w; ++u) {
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

    static Point find(const std::vector<Level>& texture, const std::vector<Level>& region, int tw, int th, int pw,
                      int ph, int ox, int oy, int levels, bool left, bool top)
    {
        const int f = 1 << levels;
        Point best{0, 0};
        double bestDistance = 1e100;
        for (int x = 0; x < (tw - pw) / f; ++x) {
            for (int y = 0; y < (th - ph) / f; ++y) {
                const double d = distance(region[levels], texture[levels], ox / f, oy / f, x, y, left, top);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = {x, y};
                }
            }
        }
        for (int k = levels - 1; k >= 0; --k) {
            const int g = 1 << k;
            const Point centre{2 * best.x, 2 * best.y};
            bestDistance = 1e100;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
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

TEST(PatchSearchTest, CorrelationSearchMatchesDirectSums)
{
    struct Case
    {
        int tw, th, patch, overlap, levels;
    };
    // The last case has band rows longer than the 2048 samples the full-resolution sums
    // take at a time.
    const Case cases[] = {{120, 100, 40, 20, 2}, {97, 131, 33, 17, 2}, {160, 160, 48, 24, 3}, {70, 66, 20, 10, 0},
                          {600, 590, 561, 280, 3}};
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tw) + "x" + std::to_string(c.th) + " levels " + std::to_string(c.levels));
        std::vector<unsigned char> texture(std::size_t(c.tw) * c.th * 4);
        for (unsigned char& b : texture)
            b = static_cast<unsigned char>(byte(rng));
        PatchSearch search(texture.data(), c.tw, c.th, c.patch, c.patch, c.overlap, c.overlap, c.levels);
        search.buildPyramid();
        search.buildIntegralImage();
        search.buildSpectra();
        ASSERT_TRUE(search.hasCoarseCandidates());
        const auto modelTexture = Model::pyramid(texture, c.tw, c.th, c.levels);

        for (int trial = 0; trial < 6; ++trial) {
            const bool left = trial % 3 != 1;
            const bool top = trial % 3 != 0;
            SCOPED_TRACE("trial " + std::to_string(trial));
            // A region cut from the texture plus noise: a clear best match exists but is not exact.
            const int sx = std::uniform_int_distribution<int>(0, c.tw - c.patch)(rng);
            const int sy = std::uniform_int_distribution<int>(0, c.th - c.patch)(rng);
            std::vector<unsigned char> region(std::size_t(c.patch) * c.patch * 4);
            for (int y = 0; y < c.patch; ++y)
                for (int x = 0; x < c.patch; ++x)
                    for (int ch = 0; ch < 4; ++ch) {
                        const int v = texture[(std::size_t(sy + y) * c.tw + sx + x) * 4 + ch] + byte(rng) / 8 - 16;
                        region[(std::size_t(y) * c.patch + x) * 4 + ch] = static_cast<unsigned char>(std::clamp(v, 0, 255));
                    }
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
    for (std::size_t i = 0; i < output.size(); ++i)
        output[i] = static_cast<unsigned char>(i * 7);
    FloatPyramid pyramid;
    pyramid.build(output.data(), 3, 3, 2, 5, 4, 1);
    ASSERT_EQ(pyramid.widths[0], 5);
    ASSERT_EQ(pyramid.heights[1], 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(pyramid.at(0, x, y)[c], output[(std::size_t(std::min(y, 1)) * 3 + std::min(x, 2)) * 4 + c]);
    // level 1 (2 x 2): means of 2 x 2 blocks
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(pyramid.at(1, 1, 0)[c], (pyramid.at(0, 2, 0)[c] + pyramid.at(0, 3, 0)[c] +
                                                 pyramid.at(0, 2, 1)[c] + pyramid.at(0, 3, 1)[c]) / 4);
}

}  // namespace PatchSearchTestFile
} // namespace
