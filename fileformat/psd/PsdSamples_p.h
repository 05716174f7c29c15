#pragma once

// Sample converter tags of the PSD channel readers and writers, beside the shared LoadArray8,
// LoadArray16, SaveArray8, SaveArray16 and SaveArrayFloat (LoadArray.h). Image data is planar,
// so a converter sees one channel's row at a time and learns the channel's position in the
// pixel: the inverting tags (CMYK inks are stored as 255 - v) invert positions 0 to 3 only.

#include "fileformat/stream/LoadArray.h"

#include <cmath>
#include <cstddef>

namespace Nurvo::Document::FileFormat {

struct LoadArray8Inv;
struct LoadArray16Inv;
struct LoadArrayFloat;
struct LoadArray1pixelInv; // bits, most significant first: 1 black (0), 0 white (255)

namespace PsdDetail {

// The stored sample type of a reading tag and its conversion of one stored value; `colour` is
// false for the channels a tag leaves as stored.
template <class Tag>
struct Load;

template <>
struct Load<LoadArray8>
{
    using Sample = unsigned char;
    static Sample Convert(Sample v, bool) { return v; }
};
template <>
struct Load<LoadArray8Inv>
{
    using Sample = unsigned char;
    static Sample Convert(Sample v, bool colour) { return colour ? Sample(255 - v) : v; }
};
template <>
struct Load<LoadArray16>
{
    using Sample = unsigned short;
    static Sample Convert(Sample v, bool) { return v; }
};
template <>
struct Load<LoadArray16Inv>
{
    using Sample = unsigned short;
    static Sample Convert(Sample v, bool colour) { return colour ? Sample(65535 - v) : v; }
};
template <>
struct Load<LoadArrayFloat>
{
    using Sample = float;
    // A NaN passes unchanged: neither comparison holds for it.
    static Sample Convert(Sample v, bool) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }
};
template <>
struct Load<LoadArray1pixelInv>
{
    using Sample = unsigned char;
    static Sample Convert(Sample v, bool) { return v; }
};

} // namespace PsdDetail

// 255 - v and 65535 - v for the channels at positions 0 to 3; `position` is the channel's
// position in the pixel (0 for a layer channel, which the caller has already chosen to invert).
struct SaveArray8Inv
{
    using Sample = unsigned char;
    static void Convert(Sample* samples, std::size_t count, unsigned int position)
    {
        if (position < 4)
            for (std::size_t i = 0; i < count; ++i)
                samples[i] = Sample(255 - samples[i]);
    }
};

struct SaveArray16Inv
{
    using Sample = unsigned short;
    static void Convert(Sample* samples, std::size_t count, unsigned int position)
    {
        if (position < 4)
            for (std::size_t i = 0; i < count; ++i)
                samples[i] = Sample(65535 - samples[i]);
    }
};

} // namespace Nurvo::Document::FileFormat
