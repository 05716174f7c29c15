#pragma once

#include "datastorage/channel/DataChannel.h"
#include "datastorage/raster/cSeedWave.h"

namespace Nurvo {

namespace DataStorage {
class PixelPlane;
}

// The colour test of the quick selection brush's flood fill: a pixel joins the region when its
// colour is close to the colour of the seed the current fill started from. The distance is
// sum_k (seed_k - p_k)^2 / w_k in integers (each quotient truncated), with w = 13 for L and 1
// for every other channel, so lightness counts thirteen times less than a or b; a pixel is in
// when the distance is below the threshold, so threshold 0 takes nothing, not even the seed.
//
// Marks on the mark channel: 0 free, 255 in the region (also walls set by the caller), 1
// rejected during a fill (back to 0 once processSeed returns). The source's colour channels
// must be unsigned 8-bit and of the mark channel's size; the source and the channel must
// outlive the object, which serves one pen disc or path on one thread.
template <class T>
class cByColorPotting : public DataStorage::cSeedWave
{
public:
    cByColorPotting(DataStorage::DataChannel* marks, const DataStorage::PixelPlane& source, int threshold);
    ~cByColorPotting() override;

    static constexpr int kMaxChannels = 12;

protected:
    bool checkPoint(const DataStorage::PointT<int>& p) override;
    bool isSourceTileMonotone(int tileIndex) override;
    bool checkMonotoneTile(int tileIndex) override;
    void prepareTile(int tileIndex) override;
    void setSeed(const DataStorage::PointT<int>& seed) override;

private:
    int distance(const int* colour) const
    {
        int sum = 0;
        for (int k = 0; k < m_count; ++k) {
            const int d = m_seed[k] - colour[k];
            sum += d * d / m_weights[k];
        }
        return sum;
    }

    int m_threshold;
    int m_count = 0;
    int m_seed[kMaxChannels] = {};
    const DataStorage::DataChannel* m_channels[kMaxChannels] = {};
    DataStorage::DataChannel::TileReadOnly m_readers[kMaxChannels];
    const T* m_data[kMaxChannels] = {};
    int m_weights[kMaxChannels] = {};
};

extern template class cByColorPotting<unsigned char>;

} // namespace Nurvo
