#pragma once

#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/CMMTileCopy.h"

#include <vector>

namespace Nurvo::DataStorage {

// Converted pixels of uniform source tiles, so that each is converted once however many
// destination tiles it reaches. A walk along destination tile rows meets a source tile in two
// consecutive rows at most, so two source tile rows are kept.
class CMMUniformPixels
{
public:
    // For source tile columns first .. first + across - 1; forgets everything.
    void reset(int first, int across, int pixelSize);
    // The converted pixel of uniform source tile (tx, ty), with `readers` open on it (one per
    // position of sides.in with a channel).
    const unsigned char* pixel(int tx, int ty, const DataChannel::TileReadOnly* readers, const CMMCopySides& sides);

private:
    int first_ = 0;
    int across_ = 0;
    int pixelSize_ = 0;
    std::vector<int> rows_; // source tile row of each entry, or -1
    std::vector<unsigned char> pixels_;
};

} // namespace Nurvo::DataStorage
