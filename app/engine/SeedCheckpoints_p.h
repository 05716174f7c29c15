#pragma once

// Where the seeds of a chunk enter each band of rows of the box: the seed integration
// (SeedIntegration.cpp) adds the sums band by band, and a band takes each seed's rows from
// the seed's row just outside it.

#include "app/engine/SeedRows_p.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Nurvo::SeedDetail {

// Rows of a band of the sums: the band's sums and stretch stay in a core's cache while the
// whole chunk of seeds adds to it.
constexpr int kBandRows = 8;

// The sums are added band by band of kBandRows rows. A band takes each seed's rows from a
// checkpoint: the seed's row just outside the band on the seed's side, over its feeding
// columns. The checkpoints of a chunk of seeds are worked out first; then every band
// integrates its own rows of each seed from there and adds them in seed order, so a seed's
// coordinates never go to memory whole and the bands are independent of each other.
struct Checkpoint
{
    std::size_t offset = 0; // into the chunk's storage, u then v
    Columns columns{0, -1}; // empty: the seed adds nothing to the band
};

struct Bands
{
    int rows = 0;  // the box's height
    int count = 0; // bands of kBandRows rows, the last one shorter
    int first(int band) const { return band * kBandRows; }
    int end(int band) const { return std::min(rows, (band + 1) * kBandRows); }
    int of(int y) const { return y / kBandRows; }
    // The row a band takes a seed's rows from, when the seed lies outside it.
    int entry(int band, int seedRow) const { return seedRow < first(band) ? first(band) - 1 : end(band); }
};

// Where a chunk's seeds enter every band: the checkpoints' places and their storage, kept from
// chunk to chunk. They are made in two steps: the four diagonals of every seed, then the
// wedges |dx| < |dy| of all the chunk's seeds together, strip of columns by strip, row by row,
// so that the seeds share each row of the stretch while it is in the cache.
class ChunkCheckpoints
{
public:
    explicit ChunkCheckpoints(const Bands& bands)
        : bands_(bands)
    {
    }

    // Lays out the checkpoints of seeds[0 .. count - 1], a chunk in seed order; the seeds must
    // stay in place until the chunk is added.
    void place(const StretchField& f, const WeightTable& table, const Seed* seeds, int count);

    Checkpoint& at(int seed, int band)
    {
        return points_[std::size_t(seed) * std::size_t(bands_.count) + std::size_t(band)];
    }
    const Checkpoint& at(int seed, int band) const
    {
        return points_[std::size_t(seed) * std::size_t(bands_.count) + std::size_t(band)];
    }

    // The first step for seed t; seeds keep their own diagonals, so they may run at the same time.
    void traceDiagonals(const StretchField& f, const WeightTable& table, int t);

    // Strips of columns of the second step, each in both directions.
    static int strips(int width) { return (width + kStripColumns - 1) / kStripColumns; }

    // The second step over one strip in one direction (-1 up, +1 down): integrates the wedge
    // of every seed on the strip's columns and keeps them on the rows the bands enter from.
    // Strips and directions write disjoint storage, so they may run at the same time.
    void sweep(const StretchField& f, const WeightTable& table, int strip, int dir, std::vector<float>& buffer);

    // Loads the checkpoint of seed t for `band` into the row buffer.
    void load(int t, int band, RowIntegrator& row) const;

    static bool empty(const Checkpoint& p) { return p.columns.hi < p.columns.lo; }

private:
    // Wide enough that a strip's row of the stretch is a few cache lines, narrow enough that
    // the chunk's rows of the strip stay in the cache.
    static constexpr int kStripColumns = 512;

    Diagonal& diagonal(int t, int dir, int side)
    {
        return diagonals_[4 * std::size_t(t) + (dir > 0 ? 2 : 0) + (side > 0 ? 1 : 0)];
    }
    const Diagonal& diagonal(int t, int dir, int side) const
    {
        return diagonals_[4 * std::size_t(t) + (dir > 0 ? 2 : 0) + (side > 0 ? 1 : 0)];
    }

    Bands bands_;
    const Seed* seeds_ = nullptr;
    int count_ = 0;
    std::vector<Checkpoint> points_;
    std::vector<int> reach_; // per seed and direction (up, down): the farthest entry row's distance, -1 for none
    std::vector<Diagonal> diagonals_; // per seed: up-left, up-right, down-left, down-right
    std::unique_ptr<float[]> storage_;
    std::size_t capacity_ = 0;
};

} // namespace Nurvo::SeedDetail
