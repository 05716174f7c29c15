/*
 * Works out the rows from which bands pick up seeds lying outside them. place() gives each seed
 * and band a slice of one float buffer, traceDiagonals() fills a seed's diagonals, and sweep()
 * carries the columns between them from row to row, copying a row out where a band is entered. All
 * seeds must be traced before a sweep starts, and all strips swept both ways before load() reads a
 * slice.
 */
#include "app/engine/SeedCheckpoints_p.h"

#include "app/engine/HugePages_p.h"

#include <cassert>
#include <cstdlib>

namespace Nurvo::SeedDetail {

namespace {

// Writes pixel x of ring r from a diagonal when the row's columns c hold it.
void fromDiagonal(float* u, float* v, Columns c, int x, const std::vector<float>& values, int r)
{
    // A diagonal pixel outside the strip is left to the sweep of the strip that holds it.
    if (x < c.lo || x > c.hi)
        return;
    assert(2 * std::size_t(r) + 1 < values.size());
    u[x] = values[2 * std::size_t(r)];
    v[x] = values[2 * std::size_t(r) + 1];
}

} // namespace

void ChunkCheckpoints::place(const StretchField& f, const WeightTable& table, const Seed* seeds, int count)
{
    const Bands& bands = bands_;
    seeds_ = seeds;
    count_ = count;
    points_.assign(std::size_t(count) * std::size_t(bands.count), Checkpoint());
    reach_.assign(2 * std::size_t(count), -1);
    if (diagonals_.size() < 4 * std::size_t(count))
        diagonals_.resize(4 * std::size_t(count));
    std::size_t size = 0;
    for (int t = 0; t < count; ++t) {
        const Seed& s = seeds[t];
        for (int band = 0; band < bands.count; ++band) {
            if (band == bands.of(s.y))
                continue;
            // With 8 rows a band, a seed on row 20 enters band 0 from row 8, 12 rows away, and
            // band 4 from row 31, 11 rows away.
            const int entry = bands.entry(band, s.y);
            const Columns c = feedingColumns(s, table, std::abs(entry - s.y), f.width);
            if (c.hi < c.lo)
                continue;
            Checkpoint& p = at(t, band);
            p.offset = size;
            p.columns = c;
            size += 2 * std::size_t(c.hi - c.lo + 1);
            int& reach = reach_[2 * std::size_t(t) + (band > bands.of(s.y) ? 1 : 0)];
            reach = std::max(reach, std::abs(entry - s.y));
        }
    }
    // Growing drops the old contents, since the sweeps write the slices anew for each chunk.
    if (size > capacity_) {
        storage_.reset(new float[size]);
        EngineDetail::adviseHugePages(storage_.get(), size * sizeof(float));
        capacity_ = size;
    }
}

void ChunkCheckpoints::traceDiagonals(const StretchField& f, const WeightTable& table, int t)
{
    for (int dir = -1; dir <= 1; dir += 2)
        for (int side = -1; side <= 1; side += 2)
            traceDiagonal(f, table, seeds_[t], dir, side, diagonal(t, dir, side));
}

void ChunkCheckpoints::sweep(const StretchField& f, const WeightTable& table, int strip, int dir,
                             std::vector<float>& buffer)
{
    const Columns range{strip * kStripColumns, std::min(f.width, (strip + 1) * kStripColumns) - 1};
    const std::size_t n = std::size_t(range.hi - range.lo + 1);
    buffer.resize(2 * n * std::size_t(count_));
    // These start values describe an empty walk, so a direction in which no seed has a checkpoint
    // returns before the row loop.
    int yFirst = dir < 0 ? -1 : f.height;
    int yLast = dir < 0 ? f.height : -1;
    for (int t = 0; t < count_; ++t) {
        const int reach = reach_[2 * std::size_t(t) + (dir > 0 ? 1 : 0)];
        if (reach < 0)
            continue;
        const int y = seeds_[t].y;
        yFirst = dir < 0 ? std::max(yFirst, y) : std::min(yFirst, y);
        yLast = dir < 0 ? std::min(yLast, y - reach) : std::max(yLast, y + reach);
    }
    if (dir < 0 ? yFirst < yLast : yFirst > yLast)
        return;
    for (int y = yFirst; y != yLast + dir; y += dir) {
        const std::size_t row = std::size_t(y) * std::size_t(f.width);
        const float* B = f.b + row;
        const float* C = f.c + row;
        // The band this row is the entry of, for seeds on the far side of it.
        const int band = dir < 0 ? (y % kBandRows == 0 ? y / kBandRows - 1 : -1)
                                 : ((y + 1) % kBandRows == 0 ? (y + 1) / kBandRows : -1);
        for (int t = 0; t < count_; ++t) {
            const Seed& s = seeds_[t];
            // Negative while the sweep has not yet come to the seed's row; a reach of -1 rejects
            // every r.
            const int r = dir * (y - s.y);
            if (r < 0 || r > reach_[2 * std::size_t(t) + (dir > 0 ? 1 : 0)])
                continue;
            const Columns fed = feedingColumns(s, table, r, f.width);
            const Columns c{std::max(fed.lo, range.lo), std::min(fed.hi, range.hi)};
            if (c.hi < c.lo)
                continue;
            // Shifted back by range.lo so that u and v are indexed by box column, within the strip
            // only.
            float* __restrict u = buffer.data() + 2 * n * std::size_t(t) - range.lo;
            float* __restrict v = u + n;
            const Diagonal& left = diagonal(t, dir, -1);
            const Diagonal& right = diagonal(t, dir, 1);
            if (r == 0) {
                for (int x = c.lo; x <= c.hi; ++x) {
                    const float* p = x == s.x ? left.corner.data() : x < s.x ? left.past.data() : right.past.data();
                    u[x] = p[0];
                    v[x] = p[1];
                }
            } else {
                // The wedge |dx| < r overwrites the preceding row in place; the column it gains on
                // each side was filled from corner one row earlier. For a seed at column 514, r =
                // 3 and c = 510..511, lo is 512 and hi 511: no wedge yet, 511 comes from
                // left.corner and 510 from left.past.
                const int lo = std::max(c.lo, s.x - r + 1);
                const int hi = std::min(c.hi, s.x + r - 1);
                continueColumns(u, v, B, C, lo, hi, dir);
                fromDiagonal(u, v, c, s.x - r, left.corner, r);
                fromDiagonal(u, v, c, s.x + r, right.corner, r);
                fromDiagonal(u, v, c, s.x - r - 1, left.past, r);
                fromDiagonal(u, v, c, s.x + r + 1, right.past, r);
            }
            if (band < 0 || band >= bands_.count)
                continue;
            const Checkpoint& p = at(t, band);
            if (empty(p) || bands_.entry(band, s.y) != y)
                continue;
            // The width of the whole checkpoint, not of the strip's share. For columns 500..530 it
            // is 31: strip 0 fills u at 0..11, strip 1 at 12..30, and v lies 31 floats further on.
            const std::size_t m = std::size_t(p.columns.hi - p.columns.lo + 1);
            float* out = storage_.get() + p.offset + std::size_t(c.lo - p.columns.lo);
            std::copy(u + c.lo, u + c.hi + 1, out);
            std::copy(v + c.lo, v + c.hi + 1, out + m);
        }
    }
}

void ChunkCheckpoints::load(int t, int band, RowIntegrator& row) const
{
    // Only the checkpoint's columns are written; the rest of the row buffer keeps whatever it
    // held.
    const Checkpoint& p = at(t, band);
    const std::size_t n = std::size_t(p.columns.hi - p.columns.lo + 1);
    std::copy(storage_.get() + p.offset, storage_.get() + p.offset + n, row.u() + p.columns.lo);
    std::copy(storage_.get() + p.offset + n, storage_.get() + p.offset + 2 * n, row.v() + p.columns.lo);
}

} // namespace Nurvo::SeedDetail
