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
#include "datastorage/pyramid/PyramidGeometry.h"
#include "datastorage/pyramid/PyramidLevel.h"

#include <QObject>

#include <mutex>
#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {

class PixelPlane;

// The multi-resolution image: level 0 at full size, each further level half the one below
// (rounded up), down to one tile. One level, the base, holds the real data; the others are
// derived from it tile by tile when read (PyramidLevel). Writers change the base through its
// levels or the pyramid data movement and then call NotifyChanges; observers (the viewport)
// follow the four signals, each carrying a process-wide transaction number, and read
// changedRegion() (level-0 pixels) while Updated is delivered.
//
// Threads: one thread writes a pyramid at a time (the owner: level writes, fast updates,
// assignment, notification); any thread may read levels meanwhile. The state mutex serialises
// every derivation and invalidation, so a tile read on one thread and invalidated on another is
// never left marked valid with old data; readers that hold channelReference results read
// channel objects that no later derivation or fast update writes into. Pixel writes into the
// base through channelWriteOnly are not safe against concurrent readers of the same area:
// cross-thread updates go through FastUpdate or assignment, which replace channel objects.
// Replacing the level list (swap, resize, assignment of another layout; announced by Recreated)
// needs the readers to be done with the old levels.
class DataPyramid : public QObject
{
    Q_OBJECT

public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    using PalettePtr = SharedPtr<DataPalette, CloneViaCopyConstructor<DataPalette>>;

    // Every constructor replaces a size with a side of 0 or less by 64 x 64.
    // No levels, no channels.
    DataPyramid();
    // The plane's colour and special channels; level 0 shares the plane's channel objects.
    explicit DataPyramid(const PixelPlane& plane);
    // Indexed, 8-bit, no averaging (upper levels keep one sample of each 2 x 2 block).
    DataPyramid(const PalettePtr& palette, const SizeT<int>& size, const ProfilePtr& profile);
    // Alpha of `type`.
    DataPyramid(ChannelType type, const SizeT<int>& size);
    DataPyramid(const ChannelSet& set, ChannelType type, const SizeT<int>& size, const ProfilePtr& profile);
    DataPyramid(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile);
    // New channel objects sharing the tiles; the whole image counts as changed. No signal.
    DataPyramid(const DataPyramid& other);
    ~DataPyramid() override;

    // The set-up behind the constructors. A format the pyramid cannot hold (ids outside 1 to
    // 16, mixed or raw types, a palette with anything but 8-bit Indexed, Indexed without a
    // palette) ends the program with a fatal message.
    void Init(SizeT<int> size, const PixelFormat& format, const PalettePtr& palette, const ProfilePtr& profile,
              bool shareBase);

    int levelCount() const { return int(levels_.size()); }
    const PyramidLevel& level(int index) const { return levels_[std::size_t(index)]; }
    PyramidLevel& level(int index) { return levels_[std::size_t(index)]; }
    int baseLevel() const;
    const PalettePtr& palette() const { return palette_; }
    const ProfilePtr& profile() const { return profile_; }
    // The display flags. Bit 0 set: coarser levels average 2 x 2 blocks; clear: they keep one
    // sample of each block. Bit 1: viewers may smooth the image when magnifying (off by default).
    int averaging() const { return averaging_; }
    void setFilteredMagnification(bool on) { averaging_ = on ? (averaging_ | 2) : (averaging_ & ~2); }
    // Level-0 pixels changed and not yet announced; empty right after every signal. Read on the
    // writing thread (observers do so while a signal is delivered).
    const tRegion<int>& changedRegion() const { return changed_; }
    // The base level's channel c over the whole base level; null when absent or without levels.
    const DataChannel* channelReadOnly(Channel c) const;

    // The coarsest level whose own scale 1 / 2^i is still at least `scale` (within 1e-6); the
    // scale becomes the remaining factor (unchanged for level 0).
    int GetLevelForScale(double& scale) const;
    // The coarsest level whose larger side is at least n; 0 when none is.
    int GetLevelForSize(int n) const;
    // Makes `level` the base. validate: the new base is first brought up to date from the old
    // one (and the old one stays valid); otherwise every level is marked invalid, for a caller
    // about to fill the new base. The whole image counts as changed; nothing is emitted.
    void SetBaseLevel(int level, bool validate);

    // Emits Updated when the changed region is not empty.
    void NotifyChanges();
    // Bring the base level up to date with src's level of the same index (the region is in that
    // level's pixels): the channel objects are shared and only the region is invalidated.
    // Announces the change (Updated, or PaletteChanged/ProfileChanged when those differ). A
    // source of another layout is refused with a critical log line.
    DataPyramid& FastUpdate(const DataPyramid& src, const tRegion<int>& region);
    DataPyramid& FastUpdate(const PixelPlane& plane, const tRegion<int>& region);
    DataPyramid& FastUpdate(Channel c, const DataChannel& channel, const tRegion<int>& region);

    // Same layout: a fast update of the tiles that differ; otherwise the contents are replaced
    // and Recreated is emitted.
    DataPyramid& operator=(const DataPyramid& other);
    DataPyramid& operator=(const PixelPlane& plane);
    // Exchanges the contents; both emit Recreated with one transaction number.
    void swap(DataPyramid& other);
    // Another size: rebuilt with zero data (Recreated); the same size: nothing.
    void resize(const SizeT<int>& size);
    // Another profile object: taken and announced with ProfileChanged.
    void setProfile(const ProfilePtr& profile);

signals:
    void Recreated(int transaction);
    void Updated(int transaction);
    void PaletteChanged(int transaction);
    void ProfileChanged(int transaction);

private:
    friend class PyramidLevel;

    enum class Notice { None, Recreated, Updated, PaletteChanged, ProfileChanged };

    static int nextTransaction();
    // Takes a transaction number, emits, empties the changed region. Called without the mutex.
    void issue(Notice notice, int transaction);
    void issue(Notice notice);
    // Mutex held: what a fast update announces after taking the source's profile and palette.
    Notice reconcile(const ProfilePtr& profile, const PalettePtr& palette);
    void repoint();
    // Mutex held: the base moves to `level`; the former base gets validity words.
    void moveBase(int level);
    // Mutex held: every level invalid, every non-base validity word 0, the whole image changed.
    void invalidateAll();
    // The layouts of two pyramids match for the fast assignment.
    bool sameLayout(const DataPyramid& other) const;

    tRegion<int> changed_;
    int base_ = 0;
    std::vector<PyramidLevel> levels_;
    PalettePtr palette_;
    ProfilePtr profile_;
    int averaging_ = 1;
    mutable std::recursive_mutex mutex_;
};

} // namespace Nurvo::DataStorage
