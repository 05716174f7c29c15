#pragma once

// Plane-like views of pyramids and levels, through which the data-movement templates (and the
// colour-managed movement built on them) read and write pyramids. Private to the pyramid
// folder's factory files.

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidLevel.h"

namespace Nurvo::DataStorage {

class PixelPlane;

namespace PyramidDetail {

// Reads one level, deriving what it reads. Every channel it hands out stays referenced until
// the next request for that id or the reader's end, so a fast update or a derivation on
// another thread never frees or writes the object being read.
class LevelReader
{
public:
    // pyramid: set when the level is read as its pyramid's base (the copy's fast path needs it).
    explicit LevelReader(const PyramidLevel& level, const DataPyramid* pyramid = nullptr)
        : level_(level), pyramid_(pyramid)
    {
    }

    const SizeT<int>& size() const { return level_.size(); }
    bool hasChannel(Channel id) const { return level_.hasChannel(id); }
    ChannelType channelType(Channel id) const { return level_.channelType(id); }
    const DataChannel* channelReadOnly(const RectT<int>& rect, Channel id) const
    {
        if (id <= ChannelNone || id > Extra)
            return nullptr;
        held_[id].reset(); // a derivation then writes in place instead of copying the channel
        held_[id] = level_.channelReference(rect, id);
        return held_[id].get();
    }

    const PyramidLevel& level() const { return level_; }
    const DataPyramid* pyramid() const { return pyramid_; }

private:
    const PyramidLevel& level_;
    const DataPyramid* pyramid_;
    mutable SmartPtr<const DataChannel> held_[Extra + 1];
};

// Writes a pyramid through its base level: writes invalidate what they touch in every other
// level and add to the changed region. A channel counts as present when level 0 holds it.
class BaseWriter
{
public:
    explicit BaseWriter(DataPyramid& pyramid)
        : pyramid_(pyramid), base_(pyramid.levelCount() ? &pyramid.level(pyramid.baseLevel()) : nullptr)
    {
    }

    const SizeT<int>& size() const
    {
        static const SizeT<int> none;
        return base_ ? base_->size() : none;
    }
    bool hasChannel(Channel id) const { return base_ && pyramid_.level(0).hasChannel(id); }
    ChannelType channelType(Channel id) const { return base_ ? base_->channelType(id) : 0; }
    DataChannel* channelWriteOnly(const RectT<int>& rect, Channel id)
    {
        return base_ ? base_->channelWriteOnly(rect, id) : nullptr;
    }

    DataPyramid& pyramid() const { return pyramid_; }
    PyramidLevel* base() const { return base_; }

private:
    DataPyramid& pyramid_;
    PyramidLevel* base_;
};

// Sharing shortcuts of whole-image copies, found by the movement templates: true when the
// copy was done by sharing channel objects.
bool shareWhole(BaseWriter& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
                const PointT<int>& point);
bool shareWhole(BaseWriter& dst, const LevelReader& src, const ChannelSet& set, const RectT<int>& rect,
                const PointT<int>& point);
// canShareLevelChannels: the plane becomes a plane of the level's channels.
bool shareWhole(PixelPlane& dst, const LevelReader& src, const ChannelSet& set, const RectT<int>& rect,
                const PointT<int>& point);

} // namespace PyramidDetail

} // namespace Nurvo::DataStorage
