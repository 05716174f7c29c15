#pragma once

// Sample converters of the TIFF writer beside SaveArray8 and SaveArray16 (LoadArray.h): the same
// Convert interface, turning `count` samples of pixels with `samplesPerPixel` samples each into
// the file's encoding in place.

#include "fileformat/stream/LoadArray.h"

#include <cmath>
#include <cstddef>

namespace Nurvo::Document::FileFormat {

namespace SaveArrayDetail {
// Planes hold a and b with half the range as zero; TIFF CIELab stores them as two's-complement
// numbers, which is the same value with the top bit flipped. L and alpha stay.
template <class T, unsigned Top>
void flipChroma(T* samples, std::size_t count, unsigned int samplesPerPixel)
{
    if (samplesPerPixel < 3)
        return;
    for (std::size_t i = 0; i + 2 < count; i += samplesPerPixel) {
        samples[i + 1] = static_cast<T>(samples[i + 1] ^ Top);
        samples[i + 2] = static_cast<T>(samples[i + 2] ^ Top);
    }
}
} // namespace SaveArrayDetail

struct SaveArray8Lab
{
    using Sample = unsigned char;
    static void Convert(Sample* samples, std::size_t count, unsigned int samplesPerPixel)
    {
        SaveArrayDetail::flipChroma<Sample, 0x80u>(samples, count, samplesPerPixel);
    }
};

struct SaveArray16Lab
{
    using Sample = unsigned short;
    static void Convert(Sample* samples, std::size_t count, unsigned int samplesPerPixel)
    {
        SaveArrayDetail::flipChroma<Sample, 0x8000u>(samples, count, samplesPerPixel);
    }
};

} // namespace Nurvo::Document::FileFormat
