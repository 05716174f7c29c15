#include "app/engine/SeedIntegration.h"

#include "app/engine/EngineThreads_p.h"
#include "datastorage/pixel/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Nurvo {

namespace {

constexpr int kBlockSize = 75;
constexpr int kMaxFields = 8;
// Fewer threads still integrate this many seeds a batch, so that each pass over a row of the
// sums adds several seeds.
constexpr int kMinFields = 4;

// Beyond this squared distance exp(-0.0001 d^2) is below 1e-47, under half the smallest
// single-precision denormal: every weight there is 0.
constexpr long long kWeightLimit = 1100000;

struct Seed
{
    int x;
    int y;
    int block; // in visiting order
};

// The blend weight of a pixel at squared distance d2 from a seed: the product in single
// precision, as the blend is defined.
float seedWeight(long long d2)
{
    return std::exp(-0.0001f * float(d2));
}

long long isqrt(long long n)
{
    long long r = static_cast<long long>(std::sqrt(double(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

// The weights of every offset from a seed, as a quadrant table indexed by (|dx|, |dy|) up to
// the last squared distance whose weight is not 0. Pixels farther away add exactly nothing
// (w = 0 adds +0 to the weight and +-0 to sums that are never -0), so they are skipped, and
// so is their integration: coordinates only flow outward from the seed.
struct WeightTable
{
    long long last = 0;  // largest squared distance with a weight above 0
    int reach = 0;       // rings beyond it hold only zero weights
    int columns = 0;     // |dx| = 0 .. columns - 1
    std::vector<float> quadrant;
    std::vector<int> span; // per |dy|: the largest |dx| within `last`, -1 for none

    WeightTable(long long maxD2, int width, int height)
    {
        const long long limit = std::min(maxD2, kWeightLimit);
        std::vector<float> byDistance(std::size_t(limit) + 1);
        for (long long d2 = 0; d2 <= limit; ++d2)
            byDistance[std::size_t(d2)] = seedWeight(d2);
        last = limit;
        while (last > 0 && byDistance[std::size_t(last)] == 0.0f)
            --last;
        reach = int(isqrt(last));

        columns = std::min(width, reach + 1);
        const int rows = std::min(height, reach + 1);
        quadrant.assign(std::size_t(columns) * std::size_t(rows), 0.0f);
        span.assign(std::size_t(rows), -1);
        for (int dy = 0; dy < rows; ++dy) {
            const long long rest = last - (long long)dy * dy;
            if (rest < 0)
                continue;
            span[std::size_t(dy)] = int(std::min<long long>(isqrt(rest), columns - 1));
            for (int dx = 0; dx <= span[std::size_t(dy)]; ++dx)
                quadrant[std::size_t(dy) * std::size_t(columns) + std::size_t(dx)] =
                    byDistance[std::size_t((long long)dx * dx + (long long)dy * dy)];
        }
    }
    const float* row(int dy) const { return quadrant.data() + std::size_t(dy) * std::size_t(columns); }
};

struct Window
{
    int x0, y0, x1, y1;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

Window windowOf(const Seed& s, int reach, int width, int height)
{
    return {std::max(0, s.x - reach), std::max(0, s.y - reach), std::min(width, s.x + reach + 1),
            std::min(height, s.y + reach + 1)};
}

// Continues a row outward from its pixels at columns xl and xr (both already set; xl may be
// x0 - 1 and xr may be x1 when the row has nothing there): leftward each pixel is its right
// neighbour minus (A, B), rightward its left neighbour plus (A, B). The two chains are
// independent, so they run interleaved. u and v are indexed from the window's first column.
void extendRow(float* u, float* v, const float* A, const float* B, const Window& win, int xl, int xr)
{
    const int x0 = win.x0;
    int left = xl - 1;
    int right = xr + 1;
    // The chains' last values stay in registers: read back from memory, every step would wait
    // for its own store.
    float lu = xl >= x0 ? u[xl - x0] : 0.0f;
    float lv = xl >= x0 ? v[xl - x0] : 0.0f;
    float ru = xr < win.x1 ? u[xr - x0] : 0.0f;
    float rv = xr < win.x1 ? v[xr - x0] : 0.0f;
    for (; left >= x0 && right < win.x1; --left, ++right) {
        lu -= A[left];
        lv -= B[left];
        ru += A[right];
        rv += B[right];
        u[left - x0] = lu;
        v[left - x0] = lv;
        u[right - x0] = ru;
        v[right - x0] = rv;
    }
    for (; left >= x0; --left) {
        lu -= A[left];
        lv -= B[left];
        u[left - x0] = lu;
        v[left - x0] = lv;
    }
    for (; right < win.x1; ++right) {
        ru += A[right];
        rv += B[right];
        u[right - x0] = ru;
        v[right - x0] = rv;
    }
}

// Coordinates integrated from one seed over its window. Row by row outward from the seed's
// row: inside the wedge |dy| > |dx| a pixel continues the pixel toward the seed's row, inside
// |dx| > |dy| the pixel toward the seed's column, and a diagonal pixel (a ring corner) takes
// the mean of both predictions. Each pixel is the same expression of the same neighbours as
// in the ring-by-ring order, so the values agree to the bit.
void integrateSeed(const StretchField& f, const Seed& s, const Window& win, float* U, float* V)
{
    const std::size_t stride = std::size_t(win.width());
    const std::size_t boxWidth = std::size_t(f.width);
    const int x0 = win.x0;

    // Seed row: the right and left sides of every ring.
    {
        float* u = U + std::size_t(s.y - win.y0) * stride;
        float* v = V + std::size_t(s.y - win.y0) * stride;
        const float* A = f.a + std::size_t(s.y) * boxWidth;
        const float* B = f.b + std::size_t(s.y) * boxWidth;
        u[s.x - x0] = float(s.x);
        v[s.x - x0] = float(s.y);
        extendRow(u, v, A, B, win, s.x, s.x);
    }

    // dir -1: rows above (top sides, from the row below); +1: rows below (bottom sides).
    for (int dir = -1; dir <= 1; dir += 2) {
        const int yEnd = dir < 0 ? win.y0 - 1 : win.y1;
        for (int y = s.y + dir; y != yEnd; y += dir) {
            const int r = dir < 0 ? s.y - y : y - s.y;
            float* u = U + std::size_t(y - win.y0) * stride;
            float* v = V + std::size_t(y - win.y0) * stride;
            const float* pu = U + std::size_t(y - dir - win.y0) * stride;
            const float* pv = V + std::size_t(y - dir - win.y0) * stride;
            const float* A = f.a + std::size_t(y) * boxWidth;
            const float* B = f.b + std::size_t(y) * boxWidth;
            const float* C = f.c + std::size_t(y) * boxWidth;

            const int lo = std::max(s.x - r + 1, x0);
            const int hi = std::min(s.x + r - 1, win.x1 - 1);
            if (dir < 0) {
                for (int x = lo; x <= hi; ++x) {
                    u[x - x0] = pu[x - x0] - B[x];
                    v[x - x0] = pv[x - x0] - C[x];
                }
            } else {
                for (int x = lo; x <= hi; ++x) {
                    u[x - x0] = pu[x - x0] + B[x];
                    v[x - x0] = pv[x - x0] + C[x];
                }
            }

            const int xl = s.x - r;
            if (xl >= x0) {
                const int i = xl - x0;
                const float hu = u[i + 1] - A[xl];
                const float hv = v[i + 1] - B[xl];
                const float vu = dir < 0 ? pu[i] - B[xl] : pu[i] + B[xl];
                const float vv = dir < 0 ? pv[i] - C[xl] : pv[i] + C[xl];
                u[i] = (hu + vu) * 0.5f;
                v[i] = (hv + vv) * 0.5f;
            }
            const int xr = s.x + r;
            if (xr < win.x1) {
                const int i = xr - x0;
                const float hu = u[i - 1] + A[xr];
                const float hv = v[i - 1] + B[xr];
                const float vu = dir < 0 ? pu[i] - B[xr] : pu[i] + B[xr];
                const float vv = dir < 0 ? pv[i] - C[xr] : pv[i] + C[xr];
                u[i] = (hu + vu) * 0.5f;
                v[i] = (hv + vv) * 0.5f;
            }
            extendRow(u, v, A, B, win, std::max(xl, x0 - 1), std::min(xr, win.x1));
        }
    }
}

// The blend's running sums, one plane each, so that a row's additions run along memory.
struct Sums
{
    float* u;
    float* v;
    float* weight;
};

// Adds n pixels of one seed's row to the sums: pixel k has the coordinates u[k], v[k] and the
// weight w[k] (Step 1) or, left of the seed where the weights run backwards, w[-k] (Step -1).
template <int Step>
void addWeighted(const float* __restrict w, const float* __restrict u, const float* __restrict v, int n,
                 float* __restrict su, float* __restrict sv, float* __restrict sw)
{
    for (int k = 0; k < n; ++k) {
        const float wk = w[Step * k];
        sw[k] += wk;
        su[k] += wk * u[k];
        sv[k] += wk * v[k];
    }
}

// Adds one seed's weighted coordinates to row y of the sums.
void accumulateRow(const StretchField& f, const Seed& s, const Window& win, const float* U, const float* V,
                   const WeightTable& table, int y, const Sums& sums)
{
    if (y < win.y0 || y >= win.y1)
        return;
    const int dy = std::abs(y - s.y);
    const int span = table.span[std::size_t(dy)];
    if (span < 0)
        return;
    const std::size_t stride = std::size_t(win.width());
    const float* w = table.row(dy);
    const float* u = U + std::size_t(y - win.y0) * stride;
    const float* v = V + std::size_t(y - win.y0) * stride;
    const std::size_t row = std::size_t(y) * std::size_t(f.width);
    float* su = sums.u + row;
    float* sv = sums.v + row;
    float* sw = sums.weight + row;
    // left of the seed, then from the seed rightward: |dx| walks the table row
    const int xa = std::max(win.x0, s.x - span);
    const int xb = std::min(win.x1, s.x + span + 1);
    const int xm = std::max(xa, std::min(xb, s.x));
    if (xm > xa)
        addWeighted<-1>(w + (s.x - xa), u + (xa - win.x0), v + (xa - win.x0), xm - xa, su + xa, sv + xa, sw + xa);
    if (xb > xm)
        addWeighted<1>(w + (xm - s.x), u + (xm - win.x0), v + (xm - win.x0), xb - xm, su + xm, sv + xm, sw + xm);
}

using EngineDetail::runParallel;

bool step(DataStorage::ProgressData* progress, int steps)
{
    if (progress == nullptr)
        return true;
    if (progress->isCanceled())
        return false;
    progress->addDone(steps);
    return true;
}

// One seed per block column by column, the first masked pixel of greatest nz (x outer, y
// inner), when it reaches the threshold. Also counts the blocks.
std::vector<Seed> findSeeds(const StretchField& f, int& blocks)
{
    const float threshold = 0.6f * f.largestNz - 0.001f;
    std::vector<Seed> seeds;
    blocks = 0;
    for (int bx = 0; bx <= f.width / kBlockSize; ++bx) {
        for (int by = 0; by <= f.height / kBlockSize; ++by, ++blocks) {
            float best = -1.0f;
            int sx = -1;
            int sy = -1;
            const int xEnd = std::min(f.width, (bx + 1) * kBlockSize);
            const int yEnd = std::min(f.height, (by + 1) * kBlockSize);
            for (int x = bx * kBlockSize; x < xEnd; ++x) {
                for (int y = by * kBlockSize; y < yEnd; ++y) {
                    const std::size_t i = std::size_t(y) * std::size_t(f.width) + std::size_t(x);
                    if (f.mask[i] != 0 && f.normals[3 * i + 2] > best) {
                        best = f.normals[3 * i + 2];
                        sx = x;
                        sy = y;
                    }
                }
            }
            if (sx >= 0 && best >= threshold)
                seeds.push_back({sx, sy, blocks});
        }
    }
    return seeds;
}

} // namespace

bool integrateSeeds(const StretchField& f, int threads, float* coordinates, DataStorage::ProgressData* progress)
{
    const int width = f.width;
    const int height = f.height;
    if (width <= 0 || height <= 0)
        return true;
    threads = std::max(1, threads);
    const std::size_t pixels = std::size_t(width) * std::size_t(height);

    int blocks = 0;
    const std::vector<Seed> seeds = findSeeds(f, blocks);
    const long long maxD2 = (long long)(width - 1) * (width - 1) + (long long)(height - 1) * (height - 1);
    const WeightTable table(maxD2, width, height);

    std::vector<float> sumU(pixels, 0.0f), sumV(pixels, 0.0f), weights(pixels, 0.0f);
    const Sums sums{sumU.data(), sumV.data(), weights.data()};

    // One field per thread (at least kMinFields), as large as a window can be (up to 2041 x 2041
    // pixels, 33 MB); at most kMaxFields of them, so that a machine of many cores does not take
    // a field for each.
    const std::size_t fieldSize = std::size_t(std::min(width, 2 * table.reach + 1)) *
                                  std::size_t(std::min(height, 2 * table.reach + 1));
    const int fieldCount = int(std::min<std::size_t>(std::size_t(std::min(std::max(threads, kMinFields), kMaxFields)),
                                                     std::max<std::size_t>(seeds.size(), 1)));
    std::vector<std::vector<float>> fieldU(std::size_t(fieldCount), std::vector<float>(fieldSize, 0.0f));
    std::vector<std::vector<float>> fieldV(std::size_t(fieldCount), std::vector<float>(fieldSize, 0.0f));
    const int bands = std::min(threads, height);

    int nextBlock = 0;
    for (std::size_t first = 0; first < seeds.size(); first += std::size_t(fieldCount)) {
        const int batch = int(std::min(seeds.size() - first, std::size_t(fieldCount)));
        std::vector<Window> windows(static_cast<std::size_t>(batch));
        for (int t = 0; t < batch; ++t)
            windows[std::size_t(t)] = windowOf(seeds[first + std::size_t(t)], table.reach, width, height);

        const int integrators = std::min(threads, batch);
        runParallel(integrators, [&](int id) {
            for (int t = id; t < batch; t += integrators)
                integrateSeed(f, seeds[first + std::size_t(t)], windows[std::size_t(t)], fieldU[std::size_t(t)].data(),
                              fieldV[std::size_t(t)].data());
        });
        // Each band adds the batch's seeds in seed order, so every pixel's sums see the same
        // sequence of additions whatever the thread count; row by row, so that a row of the
        // sums stays in the cache while the whole batch adds to it.
        runParallel(bands, [&](int band) {
            const int rowBegin = int((long long)height * band / bands);
            const int rowEnd = int((long long)height * (band + 1) / bands);
            for (int y = rowBegin; y < rowEnd; ++y)
                for (int t = 0; t < batch; ++t)
                    accumulateRow(f, seeds[first + std::size_t(t)], windows[std::size_t(t)],
                                  fieldU[std::size_t(t)].data(), fieldV[std::size_t(t)].data(), table, y, sums);
        });

        for (const int last = seeds[first + std::size_t(batch) - 1].block; nextBlock <= last; ++nextBlock) {
            if (!step(progress, 10))
                return false;
        }
    }
    for (; nextBlock < blocks; ++nextBlock) {
        if (!step(progress, 10))
            return false;
    }

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (weights[i] != 0.0f) {
                coordinates[2 * i] = sumU[i] / weights[i];
                coordinates[2 * i + 1] = sumV[i] / weights[i];
            } else {
                coordinates[2 * i] = float(x);
                coordinates[2 * i + 1] = float(y);
            }
        }
    }
    return true;
}

} // namespace Nurvo
