// The pixel format word, the pack/unpack adapters and the buffer loop.
#include "cmm/transform/sConv.h"

#include "common/MessageCapture.h"
#include "XFormTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nurvo::CMM;
using namespace Nurvo::CMM::Detail;
using namespace Nurvo::Test;

namespace {

// Unpacks one pixel into 16 working slots and hands them back. Slots the adapter does not write
// keep 0xABCD. T must match the sample type of the format word, since the adapter sees only
// untyped memory.
template <class T>
std::vector<uint16_t> Unpack(unsigned format, const std::vector<T>& pixel)
{
    const sInputConv conv(format);
    EXPECT_NE(conv.Unpacker(), nullptr);
    std::vector<uint16_t> work(16, 0xABCD);
    // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a value, so
    // the null case needs its own guard.
    if (conv.Unpacker()) {
        // The adapter returns the address just after the samples it consumed. Checking it matters
        // because a wrong stride would shift every later pixel in a buffer.
        const void* end = conv.Unpacker()(pixel.data(), work.data(), SamplesOf(format));
        EXPECT_EQ(end, static_cast<const void*>(pixel.data() + pixel.size()));
    }
    return work;
}

// The counterpart of Unpack: it takes the colour channels from slot 0 on and the extras right
// after them. A word without an adapter fails the expectation and returns zeros.
template <class T>
std::vector<T> Pack(unsigned format, const std::vector<uint16_t>& work)
{
    const sOutputConv conv(format);
    EXPECT_NE(conv.Packer(), nullptr);
    std::vector<T> pixel(size_t(SamplesOf(format)));
    if (conv.Packer())
        conv.Packer()(work.data(), pixel.data(), SamplesOf(format));
    return pixel;
}

} // namespace

TEST(cColorFormatTest, FieldsOfTheWord)
{
    // Reading 0x60C99 from the low end: 3 bits of sample kind (1), 4 bits of channels (3), 3 bits
    // of extras (1), then the order bits 0xC00, and the colour space 6 from bit 16 up. Words16(4)
    // is 4 << 3 with kind 2, hence 0x22.
    const cColorFormat f(0x60C99);
    EXPECT_EQ(f.SampleKind(), 1);
    EXPECT_EQ(f.Channels(), 3);
    EXPECT_EQ(f.Extra(), 1);
    EXPECT_EQ(f.Order(), 0xC00u);
    EXPECT_EQ(f.ColorSpace(), 6);
    EXPECT_EQ(cColorFormat::Words16(4), 0x22u);
}

TEST(PixelAdapterTest, EightBitScalingRoundTripsEveryValue)
{
    std::vector<uint8_t> all(256 * 4);
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 4; ++c)
            all[size_t(v * 4 + c)] = uint8_t(v);
    for (int v = 0; v < 256; ++v) {
        const std::vector<uint8_t> px(all.begin() + v * 4, all.begin() + v * 4 + 4);
        const std::vector<uint16_t> w = Unpack(kRGBA8, px);
        // Multiplying by 257 repeats the byte in both halves of the word, so 0xAB becomes 0xABAB
        // and 255 reaches exactly 0xFFFF.
        EXPECT_EQ(w[0], v * 257);
        EXPECT_EQ(Pack<uint8_t>(kRGBA8, w), px);
    }
    // (w + 127) / 257: the word nearest each level, 130 being the first above 128.5.
    std::vector<uint16_t> w(16, 0);
    // Traced through the rounding: 129 + 127 = 256 gives 0, 130 + 127 = 257 gives 1, and 65407 +
    // 127 = 65534 falls one short of 255 * 257, so it gives 254.
    w[0] = 129;
    w[1] = 130;
    w[2] = 0xFFFF - 128;
    const std::vector<uint8_t> packed = Pack<uint8_t>(kRGB8, w);
    EXPECT_EQ(packed, (std::vector<uint8_t>{0, 1, 254}));
}

TEST(PixelAdapterTest, SampleOrders)
{
    struct Case
    {
        const char* name;
        unsigned format;
        std::vector<uint8_t> stored;
        std::vector<uint16_t> working; // the first slots after unpacking, in units of 257
    };
    // Order bit 0x400 reverses the whole pixel and 0x800 moves the extras to the other end. With
    // both, RGBA is reversed to ABGR and the alpha then goes back to the end, giving BGRA. For
    // gray with one extra, either bit alone gives the same memory order.
    const Case cases[] = {
        {"RGB", 0x60019, {1, 2, 3}, {1, 2, 3}},
        {"BGR", 0x60419, {3, 2, 1}, {1, 2, 3}},
        {"BGRA alpha last in memory", 0x60C99, {3, 2, 1, 9}, {1, 2, 3, 9}},
        {"ARGB", 0x60899, {9, 1, 2, 3}, {1, 2, 3, 9}},
        {"ABGR", 0x60499, {9, 3, 2, 1}, {1, 2, 3, 9}},
        {"gray + alpha", 0x50089, {7, 9}, {7, 7, 7, 9}},
        {"alpha + gray, reversed", 0x50489, {9, 7}, {7, 7, 7, 9}},
        {"alpha + gray, extra first", 0x50889, {9, 7}, {7, 7, 7, 9}},
        {"CMYK", 0x80021, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"RGB + 3 extras", 0x60199, {1, 2, 3, 7, 8, 9}, {1, 2, 3, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint16_t> w = Unpack(c.format, c.stored);
        for (size_t i = 0; i < c.working.size(); ++i)
            EXPECT_EQ(w[i], c.working[i] * 257) << "slot " << i;
        // Packing the colour-then-extras vector with the same word restores the memory order
        // (a one-channel output takes its extras from slot 1, so rebuild that layout).
        std::vector<uint16_t> out(16, 0);
        const int n = cColorFormat(c.format).Channels();
        for (int i = 0; i < n; ++i)
            out[size_t(i)] = w[size_t(i)];
        // Unpacking puts extras after at least three colour slots, so gray finds its alpha in slot
        // 3 while the packer expects it in slot 1. CMYK has n = 4, and both sides agree.
        for (int e = 0; e < cColorFormat(c.format).Extra(); ++e)
            out[size_t(n + e)] = w[size_t(std::max(n, 3) + e)];
        EXPECT_EQ(Pack<uint8_t>(c.format, out), c.stored);
    }
}

TEST(PixelAdapterTest, FloatSamplesSaturate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<uint16_t> w = Unpack(0x60018, std::vector<float>{1.2f, -0.1f, 0.5f});
    EXPECT_EQ(w[0], 0xFFFF);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 32768); // 32767.5 rounds away from zero
    // NaN fails every ordered comparison and has no defined conversion to an integer, so it needs
    // a fixed result, here 0. The infinities saturate like other values out of range.
    const std::vector<uint16_t> odd = Unpack(0x60018, std::vector<float>{nan, inf, -inf});
    EXPECT_EQ(odd[0], 0);
    EXPECT_EQ(odd[1], 0xFFFF);
    EXPECT_EQ(odd[2], 0);
    // XYZ floats are scaled like any other: 1.0 is 0xFFFF, not the 1.15 encoding.
    EXPECT_EQ(Unpack(0x30018, std::vector<float>{1.0f, 0.0f, 0.0f})[0], 0xFFFF);

    std::vector<uint16_t> white(16, 0);
    white[0] = 0xFFFF;
    white[1] = 0x8000;
    const std::vector<float> packed = Pack<float>(0x60018, white);
    EXPECT_EQ(packed[0], 1.0f);
    EXPECT_NEAR(packed[1], 0.5f, 1e-5f);
    EXPECT_EQ(packed[2], 0.0f);
}

TEST(PixelAdapterTest, FloatLabUsesTheLabEncoding)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // L is scaled by 652.8 and clipped at 100, so 100.2 gives 0xFF00 and not a larger word. a and
    // b are (value + 128) * 256, so -130 clips to 0 and 0 is 0x8000.
    const std::vector<uint16_t> w = Unpack(kLabFloat, std::vector<float>{100.2f, -130.0f, 0.0f});
    EXPECT_EQ(w[0], 0xFF00);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 0x8000);
    // NaN becomes word 0 here too, which for a means -128 and not neutral. b may use the full
    // range, so 200 saturates at 0xFFFF, unlike L.
    const std::vector<uint16_t> odd = Unpack(kLabFloat, std::vector<float>{nan, nan, 200.0f});
    EXPECT_EQ(odd[0], 0);
    EXPECT_EQ(odd[1], 0);
    EXPECT_EQ(odd[2], 0xFFFF);

    std::vector<uint16_t> white(16, 0);
    white[0] = 0xFF00;
    white[1] = white[2] = 0x8000;
    const std::vector<float> lab = Pack<float>(kLabFloat, white);
    EXPECT_NEAR(lab[0], 100.0f, 1e-4f);
    EXPECT_EQ(lab[1], 0.0f);
    EXPECT_EQ(lab[2], 0.0f);
    // Reversed Lab with alpha: the alpha is scaled plainly.
    const std::vector<uint16_t> rev = Unpack(0x40498, std::vector<float>{0.5f, 0.0f, 0.0f, 50.0f});
    EXPECT_EQ(rev[0], 32640);
    EXPECT_EQ(rev[1], 0x8000);
    EXPECT_EQ(rev[2], 0x8000);
    EXPECT_EQ(rev[3], 32768);
}

TEST(PixelAdapterTest, UnreadableWordsHaveNoAdapter)
{
    MessageCapture log;
    // The low three bits hold the sample kind, 3 here and 7 in the output word below; neither has
    // an adapter.
    const sInputConv in(0x6001B);
    EXPECT_EQ(in.Unpacker(), nullptr);
    EXPECT_TRUE(log.Contains(QStringLiteral("Unsupported bytes size: 3")));
    const sOutputConv out(0x6001F);
    EXPECT_EQ(out.Packer(), nullptr);
    // 15 colour channels and 7 extras do not fit the 16 working slots.
    log.Clear();
    const sInputConv tooWide(0x7F9);
    EXPECT_EQ(tooWide.Unpacker(), nullptr);
    EXPECT_FALSE(log.Messages().isEmpty());
}

// The buffer loop over an exact identity (a device link with an empty LUT).
TEST(DynamicProcessorTest, IdentityKeepsEveryByteAndCarriesExtras)
{
    const cProfile::ptr_t link = IdentityLink(Sig::RGB, 3);
    struct Case
    {
        const char* name;
        unsigned in;
        unsigned out;
        std::vector<uint8_t> source;
        std::vector<uint8_t> expected;
    };
    // When input and output differ in extras, they are matched from the first one on: surplus
    // extras are dropped and absent ones are filled with 255, which is opaque for an alpha.
    const Case cases[] = {
        {"RGBA", kRGBA8, kRGBA8, {0, 1, 2, 3, 255, 254, 128, 77}, {0, 1, 2, 3, 255, 254, 128, 77}},
        {"BGRA to RGBA", 0x60C99, kRGBA8, {30, 20, 10, 5}, {10, 20, 30, 5}},
        {"RGB to RGBA: opaque", kRGB8, kRGBA8, {10, 20, 30}, {10, 20, 30, 255}},
        {"RGBA to RGB: alpha dropped", kRGBA8, kRGB8, {10, 20, 30, 40}, {10, 20, 30}},
        {"three extras", 0x60199, 0x60199, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {"three extras to one", 0x60199, kRGBA8, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
        {"one extra to three", kRGBA8, 0x60199, {1, 2, 3, 4}, {1, 2, 3, 4, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link describes both ends, so the second profile is null. The transform gets a bare
        // pointer, and link is declared outside the loop so that it outlives x.
        const cXForm x(link.get(), c.in, nullptr, c.out, 0, XFormFlags());
        ASSERT_TRUE(x.IsValid());
        EXPECT_EQ(Convert<uint8_t>(x, c.source), c.expected);
    }

    const cXForm x16(link.get(), 0x6009A, nullptr, 0x60098, 0, XFormFlags());
    // The element types must be chosen to fit the format words, 16-bit in and float out, because
    // Convert does not check them. 0x8000 / 65535 is slightly above 0.5, hence the tolerance.
    const std::vector<float> f = Convert<float>(x16, std::vector<uint16_t>{0, 0x8000, 0xFFFF, 0xFFFF});
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_NEAR(f[1], 0.5f, 1e-4f);
    EXPECT_EQ(f[2], 1.0f);
    EXPECT_EQ(f[3], 1.0f);
}

TEST(DynamicProcessorTest, GrayOutputTakesGrayFromSlotZeroAndAlphaFromSlotOne)
{
    // RGB identity link into a gray + alpha word: gray is the first output channel.
    const cProfile::ptr_t link = IdentityLink(Sig::GRAY, 1);
    const cXForm x(link.get(), kGrayA8, nullptr, kGrayA8, 0, XFormFlags());
    ASSERT_TRUE(x.IsValid());
    // Two pixels whose gray and alpha differ. Unpacking puts gray in slots 0 to 2 and alpha in
    // slot 3, so the loop must bring the alpha to slot 1 before packing; otherwise 200 would come
    // out as the repeated gray, 7.
    EXPECT_EQ(Convert<uint8_t>(x, std::vector<uint8_t>{7, 200, 255, 0}), (std::vector<uint8_t>{7, 200, 255, 0}));
}

TEST(DynamicProcessorTest, CountZeroOrUnusableConvertsNothing)
{
    const cProfile::ptr_t link = IdentityLink(Sig::RGB, 3);
    const cXForm x(link.get(), kRGB8, nullptr, kRGB8, 0, XFormFlags());
    // Prefilled with a value absent from the input, so any write by the calls below would show.
    std::vector<uint8_t> out(3, 9);
    const std::vector<uint8_t> in = {1, 2, 3};
    cInternalProcessing(&x).Do(in.data(), out.data(), 0);
    cInternalProcessing(&x).Do(in.data(), out.data(), -5);
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 9, 9}));

    MessageCapture log;
    // A default-constructed transform is not valid. Do must report that and leave the output
    // alone, even with a positive pixel count.
    const cXForm empty;
    cInternalProcessing(&empty).Do(in.data(), out.data(), 1);
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_TRUE(log.Contains(QStringLiteral("XForm not valid")));
}
