/*
 * Implements an image plane whose copies share channel objects until one of them is written.
 * Readers get the slot's object as it is, while the write accessors go through detachLocked, which
 * first swaps a shared object for a private one. Slots, channel count and sample type change
 * together under a small spin lock, and replaced objects are mostly arranged to die after it is
 * released. Assignment and resize build a second plane and swap it in, so an exception on the way
 * leaves the original untouched.
 */
#include "datastorage/plane/PixelPlane.h"

#include "cmm/profile/ICCSignatures.h"
#include "cmm/profile/cProfile.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace Nurvo::DataStorage {

namespace {

// Guards the indexing of slots_: ChannelNone and ids outside the array are refused, so the public
// members return early or answer empty for them.
bool validSlot(Channel id)
{
    return id > ChannelNone && id < ChannelIdCount;
}

} // namespace

// Holds the plane's lock for one scope. The lock is not recursive, so a member holding this guard
// must not call another member that takes it, or the thread spins forever.
class PixelPlane::SpinGuard
{
public:
    explicit SpinGuard(const PixelPlane& plane) : plane_(plane) { plane_.lock(); }
    ~SpinGuard() { plane_.unlock(); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    const PixelPlane& plane_;
};

// Two planes' locks in one fixed order (by address), whatever order the caller names them in,
// so that two threads exchanging with each other cannot deadlock.
class PixelPlane::PairGuard
{
public:
    // The two planes must be different objects, since locking one plane twice would never return.
    // std::less is used because the built-in < gives no guaranteed order for unrelated pointers.
    PairGuard(const PixelPlane& a, const PixelPlane& b)
        : first_(std::less<const PixelPlane*>()(&a, &b) ? a : b), second_(&first_ == &a ? b : a)
    {
        first_.lock();
        second_.lock();
    }
    ~PairGuard()
    {
        second_.unlock();
        first_.unlock();
    }
    PairGuard(const PairGuard&) = delete;
    PairGuard& operator=(const PairGuard&) = delete;

private:
    // Must stay declared before second_, whose initialiser looks at first_ to pick the other
    // plane.
    const PixelPlane& first_;
    const PixelPlane& second_;
};

void PixelPlane::lock() const
{
    // A failed exchange overwrites expected with the value found, 1. Without the reset to 0 the
    // next try would exchange 1 for 1 and seem to win a lock that another thread holds.
    int expected = 0;
    while (!lock_.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
        expected = 0;
}

void PixelPlane::unlock() const
{
    lock_.store(0, std::memory_order_release);
}

void PixelPlane::setSize(const SizeT<int>& size)
{
    // A negative side counts as 0, as it does for the channels.
    size_ = SizeT<int>(std::max(0, size.width), std::max(0, size.height));
    // Tiles are 64 pixels wide and a partial tile counts as one: 64 gives 1, 65 gives 2, 0 gives
    // 0. The sum is done in long long because adding 63 to a width near the int limit would
    // overflow.
    tilesAcross_ = int((static_cast<long long>(size_.width) + 63) / 64);
    tilesDown_ = int((static_cast<long long>(size_.height) + 63) / 64);
}

PixelPlane::PixelPlane() = default;

PixelPlane::PixelPlane(const ChannelSet& set, ChannelType type, const SizeT<int>& size, const ProfilePtr& profile)
    : sampleType_(type), profile_(profile)
{
    setSize(size);
    for (Channel id : set)
        addChannel(id, type);
}

PixelPlane::PixelPlane(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile)
    : profile_(profile)
{
    // The size must be set first, because addChannel creates the new channels with size_.
    setSize(size);
    for (int i = 0; i < format.count; ++i)
        if (format.channelAt(i) != ChannelNone)
            addChannel(format.channelAt(i), format.typeAt(i));
}

PixelPlane::PixelPlane(const DataChannel& channel, Channel id)
{
    setSize(channel.size());
    sampleType_ = channel.type();
    addChannel(id, channel);
}

PixelPlane::PixelPlane(const PixelPlane& other) : RefCounted(other), palette_(other.palette_), profile_(other.profile_)
{
    SpinGuard guard(other);
    size_ = other.size_;
    tilesAcross_ = other.tilesAcross_;
    tilesDown_ = other.tilesDown_;
    channelCount_ = other.channelCount_;
    sampleType_ = other.sampleType_;
    for (int i = 0; i < ChannelIdCount; ++i)
        slots_[i] = other.slots_[i];
}

PixelPlane& PixelPlane::operator=(const PixelPlane& other)
{
    if (this != &other) {
        // The copy is complete before anything here changes. After the swap it holds the old
        // channels and releases them at the end of the block, when no lock is held.
        PixelPlane copy(other);
        swap(copy);
    }
    return *this;
}

PixelPlane::~PixelPlane() = default;

void PixelPlane::addChannel(Channel id, ChannelType type)
{
    if (!validSlot(id))
        return;
    SpinGuard guard(*this);
    SmartPtr<DataChannel>& slot = slots_[id];
    if (slot) {
        if (slot->type() == type)
            return;
        // Converts into a new object instead of in place, so planes sharing the old channel keep
        // their type and samples.
        slot = new DataChannel(*slot, type);
    } else {
        slot = new DataChannel(size_, type);
        ++channelCount_;
    }
    // Adding a U16 channel to a U8 plane makes the sample type 0, meaning mixed. Once 0 it stays 0
    // here while there are several channels, even if a conversion makes them agree; dropChannel
    // looks for a common type again.
    if (channelCount_ == 1)
        sampleType_ = type;
    else if (type != sampleType_)
        sampleType_ = 0;
}

void PixelPlane::addChannel(Channel id, const DataChannel& channel)
{
    if (!validSlot(id))
        return;
    // Allocated before the lock is taken, so other threads do not spin meanwhile and an exception
    // leaves the plane unchanged.
    SmartPtr<DataChannel> copy(new DataChannel(channel));
    SpinGuard guard(*this);
    SmartPtr<DataChannel>& slot = slots_[id];
    if (!slot)
        ++channelCount_;
    // The old object leaves with `copy`, after the guard has released the lock.
    slot.swap(copy);
    // Also true when the plane's sole channel is replaced, so the plane then follows the new
    // channel's size.
    if (channelCount_ == 1) {
        setSize(slot->size());
        sampleType_ = slot->type();
    } else if (slot->type() != sampleType_) {
        sampleType_ = 0;
    }
}

void PixelPlane::dropChannel(Channel id)
{
    if (!validSlot(id))
        return;
    // Declared before the guard so that it is destroyed after it: the channel is released once the
    // lock is free.
    SmartPtr<DataChannel> dropped;
    SpinGuard guard(*this);
    if (slots_[id]) {
        dropped.swap(slots_[id]);
        --channelCount_;
    }
    if (channelCount_ == 0) {
        sampleType_ = 0;
        return;
    }
    // A non-zero type already holds for each remaining channel. Only a mixed plane can become
    // uniform by losing a channel, so only then are the slots searched.
    if (sampleType_ != 0)
        return;
    ChannelType common = 0;
    for (int i = 1; i < ChannelIdCount; ++i) {
        if (!slots_[i])
            continue;
        if (common == 0) {
            common = slots_[i]->type();
        } else if (slots_[i]->type() != common) {
            // Leaving the loop matters because 0 also means that no type was seen yet. With U8,
            // U16, U16 the third channel would otherwise set the result to U16.
            common = 0;
            break;
        }
    }
    sampleType_ = common;
}

void PixelPlane::swapChannel(Channel id, PixelPlane& other, Channel otherChannel)
{
    if (!validSlot(id) || !validSlot(otherChannel))
        return;
    // The same plane needs its own branch, as PairGuard would wait for a lock this thread already
    // holds.
    if (&other == this) {
        if (id == otherChannel)
            return;
        SpinGuard guard(*this);
        slots_[id].swap(slots_[otherChannel]);
        return;
    }
    PairGuard guard(other, *this);
    slots_[id].swap(other.slots_[otherChannel]);
}

bool PixelPlane::hasChannel(Channel id) const
{
    if (!validSlot(id))
        return false;
    SpinGuard guard(*this);
    return bool(slots_[id]);
}

ChannelType PixelPlane::channelType(Channel id) const
{
    if (id == ChannelNone) {
        SpinGuard guard(*this);
        return sampleType_;
    }
    if (!validSlot(id))
        return 0;
    SpinGuard guard(*this);
    return slots_[id] ? slots_[id]->type() : 0;
}

ChannelType PixelPlane::colorChannelType() const
{
    SpinGuard guard(*this);
    if (sampleType_ != 0)
        return sampleType_;
    ChannelType common = 0;
    // Looks at the ids from Gray to Indexed only. With U16 channels there and one U8 channel
    // elsewhere, the sample type is 0 but the answer is U16.
    for (int i = Gray; i <= Indexed; ++i) {
        if (!slots_[i])
            continue;
        if (common == 0)
            common = slots_[i]->type();
        else if (slots_[i]->type() != common)
            return 0;
    }
    return common;
}

ChannelSet PixelPlane::channelSet(ChannelFilter filter) const
{
    ChannelSet set;
    SpinGuard guard(*this);
    for (int i = 1; i < ChannelIdCount; ++i)
        if (slots_[i] && passesFilter(i, filter))
            set.addChannel(Channel(i));
    return set;
}

PixelFormat PixelPlane::pixelFormat(ChannelFilter filter) const
{
    // Room for the ids 1 to ChannelIdCount - 1 and the terminator. The list is filled under the
    // lock, and the format is built from it after the release.
    ChannelDescriptor list[ChannelIdCount + 1];
    int n = 0;
    {
        SpinGuard guard(*this);
        for (int i = 1; i < ChannelIdCount; ++i)
            if (slots_[i] && passesFilter(i, filter))
                list[n++] = {Channel(i), slots_[i]->type()};
    }
    list[n] = {ChannelListEnd, 0};
    PixelFormat format;
    format.addChannels(list);
    return format;
}

const DataChannel* PixelPlane::channelReadOnly(Channel id) const
{
    if (!validSlot(id))
        return nullptr;
    SpinGuard guard(*this);
    return slots_[id].get();
}

const DataChannel* PixelPlane::channelReadOnly(const RectT<int>&, Channel id) const
{
    return channelReadOnly(id);
}

DataChannel* PixelPlane::detachLocked(Channel id, bool keepContents)
{
    SmartPtr<DataChannel>& slot = slots_[id];
    // A use count of 1 means that only this slot holds the object, so it is returned as it is.
    // After a replacement, pointers obtained earlier from channelReadOnly still name the old
    // object, not the one being written.
    if (slot && slot.useCount() > 1) {
        // The other holders keep the old object; the slot's reference to it is dropped here.
        slot = keepContents ? new DataChannel(*slot) : new DataChannel(slot->size(), slot->type());
    }
    return slot.get();
}

DataChannel* PixelPlane::channelReadWrite(Channel id)
{
    if (!validSlot(id))
        return nullptr;
    SpinGuard guard(*this);
    return detachLocked(id, true);
}

DataChannel* PixelPlane::channelReadWrite(const RectT<int>&, Channel id)
{
    return channelReadWrite(id);
}

DataChannel* PixelPlane::channelWriteOnly(Channel id)
{
    if (!validSlot(id))
        return nullptr;
    SpinGuard guard(*this);
    return detachLocked(id, false);
}

DataChannel* PixelPlane::channelWriteOnly(const RectT<int>& rect, Channel id)
{
    // A partial write must keep the pixels outside rect, which a fresh zero channel would lose.
    if (rect == RectT<int>(size_))
        return channelWriteOnly(id);
    return channelReadWrite(id);
}

void PixelPlane::setProfile(const ProfilePtr& profile)
{
    if (profile_ != profile)
        profile_ = profile;
}

void PixelPlane::setPalette(const PalettePtr& palette)
{
    if (palette_ != palette)
        palette_ = palette;
}

void PixelPlane::resize(const SizeT<int>& size, bool keep)
{
    PixelPlane fresh;
    fresh.setSize(size);
    fresh.palette_ = palette_;
    fresh.profile_ = profile_;
    {
        // The block ends the guard before swap(fresh) below, which takes this plane's lock again.
        SpinGuard guard(*this);
        fresh.channelCount_ = channelCount_;
        fresh.sampleType_ = sampleType_;
        for (int i = 1; i < ChannelIdCount; ++i)
            fresh.slots_[i] = slots_[i];
    }
    // The channels are rebuilt outside the lock: resizing a kept channel walks its tiles.
    for (int i = 1; i < ChannelIdCount; ++i) {
        SmartPtr<DataChannel>& slot = fresh.slots_[i];
        if (!slot || slot->size() == fresh.size_)
            continue;
        if (keep) {
            // The slot's object is still shared with this plane, so a private copy is resized;
            // resizing in place would change the original before the swap.
            SmartPtr<DataChannel> resized(new DataChannel(*slot));
            resized->resize(fresh.size_, true);
            slot = resized;
        } else {
            slot = new DataChannel(fresh.size_, slot->type());
        }
    }
    swap(fresh);
}

void PixelPlane::swap(PixelPlane& other)
{
    if (&other == this)
        return;
    PairGuard guard(*this, other);
    std::swap(size_, other.size_);
    std::swap(tilesAcross_, other.tilesAcross_);
    std::swap(tilesDown_, other.tilesDown_);
    std::swap(channelCount_, other.channelCount_);
    std::swap(sampleType_, other.sampleType_);
    palette_.swap(other.palette_);
    profile_.swap(other.profile_);
    for (int i = 0; i < ChannelIdCount; ++i)
        slots_[i].swap(other.slots_[i]);
}

bool isCompatible(const PixelPlane& plane, const PixelPlane::ProfilePtr& profile)
{
    // Both sides must be 0 for this shortcut; a 0 x 10 plane still has its channels checked.
    if (plane.width() == 0 && plane.height() == 0)
        return true;
    return isCompatible(plane.channelSet(FilterAll).colorSpace(), profile);
}

bool isCompatible(ColorSpace space, const PixelPlane::ProfilePtr& profile)
{
    if (!profile)
        return true;
    CMM::icColorSpaceSignature expected = 0;
    switch (space) {
    case ColorSpaceGray:
        expected = CMM::Sig::GRAY;
        break;
    case ColorSpaceRGB:
    case ColorSpaceIndexed:
        expected = CMM::Sig::RGB;
        break;
    case ColorSpaceCMYK:
        expected = CMM::Sig::CMYK;
        break;
    case ColorSpaceLab:
        expected = CMM::Sig::Lab;
        break;
    default:
        // Reached only with a profile present, since the null test above has already accepted the
        // other case.
        return false;
    }
    return profile->colorSpace == expected;
}

} // namespace Nurvo::DataStorage
