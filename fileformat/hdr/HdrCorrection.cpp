/*
 * Runs float samples tile by tile through a clamped power curve given by low, range and power.
 */
#include "fileformat/hdr/HdrCorrection.h"

#include "datastorage/channel/TileDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

template <ChannelType Type>
ChannelType HdrCorrection<Type>::argumentType(int index) const
{
    return index == 0 || index == 1 ? Type : 0;
}

template <ChannelType Type>
void HdrCorrection<Type>::process1(void* dst, const void* s1, const SizeT<int>* size, int) const
{
    static_assert(Type == TypeF32, "the tone curve works on 32-bit float samples");
    float* out = static_cast<float*>(dst);
    const float* in = static_cast<const float*>(s1);
    for (int y = 0; y < size->height; ++y) {
        // Rows lie TileSide samples apart even where the processed area is narrower.
        const std::ptrdiff_t row = std::ptrdiff_t(y) * TileSide;
        for (int x = 0; x < size->width; ++x) {
            // Read before the write, so source and destination may be the same tile, as
            // HdrFileStruct::Correction has it.
            const float v = in[row + x];
            // Keeps a zero range out of the division. With low 1, range 4 and power 0.5, a sample
            // of 2 gives 0.5.
            if (range > 0.0f)
                out[row + x] = powf(std::min(std::max(v - low, 0.0f) / range, 1.0f), power);
            else
                out[row + x] = v > low ? 1.0f : 0.0f;
        }
    }
}

template class HdrCorrection<TypeF32>;

} // namespace Nurvo::Document::FileFormat
