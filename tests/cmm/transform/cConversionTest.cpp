/*
 * Pins down the step that carries 16-bit XYZ or Lab triples from one connection space to the
 * other: which evaluator is chosen for a setup, and which numbers it gives. Make calculates the
 * evaluator with fixed illuminants and matrices, so modes, whites, blacks and the two switches
 * alone decide the outcome. The tests then compare the chosen evaluator, or call Eval on encoded
 * triples where one is expected. A null evaluator stands for a stage with nothing to do.
 */
#include "cmm/transform/cConversion.h"
#include "cmm/colour/sCIELab.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Nurvo::CMM;

namespace {
namespace cConversionTestFile {

const mat33real_t kIdentity;
const sCIEXYZ kBlack{0, 0, 0};

// CalcEvaluator takes each black before its white, while Make takes the whites first so that the
// blacks can default to zero. Swapping a pair still compiles, since both have the same type.
cConversion Make(bool absolute, int src, const sCIEXYZ& srcWhite, int dst, const sCIEXYZ& dstWhite, bool bpc,
                 const sCIEXYZ& srcBlack = kBlack, const sCIEXYZ& dstBlack = kBlack)
{
    cConversion c;
    c.CalcEvaluator(absolute, src, srcBlack, srcWhite, kD50XYZ, kIdentity, dst, dstBlack, dstWhite, kD50XYZ,
                    kIdentity, bpc, 1.0f);
    return c;
}

TEST(cConversionTest, EvaluatorChoice)
{
    using M = cConversion;
    struct Case
    {
        int src, dst;
        bool absolute, bpc;
        M::Evaluator expected;
    } cases[] = {
        {M::XYZRelative, M::XYZRelative, false, false, nullptr},
        {M::XYZRelative, M::LabRelative, false, false, &M::XYZ2Lab},
        {M::LabRelative, M::LabRelative, false, false, nullptr},
        {M::LabRelative, M::XYZRelative, false, false, &M::Lab2XYZ},
        {M::XYZRelative, M::LabRelative, true, false, &M::XYZ2Lab},
        {M::LabRelative, M::XYZRelative, true, true, &M::Lab2XYZ},
        {M::XYZRelative, 7, false, false, nullptr},
    };
    // This white differs from D50, so the relative XYZ to XYZ row also shows that whites are
    // ignored unless absolute is set.
    const sCIEXYZ paper{0.9f, 0.95f, 0.7f};
    for (const Case& c : cases) {
        const cConversion conv = Make(c.absolute, c.src, paper, c.dst, kD50XYZ, c.bpc);
        EXPECT_TRUE(conv.GetEvaluator() == c.expected) << c.src << " " << c.dst << " " << c.absolute << " " << c.bpc;
    }
    // Absolute between identical whites and a compensation between identical blacks are
    // identities: the XYZ and Lab same-space stages disappear.
    EXPECT_TRUE(Make(true, M::LabRelative, kD50XYZ, M::LabRelative, kD50XYZ, false).IsIdentity());
    EXPECT_TRUE(Make(true, M::XYZRelative, paper, M::XYZRelative, paper, false).IsIdentity());
    const sCIEXYZ black{0.01f, 0.011f, 0.009f};
    EXPECT_TRUE(Make(false, M::XYZRelative, kD50XYZ, M::XYZRelative, kD50XYZ, true, black, black).IsIdentity());
    EXPECT_FALSE(Make(false, M::XYZRelative, kD50XYZ, M::XYZRelative, kD50XYZ, true, black, kBlack).IsIdentity());
}

TEST(cConversionTest, XYZToLabOfThePcsWhiteAndBlack)
{
    const cConversion c = Make(false, cConversion::XYZRelative, kD50XYZ, cConversion::LabRelative, kD50XYZ, false);
    // D50 in 1.15 fixed point: 0.9642 * 32768 = 31595 = 0x7B6B, and Y = 1.0 is 0x8000. The Lab
    // side encodes L = 100 as 0xFF00 and a = b = 0 as 0x8000.
    const uint16_t d50[3] = {0x7B6B, 0x8000, 0x6996};
    uint16_t lab[3];
    c.Eval(d50, lab);
    EXPECT_NEAR(lab[0], 0xFF00, 2);
    EXPECT_NEAR(lab[1], 0x8000, 2);
    EXPECT_NEAR(lab[2], 0x8000, 2);
    const uint16_t zero[3] = {0, 0, 0};
    c.Eval(zero, lab);
    EXPECT_EQ(lab[0], 0);
    EXPECT_EQ(lab[1], 0x8000);
    EXPECT_EQ(lab[2], 0x8000);
}

TEST(cConversionTest, LabToXYZMatchesTheCIEFormula)
{
    const cConversion c = Make(false, cConversion::LabRelative, kD50XYZ, cConversion::XYZRelative, kD50XYZ, false);
    for (double L : {10.0, 50.0, 90.0}) {
        for (double a : {-40.0, 0.0, 30.0}) {
            // The spread of values reaches the clipped toe: L = 10, a = -40, b = 20 gives fz =
            // 0.224 - 0.1 = 0.124, below 4/29 = 0.138, so the expected Z is 0.
            const double b = -a / 2;
            sCIELab lab{float(L), float(a), float(b)};
            uint16_t in[3], out[3];
            lab.ToFixed(in);
            c.Eval(in, out);
            // The encoding has no negative values: the toe is clipped at 0.
            auto inv = [](double f) { return f > 6.0 / 29.0 ? f * f * f : std::max(0.0, (f - 4.0 / 29.0) * 108.0 / 841.0); };
            const double fy = (L + 16) / 116;
            const double X = 0.9642 * inv(fy + a / 500), Y = inv(fy), Z = 0.8249 * inv(fy - b / 200);
            EXPECT_NEAR(out[0], X * 32768, 3.0);
            EXPECT_NEAR(out[1], Y * 32768, 3.0);
            EXPECT_NEAR(out[2], Z * 32768, 3.0);
        }
    }
}

TEST(cConversionTest, AbsoluteColorimetryScalesByTheWhites)
{
    // A paper white of half the D50 X: absolute output doubles X, saturating at 0xFFFF.
    const sCIEXYZ dst{0.4821f, 1.0f, 0.8249f};
    // Each channel is scaled by source white over destination white: X by 0.9642 / 0.4821 = 2, Y
    // and Z by 1.
    const cConversion c = Make(true, cConversion::XYZRelative, kD50XYZ, cConversion::XYZRelative, dst, false);
    ASSERT_TRUE(c.GetEvaluator() == &cConversion::XYZ2XYZ);
    const uint16_t in[3] = {0x4000, 0x4000, 0x4000};
    uint16_t out[3];
    c.Eval(in, out);
    EXPECT_NEAR(out[0], 0x8000, 1);
    EXPECT_EQ(out[1], 0x4000);
    EXPECT_EQ(out[2], 0x4000);
    // Doubling 0x8000 gives 0x10000, which would wrap to 0 in 16 bits without the saturation.
    const uint16_t big[3] = {0x8000, 0, 0};
    c.Eval(big, out);
    EXPECT_EQ(out[0], 0xFFFF);
}

TEST(cConversionTest, BlackPointCompensationMapsBlackOntoBlack)
{
    // A neutral black at 2% of D50. On Y, the line that sends 0.02 to 0 and keeps 1.0 is y / 0.98
    // - 0.0204, so the encoded 655 must land on about 0 while white stays put.
    const sCIEXYZ srcBlack{0.02f * 0.9642f, 0.02f, 0.02f * 0.8249f};
    const cConversion c = Make(false, cConversion::XYZRelative, kD50XYZ, cConversion::XYZRelative, kD50XYZ, true,
                               srcBlack, kBlack);
    ASSERT_FALSE(c.IsIdentity());
    uint16_t in[3];
    srcBlack.ToFixed115(in);
    uint16_t out[3];
    c.Eval(in, out);
    EXPECT_LE(out[0], 2);
    EXPECT_LE(out[1], 2);
    EXPECT_LE(out[2], 2);
    uint16_t white[3];
    kD50XYZ.ToFixed115(white);
    c.Eval(white, out);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i], white[i], 2);
}

TEST(cConversionDeathTest, UnknownSourceModeIsAnInternalError)
{
    // Mode 2 is neither of the source modes used above. An unknown source ends the process,
    // whereas the unknown destination 7 in EvaluatorChoice just yields no evaluator.
    EXPECT_DEATH(Make(false, 2, kD50XYZ, cConversion::XYZRelative, kD50XYZ, false), "phase error");
}

}  // namespace cConversionTestFile
} // namespace
