#pragma once

#include "base/RefCounted.h"
#include "base/SharedPtr.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"

#include <vector>

namespace Nurvo::DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;
class PyramidLevel;

// The histograms of the channels of a plane or pyramid level, for the adjustment panels. Besides
// ordinary channel ids the set may hold 23, the composite (bin-wise sum of the colour channels'
// histograms), and 24, the luminosity of an RGB or CMYK source. Samples are counted where the
// source's Alpha is not zero; the Alpha histogram itself counts every pixel. 8-bit sources give
// 256 bins, all others 2048. A plain value owned by one thread at a time.
class HistogramData
{
public:
    static constexpr Channel CompositeId = UserType6;
    static constexpr Channel LuminosityId = UserType7;

    // One histogram with cached statistics (max, mean of the non-zero bins, total, and the
    // display maximum min(max, 4 * mean)); maxShow -1 marks the cache stale, and whoever changes
    // the bins sets it.
    class Statistic
    {
    public:
        Statistic() = default;

        void Swap(Statistic& other);
        void SetId(Channel c) { id = c; }
        int MaxShow() const;
        int Total() const;
        // This histogram over n bins: a copy when n is the bin count; grown, each source bin is
        // repeated; shrunk, a bin straddling a boundary is split by share (parts truncated).
        void GetResampled(Statistic& dst, int n) const;

        std::vector<int> bins;
        Channel id = ChannelNone;
        mutable int max = 0;
        mutable int mean = 0;
        mutable int total = 0;
        mutable int maxShow = -1;

    private:
        void refresh() const;
    };

    class ChannelStat : public RefCounted<MultiThreadedLocks>
    {
    public:
        ChannelStat() = default;
        ChannelStat(const ChannelStat& other) : RefCounted(other), stat(other.stat) {}
        Statistic stat;
    };
    using ChannelStatPtr = SharedPtr<ChannelStat, CloneViaCopyConstructor<ChannelStat>>;

    HistogramData() = default;
    ~HistogramData();

    // The channels to compute; 24 is dropped from a set of two or more ids whose colour space is
    // neither RGB nor CMYK. Marks everything stale. The flag has no effect.
    void Init(const ChannelSet& set, bool);
    // Statistic i of `stats`; an index outside them gives an empty statistic.
    const Statistic& GetByIndex(int i) const;
    // When stale: drops the statistics of channels no longer requested.
    void RemoveUnused();

    // Computes every requested statistic when stale; nothing otherwise. A cancel leaves the
    // object stale and the statistics partial.
    void Validate(const PixelPlane& source, ProgressData* progress);
    void Validate(const PyramidLevel& source, ProgressData* progress);

    // Adds the samples of `data` where `mask` (any sample type, the data's size) is not zero to
    // the statistic of `channel`, which must hold 256 bins for 8-bit data and 2048 otherwise.
    // A uniform tile counts in one step. Floating-point samples outside 0..1 count in the
    // nearest end bin, NaN in bin 0. Data or a mask of another type, or a mask of another size,
    // count nothing.
    void SimpleProcessing(int channel, const DataChannel& data, const DataChannel* mask, ProgressData* progress);
    // One pass over n = 3 (RGB) or 4 (CMYK, counted inverted) channels of one type and size:
    // channelStats[k] receives the histogram of source k and channelStats[n] the luminosity
    // 0.299, 0.587, 0.114 of the first three (inverted for CMYK; Black does not enter it).
    static void LumProcessing(ChannelStat** channelStats, const DataChannel** sourceChannels, int channelCount,
                              const DataChannel* mask, ProgressData* progress);

    ChannelSet channels;
    bool stale = true;
    std::vector<ChannelStatPtr> stats;

private:
    template <class Source>
    void ValidateT(const Source& source, ProgressData* progress);
    // Finds or appends the statistic of c and clears it for the sample type.
    ChannelStat* InitChannelStat(Channel c, ChannelType type);
    ChannelStat* find(Channel c);
};

} // namespace Nurvo::DataStorage
