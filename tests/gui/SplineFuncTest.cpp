#include "gui/SplineFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Nurvo::GUI::SplineFunc;
using Point = Nurvo::Detail::PointT<float>;

namespace {

// The natural cubic spline through the points, solved in double precision with a plain
// Thomas algorithm, sampled where the table samples it (position l / n) and scaled by g.
double referenceSpline(const std::vector<Point>& p, double t, int g)
{
    const size_t count = p.size();
    std::vector<double> m(count, 0.0);
    if (count > 2) {
        const size_t inner = count - 2;
        std::vector<double> a(inner), b(inner), c(inner), d(inner);
        for (size_t i = 0; i < inner; ++i) {
            const size_t j = i + 1;
            a[i] = (double(p[j].x) - p[j - 1].x) / 6;
            b[i] = (double(p[j + 1].x) - p[j - 1].x) / 3;
            c[i] = (double(p[j + 1].x) - p[j].x) / 6;
            d[i] = (double(p[j + 1].y) - p[j].y) / (double(p[j + 1].x) - p[j].x)
                - (double(p[j].y) - p[j - 1].y) / (double(p[j].x) - p[j - 1].x);
        }
        for (size_t i = 1; i < inner; ++i) {
            const double w = a[i] / b[i - 1];
            b[i] -= w * c[i - 1];
            d[i] -= w * d[i - 1];
        }
        m[inner] = d[inner - 1] / b[inner - 1];
        for (size_t i = inner - 1; i-- > 0;)
            m[i + 1] = (d[i] - c[i] * m[i + 2]) / b[i];
    }
    size_t j = 0;
    while (j + 2 < count && t >= p[j + 1].x)
        ++j;
    const double h = double(p[j + 1].x) - p[j].x;
    const double a = p[j + 1].x - t, b = t - p[j].x;
    const double v = (m[j] * a * a * a + m[j + 1] * b * b * b + a * (6 * double(p[j].y) - h * h * m[j])
                         + b * (6 * double(p[j + 1].y) - h * h * m[j + 1]))
        / (6 * h);
    return v * g;
}

int rnd(double v)
{
    return v >= 0 ? int(v + 0.5) : int(v - 0.5);
}

} // namespace

TEST(SplineFuncTest, StraightLinesGiveTheIdentity)
{
    const std::vector<std::vector<Point>> cases = {
        {{0, 0}, {1, 1}},
        {{0, 0}, {0.5f, 0.5f}, {1, 1}},
        {{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}},
    };
    for (const auto& points : cases) {
        std::vector<unsigned short> table(256, 999);
        ASSERT_TRUE(SplineFunc(points, table, 256, 256));
        for (int l = 0; l < 256; ++l)
            ASSERT_EQ(table[size_t(l)], l) << "points " << points.size() << " index " << l;
    }
}

TEST(SplineFuncTest, EndsAreFilledWithTheEndPointValues)
{
    struct Case
    {
        std::vector<Point> points;
        int headEnd;      // last index that keeps the head fill
        int head;         // its value
        int tailStart;    // first index of the tail fill
        int tail;         // its value
    };
    const int n = 101, g = 1001;
    const std::vector<Case> cases = {
        {{{0.25f, 0.4f}, {0.75f, 0.6f}}, 25, 400, 75, 600},
        // The first segment starts at the head's last index and samples it at 25 / n, just
        // before the first point: only the indices below keep the fill.
        {{{0.25f, 0.4f}, {0.5f, 0.9f}, {0.75f, 0.6f}}, 24, 400, 75, 600},
        {{{0.5f, 0.3f}}, 100, 300, 50, 300},
    };
    for (const Case& c : cases) {
        std::vector<unsigned short> table(n, 7);
        ASSERT_TRUE(SplineFunc(c.points, table, n, g));
        for (int l = 0; l <= c.headEnd && l < c.tailStart; ++l)
            EXPECT_EQ(table[size_t(l)], c.head) << l;
        for (int l = c.tailStart; l < n; ++l)
            EXPECT_EQ(table[size_t(l)], c.tail) << l;
    }
}

TEST(SplineFuncTest, InnerValuesFollowTheNaturalSplineAndOvershootIsClamped)
{
    const std::vector<std::vector<Point>> cases = {
        {{0, 0}, {0.2f, 0.5f}, {0.45f, 0.3f}, {0.7f, 0.8f}, {1, 0.9f}},
        {{0, 0.1f}, {0.3f, 0.2f}, {0.6f, 0.7f}, {1, 1}},
        // Steep steps overshoot below 0 and above the range.
        {{0, 0}, {0.4f, 0}, {0.5f, 1}, {0.6f, 0}, {0.65f, 1}, {1, 1}},
    };
    const int n = 512, g = 4096;
    for (const auto& points : cases) {
        std::vector<unsigned short> table(n, 0);
        ASSERT_TRUE(SplineFunc(points, table, n, g));
        bool clampedLow = false, clampedHigh = false;
        const int start = rnd(points.front().x * (n - 1));
        const int end = rnd(points.back().x * (n - 1));
        for (int l = start; l < end; ++l) {
            const int expected = rnd(referenceSpline(points, double(l) / n, g));
            const int clamped = std::min(std::max(expected, 0), g - 1);
            clampedLow |= expected < 0;
            clampedHigh |= expected > g - 1;
            ASSERT_NEAR(table[size_t(l)], clamped, 1) << "index " << l;
        }
        if (points.size() == 6) {
            EXPECT_TRUE(clampedLow && clampedHigh) << "the steep case must overshoot both ways";
        }
    }
}

TEST(SplineFuncTest, BadInputIsRefusedAndLeavesTheTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::vector<Point> points;
        int n, g;
        size_t tableSize;
    };
    const std::vector<Case> cases = {
        {"no points", {}, 16, 16, 16},
        {"equal x", {{0, 0}, {0.5f, 0.2f}, {0.5f, 0.8f}, {1, 1}}, 16, 16, 16},
        {"decreasing x", {{0.6f, 0}, {0.2f, 1}}, 16, 16, 16},
        {"x above 1", {{0, 0}, {1.5f, 1}}, 16, 16, 16},
        {"negative y", {{0, -0.1f}, {1, 1}}, 16, 16, 16},
        {"NaN x", {{nan, 0}, {1, 1}}, 16, 16, 16},
        {"NaN y", {{0, 0}, {1, nan}}, 16, 16, 16},
        {"n zero", {{0, 0}, {1, 1}}, 0, 16, 16},
        {"g zero", {{0, 0}, {1, 1}}, 16, 0, 16},
        {"g beyond 16 bits", {{0, 0}, {1, 1}}, 16, 70000, 16},
        {"short table", {{0, 0}, {1, 1}}, 16, 16, 15},
    };
    for (const Case& c : cases) {
        std::vector<unsigned short> table(c.tableSize, 4321);
        EXPECT_FALSE(SplineFunc(c.points, table, c.n, c.g)) << c.what;
        EXPECT_EQ(table, std::vector<unsigned short>(c.tableSize, 4321)) << c.what;
    }
}

// Points almost on top of each other (a fuzzed camera curve) give second derivatives of some
// 1e20, and the curve between later points values far beyond an int: they are bounded to the
// range, not converted out of it.
TEST(SplineFuncTest, PointsAlmostOnTopOfEachOtherStayWithinTheRange)
{
    const std::vector<Point> points = {{5.439542e-39f, 0.0f},
                                       {6.776264e-21f, 0.0028576392f},
                                       {0.0023686427f, 0.0028550166f},
                                       {0.0023762721f, 0.0001509012f},
                                       {0.0030400294f, 0.0028550166f}};
    const int n = 8192, g = 15221;
    std::vector<unsigned short> table(n, 0xabcd);
    ASSERT_TRUE(SplineFunc(points, table, n, g));
    for (int l = 0; l < n; ++l)
        ASSERT_LE(int(table[size_t(l)]), g - 1) << "index " << l;
    // Where the double-precision curve runs far above the range the table holds its top (a
    // conversion out of range gave 0 there). Single precision parts from double on a rare
    // entry this close to its limits, hence nine in ten.
    int far = 0, top = 0;
    const int end = rnd(points.back().x * (n - 1));
    for (int l = 0; l < end; ++l) {
        if (referenceSpline(points, double(l) / n, g) > 2.0 * g) {
            ++far;
            top += table[size_t(l)] == g - 1;
        }
    }
    EXPECT_GT(far, 10);
    EXPECT_GE(top * 10, far * 9) << top << " of " << far << " at the top";
}
