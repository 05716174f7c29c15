/*
 * Converts the one pixel of a uniform source tile on first request and returns the stored result
 * for the same tile until another row takes its entry or the cache is reset.
 */
#include "datastorage/cmm/CMMUniformPixels.h"

#include "datastorage/cmm/TileInterleave.h"

#include "cmm/transform/cProcessing.h"

#include <cstddef>

namespace Nurvo::DataStorage {

void CMMUniformPixels::reset(int first, int across, int pixelSize)
{
    first_ = first;
    across_ = across;
    pixelSize_ = pixelSize;
    rows_.assign(std::size_t(2 * across), -1);
    pixels_.resize(std::size_t(2 * across) * std::size_t(pixelSize));
}

const unsigned char* CMMUniformPixels::pixel(int tx, int ty, const DataChannel::TileReadOnly* readers,
                                             const CMMCopySides& sides)
{
    // Parity picks the half: with first_ 4 and across_ 3, tile (5, 7) uses entry 1 + 1 * 3 = 4,
    // which row 9 would overwrite.
    const std::size_t entry = std::size_t(tx - first_) + std::size_t(ty & 1) * std::size_t(across_);
    unsigned char* const converted = pixels_.data() + entry * std::size_t(pixelSize_);
    if (rows_[entry] != ty) {
        unsigned char source[CMMMaxPackedBytes];
        channels2Flat(source, readers, sides.in, 0, 1);
        sides.processing->Do(source, converted, 1);
        rows_[entry] = ty;
    }
    return converted;
}

} // namespace Nurvo::DataStorage
