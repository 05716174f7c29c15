#pragma once

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "base/SmartPtr.h"
#include "base/tRegion.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/DataPalette.h"
#include "datastorage/pixel/PixelFormat.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {

class DataPyramid;

// One level of a DataPyramid: channel slots for ids 1 to 16 of the level's size, and the
// bookkeeping of its lazy derivation. A level other than the base derives a 64 x 64 tile of a
// channel from its neighbour towards the base when somebody reads it, and keeps one validity bit
// per tile and channel; an invalidation clears whole validity words and spreads away from the
// base. The invalid region holds the area changed and not read since, in this level's pixels.
//
// The spin lock guards the slots only (reading a slot's pointer, replacing or copying slots);
// a derivation holds this level's lock, then its source level's, while the scaler runs. The
// validity words and invalid regions belong to the owning pyramid's state mutex, which every
// derivation and invalidation holds. A slot object held by anybody else is never written:
// the level puts a copy sharing the tiles into its slot first.
class PyramidLevel
{
public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    using PalettePtr = SharedPtr<DataPalette, CloneViaCopyConstructor<DataPalette>>;

    // No owner, no channels.
    PyramidLevel();
    // Bookkeeping copied; every channel becomes a new object sharing the source's tiles. The
    // owner is copied too: the pyramid that takes the copy re-points it.
    PyramidLevel(const PyramidLevel& other);
    PyramidLevel& operator=(const PyramidLevel&) = delete;
    ~PyramidLevel();

    // shareBase: the caller puts this level's channel objects in itself (level 0 of a pyramid
    // built from a plane). Marks the whole level invalid.
    void Init(DataPyramid* owner, int index, const SizeT<int>& size, const PixelFormat& format, bool shareBase);

    const SizeT<int>& size() const { return size_; }
    int index() const { return index_; }
    int tilesAcross() const { return tilesAcross_; }
    int tilesDown() const { return tilesDown_; }
    DataPyramid* owner() const { return owner_; }

    // Ids 1 to 12 pass bit 1, ids 13 to 16 bit 2; id order, each in its channel's type.
    PixelFormat pixelFormat(ChannelFilter filter) const;
    ChannelSet channelSet(ChannelFilter filter) const;
    // c = 0: the type of the present channel with the lowest id; 0 when absent or c > 16.
    ChannelType channelType(Channel c) const;
    int channelCount() const;
    bool hasChannel(Channel c) const;
    // The owner's palette and profile, taken under its state mutex (a fast update on the writing
    // thread may replace them meanwhile).
    PalettePtr palette() const;
    ProfilePtr profile() const;

    // Brings rect (clipped to the level) of channel c up to date and returns the slot's object,
    // null when absent. No reference is taken: the pointer is good while the slot keeps the
    // object, that is on the pyramid's writing thread; readers on other threads use
    // channelReference.
    const DataChannel* channelReadOnly(const RectT<int>& rect, Channel c) const;
    // The same, with a reference that keeps the object alive; while it is held, a derivation
    // into this level writes into a copy, so the caller reads a stable channel.
    SmartPtr<const DataChannel> channelReference(const RectT<int>& rect, Channel c) const;
    // Invalidates rect, then returns channel c made private to the level, contents kept.
    // Null when c is absent.
    DataChannel* channelWriteOnly(const RectT<int>& rect, Channel c);

    // Lazy derivation: brings the tiles of channel c that rect touches up to date (from the
    // neighbouring level towards the base, recursively).
    void ValidateData(const RectT<int>& rect, Channel c) const;
    // Marks rect (grown to the tile grid) changed: clears the validity words of the tiles it
    // covers and spreads away from the base; on the base it adds to the pyramid's changed region.
    void InvalidateData(const RectT<int>& rect, Channel c);

    // Read access to the bookkeeping (under the owner's state mutex): the validity word of a tile
    // (bit 1 << c: channel c derived from the current base; 0 on the base level or for an invalid
    // index) and a copy of the invalid region.
    std::uint32_t validityWord(int tileIndex) const;
    tRegion<int> invalidRegion() const;

private:
    // False when c is no channel slot; otherwise brings rect (clipped to the level) of c up to date.
    bool validateSlot(const RectT<int>& rect, Channel c) const;
    friend class DataPyramid;

    void lock() const;
    void unlock() const;

    class SpinGuard
    {
    public:
        explicit SpinGuard(const PyramidLevel& level) : level_(level) { level_.lock(); }
        ~SpinGuard() { level_.unlock(); }
        SpinGuard(const SpinGuard&) = delete;
        SpinGuard& operator=(const SpinGuard&) = delete;

    private:
        const PyramidLevel& level_;
    };

    // The receiving level's lock first, then the source's; one lock when both are one level.
    class PairGuard
    {
    public:
        PairGuard(const PyramidLevel& first, const PyramidLevel& second)
            : first_(first), second_(&second == &first ? nullptr : &second)
        {
            first_.lock();
            if (second_)
                second_->lock();
        }
        ~PairGuard()
        {
            if (second_)
                second_->unlock();
            first_.unlock();
        }
        PairGuard(const PairGuard&) = delete;
        PairGuard& operator=(const PairGuard&) = delete;

    private:
        const PyramidLevel& first_;
        const PyramidLevel* second_;
    };
    bool isBase() const;
    // Owner's state mutex held: derive tile (tx, ty) of channel c.
    void deriveTile(int tx, int ty, Channel c) const;
    // Owner's state mutex held: the words of every tile of `area` set to 0; false when all were
    // already 0.
    bool clearWords(const RectT<int>& area);
    // Level lock held: a private object in slot c.
    DataChannel* detachLocked(Channel c) const;
    // Under the level lock: a reference to slot c's object.
    SmartPtr<DataChannel> slotReference(Channel c) const;

    static constexpr int SlotCount = 17;

    DataPyramid* owner_ = nullptr;
    SizeT<int> size_;
    int tilesAcross_ = 0;
    int tilesDown_ = 0;
    int index_ = 0;
    mutable SmartPtr<DataChannel> slots_[SlotCount];
    mutable tRegion<int> invalid_;
    mutable std::vector<std::uint32_t> validity_;
    mutable std::atomic<int> lock_{0};
};

} // namespace Nurvo::DataStorage
