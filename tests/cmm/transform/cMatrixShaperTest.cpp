// Matrix-shapers: identity and linearity detection, the evaluators' arithmetic and the five
// builders, checked against the fixed-point rules and plain float models.
#include "cmm/lut/cGammaTable.h"
#include "cmm/transform/cMatrixShaper.h"
#include "cmm/profile/cProfile.h"
#include "cmm/colour/mat33real_t.h"

#include "XFormTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {
namespace cMatrixShaperTestFile {

// Spreads n entries evenly over 0 to 65535; with 256 entries the step is exactly 257. n must be at
// least 2, because the step divides by n - 1.
cGammaTable Linear(int n)
{
    cGammaTable c;
    c.table.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        c.table[size_t(i)] = uint16_t(std::lround(i * 65535.0 / (n - 1)));
    return c;
}

// Samples the power curve v^g at n points, so tests can compare results with std::pow. Build gets
// the exponent by address and reads it during the call, while g is still alive.
cGammaTable Gamma(float g, int n = 1024)
{
    cGammaTable c;
    c.Build(unsigned(n), 1, &g);
    return c;
}

// An RGB profile from colorants (columns) and one curve for all three channels.
cProfile::ptr_t RGBProfile(const mat33real_t& m, const cGammaTable* curve, bool withBlue = true)
{
    // The tags decide what the builders can do with this profile: a null curve leaves out all
    // three TRCs, and withBlue = false leaves out only the blue one, which makes the profile
    // incomplete on purpose.
    cProfile::ptr_t p(new cProfile);
    p->deviceClass = Sig::Monitor;
    // The matrix is indexed [row][column], so a colorant gathers X, Y and Z down one column. With
    // m[0][1] = 0.2, full green adds 0.2 to X; reading along rows would add it to the Y of red
    // instead.
    p->SetTag(Sig::rXYZ, sCIEXYZ{m.m[0][0], m.m[1][0], m.m[2][0]});
    p->SetTag(Sig::gXYZ, sCIEXYZ{m.m[0][1], m.m[1][1], m.m[2][1]});
    p->SetTag(Sig::bXYZ, sCIEXYZ{m.m[0][2], m.m[1][2], m.m[2][2]});
    if (curve) {
        p->SetTag(Sig::rTRC, *curve);
        p->SetTag(Sig::gTRC, *curve);
        if (withBlue)
            p->SetTag(Sig::bTRC, *curve);
    }
    return p;
}

TEST(cMatrixShaperTest, IdentityColorantsAndLinearCurvesNeedNoWork)
{
    const cGammaTable linear = Linear(256);
    const cProfile::ptr_t p = RGBProfile(mat33real_t::Identity(), &linear);
    cMatrixShaper ms;
    cMatrixShaper::BuildToPCS(*p, ms);
    ASSERT_TRUE(ms.HasEvaluator());
    // Template argument 0 is the variant with neither matrix nor curves. What remains is the
    // change of encoding: device 1.0 is 0xFFFF but PCS 1.0 is 0x8000, so values are halved with
    // rounding, and 0xFFFF gives 0x8000 rather than 0x7FFF.
    EXPECT_EQ(ms.GetEvaluator(), &cMatrixShaper::Eval_ToPCS<Nurvo::Int2Type<0>>);
    const uint16_t in[3] = {0xFFFF, 0, 0x8000};
    uint16_t out[3];
    ms.Eval(in, out);
    EXPECT_EQ(out[0], 0x8000);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0x4000);
}

TEST(cMatrixShaperTest, CurvesCountAsLinearWithinThreeSteps)
{
    // Every entry is moved up by 3, except that the last one stays clipped at 0xFFFF. Three steps
    // is the largest deviation that still counts as linear.
    cGammaTable off3 = Linear(256);
    for (uint16_t& v : off3.table)
        v = uint16_t(std::min(0xFFFF, v + 3));
    cGammaTable off4 = Linear(256);
    // One entry of one curve is enough to need the shaper: entry 100 goes from 25700 to 25704,
    // while the other two curves stay exactly linear.
    off4.table[100] += 4;
    const cGammaTable sets3[3] = {off3, off3, off3};
    const cGammaTable sets4[3] = {off4, Linear(256), Linear(256)};
    EXPECT_FALSE(cMatrixShaper(mat33real_t::Identity(), sets3, FromPCS).Flags() & HasShaper);
    EXPECT_TRUE(cMatrixShaper(mat33real_t::Identity(), sets4, FromPCS).Flags() & HasShaper);
    // Within 1e-5 of the identity is the identity.
    mat33real_t almost;
    // The default matrix is the identity, so this single off-diagonal element is the whole
    // deviation, just under and then just over the limit.
    almost.m[0][1] = 0.000009f;
    EXPECT_FALSE(cMatrixShaper(almost, nullptr, ToPCS).Flags() & HasMatrix);
    almost.m[0][1] = 0.00002f;
    EXPECT_TRUE(cMatrixShaper(almost, nullptr, ToPCS).Flags() & HasMatrix);
}

TEST(cMatrixShaperTest, FromPCSWithoutStagesScalesByTwo)
{
    const cMatrixShaper ms(mat33real_t::Identity(), nullptr, FromPCS);
    EXPECT_EQ(ms.GetEvaluator(), &cMatrixShaper::Eval_FromPCS<Nurvo::Int2Type<0>>);
    // The reverse of the halving on the way to the PCS: 0x4000 doubles to 0x8000, and 0x8000
    // doubles to 0x10000, which has to be held at 0xFFFF.
    const uint16_t in[3] = {0x8000, 0x4000, 0};
    uint16_t out[3];
    ms.Eval(in, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0);
    // Above 1.0 saturates.
    const uint16_t high[3] = {0xFFFF, 0x9000, 0x8001};
    ms.Eval(high, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0xFFFF);
    EXPECT_EQ(out[2], 0xFFFF);
}

TEST(cMatrixShaperTest, EvaluatorFollowsTheFlags)
{
    const cGammaTable curves[3] = {Gamma(2.2f), Gamma(2.2f), Gamma(2.2f)};
    mat33real_t m;
    m.m[0][1] = 0.25f;
    struct Case
    {
        const char* name;
        cMatrixShaper ms;
        cMatrixShaper::Evaluator expected;
    };
    // The template argument encodes the stages present. One-way shapers use 3 for matrix plus
    // curves and 2 for curves alone; device links, which take separate input and output curve
    // sets, use 4 for input curves alone and 7 for everything. A new combination must pick the
    // matching number, or the wrong stages would run.
    const Case cases[] = {
        {"to PCS, matrix and curves", cMatrixShaper(m, curves, ToPCS), &cMatrixShaper::Eval_ToPCS<Nurvo::Int2Type<3>>},
        {"from PCS, curves", cMatrixShaper(mat33real_t(), curves, FromPCS),
         &cMatrixShaper::Eval_FromPCS<Nurvo::Int2Type<2>>},
        {"device link, all", cMatrixShaper(m, curves, curves, ToPCS | FromPCS),
         &cMatrixShaper::Eval_NonePCS<Nurvo::Int2Type<7>>},
        {"device link, input curves only", cMatrixShaper(mat33real_t(), curves, nullptr, ToPCS | FromPCS),
         &cMatrixShaper::Eval_NonePCS<Nurvo::Int2Type<4>>},
        {"device link, nothing", cMatrixShaper(mat33real_t(), nullptr, nullptr, ToPCS | FromPCS),
         &cMatrixShaper::Eval_NonePCS<Nurvo::Int2Type<0>>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ms.GetEvaluator(), c.expected);
    }
}

TEST(cMatrixShaperTest, ToPCSMatchesAFloatModel)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    cMatrixShaper ms;
    cMatrixShaper::BuildToPCS(*srgb, ms);
    ASSERT_TRUE(ms.HasEvaluator());
    sCIEXYZTriple c;
    ASSERT_TRUE(srgb->TakeColorants(c));
    // The sRGB decoding curve, with its straight segment near black. Sample 0x0800 is 0.031, below
    // 0.04045, so it exercises that segment; the other nonzero samples fall on the power part.
    auto decode = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const uint16_t samples[][3] = {{0xFFFF, 0, 0}, {0x4000, 0x8000, 0xC000}, {0x1234, 0xFEDC, 0x0800}};
    for (const auto& s : samples) {
        uint16_t out[3];
        ms.Eval(s, out);
        const double r = decode(s[0] / 65535.0), g = decode(s[1] / 65535.0), b = decode(s[2] / 65535.0);
        // The model uses the colorants stored in the profile itself, so the check covers the
        // curves and the matrix product and does not depend on particular primaries. The tolerance
        // of 2e-4 is between 6 and 7 steps of the 1.15 output.
        const double X = c.red.X * r + c.green.X * g + c.blue.X * b;
        const double Y = c.red.Y * r + c.green.Y * g + c.blue.Y * b;
        const double Z = c.red.Z * r + c.green.Z * g + c.blue.Z * b;
        EXPECT_NEAR(out[0] / 32768.0, X, 2e-4);
        EXPECT_NEAR(out[1] / 32768.0, Y, 2e-4);
        EXPECT_NEAR(out[2] / 32768.0, Z, 2e-4);
    }
}

TEST(cMatrixShaperTest, BuildersRefuseIncompleteProfiles)
{
    const cGammaTable curve = Gamma(2.2f);
    mat33real_t m;
    m.m[0][1] = 0.2f;
    // The same shaper goes through every call below, so a refusal that follows a success must not
    // report the evaluator left from the earlier profile.
    cMatrixShaper ms;
    EXPECT_FALSE(cMatrixShaper::BuildToPCS(*RGBProfile(m, &curve, false), ms).HasEvaluator());
    EXPECT_FALSE(cMatrixShaper::BuildFromPCS(*RGBProfile(m, nullptr), ms).HasEvaluator());
    // Starting from the identity, this leaves the third row all zero, so the determinant is 0.
    // Going to the PCS only multiplies by the matrix and still works; coming from the PCS needs
    // the inverse, which does not exist.
    mat33real_t singular;
    singular.m[2][2] = 0.0f;
    singular.m[2][0] = 0.0f;
    EXPECT_TRUE(cMatrixShaper::BuildToPCS(*RGBProfile(singular, &curve), ms).HasEvaluator());
    EXPECT_FALSE(cMatrixShaper::BuildFromPCS(*RGBProfile(singular, &curve), ms).HasEvaluator());
    cProfile gray;
    gray.colorSpace = Sig::GRAY;
    EXPECT_FALSE(cMatrixShaper::BuildToPCS(gray, ms).HasEvaluator());
    EXPECT_FALSE(cMatrixShaper::BuildFromPCS(gray, ms).HasEvaluator());
    // A one-entry curve cannot be interpolated.
    cGammaTable tiny;
    tiny.table = {0x8000};
    EXPECT_FALSE(cMatrixShaper::BuildToPCS(*RGBProfile(m, &tiny), ms).HasEvaluator());
}

TEST(cMatrixShaperTest, CurvesOfDifferentLengthsShareOneInterpolation)
{
    // A profile may give each TRC its own length; all three must still be read in range.
    const cGammaTable shortCurve = Gamma(1.8f, 16);
    // Full scale sits at index 4095 in this table but at 15 in the green one. A position computed
    // for the long curve would run far past the end of the short one.
    const cGammaTable longCurve = Gamma(1.8f, 4096);
    mat33real_t m;
    m.m[0][1] = 0.2f;
    cProfile::ptr_t p = RGBProfile(m, &longCurve);
    p->SetTag(Sig::gTRC, shortCurve);
    cMatrixShaper ms;
    cMatrixShaper::BuildToPCS(*p, ms);
    ASSERT_TRUE(ms.HasEvaluator());
    const uint16_t in[3] = {0xFFFF, 0xFFFF, 0x8000};
    uint16_t out[3];
    ms.Eval(in, out);
    // The second matrix row is 0, 1, 0, so Y is the green curve alone. Full green must therefore
    // read the end of the 16-entry table and give about 1.0.
    EXPECT_NEAR(out[1], 0x7FFF, 2);
}

TEST(cMatrixShaperTest, GrayToPCSScalesByTheIlluminant)
{
    const cGammaTable curve = Gamma(2.2f);
    const cProfile::ptr_t gray = cProfile::CreateGray(nullptr, &curve);
    cMatrixShaper ms;
    cMatrixShaper::BuildToPCS(*gray, ms);
    ASSERT_TRUE(ms.HasEvaluator());
    for (uint16_t w : {uint16_t(0), uint16_t(0x4000), uint16_t(0xA000), uint16_t(0xFFFF)}) {
        // Gray is repeated in three slots, the layout the unpackers produce for one-channel
        // pixels. For w = 0x4000 the curve gives 0.25^2.2 = 0.047, which becomes Y directly and X
        // and Z after scaling by the D50 white.
        const uint16_t in[3] = {w, w, w};
        uint16_t out[3];
        ms.Eval(in, out);
        const double y = std::pow(w / 65535.0, 2.2);
        EXPECT_NEAR(out[0] / 32768.0, 0.9642 * y, 1e-4);
        EXPECT_NEAR(out[1] / 32768.0, y, 1e-4);
        EXPECT_NEAR(out[2] / 32768.0, 0.8249 * y, 1e-4);
    }
}

// Gray from PCS reads the luminance: a neutral of luminance Y gives gray with curve(gray) = Y.
// Dividing channel 0 by the illuminant's X (0.9642) would make every gray lighter.
TEST(cMatrixShaperTest, GrayFromPCSIsTheLuminance)
{
    const cGammaTable curve = Gamma(2.2f);
    const cProfile::ptr_t gray = cProfile::CreateGray(nullptr, &curve);
    cMatrixShaper ms;
    cMatrixShaper::BuildFromPCS(*gray, ms);
    ASSERT_TRUE(ms.HasEvaluator());
    for (double y : {0.0, 0.05, 0.2, 0.5, 0.9}) {
        // A D50 neutral of luminance y in 1.15 encoding. For y = 0.5 this is 15797, 16384, 13515,
        // and the expected gray is 0.5^(1/2.2) = 0.73 of full scale.
        const uint16_t in[3] = {uint16_t(std::lround(0.9642 * y * 32768)), uint16_t(std::lround(y * 32768)),
                                uint16_t(std::lround(0.8249 * y * 32768))};
        uint16_t out[3];
        ms.Eval(in, out);
        EXPECT_NEAR(out[0] / 65535.0, std::pow(y, 1 / 2.2), 2e-3) << "Y " << y;
    }
}

TEST(cMatrixShaperTest, SameProfilesMeltIntoNearIdentity)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    cMatrixShaper ms;
    cMatrixShaper::BuildNonePCS(*srgb, *srgb, ms);
    ASSERT_TRUE(ms.HasEvaluator());
    // The matrix to the PCS times its inverse falls within the identity tolerance, so the stage
    // drops out and only the decoding and encoding curves are left.
    EXPECT_FALSE(ms.Flags() & HasMatrix);
    // Steps of 257 visit the 256 levels of an 8-bit channel, ending exactly at 65535. The other
    // two channels run backwards and seven times as fast, so the triples are mostly not neutral. A
    // deviation of 24 is about a tenth of one 8-bit step.
    for (int v = 0; v < 65536; v += 257) {
        const uint16_t in[3] = {uint16_t(v), uint16_t(65535 - v), uint16_t((v * 7) & 0xFFFF)};
        uint16_t out[3];
        ms.Eval(in, out);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], in[c], 24) << v;
    }
}

}  // namespace cMatrixShaperTestFile
} // namespace
