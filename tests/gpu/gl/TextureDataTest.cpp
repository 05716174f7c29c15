// The CPU side of tile textures: format conversion, mip levels, single-colour detection and the
// temporary-buffer pool. No OpenGL context needed.
#include "gpu/gl/TexFormat.h"
#include "gpu/gl/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Nurvo::GPU;

namespace {

using Bytes = std::vector<unsigned char>;

// Each pair is converted twice from the same two source pixels, first as one tight row and then as
// a column whose destination rows have three spare bytes. The 0xCD fill makes a byte left
// unwritten show up in the comparison.
TEST(ConvertTextureTest, EverySupportedPair)
{
    struct Case
    {
        eTexFormat src, dst;
        Bytes in, out;
    };
    // An alpha source expands to white with its value as alpha, and a luminance source is copied
    // into blue, green and red with alpha 255. The last byte of a TexBGRX8 pixel is ignored: both
    // 0 and 99 come out as 255.
    const Case cases[] = {
        {TexAlpha8, TexBGRA8, {0, 77}, {255, 255, 255, 0, 255, 255, 255, 77}},
        {TexLuminance8, TexBGRA8, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
        {TexLumAlpha8, TexBGRA8, {10, 20, 250, 0}, {10, 10, 10, 20, 250, 250, 250, 0}},
        {TexBGRX8, TexBGRA8, {1, 2, 3, 0, 4, 5, 6, 99}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {TexLuminance8, TexLumAlpha8, {0, 128}, {0, 255, 128, 255}},
        {TexAlpha8, TexLumAlpha8, {0, 128}, {255, 0, 255, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src << " -> " << c.dst);
        // Two pixels in one row, then the same pixels as a column with a padded destination pitch.
        Bytes dst(c.out.size(), 0xCD);
        ConvertTexture(dst.data(), c.dst, int(c.out.size()), c.in.data(), SizeT<int>(2, 1), c.src);
        EXPECT_EQ(dst, c.out);
        const int dstBytes = TexPixelSize(c.dst);
        // The pitch is the pixel size plus 3, so for TexBGRA8 a row takes 7 bytes, the buffer
        // holds 14 and the second pixel starts at byte 7. ConvertTexture gets no source pitch; the
        // source rows are packed tightly.
        Bytes column(2 * (dstBytes + 3), 0xCD);
        ConvertTexture(column.data(), c.dst, dstBytes + 3, c.in.data(), SizeT<int>(1, 2), c.src);
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(Bytes(column.begin() + row * (dstBytes + 3), column.begin() + row * (dstBytes + 3) + dstBytes),
                      Bytes(c.out.begin() + row * dstBytes, c.out.begin() + (row + 1) * dstBytes));
            EXPECT_EQ(column[row * (dstBytes + 3) + dstBytes], 0xCD) << "nothing written past the row";
        }
    }
    // 6 to 7 works in place.
    Bytes inPlace{9, 8, 7, 0};
    ConvertTexture(inPlace.data(), TexBGRA8, 4, inPlace.data(), SizeT<int>(1, 1), TexBGRX8);
    EXPECT_EQ(inPlace, (Bytes{9, 8, 7, 255}));
}

TEST(ConvertTextureDeathTest, UnsupportedPairsAndFormatsEndTheProgram)
{
    Bytes buffer(16);
    // EXPECT_DEATH matches the error output against a regular expression, hence the escaped
    // parentheses. The numbers in the message are the enum values, 7 for TexBGRA8 and 1 for
    // TexLuminance8.
    EXPECT_DEATH(ConvertTexture(buffer.data(), TexLuminance8, 4, buffer.data(), SizeT<int>(1, 1), TexBGRA8),
                 "Unsupported convertion texture format \\(source: 7, destination: 1\\)");
    unsigned a, b, c, d;
    EXPECT_DEATH(OGL::glGetColorFormat(TexNone, a, b, c, d), "unknown the texture format: 8");
}

TEST(TexFormatTest, BytesAndAlpha)
{
    // Both arrays are indexed by the eTexFormat value. Index 8 is TexNone and 9 lies beyond it;
    // both must give size 0 and no alpha instead of failing.
    const int bytes[] = {1, 1, 2, 2, 2, 2, 4, 4, 0, 0};
    const bool alpha[] = {true, false, true, false, true, true, false, true, false, false};
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(TexPixelSize(eTexFormat(f)), bytes[f]) << f;
        EXPECT_EQ(HasTextureAlpha(eTexFormat(f)), alpha[f]) << f;
    }
}

TEST(GenMipMapTest, TruncatedMeansAndRoundedPairs)
{
    struct Case
    {
        const char* name;
        SizeT<int> size;
        eTexFormat format;
        Bytes src, out;
    };
    // In the first case the blocks are 1 + 2 + 3 + 4 = 10, giving 2, and 10 + 10 + 10 + 11 = 41,
    // giving 10. With two bytes per pixel the first bytes sum to 1019, giving 254, and the second
    // to 6, giving 1.
    const Case cases[] = {
        // 2 x 2 blocks: (a + b + c + d) / 4, truncated, each byte on its own.
        {"4x2 luminance", {4, 2}, TexLuminance8, {1, 2, 10, 10, 3, 4, 10, 11}, {2, 10}},
        {"2x2 two bytes", {2, 2}, TexLumAlpha8, {255, 0, 254, 1, 255, 2, 255, 3}, {254, 1}},
        {"1x4 column", {1, 4}, TexLuminance8, {1, 2, 10, 13}, {2, 12}},   // (1 + 2 + 1) / 2, (10 + 13 + 1) / 2
        {"4x1 row", {4, 1}, TexAlpha8, {0, 1, 255, 254}, {1, 255}},
        {"1x1", {1, 1}, TexBGRA8, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(c.out.size(), 0xEE);
        // Half of a one-pixel width is 0, so the clamp keeps the destination at least one pixel
        // wide and its pitch above zero.
        const int dw = std::max(1, c.size.width / 2);
        GenMipMap(out.data(), dw * TexPixelSize(c.format), c.src.data(), c.size, c.format);
        EXPECT_EQ(out, c.out);
    }
}

// Exactly the bytes of the texture, on the heap, so that a read past them is caught under ASan.
std::unique_ptr<unsigned char[]> Exact(const Bytes& b)
{
    auto p = std::make_unique<unsigned char[]>(b.size());
    std::memcpy(p.get(), b.data(), b.size());
    return p;
}

Bytes Repeat(const Bytes& pixel, int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// The code is 1 for one visible colour, -1 for one colour with alpha 0, -2 for varied colours that
// are fully transparent, and 0 for anything else. The key has alpha in its top byte and blue in
// its lowest.
TEST(CheckMonotoneTest, CodesAndKeys)
{
    struct Case
    {
        const char* name;
        eTexFormat format;
        SizeT<int> size;
        Bytes data;
        int code;
        unsigned key;
    };
    Bytes variedTransparent = Repeat({0, 0, 0, 0}, 16);
    // This is the green byte of pixel 5, so the colour varies while each alpha stays 0.
    variedTransparent[4 * 5 + 1] = 33;
    Bytes oneVisible = variedTransparent;
    oneVisible[4 * 9 + 3] = 1;
    Bytes grey = Repeat({40}, 16);
    Bytes greyBroken = grey;
    // Only the final byte differs, so a scan that stops early would still report a single colour.
    greyBroken[15] = 41;
    // For two-byte pixels luminance 50 is 0x32 and alpha 200 is 0xC8, which gives 0xC8323232. A
    // lone transparent pixel of luminance 50 still gives -1 with key 0x00323232, so -1 does not
    // require a zero colour.
    const Case cases[] = {
        {"7: all zero", TexBGRA8, {4, 4}, Repeat({0, 0, 0, 0}, 16), -1, 0},
        {"7: opaque colour", TexBGRA8, {4, 4}, Repeat({1, 2, 3, 255}, 16), 1, 0xFF030201},
        {"7: transparent, varied colour", TexBGRA8, {4, 4}, variedTransparent, -2, 0x00FFFFFF},
        {"7: one pixel of alpha 1 among them", TexBGRA8, {4, 4}, oneVisible, 0, 0},
        {"7: 1x1", TexBGRA8, {1, 1}, {5, 6, 7, 8}, 1, 0x08070605},
        {"1: grey", TexLuminance8, {4, 4}, grey, 1, 0xFF282828},
        {"1: last byte differs", TexLuminance8, {4, 4}, greyBroken, 0, 0},
        {"1: 1x1", TexLuminance8, {1, 1}, {7}, 1, 0xFF070707},
        {"1: 2x1 differing", TexLuminance8, {2, 1}, {7, 8}, 0, 0},
        {"0: transparent 1x1", TexAlpha8, {1, 1}, {0}, -1, 0},
        {"0: alpha 9", TexAlpha8, {2, 2}, {9, 9, 9, 9}, 1, 0x09000000},
        {"2: opaque grey", TexLumAlpha8, {2, 2}, Repeat({50, 200}, 4), 1, 0xC8323232},
        {"2: 1x1 opaque", TexLumAlpha8, {1, 1}, {50, 200}, 1, 0xC8323232},
        {"2: 1x1 transparent", TexLumAlpha8, {1, 1}, {50, 0}, -1, 0x00323232},
        {"2: transparent pairs differ", TexLumAlpha8, {2, 2}, {1, 0, 1, 0, 2, 0, 3, 0}, -2, 0x00010101},
        {"2: transparent then visible", TexLumAlpha8, {2, 2}, {1, 0, 1, 0, 2, 5, 3, 0}, 0, 0},
        {"2: first pair differs, visible", TexLumAlpha8, {2, 1}, {1, 0, 2, 3}, 0, 0},
        {"3: never", TexRGB565, {1, 1}, {0, 0}, 0, 0},
        {"5: never", TexRGBA4, {1, 1}, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer made by Exact has no slack, so a table row with too few bytes would make
        // CheckMonotone read past it.
        ASSERT_EQ(c.data.size(), size_t(c.size.width * c.size.height * TexPixelSize(c.format)));
        const auto data = Exact(c.data);
        // The start value differs from each expected key, so code 0 must also come with a key
        // reset to 0.
        unsigned key = 0xDEADBEEF;
        EXPECT_EQ(CheckMonotone(key, data.get(), c.size, c.format), c.code);
        EXPECT_EQ(key, c.key);
    }
}

TEST(TmpBufferTest, SlotsAreReusedAndGrowSmallestIdleFirst)
{
    unsigned char* a = LockTmpBuffer(100);
    unsigned char* b = LockTmpBuffer(1000);
    UnlockTmpBuffer(a);
    UnlockTmpBuffer(b);
    // The first idle slot large enough is taken again.
    EXPECT_EQ(LockTmpBuffer(50), a);
    // The first slot is held again here, so the request goes to the second, whose 1000 bytes
    // already suffice and whose pointer stays the same.
    EXPECT_EQ(LockTmpBuffer(900), b);
    UnlockTmpBuffer(a);
    UnlockTmpBuffer(b);
    // Four at once work; each is writable over its whole size.
    unsigned char* held[4];
    for (int i = 0; i < 4; ++i) {
        held[i] = LockTmpBuffer(4096);
        std::memset(held[i], i, 4096);
    }
    for (unsigned char* p : held)
        UnlockTmpBuffer(p);
}

TEST(TmpBufferDeathTest, AFifthBufferOrAForeignPointerEndsTheProgram)
{
    // The death test statement runs in a child process, so its unreleased locks do not use up
    // slots in this one. Four locks fit and the fifth ends the program.
    EXPECT_DEATH(
        {
            for (int i = 0; i < 5; ++i)
                LockTmpBuffer(64);
        },
        "Heap is full");
    unsigned char foreign[4];
    EXPECT_DEATH(UnlockTmpBuffer(foreign), "Invalid heap pointer");
}

TEST(TexFilterTest, OpenGLValues)
{
    struct Case
    {
        eTexFilter filter;
        int single, mipmapped, mag;
    };
    // Trilinear without mip levels falls back to GL_LINEAR, since the mipmap filters need a full
    // chain. Magnification has no mipmap variants. The out-of-range filter 3 behaves like
    // FilterNearest.
    const Case cases[] = {
        {FilterNearest, 0x2600, 0x2700, 0x2600},
        {FilterLinear, 0x2601, 0x2701, 0x2601},
        {FilterTrilinear, 0x2601, 0x2703, 0x2601},
        {eTexFilter(3), 0x2600, 0x2700, 0x2600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GLFilterMin(c.filter, false), c.single) << c.filter;
        EXPECT_EQ(GLFilterMin(c.filter, true), c.mipmapped) << c.filter;
        EXPECT_EQ(GLFilterMag(c.filter), c.mag) << c.filter;
    }
}

} // namespace
