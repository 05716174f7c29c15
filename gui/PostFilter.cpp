/*
 * Paints a histogram as vertical bars, either one channel or all drawable channels superimposed
 * with a colour for each overlap. Statistics are resampled to the image's width, giving one bin
 * per column, and barHeight scales a bin to rows against the display maximum. Rows are filled from
 * the bottom edge upwards; without usable data only the background remains.
 */
#include "gui/PostFilter.h"

#include <QImage>

#include <algorithm>

namespace Nurvo {
namespace GUI {
namespace PostFilter {

namespace {

using Statistic = DataStorage::HistogramData::Statistic;

// Indexed by channel id minus Red, so the order has to follow the ids from Red to Black.
const QRgb singleColors[] = {0xffe22d11, 0xff18ff13, 0xff2125f6, 0xff00aeef, 0xffec008c, 0xfffff200, 0xff000000};
// Index red * 4 + green * 2 + blue.
const QRgb rgbOverlap[] = {0, 0xff2125f6, 0xff18ff13, 0xff1afaf5, 0xffe22d11, 0xffec18df, 0xffe3f012, 0xff5e715e};
// Index cyan * 8 + magenta * 4 + yellow * 2 + black.
const QRgb cmykOverlap[] = {0, 0xff000000, 0xfffff200, 0xff7f7c3f, 0xffec008c, 0xff763b5d, 0xfff52b00, 0xffa34936,
    0xff00aeef, 0xff3b6777, 0xff00f71b, 0xff36a443, 0xff5000ed, 0xff58349e, 0xfff30056, 0xff7a685e};

// Bar height in rows, rounded up; counts above the display maximum are clipped to full height.
int barHeight(int count, int maxShow, int height)
{
    // The wide type keeps height * c from overflowing; negative counts become 0.
    const long long c = std::max(0, std::min(count, maxShow));
    // With height 100 and maximum 1000, a count of 250 gives 25 rows and a count of 1 still gives
    // 1, so rare values stay visible. The maximum must be above 0, which both callers check first.
    return int((height * c + maxShow - 1) / maxShow);
}

int binAt(const Statistic& s, int x)
{
    // Columns beyond the last bin count as empty.
    return size_t(x) < s.bins.size() ? s.bins[size_t(x)] : 0;
}

} // namespace

void DrawHistogram(QImage& image, const std::vector<Statistic>& stats, int channel, bool colored, QColor background,
    QColor color)
{
    image.fill(background);
    const int w = image.width();
    const int h = image.height();
    if (stats.empty() || w <= 0 || h <= 0)
        return;

    if (channel != AllChannels) {
        QRgb barColor = color.rgba();
        // Channels outside Red to Black have no fixed colour and keep the caller's.
        if (colored && channel >= DataStorage::Red && channel <= DataStorage::Black)
            barColor = singleColors[channel - DataStorage::Red];
        // A channel without a statistic leaves the plain background.
        auto it = std::find_if(stats.begin(), stats.end(), [channel](const Statistic& s) { return s.id == channel; });
        if (it == stats.end())
            return;
        Statistic resampled;
        it->GetResampled(resampled, w);
        const int d = resampled.MaxShow();
        if (d <= 0)
            return;
        for (int x = 0; x < w; ++x) {
            const int bar = barHeight(binAt(resampled, x), d, h);
            for (int k = 0; k < bar; ++k)
                image.setPixelColor(x, h - 1 - k, QColor::fromRgba(barColor));
        }
        return;
    }

    // Superimposed: one bit per channel; every statistic up to the extra channels sets the scale,
    // even those (grey, alpha) that are not drawn.
    struct Bar
    {
        Statistic stat;
        // Zero means that the channel affects the scale but is not drawn.
        int bit = 0;
        // Selects the overlap table, since the bits of the two colour models coincide.
        bool rgb = false;
    };
    std::vector<Bar> bars;
    int e = 0;
    for (const Statistic& s : stats) {
        if (s.id > DataStorage::Extra)
            continue;
        Bar bar;
        s.GetResampled(bar.stat, w);
        // One maximum for all channels keeps their bars comparable in height.
        e = std::max(e, bar.stat.MaxShow());
        // The bits are the index weights of the overlap tables: red and green together give 4 + 2
        // = 6, the entry rgbOverlap[6].
        switch (s.id) {
        case DataStorage::Red: bar.bit = 4; bar.rgb = true; break;
        case DataStorage::Green: bar.bit = 2; bar.rgb = true; break;
        case DataStorage::Blue: bar.bit = 1; bar.rgb = true; break;
        case DataStorage::Cyan: bar.bit = 8; break;
        case DataStorage::Magenta: bar.bit = 4; break;
        case DataStorage::Yellow: bar.bit = 2; break;
        case DataStorage::Black: bar.bit = 1; break;
        default: break;
        }
        if (bar.bit)
            bars.push_back(std::move(bar));
    }
    if (e <= 0)
        return;
    std::vector<int> heights(bars.size());
    for (int x = 0; x < w; ++x) {
        // Heights depend only on the column, so they are worked out once before its rows are
        // visited.
        for (size_t i = 0; i < bars.size(); ++i)
            heights[i] = barHeight(binAt(bars[i].stat, x), e, h);
        // k counts rows from the bottom. With red 5 rows high and green 3, rows 0 to 2 get index 6
        // and rows 3 and 4 get index 4, red alone.
        for (int k = 0; k < h; ++k) {
            int rgb = 0;
            int cmyk = 0;
            for (size_t i = 0; i < bars.size(); ++i) {
                if (heights[i] > k)
                    (bars[i].rgb ? rgb : cmyk) |= bars[i].bit;
            }
            // An index of 0 means that no bar reaches this row, so the background stays.
            if (rgb)
                image.setPixelColor(x, h - 1 - k, colored ? QColor::fromRgba(rgbOverlap[rgb]) : color);
            // Written second, so where both models have a bar the CMYK colour replaces the RGB
            // one.
            if (cmyk)
                image.setPixelColor(x, h - 1 - k, colored ? QColor::fromRgba(cmykOverlap[cmyk]) : color);
        }
    }
}

} // namespace PostFilter
} // namespace GUI
} // namespace Nurvo
