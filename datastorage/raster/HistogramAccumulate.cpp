// Channel histograms: one counting routine per pair of data and mask sample types.
#include "datastorage/raster/HistogramData.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/HistogramBins_p.h"

#include <algorithm>

namespace Nurvo::DataStorage {

namespace {

using namespace HistogramBins;

// Adds to the bins without clearing them, so the caller passes bins already zeroed and sized by
// binCount<D>(). Rows are 64 samples apart even in a tile that the image only partly covers: at
// width 100 the second tile has vw = 36, yet row y still starts at y * 64.
template <class D, class M>
void countChannel(std::vector<int>& bins, const DataChannel& data, const DataChannel* mask, ProgressData* progress)
{
    auto visit = [&](int t, int vw, int vh, const M* selects) {
        // A uniform tile needs only one addition to one bin; a full one without a mask adds 4096.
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
            return;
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
    };
    forSelectedTiles<M>(data.width(), data.height(), data.tilesAcross(), mask, progress, visit);
}

} // namespace

void HistogramData::SimpleProcessing(int channel, const DataChannel& data, const DataChannel* mask,
                                     ProgressData* progress)
{
    ChannelStat* entry = find(Channel(channel));
    if (!entry)
        return;
    Statistic& stat = entry->stat;
    // Set before the checks below; -1 makes the next MaxShow or Total recompute the derived
    // values.
    stat.maxShow = -1;
    if (mask && mask->size() != data.size())
        return;
    withSampleType(data.type(), [&](auto d) {
        using D = decltype(d);
        // The bins were sized when the entry was set up. Samples of a type with another bin count
        // could index past the end or fall on the wrong scale.
        if (int(stat.bins.size()) != binCount<D>())
            return;
        // Without a mask any sample type would do for M, since selects is then null for each tile.
        withSampleType(mask ? mask->type() : TypeU8, [&](auto m) {
            using M = decltype(m);
            countChannel<D, M>(stat.bins, data, mask, progress);
        });
    });
}

} // namespace Nurvo::DataStorage
