// Change notification, fast updates and the operations that replace a pyramid's contents.
#include "datastorage/pyramid/DataPyramid.h"

#include "datastorage/plane/PixelPlane.h"

#include "cmm/profile/cProfile.h"

#include <QtGlobal>

#include <atomic>

namespace Nurvo::DataStorage {

namespace {

// One counter for all pyramids; 0 is issued once at most (never after the first wrap).
std::atomic<int> transactionCounter{0};

} // namespace

// Draws the next number in a compare-and-swap loop, so two threads cannot receive the same one
// until the counter has gone all the way round. Relaxed order is enough because no other data is
// published through the counter.
int DataPyramid::nextTransaction()
{
    int current = transactionCounter.load(std::memory_order_relaxed);
    int next;
    do {
        // The addition is unsigned because signed overflow is undefined. From 0 the result is 1;
        // past the largest int the numbers go on as negative ones, and from -1 the sum is 0, which
        // becomes 1. A failed exchange reloads current, so next is worked out again.
        next = int(unsigned(current) + 1u);
        if (next == 0)
            next = 1;
    } while (!transactionCounter.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return next;
}

// Emits first and empties the region afterwards, so slots called directly from the emit can still
// read what changed. Notice::None returns before the clearing and leaves pending changes for a
// later signal.
void DataPyramid::issue(Notice notice, int transaction)
{
    switch (notice) {
    case Notice::None:
        return;
    case Notice::Recreated:
        emit Recreated(transaction);
        break;
    case Notice::Updated:
        emit Updated(transaction);
        break;
    case Notice::PaletteChanged:
        emit PaletteChanged(transaction);
        break;
    case Notice::ProfileChanged:
        emit ProfileChanged(transaction);
        break;
    }
    // Taken after the slots have run: holding it during the emit would block a reader thread that
    // a slot might be waiting for.
    std::lock_guard<std::recursive_mutex> state(mutex_);
    changed_.clear();
}

void DataPyramid::issue(Notice notice)
{
    if (notice != Notice::None)
        issue(notice, nextTransaction());
}

// The test has a block of its own so that the lock is gone before the signal goes out. An empty
// region uses up no transaction number.
void DataPyramid::NotifyChanges()
{
    {
        std::lock_guard<std::recursive_mutex> state(mutex_);
        if (changed_.isEmpty())
            return;
    }
    issue(Notice::Updated);
}

// Picks a single notice for the whole fast update: a new profile hides a new palette, and either
// hides a plain update. The caller issues it after releasing the mutex.
DataPyramid::Notice DataPyramid::reconcile(const ProfilePtr& profile, const PalettePtr& palette)
{
    if (profile_ == profile) {
        // A pyramid without a palette stays without one, whatever the source has. Another palette
        // object with equal contents counts as unchanged and the old object is kept; a null source
        // palette against an existing one falls through and is taken.
        if (!palette_ || palette_ == palette || (palette && *palette == *palette_))
            return changed_.isEmpty() ? Notice::None : Notice::Updated;
        palette_ = palette;
        return Notice::PaletteChanged;
    }
    // The palette comes along uncompared, so a source that differs in both yields ProfileChanged
    // alone.
    profile_ = profile;
    palette_ = palette;
    return Notice::ProfileChanged;
}

// Levels carry a pointer to their pyramid, which goes stale when the vector moves to another one.
// This has to run after any such exchange, before the levels are used.
void DataPyramid::repoint()
{
    for (PyramidLevel& level : levels_)
        level.owner_ = this;
}

DataPyramid& DataPyramid::FastUpdate(const DataPyramid& src, const tRegion<int>& region)
{
    const int base = baseLevel();
    if (levels_.empty() || src.levelCount() <= base) {
        qCritical("DataPyramid::FastUpdate(): source without level %d\n", base);
        return *this;
    }
    PyramidLevel& mine = levels_[std::size_t(base)];
    const PyramidLevel& theirs = src.levels_[std::size_t(base)];
    // Level 0 decides which channels take part. They are all checked before the first slot
    // changes, so a refused source leaves this pyramid as it was.
    const ChannelSet channels = levels_[0].channelSet(FilterColor | FilterSpecial);
    bool fits = theirs.size() == mine.size();
    for (Channel c : channels)
        fits = fits && theirs.channelType(c) == mine.channelType(c);
    if (!fits) {
        qCritical("DataPyramid::FastUpdate(): source level %d differs in size or channels\n", base);
        return *this;
    }
    bool first = true;
    for (Channel c : channels) {
        // The source is brought up to date under its own state mutex, before ours is taken, so
        // two pyramids updating from each other cannot wait on one another.
        for (const RectT<int>& r : region)
            theirs.ValidateData(r, c);
        std::lock_guard<std::recursive_mutex> state(mutex_);
        {
            // One level's pointer is read while the other's is replaced, so the guard covers both.
            // Afterwards the two pyramids refer to the same channel object.
            PyramidLevel::PairGuard guard(mine, theirs);
            mine.slots_[c] = theirs.slots_[c];
        }
        if (first)
            for (const RectT<int>& r : region)
                mine.InvalidateData(r, c);
        first = false;
    }
    Notice notice;
    {
        // reconcile needs the mutex and issue must run without it, so the notice is carried out of
        // this block.
        std::lock_guard<std::recursive_mutex> state(mutex_);
        notice = reconcile(src.profile_, src.palette_);
    }
    issue(notice);
    return *this;
}

// Holds the mutex from the layout check to the last swapped channel, so a derivation on another
// thread cannot mix old and new channels.
DataPyramid& DataPyramid::FastUpdate(const PixelPlane& plane, const tRegion<int>& region)
{
    const PixelPlane shared(plane);
    Notice notice;
    {
        std::lock_guard<std::recursive_mutex> state(mutex_);
        if (levels_.empty())
            return *this;
        PyramidLevel& mine = levels_[std::size_t(base_)];
        const ChannelSet channels = levels_[0].channelSet(FilterColor | FilterSpecial);
        // The plane is measured against the base, not level 0: a 1000 x 600 image whose base is
        // level 1 takes a 500 x 300 plane.
        bool fits = shared.size() == mine.size();
        for (Channel c : channels)
            fits = fits && shared.channelType(c) == mine.channelType(c);
        if (!fits) {
            qCritical("DataPyramid::FastUpdate(): plane differs from level %d in size or channels\n", base_);
            return *this;
        }
        bool first = true;
        for (Channel c : channels) {
            // The cast is needed because slots hold non-const channels. After the swap this
            // variable holds the former channel; being declared outside the guard's block, it
            // drops that reference when the guard is already released.
            SmartPtr<DataChannel> object(const_cast<DataChannel*>(shared.channelReadOnly(c)));
            {
                PyramidLevel::SpinGuard guard(mine);
                mine.slots_[c].swap(object);
            }
            if (first)
                for (const RectT<int>& r : region)
                    mine.InvalidateData(r, c);
            first = false;
        }
        notice = reconcile(shared.profile(), shared.palette());
    }
    issue(notice);
    return *this;
}

// Replaces one channel of the base and leaves profile and palette alone, so Updated is the one
// signal it can emit.
DataPyramid& DataPyramid::FastUpdate(Channel c, const DataChannel& channel, const tRegion<int>& region)
{
    bool notify;
    {
        std::lock_guard<std::recursive_mutex> state(mutex_);
        if (levels_.empty())
            return *this;
        PyramidLevel& mine = levels_[std::size_t(base_)];
        if (!mine.hasChannel(c) || channel.size() != mine.size() || channel.type() != mine.channelType(c)) {
            qCritical("DataPyramid::FastUpdate(): channel %d does not fit level %d\n", int(c), base_);
            return *this;
        }
        // A new channel object is put in place instead of writing into the old one, so readers
        // holding a reference to the former object see no change under their hands.
        SmartPtr<DataChannel> copy(new DataChannel(channel));
        {
            PyramidLevel::SpinGuard guard(mine);
            mine.slots_[c].swap(copy);
        }
        for (const RectT<int>& r : region)
            mine.InvalidateData(r, c);
        // Read under the mutex for use after it. Changes still pending from earlier writes count
        // too, so even an empty region can lead to Updated.
        notify = !changed_.isEmpty();
    }
    if (notify)
        issue(Notice::Updated);
    return *this;
}

// The QObject part starts afresh: no parent, and none of the source's signal connections. The
// source's mutex keeps its levels from being derived or invalidated during the copying.
DataPyramid::DataPyramid(const DataPyramid& other) : QObject(nullptr)
{
    std::lock_guard<std::recursive_mutex> state(other.mutex_);
    base_ = other.base_;
    averaging_ = other.averaging_;
    palette_ = other.palette_;
    profile_ = other.profile_;
    std::vector<PyramidLevel> levels(other.levels_);
    levels_.swap(levels);
    repoint();
    if (!levels_.empty())
        changed_ = RectT<int>(levels_[0].size());
}

// An empty pyramid on either side never matches, which sends assignment down the replacing path.
// Differing base levels or palette contents do not matter here, since the fast assignment moves
// the base and reconcile compares the palettes.
bool DataPyramid::sameLayout(const DataPyramid& other) const
{
    if (levels_.empty() || other.levels_.empty() || levels_.size() != other.levels_.size())
        return false;
    const PyramidLevel& mine = levels_[0];
    const PyramidLevel& theirs = other.levels_[0];
    return mine.size() == theirs.size() && mine.channelType(ChannelNone) == theirs.channelType(ChannelNone)
           && mine.channelSet(FilterColor | FilterSpecial) == theirs.channelSet(FilterColor | FilterSpecial)
           && bool(palette_) == bool(other.palette_);
}

DataPyramid& DataPyramid::operator=(const DataPyramid& other)
{
    if (&other == this)
        return *this;
    if (!sameLayout(other)) {
        DataPyramid copy(other);
        swap(copy);
        return *this;
    }
    tRegion<int> changed;
    {
        // Both mutexes are taken together, so two pyramids being assigned to each other on
        // different threads cannot deadlock. Equal level counts make the other's base index valid
        // here too.
        std::scoped_lock state(mutex_, other.mutex_);
        const int w = other.base_;
        PyramidLevel& mine = levels_[std::size_t(w)];
        const PyramidLevel& theirs = other.levels_[std::size_t(w)];
        if (profile_ == other.profile_ && averaging_ == other.averaging_) {
            // What this level may show differently from theirs: areas changed and not read
            // since, and tiles that are not the same objects.
            changed = mine.invalid_;
            const ChannelSet channels = levels_[0].channelSet(FilterColor | FilterSpecial);
            PyramidLevel::PairGuard guard(mine, theirs);
            for (Channel c : channels)
                if (mine.slots_[c] && theirs.slots_[c])
                    mine.slots_[c]->fastAddDifferences(*theirs.slots_[c], changed);
        } else {
            // A different profile or display flag can alter pixels whose tiles are identical, so
            // comparing tiles would prove nothing and the whole level counts.
            changed = RectT<int>(mine.size());
        }
        if (w != base_) {
            // Levels derived from the former base were never checked against the new one: all
            // of them are derived again.
            moveBase(w);
            invalidateAll();
        } else if (w == 0) {
            // The region is in pixels of level w and changed_ in level-0 pixels; the two units
            // agree when w is 0.
            changed_ |= changed;
        }
        averaging_ = other.averaging_;
    }
    // Called after the locks are released, because it emits signals. By now the base index equals
    // the source's, which is the level it shares.
    return FastUpdate(other, changed);
}

// A plane always becomes level 0, so the base moves there if it was elsewhere. The fast path keeps
// the level list and its observers' view of it; the other one builds a new pyramid and swaps it
// in, which emits Recreated.
DataPyramid& DataPyramid::operator=(const PixelPlane& plane)
{
    const PixelPlane shared(plane);
    bool fast;
    {
        std::lock_guard<std::recursive_mutex> state(mutex_);
        fast = !levels_.empty() && shared.tilesAcross() > 0 && levels_[0].size() == shared.size()
               && levels_[0].channelType(ChannelNone) == shared.channelType(ChannelNone)
               && levels_[0].channelSet(FilterColor | FilterSpecial) == shared.channelSet(FilterAll)
               && bool(palette_) == bool(shared.palette());
    }
    if (!fast) {
        DataPyramid fresh(shared);
        swap(fresh);
        return *this;
    }
    tRegion<int> changed;
    {
        std::lock_guard<std::recursive_mutex> state(mutex_);
        PyramidLevel& base = levels_[0];
        if (profile_ == shared.profile()) {
            changed = base.invalid_;
            const ChannelSet channels = base.channelSet(FilterColor | FilterSpecial);
            PyramidLevel::SpinGuard guard(base);
            for (Channel c : channels) {
                const DataChannel* theirs = shared.channelReadOnly(c);
                if (base.slots_[c] && theirs)
                    base.slots_[c]->fastAddDifferences(*theirs, changed);
            }
        } else {
            changed = RectT<int>(base.size());
        }
        changed_ |= changed;
        // The move must come before FastUpdate, which compares the plane with the current base and
        // would refuse a full-size plane against a coarser one.
        if (base_ != 0) {
            moveBase(0);
            invalidateAll();
        }
    }
    return FastUpdate(shared, changed);
}

// Exchanges contents but not QObject identity: observers stay connected to the pyramid they chose
// and learn of its new contents through Recreated. The transaction number is drawn once, before
// the locks, to serve both signals.
void DataPyramid::swap(DataPyramid& other)
{
    if (&other == this)
        return;
    const int transaction = nextTransaction();
    {
        std::scoped_lock state(mutex_, other.mutex_);
        std::swap(base_, other.base_);
        levels_.swap(other.levels_);
        palette_.swap(other.palette_);
        profile_.swap(other.profile_);
        std::swap(averaging_, other.averaging_);
        repoint();
        other.repoint();
        // Each side now shows another image, so earlier pending changes are dropped and the whole
        // of the new level 0 is marked, or nothing when there are no levels.
        for (DataPyramid* p : {this, &other}) {
            p->changed_.clear();
            if (!p->levels_.empty())
                p->changed_ = RectT<int>(p->levels_[0].size());
        }
    }
    issue(Notice::Recreated, transaction);
    other.issue(Notice::Recreated, transaction);
}

// Builds a fresh pyramid of the same kind and swaps it in; the old contents die with the
// temporary. An empty pyramid gets 8-bit Alpha, and its profile is set by hand because that
// constructor takes none.
void DataPyramid::resize(const SizeT<int>& size)
{
    if (!levels_.empty() && levels_[0].size() == size)
        return;
    if (levels_.empty()) {
        DataPyramid fresh(TypeU8, size);
        fresh.profile_ = profile_;
        swap(fresh);
    } else if (palette_) {
        DataPyramid fresh(palette_, size, profile_);
        swap(fresh);
    } else {
        DataPyramid fresh(levels_[0].channelSet(FilterColor | FilterSpecial), levels_[0].channelType(ChannelNone), size,
                          profile_);
        swap(fresh);
    }
}

// Compares profile objects, not their contents. Changes still pending can be read while
// ProfileChanged is delivered and are cleared after it, so no separate Updated follows for them.
void DataPyramid::setProfile(const ProfilePtr& profile)
{
    {
        std::lock_guard<std::recursive_mutex> state(mutex_);
        if (profile_ == profile)
            return;
        profile_ = profile;
    }
    issue(Notice::ProfileChanged);
}

} // namespace Nurvo::DataStorage
