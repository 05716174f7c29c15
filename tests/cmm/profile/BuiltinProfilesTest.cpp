// Built-in profiles: sRGB against published colorimetry, the tag sets of the constructors and
// the CMYK resource.
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"

#include "cmm/transform/XFormTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {

// Collects the signatures into an ordered set, so a test can compare a constructor's whole tag
// list at once. A missing tag and an extra one both break the equality, while the tag values play
// no part.
std::set<icTagSignature> TagsOf(const cProfile& p)
{
    std::set<icTagSignature> tags;
    for (const auto& entry : p.Tags())
        tags.insert(entry.first);
    return tags;
}

// Plain Euclidean distance in Lab (CIE 1976). lab must point at three floats in the order L, a, b.
// For example, 50, 1, 2 against 50, 0, 0 gives the square root of 5, about 2.24.
double DeltaE(const float* lab, double L, double a, double b)
{
    return std::sqrt((lab[0] - L) * (lab[0] - L) + (lab[1] - a) * (lab[1] - a) + (lab[2] - b) * (lab[2] - b));
}

} // namespace

// Published D50 colorants of sRGB (Bradford-adapted primaries, IEC 61966-2.1).
TEST(BuiltinProfilesTest, SRGBColorantsArePublishedOnes)
{
    const cProfile::ptr_t p = cProfile::Create_sRGB();
    ASSERT_TRUE(p);
    sCIEXYZTriple c;
    ASSERT_TRUE(p->TakeColorants(c));
    // Rows are red, green and blue, columns X, Y and Z. The pointers in got have to keep the same
    // row order.
    const double expected[3][3] = {{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}};
    const sCIEXYZ* got[3] = {&c.red, &c.green, &c.blue};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i]->X, expected[i][0], 6e-4);
        EXPECT_NEAR(got[i]->Y, expected[i][1], 6e-4);
        EXPECT_NEAR(got[i]->Z, expected[i][2], 6e-4);
    }
    // The colorants add up to the D50 white.
    EXPECT_NEAR(c.red.X + c.green.X + c.blue.X, 0.9642, 2e-3);
    EXPECT_NEAR(c.red.Y + c.green.Y + c.blue.Y, 1.0, 2e-3);
    EXPECT_NEAR(c.red.Z + c.green.Z + c.blue.Z, 0.8249, 2e-3);
    EXPECT_EQ(*p->FindTag<QString>(Sig::desc), QStringLiteral("sRGB IEC61966-2.1"));
    EXPECT_EQ(*p->FindTag<QString>(Sig::dmdd), QStringLiteral("sRGB built-in"));
    EXPECT_EQ(p->FindTag<cGammaTable>(Sig::rTRC)->Count(), 1024);
    EXPECT_TRUE(p->IsMatrixShaper());
}

// 8-bit sRGB primaries and white through the engine to Lab, against published values.
TEST(BuiltinProfilesTest, SRGBPrimariesInLab)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t lab = D50Lab();
    struct Case
    {
        const char* name;
        uint8_t rgb[3];
        double L, a, b;
    };
    const Case cases[] = {
        {"red", {255, 0, 0}, 54.29, 80.81, 69.89},
        {"green", {0, 255, 0}, 87.82, -79.27, 80.99},
        {"blue", {0, 0, 255}, 29.57, 68.30, -112.03},
        {"white", {255, 255, 255}, 100.0, 0.0, 0.0},
    };
    // The same colours go through both ways of building the transform. With eXF_NoDeviceLink the
    // stages run one after another. With no flags the stages may be joined into a table, whose
    // interpolation error must also stay under 0.5.
    for (XFormFlags flags : {XFormFlags(eXF_NoDeviceLink), XFormFlags()}) {
        const cXForm x(srgb.get(), kRGB8, lab.get(), kLabFloat, 1, flags);
        ASSERT_TRUE(x.IsValid());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<float> out = Convert<float>(x, std::vector<uint8_t>(c.rgb, c.rgb + 3));
            EXPECT_LT(DeltaE(out.data(), c.L, c.a, c.b), 0.5)
                << out[0] << " " << out[1] << " " << out[2] << (flags ? " stage by stage" : " precalculated");
        }
    }
}

TEST(BuiltinProfilesTest, ConstructorsSetTheirTags)
{
    const std::set<icTagSignature> rgbBase = {Sig::desc, Sig::dmdd, Sig::cprt};
    // All three arguments are null, which leaves the bare set of texts. The white point then
    // defaults to D50 in the mediaWhitePoint field without a wtpt tag being stored, so field and
    // tag have to be checked separately.
    const cProfile::ptr_t bare = cProfile::CreateRGB(nullptr, nullptr, nullptr);
    EXPECT_EQ(TagsOf(*bare), rgbBase);
    EXPECT_EQ(*bare->FindTag<QString>(Sig::desc), QStringLiteral("RGB virtual profile"));
    EXPECT_EQ(bare->mediaWhitePoint.X, kD50XYZ.X);

    sCIExyY d65;
    // 6504 K is the correlated colour temperature of D65. The description is built from the white
    // point, hence the "RGB D65" prefix expected below.
    d65.SetWhitePointFromTemp(6504);
    const cProfile::ptr_t whiteOnly = cProfile::CreateRGB(&d65, nullptr, nullptr);
    std::set<icTagSignature> expected = rgbBase;
    expected.insert(Sig::wtpt);
    EXPECT_EQ(TagsOf(*whiteOnly), expected);
    EXPECT_TRUE(whiteOnly->FindTag<QString>(Sig::desc)->startsWith(QStringLiteral("RGB D65")));

    sCIExyYTriple primaries;
    primaries.red = {0.64f, 0.33f, 1.0f};
    primaries.green = {0.30f, 0.60f, 1.0f};
    primaries.blue = {0.15f, 0.06f, 1.0f};
    // Chromaticities alone fix the direction of the colorants but not their lengths, which come
    // from the white they must add up to. Without a white the primaries are kept as chrm and no
    // rXYZ is derived.
    const cProfile::ptr_t noWhite = cProfile::CreateRGB(nullptr, &primaries, nullptr);
    EXPECT_TRUE(noWhite->HasTag(Sig::chrm));
    EXPECT_FALSE(noWhite->HasTag(Sig::rXYZ));
    // Degenerate primaries cannot give a matrix.
    sCIExyYTriple flat = primaries;
    // Red and green now share one chromaticity, so two columns of the primaries matrix are equal
    // and it has no inverse. The constructor must answer with a null profile, even though the
    // white point is valid.
    flat.green = flat.red;
    EXPECT_FALSE(cProfile::CreateRGB(&d65, &flat, nullptr));

    const cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    EXPECT_EQ(*lab->FindTag<QString>(Sig::desc), QStringLiteral("Lab identity"));
    EXPECT_FALSE(lab->HasTag(Sig::wtpt));
    EXPECT_EQ(lab->deviceClass, Sig::Abstract);
    EXPECT_EQ(lab->colorSpace, Sig::Lab);
    // The two identity profiles carry their transform under different tags: Lab under A2B0, XYZ
    // under pre0.
    EXPECT_TRUE(lab->FindTag<cLUT>(Sig::A2B0)->IsValid());
    EXPECT_FALSE(lab->HasTag(Sig::pre0));

    const cProfile::ptr_t xyz = cProfile::CreateXYZ();
    EXPECT_EQ(xyz->colorSpace, Sig::XYZ);
    EXPECT_EQ(xyz->pcs, Sig::XYZ);
    EXPECT_TRUE(xyz->HasTag(Sig::pre0));
    EXPECT_EQ(*xyz->FindTag<QString>(Sig::desc), QStringLiteral("XYZ identity"));

    const cGammaTable curve;
    const cProfile::ptr_t gray = cProfile::CreateGray(nullptr, nullptr);
    EXPECT_FALSE(gray->HasTag(Sig::cprt));
    EXPECT_EQ(gray->colorSpace, Sig::GRAY);
    EXPECT_EQ(*gray->FindTag<QString>(Sig::desc), QStringLiteral("Gray virtual profile"));
}

TEST(BuiltinProfilesTest, LabIdentityPassesLabThrough)
{
    const cProfile::ptr_t lab = D50Lab();
    const cXForm x(lab.get(), kLab16, lab.get(), kLab16, 0, eXF_NoDeviceLink);
    ASSERT_TRUE(x.IsValid());
    // In the version 2 16-bit Lab encoding the first triple is white. The second has three
    // different values, so swapped channels would show. The tolerance of 2 is in steps of 65535.
    const std::vector<uint16_t> in = {0xFF00, 0x8000, 0x8000, 0x1234, 0x4000, 0xC000};
    const std::vector<uint16_t> out = Convert<uint16_t>(x, in);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(out[i], in[i], 2) << i;
}

TEST(BuiltinProfilesTest, CMYKResourceIsAVersion2PrinterProfile)
{
    const cProfile::ptr_t p = cProfile::Create_CMYK();
    ASSERT_TRUE(p);
    // The major version is in the top byte and the minor one in the next half byte, so this is
    // version 2.1.
    EXPECT_EQ(p->version, 0x02100000u);
    EXPECT_EQ(p->deviceClass, Sig::Printer);
    EXPECT_EQ(p->colorSpace, Sig::CMYK);
    EXPECT_EQ(p->pcs, Sig::Lab);
    EXPECT_FALSE(p->FindTag<QString>(Sig::desc)->isEmpty());
    EXPECT_NE(*p->FindTag<QString>(Sig::desc), QStringLiteral("CMYK virtual profile"));
    EXPECT_EQ(*p->FindTag<QString>(Sig::dmdd), QStringLiteral("CMYK built-in"));
    // The device-to-PCS tables must be the 16-bit type, while the PCS-to-device and gamut tables
    // below must be the 8-bit type.
    for (icTagSignature tag : {Sig::A2B0, Sig::A2B1, Sig::A2B2}) {
        ASSERT_NE(p->FindTag<cLUT>(tag), nullptr);
        EXPECT_EQ(p->FindTag<cLUT>(tag)->TagType(), Sig::lut16Type);
    }
    for (icTagSignature tag : {Sig::B2A0, Sig::B2A1, Sig::B2A2, Sig::gamt}) {
        ASSERT_NE(p->FindTag<cLUT>(tag), nullptr);
        EXPECT_EQ(p->FindTag<cLUT>(tag)->TagType(), Sig::lut8Type);
    }
    // A second call gives a new profile of its own.
    EXPECT_NE(cProfile::Create_CMYK(), p);
}

// The resource behaves like a print: paper white at L 100, more ink darker, K alone neutral,
// and its PCS-to-device tables invert its device-to-PCS tables inside the gamut.
TEST(BuiltinProfilesTest, CMYKResourceDescribesAPrint)
{
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t lab = D50Lab();
    // Intent 1 is relative colorimetric, which measures colours against the paper. That is why the
    // paper test below can expect L 100 whatever the tint of the stock.
    const cXForm toLab(cmyk.get(), kCMYK16, lab.get(), kLabFloat, 1, eXF_NoDeviceLink);
    const cXForm toCMYK(lab.get(), kLabFloat, cmyk.get(), kCMYK16, 1, eXF_NoDeviceLink);
    ASSERT_TRUE(toLab.IsValid());
    ASSERT_TRUE(toCMYK.IsValid());

    const std::vector<float> paper = Convert<float>(toLab, std::vector<uint16_t>{0, 0, 0, 0});
    EXPECT_LT(DeltaE(paper.data(), 100, 0, 0), 0.5);
    // Starts above 100, so the first sample, the bare paper, passes the "darker than before" check
    // too.
    float previous = 101.0f;
    // 0x1111 divides 0xFFFF exactly into 15 steps, so the 16 samples include both no ink and full
    // ink. k is an int because a 16-bit counter would wrap round before the loop could end.
    for (int k = 0; k <= 0xFFFF; k += 0x1111) {
        const std::vector<float> v = Convert<float>(toLab, std::vector<uint16_t>{0, 0, 0, uint16_t(k)});
        EXPECT_LT(v[0], previous) << k;
        EXPECT_LT(std::hypot(v[1], v[2]), 3.0) << k;
        previous = v[0];
    }
    EXPECT_LT(previous, 30.0f);

    // Six Lab colours laid end to end, three floats each. They need to lie inside the print gamut,
    // since a colour outside it would be moved to a printable one and miss the limit of 2.5.
    const std::vector<float> targets = {50, 0, 0, 75, -20, 10, 60, 30, 20, 40, 10, -30, 85, 5, 40, 30, 0, 0};
    const std::vector<uint16_t> inks = Convert<uint16_t>(toCMYK, targets);
    // The comparison is made in Lab and not in ink amounts, because with four inks several
    // mixtures can give the same colour.
    const std::vector<float> back = Convert<float>(toLab, inks);
    for (size_t i = 0; i < targets.size(); i += 3)
        EXPECT_LT(DeltaE(&back[i], targets[i], targets[i + 1], targets[i + 2]), 2.5) << "target " << i / 3;
}
