// Tile textures uploaded into the test X server's Mesa and read back with glGetTexImage.
#include "gpu/GPUTestWidget.h"

#include "common/MessageCapture.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/gl/TexFormat.h"
#include "gpu/gl/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Nurvo::GPU;
using namespace Nurvo::GPU::Test;
using Nurvo::Test::MessageCapture;

namespace {

using Bytes = std::vector<unsigned char>;

// One shown widget whose context is current for each test; the screen's record can be
// narrowed to play a weaker card and is restored afterwards.
class TextureGLTest : public ::testing::Test
{
protected:
    // The steps depend on each other: the widget must be shown and its context current before the
    // capability record is read, and InitState must be 1 before its values are saved as the state
    // to restore.
    void SetUp() override
    {
        widget = std::make_unique<TestGPUWidget>();
        ASSERT_TRUE(ShowAndWait(*widget));
        ASSERT_TRUE(widget->MakeCurrentGPU());
        caps = widget->getGPUCaps();
        ASSERT_EQ(caps->InitState(), 1);
        savedMax = caps->MaxTextureSize();
        savedExtensions = caps->Extensions();
        for (int f = 0; f < TexNone; ++f)
            savedFormats[f] = caps->IsFormatSupported(eTexFormat(f));
        // Clears an error flag left by start-up, so that the check in TearDown concerns the test
        // body.
        glGetError();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp. A null record means
        // SetUp stopped before reading it, so there is nothing to restore.
        if (!caps)
            return;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        caps->SetMaxTextureSize(savedMax);
        caps->SetExtensions(savedExtensions);
        for (int f = 0; f < TexNone; ++f)
            caps->SetFormatSupported(eTexFormat(f), savedFormats[f]);
        // Runs before the context is released, because OpenGL calls need a current context.
        widget->OnCleanupGPU(false);
        widget->DoneCurrentGPU();
    }
    // The sharing test compares absolute entry counts, so it relies on this cache being empty when
    // the test begins.
    cMonotoneCache& Cache() { return widget->Context()->MonotoneCache(); }

    // Fills a whole lock with the bytes and uploads.
    static void Fill(cTexture2D& t, const Bytes& pixels, int detect = 0)
    {
        sTexLockInfo lock;
        ASSERT_TRUE(t.Lock(lock, detect));
        // The sizes match only if the pitch has no padding, which is what allows the single memcpy
        // below. The caller must therefore supply pixels for the rounded texture size, not for the
        // size it passed to Init.
        ASSERT_EQ(size_t(lock.rows) * lock.pitch, pixels.size());
        std::memcpy(lock.buffer, pixels.data(), pixels.size());
        t.Unlock(lock);
    }
    // Sizes the result from what OpenGL reports for the level, not from the texture's own fields,
    // so a level uploaded with wrong dimensions shows up as a different byte count. The caller
    // gives the bytes per pixel and must keep them in step with format and type.
    static Bytes Read(const cTexture2D& t, GLenum format, GLenum type, int bytes, int level = 0)
    {
        t.Bind();
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        // The 16 extra bytes are spare room behind the image and are cut off by the resize before
        // returning.
        Bytes out(size_t(w) * h * bytes + 16, 0xAB);
        // The default pack alignment of 4 would pad narrow rows: a level two pixels wide with one
        // byte per pixel would come back with 4 bytes per row instead of 2.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, format, type, out.data());
        out.resize(size_t(w) * h * bytes);
        return out;
    }
    static Bytes ReadBGRA(const cTexture2D& t, int level = 0)
    {
        return Read(t, GL_BGRA, GL_UNSIGNED_BYTE, 4, level);
    }
    static GLint LevelParameter(const cTexture2D& t, int level, GLenum name)
    {
        // The query works on the bound texture, so the bind has to come first.
        t.Bind();
        GLint v = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &v);
        return v;
    }

    std::unique_ptr<TestGPUWidget> widget;
    // Obtained from the widget and not deleted here. It stays null until SetUp has a current
    // context, and TearDown uses that to tell whether anything was saved.
    GPUCaps* caps = nullptr;
    int savedMax = 0;
    ExtensionFlags savedExtensions;
    bool savedFormats[TexNone] = {};
};

// Successive bytes step by 7 modulo 256: 3, 10, 17 and so on, with 255 followed by 6. Neighbouring
// bytes always differ and the sequence repeats only after 256 bytes, so a shifted or swapped
// upload does not compare equal by accident.
Bytes Pattern(int count, int bytes)
{
    Bytes out(size_t(count) * bytes);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<unsigned char>(i * 7 + 3);
    return out;
}

TEST_F(TextureGLTest, InitSizesAndLevels)
{
    struct Case
    {
        int width, height, maxSize;
        bool mipmaps;
        int wantW, wantH, wantLevels;
    };
    // Each side is rounded down to a power of two and then held to the maximum: 300 becomes 256,
    // or 128 when that is the limit. Zero and negative sides become 1. With mipmaps the level
    // count follows the longer side, so 256 gives 9 levels, down to one pixel.
    const Case cases[] = {
        {100, 300, 16384, true, 64, 256, 9},
        {100, 300, 16384, false, 64, 256, 1},
        {100, 300, 128, false, 64, 128, 1},
        {100, 300, 128, true, 64, 128, 8},
        {0, 1, 16384, true, 1, 1, 1},
        {-5, 3, 16384, false, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " max " << c.maxSize << " mip " << c.mipmaps);
        // The limit has to be in place before Init, which fixes the final size.
        caps->SetMaxTextureSize(c.maxSize);
        cTexture2D t;
        ASSERT_TRUE(t.Init(c.width, c.height, TexLuminance8, TexClamp, c.mipmaps, FilterNearest, FilterNearest));
        EXPECT_EQ(t.Width(), c.wantW);
        EXPECT_EQ(t.Height(), c.wantH);
        EXPECT_EQ(t.Levels(), c.wantLevels);
        Fill(t, Bytes(size_t(c.wantW) * c.wantH, 90));
        EXPECT_EQ(LevelParameter(t, 0, GL_TEXTURE_WIDTH), c.wantW);
        EXPECT_EQ(LevelParameter(t, 0, GL_TEXTURE_HEIGHT), c.wantH);
        // Reading the last level shows that the chain was uploaded to its end. For 64 x 256 the
        // last level is 8, where 64 >> 8 is 0, so the width is clamped to 1.
        EXPECT_EQ(LevelParameter(t, c.wantLevels - 1, GL_TEXTURE_WIDTH), std::max(1, c.wantW >> (c.wantLevels - 1)));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(TextureGLTest, UnchangedInitKeepsTheNameAndFiltersAreSentOnlyWhenChanged)
{
    cTexture2D t;
    t.Init(16, 16, TexBGRA8, TexClamp, false, FilterNearest, FilterNearest);
    Fill(t, Pattern(256, 4));
    // Taken after the upload, because Init alone does not create the OpenGL object.
    const unsigned name = t.Name();
    ASSERT_NE(name, 0u);

    // Only the filters differ from the first call. Size, format, wrap and mipmaps are the same, so
    // the object and its name survive.
    t.Init(16, 16, TexBGRA8, TexClamp, false, FilterLinear, FilterLinear);
    EXPECT_EQ(t.Name(), name);
    EXPECT_EQ(t.FilterMin(), FilterNearest) << "an unchanged Init ignores new filters";

    struct Step
    {
        eTexFilter min, mag;
        GLint glMin, glMag;
    };
    // The steps cover a change of the minification filter alone, of the magnification filter
    // alone, and of both together.
    const Step steps[] = {{FilterLinear, FilterNearest, GL_LINEAR, GL_NEAREST},
                          {FilterLinear, FilterLinear, GL_LINEAR, GL_LINEAR},
                          {FilterNearest, FilterNearest, GL_NEAREST, GL_NEAREST}};
    for (const Step& s : steps) {
        t.SetFilterMin(s.min);
        t.SetFilterMag(s.mag);
        // Changed behind the texture's back: Bind sends only what differs from what it applied.
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        t.Bind();
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
        EXPECT_EQ(v, s.glMin);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
        EXPECT_EQ(v, s.glMag);
        EXPECT_EQ(t.AppliedMin(), s.glMin);
        // A value set directly stays while the texture thinks it applied its own.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
        t.Bind();
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
        EXPECT_EQ(v, GL_NEAREST_MIPMAP_LINEAR);
        // Puts back the value the texture believes it applied. The second step keeps the same
        // minification filter, so Bind would send nothing and the planted value would still be
        // there to fail its check.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.glMin);
    }
    // A changed size makes a new texture with the new filters.
    t.Init(32, 16, TexBGRA8, TexClamp, false, FilterLinear, FilterLinear);
    // The old object is given up inside Init, and a new one appears only with the next upload.
    EXPECT_FALSE(t.HasObject());
    EXPECT_EQ(t.FilterMin(), FilterLinear);
}

TEST_F(TextureGLTest, ConversionPairsAndFallbacks)
{
    struct Case
    {
        const char* name;
        eTexFormat format;
        std::vector<eTexFormat> refused;
        GLint internalFormat;
        Bytes pixel;     // one pixel in the texture's format, repeated
        Bytes expected;  // one pixel read back in the uploaded texture's own layout
    };
    // The numbers in the names are eTexFormat values. A refused format falls back to the two-byte
    // format 2 if that is supported and otherwise to 7. The component that the source lacks is
    // filled with 255, so alpha 77 becomes {255, 77} or white with alpha 77.
    const Case cases[] = {
        {"6 uploads as 7 with alpha 255", TexBGRX8, {}, GL_RGBA8, {10, 20, 30, 0}, {10, 20, 30, 255}},
        {"7 as is", TexBGRA8, {}, GL_RGBA8, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"0 as is", TexAlpha8, {}, GL_ALPHA8, {77}, {77}},
        {"1 as is", TexLuminance8, {}, GL_LUMINANCE8, {77}, {77}},
        {"2 as is", TexLumAlpha8, {}, GL_LUMINANCE8_ALPHA8, {77, 5}, {77, 5}},
        {"0 becomes 2 with luminance 255 when alpha textures are refused", TexAlpha8, {TexAlpha8},
         GL_LUMINANCE8_ALPHA8, {77}, {255, 77}},
        {"1 becomes 2 with alpha 255 when luminance is refused", TexLuminance8, {TexLuminance8}, GL_LUMINANCE8_ALPHA8,
         {77}, {77, 255}},
        {"1 uploads as 7 on a generic renderer", TexLuminance8, {TexAlpha8, TexLuminance8, TexLumAlpha8}, GL_RGBA8,
         {77}, {77, 77, 77, 255}},
        {"0 uploads as white 7 without 0 and 2", TexAlpha8, {TexAlpha8, TexLumAlpha8}, GL_RGBA8, {77},
         {255, 255, 255, 77}},
        {"2 uploads as 7", TexLumAlpha8, {TexLumAlpha8}, GL_RGBA8, {77, 5}, {77, 77, 77, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Support flags are reset for each row; otherwise the refusals of earlier rows would add
        // up and push later ones into the wrong fallback.
        for (int f = 0; f < TexNone; ++f)
            caps->SetFormatSupported(eTexFormat(f), savedFormats[f]);
        for (eTexFormat f : c.refused)
            caps->SetFormatSupported(f, false);
        cTexture2D t;
        t.Init(8, 4, c.format, TexClamp, false, FilterNearest, FilterNearest);
        Bytes pixels;
        // 32 pixels fill the 8 x 4 texture.
        for (int i = 0; i < 32; ++i)
            pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        Fill(t, pixels);
        EXPECT_EQ(LevelParameter(t, 0, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
        // A rectangle lock converts the same way.
        sTexLockInfo lock;
        // The rectangle is given by its edges, with right and bottom exclusive, so this one covers
        // 2 x 2 pixels. It rewrites the same colour, so the whole texture must still equal the
        // expected pixel, and a different conversion in the rectangle path would show in those
        // four pixels.
        ASSERT_TRUE(t.Lock(lock, RectT<int>(2, 1, 4, 3), 0));
        std::memcpy(lock.buffer, pixels.data(), size_t(lock.rows) * lock.pitch);
        t.Unlock(lock);
        // The read-back uses the layout that the texture actually received. Reading a luminance or
        // alpha texture as GL_BGRA would let OpenGL expand it and hide which fallback was taken.
        // The length of the expected pixel then serves as the bytes per pixel.
        const GLenum readFormat = c.internalFormat == GL_ALPHA8       ? GL_ALPHA
                                  : c.internalFormat == GL_LUMINANCE8 ? GL_LUMINANCE
                                  : c.internalFormat == GL_LUMINANCE8_ALPHA8 ? GL_LUMINANCE_ALPHA
                                                                             : GL_BGRA;
        const int n = int(c.expected.size());
        const Bytes back = Read(t, readFormat, GL_UNSIGNED_BYTE, n);
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(Bytes(back.begin() + n * i, back.begin() + n * i + n), c.expected) << "pixel " << i;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(TextureGLTest, PackedFormatsKeepTheirWords)
{
    struct Case
    {
        eTexFormat format;
        GLenum glFormat, glType;
    };
    // Each format is read back with the component order and packed type that match its 16-bit
    // words, so the bytes must return unchanged. A wrong order or bit split at upload would move
    // bits between the components.
    for (const Case& c : {Case{TexRGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
                          Case{TexRGB5A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
                          Case{TexRGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}}) {
        SCOPED_TRACE(c.format);
        cTexture2D t;
        t.Init(4, 4, c.format, TexClamp, false, FilterNearest, FilterNearest);
        const Bytes pixels = Pattern(16, 2);
        Fill(t, pixels);
        EXPECT_EQ(Read(t, c.glFormat, c.glType, 2), pixels);
    }
    // Without a conversion the texture becomes the transparent placeholder.
    caps->SetFormatSupported(TexRGB565, false);
    cTexture2D t;
    t.Init(4, 4, TexRGB565, TexClamp, false, FilterNearest, FilterNearest);
    // Set up before Fill, because the missing conversion is reported while the texture is locked
    // and uploaded. Exactly one message is expected, and the 3 in it is the value of TexRGB565.
    MessageCapture messages;
    Fill(t, Pattern(16, 2), 1);
    EXPECT_EQ(messages.Messages(), QStringList{"Convertion not found for texture format: 3\n"});
    EXPECT_EQ(t.Monotone(), -2);
    // The placeholder reads back as 4 x 4 pixels of four zero bytes, 64 in all, whatever pattern
    // was supplied.
    EXPECT_EQ(ReadBGRA(t), Bytes(64, 0));
}

TEST_F(TextureGLTest, SoftwareMipLevelsAreTruncatedMeans)
{
    // Without this extension flag the texture cannot leave the levels to the driver, so the ones
    // read back are those computed on the CPU.
    caps->SetExtensions(savedExtensions & ~ExtensionFlags(OGL::SGIS_generate_mipmap));
    const Bytes base = Pattern(16 * 8, 4);
    // Both lock paths have to rebuild the smaller levels, so each is run against the same
    // reference.
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "rectangle");
        cTexture2D t;
        t.Init(16, 8, TexBGRA8, TexClamp, true, FilterLinear, FilterLinear);
        ASSERT_EQ(t.Levels(), 5);
        if (whole) {
            Fill(t, base);
        } else {
            // A rectangle lock needs an existing object, so zeros are uploaded first. They also
            // make a rectangle upload that forgets the smaller levels visible, since those would
            // stay zero.
            Fill(t, Bytes(base.size(), 0));
            sTexLockInfo lock;
            ASSERT_TRUE(t.Lock(lock, RectT<int>(0, 0, 16, 8), 0));
            std::memcpy(lock.buffer, base.data(), base.size());
            t.Unlock(lock);
        }
        Bytes expected = base;
        SizeT<int> size(16, 8);
        EXPECT_EQ(ReadBGRA(t, 0), base);
        // The levels are 8 x 4, 4 x 2, 2 x 1 and 1 x 1. The first three come from 2 x 2 blocks,
        // while the last has a source only one pixel high and takes the rounded pair instead.
        for (int level = 1; level < 5; ++level) {
            const SizeT<int> next(std::max(1, size.width / 2), std::max(1, size.height / 2));
            Bytes mip(size_t(next.width) * next.height * 4);
            // The reference: each byte the truncated mean of its 2 x 2 block (rounded pairs on a 1-wide side).
            for (int y = 0; y < next.height; ++y)
                for (int x = 0; x < next.width; ++x)
                    for (int b = 0; b < 4; ++b) {
                        auto at = [&](int xx, int yy) { return int(expected[(size_t(yy) * size.width + xx) * 4 + b]); };
                        int v;
                        if (size.width >= 2 && size.height >= 2)
                            v = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
                        else if (size.height == 1)
                            v = (at(2 * x, 0) + at(2 * x + 1, 0) + 1) / 2;
                        else
                            v = (at(0, 2 * y) + at(0, 2 * y + 1) + 1) / 2;
                        mip[(size_t(y) * next.width + x) * 4 + b] = static_cast<unsigned char>(v);
                    }
            EXPECT_EQ(ReadBGRA(t, level), mip) << "level " << level;
            // The next level is derived from this one and not from the base image, so truncation
            // adds up from level to level just as in the texture. Averaging larger blocks of the
            // base would give slightly different bytes.
            expected = mip;
            size = next;
        }
    }
}

TEST_F(TextureGLTest, SingleColourTexturesAreSharedPerColourSizeAndFormat)
{
    Bytes transparentVaried = Bytes(128 * 128 * 4, 0);
    for (size_t i = 0; i < transparentVaried.size(); i += 4)
        transparentVaried[i] = static_cast<unsigned char>(i / 4);
    Bytes oneVisible = transparentVaried;
    // Gives pixel 1000 an alpha of 1, which is enough to make the texture count as visible.
    oneVisible[4 * 1000 + 3] = 1;

    struct Case
    {
        const char* name;
        int size;
        Bytes pixels;
        int code;
        bool shared;  // with the previous row's texture
        size_t cacheCount;
    };
    // The order of the rows matters: sharing is judged against the row before, and the cache count
    // is a running total. The second zero texture adds no entry, another size or colour adds one,
    // and the mixed texture with code 0 is not cached, so the count stays at 3.
    const Case cases[] = {
        {"all zero", 128, Bytes(128 * 128 * 4, 0), -1, false, 1},
        {"all zero again", 128, Bytes(128 * 128 * 4, 0), -1, true, 1},
        {"all zero, other size", 64, Bytes(64 * 64 * 4, 0), -1, false, 2},
        {"transparent, varied colour", 128, transparentVaried, -2, false, 3},
        {"one pixel of alpha 1", 128, oneVisible, 0, false, 3},
        {"opaque red", 128, [] {
             Bytes b;
             for (int i = 0; i < 128 * 128; ++i)
                 b.insert(b.end(), {0, 0, 255, 255});
             return b;
         }(),
         1, false, 4},
    };
    // Keeps each texture alive until the end. OpenGL may hand out the name of a deleted texture
    // again, which would make two unrelated textures look shared.
    std::vector<std::unique_ptr<cTexture2D>> textures;
    // Zero is never the name of a texture object, so the first row cannot appear shared.
    unsigned previousName = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = std::make_unique<cTexture2D>();
        t->Init(c.size, c.size, TexBGRA8, TexClamp, false, FilterNearest, FilterNearest);
        Fill(*t, c.pixels, 1);
        EXPECT_EQ(t->Monotone(), c.code);
        EXPECT_TRUE(t->HasObject());
        EXPECT_EQ(t->Name() == previousName, c.shared);
        EXPECT_EQ(Cache().Count(), c.cacheCount);
        // The object holds what the buffer held.
        EXPECT_EQ(ReadBGRA(*t), c.pixels);
        previousName = t->Name();
        textures.push_back(std::move(t));
    }
    // A shared texture filled again with detection gets its own object; the cached one stays.
    cTexture2D& first = *textures[0];
    const unsigned sharedName = first.Name();
    // The first two textures use one object at this point. Writing into it in place would also
    // change the second, so the refill must move the first to another name and leave the zeros as
    // they were.
    Fill(first, oneVisible, 1);
    EXPECT_EQ(first.Monotone(), 0);
    EXPECT_NE(first.Name(), sharedName);
    EXPECT_EQ(textures[1]->Name(), sharedName);
    EXPECT_EQ(ReadBGRA(*textures[1]), Bytes(128 * 128 * 4, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureGLTest, ChessAndStripes)
{
    const QColor a(255, 0, 0, 255), b(0, 0, 255, 128);
    // Compares one pixel exactly with a colour, in the blue, green, red, alpha order of the
    // read-back. The row length of 256 pixels is fixed here, so it holds only for generated
    // textures of that width.
    auto pixelIs = [](const Bytes& img, int x, int y, const QColor& c) {
        const unsigned char* p = img.data() + (size_t(y) * 256 + x) * 4;
        return p[0] == c.blue() && p[1] == c.green() && p[2] == c.red() && p[3] == c.alpha();
    };
    struct Probe
    {
        int x, y;
        bool first;
    };
    struct Case
    {
        const char* name;
        bool chess;
        int argument;
        std::vector<Probe> probes;
    };
    // Cell and stripe widths go down to a power of two, so 10 becomes 8 and 100 becomes 64, and
    // chess cells stop at 128. The top left pixel has the second colour. Stripes move one pixel to
    // the right with each row: with width 16, pixel 16 has the first colour in row 0 but the
    // second in row 1.
    const Case cases[] = {
        {"chess of 10 uses cells of 8", true, 10, {{0, 0, false}, {7, 7, false}, {8, 0, true}, {0, 8, true}, {8, 8, false}, {255, 0, true}}},
        {"chess of 1000 uses cells of 128", true, 1000, {{0, 0, false}, {127, 0, false}, {128, 0, true}, {128, 128, false}}},
        {"stripes of 16", false, 16, {{0, 0, false}, {15, 0, false}, {16, 0, true}, {16, 1, false}, {31, 0, true}, {32, 0, false}}},
        {"stripes of 100 use 64", false, 100, {{0, 0, false}, {63, 0, false}, {64, 0, true}, {64, 64, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTexture2D t;
        if (c.chess)
            GenerateChess(t, c.argument, a, b);
        else
            GenerateDiagonal(t, c.argument, a, b);
        // The width is checked before probing, since the pixel lookup assumes it.
        EXPECT_EQ(t.Width(), 256);
        EXPECT_EQ(t.Wrap(), TexRepeat);
        const Bytes img = ReadBGRA(t);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(pixelIs(img, p.x, p.y, p.first ? a : b)) << p.x << "," << p.y;
    }
}

TEST_F(TextureGLTest, LockErrors)
{
    struct Case
    {
        const char* name;
        bool init, upload, whole;
        RectT<int> rect;
        QString message;
    };
    // The rectangles hold left, top, right and bottom for an 8 x 8 texture. In the third row the
    // right edge 9 is too far, while a bottom of 8 would be allowed. In the last row left equals
    // right, so the rectangle has no width.
    const Case cases[] = {
        {"whole lock before Init", false, false, true, {}, "Texture not initialized\n"},
        {"rectangle lock before any upload", true, false, false, {0, 0, 4, 4}, "Updated texture don't created\n"},
        {"rectangle past the texture", true, true, false, {4, 4, 9, 8}, "Invalid locked rectange\n"},
        {"empty rectangle", true, true, false, {2, 2, 2, 5}, "Invalid locked rectange\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTexture2D t;
        if (c.init)
            t.Init(8, 8, TexBGRA8, TexClamp, false, FilterNearest, FilterNearest);
        // The 256 bytes are 8 x 8 pixels of four bytes, and this upload creates the object that a
        // rectangle lock requires.
        if (c.upload)
            Fill(t, Bytes(256, 1));
        // Started after Init and Fill, so the list holds only what the failing lock reports, which
        // must be exactly one message.
        MessageCapture messages;
        sTexLockInfo lock;
        EXPECT_FALSE(c.whole ? t.Lock(lock, 0) : t.Lock(lock, c.rect, 0));
        EXPECT_EQ(lock.buffer, nullptr);
        EXPECT_EQ(messages.Messages(), QStringList{c.message});
        t.Unlock(lock);  // a failed lock leaves nothing to unlock
    }
}

} // namespace
