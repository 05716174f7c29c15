// Capability records, extension matching, depth/stencil settling and the pixel-format request,
// over made-up extension strings and cards: no OpenGL context needed.
#include "common/MessageCapture.h"
#include "gpu/gl/GPUCaps.h"
#include "gpu/gl/OGLContext.h"
#include "gpu/gl/OGLExtensions.h"

#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Nurvo::GPU;
using Nurvo::Test::MessageCapture;

namespace {

// A plain substring search would accept the lengthened name, and one that gave up after its first
// partial hit would miss the exact name further on. A match needs a blank or an end of the string
// on both sides; a null string counts as holding nothing.
TEST(HasExtentionTest, MatchesWholeWordsOnly)
{
    struct Case
    {
        const char* extensions;
        bool found;
    };
    const Case cases[] = {
        {"GL_EXT_bgr", false},                   // shortened by a letter
        {"GL_EXT_bgrax", false},                 // lengthened by a letter
        {"GL_EXT_bgr GL_EXT_bgra", true},        // the exact name after a shortened one
        {"GL_EXT_bgrax GL_EXT_bgra", true},      // the exact name after a lengthened one
        {"  GL_EXT_bgra  ", true},               // surrounding blanks
        {"GL_EXT_BGRA", false},                  // case matters
        {"GL_EXT_bgraGL_EXT_abgr", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extensions ? c.extensions : "(null)");
        MessageCapture messages;
        EXPECT_EQ(OGL::HasExtention("GL_EXT_bgra", c.extensions, false), c.found);
        if (c.found)
            EXPECT_TRUE(messages.Messages().isEmpty());
        else
            EXPECT_EQ(messages.Messages(), QStringList{"OGL extention 'GL_EXT_bgra' not found\n"});
        // Emptied so that the second lookup is judged alone: the last argument may silence the
        // message but must not change the answer.
        messages.Clear();
        EXPECT_EQ(OGL::HasExtention("GL_EXT_bgra", c.extensions, true), c.found);
        EXPECT_TRUE(messages.Messages().isEmpty()) << "quiet lookups log nothing";
    }
}

// A card described by hand.
class FakeProbe : public cProbeSource
{
public:
    // False plays a missing context, which has to stop the probe.
    bool valid = true;
    // Empty means a card without extensions, while null plays a failed query; the probe must tell
    // the two apart.
    const char* extensions = "";
    QByteArray renderer = "llvmpipe";
    std::map<unsigned, int> integers{{GL_MAX_TEXTURE_SIZE, 4096}, {GL_MAX_TEXTURE_UNITS_ARB, 4},
                                     {GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 16}};
    bool IsValid() const override { return valid; }
    // The renderer pointer belongs to the member array and holds only while that array is
    // unchanged, so tests set the renderer before probing.
    const char* String(unsigned name) const override
    {
        switch (name) {
        case GL_EXTENSIONS: return extensions;
        case GL_VERSION: return "2.1 Fake";
        case GL_VENDOR: return "Fake vendor";
        case GL_RENDERER: return renderer.constData();
        default: return nullptr;
        }
    }
    int Integer(unsigned name) const override
    {
        // Limits that are not listed read as 0, so a test that needs another limit has to add it
        // to the map.
        const auto it = integers.find(name);
        return it == integers.end() ? 0 : it->second;
    }
    // Every format is accepted, so a refusal seen in a test comes from the rules in GPUCaps and
    // not from the card.
    bool AcceptsFormat(eTexFormat) const override { return true; }
};

ExtensionFlags Flags(unsigned bits)
{
    // Cases combine raw bits freely; the cast turns the sum into the enum type that the flags are
    // built from.
    return ExtensionFlags(OGL::eExtensions(bits));
}

TEST(GPUCapsProbeTest, CombinePairRulesAndMessages)
{
    // These two bits are forms of one extension. Asked for together, either one is enough and a
    // single joint message appears only when both are missing; asked for alone, a missing form is
    // reported under its own name.
    constexpr unsigned ARB = 1u << 15, EXT = 1u << 16;
    struct Case
    {
        const char* name;
        unsigned requested;
        const char* extensions;
        unsigned found;
        QStringList messages;
    };
    // The row of unloaded bits expects both back although its string holds just one extension, so
    // these bits are passed on without a lookup. The last row drops a letter from the name, which
    // must not count as a match.
    const Case cases[] = {
        {"both asked, only ARB present", ARB | EXT, "GL_ARB_texture_env_combine", ARB, {}},
        {"both asked, only EXT present", ARB | EXT, "GL_EXT_texture_env_combine", EXT, {}},
        {"both asked, both present", ARB | EXT, "GL_EXT_texture_env_combine GL_ARB_texture_env_combine", ARB | EXT, {}},
        {"both asked, none present", ARB | EXT, "GL_EXT_bgra", 0, {"OGL extention XXX_texture_env_combine not found\n"}},
        {"only ARB asked, missing", ARB, "GL_EXT_texture_env_combine", 0,
         {"OGL extention 'GL_ARB_texture_env_combine' not found\n"}},
        {"only EXT asked, missing", EXT, "", 0, {"OGL extention 'GL_EXT_texture_env_combine' not found\n"}},
        {"unloaded bits pass", (1u << 25) | (1u << 9), "GL_ARB_texture_border_clamp", (1u << 25) | (1u << 9), {}},
        {"plain bit missing", 1u << 0, "GL_NV_blend_squar", 0, {"OGL extention 'GL_NV_blend_square' not found\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.extensions = c.extensions;
        GPUCaps caps;
        MessageCapture messages;
        ASSERT_TRUE(caps.InitFrom(probe, Flags(c.requested)));
        EXPECT_EQ(unsigned(caps.Extensions()), c.found);
        EXPECT_EQ(messages.Messages(), c.messages);
        // Missing extensions are no failure: the record counts as probed even when nothing
        // requested was found.
        EXPECT_EQ(caps.InitState(), 1);
    }
}

TEST(GPUCapsProbeTest, LimitsAndRendererRules)
{
    struct Case
    {
        QByteArray renderer;
        bool lowFormats;
    };
    // The name is compared as a whole and without regard to case: "GENERIC" and "generic" lose the
    // formats 0 to 2, while "Generic Renderer" keeps them.
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"GENERIC", false}, {"generic", false},
                          {"Generic Renderer", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer.constData());
        FakeProbe probe;
        probe.renderer = c.renderer;
        probe.extensions = "GL_EXT_texture_filter_anisotropic";
        GPUCaps caps;
        ASSERT_TRUE(caps.InitFrom(probe, Flags(1u << 11)));
        EXPECT_EQ(caps.MaxTextureSize(), 4096);
        // The probe offers 4 units, but multitexture was neither requested nor listed, so the
        // limit is not used.
        EXPECT_EQ(caps.TextureUnits(), 1) << "without multitexture one unit";
        EXPECT_EQ(caps.MaxAnisotropy(), 16);
        EXPECT_EQ(caps.Vendor(), "Fake vendor");
        EXPECT_EQ(caps.Renderer(), QString::fromLatin1(c.renderer));
        for (int f = 0; f <= 2; ++f)
            EXPECT_EQ(caps.IsFormatSupported(eTexFormat(f)), c.lowFormats) << f;
        for (int f : {3, 4, 5, 7})
            EXPECT_TRUE(caps.IsFormatSupported(eTexFormat(f))) << f;
        // Refused although the probe accepts it, so the record itself rules this format out.
        EXPECT_FALSE(caps.IsFormatSupported(TexBGRX8));
        EXPECT_FALSE(caps.IsFormatSupported(TexNone));
    }
}

TEST(GPUCapsProbeTest, FailedProbesLeaveStateMinusOne)
{
    MessageCapture messages;
    FakeProbe noContext;
    noContext.valid = false;
    GPUCaps a;
    EXPECT_FALSE(a.InitFrom(noContext, Flags(1)));
    // The state is 0 before a probe, 1 after a good one and -1 after a failure.
    EXPECT_EQ(a.InitState(), -1);

    FakeProbe noString;
    noString.extensions = nullptr;
    GPUCaps b;
    EXPECT_FALSE(b.InitFrom(noString, Flags(1)));
    EXPECT_EQ(b.InitState(), -1);
    // One message for two failures: a missing context fails silently, a missing extension string
    // does not.
    EXPECT_EQ(messages.Messages(), QStringList{"Problems getting GL extension string using glGetString\n"});

    // Entry points come only from a current context: without one the loader fails.
    FakeProbe multi;
    multi.extensions = "GL_ARB_multitexture";
    GPUCaps c;
    // The probe as a whole succeeds. Only the extension whose functions could not be loaded is
    // dropped, and the unit count falls back from the offered 4 to 1.
    ASSERT_TRUE(c.InitFrom(multi, Flags(1u << 7)));
    EXPECT_FALSE(c.Extensions().testFlag(OGL::ARB_multitexture));
    EXPECT_EQ(c.TextureUnits(), 1);
}

TEST(CheckDepthStencilTest, DefaultsAndClamps)
{
    struct Case
    {
        int colour, depth, stencil;
        int wantDepth, wantStencil;
        QStringList messages;
    };
    // -1 asks for a default: depth 16 or 24 to match the colour bits, and no stencil. 0 means none
    // and is kept. Depth is capped at 16 below 24 colour bits, so 23 with 32 asked for gives 16,
    // and a stencil of 16 is cut to 8. Only a cut is logged; filling in a default is not.
    const Case cases[] = {
        {16, -1, -1, 16, 0, {}},
        {24, -1, -1, 24, 0, {}},
        {16, 0, 0, 0, 0, {}},
        {16, 24, 0, 16, 0, {"Change Z-Buffer from 24 to 16 depth\n"}},
        {23, 32, 0, 16, 0, {"Change Z-Buffer from 32 to 16 depth\n"}},
        {24, 24, 16, 24, 8, {"Change S-Buffer from 16 to 8 depth\n"}},
        {32, 16, 8, 16, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << "/" << c.depth << "/" << c.stencil);
        sDisplayMode mode;
        mode.colorBits = c.colour;
        mode.depthBits = c.depth;
        mode.stencilBits = c.stencil;
        MessageCapture messages;
        // The mode is settled in place, so depth and stencil are read back from the same object.
        CheckDepthStencil(mode);
        EXPECT_EQ(mode.depthBits, c.wantDepth);
        EXPECT_EQ(mode.stencilBits, c.wantStencil);
        EXPECT_EQ(messages.Messages(), c.messages);
    }
}

TEST(PixelFormatTest, AttributeListAndSurfaceFormat)
{
    struct Case
    {
        int colour, depth, stencil;
        bool doubleBuffer;
        std::vector<int> attributes;
        int red, green, blue, alpha;
    };
    // 8 colour bits are raised to 16 in the list. A depth or stencil of 0 adds no entry, while -1
    // is settled first: the fourth row gets a depth of 16 from its 16 colour bits. The list ends
    // with 0.
    const Case cases[] = {
        {8, 0, 0, true, {76, 72, 8, 16, 5, 0}, 5, 6, 5, 0},
        {8, 0, 0, false, {76, 72, 8, 16, 0}, 5, 6, 5, 0},
        {24, 0, 0, true, {76, 72, 8, 24, 5, 0}, 8, 8, 8, 0},
        {16, -1, -1, true, {76, 72, 8, 16, 5, 12, 16, 0}, 5, 6, 5, 0},
        {32, 24, 8, false, {76, 72, 8, 32, 13, 8, 12, 24, 0}, 8, 8, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << "/" << c.depth << "/" << c.stencil << "/" << c.doubleBuffer);
        sDisplayMode mode;
        mode.colorBits = c.colour;
        mode.depthBits = c.depth;
        mode.stencilBits = c.stencil;
        mode.doubleBuffer = c.doubleBuffer;
        // The null argument leaves the context without a widget; building the list needs none.
        OGL::cContext context(mode, nullptr);
        const std::vector<int> list = context.chooseMacVisual();
        EXPECT_EQ(list, c.attributes);
        EXPECT_GE(context.DisplayMode().colorBits, 16);

        // The list just built is the input here, so both halves of the translation have to agree
        // on its layout.
        const QSurfaceFormat format = SurfaceFormatFromAttributes(list, 0);
        EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
        EXPECT_EQ(format.redBufferSize(), c.red);
        EXPECT_EQ(format.greenBufferSize(), c.green);
        EXPECT_EQ(format.blueBufferSize(), c.blue);
        // Qt reports -1 for a size that was never set; it is treated as no alpha.
        EXPECT_EQ(std::max(0, format.alphaBufferSize()), c.alpha);
        // Compared with the context's settled mode and not with the case, whose -1 stands for a
        // default.
        EXPECT_EQ(format.depthBufferSize(), context.DisplayMode().depthBits);
        EXPECT_EQ(format.stencilBufferSize(), context.DisplayMode().stencilBits);
        EXPECT_EQ(format.swapBehavior(),
                  c.doubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
        EXPECT_EQ(format.swapInterval(), 0);
    }
}

TEST(GPUCapsRegistryTest, OutOfRangeScreenFallsBackToPrimary)
{
    MessageCapture messages;
    // -1 is the regular way to ask for the primary screen and logs nothing. Other indexes out of
    // range, negative or too high, log a message and return the very same record.
    GPUCaps* primary = GPUCaps::Get(-1);
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(GPUCaps::Get(ScreenCount() + 3), primary);
    EXPECT_EQ(GPUCaps::Get(-7), primary);
    EXPECT_EQ(messages.Messages(),
              QStringList({QString("Invalid screen index: %1, switch to parimary screen\n").arg(ScreenCount() + 3),
                           "Invalid screen index: -7, switch to parimary screen\n"}));
    // The record is shared through the registry, so this holds only as long as nothing in the
    // process has probed the primary screen before.
    EXPECT_EQ(primary->InitState(), 0) << "a new record is not probed";
}

} // namespace
