#pragma once

#include "base/Geometry.h"

namespace Nurvo::DataStorage {

using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;

class DataChannel;
class cSeedWavePrivate;

// Grows a 4-connected region from a seed over an 8-bit mark channel, tile by tile. A subclass
// decides membership through the hooks; the wave keeps the bookkeeping in three marks:
// unvisited (may be tested), accepted (in the region) and rejected (tested during this wave and
// found outside; turned back into unvisited near the wave after every processSeed). Pixels with
// any other value, and accepted ones, are walls. Tiles whose source the subclass calls uniform
// are decided with one answer. The mark channel must outlive the object and keep its size.
//
// One object and its channel belong to one thread for the length of a processSeed; objects on
// different threads may grow at the same time (their list nodes come from a thread-safe pool).
class cSeedWave
{
public:
    explicit cSeedWave(DataChannel* channel);
    virtual ~cSeedWave();
    cSeedWave(const cSeedWave&) = delete;
    cSeedWave& operator=(const cSeedWave&) = delete;

    // The three marks must differ; defaults 0, 1, 2. Used from the next processSeed on.
    void setMarks(unsigned char unvisited, unsigned char accepted, unsigned char rejected);
    // Grows the region from seed. limit > 0 caps the generations: a pixel `limit` steps from the
    // seed along the wave's path is still tested but not spread from; tiles decided whole spend
    // no steps. A seed outside the channel does nothing.
    void processSeed(PointT<int> seed, int limit);

    // Bounding box of the seed and of every pixel the last processSeed accepted.
    RectT<int> changedRect;

protected:
    // Called for unvisited pixels of the tile last given to prepareTile: true accepts.
    virtual bool checkPoint(const PointT<int>& p) = 0;
    // True when the subclass's data is uniform over the tile, so that one answer decides it;
    // the answer must not change during one processSeed.
    virtual bool isSourceTileMonotone(int tileIndex) = 0;
    // For a tile called uniform: true accepts all of it.
    virtual bool checkMonotoneTile(int tileIndex) = 0;
    // Before the first checkPoint in a tile each time the wave works pixel by pixel there.
    virtual void prepareTile(int tileIndex) = 0;
    // Once per processSeed, before any other hook.
    virtual void setSeed(const PointT<int>& seed);

private:
    friend class cSeedWavePrivate;
    cSeedWavePrivate* d;
};

} // namespace Nurvo::DataStorage
