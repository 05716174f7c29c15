// Curves: spline tables against a natural spline solved here in double precision by the Thomas
// algorithm, every code value through Apply against the documented lookup on the tables made,
// freehand tables, outside points, the composite folding and the table cache.
#include "document/adjustments/AdjustmentReference.h"

#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/CurvesLUT.h"
#include "document/model/tBufferMgr.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

namespace Nurvo::Test {
namespace {
namespace AdjustmentCurvesTestFile {

using namespace AdjustRef;
using Buffers = Document::Scriptable::tBufferMgr<PixelPlane>;
using Document::Adjustment_Curves;
using Pt = PointT<float>;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Leaves splineMode untouched, so it relies on a default CurvesParam being in spline mode; the
// freehand builder has to clear that flag explicitly.
CurvesParam spline(std::vector<Pt> points)
{
    CurvesParam p;
    p.points = std::move(points);
    return p;
}

CurvesParam freehand(std::vector<float> samples)
{
    CurvesParam p;
    p.splineMode = false;
    p.curve = std::move(samples);
    return p;
}

// The natural cubic spline's second derivatives from the tridiagonal equations h[k-1] s[k-1] + 2
// (h[k-1] + h[k]) s[k] + h[k] s[k+1] = 6 (d[k] - d[k-1]), s at the ends 0, by the Thomas algorithm.
std::vector<double> thomas(const std::vector<Pt>& p)
{
    // Fewer than three points leave no interior unknowns, so all second derivatives stay 0 and the
    // curve is a straight line. The x values must be strictly increasing, because each slope
    // divides by h[k].
    const std::size_t n = p.size();
    std::vector<double> s(n, 0.0);
    if (n < 3)
        return s;
    std::vector<double> h(n - 1), d(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        h[k] = double(p[k + 1].x) - double(p[k].x);
        d[k] = (double(p[k + 1].y) - double(p[k].y)) / h[k];
    }
    // Row i of the system solves for s[i + 1]. For (0, 0), (0.5, 0.8), (1, 1) there is one row: h
    // is 0.5 and 0.5, the slopes are 1.6 and 0.4, so b = 2, r = 6 * (0.4 - 1.6) = -7.2 and s[1] =
    // -3.6.
    const std::size_t m = n - 2; // unknowns s[1] .. s[n-2]
    std::vector<double> a(m), b(m), c(m), r(m);
    for (std::size_t i = 0; i < m; ++i) {
        a[i] = h[i];
        b[i] = 2.0 * (h[i] + h[i + 1]);
        c[i] = h[i + 1];
        r[i] = 6.0 * (d[i + 1] - d[i]);
    }
    // Forward elimination removes each row's lower coefficient using the row above, which must
    // already be reduced; the order of i therefore matters. Afterwards row i only involves s[i +
    // 1] and s[i + 2].
    for (std::size_t i = 1; i < m; ++i) {
        const double w = a[i] / b[i - 1];
        b[i] -= w * c[i - 1];
        r[i] -= w * r[i - 1];
    }
    // The last row has no right neighbour to account for, as s[n-1] is 0, so it is solved
    // directly. Back substitution then runs from row m - 2 down to 0, and does nothing when there
    // is a single unknown.
    s[m] = r[m - 1] / b[m - 1];
    for (std::size_t i = m - 1; i-- > 0;)
        s[i + 1] = (r[i] - c[i] * s[i + 2]) / b[i];
    return s;
}

double splineAt(const std::vector<Pt>& p, const std::vector<double>& s, std::size_t k, double x)
{
    // k is the segment between points k and k + 1, and t is the position inside it. With the
    // points (0, 0), (0.5, 0.8), (1, 1) and s[1] = -3.6, x = 0.25 gives t = 0.5: the linear part
    // is 0.4 and the correction 0.25 / 6 * (-0.375 * -3.6) = 0.05625, so the value is 0.45625.
    const double x0 = p[k].x, x1 = p[k + 1].x, y0 = p[k].y, y1 = p[k + 1].y;
    const double h = x1 - x0, t = (x - x0) / h;
    // The cubic in the usual form: linear part plus the second-derivative corrections.
    return (1 - t) * y0 + t * y1
        + h * h / 6.0 * (((1 - t) * (1 - t) * (1 - t) - (1 - t)) * s[k] + (t * t * t - t) * s[k + 1]);
}

// The curve's value at every entry of a spline table of K + 1 entries, in double precision.
std::vector<double> referenceCurve(const std::vector<Pt>& p, int K)
{
    std::vector<double> y(std::size_t(K) + 1, 0.0);
    // The end points snap down to table indices by truncating a float product. For K = 255, x =
    // 0.25 gives 63.75 and so entry 63, and x = 0.75 gives 191.25 and so entry 191.
    const int k0 = int(p.front().x * float(K)), kL = int(p.back().x * float(K));
    for (int j = 0; j < k0; ++j)
        y[std::size_t(j)] = p.front().y;
    for (int j = kL; j <= K; ++j)
        y[std::size_t(j)] = p.back().y;
    // Two points make a ramp between the snapped indices, not between the exact x values, so entry
    // k0 holds the first y exactly. If both points snap to the same index the loop body never runs
    // and there is no division by zero.
    if (p.size() == 2) {
        for (int j = k0; j < kL; ++j)
            y[std::size_t(j)] = p[0].y + double(j - k0) * (double(p[1].y) - p[0].y) / double(kL - k0);
        return y;
    }
    const std::vector<double> s = thomas(p);
    // j carries on from one segment to the next, so each entry is computed once and an entry
    // exactly on a point belongs to the segment left of it. Entry k0 can lie a fraction of a step
    // before the first point, where t is slightly negative. Results are clamped to 0..1 because a
    // spline can overshoot its points.
    int j = k0;
    for (std::size_t k = 0; k + 1 < p.size(); ++k)
        for (; j <= K && float(j) / float(K) <= p[k + 1].x; ++j)
            y[std::size_t(j)] = std::min(1.0, std::max(0.0, splineAt(p, s, k, double(float(j) / float(K)))));
    return y;
}

// Strictly increasing x on a 1/128 grid (no segment narrower than that), y anywhere in 0..1.
std::vector<Pt> randomPoints(std::mt19937& rng, std::size_t n)
{
    std::vector<int> xs;
    std::uniform_int_distribution<int> grid(0, 128);
    // Duplicates are drawn again until n distinct positions exist. The grid has 129 values, so n
    // must not exceed 129 or this would never end; the random rounds ask for 16 at most.
    while (xs.size() < n) {
        const int x = grid(rng);
        if (std::find(xs.begin(), xs.end(), x) == xs.end())
            xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    // The y values are drawn independently of each other, so neighbouring points can jump up and
    // down and push the spline outside 0..1. The x values are multiples of 1/128, which a float
    // holds exactly.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Pt> p;
    for (int x : xs)
        p.emplace_back(float(x) / 128.0f, unit(rng));
    return p;
}

// The documented lookup in double precision, on the table the adjustment made.
template <class T>
double lookupOf(const std::vector<T>& table, double v, ChannelType t)
{
    const double n = double(table.size());
    // Float input may lie outside 0..1. Writing the first test as !(p > 0) sends NaN to the first
    // entry along with zero and negatives, and p >= n - 1 takes infinity to the last. What remains
    // has a valid entry i + 1.
    if (t == TypeF32) {
        const double p = v * (n - 1);
        if (!(p > 0))
            return table.front();
        if (p >= n - 1)
            return table.back();
        const std::size_t i = std::size_t(p);
        const double f = p - double(i);
        return double(float(f * table[i + 1] + (1.0 - f) * table[i]));
    }
    // An integer code is scaled so that full scale lands on the last entry. With the 8-bit table
    // 0, 255, 128 and v = 51, p = 51 * 2 / 255 = 0.4, which gives 0 + 0.4 * 255 = 102.
    const double p = v * (n - 1) / fullOf(t);
    const std::size_t i = std::size_t(std::floor(p));
    const double f = p - double(i);
    // An exact hit needs no interpolation, and the last entry has no successor to read. A table of
    // one entry also ends here, since p is 0 for any code.
    if (f == 0 || i >= table.size() - 1)
        return table[std::min(i, table.size() - 1)];
    return std::round(table[i] + f * (double(table[i + 1]) - table[i]));
}

// Fetches the tables Apply left in the manager under the name "Curves". It is only useful after an
// Apply with the same manager, as the tables are read straight from the result.
SmartPtr<Adjustment_Curves::sPrecalcParams> cacheOf(Buffers& buffers)
{
    return buffers.Get<Adjustment_Curves::sPrecalcParams>(QStringLiteral("Curves"));
}

// The cast is unchecked: T must be the sample type of the plane last applied with this cache. The
// result refers into the cached table, so it must not be used once that table is replaced or its
// manager is gone. A channel without a table makes at() throw.
template <class T>
const std::vector<T>& tableOf(const SmartPtr<Adjustment_Curves::sPrecalcParams>& cache, Channel c)
{
    return static_cast<const CurvesLUT<T>&>(*cache->tables.at(c)).table;
}

const ChannelSet kRGB = ChannelSet::standardChannels(ColorSpaceRGB, false);

// Every table entry against the double-precision spline, then every code value (and a float sweep)
// through Apply against the documented lookup on that table.
template <class T>
void checkRandomSplines(ChannelType t, int& nearSteps)
{
    // The fixed seed, different for each type, makes a failing round repeatable.
    std::mt19937 rng(83 + unsigned(t) * 7);
    const int K = t == TypeU8 ? 255 : 4095;
    const std::vector<double> in = sweepOf(t);
    const Image ramp = rampImage(ChannelSet{Gray}, t, in);
    // The sizes cycle through 2 to 16 points, four rounds each, so the two-point straight ramp is
    // covered as well as real splines.
    for (int round = 0; round < 60; ++round) {
        const std::vector<Pt> points = randomPoints(rng, 2 + std::size_t(round % 15));
        SCOPED_TRACE(std::string(OpTest::nameOf(t)) + " " + std::to_string(points.size()) + " points, round "
                     + std::to_string(round));
        Adjustment_Curves a;
        a.curves[Gray] = spline(points);
        Buffers buffers;
        const Image out = applied(a, ramp, ChannelSet{Gray}, buffers);
        // The smart pointer returned by cacheOf dies at the end of this statement; the reference
        // stays valid because buffers keeps the cache for the rest of the round.
        const std::vector<T>& table = tableOf<T>(cacheOf(buffers), Gray);
        ASSERT_EQ(table.size(), std::size_t(K) + 1);
        const std::vector<double> ref = referenceCurve(points, K);
        // One counter limits the output of both loops: the entry check stops at 5 failures, and
        // the lookup check goes on until the total reaches 10.
        int bad = 0;
        for (int j = 0; j <= K && bad < 5; ++j) {
            const double got = table[std::size_t(j)];
            bool ok;
            // 8-bit entries must match exactly, except where the scaled reference lies within
            // 0.001 of a half. There a tiny float error decides the rounding: 0.3 * 255 = 76.5
            // could become 76 or 77. Such entries are counted and skipped.
            if (t == TypeU8) {
                const double scaled = ref[std::size_t(j)] * 255.0;
                if (std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-3) {
                    ++nearSteps;
                    continue;
                }
                ok = got == std::nearbyint(scaled);
            } else if (t == TypeU16) {
                // A 16-bit step is fine enough for float rounding in the spline to move the result
                // to a neighbouring code, so a difference of one is allowed.
                ok = std::fabs(got - std::nearbyint(ref[std::size_t(j)] * 65535.0)) <= 1.0;
            } else {
                ok = std::fabs(got - ref[std::size_t(j)]) <= 1e-5;
            }
            if (!ok) {
                ++bad;
                ADD_FAILURE() << "entry " << j << ": " << got << " want " << ref[std::size_t(j)];
            }
        }
        // The expected value comes from the table actually made, not from the reference curve, so
        // an error in the table does not show up again as a lookup error.
        for (std::size_t i = 0; i < in.size() && bad < 10; ++i) {
            const double want = lookupOf(table, in[i], t);
            const double got = out.ch.at(Gray)[i];
            const double tolerance = t == TypeF32 ? 1e-6 : 0.0;
            // The negated comparison also reports a NaN result, which a plain "greater than" test
            // would let through.
            if (!(std::fabs(got - want) <= tolerance)) {
                ++bad;
                ADD_FAILURE() << "in " << in[i] << ": " << got << " want " << want;
            }
        }
    }
}

TEST(AdjustmentCurvesTest, SplineTablesMatchTheDoubleSplineAndLookups)
{
    // Collects the skipped entries so that the exemption cannot hide a broad mismatch. The window
    // is 0.002 wide and there are 60 * 256 = 15360 entries, so evenly spread values would give
    // about 31, roughly half the limit.
    int nearSteps = 0;
    checkRandomSplines<unsigned char>(TypeU8, nearSteps);
    checkRandomSplines<unsigned short>(TypeU16, nearSteps);
    checkRandomSplines<float>(TypeF32, nearSteps);
    // Only a few 8-bit entries of all those tables lie so close to a rounding step.
    EXPECT_LT(nearSteps, 60);
}

TEST(AdjustmentCurvesTest, TablesHoldTheWorkedValues)
{
    // (0.25, 0), (0.75, 1): 0 up to 62, a straight ramp over 63 .. 190, 255 from 191.
    CurvesLUT<unsigned char> ramp(spline({{0.25f, 0}, {0.75f, 1}}));
    ASSERT_EQ(ramp.table.size(), 256u);
    // The ramp spans 191 - 63 = 128 steps. Entry 127 is halfway, 127.5, and must round to 128;
    // entry 190 is 127 / 128 * 255 = 253.008 and gives 253.
    for (int j = 0; j < 256; ++j) {
        const double want = j < 63 ? 0 : j >= 191 ? 255 : std::nearbyint((j - 63) / 128.0 * 255.0);
        EXPECT_EQ(ramp.table[std::size_t(j)], want) << j;
    }

    // An overshooting spline is clamped in the table; the flat ends take the end points' values.
    const std::vector<Pt> over = {{0.2f, 0.3f}, {0.3f, 1.0f}, {0.35f, 0.0f}, {0.6f, 0.9f}};
    CurvesLUT<float> f(spline(over));
    ASSERT_EQ(f.table.size(), 4096u);
    const std::vector<double> ref = referenceCurve(over, 4095);
    const std::vector<double> s = thomas(over);
    // Tracks the extremes of the unclamped spline. The two asserts after the loop prove that it
    // leaves 0..1 on both sides; without that, the checks on the table's maximum and minimum would
    // say nothing about clamping.
    double highest = 0, lowest = 1;
    for (int j = int(0.2f * 4095); j <= int(0.6f * 4095); ++j) {
        const double x = double(float(j) / 4095.0f);
        const std::size_t k = x <= 0.3 ? 0 : x <= 0.35 ? 1 : 2;
        highest = std::max(highest, splineAt(over, s, k, x));
        lowest = std::min(lowest, splineAt(over, s, k, x));
    }
    ASSERT_GT(highest, 1.0);
    ASSERT_LT(lowest, 0.0);
    EXPECT_EQ(*std::max_element(f.table.begin(), f.table.end()), 1.0f);
    EXPECT_EQ(*std::min_element(f.table.begin(), f.table.end()), 0.0f);
    for (std::size_t j = 0; j < f.table.size(); ++j)
        ASSERT_NEAR(f.table[j], ref[j], 1e-5) << j;
    // The first point snaps to entry 819, so 818 is the last entry of the flat start. These checks
    // are exact because end values are taken over and not computed.
    EXPECT_EQ(f.table[0], 0.3f);
    EXPECT_EQ(f.table[818], 0.3f);
    EXPECT_EQ(f.table[4095], 0.9f);

    // The identity: no table.
    for (const CurvesParam& p : {spline({}), spline({{0.4f, 0.6f}}), spline({{0, 0}, {1, 1}}),
                                 spline({{1e-7f, 0}, {1, 1 - 1e-7f}}), freehand({})}) {
        // An end point that is off by 1e-7 still counts as the identity, and a single point does
        // not define a curve. An empty table is how a CurvesLUT shows that there is nothing to
        // apply.
        EXPECT_TRUE(p.isIdentity());
        EXPECT_TRUE(CurvesLUT<unsigned short>(p).table.empty());
    }
    EXPECT_FALSE(freehand({0, 1}).isIdentity()) << "a freehand diagonal is not recognised";

    // Freehand: n samples, n entries, for every type; 16-bit and float interpolate between them.
    const CurvesParam three = freehand({0.0f, 1.0f, 0.5f});
    CurvesLUT<unsigned char> h8(three);
    CurvesLUT<unsigned short> h16(three);
    CurvesLUT<float> hf(three);
    // The middle sample shows that halves round up: 0.5 * 255 = 127.5 becomes 128 and 0.5 * 65535
    // = 32767.5 becomes 32768.
    EXPECT_EQ(h8.table, (std::vector<unsigned char>{0, 255, 128}));
    EXPECT_EQ(h16.table, (std::vector<unsigned short>{0, 65535, 32768}));
    EXPECT_EQ(hf.table, (std::vector<float>{0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(h8.lookup(0), 0);
    EXPECT_EQ(h8.lookup(255), 128);
    EXPECT_EQ(h8.lookup(51),
              std::lround(51.0 * 2 / 255 * 255)); // between entries 0 and 1
    // The integer division gives code 16383, just below position 0.5 between entries 0 and 65535,
    // so the result is 2 * 16383 = 32766.
    EXPECT_EQ(h16.lookup(65535 / 4), std::lround(double(65535 / 4) * 2 / 65535 * 65535));
    EXPECT_EQ(h16.lookup(65535), 32768);
    // Position 0.75 * 2 = 1.5 lies halfway between the samples 1.0 and 0.5.
    EXPECT_FLOAT_EQ(hf.lookup(0.75f), 0.75f);
    for (float v : {1.0f, 1.5f, 1e30f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(hf.lookup(v), 0.5f) << v;
    for (float v : {-0.0f, -0.25f, -std::numeric_limits<float>::infinity(), kNaN})
        EXPECT_EQ(hf.lookup(v), 0.0f) << v;

    // One sample: every input takes it.
    CurvesLUT<unsigned short> one(freehand({0.25f}));
    // The sample is stored as 0.25 * 65535 = 16383.75, rounded to 16384. With one entry the scale
    // factor n - 1 is 0, so every code lands on index 0.
    EXPECT_EQ(one.lookup(0), 16384);
    EXPECT_EQ(one.lookup(65535), 16384);
}

// Points and samples from a file: the points are cut at the first bad one, samples outside 0..1 are
// held to the integer scale, and no table is read or written out of bounds.
TEST(AdjustmentCurvesTest, OutsideCurvesAreCutOrHeld)
{
    // Each case that keeps three points starts with exactly these, so its table can be compared
    // with the one made from them alone.
    const std::vector<Pt> good = {{0, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.4f}};
    struct Case
    {
        const char* name;
        std::vector<Pt> points;
        std::size_t kept;
    };
    const Case cases[] = {
        {"x decreasing", {{0, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.4f}, {0.5f, 0.9f}, {1, 1}}, 3},
        {"x repeated", {{0, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.4f}, {0.6f, 0.9f}, {1, 1}}, 3},
        {"x above 1", {{0, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.4f}, {1.5f, 0.9f}}, 3},
        {"y below 0", {{0, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.4f}, {0.8f, -0.1f}}, 3},
        {"NaN x", {{0, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.4f}, {kNaN, 0.5f}}, 3},
        {"NaN y", {{0, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.4f}, {0.9f, kNaN}}, 3},
        {"infinite x", {{0, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.4f}, {std::numeric_limits<float>::infinity(), 0.5f}}, 3},
        {"bad second point", {{0.5f, 0.5f}, {0.2f, 0.9f}, {1, 1}}, 1},
        {"bad first point", {{-0.1f, 0.5f}, {0.2f, 0.9f}, {1, 1}}, 0},
    };
    // The count stops at the first bad point, and valid points after it are dropped too, such as
    // the (1, 1) that ends "x decreasing". Fewer than two remaining points make no table, which
    // leaves the channel as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CurvesParam::validPointCount(c.points), c.kept);
        CurvesLUT<unsigned short> cut(spline(c.points));
        if (c.kept < 2) {
            EXPECT_TRUE(cut.table.empty());
            // Not processed: the plane stays.
            Adjustment_Curves a;
            a.curves[Gray] = spline(c.points);
            const Image ramp = rampImage(ChannelSet{Gray}, TypeU16, sweepOf(TypeU16));
            EXPECT_EQ(applied(a, ramp, ChannelSet{Gray}).ch.at(Gray), ramp.ch.at(Gray));
        } else {
            EXPECT_EQ(cut.table, CurvesLUT<unsigned short>(spline(good)).table);
        }
    }

    const CurvesParam wild = freehand({-0.5f, 2.0f, kNaN, 0.5f});
    EXPECT_EQ(CurvesLUT<unsigned char>(wild).table, (std::vector<unsigned char>{0, 255, 0, 128}));
    EXPECT_EQ(CurvesLUT<unsigned short>(wild).table, (std::vector<unsigned short>{0, 65535, 0, 32768}));
    // Float tables keep values beyond 0..1 (they may be meant); a NaN becomes 0.
    EXPECT_EQ(CurvesLUT<float>(wild).table, (std::vector<float>{-0.5f, 2.0f, 0.0f, 0.5f}));

    // A sample table of any length and a spline through tiny segments stay inside their tables.
    std::vector<float> many(5000);
    // 5000 samples are more than the 4096 entries of a 16-bit spline table, so any code that
    // assumed that size would fail here.
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = float(i % 7) / 6.0f;
    CurvesLUT<unsigned short> long16(freehand(many));
    EXPECT_EQ(long16.table.size(), 5000u);
    EXPECT_EQ(long16.lookup(65535), long16.table.back());
    // Segments of 1e-30 give slopes near 1e30 and second derivatives near 1e60, far beyond the
    // range of a float. The paired comparisons below also fail on NaN, so an overflow that reaches
    // the table is caught.
    const CurvesParam tiny = spline({{0, 0}, {1e-30f, 1}, {2e-30f, 0}, {1, 1}});
    CurvesLUT<float> tf(tiny);
    for (float e : tf.table)
        ASSERT_TRUE(e >= 0.0f && e <= 1.0f) << e;
}

// The composite on an 8-bit RGB plane against the model composed by hand.
TEST(AdjustmentCurvesTest, CompositeFoldsAfterEachChannelsOwn)
{
    const std::vector<double> in = sweepOf(TypeU8);
    const Image ramp = rampImage(kRGB, TypeU8, in);
    const CurvesParam composite = spline({{0, 0}, {0.5f, 0.8f}, {1, 1}});
    const CurvesParam red = spline({{0.2f, 0}, {1, 1}});
    // The two curves are tabled separately here, and the expected results are then composed by
    // plain indexing, independently of the folding inside Apply.
    const std::vector<unsigned char> comp = CurvesLUT<unsigned char>(composite).table;
    const std::vector<unsigned char> own = CurvesLUT<unsigned char>(red).table;

    struct Map
    {
        const char* name;
        CurvesMap curves;
        std::map<Channel, std::function<double(int)>> want;
    };
    const auto same = [](int v) { return double(v); };
    const auto viaComposite = [&](int v) { return double(comp[std::size_t(v)]); };
    const auto redThenComposite = [&](int v) { return double(comp[own[std::size_t(v)]]); };
    // The composite reaches only the channels that have an entry in the map. An identity entry is
    // enough to opt in, while a channel without one keeps its input. A channel's own curve runs
    // first and the composite is looked up with its result. A composite whose points are cut to
    // fewer than two is ignored and the own curve still applies.
    const Map maps[] = {
        {"composite alone", {{ChannelNone, composite}}, {{Red, same}, {Green, same}, {Blue, same}}},
        {"composite with identity entries",
         {{ChannelNone, composite}, {Red, CurvesParam()}, {Green, spline({{0, 0}, {1, 1}})}, {Blue, CurvesParam()}},
         {{Red, viaComposite}, {Green, viaComposite}, {Blue, viaComposite}}},
        {"Red's own curve, then the composite",
         {{ChannelNone, composite}, {Red, red}, {Green, CurvesParam()}},
         {{Red, redThenComposite}, {Green, viaComposite}, {Blue, same}}},
        {"empty", {}, {{Red, same}, {Green, same}, {Blue, same}}},
        {"identity only", {{ChannelNone, CurvesParam()}, {Red, CurvesParam()}}, {{Red, same}, {Green, same}}},
        {"unusable composite",
         {{ChannelNone, spline({{0.5f, 0}, {0.2f, 1}})}, {Red, red}, {Green, CurvesParam()}},
         {{Red, [&](int v) { return double(own[std::size_t(v)]); }}, {Green, same}, {Blue, same}}},
    };
    for (const Map& m : maps) {
        SCOPED_TRACE(m.name);
        Adjustment_Curves a;
        a.curves = m.curves;
        Buffers buffers;
        const Image out = applied(a, ramp, kRGB, buffers);
        // Only the channels listed in want are compared; "identity only" lists no Blue.
        for (const auto& [c, want] : m.want)
            for (int v = 0; v < 256; ++v)
                ASSERT_EQ(out.ch.at(c)[std::size_t(v)], want(v)) << "channel " << c << " in " << v;
    }

    // Identity entries hold the composite table object itself.
    Adjustment_Curves a;
    a.curves = {{ChannelNone, composite}, {Red, CurvesParam()}, {Green, red}, {Blue, CurvesParam()}};
    Buffers buffers;
    applied(a, ramp, kRGB, buffers);
    const auto cache = cacheOf(buffers);
    // Compares addresses, not contents: an identity entry shares the composite's table, while
    // Green, with a curve of its own, needs a separate folded one.
    EXPECT_EQ(cache->tables.at(Red).get(), cache->tables.at(ChannelNone).get());
    EXPECT_EQ(cache->tables.at(Blue).get(), cache->tables.at(ChannelNone).get());
    EXPECT_NE(cache->tables.at(Green).get(), cache->tables.at(ChannelNone).get());

    // Two planes: the channels not processed are copied over their dirty region.
    PixelPlane src = planeOf(ramp, kRGB);
    // With a separate destination, a channel without a curve cannot simply be left alone; its
    // samples have to be carried over from src. Blue checks that, and Red checks the processed
    // path.
    PixelPlane dst(kRGB, TypeU8, SizeT<int>(ramp.w, ramp.h), PixelPlane::ProfilePtr());
    Adjustment_Curves onlyRed;
    onlyRed.curves[Red] = red;
    onlyRed.Apply(src, dst, dirtyOf(kRGB, RectT<int>(0, 0, ramp.w, ramp.h)), 0, nullptr, buffers);
    const Image copied = imageOf(dst);
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(copied.ch.at(Red)[std::size_t(v)], own[std::size_t(v)]);
        ASSERT_EQ(copied.ch.at(Blue)[std::size_t(v)], v);
    }
}

// A change below the tolerance keeps the tables and the equality; one above it changes both; one
// manager serving 8-bit, 16-bit and float planes in turn gives each its own type's result.
TEST(AdjustmentCurvesTest, CacheRebuildsOnlyForARealChangeAndPerType)
{
    const Image ramp = rampImage(kRGB, TypeU8, sweepOf(TypeU8));
    // Green's table has the composite folded in, so it must be rebuilt when either its own curve
    // or the composite changes.
    for (Channel key : {ChannelNone, Green}) {
        SCOPED_TRACE("key " + std::to_string(key));
        Adjustment_Curves a;
        a.curves[ChannelNone] = spline({{0, 0.1f}, {0.4f, 0.5f}, {1, 0.9f}});
        a.curves[Green] = spline({{0.1f, 0}, {0.6f, 0.7f}, {0.9f, 1}});
        Buffers buffers;
        applied(a, ramp, kRGB, buffers);
        const auto cache = cacheOf(buffers);
        // Holding a reference keeps the old table alive. Otherwise a rebuilt table could be
        // allocated at the same address and the pointer comparison would wrongly report that
        // nothing changed.
        SmartPtr<CurvesLUT_Base> before = cache->tables.at(Green);
        // Each b starts from a, so the deltas do not add up. Even 1e-7 changes the stored float,
        // as floats are about 6e-8 apart at these y values; the tables are kept because of the
        // tolerance, not because the bits are equal.
        for (const float delta : {1e-7f, 1e-5f}) {
            Adjustment_Curves b(a);
            b.curves[key].points[1].y += delta;
            const bool big = delta > 1e-6f;
            EXPECT_EQ(a.IsEqualParameters(&b), !big);
            applied(b, ramp, kRGB, buffers);
            EXPECT_EQ(cache->tables.at(Green).get() == before.get(), !big) << "delta " << delta;
            before = cache->tables.at(Green);
        }
    }

    Adjustment_Curves a;
    a.curves[ChannelNone] = spline({{0, 0}, {0.3f, 0.6f}, {1, 1}});
    a.curves[Red] = spline({{0.2f, 0.1f}, {0.5f, 0.4f}, {0.8f, 0.95f}});
    a.curves[Blue] = CurvesParam();
    Buffers shared;
    // The order covers all six switches from one type to another. The one from 16-bit to 8-bit
    // happens only where the second round begins, so two rounds are needed.
    for (int round = 0; round < 2; ++round)
        for (ChannelType t : {TypeU8, TypeU16, TypeF32, TypeU8, TypeF32, TypeU16}) {
            SCOPED_TRACE(std::string(OpTest::nameOf(t)) + " round " + std::to_string(round));
            const Image in = rampImage(kRGB, t, sweepOf(t));
            const Image got = applied(a, in, kRGB, shared);
            // This run does not use the shared manager, so nothing left by an earlier type can
            // affect the expected result.
            const Image alone = applied(a, in, kRGB);
            EXPECT_EQ(got.ch.at(Red), alone.ch.at(Red));
            EXPECT_EQ(got.ch.at(Blue), alone.ch.at(Blue));
        }
}

TEST(AdjustmentCurvesTest, InterfaceOfTheKind)
{
    Adjustment_Curves a;
    EXPECT_EQ(a.AdjustmentType(), Document::AdjustmentCurves);
    // Without any curves, all four colour spaces are accepted; the entries added below narrow that
    // down.
    for (ColorSpace cs : {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK, ColorSpaceLab})
        EXPECT_TRUE(a.CompatibleColorSpace(cs)) << cs;
    a.curves[ChannelNone] = spline({{0, 0.2f}, {1, 1}});
    EXPECT_TRUE(a.CompatibleColorSpace(ColorSpaceRGB));
    EXPECT_TRUE(a.CompatibleColorSpace(ColorSpaceCMYK));
    EXPECT_FALSE(a.CompatibleColorSpace(ColorSpaceGray));
    EXPECT_FALSE(a.CompatibleColorSpace(ColorSpaceLab));
    // Even an identity entry counts as a key: Green is not a CMYK channel, so CMYK is now refused
    // while RGB still fits.
    a.curves[Green] = CurvesParam();
    EXPECT_TRUE(a.CompatibleColorSpace(ColorSpaceRGB));
    EXPECT_FALSE(a.CompatibleColorSpace(ColorSpaceCMYK));

    std::unique_ptr<Document::Scriptable> clone(a.Clone());
    const auto* copy = dynamic_cast<const Adjustment_Curves*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsEqualParameters(&a));
    struct Change
    {
        const char* name;
        std::function<void(CurvesMap&)> f;
    };
    // Each change makes one difference on a fresh copy, and equality compares the stored
    // parameters, not their effect. The extra point (1, 1) repeats the last x and would be cut
    // from the table, and the extra sample goes to a curve in spline mode, yet both must count.
    const Change changes[] = {
        {"an entry fewer", [](CurvesMap& m) { m.erase(Green); }},
        {"another key",
         [](CurvesMap& m) {
             // Green has to be copied before it is erased; the number of entries stays the same,
             // so only a comparison of keys can notice this change.
             m[Blue] = m[Green];
             m.erase(Green);
         }},
        {"the mode", [](CurvesMap& m) { m[ChannelNone].splineMode = false; }},
        {"a point more",
         [](CurvesMap& m) {
             m[ChannelNone].points.push_back({1, 1});
         }},
        {"a sample", [](CurvesMap& m) { m[Green].curve.push_back(0.5f); }},
    };
    for (const Change& c : changes) {
        Adjustment_Curves b(a);
        c.f(b.curves);
        EXPECT_FALSE(b.IsEqualParameters(&a)) << c.name;
    }
    a.SetDefaultParams();
    EXPECT_TRUE(a.curves.empty());
}

}  // namespace AdjustmentCurvesTestFile
} // namespace
} // namespace Nurvo::Test
