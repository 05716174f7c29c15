// The luminosity histogram of RGB and CMYK sources, counted with the colour channels' own
// histograms in one pass; one counting routine per pair of source and mask sample types.
#include "datastorage/raster/HistogramData.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/HistogramBins_p.h"

#include <algorithm>
#include <type_traits>

namespace Nurvo::DataStorage {

namespace {

using namespace HistogramBins;

// Luminosity 0.299 a + 0.587 b + 0.114 c as a bin: integers in exact integer arithmetic, floats
// divided by 1000 in their own precision.
template <class T>
inline int lumBin(T a, T b, T c)
{
    // Both integer widths share this branch because the weighted sum of 16-bit samples, at most
    // 65535 * 1000, still fits in 32 bits.
    if constexpr (std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>) {
        // The weights add up to 1000, so the result stays in the range of T. 8-bit samples 200,
        // 100, 50 give 124200 / 1000 = 124.
        const unsigned l = (299u * a + 587u * b + 114u * c) / 1000u;
        return bin(T(l));
    } else {
        const T l = ((a * T(299) + b * T(587)) + c * T(114)) / T(1000);
        return floatBin(l);
    }
}

// Mirrors a sample within its range, so 8-bit 0 becomes 255 and 255 becomes 0. Floats are not
// clamped: 1.25 becomes -0.25.
template <class T>
inline T inverted(T v)
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return T(255 - v);
    else if constexpr (std::is_same_v<T, unsigned short>)
        return T(65535 - v);
    else
        return T(1) - v;
}

// Expects input that is already checked: n sources of type S and equal size, and n + 1 statistics
// whose bins fit S. The increments below test no index.
template <class S, class M>
void countLuminosity(HistogramData::ChannelStat** stats, const DataChannel** sources, int n, const DataChannel* mask,
                     ProgressData* progress)
{
    const int w = sources[0]->width(), h = sources[0]->height();
    const bool cmyk = n == 4;
    // Room for four channels plus the luminosity, which sits at index n.
    std::vector<int>* bins[5];
    for (int k = 0; k <= n; ++k)
        bins[k] = &stats[k]->stat.bins;
    auto visit = [&](int t, int vw, int vh, const M* selects) {
        // The readers stay alive for the whole pixel loop, which reads through the pointers taken
        // from them.
        DataChannel::TileReadOnly tiles[4];
        const S* data[4] = {};
        for (int k = 0; k < n; ++k) {
            tiles[k] = DataChannel::TileReadOnly(sources[k], t);
            data[k] = static_cast<const S*>(tiles[k].data());
        }
        for (int y = 0; y < vh; ++y)
            for (int x = 0; x < vw; ++x) {
                // Rows are 64 samples apart even when vw is smaller, and the mask samples use the
                // same index.
                const int i = y * 64 + x;
                if (selects && !maskSelects(selects[i]))
                    continue;
                if (cmyk) {
                    const S c = inverted(data[0][i]), m = inverted(data[1][i]), yy = inverted(data[2][i]),
                            k = inverted(data[3][i]);
                    ++(*bins[0])[std::size_t(bin(c))];
                    ++(*bins[1])[std::size_t(bin(m))];
                    ++(*bins[2])[std::size_t(bin(yy))];
                    ++(*bins[3])[std::size_t(bin(k))];
                    ++(*bins[4])[std::size_t(lumBin(c, m, yy))];
                } else {
                    const S r = data[0][i], g = data[1][i], b = data[2][i];
                    ++(*bins[0])[std::size_t(bin(r))];
                    ++(*bins[1])[std::size_t(bin(g))];
                    ++(*bins[2])[std::size_t(bin(b))];
                    ++(*bins[3])[std::size_t(lumBin(r, g, b))];
                }
            }
    };
    forSelectedTiles<M>(w, h, sources[0]->tilesAcross(), mask, progress, visit);
}

} // namespace

// Checks its arguments before counting, so a rejected call leaves the bins as they were. Counts
// are added to what the bins already hold; a caller that wants a fresh histogram clears them
// first.
void HistogramData::LumProcessing(ChannelStat** channelStats, const DataChannel** sourceChannels, int channelCount,
                                  const DataChannel* mask, ProgressData* progress)
{
    if (!channelStats || !sourceChannels || (channelCount != 3 && channelCount != 4))
        return;
    const DataChannel* first = sourceChannels[0];
    if (!first)
        return;
    // One tile index and one sample type serve all the sources in the pass, so each must match the
    // first in both.
    for (int k = 0; k < channelCount; ++k) {
        const DataChannel* c = sourceChannels[k];
        if (!c || c->type() != first->type() || c->size() != first->size())
            return;
    }
    if (mask && mask->size() != first->size())
        return;
    withSampleType(first->type(), [&](auto s) {
        using S = decltype(s);
        // The luminosity statistic at index channelCount is checked too, hence the inclusive
        // bound.
        for (int k = 0; k <= channelCount; ++k)
            if (!channelStats[k] || int(channelStats[k]->stat.bins.size()) != binCount<S>())
                return;
        // A null mask has no type to ask for, so M is then simply the 8-bit type.
        withSampleType(mask ? mask->type() : TypeU8, [&](auto m) {
            using M = decltype(m);
            countLuminosity<S, M>(channelStats, sourceChannels, channelCount, mask, progress);
        });
    });
}

} // namespace Nurvo::DataStorage
