/*
 * Builds and re-roots a stack of image levels, each sized by halving the one before it. The
 * constructors reduce their input to a size and a PixelFormat and pass through Init, which checks
 * the format and rebuilds levels_; the one taking a plane then puts the plane's channels into
 * level 0. One level, base_, is the reference that channelReadOnly reads; the others carry a
 * validity word per tile with one bit per channel. Init, channelReadOnly and the base level calls
 * share the recursive mutex_, and SetBaseLevel keeps base_, validity_, invalid_ and changed_ in
 * step.
 */
#include "datastorage/pyramid/DataPyramid.h"

#include "datastorage/plane/PixelPlane.h"

#include "cmm/profile/cProfile.h"

#include <QtGlobal>

#include <algorithm>

namespace Nurvo::DataStorage {

using namespace PyramidDetail;

namespace {

// An empty size becomes 64 x 64, so a pyramid has pixels even when built from nothing.
SizeT<int> usableSize(const SizeT<int>& size)
{
    return size.isEmpty() ? SizeT<int>(64, 64) : size;
}

PixelFormat singleChannel(Channel id, ChannelType type)
{
    PixelFormat format;
    format.addChannel(id, type);
    return format;
}

// The set-up checks: a pyramid never holds what its levels cannot derive.
void checkFormat(const PixelFormat& format, bool palette)
{
    bool first = true;
    ChannelType firstType = 0;
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        const ChannelType type = format.typeAt(i);
        if (id == ChannelNone)
            continue;
        // Positions without a channel were skipped above; any other id must lie within Gray to
        // Extra, as qFatal ends the program.
        if (id < Gray || id > Extra)
            qFatal("Unsupported ChannelId: %d\n", int(id));
        if (id == Indexed && !palette)
            qFatal("For indexed mode, palette must be defined\n");
        if (id != Indexed && palette)
            qFatal("Unsupported ChannelId: %d with palette\n", int(id));
        // Usable channel types are negative numbers, so 0, which stands for no type, is refused
        // here too.
        if (type >= 0)
            qFatal("Unsupported ChannelType: %d\n", type);
        if (first) {
            if (palette && type != TypeU8)
                qFatal("Palette supported only 8bit channel type\n");
            firstType = type;
            // The first real channel sets the type for all later ones: U8 followed by a 16-bit
            // channel ends in qFatal.
            first = false;
        } else if (type != firstType) {
            qFatal("Expected ChannelType: %d\n", firstType);
        }
    }
}

} // namespace

DataPyramid::DataPyramid() : QObject(nullptr) {}

DataPyramid::DataPyramid(const PixelPlane& plane) : QObject(nullptr)
{
    // A copy shares the plane's channel objects, taken under the plane's lock in one go.
    const PixelPlane shared(plane);
    const bool empty = shared.size().isEmpty();
    const PixelFormat format = shared.pixelFormat(FilterColor | FilterSpecial);
    // A plane without area keeps its empty channels to itself: level 0 gets fresh zero ones.
    Init(usableSize(shared.size()), format, shared.palette(), shared.profile(), !empty);
    if (empty)
        return;
    // Must follow Init, which replaces levels_ and with it any slots filled earlier.
    PyramidLevel& base = levels_[0];
    PyramidLevel::SpinGuard guard(base);
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        base.slots_[id] = const_cast<DataChannel*>(shared.channelReadOnly(id));
    }
}

// Palette indices are not quantities: the mean of entries 2 and 8 would be entry 5, an unrelated
// colour. This constructor alone sets averaging_ to 0.
DataPyramid::DataPyramid(const PalettePtr& palette, const SizeT<int>& size, const ProfilePtr& profile)
    : QObject(nullptr), averaging_(0)
{
    Init(usableSize(size), singleChannel(Indexed, TypeU8), palette, profile, false);
}

DataPyramid::DataPyramid(ChannelType type, const SizeT<int>& size) : QObject(nullptr)
{
    Init(usableSize(size), singleChannel(Alpha, type), nullptr, nullptr, false);
}

DataPyramid::DataPyramid(const ChannelSet& set, ChannelType type, const SizeT<int>& size, const ProfilePtr& profile)
    : QObject(nullptr)
{
    Init(usableSize(size), PixelFormat(set, type), nullptr, profile, false);
}

DataPyramid::DataPyramid(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile) : QObject(nullptr)
{
    Init(usableSize(size), format, nullptr, profile, false);
}

DataPyramid::~DataPyramid() = default;

void DataPyramid::Init(SizeT<int> size, const PixelFormat& format, const PalettePtr& palette, const ProfilePtr& profile,
                       bool shareBase)
{
    checkFormat(format, bool(palette));
    std::lock_guard<std::recursive_mutex> state(mutex_);
    palette_ = palette;
    profile_ = profile;
    int count = CalcPyramidLevels(size);
    if (count < 1) {
        size = SizeT<int>(64, 64);
        count = 1;
    }
    // A base level kept from before survives only if the new stack still has it: base_ 3 with 3
    // levels falls back to 0.
    if (base_ >= count)
        base_ = 0;
    std::vector<PyramidLevel> fresh(static_cast<std::size_t>(count));
    // The old levels end up in fresh and are destroyed on return, while mutex_ is still held.
    levels_.swap(fresh);
    for (int i = 0; i < count; ++i) {
        // Only level 0 can be told to expect shared channels; the smaller levels have none to take
        // over.
        levels_[std::size_t(i)].Init(this, i, size, format, shareBase && i == 0);
        size = halfSize(size);
    }
}

int DataPyramid::baseLevel() const
{
    std::lock_guard<std::recursive_mutex> state(mutex_);
    return base_;
}

const DataChannel* DataPyramid::channelReadOnly(Channel c) const
{
    std::lock_guard<std::recursive_mutex> state(mutex_);
    if (levels_.empty())
        return nullptr;
    const PyramidLevel& base = levels_[std::size_t(base_)];
    return base.channelReadOnly(RectT<int>(base.size()), c);
}

int DataPyramid::GetLevelForScale(double& scale) const
{
    return levelForScale(scale, levelCount());
}

// Searches from the smallest level up for the first whose longer side reaches n. With longer sides
// 1000, 500 and 250, n = 300 gives level 1; n = 2000 gives 0, the largest there is.
int DataPyramid::GetLevelForSize(int n) const
{
    for (int i = levelCount() - 1; i >= 1; --i) {
        const SizeT<int>& s = levels_[std::size_t(i)].size();
        if (std::max(s.width, s.height) >= n)
            return i;
    }
    return 0;
}

// The caller holds mutex_ and passes a level in range. The former base gets one zero word per
// tile, so 3 x 2 tiles give six words with no channel valid; the new base's words are dropped,
// since a base is not derived from another level.
void DataPyramid::moveBase(int level)
{
    PyramidLevel& former = levels_[std::size_t(base_)];
    former.validity_.assign(std::size_t(former.tilesAcross_) * std::size_t(former.tilesDown_), 0u);
    base_ = level;
    levels_[std::size_t(level)].validity_.clear();
}

void DataPyramid::invalidateAll()
{
    for (PyramidLevel& level : levels_) {
        level.invalid_.Include(RectT<int>(level.size()));
        if (level.index() != base_)
            std::fill(level.validity_.begin(), level.validity_.end(), 0u);
    }
    changed_ = RectT<int>(levels_[0].size());
}

// A level out of range or already the base changes nothing. With validate the picture is kept;
// without it the new base's present content becomes the reference and the other levels lose their
// validity.
void DataPyramid::SetBaseLevel(int level, bool validate)
{
    std::lock_guard<std::recursive_mutex> state(mutex_);
    if (level == base_ || level < 0 || level >= levelCount())
        return;
    std::uint32_t bits = 0;
    if (validate) {
        const PyramidLevel& target = levels_[std::size_t(level)];
        for (Channel c : levels_[0].channelSet(FilterColor | FilterSpecial)) {
            // Done before moveBase, while the former base is still the reference the target is
            // brought up to date from.
            target.ValidateData(RectT<int>(target.size()), c);
            // Bit c stands for channel c: ids 1, 2 and 3 give 2 + 4 + 8 = 14.
            bits |= 1u << c;
        }
    }
    const int former = base_;
    moveBase(level);
    if (validate) {
        std::vector<std::uint32_t>& words = levels_[std::size_t(former)].validity_;
        // moveBase zeroed these words, yet the former base still holds good pixels, so its tiles
        // are marked valid again for the channels just validated.
        std::fill(words.begin(), words.end(), bits);
        changed_ = RectT<int>(levels_[0].size());
    } else {
        invalidateAll();
    }
}

} // namespace Nurvo::DataStorage
