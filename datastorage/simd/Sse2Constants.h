#pragma once

#include <emmintrin.h>

#include <cstdint>

// The fixed 16-byte operands of the SSE2 kernels. The table is constant-initialised data (no
// static initialiser fills it), so a kernel may run at any time, even from another unit's static
// initialiser, and every unit that includes this header reads the one shared copy.
namespace Nurvo::DataStorage::Simd::Sse2 {

// One 16-byte vector with the same lane value in every lane, stored as four 32-bit words.
struct alignas(16) ConstantVector
{
    std::uint32_t lanes[4];

    __m128i i() const { return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes)); }
    __m128 f() const { return _mm_load_ps(reinterpret_cast<const float*>(lanes)); }

    static constexpr ConstantVector dwords(std::uint32_t v) { return {{v, v, v, v}}; }
    static constexpr ConstantVector words(std::uint16_t v) { return dwords(std::uint32_t(v) * 0x00010001u); }
    static constexpr ConstantVector bytes(std::uint8_t v) { return dwords(std::uint32_t(v) * 0x01010101u); }
    // Floats are given by their bits so the table does not depend on how the compiler rounds.
    static constexpr ConstantVector floats(std::uint32_t bits) { return dwords(bits); }
};

// In declaration order. Pairs with equal bits (zero_int and float_zero, word_255 and
// word_mask_low_byte) are kept apart because they serve different purposes.
struct ConstantVectors
{
    ConstantVector zero_int;            // second operand of the zero-extending unpacks
    ConstantVector byte_255;            // minuend of 255 - x on bytes
    ConstantVector byte_128;            // flips bytes so a signed compare orders them as unsigned
    ConstantVector word_127;            // rounding addend before the divisions by 255 and 257
    ConstantVector word_255;            // minuend of 255 - w for bytes held in 16-bit lanes
    ConstantVector word_65535;          // minuend of 65535 - w
    ConstantVector word_mask_low_byte;  // even bytes of a vector; low byte after a signed pack
    ConstantVector word_257;            // widening 8 to 16 bits: v * 257
    ConstantVector word_32768;          // flips words so a signed compare orders them as unsigned
    ConstantVector word_div255;         // high half of v * 0x8081, >> 7: v / 255
    ConstantVector word_div257;         // high half of v * 0xFF01, >> 8: v / 257
    ConstantVector dword_mask_byte0;    // byte 0 of each 32-bit lane
    ConstantVector dword_mask_byte1;    // byte 1 of each 32-bit lane
    ConstantVector dword_mask_low_half; // low 16 bits of each 32-bit lane
    ConstantVector dword_mask_high_half;
    ConstantVector dword_32767;         // rounding addend of the division of products by 65535
    ConstantVector float_zero;
    ConstantVector float_one;
    ConstantVector float_two;
    ConstantVector float_255;
    ConstantVector float_recip_255;     // S8, the float nearest 1/255
    ConstantVector float_65535;
    ConstantVector float_recip_65535;   // S16, the float nearest 1/65535
};

inline constexpr ConstantVectors Constants = {
    ConstantVector::dwords(0),
    ConstantVector::bytes(0xFF),
    ConstantVector::bytes(0x80),
    ConstantVector::words(0x007F),
    ConstantVector::words(0x00FF),
    ConstantVector::words(0xFFFF),
    ConstantVector::words(0x00FF),
    ConstantVector::words(0x0101),
    ConstantVector::words(0x8000),
    ConstantVector::words(0x8081),
    ConstantVector::words(0xFF01),
    ConstantVector::dwords(0x000000FFu),
    ConstantVector::dwords(0x0000FF00u),
    ConstantVector::dwords(0x0000FFFFu),
    ConstantVector::dwords(0xFFFF0000u),
    ConstantVector::dwords(0x00007FFFu),
    ConstantVector::floats(0x00000000u),
    ConstantVector::floats(0x3F800000u),
    ConstantVector::floats(0x40000000u),
    ConstantVector::floats(0x437F0000u),
    ConstantVector::floats(0x3B808081u),
    ConstantVector::floats(0x477FFF00u),
    ConstantVector::floats(0x37800080u),
};

} // namespace Nurvo::DataStorage::Simd::Sse2
