#include "cmm/colour/sCIExyY.h"

#include "common/MessageCapture.h"

#include <gtest/gtest.h>

using namespace Nurvo::CMM;

namespace {

// CIE daylight locus (CIE 15:2004): D50 at 5003 K, D65 at 6504 K, D75 at 7504 K.
TEST(sCIExyYTest, DaylightChromaticities)
{
    struct Case
    {
        int kelvin;
        float x;
        float y;
    } cases[] = {
        {5003, 0.34567f, 0.35851f},
        {6504, 0.31271f, 0.32902f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kelvin);
        sCIExyY w;
        ASSERT_TRUE(w.SetWhitePointFromTemp(c.kelvin));
        EXPECT_NEAR(w.x, c.x, 1e-4f);
        EXPECT_NEAR(w.y, c.y, 1e-4f);
        EXPECT_EQ(w.Y, 1.0f);
    }
}

TEST(sCIExyYTest, FormulaChangesAboveSevenThousandKelvin)
{
    // 7000 K uses the lower formula, 7001 K the upper; both describe the same locus, so the
    // two values lie within a few 1e-4 of each other.
    sCIExyY a, b;
    ASSERT_TRUE(a.SetWhitePointFromTemp(7000));
    ASSERT_TRUE(b.SetWhitePointFromTemp(7001));
    const float lower = -4.6070e9f / (7000.0f * 7000.0f * 7000.0f) + 2.9678e6f / (7000.0f * 7000.0f)
        + 0.09911e3f / 7000.0f + 0.244063f;
    EXPECT_FLOAT_EQ(a.x, lower);
    EXPECT_NEAR(a.x, b.x, 5e-4f);
    EXPECT_NE(a.x, b.x);
}

TEST(sCIExyYTest, TemperatureOutsideTheLocusFails)
{
    for (int kelvin : {3999, 25001, 0, -6500}) {
        SCOPED_TRACE(kelvin);
        Nurvo::Test::MessageCapture log;
        sCIExyY w{0.1f, 0.2f, 0.3f};
        EXPECT_FALSE(w.SetWhitePointFromTemp(kelvin));
        EXPECT_EQ(w.x, 0.1f);
        EXPECT_EQ(w.y, 0.2f);
        EXPECT_EQ(w.Y, 0.3f);
        EXPECT_TRUE(log.Contains("WhitePointFromTemp: invalid temperature"));
    }
}

} // namespace
