/*
 * Checks the conversion of Lab to 16-bit words and back, and the DeltaE colour difference with its
 * out-of-range result.
 */
#include "cmm/colour/sCIELab.h"

#include <gtest/gtest.h>

using namespace Nurvo::CMM;

namespace {

// ICC version 2 16-bit Lab: L 0..100 onto 0..0xFF00, a and b -128..127.996 onto 0..0xFFFF.
TEST(sCIELabTest, EncodesTheIccSixteenBitWords)
{
    // L is scaled by 65280 / 100 = 652.8, so 50 becomes 0x7F80. For a and b the word is (value +
    // 128) * 256, rounded: -127.99 gives 2.56, hence 3. Values outside the range are clamped.
    struct Case
    {
        sCIELab lab;
        uint16_t words[3];
    } cases[] = {
        {{100.0f, 0.0f, 0.0f}, {0xFF00, 0x8000, 0x8000}},
        {{100.5f, -128.0f, 127.997f}, {0xFF00, 0x0000, 0xFFFF}},
        {{50.0f, 1.0f, -1.0f}, {0x7F80, 0x8100, 0x7F00}},
        {{-3.0f, -129.0f, 127.9961f}, {0x0000, 0x0000, 0xFFFF}},
        {{0.0f, 127.99f, -127.99f}, {0x0000, 0xFFFD, 0x0003}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lab.L << " " << c.lab.a << " " << c.lab.b);
        uint16_t w[3];
        c.lab.ToFixed(w);
        EXPECT_EQ(w[0], c.words[0]);
        EXPECT_EQ(w[1], c.words[1]);
        EXPECT_EQ(w[2], c.words[2]);
    }
    const uint16_t white[3] = {0xFF00, 0x8000, 0x8000};
    sCIELab lab;
    lab.SetFromFixed(white);
    EXPECT_NEAR(lab.L, 100.0f, 1e-4f);
    EXPECT_EQ(lab.a, 0.0f);
    EXPECT_EQ(lab.b, 0.0f);
    // Decoding does not clamp L at 100: 65535 / 652.8 = 100.390625.
    const uint16_t ends[3] = {0xFFFF, 0x0000, 0xFFFF};
    lab.SetFromFixed(ends);
    EXPECT_NEAR(lab.L, 100.390625f, 1e-4f);
    EXPECT_EQ(lab.a, -128.0f);
    EXPECT_NEAR(lab.b, 127.99609f, 1e-5f);
}

TEST(sCIELabTest, DeltaE76)
{
    struct Case
    {
        sCIELab a;
        sCIELab b;
        float expected;
    } cases[] = {
        {{50, 0, 0}, {50, 3, 4}, 5.0f},
        {{60, 10, -10}, {50, 10, -10}, 10.0f},
        {{50, 200, 0}, {50, 0, 0}, 200.0f},     // 200 is still in range
        {{50, 200.5f, 0}, {50, 0, 0}, 65536.0f}, // out of range
        {{50, 0, 0}, {50, 0, -201}, 65536.0f},
        {{-1, 0, 0}, {50, 0, 0}, 65536.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.a.DeltaE(c.b), c.expected);
        // Only one colour of a pair is out of range, so swapping them shows that both operands are
        // checked.
        EXPECT_FLOAT_EQ(c.b.DeltaE(c.a), c.expected);
    }
}

} // namespace
