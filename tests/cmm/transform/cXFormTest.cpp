// Transform construction and stage-by-stage evaluation: routine choice, round trips between
// profiles, refusals, the white case, shared evaluation.
#include "cmm/lut/cGammaTable.h"
#include "cmm/transform/cXForm.h"

#include "common/MessageCapture.h"
#include "XFormTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {
namespace cXFormTestFile {

cGammaTable Gamma(float g)
{
    cGammaTable c;
    c.Build(1024, 1, &g);
    return c;
}

cGammaTable SRGBCurve()
{
    const float params[5] = {2.4f, 0.9478673f, 0.0521327f, 0.0773994f, 0.04045f};
    cGammaTable c;
    c.Build(1024, 4, params);
    return c;
}

// A wide-gamut RGB space: the Adobe RGB primaries, D65, gamma 2.2 or the sRGB curve.
cProfile::ptr_t WideRGB(bool srgbCurve = false)
{
    sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    sCIExyYTriple primaries;
    primaries.red = {0.64f, 0.33f, 1.0f};
    primaries.green = {0.21f, 0.71f, 1.0f};
    primaries.blue = {0.15f, 0.06f, 1.0f};
    const cGammaTable curve = srgbCurve ? SRGBCurve() : Gamma(2.2f);
    const cGammaTable curves[3] = {curve, curve, curve};
    return cProfile::CreateRGB(&white, &primaries, curves);
}

// Every combination of a few levels per channel, edges included.
std::vector<uint8_t> RGBSamples(int step, int channelsWithExtras = 3)
{
    std::vector<int> levels;
    for (int v = 0; v < 255; v += step)
        levels.push_back(v);
    levels.push_back(255);
    std::vector<uint8_t> out;
    int extra = 0;
    for (int r : levels)
        for (int g : levels)
            for (int b : levels) {
                out.push_back(uint8_t(r));
                out.push_back(uint8_t(g));
                out.push_back(uint8_t(b));
                for (int e = 3; e < channelsWithExtras; ++e)
                    out.push_back(uint8_t((extra++ * 37 + e) & 0xFF));
            }
    return out;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return a.size() == b.size() ? worst : 1 << 20;
}

TEST(cXFormTest, RoutineChoice)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    ASSERT_TRUE(cmyk);
    struct Case
    {
        const char* name;
        const cProfile* in;
        unsigned inFormat;
        icRenderingIntent intent;
        XFormFlags flags;
        cXForm::Routine expected;
    };
    const Case cases[] = {
        {"precalculated RGB interpolates tetrahedrally", srgb.get(), kRGB8, 0, eXF_BlackPointComp,
         &cXForm::DoPrecalcTetra16},
        {"no device link: one melted matrix-shaper", srgb.get(), kRGB8, 0, eXF_NoDeviceLink, &cXForm::DoMatrixShaper},
        {"melted matrix-shaper is not sampled", srgb.get(), kRGB8, 0, {}, &cXForm::DoMatrixShaper},
        {"black point compensation: both stages", srgb.get(), kRGB8, 1, eXF_NoDeviceLink | eXF_BlackPointComp,
         &cXForm::DoNormal},
        {"absolute: both stages", srgb.get(), kRGB8, 3, eXF_NoDeviceLink, &cXForm::DoNormal},
        {"CMYK: four-input grid", cmyk.get(), kCMYK8, 0, {}, &cXForm::DoPrecalc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cXForm x(c.in, c.inFormat, srgb.get(), kRGB8, c.intent, c.flags);
        ASSERT_TRUE(x.IsValid());
        EXPECT_EQ(x.TransformRoutine(), c.expected);
    }
    const cXForm shapers(srgb.get(), kRGB8, srgb.get(), kRGB8, 1, eXF_NoDeviceLink | eXF_BlackPointComp);
    EXPECT_TRUE(shapers.InputShaper().HasEvaluator());
    EXPECT_TRUE(shapers.OutputShaper().HasEvaluator());
    const cXForm fromCMYK(cmyk.get(), kCMYK8, srgb.get(), kRGB8, 0, {});
    EXPECT_EQ(fromCMYK.DeviceLink().Inputs(), 4);
    EXPECT_EQ(fromCMYK.DeviceLink().Grid().Points(), 17);
    EXPECT_FALSE(fromCMYK.DeviceLink().Grid().Tetrahedral());
}

// Two separately loaded copies of sRGB: every colour comes back within one level, and the
// alpha and the other extra channels exactly.
TEST(cXFormTest, SameProfileTwiceIsNearIdentity)
{
    const cProfile::ptr_t a = Reloaded(*cProfile::Create_sRGB());
    const cProfile::ptr_t b = Reloaded(*cProfile::Create_sRGB());
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    for (unsigned format : {kRGBA8, 0x60199u}) {
        const int samples = SamplesOf(format);
        const std::vector<uint8_t> in = RGBSamples(5, samples);
        for (XFormFlags flags : {XFormFlags(), XFormFlags(eXF_NoDeviceLink), XFormFlags(eXF_NoDeviceLink | eXF_BlackPointComp)}) {
            SCOPED_TRACE(testing::Message() << "format " << std::hex << format << " flags " << flags);
            const cXForm x(a.get(), format, b.get(), format, 0, flags);
            ASSERT_TRUE(x.IsValid());
            const std::vector<uint8_t> out = Convert<uint8_t>(x, in);
            ASSERT_EQ(out.size(), in.size());
            int worstColour = 0;
            for (size_t i = 0; i < in.size(); ++i) {
                if (int(i % size_t(samples)) >= 3)
                    ASSERT_EQ(out[i], in[i]) << "extra sample " << i;
                else
                    worstColour = std::max(worstColour, std::abs(int(out[i]) - int(in[i])));
            }
            EXPECT_LE(worstColour, 1);
        }
    }
}

// Gray to the same gray: the output is the luminance through the inverted curve, so every
// level returns (a channel scaled by 1/0.9642 would come back lighter).
TEST(cXFormTest, SameGrayProfileTwiceIsNearIdentity)
{
    sCIExyY d65;
    d65.SetWhitePointFromTemp(6504);
    // The sRGB tone curve: a straight toe, so dark levels survive the 16-bit PCS.
    const cGammaTable curve = SRGBCurve();
    const cProfile::ptr_t a = Reloaded(*cProfile::CreateGray(&d65, &curve));
    const cProfile::ptr_t b = Reloaded(*cProfile::CreateGray(&d65, &curve));
    ASSERT_TRUE(a && b);
    std::vector<uint8_t> in;
    for (int v = 0; v < 256; ++v) {
        in.push_back(uint8_t(v));
        in.push_back(uint8_t(255 - v));
    }
    for (XFormFlags flags : {XFormFlags(), XFormFlags(eXF_NoDeviceLink)}) {
        const cXForm x(a.get(), kGrayA8, b.get(), kGrayA8, 0, flags);
        ASSERT_TRUE(x.IsValid());
        const std::vector<uint8_t> out = Convert<uint8_t>(x, in);
        ASSERT_EQ(out.size(), in.size());
        for (size_t i = 0; i < in.size(); i += 2) {
            EXPECT_NEAR(out[i], in[i], 1) << "gray " << int(in[i]) << " flags " << flags;
            EXPECT_EQ(out[i + 1], in[i + 1]);
        }
    }
}

TEST(cXFormTest, ThroughOtherPrimariesAndBack)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t wide = WideRGB();
    ASSERT_TRUE(wide);
    const std::vector<uint8_t> in = RGBSamples(5);
    for (XFormFlags flags : {XFormFlags(), XFormFlags(eXF_NoDeviceLink)}) {
        SCOPED_TRACE(flags ? "stage by stage" : "precalculated");
        const cXForm there(srgb.get(), kRGB8, wide.get(), kRGB16, 1, flags);
        const cXForm back(wide.get(), kRGB16, srgb.get(), kRGB8, 1, flags);
        ASSERT_TRUE(there.IsValid() && back.IsValid());
        const std::vector<uint16_t> mid = Convert<uint16_t>(there, in);
        EXPECT_LE(MaxDifference(Convert<uint8_t>(back, mid), in), 2);
        // In Adobe RGB sRGB green is (144, 255, 60) in 8 bits.
        const std::vector<uint16_t> green = Convert<uint16_t>(there, std::vector<uint8_t>{0, 255, 0});
        EXPECT_NEAR(green[0] / 257.0, 144.0, 1.5);
        EXPECT_NEAR(green[2] / 257.0, 60.0, 1.5);
        EXPECT_GT(green[1], 0xFF00);
    }
}

TEST(cXFormTest, PrecalculatedAgreesWithStageByStage)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t wide = WideRGB(true);
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    ASSERT_TRUE(cmyk);
    {
        // Black point compensation keeps the two stages apart, so the chain is sampled.
        const std::vector<uint8_t> in = RGBSamples(3);
        const cXForm link(srgb.get(), kRGB8, wide.get(), kRGB8, 1, eXF_BlackPointComp);
        const cXForm stages(srgb.get(), kRGB8, wide.get(), kRGB8, 1, eXF_BlackPointComp | eXF_NoDeviceLink);
        ASSERT_TRUE(link.DeviceLink().IsValid());
        EXPECT_LE(MaxDifference(Convert<uint8_t>(link, in), Convert<uint8_t>(stages, in)), 2);
    }
    {
        // From the wide space to sRGB, saturated colours lie near or past sRGB's boundary; the
        // melted matrix-shaper gives them as the stages do.
        const std::vector<uint8_t> in = RGBSamples(3);
        const cXForm back(wide.get(), kRGB8, srgb.get(), kRGB8, 0, {});
        const cXForm backStages(wide.get(), kRGB8, srgb.get(), kRGB8, 0, eXF_NoDeviceLink | eXF_BlackPointComp);
        EXPECT_EQ(backStages.TransformRoutine(), &cXForm::DoNormal);
        EXPECT_LE(MaxDifference(Convert<uint8_t>(back, in), Convert<uint8_t>(backStages, in)), 1);
    }
    {
        std::vector<uint8_t> in;
        std::mt19937 random(7);
        for (int c = 0; c <= 255; c += 17)
            for (int m = 0; m <= 255; m += 17)
                for (int y = 0; y <= 255; y += 51)
                    for (int k = 0; k <= 255; k += 51)
                        for (int v : {c, m, y, k})
                            in.push_back(uint8_t(v));
        for (int i = 0; i < 4 * 20000; ++i)
            in.push_back(uint8_t(random() & 0xFF));
        for (icRenderingIntent intent : {0, 1}) {
            const cXForm link(cmyk.get(), kCMYK8, srgb.get(), kRGB8, intent, {});
            const cXForm stages(cmyk.get(), kCMYK8, srgb.get(), kRGB8, intent, eXF_NoDeviceLink);
            ASSERT_TRUE(link.IsValid() && stages.IsValid());
            EXPECT_LE(MaxDifference(Convert<uint8_t>(link, in), Convert<uint8_t>(stages, in)), 2) << "intent " << intent;
        }
    }
}

TEST(cXFormTest, UnusableProfilesGiveAnEmptyTransformAndAMessage)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    cProfile::ptr_t named(new cProfile);
    named->deviceClass = Sig::NamedColor;
    cProfile::ptr_t noCurves(new cProfile);
    noCurves->deviceClass = Sig::Monitor;
    noCurves->SetTag(Sig::rXYZ, sCIEXYZ{0.4f, 0.2f, 0.0f});
    cProfile::ptr_t grayNoCurve = cProfile::CreateGray(nullptr, nullptr);
    cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    cProfile::ptr_t badLUT(new cProfile);
    badLUT->deviceClass = Sig::Printer;
    badLUT->colorSpace = Sig::CMYK;
    badLUT->pcs = Sig::Lab;
    badLUT->SetTag(Sig::A2B0, cLUT()); // present but not usable

    struct Case
    {
        const char* name;
        const cProfile* in;
        unsigned inFormat;
        const cProfile* out;
        unsigned outFormat;
        XFormFlags flags;
        const char* message; // null: nothing logged
    };
    const Case cases[] = {
        {"named colour, index format", named.get(), 10, srgb.get(), kRGB8, {}, nullptr},
        {"named colour, pixel format", named.get(), kRGB8, srgb.get(), kRGB8, {}, "Named color needs FMT_NAMED_COLOR_INDEX"},
        {"named colour output", srgb.get(), kRGB8, named.get(), kRGB8, {}, "Named color profiles are not supported as output"},
        {"input format of another space", srgb.get(), kCMYK8, srgb.get(), kRGB8, {}, "Input profile is operating on wrong colorspace"},
        {"output format of another space", srgb.get(), kRGB8, srgb.get(), kGrayA8, {}, "Output profile is operating on wrong colorspace"},
        {"RGB without curves, melted", noCurves.get(), kRGB8, srgb.get(), kRGB8, {}, "Unable to smelt shaper-matrix, required tags missing"},
        {"RGB without curves as input", noCurves.get(), kRGB8, cmyk.get(), kCMYK8, {}, "Profile is unsuitable for input"},
        {"gray without curve as output", srgb.get(), kRGB8, grayNoCurve.get(), kGrayA8, {}, "Profile is unsuitable for output"},
        {"CMYK whose only table is unusable", badLUT.get(), kCMYK8, srgb.get(), kRGB8, {}, "Profile is unsuitable for input"},
        {"CMYK asked for its shaper", cmyk.get(), kCMYK8, srgb.get(), kRGB8, eXF_ShaperInput, "Profile is unsuitable for input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture log;
        const cXForm x(c.in, c.inFormat, c.out, c.outFormat, 0, c.flags);
        EXPECT_FALSE(x.IsValid());
        if (c.message)
            EXPECT_TRUE(log.Contains(QString::fromLatin1(c.message))) << log.Messages().join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(log.Messages().isEmpty());
    }
}

// A PCS value of all 0xFFFF after the first stage is written as the output white: four words,
// zeros past the end points of a one-channel space.
TEST(cXFormTest, SaturatedPCSBecomesTheOutputWhite)
{
    cProfile::ptr_t bright = cProfile::CreateXYZ();
    bright->SetTag(Sig::wtpt, sCIEXYZ{1.0f, 1.1f, 0.9f});
    const cGammaTable curve = Gamma(2.2f);
    const cProfile::ptr_t gray = cProfile::CreateGray(nullptr, &curve);
    const cXForm x(bright.get(), 0x3001A, gray.get(), 0x5000A, 3, eXF_NoDeviceLink);
    ASSERT_TRUE(x.IsValid());
    ASSERT_FALSE(x.FirstConversion().IsIdentity());
    uint16_t in[cXForm::kVectorSize] = {0xFFFF, 0xFFFF, 0xFFFF};
    uint16_t out[cXForm::kVectorSize];
    std::fill(std::begin(out), std::end(out), uint16_t(0x1111));
    x.Eval(in, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[4], 0x1111);
}

TEST(cXFormTest, OutputTagFallsBackToB2A0AndAbstractA2B0)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    // The Lab identity has B2A0 only: asked for intent 1 it uses B2A0.
    const cProfile::ptr_t lab = D50Lab();
    const cXForm toLab(srgb.get(), kRGB8, lab.get(), kLab16, 1, eXF_NoDeviceLink);
    ASSERT_TRUE(toLab.IsValid());
    EXPECT_TRUE(toLab.OutputShaper().GetEvaluator() == nullptr);
    // An abstract profile with A2B0 only serves as output through A2B0.
    cProfile::ptr_t abstract = cProfile::CreateLab(nullptr);
    cProfile::ptr_t onlyA2B(new cProfile);
    onlyA2B->deviceClass = Sig::Abstract;
    onlyA2B->colorSpace = Sig::Lab;
    onlyA2B->pcs = Sig::Lab;
    onlyA2B->SetTag(Sig::A2B0, cLUT(0, 3, 3, false));
    const cXForm x(srgb.get(), kRGB8, onlyA2B.get(), kLabFloat, 1, eXF_NoDeviceLink);
    ASSERT_TRUE(x.IsValid());
    const std::vector<float> white = Convert<float>(x, std::vector<uint8_t>{255, 255, 255});
    EXPECT_NEAR(white[0], 100.0f, 0.2f);
}

// A tone curve sampled from x^g into `entries` entries, as a profile's 'curv' table holds it.
cGammaTable SampledGamma(float g, int entries)
{
    cGammaTable c;
    c.table.resize(size_t(entries));
    for (int i = 0; i < entries; ++i)
        c.table[size_t(i)] = uint16_t(std::lround(65535.0 * std::pow(double(i) / (entries - 1), double(g))));
    c.crc = c.CalcCrc32();
    return c;
}

// sRGB greys into spaces whose tone curve is a gamma g: each output is the exact inverse of
// the gamma (computed here from the formulas, not by our tables), near black too, where
// y^(1/g) rises so steeply that an inverse no finer than a 256-entry curve lifts sRGB 4 to 6
// instead of 12. The gamma as a profile's gamma 'curv' reads (4096 entries) is the comparison.
// The precalculated grids are held to the same: their first cell spans sRGB 0 to 8 unless
// curves in front of the grid follow the steep start (RGB into grey put sRGB 1 to 8 at 2 3 5 6
// 8 9 11 13 in the registry's grey; black point compensation into Adobe RGB at 2 4 6 8 ... 16;
// linear grey 1 to 4 went to 6 11 17 23 in the registry's grey instead of 16 23 28 32).
TEST(cXFormTest, GreysIntoGammaSpacesFollowTheExactInverse)
{
    enum Curve { Table, Built };
    // Melted: one device-to-device matrix-shaper (and its 8-bit road). ThroughPCS: the output
    // profile's own matrix-shaper behind the XYZ PCS (absolute colorimetry keeps the stages
    // apart; both whites are D65, so it moves no colour). Grey: the grey output's curve, stage
    // by stage. GreyGrid: the same into grey through the precalculated grid. Compensated: into
    // the RGB space with black point compensation, through the precalculated grid.
    enum Road { Melted, ThroughPCS, Grey, GreyGrid, Compensated };
    // LiftedSRGB: sRGB on a black of 0.4 % of its white, which compensation takes back to the
    // output's black of 0. LinearGrey: a grey of gamma 1.
    enum Input { SRGB, LiftedSRGB, LinearGrey };
    struct Case
    {
        const char* name;
        Curve curve;
        int entries;
        float gamma;
        Road road;
        Input input = SRGB;
    };
    const Case cases[] = {
        {"256-entry table, gamma 563/256", Table, 256, 563.0f / 256.0f, Melted},
        {"256-entry table, gamma 1.8", Table, 256, 1.8f, Melted},
        {"1024-entry table, gamma 2.2", Table, 1024, 2.2f, Melted},
        {"1024-entry table, gamma 2.6", Table, 1024, 2.6f, Melted},
        {"256-entry gamma built in code (the Adobe RGB test profile)", Built, 256, 563.0f / 256.0f, Melted},
        {"gamma 563/256 as a profile reads it (4096 entries)", Built, 4096, 563.0f / 256.0f, Melted},
        {"256-entry table, gamma 563/256, through the PCS", Table, 256, 563.0f / 256.0f, ThroughPCS},
        {"gamma 563/256 as a profile reads it, through the PCS", Built, 4096, 563.0f / 256.0f, ThroughPCS},
        {"grey, 256-entry table, gamma 2.2", Table, 256, 2.2f, Grey},
        {"grey, 256-entry gamma 2.0 built in code (the registry's grey)", Built, 256, 2.0f, Grey},
        {"grey grid, 256-entry gamma 2.0 built in code (the registry's grey)", Built, 256, 2.0f, GreyGrid},
        {"grey grid, 256-entry table, gamma 2.2", Table, 256, 2.2f, GreyGrid},
        {"compensated grid, gamma 563/256 as a profile reads it (equal blacks)", Built, 4096, 563.0f / 256.0f,
         Compensated},
        {"compensated grid, 256-entry table, gamma 1.8 (equal blacks)", Table, 256, 1.8f, Compensated},
        {"compensated grid from a black of 0.4 %, gamma 2.2", Built, 4096, 2.2f, Compensated, LiftedSRGB},
        {"grey grid from linear grey, 256-entry gamma 2.0 (the registry's grey)", Built, 256, 2.0f, GreyGrid,
         LinearGrey},
        {"compensated grid from linear grey, gamma 563/256 as a profile reads it", Built, 4096, 563.0f / 256.0f,
         Compensated, LinearGrey},
    };
    std::vector<int> levels8;
    for (int v = 1; v <= 16; ++v)
        levels8.push_back(v);
    for (int v : {24, 32, 48, 64, 96, 128, 160, 192, 224, 254})
        levels8.push_back(v);
    std::vector<int> levels16;
    for (int v : levels8)
        levels16.push_back(257 * v);
    for (int v : {300, 450, 700, 1000, 1500, 2200, 3000, 5000, 12000, 30000, 50000})
        levels16.push_back(v);
    auto decode = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };

    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    sCIExyY d65, d50;
    d65.SetWhitePointFromTemp(6504);
    d50.Set(kD50XYZ);
    sCIExyYTriple adobe;
    adobe.red = {0.64f, 0.33f, 1.0f};
    adobe.green = {0.21f, 0.71f, 1.0f};
    adobe.blue = {0.15f, 0.06f, 1.0f};
    sCIExyYTriple srgbPrimaries;
    srgbPrimaries.red = {0.64f, 0.33f, 1.0f};
    srgbPrimaries.green = {0.30f, 0.60f, 1.0f};
    srgbPrimaries.blue = {0.15f, 0.06f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cGammaTable curve;
        if (c.curve == Table)
            curve = SampledGamma(c.gamma, c.entries);
        else
            curve.Build(unsigned(c.entries), 1, &c.gamma);
        const cGammaTable curves[3] = {curve, curve, curve};
        const bool grey = c.road == Grey || c.road == GreyGrid;
        cProfile::ptr_t out = grey ? cProfile::CreateGray(&d50, &curve) : cProfile::CreateRGB(&d65, &adobe, curves);
        // A table goes through a file, as a 'curv' of that many entries.
        if (c.curve == Table)
            out = Reloaded(*out);
        ASSERT_TRUE(out);
        // sRGB lifted to a black of k: k + (1 - k) * sRGB(x), as an ICC type 4 curve (g, a, b,
        // c, d, e, f).
        const double bs = c.input == LiftedSRGB ? 0.004 : 0.0;
        cProfile::ptr_t in = srgb;
        if (c.input == LiftedSRGB) {
            const double k = bs;
            const double s = std::pow(1.0 - k, 1.0 / 2.4);
            const float p[7] = {2.4f, float(s / 1.055), float(s * 0.055 / 1.055), float((1.0 - k) / 12.92), 0.04045f,
                                float(k), float(k)};
            cGammaTable lifted;
            lifted.Build(4096, 5, p);
            const cGammaTable liftedCurves[3] = {lifted, lifted, lifted};
            in = cProfile::CreateRGB(&d65, &srgbPrimaries, liftedCurves);
        } else if (c.input == LinearGrey) {
            const float one = 1.0f;
            cGammaTable straight;
            straight.Build(256, 1, &one);
            in = cProfile::CreateGray(&d50, &straight);
        }
        const int inChannels = c.input == LinearGrey ? 1 : 3;
        const int channels = grey ? 1 : 3;
        const icRenderingIntent intent = c.road == ThroughPCS ? 3 : c.road == Compensated ? 1 : 0;
        XFormFlags flags;
        if (c.road == ThroughPCS || c.road == Grey)
            flags = eXF_NoDeviceLink;
        else if (c.road == Compensated)
            flags = eXF_BlackPointComp;
        const bool grid = c.road == GreyGrid || c.road == Compensated;
        const double g = double(c.gamma);
        // Black point compensation as published, on Y relative to the white: the input's black
        // Ys goes to the output's black Yd (0 for a pure gamma) and white stays white.
        const double bd = 0.0;
        auto linear = [&](double v) {
            const double y = c.input == LinearGrey ? v : bs + (1.0 - bs) * decode(v);
            return c.road == Compensated ? (y - bs) * (1.0 - bd) / (1.0 - bs) + bd : y;
        };
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(wide ? "16-bit" : "8-bit");
            const std::vector<int>& levels = wide ? levels16 : levels8;
            const double top = wide ? 65535.0 : 255.0;
            const unsigned greyFormat = wide ? 0x5000Au : 0x50009u;
            const unsigned rgbFormat = wide ? kRGB16 : kRGB8;
            const unsigned inFormat = inChannels == 1 ? greyFormat : rgbFormat;
            const cXForm x(in.get(), inFormat, out.get(), grey ? greyFormat : rgbFormat, intent, flags);
            ASSERT_TRUE(x.IsValid());
            if (grid) {
                EXPECT_TRUE(x.DeviceLink().IsValid());
            } else {
                EXPECT_EQ(x.TransformRoutine(), c.road == Melted ? &cXForm::DoMatrixShaper : &cXForm::DoNormal);
            }
            if (c.road == Compensated) {
                EXPECT_EQ(x.FirstConversion().IsIdentity(), bs == bd) << "compensation is on for unequal blacks";
            }
            std::vector<uint16_t> in16;
            for (int v : levels)
                in16.insert(in16.end(), size_t(inChannels), uint16_t(v));
            std::vector<int> got;
            if (wide) {
                for (uint16_t v : Convert<uint16_t>(x, in16))
                    got.push_back(v);
            } else {
                for (uint8_t v : Convert<uint8_t>(x, std::vector<uint8_t>(in16.begin(), in16.end())))
                    got.push_back(v);
            }
            ASSERT_EQ(got.size(), levels.size() * size_t(channels));
            for (size_t i = 0; i < levels.size(); ++i) {
                const double y = linear(levels[i] / top);
                const double exact = std::pow(y, 1.0 / g) * top;
                // 16 bits: what a few 16-bit steps of linear light move the inverse, since the
                // tables and the matrix round linear light to such steps: two on the melted
                // road, four through the 15-bit PCS, which truncates, six where compensation
                // moves a lifted black (its 15.16 matrix and offset round every word again).
                // 8 bits: the nearest level or, within a quarter level of a tie, its neighbour;
                // where compensation's rounding near black reaches further, the 16-bit allowance.
                const double stepsMove = std::pow(y, 1.0 / g - 1.0) / g;
                const double steps = c.road == Melted ? 2.0 : bs != bd ? 6.0 : 4.0;
                const double tolerance16 = 2.0 + steps * stepsMove;
                const double tolerance8 = bs != bd ? std::max(0.75, 0.5 + tolerance16 / 257.0) : 0.75;
                const double tolerance = wide ? tolerance16 : tolerance8;
                for (int k = 0; k < channels; ++k)
                    EXPECT_NEAR(got[i * size_t(channels) + size_t(k)], exact, tolerance)
                        << "input level " << levels[i] << " channel " << k;
            }
        }
    }
}

// One transform shared by threads: every thread gets the single-threaded result.
TEST(cXFormTest, SharedEvaluationIsConsistent)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cXForm::ptr_t x(new cXForm(srgb.get(), kRGBA8, cmyk.get(), kCMYK8, 0, {}));
    ASSERT_TRUE(x->IsValid());
    const std::vector<uint8_t> in = RGBSamples(15, 4);
    const std::vector<uint8_t> expected = Convert<uint8_t>(*x, in);
    std::vector<std::vector<uint8_t>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&x, &in, &r] { r = Convert<uint8_t>(*x, in); });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}

}  // namespace cXFormTestFile
} // namespace
