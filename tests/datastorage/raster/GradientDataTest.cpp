#include "datastorage/raster/GradientData.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Nurvo::DataStorage {

// Stop colours compare exactly, alpha included (found by ADL from EXPECT_EQ).
bool operator==(const ColorExchange& a, const ColorExchange& b)
{
    return a.IsEqual(b, false);
}

void PrintTo(const ColorExchange& c, std::ostream* os)
{
    *os << "space " << int(c.space) << " (" << c.values[0] << ", " << c.values[1] << ", " << c.values[2] << ", "
        << c.values[3] << ", " << c.values[4] << ")";
}

} // namespace Nurvo::DataStorage

using namespace Nurvo::DataStorage;

namespace {

// Exact floats: a QColor would round the components to 16 bits.
ColorExchange rgb(float r, float g, float b, float a = 1.0f)
{
    ColorExchange c;
    c.values[0] = r;
    c.values[1] = g;
    c.values[2] = b;
    c.values[3] = a;
    return c;
}

GradientPoint stop(float position, ColorExchange colour, int opacity, bool colourOn = true, bool opacityOn = true)
{
    GradientPoint p;
    p.position = position;
    p.color = colour;
    p.opacity = opacity;
    p.colorEnabled = colourOn;
    p.opacityEnabled = opacityOn;
    return p;
}

const ColorExchange kBlack = rgb(0, 0, 0);
const ColorExchange kWhite = rgb(1, 1, 1);

} // namespace

TEST(GradientDataTest, DefaultIsBlackToWhite)
{
    const GradientData g;
    ASSERT_EQ(2u, g.points.size());
    EXPECT_EQ(0.0f, g.points[0].position);
    EXPECT_EQ(kBlack, g.points[0].color);
    EXPECT_EQ(1.0f, g.points[1].position);
    EXPECT_EQ(kWhite, g.points[1].color);
    for (const GradientPoint& p : g.points) {
        EXPECT_EQ(100, p.opacity);
        EXPECT_TRUE(p.colorEnabled);
        EXPECT_TRUE(p.opacityEnabled);
    }
    EXPECT_EQ(100, g.smoothness);
}

TEST(GradientDataTest, AddPointInterpolatesLinearly)
{
    GradientData g;
    EXPECT_EQ(1, g.AddPoint(0.5f));
    ASSERT_EQ(3u, g.points.size());
    EXPECT_EQ(rgb(0.5f, 0.5f, 0.5f), g.points[1].color);
    EXPECT_EQ(100, g.points[1].opacity);
    EXPECT_TRUE(g.points[1].colorEnabled && g.points[1].opacityEnabled);

    // Opacity between 100 and 0 at a quarter: linear, the smoothness does not enter.
    GradientData h;
    h.points[1].opacity = 0;
    EXPECT_EQ(1, h.AddPoint(0.25f));
    EXPECT_EQ(75, h.points[1].opacity);
}

TEST(GradientDataTest, AddPointOutsideTheStopsAddsNothing)
{
    GradientData g;
    g.points[0].position = 0.2f;
    g.points[1].position = 0.8f;
    for (float p : {0.1f, 0.8f, 0.9f}) {
        EXPECT_EQ(-1, g.AddPoint(p)) << p;
        EXPECT_EQ(2u, g.points.size());
    }
    GradientData none;
    none.points.clear();
    EXPECT_EQ(-1, none.AddPoint(0.5f));
    EXPECT_TRUE(none.points.empty());
}

TEST(GradientDataTest, AddPointOnAnInnerStopGoesRightAfterIt)
{
    GradientData g;
    g.AddPoint(stop(0.5f, rgb(1, 0, 0), 40));
    EXPECT_EQ(2, g.AddPoint(0.5f));
    ASSERT_EQ(4u, g.points.size());
    EXPECT_EQ(rgb(1, 0, 0), g.points[2].color);
    EXPECT_EQ(40, g.points[2].opacity);
}

TEST(GradientDataTest, StopsKeepTheirOrder)
{
    GradientData g;
    EXPECT_EQ(0, g.AddPoint(stop(-0.5f, rgb(0, 1, 0), 100)));
    EXPECT_EQ(3u, g.points.size());
    EXPECT_EQ(-0.5f, g.points[0].position);

    // Moving a stop past others bubbles it into place; equal positions are not crossed.
    g.points[0].position = 2.0f;
    EXPECT_EQ(2, g.UpdatePoint(0));
    EXPECT_EQ(2.0f, g.points[2].position);
    g.points[2].position = 1.0f;
    EXPECT_EQ(2, g.UpdatePoint(2));
    EXPECT_EQ(1, g.UpdatePoint(1));
    EXPECT_EQ(-1, g.UpdatePoint(7));
}

TEST(GradientDataTest, EndStopsCannotBeRemoved)
{
    GradientData g;
    g.AddPoint(0.5f);
    g.RemovePoint(0);
    g.RemovePoint(2);
    g.RemovePoint(-1);
    g.RemovePoint(9);
    EXPECT_EQ(3u, g.points.size());
    g.RemovePoint(1);
    EXPECT_EQ(2u, g.points.size());
}

TEST(GradientDataTest, DerivedOpacityFollowsTheSmoothness)
{
    struct Case
    {
        int smoothness;
        int opacity;
    };
    // w = t (1 - s) + smoothstep(t) s at t = 0.25: 0.15625 for s = 1.
    for (const Case c : {Case{100, 84}, Case{0, 75}, Case{50, 79}}) {
        GradientData g;
        g.smoothness = c.smoothness;
        g.points = {stop(0, kBlack, 100), stop(0.25f, kBlack, 7, true, false), stop(1, kWhite, 0)};
        g.UpdateInactive();
        EXPECT_EQ(c.opacity, g.points[1].opacity) << c.smoothness;
    }
}

TEST(GradientDataTest, DerivedColourIsLinear)
{
    for (int smoothness : {0, 100}) {
        GradientData g;
        g.smoothness = smoothness;
        g.points = {stop(0, kBlack, 100), stop(0.25f, rgb(1, 0, 0), 100, false), stop(1, kWhite, 100)};
        g.UpdatePoint(1);
        EXPECT_EQ(rgb(0.25f, 0.25f, 0.25f), g.points[1].color) << smoothness;
    }
}

// Derived values skip stops that do not define them and fall back to the end stops, whatever
// the end stops' own flags say.
TEST(GradientDataTest, DerivedValuesUseDefiningNeighbours)
{
    GradientData g;
    g.points = {stop(0, kBlack, 100, false, false), stop(0.2f, kWhite, 100, false),
                stop(0.6f, rgb(1, 0, 0), 100, false), stop(0.8f, rgb(0, 0, 1), 100),
                stop(1, kWhite, 100)};
    g.UpdateInactive();
    // Stop 1 between the end stop 0 (black) and stop 3 (blue) at t = 0.25.
    EXPECT_EQ(rgb(0, 0, 0.25f), g.points[1].color);
    // Stop 2 at t = 0.75 between the same two.
    EXPECT_EQ(rgb(0, 0, 0.75f), g.points[2].color);
    EXPECT_EQ(kBlack, g.points[0].color);

    // Defining neighbours on one position: no division by zero, the left one's value.
    GradientData same;
    same.points = {stop(0, kBlack, 100), stop(0.5f, kBlack, 100), stop(0.5f, kWhite, 30, true, false),
                   stop(0.5f, kWhite, 60), stop(1, kWhite, 0)};
    same.UpdateInactive();
    EXPECT_EQ(100, same.points[2].opacity);
}

TEST(GradientDataTest, SmoothstepAndFlags)
{
    EXPECT_EQ(0.0f, GradientData::IpolFn(0.0f));
    EXPECT_EQ(0.5f, GradientData::IpolFn(0.5f));
    EXPECT_EQ(1.0f, GradientData::IpolFn(1.0f));
    EXPECT_EQ(-4.0f, GradientData::IpolFn(2.0f));
    GradientData g;
    g.points.clear();
    EXPECT_TRUE(g.AllPointsColorEnabled());
    EXPECT_TRUE(g.AllPointsOpacityEnabled());
    g.points = {stop(0, kBlack, 100, true, false)};
    EXPECT_TRUE(g.AllPointsColorEnabled());
    EXPECT_FALSE(g.AllPointsOpacityEnabled());
}

TEST(GradientDataTest, IpolColorMixesComponentsAndAlpha)
{
    ColorExchange a = rgb(0.2f, 0.4f, 1.0f, 1.0f);
    ColorExchange b = rgb(1.0f, 0.0f, 0.0f, 0.0f);
    const ColorExchange m = IpolColor(a, b, 0.25f);
    EXPECT_FLOAT_EQ(0.4f, m.values[0]);
    EXPECT_FLOAT_EQ(0.3f, m.values[1]);
    EXPECT_FLOAT_EQ(0.75f, m.values[2]);
    EXPECT_FLOAT_EQ(0.75f, m.values[3]);
    EXPECT_EQ(ColorSpaceRGB, m.space);
}

TEST(GradientDataTest, IpolColorMixesInTheFirstColoursSpace)
{
    // Blue held as Lab: mixed as Lab numbers into RGB slots it would be no colour at all.
    ColorExchange blueLab(PixelFormat(ChannelSet::standardChannels(ColorSpaceLab, true), TypeF32),
                          Nurvo::SmartPtr<Nurvo::CMM::cProfile>(), nullptr);
    ASSERT_TRUE(rgb(0, 0, 1).ConvertTo(blueLab));
    const ColorExchange m = IpolColor(rgb(1, 0, 0), blueLab, 0.5f);
    EXPECT_EQ(ColorSpaceRGB, m.space);
    EXPECT_FALSE(m.profile);
    EXPECT_NEAR(0.5f, m.values[0], 2.0f / 255.0f);
    EXPECT_NEAR(0.0f, m.values[1], 2.0f / 255.0f);
    EXPECT_NEAR(0.5f, m.values[2], 2.0f / 255.0f);
    EXPECT_NEAR(1.0f, m.values[3], 1.0f / 65535.0f);
}
