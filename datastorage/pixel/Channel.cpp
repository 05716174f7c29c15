#include "datastorage/pixel/Channel.h"

namespace Nurvo::DataStorage {

namespace {

const char* const channelNames[ChannelIdCount] = {
    "(None)",      "Gray",        "Red",         "Green",       "Blue",        "Cyan",        "Magenta",
    "Yellow",      "Black",       "L",           "A",           "B",           "Indexed",     "Alpha",
    "Mask",        "Selection",   "Extra",       "(UserType0)", "(UserType1)", "(UserType2)", "(UserType3)",
    "(UserType4)", "(UserType5)", "(UserType6)", "(UserType7)",
};

} // namespace

bool isColorChannel(Channel id)
{
    return id >= Gray && id <= Indexed;
}

const char* channelName(Channel id)
{
    // Negative ids wrap to large unsigned values and land here as well.
    if (unsigned(id) >= unsigned(ChannelIdCount))
        return "(wrong channel id)";
    return channelNames[id];
}

Channel channelId(const char* name)
{
    if (!name)
        return ChannelNone;
    // The decision needs at most the first ten characters; never read past a shorter name.
    char c[10] = {};
    for (int i = 0; i < 10 && name[i]; ++i)
        c[i] = name[i];

    switch (c[0]) {
    case '(':
        // "(UserType0)" to "(UserType7)": the digit is the tenth character.
        return c[9] >= '0' && c[9] <= '7' ? Channel(UserType0 + (c[9] - '0')) : ChannelNone;
    case 'A':
        return c[1] ? Alpha : A;
    case 'B':
        if (!c[1])
            return B;
        return c[2] == 'a' ? Black : Blue;
    case 'C':
        return Cyan;
    case 'E':
        return Extra;
    case 'I':
        return Indexed;
    case 'L':
        return L;
    case 'R':
        return Red;
    case 'S':
        return Selection;
    case 'Y':
        return Yellow;
    case 'G':
        return c[2] == 'a' ? Gray : Green;
    case 'M':
        return c[2] == 'g' ? Magenta : Mask;
    default:
        return ChannelNone;
    }
}

} // namespace Nurvo::DataStorage
