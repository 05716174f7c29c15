#pragma once

#include "datastorage/color/ColorExchange.h"

namespace Nurvo {
class ISettings;
}

namespace Nurvo::DataStorage {

// A colour in a settings store: the keys "colorSpace", the components ("L", "a", "b"; "R",
// "G", "B"; "C", "M", "Y", "K"), "T" for an alpha other than 1.0 and "Extra" for the channel
// of a single value, all in the group `key`, which the colour occupies alone. No profile is
// stored: a colour held in a profile other than its space's default is written in Lab, and
// every loaded colour stands in its space's default profile. The store's current group is
// the same after each call as before.

// False, with a critical log line, when nothing was written (an empty group name, which would
// address the caller's whole current group) or when the colour's profile could not be
// converted to Lab: it is then stored as its own components in its space's default profile.
bool SaveColorExchange(ISettings& settings, const char* key, const ColorExchange& color);

// The colour stored in the group `key`; missing or unreadable keys read as 0 (alpha 1). A copy
// of `fallback` when the group holds no usable colour space or channel, or `key` is empty.
ColorExchange LoadColorExchange(const ISettings& settings, const char* key, const ColorExchange& fallback);

} // namespace Nurvo::DataStorage
