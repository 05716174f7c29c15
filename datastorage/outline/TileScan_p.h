#pragma once

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"

namespace Nurvo::DataStorage {

// One tile at a time of a channel, as the bounds search and the mask vectorizer read it: a
// uniform tile is judged by its one value, any other by its elements. The tile stays pinned
// until the next open() or the scanner's end. T must have the channel's element size (callers
// check), since the uniform value is copied into one T.
template <class T>
class TileScan
{
public:
    explicit TileScan(const DataChannel& channel) : cursor_(&channel, -1) {}

    void open(int tileIndex)
    {
        cursor_.switchTo(tileIndex);
        uniform_ = cursor_.tile()->monotoneState() != 0;
        if (uniform_)
            cursor_.getMonotoneValue(&value_);
    }

    bool uniform() const { return uniform_; }
    // Meaningful only for a uniform tile.
    T value() const { return value_; }
    // The tile's 64 x 64 elements, row after row.
    const T* elements() const { return static_cast<const T*>(cursor_.data()); }

private:
    DataChannel::TileReadOnly cursor_;
    bool uniform_ = false;
    T value_{};
};

} // namespace Nurvo::DataStorage
