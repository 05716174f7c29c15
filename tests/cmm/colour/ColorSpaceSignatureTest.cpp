/*
 * Checks two lookups keyed by a colour space signature: its numeric code with the channel count,
 * and the 16-bit white and black end points.
 */
#include "cmm/colour/ColorSpaceSignature.h"

#include <gtest/gtest.h>

using namespace Nurvo::CMM;

namespace {

TEST(ColorSpaceSignatureTest, CodesAndChannelCounts)
{
    // The nCLR and MCHn forms agree, with n read as a hex digit. From 6 channels up the code is n
    // + 9, so ACLR gives 19; below that it is 0 but the count still holds. The unknown abcd gives
    // code 0 and 3 channels.
    struct Case
    {
        const char* sig;
        int code;
        int channels;
    } cases[] = {
        {"XYZ ", 3, 3}, {"Lab ", 4, 3}, {"GRAY", 5, 1}, {"RGB ", 6, 3}, {"CMY ", 7, 3},
        {"CMYK", 8, 4}, {"YCbr", 9, 3}, {"Luv ", 10, 3}, {"LuvK", 11, 4}, {"HSV ", 12, 3},
        {"HLS ", 13, 3}, {"Yxy ", 14, 3}, {"2CLR", 0, 2}, {"3CLR", 0, 3}, {"4CLR", 0, 4},
        {"5CLR", 0, 5}, {"MCH5", 0, 5}, {"6CLR", 15, 6}, {"MCH6", 15, 6}, {"9CLR", 18, 9},
        {"ACLR", 19, 10}, {"MCHC", 21, 12}, {"FCLR", 24, 15}, {"MCHF", 24, 15}, {"abcd", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sig);
        // The first character goes into the top byte, so "RGB " becomes 0x52474220.
        icColorSpaceSignature sig = (uint32_t(uint8_t(c.sig[0])) << 24) | (uint32_t(uint8_t(c.sig[1])) << 16)
            | (uint32_t(uint8_t(c.sig[2])) << 8) | uint32_t(uint8_t(c.sig[3]));
        EXPECT_EQ(int(ColorSpace_ICC2CMM(sig)), c.code);
        EXPECT_EQ(ChannelsOf(sig), c.channels);
    }
}

TEST(ColorSpaceSignatureTest, EndPoints)
{
    const uint16_t* white = nullptr;
    const uint16_t* black = nullptr;
    // Either output pointer may be null when only one end point is wanted.
    EXPECT_EQ(EndPointsBySpace(Sig::CMYK, &white, nullptr), 4);
    ASSERT_NE(white, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(white[i], 0);
    EXPECT_EQ(EndPointsBySpace(Sig::Lab, &white, &black), 3);
    EXPECT_EQ(white[0], 0xFF00);
    EXPECT_EQ(white[1], 0x8000);
    EXPECT_EQ(black[0], 0);
    EXPECT_EQ(black[2], 0x8000);
    EXPECT_EQ(EndPointsBySpace(Sig::GRAY, &white, &black), 1);
    EXPECT_EQ(white[0], 0xFFFF);
    EXPECT_EQ(EndPointsBySpace(Sig::CMY, &white, &black), 3);
    EXPECT_EQ(white[0], 0);
    EXPECT_EQ(black[0], 0xFFFF);

    // These addresses are only compared, never read: a space without end points returns 0 and
    // leaves both pointers as they were.
    const uint16_t* untouchedW = reinterpret_cast<const uint16_t*>(0x10);
    const uint16_t* untouchedB = reinterpret_cast<const uint16_t*>(0x20);
    EXPECT_EQ(EndPointsBySpace(Sig::XYZ, &untouchedW, &untouchedB), 0);
    EXPECT_EQ(untouchedW, reinterpret_cast<const uint16_t*>(0x10));
    EXPECT_EQ(untouchedB, reinterpret_cast<const uint16_t*>(0x20));
}

} // namespace
