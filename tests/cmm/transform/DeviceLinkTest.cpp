// Precalculated device links, white patch, black preservation, device-link profiles, soft
// proofing and the gamut check.
#include "cmm/lut/cGammaTable.h"
#include "cmm/transform/cXForm.h"

#include "cmm/profile/RGBTestProfiles.h"
#include "common/MessageCapture.h"
#include "XFormTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {
namespace DeviceLinkTestFile {

TEST(DeviceLinkTest, GridSizesFollowTheChannelCount)
{
    struct Case
    {
        icColorSpaceSignature space;
        XFormFlags flags;
        int points;
    };
    const Case cases[] = {
        {Sig::RGB, {}, 33},          {Sig::RGB, eXF_FineGrid, 49},   {Sig::RGB, eXF_CoarseGrid, 17},
        {Sig::CMYK, {}, 17},         {Sig::CMYK, eXF_FineGrid, 23},  {Sig::CMYK, eXF_CoarseGrid, 17},
        {Sig::GRAY, {}, 33},         {Sig::GRAY, eXF_CoarseGrid, 33}, {Sig::GRAY, eXF_FineGrid, 49},
        {MakeSig("6CLR"), {}, 7},    {MakeSig("6CLR"), eXF_CoarseGrid, 6},
        {Sig::RGB, eXF_FineGrid | eXF_CoarseGrid, 49},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReasonableGridpointsByColorspace(c.space, c.flags), c.points) << std::hex << c.space << " " << c.flags;
}

// Pre-curves only where every channel's response to a gray ramp is clearly curved, rising from
// black to white; a response that falls back or stops short of its ends by no more than the
// straight-line tolerance (768), as the 15-bit PCS makes it, is made rising and stretched onto
// the full range.
TEST(DeviceLinkTest, PrelinearisationOnlyForCurvedResponses)
{
    // Device links whose table is nothing but curves give exactly known responses: 4096 entries,
    // read at the ramp's own inputs, from `black` to `white` along x^gamma, with entry 12 set
    // `fallBack` below entry 11.
    struct Case
    {
        const char* name;
        float gamma;
        bool expected;
        int black = 0;
        int white = 0xFFFF;
        int fallBack = 0;
    };
    auto curveLink = [](const Case& c) {
        cGammaTable curve;
        curve.table.resize(4096);
        for (size_t i = 0; i < curve.table.size(); ++i)
            curve.table[i] =
                uint16_t(std::lround(c.black + (c.white - c.black) * std::pow(double(i) / 4095.0, double(c.gamma))));
        if (c.fallBack)
            curve.table[12] = uint16_t(curve.table[11] - c.fallBack);
        cProfile::ptr_t p = IdentityLink(Sig::RGB, 3);
        cLUT lut(0, 3, 3, false);
        const cGammaTable curves[3] = {curve, curve, curve};
        lut.SetLinearTable(1, curves);
        p->SetTag(Sig::A2B0, lut);
        return p;
    };
    const float steep = 1.0f / 2.2f;
    const Case cases[] = {
        {"straight", 1.0f, false},
        {"slightly curved", 1.02f, false},
        {"gamma 2.2", 2.2f, true},
        {"gamma 1/2.2", steep, true},
        {"white at 65533", steep, true, 0, 65533},
        {"white 769 short", steep, false, 0, 0xFFFF - 769},
        {"black at 372", steep, true, 372},
        {"black at 769", steep, false, 769},
        {"falling back by 373 near black", steep, true, 0, 0xFFFF, 373},
        {"falling back by 1000 near black", steep, false, 0, 0xFFFF, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cProfile::ptr_t link = curveLink(c);
        const cXForm x(link.get(), cColorFormat::Words16(3), nullptr, cColorFormat::Words16(3), 0, {});
        ASSERT_TRUE(x.IsValid());
        const cInternalProcessing proc(&x);
        const cProcessing* chain[1] = {&proc};
        cLUT grid(33, 3, 3, false);
        grid.ComputePrelinearizationTables(chain, 1);
        EXPECT_EQ(grid.Has(eLUT_PreCurves), c.expected);
        if (c.expected) {
            // The curve is the response on the full range, near black too (where a ramp would
            // put entry 16 of the gamma 1/2.2 curve at 2176 instead of 5270).
            const cGammaTable& pre = grid.PreCurve(0);
            ASSERT_EQ(pre.Count(), 4096);
            for (int j : {16, 2048})
                EXPECT_NEAR(pre.table[size_t(j)], 65535.0 * std::pow(j / 4095.0, double(c.gamma)), 40.0)
                    << "entry " << j;
            EXPECT_EQ(pre.table[0], 0);
            EXPECT_EQ(pre.table[4095], 0xFFFF);
            EXPECT_TRUE(pre.IsMonotonic());
            if (c.fallBack) {
                EXPECT_EQ(pre.table[12], pre.table[11]);
            }
        }
    }
    // Lab into a device gets the Lab pre-linearisation; Lab to Lab does not.
    const cProfile::ptr_t lab = D50Lab();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cXForm labToCMYK(lab.get(), kLab16, cmyk.get(), kCMYK16, 1, {});
    EXPECT_TRUE(labToCMYK.DeviceLink().Has(eLUT_PreCurves));
    const cXForm labToCMYKOff(lab.get(), kLab16, cmyk.get(), kCMYK16, 1, eXF_NoPrelinearization);
    EXPECT_FALSE(labToCMYKOff.DeviceLink().Has(eLUT_PreCurves));
    const cXForm labToLab(lab.get(), kLab16, lab.get(), kLab16, 1, {});
    EXPECT_FALSE(labToLab.DeviceLink().Has(eLUT_PreCurves));
}

TEST(DeviceLinkTest, RGBWhiteBecomesPaperWhite)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    for (icRenderingIntent intent : {0, 1, 2}) {
        const cXForm x(srgb.get(), kRGB8, cmyk.get(), kCMYK16, intent, {});
        ASSERT_TRUE(x.IsValid());
        EXPECT_EQ(Convert<uint16_t>(x, std::vector<uint8_t>{255, 255, 255}), (std::vector<uint16_t>{0, 0, 0, 0}))
            << "intent " << intent;
        // The last grid node is the white node.
        const std::vector<uint16_t>& grid = x.DeviceLink().GridTable();
        ASSERT_GE(grid.size(), 4u);
        EXPECT_EQ(std::vector<uint16_t>(grid.end() - 4, grid.end()), (std::vector<uint16_t>{0, 0, 0, 0}));
    }
    // Without the patch the white node keeps what the stages gave.
    const cXForm unpatched(srgb.get(), kRGB8, cmyk.get(), kCMYK16, 1, eXF_NoWhitePatch);
    const cXForm stages(srgb.get(), kRGB8, cmyk.get(), kCMYK16, 1, eXF_NoDeviceLink);
    const std::vector<uint16_t>& grid = unpatched.DeviceLink().GridTable();
    EXPECT_EQ(std::vector<uint16_t>(grid.end() - 4, grid.end()),
              Convert<uint16_t>(stages, std::vector<uint8_t>{255, 255, 255}));
}

// A grid behind pre-curves keeps white exactly white: the stages give 65533 or 65534 in some
// channel, through the 15-bit PCS, and the white node is patched as on a grid without curves.
TEST(DeviceLinkTest, WhiteStaysWhiteBehindPreCurves)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t wide = adobeRGB();
    const cProfile::ptr_t grey = greyD50(2.0f); // the registry's grey
    struct Case
    {
        const char* name;
        const cProfile* in;
        unsigned inFormat;
        const cProfile* out;
        unsigned outFormat;
        XFormFlags flags;
    };
    const Case cases[] = {
        {"sRGB into a gamma space, compensated", srgb.get(), kRGB16, wide.get(), kRGB16, eXF_BlackPointComp},
        {"sRGB into grey", srgb.get(), kRGB16, grey.get(), cColorFormat::Words16(1), {}},
        {"grey into a gamma space", grey.get(), cColorFormat::Words16(1), wide.get(), kRGB16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int inputs = cColorFormat(c.inFormat).Channels();
        const int outputs = cColorFormat(c.outFormat).Channels();
        const std::vector<uint16_t> whiteIn(size_t(inputs), 0xFFFF);
        const cXForm x(c.in, c.inFormat, c.out, c.outFormat, 1, c.flags);
        ASSERT_TRUE(x.IsValid());
        EXPECT_TRUE(x.DeviceLink().Has(eLUT_PreCurves));
        EXPECT_EQ(Convert<uint16_t>(x, whiteIn), std::vector<uint16_t>(size_t(outputs), 0xFFFF));
        // Without the patch the white node keeps what the stages give.
        const cXForm unpatched(c.in, c.inFormat, c.out, c.outFormat, 1, c.flags | eXF_NoWhitePatch);
        const cXForm stages(c.in, c.inFormat, c.out, c.outFormat, 1, c.flags | eXF_NoDeviceLink);
        EXPECT_EQ(Convert<uint16_t>(unpatched, whiteIn), Convert<uint16_t>(stages, whiteIn));
    }
}

// CMYK to CMYK keeping black ink: a colour of K alone stays K alone.
TEST(DeviceLinkTest, KeepBlackInkKeepsKOnlyColours)
{
    const cProfile::ptr_t a = Reloaded(*cProfile::Create_CMYK());
    const cProfile::ptr_t b = cProfile::Create_CMYK();
    ASSERT_TRUE(a && b);
    std::vector<uint8_t> greys;
    for (int k = 0; k < 256; ++k)
        for (int v : {0, 0, 0, k})
            greys.push_back(uint8_t(v));

    const cXForm keep(a.get(), kCMYK8, b.get(), kCMYK8, 1, eXF_KeepBlackInk);
    ASSERT_TRUE(keep.IsValid());
    const std::vector<uint8_t> kept = Convert<uint8_t>(keep, greys);
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(kept[size_t(4 * k)], 0);
        EXPECT_EQ(kept[size_t(4 * k + 1)], 0);
        EXPECT_EQ(kept[size_t(4 * k + 2)], 0);
        EXPECT_NEAR(kept[size_t(4 * k + 3)], k, 2) << "K " << k;
    }

    // The plain way separates the same greys again, with colour ink under the black.
    const cXForm plain(a.get(), kCMYK8, b.get(), kCMYK8, 1, {});
    const std::vector<uint8_t> separated = Convert<uint8_t>(plain, greys);
    int withColour = 0;
    for (int k = 0; k < 256; ++k)
        withColour += separated[size_t(4 * k)] + separated[size_t(4 * k + 1)] + separated[size_t(4 * k + 2)] > 0;
    EXPECT_GT(withColour, 64);

    // Every node with colour ink holds what the plain CMYK-to-CMYK step gives.
    const std::vector<uint16_t>& kg = keep.DeviceLink().GridTable();
    const std::vector<uint16_t>& pg = plain.DeviceLink().GridTable();
    ASSERT_EQ(kg.size(), pg.size());
    const int n = keep.DeviceLink().Grid().Points();
    size_t differing = 0;
    for (size_t node = 0; node < kg.size() / 4; ++node) {
        const bool kOnly = node / size_t(n) == 0; // C, M and Y all at their first node
        for (int c = 0; c < 4; ++c)
            if (!kOnly && kg[node * 4 + size_t(c)] != pg[node * 4 + size_t(c)])
                ++differing;
    }
    EXPECT_EQ(differing, 0u);
}

TEST(DeviceLinkTest, KToneCurveNeedsCMYKOnBothSides)
{
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t lab = D50Lab();
    const cXForm toRGB(cmyk.get(), kCMYK8, srgb.get(), kRGB8, 1, eXF_NoDeviceLink);
    cGammaTable curve;
    curve.table = {1, 2, 3};
    toRGB.BuildKToneCurve(curve, cmyk.get(), cmyk.get(), lab.get(), 256);
    EXPECT_EQ(curve.table, (std::vector<uint16_t>{1, 2, 3}));
    const cXForm toCMYK(cmyk.get(), kCMYK8, cmyk.get(), kCMYK8, 1, eXF_NoDeviceLink);
    toCMYK.BuildKToneCurve(curve, cmyk.get(), cmyk.get(), lab.get(), 256);
    ASSERT_EQ(curve.Count(), 256);
    EXPECT_TRUE(curve.IsMonotonic());
    EXPECT_NEAR(curve.table[128], 128 * 257, 600);
}

TEST(DeviceLinkTest, GamutCheckMarksColoursThePrintCannotHold)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const uint8_t alarm = uint8_t((cXForm::kAlarmColour + 127) / 257);
    const std::vector<uint8_t> in = {0, 255, 0, 128, 128, 128, 0, 0, 255, 200, 150, 120};
    for (XFormFlags flags : {XFormFlags(eXF_GamutCheck), XFormFlags(eXF_GamutCheck | eXF_NoDeviceLink)}) {
        SCOPED_TRACE(flags & eXF_NoDeviceLink ? "stage by stage" : "precalculated");
        const cXForm x(srgb.get(), kRGB8, srgb.get(), kRGB8, 1, flags, cmyk.get(), 1);
        ASSERT_TRUE(x.IsValid());
        EXPECT_EQ(x.TransformRoutine(),
                  (flags & eXF_NoDeviceLink) ? &cXForm::DoNormal : &cXForm::DoPrecalGamutCheck);
        const std::vector<uint8_t> out = Convert<uint8_t>(x, in);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 3), std::vector<uint8_t>(3, alarm));
        for (int c = 3; c < 6; ++c)
            EXPECT_NEAR(out[size_t(c)], 128, 1);
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + 6, out.begin() + 9), std::vector<uint8_t>(3, alarm));
        // A skin tone prints.
        EXPECT_NE(std::vector<uint8_t>(out.begin() + 9, out.end()), std::vector<uint8_t>(3, alarm));
    }
}

TEST(DeviceLinkTest, SoftProofShowsThePrintedColour)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t lab = D50Lab();
    const cXForm proof(srgb.get(), kRGB8, lab.get(), kLabFloat, 1, eXF_SoftProof | eXF_NoDeviceLink, cmyk.get(), 1);
    ASSERT_TRUE(proof.IsValid());
    ASSERT_TRUE(proof.Preview().IsValid());
    // What the print makes of the colour, through the printer's own tables.
    const cXForm toPrint(srgb.get(), kRGB8, cmyk.get(), kCMYK16, 1, eXF_NoDeviceLink);
    const cXForm fromPrint(cmyk.get(), kCMYK16, lab.get(), kLabFloat, 1, eXF_NoDeviceLink);
    const std::vector<uint8_t> in = {0, 255, 0, 128, 128, 128, 230, 60, 40};
    const std::vector<float> shown = Convert<float>(proof, in);
    const std::vector<float> printed = Convert<float>(fromPrint, Convert<uint16_t>(toPrint, in));
    for (size_t i = 0; i < in.size(); i += 3)
        EXPECT_LT(std::hypot(shown[i] - printed[i], shown[i + 1] - printed[i + 1], shown[i + 2] - printed[i + 2]), 2.5)
            << "colour " << i / 3;
    // Saturated green loses most of its chroma on paper.
    EXPECT_LT(std::hypot(shown[1], shown[2]), 0.8 * std::hypot(-79.27, 80.99));
}

TEST(DeviceLinkTest, ProofWithoutPreviewIsDropped)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    // A print profile that can only be read (no PCS-to-device table): no preview can be made.
    cProfile::ptr_t readOnly = cProfile::Create_CMYK();
    cProfile::ptr_t cut(new cProfile);
    cut->deviceClass = Sig::Printer;
    cut->colorSpace = Sig::CMYK;
    cut->pcs = Sig::Lab;
    cut->SetTag(Sig::A2B0, *readOnly->FindTag<cLUT>(Sig::A2B0));
    MessageCapture log;
    const cXForm x(srgb.get(), kRGB8, srgb.get(), kRGB8, 0, eXF_SoftProof | eXF_GamutCheck, cut.get(), 1);
    EXPECT_TRUE(log.Contains(QStringLiteral("Sorry, the proof profile has not previewing capabilities")));
    ASSERT_TRUE(x.IsValid());
    const cXForm plain(srgb.get(), kRGB8, srgb.get(), kRGB8, 0, {});
    const std::vector<uint8_t> in = {0, 255, 0, 10, 20, 30, 250, 128, 7};
    EXPECT_EQ(Convert<uint8_t>(x, in), Convert<uint8_t>(plain, in));
}

TEST(DeviceLinkTest, DeviceLinkProfiles)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t link = IdentityLink(Sig::RGB, 3);
    {
        MessageCapture log;
        const cXForm x(link.get(), kRGB8, srgb.get(), kRGB8, 0, {}, srgb.get(), 1);
        EXPECT_TRUE(x.IsValid());
        EXPECT_TRUE(log.Contains(QStringLiteral("Proofing not supported on device link transforms")));
        EXPECT_TRUE(log.Contains(QStringLiteral("Output Profile profile should be NULL")));
        EXPECT_EQ(Convert<uint8_t>(x, std::vector<uint8_t>{1, 2, 3}), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_TRUE(x.DeviceLink().Grid().Tetrahedral() || !x.DeviceLink().Has(eLUT_Grid));
    }
    struct Case
    {
        const char* name;
        unsigned in;
        unsigned out;
        bool withTable;
        const char* message;
    };
    const Case cases[] = {
        {"input space", kCMYK8, kRGB8, true, "Device link is operating on wrong colorspace on input"},
        {"output space", kRGB8, kGrayA8, true, "Device link is operating on wrong colorspace on output"},
        {"no table", kRGB8, kRGB8, false, "Noncompliant device-link profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cProfile::ptr_t p = c.withTable ? link : cProfile::ptr_t(new cProfile);
        p->deviceClass = Sig::Link;
        p->pcs = Sig::RGB;
        MessageCapture log;
        const cXForm x(p.get(), c.in, nullptr, c.out, 0, {});
        EXPECT_FALSE(x.IsValid());
        EXPECT_TRUE(log.Contains(QString::fromLatin1(c.message)));
    }
}

// A grid of 15 inputs cannot be held: the transform is unusable and says so.
TEST(DeviceLinkTest, UnsampleableChainLeavesNoRoutine)
{
    cProfile::ptr_t many(new cProfile);
    many->deviceClass = Sig::Scanner;
    many->colorSpace = MakeSig("FCLR");
    many->pcs = Sig::XYZ;
    many->SetTag(Sig::A2B0, cLUT(0, 15, 3, false));
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    MessageCapture log;
    const cXForm x(many.get(), cColorFormat::Words16(15), srgb.get(), kRGB8, 0, {});
    EXPECT_FALSE(x.IsValid());
    EXPECT_TRUE(log.Contains(QStringLiteral("Cannot precalculate 15->3 channels transform!")));
    // Stage by stage it works.
    const cXForm stages(many.get(), cColorFormat::Words16(15), srgb.get(), kRGB8, 0, eXF_NoDeviceLink);
    EXPECT_TRUE(stages.IsValid());
}

}  // namespace DeviceLinkTestFile
} // namespace
