#pragma once

// The channel type of a C++ sample type and its full-scale value, for code templated over the
// sample type.

#include "datastorage/pixel/Channel.h"

#include <type_traits>

namespace Nurvo::DataStorage {

template <class T>
constexpr ChannelType channelTypeOf()
{
    static_assert(std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short> || std::is_same_v<T, float>
                      || std::is_same_v<T, double>,
                  "a sample type");
    if constexpr (std::is_same_v<T, unsigned char>)
        return TypeU8;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return TypeU16;
    else if constexpr (std::is_same_v<T, float>)
        return TypeF32;
    else
        return TypeF64;
}

// The largest sample value: 255, 65535, or 1 for floating point.
template <class T>
constexpr double sampleFullScale()
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return 255.0;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return 65535.0;
    else
        return 1.0;
}

} // namespace Nurvo::DataStorage
