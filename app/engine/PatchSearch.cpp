/*
 * Finds the texture offset whose pixels differ least, in summed squares, from the overlap bands of
 * an output block. buildPyramid comes first, because buildIntegralImage and buildSpectra read its
 * coarsest level. find then rates the coarse offsets through coarseSearch, which takes the cross
 * terms from a Fourier correlation and the texture's energy from the integral image. The winner is
 * doubled and refined level by level with bandDistance. During a search only the workspace
 * changes, while the texture's tables stay as they were built.
 */
#include "app/engine/PatchSearch.h"

#include "app/engine/Fft2d.h"
#include "app/engine/HugePages_p.h"
#include "app/engine/PatchSearchRows.h"

#include "base/InstructionTraits.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nurvo {

namespace {

// Gives 1 for any n up to 1; 48 becomes 64 and 64 stays 64.
int nextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// An upper bound that can fall below the lower one (no room at all) pins the value at 0.
int clampOffset(int value, int hi)
{
    return std::max(0, std::min(value, hi));
}

} // namespace

// Fills level 0 row by row, first as bytes and then widened to float, and halves it maxLevel
// times. clipWidth and clipHeight have to be at least 1, since the repeated column and row are
// taken at clipWidth - 1 and clipHeight - 1.
void FloatPyramid::build(const unsigned char* pixels, int stride, int clipWidth, int clipHeight, int width,
                         int height, int maxLevel)
{
    levels.resize(std::size_t(maxLevel) + 1);
    widths.resize(std::size_t(maxLevel) + 1);
    heights.resize(std::size_t(maxLevel) + 1);

    widths[0] = width;
    heights[0] = height;
    std::vector<float>& base = levels[0];
    // Every element below is written before it is read: what a regrown buffer held is lost.
    EngineDetail::reserveAdvised(base, std::size_t(width) * std::size_t(height) * 4);
    base.resize(std::size_t(width) * std::size_t(height) * 4);
    EngineDetail::reserveAdvised(bytes, base.size());
    bytes.resize(base.size());
    const bool sse2 = DataStorage::Simd::InstructionTraits::Current() >= DataStorage::Simd::InstructionSetSse2;
    const std::size_t rowBytes = std::size_t(width) * 4;
    // With a width of 64 and a clipWidth of 50, pixels 0 to 49 are copied and pixel 49 fills
    // columns 50 to 63.
    const int inside = std::max(0, std::min(width, clipWidth));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + std::size_t(std::min(y, clipHeight - 1)) * std::size_t(stride) * 4;
        unsigned char* kept = bytes.data() + std::size_t(y) * rowBytes;
        std::memcpy(kept, row, std::size_t(inside) * 4);
        for (int x = inside; x < width; ++x)
            std::memcpy(kept + std::size_t(x) * 4, row + std::size_t(clipWidth - 1) * 4, 4);
        // Each byte becomes one float, so rowBytes is also the row step of the float level.
        float* out = base.data() + std::size_t(y) * rowBytes;
        if (sse2) {
            PatchSearchRows::widenSse2(kept, int(rowBytes), out);
        } else {
            for (std::size_t i = 0; i < rowBytes; ++i)
                out[i] = kept[i];
        }
    }

    for (int k = 1; k <= maxLevel; ++k) {
        const int w = widths[k - 1] / 2;
        const int h = heights[k - 1] / 2;
        // The step between fine rows must be the stored width and not 2 * w: a width of 101 halves
        // to 50, the last column is dropped, and a step of 100 would shift each further row by a
        // pixel.
        const int fineWidth = widths[k - 1];
        widths[k] = w;
        heights[k] = h;
        levels[k].resize(std::size_t(w) * std::size_t(h) * 4);
        const float* fine = levels[k - 1].data();
        float* coarse = levels[k].data();
        for (int y = 0; y < h; ++y) {
            const float* r0 = fine + std::size_t(2 * y) * std::size_t(fineWidth) * 4;
            const float* r1 = r0 + std::size_t(fineWidth) * 4;
            if (sse2) {
                PatchSearchRows::halveRowsSse2(r0, r1, w, coarse);
                // The scalar loop moves coarse on sample by sample; this road has to skip the
                // finished row itself.
                coarse += std::size_t(w) * 4;
                continue;
            }
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 4; ++c) {
                    const std::size_t i = std::size_t(2 * x) * 4 + std::size_t(c);
                    *coarse++ = (r0[i] + r0[i + 4] + r1[i] + r1[i + 4]) / 4.0f;
                }
            }
        }
    }
}

// The K x L complex arrays of the coarse correlation: one row per x of L values per y.
struct PatchSearch::Spectra
{
    // Powers of two, at least the coarse texture's width (k) and height (l). Both stay 0 until
    // allocate runs.
    int k = 0;
    int l = 0;
    std::vector<double> texture[4];
    std::vector<double*> textureRows[4];
    // For the texture's transforms and the searches without a workspace of their own.
    Workspace own;

    // The zeros matter beyond initialisation: buildSpectra writes only real parts inside the
    // coarse texture, so imaginary parts and the padding up to k x l keep the value set here.
    void allocate(int kk, int ll)
    {
        k = kk;
        l = ll;
        const std::size_t doubles = std::size_t(k) * std::size_t(l) * 2;
        for (int c = 0; c < 4; ++c) {
            texture[c].assign(doubles, 0.0);
            setRows(textureRows[c], texture[c]);
        }
        prepare(own);
    }

    // The row pointers refer into the storage of values, so they must be set again whenever that
    // vector is reassigned. A row takes 2 * l doubles, real and imaginary parts in turn.
    void setRows(std::vector<double*>& rows, std::vector<double>& values) const
    {
        rows.resize(std::size_t(k));
        for (int x = 0; x < k; ++x)
            rows[std::size_t(x)] = values.data() + std::size_t(x) * std::size_t(l) * 2;
    }

    // Sizes a workspace for these arrays; its work areas start fresh, so the transform builds
    // its own table (the same values for the same size).
    void prepare(Workspace& workspace) const
    {
        const std::size_t doubles = std::size_t(k) * std::size_t(l) * 2;
        // Both sizes are tested because the total alone is ambiguous: 8 x 32 and 16 x 16 both need
        // 512 doubles but have different rows. A workspace that fits is kept, which spares the
        // allocation and the table on later searches.
        if (workspace.overlap.size() == doubles && workspace.overlapRows.size() == std::size_t(k))
            return;
        workspace.overlap.assign(doubles, 0.0);
        setRows(workspace.overlapRows, workspace.overlap);
        const int longest = std::max(k, l);
        workspace.work.assign(std::size_t(2 + int(std::sqrt(double(longest)))), 0);
        workspace.table.assign(std::size_t(std::max(longest / 2, 1)), 0.0);
    }
};

// The texture is kept as a pointer and not copied, so the caller's pixels must outlive the search;
// bandDistance reads them directly. Its rows are taken as packed, width pixels apart.
PatchSearch::PatchSearch(const unsigned char* texture, int width, int height, int pw, int ph, int ox, int oy,
                         int levels)
    : texture_(texture)
    , width_(width)
    , height_(height)
    , pw_(pw)
    , ph_(ph)
    , ox_(ox)
    , oy_(oy)
    , levels_(levels)
    , sse2_(DataStorage::Simd::InstructionTraits::Current() >= DataStorage::Simd::InstructionSetSse2)
    , spectra_(new Spectra)
{
}

// Spectra is complete only in this source file, so the delete has to stand here and not in the
// header.
PatchSearch::~PatchSearch()
{
    delete spectra_;
}

// Each axis needs room for at least one whole coarse step. With three levels the step is 8: a
// texture 128 wide has one candidate for a patch of 120 and none for a patch of 121.
bool PatchSearch::hasCoarseCandidates() const
{
    const int f = 1 << levels_;
    return (width_ - pw_) / f >= 1 && (height_ - ph_) / f >= 1;
}

void PatchSearch::buildPyramid()
{
    pyramid_.build(texture_, width_, width_, height_, width_, height_, levels_);
}

// Entry (x, y) holds the sum of squares of the samples left of x and above y, as the entry above
// plus the running sum of the current row. The extra zero row and column spare squaredSum a
// special case at the edges.
void PatchSearch::buildIntegralImage()
{
    const int j = pyramid_.widths[std::size_t(levels_)];
    const int i = pyramid_.heights[std::size_t(levels_)];
    const std::size_t stride = std::size_t(j) + 1;
    for (int c = 0; c < 4; ++c) {
        std::vector<double>& sums = integral_[c];
        sums.assign(stride * (std::size_t(i) + 1), 0.0);
        for (int y = 0; y < i; ++y) {
            double row = 0;
            for (int x = 0; x < j; ++x) {
                const double v = pyramid_.at(levels_, x, y)[c];
                row += v * v;
                sums[(std::size_t(y) + 1) * stride + std::size_t(x) + 1] = sums[std::size_t(y) * stride + std::size_t(x) + 1] + row;
            }
        }
    }
}

void PatchSearch::buildSpectra()
{
    // find makes the same test before coarseSearch, so spectra left empty here are not used.
    if (!hasCoarseCandidates())
        return;
    const int j = pyramid_.widths[std::size_t(levels_)];
    const int i = pyramid_.heights[std::size_t(levels_)];
    Spectra& s = *spectra_;
    s.allocate(nextPowerOfTwo(j), nextPowerOfTwo(i));
    const double scale = double(s.k) * double(s.l);
    for (int c = 0; c < 4; ++c) {
        for (int x = 0; x < j; ++x) {
            double* row = s.textureRows[c][std::size_t(x)];
            for (int y = 0; y < i; ++y)
                row[2 * y] = pyramid_.at(levels_, x, y)[c] / scale;
        }
        cdft2d(s.k, 2 * s.l, 1, s.textureRows[c].data(), s.own.work.data(), s.own.table.data());
    }
}

// Covers x0 <= x < x1 and y0 <= y < y1 of the coarsest level, whatever the size, from four
// lookups. The block above and to the left is subtracted twice and so added back once.
double PatchSearch::squaredSum(int channel, int x0, int y0, int x1, int y1) const
{
    const std::vector<double>& sums = integral_[channel];
    const std::size_t stride = std::size_t(pyramid_.widths[std::size_t(levels_)]) + 1;
    auto at = [&](int x, int y) { return sums[std::size_t(y) * stride + std::size_t(x)]; };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
}

// The squared distance expands to texture energy - 2 * cross term + overlap energy. The last part
// is the same for each candidate and is left out, so the values compared here can be negative and
// are not distances in themselves.
Detail::PointT<int> PatchSearch::coarseSearch(const FloatPyramid& region, bool left, bool top,
                                              Workspace& workspace) const
{
    const int n = levels_;
    const int f = 1 << n;
    // Candidates run from 0 to this count less one, which also keeps the correlation from wrapping
    // round. For a texture of 256, a patch of 64 and f = 4 there are 48; the last one reads
    // columns 47 to 62, inside the 64 of the coarse texture.
    const int candidatesX = (width_ - pw_) / f;
    const int candidatesY = (height_ - ph_) / f;
    const int rw = region.widths[std::size_t(n)];
    const int rh = region.heights[std::size_t(n)];
    const int bandX = left ? std::min(ox_ / f, rw) : 0;
    const int bandY = top ? std::min(oy_ / f, rh) : 0;
    if (bandX == 0 && bandY == 0)
        return {0, 0}; // an empty band rates every candidate alike: the first one wins

    const Spectra& s = *spectra_;
    s.prepare(workspace);
    Workspace& o = workspace;
    const double scale = double(s.k) * double(s.l);
    // D(x', y') = sum over channels of [band energy of the texture at (x', y') - 2 C(x', y')]
    std::vector<double> distance(std::size_t(candidatesX) * std::size_t(candidatesY), 0.0);
    for (int c = 0; c < 4; ++c) {
        // The array still holds the previous channel's inverse transform, imaginary parts
        // included, and samples outside the bands must count as zero.
        std::fill(o.overlap.begin(), o.overlap.end(), 0.0);
        for (int v = 0; v < rh; ++v) {
            const int columns = v < bandY ? rw : bandX;
            for (int u = 0; u < columns; ++u)
                o.overlapRows[std::size_t(u)][2 * v] = region.at(n, u, v)[c] / scale;
        }
        cdft2d(s.k, 2 * s.l, 1, o.overlapRows.data(), o.work.data(), o.table.data());
        // texture spectrum times the conjugate overlap spectrum: a correlation once inverted
        const double* t = s.texture[c].data();
        double* v = o.overlap.data();
        for (std::size_t e = 0; e < o.overlap.size(); e += 2) {
            const double re = t[e] * v[e] + t[e + 1] * v[e + 1];
            const double im = t[e + 1] * v[e] - t[e] * v[e + 1];
            // Texture and overlap were each divided by k * l before their transforms. Multiplying
            // by it once leaves a single division, which cancels the gain of an unscaled forward
            // and inverse transform.
            v[e] = re * scale;
            v[e + 1] = im * scale;
        }
        cdft2d(s.k, 2 * s.l, -1, o.overlapRows.data(), o.work.data(), o.table.data());

        std::size_t d = 0;
        for (int x = 0; x < candidatesX; ++x) {
            const double* row = o.overlapRows[std::size_t(x)];
            for (int y = 0; y < candidatesY; ++y, ++d) {
                double energy = 0;
                if (bandX > 0)
                    energy += squaredSum(c, x, y, x + bandX, y + rh);
                if (bandY > 0)
                    energy += squaredSum(c, x, y, x + rw, y + bandY);
                // The corner belongs to both bands and was counted twice. For a 16 x 16 region
                // with bands 4 wide that is 64 + 64 - 16 = 112 positions, the same ones the
                // overlap image was filled with.
                if (bandX > 0 && bandY > 0)
                    energy -= squaredSum(c, x, y, x + bandX, y + bandY);
                distance[d] += energy - 2.0 * row[2 * y];
            }
        }
    }

    Detail::PointT<int> best{0, 0};
    double bestDistance = 1e100;
    // d has to advance in the same order as in the loop that filled distance, x outside and y
    // inside. Equal values keep the earliest candidate, thus the smallest x and then the smallest
    // y.
    std::size_t d = 0;
    for (int x = 0; x < candidatesX; ++x) {
        for (int y = 0; y < candidatesY; ++y, ++d) {
            if (distance[d] < bestDistance) {
                bestDistance = distance[d];
                best = {x, y};
            }
        }
    }
    return best;
}

// Every sample of level k is a multiple of 4^-k in 0 .. 255 (means of bytes, each sum of four
// exact in float up to k = 8). A difference is then exact in float, its square exact in double,
// and a sum of n squares stays exact while n 255^2 16^k fits the 53 bits of a double: the sum
// is the same whatever the order of the additions.
bool PatchSearch::sumsExactly(int level, long long terms)
{
    // At level 3 a square counts up to 65025 * 4096 units, so bands of about 33.8 million samples
    // still pass.
    return level <= 8 && double(terms) * 65025.0 * std::ldexp(1.0, 4 * level) <= std::ldexp(1.0, 53);
}

// Sums over an L-shaped area: the first bandY rows at full width, the others only bandX pixels
// wide. The roads below differ in speed but give the same total, so the choice of instruction set
// does not change which offset wins. With no band the result is 0.
double PatchSearch::bandDistance(const FloatPyramid& region, int level, int x, int y, bool left, bool top) const
{
    const int f = 1 << level;
    const int rw = region.widths[std::size_t(level)];
    const int rh = region.heights[std::size_t(level)];
    const int bandX = left ? std::min(ox_ / f, rw) : 0;
    const int bandY = top ? std::min(oy_ / f, rh) : 0;
    if (sse2_ && level == 0) {
        // The exact total of the scalar road below, from the bytes.
        std::uint64_t total = 0;
        for (int v = 0; v < rh; ++v) {
            const int count = (v < bandY ? rw : bandX) * 4;
            const unsigned char* r = region.bytes.data() + std::size_t(v) * std::size_t(rw) * 4;
            const unsigned char* t = texture_ + ((std::size_t(y) + std::size_t(v)) * std::size_t(width_) + std::size_t(x)) * 4;
            total += PatchSearchRows::squaredDifferenceBytesSse2(r, t, count);
        }
        return double(total);
    }
    // The second argument is the number of samples, four per pixel: 112 positions make 448. If the
    // test fails, the ordered loop at the end does the work, because there the order of additions
    // could show in the result.
    if (sse2_ && sumsExactly(level, (long long)(bandY * rw + (rh - bandY) * bandX) * 4)) {
        double sum = 0;
        for (int v = 0; v < rh; ++v) {
            const int count = (v < bandY ? rw : bandX) * 4;
            sum += PatchSearchRows::squaredDifferenceExactSse2(region.at(level, 0, v), pyramid_.at(level, x, y + v), count);
        }
        return sum;
    }
    // Full-resolution samples are whole numbers below 256: a square is exact in float, and
    // so is a sum of up to 256 of them (below 2^24). Eight lanes of such sums, flushed into a
    // double, give the exact total in any order, and the lanes vectorise.
    if (level == 0) {
        constexpr int kLanes = 8;
        // 256 squares of at most 65025 make 16646400 per lane, just below 2^24 = 16777216. A
        // longer chunk could round in float and lose the exact total.
        constexpr int kChunk = kLanes * 256;
        double total = 0;
        for (int v = 0; v < rh; ++v) {
            const int count = (v < bandY ? rw : bandX) * 4;
            const float* r = region.at(0, 0, v);
            const float* t = pyramid_.at(0, x, y + v);
            for (int start = 0; start < count; start += kChunk) {
                const int end = std::min(count, start + kChunk);
                float lanes[kLanes] = {};
                int e = start;
                for (; e + kLanes <= end; e += kLanes) {
                    for (int k = 0; k < kLanes; ++k) {
                        const float diff = r[e + k] - t[e + k];
                        lanes[k] += diff * diff;
                    }
                }
                // One more square at most per lane: a lane stays within 256 of them.
                for (int k = 0; e < end; ++e, ++k) {
                    const float diff = r[e] - t[e];
                    lanes[k] += diff * diff;
                }
                for (float lane : lanes)
                    total += double(lane);
            }
        }
        return total;
    }
    // Reached for reduced levels without SSE2 or with sums too large to be exact. The fixed order
    // of additions keeps the result reproducible.
    double sum = 0;
    for (int v = 0; v < rh; ++v) {
        const int columns = v < bandY ? rw : bandX;
        const float* r = region.at(level, 0, v);
        const float* t = pyramid_.at(level, x, y + v);
        for (int e = 0; e < columns * 4; ++e) {
            const double diff = double(r[e]) - double(t[e]);
            sum += diff * diff;
        }
    }
    return sum;
}

// Uses the scratch stored with the spectra, so calls of this overload must not overlap in time;
// threads need the other one with a workspace each.
Detail::PointT<int> PatchSearch::find(const FloatPyramid& region, bool left, bool top)
{
    return find(region, left, top, spectra_->own);
}

// Each level looks one step around the doubled offset. A coarse (5, 3) makes the next level try x
// from 9 to 11 and y from 5 to 7; if (11, 6) wins, the level after it tries 21 to 23 and 11 to 13.
// With zero levels the coarse search is already at full resolution and its offset is returned as
// it is.
Detail::PointT<int> PatchSearch::find(const FloatPyramid& region, bool left, bool top, Workspace& workspace) const
{
    Detail::PointT<int> best{0, 0};
    if (hasCoarseCandidates())
        best = coarseSearch(region, left, top, workspace);

    for (int level = levels_ - 1; level >= 0; --level) {
        const int f = 1 << level;
        // The bound comes from this level's own sizes, each rounded down, so the block stays
        // inside the reduced texture. A texture of 100 and a patch of 30 give 50 - 15 - 1 = 34 at
        // level 1, and the block ends at column 48 of 0 to 49.
        const int hiX = width_ / f - pw_ / f - 1;
        const int hiY = height_ / f - ph_ / f - 1;
        const Detail::PointT<int> centre{best.x * 2, best.y * 2};
        double bestDistance = 1e100;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const int x = clampOffset(centre.x + dx, hiX);
                const int y = clampOffset(centre.y + dy, hiY);
                const double distance = bandDistance(region, level, x, y, left, top);
                // Clamping at an edge can offer the same offset more than once; the strict
                // comparison keeps the first, so a repeat changes nothing. Without bands each
                // distance is 0 and the search stays at (0, 0).
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = {x, y};
                }
            }
        }
    }
    return best;
}

} // namespace Nurvo
