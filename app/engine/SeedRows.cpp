#include "app/engine/SeedRows_p.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Nurvo::SeedDetail {

namespace {

// Beyond this squared distance exp(-0.0001 d^2) is below 1e-47, under half the smallest
// single-precision denormal: every weight there is 0.
constexpr long long kWeightLimit = 1100000;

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

} // namespace

WeightTable::WeightTable(long long maxD2, int width, int height)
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

void RowIntegrator::seedRow(const StretchField& f, const Seed& s, Columns c)
{
    u_[std::size_t(s.x)] = float(s.x);
    v_[std::size_t(s.x)] = float(s.y);
    const std::size_t row = std::size_t(s.y) * std::size_t(f.width);
    extend(f.a + row, f.b + row, c, s.x, s.x);
}

RowIntegrator::Chains RowIntegrator::prepareRow(const StretchField& f, const Seed& s, int r, int dir, Columns c)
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
    // Each pixel reads its own column of the previous row.
    continueColumns(u, v, B, C, lo, hi, dir);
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
    return startChains(A, B, c, std::max(xl, c.lo - 1), std::min(xr, c.hi + 1));
}

void RowIntegrator::nextRow(const StretchField& f, const Seed& s, int r, int dir, Columns c)
{
    Chains chains = prepareRow(f, s, r, dir, c);
    runChains(chains);
}

void RowIntegrator::nextRows(RowIntegrator& a, RowIntegrator& b, const StretchField& f, const Seed& sa, int ra,
                             Columns ca, const Seed& sb, int rb, Columns cb, int dir)
{
    Chains x = a.prepareRow(f, sa, ra, dir, ca);
    Chains y = b.prepareRow(f, sb, rb, dir, cb);
    // The four chains of both rows side by side while all have pixels left, so that each add
    // waits less on the one before it; then each row's own chains finish as in extend().
    float* __restrict ua = a.u_.data();
    float* __restrict va = a.v_.data();
    float* __restrict ub = b.u_.data();
    float* __restrict vb = b.v_.data();
    const int n = std::min(std::min(x.left - x.lo, x.hi - x.right), std::min(y.left - y.lo, y.hi - y.right)) + 1;
    for (int k = 0; k < n; ++k, --x.left, ++x.right, --y.left, ++y.right) {
        x.lu -= x.A[x.left];
        x.lv -= x.B[x.left];
        x.ru += x.A[x.right];
        x.rv += x.B[x.right];
        y.lu -= y.A[y.left];
        y.lv -= y.B[y.left];
        y.ru += y.A[y.right];
        y.rv += y.B[y.right];
        ua[x.left] = x.lu;
        va[x.left] = x.lv;
        ua[x.right] = x.ru;
        va[x.right] = x.rv;
        ub[y.left] = y.lu;
        vb[y.left] = y.lv;
        ub[y.right] = y.ru;
        vb[y.right] = y.rv;
    }
    a.runChains(x);
    b.runChains(y);
}

void RowIntegrator::extend(const float* A, const float* B, Columns c, int xl, int xr)
{
    Chains chains = startChains(A, B, c, xl, xr);
    runChains(chains);
}

RowIntegrator::Chains RowIntegrator::startChains(const float* A, const float* B, Columns c, int xl, int xr) const
{
    Chains ch;
    ch.A = A;
    ch.B = B;
    ch.lo = c.lo;
    ch.hi = c.hi;
    ch.left = xl - 1;
    ch.right = xr + 1;
    // The chains' last values stay in registers: read back from memory, every step would
    // wait for its own store.
    ch.lu = xl >= c.lo ? u_[std::size_t(xl)] : 0.0f;
    ch.lv = xl >= c.lo ? v_[std::size_t(xl)] : 0.0f;
    ch.ru = xr <= c.hi ? u_[std::size_t(xr)] : 0.0f;
    ch.rv = xr <= c.hi ? v_[std::size_t(xr)] : 0.0f;
    return ch;
}

void RowIntegrator::runChains(Chains ch)
{
    float* u = u_.data();
    float* v = v_.data();
    const float* A = ch.A;
    const float* B = ch.B;
    int left = ch.left;
    int right = ch.right;
    float lu = ch.lu, lv = ch.lv, ru = ch.ru, rv = ch.rv;
    for (int n = std::min(left - ch.lo, ch.hi - right) + 1; n > 0; --n, --left, ++right) {
        lu -= A[left];
        lv -= B[left];
        ru += A[right];
        rv += B[right];
        u[left] = lu;
        v[left] = lv;
        u[right] = ru;
        v[right] = rv;
    }
    for (; left >= ch.lo; --left) {
        lu -= A[left];
        lv -= B[left];
        u[left] = lu;
        v[left] = lv;
    }
    for (; right <= ch.hi; ++right) {
        ru += A[right];
        rv += B[right];
        u[right] = ru;
        v[right] = rv;
    }
}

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


} // namespace Nurvo::SeedDetail
