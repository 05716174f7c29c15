// The engine's format word against the pixel store's PixelFormat: decoding and encoding of the
// published layouts, the refusals, and the layouts a word cannot express.
#include "datastorage/cmm/CMMFormatWord.h"

#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

PixelFormat formatOf(std::vector<Channel> ids, ChannelType type)
{
    ids.push_back(ChannelListEnd);
    return PixelFormat(ids.data(), type);
}

std::string describe(const PixelFormat& f)
{
    std::string s;
    for (int i = 0; i < f.count; ++i)
        s += std::string(i ? " " : "") + channelName(f.channelAt(i)) + ":" + std::to_string(f.typeAt(i));
    return s;
}

} // namespace

TEST(CMMFormatWordTest, DecodesTheMemoryOrderOfEveryLayout)
{
    struct Case
    {
        unsigned word;
        std::vector<Channel> ids;
        ChannelType type;
    };
    const Case cases[] = {
        {0x60019, {Red, Green, Blue}, TypeU8},
        {0x60099, {Red, Green, Blue, Alpha}, TypeU8},
        {0x60C99, {Blue, Green, Red, Alpha}, TypeU8},
        {0x60899, {Alpha, Red, Green, Blue}, TypeU8},
        {0x60499, {Alpha, Blue, Green, Red}, TypeU8},
        {0x60419, {Blue, Green, Red}, TypeU8},
        {0x60098, {Red, Green, Blue, Alpha}, TypeF32},
        {0x50009, {Gray}, TypeU8},
        {0x5008A, {Gray, Alpha}, TypeU16},
        {0x50889, {Alpha, Gray}, TypeU8},
        {0x80021, {Cyan, Magenta, Yellow, Black}, TypeU8},
        {0x800A1, {Cyan, Magenta, Yellow, Black, Alpha}, TypeU8},
        {0x40018, {L, A, B}, TypeF32},
        {0x4009A, {L, A, B, Alpha}, TypeU16},
        // Two extra samples: no extra channels.
        {0x60119, {Red, Green, Blue}, TypeU8},
        // The none space has no standard channels.
        {0x70019, {}, TypeU8},
        {0x90019, {}, TypeU8},
        {0x00019, {}, TypeU8},
        // Sample code 3 or more: silently empty.
        {0x6001B, {}, TypeU8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Nurvo::Test::MessageCapture messages;
        const PixelFormat decoded = CMM_PF2PixelFormat(c.word);
        EXPECT_EQ(describe(decoded), describe(formatOf(c.ids, c.type)));
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

TEST(CMMFormatWordTest, FlavourBitIsRefusedWithTheMessage)
{
    Nurvo::Test::MessageCapture messages;
    EXPECT_TRUE(CMM_PF2PixelFormat(0x62019).isEmpty());
    EXPECT_TRUE(messages.Contains(QStringLiteral("CMM Flavor in color format not supported")));
}

TEST(CMMFormatWordTest, EncodesPublishedWords)
{
    struct Case
    {
        std::vector<Channel> ids;
        ChannelType type;
        unsigned word;
    };
    const Case cases[] = {
        {{Red, Green, Blue, Alpha}, TypeU8, 393369},
        {{Blue, Green, Red, Alpha}, TypeU8, 396441},
        {{Alpha, Red, Green, Blue}, TypeU8, 395417},
        {{Alpha, Blue, Green, Red}, TypeU8, 394393},
        {{Blue, Green, Red}, TypeU8, 394265},
        {{Alpha, Gray}, TypeU8, 329865},
        {{Red, Green, Blue, Alpha, Mask}, TypeU8, 393497},
        {{Cyan, Magenta, Yellow, Black, Alpha}, TypeU16, 0x800A2},
        {{L, A, B}, TypeF32, 0x40018},
        // Reversed colours with all extras in front: the reversal alone says it.
        {{Mask, Alpha, Blue, Green, Red}, TypeU8, 0x60519},
        // Refusals.
        {{Red, Blue, Green}, TypeU8, 0},
        {{Red, Alpha, Green, Blue}, TypeU8, 0},
        {{Red, Green}, TypeU8, 0},
        {{Indexed}, TypeU8, 0},
        {{Alpha}, TypeU8, 0},
        {{Red, Green, Blue}, TypeF64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(formatOf(c.ids, c.type)));
        EXPECT_EQ(PixelFormat2CMM_PF(formatOf(c.ids, c.type)), c.word);
    }
}

TEST(CMMFormatWordTest, MixedSampleTypesAreRefusedWithTheMessage)
{
    PixelFormat f;
    f.addChannel(Red, TypeU8);
    f.addChannel(Green, TypeU16);
    f.addChannel(Blue, TypeU8);
    Nurvo::Test::MessageCapture messages;
    EXPECT_EQ(PixelFormat2CMM_PF(f), 0u);
    EXPECT_TRUE(messages.Contains(QStringLiteral("Not identical pixel type in Nurvo pixel format not supported")));
}

TEST(CMMFormatWordTest, PublishedWordsRoundTrip)
{
    const unsigned words[] = {0x60019, 0x60099, 0x60899, 0x60C99, 0x60499, 0x60419, 0x60098, 0x50009,
                              0x5008A, 0x50889, 0x80021, 0x800A1, 0x40018, 0x4009A};
    for (unsigned word : words) {
        SCOPED_TRACE(word);
        EXPECT_EQ(PixelFormat2CMM_PF(CMM_PF2PixelFormat(word)), word);
    }
    // Two extra samples decode without them, so the word cannot come back.
    EXPECT_EQ(PixelFormat2CMM_PF(CMM_PF2PixelFormat(0x60119)), 0x60019u);
}

// The extra-first bit rotates exactly one sample. Layouts that would need it for two or more
// extra samples (or more than the seven a word can count) are refused: a word for them would
// make the converters read the samples from the wrong places, or with the wrong pixel size.
TEST(CMMFormatWordTest, LayoutsTheWordWouldScrambleAreRefused)
{
    struct Case
    {
        const char* what;
        std::vector<Channel> ids;
    };
    const Case cases[] = {
        {"two extras in front", {Alpha, Mask, Red, Green, Blue}},
        {"two extras behind reversed colours", {Blue, Green, Red, Alpha, Mask}},
        {"two extras in front of gray", {Alpha, Mask, Gray}},
        {"eight extras", {Red, Green, Blue, Alpha, Mask, Selection, Extra, UserType0, UserType1, UserType2, UserType3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PixelFormat2CMM_PF(formatOf(c.ids, TypeU8)), 0u);
    }
}

TEST(CMMFormatWordTest, SkippedPositionsCountAsExtraSamples)
{
    // The word must give the pixel's real size: R G B plus one unnamed byte is four bytes.
    PixelFormat f = formatOf({Red, Green, Blue, Alpha}, TypeU8).skipped(ChannelSet{Alpha});
    const unsigned word = PixelFormat2CMM_PF(f);
    EXPECT_EQ(word, 0x60099u);
    EXPECT_EQ(CMM_PixelSize(word), f.pixelSize);
}

TEST(CMMFormatWordTest, PackedPixelSize)
{
    EXPECT_EQ(CMM_PixelSize(0x60019), 3);
    EXPECT_EQ(CMM_PixelSize(0x6009A), 8);
    EXPECT_EQ(CMM_PixelSize(0x800A0), 20);
    EXPECT_EQ(CMM_PixelSize(0x60119), 5);
    EXPECT_EQ(CMM_PixelSize(0x50008), 4);
}
