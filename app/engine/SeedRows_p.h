#pragma once

// The pieces of the seed integration (SeedIntegration.h) that work on one seed: the weights by
// distance, the columns a row of a seed reaches, the row-by-row integration and the chains
// along the diagonals.

#include "app/engine/SeedIntegration.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Nurvo::SeedDetail {

struct Seed
{
    int x;
    int y;
    int block; // in visiting order
};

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

    WeightTable(long long maxD2, int width, int height);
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
inline Columns reachedColumns(const Seed& s, const WeightTable& table, int r, int width)
{
    const int span = table.spanAt(r);
    if (span < 0)
        return {0, -1};
    return {std::max(0, s.x - span), std::min(width - 1, s.x + span)};
}

// Of those, what the next row's integration reads: the columns up to one past the row's ring
// corners (|dx| <= r + 1). Everything farther out on the row is the end of a chain along it.
inline Columns feedingColumns(const Seed& s, const WeightTable& table, int r, int width)
{
    const Columns c = reachedColumns(s, table, r, width);
    return {std::max(c.lo, s.x - r - 1), std::min(c.hi, s.x + r + 1)};
}

// Inside the wedge |dy| > |dx|, columns lo .. hi of the next row away from the seed (`dir` -1
// up, +1 down) continue the buffer's row down their own column: in place, a column at a time.
inline void continueColumns(float* __restrict u, float* __restrict v, const float* B, const float* C, int lo,
                            int hi, int dir)
{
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
    void seedRow(const StretchField& f, const Seed& s, Columns c);

    // The row `r` rows from the seed in direction `dir` (-1 up, +1 down) over columns c, from
    // the buffer holding the row r - 1 rows away over at least c.lo - 1 .. c.hi + 1, |dx| <= r.
    void nextRow(const StretchField& f, const Seed& s, int r, int dir, Columns c);

    // a.nextRow(f, sa, ra, dir, ca) and b.nextRow(f, sb, rb, dir, cb) with their chains run
    // side by side; the same values.
    static void nextRows(RowIntegrator& a, RowIntegrator& b, const StretchField& f, const Seed& sa, int ra,
                         Columns ca, const Seed& sb, int rb, Columns cb, int dir);

private:
    // The two chains of extend() as they stand: the next pixel of each, their last values
    // and the row's stretch and columns.
    struct Chains
    {
        const float* A;
        const float* B;
        int lo, hi;
        int left, right;
        float lu, lv, ru, rv;
    };

    // nextRow() up to its chains, which it returns unstarted.
    Chains prepareRow(const StretchField& f, const Seed& s, int r, int dir, Columns c);
    Chains startChains(const float* A, const float* B, Columns c, int xl, int xr) const;
    // Runs both chains to the ends of their columns.
    void runChains(Chains chains);

    // Continues the row outward from its pixels at columns xl and xr (both already set; xl may
    // be c.lo - 1 and xr may be c.hi + 1 when the row has nothing there): leftward each pixel
    // is its right neighbour minus (A, B), rightward its left neighbour plus (A, B). The two
    // chains are independent, so they run interleaved.
    void extend(const float* A, const float* B, Columns c, int xl, int xr);

    std::vector<float> u_;
    std::vector<float> v_;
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
void traceDiagonal(const StretchField& f, const WeightTable& table, const Seed& s, int dir, int side, Diagonal& d);

} // namespace Nurvo::SeedDetail
