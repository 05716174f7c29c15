#pragma once

#include <cstdint>

// A 16-bit working word to a stored integer sample. Shared by the engine's adapters, the pixel
// store's adapters and the fast roads, so that every road packs the same bytes.
namespace Nurvo::CMM {

// Plain 8-bit: the nearest level, (w + 127) / 257.
inline uint8_t PackWordU8(uint16_t w)
{
    return uint8_t((uint32_t(w) + 127u) / 257u);
}

// Lab colour samples as the pixel store keeps them, 1.0 (L* 100) at 0xFF00: 8-bit (w + 127) / 256
// and 16-bit w x 257 / 256, both saturating.
inline uint8_t PackLabWordU8(uint16_t w)
{
    const uint32_t v = (uint32_t(w) + 127u) / 256u;
    return uint8_t(v > 255u ? 255u : v);
}

inline uint16_t PackLabWordU16(uint16_t w)
{
    return w > 0xFF00 ? uint16_t(0xFFFF) : uint16_t((uint32_t(w) * 257u + 128u) / 256u);
}

} // namespace Nurvo::CMM
