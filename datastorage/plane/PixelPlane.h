#pragma once

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "base/SharedPtr.h"
#include "base/SmartPtr.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/DataPalette.h"
#include "datastorage/pixel/PixelFormat.h"

#include <atomic>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {

// The library's image: a size, one DataChannel per present channel id (slots 1 to 24; slot 0
// stays empty), a sample type, an optional colour profile and an optional palette. Copies share
// the channel objects; a slot whose object is shared is replaced by a private one before any
// write (channelReadWrite, channelWriteOnly), and the tiles inside stay shared until written.
// Invariants: every present channel has the plane's size, the channel count is the number of
// occupied slots, and the sample type is 0 or the type of every present channel.
//
// A spin lock guards the slots, the channel count and the sample type for one member call; it
// is not recursive and is never held while another plane member runs. Size, profile and
// palette are read (and set) without it: they change only by the thread that owns the plane.
// Code that hands profiles in or out by value includes "cmm/profile/cProfile.h".
class PixelPlane : public RefCounted<MultiThreadedLocks>
{
public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    using PalettePtr = SharedPtr<DataPalette, CloneViaCopyConstructor<DataPalette>>;

    // 0 x 0, no channels, sample type 0, no profile, no palette.
    PixelPlane();
    // The set's channels, all of `type` and zero. An empty set gives a plane without channels
    // whose sample type is `type`. std::runtime_error for a type without element size.
    PixelPlane(const ChannelSet& set, ChannelType type, const SizeT<int>& size, const ProfilePtr& profile);
    // The format's positions in order, each with its own type; positions of id 0 are skipped.
    PixelPlane(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile);
    // One channel sharing `channel`'s tiles, in slot `id`, with the channel's size and type.
    PixelPlane(const DataChannel& channel, Channel id);
    // Shares every channel object, the profile and the palette.
    PixelPlane(const PixelPlane& other);
    PixelPlane& operator=(const PixelPlane& other);
    ~PixelPlane() override;

    const SizeT<int>& size() const { return size_; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    int tilesAcross() const { return tilesAcross_; }
    int tilesDown() const { return tilesDown_; }
    int channelCount() const { return channelCount_; }
    const ProfilePtr& profile() const { return profile_; }
    const PalettePtr& palette() const { return palette_; }

    // Holds channel id in `type` afterwards: a new zero channel, or the present one converted.
    // On an exception (no element size, no memory) the plane is left as it was.
    void addChannel(Channel id, ChannelType type);
    // Slot id receives a new channel object sharing `channel`'s tiles. The only channel of a
    // plane also sets its size and sample type; otherwise the caller sees to the size.
    void addChannel(Channel id, const DataChannel& channel);
    void dropChannel(Channel id);
    // Exchanges only the two slots: channel counts and sample types stay as they were, so the
    // caller exchanges them back (the compositor does this around a blend).
    void swapChannel(Channel id, PixelPlane& other, Channel otherChannel);

    bool hasChannel(Channel id) const;
    // For id 0 the plane's sample type; else the channel's type, 0 for an empty slot.
    ChannelType channelType(Channel id) const;
    // The sample type, else the common type of the present colour channels, else 0.
    ChannelType colorChannelType() const;
    ChannelSet channelSet(ChannelFilter filter) const;
    // The occupied ids passing filter in id order, each in its own channel's type.
    PixelFormat pixelFormat(ChannelFilter filter) const;

    // The slot's channel or null; the pointer stays valid while the plane holds that object.
    // The rectangle forms take the area about to be touched.
    const DataChannel* channelReadOnly(Channel id) const;
    const DataChannel* channelReadOnly(const RectT<int>& rect, Channel id) const;
    // The slot's channel made private to this plane, contents kept.
    DataChannel* channelReadWrite(Channel id);
    DataChannel* channelReadWrite(const RectT<int>& rect, Channel id);
    // The slot's channel made private for overwriting: a shared object is replaced by a zero
    // channel of its size and type (its other holders keep it unchanged); a private one is
    // returned as it is, contents included. The caller overwrites all it asked for.
    DataChannel* channelWriteOnly(Channel id);
    // channelWriteOnly(id) when rect is exactly the whole plane, channelReadWrite(id) otherwise.
    DataChannel* channelWriteOnly(const RectT<int>& rect, Channel id);

    void setProfile(const ProfilePtr& profile);
    // The palette normally arrives with the pyramid or level a plane is built from.
    void setPalette(const PalettePtr& palette);
    // Every channel takes the new size; with keep the common part keeps its contents, else all
    // channels become zero. Channels already of that size stay shared.
    void resize(const SizeT<int>& size, bool keep);
    void swap(PixelPlane& other);

private:
    class SpinGuard;
    class PairGuard;

    void lock() const;
    void unlock() const;
    // Lock held: the size and tile counts of `size`.
    void setSize(const SizeT<int>& size);
    // Lock held: a private object for the occupied slot id.
    DataChannel* detachLocked(Channel id, bool keepContents);

    SizeT<int> size_;
    int tilesAcross_ = 0;
    int tilesDown_ = 0;
    int channelCount_ = 0;
    ChannelType sampleType_ = 0;
    PalettePtr palette_;
    ProfilePtr profile_;
    SmartPtr<DataChannel> slots_[ChannelIdCount];
    mutable std::atomic<int> lock_{0};
};

inline void swap(PixelPlane& a, PixelPlane& b)
{
    a.swap(b);
}

// Whether `profile` can describe the plane's colour channels: always for an empty plane or an
// empty profile, else when the profile's data colour space is that of the plane's channels
// (Indexed planes take RGB profiles; planes without a colour space take none).
bool isCompatible(const PixelPlane& plane, const PixelPlane::ProfilePtr& profile);
// Whether `profile` can describe samples of `space`, by the same rule; an empty profile always can.
bool isCompatible(ColorSpace space, const PixelPlane::ProfilePtr& profile);

} // namespace Nurvo::DataStorage
