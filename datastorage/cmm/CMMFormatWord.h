#pragma once

#include "datastorage/pixel/PixelFormat.h"

// Translations between the colour engine's format word of packed pixels (cmm/transform/cColorFormat.h)
// and the pixel store's PixelFormat. Stateless; any thread.
namespace Nurvo::DataStorage {

// The format a word describes: standard channels of its space (Lab, Gray, RGB, CMYK), Alpha
// appended when the extra count is exactly 1, reordered by the reversed and extra-first bits.
// Empty for a sample code of 3 or more, and for the flavour bit 0x2000 (with the critical
// message "CMM Flavor in color format not supported\n").
PixelFormat CMM_PF2PixelFormat(unsigned int word);

// The word of a format, or 0 when it has none: the format must hold one complete space among
// Gray, RGB, CMYK and Lab with contiguous colour samples in standard or reversed order, every
// other sample on one side of them, and one sample type among 8-bit, 16-bit and float (mixed
// types also log "Not identical pixel type in Nurvo pixel format not supported\n"). Layouts the
// word cannot express are refused rather than mislabelled: more than 7 extra samples, and two
// or more extra samples where the word would need its extra-first bit (that bit rotates one
// sample only).
unsigned int PixelFormat2CMM_PF(const PixelFormat& format);

// Bytes of one packed pixel of a word: sample bytes (code 0 is float, 4 bytes) times colour
// plus extra samples.
int CMM_PixelSize(unsigned int word);

} // namespace Nurvo::DataStorage
