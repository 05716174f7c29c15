// Channel histograms: one counting routine per pair of data and mask sample types.
#include "datastorage/raster/HistogramData.h"

#include "datastorage/DataChannel.h"
#include "datastorage/ProgressData.h"
#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/HistogramBins_p.h"

#include <algorithm>

namespace Nurvo::DataStorage {

namespace {

using namespace HistogramBins;

template <class D, class M>
void countChannel(std::vector<int>& bins, const DataChannel& data, const DataChannel* mask, ProgressData* progress)
{
    const int w = data.width(), h = data.height();
    const int tilesX = std::max(1, (w + 63) / 64);
    const int tilesY = std::max(1, (h + 63) / 64);
    if (progress)
        progress->setEstimate(tilesX * tilesY);
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            if (progress) {
                progress->addDone();
                if (progress->isCanceled())
                    return;
            }
            const int vw = std::min(w, 64 * tx + 64) - 64 * tx;
            const int vh = std::min(h, 64 * ty + 64) - 64 * ty;
            if (vw <= 0 || vh <= 0)
                continue;
            const int t = ty * data.tilesAcross() + tx;

            bool maskUniform = true;
            if (mask) {
                maskUniform = mask->isTileMonotone(t);
                if (maskUniform) {
                    M m;
                    mask->getTileMonotoneValue(t, &m);
                    if (!maskSelects(m))
                        continue;
                }
            }
            DataChannel::TileReadOnly maskTile(maskUniform ? nullptr : mask, maskUniform ? -1 : t);
            const M* selects = static_cast<const M*>(maskTile.data());

            if (data.isTileMonotone(t)) {
                D v;
                data.getTileMonotoneValue(t, &v);
                // Under a mask that is not uniform only the selected pixels count.
                int count = vw * vh;
                if (selects) {
                    count = 0;
                    for (int y = 0; y < vh; ++y)
                        for (int x = 0; x < vw; ++x)
                            count += maskSelects(selects[y * 64 + x]) ? 1 : 0;
                }
                bins[std::size_t(bin(v))] += count;
                continue;
            }
            DataChannel::TileReadOnly dataTile(&data, t);
            const D* samples = static_cast<const D*>(dataTile.data());
            if (!selects) {
                for (int y = 0; y < vh; ++y)
                    for (int x = 0; x < vw; ++x)
                        ++bins[std::size_t(bin(samples[y * 64 + x]))];
            } else {
                for (int y = 0; y < vh; ++y)
                    for (int x = 0; x < vw; ++x)
                        if (maskSelects(selects[y * 64 + x]))
                            ++bins[std::size_t(bin(samples[y * 64 + x]))];
            }
        }
}

} // namespace

void HistogramData::SimpleProcessing(int channel, const DataChannel& data, const DataChannel* mask,
                                     ProgressData* progress)
{
    ChannelStat* entry = find(Channel(channel));
    if (!entry)
        return;
    Statistic& stat = entry->stat;
    stat.maxShow = -1;
    if (mask && mask->size() != data.size())
        return;
    withSampleType(data.type(), [&](auto d) {
        using D = decltype(d);
        if (int(stat.bins.size()) != binCount<D>())
            return;
        withSampleType(mask ? mask->type() : TypeU8, [&](auto m) {
            using M = decltype(m);
            countChannel<D, M>(stat.bins, data, mask, progress);
        });
    });
}

} // namespace Nurvo::DataStorage
