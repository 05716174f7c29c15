// The bit-packed sample views against published vectors and a plain bit-string model.
#include "fileformat/stream/LoadArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

namespace Nurvo::Test {
namespace {

using namespace Document::FileFormat;

// Sample i of N bits from a bit string read most significant bit first, one bit at a time.
unsigned modelSample(const std::vector<unsigned char>& bytes, int n, unsigned i)
{
    // With n = 3 and i = 2 the bits are 6, 7 and 8: the last two of byte 0 and the top one of byte
    // 1. Going bit by bit needs no special case for samples that cross a byte. The caller must
    // supply at least n * (i + 1) bits.
    unsigned v = 0;
    for (int k = 0; k < n; ++k) {
        const std::size_t bit = std::size_t(n) * i + std::size_t(k);
        v = (v << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return v;
}

// Unpacks `count` samples through the view's operator[], giving the stored integers without
// scaling. The view is built on the vector's memory and is gone before the function returns.
template <class View>
std::vector<unsigned> rawOf(const std::vector<unsigned char>& bytes, unsigned count)
{
    const View view(bytes.data());
    std::vector<unsigned> out;
    for (unsigned i = 0; i < count; ++i)
        out.push_back(view[i]);
    return out;
}

// Like rawOf, but through Value(), which for widths below 8 bits stretches a sample to the range 0
// to 255.
template <class View>
std::vector<unsigned> valuesOf(const std::vector<unsigned char>& bytes, unsigned count)
{
    const View view(bytes.data());
    std::vector<unsigned> out;
    for (unsigned i = 0; i < count; ++i)
        out.push_back(view.Value(i, 0));
    return out;
}

TEST(LoadArrayTest, PublishedVectors)
{
    // The table stores finished results, not view types, because a type cannot be picked by a loop
    // at run time. A row without values leaves both lists empty, and these compare equal.
    struct Case
    {
        const char* what;
        std::vector<unsigned> raw;
        std::vector<unsigned> expectedRaw;
        std::vector<unsigned> value;
        std::vector<unsigned> expectedValue;
    };
    // Each buffer ends in at least one zero byte beyond the samples tested, since a view may read
    // a window wider than the sample itself.
    const std::vector<unsigned char> a0 = {0xA0, 0}, c3 = {0x3C, 0}, fe = {0xFE, 0x03, 0}, ff = {0xFF, 0xFE, 0, 0};
    // 0x3C is 0011 1100, so its 4-bit samples are 3 and 12, scaled to 3 * 255 / 15 = 51 and 204.
    // In FE 03 the first seven bits are ones and the next seven are zeros, giving 127 and 0.
    const Case cases[] = {
        {"1 bit 0xA0", rawOf<LoadArray1pixel>(a0, 4), {1, 0, 1, 0}, valuesOf<LoadArray1pixel>(a0, 4), {255, 0, 255, 0}},
        {"4 bits 0x3C", rawOf<LoadArray4pixel>(c3, 2), {3, 12}, valuesOf<LoadArray4pixel>(c3, 2), {51, 204}},
        {"7 bits 0xFE 0x03", rawOf<LoadArray7pixel>(fe, 2), {127, 0}, valuesOf<LoadArray7pixel>(fe, 2), {255, 0}},
        {"15 bits 0xFF 0xFE", rawOf<LoadArray15pixel>(ff, 1), {32767}, {}, {}},
        {"2 bits", rawOf<LoadArray2pixel>(a0, 4), {2, 2, 0, 0}, valuesOf<LoadArray2pixel>(a0, 4), {170, 170, 0, 0}},
        {"8 bits", rawOf<LoadArray8>(fe, 2), {0xFE, 0x03}, valuesOf<LoadArray8>(fe, 2), {0xFE, 0x03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.raw, c.expectedRaw);
        EXPECT_EQ(c.value, c.expectedValue);
    }
}

TEST(LoadArrayTest, Float24)
{
    struct Case
    {
        unsigned stored;
        float expected;
    };
    // The layout is one sign bit, 7 exponent bits with bias 63 and 16 fraction bits: 0x3E8000 is
    // 1.5 * 2^-1 = 0.75. Results are limited to 0 to 1, so 0xBF0000 (-1) gives 0 and 0x400000 (2)
    // gives 1. The smallest subnormal is 2^-62 * 2^-16 = 2^-78.
    const Case cases[] = {
        {0x3F0000, 1.0f}, {0x3E8000, 0.75f}, {0xBF0000, 0.0f}, {0x400000, 1.0f}, {0x000000, 0.0f},
        {0x3E0000, 0.5f}, {0x7F0000, 1.0f} /* infinity */, {0x7F0001, 0.0f} /* NaN */, {0xFF0001, 0.0f},
        {0x010000, std::ldexp(1.0f, -62)}, {0x000001, std::ldexp(1.0f, -78)} /* subnormal */,
        {0x00FFFF, std::ldexp(65535.0f, -78)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        uint24 value;
        // The unit is stored least significant byte first, as the stream leaves it after a read.
        value.bytes[0] = static_cast<unsigned char>(c.stored);
        value.bytes[1] = static_cast<unsigned char>(c.stored >> 8);
        value.bytes[2] = static_cast<unsigned char>(c.stored >> 16);
        const LoadArrayFloat24 view(&value);
        EXPECT_EQ(view.Value(0, 0), c.expected);
    }
}

// Every width against the bit-string model, over random data, for every sample of a buffer
// whose last window reaches the spare byte.
template <int N, class View>
void checkAgainstModel(std::mt19937& random)
{
    SCOPED_TRACE(N);
    std::vector<unsigned char> bytes(41);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    // 40 data bytes give 320 bits: 106 samples at 3 bits, 21 at 15. Bits that do not fill a sample
    // are ignored.
    const unsigned count = unsigned((bytes.size() - 1) * 8 / N); // the last byte is the spare one
    bytes.back() = 0;
    const View view(bytes.data());
    for (unsigned i = 0; i < count; ++i) {
        const unsigned expected = modelSample(bytes, N, i);
        ASSERT_EQ(view[i], expected) << "sample " << i;
        if constexpr (N < 8) {
            // Integer division rounds down: the 3-bit sample 5 gives 5 * 255 / 7 = 182. Widths
            // from 8 up are compared by their raw samples alone.
            ASSERT_EQ(unsigned(view.Value(i, 0)), expected * 255u / ((1u << N) - 1u)) << "sample " << i;
        }
    }
}

TEST(LoadArrayTest, EveryWidthMatchesTheBitStringModel)
{
    std::mt19937 random(20240611);
    // The generator runs on through all rounds and widths, so each call sees new bytes, while the
    // fixed seed keeps a failure repeatable.
    for (int round = 0; round < 20; ++round) {
        checkAgainstModel<1, LoadArray1pixel>(random);
        checkAgainstModel<2, LoadArray2pixel>(random);
        checkAgainstModel<3, LoadArray3pixel>(random);
        checkAgainstModel<4, LoadArray4pixel>(random);
        checkAgainstModel<5, LoadArray5pixel>(random);
        checkAgainstModel<6, LoadArray6pixel>(random);
        checkAgainstModel<7, LoadArray7pixel>(random);
        checkAgainstModel<8, LoadArray8>(random);
        checkAgainstModel<9, LoadArray9pixel>(random);
        checkAgainstModel<10, LoadArray10pixel>(random);
        checkAgainstModel<11, LoadArray11pixel>(random);
        checkAgainstModel<12, LoadArray12pixel>(random);
        checkAgainstModel<13, LoadArray13pixel>(random);
        checkAgainstModel<14, LoadArray14pixel>(random);
        checkAgainstModel<15, LoadArray15pixel>(random);
    }
}

} // namespace
} // namespace Nurvo::Test

namespace LoadArrayDetail = Nurvo::Document::FileFormat::LoadArrayDetail;

// The four-at-a-time clamp gives Limit's bits for every class of pattern (not-a-number of both
// signs, infinities, -0, negatives, just above and below 1, denormals) at every place in a
// vector and in the scalar tail, for counts 1 to 9 and 63, 64: +0.0 for negatives and NaN, 1.0
// above 1.
TEST(LoadArrayTest, LimitEachGivesLimitsBits)
{
    const std::uint32_t patterns[] = {0x7FC00000u, 0xFFC00000u, 0x7F800001u, 0x7F800000u, 0xFF800000u,
                                      0x80000000u, 0x80000001u, 0xBF800000u, 0x3F800000u, 0x3F800001u,
                                      0x3F7FFFFFu, 0x00000000u, 0x00000001u, 0x3F000000u, 0x7F7FFFFFu};
    for (std::size_t count : {1, 2, 3, 4, 5, 7, 8, 9, 63, 64}) {
        SCOPED_TRACE(count);
        // Rotating the list puts each pattern at each index once: with count 3 and shift 14 the
        // samples are patterns 14, 0 and 1.
        for (std::size_t shift = 0; shift < std::size(patterns); ++shift) {
            std::vector<float> samples(count), expected(count);
            for (std::size_t i = 0; i < count; ++i) {
                samples[i] = LoadArrayDetail::FloatOfBits(patterns[(i + shift) % std::size(patterns)]);
                // Taken before LimitEach overwrites the samples in place.
                expected[i] = LoadArrayDetail::Limit(samples[i]);
            }
            LoadArrayDetail::LimitEach(samples.data(), count);
            for (std::size_t i = 0; i < count; ++i) {
                // Compared as bits, because -0.0f == 0.0f would hide a wrong sign and a
                // not-a-number would never equal itself.
                std::uint32_t got, want;
                std::memcpy(&got, &samples[i], 4);
                std::memcpy(&want, &expected[i], 4);
                ASSERT_EQ(got, want) << i;
            }
        }
    }
    // Limit itself, from its stated rule.
    EXPECT_EQ(LoadArrayDetail::Limit(LoadArrayDetail::FloatOfBits(0xFFC00000u)), 0.0f);
    // The sign is tested on its own, since EXPECT_EQ with 0.0f would accept -0.0f too. These
    // direct checks matter because the loop above would not notice a mistake that Limit and
    // LimitEach share.
    EXPECT_FALSE(std::signbit(LoadArrayDetail::Limit(-0.0f)));
    EXPECT_EQ(LoadArrayDetail::Limit(2.0f), 1.0f);
    EXPECT_EQ(LoadArrayDetail::Limit(0.25f), 0.25f);
}
