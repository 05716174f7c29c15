/*
 * Pins the SSE2 constant table down in three ways: the exact bytes and alignment of its vectors,
 * the integer recipes built from them, and the float scales. The recipes are run on real registers
 * and compared with plain integer division over the whole 16-bit range, so a wrong multiplier,
 * bias or shift shows up as a wrong quotient. The float tests check that scaling down and back up
 * returns each integer code.
 */
#include "datastorage/simd/Sse2Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Sse2 = Nurvo::DataStorage::Simd::Sse2;
using Sse2::Constants;

namespace {

// Every lane of the vector, as bytes.
void expectBytes(const Sse2::ConstantVector& v, const unsigned char (&lane)[4], int width, const char* name)
{
    // The pattern repeats every `width` bytes, lowest byte first as x86 stores it; entries of
    // `lane` past the width are not read.
    unsigned char bytes[16];
    std::memcpy(bytes, v.lanes, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], lane[i % width]) << name << " byte " << i;
}

std::uint16_t wordLane(__m128i v, int i)
{
    std::uint16_t words[8];
    std::memcpy(words, &v, 16);
    return words[i];
}

// Each helper puts one 16-bit value in lane 3 of a register and applies the recipe.
std::uint16_t div255Rounded(std::uint16_t v)
{
    // Multiplying by 0x8081 and shifting right by 16 + 7 divides by 255, since 255 * 0x8081 = 2^23
    // + 127. With v = 128 the sum 255 gives a high half of 128, then 1; with v = 127 it gives 127,
    // then 0. The add saturates above 65408, where the quotient is 257 either way.
    const __m128i x = _mm_adds_epu16(_mm_set1_epi16(short(v)), Constants.word_127.i());
    return wordLane(_mm_srli_epi16(_mm_mulhi_epu16(x, Constants.word_div255.i()), 7), 3);
}

std::uint16_t div257Rounded(std::uint16_t v)
{
    // Here 257 * 0xFF01 = 2^24 + 1, so the total shift is 16 + 8. The sum 257 gives a high half of
    // 256, then 1; the sum 256 gives 255, then 0. Saturation is harmless again: 65535 and 65662
    // both divide to 255.
    const __m128i x = _mm_adds_epu16(_mm_set1_epi16(short(v)), Constants.word_127.i());
    return wordLane(_mm_srli_epi16(_mm_mulhi_epu16(x, Constants.word_div257.i()), 8), 3);
}

} // namespace

TEST(Sse2ConstantsTest, BitsAndAlignment)
{
    struct Case
    {
        const Sse2::ConstantVector* vector;
        const char* name;
        unsigned char lane[4];
        int width;
    };
    const Case cases[] = {
        {&Constants.zero_int, "zero_int", {0, 0, 0, 0}, 4},
        {&Constants.byte_255, "byte_255", {0xFF}, 1},
        {&Constants.byte_128, "byte_128", {0x80}, 1},
        {&Constants.word_127, "word_127", {0x7F, 0x00}, 2},
        {&Constants.word_255, "word_255", {0xFF, 0x00}, 2},
        {&Constants.word_65535, "word_65535", {0xFF, 0xFF}, 2},
        {&Constants.word_mask_low_byte, "word_mask_low_byte", {0xFF, 0x00}, 2},
        {&Constants.word_257, "word_257", {0x01, 0x01}, 2},
        {&Constants.word_32768, "word_32768", {0x00, 0x80}, 2},
        {&Constants.word_div255, "word_div255", {0x81, 0x80}, 2},
        {&Constants.word_div257, "word_div257", {0x01, 0xFF}, 2},
        {&Constants.dword_mask_byte0, "dword_mask_byte0", {0xFF, 0, 0, 0}, 4},
        {&Constants.dword_mask_byte1, "dword_mask_byte1", {0, 0xFF, 0, 0}, 4},
        {&Constants.dword_mask_low_half, "dword_mask_low_half", {0xFF, 0xFF, 0, 0}, 4},
        {&Constants.dword_mask_high_half, "dword_mask_high_half", {0, 0, 0xFF, 0xFF}, 4},
        {&Constants.dword_32767, "dword_32767", {0xFF, 0x7F, 0, 0}, 4},
        {&Constants.float_zero, "float_zero", {0, 0, 0, 0}, 4},
        {&Constants.float_one, "float_one", {0x00, 0x00, 0x80, 0x3F}, 4},
        {&Constants.float_two, "float_two", {0x00, 0x00, 0x00, 0x40}, 4},
        {&Constants.float_255, "float_255", {0x00, 0x00, 0x7F, 0x43}, 4},
        {&Constants.float_recip_255, "float_recip_255", {0x81, 0x80, 0x80, 0x3B}, 4},
        {&Constants.float_65535, "float_65535", {0x00, 0xFF, 0x7F, 0x47}, 4},
        {&Constants.float_recip_65535, "float_recip_65535", {0x80, 0x00, 0x80, 0x37}, 4},
    };
    for (const Case& c : cases) {
        expectBytes(*c.vector, c.lane, c.width, c.name);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.vector) % 16, 0u) << c.name;
    }
    // The float scales as numbers: S8 and S16 are the floats nearest 1/255 and 1/65535.
    float lane[4];
    _mm_storeu_ps(lane, Constants.float_recip_255.f());
    EXPECT_EQ(lane[2], float(1.0 / 255.0));
    _mm_storeu_ps(lane, Constants.float_recip_65535.f());
    EXPECT_EQ(lane[1], float(1.0 / 65535.0));
    _mm_storeu_ps(lane, Constants.float_65535.f());
    EXPECT_EQ(lane[0], 65535.0f);
}

// The table is constant-initialised (its bits are known to the compiler), so it holds them while
// other units' static initialisers run, before main.
static_assert(Constants.word_div255.lanes[0] == 0x80818081u);
// These are the bytes 81 80 80 3B of the case list, read as one little-endian number.
static_assert(Constants.float_recip_255.lanes[3] == 0x3B808081u);

TEST(Sse2ConstantsTest, IntegerRecipes)
{
    // (v + 127) / 255 and (v + 127) / 257 for every 16-bit v.
    for (unsigned v = 0; v < 65536; ++v) {
        // ASSERT stops at the first wrong value instead of reporting up to 65536 of them.
        ASSERT_EQ(div255Rounded(std::uint16_t(v)), (v + 127) / 255) << v;
        ASSERT_EQ(div257Rounded(std::uint16_t(v)), (v + 127) / 257) << v;
    }
    // The quotient steps up between 255k + 127 and 255k + 128.
    EXPECT_EQ(div255Rounded(127), 0);
    EXPECT_EQ(div255Rounded(128), 1);
    EXPECT_EQ(div255Rounded(382), 1);
    EXPECT_EQ(div255Rounded(383), 2);
    EXPECT_EQ(div255Rounded(255 * 255), 255);
    // A bias of 127 is one short of half of 257, so 257k + 129 still gives k although k + 1 is
    // nearer: 32768 + 127 = 32895, one below 128 * 257.
    EXPECT_EQ(div257Rounded(128), 0);
    EXPECT_EQ(div257Rounded(129), 0);
    EXPECT_EQ(div257Rounded(32768), 127);
    EXPECT_EQ(div257Rounded(65535), 255);

    // Widening: the low half of v * 0x0101 is 257 v.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(wordLane(_mm_mullo_epi16(_mm_set1_epi16(short(v)), Constants.word_257.i()), 0), 257 * v);

    // The byte masks keep 32-bit integers modulo 65536: 65535, 65536 and -1.
    const __m128i x = _mm_setr_epi32(65535, 65536, -1, 0x12345);
    // Each 32-bit integer is split into its two low bytes, one per 16-bit word; the one-byte shift
    // moves byte 1 into the upper word. No word exceeds 255, so the pack cannot saturate and
    // rejoins the bytes: 0x12345 becomes the words 0x45 and 0x23, then 0x2345.
    const __m128i low = _mm_and_si128(x, Constants.dword_mask_byte0.i());
    const __m128i high = _mm_slli_si128(_mm_and_si128(x, Constants.dword_mask_byte1.i()), 1);
    const __m128i packed = _mm_packus_epi16(_mm_or_si128(low, high), Constants.zero_int.i());
    EXPECT_EQ(wordLane(packed, 0), 65535);
    EXPECT_EQ(wordLane(packed, 1), 0);
    EXPECT_EQ(wordLane(packed, 2), 65535);
    EXPECT_EQ(wordLane(packed, 3), 0x2345);
}

TEST(Sse2ConstantsTest, FloatScalesRoundTrip)
{
    float s8, s16;
    std::memcpy(&s8, Constants.float_recip_255.lanes, 4);
    std::memcpy(&s16, Constants.float_recip_65535.lanes, 4);
    EXPECT_EQ(255.0f * s8, 1.0f);
    EXPECT_EQ(65535.0f * s16, 1.0f);
    // The product may miss v by a rounding error, so it is rounded to the nearest integer before
    // comparing.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(std::nearbyint(float(v) * s8 * 255.0f), v);
    for (int v = 0; v < 65536; ++v)
        ASSERT_EQ(std::nearbyint(float(v) * s16 * 65535.0f), v);
    // Multiplying by the reciprocal is not dividing: 3 and 257 land one unit away.
    EXPECT_NE(3.0f * s8, float(3.0 / 255.0));
    EXPECT_NE(257.0f * s16, float(257.0 / 65535.0));
}
