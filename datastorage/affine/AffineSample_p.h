#pragma once

#include "datastorage/pixel/Channel.h"

#include <cstdint>

// Per-sample-type rules of the affine transforms: the full value, the alpha factor, box means
// and the storing of float results.
namespace Nurvo::DataStorage::AffineDetail {

template <class T>
struct SampleTraits;

// Shared by the two integer types. Float results are rounded half away from zero and saturate
// to the type's range (NaN gives 0).
template <class T, unsigned Max>
struct IntegerSampleTraits
{
    using Acc = std::uint64_t;
    static constexpr bool isFloat = false;
    static constexpr T full = T(Max);

    static float alphaFactor(T a) { return float(a) / float(Max); }
    static T storeRounded(float v)
    {
        if (!(v >= 0.0f))
            return T(0);
        if (v >= float(Max))
            return T(Max);
        return T(int(v + 0.5f));
    }
    // Integer results are always kept in range; the clamp flag is for float.
    static T storeClamped(float v, bool) { return storeRounded(v); }
    static T boxMean(Acc sum, long long count) { return T(sum / Acc(count)); }
};

template <>
struct SampleTraits<unsigned char> : IntegerSampleTraits<unsigned char, 255>
{
    static constexpr ChannelType type = TypeU8;
};

template <>
struct SampleTraits<unsigned short> : IntegerSampleTraits<unsigned short, 65535>
{
    static constexpr ChannelType type = TypeU16;
};

template <>
struct SampleTraits<float>
{
    using Acc = float;
    static constexpr bool isFloat = true;
    static constexpr ChannelType type = TypeF32;
    static constexpr float full = 1.0f;

    static float alphaFactor(float a) { return a; }
    static float storeRounded(float v) { return v; }
    // [0, 1] with the flag (NaN gives 0), the value itself without.
    static float storeClamped(float v, bool clamp)
    {
        if (!clamp)
            return v;
        return v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f);
    }
    static float boxMean(float sum, long long count) { return sum / float(count); }
};

} // namespace Nurvo::DataStorage::AffineDetail
