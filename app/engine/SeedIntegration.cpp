#include "app/engine/SeedIntegration.h"

#include "app/engine/EngineThreads_p.h"
#include "app/engine/HugePages_p.h"
#include "app/engine/SeedCheckpoints_p.h"
#include "datastorage/pixel/ProgressData.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace Nurvo {

namespace {

using namespace SeedDetail;

constexpr int kBlockSize = 75;
// Seeds integrated between two passes over the sums: the checkpoints of this many seeds are
// held at once, and every band of the sums is read and written once per chunk.
constexpr int kChunkSeeds = 16;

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

// Adds one seed's weighted coordinates on row y, held by the integrator over columns c, to
// row y of the sums.
void accumulateRow(const StretchField& f, const Seed& s, const WeightTable& table, int y, Columns c,
                   const RowIntegrator& row, const Sums& sums)
{
    const float* w = table.row(std::abs(y - s.y));
    const std::size_t at = std::size_t(y) * std::size_t(f.width);
    float* su = sums.u + at;
    float* sv = sums.v + at;
    float* sw = sums.weight + at;
    // From the seed rightward, then left of it: |dx| walks the table row forward first, where
    // the row is streamed in, and backward over it when it is in the cache.
    const int xa = c.lo;
    const int xb = c.hi + 1;
    const int xm = std::max(xa, std::min(xb, s.x));
    if (xb > xm)
        addWeighted<1>(w + (xm - s.x), row.u() + xm, row.v() + xm, xb - xm, su + xm, sv + xm, sw + xm);
    if (xm > xa)
        addWeighted<-1>(w + (s.x - xa), row.u() + xa, row.v() + xa, xm - xa, su + xa, sv + xa, sw + xa);
}

// Two seeds' rows over the same columns in one pass over the sums: at each pixel the first
// seed adds before the second, as in two passes, so the sums are the same to the bit.
// Step -1 reads that seed's weights backward, as in addWeighted.
template <int StepA, int StepB>
void addWeightedPair(const float* __restrict wa, const float* __restrict ua, const float* __restrict va,
                     const float* __restrict wb, const float* __restrict ub, const float* __restrict vb, int n,
                     float* __restrict su, float* __restrict sv, float* __restrict sw)
{
    for (int k = 0; k < n; ++k) {
        const float a = wa[StepA * k];
        const float b = wb[StepB * k];
        float w = sw[k];
        float u = su[k];
        float v = sv[k];
        w += a;
        u += a * ua[k];
        v += a * va[k];
        w += b;
        u += b * ub[k];
        v += b * vb[k];
        sw[k] = w;
        su[k] = u;
        sv[k] = v;
    }
}

// accumulateRow() of seed a over columns ca and then of seed b over cb, on the same row y.
void accumulatePair(const StretchField& f, const Seed& a, const Seed& b, const WeightTable& table, int y, Columns ca,
                    Columns cb, const RowIntegrator& rowA, const RowIntegrator& rowB, const Sums& sums)
{
    const int lo = std::max(ca.lo, cb.lo);
    const int hi = std::min(ca.hi, cb.hi);
    if (hi < lo) {
        accumulateRow(f, a, table, y, ca, rowA, sums);
        accumulateRow(f, b, table, y, cb, rowB, sums);
        return;
    }
    // What only one of them reaches.
    if (ca.lo < lo)
        accumulateRow(f, a, table, y, {ca.lo, lo - 1}, rowA, sums);
    if (ca.hi > hi)
        accumulateRow(f, a, table, y, {hi + 1, ca.hi}, rowA, sums);
    if (cb.lo < lo)
        accumulateRow(f, b, table, y, {cb.lo, lo - 1}, rowB, sums);
    if (cb.hi > hi)
        accumulateRow(f, b, table, y, {hi + 1, cb.hi}, rowB, sums);

    // The shared columns, cut where either seed's weights turn around at its own column.
    const float* wa = table.row(std::abs(y - a.y));
    const float* wb = table.row(std::abs(y - b.y));
    const std::size_t at = std::size_t(y) * std::size_t(f.width);
    int cuts[4] = {lo, std::max(lo, std::min(hi + 1, a.x)), std::max(lo, std::min(hi + 1, b.x)), hi + 1};
    if (cuts[1] > cuts[2])
        std::swap(cuts[1], cuts[2]);
    for (int i = 0; i < 3; ++i) {
        const int p = cuts[i];
        const int n = cuts[i + 1] - p;
        if (n <= 0)
            continue;
        const bool rightOfA = p >= a.x;
        const bool rightOfB = p >= b.x;
        const float* pa = rightOfA ? wa + (p - a.x) : wa + (a.x - p);
        const float* pb = rightOfB ? wb + (p - b.x) : wb + (b.x - p);
        const float* ua = rowA.u() + p;
        const float* va = rowA.v() + p;
        const float* ub = rowB.u() + p;
        const float* vb = rowB.v() + p;
        float* su = sums.u + at + std::size_t(p);
        float* sv = sums.v + at + std::size_t(p);
        float* sw = sums.weight + at + std::size_t(p);
        if (rightOfA && rightOfB)
            addWeightedPair<1, 1>(pa, ua, va, pb, ub, vb, n, su, sv, sw);
        else if (rightOfA)
            addWeightedPair<1, -1>(pa, ua, va, pb, ub, vb, n, su, sv, sw);
        else if (rightOfB)
            addWeightedPair<-1, 1>(pa, ua, va, pb, ub, vb, n, su, sv, sw);
        else
            addWeightedPair<-1, -1>(pa, ua, va, pb, ub, vb, n, su, sv, sw);
    }
}

// Whether seeds t and t + 1 both enter `band` from the same row outside it: then they walk the
// same rows in the same order and may be added row by row together.
bool walkTogether(const Bands& bands, const ChunkCheckpoints& checkpoints, const Seed* chunk, int t, int band)
{
    const Seed& a = chunk[t];
    const Seed& b = chunk[t + 1];
    return bands.of(a.y) != band && bands.of(b.y) != band && !ChunkCheckpoints::empty(checkpoints.at(t, band)) &&
           !ChunkCheckpoints::empty(checkpoints.at(t + 1, band)) && bands.entry(band, a.y) == bands.entry(band, b.y);
}

// addSeedToBand() of seeds t and t + 1 where walkTogether() holds: each row of the two is
// integrated and added in one pass; a seed whose weights end keeps out of the rest.
void addSeedPairToBand(const StretchField& f, const WeightTable& table, const Bands& bands,
                       const ChunkCheckpoints& checkpoints, const Seed* chunk, int t, int band, RowIntegrator& rowA,
                       RowIntegrator& rowB, const Sums& sums)
{
    const Seed& a = chunk[t];
    const Seed& b = chunk[t + 1];
    checkpoints.load(t, band, rowA);
    checkpoints.load(t + 1, band, rowB);
    const int y0 = bands.first(band);
    const int y1 = bands.end(band);
    const int entry = bands.entry(band, a.y);
    const int dir = entry < y0 ? 1 : -1;
    const int yEnd = dir > 0 ? y1 : y0 - 1;
    bool liveA = true;
    bool liveB = true;
    for (int y = entry + dir; y != yEnd; y += dir) {
        const int ra = std::abs(y - a.y);
        const int rb = std::abs(y - b.y);
        const Columns ca = liveA ? reachedColumns(a, table, ra, f.width) : Columns{0, -1};
        const Columns cb = liveB ? reachedColumns(b, table, rb, f.width) : Columns{0, -1};
        liveA = ca.hi >= ca.lo;
        liveB = cb.hi >= cb.lo;
        if (liveA && liveB)
            RowIntegrator::nextRows(rowA, rowB, f, a, ra, ca, b, rb, cb, dir);
        else if (liveA)
            rowA.nextRow(f, a, ra, dir, ca);
        else if (liveB)
            rowB.nextRow(f, b, rb, dir, cb);
        if (liveA && liveB)
            accumulatePair(f, a, b, table, y, ca, cb, rowA, rowB, sums);
        else if (liveA)
            accumulateRow(f, a, table, y, ca, rowA, sums);
        else if (liveB)
            accumulateRow(f, b, table, y, cb, rowB, sums);
        else
            return;
    }
}

// Integrates seed t's rows inside `band` and adds each to the sums as soon as it is made.
void addSeedToBand(const StretchField& f, const WeightTable& table, const Bands& bands,
                   const ChunkCheckpoints& checkpoints, const Seed& s, int t, int band, RowIntegrator& row,
                   const Sums& sums)
{
    const int y0 = bands.first(band);
    const int y1 = bands.end(band);
    auto walk = [&](int from, int dir, int yEnd) {
        for (int r = std::abs(from - s.y) + 1, y = from + dir; y != yEnd; ++r, y += dir) {
            const Columns c = reachedColumns(s, table, r, f.width);
            if (c.hi < c.lo)
                return;
            row.nextRow(f, s, r, dir, c);
            accumulateRow(f, s, table, y, c, row, sums);
        }
    };
    if (band == bands.of(s.y)) {
        const Columns c = reachedColumns(s, table, 0, f.width);
        row.seedRow(f, s, c);
        accumulateRow(f, s, table, s.y, c, row, sums);
        // The rows below start again from the seed's row, of which they read |dx| <= 1.
        const Columns keep = feedingColumns(s, table, 0, f.width);
        float u[3], v[3];
        for (int x = keep.lo; x <= keep.hi; ++x) {
            u[x - keep.lo] = row.u()[x];
            v[x - keep.lo] = row.v()[x];
        }
        walk(s.y, -1, y0 - 1);
        for (int x = keep.lo; x <= keep.hi; ++x) {
            row.u()[x] = u[x - keep.lo];
            row.v()[x] = v[x - keep.lo];
        }
        walk(s.y, 1, y1);
        return;
    }
    if (ChunkCheckpoints::empty(checkpoints.at(t, band)))
        return;
    checkpoints.load(t, band, row);
    const int entry = bands.entry(band, s.y);
    if (entry < y0)
        walk(entry, 1, y1);
    else
        walk(entry, -1, y0 - 1);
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

// Hands out 0 .. count - 1 to whichever worker asks next.
class Tickets
{
public:
    explicit Tickets(int count)
        : count_(count)
    {
    }
    bool take(int& ticket)
    {
        ticket = next_.fetch_add(1, std::memory_order_relaxed);
        return ticket < count_;
    }

private:
    int count_;
    std::atomic<int> next_{0};
};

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

    const Bands bands{height, (height + kBandRows - 1) / kBandRows};
    std::unique_ptr<float[]> sumsStorage(new float[3 * pixels]);
    EngineDetail::adviseHugePages(sumsStorage.get(), 3 * pixels * sizeof(float));
    const Sums sums{sumsStorage.get(), sumsStorage.get() + pixels, sumsStorage.get() + 2 * pixels};
    EngineDetail::forRowBands(height, width, threads, [&](std::size_t begin, std::size_t end) {
        std::fill(sums.u + begin, sums.u + end, 0.0f);
        std::fill(sums.v + begin, sums.v + end, 0.0f);
        std::fill(sums.weight + begin, sums.weight + end, 0.0f);
    });

    ChunkCheckpoints checkpoints(bands);
    int nextBlock = 0;
    for (std::size_t first = 0; first < seeds.size(); first += std::size_t(kChunkSeeds)) {
        const int count = int(std::min(seeds.size() - first, std::size_t(kChunkSeeds)));
        const Seed* chunk = seeds.data() + first;
        checkpoints.place(f, table, chunk, count);
        {
            Tickets tickets(count);
            runParallel(std::min(threads, count), [&](int) {
                for (int t; tickets.take(t);)
                    checkpoints.traceDiagonals(f, table, t);
            });
        }
        {
            const int sweeps = 2 * ChunkCheckpoints::strips(width);
            Tickets tickets(sweeps);
            runParallel(std::min(threads, sweeps), [&](int) {
                std::vector<float> buffer;
                for (int i; tickets.take(i);)
                    checkpoints.sweep(f, table, i / 2, i % 2 == 0 ? -1 : 1, buffer);
            });
        }
        {
            // Each band adds the chunk's seeds in seed order, so every pixel's sums see the same
            // sequence of additions whatever the thread count.
            Tickets tickets(bands.count);
            runParallel(std::min(threads, bands.count), [&](int) {
                RowIntegrator row(width);
                RowIntegrator other(width);
                for (int band; tickets.take(band);) {
                    for (int t = 0; t < count;) {
                        if (t + 1 < count && walkTogether(bands, checkpoints, chunk, t, band)) {
                            addSeedPairToBand(f, table, bands, checkpoints, chunk, t, band, row, other, sums);
                            t += 2;
                        } else {
                            addSeedToBand(f, table, bands, checkpoints, chunk[t], t, band, row, sums);
                            ++t;
                        }
                    }
                }
            });
        }

        for (const int last = chunk[count - 1].block; nextBlock <= last; ++nextBlock) {
            if (!step(progress, 10))
                return false;
        }
    }
    for (; nextBlock < blocks; ++nextBlock) {
        if (!step(progress, 10))
            return false;
    }

    EngineDetail::forRows(height, threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
                if (sums.weight[i] != 0.0f) {
                    coordinates[2 * i] = sums.u[i] / sums.weight[i];
                    coordinates[2 * i + 1] = sums.v[i] / sums.weight[i];
                } else {
                    coordinates[2 * i] = float(x);
                    coordinates[2 * i + 1] = float(y);
                }
            }
        }
    });
    return true;
}

} // namespace Nurvo
