/*
 * Checks how a profile's plain members and its tag map stay in step. Storing a white, black or
 * adaptation tag also updates the media points, and the result depends on the profile version. The
 * adaptation matrix is read from its tag or, for a monitor, worked out from the media white. The
 * last tests cover colorant look-up, copying, replacement and typed access to stored tags.
 */
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

using namespace Nurvo::CMM;

namespace {

TEST(cProfileTest, Defaults)
{
    const cProfile p;
    EXPECT_EQ(p.deviceClass, 0xFFFFFFFFu);
    EXPECT_EQ(p.colorSpace, Sig::RGB);
    EXPECT_EQ(p.pcs, Sig::XYZ);
    EXPECT_EQ(p.renderingIntent, 0);
    EXPECT_FLOAT_EQ(p.illuminant.X, 0.9642f);
    EXPECT_FLOAT_EQ(p.mediaWhitePoint.Z, 0.8249f);
    EXPECT_EQ(p.mediaBlackPoint.Y, 0.0f);
    EXPECT_EQ(p.version, 0x02300000u);
    EXPECT_EQ(p.platform, MakeSig("APPL"));
    EXPECT_EQ(p.creator, MakeSig("NURV"));
    EXPECT_EQ(p.manufacturer, MakeSig("NURV"));
    EXPECT_EQ(p.cmmId, MakeSig("NURV"));
    EXPECT_EQ(p.model, 0u);
    for (uint8_t b : p.profileId)
        EXPECT_EQ(b, 0);
    // The white point and illuminant above are member defaults, present without any tag behind
    // them.
    EXPECT_TRUE(p.Tags().empty());
    // The difference can have either sign, and five seconds allows for a slow run.
    EXPECT_LE(qAbs(p.created.secsTo(QDateTime::currentDateTime())), 5);
}

TEST(cProfileTest, WhiteAndBlackPointsFollowTheirTags)
{
    cProfile p;
    p.SetTag(Sig::wtpt, sCIEXYZ{0.95f, 1.0f, 1.09f});
    EXPECT_FLOAT_EQ(p.mediaWhitePoint.X, 0.95f);
    p.SetTag(Sig::bkpt, sCIEXYZ{0.01f, 0.011f, 0.012f});
    EXPECT_FLOAT_EQ(p.mediaBlackPoint.Z, 0.012f);
    p.SetTag(Sig::desc, QStringLiteral("name"));
    EXPECT_FLOAT_EQ(p.mediaWhitePoint.X, 0.95f);
    // 'chad' in a version 2 profile moves neither point.
    p.SetTag(Sig::chad, mat33real_t::Diagonal(2.0f, 2.0f, 2.0f));
    // Were the matrix applied here as in version 4, X would drop to 0.95 / 2 = 0.475.
    EXPECT_FLOAT_EQ(p.mediaWhitePoint.X, 0.95f);
    EXPECT_FLOAT_EQ(p.mediaBlackPoint.Z, 0.012f);
}

TEST(cProfileTest, Version4PointsAreMappedBackThroughTheAdaptation)
{
    cProfile p;
    // Set before the tags, because the points are worked out as tags are stored and depend on the
    // version.
    p.version = 0x04200000;
    p.SetTag(Sig::wtpt, kD50XYZ);
    p.SetTag(Sig::bkpt, sCIEXYZ{0.02f, 0.02f, 0.02f});
    p.SetTag(Sig::chad, mat33real_t::Diagonal(2.0f, 4.0f, 0.5f));
    EXPECT_FLOAT_EQ(p.mediaWhitePoint.X, 0.9642f / 2.0f);
    // Mapping back divides by the diagonal: white Y is 1 / 4 = 0.25, and black Y below is 0.02 / 4
    // = 0.005.
    EXPECT_FLOAT_EQ(p.mediaWhitePoint.Y, 0.25f);
    EXPECT_FLOAT_EQ(p.mediaWhitePoint.Z, 0.8249f * 2.0f);
    EXPECT_FLOAT_EQ(p.mediaBlackPoint.Y, 0.005f);

    // Without 'wtpt' and 'chad' and with a D50 illuminant the white is D50.
    cProfile q;
    q.version = 0x04000000;
    q.deviceClass = Sig::Monitor;
    q.InitMemberTags(0xFFFFFFFF);
    EXPECT_NEAR(q.mediaWhitePoint.X, 0.9642f, 1e-6f);
    EXPECT_NEAR(q.mediaWhitePoint.Z, 0.8249f, 1e-6f);

    // A singular adaptation leaves the tag values unmapped.
    cProfile r;
    r.version = 0x04000000;
    r.SetTag(Sig::wtpt, sCIEXYZ{0.9f, 1.0f, 0.8f});
    // The zero on the diagonal makes the determinant zero, so there is no inverse to map back
    // with.
    r.SetTag(Sig::chad, mat33real_t::Diagonal(1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(r.mediaWhitePoint.X, 0.9f);
}

TEST(cProfileTest, AdaptationMatrixFallbacks)
{
    cProfile p;
    mat33real_t m;
    // With no 'chad' and no monitor class, the result is the identity.
    p.ChromaticAdaptationMatrix(m);
    EXPECT_EQ(m.m[0][0], 1.0f);
    EXPECT_EQ(m.m[0][1], 0.0f);
    // A monitor with a D65 media white gets Bradford D65 -> D50.
    p.deviceClass = Sig::Monitor;
    p.SetTag(Sig::wtpt, sCIEXYZ{0.95047f, 1.0f, 1.08883f});
    p.ChromaticAdaptationMatrix(m);
    // Scaling XYZ directly would give about 1.0144 here and 0.7576 for Z, both outside the
    // tolerance, so these values tell Bradford apart.
    EXPECT_NEAR(m.m[0][0], 1.0478f, 1e-3f);
    EXPECT_NEAR(m.m[2][2], 0.7521f, 1e-3f);
    // A stored 'chad' takes precedence over the matrix computed from the white point.
    p.SetTag(Sig::chad, mat33real_t::Diagonal(3.0f, 3.0f, 3.0f));
    p.ChromaticAdaptationMatrix(m);
    EXPECT_EQ(m.m[1][1], 3.0f);
}

TEST(cProfileTest, ColorantsNeedAllThree)
{
    cProfile p;
    p.SetTag(Sig::rXYZ, sCIEXYZ{0.4361f, 0.2225f, 0.0139f});
    p.SetTag(Sig::gXYZ, sCIEXYZ{0.3851f, 0.7169f, 0.0971f});
    sCIEXYZTriple t;
    // A marker value, showing that a failed call leaves the caller's triple untouched.
    t.red.X = 7.0f;
    EXPECT_FALSE(p.TakeColorants(t));
    EXPECT_EQ(t.red.X, 7.0f);
    p.SetTag(Sig::bXYZ, sCIEXYZ{0.1431f, 0.0606f, 0.7142f});
    ASSERT_TRUE(p.TakeColorants(t));
    EXPECT_FLOAT_EQ(t.blue.Z, 0.7142f);
    EXPECT_FLOAT_EQ(t.green.Y, 0.7169f);
}

TEST(cProfileTest, TagsAreCopiesOwnedByTheProfile)
{
    cProfile p;
    {
        sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.3f, 0.6f, 1.0f}, {0.15f, 0.06f, 1.0f}};
        p.SetTag(Sig::chrm, &primaries);
        // Changing the source after the call, then leaving its scope, shows that the profile holds
        // its own copy.
        primaries.red.x = 0.0f;
    }
    const sCIExyYTriple* chrm = p.FindTag<sCIExyYTriple>(Sig::chrm);
    ASSERT_NE(chrm, nullptr);
    EXPECT_FLOAT_EQ(chrm->red.x, 0.64f);

    // Replacing assigns into the stored object; the map keeps one entry.
    p.SetTag(Sig::desc, QStringLiteral("one"));
    p.SetTag(Sig::desc, QStringLiteral("two"));
    EXPECT_EQ(*p.FindTag<QString>(Sig::desc), QStringLiteral("two"));
    // The two entries are 'chrm' and 'desc'.
    EXPECT_EQ(p.Tags().size(), 2u);

    cLUT lut(3, 3, 3, false);
    p.SetTag(Sig::A2B0, lut);
    // The replacement has a different grid size, 5 instead of 3, so the check below can tell which
    // table is held.
    p.SetTag(Sig::A2B0, cLUT(5, 3, 3, false));
    ASSERT_NE(p.FindTag<cLUT>(Sig::A2B0), nullptr);
    EXPECT_EQ(p.FindTag<cLUT>(Sig::A2B0)->Grid().Points(), 5);

    // A look-up with the wrong object type finds nothing rather than misreading.
    EXPECT_EQ(p.FindTag<sCIEXYZ>(Sig::desc), nullptr);
    EXPECT_EQ(p.FindTag<QString>(Sig::wtpt), nullptr);
    // 'rTRC' was never set on this profile, so an absent tag gives null as well.
    EXPECT_EQ(p.FindTag<cGammaTable>(Sig::rTRC), nullptr);
}

} // namespace
