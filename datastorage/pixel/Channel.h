#pragma once

// The vocabulary every image speaks in: channel ids, colour spaces, sample types and the
// channel-group filter.
namespace Nurvo::DataStorage {

enum Channel : int {
    ChannelNone = 0,
    Gray = 1,
    Red = 2,
    Green = 3,
    Blue = 4,
    Cyan = 5,
    Magenta = 6,
    Yellow = 7,
    Black = 8,
    L = 9,
    A = 10,
    B = 11,
    Indexed = 12,
    Alpha = 13,
    Mask = 14,
    Selection = 15,
    Extra = 16,
    UserType0 = 17,
    UserType1 = 18,
    UserType2 = 19,
    UserType3 = 20,
    UserType4 = 21,
    UserType5 = 22,
    UserType6 = 23,
    UserType7 = 24,
};

constexpr int ChannelIdCount = 25;
// Ends lists of channels and of channel descriptors.
constexpr Channel ChannelListEnd = Channel(-1);

enum ColorSpace : int {
    ColorSpaceNone = 0,
    ColorSpaceGray = 1,
    ColorSpaceRGB = 2,
    ColorSpaceCMYK = 3,
    ColorSpaceLab = 4,
    ColorSpaceIndexed = 5,
};

// Sample type: -1 unsigned 8-bit, -2 unsigned 16-bit, -3 float, -4 double; a positive value is
// a raw element of that many bytes that is never interpreted; 0 is no type.
using ChannelType = int;
constexpr ChannelType TypeU8 = -1;
constexpr ChannelType TypeU16 = -2;
constexpr ChannelType TypeF32 = -3;
constexpr ChannelType TypeF64 = -4;

// Bytes per element: 1 << ~t for the numeric types, the value itself for raw ones, 0 for none.
constexpr int elementSize(ChannelType t)
{
    return t < 0 ? (t >= TypeF64 ? 1 << ~t : 0) : t;
}

// Channel groups, combined as bits.
enum ChannelFilter : int {
    FilterColor = 1,   // ids 1 to 12
    FilterSpecial = 2, // Alpha, Mask, Selection, Extra
    FilterUser = 4,    // ids 17 to 24
    FilterAll = 7,
};

constexpr ChannelFilter operator|(ChannelFilter a, ChannelFilter b)
{
    return ChannelFilter(int(a) | int(b));
}

// Whether channel id belongs to a group of `filter` (ids outside 1 to 24 belong to none).
constexpr bool passesFilter(int id, ChannelFilter filter)
{
    if (id >= Gray && id <= Indexed)
        return (filter & FilterColor) != 0;
    if (id >= Alpha && id <= Extra)
        return (filter & FilterSpecial) != 0;
    if (id >= UserType0 && id <= UserType7)
        return (filter & FilterUser) != 0;
    return false;
}

bool isColorChannel(Channel id);
// Display name of a channel id; "(wrong channel id)" outside 0 to 24.
const char* channelName(Channel id);
// The id of a display name, 0 when unknown.
Channel channelId(const char* name);

} // namespace Nurvo::DataStorage
