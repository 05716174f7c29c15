// HistogramDraw against a per-column model: on crafted statistics, each column holds exactly
// ceil(min(count, m) * height / m) pixels of the pen colour at the bottom and white above.
#include "document/adjustments/HistogramDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {

using Document::HistogramDraw;
using Statistic = DataStorage::HistogramData::Statistic;

Statistic statOf(std::vector<int> bins)
{
    Statistic st;
    st.bins = std::move(bins);
    return st;
}

// The display maximum written out: min(max, 4 * mean of the non-zero bins).
long long maxShowOf(const std::vector<int>& bins)
{
    long long max = 0, sum = 0, n = 0;
    for (int b : bins) {
        max = std::max<long long>(max, b);
        if (b) {
            sum += b;
            ++n;
        }
    }
    return n ? std::min(max, 4 * (sum / n)) : 0;
}

// Pen pixels from the bottom of column x; every pixel above them must be white.
int columnHeight(const QImage& image, int x, QRgb pen)
{
    int h = 0;
    for (int y = image.height() - 1; y >= 0 && image.pixel(x, y) == pen; --y)
        ++h;
    for (int y = image.height() - 1 - h; y >= 0; --y)
        if (image.pixel(x, y) != qRgb(255, 255, 255))
            return -1;
    return h;
}

TEST(LevelsHistogramTest, ColumnsFollowTheModel)
{
    const QColor pen(20, 40, 200);
    struct Case
    {
        const char* name;
        std::vector<int> bins;
        int repeat; // image width = bins * repeat: every bin repeated
        int height;
    };
    const Case cases[] = {
        {"ramp", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1, 37},
        {"one tall spike is cut at the display maximum", {3, 3, 3, 3, 400, 3, 3, 3}, 1, 50},
        {"rounding up", {1, 2, 3, 7, 0, 0, 5, 1}, 1, 3},
        {"counts whose product with the height passes 32 bits", {40000000, 39999999, 1, 20000000}, 1, 200},
        {"grown to twice the bins", {5, 0, 9, 2, 7}, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = int(c.bins.size()) * c.repeat;
        const QImage image = HistogramDraw(statOf(c.bins), QSize(width, c.height), pen);
        ASSERT_EQ(image.size(), QSize(width, c.height));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        const long long m = maxShowOf(c.bins);
        ASSERT_GT(m, 0);
        for (int x = 0; x < width; ++x) {
            const long long count = c.bins[std::size_t(x / c.repeat)];
            const long long want = (std::min(count, m) * c.height + m - 1) / m;
            EXPECT_EQ(columnHeight(image, x, pen.rgba()), want) << "column " << x;
        }
    }
}

TEST(LevelsHistogramTest, SizesAndEmptyStatistics)
{
    // m = 0: the white image only.
    const QImage blank = HistogramDraw(statOf(std::vector<int>(16, 0)), QSize(16, 10), Qt::black);
    ASSERT_EQ(blank.size(), QSize(16, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(blank.pixel(x, y), qRgb(255, 255, 255));

    // A negative size: bins wide, bins / 2 + 1 high.
    for (QSize size : {QSize(-1, 30), QSize(30, -1), QSize(-5, -5)}) {
        const QImage image = HistogramDraw(statOf(std::vector<int>(256, 4)), size, Qt::black);
        EXPECT_EQ(image.size(), QSize(256, 129));
        EXPECT_EQ(columnHeight(image, 100, qRgb(0, 0, 0)), 129);
    }
    // A zero width or height: an empty image.
    EXPECT_TRUE(HistogramDraw(statOf({1, 2, 3}), QSize(0, 10), Qt::black).isNull());
    EXPECT_TRUE(HistogramDraw(statOf({1, 2, 3}), QSize(10, 0), Qt::black).isNull());
    // No bins: nothing drawn, and no stale memory shown either.
    const QImage none = HistogramDraw(statOf({}), QSize(8, 8), Qt::black);
    ASSERT_EQ(none.size(), QSize(8, 8));
    EXPECT_EQ(none.pixel(3, 3), qRgba(0, 0, 0, 0));
}

} // namespace
} // namespace Nurvo::Test
