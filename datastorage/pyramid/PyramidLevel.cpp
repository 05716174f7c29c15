/*
 * Keeps the channels of one pyramid level and derives their tiles when they are read. A read goes
 * through ValidateData, which calls deriveTile for tiles whose validity bit is clear; that first
 * validates the source area one level nearer the base, so the recursion ends at the base. A write
 * goes through InvalidateData, which clears validity words and spreads the other way. Both hold
 * the owner's recursive state mutex and take the level spin locks only inside it, an order that
 * new code has to keep.
 */
#include "datastorage/pyramid/PyramidLevel.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/resample/ScaleData.h"

#include "cmm/profile/cProfile.h"

#include <mutex>

namespace Nurvo::DataStorage {

using namespace PyramidDetail;

namespace {

bool isSlot(Channel c)
{
    return c >= Gray && c <= Extra;
}

} // namespace

void PyramidLevel::lock() const
{
    int expected = 0;
    // A failed exchange stores the value it found in expected, so expected goes back to 0 before
    // the next try; otherwise the loop would match a lock already held and enter. The lock is not
    // reentrant: a second lock() on the same thread would spin forever.
    while (!lock_.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
        expected = 0;
}

void PyramidLevel::unlock() const
{
    int expected = 1;
    lock_.compare_exchange_strong(expected, 0, std::memory_order_release, std::memory_order_relaxed);
}

PyramidLevel::PyramidLevel() = default;

PyramidLevel::PyramidLevel(const PyramidLevel& other)
    : owner_(other.owner_), size_(other.size_), tilesAcross_(other.tilesAcross_), tilesDown_(other.tilesDown_),
      index_(other.index_), invalid_(other.invalid_), validity_(other.validity_)
{
    // The guard covers the other level's slots while they are copied. The new level's own lock is
    // not copied and starts out free.
    SpinGuard guard(other);
    for (int i = Gray; i < SlotCount; ++i)
        if (other.slots_[i])
            slots_[i] = new DataChannel(*other.slots_[i]);
}

PyramidLevel::~PyramidLevel() = default;

void PyramidLevel::Init(DataPyramid* owner, int index, const SizeT<int>& size, const PixelFormat& format, bool shareBase)
{
    const bool fresh = !(shareBase && index == 0);
    // Built before the lock: a channel allocates its tile table.
    SmartPtr<DataChannel> made[SlotCount];
    if (fresh)
        for (int i = 0; i < format.count; ++i)
            if (isSlot(format.channelAt(i)))
                made[format.channelAt(i)] = new DataChannel(size, format.typeAt(i));
    {
        SpinGuard guard(*this);
        owner_ = owner;
        index_ = index;
        size_ = size;
        tilesAcross_ = tilesFor(size.width);
        tilesDown_ = tilesFor(size.height);
        // Swapping leaves a replaced channel in made, which outlives the guard, so old channels
        // are released after the spin lock is dropped. A slot with nothing in made keeps what it
        // had.
        for (int i = Gray; i < SlotCount; ++i)
            if (made[i])
                slots_[i].swap(made[i]);
    }
    invalid_.Include(RectT<int>(size_));
    // The base is the source of the other levels and needs no validity words; other levels start
    // with zeros, meaning nothing is derived yet. The owner's base_ must therefore be set before
    // this call.
    if (owner_ && index_ == owner_->base_)
        validity_.clear();
    else
        validity_.assign(std::size_t(tilesAcross_) * std::size_t(tilesDown_), 0u);
    if (owner_ && index_ == 0)
        owner_->changed_ = invalid_;
}

PixelFormat PyramidLevel::pixelFormat(ChannelFilter filter) const
{
    ChannelDescriptor list[SlotCount];
    int n = 0;
    {
        SpinGuard guard(*this);
        for (int i = Gray; i < SlotCount; ++i)
            if (slots_[i] && passesFilter(i, filter))
                list[n++] = {Channel(i), slots_[i]->type()};
    }
    // The list has room for this terminator even when all 16 channels are present, because
    // SlotCount is 17.
    list[n] = {ChannelListEnd, 0};
    PixelFormat format;
    format.addChannels(list);
    return format;
}

ChannelSet PyramidLevel::channelSet(ChannelFilter filter) const
{
    ChannelSet set;
    SpinGuard guard(*this);
    for (int i = Gray; i < SlotCount; ++i)
        if (slots_[i] && passesFilter(i, filter))
            set.addChannel(Channel(i));
    return set;
}

ChannelType PyramidLevel::channelType(Channel c) const
{
    SpinGuard guard(*this);
    if (c == ChannelNone) {
        for (int i = Gray; i < SlotCount; ++i)
            if (slots_[i])
                return slots_[i]->type();
        return 0;
    }
    return isSlot(c) && slots_[c] ? slots_[c]->type() : 0;
}

int PyramidLevel::channelCount() const
{
    int n = 0;
    SpinGuard guard(*this);
    for (int i = Gray; i < SlotCount; ++i)
        n += slots_[i] ? 1 : 0;
    return n;
}

bool PyramidLevel::hasChannel(Channel c) const
{
    if (!isSlot(c))
        return false;
    SpinGuard guard(*this);
    return bool(slots_[c]);
}

PyramidLevel::PalettePtr PyramidLevel::palette() const
{
    if (!owner_)
        return PalettePtr();
    std::lock_guard<std::recursive_mutex> state(owner_->mutex_);
    return owner_->palette_;
}

PyramidLevel::ProfilePtr PyramidLevel::profile() const
{
    if (!owner_)
        return ProfilePtr();
    std::lock_guard<std::recursive_mutex> state(owner_->mutex_);
    return owner_->profile_;
}

bool PyramidLevel::isBase() const
{
    return owner_ && owner_->base_ == index_;
}

SmartPtr<DataChannel> PyramidLevel::slotReference(Channel c) const
{
    SpinGuard guard(*this);
    return slots_[c];
}

// An area outside the level still returns true: nothing is derived, but the caller goes on to hand
// out the slot's object.
bool PyramidLevel::validateSlot(const RectT<int>& rect, Channel c) const
{
    if (!isSlot(c))
        return false;
    const RectT<int> clipped = rect & RectT<int>(size_);
    if (!clipped.isEmpty())
        ValidateData(clipped, c);
    return true;
}

const DataChannel* PyramidLevel::channelReadOnly(const RectT<int>& rect, Channel c) const
{
    if (!validateSlot(rect, c))
        return nullptr;
    SpinGuard guard(*this);
    return slots_[c].get();
}

SmartPtr<const DataChannel> PyramidLevel::channelReference(const RectT<int>& rect, Channel c) const
{
    if (!validateSlot(rect, c))
        return nullptr;
    return SmartPtr<const DataChannel>(slotReference(c));
}

DataChannel* PyramidLevel::detachLocked(Channel c) const
{
    SmartPtr<DataChannel>& slot = slots_[c];
    // Somebody else (a plane, another pyramid, a reader) holds the object: write into a copy
    // that shares the tiles, which are copied on write in turn.
    if (slot && slot.useCount() > 1)
        slot = new DataChannel(*slot);
    return slot.get();
}

DataChannel* PyramidLevel::channelWriteOnly(const RectT<int>& rect, Channel c)
{
    if (!hasChannel(c))
        return nullptr;
    // Invalidation comes before the spin lock because it takes the state mutex. A derivation takes
    // the mutex first and the spin lock second, so the reverse order here could deadlock.
    InvalidateData(rect, c);
    SpinGuard guard(*this);
    return detachLocked(c);
}

void PyramidLevel::ValidateData(const RectT<int>& rect, Channel c) const
{
    // A zero-area request validates nothing: its grid-aligned area could be a whole tile that
    // is then no longer recorded as invalid, although nothing derived it.
    if (!owner_ || rect.isEmpty())
        return;
    std::lock_guard<std::recursive_mutex> state(owner_->mutex_);
    // Done before the base test, so reading the base also removes the area from its invalid
    // region. The region is not kept per channel: reading one channel removes the area for all. A
    // read of (10, 10, 70, 20) removes (0, 0, 128, 64).
    invalid_.Exclude(alignOut(rect));
    if (isBase() || !hasChannel(c))
        return;
    const RectT<int> clipped = rect & RectT<int>(size_);
    if (clipped.isEmpty())
        return;
    const TileRange range = tileRange(clipped);
    const std::uint32_t bit = 1u << c;
    for (int ty = range.ty0; ty < range.ty1; ++ty)
        for (int tx = range.tx0; tx < range.tx1; ++tx)
            if (!(validity_[std::size_t(ty) * std::size_t(tilesAcross_) + std::size_t(tx)] & bit))
                deriveTile(tx, ty, c);
}

void PyramidLevel::deriveTile(int tx, int ty, Channel c) const
{
    const DataPyramid& pyramid = *owner_;
    const int base = pyramid.base_;
    const RectT<int> t = tileRect(tx, ty, size_);
    const bool reduce = index_ > base;
    const PyramidLevel& source = pyramid.levels_[std::size_t(reduce ? index_ - 1 : index_ + 1)];
    // When reducing, tile (1, 0) covering (64, 0, 128, 64) reads (128, 0, 256, 128) from the next
    // finer level. When enlarging, it reads (32, 0, 64, 32) from the next coarser one.
    RectT<int> s = reduce ? doubledRect(RectT<int>(tx * Tile, ty * Tile, t.x1, t.y1)) : halfRect(t);
    if (!s.isEmpty())
        s &= RectT<int>(source.size_);
    // Must run before PairGuard: deriving the source's own tiles locks the source level, which
    // would spin forever if this thread already held that lock.
    source.ValidateData(s, c);
    validity_[std::size_t(ty) * std::size_t(tilesAcross_) + std::size_t(tx)] |= 1u << c;

    PairGuard guard(*this, source);
    // A reader that holds a reference to the old object keeps its pixels, since the result then
    // goes into a copy.
    DataChannel* to = detachLocked(c);
    const DataChannel* from = source.slots_[c].get();
    if (!to || !from)
        return;
    if (!reduce)
        scaleData<Nearest>(to, from, t, s);
    else if (pyramid.palette_ || pyramid.averaging_ == 0)
        scaleData<HalfPick>(to, from, t, s);
    else
        scaleData<HalfAverage>(to, from, t, s);
}

bool PyramidLevel::clearWords(const RectT<int>& area)
{
    const TileRange range = tileRange(area);
    bool any = false;
    for (int ty = range.ty0; ty < range.ty1; ++ty)
        for (int tx = range.tx0; tx < range.tx1; ++tx) {
            // Clears the bits of all channels in the word, not just those of the channel being
            // invalidated.
            std::uint32_t& word = validity_[std::size_t(ty) * std::size_t(tilesAcross_) + std::size_t(tx)];
            any |= word != 0;
            word = 0;
        }
    return any;
}

void PyramidLevel::InvalidateData(const RectT<int>& rect, Channel c)
{
    if (!owner_ || rect.isEmpty())
        return;
    DataPyramid& pyramid = *owner_;
    std::lock_guard<std::recursive_mutex> state(pyramid.mutex_);
    const RectT<int> area = alignOut(rect) & RectT<int>(size_);
    if (area.isEmpty())
        return;
    const bool changed = invalid_.Include(area);
    const int base = pyramid.base_;
    // Recorded before the early returns below, so a write to an area that is already invalid still
    // reaches the changed region. With the base at level 1, area (0, 0, 64, 64) is recorded as (0,
    // 0, 128, 128).
    if (index_ == base && !pyramid.levels_.empty()) {
        const RectT<int> full = scaledUp(area, index_) & RectT<int>(pyramid.levels_[0].size_);
        if (!full.isEmpty())
            pyramid.changed_.Include(full);
    }
    if (!changed)
        return;
    // Levels farther from the base derive through this one, which sets its bits first. If no bit
    // was set here, there is nothing beyond to clear.
    if (index_ != base && !clearWords(area))
        return;
    const int count = pyramid.levelCount();
    // The base spreads in both directions, other levels only away from it: with the base at level
    // 1, level 1 reaches levels 2 and 0, while level 2 reaches only level 3.
    if (index_ + 1 < count && index_ >= base)
        pyramid.levels_[std::size_t(index_ + 1)].InvalidateData(halfRect(area), c);
    if (index_ >= 1 && index_ <= base)
        pyramid.levels_[std::size_t(index_ - 1)].InvalidateData(doubledRect(area), c);
}

std::uint32_t PyramidLevel::validityWord(int tileIndex) const
{
    if (!owner_)
        return 0;
    std::lock_guard<std::recursive_mutex> state(owner_->mutex_);
    // The unsigned cast turns a negative index into a large one, so a single comparison rejects
    // both ends.
    return unsigned(tileIndex) < validity_.size() ? validity_[std::size_t(tileIndex)] : 0u;
}

tRegion<int> PyramidLevel::invalidRegion() const
{
    if (!owner_)
        return invalid_;
    std::lock_guard<std::recursive_mutex> state(owner_->mutex_);
    return invalid_;
}

} // namespace Nurvo::DataStorage
