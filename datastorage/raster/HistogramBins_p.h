#pragma once

// The bin rules of the histograms: 256 bins for 8-bit samples, 2048 for all other types.

#include "datastorage/Channel.h"

#include <type_traits>

namespace Nurvo::DataStorage::HistogramBins {

template <class T>
constexpr int binCount()
{
    return std::is_same_v<T, unsigned char> ? 256 : 2048;
}

// Floating-point places: v * 2047 in the sample's precision, truncated; values outside 0..1
// fall in the nearest end bin and NaN in bin 0.
template <class F>
inline int floatBin(F v)
{
    const F p = v * F(2047);
    if (!(p >= F(0)))
        return 0;
    if (p >= F(2047))
        return 2047;
    return int(p);
}

template <class T>
inline int bin(T v)
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return v;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return int(unsigned(v) * 2047u / 65535u);
    else
        return floatBin(v);
}

template <class T>
constexpr bool isSample = std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short> ||
                          std::is_same_v<T, float> || std::is_same_v<T, double>;

// Calls f with a value of the sample type of `type` (-1 to -4); false for any other type.
template <class F>
bool withSampleType(ChannelType type, F&& f)
{
    switch (type) {
    case TypeU8:
        f((unsigned char)0);
        return true;
    case TypeU16:
        f((unsigned short)0);
        return true;
    case TypeF32:
        f(0.0f);
        return true;
    case TypeF64:
        f(0.0);
        return true;
    default:
        return false;
    }
}

} // namespace Nurvo::DataStorage::HistogramBins
