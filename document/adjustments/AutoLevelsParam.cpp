#include "document/adjustments/AutoLevelsParam.h"

#include "datastorage/pixel/ChannelSet.h"

namespace Nurvo::Document {

using namespace DataStorage;

namespace {

const HistogramData::Statistic* statisticOf(const std::vector<HistogramData::Statistic>& stats, Channel c)
{
    for (const HistogramData::Statistic& st : stats)
        if (st.id == c)
            return &st;
    return nullptr;
}

// The clip limit in pixels: share percent of total, in single precision, truncated.
int limitOf(float share, int total)
{
    return int(share * (float(total) * 0.01f));
}

// 0.3 red (as a single) + 0.59 green + 0.11 blue, the sum in double.
double weighted(float r, float g, float b)
{
    return double(0.3f * r) + 0.59 * double(g) + 0.11 * double(b);
}

// The entry without adding one to the map.
LevelsParam entryOf(const LevelsMap& levels, Channel c)
{
    const auto it = levels.find(c);
    return it == levels.end() ? LevelsParam() : it->second;
}

} // namespace

void AutoLevelsParam::ToParams(const ChannelSet& channels, const std::vector<HistogramData::Statistic>& stats,
                               LevelsMap& levels) const
{
    ChannelSet set = channels;
    const ColorSpace cs = set.incompleteColorSpace();
    if (cs == ColorSpaceCMYK)
        set.removeChannel(Black);
    // CMYK counts ink: its dark end is the high end of the scale.
    const float low = cs == ColorSpaceCMYK ? HighlightsClip : ShadowsClip;
    const float high = cs == ColorSpaceCMYK ? ShadowsClip : HighlightsClip;

    for (Channel c : set) {
        LevelsParam& e = levels[c];
        const HistogramData::Statistic* st = statisticOf(stats, c);
        const int n = st ? int(st->bins.size()) : 0;
        const int total = st ? st->Total() : 0;
        e = LevelsParam();
        // Nothing to count: the points would be 0/0.
        if (n == 0 || total <= 0)
            continue;
        const std::vector<int>& bins = st->bins;

        int dark = 0;
        if (n >= 2) {
            const int limit = limitOf(low, total);
            long long sum = 0;
            dark = n - 1;
            for (int k = 0; k < n - 1; ++k) {
                sum += bins[std::size_t(k)];
                if (sum >= limit) {
                    dark = k;
                    break;
                }
            }
        }
        int light = -1;
        {
            const int limit = limitOf(high, total);
            long long sum = 0;
            for (int k = n - 1; k >= 0; --k) {
                sum += bins[std::size_t(k)];
                if (sum >= limit) {
                    light = k;
                    break;
                }
            }
        }
        // A bin index over the bin count, not n - 1.
        e.SrcDark = float(dark) / float(n);
        e.SrcLight = float(light) / float(n);
    }
    if (Algorithm == 2)
        return;

    switch (cs) {
    case ColorSpaceRGB: {
        const LevelsParam r = entryOf(levels, Red), g = entryOf(levels, Green), b = entryOf(levels, Blue);
        const float d = float(weighted(r.SrcDark, g.SrcDark, b.SrcDark));
        const float l = float(weighted(r.SrcLight, g.SrcLight, b.SrcLight));
        for (Channel c : set) {
            levels[c].SrcDark = d;
            levels[c].SrcLight = l;
        }
        break;
    }
    case ColorSpaceCMYK: {
        const LevelsParam c = entryOf(levels, Cyan), m = entryOf(levels, Magenta), y = entryOf(levels, Yellow);
        const auto inked = [&](float LevelsParam::*f) {
            return float(1.0 - weighted(1.0f - c.*f, 1.0f - m.*f, 1.0f - y.*f));
        };
        const float d = inked(&LevelsParam::SrcDark);
        const float l = inked(&LevelsParam::SrcLight);
        for (Channel k : {Cyan, Magenta, Yellow}) {
            if (!set.contains(k))
                continue;
            levels[k].SrcDark = d;
            levels[k].SrcLight = l;
        }
        break;
    }
    case ColorSpaceLab:
        // Only the lightness keeps its stretch.
        for (Channel c : set) {
            if (c == L)
                continue;
            levels[c].SrcDark = 0.0f;
            levels[c].SrcLight = 1.0f;
        }
        break;
    default:
        // Gray has one channel; spaces without a luminance mix keep their own ranges.
        break;
    }
}

} // namespace Nurvo::Document
