#include "app/engine/SeedIntegration.h"

#include "app/engine/EngineThreads_p.h"
#include "datastorage/pixel/ProgressData.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace Nurvo {

namespace {

constexpr int kBlockSize = 75;
// Seeds integrated between two passes over the sums: the checkpoints of this many seeds are
// held at once, and every band of the sums is read and written once per chunk.
constexpr int kChunkSeeds = 16;
// Rows of a band of the sums: the band's sums and stretch stay in a core's cache while the
// whole chunk of seeds adds to it.
constexpr int kBandRows = 8;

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
// so is their integration: coordinates only flow outward from the seed, so the disc of
// nonzero weights is integrated from itself alone.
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
    // The largest |dx| a row |dy| away from a seed reaches, -1 when it reaches nothing.
    int spanAt(int dy) const { return dy < int(span.size()) ? span[std::size_t(dy)] : -1; }
};

// Columns lo .. hi of a row, both included; empty when hi < lo.
struct Columns
{
    int lo;
    int hi;
};

// The columns of the row r rows from the seed that carry a weight, inside the box.
Columns reachedColumns(const Seed& s, const WeightTable& table, int r, int width)
{
    const int span = table.spanAt(r);
    if (span < 0)
        return {0, -1};
    return {std::max(0, s.x - span), std::min(width - 1, s.x + span)};
}

// Of those, what the next row's integration reads: the columns up to one past the row's ring
// corners (|dx| <= r + 1). Everything farther out on the row is the end of a chain along it.
Columns feedingColumns(const Seed& s, const WeightTable& table, int r, int width)
{
    const Columns c = reachedColumns(s, table, r, width);
    return {std::max(c.lo, s.x - r - 1), std::min(c.hi, s.x + r + 1)};
}

// One seed's coordinates on one row at a time, in a row buffer indexed by box column that is
// updated in place: the row r rows from the seed is worked out from the row r - 1 rows away,
// toward the seed's row. Inside the wedge |dy| > |dx| a pixel continues the pixel toward the
// seed's row, inside |dx| > |dy| the pixel toward the seed's column, and a diagonal pixel (a
// ring corner) takes the mean of both predictions. Each pixel is the same expression of the
// same neighbours as in the ring-by-ring order, so the values agree to the bit.
//
// A row reads only the previous row's columns |dx| <= r: the ring's sides toward the seed
// and the first pixel past each corner. The rest of a row is read by nothing but its own
// chains, so a row may be worked out only that far (see feedingColumns).
class RowIntegrator
{
public:
    explicit RowIntegrator(int width)
        : u_(std::size_t(width))
        , v_(std::size_t(width))
    {
    }

    float* u() { return u_.data(); }
    float* v() { return v_.data(); }
    const float* u() const { return u_.data(); }
    const float* v() const { return v_.data(); }

    // The seed's own row over columns c: the seed's position, continued both ways.
    void seedRow(const StretchField& f, const Seed& s, Columns c)
    {
        u_[std::size_t(s.x)] = float(s.x);
        v_[std::size_t(s.x)] = float(s.y);
        const std::size_t row = std::size_t(s.y) * std::size_t(f.width);
        extend(f.a + row, f.b + row, c, s.x, s.x);
    }

    // The row `r` rows from the seed in direction `dir` (-1 up, +1 down) over columns c, from
    // the buffer holding the row r - 1 rows away over at least c.lo - 1 .. c.hi + 1, |dx| <= r.
    void nextRow(const StretchField& f, const Seed& s, int r, int dir, Columns c)
    {
        const int y = s.y + dir * r;
        const std::size_t row = std::size_t(y) * std::size_t(f.width);
        const float* A = f.a + row;
        const float* B = f.b + row;
        const float* C = f.c + row;
        float* __restrict u = u_.data();
        float* __restrict v = v_.data();

        const int xl = s.x - r;
        const int xr = s.x + r;
        const int lo = std::max(c.lo, xl + 1);
        const int hi = std::min(c.hi, xr - 1);
        // Each pixel reads its own column of the previous row: in place, a column at a time.
        if (dir < 0) {
            for (int x = lo; x <= hi; ++x) {
                u[x] = u[x] - B[x];
                v[x] = v[x] - C[x];
            }
        } else {
            for (int x = lo; x <= hi; ++x) {
                u[x] = u[x] + B[x];
                v[x] = v[x] + C[x];
            }
        }
        // The corners read the previous row at their own column, which the sides above left
        // as it was.
        if (xl >= c.lo) {
            const float hu = u[xl + 1] - A[xl];
            const float hv = v[xl + 1] - B[xl];
            const float vu = dir < 0 ? u[xl] - B[xl] : u[xl] + B[xl];
            const float vv = dir < 0 ? v[xl] - C[xl] : v[xl] + C[xl];
            u[xl] = (hu + vu) * 0.5f;
            v[xl] = (hv + vv) * 0.5f;
        }
        if (xr <= c.hi) {
            const float hu = u[xr - 1] + A[xr];
            const float hv = v[xr - 1] + B[xr];
            const float vu = dir < 0 ? u[xr] - B[xr] : u[xr] + B[xr];
            const float vv = dir < 0 ? v[xr] - C[xr] : v[xr] + C[xr];
            u[xr] = (hu + vu) * 0.5f;
            v[xr] = (hv + vv) * 0.5f;
        }
        extend(A, B, c, std::max(xl, c.lo - 1), std::min(xr, c.hi + 1));
    }

private:
    // Continues the row outward from its pixels at columns xl and xr (both already set; xl may
    // be c.lo - 1 and xr may be c.hi + 1 when the row has nothing there): leftward each pixel
    // is its right neighbour minus (A, B), rightward its left neighbour plus (A, B). The two
    // chains are independent, so they run interleaved.
    void extend(const float* A, const float* B, Columns c, int xl, int xr)
    {
        float* u = u_.data();
        float* v = v_.data();
        int left = xl - 1;
        int right = xr + 1;
        // The chains' last values stay in registers: read back from memory, every step would
        // wait for its own store.
        float lu = xl >= c.lo ? u[xl] : 0.0f;
        float lv = xl >= c.lo ? v[xl] : 0.0f;
        float ru = xr <= c.hi ? u[xr] : 0.0f;
        float rv = xr <= c.hi ? v[xr] : 0.0f;
        for (int n = std::min(left - c.lo, c.hi - right) + 1; n > 0; --n, --left, ++right) {
            lu -= A[left];
            lv -= B[left];
            ru += A[right];
            rv += B[right];
            u[left] = lu;
            v[left] = lv;
            u[right] = ru;
            v[right] = rv;
        }
        for (; left >= c.lo; --left) {
            lu -= A[left];
            lv -= B[left];
            u[left] = lu;
            v[left] = lv;
        }
        for (; right <= c.hi; ++right) {
            ru += A[right];
            rv += B[right];
            u[right] = ru;
            v[right] = rv;
        }
    }

    std::vector<float> u_;
    std::vector<float> v_;
};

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

// The corners of one seed's rings along one of the four diagonals, and on each corner's row
// the pixel one further out: the only pixels outside the wedge |dx| < |dy| that the next row
// reads. They follow from each other alone, corner to corner.
struct Diagonal
{
    std::vector<float> corner; // (u, v) per ring r from 0 on
    std::vector<float> past;   // (u, v) of the pixel past corner r, per r from 0 on
};

// The diagonal of seed s going `dir` (-1 up, +1 down) and `side` (-1 left, +1 right), as far
// as the weights and the box reach. The expressions are those of RowIntegrator::nextRow and
// its chains for the same pixels.
void traceDiagonal(const StretchField& f, const WeightTable& table, const Seed& s, int dir, int side, Diagonal& d)
{
    d.corner.clear();
    d.past.clear();
    float cu = float(s.x);
    float cv = float(s.y);
    float pu = 0.0f;
    float pv = 0.0f;
    for (int r = 0;; ++r) {
        const int y = s.y + dir * r;
        const int xc = s.x + side * r;
        const int span = table.spanAt(r);
        if (y < 0 || y >= f.height || xc < 0 || xc >= f.width || r > span)
            break;
        const std::size_t row = std::size_t(y) * std::size_t(f.width);
        const float* A = f.a + row;
        const float* B = f.b + row;
        const float* C = f.c + row;
        if (r > 0) {
            // The wedge pixel beside the corner continues the previous corner down its column;
            // the corner is the mean of the prediction from it and from the pixel above.
            const int xw = xc - side;
            const float wu = dir < 0 ? cu - B[xw] : cu + B[xw];
            const float wv = dir < 0 ? cv - C[xw] : cv + C[xw];
            const float hu = side < 0 ? wu - A[xc] : wu + A[xc];
            const float hv = side < 0 ? wv - B[xc] : wv + B[xc];
            const float vu = dir < 0 ? pu - B[xc] : pu + B[xc];
            const float vv = dir < 0 ? pv - C[xc] : pv + C[xc];
            cu = (hu + vu) * 0.5f;
            cv = (hv + vv) * 0.5f;
        }
        d.corner.push_back(cu);
        d.corner.push_back(cv);
        const int xp = xc + side;
        if (xp < 0 || xp >= f.width || r + 1 > span)
            break;
        pu = side < 0 ? cu - A[xp] : cu + A[xp];
        pv = side < 0 ? cv - B[xp] : cv + B[xp];
        d.past.push_back(pu);
        d.past.push_back(pv);
    }
}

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

    void place(const StretchField& f, const WeightTable& table, const Seed* seeds, int count)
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
        if (size > capacity_) {
            storage_.reset(new float[size]);
            capacity_ = size;
        }
    }

    Checkpoint& at(int seed, int band) { return points_[std::size_t(seed) * std::size_t(bands_.count) + std::size_t(band)]; }
    const Checkpoint& at(int seed, int band) const
    {
        return points_[std::size_t(seed) * std::size_t(bands_.count) + std::size_t(band)];
    }

    // The first step for seed t; seeds keep their own diagonals, so they may run at the same time.
    void traceDiagonals(const StretchField& f, const WeightTable& table, int t)
    {
        for (int dir = -1; dir <= 1; dir += 2)
            for (int side = -1; side <= 1; side += 2)
                traceDiagonal(f, table, seeds_[t], dir, side, diagonal(t, dir, side));
    }

    // Strips of columns of the second step, each in both directions.
    static int strips(int width) { return (width + kStripColumns - 1) / kStripColumns; }

    // The second step over one strip in one direction (-1 up, +1 down): integrates the wedge
    // of every seed on the strip's columns and keeps them on the rows the bands enter from.
    // Strips and directions write disjoint storage, so they may run at the same time.
    void sweep(const StretchField& f, const WeightTable& table, int strip, int dir, std::vector<float>& buffer) const
    {
        const Columns range{strip * kStripColumns, std::min(f.width, (strip + 1) * kStripColumns) - 1};
        const std::size_t n = std::size_t(range.hi - range.lo + 1);
        buffer.resize(2 * n * std::size_t(count_));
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
                const int r = dir * (y - s.y);
                if (r < 0 || r > reach_[2 * std::size_t(t) + (dir > 0 ? 1 : 0)])
                    continue;
                const Columns fed = feedingColumns(s, table, r, f.width);
                const Columns c{std::max(fed.lo, range.lo), std::min(fed.hi, range.hi)};
                if (c.hi < c.lo)
                    continue;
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
                    const int lo = std::max(c.lo, s.x - r + 1);
                    const int hi = std::min(c.hi, s.x + r - 1);
                    if (dir < 0) {
                        for (int x = lo; x <= hi; ++x) {
                            u[x] = u[x] - B[x];
                            v[x] = v[x] - C[x];
                        }
                    } else {
                        for (int x = lo; x <= hi; ++x) {
                            u[x] = u[x] + B[x];
                            v[x] = v[x] + C[x];
                        }
                    }
                    place(u, v, c, s.x - r, left.corner, r);
                    place(u, v, c, s.x + r, right.corner, r);
                    place(u, v, c, s.x - r - 1, left.past, r);
                    place(u, v, c, s.x + r + 1, right.past, r);
                }
                if (band < 0 || band >= bands_.count)
                    continue;
                const Checkpoint& p = at(t, band);
                if (empty(p) || bands_.entry(band, s.y) != y)
                    continue;
                const std::size_t m = std::size_t(p.columns.hi - p.columns.lo + 1);
                float* out = storage_.get() + p.offset + std::size_t(c.lo - p.columns.lo);
                std::copy(u + c.lo, u + c.hi + 1, out);
                std::copy(v + c.lo, v + c.hi + 1, out + m);
            }
        }
    }

    // Loads the checkpoint of seed t for `band` into the row buffer.
    void load(int t, int band, RowIntegrator& row) const
    {
        const Checkpoint& p = at(t, band);
        const std::size_t n = std::size_t(p.columns.hi - p.columns.lo + 1);
        std::copy(storage_.get() + p.offset, storage_.get() + p.offset + n, row.u() + p.columns.lo);
        std::copy(storage_.get() + p.offset + n, storage_.get() + p.offset + 2 * n, row.v() + p.columns.lo);
    }

    static bool empty(const Checkpoint& p) { return p.columns.hi < p.columns.lo; }

private:
    // Wide enough that a strip's row of the stretch is a few cache lines, narrow enough that
    // the chunk's rows of the strip stay in the cache.
    static constexpr int kStripColumns = 512;

    Diagonal& diagonal(int t, int dir, int side) { return diagonals_[4 * std::size_t(t) + (dir > 0 ? 2 : 0) + (side > 0 ? 1 : 0)]; }
    const Diagonal& diagonal(int t, int dir, int side) const
    {
        return diagonals_[4 * std::size_t(t) + (dir > 0 ? 2 : 0) + (side > 0 ? 1 : 0)];
    }

    // Writes pixel x of ring r from a diagonal when the row's columns c hold it.
    static void place(float* u, float* v, Columns c, int x, const std::vector<float>& values, int r)
    {
        if (x < c.lo || x > c.hi)
            return;
        assert(2 * std::size_t(r) + 1 < values.size());
        u[x] = values[2 * std::size_t(r)];
        v[x] = values[2 * std::size_t(r) + 1];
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
                for (int band; tickets.take(band);)
                    for (int t = 0; t < count; ++t)
                        addSeedToBand(f, table, bands, checkpoints, chunk[t], t, band, row, sums);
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
