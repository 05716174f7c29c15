/*
 * Holds one histogram per requested channel and fills them from a plane or a pyramid level. Init
 * records the wanted channels and marks the data stale; Validate then drops entries no longer
 * wanted, zeroes the rest, counts single channels, has luminosity computed, and sums the composite
 * last from finished counts. The stale flag is cleared only at the very end, so after a cancelled
 * run the next Validate starts over. Within a Statistic, a negative maxShow means that the values
 * derived from the bins are out of date.
 */
#include "datastorage/raster/HistogramData.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/PyramidLevel.h"

#include <algorithm>
#include <utility>

namespace Nurvo::DataStorage {

// ---- Statistic ---------------------------------------------------------------------------------

void HistogramData::Statistic::Swap(Statistic& other)
{
    bins.swap(other.bins);
    std::swap(id, other.id);
    std::swap(max, other.max);
    std::swap(mean, other.mean);
    std::swap(total, other.total);
    std::swap(maxShow, other.maxShow);
}

void HistogramData::Statistic::refresh() const
{
    // Zero in maxShow also marks the values as computed, so a histogram without counts is not
    // scanned again on each read.
    max = mean = total = maxShow = 0;
    int nonZero = 0;
    for (int c : bins) {
        if (c == 0)
            continue;
        max = std::max(max, c);
        total += c;
        ++nonZero;
    }
    if (nonZero == 0)
        return;
    // The mean covers occupied bins only. Counts 1, 1, 1, 1, 1 and 95 give 100 / 6 = 16, and a
    // display height of 64 instead of 95.
    mean = total / nonZero;
    // A single spike would flatten the rest of the drawing: cap the display at four means.
    maxShow = std::min(max, 4 * mean);
}

int HistogramData::Statistic::MaxShow() const
{
    // MaxShow and Total refresh on demand; code that reads max or mean directly gets no such
    // refresh.
    if (maxShow < 0)
        refresh();
    return maxShow;
}

int HistogramData::Statistic::Total() const
{
    if (maxShow < 0)
        refresh();
    return total;
}

void HistogramData::Statistic::GetResampled(Statistic& dst, int n) const
{
    const int m = int(bins.size());
    if (n == m) {
        dst = *this;
        return;
    }
    dst.id = id;
    dst.bins.assign(std::size_t(std::max(n, 0)), 0);
    dst.max = dst.mean = dst.total = 0;
    // The derived values depend on the bins, so they are recomputed for the new ones instead of
    // carried over.
    dst.maxShow = -1;
    if (n <= 0 || m == 0)
        return;
    // Enlarging repeats source bins: from 256 to 512 the step is 0.5, so target bin 3 reads source
    // bin 1. The min keeps accumulated rounding from reaching past the last source bin.
    if (m < n) {
        dst.bins[0] = bins[0];
        const double step = double(m) / n;
        double p = 0;
        for (int i = 1; i < n; ++i) {
            p += step;
            dst.bins[std::size_t(i)] = bins[std::size_t(std::min(int(p), m - 1))];
        }
        return;
    }
    // Shrinking makes each source bin n / m target bins wide. From 3 to 2, source bin 1 covers
    // 0.667 to 1.333, so f = 0.333 / 0.667 = 0.5 and its count is split between both targets. A
    // bin that reaches the end of the target range goes into the last one whole.
    const double step = double(n) / m;
    double p = 0;
    for (int i = 0; i < m; ++i) {
        const int c = bins[std::size_t(i)];
        const int lo = std::min(int(p), n - 1);
        p += step;
        const int hi = int(p);
        if (lo == hi || hi >= n) {
            dst.bins[std::size_t(lo)] += c;
        } else {
            const double f = (p - hi) / step;
            dst.bins[std::size_t(lo)] += int((1 - f) * c);
            dst.bins[std::size_t(hi)] += int(f * c);
        }
    }
}

// ---- HistogramData -----------------------------------------------------------------------------

HistogramData::~HistogramData()
{
    while (!stats.empty())
        stats.pop_back();
}

void HistogramData::Init(const ChannelSet& set, bool)
{
    channels = set;
    stale = true;
    // Among several channels, luminosity is kept only for RGB and CMYK, the two spaces ValidateT
    // computes it from.
    if (channels.count() >= 2 && channels.contains(LuminosityId)) {
        const ColorSpace space = channels.colorSpace();
        if (space != ColorSpaceRGB && space != ColorSpaceCMYK)
            channels.removeChannel(LuminosityId);
    }
    for (ChannelStatPtr& p : stats)
        p.exclusiveData();
}

const HistogramData::Statistic& HistogramData::GetByIndex(int i) const
{
    // Lets an invalid index or an empty slot return a reference that stays valid after the call.
    static const Statistic empty;
    if (i < 0 || std::size_t(i) >= stats.size() || !stats[std::size_t(i)])
        return empty;
    return stats[std::size_t(i)]->stat;
}

void HistogramData::RemoveUnused()
{
    if (!stale)
        return;
    stats.erase(std::remove_if(stats.begin(), stats.end(),
                               [this](const ChannelStatPtr& p) { return !p || !channels.contains(p->stat.id); }),
                stats.end());
}

// Null when the channel has no entry. The entry is fetched through exclusiveData because callers
// write to it.
HistogramData::ChannelStat* HistogramData::find(Channel c)
{
    for (ChannelStatPtr& p : stats)
        if (p && p->stat.id == c)
            return p.exclusiveData();
    return nullptr;
}

HistogramData::ChannelStat* HistogramData::InitChannelStat(Channel c, ChannelType type)
{
    ChannelStat* entry = find(c);
    if (!entry) {
        // Entries are separate heap objects, so a pointer to one survives the growth of stats.
        stats.emplace_back(new ChannelStat);
        entry = stats.back().get();
        entry->stat.id = c;
    }
    Statistic& s = entry->stat;
    // Has to agree with binCount for the sample type; SimpleProcessing counts nothing when the
    // sizes differ.
    s.bins.assign(type == TypeU8 ? 256 : 2048, 0);
    s.max = s.mean = s.total = 0;
    s.maxShow = -1;
    return entry;
}

namespace {

// How ValidateT reads its two kinds of source.
struct PlaneSource
{
    const PixelPlane& p;
    SizeT<int> size() const { return p.size(); }
    ChannelType type(Channel c) const { return p.channelType(c); }
    const DataChannel* channel(Channel c) const { return p.channelReadOnly(c); }
    bool hasAlpha() const { return p.channelSet(FilterAll).contains(Alpha); }
};

struct LevelSource
{
    const PyramidLevel& l;
    SizeT<int> size() const { return l.size(); }
    ChannelType type(Channel c) const { return l.channelType(c); }
    const DataChannel* channel(Channel c) const { return l.channelReadOnly(RectT<int>(l.size()), c); }
    bool hasAlpha() const { return l.channelSet(FilterColor | FilterSpecial).contains(Alpha); }
};

void takeShare(ProgressData* progress, double share)
{
    if (progress)
        progress->setComplexity(share);
}

} // namespace

template <class Source>
void HistogramData::ValidateT(const Source& source, ProgressData* progress)
{
    if (!stale)
        return;
    RemoveUnused();

    const ChannelSet& requested = channels;
    ChannelSet plain = requested;
    // These two are computed from other channels, so they are not looked up in the source.
    plain.removeChannel(CompositeId);
    plain.removeChannel(LuminosityId);
    const ChannelSet colour = plain.filter(FilterColor);
    ChannelSet lum;
    if (requested.contains(LuminosityId)) {
        const ColorSpace space = colour.colorSpace();
        if (space == ColorSpaceRGB || space == ColorSpaceCMYK)
            lum = colour;
    }
    // Channels that feed luminosity are handed to LumProcessing together with their entries; only
    // the remaining ones are counted one by one.
    ChannelSet single = plain;
    single -= lum;

    for (Channel c : plain)
        InitChannelStat(c, source.type(c));
    const ChannelType colourType = source.type(colour.first());
    if (requested.contains(LuminosityId))
        InitChannelStat(LuminosityId, colourType);
    if (requested.contains(CompositeId)) {
        ChannelType type = TypeU8;
        if (!colour.isEmpty()) {
            type = colourType;
        } else if (!plain.isEmpty()) {
            type = source.type(plain.first());
            for (Channel c : plain)
                type = std::max(type, source.type(c));
        }
        InitChannelStat(CompositeId, type);
    }

    ProgressDataIsolation isolation(progress);
    const int parts = int(single.count()) + (lum.isEmpty() ? 0 : 1);
    // Each part gets an equal share. Red, green, blue, alpha and luminosity make two parts, alpha
    // alone and the others together, so each gets 0.5.
    const double share = parts > 0 ? 1.0 / parts : 1.0;
    // Alpha serves as the mask for the other channels, while its own histogram counts all pixels.
    const DataChannel* mask = source.hasAlpha() ? source.channel(Alpha) : nullptr;

    for (Channel c : single) {
        takeShare(progress, share);
        // A requested channel the source lacks keeps its empty histogram.
        if (const DataChannel* data = source.channel(c))
            SimpleProcessing(c, *data, c == Alpha ? nullptr : mask, progress);
        if (progress && progress->isCanceled())
            return;
    }

    if (!lum.isEmpty()) {
        // Up to four colour channels in set order, with luminosity behind them at index n.
        ChannelStat* lumStats[5] = {};
        const DataChannel* lumSources[4] = {};
        int n = 0;
        bool complete = true;
        for (Channel c : lum) {
            lumStats[n] = find(c);
            lumSources[n] = source.channel(c);
            // One missing channel rules out the whole computation, and these histograms then stay
            // at zero.
            complete = complete && lumStats[n] && lumSources[n];
            if (lumStats[n])
                lumStats[n]->stat.maxShow = -1;
            ++n;
        }
        lumStats[n] = find(LuminosityId);
        lumStats[n]->stat.maxShow = -1;
        takeShare(progress, share);
        if (complete)
            LumProcessing(lumStats, lumSources, n, mask, progress);
        if (progress && progress->isCanceled())
            return;
    }

    // Runs last because it adds up finished bins. Entries with another bin count cannot be added
    // place by place and are skipped. Neither candidate set contains CompositeId, so the sum is
    // not added to itself.
    if (ChannelStat* composite = find(CompositeId)) {
        Statistic& sum = composite->stat;
        std::fill(sum.bins.begin(), sum.bins.end(), 0);
        sum.max = sum.mean = sum.total = 0;
        sum.maxShow = -1;
        const ChannelSet& parts = lum.isEmpty() ? single : lum;
        for (const ChannelStatPtr& p : stats) {
            const Statistic& s = p->stat;
            if (!parts.contains(s.id) || s.bins.size() != sum.bins.size() || sum.bins.empty())
                continue;
            for (std::size_t i = 0; i < sum.bins.size(); ++i)
                sum.bins[i] += s.bins[i];
        }
    }
    stale = false;
}

void HistogramData::Validate(const PixelPlane& source, ProgressData* progress)
{
    ValidateT(PlaneSource{source}, progress);
}

void HistogramData::Validate(const PyramidLevel& source, ProgressData* progress)
{
    ValidateT(LevelSource{source}, progress);
}

} // namespace Nurvo::DataStorage
