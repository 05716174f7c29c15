/*
 * Keeps one presence flag per channel id, with a count and two end ids derived from the flags, and
 * works out a colour space from the members. Insertion goes through addChannel, which updates
 * flag, count and ends together. Removal has two stages: dropChannel clears a flag and lowers the
 * count, then mendEnds rescans for an end that has gone, so the set operators can drop many ids
 * before one repair. Iterators point at the set and read its flags as they move, so the set must
 * outlive them.
 */
#include "datastorage/pixel/ChannelSet.h"

#include <cstdarg>

namespace Nurvo::DataStorage {

namespace {

// One unsigned comparison rejects both sides of the range: ChannelListEnd (-1) wraps to the
// largest unsigned value and fails like 25 does.
bool validId(int id)
{
    return unsigned(id) < unsigned(ChannelIdCount);
}

// Group bit of ChannelFilter that selects an id; id 0 belongs to no group.
int filterGroup(int id)
{
    if (id >= Gray && id <= Indexed)
        return FilterColor;
    if (id >= Alpha && id <= Extra)
        return FilterSpecial;
    if (id >= UserType0 && id <= UserType7)
        return FilterUser;
    return 0;
}

struct SpaceChannels
{
    ColorSpace space;
    unsigned mask; // bit n for colour channel id n
};

constexpr unsigned bit(Channel id)
{
    return 1u << id;
}

// In the order the classification tries them; the groups are disjoint.
constexpr SpaceChannels spaceChannels[] = {
    {ColorSpaceRGB, bit(Red) | bit(Green) | bit(Blue)},
    {ColorSpaceCMYK, bit(Cyan) | bit(Magenta) | bit(Yellow) | bit(Black)},
    {ColorSpaceLab, bit(L) | bit(A) | bit(B)},
    {ColorSpaceGray, bit(Gray)},
    {ColorSpaceIndexed, bit(Indexed)},
};

} // namespace

// Clamping start to 0 to 25 keeps skip() from indexing before the flags and gives every end
// position the same id, which equality relies on.
ChannelSet::const_iterator::const_iterator(const ChannelSet& set, int start)
    : m_set(&set), m_id(start < 0 ? 0 : (start > ChannelIdCount ? ChannelIdCount : start))
{
    skip();
}

ChannelSet::const_iterator& ChannelSet::const_iterator::operator++()
{
    // Stepping an iterator that is already at the end leaves it there.
    if (m_id < ChannelIdCount) {
        ++m_id;
        skip();
    }
    return *this;
}

ChannelSet::const_iterator ChannelSet::const_iterator::operator++(int)
{
    const_iterator before = *this;
    ++*this;
    return before;
}

void ChannelSet::const_iterator::skip()
{
    // The bound is tested first because m_present has no element 25.
    while (m_id < ChannelIdCount && !m_set->m_present[m_id])
        ++m_id;
}

ChannelSet::ChannelSet()
{
    clear();
}

ChannelSet::ChannelSet(unsigned count, ...)
{
    clear();
    va_list args;
    va_start(args, count);
    // Channel has int as its underlying type, so each argument is read as int; count must not
    // exceed the number of ids passed.
    for (unsigned i = 0; i < count; ++i)
        addChannel(Channel(va_arg(args, int)));
    va_end(args);
}

ChannelSet::ChannelSet(std::initializer_list<Channel> ids)
{
    clear();
    for (Channel id : ids)
        addChannel(id);
}

ChannelSet ChannelSet::standardChannels(ColorSpace space, bool alpha)
{
    switch (space) {
    case ColorSpaceGray:
        // Braces select the initializer_list constructor even for a single id, so the deleted
        // Channel constructor is not chosen.
        return alpha ? ChannelSet{Gray, Alpha} : ChannelSet{Gray};
    case ColorSpaceRGB:
        return alpha ? ChannelSet{Red, Green, Blue, Alpha} : ChannelSet{Red, Green, Blue};
    case ColorSpaceCMYK:
        return alpha ? ChannelSet{Cyan, Magenta, Yellow, Black, Alpha} : ChannelSet{Cyan, Magenta, Yellow, Black};
    case ColorSpaceLab:
        return alpha ? ChannelSet{L, A, B, Alpha} : ChannelSet{L, A, B};
    case ColorSpaceIndexed:
        // Indexed images carry no alpha channel.
        return ChannelSet{Indexed};
    default:
        return ChannelSet();
    }
}

void ChannelSet::clear()
{
    for (bool& p : m_present)
        p = false;
    m_count = 0;
    m_first = 0;
    m_last = 0;
}

void ChannelSet::addChannel(Channel id)
{
    if (!validId(id) || m_present[id])
        return;
    m_present[id] = true;
    // Compared with the count rather than with first == 0, so that id 0 (the skipped positions
    // of a pixel format) is kept as the lowest id whatever the order of insertion.
    if (m_count == 0 || id < m_first)
        m_first = std::int8_t(id);
    if (m_count == 0 || id > m_last)
        m_last = std::int8_t(id);
    ++m_count;
}

void ChannelSet::removeChannel(Channel id)
{
    // Leaving early for an absent id keeps the count equal to the number of set flags.
    if (!validId(id) || !m_present[id])
        return;
    dropChannel(id);
    mendEnds();
}

// Clears a present id without touching first and last; mendEnds() puts them right.
void ChannelSet::dropChannel(int id)
{
    m_present[id] = false;
    --m_count;
}

// Rescans an end only if its id was dropped: taking Red (2) from {Red, Green, Blue} moves m_first
// to 3 and leaves m_last at 4.
void ChannelSet::mendEnds()
{
    if (m_count == 0 || !m_present[m_first])
        set_front();
    if (m_count == 0 || !m_present[m_last])
        set_back();
}

void ChannelSet::set_front()
{
    // This value stands when the scan finds nothing, so an empty set reports 0.
    m_first = 0;
    for (int id = 0; id < ChannelIdCount; ++id) {
        if (m_present[id]) {
            m_first = std::int8_t(id);
            return;
        }
    }
}

void ChannelSet::set_back()
{
    m_last = 0;
    for (int id = ChannelIdCount - 1; id >= 0; --id) {
        if (m_present[id]) {
            m_last = std::int8_t(id);
            return;
        }
    }
}

// Gathers the colour ids as bits and tests them against each space. Red and Green give 4 + 8 = 12,
// which lies within the RGB mask 28 but does not fill it: RGB when complete is false, none when it
// is true. Adding Cyan (32) leaves a bit outside every mask, so neither mode finds a space. No
// colour ids at all also gives none.
ColorSpace ChannelSet::classify(bool complete) const
{
    unsigned colour = 0;
    for (int id = Gray; id <= Indexed; ++id) {
        if (m_present[id])
            colour |= 1u << id;
    }
    for (const SpaceChannels& s : spaceChannels) {
        if (colour & ~s.mask)
            continue; // a colour channel of another space is present
        if (complete ? (colour & s.mask) == s.mask : (colour & s.mask) != 0)
            return s.space;
    }
    return ColorSpaceNone;
}

ColorSpace ChannelSet::colorSpace() const
{
    return classify(true);
}

ColorSpace ChannelSet::incompleteColorSpace() const
{
    return classify(false);
}

ChannelSet ChannelSet::filter(ChannelFilter f) const
{
    ChannelSet result;
    for (Channel id : *this) {
        // Id 0 has group 0, so it is dropped even under FilterAll.
        if (filterGroup(id) & f)
            result.addChannel(id);
    }
    return result;
}

ChannelSet& ChannelSet::operator|=(const ChannelSet& other)
{
    for (int id = 0; id < ChannelIdCount; ++id) {
        if (other.m_present[id] && !m_present[id])
            addChannel(Channel(id));
    }
    return *this;
}

ChannelSet& ChannelSet::operator&=(const ChannelSet& other)
{
    for (int id = 0; id < ChannelIdCount; ++id) {
        if (m_present[id] && !other.m_present[id])
            dropChannel(id);
    }
    mendEnds();
    return *this;
}

// Each flag is read before it is cleared, so subtracting a set from itself empties it.
ChannelSet& ChannelSet::operator-=(const ChannelSet& other)
{
    for (int id = 0; id < ChannelIdCount; ++id) {
        if (m_present[id] && other.m_present[id])
            dropChannel(id);
    }
    mendEnds();
    return *this;
}

// The ends follow from the flags and need no comparison; the count only settles unequal sizes
// early.
bool ChannelSet::operator==(const ChannelSet& other) const
{
    if (m_count != other.m_count)
        return false;
    for (int id = 0; id < ChannelIdCount; ++id) {
        if (m_present[id] != other.m_present[id])
            return false;
    }
    return true;
}

} // namespace Nurvo::DataStorage
