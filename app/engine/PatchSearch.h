#pragma once

#include "base/Geometry.h"

#include <vector>

namespace Nurvo {

// Four-channel float image and its reductions: level k is (width >> k) x (height >> k), each
// sample the mean of the 2 x 2 block of level k - 1 below it (self, right, below, right-below,
// added in that order). Levels are stored packed, each with its own width.
struct FloatPyramid
{
    std::vector<std::vector<float>> levels;
    std::vector<int> widths;
    std::vector<int> heights;
    // Level 0 as the bytes it was read from, for the exact sums of the full-resolution
    // comparisons, which read a quarter of the memory that way.
    std::vector<unsigned char> bytes;

    // Levels 0..maxLevel of a width x height image of 4-byte pixels (B, G, R, edge energy).
    // `stride` is in pixels; columns and rows beyond the source's `clipWidth` x `clipHeight`
    // repeat its last column and row.
    void build(const unsigned char* pixels, int stride, int clipWidth, int clipHeight, int width, int height,
               int maxLevel);
    const float* at(int level, int x, int y) const
    {
        return levels[level].data() + (std::size_t(y) * std::size_t(widths[level]) + std::size_t(x)) * 4;
    }
};

// Finds the texture block that best continues what earlier patches left in a patch's overlap
// bands: an exhaustive correlation search at the coarsest pyramid level (FFT for the cross
// terms, an integral image for the texture's own energy), then a 3 x 3 refinement per finer
// level. The texture-side tables are built once and serve every patch of a synthesis.
class PatchSearch
{
public:
    // texture: width x height pixels of 4 bytes; patch pw x ph; overlaps ox, oy (already
    // below the patch size); `levels` reductions (>= 0).
    PatchSearch(const unsigned char* texture, int width, int height, int pw, int ph, int ox, int oy, int levels);
    ~PatchSearch();
    PatchSearch(const PatchSearch&) = delete;
    PatchSearch& operator=(const PatchSearch&) = delete;

    // The preparation in its steps, to be called in this order before find().
    void buildPyramid();
    void buildIntegralImage();
    void buildSpectra();

    // The scratch of one search: the overlap image's spectrum and the transform's work areas.
    // After the preparation, searches with a workspace each may run on several threads at
    // once; the texture-side tables are only read.
    struct Workspace
    {
        std::vector<double> overlap;
        std::vector<double*> overlapRows;
        std::vector<int> work;
        std::vector<double> table;
    };

    // Best texture offset for the output block whose region (pw x ph, read from the output)
    // is given; `left` and `top` say which overlap bands exist. The offset keeps the block
    // inside the texture.
    Detail::PointT<int> find(const FloatPyramid& region, bool left, bool top);
    Detail::PointT<int> find(const FloatPyramid& region, bool left, bool top, Workspace& workspace) const;

    // Whether the coarse level has any candidate; without one the search starts at (0, 0).
    bool hasCoarseCandidates() const;
    int levels() const { return levels_; }

private:
    struct Spectra;

    Detail::PointT<int> coarseSearch(const FloatPyramid& region, bool left, bool top, Workspace& workspace) const;
    double bandDistance(const FloatPyramid& region, int level, int x, int y, bool left, bool top) const;
    double squaredSum(int channel, int x0, int y0, int x1, int y1) const;
    // Whether a band of `terms` samples at `level` sums exactly in double in any order.
    static bool sumsExactly(int level, long long terms);

    const unsigned char* texture_;
    int width_;
    int height_;
    int pw_;
    int ph_;
    int ox_;
    int oy_;
    int levels_;
    // The band distances' SSE2 road, chosen once.
    bool sse2_ = false;
    FloatPyramid pyramid_;
    // Per channel, (J + 1) x (I + 1) with a zero first row and column.
    std::vector<double> integral_[4];
    Spectra* spectra_;
};

} // namespace Nurvo
